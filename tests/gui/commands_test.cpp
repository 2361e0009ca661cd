// The command table: the 23 original actions and the four added ones, the main menu and the popups
// with their own captions, the enabling rules as a table of situations, the window-wide shortcuts,
// the Delete key of the four panes, and About through the seam.

#include "app/MainForm.h"
#include "app/QtUserPort.h"
#include "dialogs/HelpAbout_Form.h"
#include "support/GuiFixture.h"
#include "support/WindowScenes.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <functional>
#include <stdexcept>

using namespace scenes;

namespace {
// Returns a sorted copy. The expected lists are built by adding groups in no fixed order, so
// sorting them lets the comparison with EnabledActions ignore that order; EnabledActions must
// itself come back in this sorted order.
QStringList Sorted(QStringList names) {
    names.sort();
    return names;
}

// Entry captions of a menu, top to bottom.
QStringList Captions(const QMenu* menu) {
    // A separator contributes its empty text, which is why the expected lists show QString() where
    // the File menu has its separator. A submenu such as Recent Files appears by its own caption.
    QStringList captions;
    for (const QAction* entry : menu->actions())
        captions.append(entry->text());
    return captions;
}

// These five commands are enabled in every situation of the rules table, even with no archive
// open. Every expected list starts from this group.
const QStringList AlwaysEnabled{
    QStringLiteral("ActFile_CreateArchive"), QStringLiteral("ActFile_OpenArchive"),
    QStringLiteral("ActFile_Exit"), QStringLiteral("ActOption_WavePath"),
    QStringLiteral("ActAbout_About")};
// These are enabled as soon as an archive is open, whatever is selected, so every row that opens
// an archive includes this group.
const QStringList ArchiveEnabled{
    QStringLiteral("ActFile_SaveArchive"), QStringLiteral("ActFile_SaveAsArchive"),
    QStringLiteral("ActPL_CreatePlayList"), QStringLiteral("ActPL_OpenPlayList"),
    QStringLiteral("ActFile_ImportPromptList")};
// This group is added only in the rows whose scene opens a playlist through TwoBinsAndPlayList.
const QStringList PlayListEnabled{
    QStringLiteral("ActPL_SavePlayList"),    QStringLiteral("ActPL_SaveAsPlayList"),
    QStringLiteral("ActFile_SaveToWrkFile"), QStringLiteral("ActPL_DelPlayList"),
    QStringLiteral("ActPL_ReName"),          QStringLiteral("ActPL_ExportSlotMap"),
    QStringLiteral("ActPL_CheckPlayList")};
// With a playlist open and its view on screen.
const QStringList PlayListViewShown{QStringLiteral("ActPL_PlayFromHere")};
// Add Voice, Add Voices, Add Voices From Folder and Add Voice from Text follow the same rule.
const QStringList AddVoiceCommands{
    QStringLiteral("ActVoice_AddVoice"), QStringLiteral("ActVoice_AddVoices"),
    QStringLiteral("ActVoice_AddVoiceFolder"), QStringLiteral("ActVoice_AddVoiceFromText")};
// These are enabled when a bin node is clicked: library node 1 or 2. They are not enabled for the
// archive node 0.
const QStringList BinSelected{QStringLiteral("ActFile_ReName"), QStringLiteral("ActBin_DelBin")};
// These stay on until an opened popup judges the selection not to be a single voice: several rows,
// no row or an empty slot. The rows below follow this.
const QStringList VoiceCommands{QStringLiteral("ActVoice_EditVoice"),
                                QStringLiteral("ActVoice_DelVoice")};

// The situations of the rules table; each builds its scene in a fresh window.
using Scene = std::function<void(GuiFixture&, TFormMain&)>;

// Builds an archive with the bin Doors, which holds two voices, and the empty bin Alarms. The
// library tree then has three nodes: the archive node 0, Doors at 1 and Alarms at 2. The scenes
// click these positions.
void TwoBins(GuiFixture& fixture, TFormMain& window) {
    OpenArchive(window, QStringLiteral("Station"),
                {{QStringLiteral("Doors"),
                  {WaveVoice(fixture, QStringLiteral("open.wav"), 3000),
                   WaveVoice(fixture, QStringLiteral("close.wav"), 2000)}},
                 {QStringLiteral("Alarms"), {}}});
}

// The playlist fills only slot 3, which shows as row 2 of the playlist view because slots count
// from 1 and rows from 0. That is why rows 0, 3 and 7 are empty slots below and row 2 is occupied.
void TwoBinsAndPlayList(GuiFixture& fixture, TFormMain& window) {
    TwoBins(fixture, window);
    OpenPlayList(window, QStringLiteral("Door"),
                 {{3, WaveVoice(fixture, QStringLiteral("open.wav"), 3000)}});
}
} // namespace

// Registering the std::function type lets QTest::addColumn<Scene> and QFETCH carry scenes through
// QVariant. Without it the data-driven slots do not compile.
Q_DECLARE_METATYPE(Scene)

class CommandsTest : public QObject {
    Q_OBJECT
private slots:
    void commandTable();
    void menusShowTheirOwnCaptions();
    void menuEntriesFollowTheirCommands();
    // QtTest calls each _data slot first and then runs the slot of the same name once per row.
    void enablingRules_data();
    void enablingRules();
    void selectionIsJudgedOnlyWhenThePopupOpens();
    void voiceMenuJudgesLikeThePopup();
    void shortcutsRunOnlyEnabledCommands();
    void deleteKey_data();
    void deleteKey();
    void aboutShowsTheSameBoxEachTime();
    void errorsInHandlersAreShownAndTheWindowGoesOn();
};

// Compares CommandActions with the table entry by entry at the same index. Adding, removing or
// reordering a command therefore means changing the table at the same position.
void CommandsTest::commandTable() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // A default-constructed Shortcut means no shortcut. HasImage is compared with whether the
    // action's icon is non-null.
    struct Expected {
        const char* Name;
        const char* Category;
        const char* Caption;
        QKeySequence Shortcut;
        bool HasImage;
    };
    // These are the commands' own captions. The menu entries may show different text, such as the
    // File menu's "Create  Archive" for "Create  Library", which menusShowTheirOwnCaptions covers.
    const Expected table[] = {
        {"ActFile_CreateArchive", "File", "Create  Library", QKeySequence(Qt::CTRL | Qt::Key_N),
         false},
        {"ActFile_OpenArchive", "File", "Open Archive", QKeySequence(Qt::CTRL | Qt::Key_O), true},
        {"ActFile_SaveArchive", "File", "Save Archive", QKeySequence(Qt::CTRL | Qt::Key_S), true},
        {"ActFile_SaveAsArchive", "File", "Save As Archive", {}, false},
        {"ActFile_Exit", "File", "Exit", {}, true},
        {"ActBin_CreateBin", "Bin", "Create Bin", {}, true},
        {"ActFile_ReName", "Bin", "ReName", {}, false},
        {"ActBin_DelBin", "Bin", "Del Bin", {}, true},
        {"ActPL_CreatePlayList", "PlayList", "Create  PlayList", {}, true},
        {"ActPL_OpenPlayList", "PlayList", "Open PlayList", {}, true},
        {"ActPL_SavePlayList", "PlayList", "Save PlayList", {}, true},
        {"ActPL_SaveAsPlayList", "PlayList", "Save As PlayList", {}, false},
        {"ActFile_SaveToWrkFile", "PlayList", "Compile To WrkFile", {}, false},
        {"ActPL_DelPlayList", "PlayList", "Del PlayList", {}, true},
        {"ActPL_ReName", "PlayList", "ReName", {}, false},
        {"ActVoice_AddVoice", "Voice", "Add Voice", {}, true},
        {"ActVoice_EditVoice", "Voice", "Edit Voice", {}, false},
        {"ActVoice_DelVoice", "Voice", "Del Voice", {}, true},
        {"ActVoice_AddToPlayList", "Voice", "Add To PlayList", {}, false},
        {"ActTool_PlayWav", "Voice", "Play Wave", {}, true},
        {"ActPL_MoveWaveTo", "PlayList", "Move Wave To", {}, false},
        {"ActOption_WavePath", "Option", "Set Wave Path", {}, false},
        {"ActAbout_About", "About", "About", {}, false},
        {"ActPL_ExportSlotMap", "PlayList", "Export Slot Map", {}, false},
        {"ActPL_CheckPlayList", "PlayList", "Check PlayList", {}, false},
        {"ActPL_PlayFromHere", "Voice", "Play From Here", {}, true},
        {"ActTool_StopPlaying", "Voice", "Stop", {}, false},
        {"ActEdit_Undo", "Edit", "Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), false},
        {"ActEdit_Redo", "Edit", "Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false},
        {"ActVoice_AddVoiceFromText", "Voice", "Add Voice from Text...", {}, false},
        {"ActVoice_AddVoices", "Voice", "Add Voices...", {}, true},
        {"ActVoice_AddVoiceFolder", "Voice", "Add Voices From Folder...", {}, true},
        {"ActFile_ImportPromptList", "File", "Import Prompt List...", {}, false},
    };
    // The size check runs first so that the loop never indexes past the end of the table.
    QCOMPARE(window.CommandActions.size(), qsizetype(std::size(table)));
    for (qsizetype i = 0; i < window.CommandActions.size(); ++i) {
        const QAction* action = window.CommandActions[i];
        const Expected& expected = table[i];
        QCOMPARE(action->objectName(), QString::fromLatin1(expected.Name));
        QCOMPARE(action->text(), QString::fromLatin1(expected.Caption));
        QCOMPARE(action->property("category").toString(), QString::fromLatin1(expected.Category));
        QCOMPARE(action->shortcut(), expected.Shortcut);
        QCOMPARE(!action->icon().isNull(), expected.HasImage);
        // The lookup by object name must return the very same QAction pointer, not a copy with
        // equal properties.
        QCOMPARE(window.Action(action->objectName()), action);
    }
    // A null QIcon has cache key 0, so this checks that the CommandId overload of Action reaches
    // an action whose icon holds real data.
    QCOMPARE(window.Action(orlamo::CommandId::ActFile_OpenArchive)->icon().cacheKey() != 0, true);
}

void CommandsTest::menusShowTheirOwnCaptions() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    QStringList titles;
    for (const QAction* menu : window.menuBar()->actions())
        titles.append(menu->text().remove(QLatin1Char('&')));
    QCOMPARE(titles,
             (QStringList{QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("Bin"),
                          QStringLiteral("Play List"), QStringLiteral("Voice"),
                          QStringLiteral("Option"), QStringLiteral("Help")}));
    // Entries carry their own captions, often with double spaces, rather than the command text.
    // QString() is the separator before Exit, and "Recent Files" is a submenu entry.
    QCOMPARE(Captions(window.MainMenu(QStringLiteral("ElMMenu_File"))),
             (QStringList{QStringLiteral("Create  Archive"), QStringLiteral("Open  Archive"),
                          QStringLiteral("Save  Archive"), QStringLiteral("Save  As  Archive"),
                          QStringLiteral("Import Prompt List..."), QStringLiteral("Recent Files"),
                          QString(), QStringLiteral("Exit")}));
    QCOMPARE(Captions(window.MainMenu(QStringLiteral("ElMMenu_PlayList"))),
             (QStringList{QStringLiteral("Create  Play List"), QStringLiteral("Open  Play List"),
                          QStringLiteral("Save  Play List"), QStringLiteral("Save  As  Play List"),
                          QStringLiteral("Compile To  Wrk File"), QStringLiteral("Del  Play List"),
                          QStringLiteral("Export Slot Map..."), QStringLiteral("Check PlayList")}));
    QCOMPARE(Captions(window.MainMenu(QStringLiteral("ElMMenu_Voice"))),
             (QStringList{QStringLiteral("Add Voice"), QStringLiteral("Add Voices..."),
                          QStringLiteral("Add Voices From Folder..."),
                          QStringLiteral("Add Voice from Text..."), QStringLiteral("Edit Voice"),
                          QStringLiteral("Del Voice"), QStringLiteral("Add To Play List"),
                          QStringLiteral("Play  Wav"), QStringLiteral("Move Wave To"),
                          QStringLiteral("Play From Here"), QStringLiteral("Stop")}));
    // The Help menu's only entry reads "About Orlamo", while the command's own caption is "About".
    QCOMPARE(Captions(window.MainMenu(QStringLiteral("ElMMenu_Help"))),
             QStringList{QStringLiteral("About Orlamo")});
    QCOMPARE(Captions(window.ElPMenu_Archive),
             (QStringList{QStringLiteral("Create  Bin"), QStringLiteral("ReName"),
                          QStringLiteral("Del  Bin")}));
    // This popup lists the same commands in the same order as the Voice main menu, but with its
    // own spacing: "Add  Voice" against "Add Voice", and "Play  Wave" against "Play  Wav".
    QCOMPARE(Captions(window.ElPMenu_SG),
             (QStringList{QStringLiteral("Add  Voice"), QStringLiteral("Add Voices..."),
                          QStringLiteral("Add Voices From Folder..."),
                          QStringLiteral("Add Voice from Text..."), QStringLiteral("Edit  Voice"),
                          QStringLiteral("Del Voice"), QStringLiteral("Add To PlayList"),
                          QStringLiteral("Play  Wave"), QStringLiteral("Move  Wave  To"),
                          QStringLiteral("Play From Here"), QStringLiteral("Stop")}));
    // Unlike the Play List main menu, this popup has no Export Slot Map or Check PlayList and ends
    // with ReName. It also writes "Compile To WrkFile" where the main menu has "Compile To  Wrk
    // File".
    QCOMPARE(Captions(window.ElPMenu_PlayList),
             (QStringList{QStringLiteral("Create  Play List"), QStringLiteral("Open  Play List"),
                          QStringLiteral("Save  Play List"), QStringLiteral("Save  As  Play List"),
                          QStringLiteral("Compile To WrkFile"), QStringLiteral("Del  Play List"),
                          QStringLiteral("ReName")}));
}

void CommandsTest::menuEntriesFollowTheirCommands() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QMenu* file = window.MainMenu(QStringLiteral("ElMMenu_File"));
    // Index 2 is the "Save  Archive" entry in the caption order checked above. If the File menu is
    // reordered, this index must follow.
    const QAction* saveEntry = file->actions().at(2);
    // The entry shows its command's picture and shortcut and follows its enabled state.
    QCOMPARE(saveEntry->shortcut(),
             window.Action(orlamo::CommandId::ActFile_SaveArchive)->shortcut());
    QCOMPARE(saveEntry->icon().isNull(), false);
    // Save Archive is not among the always-enabled commands, so with no archive both the command
    // and its entry are off.
    QVERIFY(!saveEntry->isEnabled());
    OpenArchive(window, QStringLiteral("Station"), {});
    QVERIFY(window.Action(orlamo::CommandId::ActFile_SaveArchive)->isEnabled());
    // The entry is checked after the command to show that enabling the command alone carries over
    // to the menu entry.
    QVERIFY(saveEntry->isEnabled());

    // Choosing an entry runs its command: "About Orlamo" shows the about box.
    fixture.Seam().OnDialog(QStringLiteral("Form_HelpAbout"), [](QDialog&) { return 0; });
    // Triggering the entry stands in for a click. The Help menu's first and only entry is "About
    // Orlamo".
    window.MainMenu(QStringLiteral("ElMMenu_Help"))->actions().constFirst()->trigger();
    QCOMPARE(fixture.Seam().DialogsShown, QStringList{QStringLiteral("Form_HelpAbout")});
}

void CommandsTest::enablingRules_data() {
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QStringList>("enabled");

    // With no archive, only the always-enabled group is on.
    QTest::newRow("no archive") << Scene([](GuiFixture&, TFormMain&) {}) << AlwaysEnabled;
    QTest::newRow("no archive, click on the empty playlist tree: Add Voice")
        << Scene([](GuiFixture&, TFormMain& window) { window.ElTree_PlayListClick(); })
        << AlwaysEnabled + AddVoiceCommands;
    QTest::newRow("archive without bins, archive node selected")
        << Scene([](GuiFixture&, TFormMain& window) {
               OpenArchive(window, QStringLiteral("Station"), {});
               // Node 0 is the archive node itself. Voice commands and Create Bin come on, but the
               // bin commands do not.
               ClickLibraryNode(window, 0);
           })
        << AlwaysEnabled + ArchiveEnabled + VoiceCommands +
               QStringList{QStringLiteral("ActBin_CreateBin")};
    QTest::newRow("bins, nothing selected: Play Wave by the node count")
        << Scene([](GuiFixture& fixture, TFormMain& window) { TwoBins(fixture, window); })
        << AlwaysEnabled + ArchiveEnabled + VoiceCommands +
               QStringList{QStringLiteral("ActTool_PlayWav")};
    QTest::newRow("a bin selected")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBins(fixture, window);
               // Node 2 is the empty bin Alarms. Selecting it still enables the bin commands, the
               // Add Voice group and Play Wave.
               ClickLibraryNode(window, 2);
           })
        << AlwaysEnabled + ArchiveEnabled + VoiceCommands + BinSelected + AddVoiceCommands +
               QStringList{QStringLiteral("ActTool_PlayWav")};
    QTest::newRow("playlist open, one bin row, popup opened")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBinsAndPlayList(fixture, window);
               ClickLibraryNode(window, 1);
               // Selects one row of Doors' voice list. Only the popup opening below judges the
               // selection; see selectionIsJudgedOnlyWhenThePopupOpens.
               window.SelectRows(VoiceListKind::Archive, {1});
               OpenListPopup(window);
           })
        << AlwaysEnabled + ArchiveEnabled + PlayListEnabled + VoiceCommands + BinSelected +
               AddVoiceCommands +
               QStringList{QStringLiteral("ActTool_PlayWav"),
                           QStringLiteral("ActVoice_AddToPlayList")};
    // Several voices go into the playlist together; the single-row commands stay off.
    QTest::newRow("playlist open, two bin rows, popup opened")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBinsAndPlayList(fixture, window);
               ClickLibraryNode(window, 1);
               // With two rows, the voice commands and Play Wave drop out, while Add To PlayList
               // stays on.
               window.SelectRows(VoiceListKind::Archive, {0, 1});
               OpenListPopup(window);
           })
        << AlwaysEnabled + ArchiveEnabled + PlayListEnabled + BinSelected + AddVoiceCommands +
               QStringList{QStringLiteral("ActVoice_AddToPlayList")};
    QTest::newRow("no row selected, popup opened")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBinsAndPlayList(fixture, window);
               ClickLibraryNode(window, 1);
               // No row is selected, so even Add To PlayList is off; only the bin and Add Voice
               // groups remain beyond the archive and playlist groups.
               OpenListPopup(window);
           })
        << AlwaysEnabled + ArchiveEnabled + PlayListEnabled + BinSelected + AddVoiceCommands;
    QTest::newRow("empty slot selected, popup opened")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBinsAndPlayList(fixture, window);
               // Clicking the playlist node brings the playlist view to the front, which adds Play
               // From Here.
               ClickPlayListNode(window);
               // Row 0 is empty because only slot 3 is filled. An empty slot turns off the voice
               // commands, Play Wave, the bin group and the Add Voice group.
               window.SelectRows(VoiceListKind::PlayList, {0});
               OpenListPopup(window);
           })
        << AlwaysEnabled + ArchiveEnabled + PlayListEnabled + PlayListViewShown;
    QTest::newRow("occupied slot selected, popup opened: Move Wave To, not Add To PlayList")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBinsAndPlayList(fixture, window);
               ClickPlayListNode(window);
               // Row 2 holds the voice of slot 3. It gives the voice commands, Play Wave and Move
               // Wave To, but not Add To PlayList.
               window.SelectRows(VoiceListKind::PlayList, {2});
               OpenListPopup(window);
           })
        << AlwaysEnabled + ArchiveEnabled + PlayListEnabled + PlayListViewShown + VoiceCommands +
               QStringList{QStringLiteral("ActTool_PlayWav"), QStringLiteral("ActPL_MoveWaveTo")};
    QTest::newRow("occupied and empty slot selected, popup opened")
        << Scene([](GuiFixture& fixture, TFormMain& window) {
               TwoBinsAndPlayList(fixture, window);
               ClickPlayListNode(window);
               // Row 2 is occupied and row 3 is empty, so the selection is led by a voice.
               window.SelectRows(VoiceListKind::PlayList, {2, 3});
               OpenListPopup(window);
           })
        // Move Wave To takes several rows led by a voice; the single-row commands stay off.
        << AlwaysEnabled + ArchiveEnabled + PlayListEnabled + PlayListViewShown +
               QStringList{QStringLiteral("ActPL_MoveWaveTo")};
}

void CommandsTest::enablingRules() {
    QFETCH(Scene, scene);
    QFETCH(QStringList, enabled);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // Each row gets a freshly created window, so no state from an earlier row can leak into the
    // result.
    scene(fixture, window);
    // UpdateActions recomputes the enabled states from the window's state. It does not re-judge
    // the selection; only opening a popup or the Voice menu does that.
    window.UpdateActions();
    QCOMPARE(EnabledActions(window), Sorted(enabled));
    // Every menu and popup entry shows its command's state.
    QList<QMenu*> menus = window.menuBar()->findChildren<QMenu*>();
    menus << window.ElPMenu_Archive << window.ElPMenu_SG << window.ElPMenu_PlayList;
    for (const QMenu* menu : menus)
        for (const QAction* entry : menu->actions()) {
            // Recent Files, its separator and its file entries are no commands.
            if (entry->isSeparator() || entry->menu() || entry->objectName().isEmpty())
                continue;
            // The command name is everything after the first "_Act", without the underscore. For
            // example, an entry named X_ActFile_Exit gives ActFile_Exit. If "_Act" is absent,
            // indexOf gives -1, the start becomes 0 and the whole name is used.
            const QString command =
                entry->objectName().mid(entry->objectName().indexOf(u"_Act") + 1);
            // If no command matches, the entry's object name is printed.
            QVERIFY2(window.Action(command), qPrintable(entry->objectName()));
            QCOMPARE(entry->isEnabled(), window.Action(command)->isEnabled());
        }
}

void CommandsTest::selectionIsJudgedOnlyWhenThePopupOpens() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    TwoBinsAndPlayList(fixture, window);
    ClickLibraryNode(window, 1);
    window.SelectRows(VoiceListKind::Archive, {0});
    // Opening the popup judges the one-row selection, so Edit Voice comes on.
    OpenListPopup(window);
    QVERIFY(window.Action(orlamo::CommandId::ActVoice_EditVoice)->isEnabled());

    // Two rows now, but nobody looked: Edit Voice keeps its state until the popup opens again.
    window.SelectRows(VoiceListKind::Archive, {0, 1});
    // UpdateActions alone keeps the judgment from the last popup opening.
    window.UpdateActions();
    QVERIFY(window.Action(orlamo::CommandId::ActVoice_EditVoice)->isEnabled());
    // Only reopening the popup judges the two rows and turns Edit Voice off.
    OpenListPopup(window);
    QVERIFY(!window.Action(orlamo::CommandId::ActVoice_EditVoice)->isEnabled());
    // NoSingleVoiceSelected exposes the stored judgment that the popup made.
    QVERIFY(window.NoSingleVoiceSelected());
}

void CommandsTest::voiceMenuJudgesLikeThePopup() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    TwoBins(fixture, window);
    ClickLibraryNode(window, 1);
    window.SelectRows(VoiceListKind::Archive, {0, 1});
    // Emitting aboutToShow stands in for opening the menu without an event loop. The Voice menu
    // judges the selection as the list popup does.
    emit window.MainMenu(QStringLiteral("ElMMenu_Voice"))->aboutToShow();
    QVERIFY(window.NoSingleVoiceSelected());
    // Two rows are judged as not a single voice, so Play Wave goes off.
    QVERIFY(!window.Action(orlamo::CommandId::ActTool_PlayWav)->isEnabled());
    // Other menus look at the state without judging the selection again.
    window.SelectRows(VoiceListKind::Archive, {1});
    // The File menu's aboutToShow leaves the judgment alone, so the flag stays set even though
    // only one row is selected now.
    emit window.MainMenu(QStringLiteral("ElMMenu_File"))->aboutToShow();
    QVERIFY(window.NoSingleVoiceSelected());
}

void CommandsTest::shortcutsRunOnlyEnabledCommands() {
    GuiFixture fixture;
    // Only which commands run matters here, not what they then ask.
    fixture.Seam().FailOnUnscripted = false;
    TFormMain& window = fixture.CreateWindow();
    window.show();
    // Window-wide shortcuts fire only while the window is active, so the window is shown and must
    // become active first.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Each spy counts triggered signals. A disabled QAction ignores its shortcut, so its spy stays
    // at 0.
    QSignalSpy creates(window.Action(orlamo::CommandId::ActFile_CreateArchive),
                       &QAction::triggered);
    QSignalSpy opens(window.Action(orlamo::CommandId::ActFile_OpenArchive), &QAction::triggered);
    QSignalSpy saves(window.Action(orlamo::CommandId::ActFile_SaveArchive), &QAction::triggered);

    // From a pane deep in the window, with no archive open.
    window.ElTree_PlayList->setFocus();
    // Ctrl+S is sent first, while Save Archive is still disabled. Ctrl+N and Ctrl+O are always
    // enabled, so each runs once, even from the playlist tree.
    QTest::keyClick(window.ElTree_PlayList, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window.ElTree_PlayList, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(window.ElTree_PlayList, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(saves.count(), 0);
    QCOMPARE(creates.count(), 1);
    QCOMPARE(opens.count(), 1);

    // Opening the archive enables Save Archive, so the same Ctrl+S, now sent from the bin view,
    // runs it once.
    OpenArchive(window, QStringLiteral("Station"), {});
    QTest::keyClick(window.LView_Archive, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves.count(), 1);
}

void CommandsTest::deleteKey_data() {
    QTest::addColumn<Scene>("scene");
    QTest::addColumn<QString>("pane");
    // Modifiers are stored as int and turned back into KeyboardModifiers in deleteKey.
    QTest::addColumn<int>("modifiers");
    // The names of the commands the Delete key ran, in order, as KeyCommandRun reported them;
    // nothing means no command ran.
    QTest::addColumn<QStringList>("ran");

    const QStringList nothing;
    const int none = Qt::NoModifier;
    QTest::newRow("library tree, bin selected") << Scene([](GuiFixture& f, TFormMain& w) {
        TwoBins(f, w);
        ClickLibraryNode(w, 2);
    }) << QStringLiteral("ElTvProject") << none << QStringList{QStringLiteral("ActBin_DelBin")};
    QTest::newRow("library tree, bin selected, Shift held")
        << Scene([](GuiFixture& f, TFormMain& w) {
               TwoBins(f, w);
               // Holding Shift changes nothing: Delete on bin node 1 still runs Del Bin.
               ClickLibraryNode(w, 1);
           })
        << QStringLiteral("ElTvProject") << int(Qt::ShiftModifier)
        << QStringList{QStringLiteral("ActBin_DelBin")};
    QTest::newRow("library tree, archive node selected") << Scene([](GuiFixture& f, TFormMain& w) {
        TwoBins(f, w);
        // Delete on the archive node runs no command.
        ClickLibraryNode(w, 0);
    }) << QStringLiteral("ElTvProject") << none << nothing;
    QTest::newRow("library tree, several nodes, none selected")
        << Scene([](GuiFixture& f, TFormMain& w) { TwoBins(f, w); })
        << QStringLiteral("ElTvProject") << none << nothing;
    QTest::newRow("library tree, no archive") << Scene([](GuiFixture&, TFormMain&) {})
                                              << QStringLiteral("ElTvProject") << none << nothing;
    QTest::newRow("playlist tree, playlist open")
        << Scene([](GuiFixture& f, TFormMain& w) { TwoBinsAndPlayList(f, w); })
        << QStringLiteral("ElTree_PlayList") << none
        << QStringList{QStringLiteral("ActPL_DelPlayList")};
    QTest::newRow("playlist tree, no playlist")
        << Scene([](GuiFixture& f, TFormMain& w) { TwoBins(f, w); })
        << QStringLiteral("ElTree_PlayList") << none << nothing;
    QTest::newRow("bin view, two rows selected")
        << Scene([](GuiFixture& f, TFormMain& w) {
               TwoBins(f, w);
               ClickLibraryNode(w, 1);
               // Two rows, with Ctrl held, still run Del Voice once. Delete on the bin view
               // neither needs a single row nor cares about Ctrl.
               w.SelectRows(VoiceListKind::Archive, {0, 1});
           })
        << QStringLiteral("LView_Archive") << int(Qt::ControlModifier)
        << QStringList{QStringLiteral("ActVoice_DelVoice")};
    QTest::newRow("bin view, no row selected") << Scene([](GuiFixture& f, TFormMain& w) {
        TwoBins(f, w);
        ClickLibraryNode(w, 1);
    }) << QStringLiteral("LView_Archive") << none
                                               << nothing;
    QTest::newRow("playlist view, an empty slot selected")
        << Scene([](GuiFixture& f, TFormMain& w) {
               TwoBinsAndPlayList(f, w);
               // The scene never clicks the playlist node; the key goes straight to the playlist
               // view. Even the empty slot in row 7 runs Del Voice.
               w.SelectRows(VoiceListKind::PlayList, {7});
           })
        << QStringLiteral("LView_PL") << none << QStringList{QStringLiteral("ActVoice_DelVoice")};
    QTest::newRow("playlist view, no row selected")
        << Scene([](GuiFixture& f, TFormMain& w) { TwoBinsAndPlayList(f, w); })
        << QStringLiteral("LView_PL") << none << nothing;
}

void CommandsTest::deleteKey() {
    QFETCH(Scene, scene);
    QFETCH(QString, pane);
    QFETCH(int, modifiers);
    QFETCH(QStringList, ran);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    scene(fixture, window);
    // The spy records each command the key handling ran; the first signal argument is the
    // command's name.
    QSignalSpy spy(&window, &TFormMain::KeyCommandRun);
    auto* target = window.findChild<QWidget*>(pane);
    // The pane is looked up by object name, so a misspelt pane name fails here rather than sending
    // keys nowhere.
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
    // Other keys are the pane's own.
    QTest::keyClick(target, Qt::Key_Backspace);
    QStringList actual;
    for (const QList<QVariant>& call : spy)
        actual.append(call.constFirst().toString());
    QCOMPARE(actual, ran);
}

void CommandsTest::aboutShowsTheSameBoxEachTime() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    QList<QDialog*> shown;
    QStringList versions;
    // The handler records which dialog object was shown and its version text, then closes it and
    // answers 0.
    auto handler = [&](QDialog& dialog) {
        shown.append(&dialog);
        versions.append(static_cast<TForm_HelpAbout&>(dialog).VersionNumberText());
        dialog.close();
        return 0;
    };
    // One handler is registered for each of the two triggers below.
    fixture.Seam().OnDialog(QStringLiteral("Form_HelpAbout"), handler);
    fixture.Seam().OnDialog(QStringLiteral("Form_HelpAbout"), handler);
    window.Action(orlamo::CommandId::ActAbout_About)->trigger();
    window.Action(orlamo::CommandId::ActAbout_About)->trigger();
    QCOMPARE(shown.size(), 2);
    // Both showings use the same QDialog object, so the box is reused rather than built anew.
    QCOMPARE(shown[0], shown[1]);
    // It is the box that the port holds through Form_HelpAbout.
    QCOMPARE(shown[0], static_cast<QDialog*>(window.Port().Form_HelpAbout()));
    // The version text is the same both times, trailing space included.
    QCOMPARE(versions, (QStringList{QStringLiteral("V1.01 Build 02022010 "),
                                    QStringLiteral("V1.01 Build 02022010 ")}));
    QVERIFY(fixture.Seam().Messages.isEmpty());
}

void CommandsTest::errorsInHandlersAreShownAndTheWindowGoesOn() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // Two boxes are expected: the first with the std::runtime_error's what() text, the second with
    // an empty text for the thrown int.
    fixture.Seam().ExpectMessage(QStringLiteral("disk on fire"), 1);
    fixture.Seam().ExpectMessage(QString(), 1);
    // RunGuarded must catch both exceptions. If either escaped, the test would abort instead of
    // reaching the checks below.
    window.RunGuarded([] { throw std::runtime_error("disk on fire"); });
    window.RunGuarded([] { throw 42; });
    // ScriptUsedUp confirms that both expected messages were actually shown.
    QVERIFY(fixture.Seam().ScriptUsedUp());
    // Both boxes carry the caption Orlamo and the Critical icon.
    for (const ScriptedSeam::ShownMessage& box : fixture.Seam().Messages) {
        QCOMPARE(box.Caption, QStringLiteral("Orlamo"));
        QCOMPARE(box.Icon, MessageIcon::Critical);
    }
}

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(CommandsTest)
#include "commands_test.moc"

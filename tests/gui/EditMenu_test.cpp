// Undo and Redo in the window: the Edit menu's entries name the edit they would take back or make
// again and are enabled only when there is one; Ctrl+Z after Del Bin brings the bin back in the
// tree with its voices; the change indicators clear when undone back to the saved state.

#include "app/MainForm.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::FromCore;

namespace {
const QString ArchiveModifiedText = QStringLiteral("Archive  Modified");
const QString PlayListModifiedText = QStringLiteral("PlayList  Modified");

QStringList TreeBinNames(const TFormMain& window) {
    QStringList names;
    if (const QTreeWidgetItem* archive = window.ElTvProject->topLevelItem(0))
        for (int i = 0; i < archive->childCount(); ++i)
            names.append(archive->child(i)->text(0));
    return names;
}

// Archive Station: Doors (open.wav, close.wav), Alarms (fire.wav).
void Station(GuiFixture& fixture, TFormMain& window) {
    OpenArchive(
        window, QStringLiteral("Station"),
        {{QStringLiteral("Doors"),
          {WaveVoice(fixture, QStringLiteral("open.wav"), 3000),
           WaveVoice(fixture, QStringLiteral("close.wav"), 2000)}},
         {QStringLiteral("Alarms"), {WaveVoice(fixture, QStringLiteral("fire.wav"), 1500)}}});
}

// The Edit menu's entries as "caption|enabled".
QStringList EditEntries(TFormMain& window) {
    QMenu* menu = window.MainMenu(QStringLiteral("ElMMenu_Edit"));
    // The window sets captions and enabled states when a menu opens.
    emit menu->aboutToShow();
    QStringList entries;
    for (const QAction* item : menu->actions())
        entries.append(item->text() +
                       (item->isEnabled() ? QStringLiteral("|on") : QStringLiteral("|off")));
    return entries;
}

void ShowAndActivate(TFormMain& window) {
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}
} // namespace

class EditMenuTest : public QObject {
    Q_OBJECT
private slots:
    void captionsAndEnabledStates();
    void ctrlZAfterDelBinBringsTheBinBack();
    void indicatorsFollowTheSavedState();
};

void EditMenuTest::captionsAndEnabledStates() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    const QStringList nothing{QStringLiteral("Undo|off"), QStringLiteral("Redo|off")};
    QCOMPARE(EditEntries(window), nothing);
    QMenu* menu = window.MainMenu(QStringLiteral("ElMMenu_Edit"));
    QCOMPARE(menu->actions().at(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    QCOMPARE(window.Action(orlamo::CommandId::ActEdit_Redo)->shortcuts(),
             (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                  QKeySequence(Qt::CTRL | Qt::Key_Y)}));

    ClickLibraryNode(window, 1);
    QVERIFY(Trigger(window, "ActBin_DelBin"));
    QCOMPARE(EditEntries(window),
             (QStringList{QStringLiteral("Undo Del Bin Doors|on"), QStringLiteral("Redo|off")}));
    ClickLibraryNode(window, 1);
    QVERIFY(Trigger(window, "ActBin_DelBin"));
    QCOMPARE(EditEntries(window),
             (QStringList{QStringLiteral("Undo Del Bin Alarms|on"), QStringLiteral("Redo|off")}));

    QVERIFY(Trigger(window, "ActEdit_Undo"));
    QCOMPARE(EditEntries(window), (QStringList{QStringLiteral("Undo Del Bin Doors|on"),
                                               QStringLiteral("Redo Del Bin Alarms|on")}));
    QVERIFY(Trigger(window, "ActEdit_Undo"));
    QCOMPARE(EditEntries(window),
             (QStringList{QStringLiteral("Undo|off"), QStringLiteral("Redo Del Bin Doors|on")}));

    // Closing the archive starts a new history: nothing is left to undo or redo.
    window.Session().CloseArchive();
    QCOMPARE(EditEntries(window), nothing);
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

void EditMenuTest::ctrlZAfterDelBinBringsTheBinBack() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    const orlamo::WAVE_DPTR open = window.Library().BinAt(0).Voices[0];
    OpenPlayList(window, QStringLiteral("Door"), {{3, open}});
    ShowAndActivate(window);
    ClickLibraryNode(window, 1);
    QTest::keyClick(window.ElTvProject, Qt::Key_Delete);
    QCOMPARE(TreeBinNames(window), QStringList{QStringLiteral("Alarms")});

    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(TreeBinNames(window),
             (QStringList{QStringLiteral("Doors"), QStringLiteral("Alarms")}));
    // The bin is selected and the bin view lists its voices, open.wav marked as in the playlist.
    QCOMPARE(window.SelectedBin(), 0);
    QVERIFY(window.BinViewShown());
    QCOMPARE(window.LView_Archive->model()->rowCount(), 2);
    QCOMPARE(Cell(window.LView_Archive, 0, orlamo::views::ColFileName), QStringLiteral("open.wav"));
    QCOMPARE(Cell(window.LView_Archive, 1, orlamo::views::ColFileName),
             QStringLiteral("close.wav"));
    QCOMPARE(window.Session().Pane().Markers, (std::vector<bool>{true, false}));
    QCOMPARE(window.HeaderText(), QStringLiteral("Bin Name = Doors"));
    QCOMPARE(window.StatusPanelText(2), QStringLiteral("Total Wave = 2"));
    QVERIFY(!window.ArchiveModified());
    QCOMPARE(window.StatusPanelText(0), QString());

    // Ctrl+Y and Ctrl+Shift+Z make it again.
    QTest::keyClick(&window, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(TreeBinNames(window), QStringList{QStringLiteral("Alarms")});
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(TreeBinNames(window), QStringList{QStringLiteral("Alarms")});
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

void EditMenuTest::indicatorsFollowTheSavedState() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    Station(fixture, window);
    const orlamo::WAVE_DPTR open = window.Library().BinAt(0).Voices[0];
    OpenPlayList(window, QStringLiteral("Door"), {{2, open}});
    window.SetArchivePath(fixture.Path(QStringLiteral("station.arh")));

    // A playlist edit, then an archive edit and a save of the archive.
    window.SelectRows(VoiceListKind::PlayList, {1});
    QTest::keyClick(window.LView_PL, Qt::Key_Delete);
    QCOMPARE(window.StatusPanelText(1), PlayListModifiedText);
    ClickLibraryNode(window, 2);
    QVERIFY(Trigger(window, "ActBin_DelBin"));
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);
    QVERIFY(Trigger(window, "ActFile_SaveArchive"));
    QCOMPARE(window.StatusPanelText(0), QString());

    // Undone past the save, the archive differs from its file again.
    QVERIFY(Trigger(window, "ActEdit_Undo"));
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);
    QCOMPARE(window.StatusPanelText(1), PlayListModifiedText);
    QVERIFY(Trigger(window, "ActEdit_Redo"));
    QCOMPARE(window.StatusPanelText(0), QString());
    QVERIFY(Trigger(window, "ActEdit_Undo"));

    // Undone back to the playlist as it was opened, its indicator clears too; the slot is back.
    QVERIFY(Trigger(window, "ActEdit_Undo"));
    QCOMPARE(window.StatusPanelText(1), QString());
    QVERIFY(!window.PlayListModified());
    QCOMPARE(FromCore(window.PlayList()->Slot(2).FileName), QStringLiteral("open.wav"));
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);

    // Closing asks about the archive only, as the indicators say.
    fixture.Seam().ExpectMessage(ArchivePrompt, 7);
    QVERIFY(window.close());
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

QTEST_MAIN(EditMenuTest)
#include "EditMenu_test.moc"

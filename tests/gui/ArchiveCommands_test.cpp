// The archive commands driven through the window's actions: the save prompt with each answer,
// Create Archive, Open Archive (chooser first, prompt second), Save and Save As with the overwrite
// question and failed writes, and the prompt answered Yes while no archive is open.

#include "app/MainForm.h"
#include "formats/ArchiveFile.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace scenes;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
// The two spaces are part of the status panel's text, which the tests compare exactly.
const QString ArchiveModifiedText = QStringLiteral("Archive  Modified");
const QString CreateArchiveForm = QStringLiteral("Form_CreateArchive");
const QString SaveDialogBin = QStringLiteral("SaveDialogBin");
const QString OpenDialogArchive = QStringLiteral("OpenDialog_Archive");
const QString ArchiveFilter = QStringLiteral("arh File(*.arh);;All File(*.*)");

// The library serialized as an archive file would hold it, so file contents can be compared with
// the window's state byte for byte.
QByteArray ArchiveBytes(const TFormMain& window) {
    return QByteArray::fromStdString(orlamo::ArchiveText(window.Library()));
}

// Writes the archive "Station" (bin Doors with one voice, bin Alarms empty) at relativePath.
QString WriteStation(GuiFixture& fixture, const QString& relativePath,
                     const QString& archiveName = QStringLiteral("Station")) {
    // The library is built and written through the core library, not the window, so the file
    // exists before any window command reads it.
    orlamo::Library library;
    library.SetArchiveNode(ToCore(archiveName));
    library.AddBin("Doors", {WaveVoice(fixture, QStringLiteral("open.wav"), 3000)});
    library.AddBin("Alarms");
    const QString path = fixture.Path(relativePath);
    // The folder is made first so that a nested relative path can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const orlamo::FileWriteResult written = orlamo::SaveArchive(ToCore(path), library);
    if (!written.Ok)
        QTest::qFail(written.Message.c_str(), __FILE__, __LINE__);
    return path;
}

// Opens the station from its file and makes a change that is not saved: a third bin "Extra".
QString OpenChangedStation(GuiFixture& fixture, TFormMain& window) {
    const QString path = WriteStation(fixture, QStringLiteral("lib/station.arh"));
    // Loading goes through the window, so its current archive path becomes this file.
    if (!window.LoadArchive(path))
        QTest::qFail("the station did not load", __FILE__, __LINE__);
    // The extra bin, the rebuilt tree and the set flag together give an archive whose library
    // differs from its file, so a save can be told from no save.
    window.Library().AddBin("Extra");
    window.RebuildLibraryTree();
    window.SetArchiveModified(true);
    return path;
}

// The create-archive dialog: checks that it opens empty with OK disabled, then enters a name.
ScriptedSeam::DialogHandler NameArchive(const QString& name, bool* openedEmpty = nullptr) {
    // The handler runs only when the dialog appears, so openedEmpty must point to a variable that
    // lives until then.
    return [name, openedEmpty](QDialog& dialog) {
        if (openedEmpty) {
            auto* entry = dialog.findChild<QLineEdit*>(QStringLiteral("ElEdit_ArchiveName"));
            auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("ElGB_OK"));
            *openedEmpty = entry && ok && entry->text().isEmpty() && !ok->isEnabled();
        }
        return ScriptedSeam::EnterAndOk(QStringLiteral("ElEdit_ArchiveName"), name)(dialog);
    };
}

// Each way the save prompt can end before Create Archive, from no prompt at all to a failed write.
enum class SaveRoute {
    Unchanged,
    Cancel,
    No,
    YesToCurrentFile,
    YesChooseFile,
    YesChooserCancelled,
    YesWriteFails
};
} // namespace

// Registering the enum lets QTest use it as a data column type.
Q_DECLARE_METATYPE(SaveRoute)

class ArchiveCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void savePromptBeforeCreate_data();
    void savePromptBeforeCreate();
    void createArchive();
    void createAfterNoThenCancelLeavesNoArchiveAndTheNextPromptGoesOn();
    void closingAChangedArchiveHidesItsBinView();
    void open_data();
    void open();
    void saveWritesTheCurrentFileWithoutAsking();
    void saveOfANewArchiveAsksForAFile();
    void saveAs_data();
    void saveAs();
    void failedSavesChangeNothing_data();
    void failedSavesChangeNothing();
    void choosersProposeTheLastNameAndStartBesideTheArchive();
};

// ---- The save prompt ------------------------------------------------------------------------

void ArchiveCommandsTest::savePromptBeforeCreate_data() {
    QTest::addColumn<SaveRoute>("route");
    // mayGoOn is whether the prompt lets Create go on, so the create dialog must appear exactly in
    // those rows.
    QTest::addColumn<bool>("mayGoOn");

    QTest::newRow("unchanged: no prompt") << SaveRoute::Unchanged << true;
    QTest::newRow("Cancel") << SaveRoute::Cancel << false;
    QTest::newRow("No") << SaveRoute::No << true;
    QTest::newRow("Yes, written to its file") << SaveRoute::YesToCurrentFile << true;
    QTest::newRow("Yes, new archive, file chosen") << SaveRoute::YesChooseFile << true;
    QTest::newRow("Yes, new archive, chooser cancelled") << SaveRoute::YesChooserCancelled << false;
    QTest::newRow("Yes, the write fails") << SaveRoute::YesWriteFails << false;
}

// Create Archive runs the prompt: the dialog comes up exactly when the prompt lets it go on.
void ArchiveCommandsTest::savePromptBeforeCreate() {
    QFETCH(SaveRoute, route);
    QFETCH(bool, mayGoOn);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    ScriptedSeam& s = fixture.Seam();
    const QString chosen = fixture.Path(QStringLiteral("chosen.arh"));
    const QString failing = fixture.Path(QStringLiteral("gone/station.arh"));

    QString path;
    // The chooser routes need an archive with no file, so that saving must ask where to write.
    if (route == SaveRoute::YesChooseFile || route == SaveRoute::YesChooserCancelled) {
        // A new archive: no file yet.
        OpenArchive(window, QStringLiteral("Station"),
                    {{QStringLiteral("Doors"), {}}, {QStringLiteral("Alarms"), {}}});
        window.SetArchiveModified(true);
    } else {
        path = OpenChangedStation(fixture, window);
        // Clearing the flag means no prompt appears, so nothing is scripted for this route.
        if (route == SaveRoute::Unchanged)
            window.SetArchiveModified(false);
    }
    if (route == SaveRoute::YesWriteFails) {
        // The path lies under a folder the test never makes, so writing to it fails.
        window.SetArchivePath(failing);
        path = failing;
    }
    // Snapshots taken before the command are compared afterwards; for the chooser routes path is
    // empty.
    const QByteArray library = ArchiveBytes(window);
    const QByteArray fileBefore = FileBytes(path);
    // The scripted answers follow the row names: 2 is Cancel, 7 is No and 6 is Yes.
    switch (route) {
    case SaveRoute::Unchanged:
        break;
    case SaveRoute::Cancel:
        s.ExpectMessage(ArchivePrompt, 2);
        break;
    case SaveRoute::No:
        s.ExpectMessage(ArchivePrompt, 7);
        break;
    case SaveRoute::YesToCurrentFile:
        s.ExpectMessage(ArchivePrompt, 6);
        break;
    case SaveRoute::YesChooseFile:
        s.ExpectMessage(ArchivePrompt, 6);
        s.QueueFile(SaveDialogBin, chosen);
        break;
    case SaveRoute::YesChooserCancelled:
        s.ExpectMessage(ArchivePrompt, 6);
        // An empty file name scripts a cancelled chooser.
        s.QueueFile(SaveDialogBin, QString());
        break;
    case SaveRoute::YesWriteFails:
        s.ExpectMessage(ArchivePrompt, 6);
        s.ExpectMessage(QStringLiteral("Unable to write to ") + failing);
        break;
    }
    // The create dialog is scripted only where it should appear; an unexpected dialog would land
    // in Unscripted.
    if (mayGoOn)
        s.OnDialog(CreateArchiveForm, NameArchive(QStringLiteral("Fresh")));
    QVERIFY(Trigger(window, "ActFile_CreateArchive"));
    // Every scripted answer, file and dialog must have been used, and any left over are printed.
    QVERIFY2(s.ScriptUsedUp(), qPrintable(s.UnusedScript().join(QLatin1Char('\n'))));
    QVERIFY(s.Unscripted.isEmpty());
    // The create dialog appears exactly in the rows where the prompt lets the command go on.
    QCOMPARE(s.DialogsShown.contains(CreateArchiveForm), mayGoOn);

    if (mayGoOn) {
        // The new archive: a node alone, no file, whatever the flag was.
        QCOMPARE(FromCore(window.Library().ArchiveName()), QStringLiteral("Fresh"));
        QCOMPARE(window.Library().BinCount(), 0);
        // A single library node means the archive alone, with no bins beneath it.
        QCOMPARE(window.LibraryNodeCount(), 1);
        QCOMPARE(window.CurrentArchivePath(), QString());
        // A new archive with no file shows the bare program name as its title.
        QCOMPARE(window.windowTitle(), QStringLiteral("Orlamo"));
    } else {
        // Nothing was discarded: the same library, its path and its unsaved changes.
        QCOMPARE(ArchiveBytes(window), library);
        QCOMPARE(window.CurrentArchivePath(), path);
        QVERIFY(window.ArchiveModified());
    }
    // No is not a save: the new archive shows the old flag at once.
    const bool flagAfter = route == SaveRoute::No || !mayGoOn;
    QCOMPARE(window.ArchiveModified(), flagAfter);
    QCOMPARE(window.StatusPanelText(0), flagAfter ? ArchiveModifiedText : QString());

    const bool writtenToPath = route == SaveRoute::YesToCurrentFile;
    // Only a Yes to the existing file rewrites it; on the chooser route the library lands in
    // chosen instead.
    QCOMPARE(FileBytes(path), writtenToPath ? library : fileBefore);
    QCOMPARE(FileBytes(chosen), route == SaveRoute::YesChooseFile ? library : QByteArray());
    // No route may create the failing file or its folder.
    QVERIFY(!QFileInfo::exists(failing));
}

void ArchiveCommandsTest::createArchive() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // The wave folder does not exist before the first archive is created.
    QVERIFY(!QFileInfo::exists(fixture.WaveFolder()));
    bool openedEmpty = false;
    fixture.Seam().OnDialog(CreateArchiveForm, NameArchive(QStringLiteral("Fresh"), &openedEmpty));
    // Ctrl+N works from anywhere in the window.
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(openedEmpty);
    QCOMPARE(window.LibraryNodeCount(), 1);
    QCOMPARE(FromCore(window.Library().ArchiveName()), QStringLiteral("Fresh"));
    QVERIFY(!window.ArchiveModified());
    QCOMPARE(window.windowTitle(), QStringLiteral("Orlamo"));
    // The wave folder is made for the voices to come.
    QVERIFY(QFileInfo(fixture.WaveFolder()).isDir());

    // A second Create whose dialog is cancelled leaves no archive at all.
    fixture.Seam().OnDialog(CreateArchiveForm, ScriptedSeam::Cancel());
    QVERIFY(Trigger(window, "ActFile_CreateArchive"));
    // Cancelling this dialog closes the previous archive as well.
    QCOMPARE(window.LibraryNodeCount(), 0);
    QVERIFY(!window.Library().HasArchive());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

// No, then the dialog cancelled: no archive is open but the flag is still set. The next prompt
// asks again; Yes then has nothing to save and lets the command go on.
void ArchiveCommandsTest::createAfterNoThenCancelLeavesNoArchiveAndTheNextPromptGoesOn() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString path = OpenChangedStation(fixture, window);
    const QByteArray fileBefore = FileBytes(path);
    ScriptedSeam& seam = fixture.Seam();

    // No drops the changes, and then the create dialog is cancelled.
    seam.ExpectMessage(ArchivePrompt, 7);
    seam.OnDialog(CreateArchiveForm, ScriptedSeam::Cancel());
    QVERIFY(Trigger(window, "ActFile_CreateArchive"));
    QCOMPARE(window.LibraryNodeCount(), 0);
    // With no archive there is no path, and the title is bare.
    QCOMPARE(window.CurrentArchivePath(), QString());
    QCOMPARE(window.windowTitle(), QStringLiteral("Orlamo"));
    QVERIFY(window.ArchiveModified());
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);

    // Yes with nothing open: no file chooser (it would be unscripted), no write, the dialog runs.
    seam.ExpectMessage(ArchivePrompt, 6);
    seam.OnDialog(CreateArchiveForm, NameArchive(QStringLiteral("Fresh")));
    QVERIFY(Trigger(window, "ActFile_CreateArchive"));
    QVERIFY(seam.ScriptUsedUp());
    QVERIFY(seam.Unscripted.isEmpty());
    // An empty FileRequests proves that Yes with no archive open asked for no file.
    QVERIFY(seam.FileRequests.isEmpty());
    QCOMPARE(FromCore(window.Library().ArchiveName()), QStringLiteral("Fresh"));
    // The station file keeps its old bytes.
    QCOMPARE(FileBytes(path), fileBefore);
    // The flag still stands for the changes dropped with No, so the new archive shows it.
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);
}

// The changed archive's bin view goes when the prompt's No closes it: not only its rows, the view
// itself, whichever command closed it.
void ArchiveCommandsTest::closingAChangedArchiveHidesItsBinView() {
    // Each command gets a fresh fixture and window.
    for (const char* command : {"ActFile_CreateArchive", "ActFile_OpenArchive"}) {
        GuiFixture fixture;
        TFormMain& window = fixture.CreateWindow();
        OpenChangedStation(fixture, window);
        // The click shows a bin view with one row, as checked below.
        ClickLibraryNode(window, 1);
        QVERIFY(window.BinViewShown());
        QCOMPARE(window.LView_Archive->model()->rowCount(), 1);
        ScriptedSeam& seam = fixture.Seam();
        const bool open = QLatin1String(command) == QLatin1String("ActFile_OpenArchive");
        // The chosen file does not exist, so after No the open fails with NotFoundFile and leaves
        // nothing open.
        if (open)
            seam.QueueFile(OpenDialogArchive, fixture.Path(QStringLiteral("gone.arh")));
        seam.ExpectMessage(ArchivePrompt, 7);
        if (open)
            seam.ExpectMessage(NotFoundFile);
        else
            seam.OnDialog(CreateArchiveForm, ScriptedSeam::Cancel());
        QVERIFY(Trigger(window, command));
        QVERIFY(seam.ScriptUsedUp());
        // The view itself is hidden, not only emptied of rows, and the header text is cleared.
        QVERIFY(!window.BinViewShown());
        QCOMPARE(window.LView_Archive->model()->rowCount(), 0);
        QVERIFY(window.HeaderText().isEmpty());
    }
}

// ---- Open -------------------------------------------------------------------------------------

void ArchiveCommandsTest::open_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("chosen");       // relative path; empty: the chooser is cancelled
    QTest::addColumn<int>("promptAnswer");     // 0: no prompt expected
    QTest::addColumn<QString>("refusal");      // box shown by the read, if any
    QTest::addColumn<QString>("archiveAfter"); // name of the open archive, empty for none
    QTest::addColumn<QString>("pathAfter");    // "current", "chosen" or empty

    const QString station = QStringLiteral("lib/station.arh");
    const QString other = QStringLiteral("other/hall.arh");
    // The chooser is cancelled before any prompt, so even a changed archive stays as it was.
    QTest::newRow("chooser cancelled: no prompt")
        << true << QString() << 0 << QString() << "Station"
        << "current";
    QTest::newRow("unchanged: another file opens without a prompt")
        << false << other << 0 << QString() << "Hall"
        << "chosen";
    QTest::newRow("the same file, No: read again, the changes dropped")
        << true << station << 7 << QString() << "Station"
        << "chosen";
    QTest::newRow("Cancel: nothing read") << true << other << 2 << QString() << "Station"
                                          << "current";
    QTest::newRow("Yes: saved, then the other file read")
        << true << other << 6 << QString() << "Hall"
        << "chosen";
    // The refusal comes after No has already closed the station, so no archive and no path remain.
    QTest::newRow("No, then a wrong extension: no archive, no path")
        << true << QStringLiteral("notes.txt") << 7 << "File type Error."
        << ""
        << "";
    // Yes writes the station to its file first, so its path remains when the missing file cannot
    // be read.
    QTest::newRow("Yes, then a missing file: no archive, the saved path stays")
        << true << QStringLiteral("missing.arh") << 6 << "Not Found File"
        << ""
        << "current";
}

void ArchiveCommandsTest::open() {
    QFETCH(bool, changed);
    QFETCH(QString, chosen);
    QFETCH(int, promptAnswer);
    QFETCH(QString, refusal);
    QFETCH(QString, archiveAfter);
    QFETCH(QString, pathAfter);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // Every row starts from the changed station; the row then decides whether it counts as
    // changed.
    const QString current = OpenChangedStation(fixture, window);
    window.SetArchiveModified(changed);
    WriteStation(fixture, QStringLiteral("other/hall.arh"), QStringLiteral("Hall"));
    // This text looks like an archive but has a .txt extension, for the wrong-extension row.
    fixture.WriteFile(QStringLiteral("notes.txt"), "[Class]\r\nArchiveName=Notes\r\n");
    const QByteArray library = ArchiveBytes(window);
    // An empty relative path becomes an empty file name, which scripts a cancelled chooser.
    const QString chosenPath = chosen.isEmpty() ? QString() : fixture.Path(chosen);
    ScriptedSeam& seam = fixture.Seam();
    seam.QueueFile(OpenDialogArchive, chosenPath);
    if (promptAnswer != 0)
        seam.ExpectMessage(ArchivePrompt, promptAnswer);
    if (!refusal.isEmpty())
        seam.ExpectMessage(refusal);

    QVERIFY(Trigger(window, "ActFile_OpenArchive"));
    QVERIFY(seam.ScriptUsedUp());
    QVERIFY(seam.Unscripted.isEmpty());
    // The chooser came before the prompt.
    QCOMPARE(seam.FileRequests.size(), 1);

    QCOMPARE(FromCore(window.Library().ArchiveName()), archiveAfter);
    QCOMPARE(window.LibraryNodeCount() > 0, !archiveAfter.isEmpty());
    // Maps the row's pathAfter word to the expected path: the station's, the chosen one, or none.
    const QString expectedPath = pathAfter == QLatin1String("current")  ? current
                                 : pathAfter == QLatin1String("chosen") ? chosenPath
                                                                        : QString();
    QCOMPARE(window.CurrentArchivePath(), expectedPath);
    if (archiveAfter == QLatin1String("Station") && pathAfter == QLatin1String("current"))
        QCOMPARE(ArchiveBytes(window), library); // untouched, changes and all
    // Reading the station file again shows its two saved bins, without the unsaved Extra.
    if (chosen == QLatin1String("lib/station.arh"))
        QCOMPARE(BinNames(window),
                 (QStringList{QStringLiteral("Doors"), QStringLiteral("Alarms")}));
    // Yes saved the changes before the library was dropped.
    QCOMPARE(FileBytes(current) == library, promptAnswer == 6);
}

// ---- Save and Save As -------------------------------------------------------------------------

void ArchiveCommandsTest::saveWritesTheCurrentFileWithoutAsking() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString path = OpenChangedStation(fixture, window);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Ctrl+S on an archive that already has a file writes straight to it.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(fixture.Seam().Messages.isEmpty());
    QVERIFY(fixture.Seam().FileRequests.isEmpty());
    QCOMPARE(FileBytes(path), ArchiveBytes(window));
    QVERIFY(!window.ArchiveModified());
    QCOMPARE(window.StatusPanelText(0), QString());
    // A saved archive shows its path in the title.
    QCOMPARE(window.windowTitle(), QStringLiteral("Orlamo - ") + path);
}

void ArchiveCommandsTest::saveOfANewArchiveAsksForAFile() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    fixture.Seam().OnDialog(CreateArchiveForm, NameArchive(QStringLiteral("Fresh")));
    QVERIFY(Trigger(window, "ActFile_CreateArchive"));
    const QString chosen = fixture.Path(QStringLiteral("fresh.arh"));
    fixture.Seam().QueueFile(SaveDialogBin, chosen);
    // Save on an archive with no file opens the save chooser.
    QVERIFY(Trigger(window, "ActFile_SaveArchive"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(fixture.Seam().FileRequests.size(), 1);
    QCOMPARE(fixture.Seam().FileRequests.constFirst().ObjectName, SaveDialogBin);
    QCOMPARE(FileBytes(chosen), ArchiveBytes(window));
    QCOMPARE(window.CurrentArchivePath(), chosen);
}

void ArchiveCommandsTest::saveAs_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("cancelChooser");
    QTest::addColumn<int>("coverAnswer"); // 0: no question expected
    QTest::addColumn<bool>("written");

    QTest::newRow("a new file") << false << false << 0 << true;
    QTest::newRow("an existing file, No") << true << false << 7 << false;
    QTest::newRow("an existing file, Yes") << true << false << 6 << true;
    QTest::newRow("chooser cancelled") << false << true << 0 << false;
}

void ArchiveCommandsTest::saveAs() {
    QFETCH(bool, exists);
    QFETCH(bool, cancelChooser);
    QFETCH(int, coverAnswer);
    QFETCH(bool, written);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString current = OpenChangedStation(fixture, window);
    const QByteArray currentBytes = FileBytes(current);
    const QString target = fixture.Path(QStringLiteral("copies/hall.arh"));
    QDir().mkpath(fixture.Path(QStringLiteral("copies")));
    // An existing file holding "old" makes the chooser's choice raise the overwrite question.
    if (exists)
        fixture.WriteFile(QStringLiteral("copies/hall.arh"), "old");
    fixture.Seam().QueueFile(SaveDialogBin, cancelChooser ? QString() : target);
    if (coverAnswer != 0)
        fixture.Seam().ExpectMessage(CoverQuestion, coverAnswer);

    QVERIFY(Trigger(window, "ActFile_SaveAsArchive"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    // Every row opens the save chooser once, with the archive filter and the arh suffix.
    const FileDialogRequest request = fixture.Seam().FileRequests.constFirst();
    QCOMPARE(request.ObjectName, SaveDialogBin);
    QCOMPARE(request.Filter, ArchiveFilter);
    QCOMPARE(request.DefaultSuffix, QStringLiteral("arh"));
    QVERIFY(request.Save);

    // The target holds the library when written; otherwise it holds its old bytes, or nothing.
    QCOMPARE(FileBytes(target),
             written ? ArchiveBytes(window) : (exists ? QByteArray("old") : QByteArray()));
    QCOMPARE(window.CurrentArchivePath(), written ? target : current);
    QCOMPARE(window.windowTitle(), QStringLiteral("Orlamo - ") + (written ? target : current));
    // A successful Save As clears the flag and adopts the target as path and title.
    QCOMPARE(window.ArchiveModified(), !written);
    // Save As never touches the file the archive came from.
    QCOMPARE(FileBytes(current), currentBytes);
}

void ArchiveCommandsTest::failedSavesChangeNothing_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("Save Archive") << "ActFile_SaveArchive";
    QTest::newRow("Save As Archive") << "ActFile_SaveAsArchive";
}

// A failed write says "Unable to write to <path>"; the flag, the path and the old file stay.
void ArchiveCommandsTest::failedSavesChangeNothing() {
    QFETCH(QString, command);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString current = OpenChangedStation(fixture, window);
    const QByteArray currentBytes = FileBytes(current);
    // A folder where a file should be: nobody, root included, can write "<blocker>/x.arh".
    fixture.WriteFile(QStringLiteral("blocker"), "a file");
    // The target path lies under the file named blocker, so it cannot be created.
    const QString failing = fixture.Path(QStringLiteral("blocker/station.arh"));
    const bool saveAs = command == QLatin1String("ActFile_SaveAsArchive");
    if (saveAs)
        fixture.Seam().QueueFile(SaveDialogBin, failing);
    else
        window.SetArchivePath(failing);
    fixture.Seam().ExpectMessage(QStringLiteral("Unable to write to ") + failing);

    QVERIFY(Trigger(window, command.toLatin1().constData()));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    QVERIFY(window.ArchiveModified());
    QCOMPARE(window.StatusPanelText(0), ArchiveModifiedText);
    // Save As keeps the old path when its write fails; Save keeps the path it was given.
    QCOMPARE(window.CurrentArchivePath(), saveAs ? current : failing);
    QCOMPARE(FileBytes(current), currentBytes);
}

void ArchiveCommandsTest::choosersProposeTheLastNameAndStartBesideTheArchive() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString current = OpenChangedStation(fixture, window);
    ScriptedSeam& seam = fixture.Seam();
    const QString first = fixture.Path(QStringLiteral("copies/one.arh"));
    QDir().mkpath(fixture.Path(QStringLiteral("copies")));

    // The first Save As writes to copies/one.arh; the second is cancelled, and only its request is
    // checked.
    seam.QueueFile(SaveDialogBin, first);
    QVERIFY(Trigger(window, "ActFile_SaveAsArchive"));
    seam.QueueFile(SaveDialogBin, QString());
    QVERIFY(Trigger(window, "ActFile_SaveAsArchive"));
    QCOMPARE(seam.FileRequests.size(), 2);
    // The first chooser starts in the archive's folder and proposes no name.
    QCOMPARE(seam.FileRequests[0].Directory, QFileInfo(current).absolutePath());
    QCOMPARE(seam.FileRequests[0].FileName, QString());
    // The second proposes the name chosen in the first and starts beside the archive now open.
    QCOMPARE(seam.FileRequests[1].FileName, first);
    QCOMPARE(seam.FileRequests[1].Directory, QFileInfo(first).absolutePath());

    // The station is written again under other/hall.arh, with the same name, Station.
    const QString other = WriteStation(fixture, QStringLiteral("other/hall.arh"));
    seam.QueueFile(OpenDialogArchive, other);
    QVERIFY(Trigger(window, "ActFile_OpenArchive"));
    seam.QueueFile(OpenDialogArchive, QString());
    QVERIFY(Trigger(window, "ActFile_OpenArchive"));
    // So far there are two save requests and two open requests.
    QCOMPARE(seam.FileRequests.size(), 4);
    QCOMPARE(seam.FileRequests[2].ObjectName, OpenDialogArchive);
    QCOMPARE(seam.FileRequests[2].Filter, ArchiveFilter);
    QVERIFY(!seam.FileRequests[2].Save);
    // The second open chooser proposes the file just opened, in its folder.
    QCOMPARE(seam.FileRequests[3].FileName, other);
    QCOMPARE(seam.FileRequests[3].Directory, QFileInfo(other).absolutePath());
    QVERIFY(seam.Unscripted.isEmpty());
}

// QTEST_MAIN supplies main, which runs every private slot, once for each data row.
QTEST_MAIN(ArchiveCommandsTest)
#include "ArchiveCommands_test.moc"

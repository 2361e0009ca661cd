// The editor's saves respect the user's own files: an archive or a playlist the user made
// read-only stays as it was, and Save says "Unable to write to <path>" with the change flags and
// the path kept; an archive or a playlist opened through a symbolic link is saved into the file
// the link names, and the link stays a link.

#include "app/MainForm.h"
#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace scenes;
using orlamo::views::ToCore;

namespace {

const QString OpenDialogPlayList = QStringLiteral("OpenDialog_PlayList");

enum class Saved { Archive, PlayList };

// The station archive (bin Doors with one voice) and the playlist Door (that voice in slot 2),
// written at the given paths.
void WriteStationFiles(GuiFixture& fixture, const QString& archivePath,
                       const QString& playListPath) {
    const orlamo::WAVE_DPTR voice = WaveVoice(fixture, QStringLiteral("open.wav"), 3000);
    orlamo::Library library;
    library.SetArchiveNode("Station");
    library.AddBin("Doors", {voice});
    QDir().mkpath(QFileInfo(archivePath).absolutePath());
    QDir().mkpath(QFileInfo(playListPath).absolutePath());
    if (!orlamo::SaveArchive(ToCore(archivePath), library).Ok)
        QTest::qFail("cannot write the archive", __FILE__, __LINE__);
    orlamo::PlayList list("Door");
    list.Slot(2) = voice;
    if (!orlamo::WritePlayListFile(ToCore(playListPath), "Door", list.AllSlots()).Ok)
        QTest::qFail("cannot write the playlist", __FILE__, __LINE__);
}

// Opens the archive (and for a playlist save, the playlist) at these paths through the window,
// makes a change that is not saved yet, and gives the path the save goes to.
QString OpenAndChange(GuiFixture& fixture, TFormMain& window, Saved saved,
                      const QString& archivePath, const QString& playListPath) {
    if (!window.LoadArchive(archivePath))
        QTest::qFail("the archive did not load", __FILE__, __LINE__);
    ClickLibraryNode(window, 1);
    if (saved == Saved::Archive) {
        window.Library().AddBin("Extra");
        window.RebuildLibraryTree();
        window.SetArchiveModified(true);
        return archivePath;
    }
    fixture.Seam().QueueFile(OpenDialogPlayList, playListPath);
    if (!Trigger(window, "ActPL_OpenPlayList") || !window.PlayList())
        QTest::qFail("the playlist did not open", __FILE__, __LINE__);
    window.PlayList()->Name = "Door two";
    window.SetPlayListModified(true);
    return playListPath;
}

const char* SaveCommand(Saved saved) {
    return saved == Saved::Archive ? "ActFile_SaveArchive" : "ActPL_SavePlayList";
}

bool Modified(const TFormMain& window, Saved saved) {
    return saved == Saved::Archive ? window.ArchiveModified() : window.PlayListModified();
}

QString CurrentPath(const TFormMain& window, Saved saved) {
    return saved == Saved::Archive ? window.CurrentArchivePath() : window.CurrentPlayListPath();
}

// What the save must have put into the file.
QByteArray NewContents(Saved saved) {
    return saved == Saved::Archive ? QByteArrayLiteral("Extra") : QByteArrayLiteral("Door two");
}

QStringList Names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

Q_DECLARE_METATYPE(Saved)

class ProtectedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void readOnlyFileStaysReadOnly_data();
    void readOnlyFileStaysReadOnly();
    void saveThroughALinkWritesTheLinkedFile_data();
    void saveThroughALinkWritesTheLinkedFile();
};

void ProtectedFilesTest::readOnlyFileStaysReadOnly_data() {
    QTest::addColumn<Saved>("saved");
    QTest::newRow("Save Archive") << Saved::Archive;
    QTest::newRow("Save PlayList") << Saved::PlayList;
}

// The tests may run as root, who could write the file: the file's own mode still decides.
void ProtectedFilesTest::readOnlyFileStaysReadOnly() {
    QFETCH(Saved, saved);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString archivePath = fixture.Path(QStringLiteral("lib/station.arh"));
    const QString playListPath = fixture.Path(QStringLiteral("lib/door.pla"));
    WriteStationFiles(fixture, archivePath, playListPath);
    const QString target = OpenAndChange(fixture, window, saved, archivePath, playListPath);
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ReadOther));
    const QFileDevice::Permissions readOnly = QFile::permissions(target);
    const QByteArray before = FileBytes(target);
    const QStringList namesBefore = Names(QFileInfo(target).absolutePath());

    fixture.Seam().ExpectMessage(QStringLiteral("Unable to write to ") + target);
    QVERIFY(Trigger(window, SaveCommand(saved)));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());

    QVERIFY(Modified(window, saved));
    QCOMPARE(CurrentPath(window, saved), target);
    QCOMPARE(FileBytes(target), before);
    QCOMPARE(QFile::permissions(target), readOnly);
    QCOMPARE(Names(QFileInfo(target).absolutePath()), namesBefore);
}

void ProtectedFilesTest::saveThroughALinkWritesTheLinkedFile_data() {
    QTest::addColumn<Saved>("saved");
    QTest::newRow("Save Archive") << Saved::Archive;
    QTest::newRow("Save PlayList") << Saved::PlayList;
}

// The files lie in a shared folder; the user opens them through links in a folder of their own.
void ProtectedFilesTest::saveThroughALinkWritesTheLinkedFile() {
    QFETCH(Saved, saved);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString shared = fixture.Path(QStringLiteral("shared"));
    const QString mine = fixture.Path(QStringLiteral("mine"));
    WriteStationFiles(fixture, shared + QStringLiteral("/station.arh"),
                      shared + QStringLiteral("/door.pla"));
    QDir().mkpath(mine);
    const QString archiveLink = mine + QStringLiteral("/station.arh");
    const QString playListLink = mine + QStringLiteral("/door.pla");
    QVERIFY(QFile::link(QStringLiteral("../shared/station.arh"), archiveLink));
    QVERIFY(QFile::link(QStringLiteral("../shared/door.pla"), playListLink));
    const QString link = OpenAndChange(fixture, window, saved, archiveLink, playListLink);
    const QString linkText = QFileInfo(link).symLinkTarget();
    const QString real = shared + QLatin1Char('/') + QFileInfo(link).fileName();

    QVERIFY(Trigger(window, SaveCommand(saved)));
    QVERIFY(fixture.Seam().Messages.isEmpty());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());

    QVERIFY(!Modified(window, saved));
    QCOMPARE(CurrentPath(window, saved), link);
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), linkText);
    QVERIFY(FileBytes(real).contains(NewContents(saved)));
    QCOMPARE(Names(mine), (QStringList{QStringLiteral("door.pla"), QStringLiteral("station.arh")}));
    QCOMPARE(Names(shared),
             (QStringList{QStringLiteral("door.pla"), QStringLiteral("station.arh")}));
}

QTEST_MAIN(ProtectedFilesTest)
#include "ProtectedFiles_test.moc"

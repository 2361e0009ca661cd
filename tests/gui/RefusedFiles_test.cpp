// Files that are no archive or playlist, opened through the real window: Open Archive and Open
// PlayList show why and change nothing, so that a later save cannot write an empty archive or
// playlist over the file; a remembered archive that is a named pipe or no archive at all is
// refused at start without hanging the window.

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

#include <sys/stat.h>

using namespace scenes;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
const QString OpenDialogArchive = QStringLiteral("OpenDialog_Archive");
const QString OpenDialogPlayList = QStringLiteral("OpenDialog_PlayList");

// Text as Windows saves it in "Unicode": UTF-16 with its byte-order mark.
QByteArray Utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray Junk() {
    QByteArray junk;
    for (int i = 0; i < 3000; ++i)
        junk.append(static_cast<char>((i * 7919 + 13) % 256));
    return junk;
}

// The station (bin Doors with the voice open.wav) written and read from its file.
QString OpenStation(GuiFixture& fixture, TFormMain& window) {
    orlamo::Library library;
    library.SetArchiveNode("Station");
    library.AddBin("Doors", {WaveVoice(fixture, QStringLiteral("open.wav"), 3000)});
    library.AddBin("Alarms");
    const QString path = fixture.Path(QStringLiteral("lib/station.arh"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!orlamo::SaveArchive(ToCore(path), library).Ok || !window.LoadArchive(path))
        QTest::qFail("the station did not open", __FILE__, __LINE__);
    return path;
}

QByteArray StationText(GuiFixture& fixture) {
    orlamo::Library library;
    library.SetArchiveNode("Other");
    library.AddBin("Hall", {WaveVoice(fixture, QStringLiteral("bell.wav"), 1000)});
    return QByteArray::fromStdString(orlamo::ArchiveText(library));
}

QByteArray DoorListText(GuiFixture& fixture) {
    orlamo::PlayList list;
    list.Slot(2) = WaveVoice(fixture, QStringLiteral("close.wav"), 2000);
    return QByteArray::fromStdString(orlamo::PlayListText("Door", list.AllSlots()));
}
} // namespace

class RefusedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void openArchiveRefusesWhatIsNoArchive_data();
    void openArchiveRefusesWhatIsNoArchive();
    void openPlayListRefusesWhatIsNoPlayList_data();
    void openPlayListRefusesWhatIsNoPlayList();
    void aRememberedArchiveThatCannotBeReadIsRefusedAtStart_data();
    void aRememberedArchiveThatCannotBeReadIsRefusedAtStart();
    void playWaveRefusesAPathHoldingANul();
};

void RefusedFilesTest::openArchiveRefusesWhatIsNoArchive_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("UTF-16 archive") << QStringLiteral("utf16");
    QTest::newRow("playlist named .arh") << QStringLiteral("playlist");
    QTest::newRow("binary junk") << QStringLiteral("junk");
}

void RefusedFilesTest::openArchiveRefusesWhatIsNoArchive() {
    QFETCH(QString, kind);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString station = OpenStation(fixture, window);
    const QString caption = window.windowTitle();

    const QByteArray bytes = kind == QStringLiteral("utf16")
                                 ? Utf16(QString::fromLatin1(StationText(fixture)))
                             : kind == QStringLiteral("playlist") ? DoorListText(fixture)
                                                                  : Junk();
    const QString chosen = fixture.WriteFile(QStringLiteral("other.arh"), bytes);
    fixture.Seam().QueueFile(OpenDialogArchive, chosen);
    fixture.Seam().ExpectMessage(chosen + QStringLiteral(" is not an archive file"));
    QVERIFY(Trigger(window, "ActFile_OpenArchive"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());

    // The archive file named is still the station; neither file was written.
    QCOMPARE(window.CurrentArchivePath(), station);
    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(!window.ArchiveModified());
    QCOMPARE(FileBytes(chosen), bytes);
    QVERIFY(orlamo::LoadArchive(ToCore(station)).Loaded());
    // The open archive stays: the file was refused before anything was dropped.
    QCOMPARE(BinNames(window), (QStringList{QStringLiteral("Doors"), QStringLiteral("Alarms")}));
}

void RefusedFilesTest::openPlayListRefusesWhatIsNoPlayList_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("UTF-16 playlist") << QStringLiteral("utf16");
    QTest::newRow("archive named .pla") << QStringLiteral("archive");
    QTest::newRow("binary junk") << QStringLiteral("junk");
}

void RefusedFilesTest::openPlayListRefusesWhatIsNoPlayList() {
    QFETCH(QString, kind);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenStation(fixture, window);
    const QString door = fixture.WriteFile(QStringLiteral("lists/Door.pla"), DoorListText(fixture));
    fixture.Seam().QueueFile(OpenDialogPlayList, door);
    QVERIFY(Trigger(window, "ActPL_OpenPlayList"));
    // A change not yet saved: a refused open neither asks about it nor drops it.
    window.PlayList()->Slot(5) = window.PlayList()->Slot(2);
    window.PlayList()->Slot(5).SlotNumber = 5;
    window.SetPlayListModified(true);
    const std::vector<orlamo::WAVE_DPTR> before = window.PlayList()->AllSlots();

    const QByteArray bytes = kind == QStringLiteral("utf16")
                                 ? Utf16(QString::fromLatin1(DoorListText(fixture)))
                             : kind == QStringLiteral("archive") ? StationText(fixture)
                                                                 : Junk();
    const QString chosen = fixture.WriteFile(QStringLiteral("lists/Hall.pla"), bytes);
    fixture.Seam().QueueFile(OpenDialogPlayList, chosen);
    fixture.Seam().ExpectMessage(chosen + QStringLiteral(" is not a playlist file"));
    QVERIFY(Trigger(window, "ActPL_OpenPlayList"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());

    QCOMPARE(window.PlayList()->AllSlots(), before);
    QCOMPARE(window.CurrentPlayListPath(), door);
    QVERIFY(window.PlayListModified());
    // Save PlayList writes the open playlist to its own file; the refused file keeps its bytes.
    QVERIFY(Trigger(window, "ActPL_SavePlayList"));
    QCOMPARE(FileBytes(chosen), bytes);
    QCOMPARE(orlamo::ReadPlayListFile(ToCore(door)).List.UsedSlotCount(), 2);
}

void RefusedFilesTest::aRememberedArchiveThatCannotBeReadIsRefusedAtStart_data() {
    QTest::addColumn<bool>("pipe");
    // A named pipe without a writer would block a plain open for ever.
    QTest::newRow("named pipe") << true;
    QTest::newRow("no archive") << false;
}

void RefusedFilesTest::aRememberedArchiveThatCannotBeReadIsRefusedAtStart() {
    QFETCH(bool, pipe);
    GuiFixture fixture;
    const QString path = fixture.Path(QStringLiteral("station.arh"));
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        fixture.WriteFile(QStringLiteral("station.arh"), Junk());
    fixture.WriteEarlierRun();
    fixture.WriteSetting(QStringLiteral("ArchiveFilePath"), path);
    fixture.Seam().ExpectMessage(pipe ? QStringLiteral("Unable to read ") + path
                                      : path + QStringLiteral(" is not an archive file"));
    TFormMain& window = fixture.CreateWindow();
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    QVERIFY(!window.Library().HasArchive());
    QVERIFY(!window.ArchiveModified());
}

// The text before the NUL names a wave that exists; the player must not be handed it.
void RefusedFilesTest::playWaveRefusesAPathHoldingANul() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const QString real = fixture.WriteWave(QStringLiteral("open.wav"), 3000);
    orlamo::WAVE_DPTR voice = Voice(QStringLiteral("open.wav"), 0, real, QStringLiteral("Open"));
    voice.FileName += std::string(1, '\0') + "x.wav";
    voice.FullPath += std::string(1, '\0') + "x.wav";
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {voice}}});
    ClickLibraryNode(window, 1);
    window.SelectRows(VoiceListKind::Archive, {0});
    OpenListPopup(window);
    fixture.Seam().ExpectMessage(QStringLiteral("Not Found ") + FromCore(voice.FileName));
    QVERIFY(Trigger(window, "ActTool_PlayWav"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    QVERIFY(fixture.Seam().StartedPrograms.isEmpty());
}

QTEST_MAIN(RefusedFilesTest)
#include "RefusedFiles_test.moc"

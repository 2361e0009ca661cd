// A work file named on the command line opens in a read-only window: its slots with the figures
// orlamo-cli info gives, Play on a slot through the audio output with the slot's own bytes and
// format, Extract... of every slot into a folder (all or none), a file that fails the checks shown
// with its problems and nothing to play or extract, and one that cannot be read refused in a box.

#include "app/CommandLineFiles.h"
#include "app/MainForm.h"
#include "app/WorkFileWindow.h"
#include "formats/WorkFile.h"
#include "support/FakeAudioOutput.h"
#include "support/GuiFixture.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/ListViewColumns.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::ToCore;

namespace {
// The tests cut the sound bytes out of a wave file by skipping this many bytes, so they rely on
// WriteWave writing a header of exactly this size before the data.
constexpr int WaveHeaderSize = 44;

// Holds the compiled work file's path and the sound bytes that playing and extracting each slot
// must give back unchanged.
struct Compiled {
    QString Path;
    QByteArray First;  // sound bytes of slot 1: 22050 Hz 16-bit
    QByteArray Second; // sound bytes of slot 3: 8000 Hz 8-bit
};

// Writes two wave files, keeps their sound bytes, and compiles them into out/station.wrk as slots
// 1 and 3 of a 245-record list.
Compiled CompileTwoSlots(GuiFixture& fixture) {
    Compiled compiled;
    const QString first = fixture.WriteWave(QStringLiteral("Wave/open.wav"), 4410);
    const QString second = fixture.WriteWave(QStringLiteral("Wave/beep.wav"), 1601, 8000, 8);
    compiled.First = FileBytes(first).mid(WaveHeaderSize);
    // With 8-bit samples the 1601 data bytes end on an odd size, and the length limit keeps only
    // those bytes out of the file.
    compiled.Second = FileBytes(second).mid(WaveHeaderSize, 1601);
    orlamo::WAVE_DPTR one = Voice(QStringLiteral("open.wav"), 4410, first);
    one.FormatCode = orlamo::WaveFormatCode(5);
    orlamo::WAVE_DPTR three = Voice(QStringLiteral("beep.wav"), 1601, second);
    three.FormatCode = orlamo::WaveFormatCode(0);
    // Every record is numbered by its position first, so the slots without a voice still carry the
    // numbers 2 and 4 to 245.
    std::vector<orlamo::WAVE_DPTR> records(245);
    for (std::size_t i = 0; i < records.size(); ++i)
        records[i].SlotNumber = static_cast<int>(i) + 1;
    records[0] = one;
    // Assigning the whole record replaced the number the loop gave, so it is set again.
    records[0].SlotNumber = 1;
    records[2] = three;
    records[2].SlotNumber = 3;
    compiled.Path = fixture.Path(QStringLiteral("out/station.wrk"));
    // The compile call gets only the file path, so its folder is made first; the Extract dialog
    // later opens in this folder.
    QDir().mkpath(fixture.Path(QStringLiteral("out")));
    const orlamo::CompileResult result = orlamo::CompileWorkFile(ToCore(compiled.Path), records);
    // A failed compile only warns here, so the test goes on and fails later at the first check on
    // the window.
    if (!result.Ok)
        qWarning("%s", result.Message.c_str());
    return compiled;
}

// Returns the work-file window found among the main window's children, or null when opening made
// none, which is what the unreadable-file test checks.
TFormWorkFile* OpenFromCommandLine(TFormMain& window, const QString& path) {
    OpenCommandLineFiles(window, {path});
    return window.findChild<TFormWorkFile*>();
}

// Collects the text of every column of one row, in column order.
QStringList RowTexts(const QTreeWidget* list, int row) {
    QStringList texts;
    for (int column = 0; column < TFormWorkFile::ColumnCount; ++column)
        texts.append(list->topLevelItem(row)->text(column));
    return texts;
}

// Finds a button by its object name and returns null if the form has none by that name.
QPushButton* Button(TFormWorkFile& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}
} // namespace

class WorkFileWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheSlotsAsInfoDoes();
    void playsTheSelectedSlot();
    void extractsEverySlotOrNone();
    void inconsistentFileOffersNothingToPlay();
    void unreadableFileIsRefused();
    void screenshot();
};

void WorkFileWindowTest::showsTheSlotsAsInfoDoes() {
    GuiFixture fixture;
    const Compiled compiled = CompileTwoSlots(fixture);
    TFormMain& window = fixture.CreateWindow();
    TFormWorkFile* form = OpenFromCommandLine(window, compiled.Path);
    QVERIFY(form);
    // Opening a readable file must not show any message box.
    QVERIFY(fixture.Seam().Messages.isEmpty());
    QVERIFY(form->isVisible());
    QVERIFY(form->isWindow());
    // The header is 12 bytes and the table 3 entries of 8 (slots 1 to 3): the data start at 36.
    QCOMPARE(form->SlotList()->topLevelItemCount(), 2);
    // Slot 1 holds 4410 bytes of 16-bit sound, which is 2205 samples, and at 22050 Hz that is 0.10
    // s.
    QCOMPARE(RowTexts(form->SlotList(), 0),
             (QStringList{QStringLiteral("1"), QStringLiteral("22050 Hz 16-bit"),
                          QStringLiteral("4410"), QStringLiteral("0.10"), QStringLiteral("36")}));
    // Slot 3 starts right after slot 1, at 36 + 4410 = 4446. Its 1601 bytes at 8000 Hz last
    // 0.200125 s, which shows as 0.20. Slot 2 has no voice and gets no row.
    QCOMPARE(RowTexts(form->SlotList(), 1),
             (QStringList{QStringLiteral("3"), QStringLiteral("8000 Hz 8-bit"),
                          QStringLiteral("1601"), QStringLiteral("0.20"), QStringLiteral("4446")}));
    QVERIFY(form->SummaryText().contains(QStringLiteral("Consistent:  yes")));
    // 6011 is 4410 + 1601, the sum of the sound data alone, without the 36 bytes of header and
    // table.
    QVERIFY(form->SummaryText().contains(QStringLiteral("Total size:  6011 bytes")));
    // The main window stays as it was.
    QVERIFY(!window.Library().HasArchive());
    QVERIFY(!window.PlayList());
}

void WorkFileWindowTest::playsTheSelectedSlot() {
    GuiFixture fixture;
    const Compiled compiled = CompileTwoSlots(fixture);
    TFormMain& window = fixture.CreateWindow();
    TFormWorkFile* form = OpenFromCommandLine(window, compiled.Path);
    QVERIFY(form);
    auto output = std::make_unique<FakeAudioOutput>();
    // The raw pointer is taken before ownership moves into the form, so the test can still read
    // what was played.
    FakeAudioOutput* audio = output.get();
    form->SetAudioOutput(std::move(output));

    // The second row is played first, so the test shows that the format comes from the chosen slot
    // and not from the first row.
    form->SlotList()->setCurrentItem(form->SlotList()->topLevelItem(1));
    QTest::mouseClick(Button(*form, "ElGB_Play"), Qt::LeftButton);
    QCOMPARE(audio->Played.size(), 1);
    QCOMPARE(audio->Played[0].Bytes, compiled.Second);
    QCOMPARE(audio->Played[0].Format.sampleRate(), 8000);
    // Qt gives 8-bit PCM as unsigned samples and 16-bit PCM as signed ones.
    QCOMPARE(audio->Played[0].Format.sampleFormat(), QAudioFormat::UInt8);
    QVERIFY(Button(*form, "ElGB_Stop")->isEnabled());
    QTest::mouseClick(Button(*form, "ElGB_Stop"), Qt::LeftButton);
    QVERIFY(!audio->IsPlaying());

    form->SlotList()->setCurrentItem(form->SlotList()->topLevelItem(0));
    QTest::mouseClick(Button(*form, "ElGB_Play"), Qt::LeftButton);
    QCOMPARE(audio->Played.size(), 2);
    QCOMPARE(audio->Played[1].Bytes, compiled.First);
    QCOMPARE(audio->Played[1].Format.sampleRate(), 22050);
    QCOMPARE(audio->Played[1].Format.sampleFormat(), QAudioFormat::Int16);

    // A machine without sound says so.
    audio->StartError = QStringLiteral("No audio output device.");
    // The expected box is scripted first, and ScriptUsedUp then proves that the failed start
    // showed it.
    fixture.Seam().ExpectMessage(audio->StartError);
    QTest::mouseClick(Button(*form, "ElGB_Play"), Qt::LeftButton);
    QVERIFY(fixture.Seam().ScriptUsedUp());
}

void WorkFileWindowTest::extractsEverySlotOrNone() {
    GuiFixture fixture;
    const Compiled compiled = CompileTwoSlots(fixture);
    TFormMain& window = fixture.CreateWindow();
    TFormWorkFile* form = OpenFromCommandLine(window, compiled.Path);
    QVERIFY(form);

    const QString folder = fixture.Path(QStringLiteral("extracted"));
    QDir().mkpath(folder);
    // Scripts the answer to the folder dialog that Extract... opens.
    fixture.Seam().QueueFolder(folder);
    QTest::mouseClick(Button(*form, "ElGB_Extract"), Qt::LeftButton);
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(fixture.Seam().FolderRequests, QStringList{fixture.Path(QStringLiteral("out"))});
    // Each file is named after its slot number, padded to three digits. Slot 2 has no sound and
    // gets no file.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{QStringLiteral("slot-001.wav"), QStringLiteral("slot-003.wav")}));
    QCOMPARE(FileBytes(QDir(folder).filePath(QStringLiteral("slot-001.wav"))).mid(WaveHeaderSize),
             compiled.First);
    // An odd data size is padded to an even chunk end.
    const QByteArray third = FileBytes(QDir(folder).filePath(QStringLiteral("slot-003.wav")));
    // 1601 is odd, so the data chunk takes one padding byte and holds 1602 bytes.
    QCOMPARE(third.size(), WaveHeaderSize + 1602);
    QCOMPARE(third.mid(WaveHeaderSize, 1601), compiled.Second);
    QCOMPARE(form->StatusText(),
             QStringLiteral("Extracted 2 slots to %1").arg(QDir::toNativeSeparators(folder)));

    // A folder that cannot be made: a box, and nothing written.
    const QString blocked = fixture.WriteFile(QStringLiteral("blocked"), "a file");
    // A folder cannot be made below a path that is a regular file, so the extraction has to fail.
    fixture.Seam().QueueFolder(blocked + QStringLiteral("/inside"));
    // Lets the error box appear without being scripted, so the test can read its text afterwards.
    fixture.Seam().FailOnUnscripted = false;
    QTest::mouseClick(Button(*form, "ElGB_Extract"), Qt::LeftButton);
    QCOMPARE(fixture.Seam().Messages.size(), 1);
    QVERIFY(fixture.Seam().Messages[0].Text.startsWith(QStringLiteral("Nothing was extracted")));
    // The file that blocked the path keeps its bytes.
    QCOMPARE(FileBytes(blocked), QByteArray("a file"));
}

void WorkFileWindowTest::inconsistentFileOffersNothingToPlay() {
    GuiFixture fixture;
    const Compiled compiled = CompileTwoSlots(fixture);
    // The last byte is gone: the sizes no longer add up to the file.
    QByteArray bytes = FileBytes(compiled.Path);
    bytes.chop(1);
    // The shortened copy is written to a separate file, so the compiled file itself stays as it
    // was.
    const QString cut = fixture.WriteFile(QStringLiteral("cut.wrk"), bytes);
    TFormMain& window = fixture.CreateWindow();
    TFormWorkFile* form = OpenFromCommandLine(window, cut);
    QVERIFY(form);
    QVERIFY(form->SummaryText().contains(QStringLiteral("Consistent:  no")));
    QVERIFY(form->SummaryText().contains(QStringLiteral("Problems:")));
    // A file that fails the checks offers no slot to play and nothing to extract.
    QVERIFY(!Button(*form, "ElGB_Play")->isEnabled());
    QVERIFY(!Button(*form, "ElGB_Extract")->isEnabled());
}

void WorkFileWindowTest::unreadableFileIsRefused() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // This path is never written, so reading it fails.
    const QString gone = fixture.Path(QStringLiteral("gone.wrk"));
    fixture.Seam().FailOnUnscripted = false;
    // No window is made, and a single box names the file.
    QVERIFY(!OpenFromCommandLine(window, gone));
    QCOMPARE(fixture.Seam().Messages.size(), 1);
    QVERIFY(fixture.Seam().Messages[0].Text.contains(gone));
    QVERIFY(fixture.Seam().Messages[0].Text.contains(QStringLiteral("cannot be read")));
}

void WorkFileWindowTest::screenshot() {
    const QString target = qEnvironmentVariable("ORLAMO_SCREENSHOT");
    // Runs only on request, so normal test runs save no picture.
    if (target.isEmpty())
        QSKIP("set ORLAMO_SCREENSHOT to a file name to save a picture of the work-file window");
    GuiFixture fixture;
    const Compiled compiled = CompileTwoSlots(fixture);
    TFormMain& window = fixture.CreateWindow();
    TFormWorkFile* form = OpenFromCommandLine(window, compiled.Path);
    QVERIFY(form);
    form->resize(640, 400);
    // Waits until the window is shown and its contents painted, so grab() does not capture an
    // empty frame.
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QTest::qWait(50);
    // QPixmap::save picks the image format from the file name's extension.
    QVERIFY(form->grab().save(target));
}

// Creates the application object and runs each private slot as a test. The .moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(WorkFileWindowTest)
#include "WorkFileWindow_test.moc"

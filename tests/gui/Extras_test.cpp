// The editor's answers to what a playlist means on the module: the capacity meter at the budget's
// edges and after the commands that change slots, Export Slot Map through the seam, the Check
// PlayList dialog, Convert... on import in the add-voice loop, and slot previews played through a
// fake sound output. With ORLAMO_SCREENSHOT set to a file name, the example playlist's meter and
// its Check PlayList dialog are saved as one picture.

#include "analysis/Capacity.h"
#include "analysis/Completeness.h"
#include "analysis/SlotMap.h"
#include "analysis/SlotPreview.h"
#include "app/AudioOutput.h"
#include "app/MainForm.h"
#include "app/QtUserPort.h"
#include "convert/WaveConvert.h"
#include "dialogs/AddVoiceSlice_Form.h"
#include "dialogs/CheckPlayList_Form.h"
#include "dialogs/ConvertWave_Form.h"
#include "formats/PlayListFile.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "model/Messages.h"
#include "support/FakeAudioOutput.h"
#include "support/GuiFixture.h"
#include "support/TestFiles.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/CapacityGauge.h"
#include "views/ListViewColumns.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
const QString Examples = QStringLiteral(ORLAMO_EXAMPLES);

// Copies exactly `size()` bytes rather than reading up to a terminating zero, so the byte count of
// the QByteArray matches the `std::string` the slot-map text functions return.
QByteArray Bytes(const std::string& text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// Byte vectors from the test RIFF builders and from slot previews become QByteArrays here; the
// `reinterpret_cast` is needed because QByteArray is built from `const char*`.
QByteArray Bytes(const std::vector<unsigned char>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// Expected message texts are taken from the same resource table the window uses, so the
// comparisons follow any change of wording there.
QString Res(int id) {
    return FromCore(orlamo::ResString(id));
}

// Ownership of the fake passes to the window; the returned reference stays valid only while the
// window keeps this output. Install it before any play command, so every preview lands in the
// fake's `Played` record and never reaches a real device.
FakeAudioOutput& InstallFakeAudio(TFormMain& window) {
    auto fake = std::make_unique<FakeAudioOutput>();
    FakeAudioOutput& installed = *fake;
    window.SetAudioOutput(std::move(fake));
    return installed;
}

// The meter is a QProgressBar, and its caption is read through `text()`, which is where the byte
// counts and percentage appear.
QString MeterText(const TFormMain& window) {
    return window.CapacityMeter->text();
}

// A voice with its wave in the wave folder, measured as the archive reader measures it.
orlamo::WAVE_DPTR MeasuredVoice(GuiFixture& fixture, const QString& fileName,
                                std::uint32_t dataSize) {
    // Starts from the same voice `WaveVoice` makes, then fills in its play time from `dataSize`,
    // so the voice looks like one read back from an archive.
    orlamo::WAVE_DPTR voice = WaveVoice(fixture, fileName, dataSize);
    voice.PlayTime = orlamo::FormatPlayTime(2, dataSize / orlamo::TimeDivisor(5));
    return voice;
}

// The refusal box of a wave, as the add-voice dialog shows it.
QString RefusalText(const QString& path) {
    // The expected box is the inspector's message, a blank line, then the supported-format text.
    // It is built from the same functions the add-voice dialog uses, so only the joining is under
    // test.
    const orlamo::WaveInspection inspection = orlamo::InspectWaveFile(ToCore(path));
    return FromCore(inspection.Message) + QStringLiteral("\n\n") +
           FromCore(orlamo::SupportedFormatText());
}

// A bin "Doors" holding one voice, selected, with the bin view shown.
void OneBinShown(GuiFixture& fixture, TFormMain& window) {
    // Library node 0 is the archive and node 1 its first bin, so the click selects Doors. The
    // add-voice command then works on that bin, which starts with one voice.
    OpenArchive(window, QStringLiteral("Station"),
                {{QStringLiteral("Doors"), {WaveVoice(fixture, QStringLiteral("bell.wav"), 400)}}});
    ClickLibraryNode(window, 1);
}

// A wave whose data chunk announces `dataSize` bytes, made as a sparse file of that length.
void WriteSparseWave(const QString& path, std::uint32_t dataSize) {
    using namespace orlamo::test;
    // The header is 44 bytes: RIFF, size and WAVE take 12, the fmt chunk 24, and the data id and
    // size 8. So for a `dataSize` of 1,000 the RIFF size reads 1,036 and the file ends at 1,044
    // bytes.
    WriteBytes(ToCore(path), "RIFF" + Le32(36 + dataSize) + "WAVE" +
                                 Chunk("fmt ", FmtBody(1, 22050, 16)) + "data" + Le32(dataSize));
    // Resizing pads the file with zero bytes up to the announced length without writing the sound.
    // The `qint64` makes the sum 44 + `dataSize` in 64 bits, so a `dataSize` near the 32-bit limit
    // cannot wrap around.
    QFile(path).resize(44 + qint64{dataSize});
}
} // namespace

// QtTest runs the private slots in declaration order. Each slot ending in `_data` supplies the
// rows for the slot of the same name without the suffix, and each row runs that slot once with a
// fresh fixture and window.
class ExtrasTest : public QObject {
    Q_OBJECT
private slots:
    void meterAtTheBudgetsEdges_data();
    void meterAtTheBudgetsEdges();
    void meterFollowsTheCommands();

    void exportSlotMap_data();
    void exportSlotMap();
    void exportSlotMapFailureIsShown();

    void checkPlayListListsEveryFinding();
    void checkPlayListWithoutProblems();
    void slotRunsAreJoined();

    void convertOnImport_data();
    void convertOnImport();
    void convertCancelledOrFailing();
    void onlyFormatRefusalsOfferConvert();

    void playWavePlaysTheModulesBytes();
    void playFromHerePlaysOccupiedSlotsInOrder();
    void stopEndsPlayback();
    void noSoundOutputIsReported();

    // Skipped unless ORLAMO_SCREENSHOT names a file, so an ordinary test run writes no picture.
    void screenshot();
};

// ---- Capacity meter -----------------------------------------------------------------------------

void ExtrasTest::meterAtTheBudgetsEdges_data() {
    QTest::addColumn<quint32>("second"); // data size of the second voice; the first holds 600,000
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("over");

    // 600,000 + 399,999 = 999,999 bytes, which is 99.9999 %. The row expects 99.9 % rather than
    // 100.0 %, so the percentage is cut to one decimal and not rounded up.
    QTest::newRow("one byte within")
        << quint32(399'999) << QStringLiteral("999,999 / 1,000,000 bytes (99.9 %)") << 999'999
        << false;
    // At exactly 1,000,000 bytes the meter shows 100.0 % and is not over. The next row, at
    // 1,000,001, also reads 100.0 % but adds the overshoot, while its bar value stays at the
    // 1,000,000 maximum.
    QTest::newRow("exactly the budget")
        << quint32(400'000) << QStringLiteral("1,000,000 / 1,000,000 bytes (100.0 %)") << 1'000'000
        << false;
    // One byte of 22,050 Hz 16-bit sound is the better part of a hundredth of a second.
    QTest::newRow("one byte over")
        << quint32(400'001)
        << QStringLiteral("1,000,001 / 1,000,000 bytes (100.0 %), over by 1 byte (about 0.01 s)")
        << 1'000'000 << true;
}

// Two voices in slots 1 and 4 are summed against the budget. The empty slots 2 and 3 add nothing,
// and each row varies only the second voice's size.
void ExtrasTest::meterAtTheBudgetsEdges() {
    QFETCH(quint32, second);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, over);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // The meter is looked up by object name and compared with the member, so code that finds it by
    // name reaches the same widget.
    QProgressBar* meter = window.findChild<QProgressBar*>(QStringLiteral("CapacityMeter"));
    QCOMPARE(meter, window.CapacityMeter);
    // Before any playlist is open the meter is hidden.
    QVERIFY(meter->isHidden());

    // An empty archive is opened before the playlist, which holds voices of its own.
    OpenArchive(window, QStringLiteral("Station"), {});
    OpenPlayList(window, QStringLiteral("Full"),
                 {{1, MeasuredVoice(fixture, QStringLiteral("a.wav"), 600'000)},
                  {4, MeasuredVoice(fixture, QStringLiteral("b.wav"), second)}});
    // Opening the playlist shows the meter and fills it at once, with no command run.
    QVERIFY(!meter->isHidden());
    QCOMPARE(meter->text(), text);
    // The maximum is the budget itself. In the over row the value stops at the maximum, while the
    // text still tells the true total.
    QCOMPARE(meter->maximum(), 1'000'000);
    QCOMPARE(meter->value(), value);
    // The dynamic property "over" and a non-empty style sheet both follow the over state; within
    // budget the style sheet is empty.
    QCOMPARE(meter->property("over").toBool(), over);
    QCOMPARE(!meter->styleSheet().isEmpty(), over);
    // The totals beside it still say what they said.
    QCOMPARE(window.StatusPanelText(2), QStringLiteral("Total Wave = 2"));
    // Whole kilobytes of 1,000 bytes: 600 + 399,999 / 1000 = 999 KB for the first row, and 600 +
    // 400,001 / 1000 = 1000 KB for the last, the same as the total divided by 1,000 with the
    // remainder dropped.
    QCOMPARE(window.StatusPanelText(3),
             QStringLiteral("Total Size = %1 KB").arg(600 + second / 1000));
}

// Add To PlayList, Del Voice, Move Wave To and closing the playlist each leave the meter showing
// the playlist as it now is.
void ExtrasTest::meterFollowsTheCommands() {
    // Bin Doors holds open.wav at 3,000 bytes and close.wav at 5,000, so each step below moves the
    // total by one of those sizes.
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"),
                {{QStringLiteral("Doors"),
                  {WaveVoice(fixture, QStringLiteral("open.wav"), 3000),
                   WaveVoice(fixture, QStringLiteral("close.wav"), 5000)}}});
    // An empty playlist already shows the meter, at zero.
    OpenPlayList(window, QStringLiteral("Door"), {});
    QCOMPARE(MeterText(window), QStringLiteral("0 / 1,000,000 bytes (0.0 %)"));

    // The Move Wave To dialog is scripted before the command is triggered because it runs modally
    // inside `Trigger`. The seam answers it when it appears, typing the slot number and pressing
    // OK.
    const auto addToPlayList = [&](int row, const QString& slot) {
        ClickLibraryNode(window, 1);
        window.SelectRows(VoiceListKind::Archive, {row});
        OpenListPopup(window);
        fixture.Seam().OnDialog(QStringLiteral("Form_MoveWaveTo"),
                                ScriptedSeam::EnterAndOk(QStringLiteral("ElEdit_WaveIndex"), slot));
        QVERIFY(Trigger(window, "ActVoice_AddToPlayList"));
    };
    // open.wav into slot 1 gives 3,000 of 1,000,000 bytes, which is 0.3 %.
    addToPlayList(0, QStringLiteral("1"));
    QCOMPARE(MeterText(window), QStringLiteral("3,000 / 1,000,000 bytes (0.3 %)"));
    // close.wav into slot 2 adds 5,000, making 8,000, which is 0.8 %.
    addToPlayList(1, QStringLiteral("2"));
    QCOMPARE(MeterText(window), QStringLiteral("8,000 / 1,000,000 bytes (0.8 %)"));

    // Slot 1 moved onto slot 2: the voice there leaves the playlist.
    ClickPlayListNode(window);
    // Playlist rows are slots minus one: row 0 is slot 1.
    window.SelectRows(VoiceListKind::PlayList, {0});
    OpenListPopup(window);
    fixture.Seam().OnDialog(
        QStringLiteral("Form_MoveWaveTo"),
        ScriptedSeam::EnterAndOk(QStringLiteral("ElEdit_WaveIndex"), QStringLiteral("2")));
    // open.wav now sits in slot 2 and close.wav is gone, so the total drops from 8,000 back to
    // 3,000.
    QVERIFY(Trigger(window, "ActPL_MoveWaveTo"));
    QCOMPARE(MeterText(window), QStringLiteral("3,000 / 1,000,000 bytes (0.3 %)"));

    // Row 1 is slot 2, the only occupied one, so deleting it empties the playlist.
    window.SelectRows(VoiceListKind::PlayList, {1});
    OpenListPopup(window);
    QVERIFY(Trigger(window, "ActVoice_DelVoice"));
    QCOMPARE(MeterText(window), QStringLiteral("0 / 1,000,000 bytes (0.0 %)"));
    // An empty but open playlist keeps the meter visible at value 0.
    QCOMPARE(window.CapacityMeter->value(), 0);
    QVERIFY(!window.CapacityMeter->isHidden());

    // The deletions left the playlist modified, so deleting it asks whether to save; answering No
    // discards it.
    fixture.Seam().ExpectMessage(Res(orlamo::MessageId::SavePlayListPrompt),
                                 orlamo::ButtonResult::No);
    QVERIFY(Trigger(window, "ActPL_DelPlayList"));
    // With no playlist left the meter is hidden again, as at start.
    QVERIFY(!window.PlayList());
    QVERIFY(window.CapacityMeter->isHidden());
    // `ScriptUsedUp` proves the save prompt really appeared; an empty `Unscripted` proves no other
    // box did.
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

// ---- Export Slot Map ----------------------------------------------------------------------------

void ExtrasTest::exportSlotMap_data() {
    // Each row names the file the save dialog returns, whether a C header is expected, whether a
    // file already lies there, the answer given to the overwrite box, and whether the export is
    // expected to be written.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("header");
    QTest::addColumn<bool>("existing"); // a file is there already
    QTest::addColumn<int>("answer");    // to the overwrite question
    QTest::addColumn<bool>("written");

    // No file lies there, so no overwrite box appears and the answer 0 is never used.
    QTest::newRow("CSV") << QStringLiteral("station.csv") << false << false << 0 << true;
    QTest::newRow("C header") << QStringLiteral("voices.h") << true << false << 0 << true;
    // The header format is chosen from the suffix regardless of case: "VOICES.H" still gives a C
    // header.
    QTest::newRow("C header, suffix in capitals")
        << QStringLiteral("VOICES.H") << true << false << 0 << true;
    // Answering Yes replaces the existing file; answering No in the next row keeps its bytes
    // untouched.
    QTest::newRow("over a file, Yes")
        << QStringLiteral("station.csv") << false << true << int(orlamo::ButtonResult::Yes) << true;
    QTest::newRow("over a file, No")
        << QStringLiteral("voices.h") << true << true << int(orlamo::ButtonResult::No) << false;
}

// The proposed file name, the filter and the remembered path are checked in every row, then the
// written bytes are compared with what the library itself produces.
void ExtrasTest::exportSlotMap() {
    QFETCH(QString, fileName);
    QFETCH(bool, header);
    QFETCH(bool, existing);
    QFETCH(int, answer);
    QFETCH(bool, written);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // A voice name with a comma and a space. In the CSV it appears as written; in the header it
    // becomes `VOICE_DOOR__OPEN`, one underscore each for the comma and the space.
    const orlamo::WAVE_DPTR open =
        WaveVoice(fixture, QStringLiteral("open.wav"), 3000, QStringLiteral("Door, open"));
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Doors"), {open}}});
    // bell.wav is put in slot 5 without being in the archive; open.wav appears in both the archive
    // and the playlist.
    OpenPlayList(window, QStringLiteral("Station"),
                 {{2, open}, {5, WaveVoice(fixture, QStringLiteral("bell.wav"), 801)}});
    // The playlist path station.pla gives the proposed name station.csv in the fixture's root, as
    // the request checks below expect.
    window.SetCurrentPlayListPath(fixture.Path(QStringLiteral("station.pla")));

    const QString path = fixture.Path(fileName);
    const QByteArray before("kept as it was\n");
    // The existing file gets known content first, so the No row can show it was left byte for
    // byte. The overwrite box is expected only in these rows.
    if (existing) {
        fixture.WriteFile(fileName, before);
        fixture.Seam().ExpectMessage(Res(orlamo::MessageId::CoverFile), answer);
    }
    // The queued path is what the save dialog, keyed by SaveDialogSlotMap, returns to the command.
    fixture.Seam().QueueFile(QStringLiteral("SaveDialogSlotMap"), path);
    QVERIFY(Trigger(window, "ActPL_ExportSlotMap"));

    // Exactly one file dialog is requested, and it is a save dialog offering CSV first, with "csv"
    // as the default suffix.
    QCOMPARE(fixture.Seam().FileRequests.size(), 1);
    const FileDialogRequest& request = fixture.Seam().FileRequests[0];
    QCOMPARE(request.Filter, QStringLiteral("CSV File(*.csv);;C Header(*.h)"));
    QCOMPARE(request.DefaultSuffix, QStringLiteral("csv"));
    QVERIFY(request.Save);
    QCOMPARE(request.FileName, fixture.Path(QStringLiteral("station.csv")));
    QCOMPARE(request.Directory, fixture.Root());
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());

    // The expected text is made by the same functions from the window's playlist and library, so
    // the voice names come from the archive.
    const orlamo::SlotMap map = orlamo::MakeSlotMap(*window.PlayList(), &window.Library());
    const QByteArray expected = Bytes(orlamo::SlotMapText(
        map, header ? orlamo::SlotMapFormat::CHeader : orlamo::SlotMapFormat::Csv));
    // When the export is refused, the file still holds the bytes written before.
    QCOMPARE(FileBytes(path), written ? expected : before);
    if (written)
        QVERIFY(FileBytes(path).contains(header ? "#define VOICE_DOOR__OPEN 2" : "Door, open"));
    // The next export proposes the file chosen now.
    QCOMPARE(orlamo::views::FromCore(window.Session().FileDialogs.SaveDialogSlotMap), path);
}

// Three outcomes are checked: a cancelled dialog, a write that fails, and a closed playlist.
void ExtrasTest::exportSlotMapFailureIsShown() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"), {});
    OpenPlayList(window, QStringLiteral("Station"),
                 {{1, WaveVoice(fixture, QStringLiteral("open.wav"), 3000)}});

    // Cancelled: nothing is written and nothing is said.
    fixture.Seam().QueueFile(QStringLiteral("SaveDialogSlotMap"), QString());
    QVERIFY(Trigger(window, "ActPL_ExportSlotMap"));
    QVERIFY(fixture.Seam().Messages.isEmpty());

    // A folder that is not there: the reason is shown, and no file appears.
    const QString path = fixture.Path(QStringLiteral("no such folder/map.csv"));
    // Calling the export directly, with the folder missing, yields the same reason text the window
    // will put in its box. A non-empty string means the write failed.
    const std::string reason = orlamo::ExportSlotMap(
        ToCore(path), orlamo::MakeSlotMap(*window.PlayList()), orlamo::SlotMapFormat::Csv);
    QVERIFY(!reason.empty());
    fixture.Seam().QueueFile(QStringLiteral("SaveDialogSlotMap"), path);
    // The box names the path, then a blank line, then that reason.
    fixture.Seam().ExpectMessage(
        QStringLiteral("The slot map %1 was not written.\n\n%2").arg(path, FromCore(reason)));
    QVERIFY(Trigger(window, "ActPL_ExportSlotMap"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    // The failure is shown under the Warning caption from the resource table.
    QCOMPARE(fixture.Seam().Messages.constLast().Caption, Res(orlamo::MessageId::Warning));
    QVERIFY(!QFileInfo::exists(path));

    // Closed playlist: the command is off.
    window.ClosePlayList();
    // `UpdateActions` recomputes the enabled states after `ClosePlayList`. Without it the actions
    // would keep the states from before the close.
    window.UpdateActions();
    QVERIFY(!window.Action(orlamo::CommandId::ActPL_ExportSlotMap)->isEnabled());
    QVERIFY(!window.Action(orlamo::CommandId::ActPL_CheckPlayList)->isEnabled());
}

// ---- Check PlayList -----------------------------------------------------------------------------

void ExtrasTest::checkPlayListListsEveryFinding() {
    // Each wave below is set up for one finding, and every voice starts at 320 bytes.
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // All voices are made at 320 bytes, so only the files changed below differ from what the
    // playlist recorded.
    const auto wave = [&](const QString& name) { return WaveVoice(fixture, name, 320); };
    const orlamo::WAVE_DPTR ok = wave(QStringLiteral("ok.wav"));
    const orlamo::WAVE_DPTR gone = wave(QStringLiteral("gone.wav"));
    const orlamo::WAVE_DPTR stereo = wave(QStringLiteral("stereo.wav"));
    const orlamo::WAVE_DPTR grown = wave(QStringLiteral("grown.wav"));
    const orlamo::WAVE_DPTR huge = wave(QStringLiteral("huge.wav"));
    const orlamo::WAVE_DPTR twice = wave(QStringLiteral("twice.wav"));
    const orlamo::WAVE_DPTR stray = wave(QStringLiteral("stray.wav"));
    // The archive holds all waves but stray.wav, which is why slot 10 counts as "Not in library".
    // twice.wav fills slots 8 and 9, and slots 4 and 7 are left empty between used slots.
    OpenArchive(window, QStringLiteral("Station"),
                {{QStringLiteral("All"), {ok, gone, stereo, grown, huge, twice}}});
    OpenPlayList(window, QStringLiteral("Troubled"),
                 {{1, ok},
                  {2, gone},
                  {3, stereo},
                  {5, grown},
                  {6, huge},
                  {8, twice},
                  {9, twice},
                  {10, stray}});
    // The waves change after the playlist was opened and checked.
    QVERIFY(QFile::remove(FromCore(gone.FullPath)));
    // The file of slot 3 is rewritten with two channels, giving Refused for its format.
    fixture.WriteWave(QStringLiteral("Wave/stereo.wav"), 640, 22050, 16, 2);
    // The file of slot 5 now holds 960 bytes instead of 320, giving Size changed.
    fixture.WriteWave(QStringLiteral("Wave/grown.wav"), 960);
    // Both the file and the slot record are made the same oversized length, so slot 6 reports only
    // Too large and not Size changed as well.
    WriteSparseWave(FromCore(huge.FullPath), orlamo::MaxVoiceDataSize + 3);
    window.PlayList()->Slot(6).DataSize = orlamo::MaxVoiceDataSize + 3;

    QStringList kinds;
    QStringList slotTexts;
    QStringList stops;
    QStringList messages;
    QString summary;
    // Every row's columns and the summary are read while the dialog is shown, then OK is pressed.
    // If the list is not found, the script returns 0 and the comparisons below fail instead of
    // crashing.
    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("FindingsList"));
        if (!list)
            return 0;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            kinds.append(item->text(TForm_CheckPlayList::ColKind));
            slotTexts.append(item->text(TForm_CheckPlayList::ColSlots));
            stops.append(item->text(TForm_CheckPlayList::ColStopsCompile));
            messages.append(item->text(TForm_CheckPlayList::ColMessage));
        }
        summary = static_cast<TForm_CheckPlayList&>(dialog).SummaryText();
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActPL_CheckPlayList"));
    // Only the check dialog appears; no message box is shown.
    QCOMPARE(fixture.Seam().DialogsShown, QStringList{QStringLiteral("Form_CheckPlayList")});
    QVERIFY(fixture.Seam().Messages.isEmpty());

    // The compile-stoppers first, then what deserves a look; each with its slots.
    QCOMPARE(kinds, (QStringList{QStringLiteral("Missing"), QStringLiteral("Refused"),
                                 QStringLiteral("Size changed"), QStringLiteral("Too large"),
                                 QStringLiteral("Duplicate"), QStringLiteral("Not in library"),
                                 QStringLiteral("Gap"), QStringLiteral("Gap")}));
    // Within the group that does not stop compilation, the gaps at slots 4 and 7 come after slots
    // 8 to 10, so findings are ordered by kind, not by slot. The duplicate's two slots are joined
    // as "8, 9".
    QCOMPARE(slotTexts,
             (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                          QStringLiteral("6"), QStringLiteral("8, 9"), QStringLiteral("10"),
                          QStringLiteral("4"), QStringLiteral("7")}));
    QCOMPARE(stops,
             (QStringList{QStringLiteral("Yes"), QStringLiteral("Yes"), QStringLiteral("Yes"),
                          QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("No"),
                          QStringLiteral("No"), QStringLiteral("No")}));
    // The findings are recomputed by the library so that each message in the dialog can be
    // compared one for one with the report's text.
    const orlamo::CompletenessReport report =
        orlamo::CheckPlayList(*window.PlayList(), &window.Library());
    QCOMPARE(messages.size(), qsizetype(report.Findings.size()));
    for (qsizetype i = 0; i < messages.size(); ++i)
        QCOMPARE(messages[i], FromCore(report.Findings[static_cast<std::size_t>(i)].Message));
    // Eight rows, four of them marked Yes in the stops column.
    QCOMPARE(summary, QStringLiteral("Play List Name = Troubled: 8 findings, 4 of which would stop "
                                     "Compile To WrkFile."));
    // Looking changes nothing.
    QVERIFY(!window.PlayListModified());
    // The occupied slots 1, 2, 3, 5, 6, 8, 9 and 10 make 8. Even the missing file's slot stays
    // filled, because the check removes nothing.
    QCOMPARE(window.PlayList()->UsedSlotCount(), 8);
}

// The clean case of the same dialog, opened from the Play List menu entry rather than through
// `Trigger`.
void ExtrasTest::checkPlayListWithoutProblems() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const orlamo::WAVE_DPTR ok = WaveVoice(fixture, QStringLiteral("ok.wav"), 320);
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("All"), {ok}}});
    OpenPlayList(window, QStringLiteral("Fine"), {{1, ok}});
    // Opened with the bin view in front, from the Play List menu's entry.
    ClickLibraryNode(window, 1);
    // The starting values −1 and `true` differ from the expected ones, so the checks fail if the
    // dialog script never ran.
    int rows = -1;
    QString summary;
    bool listShown = true;
    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), [&](QDialog& dialog) {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("FindingsList"));
        rows = list->topLevelItemCount();
        listShown = !list->isHidden();
        summary = static_cast<TForm_CheckPlayList&>(dialog).SummaryText();
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    // The entry is found by its caption in the menu, so the test covers the menu wiring and not
    // only the action id.
    QAction* entry = nullptr;
    for (QAction* item : window.MainMenu(QStringLiteral("ElMMenu_PlayList"))->actions())
        if (item->text() == QLatin1String("Check PlayList"))
            entry = item;
    QVERIFY(entry);
    // States are recomputed first, so the enabled check sees the current window.
    window.UpdateActions();
    QVERIFY(entry->isEnabled());
    entry->trigger();
    // With no findings the list is hidden and only the summary speaks.
    QCOMPARE(rows, 0);
    QVERIFY(!listShown);
    QCOMPARE(summary, QStringLiteral("No problems found."));
}

// Runs of three or more consecutive slots become "first-last", and a pair stays separate: {3, 4,
// 5, 9} gives "3-5, 9" but {3, 4} stays "3, 4". An empty list gives an empty string.
void ExtrasTest::slotRunsAreJoined() {
    QCOMPARE(TForm_CheckPlayList::SlotsText({}), QString());
    QCOMPARE(TForm_CheckPlayList::SlotsText({7}), QStringLiteral("7"));
    QCOMPARE(TForm_CheckPlayList::SlotsText({3, 4, 5, 9}), QStringLiteral("3-5, 9"));
    QCOMPARE(TForm_CheckPlayList::SlotsText({1, 3, 4, 243, 244, 245}),
             QStringLiteral("1, 3, 4, 243-245"));
}

// ---- Convert... on import -----------------------------------------------------------------------

void ExtrasTest::convertOnImport_data() {
    // Each row is a source wave's format, the rate index the conversion dialog should propose, the
    // index picked, a file already in the wave folder under the copy's name if any, and the name
    // the copy must get.
    QTest::addColumn<quint32>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("proposed");  // the rate index the dialog proposes
    QTest::addColumn<int>("chosen");    // the one the user picks
    QTest::addColumn<QString>("taken"); // a file of the wave folder in the copy's way, if any
    QTest::addColumn<QString>("copyName");

    // 44.1 kHz is proposed as it is, index 8, so the copy's name carries 44100.
    QTest::newRow("stereo 44.1 kHz 24-bit")
        << quint32(44100) << 24 << 2 << 8 << 8 << QString() << QStringLiteral("door-44100.wav");
    // For 96 kHz the proposal is index 9 and the copy is named for 48000, so the rate is lowered.
    QTest::newRow("96 kHz") << quint32(96000) << 16 << 1 << 9 << 9 << QString()
                            << QStringLiteral("door-48000.wav");
    // The picked index 4 overrides the proposal, and the copy is named for 16000.
    QTest::newRow("96 kHz, 16 kHz chosen")
        << quint32(96000) << 16 << 1 << 9 << 4 << QString() << QStringLiteral("door-16000.wav");
    // Index 0 gives an 8 kHz, 8-bit copy.
    QTest::newRow("96 kHz, 8 kHz 8-bit chosen")
        << quint32(96000) << 16 << 1 << 9 << 0 << QString() << QStringLiteral("door-8000.wav");
    // When door-44100.wav is taken, the copy becomes door-44100-2.wav and the file already there
    // keeps its bytes.
    QTest::newRow("the copy's name is taken")
        << quint32(44100) << 24 << 2 << 8 << 8 << QStringLiteral("door-44100.wav")
        << QStringLiteral("door-44100-2.wav");
}

// One pass of the add-voice loop: choose a refused file, answer its box with Convert..., pick a
// rate, and go on with the copy.
void ExtrasTest::convertOnImport() {
    QFETCH(quint32, rate);
    QFETCH(int, bits);
    QFETCH(int, channels);
    QFETCH(int, proposed);
    QFETCH(int, chosen);
    QFETCH(QString, taken);
    QFETCH(QString, copyName);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OneBinShown(fixture, window);
    // A tenth of a second of sound. At 44,100 Hz, stereo and 24-bit that is 4,410 × 2 × 3 = 26,460
    // bytes; at 96,000 Hz, mono and 16-bit it is 9,600 × 1 × 2 = 19,200.
    const int frames = static_cast<int>(rate / 10);
    const QString original =
        fixture.WriteWave(QStringLiteral("Recordings/door.wav"),
                          static_cast<std::uint32_t>(frames * channels * bits / 8), rate,
                          static_cast<std::uint16_t>(bits), static_cast<std::uint16_t>(channels));
    // The source bytes are kept so the test can show the conversion leaves the source file
    // unchanged.
    const QByteArray originalBytes = FileBytes(original);
    QByteArray takenBytes;
    // A 100-byte wave placed under the copy's intended name in the wave folder.
    if (!taken.isEmpty()) {
        takenBytes = FileBytes(fixture.WriteWave(QStringLiteral("Wave/") + taken, 100));
    }
    // The copy is expected in the window's wave folder, not beside the recording.
    const QString copy = QDir(window.WaveFolder()).filePath(copyName);

    QString location;
    bool okEnabled = false;
    int shownProposal = -1;
    // These scripts are set up inside the add-voice dialog, before its Open File click. That click
    // then drives, in order, the file chooser, the refusal box answered with the extra button, and
    // the conversion dialog.
    fixture.Seam().OnDialog(QStringLiteral("Form_AddVoiceSlice"), [&](QDialog& dialog) {
        fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), original);
        fixture.Seam().ExpectMessage(RefusalText(original), ExtraButtonAnswer);
        fixture.Seam().OnDialog(QStringLiteral("Form_ConvertWave"), [&](QDialog& convert) {
            auto* combo = convert.findChild<QComboBox*>(QStringLiteral("ComboBox_Rate"));
            // The proposal is read from the combo's current item data before it is changed.
            shownProposal = combo->currentData().toInt();
            // The rate is selected by item data, the rate index, not by row position.
            combo->setCurrentIndex(combo->findData(chosen));
            return ScriptedSeam::ClickButton(convert, QStringLiteral("ElGB_OK"));
        });
        ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGBtn_OpenFile"));
        // After Open File, the dialog's location is the copy, and OK is enabled, so the dialog
        // accepted the copy.
        location = static_cast<TForm_AddVoiceSlice&>(dialog).Location();
        okEnabled = dialog.findChild<QPushButton*>(QStringLiteral("ElGB_OK"))->isEnabled();
        // A voice name is entered before pressing OK.
        ScriptedSeam::SetText(dialog, QStringLiteral("ElEdit_VoiceName"), QStringLiteral("Door"));
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActVoice_AddVoice"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY2(fixture.Seam().Unscripted.isEmpty(),
             qPrintable(fixture.Seam().Unscripted.join(QLatin1Char('\n'))));
    // The only box is the refusal, captioned ERROR and carrying the Convert... button; the
    // conversion itself shows no message.
    QCOMPARE(fixture.Seam().Messages.size(), 1);
    QCOMPARE(fixture.Seam().Messages[0].ExtraButton, QStringLiteral("Convert..."));
    QCOMPARE(fixture.Seam().Messages[0].Caption, QStringLiteral("ERROR"));
    QCOMPARE(shownProposal, proposed);

    // The copy lies in the wave folder, in the format chosen; the dialog went on with it.
    QCOMPARE(location, copy);
    QVERIFY(okEnabled);
    // The copy passes the same inspection that refused the source, at the rate index that was
    // picked.
    const orlamo::WaveInspection inspection = orlamo::InspectWaveFile(ToCore(copy));
    QVERIFY(inspection.Accepted());
    QCOMPARE(inspection.RateIndex, chosen);
    QCOMPARE(FileBytes(original), originalBytes);
    if (!taken.isEmpty())
        QCOMPARE(FileBytes(QDir(window.WaveFolder()).filePath(taken)), takenBytes);

    // Add Voice keeps the copy where it is, without asking about the file already there.
    const std::vector<orlamo::WAVE_DPTR>& voices = window.Library().BinAt(0).Voices;
    // The bin held bell.wav; the new voice is appended after it.
    QCOMPARE(voices.size(), std::size_t{2});
    const orlamo::WAVE_DPTR& voice = voices.back();
    QCOMPARE(FromCore(voice.FullPath), copy);
    QCOMPARE(FromCore(voice.FileName), copyName);
    QCOMPARE(FromCore(voice.VoiceName), QStringLiteral("Door"));
    QCOMPARE(voice.DataSize, inspection.DataSize);
    // The voice's format code follows from the picked rate index.
    QCOMPARE(voice.FormatCode, orlamo::WaveFormatCode(chosen));
    QVERIFY(window.ArchiveModified());
}

// Three ways the conversion can end without a copy: the conversion dialog cancelled, a file that
// cannot be converted, and a wave folder that cannot be created.
void ExtrasTest::convertCancelledOrFailing() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OneBinShown(fixture, window);
    // A 22,050 Hz, 16-bit stereo file, refused for having two channels.
    const QString stereo = fixture.WriteWave(QStringLiteral("In/stereo.wav"), 4000, 22050, 16, 2);
    // Refused for its format, but it holds no sound to convert: no data chunk at all.
    const QString empty = fixture.WriteFile(QStringLiteral("In/empty.wav"),
                                            Bytes(orlamo::test::Riff(orlamo::test::Chunk(
                                                "fmt ", orlamo::test::FmtBody(2, 96000, 16)))));
    // The library's own proposal for the chunkless file fails; its message is part of the box
    // expected below.
    const orlamo::ConversionTarget emptyTarget = orlamo::ProposedTarget(ToCore(empty));
    QVERIFY(!emptyTarget.Ok);
    const QString waveFolder = window.WaveFolder();
    // The wave folder's listing before the loop, to show that no copy is left behind.
    const QStringList before = QDir(waveFolder).entryList(QDir::Files);

    // Starts as "unset" so that the empty value checked later proves the dialog cleared it.
    QString location = QStringLiteral("unset");
    // One Open File click runs the chooser loop until the chooser is cancelled. The four queued
    // paths are taken in order, one per round: stereo then Convert then cancel; empty then Convert
    // then the cannot-convert box; stereo answered with OK; and finally an empty path.
    fixture.Seam().OnDialog(QStringLiteral("Form_AddVoiceSlice"), [&](QDialog& dialog) {
        // The conversion dialog cancelled: the chooser comes again.
        fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), stereo);
        fixture.Seam().ExpectMessage(RefusalText(stereo), ExtraButtonAnswer);
        fixture.Seam().OnDialog(QStringLiteral("Form_ConvertWave"), ScriptedSeam::Cancel());
        // A file that cannot be converted: the reason, and the chooser again.
        fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), empty);
        fixture.Seam().ExpectMessage(RefusalText(empty), ExtraButtonAnswer);
        fixture.Seam().ExpectMessage(QStringLiteral("%1 cannot be converted.\n\n%2")
                                         .arg(empty, FromCore(emptyTarget.Message)));
        // The refusal answered with OK: the chooser again, then cancelled.
        fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), stereo);
        fixture.Seam().ExpectMessage(RefusalText(stereo), orlamo::ButtonResult::Ok);
        fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), QString());
        ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGBtn_OpenFile"));
        location = static_cast<TForm_AddVoiceSlice&>(dialog).Location();
        // `Cancel()` returns a script, which is applied here to close the add-voice dialog.
        return ScriptedSeam::Cancel()(dialog);
    });
    QVERIFY(Trigger(window, "ActVoice_AddVoice"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY2(fixture.Seam().Unscripted.isEmpty(),
             qPrintable(fixture.Seam().Unscripted.join(QLatin1Char('\n'))));
    // Message 2 is the cannot-convert box, after the two refusals; it too is captioned ERROR.
    QCOMPARE(fixture.Seam().Messages.at(2).Caption, QStringLiteral("ERROR"));
    QCOMPARE(location, QString());
    // The folder listing and the bin's single voice are unchanged.
    QCOMPARE(QDir(waveFolder).entryList(QDir::Files), before);
    QCOMPARE(window.Library().BinAt(0).Voices.size(), std::size_t{1});

    // A wave folder that cannot be made: said so, and nothing is written.
    const QString blocker = fixture.WriteFile(QStringLiteral("blocker"), "a file");
    window.SetWaveFolder(blocker + QStringLiteral("/wave"));
    // The add-voice form is taken from the port and its Open File handler is called directly,
    // without the Add Voice command.
    TForm_AddVoiceSlice& addVoice = *window.Port().Form_AddVoiceSlice();
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), stereo);
    fixture.Seam().ExpectMessage(RefusalText(stereo), ExtraButtonAnswer);
    // This time the conversion dialog is confirmed, so the copy has to be written and the folder
    // created.
    fixture.Seam().OnDialog(QStringLiteral("Form_ConvertWave"), [](QDialog& convert) {
        return ScriptedSeam::ClickButton(convert, QStringLiteral("ElGB_OK"));
    });
    fixture.Seam().ExpectMessage(
        QStringLiteral("%1 cannot be converted: the folder %2 cannot be made.")
            .arg(stereo, blocker + QStringLiteral("/wave")));
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), QString());
    addVoice.ElGBtn_OpenFileClick();
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    // The failed conversion leaves the location empty.
    QCOMPARE(addVoice.Location(), QString());
}

// A missing file and a file that is no wave keep their plain box; a wave the module takes shows
// none. Without the window's hook the dialog offers no conversion either.
void ExtrasTest::onlyFormatRefusalsOfferConvert() {
    // Covers the missing file, the text file, and the stereo wave with the hook removed.
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OneBinShown(fixture, window);
    // This path is never written, so the file does not exist.
    const QString missing = fixture.Path(QStringLiteral("In/missing.wav"));
    const QString text = fixture.WriteFile(QStringLiteral("In/notes.wav"), "not a wave at all");
    const QString stereo = fixture.WriteWave(QStringLiteral("In/stereo.wav"), 4000, 22050, 16, 2);

    TForm_AddVoiceSlice& dialog = *window.Port().Form_AddVoiceSlice();
    // Both files are queued before the click; each refusal is answered with OK and the empty path
    // then ends the loop.
    for (const QString& path : {missing, text}) {
        fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), path);
        fixture.Seam().ExpectMessage(RefusalText(path), orlamo::ButtonResult::Ok);
    }
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), QString());
    dialog.ElGBtn_OpenFileClick();
    QCOMPARE(fixture.Seam().Messages.size(), 2);
    // Neither box carries an extra button.
    for (const ScriptedSeam::ShownMessage& shown : fixture.Seam().Messages)
        QVERIFY(shown.ExtraButton.isEmpty());

    // The records are cleared so the counts below start from zero.
    fixture.Seam().ClearRecords();
    // Setting the conversion folder to null removes the window's hook, so even a format refusal
    // offers no Convert....
    dialog.ConversionFolder = nullptr;
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), stereo);
    fixture.Seam().ExpectMessage(RefusalText(stereo), orlamo::ButtonResult::Ok);
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), QString());
    dialog.ElGBtn_OpenFileClick();
    QCOMPARE(fixture.Seam().Messages.size(), 1);
    QVERIFY(fixture.Seam().Messages[0].ExtraButton.isEmpty());
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
}

// ---- Previews -----------------------------------------------------------------------------------

void ExtrasTest::playWavePlaysTheModulesBytes() {
    // Each slot's preview is checked against the library's rendering, in bytes and in sample
    // format.
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    FakeAudioOutput& audio = InstallFakeAudio(window);
    // An 8,000 Hz, 8-bit wave of 1,601 bytes. Its format code is set to index 0, the 8 kHz 8-bit
    // index seen in the conversion rows, so its preview is expected as unsigned 8-bit at 8,000 Hz.
    orlamo::WAVE_DPTR low = Voice(QStringLiteral("low.wav"), 1601,
                                  fixture.WriteWave(QStringLiteral("Wave/low.wav"), 1601, 8000, 8));
    low.FormatCode = orlamo::WaveFormatCode(0);
    const orlamo::WAVE_DPTR bell = WaveVoice(fixture, QStringLiteral("bell.wav"), 3000);
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("All"), {bell, low}}});
    OpenPlayList(window, QStringLiteral("Two"), {{2, bell}, {5, low}});

    // Each case is a slot and the rate and sample format expected for its preview.
    struct Case {
        int Slot;
        int Rate;
        QAudioFormat::SampleFormat Format;
    };
    for (const Case& c :
         {Case{2, 22050, QAudioFormat::Int16}, Case{5, 8000, QAudioFormat::UInt8}}) {
        // Row = slot − 1.
        window.SelectRows(VoiceListKind::PlayList, {c.Slot - 1});
        OpenListPopup(window);
        QVERIFY(Trigger(window, "ActTool_PlayWav"));
        // The expected bytes come from the library's preview of the same slot, so the window plays
        // exactly those bytes, in mono.
        const orlamo::SlotPreview preview = orlamo::PreviewSlot(*window.PlayList(), c.Slot);
        QVERIFY(preview.Ok);
        QCOMPARE(audio.Played.constLast().Bytes, Bytes(preview.Bytes));
        QCOMPARE(audio.Played.constLast().Format.sampleRate(), c.Rate);
        QCOMPARE(audio.Played.constLast().Format.sampleFormat(), c.Format);
        QCOMPARE(audio.Played.constLast().Format.channelCount(), 1);
        // Stop is enabled while the fake plays. `Finish` ends the sound, and after recomputing the
        // states Stop is disabled again.
        window.UpdateActions();
        QVERIFY(window.Action(orlamo::CommandId::ActTool_StopPlaying)->isEnabled());
        audio.Finish();
        window.UpdateActions();
        QVERIFY(!window.Action(orlamo::CommandId::ActTool_StopPlaying)->isEnabled());
    }
    QCOMPARE(audio.Played.size(), 2);
    // The preview plays through the window's own output; no outside program is started.
    QVERIFY(fixture.Seam().StartedPrograms.isEmpty());
    QVERIFY(fixture.Seam().Messages.isEmpty());

    // A wave gone since the playlist was opened: the reason, and nothing plays.
    QVERIFY(QFile::remove(FromCore(bell.FullPath)));
    window.SelectRows(VoiceListKind::PlayList, {1});
    OpenListPopup(window);
    fixture.Seam().ExpectMessage(FromCore(orlamo::PreviewSlot(*window.PlayList(), 2).Message));
    QVERIFY(Trigger(window, "ActTool_PlayWav"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(audio.Played.size(), 2);
    QVERIFY(!window.Playing());
}

// Plays from the selected slot onward, moving to the next occupied slot each time the fake
// finishes.
void ExtrasTest::playFromHerePlaysOccupiedSlotsInOrder() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    FakeAudioOutput& audio = InstallFakeAudio(window);
    const orlamo::WAVE_DPTR a = WaveVoice(fixture, QStringLiteral("a.wav"), 1000);
    const orlamo::WAVE_DPTR b = WaveVoice(fixture, QStringLiteral("b.wav"), 2000);
    const orlamo::WAVE_DPTR c = WaveVoice(fixture, QStringLiteral("c.wav"), 3000);
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("All"), {a, b, c}}});
    // a is 1,000 bytes, b 2,000 and c 3,000; the occupied slots are 1, 3, 7 and 9.
    OpenPlayList(window, QStringLiteral("Three"), {{1, a}, {3, b}, {7, c}, {9, a}});

    // From the empty slot 2: slots 3, 7 and 9, one after another.
    window.SelectRows(VoiceListKind::PlayList, {1});
    // Row 1 is the empty slot 2, so playing starts at slot 3.
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));
    QList<int> sizes;
    // The loop records each sound's size and stops when playback ends, or after 5 rounds so a
    // fault cannot loop forever.
    for (int played = 0; played < 5 && window.Playing(); ++played) {
        sizes.append(static_cast<int>(audio.Played.constLast().Bytes.size()));
        // A slot emptied meanwhile is passed over.
        if (played == 0) {
            window.SelectRows(VoiceListKind::PlayList, {6});
            OpenListPopup(window);
            QVERIFY(Trigger(window, "ActVoice_DelVoice"));
        }
        // Ending the current sound makes the window start the next occupied slot.
        audio.Finish();
    }
    QCOMPARE(sizes, (QList<int>{2000, 1000}));
    QCOMPARE(audio.Played.size(), 2);
    // The first sound is byte for byte slot 3's preview.
    QCOMPARE(audio.Played[0].Bytes, Bytes(orlamo::PreviewSlot(*window.PlayList(), 3).Bytes));
    QVERIFY(!window.Playing());
    QVERIFY(fixture.Seam().Messages.isEmpty());

    // Nothing selected: from slot 1. Past the last voice: said so, nothing played.
    window.SelectRows(VoiceListKind::PlayList, {});
    // With no selection, playing starts at slot 1, which holds a.wav at 1,000 bytes.
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));
    QCOMPARE(audio.Played.size(), 3);
    QCOMPARE(audio.Played.constLast().Bytes.size(), 1000);
    // Row 9 is slot 10, past the last occupied slot 9, so the box is shown and nothing more plays.
    window.SelectRows(VoiceListKind::PlayList, {9});
    fixture.Seam().ExpectMessage(QStringLiteral("No slot from slot 10 on holds a voice."));
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QCOMPARE(audio.Played.size(), 3);

    // Only while the playlist view is shown.
    ClickLibraryNode(window, 1);
    // With the bin view in front, Play From Here is disabled.
    window.UpdateActions();
    QVERIFY(!window.Action(orlamo::CommandId::ActPL_PlayFromHere)->isEnabled());
}

void ExtrasTest::stopEndsPlayback() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    FakeAudioOutput& audio = InstallFakeAudio(window);
    const orlamo::WAVE_DPTR a = WaveVoice(fixture, QStringLiteral("a.wav"), 1000);
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("All"), {a}}});
    // A second slot, so a sound is waiting when Stop is pressed.
    OpenPlayList(window, QStringLiteral("Two"), {{1, a}, {2, a}});
    window.SelectRows(VoiceListKind::PlayList, {0});
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));
    QCOMPARE(audio.Played.size(), 1);
    QVERIFY(window.Playing());
    // The stop count is compared with its earlier value, so any stop made while starting playback
    // does not count.
    const int stopsBefore = audio.StopCount;
    QVERIFY(Trigger(window, "ActTool_StopPlaying"));
    QVERIFY(audio.StopCount > stopsBefore);
    QVERIFY(!audio.IsPlaying());
    QVERIFY(!window.Playing());
    // The slot that was waiting does not follow.
    audio.Finish();
    // A late Finished signal, emitted by hand after Stop, must not start slot 2.
    emit audio.Finished();
    QCOMPARE(audio.Played.size(), 1);
    window.UpdateActions();
    QVERIFY(!window.Action(orlamo::CommandId::ActTool_StopPlaying)->isEnabled());

    // Closing the playlist stops what it was playing.
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));
    QVERIFY(window.Playing());
    window.ClosePlayList();
    QVERIFY(!window.Playing());
    QVERIFY(!audio.IsPlaying());
}

void ExtrasTest::noSoundOutputIsReported() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    FakeAudioOutput& audio = InstallFakeAudio(window);
    const orlamo::WAVE_DPTR a = WaveVoice(fixture, QStringLiteral("a.wav"), 1000);
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("All"), {a}}});
    OpenPlayList(window, QStringLiteral("One"), {{3, a}});
    window.SelectRows(VoiceListKind::PlayList, {2});
    OpenListPopup(window);

    // With no device, both play commands show the same box.
    audio.Available = false;
    const QString noDevice =
        QStringLiteral("No sound output device is available: the slot cannot be played.");
    fixture.Seam().ExpectMessage(noDevice);
    QVERIFY(Trigger(window, "ActTool_PlayWav"));
    fixture.Seam().ExpectMessage(noDevice);
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));

    audio.Available = true;
    // The device is present but fails to start; the box names slot 3 (row 2) and the start error.
    audio.StartError = QStringLiteral("the sound device could not be opened");
    fixture.Seam().ExpectMessage(
        QStringLiteral("Slot 3 cannot be played: the sound device could not be opened."));
    QVERIFY(Trigger(window, "ActPL_PlayFromHere"));
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY(fixture.Seam().Unscripted.isEmpty());
    // Every box shown in this test is captioned ERROR.
    for (const ScriptedSeam::ShownMessage& shown : fixture.Seam().Messages)
        QCOMPARE(shown.Caption, QStringLiteral("ERROR"));
    // Nothing reached the fake's `Played` record.
    QVERIFY(audio.Played.isEmpty());
    QVERIFY(!window.Playing());
}

// ---- Picture for the documentation --------------------------------------------------------------

void ExtrasTest::screenshot() {
    // Reads the target file name from the environment.
    const QString target = qEnvironmentVariable("ORLAMO_SCREENSHOT");
    if (target.isEmpty())
        QSKIP("set ORLAMO_SCREENSHOT to a file name to save a picture of the meter and the "
              "Check PlayList dialog");
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    // The example archive and playlist come from the folder set at build time.
    QVERIFY(window.LoadArchive(Examples + QStringLiteral("/station.arh")));
    // The example playlist is read from its file and given to the window, then its path is set and
    // its view filled, so the picture shows it as opened.
    orlamo::PlayListReadResult read =
        orlamo::ReadPlayListFile(ToCore(Examples + QStringLiteral("/station.pla")));
    QVERIFY(read.FileFound);
    window.AddPlayListNode(std::move(read.List));
    window.SetCurrentPlayListPath(Examples + QStringLiteral("/station.pla"));
    window.FillPlayListView();
    // The library tree is fully expanded.
    window.ExpandLibraryTree(true);
    ClickPlayListNode(window);
    // A fixed archive path is shown in the window instead of the folder where the examples lie on
    // this machine.
    window.SetArchivePath(QStringLiteral("/home/user/Voices/station.arh"));
    // A 980 × 600 window, with the splitter giving 210 px to the tree and 770 to the list.
    window.resize(980, 600);
    window.findChild<QSplitter*>(QStringLiteral("Splitter"))->setSizes({210, 770});
    window.show();
    // The wait for exposure plus 50 ms lets pending paints finish before `grab()` copies the
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    const QPixmap windowPicture = window.grab();

    QPixmap dialogPicture;
    // The dialog is grabbed while the seam shows it, and then closed with OK.
    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), [&](QDialog& dialog) {
        QTest::qWait(50);
        dialogPicture = dialog.grab();
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    QVERIFY(Trigger(window, "ActPL_CheckPlayList"));
    // A null picture would mean the dialog script never ran.
    QVERIFY(!dialogPicture.isNull());

    // The dialog over the window's empty slots, leaving the occupied ones and the meter in sight.
    QPixmap picture = windowPicture;
    // The picture starts as a copy of the window grab and the dialog is painted onto it.
    QPainter painter(&picture);
    // The dialog goes near the bottom-right corner, 24 px from the right and 44 px from the
    // bottom. For a 400 × 300 dialog on the 980 × 600 window it lands at (556, 256).
    const QPoint at(picture.width() - dialogPicture.width() - 24,
                    picture.height() - dialogPicture.height() - 44);
    // A shadow of the dialog's size, offset 4 px right and down, in black at alpha 70.
    painter.fillRect(QRect(at + QPoint(4, 4), dialogPicture.size()), QColor(0, 0, 0, 70));
    painter.drawPixmap(at, dialogPicture);
    painter.setPen(QColor(90, 90, 90));
    // The rectangle is shrunk by one pixel at the right and bottom because a one-pixel pen on
    // `drawRect` covers one pixel past the rectangle's width and height.
    painter.drawRect(QRect(at, dialogPicture.size()).adjusted(0, 0, -1, -1));
    // The painter is ended before saving, so all drawing is in the pixmap.
    painter.end();
    // The file format follows the suffix of the target name.
    QVERIFY(picture.save(target));
}

// Because the class with Q_OBJECT is declared in this .cpp, the moc output for it is included
// here.
QTEST_MAIN(ExtrasTest)
#include "Extras_test.moc"

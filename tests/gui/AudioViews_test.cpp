// The sound of the prompts in the window: Check PlayList lists the sound findings beside the
// others and keeps its thresholds between runs; the waveform strip under the lists draws the
// selected voice or slot from the core's envelope and moves a cursor while a preview plays; the
// conversion dialog's fixes reach the converted copy, and both dialogs draw the chosen file. With
// ORLAMO_WAVEFORM_SCREENSHOT set to a file name, a picture of the window with the strip is saved.

#include "app/MainForm.h"
#include "app/QtUserPort.h"
#include "convert/WaveAnalysis.h"
#include "convert/WaveEnvelope.h"
#include "dialogs/AddVoiceSlice_Form.h"
#include "dialogs/CheckPlayList_Form.h"
#include "dialogs/ConvertWave_Form.h"
#include "formats/WaveInspector.h"
#include "model/Messages.h"
#include "support/FakeAudioOutput.h"
#include "support/GuiFixture.h"
#include "support/SoundFixtures.h"
#include "support/TestFiles.h"
#include "support/TestHelpers.h"
#include "support/WindowScenes.h"
#include "views/CoreText.h"
#include "views/WaveformStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

using namespace scenes;
using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {

constexpr std::uint32_t Rate = 16000;

// A 16 kHz wave of these samples in the fixture; a voice of it, as the archive reader makes one.
orlamo::WAVE_DPTR SoundVoice(GuiFixture& fixture, const QString& fileName,
                             const std::vector<double>& samples) {
    const std::string bytes = orlamo::test::Wave16(Rate, samples);
    const QString path = fixture.WriteFile(QStringLiteral("Wave/") + fileName,
                                           QByteArray(bytes.data(), qsizetype(bytes.size())));
    const orlamo::WaveInspection inspection = orlamo::InspectWaveFile(ToCore(path));
    orlamo::WAVE_DPTR voice =
        Voice(fileName, inspection.DataSize, path, fileName.section(QLatin1Char('.'), 0, 0));
    voice.PlayTime = inspection.PlayTime;
    voice.FormatCode = orlamo::WaveFormatCode(inspection.RateIndex);
    return voice;
}

struct Prompts {
    orlamo::WAVE_DPTR Tone, Late, Clipped;
};

// An archive of three prompts and a playlist of them in slots 1 to 3: a plain tone, the tone after
// half a second of silence, a tone clipped flat at full scale.
Prompts OpenPrompts(GuiFixture& fixture, TFormMain& window) {
    Prompts prompts{
        SoundVoice(fixture, QStringLiteral("tone.wav"), orlamo::test::Sine(Rate, 1.0, 440, 0.25)),
        SoundVoice(fixture, QStringLiteral("late.wav"),
                   orlamo::test::Joined({orlamo::test::Silence(Rate, 0.5),
                                         orlamo::test::Sine(Rate, 1.0, 440, 0.25)})),
        SoundVoice(fixture, QStringLiteral("clipped.wav"),
                   orlamo::test::Sine(Rate, 1.0, 440, 3.0))};
    OpenArchive(window, QStringLiteral("Station"),
                {{QStringLiteral("Prompts"), {prompts.Tone, prompts.Late, prompts.Clipped}}});
    OpenPlayList(window, QStringLiteral("Doors"),
                 {{1, prompts.Tone}, {2, prompts.Late}, {3, prompts.Clipped}});
    return prompts;
}

struct ShownReport {
    QStringList Rows; // "kind | slots | stops"
    double SilenceLimit = 0;
    QString Sound;
};

// Reads the Check PlayList dialog into `shown`, then sets the silence limit to `silenceLimit` and
// checks again, or closes with OK when it is 0.
ScriptedSeam::DialogHandler ReadReport(ShownReport& shown, double silenceLimit = 0) {
    return [&shown, silenceLimit](QDialog& dialog) {
        auto& form = static_cast<TForm_CheckPlayList&>(dialog);
        QTreeWidget* list = form.FindingsList();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            shown.Rows.append(item->text(TForm_CheckPlayList::ColKind) + QStringLiteral(" | ") +
                              item->text(TForm_CheckPlayList::ColSlots) + QStringLiteral(" | ") +
                              item->text(TForm_CheckPlayList::ColStopsCompile));
        }
        shown.SilenceLimit = form.SpinBox_SilenceLimit()->value();
        shown.Sound = form.SoundText();
        if (silenceLimit == 0)
            return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
        form.SpinBox_SilenceLimit()->setValue(silenceLimit);
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_CheckAgain"));
    };
}

void SelectRow(QTreeView* view, int row) {
    view->selectionModel()->select(view->model()->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

} // namespace

class AudioViewsTest : public QObject {
    Q_OBJECT
private slots:
    void checkPlayListShowsSoundFindings();
    void waveformFollowsTheSelection();
    void cursorFollowsThePreview();
    void conversionAppliesTheChosenFixes_data();
    void conversionAppliesTheChosenFixes();
    void batchChoiceOffersEachFilesRate();
    void screenshot();
};

// The sound findings follow the others as worth a look; checking again with a longer silence
// limit drops the silence finding, and the limit is there in the next run of the program.
void AudioViewsTest::checkPlayListShowsSoundFindings() {
    GuiFixture fixture;
    {
        TFormMain& window = fixture.CreateWindow();
        OpenPrompts(fixture, window);
        ShownReport first;
        ShownReport second;
        fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), ReadReport(first, 600));
        fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), ReadReport(second));
        QVERIFY(Trigger(window, "ActPL_CheckPlayList"));
        QVERIFY(fixture.Seam().ScriptUsedUp());
        QVERIFY(fixture.Seam().Messages.isEmpty());

        QCOMPARE(first.Rows, (QStringList{QStringLiteral("Clipping | 3 | No"),
                                          QStringLiteral("Loudness | 3 | No"),
                                          QStringLiteral("Leading silence | 2 | No")}));
        QCOMPARE(first.SilenceLimit, 300.0);
        QVERIFY2(first.Sound.startsWith(QStringLiteral("Sound of 3 slots measured: median "
                                                       "loudness ")),
                 qPrintable(first.Sound));
        QCOMPARE(second.Rows, (QStringList{QStringLiteral("Clipping | 3 | No"),
                                           QStringLiteral("Loudness | 3 | No")}));
        QCOMPARE(second.SilenceLimit, 600.0);
        QVERIFY(!window.PlayListModified());
    }
    TFormMain& again = fixture.Restart();
    OpenPrompts(fixture, again);
    ShownReport restarted;
    fixture.Seam().OnDialog(QStringLiteral("Form_CheckPlayList"), ReadReport(restarted));
    QVERIFY(Trigger(again, "ActPL_CheckPlayList"));
    QCOMPARE(restarted.SilenceLimit, 600.0);
    QCOMPARE(restarted.Rows.size(), 2);
}

// The strip draws the envelope the core computes for the selected voice, and follows the
// selection from voice to voice, to the playlist's slots and to an empty slot.
void AudioViewsTest::waveformFollowsTheSelection() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    const Prompts prompts = OpenPrompts(fixture, window);
    ClickLibraryNode(window, 1);
    QCOMPARE(window.Waveform->LevelsText(), QStringLiteral("No voice selected"));
    QVERIFY(!window.Waveform->Envelope());

    SelectRow(window.LView_Archive, 1);
    QCOMPARE(window.Waveform->WavePath(), prompts.Late.FullPath);
    const orlamo::WaveEnvelope core = orlamo::ComputeWaveEnvelope(prompts.Late.FullPath);
    QVERIFY(core.Ok);
    const orlamo::WaveEnvelope* drawn = window.Waveform->Envelope();
    QVERIFY(drawn);
    QVERIFY(drawn->Columns == core.Columns);
    QVERIFY(drawn->Silent == core.Silent);
    QCOMPARE(drawn->Silent.front().Start, std::int64_t{0});
    QCOMPARE(window.Waveform->LevelsText(), WaveformStrip::DescribeLevels(core.Levels));
    QVERIFY2(window.Waveform->LevelsText().startsWith(QStringLiteral("1.50 s, peak -12.0 dBFS")),
             qPrintable(window.Waveform->LevelsText()));

    SelectRow(window.LView_Archive, 2);
    QCOMPARE(window.Waveform->WavePath(), prompts.Clipped.FullPath);
    QVERIFY(!window.Waveform->Envelope()->Clipped.empty());
    QVERIFY(window.Waveform->LevelsText().contains(QStringLiteral("clipped")));

    // The playlist takes the pane: its selected slot is drawn; an empty slot draws nothing.
    ClickPlayListNode(window);
    SelectRow(window.LView_PL, 0);
    QCOMPARE(window.Waveform->WavePath(), prompts.Tone.FullPath);
    SelectRow(window.LView_PL, 9);
    QCOMPARE(window.Waveform->WavePath(), std::string());
    QCOMPARE(window.Waveform->LevelsText(), QStringLiteral("No voice selected"));

    // A wave that cannot be read says why instead of drawing.
    SelectRow(window.LView_PL, 2);
    QVERIFY(QFile::remove(FromCore(prompts.Clipped.FullPath)));
    QVERIFY(QFile::copy(FromCore(prompts.Tone.FullPath), FromCore(prompts.Clipped.FullPath)));
    SelectRow(window.LView_PL, 0);
    SelectRow(window.LView_PL, 2);
    // The cache notices the file was replaced: the strip draws the new sound.
    QVERIFY(window.Waveform->Envelope()->Clipped.empty());
}

// While a slot's preview plays, the cursor stands at the played share of the wave the strip
// shows; it goes when the preview ends or another wave is shown.
void AudioViewsTest::cursorFollowsThePreview() {
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    auto fake = std::make_unique<FakeAudioOutput>();
    FakeAudioOutput& audio = *fake;
    window.SetAudioOutput(std::move(fake));
    OpenPrompts(fixture, window);
    ClickPlayListNode(window);
    SelectRow(window.LView_PL, 1); // the 1.5 s wave
    OpenListPopup(window);
    QVERIFY(Trigger(window, "ActTool_PlayWav"));
    QCOMPARE(audio.Played.size(), 1);
    audio.Position = 750000; // half of it
    QTRY_VERIFY(window.Waveform->Cursor().has_value());
    QTRY_COMPARE(qRound(*window.Waveform->Cursor() * 100), 50);

    // Another slot selected: its strip shows no cursor for the sound of slot 2.
    SelectRow(window.LView_PL, 0);
    QVERIFY(!window.Waveform->Cursor());
    SelectRow(window.LView_PL, 1);
    QTRY_VERIFY(window.Waveform->Cursor().has_value());
    audio.Finish();
    QTRY_VERIFY(!window.Waveform->Cursor());
}

void AudioViewsTest::conversionAppliesTheChosenFixes_data() {
    QTest::addColumn<int>("level"); // the ComboBox_Normalise position
    QTest::addColumn<double>("peak");
    QTest::addColumn<double>("loudness");
    QTest::addColumn<bool>("trim");
    QTest::newRow("peak at -1 dBFS, trimmed to 50 ms") << 1 << -1.0 << -16.0 << true;
    QTest::newRow("peak at -6 dBFS, untrimmed") << 1 << -6.0 << -16.0 << false;
    QTest::newRow("loudness -20 LUFS") << 2 << -1.0 << -20.0 << true;
}

// A stereo 44.1 kHz recording, quiet, with a DC offset and half a second of silence on each side,
// converted through Add Voice's Convert...: the copy measures as the dialog asked, the original
// is untouched, and both dialogs drew the file they were about.
void AudioViewsTest::conversionAppliesTheChosenFixes() {
    QFETCH(int, level);
    QFETCH(double, peak);
    QFETCH(double, loudness);
    QFETCH(bool, trim);
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    OpenArchive(window, QStringLiteral("Station"), {{QStringLiteral("Prompts"), {}}});
    ClickLibraryNode(window, 1);

    // Stereo: the same quiet tone on both channels, riding on an offset.
    const std::vector<double> mono = orlamo::test::Joined({orlamo::test::Silence(44100, 0.5),
                                                           orlamo::test::Sine(44100, 1.0, 300, 0.1),
                                                           orlamo::test::Silence(44100, 0.5)});
    std::vector<double> interleaved;
    for (double sample : mono) {
        interleaved.push_back(sample + 0.01);
        interleaved.push_back(sample + 0.01);
    }
    const std::string pcm = orlamo::test::Pcm16(interleaved);
    const std::string wave =
        orlamo::test::Riff(orlamo::test::Chunk("fmt ", orlamo::test::FmtBody(2, 44100, 16)) +
                           orlamo::test::Chunk("data", pcm));
    const QString source = fixture.WriteFile(QStringLiteral("In/hello.wav"),
                                             QByteArray(wave.data(), qsizetype(wave.size())));

    TForm_AddVoiceSlice& addVoice = *window.Port().Form_AddVoiceSlice();
    std::string drawnInConvert;
    bool fieldsFollowTheChoice = false;
    fixture.Seam().QueueFile(QStringLiteral("OpenDialog"), source);
    fixture.Seam().ExpectMessage(FromCore(orlamo::InspectWaveFile(ToCore(source)).Message) +
                                     QStringLiteral("\n\n") +
                                     FromCore(orlamo::SupportedFormatText()),
                                 ExtraButtonAnswer);
    fixture.Seam().OnDialog(QStringLiteral("Form_ConvertWave"), [&](QDialog& dialog) {
        auto& convert = static_cast<TForm_ConvertWave&>(dialog);
        drawnInConvert = convert.WaveformStrip_Source()->WavePath();
        convert.ComboBox_Normalise()->setCurrentIndex(level);
        convert.SpinBox_TargetPeak()->setValue(peak);
        convert.SpinBox_TargetLoudness()->setValue(loudness);
        convert.CheckBox_Trim()->setChecked(trim);
        convert.CheckBox_RemoveDc()->setChecked(true);
        // Only the fields the choice uses can be changed.
        fieldsFollowTheChoice = convert.SpinBox_TargetPeak()->isEnabled() &&
                                convert.SpinBox_TargetLoudness()->isEnabled() == (level == 2) &&
                                convert.SpinBox_TrimMargin()->isEnabled() == trim;
        return ScriptedSeam::ClickButton(dialog, QStringLiteral("ElGB_OK"));
    });
    addVoice.ElGBtn_OpenFileClick();
    QVERIFY(fixture.Seam().ScriptUsedUp());
    QVERIFY2(fixture.Seam().Unscripted.isEmpty(),
             qPrintable(fixture.Seam().Unscripted.join(QLatin1Char('\n'))));
    QCOMPARE(drawnInConvert, ToCore(source));
    QVERIFY(fieldsFollowTheChoice);

    const QString copy = addVoice.Location();
    QCOMPARE(copy, fixture.WaveFolder() + QStringLiteral("/hello-44100.wav"));
    QCOMPARE(addVoice.WaveformStrip_Location()->WavePath(), ToCore(copy));
    QVERIFY(addVoice.WaveformStrip_Location()->Envelope());

    const orlamo::WaveAnalysis measured = orlamo::AnalyseWave(ToCore(copy));
    QVERIFY(measured.Ok);
    QVERIFY(std::abs(measured.DcOffset) < 0.001);
    if (level == 1)
        QVERIFY2(std::abs(measured.SamplePeakDbfs() - peak) < 0.1,
                 qPrintable(QString::number(measured.SamplePeakDbfs())));
    else
        QVERIFY2(std::abs(measured.LoudnessLufs - loudness) < 0.5,
                 qPrintable(QString::number(measured.LoudnessLufs)));
    const double silence = trim ? 50 : 500;
    QVERIFY2(std::abs(measured.LeadingSilenceMs() - silence) < 5,
             qPrintable(QString::number(measured.LeadingSilenceMs())));
    QVERIFY2(std::abs(measured.TrailingSilenceMs() - silence) < 5,
             qPrintable(QString::number(measured.TrailingSilenceMs())));
    // The original is only read.
    QCOMPARE(FileBytes(source), QByteArray(wave.data(), qsizetype(wave.size())));
    // The dialog keeps the choice for the next conversion.
    QCOMPARE(addVoice.Form_ConvertWave()->Choice().Fixes.TrimSilence, trim);
}

// Asked for a batch, the dialog proposes each file's own rate and hands the fixes chosen for a
// single file on; shown for one file again, it offers the ten formats alone.
void AudioViewsTest::batchChoiceOffersEachFilesRate() {
    TForm_ConvertWave dialog;
    orlamo::ConversionChoice single;
    single.RateIndex = 4;
    single.Fixes.Normalise = orlamo::Normalisation::Loudness;
    single.Fixes.TargetLoudnessLufs = -18;
    single.Fixes.RemoveDcOffset = true;
    dialog.SetChoice(single);

    dialog.SetSourceCount(12);
    QCOMPARE(dialog.SourceText(), QStringLiteral("12 files"));
    QCOMPARE(dialog.ComboBox_Rate()->count(), 11);
    QCOMPARE(dialog.ComboBox_Rate()->currentText(), TForm_ConvertWave::EachFileCaption());
    const orlamo::ConversionChoice batch = dialog.Choice();
    QCOMPARE(batch.RateIndex, -1);
    QCOMPARE(batch.Fixes.Normalise, orlamo::Normalisation::Loudness);
    QCOMPARE(batch.Fixes.TargetLoudnessLufs, -18.0);
    QVERIFY(batch.Fixes.RemoveDcOffset);
    QVERIFY(!batch.Fixes.TrimSilence);

    orlamo::ConversionTarget target;
    target.Ok = true;
    target.RateIndex = 5;
    target.SourceRate = 44100;
    target.SourceChannels = 2;
    target.SourceBits = 16;
    dialog.SetSource(QStringLiteral("/nowhere/hello.wav"), target);
    QCOMPARE(dialog.ComboBox_Rate()->count(), 10);
    QCOMPARE(dialog.Choice().RateIndex, 5);
}

void AudioViewsTest::screenshot() {
    const QString target = qEnvironmentVariable("ORLAMO_WAVEFORM_SCREENSHOT");
    if (target.isEmpty())
        QSKIP("set ORLAMO_WAVEFORM_SCREENSHOT to a file name to save a picture of the waveform");
    GuiFixture fixture;
    TFormMain& window = fixture.CreateWindow();
    QVERIFY(window.LoadArchive(QStringLiteral(ORLAMO_EXAMPLES "/station.arh")));
    window.ExpandLibraryTree(true);
    ClickLibraryNode(window, 1);
    SelectRow(window.LView_Archive, 0);
    window.SetArchivePath(QStringLiteral("/home/user/Voices/station.arh"));
    window.resize(980, 600);
    window.findChild<QSplitter*>(QStringLiteral("Splitter"))->setSizes({210, 770});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QVERIFY(window.grab().save(target));
}

QTEST_MAIN(AudioViewsTest)
#include "AudioViews_test.moc"

// Conversion with its fixes: each converted wave measures as asked, by our analysis and, where
// installed, by ffmpeg; the original is never changed.

#include "convert/WaveAnalysis.h"
#include "convert/WaveConvert.h"
#include "formats/WaveInspector.h"
#include "support/ExtrasFixtures.h"
#include "support/SoundFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// Quantising to 16 bits moves a level by far less; to 8 bits by up to half a step.
constexpr double LevelToleranceDb = 0.1;

// Only the mode and the target peak are set; every other fix keeps its default.
SoundFixes PeakAt(double dbfs) {
    SoundFixes fixes;
    fixes.Normalise = Normalisation::Peak;
    fixes.TargetPeakDbfs = dbfs;
    return fixes;
}

// The ceiling defaults to DefaultTargetPeakDbfs, so loudness cases also check the peak they end
// with.
SoundFixes LoudnessAt(double lufs, double ceiling = DefaultTargetPeakDbfs) {
    SoundFixes fixes;
    fixes.Normalise = Normalisation::Loudness;
    fixes.TargetLoudnessLufs = lufs;
    fixes.TargetPeakDbfs = ceiling;
    return fixes;
}

// The fixes are taken by value and returned with trimming switched on, so the helper can wrap
// PeakAt or LoudnessAt, as in Trimmed(20, PeakAt(-3)).
SoundFixes Trimmed(double marginMs, SoundFixes fixes = {}) {
    fixes.TrimSilence = true;
    fixes.TrimMarginMs = marginMs;
    return fixes;
}

} // namespace

// A 48 kHz stereo recording with 0.3 s of silence before and 0.2 s after a phrase of tones,
// converted with each fix to several rates: the result measures as asked.
TEST(SoundFixes, ConvertedWavesMeasureAsAsked) {
    TempDir dir;
    const std::uint32_t rate = 48000;
    // The parts last 0.3+0.2+0.15+0.25+0.2 = 1.1 s, which is the 1100 ms used for the duration
    // check below.
    const std::vector<double> phrase =
        Joined({Silence(rate, 0.3), Sine(rate, 0.2, 300, 0.3), Sine(rate, 0.15, 1200, 0.1),
                Sine(rate, 0.25, 600, 0.2), Silence(rate, 0.2)});
    std::string stereo;
    const std::string mono = Pcm16(phrase);
    // Each 2-byte sample is written twice, so both channels carry the same signal and a mix to
    // mono keeps its level.
    for (std::size_t i = 0; i + 1 < mono.size(); i += 2)
        stereo += mono.substr(i, 2) + mono.substr(i, 2);
    const std::string in = dir / "in.wav";
    WriteBytes(in, Riff(Chunk("fmt ", FmtBody(2, rate, 16)) + Chunk("data", stereo)));
    // The input's bytes are kept so that every case can confirm the conversion never rewrote its
    // input.
    const std::string original = ReadBytes(in);

    const struct {
        const char* Name;
        int RateIndex;
        SoundFixes Fixes;
        double PeakDbfs;     // NaN: not checked
        double LoudnessLufs; // NaN: not checked
        double LeadingMs;    // NaN: not checked
        double TrailingMs;
    } cases[] = {
        {"peak", 8, PeakAt(-1), -1, NAN, 300, 200},
        {"peak 8-bit", 0, PeakAt(-6), -6, NAN, NAN, NAN},
        {"loudness", 4, LoudnessAt(-20), NAN, -20, NAN, NAN},
        {"loudness 8 kHz", 1, LoudnessAt(-23), NAN, -23, NAN, NAN},
        {"trim", 4, Trimmed(50), NAN, NAN, 50, 50},
        {"trim no margin", 9, Trimmed(0), NAN, NAN, 0, 0},
        {"trim, loudness", 7, Trimmed(100, LoudnessAt(-18)), NAN, -18, 100, 100},
        {"trim, peak, 8-bit", 0, Trimmed(20, PeakAt(-3)), -3, NAN, 20, 20},
    };
    for (const auto& c : cases) {
        const std::string out = dir / "out.wav";
        const ConversionResult result = ConvertWave(in, out, c.RateIndex, c.Fixes);
        ASSERT_TRUE(result.Ok) << c.Name << ": " << result.Message;
        EXPECT_TRUE(result.Notes.empty()) << c.Name;
        ASSERT_EQ(InspectWaveFile(out).RateIndex, c.RateIndex) << c.Name;
        const WaveAnalysis a = AnalyseWave(out);
        ASSERT_TRUE(a.Ok) << a.Message;
        // The cases at rate index 0 are the 8-bit ones and get a 0.3 dB tolerance for coarser
        // quantisation. The rest use LevelToleranceDb.
        const double step = c.RateIndex == 0 ? 0.3 : LevelToleranceDb;
        if (!std::isnan(c.PeakDbfs)) {
            EXPECT_NEAR(a.SamplePeakDbfs(), c.PeakDbfs, step) << c.Name;
        }
        if (!std::isnan(c.LoudnessLufs)) {
            EXPECT_NEAR(a.LoudnessLufs, c.LoudnessLufs, step) << c.Name;
            // Loudness cases use the default ceiling, so the gain must still leave the sample peak
            // at or below -1 dBFS, within the tolerance.
            EXPECT_LE(a.SamplePeakDbfs(), -1 + step) << c.Name;
            if (HaveTool("ffmpeg")) {
                EXPECT_NEAR(*FfmpegLoudness(out), c.LoudnessLufs, 0.5) << c.Name;
            }
        }
        // This is the length of one output frame in ms. At 8000 Hz it would be 0.125 ms, so the
        // edge tolerance is 3 frames plus 0.2 ms.
        const double sample = 1000.0 / WaveRateTable[static_cast<std::size_t>(c.RateIndex)];
        // Resampling smears the edges of the sound by a few samples.
        if (!std::isnan(c.LeadingMs)) {
            EXPECT_NEAR(a.LeadingSilenceMs(), c.LeadingMs, 3 * sample + 0.2) << c.Name;
            EXPECT_NEAR(a.TrailingSilenceMs(), c.TrailingMs, 3 * sample + 0.2) << c.Name;
        }
        // The trimmed frame counts are in output frames, so they are converted with the same frame
        // length. For the "trim" case with a 50 ms margin, about 250 ms leading and 150 ms
        // trailing are removed, leaving near 700 ms.
        EXPECT_NEAR(a.DurationMs(),
                    1100 - (static_cast<double>(result.TrimmedLeadingFrames) +
                            static_cast<double>(result.TrimmedTrailingFrames)) *
                               sample,
                    2 * sample)
            << c.Name;
        EXPECT_EQ(ReadBytes(in), original) << c.Name;
    }
}

// The loudness asked for would push the peak past the ceiling: the ceiling wins and says so.
TEST(SoundFixes, LoudnessLimitedByThePeak) {
    TempDir dir;
    const std::uint32_t rate = 16000;
    // A quiet tone with one loud click: little loudness, a high peak.
    std::vector<double> samples = Sine(rate, 1, 500, 0.01);
    // A single pair of samples at ±0.5 sets a peak of about -6 dBFS while barely adding to the
    // loudness of the 0.01 tone.
    samples[8000] = 0.5;
    samples[8001] = -0.5;
    WriteBytes(dir / "click.wav", Wave16(rate, samples));
    const ConversionResult result =
        ConvertWave(dir / "click.wav", dir / "out.wav", 4, LoudnessAt(-16, -2));
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_TRUE(result.Normalised);
    EXPECT_TRUE(result.GainLimitedByPeak);
    // The gain is capped at the ceiling over the peak: 20·log10(10^(-2/20) / 0.5) = -2 + 6.02 ≈
    // 4.02 dB, far short of what -16 LUFS would need.
    EXPECT_NEAR(result.GainDb, 20 * std::log10(std::pow(10, -2.0 / 20) / 0.5), 0.01);
    const WaveAnalysis a = AnalyseWave(dir / "out.wav");
    EXPECT_NEAR(a.SamplePeakDbfs(), -2, LevelToleranceDb);
    EXPECT_LT(a.LoudnessLufs, -20);
}

// The offset is measured on the converted sound and subtracted before the silence is judged, so
// a wave whose silence sits at an offset is trimmed too.
TEST(SoundFixes, DcOffsetRemovedBeforeTrimming) {
    TempDir dir;
    const std::uint32_t rate = 16000;
    const double offset = 0.05;
    // The outer parts have zero amplitude, so they are flat at the offset: 0.5 s of shifted
    // silence on each side of a 1 s tone.
    WriteBytes(dir / "dc.wav", Wave16(rate, Joined({Sine(rate, 0.5, 1000, 0.0, offset),
                                                    Sine(rate, 1.0, 440, 0.4, offset),
                                                    Sine(rate, 0.5, 1000, 0.0, offset)})));
    SoundFixes fixes = Trimmed(30);
    fixes.RemoveDcOffset = true;
    const ConversionResult result = ConvertWave(dir / "dc.wav", dir / "out.wav", 4, fixes);
    ASSERT_TRUE(result.Ok) << result.Message;
    // The removed offset is reported as measured, close to the 0.05 that was written.
    EXPECT_NEAR(result.RemovedDcOffset, offset, 1e-3);
    const WaveAnalysis a = AnalyseWave(dir / "out.wav");
    EXPECT_NEAR(a.DcOffset, 0, 1e-3);
    // After the offset is removed, the flat parts read as silence and are cut down to the 30 ms
    // margin on each side.
    EXPECT_NEAR(a.LeadingSilenceMs(), 30, 0.2);
    EXPECT_NEAR(a.TrailingSilenceMs(), 30, 0.2);

    // Without the offset removed the "silence" is 0.05 of full scale: nothing to trim.
    const ConversionResult kept = ConvertWave(dir / "dc.wav", dir / "kept.wav", 4, Trimmed(30));
    ASSERT_TRUE(kept.Ok);
    EXPECT_EQ(kept.TrimmedLeadingFrames, 0);
    EXPECT_EQ(kept.TrimmedTrailingFrames, 0);
}

// A silent wave can be neither trimmed nor normalised: it is converted as it is, with a note for
// each fix it could not take.
TEST(SoundFixes, SilentWaveConvertedUnchangedWithNotes) {
    TempDir dir;
    WriteBytes(dir / "silent.wav", Wave16(16000, Silence(16000, 0.5)));
    // Both peak and loudness normalisation are tried with trimming. Each must leave the wave whole
    // and add a note for each fix it skipped.
    for (const SoundFixes& fixes : {Trimmed(50, PeakAt(-1)), Trimmed(50, LoudnessAt(-16))}) {
        const ConversionResult result = ConvertWave(dir / "silent.wav", dir / "out.wav", 4, fixes);
        ASSERT_TRUE(result.Ok) << result.Message;
        // 0.5 s at 16000 Hz is 8000 frames; all of them are written because nothing was trimmed.
        EXPECT_EQ(result.FramesWritten, 8000);
        EXPECT_EQ(result.GainDb, 0);
        EXPECT_FALSE(result.Normalised);
        // The trim note comes before the normalisation note, and the test depends on that order.
        EXPECT_EQ(result.Notes, (std::vector<std::string>{
                                    "the sound is silent throughout; it was not trimmed",
                                    "the sound is silent throughout; it was not normalised"}));
    }
    // Sound too quiet for the loudness gate yet not silent: not normalised either.
    WriteBytes(dir / "faint.wav", Wave16(16000, Sine(16000, 0.5, 440, 0.0002)));
    const ConversionResult faint =
        ConvertWave(dir / "faint.wav", dir / "out.wav", 4, LoudnessAt(-16));
    ASSERT_TRUE(faint.Ok);
    EXPECT_EQ(faint.Notes, (std::vector<std::string>{"the sound is too quiet to measure its "
                                                     "loudness; it was not normalised"}));
}

TEST(SoundFixes, RefusedFixesWriteNothing) {
    TempDir dir;
    WriteBytes(dir / "in.wav", Wave16(16000, Sine(16000, 0.2, 440, 0.5)));
    // Each set breaks one range: a peak above 0 dBFS, a loudness below -70 LUFS, a negative
    // margin, and a NaN threshold, which fails the range check like an out-of-range number.
    SoundFixes loudPeak = PeakAt(0.5);
    SoundFixes lowLoudness = LoudnessAt(-80);
    SoundFixes negativeMargin = Trimmed(-1);
    SoundFixes notANumber = Trimmed(50);
    notANumber.SilenceThresholdDbfs = NAN;
    const struct {
        SoundFixes Fixes;
        const char* Message;
    } cases[] = {
        {loudPeak, "the peak to normalise to must lie between -60 and 0 dBFS"},
        {lowLoudness, "the loudness to normalise to must lie between -70 and 0 LUFS"},
        {negativeMargin, "the margin kept when trimming must lie between 0 and 10000 ms"},
        {notANumber, "the silence threshold must lie between -120 and -1 dBFS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSoundFixes(c.Fixes), c.Message);
        const ConversionResult result = ConvertWave(dir / "in.wav", dir / "out.wav", 4, c.Fixes);
        EXPECT_FALSE(result.Ok);
        // ConvertWave reports the same text as CheckSoundFixes, after "Cannot convert" and the
        // input path.
        EXPECT_EQ(result.Message, "Cannot convert " + dir / "in.wav" + ": " + c.Message);
    }
    // All four attempts shared one output path, and none created it, so the checks run before any
    // output is opened.
    EXPECT_FALSE(fs::exists(dir / "out.wav"));
    // Default fixes ask for nothing out of range and pass with an empty message.
    EXPECT_EQ(CheckSoundFixes(SoundFixes{}), "");
}

TEST(SoundFixes, ConvertCommandOptions) {
    TempDir dir;
    const std::uint32_t rate = 22050;
    const std::string in = dir / "in.wav";
    // The input is 2 s long: 0.5 s flat at an offset of 0.02, then a 1 s tone of amplitude 0.1 at
    // the same offset, then 0.5 s flat again.
    WriteBytes(in,
               Wave16(rate, Joined({Sine(rate, 0.5, 440, 0, 0.02), Sine(rate, 1, 440, 0.1, 0.02),
                                    Sine(rate, 0.5, 440, 0, 0.02)})));

    CliRun run = RunCli({"convert", in, "-o", dir / "a.wav", "--loudness", "-20", "--trim",
                         "--remove-dc", "--trim-margin", "80"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    // The offset is printed to four figures, just under the 0.02 that was written.
    EXPECT_TRUE(Contains(run.Out, "  removed a DC offset of 0.0199")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "ms after it, keeping 80 ms\n")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "  normalised to -20 LUFS, a gain of ")) << run.Out;
    WaveAnalysis a = AnalyseWave(dir / "a.wav");
    EXPECT_NEAR(a.LoudnessLufs, -20, LevelToleranceDb);
    EXPECT_NEAR(a.LeadingSilenceMs(), 80, 0.5);
    EXPECT_NEAR(a.DcOffset, 0, 1e-3);

    // --peak alone normalises the peak; --trim-margin alone trims.
    run = RunCli(
        {"convert", in, "-o", dir / "b.wav", "--peak", "-3", "--trim-margin", "0", "--remove-dc"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(Contains(run.Out, "  normalised to -3 dBFS peak")) << run.Out;
    a = AnalyseWave(dir / "b.wav");
    EXPECT_NEAR(a.SamplePeakDbfs(), -3, LevelToleranceDb);
    // The margin is 0 and the offset is removed, so most of the 1000 ms of padding is cut from the
    // 2000 ms input.
    EXPECT_LT(a.DurationMs(), 1100);

    const struct {
        std::vector<std::string> Extra;
        const char* Err;
    } refusals[] = {
        {{"--normalise", "loud"}, "--normalise takes peak or loudness, not 'loud'"},
        {{"--normalise", "peak", "--loudness", "-16"}, "--loudness has no use with --normalise"},
        {{"--peak", "1"}, "--peak takes a number from -60 to 0 (dBFS), not '1'"},
        {{"--peak", "-1dB"}, "--peak takes a number from -60 to 0 (dBFS), not '-1dB'"},
        {{"--loudness", "-90"}, "--loudness takes a number from -70 to 0 (LUFS)"},
        {{"--trim-margin", "-5"}, "--trim-margin takes a number from 0 to 10000 (ms)"},
        {{"--silence-threshold", "-50"}, "--silence-threshold has a use only with --trim"},
        {{"--trim", "--silence-threshold", "0"}, "--silence-threshold takes a number from -120"},
    };
    for (const auto& c : refusals) {
        std::vector<std::string> args{"convert", in, "-o", dir / "x.wav"};
        args.insert(args.end(), c.Extra.begin(), c.Extra.end());
        const CliRun refused = RunCli(args);
        // Every bad option combination is a usage error with exit 2, caught before any conversion.
        EXPECT_EQ(refused.Exit, 2) << c.Err;
        EXPECT_TRUE(Contains(refused.Err, c.Err)) << refused.Err;
    }
    // No refusal wrote the output file.
    EXPECT_FALSE(fs::exists(dir / "x.wav"));
}

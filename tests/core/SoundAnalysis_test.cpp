// The streaming analysis against sox and ffmpeg measuring the same files, and against signals
// whose levels are known by construction.

#include "convert/WaveAnalysis.h"
#include "formats/WaveInspector.h"
#include "support/SoundFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace orlamo;
using namespace orlamo::test;

namespace {

// sox prints levels with two decimals and counts with three digits.
constexpr double SoxDbTolerance = 0.01;
constexpr double SoxDcTolerance = 0.000001;
// ffmpeg prints loudness with one decimal; the two implementations must agree within this.
constexpr double LoudnessToleranceLu = 0.5;
// The true peaks differ more: libebur128 oversamples four times, ffmpeg resamples to 192 kHz,
// and noise reaching up to the Nyquist frequency shows the difference.
constexpr double TruePeakToleranceDb = 1.0;

bool Sox(const std::string& arguments) {
    return std::system(("sox -D " + arguments + " 2>/dev/null").c_str()) == 0;
}

void ExpectLevelsAsSoxMeasures(const std::string& path, const WaveAnalysis& a) {
    EXPECT_NEAR(a.SamplePeakDbfs(), *SoxStat(path, "Pk lev dB"), SoxDbTolerance) << path;
    EXPECT_NEAR(a.RmsDbfs(), *SoxStat(path, "RMS lev dB"), SoxDbTolerance) << path;
    EXPECT_NEAR(a.DcOffset, *SoxStat(path, "DC offset"), SoxDcTolerance) << path;
}

} // namespace

// A -20 dBFS sine after a quarter second of silence, as sox writes it at each of the ten
// accepted formats: levels as sox stats measures them, the silence to the sample.
TEST(SoundAnalysis, SoxSineAtEveryAcceptedFormat) {
    if (!HaveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    for (int index = 0; index < static_cast<int>(WaveRateTable.size()); ++index) {
        const std::uint32_t rate = WaveRateTable[static_cast<std::size_t>(index)];
        const int bits = RateIndexBits(index);
        const std::string path = dir / ("sine" + std::to_string(index) + ".wav");
        ASSERT_TRUE(Sox("-r " + std::to_string(rate) + " -n -b " + std::to_string(bits) + " " +
                        path + " trim 0 0.25 : synth 0.75 sine 1000 gain -20"));
        ASSERT_EQ(InspectWaveFile(path).RateIndex, index);

        const WaveAnalysis a = AnalyseWave(path);
        ASSERT_TRUE(a.Ok) << a.Message;
        EXPECT_EQ(a.SampleRate, rate);
        EXPECT_EQ(a.Bits, bits);
        // A quarter second of 11025 or 22050 Hz is not a whole number of samples.
        EXPECT_NEAR(static_cast<double>(a.Frames), rate, 1) << index;
        ExpectLevelsAsSoxMeasures(path, a);
        EXPECT_NEAR(a.SamplePeakDbfs(), -20, bits == 8 ? 0.5 : 0.01) << index;
        // The sine starts at zero; its second sample is far above -40 dBFS.
        EXPECT_NEAR(a.LeadingSilenceMs(), 250, 2000.0 / rate) << index;
        EXPECT_LT(a.TrailingSilenceMs(), 1) << index;
        EXPECT_EQ(a.ClippedSamples, 0) << index;
        EXPECT_FALSE(a.NearSilent);
    }
}

// Squares and a sine driven past full scale: every sample at full scale belongs to a clipped run,
// as many as sox counts at the peak.
TEST(SoundAnalysis, SoxClippedSignals) {
    if (!HaveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    const struct {
        const char* Name;
        const char* Format;
        const char* Synth;
        std::int64_t Runs; // clipped runs expected
    } cases[] = {
        {"square8", "-r 8000 -n -b 8", "synth 1 square 100 vol 2", 200},
        {"square16", "-r 16000 -n -b 16", "synth 1 square 100 vol 2", 200},
        {"sine16", "-r 16000 -n -b 16", "synth 1 sine 100 vol 2", 200},
    };
    for (const auto& c : cases) {
        const std::string path = dir / (std::string(c.Name) + ".wav");
        ASSERT_TRUE(Sox(std::string(c.Format) + " " + path + " " + c.Synth));
        const WaveAnalysis a = AnalyseWave(path);
        ASSERT_TRUE(a.Ok) << a.Message;
        const double peakCount = *SoxStat(path, "Pk count");
        EXPECT_NEAR(static_cast<double>(a.ClippedSamples), peakCount, peakCount * 0.005) << c.Name;
        EXPECT_EQ(a.ClippedRuns, c.Runs) << c.Name;
        ExpectLevelsAsSoxMeasures(path, a);
    }
}

// Half a second of silence before a tone: the silence as written, the tone's levels as sox
// measures the part after it.
TEST(SoundAnalysis, SoxSilenceBeforeATone) {
    if (!HaveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    const std::string path = dir / "lead.wav";
    const std::string tone = dir / "tone.wav";
    ASSERT_TRUE(Sox("-r 16000 -n -b 16 " + path +
                    " trim 0 0.5 : synth 1 sine 440 gain -6 : " + "trim 0 0.4"));
    ASSERT_TRUE(Sox(path + " " + tone + " trim 0.5 1"));
    const WaveAnalysis a = AnalyseWave(path);
    ASSERT_TRUE(a.Ok) << a.Message;
    EXPECT_NEAR(a.LeadingSilenceMs(), 500, 0.07);
    EXPECT_NEAR(a.TrailingSilenceMs(), 400, 0.07);
    EXPECT_NEAR(a.DurationMs(), 1900, 0.01);
    EXPECT_NEAR(a.SamplePeakDbfs(), *SoxStat(tone, "Pk lev dB"), SoxDbTolerance);
    EXPECT_FALSE(a.NearSilent);
}

// Integrated loudness and true peak agree with ffmpeg's ebur128 filter on noise and on tones, at
// low and high rates, shorter and longer than the measurement's gating.
TEST(SoundAnalysis, LoudnessAgreesWithFfmpeg) {
    if (!HaveTool("sox") || !HaveTool("ffmpeg"))
        GTEST_SKIP() << "sox or ffmpeg is not installed";
    TempDir dir;
    const struct {
        const char* Name;
        const char* Sox;
    } cases[] = {
        {"pink8k", "-R -r 8000 -n -b 8 {} synth 3 pinknoise gain -12"},
        {"pink48k", "-R -r 48000 -n -b 16 {} synth 3 pinknoise gain -12"},
        {"tones16k", "-r 16000 -n -b 16 {} synth 0.7 sine 300 gain -8 : synth 0.5 sine 2500 "
                     "gain -20 : trim 0 0.6 : synth 1 sine 800 gain -3"},
        {"quiet22k", "-R -r 22050 -n -b 16 {} synth 2 whitenoise gain -45"},
    };
    for (const auto& c : cases) {
        const std::string path = dir / (std::string(c.Name) + ".wav");
        std::string command = c.Sox;
        command.replace(command.find("{}"), 2, path);
        ASSERT_TRUE(Sox(command)) << command;
        AnalysisSettings settings;
        settings.MeasureTruePeak = true;
        const WaveAnalysis a = AnalyseWave(path, settings);
        ASSERT_TRUE(a.Ok) << a.Message;
        ASSERT_TRUE(a.HasLoudness()) << c.Name;
        EXPECT_NEAR(a.LoudnessLufs, *FfmpegLoudness(path), LoudnessToleranceLu) << c.Name;
        EXPECT_NEAR(a.TruePeakDbfs(), *FfmpegTruePeak(path), TruePeakToleranceDb) << c.Name;
        EXPECT_GE(a.TruePeak, a.SamplePeak) << c.Name;
        // Without the true peak asked for, it is not measured and nothing else changes.
        const WaveAnalysis plain = AnalyseWave(path);
        EXPECT_TRUE(std::isnan(plain.TruePeak));
        EXPECT_EQ(plain.LoudnessLufs, a.LoudnessLufs);
    }
}

// Signals whose figures are known by construction, including the edges: digital silence, an
// empty data chunk, a wave shorter than one gating block, a DC offset, one or two samples at full
// scale (a peak, not a clip), and a wave read the way the module plays it whatever its tag.
TEST(SoundAnalysis, KnownSignals) {
    TempDir dir;
    const std::uint32_t rate = 16000;
    WriteBytes(dir / "silent.wav", Wave16(rate, Silence(rate, 1)));
    WriteBytes(dir / "empty.wav", Riff(Chunk("fmt ", FmtBody(1, rate, 16)) + Chunk("data", "")));
    WriteBytes(dir / "short.wav", Wave16(rate, Sine(rate, 0.2, 1000, 0.5)));
    WriteBytes(dir / "offset.wav", Wave16(rate, Sine(rate, 1, 500, 0.25, 0.125)));
    // Full scale: one sample, then two, then a run of three (the only clip), each of one sign.
    std::vector<double> peaks = Sine(rate, 0.5, 200, 0.5);
    for (const std::size_t at : {100u, 200u, 201u, 300u, 301u, 302u})
        peaks[at] = at < 300 ? 1.0 : -1.0;
    WriteBytes(dir / "peaks.wav", Wave16(rate, peaks));
    // 8-bit at 8 kHz with the A-law tag: the module plays the bytes as unsigned samples.
    WriteBytes(dir / "tagged.wav",
               Riff(Chunk("fmt ", FmtBody(1, 8000, 8, 6)) +
                    Chunk("data", std::string(400, '\x80') + std::string(400, '\xC0'))));

    const WaveAnalysis silent = AnalyseWave(dir / "silent.wav");
    EXPECT_TRUE(silent.NearSilent);
    EXPECT_FALSE(silent.HasLoudness());
    EXPECT_EQ(silent.SamplePeakDbfs(), -INFINITY);
    EXPECT_EQ(silent.LeadingSilentFrames, rate);
    EXPECT_EQ(silent.TrailingSilentFrames, rate);

    const WaveAnalysis empty = AnalyseWave(dir / "empty.wav");
    ASSERT_TRUE(empty.Ok) << empty.Message;
    EXPECT_EQ(empty.Frames, 0);
    EXPECT_TRUE(empty.NearSilent);
    EXPECT_FALSE(empty.HasLoudness());

    // Shorter than 400 ms: measured over its length rather than not at all. A 1 kHz sine at
    // -6 dBFS reads close to -9 LUFS (the K-weighting adds about 0.7 dB at 1 kHz, minus 0.691
    // and the 3 dB of a sine's RMS).
    const WaveAnalysis brief = AnalyseWave(dir / "short.wav");
    ASSERT_TRUE(brief.HasLoudness());
    EXPECT_NEAR(brief.LoudnessLufs, -9.0, 0.3);

    const WaveAnalysis offset = AnalyseWave(dir / "offset.wav");
    EXPECT_NEAR(offset.DcOffset, 0.125, 1e-4);
    EXPECT_NEAR(offset.SamplePeak, 0.375, 1e-4);

    const WaveAnalysis clipped = AnalyseWave(dir / "peaks.wav");
    EXPECT_EQ(clipped.ClippedSamples, 3);
    EXPECT_EQ(clipped.ClippedRuns, 1);
    AnalysisSettings strict;
    strict.MinClippedRun = 1;
    EXPECT_EQ(AnalyseWave(dir / "peaks.wav", strict).ClippedSamples, 6);
    EXPECT_EQ(AnalyseWave(dir / "peaks.wav", strict).ClippedRuns, 3);

    const WaveAnalysis tagged = AnalyseWave(dir / "tagged.wav");
    ASSERT_TRUE(tagged.Ok) << tagged.Message;
    EXPECT_EQ(tagged.Bits, 8);
    EXPECT_EQ(tagged.Frames, 800);
    EXPECT_EQ(tagged.LeadingSilentFrames, 400);
    EXPECT_DOUBLE_EQ(tagged.SamplePeak, 0.5); // 0xC0 is 64 above the unsigned middle
    EXPECT_DOUBLE_EQ(tagged.DcOffset, 0.25);

    // A lower threshold hears what a higher one calls silence.
    WriteBytes(dir / "hum.wav",
               Wave16(rate, Joined({Sine(rate, 0.5, 50, 0.005), Sine(rate, 0.5, 440, 0.5)})));
    EXPECT_NEAR(AnalyseWave(dir / "hum.wav").LeadingSilenceMs(), 500, 0.1);
    AnalysisSettings low;
    low.SilenceThresholdDbfs = -60;
    EXPECT_LT(AnalyseWave(dir / "hum.wav", low).LeadingSilenceMs(), 1);
}

TEST(SoundAnalysis, UnreadableFiles) {
    TempDir dir;
    WriteBytes(dir / "text.wav", "not a sound");
    const struct {
        std::string Path;
        const char* Message;
    } cases[] = {
        {dir / "none.wav", ": no such file"},
        {dir.Path().string(), ": no such file"},
        {dir / "text.wav", ": not a sound file that can be read ("},
    };
    for (const auto& c : cases) {
        const WaveAnalysis a = AnalyseWave(c.Path);
        EXPECT_FALSE(a.Ok);
        EXPECT_EQ(a.Message.rfind(c.Path + c.Message, 0), 0u) << a.Message;
    }
}

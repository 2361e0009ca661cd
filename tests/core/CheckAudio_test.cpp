// The sound findings of a playlist, in the core and through orlamo-cli check.

#include "cli/DecimalOption.h"
#include "convert/PlayListAudio.h"
#include "formats/PlayListFile.h"
#include "support/ExtrasFixtures.h"
#include "support/SoundFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace orlamo;
using namespace orlamo::test;

namespace {

constexpr std::uint32_t Rate = 16000;

// A playlist with one wave for each finding, three ordinary prompts around -20 LUFS to make the
// median, a wave in two slots, and slots the completeness report speaks for.
struct Crafted {
    TempDir Dir;
    PlayList List{"crafted"};

    // Writes the samples as a 16-bit wave in the temporary folder and places that file in the
    // given slot.
    void Put(int slot, const std::string& name, const std::vector<double>& samples) {
        WriteBytes(Dir / name, Wave16(Rate, samples));
        PlaceFile(List, slot, Dir / name);
    }

    Crafted() {
        const std::vector<double> prompt = Sine(Rate, 0.8, 440, 0.12);
        Put(1, "a.wav", Joined({Silence(Rate, 0.05), prompt, Silence(Rate, 0.05)}));
        Put(2, "b.wav", Joined({Silence(Rate, 0.1), Sine(Rate, 0.8, 500, 0.13)}));
        Put(3, "c.wav", Sine(Rate, 0.8, 600, 0.11));
        std::vector<double> clipped = Sine(Rate, 0.8, 440, 0.12);
        // Ten samples pinned at +1 and four at -1 make 14 clipped samples in 2 separate runs, the
        // figures the clipping finding reports.
        for (std::size_t i = 4000; i < 4010; ++i)
            clipped[i] = 1.0;
        for (std::size_t i = 6000; i < 6004; ++i)
            clipped[i] = -1.0;
        Put(4, "clipped.wav", clipped);
        Put(5, "quiet.wav", Sine(Rate, 0.8, 440, 0.012));          // ~20 LU down
        Put(6, "lead.wav", Joined({Silence(Rate, 0.45), prompt})); // 450 ms before
        Put(7, "tail.wav", Joined({prompt, Silence(Rate, 0.35)})); // 350 ms after
        // An amplitude of 0.005 peaks near -46 dBFS, below the default -40 dBFS silence threshold,
        // as the near-silent message expects.
        Put(8, "hush.wav", Sine(Rate, 0.8, 440, 0.005));           // below -40 dBFS
        PlaceFile(List, 10, Dir / "a.wav");                        // a.wav again
        // Slot 11 copies slot 3's record and then points at a file that is never written, so only
        // the completeness check reports it.
        List.Slot(11) = List.Slot(3);
        List.Slot(11).FullPath = Dir / "gone.wav"; // missing: left to the completeness report
        List.Slot(11).FileName = "gone.wav";
    }
};

} // namespace

TEST(CheckAudio, EachFindingOnACraftedPlayList) {
    Crafted t;
    // Runs with default settings, which the JSON run below shows as a 3 LU spread, a 300 ms
    // silence limit and a -40 dBFS threshold.
    const AudioReport report = CheckPlayListAudio(t.List);
    // Measured: every occupied slot but the missing wave's.
    std::vector<int> measured;
    for (const SlotAudio& slot : report.Slots)
        measured.push_back(slot.Slot);
    // Slot 11 is absent because its file is missing. Slot 10 is measured even though it repeats
    // a.wav.
    EXPECT_EQ(measured, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 10}));
    EXPECT_NEAR(report.MedianLoudnessLufs, -21.5, 1.5);

    struct Expected {
        AudioFindingKind Kind;
        int Slot;
        std::string Message;
    };
    const std::string d = t.Dir.Path().string() + "/";
    // One finding is expected per problem wave, in slot order; messages are checked only by their
    // start.
    const std::vector<Expected> wanted{
        {AudioFindingKind::Clipping, 4,
         "Slot 4 (" + d + "clipped.wav): 14 samples clipped at full scale in 2 runs"},
        {AudioFindingKind::LoudnessOutlier, 5, "Slot 5 (" + d + "quiet.wav): loudness "},
        {AudioFindingKind::LeadingSilence, 6,
         "Slot 6 (" + d + "lead.wav): 450 ms of silence before the sound"},
        {AudioFindingKind::TrailingSilence, 7,
         "Slot 7 (" + d + "tail.wav): 350 ms of silence after the sound"},
        {AudioFindingKind::NearSilent, 8,
         "Slot 8 (" + d +
             "hush.wav): near-silent, no sample reaches the silence threshold of "
             "-40.0 dBFS (peak -46.0 dBFS)"},
    };
    ASSERT_EQ(report.Findings.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(report.Findings[i].Kind, wanted[i].Kind) << i;
        EXPECT_EQ(report.Findings[i].Slot, wanted[i].Slot) << i;
        EXPECT_EQ(report.Findings[i].Message.rfind(wanted[i].Message, 0), 0u)
            << report.Findings[i].Message;
    }
    // The quiet wave's message goes on to say how many LU it lies below the median.
    EXPECT_TRUE(Contains(report.Findings[1].Message, " LU quieter than the playlist's median of "))
        << report.Findings[1].Message;
    EXPECT_EQ(report.Findings[0].Values[0].Name, "clipped_samples");
    EXPECT_EQ(report.Findings[0].Values[0].Value, 14);

    // Wider limits silence every finding but clipping and the near-silent wave.
    AudioCheckSettings lenient;
    lenient.LoudnessSpreadLu = 30;
    lenient.SilenceLimitMs = 500;
    // A 30 LU spread covers the quiet wave's drop of about 20 LU, and a 500 ms limit covers both
    // the 450 ms and the 350 ms silences.
    const AudioReport calm = CheckPlayListAudio(t.List, lenient);
    ASSERT_EQ(calm.Findings.size(), 2u);
    EXPECT_EQ(calm.Findings[0].Kind, AudioFindingKind::Clipping);
    EXPECT_EQ(calm.Findings[1].Kind, AudioFindingKind::NearSilent);
    // A threshold below the hush hears it: no longer near-silent.
    AudioCheckSettings keen;
    // -60 dBFS lies below the hush's -46 dBFS peak, so that wave now counts as sound.
    keen.Analysis.SilenceThresholdDbfs = -60;
    const AudioReport heard = CheckPlayListAudio(t.List, keen);
    for (const AudioFinding& finding : heard.Findings)
        EXPECT_NE(finding.Kind, AudioFindingKind::NearSilent) << finding.Message;

    EXPECT_TRUE(CheckPlayListAudio(PlayList("empty")).Findings.empty());
    // An empty playlist has no loudness to take a median of, which the report gives as NaN.
    EXPECT_TRUE(std::isnan(CheckPlayListAudio(PlayList("empty")).MedianLoudnessLufs));
}

TEST(CheckAudio, CheckCommandListsAndMeasures) {
    Crafted t;
    const std::string playlist = t.Dir / "crafted.pla";
    ASSERT_TRUE(WritePlayListFile(playlist, t.List.Name, t.List.AllSlots()).Ok);

    // Sound findings never stop a compile: the missing wave alone gives exit 1.
    CliRun run = RunCli({"check", "--json", playlist});
    // The missing slot 11 is the only finding that stops a compile; every sound finding carries
    // stops_compile false.
    EXPECT_EQ(run.Exit, 1) << run.Err;
    // The 450.062 ms lead below is 7201 samples at 16 kHz, one sample more than the 7200 zeros
    // written before the prompt.
    for (const std::string& part : {
             std::string("{\"kind\": \"clipping\", \"slots\": [4], \"message\": \"Slot 4 ("),
             std::string(" in 2 runs\", \"stops_compile\": false, \"values\": "
                         "{\"clipped_samples\": 14, \"clipped_runs\": 2}}"),
             std::string("{\"kind\": \"loudness-outlier\", \"slots\": [5], "),
             std::string("\"values\": {\"loudness_lufs\": -4"),
             std::string("{\"kind\": \"leading-silence\", \"slots\": [6], "),
             std::string("\"values\": {\"leading_silence_ms\": 450.062, \"limit_ms\": 300}}"),
             std::string("{\"kind\": \"trailing-silence\", \"slots\": [7], "),
             std::string("\"values\": {\"trailing_silence_ms\": 350, \"limit_ms\": 300}}"),
             std::string("{\"kind\": \"near-silent\", \"slots\": [8], "),
             std::string("\"audio\": {\"loudness_spread_lu\": 3, \"max_silence_ms\": 300, "
                         "\"silence_threshold_dbfs\": -40, \"median_loudness_lufs\": -2"),
             std::string("{\"slot\": 8, \"duration_ms\": 800, \"loudness_lufs\": -4"),
             std::string("\"clipped_samples\": 0, \"clipped_runs\": 0, \"leading_silence_ms\": "
                         "800, \"trailing_silence_ms\": 800, \"near_silent\": true}"),
             std::string("{\"kind\": \"missing\", \"slots\": [11], "),
         })
        EXPECT_TRUE(Contains(run.Out, part)) << part << "\n" << run.Out;
    // Slot 11 gets no measured entry in the JSON slots, only its missing finding.
    EXPECT_FALSE(Contains(run.Out, "{\"slot\": 11,")) << run.Out;

    // A digitally silent wave has no loudness and no peak to write as a number.
    WriteBytes(t.Dir / "hush.wav", Wave16(Rate, Silence(Rate, 0.5)));
    run = RunCli({"check", "--json", playlist});
    EXPECT_TRUE(Contains(run.Out, "{\"slot\": 8, \"duration_ms\": 500, \"loudness_lufs\": null, "
                                  "\"sample_peak_dbfs\": null, \"rms_dbfs\": null"))
        << run.Out;

    // As text, one line per finding after the others', all counted.
    run = RunCli({"check", playlist, "--max-silence", "400", "--loudness-spread", "40"});
    // Limits of 400 ms and 40 LU drop the 350 ms tail and the quiet wave but keep the 450 ms lead;
    // the missing wave still gives exit 1.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Out, "  clipping: Slot 4 (")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "  leading-silence: Slot 6 (")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "trailing-silence")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "loudness-outlier")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "  near-silent: Slot 8 (" + t.Dir / "hush.wav" +
                                      "): near-silent, no sample reaches the silence threshold "
                                      "of -40.0 dBFS (every sample is zero)\n"))
        << run.Out;
    // The total counts sound and completeness findings together.
    EXPECT_TRUE(Contains(run.Out, "6 findings, 1 would stop a compile\n")) << run.Out;

    // --no-audio reads headers only.
    run = RunCli({"check", "--json", "--no-audio", playlist});
    // Without sound analysis the JSON has no audio object and no clipping finding.
    EXPECT_FALSE(Contains(run.Out, "\"audio\"")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "clipping")) << run.Out;

    const struct {
        std::vector<std::string> Args;
        const char* Err;
    } refusals[] = {
        {{"--loudness-spread", "0"}, "--loudness-spread takes a number from 0.1 to 100 (LU)"},
        {{"--max-silence", "a lot"}, "--max-silence takes a number from 0 to 3600000 (ms)"},
        {{"--silence-threshold", "-200"}, "--silence-threshold takes a number from -120 to -1"},
        {{"--no-audio", "--max-silence", "100"}, "--max-silence has no use with --no-audio"},
    };
    for (const auto& c : refusals) {
        std::vector<std::string> args{"check"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        args.push_back(playlist);
        const CliRun refused = RunCli(args);
        // Each refused option gives exit 2, and standard error names the option's allowed range or
        // its clash with --no-audio.
        EXPECT_EQ(refused.Exit, 2) << c.Err;
        EXPECT_TRUE(Contains(refused.Err, c.Err)) << refused.Err;
    }
}

TEST(CheckAudio, DecimalOptions) {
    const struct {
        const char* Text;
        std::optional<double> Value;
    } cases[] = {
        {"-1", -1}, {"+2.5", 2.5}, {"300", 300},  {"0.25", 0.25}, {".5", 0.5},  {"5.", 5},
        {"", {}},   {"-", {}},     {".", {}},     {"1e3", {}},    {"inf", {}},  {"nan", {}},
        {" 1", {}}, {"1 ", {}},    {"1.2.3", {}}, {"--1", {}},    {"0x10", {}},
    };
    // ParseDecimal takes only a plain decimal with an optional sign and point and at least one
    // digit, so "-" and "." fail, as do exponents, hex, spaces, words and repeated signs.
    for (const auto& c : cases)
        EXPECT_EQ(cli::ParseDecimal(c.Text), c.Value) << c.Text;
    const struct {
        double Value;
        const char* Text;
    } texts[] = {{-1, "-1"},   {16000, "16000"},    {-16.23456, "-16.2346"},
                 {0.5, "0.5"}, {-INFINITY, "null"}, {NAN, "null"},
                 {-0.0, "0"},  {1234567, "1234567"}};
    // DecimalText rounds to four decimals (-16.23456 gives -16.2346) and writes whole numbers
    // without a point. -0.0 prints as 0, and infinities and NaN print as null, which JSON can hold
    // where a non-finite number cannot go.
    for (const auto& t : texts)
        EXPECT_EQ(cli::DecimalText(t.Value), t.Text) << t.Value;
}

/*
 * Tests wave conversion into the module's format: choosing a rate index for a source, rewriting
 * the file at that index, and the `convert` command built on both. `ProposedRateIndex` and
 * `ProposedTarget` pick an index, `ConvertWave` writes the copy, and `InspectWaveFile` checks that
 * the result is accepted. Sources come from sox when it is installed, or are built from fixture
 * bytes. Every refusal must leave the input and any existing output byte for byte as they were.
 */
#include "convert/WaveConvert.h"
#include "formats/WaveInspector.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// `command -v` is a POSIX shell builtin. It returns 0 only when sox is on the PATH, and its output
// is discarded so the test log stays clean.
bool HaveSox() {
    return std::system("command -v sox >/dev/null 2>&1") == 0;
}

// `stod` reads only the leading number of the play time and ignores any text after it. It throws
// if the string does not begin with a number.
double PlaySeconds(const WaveInspection& inspection) {
    return std::stod(inspection.PlayTime);
}

} // namespace

// The proposal takes the highest table rate not above the source rate and caps it at index 9. For
// example, 47999 Hz drops to 44100 (index 8), and 96000 Hz stays at index 9. Below 8000 Hz, or at
// 8000 Hz, the bit depth decides: 8 bits gives index 0, while any other depth, even 0, gives index
// 1.
TEST(Convert, ProposalRule) {
    const struct {
        std::uint32_t Rate;
        int Bits;
        int Index;
    } cases[] = {
        {96000, 16, 9}, {48000, 24, 9}, {47999, 16, 8}, {44100, 24, 8}, {32000, 32, 7},
        {12000, 16, 3}, {11025, 8, 2},  {8000, 8, 0},   {8000, 16, 1},  {8000, 0, 1},
        {6000, 8, 0},   {6000, 16, 1},  {1, 8, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedRateIndex(c.Rate, c.Bits), c.Index) << c.Rate << " " << c.Bits;

    // `RateIndexFor` only accepts an exact table entry and returns -1 otherwise. 11025 Hz 8-bit
    // fails because 8-bit exists only at 8000 Hz, and 24-bit and 96000 Hz have no entry at all.
    EXPECT_EQ(RateIndexFor(8000, 8), 0);
    EXPECT_EQ(RateIndexFor(8000, 16), 1);
    EXPECT_EQ(RateIndexFor(44100, 16), 8);
    EXPECT_EQ(RateIndexFor(11025, 8), -1);
    EXPECT_EQ(RateIndexFor(44100, 24), -1);
    EXPECT_EQ(RateIndexFor(96000, 16), -1);
}

// Files as sox writes them: each converted wave is accepted at the proposed rate index and
// lasts as long as its original.
TEST(Convert, SoxFilesBecomeAcceptedWaves) {
    // A missing sox skips the test rather than failing it, since only sox produces these
    // originals.
    if (!HaveSox())
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    const struct {
        const char* Name;
        const char* Format; // sox options of the original
        double Seconds;
        int Index;
        std::uint32_t Rate;
        int Channels;
        int Bits;
    } cases[] = {
        {"stereo44k24", "-r 44100 -b 24 -c 2", 1.37, 8, 44100, 2, 24},
        {"mono11k8", "-r 11025 -b 8 -c 1", 2.03, 2, 11025, 1, 8},
        {"mono96k", "-r 96000 -b 16 -c 1", 0.731, 9, 96000, 1, 16},
        {"stereo7k8", "-r 7000 -b 8 -c 2", 1.1, 0, 7000, 2, 8},
    };
    for (const auto& c : cases) {
        const std::string in = dir / (std::string(c.Name) + ".wav");
        const std::string out = dir / (std::string(c.Name) + "-out.wav");
        // `-n` with `synth` makes sox generate the 440 Hz tone itself, in the format the options
        // give. The path is single-quoted so that a temporary folder with spaces still works.
        const std::string command = "sox -n " + std::string(c.Format) + " '" + in + "' synth " +
                                    std::to_string(c.Seconds) + " sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const std::string original = ReadBytes(in);
        // Each original breaks the module's format in at least one way (stereo, 24-bit, 96 kHz, or
        // 8-bit away from 8000 Hz), so an actual conversion is needed.
        EXPECT_FALSE(InspectWaveFile(in).Accepted()) << c.Name;

        // A 7000 Hz 8-bit source lies below the lowest rate, so it is proposed at index 0 rather
        // than 1.
        const ConversionTarget target = ProposedTarget(in);
        ASSERT_TRUE(target.Ok) << target.Message;
        EXPECT_EQ(target.RateIndex, c.Index) << c.Name;
        EXPECT_EQ(target.SourceRate, c.Rate) << c.Name;
        EXPECT_EQ(target.SourceChannels, c.Channels) << c.Name;
        EXPECT_EQ(target.SourceBits, c.Bits) << c.Name;

        const ConversionResult result = ConvertWave(in, out, target.RateIndex);
        ASSERT_TRUE(result.Ok) << result.Message;
        const WaveInspection inspection = InspectWaveFile(out);
        ASSERT_TRUE(inspection.Accepted()) << c.Name << ": " << inspection.Message;
        EXPECT_EQ(inspection.RateIndex, c.Index) << c.Name;
        EXPECT_EQ(inspection.DataSize, result.DataSize) << c.Name;
        // Resampling may round the frame count, so the duration only has to match within 20 ms.
        EXPECT_NEAR(PlaySeconds(inspection), c.Seconds, 0.02) << c.Name;
        EXPECT_EQ(ReadBytes(in), original) << c.Name;
    }
}

// Each source already matches its table entry exactly, so the output must equal the input byte for
// byte, header included.
TEST(Convert, SamplesInTheModulesFormatComeOutUnchanged) {
    TempDir dir;
    for (const auto& [rate, bits] : {std::pair{8000u, 8}, {8000u, 16}, {16000u, 16}}) {
        const std::string in = dir / "in.wav";
        const std::string out = dir / "out.wav";
        const std::string wave = SimpleWave(rate, static_cast<std::uint16_t>(bits), 4000);
        WriteBytes(in, wave);
        const int index = RateIndexFor(rate, bits);
        const ConversionResult result = ConvertWave(in, out, index);
        ASSERT_TRUE(result.Ok) << result.Message;
        EXPECT_EQ(ReadBytes(out), wave) << rate << " " << bits; // the canonical header too
    }
}

// Mixdown averages the two channels: (1000+3000)/2 = 2000 and (-2000+2000)/2 = 0. For
// (32767+32767)/2 = 32767 to come out right, the sum must be taken wider than 16 bits. Index 4 is
// the source's own 16000 Hz, so no resampling disturbs the values.
TEST(Convert, ChannelsAreMixedDown) {
    TempDir dir;
    // Left and right as 16-bit samples: (1000, 3000), (-2000, 2000), (32767, 32767).
    std::string frames;
    for (const auto& [left, right] : {std::pair{1000, 3000}, {-2000, 2000}, {32767, 32767}})
        frames += Le16(static_cast<std::uint16_t>(left)) + Le16(static_cast<std::uint16_t>(right));
    WriteBytes(dir / "in.wav", Riff(Chunk("fmt ", FmtBody(2, 16000, 16)) + Chunk("data", frames)));
    const ConversionResult result = ConvertWave(dir / "in.wav", dir / "out.wav", 4);
    ASSERT_TRUE(result.Ok) << result.Message;
    EXPECT_EQ(result.FramesWritten, 3);
    // The first 44 bytes are the canonical header (12 RIFF + 24 fmt + 8 data header), so the
    // sample data starts after them.
    EXPECT_EQ(ReadBytes(dir / "out.wav").substr(44), Le16(2000) + Le16(0) + Le16(32767));
}

TEST(Convert, RefusalsLeaveEveryFileAsItWas) {
    TempDir dir;
    const std::string in = dir / "in.wav";
    WriteBytes(in, SimpleWave(44100, 16, 882, 2));
    WriteBytes(dir / "old.wav", "older file");
    WriteBytes(dir / "text.wav", "not a sound");

    const struct {
        std::string In;
        std::string Out;
        int Index;
        std::string Message;
    } cases[] = {
        {in, in, 8, in + ": the converted wave would replace the original; choose another file"},
        {in, dir / "./in.wav", 8, ": the converted wave would replace the original"},
        {in, dir / "old.wav", 10, "Rate index 10 does not exist; the indexes run from 0 to 9"},
        {in, dir / "old.wav", -1, "Rate index -1 does not exist"},
        {dir / "none.wav", dir / "old.wav", 8, dir / "none.wav" + ": no such file"},
        {dir / "text.wav", dir / "old.wav", 8, dir / "text.wav" + ": not a sound file"},
        {in, dir / "no/folder/out.wav", 8, "Unable to write to " + dir / "no/folder/out.wav"},
    };
    for (const auto& c : cases) {
        const ConversionResult result = ConvertWave(c.In, c.Out, c.Index);
        EXPECT_FALSE(result.Ok) << c.Message;
        EXPECT_TRUE(Contains(result.Message, c.Message)) << result.Message;
    }
    EXPECT_EQ(ReadBytes(in), SimpleWave(44100, 16, 882, 2));
    EXPECT_EQ(ReadBytes(dir / "old.wav"), "older file");
    // Only the three starting files may remain, so no failure leaves a partial or temporary file
    // behind.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"in.wav", "old.wav", "text.wav"}));
}

TEST(Convert, ConvertCommand) {
    TempDir dir;
    const std::string in = dir / "in.wav";
    // 44100 Hz × 2 channels × 2 bytes is 176400 bytes per second, so 88200 bytes is 0.5 s. Mixed
    // to mono, the same 0.5 s takes 44100 bytes.
    WriteBytes(in, SimpleWave(44100, 16, 88200, 2)); // half a second of stereo

    CliRun run = RunCli({"convert", in, "-o", dir / "out.wav"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out, "Converted " + in + " (44100 Hz 16-bit stereo) to " + dir / "out.wav" +
                           ": 44100 Hz 16-bit mono, rate index 8, 44100 bytes, 0.50 s\n");

    // An existing output is refused with exit 1 unless `--force` is given.
    run = RunCli({"convert", in, "-o", dir / "out.wav", "--rate", "8000", "--bits", "8"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Err, "exists; add --force")) << run.Err;
    run =
        RunCli({"convert", in, "-o", dir / "out.wav", "--rate", "8000", "--bits", "8", "--force"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(InspectWaveFile(dir / "out.wav").RateIndex, 0);
    // `--rate 8000` without `--bits` defaults to 16-bit, giving index 1.
    run = RunCli({"convert", in, "-o", dir / "out16.wav", "--rate", "8000"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(InspectWaveFile(dir / "out16.wav").RateIndex, 1);

    // Exit 2 marks arguments that are wrong in themselves, such as a rate outside the table, a
    // spelled-out "8k", or 8-bit at 11025 Hz. Exit 1 marks arguments that fail against the file,
    // such as `--bits 8` for a 44100 Hz source, which gets the hint to add `--rate 8000`.
    const struct {
        std::vector<std::string> Args;
        int Exit;
        const char* Err;
    } refusals[] = {
        {{"convert", in}, 2, "-o OUT.wav"},
        {{"convert", "-o", dir / "x.wav"}, 2, "exactly one sound file"},
        {{"convert", in, "-o", dir / "x.wav", "--rate", "96000"}, 2, "--rate takes one of"},
        {{"convert", in, "-o", dir / "x.wav", "--rate", "8k"}, 2, "--rate takes one of"},
        {{"convert", in, "-o", dir / "x.wav", "--bits", "24"}, 2, "--bits takes 8 or 16"},
        {{"convert", in, "-o", dir / "x.wav", "--rate", "11025", "--bits", "8"},
         2,
         "8-bit samples at 8000 Hz only, not at 11025 Hz"},
        {{"convert", in, "-o", dir / "x.wav", "--bits", "8"}, 1, "add --rate 8000"},
        {{"convert", dir / "none.wav", "-o", dir / "x.wav"}, 1, "no such file"},
        {{"convert", in, "-o", in, "--force"}, 1, "would replace the original"},
    };
    for (const auto& c : refusals) {
        const CliRun refused = RunCli(c.Args);
        EXPECT_EQ(refused.Exit, c.Exit) << c.Err;
        EXPECT_TRUE(Contains(refused.Err, c.Err)) << refused.Err;
        EXPECT_EQ(refused.Out, "");
    }
    // No refusal got as far as creating the output.
    EXPECT_FALSE(fs::exists(dir / "x.wav"));
    EXPECT_EQ(RunCli({"convert", "--help"}).Exit, 0);
}

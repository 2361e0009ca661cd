// One conversion choice applied to several files, as a batch of imports applies it: each file goes
// to the rate chosen (or to its own proposal), with the same fixes, under a free name in the
// folder; a file that cannot be converted writes nothing and does not stop the others.

#include "convert/ConversionChoice.h"
#include "convert/WaveAnalysis.h"
#include "formats/WaveInspector.h"
#include "support/SoundFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// A mono 16-bit wave at `rate`: 0.3 s of silence, then a quiet tone.
std::string QuietPrompt(const TempDir& folder, const std::string& name, std::uint32_t rate) {
    const std::string path = folder / name;
    WriteBytes(path, Wave16(rate, Joined({Silence(rate, 0.3), Sine(rate, 0.5, 440, 0.05)})));
    return path;
}

} // namespace

TEST(ConversionChoice, OneChoiceForEveryFileOfABatch) {
    struct Case {
        const char* What;
        int RateIndex;      // of the choice
        int ExpectedFirst;  // rate index of the 44.1 kHz file's copy
        int ExpectedSecond; // of the 11025 Hz file's copy
    };
    const Case cases[] = {
        {"each file at its own proposal", -1, 8, 2},
        {"every file at 16 kHz", 4, 4, 4},
        {"every file at 8 kHz 8-bit", 0, 0, 0},
    };
    for (const Case& c : cases) {
        TempDir in;
        TempDir out;
        const std::string sources[] = {QuietPrompt(in, "first.wav", 44100),
                                       QuietPrompt(in, "second.wav", 11025)};
        ConversionChoice choice;
        choice.RateIndex = c.RateIndex;
        choice.Fixes.Normalise = Normalisation::Peak;
        choice.Fixes.TargetPeakDbfs = -3;
        choice.Fixes.TrimSilence = true;
        const int expected[] = {c.ExpectedFirst, c.ExpectedSecond};
        for (int i = 0; i < 2; ++i) {
            const ConvertedCopy copy = ConvertIntoFolder(sources[i], out.Path().string(), choice);
            ASSERT_TRUE(copy.Result.Ok) << c.What << ": " << copy.Result.Message;
            const WaveInspection inspection = InspectWaveFile(copy.Path);
            ASSERT_TRUE(inspection.Accepted()) << c.What;
            EXPECT_EQ(inspection.RateIndex, expected[i]) << c.What;
            EXPECT_EQ(fs::path(copy.Path).filename().string(),
                      fs::path(sources[i]).stem().string() + "-" +
                          std::to_string(WaveRateTable[static_cast<std::size_t>(expected[i])]) +
                          ".wav")
                << c.What;
            // The same fixes reach every copy.
            const WaveAnalysis measured = AnalyseWave(copy.Path);
            EXPECT_NEAR(measured.SamplePeakDbfs(), -3, expected[i] == 0 ? 0.6 : 0.1) << c.What;
            EXPECT_NEAR(measured.LeadingSilenceMs(), DefaultTrimMarginMs, 5) << c.What;
        }
    }
}

TEST(ConversionChoice, CopiesTakeFreeNamesAndFailuresWriteNothing) {
    TempDir in;
    TempDir out;
    const std::string source = QuietPrompt(in, "door.wav", 22050);
    ConversionChoice choice;
    // A name the folder holds and one a bin's voice holds are passed over.
    WriteBytes(out / "door-22050.wav", "taken by a file");
    const NameTaken takenByVoice = [](const std::string& name) {
        return name == "door-22050-2.wav";
    };
    const ConvertedCopy copy = ConvertIntoFolder(source, out.Path().string(), choice, takenByVoice);
    ASSERT_TRUE(copy.Result.Ok) << copy.Result.Message;
    EXPECT_EQ(copy.Path, out / "door-22050-3.wav");
    EXPECT_EQ(ReadBytes(out / "door-22050.wav"), "taken by a file");

    // A missing folder is made.
    const ConvertedCopy nested =
        ConvertIntoFolder(source, (out.Path() / "Wave" / "Sub").string(), choice);
    ASSERT_TRUE(nested.Result.Ok) << nested.Result.Message;
    EXPECT_TRUE(fs::is_regular_file(nested.Path));

    // What cannot be converted says why and leaves the folder as it was.
    const auto countFiles = [&] {
        return std::distance(fs::directory_iterator(out.Path()), fs::directory_iterator());
    };
    const auto before = countFiles();
    WriteBytes(in / "notes.wav", "not a sound");
    ConversionChoice unusable;
    unusable.Fixes.Normalise = Normalisation::Peak;
    unusable.Fixes.TargetPeakDbfs = 3; // above full scale
    ConversionChoice noSuchRate;
    noSuchRate.RateIndex = 10;
    for (const auto& [path, failing] :
         {std::pair{in / "notes.wav", choice}, std::pair{source, unusable},
          std::pair{source, noSuchRate}}) {
        const ConvertedCopy failed = ConvertIntoFolder(path, out.Path().string(), failing);
        EXPECT_FALSE(failed.Result.Ok) << path;
        EXPECT_FALSE(failed.Result.Message.empty()) << path;
        EXPECT_TRUE(failed.Path.empty()) << path;
    }
    EXPECT_EQ(countFiles(), before);
}

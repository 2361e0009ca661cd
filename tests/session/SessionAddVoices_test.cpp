// Add Voices over the session: a folder or several files into a bin, each checked and copied as
// Add Voice does, refusals that do not stop the others, one conversion offer for all, one question
// for names taken in the wave folder, one summary and one step of the history.

#include "convert/ImportConversion.h"
#include "session/FileSystem.h"
#include "support/SessionWorld.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

using namespace orlamo;
using namespace orlamo::test;

namespace {
namespace fs = std::filesystem;

// Archive Station, bin Doors holding open.wav, the bin shown; conversion as the editor has it.
void Station(SessionWorld& world) {
    world.OpenArchive("Station", {{"Doors", {world.WaveVoice("open.wav", 3000, "Open")}}});
    world.ClickLibraryNode(1);
    world.Session.ProposeConversion = ImportConversionProposer();
    world.Session.ConvertWaveFile = ImportWaveConverter();
}

const std::vector<WAVE_DPTR>& Doors(SessionWorld& world) {
    return world.Session.TheLibrary().BinAt(0).Voices;
}

// A folder of new prompts: two good waves (one with an upper-case extension), a name the bin
// holds, a file that is no wave, a stereo wave, and what a folder add passes over.
std::string PromptFolder(SessionWorld& world) {
    world.WriteWave("in/bell.wav", 1000);
    world.WriteWave("in/Alarm.WAV", 2000);
    world.WriteWave("in/open.wav", 500);
    WriteBytes(world.Path("in/notes.wav"), "not a wave");
    WriteBytes(world.Path("in/stereo.wav"), SimpleWave(22050, 16, 4000, 2));
    WriteBytes(world.Path("in/readme.txt"), "text");
    world.WriteWave("in/sub/deep.wav", 100);
    return world.Path("in");
}
} // namespace

TEST(AddVoicesSession, FolderWithRefusalsAndConversions) {
    struct Case {
        const char* label;
        int conversionAnswer;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"converted", ExtraButtonResult, {"open.wav", "Alarm.WAV", "bell.wav", "stereo.wav"}},
        {"not converted", ButtonResult::Ok, {"open.wav", "Alarm.WAV", "bell.wav"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        const std::string folder = PromptFolder(world);
        world.Port.Folders.push_back(folder);
        world.Port.ExpectMessageStarting("1 of the waves are in a format", c.conversionAnswer);
        world.Session.AddVoiceFolder();

        ASSERT_EQ(world.Port.Messages.size(), 1u);
        EXPECT_EQ(world.Port.Messages[0].ExtraButton, "Convert all 1");
        EXPECT_NE(world.Port.Messages[0].Text.find("stereo.wav"), std::string::npos);
        EXPECT_NE(world.Port.Messages[0].Text.find("16-bit mono 22050 Hz"), std::string::npos);
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_TRUE(world.Port.Unscripted.empty());
        EXPECT_EQ(world.BinFileNames(0), c.added);

        // Named after the file, copied byte for byte, measured.
        const WAVE_DPTR& bell = Doors(world)[2];
        EXPECT_EQ(bell.VoiceName, "bell");
        EXPECT_EQ(bell.Descripition, "");
        EXPECT_EQ(bell.FullPath, files::JoinPath(world.WaveFolder(), "bell.wav"));
        EXPECT_EQ(ReadBytes(bell.FullPath), ReadBytes(world.Path("in/bell.wav")));
        EXPECT_EQ(bell.DataSize, 1000u);

        ASSERT_EQ(world.Port.Summaries.size(), 1u);
        const AddVoicesSummary& summary = world.Port.Summaries[0];
        EXPECT_EQ(summary.BinName, "Doors");
        EXPECT_EQ(summary.Duplicates, std::vector<std::string>{"open.wav"});
        std::vector<std::string> refused;
        for (const auto& [file, reason] : summary.Refused) {
            refused.push_back(file);
            EXPECT_FALSE(reason.empty()) << file;
        }
        if (c.conversionAnswer == ExtraButtonResult) {
            EXPECT_EQ(refused, std::vector<std::string>{"notes.wav"});
            ASSERT_EQ(summary.Converted.size(), 1u);
            const WAVE_DPTR& stereo = Doors(world).back();
            const WaveInspection copy = InspectWaveFile(stereo.FullPath);
            ASSERT_TRUE(copy.Accepted());
            EXPECT_EQ(stereo.DataSize, copy.DataSize);
            EXPECT_EQ(stereo.DataSize, 2000u); // one channel of the two
            // The original stays as it was.
            EXPECT_EQ(ReadBytes(world.Path("in/stereo.wav")), SimpleWave(22050, 16, 4000, 2));
        } else {
            EXPECT_EQ(refused, (std::vector<std::string>{"notes.wav", "stereo.wav"}));
            EXPECT_TRUE(summary.Converted.empty());
            EXPECT_FALSE(fs::exists(files::JoinPath(world.WaveFolder(), "stereo.wav")));
        }
        EXPECT_EQ(summary.Added, std::vector<std::string>(c.added.begin() + 1, c.added.end()));
        EXPECT_EQ(world.Session.Pane().TotalWaveText,
                  "Total Wave = " + std::to_string(c.added.size()));

        // The whole lot is one step.
        EXPECT_EQ(world.Session.UndoText(),
                  "Undo Add Voices " + std::to_string(c.added.size() - 1));
        world.Session.Undo();
        EXPECT_EQ(world.BinFileNames(0), std::vector<std::string>{"open.wav"});
        EXPECT_FALSE(world.Session.ArchiveModified());
    }
}

// Files whose names the wave folder holds with other bytes: one question for all of them. The
// same bytes under the same name need no question and no copy.
TEST(AddVoicesSession, NamesTakenInTheWaveFolder) {
    struct Case {
        const char* label;
        int answer;
        std::vector<std::string> added;
        bool overwritten;
    };
    const Case cases[] = {
        {"Yes overwrites",
         ButtonResult::Yes,
         {"open.wav", "same.wav", "bell.wav", "taken.wav"},
         true},
        {"No leaves them out", ButtonResult::No, {"open.wav", "same.wav", "bell.wav"}, false},
        {"Cancel adds nothing", ButtonResult::Cancel, {"open.wav"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        const std::string taken = world.WriteWave("Wave/taken.wav", 700);
        world.WriteWave("Wave/same.wav", 900);
        const std::vector<std::string> chosen = {world.WriteWave("in/same.wav", 900),
                                                 world.WriteWave("in/bell.wav", 1000),
                                                 world.WriteWave("in/taken.wav", 800)};
        world.Port.FileLists.push_back(chosen);
        world.Port.ExpectMessageStarting("1 of the files have a different file", c.answer);
        world.Session.AddVoices();

        EXPECT_TRUE(world.Port.Unscripted.empty());
        EXPECT_EQ(world.BinFileNames(0), c.added);
        EXPECT_EQ(ReadBytes(taken) == ReadBytes(chosen[2]), c.overwritten);
        EXPECT_EQ(world.Port.Summaries.size(), c.answer == ButtonResult::Cancel ? 0u : 1u);
        EXPECT_EQ(world.Session.ArchiveModified(), c.answer != ButtonResult::Cancel);
        if (c.answer == ButtonResult::Cancel) {
            EXPECT_FALSE(fs::exists(files::JoinPath(world.WaveFolder(), "bell.wav")));
        }
    }
}

// A copy that fails part-way is refused with its reason; the files before and after it go in.
TEST(AddVoicesSession, AFailedCopyDoesNotStopTheOthers) {
    SessionWorld world;
    Station(world);
    fs::create_directories(world.Path("Wave/blocked.wav"));
    world.Port.FileLists.push_back({world.WriteWave("in/a.wav", 100),
                                    world.WriteWave("in/blocked.wav", 100),
                                    world.WriteWave("in/c.wav", 100)});
    world.Port.ExpectMessageStarting("1 of the files have a different file", ButtonResult::Yes);
    world.Session.AddVoices();
    EXPECT_EQ(world.BinFileNames(0), (std::vector<std::string>{"open.wav", "a.wav", "c.wav"}));
    ASSERT_EQ(world.Port.Summaries.size(), 1u);
    ASSERT_EQ(world.Port.Summaries[0].Refused.size(), 1u);
    EXPECT_EQ(world.Port.Summaries[0].Refused[0].first, "blocked.wav");
    EXPECT_TRUE(fs::is_directory(world.Path("Wave/blocked.wav")));
}

TEST(AddVoicesSession, NothingToAddChangesNothing) {
    struct Case {
        const char* label;
        int bin;
        std::vector<std::string> paths;
        std::string warningStart;
    };
    const Case cases[] = {
        {"the archive node", -1, {"in"}, "Voices belong to a bin"},
        {"a folder without waves", 0, {"empty"}, "There are no .wav files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        PromptFolder(world);
        fs::create_directories(world.Path("empty"));
        std::vector<std::string> paths;
        for (const std::string& path : c.paths)
            paths.push_back(world.Path(path));
        world.Port.ExpectMessageStarting(c.warningStart);
        world.Session.AddVoicesToBin(c.bin, paths);
        EXPECT_TRUE(world.Port.Unscripted.empty());
        EXPECT_EQ(Doors(world).size(), 1u);
        EXPECT_FALSE(world.Session.ArchiveModified());
        EXPECT_FALSE(world.Session.History().CanUndo());
    }
}

TEST(AddVoicesSession, CancelledChoosersChangeNothing) {
    SessionWorld world;
    Station(world);
    world.Port.FileLists.push_back({});
    world.Session.AddVoices();
    world.Port.Folders.push_back("");
    world.Session.AddVoiceFolder();
    EXPECT_TRUE(world.Port.Messages.empty());
    EXPECT_EQ(Doors(world).size(), 1u);
    EXPECT_FALSE(world.Session.ArchiveModified());
}

// Add Voices is long work twice over: reading the headers, then copying. Cancel in either leaves
// the bin, the history and the wave folder as they were (no copy, no staged file, no folder made
// for the copies) and asks nothing.
TEST(AddVoicesSession, CancelLeavesTheWaveFolderAsItWas) {
    struct Case {
        const char* label;
        std::string cancelAt;
        bool folderMadeForIt = false; // the wave folder does not exist yet
    };
    const Case cases[] = {
        {"reading the headers", "Reading wave headers"},
        {"copying", "Copying waves 2 / 3"},
        {"writing to disk", "Writing the copies to disk"},
        {"copying into a wave folder made for it", "Copying waves 2 / 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        world.Port.FileLists.push_back({world.WriteWave("in/a.wav", 100),
                                        world.WriteWave("in/b.wav", 200),
                                        world.WriteWave("in/c.wav", 300)});
        if (c.folderMadeForIt)
            world.Session.SetWaveFolder(world.Path("Fresh"));
        const std::set<std::string> before = Listing(world.Path("Wave"));
        world.Port.CancelLongWorkAtStep = c.cancelAt;
        world.Session.AddVoices();

        EXPECT_EQ(Listing(world.Path("Wave")), before);
        EXPECT_FALSE(fs::exists(world.Path("Fresh")));
        EXPECT_EQ(Doors(world).size(), 1u);
        EXPECT_FALSE(world.Session.ArchiveModified());
        EXPECT_FALSE(world.Session.History().CanUndo());
        EXPECT_TRUE(world.Port.Summaries.empty());
        EXPECT_TRUE(world.Port.Messages.empty());
    }
}

// Without Cancel the steps tell how far the copying is, and the copies arrive together.
TEST(AddVoicesSession, ReportsEachCopy) {
    SessionWorld world;
    Station(world);
    world.Port.FileLists.push_back(
        {world.WriteWave("in/a.wav", 100), world.WriteWave("in/b.wav", 200)});
    world.Session.AddVoices();
    EXPECT_EQ(world.Port.LongWorkTitles, (std::vector<std::string>{"Add Voices", "Add Voices"}));
    const std::vector<std::string>& steps = world.Port.LongWorkSteps;
    for (const char* step :
         {"Copying waves 0 / 2", "Copying waves 1 / 2", "Writing the copies to disk 2 / 2"})
        EXPECT_NE(std::find(steps.begin(), steps.end(), step), steps.end()) << step;
    EXPECT_EQ(world.BinFileNames(0), (std::vector<std::string>{"open.wav", "a.wav", "b.wav"}));
    EXPECT_EQ(ReadBytes(world.Path("Wave/b.wav")), ReadBytes(world.Path("in/b.wav")));
}

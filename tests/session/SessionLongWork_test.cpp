// Long work over the session: a load or a compile the user cancels leaves the session and the
// files as they were and says nothing; every command is disabled while work runs; finished work
// says what it did; the progress texts.

#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "formats/WorkFile.h"
#include "support/SessionWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>

using namespace orlamo;
using namespace orlamo::test;

namespace {
// The text of the save-archive question, taken from the resource table, so the script expects
// exactly what the session asks.
const std::string ArchivePrompt = ResString(MessageId::SaveArchivePrompt);

// Sorting makes the comparison independent of directory iteration order; the list shows whether
// anything, such as a temporary file, was left beside the target.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Station (bin Doors, one voice) open and changed; Other (bin Bells, two voices) on disk.
std::string StationAndOtherOnDisk(SessionWorld& world) {
    // Station holds one voice in one bin, so a cancelled open must still count 1 voice and name
    // Station.
    world.OpenArchive("Station", {{"Doors", {world.WaveVoice("open.wav", 3000, "Open")}}});
    world.Session.SetArchivePath(world.Path("station.arh"));
    // With a path and the modified flag set, an open that got as far as the prompt would ask to
    // save; a cancelled one must leave both values as set here.
    world.Session.SetArchiveModified(true);
    // Other is built apart from the session and only written to disk, never opened; its two waves
    // of 1000 and 2000 bytes give "2 / 2" in the header reports.
    Library other;
    other.SetArchiveNode("Other");
    other.AddBin("Bells", {world.WaveVoice("ding.wav", 1000), world.WaveVoice("dong.wav", 2000)});
    const std::string path = world.Path("other.arh");
    EXPECT_TRUE(SaveArchive(path, other).Ok);
    return path;
}

// Playlist Door: slots 1, 2 and 5 hold voices whose waves exist.
void Door(SessionWorld& world) {
    // The Doors bin is empty; the three playlist waves hold 1000 + 2000 + 3000 = 6000 bytes, the
    // data the compile test copies.
    world.OpenArchive("Station", {{"Doors", {}}});
    world.OpenPlayList("Door", {{1, world.WaveVoice("a.wav", 1000)},
                                {2, world.WaveVoice("b.wav", 2000)},
                                {5, world.WaveVoice("c.wav", 3000)}});
}
} // namespace

TEST(LongWorkSession, CancelledOpenArchiveLeavesEverythingAsItWas) {
    // Cancel before the first header is read, and at the report of the last one.
    for (const int cancelAfter : {0, 1}) {
        // Tags each failure with the cancel point it happened at.
        SCOPED_TRACE(cancelAfter);
        SessionWorld world;
        const std::string path = StationAndOtherOnDisk(world);
        // The cancel point is set before the command, so the reading that OpenArchive starts is
        // the work that is cancelled.
        world.Port.CancelLongWorkAfter = cancelAfter;
        // The queued path answers the open dialog, so no real dialog is shown.
        world.Port.QueueFile("OpenDialog_Archive", path);
        world.Session.OpenArchive();

        // The save prompt was not even asked: the reading came first and was cancelled.
        EXPECT_TRUE(world.Port.Messages.empty());
        // Exactly one long work ran; the open did not start a second one after the cancel.
        EXPECT_EQ(world.Port.LongWorkTitles, std::vector<std::string>{"Open Archive"});
        EXPECT_EQ(world.Session.TheLibrary().ArchiveName(), "Station");
        EXPECT_EQ(world.Session.TheLibrary().VoiceCount(), 1);
        EXPECT_EQ(world.Session.CurrentArchivePath(), world.Path("station.arh"));
        EXPECT_TRUE(world.Session.ArchiveModified());
        EXPECT_TRUE(world.View.Done.empty());
        // The running flag must be cleared on cancel as well, or every command would stay disabled
        // afterwards.
        EXPECT_FALSE(world.Session.LongWorkRuns());
        // Nothing reached the port that the test had not scripted.
        EXPECT_TRUE(world.Port.Unscripted.empty());
    }
}

TEST(LongWorkSession, OpenArchiveReadsFirstThenAsksThenSaysHowManyVoices) {
    SessionWorld world;
    const std::string path = StationAndOtherOnDisk(world);
    world.Port.ExpectMessage(ArchivePrompt, ButtonResult::No);
    // Takes the path directly, so no open dialog is queued.
    EXPECT_TRUE(world.Session.OpenArchiveFile(path));
    EXPECT_TRUE(world.Port.ScriptUsedUp());
    EXPECT_EQ(world.Session.TheLibrary().ArchiveName(), "Other");
    EXPECT_EQ(world.Port.LongWorkSteps.back(), "Reading wave headers 2 / 2");
    ASSERT_EQ(world.View.Done.size(), 1u);
    // The elapsed time varies, so only the start and end are checked; the streamed text shows the
    // actual message on failure.
    EXPECT_TRUE(world.View.Done[0].starts_with("Opened 2 voices in ")) << world.View.Done[0];
    EXPECT_TRUE(world.View.Done[0].ends_with(" s"));

    // Saving the open archive over the very file chosen: what is used is what the save wrote.
    world.Session.TheLibrary().AddBin("Chimes");
    world.Session.SetArchiveModified(true);
    world.Port.ExpectMessage(ArchivePrompt, ButtonResult::Yes);
    EXPECT_TRUE(world.Session.OpenArchiveFile(path));
    // Two bins, Bells and Chimes, where the file held one before the save.
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 2);
    // The library now matches the file just read, so nothing is marked changed.
    EXPECT_FALSE(world.Session.ArchiveModified());
}

TEST(LongWorkSession, CancelledOpenPlayListKeepsTheOpenOne) {
    SessionWorld world;
    Door(world);
    // Marked changed so that a finished open would ask the save question; the cancelled one must
    // not.
    world.Session.SetPlayListModified(true);
    const std::string path = world.Path("other.pla");
    // One default slot per playlist slot; only index 0, slot 1, gets a voice, so the file holds
    // one voice.
    std::vector<WAVE_DPTR> slots(PlayListSlots);
    slots[0] = world.WaveVoice("x.wav", 500);
    ASSERT_TRUE(WritePlayListFile(path, "Other", slots).Ok);

    // The port cancels at this point of the read.
    world.Port.CancelLongWorkAfter = 1;
    EXPECT_FALSE(world.Session.OpenPlayListFile(path));
    EXPECT_TRUE(world.Port.Messages.empty());
    EXPECT_EQ(world.Session.ThePlayList()->Name, "Door");
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{1, 2, 5}));
    EXPECT_TRUE(world.Session.PlayListModified());
    EXPECT_TRUE(world.View.Done.empty());

    // Clearing the optional lets the second open run to the end.
    world.Port.CancelLongWorkAfter.reset();
    // Now the question is asked; No drops Door's change.
    world.Port.ExpectMessage(ResString(MessageId::SavePlayListPrompt), ButtonResult::No);
    EXPECT_TRUE(world.Session.OpenPlayListFile(path));
    // Only slot 1, the one slot the file filled.
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{1});
    ASSERT_EQ(world.View.Done.size(), 1u);
    // Singular "voice" for a count of 1.
    EXPECT_TRUE(world.View.Done[0].starts_with("Opened 1 voice in ")) << world.View.Done[0];
}

// Cancelled while checking, between copies and after the last copy, before the file replaces the
// old one: the old file keeps its bytes, no temporary file stays, nothing is said.
TEST(LongWorkSession, CancelledCompileLeavesTheOldFile) {
    for (const int cancelAfter : {0, 1, 2, 4}) {
        SCOPED_TRACE(cancelAfter);
        SessionWorld world;
        Door(world);
        // A folder of its own, so FolderEntries sees only the target and whatever the compile
        // left.
        std::filesystem::create_directory(world.Path("out"));
        const std::string target = world.Path("out/door.wrk");
        // Known old bytes to compare with after each cancel.
        std::ofstream(target, std::ios::binary) << "the old work file";
        // The compile writes DataOffset into the slots (see the offset check in the next test); a
        // cancelled one must leave every offset as copied here.
        const std::vector<WAVE_DPTR> slotsBefore = world.Session.ThePlayList()->AllSlots();

        world.Port.QueueFile("SaveDialog", target);
        // The target exists, so the cover question comes first; Yes lets the work begin and reach
        // each cancel point.
        world.Port.ExpectMessage(ResString(MessageId::CoverFile), ButtonResult::Yes);
        world.Port.CancelLongWorkAfter = cancelAfter;
        world.Session.CompileToWrkFile();

        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_EQ(world.Port.Messages.size(), 1u); // the cover question alone
        EXPECT_EQ(ReadBytes(target), "the old work file");
        // Any temporary file left by the cancel would show up here as a second name.
        EXPECT_EQ(FolderEntries(world.Path("out")), std::vector<std::string>{"door.wrk"});
        EXPECT_TRUE(world.View.Done.empty());
        // Slot is numbered from 1 and AllSlots from 0, hence n - 1.
        for (int n = 1; n <= PlayListSlots; ++n)
            EXPECT_EQ(world.Session.ThePlayList()->Slot(n).DataOffset,
                      slotsBefore[static_cast<std::size_t>(n - 1)].DataOffset);
    }
}

TEST(LongWorkSession, CompileReportsEachStepAndSaysWhatItWrote) {
    SessionWorld world;
    Door(world);
    const std::string target = world.Path("door.wrk");
    world.Port.QueueFile("SaveDialog", target);
    world.Session.CompileToWrkFile();
    // A slow machine may add earlier reports of the check; these end the list.
    const std::vector<std::string> last = {"Checking slot 3 / 3", "Copying slot 1 / 5",
                                           "Copying slot 2 / 5", "Copying slot 5 / 5"};
    const std::vector<std::string>& steps = world.Port.LongWorkSteps;
    // Guards the end() - 4 below from reaching before the start.
    ASSERT_GE(steps.size(), last.size());
    EXPECT_EQ(std::vector<std::string>(steps.end() - 4, steps.end()), last);
    // 12 + 8 × 5 + 6000 = 6,052; 5 is the highest occupied slot and 6000 the three waves' bytes,
    // the figure the done text prints with a separator.
    const std::uint64_t size = 12 + 8 * 5 + 6000;
    EXPECT_EQ(std::filesystem::file_size(target), size);
    EXPECT_EQ(world.View.Done,
              std::vector<std::string>{"Compiled 3 slots, 6,052 bytes, to " + target});
    // Slot 5's data follows the first 52 bytes and slots 1 and 2 (1000 + 2000): 52 + 3000 = 3052.
    EXPECT_EQ(world.Session.ThePlayList()->Slot(5).DataOffset, 12u + 40u + 3000u);
}

TEST(LongWorkSession, CancelledCheckShowsNoReport) {
    SessionWorld world;
    Door(world);
    // Cancelled at once, the check shows no report for the playlist.
    world.Port.CancelLongWorkAfter = 0;
    world.Session.CheckPlayList();
    EXPECT_TRUE(world.Port.ReportsShown.empty());
    world.Port.CancelLongWorkAfter.reset();
    world.Session.CheckPlayList();
    EXPECT_EQ(world.Port.ReportsShown, std::vector<std::string>{"Door"});
}

TEST(LongWorkSession, NoCommandAndNoCloseWhileWorkRuns) {
    SessionWorld world;
    Door(world);
    int looked = 0;
    // The port calls this while a long work runs, once per work, so looked counts the works seen.
    world.Port.WhileWorking = [&] {
        ++looked;
        const CommandState state = world.Session.CurrentCommandState(false);
        // Walks every command id from 0 up to CommandCount; the streamed id names any that is
        // enabled.
        for (std::size_t id = 0; id < CommandCount; ++id)
            EXPECT_FALSE(CommandEnabled(static_cast<CommandId>(id), state)) << id;
        // False means the window refuses to close while work runs.
        EXPECT_FALSE(world.Session.FormCloseQuery());
    };
    world.Session.CheckPlayList();
    world.Port.QueueFile("SaveDialog", world.Path("door.wrk"));
    world.Session.CompileToWrkFile();
    // One call each from the check and the compile.
    EXPECT_EQ(looked, 2);
    // Afterwards the rules decide again.
    EXPECT_TRUE(
        CommandEnabled(CommandId::ActFile_SaveToWrkFile, world.Session.CurrentCommandState(false)));
    EXPECT_TRUE(world.Session.FormCloseQuery());
}

// Counts get a comma every three digits (999 has none); with a total of 0 only the label is
// printed.
TEST(LongWorkSession, StepTexts) {
    const struct {
        WorkStep step;
        const char* text;
    } cases[] = {
        {{"Reading wave headers", 12000, 50000}, "Reading wave headers 12,000 / 50,000"},
        {{"Copying slot", 7, 245}, "Copying slot 7 / 245"},
        {{"Reading wave headers", 999, 1000}, "Reading wave headers 999 / 1,000"},
        {{"Reading wave headers", 1234567, 100000000},
         "Reading wave headers 1,234,567 / 100,000,000"},
        {{"Writing the slot map", 0, 0}, "Writing the slot map"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WorkStepText(c.step), c.text);
}

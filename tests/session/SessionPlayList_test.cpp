// The playlist commands over the session: Move Wave To and Add To PlayList with their runs of
// slots, the save prompt, Create and Open, and the check of missing waves at every refresh.

#include "formats/PlayListFile.h"
#include "session/FileSystem.h"
#include "support/SessionWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
// The save-playlist question as the session asks it.
const std::string PlayListPrompt = ResString(MessageId::SavePlayListPrompt);

// Archive Station, bin Doors with voices a.wav to e.wav (1000 to 5000 bytes).
void Station(SessionWorld& world) {
    std::vector<WAVE_DPTR> voices;
    // Builds a.wav to e.wav with 1000 × (i + 1) bytes, so e.wav has 5000.
    for (int i = 0; i < 5; ++i)
        voices.push_back(world.WaveVoice(std::string(1, static_cast<char>('a' + i)) + ".wav",
                                         1000u * static_cast<std::uint32_t>(i + 1)));
    world.OpenArchive("Station", {{"Doors", voices}});
}

// Returns a reference into the library's first bin, so later reads see changes a command made,
// such as InPlayList.
const WAVE_DPTR& Voice(SessionWorld& world, int index) {
    return world.Session.TheLibrary().BinAt(0).Voices[static_cast<std::size_t>(index)];
}

// Slot numbers are 1-based here.
std::string FileAt(SessionWorld& world, int slot) {
    return world.Session.ThePlayList()->Slot(slot).FileName;
}
} // namespace

TEST(PlayListSession, MoveWaveTo) {
    struct Case {
        const char* label;
        std::vector<int> occupied; // slots holding a.wav, b.wav, ... in order
        std::vector<int> selected; // slots
        int target;
        std::vector<std::pair<int, std::string>> after; // every occupied slot afterwards
        bool modified;
        bool refused;
    };
    // Two rows from 3 and 7 land in consecutive slots 10 and 11; from 245, a run of two rows needs
    // one slot past 245, so the whole move is refused with one message and nothing changes.
    const Case cases[] = {
        {"two rows to 10", {3, 7}, {3, 7}, 10, {{10, "a.wav"}, {11, "b.wav"}}, true, false},
        // Row 2's voice replaces slot 5's, which leaves; the walk then moves it on to 6.
        {"onto a selected slot", {2, 5}, {2, 5}, 5, {{6, "a.wav"}}, true, false},
        {"onto itself", {5}, {5}, 5, {{5, "a.wav"}}, false, false},
        {"overwrites", {1, 9}, {1}, 9, {{9, "a.wav"}}, true, false},
        {"the rows after a stop stay",
         {1, 4, 8},
         {1, 4, 8},
         3,
         {{3, "a.wav"}, {4, "b.wav"}, {8, "c.wav"}},
         true,
         false},
        {"past the last slot", {1, 2}, {1, 2}, 245, {{1, "a.wav"}, {2, "b.wav"}}, false, true},
        {"an empty row moves too", {2}, {1, 2}, 100, {{101, "a.wav"}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        std::vector<std::pair<int, WAVE_DPTR>> occupied;
        for (std::size_t i = 0; i < c.occupied.size(); ++i)
            occupied.emplace_back(c.occupied[i], Voice(world, static_cast<int>(i)));
        world.OpenPlayList("Door", occupied);
        for (const int slot : c.selected)
            world.View.PlayListSelection.push_back(slot - 1);
        // Answers the slot prompt that MoveWaveTo asks.
        world.Port.SlotNumbers.push_back(c.target);
        world.Session.MoveWaveTo();

        std::vector<std::pair<int, std::string>> after;
        for (const int slot : world.OccupiedSlots())
            after.emplace_back(slot, FileAt(world, slot));
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(world.Session.PlayListModified(), c.modified);
        // A refusal shows exactly one message box; a move shows none.
        EXPECT_EQ(world.Port.Messages.size(), c.refused ? 1u : 0u);
        // A moved voice carries every field and its new number; a refresh follows each move.
        for (const auto& [slot, file] : after)
            EXPECT_EQ(world.Session.ThePlayList()->Slot(slot).SlotNumber, slot);
        EXPECT_EQ(world.Session.Pane().TotalWaveText,
                  "Total Wave = " + std::to_string(after.size()));
    }
}

TEST(PlayListSession, MoveWaveToKeepsEveryFieldOfTheSlot) {
    SessionWorld world;
    Station(world);
    // Every field is set away from the bin voice's values, so the whole-struct comparison below
    // catches any field the move loses.
    WAVE_DPTR placed = Voice(world, 1);
    placed.VoiceName = "Bee";
    placed.Descripition = "second";
    placed.PlayTime = "0.05";
    placed.InPlayList = 1;
    placed.SourceBin = 0;
    placed.SourceIndex = 1;
    world.OpenPlayList("Door", {{4, placed}});
    // Row 3 is slot 4.
    world.View.PlayListSelection = {3};
    world.Port.SlotNumbers.push_back(20);
    world.Session.MoveWaveTo();
    WAVE_DPTR expected = placed;
    expected.SlotNumber = 20;
    // Equal to the placed voice in every field except the new slot number.
    EXPECT_EQ(world.Session.ThePlayList()->Slot(20), expected);
    WAVE_DPTR emptied = MakeEmptySlot(4);
    emptied.FormatCode = placed.FormatCode; // an emptied slot keeps its number and format
    EXPECT_EQ(world.Session.ThePlayList()->Slot(4), emptied);
    // The moved row is no longer selected.
    EXPECT_TRUE(world.View.PlayListSelection.empty());
}

TEST(PlayListSession, AddToPlayList) {
    struct Case {
        const char* label;
        std::vector<int> rows; // selected voices of the bin
        int first;
        std::vector<int> filled;
        int nextSlot; // afterwards
        bool refused;
    };
    // NextSlot becomes one past the first slot filled, not past the run: 10 gives 11 and 240 gives
    // 241; from 244, three rows need 246, so the run is refused and NextSlot stays 1.
    const Case cases[] = {
        {"three from 10", {0, 2, 4}, 10, {10, 11, 12}, 11, false},
        {"three from 240", {0, 1, 2}, 240, {240, 241, 242}, 241, false},
        {"three from 244", {0, 1, 2}, 244, {}, 1, true},
        {"one into an occupied slot", {3}, 7, {7}, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        world.OpenPlayList("Door", {{7, Voice(world, 0)}});
        world.ClickLibraryNode(1);
        // The rows index the voices of bin 0, Doors.
        world.View.BinSelection = c.rows;
        world.Port.SlotNumbers.push_back(c.first);
        world.Session.AddToPlayList();

        // The slot prompt was offered NextSlot, still 1, as its proposal.
        EXPECT_EQ(world.Port.SlotNumbersProposed, std::vector<std::optional<int>>{1});
        EXPECT_EQ(world.Port.Messages.size(), c.refused ? 1u : 0u);
        EXPECT_EQ(world.Session.ThePlayList()->NextSlot, c.nextSlot);
        EXPECT_EQ(world.Session.PlayListModified(), !c.refused);
        for (std::size_t i = 0; i < c.filled.size(); ++i) {
            const WAVE_DPTR& slot = world.Session.ThePlayList()->Slot(c.filled[i]);
            // The filled slots take the selected rows in order.
            EXPECT_EQ(slot.FileName, Voice(world, c.rows[i]).FileName);
            EXPECT_EQ(slot.SourceBin, 0);
            EXPECT_EQ(slot.SourceIndex, c.rows[i]);
            EXPECT_EQ(slot.InPlayList, 1);
            EXPECT_EQ(slot.SlotNumber, c.filled[i]);
            // The refresh marks the voice in the bin view.
            EXPECT_TRUE(world.Session.Pane().Markers[static_cast<std::size_t>(c.rows[i])]);
        }
    }
}

TEST(PlayListSession, AddToPlayListReplacingAVoiceUnmarksItsBinVoice) {
    SessionWorld world;
    Station(world);
    world.OpenPlayList("Door", {});
    world.ClickLibraryNode(1);
    world.View.BinSelection = {0};
    // a.wav goes to slot 5 first.
    world.Port.SlotNumbers.push_back(5);
    world.Session.AddToPlayList();
    ASSERT_EQ(Voice(world, 0).InPlayList, 1);
    world.View.BinSelection = {1};
    world.Port.SlotNumbers.push_back(5);
    // b.wav into the same slot replaces a.wav, which loses its playlist mark.
    world.Session.AddToPlayList();
    EXPECT_EQ(Voice(world, 0).InPlayList, 0);
    EXPECT_EQ(Voice(world, 1).InPlayList, 1);
    EXPECT_EQ(world.Session.Pane().Markers, (std::vector<bool>{false, true, false, false, false}));
    // Only b.wav's 2000 bytes remain; a.wav's 1000 left with it.
    EXPECT_EQ(world.Session.ThePlayList()->TotalSize(), 2000);
}

TEST(PlayListSession, SavePrompt) {
    struct Case {
        const char* label;
        bool modified;
        // 0 means no question is expected.
        int answer;
        bool hasFile;
        // mayGoOn is what QuerySavePlayList returns; closed means no playlist is open afterwards.
        bool mayGoOn;
        bool closed;
    };
    const Case cases[] = {
        {"nothing to save", false, 0, false, true, true},
        {"Cancel", true, ButtonResult::Cancel, true, false, false},
        {"No", true, ButtonResult::No, true, true, true},
        {"Yes with a file", true, ButtonResult::Yes, true, true, true},
        {"Yes, chooser cancelled", true, ButtonResult::Yes, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        world.OpenPlayList("Door", {{3, Voice(world, 2)}});
        const std::string path = world.Path("door.pla");
        if (c.hasFile)
            world.Session.SetCurrentPlayListPath(path);
        world.Session.SetPlayListModified(c.modified);
        if (c.answer)
            world.Port.ExpectMessage(PlayListPrompt, c.answer);
        if (!c.hasFile && c.answer == ButtonResult::Yes)
            world.Port.QueueFile("SaveDialogPlay", "");
        EXPECT_EQ(world.Session.QuerySavePlayList(), c.mayGoOn);
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        // A closed playlist leaves the optional empty.
        EXPECT_EQ(world.Session.ThePlayList().has_value(), !c.closed);
        EXPECT_EQ(world.Session.PlayListModified(), c.modified && !c.closed);
        // A file is written only when Yes meets a known path.
        EXPECT_EQ(files::IsFile(path), c.answer == ButtonResult::Yes && c.hasFile);
        if (c.closed) {
            // The path stays, the totals read 0, the view is disabled.
            EXPECT_EQ(world.Session.CurrentPlayListPath(), c.hasFile ? path : "");
            EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 0");
            EXPECT_FALSE(world.Session.Pane().PlayListViewEnabled);
        }
    }
}

TEST(PlayListSession, CreateAfterANoClosesTheOldAndCancelLeavesNone) {
    SessionWorld world;
    Station(world);
    world.OpenPlayList("Door", {{3, Voice(world, 2)}});
    world.Session.SetPlayListModified(true);
    world.Port.ExpectMessage(PlayListPrompt, ButtonResult::No);
    // A cancelled name prompt; the old playlist is already closed by the No, so none is open.
    world.Port.PlayListNames.push_back(std::nullopt);
    world.Session.CreatePlayList();
    EXPECT_FALSE(world.Session.ThePlayList());

    // No playlist is open now, so no save question comes before the name prompt.
    world.Port.PlayListNames.push_back(std::string("Hall"));
    world.Session.CreatePlayList();
    ASSERT_TRUE(world.Session.ThePlayList());
    EXPECT_EQ(world.Session.ThePlayList()->Name, "Hall");
    EXPECT_EQ(world.Session.ThePlayList()->NextSlot, 1);
    EXPECT_EQ(world.Session.Pane().HeaderText, "Play List Name = Hall");
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::PlayList);
    EXPECT_FALSE(world.Session.BinViewActive());
    // A new, empty playlist is not a change.
    EXPECT_FALSE(world.Session.PlayListModified());
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

// Open reads the file first: a file it cannot find leaves the open playlist as it is. The slot
// Add To PlayList proposes stays what it was.
TEST(PlayListSession, OpenKeepsNextSlotAndRefusesAMissingFile) {
    SessionWorld world;
    Station(world);
    world.OpenPlayList("Door", {{3, Voice(world, 2)}});
    // Set away from 1 to show that Open leaves it as it was.
    world.Session.ThePlayList()->NextSlot = 17;
    const std::string path = world.Path("door.pla");
    ASSERT_TRUE(WritePlayListFile(path, "Door", world.Session.ThePlayList()->AllSlots()).Ok);

    // The missing file is reported and the open refuses.
    world.Port.ExpectMessage(ResString(MessageId::NotFoundFile));
    EXPECT_FALSE(world.Session.OpenPlayListFile(world.Path("gone.pla")));
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{3});

    EXPECT_TRUE(world.Session.OpenPlayListFile(path));
    EXPECT_EQ(world.Session.ThePlayList()->NextSlot, 17);
    EXPECT_EQ(world.Session.CurrentPlayListPath(), path);
    // The header shows "door", the file name without its extension, not "Door" written inside the
    // file.
    EXPECT_EQ(world.Session.Pane().HeaderText, "Play List Name = door");
    EXPECT_TRUE(world.Port.ScriptUsedUp());
}

// Every refresh reports each slot whose wave is missing or refused, in slot order, and empties
// it without marking the playlist changed.
TEST(PlayListSession, RefreshReportsAndEmptiesSlotsWithoutAWave) {
    SessionWorld world;
    Station(world);
    // Three broken voices: lost.wav does not exist, folder.wav is a directory and text.wav holds
    // bytes that are not a wave.
    WAVE_DPTR lost = Voice(world, 0);
    lost.FileName = "lost.wav";
    lost.FullPath = world.Path("Wave/lost.wav");
    WAVE_DPTR folder = Voice(world, 1);
    folder.FileName = "folder.wav";
    folder.FullPath = world.Path("Wave/folder.wav");
    std::filesystem::create_directories(folder.FullPath);
    WAVE_DPTR refused = Voice(world, 2);
    refused.FileName = "text.wav";
    refused.FullPath = world.Path("Wave/text.wav");
    WriteBytes(refused.FullPath, "not a wave");
    // Expected in slot order: folder.wav in slot 4 before lost.wav in slot 9.
    world.Port.ExpectMessage("Not Found folder.wav");
    world.Port.ExpectMessage("Not Found lost.wav");
    // Opening the playlist runs the refresh that checks every slot.
    world.OpenPlayList("Door", {{4, folder}, {6, Voice(world, 3)}, {9, lost}, {12, refused}});

    ASSERT_EQ(world.Port.Messages.size(), 3u);
    // The third message, for slot 12, starts with the refused file's name.
    EXPECT_EQ(world.Port.Messages[2].Text.rfind("text.wav: ", 0), 0u);
    EXPECT_EQ(world.Port.Messages[2].Caption, "ERROR");
    // Only d.wav in slot 6 survives.
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{6});
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 1");
    EXPECT_FALSE(world.Session.PlayListModified());
}

TEST(PlayListSession, ListViewClickSetsNextSlotOnceThePlayListIsActive) {
    SessionWorld world;
    Station(world);
    world.OpenPlayList("Door", {});
    world.View.PlayListSelection = {16};
    world.Session.LView_PLClick(); // the node has not been clicked yet
    // Without the node selected, the click leaves NextSlot alone.
    EXPECT_EQ(world.Session.ThePlayList()->NextSlot, 1);
    // With the playlist node selected, clicking row 16 sets NextSlot to 17.
    world.View.PlayListSelected = true;
    world.View.PlayListSelection = {16};
    world.Session.LView_PLClick();
    EXPECT_EQ(world.Session.ThePlayList()->NextSlot, 17);
    // While the bin view is active, the click leaves NextSlot as it was and clears the bin view
    // flag.
    world.Session.SetBinViewActive(true);
    world.View.PlayListSelection = {29};
    world.Session.LView_PLClick();
    EXPECT_EQ(world.Session.ThePlayList()->NextSlot, 17);
    EXPECT_FALSE(world.Session.BinViewActive());
}

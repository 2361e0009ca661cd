// How the list popup judges the selection and what the row commands may then do: Add To PlayList
// and Move Wave To take one or more rows led by a voice, Edit Voice, Del Voice and Play Wave one
// row.

#include "support/SessionWorld.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
// Archive Station, bin Doors with a.wav to d.wav; playlist Door with a.wav in slot 2 and b.wav in
// slot 5.
void Station(SessionWorld& world) {
    std::vector<WAVE_DPTR> voices;
    for (const char* name : {"a.wav", "b.wav", "c.wav", "d.wav"})
        voices.push_back(world.WaveVoice(name, 1000));
    world.OpenArchive("Station", {{"Doors", voices}});
    const std::vector<WAVE_DPTR>& doors = world.Session.TheLibrary().BinAt(0).Voices;
    world.OpenPlayList("Door", {{2, doors[0]}, {5, doors[1]}});
}

constexpr CommandId RowCommands[] = {CommandId::ActVoice_EditVoice, CommandId::ActVoice_DelVoice,
                                     CommandId::ActTool_PlayWav, CommandId::ActVoice_AddToPlayList,
                                     CommandId::ActPL_MoveWaveTo};
} // namespace

TEST(SelectionSession, PopupEnablesTheRowCommands) {
    struct Case {
        const char* label;
        bool onBin;
        std::vector<int> rows;
        // Edit Voice, Del Voice, Play Wave, Add To PlayList, Move Wave To
        std::vector<bool> enabled;
    };
    const Case cases[] = {
        {"one bin row", true, {1}, {true, true, true, true, false}},
        {"three bin rows", true, {0, 2, 3}, {false, false, false, true, false}},
        {"no bin row", true, {}, {false, false, false, false, false}},
        {"one occupied slot", false, {1}, {true, true, true, false, true}},
        {"two occupied slots", false, {1, 4}, {false, false, false, false, true}},
        {"occupied slot first, then an empty one",
         false,
         {1, 2},
         {false, false, false, false, true}},
        {"empty slot first, then an occupied one",
         false,
         {0, 1},
         {false, false, false, false, false}},
        {"no slot", false, {}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        if (c.onBin) {
            world.ClickLibraryNode(1);
            world.View.BinSelection = c.rows;
        } else {
            world.View.PlayListSelection = c.rows;
        }
        world.Session.ElPMenu_SGPopup();
        const CommandState state = world.Session.CurrentCommandState(false);
        std::vector<bool> enabled;
        for (const CommandId id : RowCommands)
            enabled.push_back(CommandEnabled(id, state));
        EXPECT_EQ(enabled, c.enabled);
    }
}

// Play Wave on an empty slot turns off every row command until the popup judges again.
TEST(SelectionSession, PlayWaveOnAnEmptySlotTurnsTheRowCommandsOff) {
    SessionWorld world;
    Station(world);
    world.View.PlayListSelection = {1};
    world.Session.ElPMenu_SGPopup();
    ASSERT_TRUE(
        CommandEnabled(CommandId::ActPL_MoveWaveTo, world.Session.CurrentCommandState(false)));
    world.View.PlayListSelection = {0};
    world.Session.PlayWave();
    for (const CommandId id : RowCommands)
        EXPECT_FALSE(CommandEnabled(id, world.Session.CurrentCommandState(false)));
}

// Several rows placed or moved from the popup land in consecutive slots in row order, and one
// Undo takes the whole command back.
TEST(SelectionSession, SeveralRowsAreOneStep) {
    SessionWorld world;
    Station(world);
    world.ClickLibraryNode(1);
    world.View.BinSelection = {0, 2, 3};
    world.Session.ElPMenu_SGPopup();
    ASSERT_TRUE(CommandEnabled(CommandId::ActVoice_AddToPlayList,
                               world.Session.CurrentCommandState(false)));
    world.Port.SlotNumbers.push_back(10);
    world.Session.AddToPlayList();
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5, 10, 11, 12}));
    EXPECT_EQ(world.Session.ThePlayList()->Slot(11).FileName, "c.wav");
    EXPECT_EQ(world.Session.UndoText(), "Undo Add To PlayList 10");

    world.Session.ElTree_PlayListClick();
    world.View.PlayListSelection = {9, 10, 11};
    world.Session.ElPMenu_SGPopup();
    ASSERT_TRUE(
        CommandEnabled(CommandId::ActPL_MoveWaveTo, world.Session.CurrentCommandState(false)));
    world.Port.SlotNumbers.push_back(20);
    world.Session.MoveWaveTo();
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5, 20, 21, 22}));
    EXPECT_EQ(world.Session.ThePlayList()->Slot(22).FileName, "d.wav");

    world.Session.Undo();
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5, 10, 11, 12}));
    world.Session.Undo();
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5}));
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

// Drops on the playlist view do what Add To PlayList and Move Wave To do from the dropped-on slot,
// without asking for it, and leave the playlist view on screen.
TEST(SelectionSession, DropsPlaceAndMoveFromTheSlotDroppedOn) {
    SessionWorld world;
    Station(world);
    world.Session.DropVoicesOnSlot(0, {3, 0, 2}, 10);
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5, 10, 11, 12}));
    EXPECT_EQ(world.Session.ThePlayList()->Slot(10).FileName, "a.wav");
    EXPECT_EQ(world.Session.ThePlayList()->Slot(12).FileName, "d.wav");
    EXPECT_EQ(world.Session.ThePlayList()->NextSlot, 11);
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::PlayList);
    EXPECT_TRUE(world.Session.PlayListModified());

    world.Session.DropSlotsOnSlot({11, 10}, 20);
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5, 12, 20, 21}));
    EXPECT_EQ(world.Session.ThePlayList()->Slot(20).FileName, "a.wav");
    EXPECT_EQ(world.Session.UndoText(), "Undo Move Wave To 20");

    // A run past the last slot is refused whole.
    world.Port.ExpectMessageStarting("");
    world.Session.DropVoicesOnSlot(0, {0, 1, 2}, 244);
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5, 12, 20, 21}));
    EXPECT_TRUE(world.Port.Unscripted.empty());

    world.Session.Undo();
    world.Session.Undo();
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 5}));
}

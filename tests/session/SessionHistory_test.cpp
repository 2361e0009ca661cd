// Undo and Redo over the session: every edit taken back gives the library and playlist as they
// were and made again gives them as the edit left them; a random mix of edits undone to the
// start gives the start; the indicators follow the places the files were saved.

#include "support/SessionWorld.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

using namespace orlamo;
using namespace orlamo::test;

namespace {
// Everything an edit may change, field by field.
struct Snapshot {
    bool HasArchive = false;
    std::string ArchiveName;
    std::vector<std::string> BinNames;
    // BinVoices runs in step with BinNames: entry b holds the voices of the bin named BinNames[b],
    // which PrintTo relies on when it indexes both with the same b.
    std::vector<std::vector<WAVE_DPTR>> BinVoices;
    bool HasPlayList = false;
    std::string PlayListName;
    int NextSlot = 0;
    // Every slot of the playlist is kept, empty ones included; PrintTo treats a slot with an empty
    // FileName as empty and leaves it out.
    std::vector<WAVE_DPTR> Slots;
    int UsedSlots = 0;
    std::int64_t TotalSize = 0;
    bool ArchiveModified = false;
    bool PlayListModified = false;
    // The defaulted comparison checks every field in turn, so a difference in a modified flag
    // alone makes two snapshots unequal.
    bool operator==(const Snapshot&) const = default;
};

// A readable account for failures: bins with their voices, occupied slots, names and flags.
void PrintTo(const Snapshot& shot, std::ostream* out) {
    *out << shot.ArchiveName << " {";
    // Indexes BinVoices with the bin's position, which is safe only because Take pushes a name and
    // its voices together.
    for (std::size_t b = 0; b < shot.BinNames.size(); ++b) {
        *out << " " << shot.BinNames[b] << "(";
        for (const WAVE_DPTR& voice : shot.BinVoices[b])
            *out << " " << voice.FileName << "/" << voice.VoiceName << "/"
                 << static_cast<int>(voice.InPlayList);
        *out << " )";
    }
    *out << " } " << shot.PlayListName << " next " << shot.NextSlot << " [";
    for (const WAVE_DPTR& slot : shot.Slots)
        if (!slot.FileName.empty())
            *out << " " << slot.SlotNumber << ":" << slot.FileName << "/" << slot.VoiceName;
    *out << " ] modified " << shot.ArchiveModified << shot.PlayListModified;
}

// Reads the library, then the playlist only when one is open; without one the playlist fields keep
// their defaults, so two states without a playlist compare equal on them.
Snapshot Take(const EditorSession& session) {
    Snapshot shot;
    const Library& library = session.TheLibrary();
    shot.HasArchive = library.HasArchive();
    shot.ArchiveName = library.ArchiveName();
    for (const Bin& bin : library.AllBins()) {
        shot.BinNames.push_back(bin.Name);
        shot.BinVoices.push_back(bin.Voices);
    }
    if (const std::optional<PlayList>& list = session.ThePlayList()) {
        shot.HasPlayList = true;
        shot.PlayListName = list->Name;
        shot.NextSlot = list->NextSlot;
        // The slots are copied into the snapshot, so later edits to the session cannot change a
        // snapshot already taken.
        shot.Slots = list->AllSlots();
        shot.UsedSlots = list->UsedSlotCount();
        shot.TotalSize = list->TotalSize();
    }
    shot.ArchiveModified = session.ArchiveModified();
    shot.PlayListModified = session.PlayListModified();
    return shot;
}

// Archive Station: bin Doors (open.wav, shut.wav), bin Alarms (bell.wav); playlist Door with
// open.wav in slot 1 and bell.wav in slot 2, placed from their bins. Nothing is modified.
void Station(SessionWorld& world) {
    WAVE_DPTR open = world.WaveVoice("open.wav", 1200, "Open");
    WAVE_DPTR shut = world.WaveVoice("shut.wav", 3400, "Shut");
    WAVE_DPTR bell = world.WaveVoice("bell.wav", 5600, "Bell");
    // The marks are set before the archive opens, so the bin voices of open.wav and bell.wav
    // already carry the in-playlist mark that matches the slots; shut.wav has none.
    open.InPlayList = 1;
    bell.InPlayList = 1;
    world.OpenArchive("Station", {{"Doors", {open, shut}}, {"Alarms", {bell}}});
    // Each slot copy points back to the voice it came from: open.wav is bin 0 index 0, and
    // bell.wav is bin 1 index 0.
    WAVE_DPTR slot1 = open;
    slot1.SourceBin = 0;
    slot1.SourceIndex = 0;
    WAVE_DPTR slot2 = bell;
    slot2.SourceBin = 1;
    slot2.SourceIndex = 0;
    world.OpenPlayList("Door", {{1, slot1}, {2, slot2}});
}

// Shows the playlist and then sets the selected rows last. Rows are zero-based, so row 0 is slot
// 1; the random test turns a slot number into a row by subtracting 1.
void ShowPlayList(SessionWorld& world, const std::vector<int>& rows) {
    world.View.PlayListSelected = true;
    world.Session.ElTree_PlayListClick();
    world.View.PlayListSelection = rows;
}

void ShowBin(SessionWorld& world, int bin, const std::vector<int>& rows) {
    // Library node 0 is the archive itself (Create Bin clicks it), so bin b sits at node b + 1;
    // for example bin 0, Doors, is node 1.
    world.ClickLibraryNode(bin + 1);
    world.View.BinSelection = rows;
}
} // namespace

TEST(HistorySession, EveryEditUndoneAndRedone) {
    // Each case pairs an edit, run on a fresh Station world, with the undo text that edit must
    // record.
    struct Case {
        const char* label;
        std::function<void(SessionWorld&)> edit;
        std::string undoText;
    };
    const Case cases[] = {
        {"Create Bin",
         [](SessionWorld& w) {
             w.ClickLibraryNode(0);
             w.Port.BinNames.push_back("Gates");
             w.Session.CreateBin();
         },
         "Undo Create Bin Gates"},
        {"ReName bin",
         [](SessionWorld& w) {
             ShowBin(w, 0, {});
             w.Port.NewNames.push_back("Gates");
             w.Session.RenameBin();
         },
         "Undo ReName Doors"},
        {"Del Bin",
         [](SessionWorld& w) {
             ShowBin(w, 0, {});
             w.Session.DelBin();
         },
         "Undo Del Bin Doors"},
        {"Add Voice",
         [](SessionWorld& w) {
             ShowBin(w, 1, {});
             w.Port.Voices.push_back(
                 VoiceEntry{w.WriteWave("in/siren.wav", 900), "Siren", "loud", false});
             w.Session.AddVoice();
         },
         "Undo Add Voice siren.wav"},
        {"Edit Voice in a bin",
         [](SessionWorld& w) {
             ShowBin(w, 0, {1});
             w.Port.Voices.push_back(VoiceEntry{"/elsewhere/shut.wav", "Closed", "door", false});
             w.Session.EditVoice();
         },
         "Undo Edit Voice shut.wav"},
        {"Edit Voice in a slot",
         [](SessionWorld& w) {
             ShowPlayList(w, {0});
             w.Port.Voices.push_back(VoiceEntry{"/elsewhere/open.wav", "Opening", "", false});
             w.Session.EditVoice();
         },
         "Undo Edit Voice open.wav"},
        {"Del Voice in a bin",
         [](SessionWorld& w) {
             ShowBin(w, 0, {0});
             w.Session.DelVoice();
         },
         "Undo Del Voice open.wav"},
        {"Del Voice on slots",
         [](SessionWorld& w) {
             // Rows 0, 1 and 5 are slots 1, 2 and 6; only slots 1 and 2 are occupied, hence "2
             // Slots".
             ShowPlayList(w, {0, 1, 5});
             w.Session.DelVoice();
         },
         "Undo Del Voice 2 Slots"},
        // shut.wav goes into slot 2 over bell.wav, whose bin voice loses its mark.
        {"Add To PlayList",
         [](SessionWorld& w) {
             // Rows 0 and 1 of Doors are open.wav and shut.wav, placed from slot 1 on: open.wav
             // goes to slot 1 and shut.wav to slot 2.
             ShowBin(w, 0, {0, 1});
             w.Port.SlotNumbers.push_back(1);
             w.Session.AddToPlayList();
         },
         "Undo Add To PlayList 1"},
        {"Move Wave To",
         [](SessionWorld& w) {
             // Rows 0 and 1 are slots 1 and 2, moved to start at slot 2.
             ShowPlayList(w, {0, 1});
             w.Port.SlotNumbers.push_back(2);
             w.Session.MoveWaveTo();
         },
         "Undo Move Wave To 2"},
        {"ReName playlist",
         [](SessionWorld& w) {
             w.View.PlayListSelected = true;
             w.Port.NewNames.push_back("Gate");
             w.Session.RenamePlayList();
         },
         "Undo ReName Door"},
        {"slots emptied because their waves are gone",
         [](SessionWorld& w) {
             // The wave folder copies behind slots 1 and 2 go, so the check run by the playlist
             // click finds both missing and empties their slots.
             std::filesystem::remove(w.WaveFolder() + "/open.wav");
             std::filesystem::remove(w.WaveFolder() + "/bell.wav");
             w.Port.ExpectMessage("Not Found open.wav");
             w.Port.ExpectMessage("Not Found bell.wav");
             w.Session.ElTree_PlayListClick();
         },
         "Undo Empty Unplayable Slots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        const Snapshot before = Take(world.Session);
        // Opening the archive and the playlist records nothing, so every step seen below comes
        // from the case's edit.
        ASSERT_FALSE(world.Session.History().CanUndo());

        c.edit(world);
        const Snapshot after = Take(world.Session);
        // The edit must change the state, or the undo and redo checks below would pass without
        // doing anything.
        ASSERT_NE(after, before);
        EXPECT_TRUE(world.Port.Unscripted.empty());
        // Every scripted answer was taken: the edit asked exactly the questions it was given
        // answers for.
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_EQ(world.Session.UndoText(), c.undoText);
        EXPECT_EQ(world.Session.History().Size(), 1u);

        // The message count before undoing; undo and redo must add nothing to it.
        const std::size_t boxes = world.Port.Messages.size();
        world.Session.Undo();
        EXPECT_EQ(Take(world.Session), before);
        // substr(4) drops "Undo" and keeps the leading space, so "Undo Create Bin Gates" becomes
        // "Redo Create Bin Gates".
        EXPECT_EQ(world.Session.RedoText(), "Redo" + c.undoText.substr(4));
        EXPECT_FALSE(world.Session.History().CanUndo());
        // A second round of redo and undo checks that the step still works after being taken back
        // once.
        world.Session.Redo();
        EXPECT_EQ(Take(world.Session), after);
        world.Session.Undo();
        EXPECT_EQ(Take(world.Session), before);
        // Undo and redo show nothing and ask nothing, the wave check included.
        EXPECT_TRUE(world.Port.Unscripted.empty());
        EXPECT_EQ(world.Port.Messages.size(), boxes);
    }
}

TEST(HistorySession, AddVoiceUndoneLeavesTheCopyInTheWaveFolder) {
    SessionWorld world;
    Station(world);
    ShowBin(world, 1, {});
    world.Port.Voices.push_back(
        VoiceEntry{world.WriteWave("in/siren.wav", 900), "Siren", "", false});
    world.Session.AddVoice();
    // AddVoice copied the wave into the wave folder under its own file name.
    const std::string copy = world.WaveFolder() + "/siren.wav";
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_NE(world.Session.UndoNote().find("siren.wav in the wave folder stays"),
              std::string::npos);

    world.Session.Undo();
    // Alarms holds bell.wav alone again.
    EXPECT_EQ(world.Session.TheLibrary().BinAt(1).Voices.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(copy));
    // The note is cleared once the step it spoke of is taken back.
    EXPECT_EQ(world.Session.UndoNote(), "");
}

TEST(HistorySession, RefreshesAfterUndo) {
    SessionWorld world;
    Station(world);
    ShowBin(world, 0, {});
    world.Session.DelBin();
    // After Del Bin the selection falls on node 0, the archive.
    ASSERT_EQ(world.View.LibrarySelection, std::optional<int>(0));

    // Del Bin taken back: the bin is back in its place, selected and shown with its voices and
    // the in-playlist marker of open.wav.
    world.Session.Undo();
    // Node 1 is bin 0, so the restored Doors is the selected node.
    EXPECT_EQ(world.View.LibrarySelection, std::optional<int>(1));
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::Bin);
    EXPECT_EQ(world.Session.Pane().ShownBin, 0);
    // open.wav is in the playlist and shut.wav is not, in bin order.
    EXPECT_EQ(world.Session.Pane().Markers, (std::vector<bool>{true, false}));
    EXPECT_EQ(world.Session.Pane().HeaderText, "Bin Name = Doors");
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 2");

    // A Del Voice on slots taken back with the playlist shown: the totals count the slots again.
    ShowPlayList(world, {0});
    // Clearing slot 1 leaves only slot 2 counted.
    world.Session.DelVoice();
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 1");
    world.Session.Undo();
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::PlayList);
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 2");
    EXPECT_EQ(world.Session.Pane().HeaderText, "Play List Name = Door");
}

TEST(HistorySession, IndicatorsFollowTheSavedState) {
    SessionWorld world;
    Station(world);
    // Gives the archive a path so the save below can write it.
    world.Session.SetArchivePath(world.Path("station.arh"));
    world.ClickLibraryNode(0);
    const auto createBin = [&](const std::string& name) {
        world.Port.BinNames.push_back(name);
        world.Session.CreateBin();
    };

    createBin("A");
    // The saved state is the one right after bin A was made.
    ASSERT_TRUE(world.Session.SaveCurrentArchive());
    createBin("B");
    EXPECT_TRUE(world.Session.ArchiveModified());
    // The indicator compares the history position with the saved one: one step back from B lands
    // on the save, so it is off, and both redos retrace it.
    world.Session.Undo(); // back at the saved state
    EXPECT_FALSE(world.Session.ArchiveModified());
    world.Session.Undo(); // before it
    EXPECT_TRUE(world.Session.ArchiveModified());
    world.Session.Redo();
    EXPECT_FALSE(world.Session.ArchiveModified());
    world.Session.Redo();
    EXPECT_TRUE(world.Session.ArchiveModified());

    // A playlist edit between leaves the archive's indicator to the archive's edits.
    world.View.PlayListSelected = true;
    ShowPlayList(world, {0});
    // Row 0 clears slot 1, a step that touches only the playlist.
    world.Session.DelVoice();
    EXPECT_TRUE(world.Session.PlayListModified());
    world.Session.Undo();
    EXPECT_FALSE(world.Session.PlayListModified());
    // Undoing the playlist step returns to the state after B, which is still unsaved.
    EXPECT_TRUE(world.Session.ArchiveModified());
    world.Session.Undo();
    EXPECT_FALSE(world.Session.ArchiveModified());

    // A new edit made from before the saved state drops the way back to it.
    world.Session.Undo();
    world.ClickLibraryNode(0);
    createBin("C");
    world.Session.Undo();
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_EQ(world.Session.RedoText(), "Redo Create Bin C");
}

TEST(HistorySession, WavePathIsNoEditAndKeepsTheIndicatorOn) {
    SessionWorld world;
    Station(world);
    world.ClickLibraryNode(0);
    world.Port.BinNames.push_back("Gates");
    world.Session.CreateBin();
    std::filesystem::create_directories(world.Path("waves"));
    world.Port.WaveFolders.push_back(world.Path("waves"));
    // Setting the wave path adds no step: the undo text still names the bin edit.
    world.Session.SetWavePath();
    EXPECT_EQ(world.Session.UndoText(), "Undo Create Bin Gates");

    world.Session.Undo();
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 2);
    EXPECT_EQ(world.Session.WaveFolder(), world.Path("waves"));
    // The wave folder change is not taken back, so the session stays marked modified even though
    // the bins match the opened archive again.
    EXPECT_TRUE(world.Session.ArchiveModified());
}

TEST(HistorySession, OpeningOrClosingStartsANewHistory) {
    SessionWorld world;
    Station(world);
    world.ClickLibraryNode(0);
    world.Port.BinNames.push_back("Gates");
    world.Session.CreateBin();
    ASSERT_TRUE(world.Session.History().CanUndo());

    // Closing the playlist clears the history, so the Undo below does nothing and Gates stays as
    // the third bin.
    world.Session.ClosePlayList();
    EXPECT_FALSE(world.Session.History().CanUndo());
    // The archive's edit can no longer be taken back, so its indicator stays on.
    EXPECT_TRUE(world.Session.ArchiveModified());
    world.Session.Undo();
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 3);
    EXPECT_TRUE(world.Session.ArchiveModified());
}

TEST(HistorySession, BoundedAndWithoutCopies) {
    SessionWorld world;
    // 20000 voices make any copy of the bin costly; the data pointer taken below shows whether
    // undo brings back the same storage.
    std::vector<WAVE_DPTR> many(20000);
    for (std::size_t i = 0; i < many.size(); ++i)
        many[i].FileName = "v" + std::to_string(i) + ".wav";
    world.OpenArchive("Station", {{"Doors", {}}, {"Crowd", many}, {"Alarms", {}}});
    const WAVE_DPTR* voices = world.Session.TheLibrary().BinAt(1).Voices.data();

    ShowBin(world, 1, {});
    world.Session.DelBin();
    world.Session.Undo();
    // The bin came back whole, in its place, with the very voices it had: they were held, not
    // copied.
    ASSERT_EQ(world.Session.TheLibrary().BinAt(1).Name, "Crowd");
    // The same buffer address means the deleted bin's vector was moved into the history and back,
    // not copied.
    EXPECT_EQ(world.Session.TheLibrary().BinAt(1).Voices.data(), voices);
    EXPECT_EQ(world.Session.TheLibrary().BinAt(1).Voices, many);

    // Past the limit the oldest edits go.
    const std::size_t edits = EditHistory::StepLimit + 5;
    for (std::size_t i = 1; i <= edits; ++i) {
        ShowBin(world, 0, {});
        world.Port.NewNames.push_back("Doors" + std::to_string(i));
        world.Session.RenameBin();
    }
    std::size_t undone = 0;
    while (world.Session.History().CanUndo()) {
        world.Session.Undo();
        ++undone;
    }
    // Only StepLimit steps can be undone. The first five renames are dropped, so undoing all the
    // rest stops after rename 5, named Doors5, and the indicator stays on.
    EXPECT_EQ(undone, EditHistory::StepLimit);
    EXPECT_EQ(world.Session.TheLibrary().BinAt(0).Name, "Doors5");
    EXPECT_TRUE(world.Session.ArchiveModified());
}

// A seeded random mix of every kind of edit, undone to the start, gives the start; redone to the
// end, gives the end.
TEST(HistorySession, RandomEditsUndoneToTheStart) {
    // Fixed seeds make every failing mix repeatable.
    for (const unsigned seed : {1u, 7u, 42u, 2024u, 31337u}) {
        SCOPED_TRACE(seed);
        SessionWorld world;
        Station(world);
        std::mt19937 random(seed);
        // Draws evenly from 0 to count - 1; callers check that count is at least 1 first.
        const auto pick = [&](int count) {
            return std::uniform_int_distribution<int>(0, count - 1)(random);
        };
        const auto binCount = [&] { return world.Session.TheLibrary().BinCount(); };
        const auto voiceCount = [&](int bin) {
            return static_cast<int>(world.Session.TheLibrary().BinAt(bin).Voices.size());
        };
        // Counts the edits that recorded a step; it keeps the new names unique and ends the loop
        // at 20.
        int made = 0;
        // An edit returns false when the state cannot take it, for example when there are no bins;
        // the loop then draws again without counting.
        const std::vector<std::function<bool()>> edits{
            [&] {
                world.ClickLibraryNode(0);
                world.Port.BinNames.push_back("Bin" + std::to_string(made));
                world.Session.CreateBin();
                return true;
            },
            [&] {
                if (binCount() == 0)
                    return false;
                ShowBin(world, pick(binCount()), {});
                world.Port.NewNames.push_back("Named" + std::to_string(made));
                world.Session.RenameBin();
                return true;
            },
            [&] {
                if (binCount() == 0)
                    return false;
                ShowBin(world, pick(binCount()), {});
                world.Session.DelBin();
                return true;
            },
            [&] {
                if (binCount() == 0)
                    return false;
                ShowBin(world, pick(binCount()), {});
                const std::string name = "new" + std::to_string(made) + ".wav";
                world.Port.Voices.push_back(VoiceEntry{
                    world.WriteWave("in/" + name, 500u + 2u * static_cast<std::uint32_t>(made)),
                    name, "", false});
                world.Session.AddVoice();
                return true;
            },
            [&] {
                // Bin 0 stands in when there are no bins; the check below exits before voiceCount
                // is called.
                const int bin = binCount() ? pick(binCount()) : 0;
                if (binCount() == 0 || voiceCount(bin) == 0)
                    return false;
                const int row = pick(voiceCount(bin));
                ShowBin(world, bin, {row});
                // The names change; the file stays one that exists, so no later check empties it.
                world.Port.Voices.push_back(VoiceEntry{world.Session.TheLibrary()
                                                           .BinAt(bin)
                                                           .Voices[static_cast<std::size_t>(row)]
                                                           .FullPath,
                                                       "Edited" + std::to_string(made), "d",
                                                       false});
                world.Session.EditVoice();
                return true;
            },
            [&] {
                const int bin = binCount() ? pick(binCount()) : 0;
                if (binCount() == 0 || voiceCount(bin) == 0)
                    return false;
                ShowBin(world, bin, {pick(voiceCount(bin))});
                world.Session.DelVoice();
                return true;
            },
            [&] {
                const int bin = binCount() ? pick(binCount()) : 0;
                if (binCount() == 0 || voiceCount(bin) == 0)
                    return false;
                // Each row is picked with even odds; row 0 is taken when none is picked, so the
                // selection is never empty.
                std::vector<int> rows;
                for (int row = 0; row < voiceCount(bin); ++row)
                    if (pick(2) == 0)
                        rows.push_back(row);
                if (rows.empty())
                    rows.push_back(0);
                ShowBin(world, bin, rows);
                // The first slot is drawn from 1 to 8.
                world.Port.SlotNumbers.push_back(1 + pick(8));
                world.Session.AddToPlayList();
                return true;
            },
            [&] {
                // Two different rows, one among slots 1 to 10 and one among slots 11 to 15; either
                // may be empty, and a move onto itself records nothing.
                ShowPlayList(world, {pick(10), 10 + pick(5)});
                world.Port.SlotNumbers.push_back(1 + pick(20));
                world.Session.MoveWaveTo();
                return true;
            },
            [&] {
                // Rows 0 to 5 and 6 to 11, which are always different; the slots may be empty.
                ShowPlayList(world, {pick(6), 6 + pick(6)});
                world.Session.DelVoice();
                return true;
            },
            [&] {
                const std::vector<int> occupied = world.OccupiedSlots();
                if (occupied.empty())
                    return false;
                ShowPlayList(
                    world,
                    {occupied[static_cast<std::size_t>(pick(static_cast<int>(occupied.size())))] -
                     1});
                world.Port.Voices.push_back(VoiceEntry{
                    world.Session.ThePlayList()->Slot(world.View.PlayListSelection[0] + 1).FullPath,
                    "Slot" + std::to_string(made), "", false});
                world.Session.EditVoice();
                return true;
            },
            [&] {
                world.View.PlayListSelected = true;
                world.Port.NewNames.push_back("List" + std::to_string(made));
                world.Session.RenamePlayList();
                return true;
            },
        };

        const Snapshot start = Take(world.Session);
        // states[k] is the state after k recorded edits, with states[0] the start.
        std::vector<Snapshot> states{start};
        while (made < 20) {
            // The history size before the edit shows whether it recorded a step.
            const std::size_t steps = world.Session.History().Size();
            if (!edits[static_cast<std::size_t>(pick(static_cast<int>(edits.size())))]())
                continue;
            ASSERT_TRUE(world.Port.Unscripted.empty()) << world.Port.Unscripted.front();
            // An edit that changed nothing (a move onto itself) records nothing.
            if (world.Session.History().Size() == steps) {
                ASSERT_EQ(Take(world.Session), states.back());
                continue;
            }
            states.push_back(Take(world.Session));
            ++made;
        }
        const Snapshot end = states.back();

        // Undoes one step at a time, from the last edit down to the first, checking each state
        // reached.
        for (std::size_t i = states.size() - 1; i > 0; --i) {
            ASSERT_TRUE(world.Session.History().CanUndo());
            world.Session.Undo();
            ASSERT_EQ(Take(world.Session), states[i - 1]) << "undoing edit " << i;
        }
        EXPECT_FALSE(world.Session.History().CanUndo());
        EXPECT_EQ(Take(world.Session), start);
        // Redoes every step, which must reach the state the edits left.
        while (world.Session.History().CanRedo())
            world.Session.Redo();
        EXPECT_EQ(Take(world.Session), end);
    }
}

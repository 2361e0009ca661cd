// What the session says and shows after a command ends without a dialog: Compile To WrkFile and
// Export Slot Map name the file they wrote (and say nothing when they wrote none); a finding of
// Check PlayList chosen by the user shows its slot without emptying it; Create Archive leaves the
// archive node selected.

#include "session/FileSystem.h"
#include "support/SessionWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
void Door(SessionWorld& world) {
    world.OpenArchive("Station", {{"Doors", {world.WaveVoice("open.wav", 3000, "Open")}}});
    world.OpenPlayList("Door", {{1, world.Session.TheLibrary().BinAt(0).Voices[0]}});
}
} // namespace

TEST(SessionReports, CompileAndExportSayWhatTheyWrote) {
    SessionWorld world;
    Door(world);
    const std::string work = world.Path("door.wrk");
    const std::string map = world.Path("door.csv");
    world.Port.QueueFile("SaveDialog", work);
    world.Session.CompileToWrkFile();
    world.Port.QueueFile("SaveDialogSlotMap", map);
    world.Session.ExportSlotMap();
    EXPECT_EQ(world.View.Done, (std::vector<std::string>{"Compiled 1 slot, 3,020 bytes, to " + work,
                                                         "Exported the slot map to " + map}));

    // A compile that refuses writes nothing and says nothing in passing: its box says why.
    world.View.Done.clear();
    std::filesystem::remove(world.Session.ThePlayList()->Slot(1).FullPath);
    world.Port.QueueFile("SaveDialog", world.Path("other.wrk"));
    world.Session.CompileToWrkFile();
    EXPECT_EQ(world.Port.Messages.size(), 1u);
    EXPECT_TRUE(world.View.Done.empty());
    EXPECT_FALSE(std::filesystem::exists(world.Path("other.wrk")));
}

TEST(SessionReports, ChosenFindingShowsItsSlotWithoutEmptyingIt) {
    SessionWorld world;
    Door(world);
    WAVE_DPTR gone = world.Session.ThePlayList()->Slot(1);
    gone.FileName = "gone.wav";
    gone.FullPath = world.Path("Wave/gone.wav");
    gone.SlotNumber = 7;
    world.Session.ThePlayList()->Slot(7) = gone;
    world.ClickLibraryNode(1);
    ASSERT_TRUE(world.Session.BinViewActive());

    world.Port.FindingSlotChosen = 7;
    world.Session.CheckPlayList();
    EXPECT_EQ(world.Port.ReportsShown, std::vector<std::string>{"Door"});
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::PlayList);
    EXPECT_FALSE(world.Session.BinViewActive());
    EXPECT_EQ(world.View.PlayListSelection, std::vector<int>{6});
    EXPECT_EQ(world.Session.ThePlayList()->Slot(7).FileName, "gone.wav");
    EXPECT_TRUE(world.Port.Messages.empty());

    // Closed without a choice, the report leaves the view as it was.
    world.ClickLibraryNode(1);
    world.Session.CheckPlayList();
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::Bin);
}

TEST(SessionReports, CreateArchiveSelectsItsNode) {
    SessionWorld world;
    world.Port.ArchiveNames.push_back("Station");
    world.Session.CreateArchive();
    EXPECT_EQ(world.View.LibrarySelection, std::optional<int>(0));
    EXPECT_TRUE(
        CommandEnabled(CommandId::ActBin_CreateBin, world.Session.CurrentCommandState(false)));

    // Cancelled, nothing is selected.
    SessionWorld cancelled;
    cancelled.Port.ArchiveNames.push_back(std::nullopt);
    cancelled.Session.CreateArchive();
    EXPECT_EQ(cancelled.View.LibrarySelection, std::nullopt);
}

// The bin commands over the session: which names Create Bin and ReName take, and what Del Bin
// leaves selected and shown.

#include "support/SessionWorld.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
const std::string IdenticalName = ResString(MessageId::IdenticalName);

std::vector<std::string> BinNames(const EditorSession& session) {
    std::vector<std::string> names;
    for (const Bin& bin : session.TheLibrary().AllBins())
        names.push_back(bin.Name);
    return names;
}
} // namespace

TEST(BinSession, CreateBinNames) {
    struct Case {
        const char* label;
        std::optional<std::string> entered;
        bool created;
        std::string message; // the box shown, "" for none, "*" for the unstorable-name box
    };
    const Case cases[] = {
        {"new name", std::string("Alarms"), true, ""},
        {"same name", std::string("Doors"), false, IdenticalName},
        // The archive file could not hold bins apart that differ only in letter case.
        {"other letter case", std::string("DOORS"), false, IdenticalName},
        {"closing blank", std::string("Doors "), false, "*"},
        {"bracket", std::string("a]b"), false, "*"},
        {"cancelled", std::nullopt, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        world.OpenArchive("Station", {{"Doors", {}}});
        world.OpenPlayList("Door", {});
        world.ClickLibraryNode(0);
        world.Port.BinNames.push_back(c.entered);
        if (c.message == IdenticalName)
            world.Port.ExpectMessage(IdenticalName);

        world.Session.CreateBin();
        EXPECT_EQ(BinNames(world.Session).size(), c.created ? 2u : 1u);
        EXPECT_EQ(world.Session.ArchiveModified(), c.created);
        if (c.message == "*") {
            ASSERT_EQ(world.Port.Messages.size(), 1u);
            EXPECT_NE(world.Port.Messages[0].Text.find("cannot be kept in an archive file"),
                      std::string::npos);
        } else {
            EXPECT_TRUE(world.Port.Unscripted.empty());
            EXPECT_TRUE(world.Port.ScriptUsedUp());
        }
        // A name was entered: the bin view shows before the name is judged, refused or not.
        EXPECT_EQ(world.Session.Pane().Shown, c.entered ? VoiceList::Bin : VoiceList::PlayList);
        // The archive node stays selected; the new bin makes the bin view active unshown.
        EXPECT_EQ(world.View.LibrarySelection, std::optional<int>(0));
        EXPECT_EQ(world.Session.BinViewActive(), c.created);
    }
}

TEST(BinSession, RenameBin) {
    struct Case {
        const char* label;
        std::optional<std::string> entered;
        std::vector<std::string> binsAfter;
    };
    const Case cases[] = {
        {"new name", std::string("Gates"), {"Gates", "Alarms"}},
        {"its own name in other letters", std::string("DOORS"), {"DOORS", "Alarms"}},
        {"another bin's name", std::string("alarms"), {"Doors", "Alarms"}},
        {"cancelled", std::nullopt, {"Doors", "Alarms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        world.OpenArchive("Station", {{"Doors", {}}, {"Alarms", {}}});
        world.ClickLibraryNode(1);
        world.Port.NewNames.push_back(c.entered);
        if (c.binsAfter[0] == "Doors" && c.entered)
            world.Port.ExpectMessage(IdenticalName);
        world.Session.RenameBin();
        EXPECT_EQ(world.Port.NewNamesShown, std::vector<std::string>{"Doors"});
        EXPECT_EQ(BinNames(world.Session), c.binsAfter);
        EXPECT_EQ(world.Session.ArchiveModified(), c.binsAfter[0] != "Doors");
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_TRUE(world.Port.Unscripted.empty());
        // The header line keeps the old name until the next refresh.
        EXPECT_EQ(world.Session.Pane().HeaderText, "Bin Name = Doors");
    }
}

// Del Bin removes the selected bin with its voices without a question, then shows the archive
// node: nothing is left on the removed bin. The playlist keeps its copies.
TEST(BinSession, DelBin) {
    SessionWorld world;
    const WAVE_DPTR open = world.WaveVoice("open.wav", 3000);
    world.OpenArchive("Station", {{"Doors", {open}}, {"Alarms", {}}});
    world.OpenPlayList("Door", {{4, open}});
    world.ClickLibraryNode(1);
    world.View.BinSelection = {0};

    world.Session.DelBin();
    EXPECT_TRUE(world.Port.Messages.empty());
    EXPECT_EQ(BinNames(world.Session), std::vector<std::string>{"Alarms"});
    EXPECT_EQ(world.View.LibrarySelection, std::optional<int>(0));
    EXPECT_EQ(world.Session.Pane().ShownBin, -1);
    EXPECT_FALSE(world.Session.BinViewActive());
    EXPECT_EQ(world.Session.Pane().HeaderText, "");
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{4});
}

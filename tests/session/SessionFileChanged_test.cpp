// Saving over an archive or playlist file that another program changed since the session read or
// last wrote it: the question, its answers, and the cases that need no question.

#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "support/SessionWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace orlamo;
using namespace orlamo::test;

namespace {

std::string ChangedQuestion(const std::string& path) {
    return path + " was changed by another program since it was opened. Overwrite it?";
}

// The two files the session saves over, each opened from disk and then modified in the session.
struct Kind {
    const char* label;
    std::string fileName;
    std::function<void(SessionWorld&, const std::string&)> openFromDisk;
    std::function<bool(SessionWorld&)> save;
    std::function<bool(SessionWorld&)> modified;
    std::string written; // a text every file the session writes here holds
};

const Kind Kinds[] = {
    {"archive", "station.arh",
     [](SessionWorld& world, const std::string& path) {
         world.OpenArchive("Station", {{"Doors", {world.WaveVoice("open.wav", 3000, "Open")}}});
         ASSERT_TRUE(SaveArchive(path, world.Session.TheLibrary()).Ok);
         ASSERT_TRUE(world.Session.LoadArchive(path));
         world.Session.SetArchiveModified(true);
     },
     [](SessionWorld& world) { return world.Session.SaveCurrentArchive(); },
     [](SessionWorld& world) { return world.Session.ArchiveModified(); }, "Doors"},
    {"playlist", "morning.pla",
     [](SessionWorld& world, const std::string& path) {
         PlayList list("Morning");
         list.Slot(1) = world.WaveVoice("open.wav", 3000, "Open");
         ASSERT_TRUE(WritePlayListFile(path, list.Name, list.AllSlots()).Ok);
         ASSERT_TRUE(world.Session.OpenPlayListFile(path));
         world.Session.SetPlayListModified(true);
     },
     [](SessionWorld& world) { return world.Session.SaveCurrentPlayList(); },
     [](SessionWorld& world) { return world.Session.PlayListModified(); }, "open.wav"},
};

void SetModifiedTime(const std::string& path, std::chrono::seconds shift) {
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + shift);
}

} // namespace

TEST(FileChangedSession, AskedBeforeOverwritingAnotherProgramsChange) {
    struct Case {
        const char* label;
        std::function<void(const std::string&)> change; // what the other program does
        int answer;                                     // 0: no question expected
        bool saved;
    };
    const std::string otherText = "[written elsewhere]\nKey=Value\n";
    const Case cases[] = {
        {"untouched", [](const std::string&) {}, 0, true},
        {"rewritten, Yes", [&](const std::string& path) { WriteBytes(path, otherText); },
         ButtonResult::Yes, true},
        {"rewritten, No", [&](const std::string& path) { WriteBytes(path, otherText); },
         ButtonResult::No, false},
        // Same size, later time: an edit that kept the length.
        {"touched only, No",
         [](const std::string& path) { SetModifiedTime(path, std::chrono::seconds(5)); },
         ButtonResult::No, false},
        {"removed", [](const std::string& path) { std::filesystem::remove(path); }, 0, true},
    };
    for (const Kind& kind : Kinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kind.label) + ": " + c.label);
            SessionWorld world;
            const std::string path = world.Path(kind.fileName);
            kind.openFromDisk(world, path);
            c.change(path);
            const std::string before = std::filesystem::exists(path) ? ReadBytes(path) : "";
            if (c.answer)
                world.Port.ExpectMessage(ChangedQuestion(path), c.answer);

            EXPECT_EQ(kind.save(world), c.saved);
            EXPECT_TRUE(world.Port.ScriptUsedUp());
            EXPECT_TRUE(world.Port.Unscripted.empty());
            EXPECT_EQ(kind.modified(world), !c.saved);
            if (c.saved) {
                EXPECT_NE(ReadBytes(path).find(kind.written), std::string::npos);
            } else {
                EXPECT_EQ(ReadBytes(path), before); // the other program's version is kept
            }
        }
    }
}

// What the session wrote itself is what it knows: the next save asks nothing, and a change made
// after that save is noticed again.
TEST(FileChangedSession, OwnSaveIsTheNewReference) {
    for (const Kind& kind : Kinds) {
        SCOPED_TRACE(kind.label);
        SessionWorld world;
        const std::string path = world.Path(kind.fileName);
        kind.openFromDisk(world, path);
        WriteBytes(path, "[elsewhere]\n");
        world.Port.ExpectMessage(ChangedQuestion(path), ButtonResult::Yes);
        ASSERT_TRUE(kind.save(world));

        // Saved again at once: the file is as the session wrote it.
        EXPECT_TRUE(kind.save(world));
        SetModifiedTime(path, std::chrono::seconds(-5));
        world.Port.ExpectMessage(ChangedQuestion(path), ButtonResult::No);
        EXPECT_FALSE(kind.save(world));
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_TRUE(world.Port.Unscripted.empty());
    }
}

// Closing with a changed archive: answering No to the overwrite stops the save, so the prompt's
// Yes does not close the library either.
TEST(FileChangedSession, KeptVersionStopsTheClose) {
    SessionWorld world;
    const std::string path = world.Path("station.arh");
    Kinds[0].openFromDisk(world, path);
    WriteBytes(path, "[elsewhere]\n");
    world.Port.ExpectMessage(ResString(MessageId::SaveArchivePrompt), ButtonResult::Yes);
    world.Port.ExpectMessage(ChangedQuestion(path), ButtonResult::No);
    EXPECT_FALSE(world.Session.QuerySaveArchive());
    EXPECT_TRUE(world.Session.TheLibrary().HasArchive());
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_EQ(ReadBytes(path), "[elsewhere]\n");
}

// 8-bit texts through the session: a field left as shown keeps its bytes, typed text takes the
// file's encoding, and text that encoding cannot hold is refused without a change.

#include "formats/ArchiveFile.h"
#include "model/TextCodec.h"
#include "support/SessionWorld.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {

const std::string Cjk = "\xe6\x97\xa5"; // a character Windows-1252 has no byte for

std::string RefusalText(const std::string& entered) {
    return "\"" + entered +
           "\" cannot be stored: this file keeps its texts in Windows-1252, which has no "
           "character for some of it. Nothing was changed.";
}

// What the add-voice dialog shows for `voice`, left as it is.
VoiceEntry AsShown(const WAVE_DPTR& voice) {
    return VoiceEntry{text::Readable(voice.FullPath), text::Readable(voice.VoiceName),
                      text::Readable(voice.Descripition), false};
}

std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

} // namespace

// An archive written on a Windows-1252 system, its wave in a folder whose name holds byte 0xE9:
// Edit Voice that changes only the name, then Save, changes the name's bytes and nothing else.
TEST(TextSession, EditVoiceKeepsTheBytesOfUntouchedFields) {
    SessionWorld world;
    WAVE_DPTR voice = world.WaveVoice("r\xe9"
                                      "ception.wav",
                                      3000, "Entr\xe9\x65 ouest");
    voice.FullPath = world.WriteWave("Wave/Caf\xe9/r\xe9"
                                     "ception.wav",
                                     3000);
    voice.Descripition = "Caf\xe9 \x93noir\x94";
    world.OpenArchive("G\xe2re",
                      {{"S\xe9jour", {voice, world.WaveVoice("open.wav", 2000, "Open")}}});
    const std::string path = world.Path("station.arh");
    ASSERT_TRUE(SaveArchive(path, world.Session.TheLibrary()).Ok);
    const std::string original = ReadBytes(path);
    ASSERT_TRUE(world.Session.LoadArchive(path));
    world.ClickLibraryNode(1);
    world.View.BinSelection = {0};

    VoiceEntry entry = AsShown(voice);
    entry.VoiceName = "Sortie \xc3\xa9t\xc3\xa9"; // typed: "Sortie été"
    world.Port.Voices.push_back(entry);
    world.Session.EditVoice();
    ASSERT_TRUE(world.Session.SaveCurrentArchive());

    EXPECT_EQ(ReadBytes(path), Replaced(original, "Entr\xe9\x65 ouest", "Sortie \xe9t\xe9"));
    EXPECT_EQ(world.Session.TheLibrary().BinAt(0).Voices[0].FullPath, voice.FullPath);
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

TEST(TextSession, TypedTextTakesTheFilesEncoding) {
    struct Case {
        const char* label;
        std::string description; // what the archive's one voice holds already
        std::string typed;
        std::optional<std::string> stored; // nullopt: refused
    };
    const Case cases[] = {
        {"ASCII file", "door", "Th\xc3\xa9", "Th\xe9"},
        {"Windows-1252 file", "Caf\xe9", "Th\xc3\xa9", "Th\xe9"},
        {"UTF-8 file", "Caf\xc3\xa9", "Th\xc3\xa9", "Th\xc3\xa9"},
        {"UTF-8 file, any character", "Caf\xc3\xa9", Cjk, Cjk},
        {"Windows-1252 file, no byte for it", "Caf\xe9", Cjk, std::nullopt},
        {"ASCII file, no byte for it", "door", "Gare " + Cjk, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        WAVE_DPTR voice = world.WaveVoice("open.wav", 3000, "Open");
        voice.Descripition = c.description;
        world.OpenArchive("Station", {{"Doors", {voice}}});
        world.ClickLibraryNode(1);
        world.View.BinSelection = {0};
        VoiceEntry entry = AsShown(voice);
        entry.VoiceName = c.typed;
        world.Port.Voices.push_back(entry);
        if (!c.stored)
            world.Port.ExpectMessage(RefusalText(c.typed));

        world.Session.EditVoice();
        const WAVE_DPTR& after = world.Session.TheLibrary().BinAt(0).Voices[0];
        EXPECT_EQ(after.VoiceName, c.stored.value_or("Open"));
        EXPECT_EQ(after.Descripition, c.description);
        EXPECT_EQ(world.Session.ArchiveModified(), c.stored.has_value());
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_TRUE(world.Port.Unscripted.empty());
    }
}

// The name dialogs: a name left as shown keeps its bytes, a typed one is stored in the file's
// encoding or refused.
TEST(TextSession, NamesFromTheNameDialogs) {
    SessionWorld world;
    WAVE_DPTR voice = world.WaveVoice("open.wav", 3000, "Open");
    voice.Descripition = "Caf\xe9";
    world.OpenArchive("Station", {{"S\xe9jour", {voice}}});
    world.OpenPlayList("Matin", {{1, voice}});

    // Rename Bin, left as shown.
    world.View.SelectLibraryNode(1);
    world.Port.NewNames.push_back("S\xc3\xa9jour");
    world.Session.RenameBin();
    EXPECT_EQ(world.Session.TheLibrary().BinAt(0).Name, "S\xe9jour");
    EXPECT_EQ(world.Port.NewNamesShown.back(), "S\xe9jour");

    // Create Bin with a character the file cannot hold: nothing is added.
    world.Port.BinNames.push_back(Cjk);
    world.Port.ExpectMessage(RefusalText(Cjk));
    world.Session.CreateBin();
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 1);

    // ReName PlayList, typed.
    world.View.PlayListSelected = true;
    world.Port.NewNames.push_back("Matin\xc3\xa9");
    world.Session.RenamePlayList();
    EXPECT_EQ(world.Session.ThePlayList()->Name, "Matin\xe9");

    EXPECT_TRUE(world.Port.ScriptUsedUp());
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

// The voice commands over the session: Add Voice's copy into the wave folder and its questions,
// Edit Voice and Del Voice on a bin and on the playlist, Play Wave, Set Wave Path.

#include "formats/PlaceholderMark.h"
#include "formats/PlayListFile.h"
#include "session/FileSystem.h"
#include "support/SessionWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
const std::string RenameQuestion = ResString(MessageId::FileRename);
const std::string IdenticalName = ResString(MessageId::IdenticalName);

// Archive Station, bin Doors (open.wav 3000 bytes, close.wav 2000 bytes) shown in the bin view.
void Station(SessionWorld& world) {
    world.OpenArchive("Station", {{"Doors",
                                   {world.WaveVoice("open.wav", 3000, "Open"),
                                    world.WaveVoice("close.wav", 2000, "Close")}}});
    world.ClickLibraryNode(1);
}

const std::vector<WAVE_DPTR>& Doors(SessionWorld& world) {
    return world.Session.TheLibrary().BinAt(0).Voices;
}
} // namespace

TEST(VoiceSession, AddVoiceCopiesIntoTheWaveFolder) {
    SessionWorld world;
    Station(world);
    const std::string source = world.WriteWave("src/bell.wav", 5000);
    world.Port.Voices.push_back(VoiceEntry{source, "Bell", "rings", false});
    world.Session.AddVoice();

    ASSERT_EQ(Doors(world).size(), 3u);
    const WAVE_DPTR& bell = Doors(world).back();
    const std::string copy = files::JoinPath(world.WaveFolder(), "bell.wav");
    EXPECT_EQ(bell.FileName, "bell.wav");
    EXPECT_EQ(bell.FullPath, copy);
    EXPECT_EQ(bell.VoiceName, "Bell");
    EXPECT_EQ(bell.Descripition, "rings");
    EXPECT_EQ(bell.DataSize, 5000u);
    EXPECT_EQ(bell.FormatCode, 0x50000000u);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(source));
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_EQ(world.Session.LastInspected().LastWaveSize, 5000u);
    // The refresh lists the new voice last.
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 3");
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

// A file of that name in the wave folder: No overwrites it; Yes asks for another name, which
// either gets the copy or, when taken too, is used as it is.
TEST(VoiceSession, AddVoiceWhenTheNameIsInTheWaveFolder) {
    struct Case {
        const char* label;
        int answer;
        std::optional<std::string> newName;
        bool added;
        std::string fileName;   // of the new voice
        std::uint32_t dataSize; // of the new voice
        std::string message;    // a further box expected
    };
    const Case cases[] = {
        {"No overwrites", ButtonResult::No, std::nullopt, true, "bell.wav", 5000, ""},
        {"Yes, a free name", ButtonResult::Yes, std::string("bell2.wav"), true, "bell2.wav", 5000,
         ""},
        {"Yes, a taken name", ButtonResult::Yes, std::string("old.wav"), true, "old.wav", 700, ""},
        {"Yes, cancelled", ButtonResult::Yes, std::nullopt, false, "", 0, ""},
        {"Yes, a name of the bin", ButtonResult::Yes, std::string("open.wav"), false, "", 0,
         IdenticalName},
        {"Yes, a path", ButtonResult::Yes, std::string("sub/x.wav"), false, "", 0, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        const std::string source = world.WriteWave("src/bell.wav", 5000);
        const std::string inFolder = world.WriteWave("Wave/bell.wav", 100);
        world.WriteWave("Wave/old.wav", 700);
        world.Port.Voices.push_back(VoiceEntry{source, "Bell", "", false});
        world.Port.ExpectMessage(RenameQuestion, c.answer);
        if (c.answer == ButtonResult::Yes)
            world.Port.NewNames.push_back(c.newName);
        if (c.message == IdenticalName)
            world.Port.ExpectMessage(IdenticalName);

        world.Session.AddVoice();
        EXPECT_EQ(world.Port.Unscripted.empty(), c.message != "*");
        EXPECT_EQ(Doors(world).size(), c.added ? 3u : 2u);
        if (c.added) {
            EXPECT_EQ(Doors(world).back().FileName, c.fileName);
            EXPECT_EQ(Doors(world).back().DataSize, c.dataSize);
            EXPECT_EQ(Doors(world).back().FullPath,
                      files::JoinPath(world.WaveFolder(), c.fileName));
        }
        // The file of the old name is overwritten only by No; a taken new name keeps its file.
        EXPECT_EQ(ReadBytes(inFolder) == ReadBytes(source), c.answer == ButtonResult::No);
        EXPECT_EQ(std::filesystem::file_size(world.Path("Wave/old.wav")),
                  ReadBytes(world.Path("Wave/old.wav")).size());
        EXPECT_EQ(world.Session.ArchiveModified(), c.added);
    }
}

// Location typed by hand is inspected and checked as a pick would be.
TEST(VoiceSession, AddVoiceChecksATypedLocation) {
    SessionWorld world;
    Station(world);
    const std::string notAWave = world.Path("src/notes.wav");
    std::filesystem::create_directories(world.Path("src"));
    WriteBytes(notAWave, "hello");
    world.Port.Voices.push_back(VoiceEntry{notAWave, "", "", false});
    world.Session.AddVoice();
    ASSERT_EQ(world.Port.Messages.size(), 1u);
    EXPECT_EQ(world.Port.Messages[0].Caption, "ERROR");
    EXPECT_EQ(Doors(world).size(), 2u);

    const std::string sameName = world.WriteWave("src/open.wav", 100);
    world.Port.Voices.push_back(VoiceEntry{sameName, "", "", false});
    world.Port.ExpectMessage(IdenticalName);
    world.Session.AddVoice();
    EXPECT_TRUE(world.Port.ScriptUsedUp());
    EXPECT_EQ(Doors(world).size(), 2u);
    EXPECT_FALSE(world.Session.ArchiveModified());
}

// Add Voice acts only on a selected bin, whatever BinViewActive says.
TEST(VoiceSession, AddVoiceNeedsASelectedBin) {
    SessionWorld world;
    Station(world);
    world.ClickLibraryNode(0);
    world.Session.SetBinViewActive(true);
    world.Session.AddVoice();
    EXPECT_TRUE(world.Port.VoicesShown.empty());
    EXPECT_EQ(Doors(world).size(), 2u);
}

TEST(VoiceSession, EditVoiceOnABinAndOnASlot) {
    for (const bool onBin : {true, false}) {
        SCOPED_TRACE(onBin ? "bin" : "slot");
        SessionWorld world;
        Station(world);
        const WAVE_DPTR open = Doors(world)[0];
        world.OpenPlayList("Door", {{3, open}});
        if (onBin) {
            world.ClickLibraryNode(1);
            world.View.BinSelection = {0};
        } else {
            world.View.PlayListSelection = {2};
        }
        world.Port.Voices.push_back(VoiceEntry{"/elsewhere/other.wav", "Opened", "door", false});
        world.Session.EditVoice();
        ASSERT_EQ(world.Port.VoicesShown.size(), 1u);
        EXPECT_EQ(world.Port.VoicesShown[0].Location, open.FullPath);
        EXPECT_EQ(world.Port.VoicesShown[0].VoiceName, "Open");

        const WAVE_DPTR& edited = onBin ? Doors(world)[0] : world.Session.ThePlayList()->Slot(3);
        const WAVE_DPTR& other = onBin ? world.Session.ThePlayList()->Slot(3) : Doors(world)[0];
        EXPECT_EQ(edited.FullPath, "/elsewhere/other.wav");
        EXPECT_EQ(edited.VoiceName, "Opened");
        EXPECT_EQ(edited.Descripition, "door");
        // Only the three fields change, and only the record edited.
        EXPECT_EQ(edited.FileName, "open.wav");
        EXPECT_EQ(edited.DataSize, 3000u);
        EXPECT_EQ(other.VoiceName, "Open");
        EXPECT_EQ(world.Session.ArchiveModified(), onBin);
        EXPECT_EQ(world.Session.PlayListModified(), !onBin);
    }
}

TEST(VoiceSession, EditVoiceOnAnEmptySlotAsksNothing) {
    SessionWorld world;
    Station(world);
    world.OpenPlayList("Door", {});
    world.View.PlayListSelection = {5};
    world.Session.EditVoice();
    EXPECT_TRUE(world.Port.VoicesShown.empty());
}

TEST(VoiceSession, DelVoiceOnABinRemovesTheFirstSelectedVoiceOnly) {
    SessionWorld world;
    Station(world);
    const WAVE_DPTR open = Doors(world)[0];
    world.OpenPlayList("Door", {{1, open}});
    world.ClickLibraryNode(1);
    world.View.BinSelection = {0, 1};
    world.Session.DelVoice();
    ASSERT_EQ(Doors(world).size(), 1u);
    EXPECT_EQ(Doors(world)[0].FileName, "close.wav");
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_FALSE(world.Session.PlayListModified());
    // The wave file and the playlist's copy stay.
    EXPECT_TRUE(files::IsFile(open.FullPath));
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{1});
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 1");
}

TEST(VoiceSession, DelVoiceOnThePlayListEmptiesTheSelectedSlots) {
    struct Case {
        const char* label;
        std::vector<int> selectedSlots;
        std::vector<int> occupiedAfter;
        bool modified;
    };
    const Case cases[] = {
        {"two occupied", {2, 5}, {7}, true},
        // An empty slot among them is passed over.
        {"with an empty one between", {2, 3, 5}, {7}, true},
        {"only empty ones", {1, 3}, {2, 5, 7}, false},
        {"an empty one first", {3, 7}, {2, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        const WAVE_DPTR open = Doors(world)[0];
        const WAVE_DPTR close = Doors(world)[1];
        world.OpenPlayList("Door", {{2, open}, {5, close}, {7, open}});
        for (const int slot : c.selectedSlots)
            world.View.PlayListSelection.push_back(slot - 1);
        world.Session.ShowTotals(99, 99); // stale texts the refresh must replace
        world.Session.DelVoice();
        EXPECT_TRUE(world.Port.Messages.empty());
        EXPECT_EQ(world.OccupiedSlots(), c.occupiedAfter);
        EXPECT_EQ(world.Session.PlayListModified(), c.modified);
        EXPECT_EQ(world.Session.Pane().TotalWaveText,
                  "Total Wave = " + std::to_string(c.occupiedAfter.size()));
        EXPECT_EQ(world.Session.ThePlayList()->AllSlots().size(),
                  static_cast<std::size_t>(PlayListSlots));
    }
}

// A slot emptied by Del Voice is written as an empty slot: no file, name or description of the
// voice that was there stays behind in the file.
TEST(VoiceSession, DelVoiceOnASlotThenSaveWritesNoStaleText) {
    SessionWorld world;
    Station(world);
    WAVE_DPTR open = Doors(world)[0];
    open.Descripition = "front door";
    world.OpenPlayList("Door", {{2, open}, {3, Doors(world)[1]}});
    const std::string path = world.Path("door.pla");
    world.Session.SetCurrentPlayListPath(path);
    world.View.PlayListSelection = {1};
    world.Session.DelVoice();
    ASSERT_TRUE(world.Session.SaveCurrentPlayList());

    const std::string text = ReadBytes(path);
    for (const char* stale : {"open.wav", "Open", "front door"})
        EXPECT_EQ(text.find(stale), std::string::npos) << stale;
    const PlayListReadResult read = ReadPlayListFile(path);
    EXPECT_EQ(read.List.Slot(2), MakeEmptySlot(2));
    EXPECT_EQ(read.List.Slot(3).FileName, "close.wav");
}

TEST(VoiceSession, PlayWave) {
    SessionWorld world;
    Station(world);
    world.OpenPlayList("Door", {{4, Doors(world)[1]}});
    // A slot plays as the module will play it; an empty slot plays nothing and disables the
    // voice commands until the popup judges again.
    world.View.PlayListSelection = {3};
    world.Session.PlayWave();
    world.View.PlayListSelection = {4};
    world.Session.PlayWave();
    EXPECT_EQ(world.Port.PlayedSlots, std::vector<std::vector<int>>{{4}});
    EXPECT_TRUE(world.Session.NoSingleVoiceSelected());
    // A bin voice plays from its own file.
    world.ClickLibraryNode(1);
    world.View.BinSelection = {1};
    world.Session.PlayWave();
    EXPECT_EQ(world.Port.PlayedFiles, std::vector<std::string>{Doors(world)[1].FullPath});
}

TEST(VoiceSession, SetWavePathTakenUnchangedKeepsTheFolder) {
    // The wave folder is not named "wave" and holds a "wave" folder of its own: OK on the folder
    // shown must not move later copies into that inner folder.
    SessionWorld world;
    Station(world);
    const std::string current = world.Session.WaveFolder();
    std::filesystem::create_directories(files::JoinPath(current, "wave"));
    world.Port.WaveFolders.push_back(current);
    world.Session.SetWavePath();
    EXPECT_EQ(world.Port.WaveFoldersShown, std::vector<std::string>{current});
    EXPECT_EQ(world.Session.WaveFolder(), current);
    EXPECT_FALSE(world.Session.ArchiveModified());
}

TEST(VoiceSession, SetWavePath) {
    struct Case {
        const char* label;
        std::vector<std::string> folders; // made inside the chosen folder
        std::string file;                 // a file made inside it, if any
        std::string waveFolder;           // expected, inside the chosen folder
        bool cancel;
    };
    const Case cases[] = {
        {"a sub-folder wave", {"wave"}, "", "wave", false},
        {"a sub-folder Wave", {"Wave"}, "", "Wave", false},
        {"no sub-folder", {"other"}, "", "", false},
        {"a file named wave", {}, "wave", "", false},
        {"cancelled", {"wave"}, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        const std::string chosen = world.Path("Voices");
        std::filesystem::create_directories(chosen);
        for (const std::string& folder : c.folders)
            std::filesystem::create_directories(files::JoinPath(chosen, folder));
        if (!c.file.empty())
            WriteBytes(files::JoinPath(chosen, c.file), "not a folder");
        const std::string oldWaveFolder = world.Session.WaveFolder();
        const std::string oldChosen = world.Session.ChosenWavePath();
        world.Port.WaveFolders.push_back(c.cancel ? std::nullopt : std::optional(chosen));
        world.Session.SetWavePath();
        EXPECT_EQ(world.Port.WaveFoldersShown, std::vector<std::string>{oldWaveFolder});
        if (c.cancel) {
            EXPECT_EQ(world.Session.WaveFolder(), oldWaveFolder);
            EXPECT_EQ(world.Session.ChosenWavePath(), oldChosen);
            EXPECT_FALSE(world.Session.ArchiveModified());
            continue;
        }
        EXPECT_EQ(world.Session.WaveFolder(),
                  c.waveFolder.empty() ? chosen : files::JoinPath(chosen, c.waveFolder));
        EXPECT_EQ(world.Session.ChosenWavePath(), chosen);
        EXPECT_TRUE(world.Session.ArchiveModified());
        // Voices already there keep their files.
        EXPECT_EQ(Doors(world)[0].FullPath, files::JoinPath(world.WaveFolder(), "open.wav"));
    }
}

// ---- Add Voice from Text ------------------------------------------------------------------------

namespace {
// Speech as the window hands it: a marked 16000 Hz wave of one sample per character.
PlaceholderSpeech FakeSpeech(const std::string& text) {
    return {true, {}, PlaceholderWaveBytes(16000, 16, std::string(text.size() * 2, '\1'), text)};
}
} // namespace

TEST(VoiceSession, AddVoiceFromTextSpeaksAPlaceholderIntoTheWaveFolder) {
    SessionWorld world;
    Station(world);
    world.Session.SpeakPlaceholder = FakeSpeech;
    // A placeholder of that name lies in the wave folder already (another archive's): it stays.
    WriteBytes(files::JoinPath(world.WaveFolder(), "placeholder-mind-the-step.wav"), "other");
    world.Port.VoiceTexts.push_back(
        VoiceTextEntry{"Please mind the step", "Mind the step", "Edge"});
    world.Session.AddVoiceFromText();

    ASSERT_EQ(Doors(world).size(), 3u);
    const WAVE_DPTR& voice = Doors(world).back();
    EXPECT_EQ(voice.FileName, "placeholder-mind-the-step-2.wav");
    EXPECT_EQ(voice.VoiceName, "Mind the step");
    EXPECT_EQ(voice.Descripition, "Edge");
    EXPECT_EQ(voice.DataSize, 40u);
    EXPECT_EQ(voice.FormatCode, 0x40000000u);
    EXPECT_EQ(PlaceholderText(voice.FullPath), std::optional<std::string>("Please mind the step"));
    EXPECT_EQ(ReadBytes(files::JoinPath(world.WaveFolder(), "placeholder-mind-the-step.wav")),
              "other");
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_EQ(world.Session.Pane().TotalWaveText, "Total Wave = 3");
    EXPECT_EQ(world.Session.UndoText(), "Undo Add Voice placeholder-mind-the-step-2.wav");
    world.Session.Undo();
    EXPECT_EQ(Doors(world).size(), 2u);
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

TEST(VoiceSession, AddVoiceFromTextAddsNothingWhenItCannotSpeak) {
    struct Case {
        const char* Label;
        std::optional<VoiceTextEntry> Answer;
        SpeakFunction Speak;
        std::string Box; // the start of the box shown, "" for none
    };
    const SpeakFunction failing = [](const std::string&) {
        return PlaceholderSpeech{false, "espeak-ng has no voice \"xx\"", {}};
    };
    const Case cases[] = {
        {"cancelled", std::nullopt, FakeSpeech, ""},
        {"no words", VoiceTextEntry{"  ", "Blank", ""}, FakeSpeech, "There are no words"},
        {"no speech", VoiceTextEntry{"Hello", "Hello", ""}, nullptr,
         "Spoken placeholders are not available"},
        {"speech fails", VoiceTextEntry{"Hello", "Hello", ""}, failing,
         "The words cannot be spoken: espeak-ng has no voice"},
        {"a name Windows-1252 cannot hold", VoiceTextEntry{"Hello", "\xE2\x86\x92", ""}, FakeSpeech,
         "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        SessionWorld world;
        Station(world);
        world.Session.SpeakPlaceholder = c.Speak;
        world.Port.VoiceTexts.push_back(c.Answer);
        world.Session.AddVoiceFromText();
        EXPECT_EQ(Doors(world).size(), 2u);
        EXPECT_FALSE(world.Session.ArchiveModified());
        for (const auto& entry : std::filesystem::directory_iterator(world.WaveFolder()))
            EXPECT_EQ(entry.path().filename().string().rfind("placeholder", 0), std::string::npos)
                << entry.path();
        const std::vector<std::string> boxes = world.Port.MessageTexts();
        if (std::string(c.Box).empty())
            EXPECT_TRUE(boxes.empty());
        else if (c.Box != "*")
            EXPECT_TRUE(boxes.size() == 1 && boxes.front().rfind(c.Box, 0) == 0)
                << (boxes.empty() ? "" : boxes.front());
        else
            EXPECT_EQ(boxes.size(), 1u);
    }
}

// Import Prompt List over the session: a prompt manifest into the open archive's bin and the open
// playlist as one step of the history, with the questions about missing or refused waves, the
// refusal of a broken manifest, a run cancelled part-way and a second import after the list
// changed.

#include "formats/PlaceholderMark.h"
#include "session/FileSystem.h"
#include "support/SessionWorld.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
namespace fs = std::filesystem;

PlaceholderSpeech FakeSpeech(const std::string& text) {
    return {true, {}, PlaceholderWaveBytes(16000, 16, std::string(text.size() * 2, '\1'), text)};
}

// Archive Station, bin Doors holding "Open"; a playlist whose slot 9 holds that voice (the
// manifest does not name slot 9); the bin selected and shown.
void Station(SessionWorld& world) {
    const WAVE_DPTR open = world.WaveVoice("open.wav", 3000, "Open");
    world.OpenArchive("Station", {{"Doors", {open}}});
    world.OpenPlayList("Morning", {{9, open}});
    world.ClickLibraryNode(1);
    world.Session.SpeakPlaceholder = FakeSpeech;
}

// A recorded row, a row of words alone, a recording that is not there (its words stand in), a
// stereo recording the module does not take (no words: its slot stays empty).
std::string Manifest(SessionWorld& world) {
    world.WriteWave("list/rec/welcome.wav", 1200);
    WriteBytes(world.Path("list/rec/stereo.wav"), SimpleWave(22050, 16, 4000, 2));
    const std::string path = world.Path("list/prompts.csv");
    WriteBytes(path, "slot,file,name,description,text\n"
                     "1,rec/welcome.wav,Welcome,Entrance,Welcome to the station\n"
                     "2,,Mind the step,Edge,Please mind the step\n"
                     "3,rec/gone.wav,Gone,,The train has gone\n"
                     "4,rec/stereo.wav,Stereo,,\n");
    return path;
}

const std::vector<WAVE_DPTR>& Doors(SessionWorld& world) {
    return world.Session.TheLibrary().BinAt(0).Voices;
}

std::vector<std::string> Firsts(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<std::string> firsts;
    for (const auto& pair : pairs)
        firsts.push_back(pair.first);
    return firsts;
}

const char* const MissingQuestion = "2 rows of the prompt list have waves that are missing";
} // namespace

TEST(ImportPromptsSession, RecordedSpokenMissingAndRefusedRowsAsOneStep) {
    SessionWorld world;
    Station(world);
    const std::string manifest = Manifest(world);
    world.Port.QueueFile("OpenDialog_PromptList", manifest);
    world.Port.ExpectMessageStarting(MissingQuestion, ButtonResult::Yes);
    world.Session.ImportPromptList();

    EXPECT_TRUE(world.Port.ScriptUsedUp());
    EXPECT_TRUE(world.Port.Unscripted.empty());
    // The question names both rows with their lines and reasons.
    ASSERT_EQ(world.Port.Messages.size(), 1u);
    const std::string& question = world.Port.Messages[0].Text;
    EXPECT_NE(question.find("line 4, slot 3 \"Gone\""), std::string::npos) << question;
    EXPECT_NE(question.find("line 5, slot 4 \"Stereo\""), std::string::npos) << question;
    EXPECT_EQ(world.Port.LongWorkTitles, std::vector<std::string>{"Import Prompt List"});

    // The voice already there stays; the rows' voices follow it in manifest order.
    EXPECT_EQ(world.BinFileNames(0),
              (std::vector<std::string>{"open.wav", "welcome.wav", "placeholder-mind-the-step.wav",
                                        "placeholder-gone.wav"}));
    const WAVE_DPTR& welcome = Doors(world)[1];
    EXPECT_EQ(welcome.VoiceName, "Welcome");
    EXPECT_EQ(welcome.Descripition, "Entrance");
    EXPECT_EQ(welcome.FullPath, files::JoinPath(world.WaveFolder(), "welcome.wav"));
    EXPECT_EQ(ReadBytes(welcome.FullPath), ReadBytes(world.Path("list/rec/welcome.wav")));
    EXPECT_EQ(PlaceholderText(Doors(world)[2].FullPath), "Please mind the step");
    EXPECT_EQ(Doors(world)[2].Descripition, "Edge");

    // The playlist holds exactly the manifest's usable slots.
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{1, 2, 3}));
    const PlayList& list = *world.Session.ThePlayList();
    EXPECT_EQ(list.Name, "Morning");
    EXPECT_EQ(list.Slot(2).FileName, "placeholder-mind-the-step.wav");
    EXPECT_EQ(list.Slot(2).SourceIndex, 2);
    EXPECT_TRUE(world.Session.ArchiveModified());
    EXPECT_TRUE(world.Session.PlayListModified());
    EXPECT_EQ(world.Session.Pane().ShownBin, 0);
    EXPECT_EQ(world.Session.Pane().Markers, (std::vector<bool>{false, true, true, true}));

    ASSERT_EQ(world.Port.Summaries.size(), 1u);
    const AddVoicesSummary& summary = world.Port.Summaries[0];
    EXPECT_EQ(summary.Title, "Import Prompt List");
    EXPECT_EQ(summary.BinName, "Doors");
    EXPECT_EQ(summary.Added, std::vector<std::string>{"welcome.wav"});
    EXPECT_EQ(summary.Placeholders,
              (std::vector<std::string>{"placeholder-mind-the-step.wav", "placeholder-gone.wav"}));
    EXPECT_EQ(Firsts(summary.Refused),
              (std::vector<std::string>{"slot 3 \"Gone\"", "slot 4 \"Stereo\""}));
    EXPECT_EQ(Firsts(summary.Skipped), std::vector<std::string>{"slot 4 \"Stereo\""});

    // One undo takes back both documents and both indicators; redo makes it again.
    EXPECT_EQ(world.Session.UndoText(), "Undo Import Prompt List");
    world.Session.Undo();
    EXPECT_EQ(world.BinFileNames(0), std::vector<std::string>{"open.wav"});
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{9});
    EXPECT_FALSE(world.Session.ArchiveModified());
    EXPECT_FALSE(world.Session.PlayListModified());
    EXPECT_FALSE(world.Session.History().CanUndo());
    world.Session.Redo();
    EXPECT_EQ(Doors(world).size(), 4u);
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(world.Session.PlayListModified());
}

// Declining the question, a manifest with problems, and a run cancelled while the waves are
// written: the library, the playlist, the history and the wave folder stay as they were.
TEST(ImportPromptsSession, DeclinedBrokenOrCancelledChangesNothing) {
    struct Case {
        const char* label;
        std::string manifestText; // empty: the four-row manifest
        int answer;               // to the missing question, 0 when none is asked
        std::optional<int> cancelAfter;
        std::string boxStart;
    };
    const Case cases[] = {
        {"No", "", ButtonResult::No, std::nullopt, MissingQuestion},
        {"Cancel", "", ButtonResult::Cancel, std::nullopt, MissingQuestion},
        {"bad lines", "slot,file,name,text\n1,,One,one\n300,,Far,far\nx,,Bad,bad\n", 0,
         std::nullopt, "The prompt list cannot be imported; nothing was changed."},
        {"cancelled while copying", "", ButtonResult::Yes, 2, MissingQuestion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        std::string manifest = Manifest(world);
        if (!c.manifestText.empty())
            WriteBytes(manifest, c.manifestText);
        const std::set<std::string> waveFolderBefore = Listing(world.WaveFolder());
        world.Port.ExpectMessageStarting(c.boxStart, c.answer ? c.answer : ButtonResult::Ok);
        world.Port.CancelLongWorkAfter = c.cancelAfter;
        world.Session.ImportPromptListFile(manifest);

        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_TRUE(world.Port.Unscripted.empty());
        EXPECT_EQ(world.BinFileNames(0), std::vector<std::string>{"open.wav"});
        EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{9});
        EXPECT_FALSE(world.Session.ArchiveModified());
        EXPECT_FALSE(world.Session.PlayListModified());
        EXPECT_FALSE(world.Session.History().CanUndo());
        EXPECT_TRUE(world.Port.Summaries.empty());
        EXPECT_EQ(Listing(world.WaveFolder()), waveFolderBefore);
        if (std::string(c.label) == "bad lines") {
            // Every problem with its line.
            const std::string& box = world.Port.Messages.at(0).Text;
            EXPECT_NE(box.find("prompts.csv:3:"), std::string::npos) << box;
            EXPECT_NE(box.find("prompts.csv:4:"), std::string::npos) << box;
        }
    }
}

// The list changed: a row gained its recording, a row's words changed, a row went, a row moved
// to another slot. The recording replaces the placeholder in place with the voice's name,
// description and slot; the new words are spoken into a new file, so that the old placeholder is
// still there for an undo; the voice of the row that went stays in the bin while its slot empties.
TEST(ImportPromptsSession, ASecondImportFollowsTheEditedList) {
    SessionWorld world;
    Station(world);
    const std::string manifest = world.Path("list/prompts.csv");
    world.WriteWave("list/rec/welcome.wav", 1200);
    WriteBytes(manifest, "slot,file,name,description,text\n"
                         "1,rec/welcome.wav,Welcome,Entrance,Welcome to the station\n"
                         "2,,Mind the step,Edge,Please mind the step\n"
                         "3,,Doors closing,,Doors are closing\n"
                         "4,,Exit,,Exit on the left\n");
    world.Session.ImportPromptListFile(manifest);
    ASSERT_EQ(Doors(world).size(), 5u);
    ASSERT_EQ(world.OccupiedSlots(), (std::vector<int>{1, 2, 3, 4}));
    const std::string closing = Doors(world)[3].FullPath;

    world.WriteWave("list/rec/step.wav", 1800);
    WriteBytes(manifest, "slot,file,name,text\n"
                         "2,rec/step.wav,Mind the step,Please mind the step\n"
                         "3,,Doors closing,Stand back the doors are closing\n"
                         "7,rec/welcome.wav,Welcome,Welcome to the station\n");
    world.Session.ImportPromptListFile(manifest);

    EXPECT_TRUE(world.Port.Unscripted.empty());
    EXPECT_EQ(
        world.BinFileNames(0),
        (std::vector<std::string>{"open.wav", "welcome.wav", "step.wav",
                                  "placeholder-doors-closing-2.wav", "placeholder-exit.wav"}));
    EXPECT_EQ(PlaceholderText(Doors(world)[3].FullPath), "Stand back the doors are closing");
    EXPECT_EQ(PlaceholderText(closing), "Doors are closing");
    const WAVE_DPTR& step = Doors(world)[2];
    EXPECT_EQ(step.VoiceName, "Mind the step");
    EXPECT_EQ(step.Descripition, "Edge"); // no description column: the voice keeps its own
    EXPECT_EQ(step.DataSize, 1800u);
    EXPECT_FALSE(IsPlaceholderWave(step.FullPath));
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{2, 3, 7}));
    EXPECT_EQ(world.Session.ThePlayList()->Slot(2).FileName, "step.wav");
    EXPECT_EQ(world.Session.ThePlayList()->Slot(7).FileName, "welcome.wav");

    ASSERT_EQ(world.Port.Summaries.size(), 2u);
    const AddVoicesSummary& second = world.Port.Summaries[1];
    EXPECT_TRUE(second.Added.empty());
    EXPECT_EQ(second.Placeholders, std::vector<std::string>{"placeholder-doors-closing-2.wav"});
    ASSERT_EQ(second.Replaced.size(), 1u);
    EXPECT_EQ(second.Replaced[0], std::make_pair(std::string("placeholder-mind-the-step.wav"),
                                                 std::string("step.wav")));
    EXPECT_EQ(second.Kept, std::vector<std::string>{"welcome.wav"});

    // Each import is a step of its own: undoing the second gives back the first's result, each
    // voice with the wave it played.
    world.Session.Undo();
    EXPECT_EQ(world.OccupiedSlots(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Doors(world)[2].FileName, "placeholder-mind-the-step.wav");
    EXPECT_EQ(Doors(world)[3].FullPath, closing);
    EXPECT_EQ(InspectWaveFile(closing).DataSize, Doors(world)[3].DataSize);
    EXPECT_EQ(world.Session.UndoText(), "Undo Import Prompt List");
}

// Without a selected bin the user names one (made when the archive has none of that name); without
// an open playlist a new one named after the list takes the slots. Undo takes back the bin too.
TEST(ImportPromptsSession, NoSelectedBinAndNoPlayList) {
    SessionWorld world;
    world.OpenArchive("Station", {{"Doors", {world.WaveVoice("open.wav", 3000, "Open")}}});
    world.ClickLibraryNode(0);
    world.Session.SpeakPlaceholder = FakeSpeech;
    const std::string manifest = world.Path("list/platform.csv");
    WriteBytes(manifest, "slot,name,text\n5,Platform,Platform five\n");

    // A name differing only in letter case is refused as Create Bin refuses it.
    world.Port.BinNames.push_back("doors");
    world.Port.ExpectMessage("Found an identical File Name");
    world.Session.ImportPromptListFile(manifest);
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 1);
    EXPECT_FALSE(world.Session.ThePlayList());

    world.Port.BinNames.push_back("Platforms");
    world.Session.ImportPromptListFile(manifest);
    EXPECT_TRUE(world.Port.ScriptUsedUp());
    EXPECT_TRUE(world.Port.Unscripted.empty());
    ASSERT_EQ(world.Session.TheLibrary().BinCount(), 2);
    const Bin& made = world.Session.TheLibrary().BinAt(1);
    EXPECT_EQ(made.Name, "Platforms");
    EXPECT_EQ(world.BinFileNames(1), std::vector<std::string>{"placeholder-platform.wav"});
    ASSERT_TRUE(world.Session.ThePlayList());
    EXPECT_EQ(world.Session.ThePlayList()->Name, "platform");
    EXPECT_EQ(world.Session.ThePlayList()->Slot(5).SourceBin, 1);
    EXPECT_EQ(world.Session.Pane().ShownBin, 1);

    world.Session.Undo();
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 1);
    EXPECT_EQ(world.OccupiedSlots(), std::vector<int>{});
    EXPECT_FALSE(world.Session.ArchiveModified());

    // A named bin that exists takes the prompts without a new one.
    world.Port.BinNames.push_back("Doors");
    world.Session.ImportPromptListFile(manifest);
    EXPECT_EQ(world.Session.TheLibrary().BinCount(), 1);
    EXPECT_EQ(world.BinFileNames(0),
              (std::vector<std::string>{"open.wav", "placeholder-platform.wav"}));
}

// The list's names meet an archive that keeps its texts in UTF-8: the voice of the same name is
// found and keeps its recording, and the new description is kept in UTF-8 too.
TEST(ImportPromptsSession, NamesMeetAnArchiveKeepingUtf8) {
    SessionWorld world;
    world.OpenArchive("Bahnhof", {{"Türen", {world.WaveVoice("auf.wav", 1000, "Tür öffnen")}}});
    world.OpenPlayList("Morgen", {});
    world.ClickLibraryNode(1);
    world.Session.SpeakPlaceholder = FakeSpeech;
    const std::string manifest = world.Path("list/tueren.csv");
    WriteBytes(manifest, "slot,name,description,text\n4,Tür öffnen,Tür links,Die Tür öffnet\n");
    world.Session.ImportPromptListFile(manifest);

    EXPECT_TRUE(world.Port.Unscripted.empty());
    ASSERT_EQ(Doors(world).size(), 1u);
    EXPECT_EQ(Doors(world)[0].FileName, "auf.wav");
    EXPECT_EQ(Doors(world)[0].Descripition, "Tür links");
    EXPECT_EQ(world.Session.ThePlayList()->Slot(4).FileName, "auf.wav");
    ASSERT_EQ(world.Port.Summaries.size(), 1u);
    EXPECT_EQ(world.Port.Summaries[0].Kept, std::vector<std::string>{"auf.wav"});
}

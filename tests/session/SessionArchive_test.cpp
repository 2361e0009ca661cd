// The archive commands over the session: the save prompt's answers, closing a modified archive,
// saving and Save As, opening a refused file.

#include "formats/ArchiveFile.h"
#include "support/SessionWorld.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {
// The prompt and cover-question texts are looked up once, so that each test can script the port to
// expect exactly these messages.
const std::string ArchivePrompt = ResString(MessageId::SaveArchivePrompt);
const std::string CoverQuestion = ResString(MessageId::CoverFile);

// Archive Station with bin Doors (one voice) shown in the bin view.
void Station(SessionWorld& world) {
    // Node 0 of the library tree is the archive node, so clicking node 1 selects the first bin,
    // Doors. The later checks that the pane shows VoiceList::Bin with ShownBin 0 depend on this
    // click.
    world.OpenArchive("Station", {{"Doors", {world.WaveVoice("open.wav", 3000, "Open")}}});
    world.ClickLibraryNode(1);
}
} // namespace

TEST(ArchiveSession, SavePromptAnswers) {
    struct Case {
        const char* label;
        bool modified;
        int answer;    // 0: no prompt expected
        bool hasFile;  // the library has a file to be saved to
        bool mayGoOn;  // QuerySaveArchive's result
        bool closed;   // the library is gone afterwards
        bool pathKept; // CurrentArchivePath unchanged
        bool stillModified;
    };
    // Each row is traced through the checks below. For example, "No" leaves mayGoOn true and
    // closes the library, which clears the path (pathKept false), while the modified flag stays
    // set. "Cancel" keeps everything and returns false.
    const Case cases[] = {
        {"nothing to save", false, 0, true, true, true, true, false},
        {"Cancel", true, ButtonResult::Cancel, true, false, false, true, true},
        {"No", true, ButtonResult::No, true, true, true, false, true},
        {"Yes, saved", true, ButtonResult::Yes, true, true, true, true, false},
        {"Yes, no file, chooser cancelled", true, ButtonResult::Yes, false, false, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        // The path is built even when it is not set, because the path check compares against
        // either it or the empty string, depending on hasFile.
        const std::string path = world.Path("station.arh");
        if (c.hasFile)
            world.Session.SetArchivePath(path);
        world.Session.SetArchiveModified(c.modified);
        if (c.answer)
            world.Port.ExpectMessage(ArchivePrompt, c.answer);
        if (!c.hasFile)
            world.Port.QueueFile("SaveDialogBin", "");
        // The count is taken before the call, so that a Cancel can be shown to have filled the bin
        // rows at least once more.
        const int refreshesBefore = world.View.Count("BinRows");

        EXPECT_EQ(world.Session.QuerySaveArchive(), c.mayGoOn);
        // Every scripted message and queued file must be consumed. A row that expects the prompt
        // therefore fails if no prompt appeared.
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_EQ(world.Session.TheLibrary().HasArchive(), !c.closed);
        // In the "No" row, hasFile is true but closing empties the path. The comparison is false,
        // which matches pathKept false.
        EXPECT_EQ(world.Session.CurrentArchivePath() == (c.hasFile ? path : ""), c.pathKept);
        EXPECT_EQ(world.Session.ArchiveModified(), c.stillModified);
        // A Cancel refreshes the views as a click on the library tree does.
        if (c.answer == ButtonResult::Cancel) {
            EXPECT_GT(world.View.Count("BinRows"), refreshesBefore);
        }
        if (c.answer == ButtonResult::Yes && c.hasFile) {
            // Loading the written file back proves that Yes saved the one voice of bin Doors.
            EXPECT_EQ(LoadArchive(path).Archive.BinAt(0).Voices.size(), 1u);
        }
    }
}

// A modified archive closed after the prompt was answered No, by Create Archive or Open Archive:
// its bin view is emptied and hidden, and the header line and totals blanked.
TEST(ArchiveSession, ClosingAModifiedArchiveHidesTheBinView) {
    // Both commands first pass through the save prompt. Answering No closes the modified archive
    // before either command continues.
    for (const bool create : {true, false}) {
        SCOPED_TRACE(create ? "Create Archive" : "Open Archive");
        SessionWorld world;
        Station(world);
        world.Session.SetArchiveModified(true);
        ASSERT_EQ(world.Session.Pane().Shown, VoiceList::Bin);
        ASSERT_EQ(world.Session.Pane().ShownBin, 0);
        world.Port.ExpectMessage(ArchivePrompt, ButtonResult::No);
        if (create) {
            // A missing name from the name dialog means Create Archive makes no new archive after
            // closing the old one.
            world.Port.ArchiveNames.push_back(std::nullopt);
            world.Session.CreateArchive();
        } else {
            // gone.arh is never written. Open therefore reports NotFoundFile and leaves the window
            // without an archive.
            world.Port.QueueFile("OpenDialog_Archive", world.Path("gone.arh"));
            world.Port.ExpectMessage(ResString(MessageId::NotFoundFile));
            world.Session.OpenArchive();
        }
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        // Unscripted collects messages that no expectation covered, so this check proves that
        // nothing beyond the prompt and the error was shown.
        EXPECT_TRUE(world.Port.Unscripted.empty());
        EXPECT_NE(world.Session.Pane().Shown, VoiceList::Bin);
        // -1 means that no bin is shown.
        EXPECT_EQ(world.Session.Pane().ShownBin, -1);
        EXPECT_EQ(world.Session.Pane().HeaderText, "");
        EXPECT_EQ(world.Session.Pane().TotalWaveText, "");
        EXPECT_FALSE(world.Session.BinViewActive());
        EXPECT_EQ(world.Session.LibraryNodeCount(), 0);
    }
}

// An unmodified archive closes without hiding its view: the next archive's bins show there.
TEST(ArchiveSession, ClosingAnUnmodifiedArchiveEmptiesTheBinViewOnly) {
    SessionWorld world;
    Station(world);
    // The archive is unmodified, so no prompt is scripted. The only input is the new archive's
    // name.
    world.Port.ArchiveNames.push_back(std::string("Fresh"));
    world.Session.CreateArchive();
    EXPECT_EQ(world.Session.Pane().Shown, VoiceList::Bin);
    // The pane still shows the bin list, but it points at no bin, so Fresh's bins can show in the
    // same view.
    EXPECT_EQ(world.Session.Pane().ShownBin, -1);
    EXPECT_EQ(world.Session.TheLibrary().ArchiveName(), "Fresh");
    EXPECT_EQ(world.Session.CurrentArchivePath(), "");
    EXPECT_TRUE(world.Port.Unscripted.empty());
}

TEST(ArchiveSession, SaveAsOntoAnExistingFile) {
    // Yes writes over the file and returns true. No leaves the bytes "old" in place and returns
    // false.
    for (const int answer : {ButtonResult::Yes, ButtonResult::No}) {
        SCOPED_TRACE(answer);
        SessionWorld world;
        Station(world);
        world.Session.SetArchiveModified(true);
        const std::string target = world.Path("taken.arh");
        // The target must already exist for the cover question to be asked.
        WriteBytes(target, "old");
        world.Port.QueueFile("SaveDialogBin", target);
        world.Port.ExpectMessage(CoverQuestion, answer);
        EXPECT_EQ(world.Session.SaveArchiveAs(), answer == ButtonResult::Yes);
        const bool written = answer == ButtonResult::Yes;
        EXPECT_EQ(ReadBytes(target) == "old", !written);
        // In the No run, the path stays empty because Station never set one.
        EXPECT_EQ(world.Session.CurrentArchivePath(), written ? target : "");
        EXPECT_EQ(world.Session.ArchiveModified(), !written);
        // The chooser proposes the file chosen last, whether or not it was written.
        EXPECT_EQ(world.Session.FileDialogs.SaveDialogBin, target);
    }
}

TEST(ArchiveSession, SaveWithAFileWritesWithoutAsking) {
    SessionWorld world;
    Station(world);
    const std::string path = world.Path("station.arh");
    // The file already exists, yet a save to a path set beforehand shows neither a cover question
    // nor a chooser.
    WriteBytes(path, "old");
    world.Session.SetArchivePath(path);
    world.Session.SetArchiveModified(true);
    EXPECT_TRUE(world.Session.SaveCurrentArchive());
    EXPECT_TRUE(world.Port.Messages.empty());
    EXPECT_TRUE(world.Port.FileRequests.empty());
    EXPECT_FALSE(world.Session.ArchiveModified());
    EXPECT_EQ(LoadArchive(path).Archive.BinAt(0).Name, "Doors");
}

// A refused file on Open leaves the window without an archive; the old path stays unless the
// prompt was answered No.
TEST(ArchiveSession, OpenOfARefusedFile) {
    SessionWorld world;
    Station(world);
    world.Session.SetArchivePath(world.Path("station.arh"));
    const std::string wrong = world.Path("voices.txt");
    // This content is not an archive, so Open answers with FileTypeError.
    WriteBytes(wrong, "[Class]\n");
    world.Port.QueueFile("OpenDialog_Archive", wrong);
    world.Port.ExpectMessage(ResString(MessageId::FileTypeError));
    world.Session.OpenArchive();
    EXPECT_TRUE(world.Port.ScriptUsedUp());
    EXPECT_EQ(world.Session.LibraryNodeCount(), 0);
    // The archive is unmodified, so no prompt is asked. Nothing closes the old archive by a No,
    // and its path stays.
    EXPECT_EQ(world.Session.CurrentArchivePath(), world.Path("station.arh"));
    EXPECT_EQ(world.Session.FileDialogs.OpenDialog_Archive, wrong);
}

TEST(ArchiveSession, CloseRequest) {
    struct Case {
        const char* label;
        bool archiveModified;
        bool playListModified;
        int archiveAnswer;
        int playListAnswer;
        bool closes;
    };
    const Case cases[] = {
        {"nothing unsaved", false, false, 0, 0, true},
        {"archive Cancel", true, false, ButtonResult::Cancel, 0, false},
        {"archive No, playlist Cancel", true, true, ButtonResult::No, ButtonResult::Cancel, false},
        {"archive No, playlist No", true, true, ButtonResult::No, ButtonResult::No, true},
        {"playlist Cancel", false, true, 0, ButtonResult::Cancel, false},
        {"playlist No", false, true, 0, ButtonResult::No, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SessionWorld world;
        Station(world);
        // An empty playlist is opened so that its save prompt can be scripted beside the
        // archive's.
        world.OpenPlayList("Door", {});
        world.Session.SetArchiveModified(c.archiveModified);
        world.Session.SetPlayListModified(c.playListModified);
        if (c.archiveAnswer)
            world.Port.ExpectMessage(ArchivePrompt, c.archiveAnswer);
        if (c.playListAnswer)
            world.Port.ExpectMessage(ResString(MessageId::SavePlayListPrompt), c.playListAnswer);
        // In these rows the form closes only when no prompt was answered Cancel. A No to each
        // modified list lets it close.
        EXPECT_EQ(world.Session.FormCloseQuery(), c.closes);
        EXPECT_TRUE(world.Port.ScriptUsedUp());
        EXPECT_TRUE(world.Port.Unscripted.empty());
    }
}

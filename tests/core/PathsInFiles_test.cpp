// The wave file an archive or playlist entry names: an empty folder is the file's own folder,
// wherever the program runs; a NUL byte in a name names no file at all, never the file named by
// the text before it.

#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

std::string PlayListText(const std::string& fileName, const std::string& folder) {
    return "[~Door]\r\n1.FileName=" + fileName + "\r\n1.Filepath=" + folder +
           "\r\n1.VoiceName=Open\r\n1.Descripition=\r\n";
}

std::string ArchiveText(const std::string& fileName, const std::string& folder) {
    return "[Class]\r\nArchiveName=Station\r\n1.Name=Doors\r\n[~Doors]\r\n1.FileName=" + fileName +
           "\r\n1.Filepath=" + folder + "\r\n1.VoiceName=Open\r\n1.Descripition=\r\n";
}

// The one voice as each reader reads it from `folder/`.
struct ReadVoices {
    WAVE_DPTR FromPlayList;
    WAVE_DPTR FromArchive;
};

ReadVoices ReadBoth(const std::string& folder, const std::string& fileName,
                    const std::string& entryFolder) {
    WriteBytes(folder + "Door.pla", PlayListText(fileName, entryFolder));
    WriteBytes(folder + "station.arh", ArchiveText(fileName, entryFolder));
    const PlayListReadResult list = ReadPlayListFile(folder + "Door.pla");
    const ArchiveLoadResult archive = LoadArchive(folder + "station.arh");
    EXPECT_FALSE(list.ReadFailed) << list.Message;
    EXPECT_TRUE(archive.Loaded()) << archive.Message;
    if (!archive.Loaded() || archive.Archive.BinCount() != 1 ||
        archive.Archive.BinAt(0).Voices.size() != 1)
        return {list.List.Slot(1), WAVE_DPTR{}};
    return {list.List.Slot(1), archive.Archive.BinAt(0).Voices[0]};
}

} // namespace

TEST(PathsInFiles, AnEmptyFolderIsTheFilesOwnFolder) {
    TempDir dir;
    const std::string home = (dir.Path() / "lists").string() + "/";
    WriteBytes(home + "open.wav", SimpleWave(16000, 16, 3200));
    ASSERT_FALSE(fs::exists("open.wav")) << "the test runs in a folder holding open.wav";

    const ReadVoices read = ReadBoth(home, "open.wav", "");
    for (const WAVE_DPTR& voice : {read.FromPlayList, read.FromArchive}) {
        EXPECT_EQ(voice.FullPath, home + "open.wav");
        EXPECT_EQ(voice.DataSize, 3200u);
    }

    // orlamo-cli, started elsewhere, finds the same wave that list shows and compiles it.
    const CliRun listed = RunCli({"list", home + "Door.pla"});
    EXPECT_EQ(listed.Exit, 0);
    EXPECT_TRUE(Contains(listed.Out, "3200 bytes, 0.10 s, format 0x40000000, ok")) << listed.Out;
    const CliRun compiled = RunCli({"compile", home + "Door.pla", "-o", home + "door.wrk"});
    EXPECT_EQ(compiled.Exit, 0) << compiled.Err;
    EXPECT_EQ(fs::file_size(home + "door.wrk"), 12u + 8u + 3200u);

    // Saved into another folder, the voice names the same wave.
    const ArchiveLoadResult archive = LoadArchive(home + "station.arh");
    fs::create_directory(dir / "elsewhere");
    ASSERT_TRUE(SaveArchive(dir / "elsewhere/station.arh", archive.Archive).Ok);
    const ArchiveLoadResult moved = LoadArchive(dir / "elsewhere/station.arh");
    ASSERT_TRUE(moved.Loaded());
    EXPECT_EQ(moved.Archive.BinAt(0).Voices.at(0).FullPath, home + "open.wav");

    // A nameless entry names no file at all.
    EXPECT_EQ(ReadBoth(home, "", "").FromArchive.FullPath, "");
}

TEST(PathsInFiles, ANulByteNamesNoFile) {
    TempDir dir;
    const std::string home = dir.Path().string() + "/";
    // The text before each NUL names a wave that exists.
    WriteBytes(home + "open.wav", SimpleWave(16000, 16, 3200));
    const std::string nul(1, '\0');
    struct Case {
        const char* what;
        std::string fileName;
        std::string folder;
    } cases[] = {
        {"in the file name", "open.wav" + nul + ".txt", home},
        {"in the folder", "other.wav", home + "open.wav" + nul + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadVoices read = ReadBoth(home, c.fileName, c.folder);
        for (const WAVE_DPTR& voice : {read.FromPlayList, read.FromArchive}) {
            // The text stays whole, as the file holds it; the voice is missing.
            EXPECT_EQ(voice.FileName, c.fileName);
            EXPECT_EQ(voice.FullPath, c.folder + c.fileName);
            EXPECT_EQ(voice.DataSize, 0u);
            EXPECT_EQ(voice.PlayTime, "");
            EXPECT_EQ(voice.FormatCode, 0u);
        }
        for (const char* file : {"Door.pla", "station.arh"}) {
            const CliRun listed = RunCli({"list", "--json", home + file});
            EXPECT_EQ(listed.Exit, 0);
            EXPECT_TRUE(Contains(listed.Out, "\"status\": \"missing\"")) << listed.Out;
        }
        EXPECT_EQ(RunCli({"check", home + "Door.pla"}).Exit, 1);
        const CliRun compiled = RunCli({"compile", home + "Door.pla", "-o", home + "door.wrk"});
        EXPECT_EQ(compiled.Exit, 1);
        EXPECT_FALSE(fs::exists(home + "door.wrk"));
    }
}

// orlamo-cli add and place: waves into a bin and voices into slots, all or nothing. A refusal or a
// failed write anywhere leaves the archive, the playlist and the wave folder byte for byte as they
// were.

#include "cli/Cli.h"
#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// Every file under `folder` with its bytes: what "as it was" means for the wave folder.
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
    // Keys are paths relative to `folder`, so two snapshots of one folder compare equal wherever
    // the temporary directory lies; files in subfolders are included.
    std::map<std::string, std::string> files;
    // A folder that does not exist gives an empty map instead of letting the iterator throw, so a
    // snapshot can be taken before anything was copied.
    if (!fs::exists(folder))
        return files;
    // Only regular files are recorded with their bytes; directories themselves leave no entry.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(folder).string()] = ReadBytes(entry.path());
    return files;
}

// station.arh with bin Doors holding open.wav (in dir/Wave), and a few new waves in dir/in.
struct Station {
    // Dir must stay the first member: members are initialised in declaration order, and the three
    // paths below are built from it.
    TempDir Dir;
    std::string Archive = Dir / "station.arh";
    std::string WaveFolder = Dir / "Wave";
    // The fixture never creates this playlist. The place tests make it themselves, and UsageErrors
    // checks that it still does not exist.
    std::string PlayList = Dir / "door.pla";

    Station() {
        fs::create_directories(WaveFolder);
        // open.wav holds 3000 bytes of 22050 Hz 16-bit data, so its bytes differ from every wave
        // the refusal cases write under the same name.
        WriteBytes(Dir / "Wave/open.wav", SimpleWave(22050, 16, 3000));
        WAVE_DPTR open;
        open.FileName = "open.wav";
        open.VoiceName = "Open";
        // FullPath points at the copy just written into the wave folder, so bin Doors starts with
        // one voice whose file is present.
        open.FullPath = Dir / "Wave/open.wav";
        Library library;
        library.SetArchiveNode("Station");
        library.AddBin("Doors", {open});
        // A failed save is reported but not fatal, because gtest's ASSERT_* macros cannot be used
        // in a constructor.
        EXPECT_TRUE(SaveArchive(Archive, library).Ok);
        fs::create_directories(Dir / "in");
        // bell.wav gets 1000 bytes and chime.wav 2000, both at 16000 Hz 16-bit; the distinct sizes
        // let tests tell the voices apart by DataSize.
        for (const auto& [name, size] :
             std::map<std::string, std::uint32_t>{{"bell.wav", 1000}, {"chime.wav", 2000}})
            WriteBytes(Dir / ("in/" + name), SimpleWave(16000, 16, size));
    }
};

} // namespace

TEST(CliAddPlace, AddCopiesNamesAndMakesTheBin) {
    Station s;
    // The last argument is a folder, not a file: every wave in dir/in is taken, and Gates, which
    // the archive lacks, is made for them.
    const CliRun run = RunCli({"add", s.Archive, "--bin", "Gates", "--wave-folder", s.WaveFolder,
                               "--json", s.Dir / "in"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(Contains(run.Out, "\"bin_made\": true")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "\"ok\": true")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "\"name\": \"chime\"")) << run.Out;

    const ArchiveLoadResult read = LoadArchive(s.Archive);
    ASSERT_TRUE(read.Loaded());
    ASSERT_EQ(read.Archive.BinCount(), 2);
    // Gates is the second bin, after the Doors bin the fixture saved.
    const Bin& gates = read.Archive.BinAt(1);
    EXPECT_EQ(gates.Name, "Gates");
    ASSERT_EQ(gates.Voices.size(), 2u);
    EXPECT_EQ(gates.Voices[0].FileName, "bell.wav");
    // The voice name is the file name without its .wav extension.
    EXPECT_EQ(gates.Voices[0].VoiceName, "bell");
    EXPECT_EQ(gates.Voices[1].DataSize, 2000u);
    // The wave folder gets a byte-for-byte copy, and the source in dir/in is still there.
    EXPECT_EQ(ReadBytes(s.Dir / "Wave/chime.wav"), ReadBytes(s.Dir / "in/chime.wav"));

    // Into an existing bin, a file already there under the same bytes is used as it is.
    const CliRun again = RunCli(
        {"add", s.Archive, "--bin", "Doors", "--wave-folder", s.WaveFolder, s.Dir / "in/bell.wav"});
    // The first add copied bell.wav into the wave folder with these same bytes, so this add reuses
    // it, and Doors goes from one voice to two.
    ASSERT_EQ(again.Exit, 0) << again.Err;
    EXPECT_TRUE(Contains(again.Out, "in the wave folder already")) << again.Out;
    EXPECT_EQ(LoadArchive(s.Archive).Archive.BinAt(0).Voices.size(), 2u);
}

TEST(CliAddPlace, AddRefusesEverythingForOneProblem) {
    struct Case {
        const char* label;
        std::vector<std::string> files; // under dir
        std::string bin;
        std::string expected; // in the error output
        bool readOnlyArchive = false;
    };
    // notes.wav holds text; in2/open.wav repeats a name Doors holds; in2/bell.wav repeats
    // bell.wav; for the new bin Gates, in2/open.wav clashes with the different Wave/open.wav;
    // in2/empty holds no waves; the last case has only valid waves and a read-only archive.
    const Case cases[] = {
        {"a file that is no wave", {"in/bell.wav", "in/notes.wav"}, "Doors", "notes.wav"},
        {"a file name the bin holds", {"in/bell.wav", "in2/open.wav"}, "Doors", "open.wav"},
        {"the same name twice", {"in/bell.wav", "in2/bell.wav"}, "Doors", "bell.wav"},
        {"another file of that name in the wave folder",
         {"in/bell.wav", "in2/open.wav"},
         "Gates",
         "a different file of this name"},
        {"no waves at all", {"in2/empty"}, "Doors", "no .wav files"},
        {"an archive that cannot be written",
         {"in/bell.wav", "in/chime.wav"},
         "Doors",
         "Unable to write to",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Station s;
        WriteBytes(s.Dir / "in/notes.wav", "not a wave");
        WriteBytes(s.Dir / "in2/open.wav", SimpleWave(8000, 8, 10));
        WriteBytes(s.Dir / "in2/bell.wav", SimpleWave(8000, 8, 20));
        fs::create_directories(s.Dir / "in2/empty");
        // Both files in this case are valid waves, so the refusal can only come from saving the
        // archive.
        if (c.readOnlyArchive)
            fs::permissions(s.Archive, fs::perms::owner_read | fs::perms::group_read);
        const std::string archiveBefore = ReadBytes(s.Archive);
        const auto waveFolderBefore = FolderBytes(s.WaveFolder);

        std::vector<std::string> args = {"add", s.Archive,       "--bin",
                                         c.bin, "--wave-folder", s.WaveFolder};
        for (const std::string& file : c.files)
            args.push_back(s.Dir / file);
        const CliRun run = RunCli(args);
        // 1 marks a refusal; usage mistakes give 2, as UsageErrors checks.
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(Contains(run.Err, c.expected)) << run.Err;
        EXPECT_TRUE(Contains(run.Err, "nothing was added")) << run.Err;
        EXPECT_EQ(ReadBytes(s.Archive), archiveBefore);
        // In the read-only case, bell.wav and chime.wav must not be left in the wave folder
        // either, although only the archive could not be written.
        EXPECT_EQ(FolderBytes(s.WaveFolder), waveFolderBefore);
        // This runs for every case and gives the owner write access back after the read-only one.
        fs::permissions(s.Archive, fs::perms::owner_all);
    }
}

TEST(CliAddPlace, PlaceFillsConsecutiveSlots) {
    Station s;
    // Adding dir/in to Gates first leaves open.wav in Doors and bell.wav and chime.wav in Gates.
    ASSERT_EQ(
        RunCli({"add", s.Archive, "--bin", "Gates", "--wave-folder", s.WaveFolder, s.Dir / "in"})
            .Exit,
        0);
    // A new playlist, named as asked.
    const CliRun made = RunCli({"place", s.PlayList, "--archive", s.Archive, "--slot", "10",
                                "--name", "Entrance", "bell.wav", "open.wav", "Gates/chime.wav"});
    ASSERT_EQ(made.Exit, 0) << made.Err;
    PlayListReadResult read = ReadPlayListFile(s.PlayList);
    ASSERT_FALSE(read.ReadFailed);
    EXPECT_TRUE(Contains(ReadBytes(s.PlayList), "[~Entrance]"));
    EXPECT_EQ(read.List.Slot(10).FileName, "bell.wav");
    EXPECT_EQ(read.List.Slot(11).FileName, "open.wav");
    EXPECT_EQ(read.List.Slot(12).FileName, "chime.wav");
    // The slot carries chime's data size of 2000 bytes from the archive.
    EXPECT_EQ(read.List.Slot(12).DataSize, 2000u);
    EXPECT_EQ(read.List.UsedSlotCount(), 3);

    // Into the existing playlist: the slot's voice is replaced, the others stay.
    const CliRun more =
        RunCli({"place", s.PlayList, "--archive", s.Archive, "--slot", "11", "chime.wav"});
    ASSERT_EQ(more.Exit, 0) << more.Err;
    read = ReadPlayListFile(s.PlayList);
    EXPECT_EQ(read.List.Slot(10).FileName, "bell.wav");
    EXPECT_EQ(read.List.Slot(11).FileName, "chime.wav");
    EXPECT_EQ(read.List.UsedSlotCount(), 3);
}

TEST(CliAddPlace, PlaceRefusesEverythingForOneProblem) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::string expected;
        bool readOnlyPlayList = false;
    };
    const Case cases[] = {
        {"a voice the archive lacks", {"--slot", "1", "open.wav", "siren.wav"}, "siren.wav"},
        {"a run past the last slot",
         {"--slot", "240", "open.wav", "open.wav", "open.wav", "open.wav", "open.wav", "open.wav",
          "open.wav"},
         "7 voices from slot 240 would pass slot 245"},
        {"a wave gone from the wave folder", {"--slot", "1", "gone.wav"}, "gone.wav"},
        {"a playlist that cannot be written", {"--slot", "1", "open.wav"}, "Unable to write", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Station s;
        // gone.wav is added to Doors and then deleted from the wave folder, so the archive names a
        // wave that no longer exists.
        WriteBytes(s.Dir / "in/gone.wav", SimpleWave(8000, 8, 10));
        ASSERT_EQ(RunCli({"add", s.Archive, "--bin", "Doors", "--wave-folder", s.WaveFolder,
                          s.Dir / "in/gone.wav"})
                      .Exit,
                  0);
        fs::remove(s.Dir / "Wave/gone.wav");
        // Every case starts from a playlist holding open.wav at slot 5, so there are bytes to
        // compare after the refusal.
        ASSERT_EQ(
            RunCli({"place", s.PlayList, "--archive", s.Archive, "--slot", "5", "open.wav"}).Exit,
            0);
        if (c.readOnlyPlayList)
            fs::permissions(s.PlayList, fs::perms::owner_read | fs::perms::group_read);
        const std::string archiveBefore = ReadBytes(s.Archive);
        const std::string playListBefore = ReadBytes(s.PlayList);

        std::vector<std::string> args = {"place", s.PlayList, "--archive", s.Archive};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(Contains(run.Err, c.expected)) << run.Err;
        EXPECT_EQ(ReadBytes(s.Archive), archiveBefore);
        // The playlist keeps its slot 5 voice and gets none of the new ones.
        EXPECT_EQ(ReadBytes(s.PlayList), playListBefore);
        fs::permissions(s.PlayList, fs::perms::owner_all);
    }
}

TEST(CliAddPlace, UsageErrors) {
    Station s;
    // The calls are: add without --bin, add without --wave-folder, add with no files, place
    // without --archive, place with --slot 241, and place without --slot. Each must exit 2.
    const std::vector<std::vector<std::string>> calls = {
        {"add", s.Archive, s.Dir / "in/bell.wav", "--wave-folder", s.WaveFolder},
        {"add", s.Archive, "--bin", "Doors", s.Dir / "in/bell.wav"},
        {"add", s.Archive, "--bin", "Doors", "--wave-folder", s.WaveFolder},
        {"place", s.PlayList, "--slot", "1", "open.wav"},
        {"place", s.PlayList, "--archive", s.Archive, "--slot", "241", "open.wav"},
        {"place", s.PlayList, "--archive", s.Archive, "open.wav"},
    };
    for (const auto& call : calls) {
        const CliRun run = RunCli(call);
        EXPECT_EQ(run.Exit, 2) << call[0] << " " << run.Err;
    }
    // None of the place calls may create the playlist.
    EXPECT_FALSE(fs::exists(s.PlayList));
}

/*
 * Runs orlamo-cli commands in process through cli::Run, with stdout and stderr captured, and
 * checks exit codes and output text: 0 for success, 1 for a refused or failed file, and 2 for a
 * usage mistake. MakePlayList writes a 245-entry playlist plus one patterned wave per used slot,
 * and FullWorkFile builds a work image by hand, so compile and extract can be checked against
 * known bytes. The expected work image is a 12-byte header (ORMN, the constant 11, the entry count
 * and the total data size), then an 8-byte size and offset per entry, then the slot data back to
 * back. One test instead runs the built binary through a shell to cap its open files.
 */
#include "cli/Cli.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "platform/Platform.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// Exit starts at -1, a value no test expects.
struct CliRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Runs the command in this process with string streams in place of stdout and stderr, so a test
// can check both texts along with the exit code cli::Run returns.
CliRun RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    CliRun run;
    run.Exit = cli::Run(args, out, err);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Rate in Hz, bits per sample and bytes of wave data for one slot's wave.
struct SlotWave {
    std::uint32_t Rate;
    std::uint16_t Bits;
    std::uint32_t Size;
};

// Writes one wave per slot into dir/wave/ and a playlist file naming them with a relative folder.
std::string MakePlayList(const TempDir& dir, const std::string& name,
                         const std::map<int, SlotWave>& slots) {
    // Every slot from 1 to 245 gets all four keys, with empty values for slots not in `slots`,
    // under a [~name] header and with CR LF line ends.
    std::string text = "[~" + name + "]\r\n";
    for (int n = 1; n <= 245; ++n) {
        const auto it = slots.find(n);
        std::string file;
        if (it != slots.end()) {
            // Used slot n gets the file sN.wav, and n also seeds its data pattern, so extracted
            // data can be matched to its slot.
            file = "s" + std::to_string(n) + ".wav";
            const SlotWave& wave = it->second;
            WriteBytes(dir / ("wave/" + file),
                       SimpleWave(wave.Rate, wave.Bits, wave.Size, 1, static_cast<unsigned>(n)));
        }
        const std::string key = std::to_string(n) + ".";
        // Filepath is the relative folder wave/, where the waves were written next to the
        // playlist. The voice name keeps the key's dot, so slot 3 is named "Voice 3.".
        text += key + "FileName=" + file + "\r\n" + key +
                "Filepath=" + (file.empty() ? "" : "wave/") + "\r\n" + key +
                "VoiceName=" + (file.empty() ? "" : "Voice " + key) + "\r\n" + key +
                "Descripition=\r\n";
    }
    const std::string path = dir / (name + ".pla");
    WriteBytes(path, text);
    return path;
}

} // namespace

TEST(CliFiles, CompileInfoExtractInspectRoundTrip) {
    TempDir dir;
    // Sizes add to 1601 + 320 + 4410 + 9600 = 15931. With N = 200, the highest used slot, the file
    // is 12 + 8 × 200 + 15931 = 17543 bytes.
    const std::map<int, SlotWave> slots{{1, {8000, 8, 1601}},
                                        {4, {8000, 16, 320}},
                                        {5, {22050, 16, 4410}},
                                        {200, {48000, 16, 9600}}};
    const std::string playlist = MakePlayList(dir, "trip", slots);
    const std::string work = dir / "trip.wrk";

    CliRun run = RunCli({"compile", playlist, "-o", work});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "Compiled " + work +
                  ": 4 used slots, N = 200, total size 15931 bytes, file size 17543 bytes\n");

    run = RunCli({"info", "--json", work});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    // Offsets follow the lower slots' data with no gap: 12 + 1600 = 1612, 1612 + 1601 = 3213, 3213
    // + 320 = 3533, and 3533 + 4410 = 7943. The rate indexes here are 0 for 8000 Hz 8-bit, 1 for
    // 8000 Hz 16-bit, 5 for 22050 Hz 16-bit and 9 for 48000 Hz 16-bit.
    EXPECT_EQ(run.Out,
              "{\"file\": \"" + JsonEscapedPath(work) +
                  "\", \"magic\": \"ORMN\", \"constant\": 11, \"entries\": 200, "
                  "\"total_size\": 15931, \"file_size\": 17543, \"consistent\": true, "
                  "\"problems\": [], \"slots\": ["
                  "{\"slot\": 1, \"rate_index\": 0, \"data_size\": 1601, \"offset\": 1612}, "
                  "{\"slot\": 4, \"rate_index\": 1, \"data_size\": 320, \"offset\": 3213}, "
                  "{\"slot\": 5, \"rate_index\": 5, \"data_size\": 4410, \"offset\": 3533}, "
                  "{\"slot\": 200, \"rate_index\": 9, \"data_size\": 9600, \"offset\": 7943}]}\n");
    run = RunCli({"info", work});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_TRUE(Contains(run.Out, "Consistent:  yes")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "200: rate index 9 (48000 Hz 16-bit), 9600 bytes at offset 7943"))
        << run.Out;

    // The nested folder does not exist yet, so extract must create it along with its parent.
    const fs::path out = dir.Path() / "out/nested";
    run = RunCli({"extract", work, "-d", out.string()});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // There is one file per used slot, named with the slot number in three digits, and nothing
    // else is in the folder.
    EXPECT_EQ(names, (std::vector<std::string>{"slot-001.wav", "slot-004.wav", "slot-005.wav",
                                               "slot-200.wav"}));

    const std::map<int, int> rateIndex{{1, 0}, {4, 1}, {5, 5}, {200, 9}};
    for (const auto& [slot, wave] : slots) {
        char name[32];
        std::snprintf(name, sizeof name, "slot-%03d.wav", slot);
        const std::string path = (out / name).string();
        const WaveInspection inspection = InspectWaveFile(path);
        EXPECT_EQ(inspection.RateIndex, rateIndex.at(slot)) << name;
        EXPECT_EQ(inspection.DataSize, wave.Size) << name;
        const std::string bytes = ReadBytes(path);
        // Data starts after a 44-byte header and must be the same pattern the slot's input wave
        // held.
        EXPECT_TRUE(bytes.substr(44, wave.Size) ==
                    PatternBytes(wave.Size, static_cast<unsigned>(slot)))
            << name;
        // For example, slot 1's 1601 bytes give 44 + 1601 + 1 = 1646 bytes.
        EXPECT_EQ(bytes.size(), 44u + wave.Size + wave.Size % 2) << name; // pad byte after odd data
        EXPECT_EQ(RunCli({"inspect", path}).Exit, 0) << name;
    }
}

TEST(CliFiles, CompileAsksForItsFlags) {
    TempDir dir;
    const std::string small = MakePlayList(dir, "small", {{3, {16000, 16, 100}}});
    const std::string work = dir / "small.wrk";
    WriteBytes(work, "older work file");

    // Over an existing file, compile refuses without --force, names the flag, and leaves the old
    // bytes untouched.
    CliRun run = RunCli({"compile", small, "-o", work});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Err, "--force")) << run.Err;
    EXPECT_EQ(ReadBytes(work), "older work file");
    run = RunCli({"compile", "--force", small, "-o", work});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // With one used slot 3 of 100 bytes, the file has the 12-byte header, three 8-byte table
    // entries, and then the data.
    EXPECT_EQ(ReadBytes(work).size(), 12u + 24u + 100u);

    // Exactly 1,000,000 bytes passes; one byte more needs --allow-large.
    const std::string limit =
        MakePlayList(dir, "limit", {{1, {44100, 16, 600000}}, {2, {8000, 8, 400000}}});
    run = RunCli({"compile", limit, "-o", dir / "limit.wrk"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    const std::string large =
        MakePlayList(dir, "large", {{1, {44100, 16, 600000}}, {2, {8000, 8, 400001}}});
    run = RunCli({"compile", large, "-o", dir / "large.wrk"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Err, "1000001")) << run.Err;
    EXPECT_TRUE(Contains(run.Err, "--allow-large")) << run.Err;
    // A refused compile writes no file at all.
    EXPECT_FALSE(fs::exists(dir / "large.wrk"));
    run = RunCli({"compile", large, "-o", dir / "large.wrk", "--allow-large"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // There are two table entries, since slot 2 is the highest used.
    EXPECT_EQ(fs::file_size(dir / "large.wrk"), 12u + 16u + 1000001u);
}

TEST(CliFiles, RefusalsAndUsageErrors) {
    TempDir dir;
    const std::string playlist = MakePlayList(dir, "p", {{2, {8000, 8, 10}}, {7, {12000, 16, 24}}});
    WriteBytes(dir / "notes.txt", "text");
    // bad.wrk claims 5 bytes of data for zero entries, so its sizes cannot add up. empty.wrk
    // claims zero of both, so extract gets as far as making its folder.
    WriteBytes(dir / "bad.wrk", "ORMN" + Le16(11) + Le16(0) + Le32(5));
    WriteBytes(dir / "empty.wrk", "ORMN" + Le16(11) + Le16(0) + Le32(0));
    // Slot 7's wave is deleted, so compiling this playlist is refused with slot 7 named.
    fs::remove(dir / "wave/s7.wav");

    // Station.ARH does not exist, yet it is refused as the wrong file type rather than not found:
    // the upper-case extension is not taken as an archive. The last case asks extract to make its
    // folder where notes.txt, a file, stands.
    struct Case {
        std::vector<std::string> args;
        int exit;
        const char* err; // part of the error output
    } cases[] = {
        {{"compile"}, 2, "Usage: orlamo-cli compile"},
        {{"compile", playlist}, 2, "-o OUT.wrk"},
        {{"compile", playlist, "-o"}, 2, "option -o needs a value"},
        {{"compile", playlist, "-o", dir / "x.wrk", "--fast"}, 2, "unknown option '--fast'"},
        {{"compile", playlist, playlist, "-o", dir / "x.wrk"}, 2, "exactly one playlist"},
        {{"compile", dir / "notes.txt", "-o", dir / "x.wrk"}, 1, "File type Error."},
        {{"compile", dir / "none.pla", "-o", dir / "x.wrk"}, 1, "Not Found File"},
        {{"compile", playlist, "-o", dir / "x.wrk"}, 1, "Slot 7 ("},
        {{"list"}, 2, "Usage: orlamo-cli list"},
        {{"list", "--xml", playlist}, 2, "unknown option"},
        {{"list", dir / "notes.txt"}, 1, "File type Error."},
        {{"list", dir / "Station.ARH"}, 1, "File type Error."},
        {{"list", dir / "none.arh"}, 1, "Not Found File"},
        {{"list", dir / "none.pla"}, 1, "Not Found File"},
        {{"info"}, 2, "Usage: orlamo-cli info"},
        {{"info", dir / "none.wrk"}, 1, "Unable to read"},
        {{"extract", dir / "bad.wrk"}, 2, "-d DIR"},
        {{"extract", dir / "bad.wrk", "-d", dir / "out"},
         1,
         "add up to 0 bytes; the header says 5"},
        {{"extract", dir / "none.wrk", "-d", dir / "out"}, 1, "Unable to read"},
        {{"extract", dir / "empty.wrk", "-d", dir / "notes.txt"}, 1, "cannot make the folder"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.Exit, c.exit) << line << "\n" << run.Err;
        EXPECT_TRUE(Contains(run.Err, c.err)) << line << "\n" << run.Err;
        // Errors go to stderr only, and stdout stays empty.
        EXPECT_EQ(run.Out, "") << line;
    }
    // No failing compile or extract left its output behind.
    EXPECT_FALSE(fs::exists(dir / "x.wrk"));
    EXPECT_FALSE(fs::exists(dir / "out"));

    // An inconsistent work file: info shows the problems and fails.
    const CliRun info = RunCli({"info", "--json", dir / "bad.wrk"});
    EXPECT_EQ(info.Exit, 1);
    EXPECT_TRUE(Contains(info.Out, "\"consistent\": false, \"problems\": [\"The slots' data sizes"))
        << info.Out;

    // Each command's --help exits 0 and prints its usage to stdout.
    for (const char* command : {"list", "compile", "info", "extract"}) {
        const CliRun help = RunCli({command, "--help"});
        EXPECT_EQ(help.Exit, 0) << command;
        EXPECT_TRUE(Contains(help.Out, std::string("Usage: orlamo-cli ") + command)) << command;
    }
}

TEST(CliFiles, ExtractTakesBackWhatItWroteWhenOneFileFails) {
    TempDir dir;
    const std::string playlist =
        MakePlayList(dir, "p", {{1, {8000, 8, 10}}, {2, {8000, 8, 20}}, {3, {8000, 8, 30}}});
    ASSERT_EQ(RunCli({"compile", playlist, "-o", dir / "p.wrk"}).Exit, 0);
    // A folder where slot 3's wave should go makes its rename fail.
    fs::create_directories(dir.Path() / "out/slot-003.wav");

    const CliRun run = RunCli({"extract", dir / "p.wrk", "-d", dir / "out"});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Err, "Unable to write to")) << run.Err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.Path() / "out"))
        left.push_back(entry.path().filename().string());
    // Only the blocking folder remains. Slots 1 and 2 were written and then removed again, and
    // nothing else is left.
    EXPECT_EQ(left, std::vector<std::string>{"slot-003.wav"});
}

// A work file whose slots 1 to `slots` each hold `size` bytes at 8 kHz 8-bit.
std::string FullWorkFile(int slots, std::uint32_t size) {
    const auto count = static_cast<std::uint32_t>(slots);
    // The header total is count × size, and entry k's offset is 12 + 8 × count + k × size, so
    // three slots of 4 bytes sit at 36, 40 and 44. Each entry holds only a size and an offset, and
    // the tests expect extract to give 8 kHz 8-bit mono waves for them.
    std::string work =
        "ORMN" + Le16(11) + Le16(static_cast<std::uint16_t>(slots)) + Le32(count * size);
    for (std::uint32_t k = 0; k < count; ++k)
        work += Le32(size) + Le32(12 + 8 * count + k * size);
    for (int k = 1; k <= slots; ++k)
        work += PatternBytes(size, static_cast<unsigned>(k));
    return work;
}

// Every slot of a full playlist extracts with no more than 64 files open at once.
TEST(CliFiles, ExtractKeepsFewFilesOpen) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no limit on a process's open files to set (ulimit -n)";
#endif
    TempDir dir;
    WriteBytes(dir / "full.wrk", FullWorkFile(245, 3));
    // The shell lowers its open-file limit to 64 and then replaces itself with the built binary,
    // so extract runs under that limit. Both of its outputs go to the log shown on failure.
    const std::string command = "ulimit -n 64 && exec '" + std::string(ORLAMO_CLI_PATH) +
                                "' extract '" + (dir / "full.wrk") + "' -d '" + (dir / "out") +
                                "' >'" + (dir / "log") + "' 2>&1";
    // std::system gives 0 only when the command ends with status 0.
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir / "log");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path() / "out")) {
        (void)entry;
        ++files;
    }
    // All 245 waves are written, and nothing besides them is in the folder.
    EXPECT_EQ(files, 245);
    // The last slot's wave must equal what SimpleWave writes for 3 bytes of 8 kHz 8-bit mono data
    // seeded with 245.
    EXPECT_EQ(ReadBytes(dir / "out/slot-245.wav"), SimpleWave(8000, 8, 3, 1, 245));
}

// Waves an earlier extract left that this image does not replace are named and kept.
TEST(CliFiles, ExtractNamesOtherSlotFilesInTheFolder) {
    TempDir dir;
    WriteBytes(dir / "three.wrk", FullWorkFile(3, 4));
    // slot-002.wav is in the image and will be replaced; slot-007.wav and slot-245.wav are not.
    for (const char* name : {"slot-002.wav", "slot-007.wav", "slot-245.wav"})
        WriteBytes(dir / (std::string("out/") + name), "earlier");
    // These names lack the three-digit slot-NNN.wav form, so they are not slot files and must not
    // appear in the warning.
    for (const char* name : {"slot-7.wav", "slot-0070.wav", "notes.txt", "slot-00x.wav"})
        WriteBytes(dir / (std::string("out/") + name), "other");

    CliRun run = RunCli({"extract", dir / "three.wrk", "-d", dir / "out"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // This is a warning on stderr, not a refusal: the exit is 0, and the two names appear in
    // order.
    EXPECT_EQ(run.Err, "orlamo-cli: warning: " + (dir / "out") +
                           " also holds 2 slot files that this work file does not have: "
                           "slot-007.wav slot-245.wav\n");
    EXPECT_EQ(ReadBytes(dir / "out/slot-002.wav"), SimpleWave(8000, 8, 4, 1, 2));
    // Files the image does not replace are kept as they were.
    EXPECT_EQ(ReadBytes(dir / "out/slot-007.wav"), "earlier");

    // Into a folder holding only its own files: no warning.
    run = RunCli({"extract", dir / "three.wrk", "-d", dir / "fresh"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
}

// A folder named in Windows-1252 ("Caf\xe9") is not valid UTF-8: the JSON string shows U+FFFD,
// and the path's bytes in hex name the file exactly.
TEST(CliFiles, JsonNamesPathsThatAreNotUtf8ByTheirBytes) {
    TempDir dir;
    const std::string folder = "Caf\xe9";
    // Paths joined as bytes: the folder's name is the archive's, which the file system gets as
    // the program reads it.
    const std::string base = dir / "";
    WriteBytes(platform::NativePath(base + folder + "/ok.wav"), SimpleWave(8000, 8, 80));
    // Slot 1 names ok.wav, which exists, and slot 2 names gone.wav, which does not. Both are in
    // the given folder, and the other 243 slots are empty.
    auto playlist = [](const std::string& in) {
        std::string text = "[~Bytes]\r\n";
        for (int n = 1; n <= 245; ++n) {
            const std::string key = std::to_string(n) + ".";
            const bool used = n <= 2;
            text += key + "FileName=" +
                    (n == 1   ? "ok.wav"
                     : n == 2 ? "gone.wav"
                              : "") +
                    "\r\n" + key + "Filepath=" + (used ? in + "/" : "") + "\r\n" + key +
                    "VoiceName=\r\n" + key + "Descripition=\r\n";
        }
        return text;
    };
    WriteBytes(dir / "bytes.pla", playlist(folder));
    const std::string shown = JsonEscapedPath(NativeSeparators(base + "Caf")) + "\\ufffd" +
                              JsonEscapedPath(NativeSeparators("/"));
    // Each byte becomes two lower-case hex digits, high nibble first, so a byte 0xE9 gives e9.
    auto hex = [](const std::string& text) {
        static const char* digits = "0123456789abcdef";
        std::string out;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            out += digits[byte >> 4];
            out += digits[byte & 0xF];
        }
        return out;
    };

    const CliRun list = RunCli({"list", "--json", dir / "bytes.pla"});
    // full_path_bytes follows full_path and names the path's exact bytes.
    EXPECT_TRUE(Contains(
        list.Out, "\"full_path\": \"" + shown + "ok.wav\", \"full_path_bytes\": \"" +
                      hex(NativeSeparators(base + folder + "/ok.wav")) + "\", \"data_size\": 80"))
        << list.Out;
    // check exits 1 because the missing gone.wav would stop a compile. Its entry carries the same
    // two path forms.
    const CliRun check = RunCli({"check", "--json", dir / "bytes.pla"});
    EXPECT_EQ(check.Exit, 1);
    EXPECT_TRUE(Contains(check.Out, "\"stops_compile\": true, \"full_path\": \"" + shown +
                                        "gone.wav\", \"full_path_bytes\": \"" +
                                        hex(NativeSeparators(base + folder + "/gone.wav")) + "\"}"))
        << check.Out;

    // A path that is valid UTF-8 has no second form.
    fs::rename(platform::NativePath(base + folder), platform::NativePath(base + "Caf\xc3\xa9"));
    WriteBytes(dir / "bytes.pla", playlist("Caf\xc3\xa9"));
    EXPECT_FALSE(Contains(RunCli({"list", "--json", dir / "bytes.pla"}).Out, "_bytes"));
}

TEST(CliFiles, ListShowsVoicesWithTheirStatus) {
    TempDir dir;
    WriteBytes(dir / "wave/ok.wav", SimpleWave(16000, 16, 3200));
    WriteBytes(dir / "wave/stereo.wav", SimpleWave(44100, 16, 100, 2));
    // Doors holds a present mono wave, a missing one and a stereo one, and Empty holds nothing.
    // The archive name has quotes that JSON must escape.
    const std::string archive =
        "[Version]\r\nVersionInfo=V1.01 Build 02022010 \r\n"
        "[Class]\r\nTotalClass=2\r\nArchiveName=Test \"A\"\r\n"
        "1.Name=Doors\r\n2.Name=Empty\r\n"
        "[~Doors]\r\n"
        "1.FileName=ok.wav\r\n1.Filepath=wave/\r\n1.VoiceName=Ok\r\n1.Descripition=a=b\r\n"
        "2.FileName=gone.wav\r\n2.Filepath=wave/\r\n2.VoiceName=Gone\r\n2.Descripition=\r\n"
        "3.FileName=stereo.wav\r\n3.Filepath=wave/\r\n3.VoiceName=St\r\n3.Descripition=\r\n";
    WriteBytes(dir / "t.arh", archive);
    // Full paths are shown with native separators and JSON escaping.
    const std::string folder = JsonEscapedPath(NativeSeparators(dir / "wave/"));

    CliRun run = RunCli({"list", "--json", dir / "t.arh"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    // ok.wav's 3200 bytes at 16000 Hz and 2 bytes a sample play for 0.10 seconds. Missing and
    // refused voices show a data size of 0, no play time and format code 0. The description keeps
    // everything after the first '='.
    EXPECT_EQ(run.Out,
              "{\"archive\": \"Test \\\"A\\\"\", \"bins\": [{\"name\": \"Doors\", \"voices\": ["
              "{\"file_name\": \"ok.wav\", \"voice_name\": \"Ok\", \"description\": \"a=b\", "
              "\"full_path\": \"" +
                  folder +
                  "ok.wav\", \"data_size\": 3200, \"play_time\": \"0.10\", "
                  "\"format_code\": 1073741824, \"status\": \"ok\"}, "
                  "{\"file_name\": \"gone.wav\", \"voice_name\": \"Gone\", \"description\": \"\", "
                  "\"full_path\": \"" +
                  folder +
                  "gone.wav\", \"data_size\": 0, \"play_time\": \"\", "
                  "\"format_code\": 0, \"status\": \"missing\"}, "
                  "{\"file_name\": \"stereo.wav\", \"voice_name\": \"St\", \"description\": \"\", "
                  "\"full_path\": \"" +
                  folder +
                  "stereo.wav\", \"data_size\": 0, \"play_time\": \"\", "
                  "\"format_code\": 0, \"status\": \"refused\"}]}, "
                  "{\"name\": \"Empty\", \"voices\": []}]}\n");

    run = RunCli({"list", dir / "t.arh"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(Contains(run.Out, "Archive: Test \"A\" (2 bins, 3 voices)")) << run.Out;
    // The text form gives the reason a voice is refused.
    EXPECT_TRUE(Contains(run.Out, "refused (Format Error - 44K x 16bit x Stereo)")) << run.Out;

    const std::string playlist =
        MakePlayList(dir, "p", {{9, {8000, 8, 800}}, {12, {11025, 16, 2200}}});
    // With slot 12's wave removed, the total counts only slot 9's 800 bytes, which at 8000 Hz
    // 8-bit also play for 0.10 seconds.
    fs::remove(dir / "wave/s12.wav");
    run = RunCli({"list", "--json", playlist});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(Contains(run.Out, "{\"playlist\": \"p\", \"used_slots\": 2, \"total_size\": 800, "
                                  "\"slots\": [{\"slot\": 9, \"file_name\": \"s9.wav\""))
        << run.Out;
    EXPECT_TRUE(Contains(run.Out,
                         "\"play_time\": \"0.10\", \"format_code\": 0, \"status\": \"ok\"}, "
                         "{\"slot\": 12, \"file_name\": \"s12.wav\""))
        << run.Out;
    // The missing slot is the last in the list, which is followed by a capacity object.
    EXPECT_TRUE(Contains(run.Out, "\"status\": \"missing\"}], \"capacity\": {")) << run.Out;
}

TEST(CliFiles, TheExampleLibraryListsAndCompiles) {
    const std::string examples = ORLAMO_EXAMPLES;
    CliRun run = RunCli({"list", examples + "/station.arh"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // The example archive lists with every wave present and accepted, and nothing on stderr.
    EXPECT_TRUE(Contains(run.Out, "Archive: Station (3 bins, 12 voices)")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "missing")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "refused")) << run.Out;

    run = RunCli({"list", "--json", examples + "/station.pla"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_TRUE(Contains(run.Out, "{\"playlist\": \"station\", \"used_slots\": 10,")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "\"missing\"")) << run.Out;

    TempDir dir;
    run = RunCli({"compile", examples + "/station.pla", "-o", dir / "station.wrk"});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    // The compiled file is read back with CheckWorkFile rather than through the CLI, and it must
    // show 245 entries and 10 used slots.
    const WorkFileReport report = CheckWorkFile(dir / "station.wrk");
    EXPECT_TRUE(report.Consistent);
    EXPECT_EQ(report.Entries, 245);
    EXPECT_EQ(report.Slots.size(), 10u);
}

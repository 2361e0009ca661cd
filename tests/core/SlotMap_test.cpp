/*
 * Checks the slot map built from a playlist against the work file that the compile command writes,
 * and checks the CSV and C header that the slotmap command produces. It also covers CSV field
 * escaping, bin lookup in a library and the naming of macros. FourVoices builds the shared
 * playlist in a TempDir. Tests either call MakeSlotMap, CsvField, SlotMacroNames and ExportSlotMap
 * directly, or run the command line through RunCli and compare its exit code, stdout and stderr.
 * The header test compiles the generated file with the system C compiler and is skipped wherever
 * HaveCompiler finds none.
 */
#include "analysis/SlotMap.h"
#include "formats/PlayListFile.h"
#include "formats/WorkFile.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// Slots 1, 4, 5 and 200 at four rates, odd sizes among them; slots 2 and 3 empty.
PlayList FourVoices(const TempDir& dir) {
    PlayList list("four");
    // After the slot come the folder, the relative path, the rate, the bits, the data size in
    // bytes and the voice name. The 1601-byte 8-bit wave has an odd size, so the offset of slot 4
    // shows whether any padding follows it.
    PlaceWave(list, 1, dir, "wave/one.wav", 8000, 8, 1601, "Door open");
    // The comma in this name forces CSV quoting in the expected output below.
    PlaceWave(list, 4, dir, "wave/four.wav", 8000, 16, 320, "Door, closed");
    // The embedded quotes must come out doubled inside a quoted CSV field.
    PlaceWave(list, 5, dir, "wave/five.wav", 22050, 16, 4410, "Lift \"up\"");
    // Slot 200 leaves a wide gap after slot 5, yet its entry follows directly in the map.
    PlaceWave(list, 200, dir, "wave/last.wav", 48000, 16, 9600, "Last");
    return list;
}

bool HaveCompiler() {
#ifdef _WIN32
    return false; // the header is compiled by the build machine's cc, through a POSIX shell
#else
    // command -v exits with 0 only when cc is found on the PATH, so a zero status from std::system
    // means a compiler can be run.
    return std::system("command -v cc >/dev/null 2>&1") == 0;
#endif
}

} // namespace

TEST(SlotMap, OffsetsAreTheOnesTheCompiledWorkFileHolds) {
    TempDir dir;
    PlayList list = FourVoices(dir);
    const std::string playlist = dir / "four.pla";
    ASSERT_TRUE(WritePlayListFile(playlist, list.Name, list.AllSlots()).Ok);
    const std::string work = dir / "four.wrk";
    // The work file comes from the compile command, so the map's figures are checked against a
    // file built on a separate path.
    const CliRun compiled = RunCli({"compile", playlist, "-o", work});
    ASSERT_EQ(compiled.Exit, 0) << compiled.Err;
    const WorkFileReport report = CheckWorkFile(work);
    ASSERT_TRUE(report.Consistent);

    // Entries are compared by index, so MakeSlotMap must list the slots in the same order as the
    // compiled file's report.
    const SlotMap map = MakeSlotMap(list);
    EXPECT_EQ(map.EntryCount, report.Entries);
    EXPECT_EQ(map.TotalSize, report.TotalSize);
    ASSERT_EQ(map.Entries.size(), report.Slots.size());
    for (std::size_t i = 0; i < map.Entries.size(); ++i) {
        EXPECT_EQ(map.Entries[i].Slot, report.Slots[i].Slot);
        // The slot is streamed on failure so a mismatched offset names the voice it belongs to.
        EXPECT_EQ(map.Entries[i].Offset, report.Slots[i].Offset) << map.Entries[i].Slot;
        EXPECT_EQ(map.Entries[i].DataSize, report.Slots[i].DataSize);
        EXPECT_EQ(map.Entries[i].RateIndex, report.Slots[i].RateIndex);
    }

    // The command reads the playlist file and gives the same map, quoted as CSV wants it.
    const CliRun run = RunCli({"slotmap", playlist});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    // Each offset is the previous offset plus the previous data size, with no padding:
    // 1612+1601=3213, 3213+320=3533, 3533+4410=7943. The play time is the size over bytes per
    // sample over the rate, e.g. 320/2/8000 = 0.02 and 4410/2/22050 = 0.10. The bin column is
    // empty because no library is given. Rows end in CRLF.
    EXPECT_EQ(run.Out,
              "slot,voice_name,file_name,bin,rate,bits,play_time,data_size,offset,placeholder\r\n"
              "1,Door open,one.wav,,8000,8,0.20,1601,1612,\r\n"
              "4,\"Door, closed\",four.wav,,8000,16,0.02,320,3213,\r\n"
              "5,\"Lift \"\"up\"\"\",five.wav,,22050,16,0.10,4410,3533,\r\n"
              "200,Last,last.wav,,48000,16,0.10,9600,7943,\r\n");
}

TEST(SlotMap, CsvQuotesOnlyWhatNeedsItAndDisarmsFormulas) {
    // Each pair is the raw text and the exact field expected. A leading =, +, -, @, tab or
    // carriage return gets a "'" prefix. The field is wrapped in quotes only when it holds a
    // comma, a quote, a CR or an LF, so "\t=1" is prefixed but left unquoted. "a=b-c" is left as
    // it is because only the first character counts.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"\"", "\"\"\"\""},
        {" leading and trailing ", " leading and trailing "},
        // A spreadsheet would run these as formulas; the leading "'" shows them as text.
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"+1", "'+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"=1,2", "\"'=1,2\""},
        {"a=b-c", "a=b-c"},
    };
    for (const auto& [text, field] : cases)
        EXPECT_EQ(CsvField(text), field) << text;
}

TEST(SlotMap, BinsComeFromTheLibrary) {
    PlayList list("bins");
    // Every voice sets its file name, so the bin can be found by path once the stored place fails.
    list.Slot(1) = MeasuredSlot(1, 100, 4, "From its bin", "a.wav");
    list.Slot(2) = MeasuredSlot(2, 100, 4, "Moved", "b.wav");
    list.Slot(3) = MeasuredSlot(3, 100, 4, "Gone", "c.wav");
    // SourceBin counts bins from zero in the order AddBin was called, so 1 is "Second", whose
    // entry 0 is a.wav and matches.
    list.Slot(1).SourceBin = 1;
    list.Slot(1).SourceIndex = 0;
    list.Slot(2).SourceBin = 0; // stale: the voice at that place is another one now
    // Bin 0 entry 0 is x.wav, not b.wav, so the stored place is rejected and the lookup falls back
    // to the path, which only "Third" holds.
    list.Slot(2).SourceIndex = 0;

    Library library;
    library.SetArchiveNode("Lib");
    library.AddBin("First",
                   {MeasuredSlot(0, 100, 4, "", "x.wav"), MeasuredSlot(0, 100, 4, "", "a.wav")});
    library.AddBin("Second", {MeasuredSlot(0, 100, 4, "", "a.wav")});
    library.AddBin("Third", {MeasuredSlot(0, 100, 4, "", "b.wav")});

    // c.wav is in no bin, so the third entry gets an empty bin name rather than an error.
    const SlotMap map = MakeSlotMap(list, &library);
    ASSERT_EQ(map.Entries.size(), 3u);
    EXPECT_EQ(map.Entries[0].Bin, "Second"); // its own place, though "First" holds the path too
    EXPECT_EQ(map.Entries[1].Bin, "Third");  // found by its full path
    EXPECT_EQ(map.Entries[2].Bin, "");
    // Without a library no bin is looked up, even where SourceBin is set.
    EXPECT_EQ(MakeSlotMap(list).Entries[0].Bin, "");
}

TEST(SlotMap, CommandNamesBinsFromAnArchiveAndWritesFiles) {
    TempDir dir;
    PlayList list = FourVoices(dir);
    ASSERT_TRUE(WritePlayListFile(dir / "four.pla", list.Name, list.AllSlots()).Ok);
    // The archive files four.wav and last.wav under the folder wave/, matching the playlist's
    // paths. one.wav is in neither class, so slot 1's bin column stays empty.
    WriteBytes(dir / "lib.arh",
               "[Version]\r\nVersionInfo=V1.01 Build 02022010 \r\n"
               "[Class]\r\nTotalClass=2\r\nArchiveName=Lib\r\n1.Name=Doors\r\n2.Name=Rest\r\n"
               "[~Doors]\r\n1.FileName=four.wav\r\n1.Filepath=wave/\r\n1.VoiceName=x\r\n"
               "1.Descripition=\r\n"
               "[~Rest]\r\n1.FileName=last.wav\r\n1.Filepath=wave/\r\n1.VoiceName=y\r\n"
               "1.Descripition=\r\n");

    const std::string out = dir / "map.csv";
    CliRun run = RunCli({"slotmap", dir / "four.pla", "--archive", dir / "lib.arh", "-o", out});
    ASSERT_EQ(run.Exit, 0) << run.Err;
    // With -o the CSV goes to the file, and stdout carries only a one-line summary with the voice
    // count.
    EXPECT_EQ(run.Out, "Wrote " + out + ": 4 voices\n");
    const std::string csv = ReadBytes(out);
    EXPECT_TRUE(Contains(csv, "\r\n1,Door open,one.wav,,8000,8,")) << csv;
    EXPECT_TRUE(Contains(csv, "\r\n4,\"Door, closed\",four.wav,Doors,8000,16,")) << csv;
    EXPECT_TRUE(Contains(csv, "\r\n200,Last,last.wav,Rest,48000,16,")) << csv;

    // An existing file is kept unless --force is given.
    run = RunCli({"slotmap", dir / "four.pla", "--format", "h", "-o", out});
    // Exit 1 with the old bytes intact shows the refusal happens before anything is written, even
    // though the format differs.
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Err, "--force")) << run.Err;
    EXPECT_EQ(ReadBytes(out), csv);
    run = RunCli({"slotmap", dir / "four.pla", "--format", "h", "-o", out, "--force"});
    EXPECT_EQ(run.Exit, 0) << run.Err;
    // With --force the CSV is replaced by the header, whose macro for slot 1 is derived from "Door
    // open".
    EXPECT_TRUE(Contains(ReadBytes(out), "#define VOICE_DOOR_OPEN ")) << ReadBytes(out);

    // A missing wave is listed without measurements, and said so.
    fs::remove(dir / "wave/five.wav");
    run = RunCli({"slotmap", dir / "four.pla"});
    EXPECT_EQ(run.Exit, 0);
    // The row keeps its slot, name and file. Rate, bits and play time go empty and the size
    // becomes 0, yet the offset stays 3533 because only the slots before it count toward it.
    EXPECT_TRUE(Contains(run.Out, "\r\n5,\"Lift \"\"up\"\"\",five.wav,,,,,0,3533,\r\n")) << run.Out;
    EXPECT_TRUE(Contains(run.Err, "slot 5 (")) << run.Err;

    const struct {
        std::vector<std::string> Args;
        int Exit;
        const char* Err;
    } refusals[] = {
        {{"slotmap"}, 2, "exactly one playlist"},
        {{"slotmap", dir / "four.pla", "--format", "json"}, 2, "--format takes csv or h"},
        {{"slotmap", dir / "four.pla", "--prefix", "1X"}, 2, "--prefix must start with a letter"},
        {{"slotmap", dir / "four.pla", "--prefix", "A-B"}, 2, "--prefix must start"},
        {{"slotmap", dir / "none.pla"}, 1, "Not Found File"},
        {{"slotmap", dir / "map.csv"}, 1, "File type Error."},
        {{"slotmap", dir / "four.pla", "--archive", dir / "none.arh"}, 1, "Not Found File"},
        {{"slotmap", dir / "four.pla", "-o", dir / "no/such/folder/map.csv"}, 1, "Unable to write"},
    };
    for (const auto& c : refusals) {
        const CliRun refused = RunCli(c.Args);
        EXPECT_EQ(refused.Exit, c.Exit) << c.Args.back();
        EXPECT_TRUE(Contains(refused.Err, c.Err)) << refused.Err;
        EXPECT_EQ(refused.Out, "") << c.Args.back();
    }
}

TEST(SlotMap, MacroNamesAreUniqueIdentifiers) {
    PlayList list("Lift #2");
    const char* names[] = {"Door open",
                           "Door open",
                           "door-open",
                           "1st floor",
                           "Count",
                           "\xC3\x9C"
                           "ber */ alles",
                           "",
                           "___",
                           "Door open_2"};
    int slot = 0;
    for (const char* name : names) {
        ++slot;
        // Slots are numbered 1 to 9 in the order of the names, so the seventh (empty) name falls
        // back to SLOT_7.
        list.Slot(slot) = MeasuredSlot(slot, 10, 1, name);
    }
    const SlotMap map = MakeSlotMap(list);

    EXPECT_EQ(SlotMacroNames(map, "VOICE_", {"VOICE_COUNT"}),
              (std::vector<std::string>{"VOICE_DOOR_OPEN", "VOICE_DOOR_OPEN_2", "VOICE_DOOR_OPEN_3",
                                        "VOICE_1ST_FLOOR", "VOICE_COUNT_2", "VOICE___BER____ALLES",
                                        "VOICE_SLOT_7", "VOICE_SLOT_8", "VOICE_DOOR_OPEN_2_2"}));
    // Without a prefix a name still starts with a letter.
    const std::vector<std::string> bare = SlotMacroNames(map, "");
    EXPECT_EQ(bare[0], "DOOR_OPEN");
    // "1st floor" would start with a digit, so the default prefix is added even when an empty
    // prefix is asked for.
    EXPECT_EQ(bare[3], "VOICE_1ST_FLOOR");
    EXPECT_EQ(bare[6], "SLOT_7");

    for (const char* prefix : {"VOICE_", "V", "snd_2_"})
        EXPECT_TRUE(IsMacroPrefix(prefix)) << prefix;
    for (const char* prefix : {"", "_V", "2V", "V-", "V "})
        EXPECT_FALSE(IsMacroPrefix(prefix)) << prefix;
}

TEST(SlotMap, TheHeaderCompiles) {
    if (!HaveCompiler())
        GTEST_SKIP() << "no C compiler (cc) on this system";
    // Names that try to end the comment, open another inside it, splice a line or hide a
    // trigraph; the playlist's name lands in the first line's comment.
    PlayList list("Lift #2 */ /* \\\n\?\?/");
    // Each name tries to break the C comment that the header writes after its macro, and the file
    // names start with a comment opener too.
    const char* names[] = {"Door open",
                           "Door open",
                           "1st floor",
                           "Count",
                           "\xC3\x9C"
                           "ber */ x",
                           "",
                           "a\\",
                           "tab\there",
                           "nested /* comment",
                           "split *\\\n/ here",
                           "ends in a splice \\",
                           "bell\x07\x01\x1b\?\?/",
                           "/*/"};
    // Slots start at 3 and step by 2 to 27, so each static assert below checks a value that
    // differs from the macro's position.
    int slot = 3;
    for (const char* name : names) {
        list.Slot(slot) =
            MeasuredSlot(slot, 10, 1, name, std::string("/*f*/") + std::to_string(slot));
        slot += 2;
    }
    TempDir dir;
    const std::string header = dir / "voices.h";
    // ExportSlotMap returns an empty string on success and an error message otherwise.
    ASSERT_EQ(ExportSlotMap(header, MakeSlotMap(list), SlotMapFormat::CHeader), "");

    // Every name holds its slot, the count is right, and the guard lets the header be included
    // twice; a name defined twice with two values would fail under -Werror.
    std::vector<std::string> macros;
    std::istringstream lines(ReadBytes(header));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("#define VOICE_", 0) == 0 && line.find(" /* ") != std::string::npos)
            macros.push_back(line.substr(8, line.find(' ', 8) - 8));
    // There is one macro per voice plus VOICE_COUNT, which must come last.
    ASSERT_EQ(macros.size(), std::size(names) + 1) << ReadBytes(header);
    EXPECT_EQ(std::set<std::string>(macros.begin(), macros.end()).size(), macros.size());
    EXPECT_EQ(macros.back(), "VOICE_COUNT");
    // Including the header twice fails under -Werror unless the guard works.
    std::string check = "#include \"voices.h\"\n#include \"voices.h\"\n";
    slot = 3;
    for (std::size_t i = 0; i + 1 < macros.size(); ++i, slot += 2)
        check += "_Static_assert(" + macros[i] + " == " + std::to_string(slot) + ", \"" +
                 macros[i] + "\");\n";
    WriteBytes(dir / "check.c", check);
    const std::string command =
        "cd '" + dir.Path().string() +
        "' && cc -std=c11 -trigraphs -Wall -Wextra -Werror -pedantic -fsyntax-only "
        "check.c 2>compile.log";
    EXPECT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir / "compile.log") << "\n"
                                               << ReadBytes(header);
}

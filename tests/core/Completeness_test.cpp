/*
 * Tests CheckPlayList, which reports what is wrong with a playlist's slots, and shows that its
 * verdict matches CompileWorkFile and the orlamo-cli check and compile commands. The Troubled
 * fixture plants one known fault in chosen slots and links two slots to a small library.
 * ExpectFindings compares a report in order by kind, slots and whether a finding stops a compile.
 * In the expected order, gaps come after all other findings. Sparse files give waves whose data
 * chunks announce sizes near the module's limits without writing that much data.
 */
#include "analysis/Completeness.h"
#include "formats/PlayListFile.h"
#include "formats/WorkFile.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// A wave whose data chunk announces `dataSize` bytes, made as a sparse file of that length.
void WriteSparseWave(const std::string& path, std::uint32_t dataSize) {
    // The header is 44 bytes: 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data
    // header. The RIFF size counts everything after its own 8 bytes, so dataSize 100 gives 136 and
    // a file of 144 bytes.
    WriteBytes(path, "RIFF" + Le32(36 + dataSize) + "WAVE" + Chunk("fmt ", FmtBody(1, 16000, 16)) +
                         "data" + Le32(dataSize));
    // Extending the file with zeros makes the data chunk as long as it announces, so the wave
    // reads as whole.
    fs::resize_file(path, 44 + std::uint64_t{dataSize});
}

// One slot for each problem the report knows, and the library the voices came from.
struct Troubled {
    TempDir Dir;
    PlayList List{"troubled"};
    Library Archive;

    Troubled() {
        PlaceWave(List, 1, Dir, "ok.wav", 16000, 16, 320);
        PlaceWave(List, 2, Dir, "gone.wav", 16000, 16, 320);
        // The slot keeps its record but its file is removed, which is the missing case.
        fs::remove(Dir / "gone.wav");
        PlaceWave(List, 3, Dir, "stereo.wav", 16000, 16, 320);
        // The file is replaced by a two-channel wave, which is refused.
        WriteBytes(Dir / "stereo.wav", SimpleWave(16000, 16, 640, 2));
        PlaceWave(List, 5, Dir, "grown.wav", 16000, 16, 320);
        // 960 bytes now against the 320 recorded when the slot was placed gives the size-changed
        // case.
        WriteBytes(Dir / "grown.wav", SimpleWave(16000, 16, 960));
        PlaceWave(List, 6, Dir, "huge.wav", 16000, 16, 2);
        WriteSparseWave(Dir / "huge.wav", MaxVoiceDataSize + 3);
        // The placed wave is replaced by a sparse one 3 bytes over the limit, and the slot records
        // that size.
        List.Slot(6).DataSize = MaxVoiceDataSize + 3; // as measured when it was placed
        PlaceWave(List, 8, Dir, "twice.wav", 16000, 16, 320);
        // Slot 9 is a copy of slot 8 with its own number, so both slots point at one file, the
        // duplicate case.
        List.Slot(9) = List.Slot(8);
        List.Slot(9).SlotNumber = 9;
        // Slot 10's voice is left out of the library, which makes it source-gone.
        PlaceWave(List, 10, Dir, "stray.wav", 16000, 16, 320);
        PlaceWave(List, 12, Dir, "moved.wav", 16000, 16, 320);

        // The library holds every voice but slot 10's; slot 12 points at a place that now
        // holds another voice, but the library still has its wave.
        std::vector<WAVE_DPTR> voices;
        for (const int slot : {1, 2, 3, 5, 6, 8, 12})
            voices.push_back(List.Slot(slot));
        Archive.SetArchiveNode("Lib");
        Archive.AddBin("All", voices);
        // Slot 12 is linked to entry 1, which holds slot 2's voice. Since moved.wav is still in
        // the library, slot 12 draws no finding, and neither does slot 1.
        List.Slot(1).SourceBin = 0;
        List.Slot(1).SourceIndex = 0;
        List.Slot(12).SourceBin = 0;
        List.Slot(12).SourceIndex = 1;
    }
};

struct Expected {
    FindingKind Kind;
    std::vector<int> Slots;
    bool StopsCompile;
};

void ExpectFindings(const CompletenessReport& report, const std::vector<Expected>& expected) {
    // Asserting the count first keeps the loop from indexing past either list.
    ASSERT_EQ(report.Findings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CompletenessFinding& finding = report.Findings[i];
        // Comparing the kinds' names makes a failure show a readable kind.
        EXPECT_EQ(FindingKindName(finding.Kind), std::string(FindingKindName(expected[i].Kind)))
            << i << ": " << finding.Message;
        EXPECT_EQ(finding.Slots, expected[i].Slots) << finding.Message;
        EXPECT_EQ(finding.StopsCompile, expected[i].StopsCompile) << finding.Message;
    }
}

} // namespace

TEST(Completeness, ReportsOneOfEachProblem) {
    Troubled t;
    const CompletenessReport report = CheckPlayList(t.List, &t.Archive);
    ExpectFindings(report, {{FindingKind::Missing, {2}, true},
                            {FindingKind::Refused, {3}, true},
                            {FindingKind::SizeChanged, {5}, true},
                            {FindingKind::TooLarge, {6}, true},
                            {FindingKind::DuplicatePath, {8, 9}, false},
                            {FindingKind::SourceGone, {10}, false},
                            {FindingKind::Gap, {4}, false},
                            {FindingKind::Gap, {7}, false},
                            {FindingKind::Gap, {11}, false}});
    EXPECT_TRUE(report.StopsCompile());
    // This is the temp folder with a trailing separator in the platform's form, so the expected
    // messages match the paths the report writes.
    const std::string folder = NativeSeparators(t.Dir / "");
    EXPECT_EQ(report.Findings[0].Message,
              "Slot 2 (" + folder + "gone.wav): the wave file is missing");
    EXPECT_EQ(report.Findings[1].Message, "Slot 3 (" + folder +
                                              "stereo.wav): the wave file is refused: Format "
                                              "Error - 16K x 16bit x Stereo");
    EXPECT_EQ(report.Findings[2].Message,
              "Slot 5 (" + folder +
                  "grown.wav): the wave file now holds 960 bytes of sound data, the playlist "
                  "records 320; reload the playlist");
    EXPECT_EQ(report.Findings[4].Message,
              "Slots 8 and 9 play the same wave file (" + folder + "twice.wav)");
    EXPECT_EQ(report.Findings[5].Message,
              "Slot 10 (" + folder + "stray.wav): the voice is no longer in the archive");
    EXPECT_EQ(report.Findings[6].Message, "Slot 4 is empty");
}

// A voice of `dataSize` bytes in the slot, as it was measured when it was placed.
void PlaceHugeWave(PlayList& list, int slot, const TempDir& dir, std::uint32_t dataSize) {
    // The name is built from the slot, so several huge waves can sit in one folder. A 2-byte wave
    // is placed first and then replaced by the sparse file.
    const std::string name = "huge" + std::to_string(slot) + ".wav";
    PlaceWave(list, slot, dir, name, 16000, 16, 2);
    WriteSparseWave(dir / name, dataSize);
    list.Slot(slot).DataSize = dataSize;
}

// The check predicts the compile: on the same playlist, it finds something that stops a compile
// exactly when the compile refuses, and its first such finding is the compile's reason. The same
// holds for orlamo-cli check and compile on the playlist's file.
TEST(Completeness, CheckAndCompileAgree) {
    struct Case {
        const char* name;
        std::function<void(PlayList&, const TempDir&)> make;
        bool stops;
    };
    // Slots 1 and 3 only, which leaves a gap at 2 that is only a note.
    const auto fine = [](PlayList& list, const TempDir& dir) {
        PlaceWave(list, 1, dir, "one.wav", 8000, 8, 80);
        PlaceWave(list, 3, dir, "three.wav", 16000, 16, 320);
    };
    const Case cases[] = {
        {"nothing wrong", fine, false},
        {"notes only: a gap and a duplicate",
         [&](PlayList& list, const TempDir& dir) {
             fine(list, dir);
             // Slot 5 repeats slot 3's file: a duplicate and more gaps, all notes.
             list.Slot(5) = list.Slot(3);
         },
         false},
        {"a wave missing",
         [&](PlayList& list, const TempDir& dir) {
             fine(list, dir);
             fs::remove(dir / "three.wav");
         },
         true},
        {"a wave in a refused format",
         [&](PlayList& list, const TempDir& dir) {
             fine(list, dir);
             WriteBytes(dir / "three.wav", SimpleWave(16000, 16, 320, 2));
         },
         true},
        {"a file that is no wave",
         [&](PlayList& list, const TempDir& dir) {
             fine(list, dir);
             WriteBytes(dir / "one.wav", "ID3 not a wave at all");
         },
         true},
        {"a wave grown since it was placed",
         [&](PlayList& list, const TempDir& dir) {
             fine(list, dir);
             WriteBytes(dir / "three.wav", SimpleWave(16000, 16, 640));
         },
         true},
        {"a voice too large for a table entry",
         [&](PlayList& list, const TempDir& dir) {
             fine(list, dir);
             // One byte over what a single table entry can hold.
             PlaceHugeWave(list, 4, dir, MaxVoiceDataSize + 1);
         },
         true},
        {"voices too large together for a work file",
         [&](PlayList& list, const TempDir& dir) {
             // Each voice is at the single-entry maximum and passes on its own. Nine together
             // exceed what one work file holds.
             for (int slot = 1; slot <= 9; ++slot)
                 PlaceHugeWave(list, slot, dir, MaxVoiceDataSize);
         },
         true},
        {"a missing wave before a total too large",
         [&](PlayList& list, const TempDir& dir) {
             for (int slot = 2; slot <= 10; ++slot)
                 PlaceHugeWave(list, slot, dir, MaxVoiceDataSize);
             // Slot 1 is missing and the total is also too large. The first finding that stops a
             // compile must be the missing wave, since that is the reason the compile gives.
             PlaceWave(list, 1, dir, "gone.wav", 8000, 8, 80);
             fs::remove(dir / "gone.wav");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        PlayList list("agree");
        c.make(list, dir);

        // No library is passed, so nothing can be source-gone.
        const CompletenessReport report = CheckPlayList(list);
        std::vector<WAVE_DPTR> slots = list.AllSlots();
        const CompileResult compiled = CompileWorkFile(dir / "out.wrk", slots);
        EXPECT_EQ(report.StopsCompile(), c.stops);
        EXPECT_EQ(compiled.Ok, !c.stops) << compiled.Message;
        if (c.stops) {
            // Only the first finding that stops a compile has to match the compile's message.
            // Notes and later blocking findings may follow it.
            const auto first =
                std::find_if(report.Findings.begin(), report.Findings.end(),
                             [](const CompletenessFinding& f) { return f.StopsCompile; });
            ASSERT_NE(first, report.Findings.end());
            EXPECT_EQ(first->Message, compiled.Message);
        }

        // From the file every wave is measured now, so a grown wave is no longer a finding; the
        // two commands still agree.
        ASSERT_TRUE(WritePlayListFile(dir / "agree.pla", list.Name, list.AllSlots()).Ok);
        const CliRun check = RunCli({"check", dir / "agree.pla"});
        const CliRun compile =
            RunCli({"compile", dir / "agree.pla", "-o", dir / "cli.wrk", "--allow-large"});
        EXPECT_EQ(check.Exit, compile.Exit) << check.Out << compile.Err;
        if (compile.Exit != 0) {
            // The compile's reason follows the last "orlamo-cli: " (12 characters). Its trailing
            // newline is dropped before it is looked for in check's output with the tag check
            // adds.
            const std::string reason = compile.Err.substr(compile.Err.rfind("orlamo-cli: ") + 12);
            EXPECT_TRUE(
                Contains(check.Out, reason.substr(0, reason.size() - 1) + " [stops a compile]"))
                << check.Out << compile.Err;
        }
    }
}

TEST(Completeness, WithoutLibraryNoVoiceIsGoneAndGapsSpanRuns) {
    PlayList list("gaps");
    // An empty playlist gives no findings at all, not even gaps.
    EXPECT_TRUE(CheckPlayList(list).Findings.empty());

    TempDir dir;
    // Slots 1 and 2 lie before the first used slot and are not reported. Gaps are found only
    // between used slots, here 5 to 8 and 10 to 244, with 245 as the last slot.
    for (const int slot : {3, 4, 9, 245})
        PlaceWave(list, slot, dir, "s" + std::to_string(slot) + ".wav", 8000, 8, 80);
    const CompletenessReport report = CheckPlayList(list);
    std::vector<int> longGap;
    for (int slot = 10; slot <= 244; ++slot)
        longGap.push_back(slot);
    ExpectFindings(report,
                   {{FindingKind::Gap, {5, 6, 7, 8}, false}, {FindingKind::Gap, longGap, false}});
    EXPECT_EQ(report.Findings[0].Message, "Slots 5 to 8 are empty");
    EXPECT_EQ(report.Findings[1].Message, "Slots 10 to 244 are empty");
    EXPECT_FALSE(report.StopsCompile());
    // An empty library (no archive open) says nothing about where voices came from.
    const Library none;
    // An empty library gives the same findings as no library at all.
    EXPECT_EQ(CheckPlayList(list, &none).Findings.size(), report.Findings.size());
}

TEST(Completeness, CheckCommand) {
    Troubled t;
    const std::string playlist = t.Dir / "troubled.pla";
    ASSERT_TRUE(WritePlayListFile(playlist, t.List.Name, t.List.AllSlots()).Ok);

    // Read from the file every slot is measured now: a grown wave is no finding.
    CliRun run = RunCli({"check", playlist});
    EXPECT_EQ(run.Exit, 1) << run.Err;
    // Used slots are 1, 2, 3, 5, 6, 8, 9, 10 and 12.
    EXPECT_TRUE(Contains(run.Out, "PlayList: troubled (9 used slots)\n")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "  missing: Slot 2 (")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "gone.wav): the wave file is missing [stops a compile]\n"))
        << run.Out;
    EXPECT_TRUE(Contains(run.Out, "  too-large: Slot 6 (")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "size-changed")) << run.Out;
    EXPECT_FALSE(Contains(run.Out, "source-gone")) << run.Out;
    EXPECT_TRUE(Contains(run.Out, "  gap: Slot 11 is empty\n")) << run.Out;
    // The 7 are missing, refused, too-large, the duplicate and the gaps at 4, 7 and 11. The first
    // three stop a compile, so check exits 1.
    EXPECT_TRUE(Contains(run.Out, "7 findings, 3 would stop a compile\n")) << run.Out;

    const std::string archive = t.Dir / "lib.arh";
    // A hand-written archive whose bin holds only ok.wav, with its folder written as "./".
    WriteBytes(archive, "[Version]\r\nVersionInfo=V1.01 Build 02022010 \r\n"
                        "[Class]\r\nTotalClass=1\r\nArchiveName=Lib\r\n1.Name=All\r\n"
                        "[~All]\r\n1.FileName=ok.wav\r\n1.Filepath=./\r\n1.VoiceName=a\r\n"
                        "1.Descripition=\r\n");
    run = RunCli({"check", "--json", playlist, archive});
    EXPECT_EQ(run.Exit, 1) << run.Err;
    // An rfind from position 0 returning 0 shows the JSON begins with this exact prefix.
    EXPECT_EQ(run.Out.rfind("{\"playlist\": \"troubled\", \"used_slots\": 9, \"stops_compile\": "
                            "true, \"findings\": [{\"kind\": \"missing\", \"slots\": [2], ",
                            0),
              0u)
        << run.Out;
    EXPECT_TRUE(Contains(run.Out, "{\"kind\": \"source-gone\", \"slots\": [10], ")) << run.Out;
    // No finding names slot 1 alone, because its wave is matched in the archive even though the
    // path is written differently.
    EXPECT_FALSE(Contains(run.Out, "\"slots\": [1], ")) << run.Out; // found though "./" differs
    EXPECT_TRUE(Contains(run.Out, "{\"kind\": \"duplicate\", \"slots\": [8, 9], \"message\": "
                                  "\"Slots 8 and 9 play the same wave file ("))
        << run.Out;

    // Nothing that stops a compile: exit 0, even with notes.
    PlayList fine("fine");
    PlaceWave(fine, 1, t.Dir, "f1.wav", 8000, 8, 80);
    PlaceWave(fine, 3, t.Dir, "f3.wav", 8000, 8, 80);
    ASSERT_TRUE(WritePlayListFile(t.Dir / "fine.pla", fine.Name, fine.AllSlots()).Ok);
    run = RunCli({"check", t.Dir / "fine.pla"});
    EXPECT_EQ(run.Exit, 0) << run.Out << run.Err;
    EXPECT_EQ(run.Out, "PlayList: fine (2 used slots)\n  gap: Slot 2 is empty\n"
                       "1 finding, 0 would stop a compile\n");
    // With slot 3 emptied, slot 1 has no used slot after it, so slot 2 is no longer a gap.
    fine.Slot(3) = MakeEmptySlot(3);
    ASSERT_TRUE(WritePlayListFile(t.Dir / "fine.pla", fine.Name, fine.AllSlots()).Ok);
    run = RunCli({"check", t.Dir / "fine.pla"});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.Out, "PlayList: fine (1 used slots)\nNothing to report\n");

    // Exit 2 means bad usage: no playlist at all, or more arguments than a playlist and one
    // archive.
    EXPECT_EQ(RunCli({"check"}).Exit, 2);
    EXPECT_EQ(RunCli({"check", playlist, archive, archive}).Exit, 2);
    // A playlist or archive that does not exist gives exit 1, not a usage error.
    EXPECT_EQ(RunCli({"check", t.Dir / "none.pla"}).Exit, 1);
    EXPECT_EQ(RunCli({"check", playlist, t.Dir / "none.arh"}).Exit, 1);
}

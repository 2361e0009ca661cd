// orlamo-cli build, say, and the placeholder findings of check, compile and slotmap, run in
// process on a prompt list of 20 rows: recorded, text-only, missing and refused prompts. The
// archive and playlist written are compared byte for byte with files written by hand in
// tests/data/prompts (@DIR@ stands for the test's folder). Speech differs between espeak-ng
// versions, so spoken waves are judged by their format and mark, never by their samples.

#include "cli/Cli.h"
#include "formats/PlaceholderMark.h"
#include "formats/WaveInspector.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

std::string PromptData(const std::string& name) {
    return ReadBytes(fs::path(ORLAMO_TEST_DATA) / "prompts" / name);
}

// An expected file with @DIR@ replaced by the test's folder.
std::string Expected(const std::string& name, const TempDir& dir) {
    // Each search resumes just past the inserted folder, so a folder path that itself contained
    // "@DIR@" could not be replaced again or loop forever. For "a@DIR@b" with folder "/tmp/x" the
    // first match is at 1 and gives "a/tmp/xb"; the next search starts at 1 + 6 = 7, the "b", and
    // finds nothing. The 5 is the length of "@DIR@".
    std::string text = PromptData(name);
    const std::string folder = dir.Path().string();
    for (std::size_t at = text.find("@DIR@"); at != std::string::npos;
         at = text.find("@DIR@", at + folder.size()))
        text.replace(at, 5, folder);
    return text;
}

// The recordings the manifests name (late.wav and platform.wav come in later), a stereo take and
// a text file posing as a wave, and the archive the build starts from.
void MakeWorld(const TempDir& dir) {
    // rec holds the takes a manifest can name. old holds two further waves, which are written
    // before the starting archive.
    fs::create_directories(dir.Path() / "rec");
    fs::create_directories(dir.Path() / "old");
    // The rates are mixed, so the build meets more than one format.
    const std::pair<const char*, std::uint32_t> recordings[] = {
        {"welcome.wav", 48000},  {"step.wav", 8000},    {"up.wav", 16000},    {"down.wav", 16000},
        {"alarm.wav", 22050},    {"clear.wav", 32000},  {"doors.wav", 11025}, {"exit.wav", 12000},
        {"arriving.wav", 24000}, {"thanks.wav", 44100}, {"extra.wav", 16000},
    };
    // The third argument grows with seed (402, 404, … bytes of sound data) and seed is also passed
    // on, so no two recordings are the same length.
    unsigned seed = 1;
    for (const auto& [name, rate] : recordings) {
        WriteBytes(dir.Path() / "rec" / name, SimpleWave(rate, 16, 400 + 2 * seed, 1, seed));
        ++seed;
    }
    // A two-channel take, a format the module refuses, so its row must come out refused rather
    // than copied.
    WriteBytes(dir.Path() / "rec" / "stereo.wav", SimpleWave(16000, 16, 800, 2));
    // A file with a wave's name but text inside, which inspection cannot read as a wave.
    WriteBytes(dir.Path() / "rec" / "notwave.wav", "not a wave at all\n");
    WriteBytes(dir.Path() / "old" / "chime.wav", SimpleWave(8000, 8, 300));
    WriteBytes(dir.Path() / "old" / "legacy.wav", SimpleWave(16000, 16, 600));
    // The starting archive is start.arh with @DIR@ filled in, so the paths it holds point into
    // this test's folder.
    WriteBytes(dir / "voices.arh", Expected("start.arh", dir));
}

// Every build targets the bin Prompts in voices.arh and writes prompts.pla. Extra options such as
// --allow-missing or --compile are appended after these.
std::vector<std::string> BuildArgs(const TempDir& dir, const std::string& manifest,
                                   std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"build", dir / manifest, "--archive",  dir / "voices.arh",
                                  "--bin", "Prompts",      "--playlist", dir / "prompts.pla"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Every run reads the same prompts.csv, so swapping the fixture behind it between runs looks to
// the build like an edit of one manifest.
void UseManifest(const TempDir& dir, const std::string& name) {
    WriteBytes(dir / "prompts.csv", PromptData(name));
}

// Without --allow-missing, a missing or refused row refuses the whole build: no archive, playlist,
// work file or wave folder is touched.
TEST(CliPromptBuild, MissingOrRefusedRowsAreListedAndNothingIsWritten) {
    TempDir dir;
    MakeWorld(dir);
    UseManifest(dir, "first.csv");
    const CliRun run = RunCli(BuildArgs(dir, "prompts.csv", {"--compile", dir / "prompts.wrk"}));
    EXPECT_EQ(run.Exit, cli::ExitRefused);
    // Slot numbers are padded so that 7 and 12 line up. The summary counts the four rows together.
    for (const char* row : {"slot   7  missing", "slot   8  refused", "slot  12  missing",
                            "slot  13  refused", "4 rows are missing or refused"})
        EXPECT_TRUE(Contains(run.Err, row)) << row << "\n" << run.Err;
    EXPECT_EQ(ReadBytes(dir / "voices.arh"), Expected("start.arh", dir));
    // "wave" is the folder that copies and spoken placeholders go into, so its absence shows that
    // no wave was written either.
    for (const char* absent : {"prompts.pla", "prompts.wrk", "wave"})
        EXPECT_FALSE(fs::exists(dir.Path() / absent)) << absent;
}

TEST(CliPromptBuild, BuildsTheListThenFollowsItsEditsAndStaysPutWhenRunAgain) {
    TempDir dir;
    MakeWorld(dir);
    UseManifest(dir, "first.csv");
    // With --allow-missing, missing rows become spoken placeholders instead of refusing the build.
    // The same arguments are reused for all three runs.
    const auto build =
        BuildArgs(dir, "prompts.csv", {"--allow-missing", "--compile", dir / "prompts.wrk"});

    const CliRun first = RunCli(build);
    ASSERT_EQ(first.Exit, cli::ExitOk) << first.Err;
    EXPECT_EQ(ReadBytes(dir / "voices.arh"), Expected("first.arh", dir));
    EXPECT_EQ(ReadBytes(dir / "prompts.pla"), Expected("first.pla", dir));
    // 11 + 7 + 2 = 20, one for each row of the list. All 7 placeholders are spoken now because
    // none existed before this run.
    EXPECT_TRUE(Contains(first.Out, "11 recorded, 7 placeholders (7 spoken now), 2 skipped"))
        << first.Out;
    // Each placeholder speaks its row's words in the format the module takes by default.
    const std::pair<const char*, const char*> spoken[] = {
        {"placeholder-platform-change.wav", "The train departs from platform two"},
        {"placeholder-late-train.wav", "The train is late"},
        {"placeholder-bad-file.wav", "Bad file text"},
        {"placeholder-caf.wav", "Caf\xC3\xA9 open"},
    };
    // PlaceholderText reads back the words stored in the wave's mark. Rate index 4 is also what
    // say writes when given no options.
    for (const auto& [file, words] : spoken) {
        const std::string path = (dir.Path() / "wave" / file).string();
        EXPECT_EQ(PlaceholderText(path), std::optional<std::string>(words)) << file;
        EXPECT_EQ(InspectWaveFile(path).RateIndex, 4) << file;
    }
    // The copies are the recordings' bytes; the recordings stay where they were.
    EXPECT_EQ(ReadBytes(dir / "wave/alarm.wav"), ReadBytes(dir / "rec/alarm.wav"));
    // The --compile output must be a work file that info reads without error.
    const CliRun info = RunCli({"info", dir / "prompts.wrk"});
    EXPECT_EQ(info.Exit, cli::ExitOk) << info.Out << info.Err;
    // 18 is the 11 recorded plus the 7 placeholders.
    EXPECT_TRUE(Contains(first.Out, "18 used slots, N = 21")) << first.Out;

    // The second list: two prompts recorded at last, one text changed, one prompt gone, one
    // moved and one new.
    WriteBytes(dir / "rec/platform.wav", SimpleWave(16000, 16, 900, 1, 77));
    // New seeds give these takes bytes unlike any earlier recording, so the rows that were
    // placeholders now copy real recordings.
    WriteBytes(dir / "rec/late.wav", SimpleWave(22050, 16, 700, 1, 78));
    // Kept so the check below can show that a changed text is spoken again and not merely
    // relabelled.
    const std::string liftBefore = ReadBytes(dir / "wave/placeholder-lift-out-of-order.wav");
    UseManifest(dir, "second.csv");
    const CliRun second = RunCli(build);
    ASSERT_EQ(second.Exit, cli::ExitOk) << second.Err;
    EXPECT_EQ(ReadBytes(dir / "voices.arh"), Expected("second.arh", dir));
    EXPECT_EQ(ReadBytes(dir / "prompts.pla"), Expected("second.pla", dir));
    EXPECT_EQ(PlaceholderText(dir / "wave/placeholder-lift-out-of-order.wav"),
              std::optional<std::string>("This lift is closed"));
    EXPECT_NE(ReadBytes(dir / "wave/placeholder-lift-out-of-order.wav"), liftBefore);
    EXPECT_EQ(RunCli({"info", dir / "prompts.wrk"}).Exit, cli::ExitOk);

    // Unchanged list, unchanged files: nothing is spoken or written again.
    const auto stamp = fs::last_write_time(dir.Path() / "voices.arh");
    const CliRun third = RunCli(build);
    ASSERT_EQ(third.Exit, cli::ExitOk) << third.Err;
    EXPECT_TRUE(Contains(third.Out, "(0 spoken now)")) << third.Out;
    EXPECT_TRUE(Contains(third.Out, "Waves: 0 written")) << third.Out;
    EXPECT_TRUE(Contains(third.Out, "Archive: unchanged\nPlayList: unchanged\n")) << third.Out;
    EXPECT_EQ(fs::last_write_time(dir.Path() / "voices.arh"), stamp);
    EXPECT_EQ(ReadBytes(dir / "prompts.pla"), Expected("second.pla", dir));
}

TEST(CliPromptBuild, PlaceholdersAreFindingsUntilReleaseBuildsRefuseThem) {
    TempDir dir;
    MakeWorld(dir);
    UseManifest(dir, "first.csv");
    ASSERT_EQ(RunCli(BuildArgs(dir, "prompts.csv", {"--allow-missing"})).Exit, cli::ExitOk);

    // The count search resumes one past each match. Exactly 7 matches means one finding per
    // placeholder and none for recorded rows.
    const CliRun check = RunCli({"check", "--no-audio", "--json", dir / "prompts.pla"});
    EXPECT_EQ(check.Exit, cli::ExitOk) << check.Err;
    std::size_t findings = 0;
    for (std::size_t at = check.Out.find("\"kind\": \"placeholder\""); at != std::string::npos;
         at = check.Out.find("\"kind\": \"placeholder\"", at + 1))
        ++findings;
    EXPECT_EQ(findings, 7u) << check.Out;
    // One of those findings names slot 3 by itself.
    EXPECT_TRUE(Contains(check.Out, "\"slots\": [3]")) << check.Out;

    // --no-placeholders makes every placeholder a finding that stops a compile, so the check exits
    // refused and counts all 7.
    const CliRun strict = RunCli({"check", "--no-audio", "--no-placeholders", dir / "prompts.pla"});
    EXPECT_EQ(strict.Exit, cli::ExitRefused);
    EXPECT_TRUE(Contains(strict.Out, "7 would stop a compile")) << strict.Out;

    // compile and build agree with check: a release build refuses and writes nothing.
    const CliRun compile =
        RunCli({"compile", dir / "prompts.pla", "-o", dir / "release.wrk", "--no-placeholders"});
    EXPECT_EQ(compile.Exit, cli::ExitRefused);
    EXPECT_TRUE(Contains(compile.Err, "Slot 3 (")) << compile.Err;
    EXPECT_FALSE(fs::exists(dir.Path() / "release.wrk"));
    // Saved so the refused build below can be shown to leave the archive's bytes exactly as they
    // were.
    const std::string archive = ReadBytes(dir / "voices.arh");
    EXPECT_EQ(RunCli(BuildArgs(dir, "prompts.csv", {"--allow-missing", "--no-placeholders"})).Exit,
              cli::ExitRefused);
    EXPECT_EQ(ReadBytes(dir / "voices.arh"), archive);

    // The slot map marks the placeholder slots and nothing else.
    const CliRun csv = RunCli({"slotmap", dir / "prompts.pla"});
    ASSERT_EQ(csv.Exit, cli::ExitOk) << csv.Err;
    // The header row ends with the offset and placeholder columns, and lines end in CRLF.
    EXPECT_TRUE(Contains(csv.Out, ",offset,placeholder\r\n")) << csv.Out;
    // The slot 3 row carries its name, the placeholder's file, an empty field and the rate 16000.
    EXPECT_TRUE(Contains(csv.Out, "\r\n3,Platform change,placeholder-platform-change.wav,,16000,"))
        << csv.Out;
    std::size_t marked = 0;
    // The placeholder column is last, so each marked row ends in ",yes" and CRLF. 7 such rows
    // means the placeholders and nothing else are marked.
    for (std::size_t at = csv.Out.find(",yes\r\n"); at != std::string::npos;
         at = csv.Out.find(",yes\r\n", at + 1))
        ++marked;
    EXPECT_EQ(marked, 7u);
    const CliRun header = RunCli({"slotmap", dir / "prompts.pla", "--format", "h"});
    ASSERT_EQ(header.Exit, cli::ExitOk) << header.Err;
    // In the header format a placeholder line carries an extra comment after the file name, while
    // a recorded voice's line ends right after it.
    EXPECT_TRUE(Contains(header.Out, "placeholder-goodbye.wav */ /* placeholder */\n"))
        << header.Out;
    EXPECT_TRUE(Contains(header.Out, "alarm.wav */\n")) << header.Out;
}

TEST(CliPromptBuild, AFailedWriteLeavesEveryFileAsItWas) {
    TempDir dir;
    MakeWorld(dir);
    UseManifest(dir, "first.csv");
    // The playlist cannot be replaced: its own mode forbids it.
    WriteBytes(dir / "prompts.pla", "[~prompts]\r\n");
    // The playlist gets known contents first, so the test can tell whether it kept them.
    ASSERT_EQ(::chmod((dir / "prompts.pla").c_str(), 0444), 0);
    const CliRun run = RunCli(BuildArgs(dir, "prompts.csv", {"--allow-missing"}));
    EXPECT_EQ(run.Exit, cli::ExitRefused);
    // The refusal names the path it could not replace.
    EXPECT_TRUE(Contains(run.Err, "Unable to write to " + dir / "prompts.pla")) << run.Err;
    EXPECT_EQ(ReadBytes(dir / "voices.arh"), Expected("start.arh", dir));
    EXPECT_EQ(ReadBytes(dir / "prompts.pla"), "[~prompts]\r\n");
    // Waves copied or spoken before the playlist write failed must be gone again, so the whole
    // build leaves no trace.
    EXPECT_FALSE(fs::exists(dir.Path() / "wave")) << "the waves were not taken back";
}

TEST(CliPromptBuild, ManifestProblemsAreNamedByLineAndNothingIsWritten) {
    TempDir dir;
    MakeWorld(dir);
    WriteBytes(dir / "prompts.csv",
               "name,slot,text\r\nA,1,a\r\nB,1,b\r\n,2,c\r\nD,246,d\r\n"
               "E,x,e\r\nF,3,\xE2\x82\xAC \xE2\x86\x92 ok\r\nG\xE2\x86\x92,4,g\r\n");
    // All the problems are reported in one run, each with the manifest's path and line number,
    // rather than stopping at the first.
    const CliRun run = RunCli(BuildArgs(dir, "prompts.csv"));
    EXPECT_EQ(run.Exit, cli::ExitRefused);
    const std::string csv = dir / "prompts.csv";
    for (const std::string& line :
         {csv + ":3: slot 1 is given on line 2 already", csv + ":4: the name is missing",
          csv + ":5: the slot \"246\" is not a number from 1 to 245",
          csv + ":6: the slot \"x\" is not", csv + ":8: the name: the character \"\xE2\x86\x92\""})
        EXPECT_TRUE(Contains(run.Err, line)) << line << "\n" << run.Err;
    // A text is spoken, not stored: characters beyond Windows-1252 are fine there.
    EXPECT_FALSE(Contains(run.Err, ":7:")) << run.Err;
    EXPECT_EQ(ReadBytes(dir / "voices.arh"), Expected("start.arh", dir));
    EXPECT_FALSE(fs::exists(dir.Path() / "prompts.pla"));
}

TEST(CliSay, WritesTheAskedFormatWithThePlaceholderMark) {
    TempDir dir;
    struct Case {
        std::vector<std::string> Options;
        int RateIndex;
    };
    // Each option set is paired with the rate_index that inspect must report for the written wave.
    const Case cases[] = {
        {{}, 4},
        {{"--rate", "8000", "--bits", "8"}, 0},
        {{"--rate", "8000"}, 1},
        {{"--rate", "22050"}, 5},
        {{"--rate", "48000", "--voice", "de"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.RateIndex);
        // --force lets each case replace the say.wav written by the case before.
        std::vector<std::string> args{"say", "Please mind the step", "-o", dir / "say.wav",
                                      "--force"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const CliRun run = RunCli(args);
        ASSERT_EQ(run.Exit, cli::ExitOk) << run.Err;
        const CliRun inspect = RunCli({"inspect", "--json", dir / "say.wav"});
        EXPECT_EQ(inspect.Exit, cli::ExitOk);
        EXPECT_TRUE(Contains(inspect.Out, "\"rate_index\": " + std::to_string(c.RateIndex)))
            << inspect.Out;
        EXPECT_EQ(PlaceholderText(dir / "say.wav"),
                  std::optional<std::string>("Please mind the step"));
    }
}

TEST(CliSay, RefusalsWriteNothing) {
    TempDir dir;
    WriteBytes(dir / "kept.wav", "old");
    // An existing target without --force, an unknown voice and text of only spaces are refusals. A
    // rate of 16000 with 8 bits, a rate of 96000 and a missing -o are usage errors.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"say", "Hello", "-o", dir / "kept.wav"}, cli::ExitRefused}, // exists
        {{"say", "Hello", "-o", dir / "new.wav", "--voice", "no-such"}, cli::ExitRefused},
        {{"say", "   ", "-o", dir / "new.wav"}, cli::ExitRefused}, // no words
        {{"say", "Hello", "-o", dir / "new.wav", "--rate", "16000", "--bits", "8"}, cli::ExitUsage},
        {{"say", "Hello", "-o", dir / "new.wav", "--rate", "96000"}, cli::ExitUsage},
        {{"say", "Hello"}, cli::ExitUsage},
    };
    for (const auto& [args, exit] : cases) {
        SCOPED_TRACE(args.back());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.Exit, exit) << run.Err;
        // Every refusal says why on standard error.
        EXPECT_FALSE(run.Err.empty());
    }
    EXPECT_EQ(ReadBytes(dir / "kept.wav"), "old");
    EXPECT_FALSE(fs::exists(dir.Path() / "new.wav"));
}

} // namespace

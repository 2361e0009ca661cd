/*
 * Runs the inspect subcommand in-process through cli::Run with string streams, and once through
 * the built program and the shell, comparing the exact text written. The Waves fixture writes an
 * accepted wave, a stereo wave and a text file into a temporary folder, and names a fourth file it
 * never writes. The cases cover plain and JSON lines, the exit status when any file is refused,
 * JSON escaping of names, usage errors, help, "--" ending options, and a path with blanks and
 * non-ASCII bytes passed by the shell.
 */
#include "cli/Cli.h"
#include "platform/Platform.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

using namespace orlamo;
using namespace orlamo::test;

namespace {

// The exit status and the text of each stream, kept apart so a test can require one of them to be
// empty.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome RunCli(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

// A folder with one accepted 44.1 kHz wave, one stereo wave and one file that is no wave.
struct Waves {
    // Declared first because the path members below are built from it, and members are initialised
    // in declaration order.
    TempDir dir;
    std::string accepted = dir / "tone.wav";
    std::string stereo = dir / "stereo.wav";
    std::string text = dir / "notes.txt";
    // Never written, so inspecting it reports the file as not found.
    std::string missing = dir / "missing.wav";

    Waves() {
        WriteBytes(accepted, SimpleWave(44100, 16, 88200));
        WriteBytes(stereo, SimpleWave(44100, 16, 1000, 2));
        WriteBytes(text, "not a wave at all");
    }
};

} // namespace

TEST(InspectCommand, PlainLinesAndExitStatus) {
    Waves waves;
    const Outcome accepted = RunCli({"inspect", waves.accepted});
    EXPECT_EQ(accepted.status, cli::ExitOk);
    // 88200 bytes of 16-bit mono at 44100 Hz give 88200 / (44100 × 2) = 1.00 s. In these tests the
    // top hex digit of the format code equals the rate index, here 8.
    EXPECT_EQ(accepted.out, waves.accepted +
                                ": rate index 8, data size 88200 bytes, play time 1.00 s, format "
                                "code 0x80000000\n");
    EXPECT_EQ(accepted.err, "");

    const Outcome mixed =
        RunCli({"inspect", waves.stereo, waves.accepted, waves.text, waves.missing});
    // One refused file makes the whole run ExitRefused, yet every file is still reported in
    // argument order, the accepted one included.
    EXPECT_EQ(mixed.status, cli::ExitRefused);
    EXPECT_EQ(mixed.out, waves.stereo + ": refused: Format Error - 44K x 16bit x Stereo\n" +
                             waves.accepted +
                             ": rate index 8, data size 88200 bytes, play time 1.00 s, format code "
                             "0x80000000\n" +
                             waves.text + ": refused: E:02 - Illegal file format\n" +
                             waves.missing + ": refused: E:01 - File not found\n");
}

TEST(InspectCommand, FormatCodeIsEightUpperCaseHexDigits) {
    TempDir dir;
    WriteBytes(dir / "a.wav", SimpleWave(8000, 8, 123456));
    WriteBytes(dir / "b.wav", SimpleWave(48000, 16, 960));
    const Outcome outcome = RunCli({"inspect", dir / "a.wav", dir / "b.wav"});
    EXPECT_EQ(outcome.status, cli::ExitOk);
    // 123456 bytes of 8-bit samples at 8000 Hz play 15.432 s, printed to two decimals as 15.43;
    // 960 bytes at 48000 Hz and 16 bits give 0.01 s.
    EXPECT_EQ(outcome.out, dir / "a.wav" +
                               ": rate index 0, data size 123456 bytes, play time 15.43 s, "
                               "format code 0x00000000\n" +
                               dir / "b.wav" +
                               ": rate index 9, data size 960 bytes, play time 0.01 s, format "
                               "code 0x90000000\n");
}

TEST(InspectCommand, JsonLines) {
    Waves waves;
    const Outcome outcome = RunCli({"inspect", "--json", waves.accepted, waves.stereo});
    EXPECT_EQ(outcome.status, cli::ExitRefused);
    // An accepted file gives play_time as a string and format_code as a decimal number (2147483648
    // is 0x80000000). A refused one gives rate_index -1 and its message without the "refused:"
    // prefix.
    EXPECT_EQ(outcome.out, "{\"file\": \"" + JsonEscapedPath(waves.accepted) +
                               "\", \"accepted\": true, \"rate_index\": 8, \"data_size\": 88200, "
                               "\"play_time\": \"1.00\", \"format_code\": 2147483648}\n"
                               "{\"file\": \"" +
                               JsonEscapedPath(waves.stereo) +
                               "\", \"accepted\": false, \"rate_index\": -1, \"message\": "
                               "\"Format Error - 44K x 16bit x Stereo\"}\n");
}

TEST(InspectCommand, JsonEscapesFileNames) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows name cannot hold '\"' or a control character; the '\\' between "
                    "its parts is escaped in every JSON path of the other tests";
#endif
    TempDir dir;
    // The name holds a double quote, a backslash, a real tab and two UTF-8 bytes. The expected
    // line shows the quote and backslash escaped, the tab as \t, and the UTF-8 bytes unchanged.
    const std::string path = dir / "say \"hi\" \\ tab\there \xc3\xbc.wav";
    WriteBytes(path, SimpleWave(16000, 16, 3200));
    const Outcome outcome = RunCli({"inspect", path, "--json"});
    EXPECT_EQ(outcome.status, cli::ExitOk);
    EXPECT_EQ(outcome.out,
              "{\"file\": \"" + dir.Path().string() +
                  "/say \\\"hi\\\" \\\\ tab\\there \xc3\xbc.wav\", \"accepted\": true, "
                  "\"rate_index\": 4, \"data_size\": 3200, \"play_time\": \"0.10\", "
                  "\"format_code\": 1073741824}\n");
}

TEST(InspectCommand, UsageErrorsAndHelp) {
    struct Case {
        std::vector<std::string> args;
        const char* problem;
    };
    // Options may stand before or after file names, --json alone still lacks a file, and an
    // unknown option is named by its exact spelling.
    const Case cases[] = {
        {{"inspect"}, "orlamo-cli: inspect needs at least one file\n"},
        {{"inspect", "--json"}, "orlamo-cli: inspect needs at least one file\n"},
        {{"inspect", "--verbose", "a.wav"}, "orlamo-cli: unknown option '--verbose'\n"},
        {{"inspect", "a.wav", "-j"}, "orlamo-cli: unknown option '-j'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const Outcome outcome = RunCli(c.args);
        EXPECT_EQ(outcome.status, cli::ExitUsage);
        EXPECT_EQ(outcome.out, "");
        // rfind from position 0 matches only at the start, so the problem must open the error
        // text; the usage line must appear somewhere in it.
        EXPECT_EQ(outcome.err.rfind(c.problem, 0), 0u) << outcome.err;
        EXPECT_NE(outcome.err.find("Usage: orlamo-cli inspect [--json] FILE..."),
                  std::string::npos);
    }
    // Help goes to standard output with ExitOk, unlike the usage text that follows an error.
    const Outcome help = RunCli({"inspect", "--help"});
    EXPECT_EQ(help.status, cli::ExitOk);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.out.rfind("Usage: orlamo-cli inspect [--json] FILE...\n", 0), 0u);
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);
}

TEST(InspectCommand, DoubleDashEndsOptions) {
    TempDir dir;
    WriteBytes(dir / "--json", SimpleWave(8000, 16, 16000));
    // A name that starts with "-" is only a name when relative, so run from inside the folder.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder is process-wide, so it is put back right after the run, before the
    // checks.
    std::filesystem::current_path(dir.Path());
    const Outcome outcome = RunCli({"inspect", "--", "--json"});
    std::filesystem::current_path(before);
    EXPECT_EQ(outcome.status, cli::ExitOk);
    // 16000 bytes of 16-bit mono at 8000 Hz give 1.00 s and rate index 1, which shows the file
    // named --json was read as a file.
    EXPECT_EQ(outcome.out, "--json: rate index 1, data size 16000 bytes, play time 1.00 s, format "
                           "code 0x10000000\n");
}

#ifdef _WIN32
// The command as UTF-16 for cmd.exe: the ANSI code page could not hold every letter.
std::wstring Utf16(const std::string& utf8) {
    // The buffer gets one wide unit per UTF-8 byte, which is always enough. It is then cut to the
    // count the conversion returns, which is 0 on failure.
    const int size = static_cast<int>(utf8.size());
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    wide.resize(static_cast<std::size_t>(
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size)));
    return wide;
}
#endif

// Through the real program: the shell hands over a path with blanks and non-ASCII letters.
TEST(InspectCommand, RealBinaryWithBlanksAndNonAsciiPath) {
    TempDir dir;
    const std::string path = platform::CorePath(
        dir.Path() / platform::NativePath("Ans\xc3\xa4ge Gleis 3 \xe2\x80\x93 \xe9\xa7\x85.wav"));
    WriteBytes(platform::NativePath(path), SimpleWave(22050, 16, 44100));
    // 22050 Hz with 8-bit samples; the last run expects this file to be refused.
    WriteBytes(dir / "bad one.wav", SimpleWave(22050, 8, 100));
    const std::string outFile = dir / "out.txt";
#ifdef _WIN32
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    const auto run = [&](const std::string& options) {
        // cmd.exe takes off the outer pair of quotes.
        const std::string command = "\"" + quoted(ORLAMO_CLI_PATH) + " inspect " + options + " " +
                                    quoted(path) + " > " + quoted(outFile) + "\"";
        return ::_wsystem(Utf16(command).c_str());
    };
#else
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    const auto run = [&](const std::string& options) {
        const std::string command = quoted(ORLAMO_CLI_PATH) + " inspect " + options + " " +
                                    quoted(path) + " > " + quoted(outFile);
        const int status = std::system(command.c_str());
        // A run ended by a signal has no exit status and counts as -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
#endif
    EXPECT_EQ(run(""), 0);
    // 44100 bytes of 16-bit mono at 22050 Hz play 1.00 s, with rate index 5 and format code
    // 0x50000000.
    EXPECT_EQ(ReadBytes(outFile), path + ": rate index 5, data size 44100 bytes, play time 1.00 s, "
                                         "format code 0x50000000\n");
    EXPECT_EQ(run("--json"), 0);
    std::string jsonPath; // a Windows path's backslashes are escaped
    for (const char c : path)
        jsonPath += c == '\\' ? std::string("\\\\") : std::string(1, c);
    EXPECT_EQ(ReadBytes(outFile), "{\"file\": \"" + jsonPath +
                                      "\", \"accepted\": true, \"rate_index\": 5, \"data_size\": "
                                      "44100, \"play_time\": \"1.00\", \"format_code\": "
                                      "1342177280}\n");
    // The refused file goes in through the options slot, so two files are inspected and exit
    // status 1 comes from the refused one.
    EXPECT_EQ(run(quoted(dir / "bad one.wav")), 1);
}

// Where orlamo-cli's results go: a command never writes over a file it reads, and output that
// cannot be written to standard output is a failure, not a silent success.

#include "cli/Cli.h"
#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "model/Library.h"
#include "model/PlayList.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& arg : args)
        line += arg + " ";
    return line;
}

// A wave, a playlist that plays it in slot 1, an archive that holds it, and the work file the
// playlist compiles to.
struct Files {
    TempDir Dir;
    std::string Wave = Dir / "wave/one.wav";
    std::string PlayList = Dir / "list.pla";
    std::string Archive = Dir / "station.arh";
    std::string Work = Dir / "list.wrk";

    Files() {
        WriteBytes(Wave, SimpleWave(16000, 16, 3200));
        const WaveInspection inspection = InspectWaveFile(Wave);
        WAVE_DPTR voice;
        voice.FileName = "one.wav";
        voice.FullPath = Wave;
        voice.VoiceName = "One";
        voice.DataSize = inspection.DataSize;
        voice.PlayTime = inspection.PlayTime;
        voice.FormatCode = WaveFormatCode(inspection.RateIndex);
        orlamo::PlayList list("list");
        list.Slot(1) = voice;
        list.Slot(1).SlotNumber = 1;
        EXPECT_TRUE(WritePlayListFile(PlayList, "list", list.AllSlots()).Ok);
        Library library;
        library.SetArchiveNode("Station");
        library.AddBin("Doors", {voice});
        EXPECT_TRUE(SaveArchive(Archive, library).Ok);
        EXPECT_TRUE(CompileWorkFile(Work, list.AllSlots()).Ok);
    }
};

// ---- A command never writes over its own input ------------------------------------------------

TEST(CliOwnInputs, RefusesATargetThatIsAnInput) {
    Files files;
    fs::create_directories(files.Dir.Path() / "out");
    // Other names for the inputs: a symbolic link (where links are a user's tool) and a hard link.
#ifndef _WIN32
    fs::create_symlink(files.PlayList, files.Dir / "linked.pla");
#endif
    fs::create_hard_link(files.Archive, files.Dir / "same.arh");
    fs::create_hard_link(files.Work, files.Dir / "out/slot-001.wav");

    const std::string& pla = files.PlayList;
    struct Case {
        std::vector<std::string> Args;
        std::string Input; // the file that must keep its bytes
    } cases[] = {
        {{"compile", pla, "-o", pla, "--force"}, pla},
#ifndef _WIN32
        {{"compile", pla, "-o", files.Dir / "linked.pla", "--force"}, pla},
#endif
        {{"slotmap", pla, "-o", pla, "--force"}, pla},
        {{"slotmap", pla, "--archive", files.Archive, "-o", files.Dir / "same.arh", "--force"},
         files.Archive},
        {{"slotmap", pla, "-o", files.Wave, "--force"}, files.Wave},
        {{"extract", files.Dir / "out/slot-001.wav", "-d", files.Dir / "out"}, files.Work},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Joined(c.Args));
        const std::string before = ReadBytes(c.Input);
        std::ostringstream out, err;
        EXPECT_EQ(cli::Run(c.Args, out, err), cli::ExitRefused);
        EXPECT_TRUE(Contains(err.str(), "which this command reads") ||
                    Contains(err.str(), "is read by this command"))
            << err.str();
        EXPECT_TRUE(Contains(err.str(), "nothing was written")) << err.str();
        EXPECT_TRUE(ReadBytes(c.Input) == before) << "the input was written over";
#ifndef _WIN32
        EXPECT_TRUE(fs::is_symlink(files.Dir / "linked.pla"));
#endif
    }
}

// ---- Standard output that cannot be written ----------------------------------------------------

#ifdef _WIN32
const char* const NoFullDevice =
    "Windows has no device on which every write fails (/dev/full), nor fork to aim stdout at it";
#else
struct CliProcess {
    int Exit = -1; // -1 when a signal ended it
    std::string Err;
};

// Runs the orlamo-cli program with its standard output on `stdoutPath`.
CliProcess RunWithStdout(const std::vector<std::string>& args, const char* stdoutPath) {
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        const int out = ::open(stdoutPath, O_WRONLY);
        ::dup2(out, STDOUT_FILENO);
        ::dup2(pipe[1], STDERR_FILENO);
        ::close(pipe[0]);
        std::vector<char*> argv{const_cast<char*>(ORLAMO_CLI_PATH)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(ORLAMO_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    CliProcess run;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        run.Err.append(buffer, static_cast<std::size_t>(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

#endif

// Every command that prints: into /dev/null it succeeds, into /dev/full (every write fails with
// "no space left") it says so and fails.
TEST(CliStandardOutput, AFailedWriteIsAFailure) {
#ifdef _WIN32
    GTEST_SKIP() << NoFullDevice;
#else
    Files files;
    const std::vector<std::vector<std::string>> commands = {
        {"list", files.Archive},
        {"list", "--json", files.PlayList},
        {"info", files.Work},
        {"info", "--json", files.Work},
        {"check", files.PlayList, files.Archive},
        {"check", "--json", files.PlayList},
        {"inspect", files.Wave},
        {"slotmap", files.PlayList},
        {"slotmap", files.PlayList, "--format", "h"},
        {"compile", files.PlayList, "-o", files.Dir / "new.wrk", "--force"},
        {"--help"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(Joined(args));
        const CliProcess fine = RunWithStdout(args, "/dev/null");
        EXPECT_EQ(fine.Exit, 0) << fine.Err;
        EXPECT_FALSE(Contains(fine.Err, "standard output")) << fine.Err;

        const CliProcess full = RunWithStdout(args, "/dev/full");
        EXPECT_EQ(full.Exit, 1);
        EXPECT_TRUE(Contains(full.Err, "orlamo-cli: cannot write to standard output\n"))
            << full.Err;
    }
#endif
}

// A command that fails anyway (an inconsistent work file) still says that its output was lost.
TEST(CliStandardOutput, KeepsTheStatusOfAFailedCommand) {
#ifdef _WIN32
    GTEST_SKIP() << NoFullDevice;
#else
    Files files;
    WriteBytes(files.Dir / "bad.wrk", "ORMN" + Le16(11) + Le16(0) + Le32(5));
    const CliProcess run = RunWithStdout({"info", files.Dir / "bad.wrk"}, "/dev/full");
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(Contains(run.Err, "cannot write to standard output")) << run.Err;
#endif
}

} // namespace

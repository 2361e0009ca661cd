// The temporary-file registry and its signal handler, in a child process that writes through an
// AtomicFile and is then signalled: every writer of the core gets the same clean-up.

#include "formats/AtomicFile.h"
#include "formats/TemporaryFiles.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

#ifdef _WIN32
// Ctrl+C reaches a Windows program through its console control handler, on a thread of its own;
// a test cannot send it to a child without a console of its own.
TEST(TemporaryFiles, ASignalRemovesEveryTemporaryFileAndEndsTheProcess) {
    GTEST_SKIP() << "POSIX signals and fork do not exist on Windows";
}
#else
// Runs `body` in a child process; gives its wait status.
int InChild(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// Two writes under way, then the signal: both temporary files go, the targets keep their bytes,
// and the process ends by that signal.
TEST(TemporaryFiles, ASignalRemovesEveryTemporaryFileAndEndsTheProcess) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signalNumber);
        TempDir dir;
        WriteBytes(dir / "a.txt", "old a");
        const int status = InChild([&] {
            RemoveTemporaryFilesOnSignals();
            AtomicFile first(dir / "a.txt");
            AtomicFile second(dir / "b.txt");
            if (!first.Open() || !second.Open() || !first.Write("new a") || !second.Write("b"))
                ::_exit(3);
            std::fflush(first.Handle());
            if (Listing(dir.Path()).size() != 3)
                ::_exit(4);
            ::raise(signalNumber);
            ::_exit(5);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signalNumber) << status;
        EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"a.txt"});
        EXPECT_EQ(ReadBytes(dir / "a.txt"), "old a");
    }
}

// A committed or discarded file is no longer the handler's: it must not remove the target that
// took the temporary name's place, nor anything else.
TEST(TemporaryFiles, FinishedWritesAreLeftAlone) {
    TempDir dir;
    const int status = InChild([&] {
        RemoveTemporaryFilesOnSignals();
        {
            AtomicFile committed(dir / "kept.txt");
            if (!committed.Open() || !committed.Write("kept") || !committed.Commit())
                ::_exit(3);
            AtomicFile discarded(dir / "never.txt");
            if (!discarded.Open())
                ::_exit(4);
            discarded.Discard();
        }
        ::raise(SIGTERM);
        ::_exit(5);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"kept.txt"});
    EXPECT_EQ(ReadBytes(dir / "kept.txt"), "kept");
}

// A signal the program was started with ignored (nohup) stays ignored: the write goes on.
TEST(TemporaryFiles, AnIgnoredSignalStaysIgnored) {
    TempDir dir;
    const int status = InChild([&] {
        std::signal(SIGHUP, SIG_IGN);
        RemoveTemporaryFilesOnSignals();
        AtomicFile file(dir / "out.txt");
        if (!file.Open() || !file.Write("written"))
            ::_exit(3);
        ::raise(SIGHUP);
        ::_exit(file.Commit() ? 0 : 4);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadBytes(dir / "out.txt"), "written");
}

// Held back, a signal waits until the step is complete, then ends the process.
TEST(TemporaryFiles, AHeldBackSignalActsAfterTheStep) {
    TempDir dir;
    const int status = InChild([&] {
        RemoveTemporaryFilesOnSignals();
        {
            const SignalsHeldBack held;
            ::raise(SIGINT);
            WriteBytes(dir / "step.txt", "complete");
        }
        ::_exit(5);
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_EQ(ReadBytes(dir / "step.txt"), "complete");
}

#endif

// More temporary files than the registry holds: the writes still go through, and a file
// registered once the registry has room again is known to it.
TEST(TemporaryFiles, AFullRegistryDoesNotStopAWrite) {
    TempDir dir;
    std::vector<std::unique_ptr<TemporaryFileRegistration>> held;
    for (std::size_t i = 0; i < TemporaryFileCapacity; ++i) {
        held.push_back(std::make_unique<TemporaryFileRegistration>());
        held.back()->Hold(dir / ("staged-" + std::to_string(i)));
    }
    TemporaryFileRegistration refused;
    EXPECT_FALSE(refused.Hold(dir / "one-too-many"));

    AtomicFile file(dir / "written");
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("x") && file.Commit());
    EXPECT_EQ(ReadBytes(dir / "written"), "x");

    held.pop_back();
    EXPECT_TRUE(refused.Hold(dir / "room-again"));
}

} // namespace

// orlamo-cli that runs out of memory ends with a message and exit 1, never with an abort: the
// program runs with its address space limited and reads an archive too large for it.

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
TEST(CliOutOfMemory, EndsWithAMessageAndExitOne) {
    GTEST_SKIP() << "Windows cannot limit a child's address space as setrlimit does";
}
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orlamo::test;

namespace {

struct Ended {
    int Status = -1;
    std::string Err;
};

Ended RunLimited(const std::vector<std::string>& args, rlim_t addressSpace) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], STDERR_FILENO);
        ::close(pipeEnds[0]);
        const rlimit limit{addressSpace, addressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
        std::vector<char*> argv{const_cast<char*>(ORLAMO_CLI_PATH)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(ORLAMO_CLI_PATH, argv.data());
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    Ended ended;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        ended.Err.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    ::waitpid(child, &ended.Status, 0);
    return ended;
}

} // namespace

TEST(CliOutOfMemory, EndsWithAMessageAndExitOne) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit allows";
#endif
    TempDir dir;
    // Two million bins in 20 MB of text: far more memory than the limit once read.
    std::string text = "[Class]\r\nArchiveName=Huge\r\n";
    text.reserve(21'000'000);
    for (int k = 0; k < 2'000'000; ++k)
        text += "1.Name=x\r\n";
    WriteBytes(dir / "huge.arh", text);

    const Ended ended = RunLimited({"list", dir / "huge.arh"}, rlim_t{160} << 20);
    ASSERT_TRUE(WIFEXITED(ended.Status))
        << "ended by signal " << WTERMSIG(ended.Status) << ": " << ended.Err;
    EXPECT_EQ(WEXITSTATUS(ended.Status), 1);
    EXPECT_EQ(ended.Err, "orlamo-cli: out of memory\n");
}
#endif

#include "formats/WholeFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace orlamo;
namespace fs = std::filesystem;

TEST(WholeFile, ReadsPlainFilesUnchanged) {
    test::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 100000; ++i)
        bytes += static_cast<char>(i % 256);
    test::WriteBytes(dir / "data.ini", bytes);
    const WholeFile read = ReadWholeFile(dir / "data.ini");
    EXPECT_TRUE(read.Ok());
    EXPECT_EQ(read.Bytes, bytes);

    test::WriteBytes(dir / "empty.ini", "");
    EXPECT_TRUE(ReadWholeFile(dir / "empty.ini").Ok());
    EXPECT_EQ(ReadWholeFile(dir / "empty.ini").Bytes, "");

#ifndef _WIN32 // symbolic links need a privilege on Windows that a user seldom has
    // Through a link, the file it points to.
    fs::create_symlink(dir / "data.ini", dir / "link.ini");
    EXPECT_EQ(ReadWholeFile(dir / "link.ini").Bytes, bytes);
    EXPECT_TRUE(IsPlainFile(dir / "link.ini"));
#endif
}

// Each of these used to hang, exhaust memory or read the wrong file; each is refused at once.
TEST(WholeFile, RefusesWhatIsNoPlainFileOrTooLarge) {
    test::TempDir dir;
    test::WriteBytes(dir / "real", "the file before the NUL");
    fs::create_directory(dir / "folder.arh");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((dir / "pipe.arh").c_str(), 0600), 0);
#endif
    // Sparse: one byte over the limit costs no disk space and must not be read.
    test::WriteBytes(dir / "huge.arh", "");
    fs::resize_file(dir / "huge.arh", MaxWholeFileSize + 1);

    using Status = WholeFile::Status;
    struct Case {
        std::string path;
        Status status;
    } cases[] = {
        {dir / "missing.arh", Status::Unreadable},
        {dir / "folder.arh", Status::NotPlainFile},
#ifdef _WIN32
        {"NUL", Status::NotPlainFile},
#else
        {dir / "pipe.arh", Status::NotPlainFile},
        {"/dev/zero", Status::NotPlainFile},
        {"/dev/null", Status::NotPlainFile},
#endif
        {dir / "huge.arh", Status::TooLarge},
        {dir / "real" + std::string(1, '\0') + "more", Status::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const WholeFile read = ReadWholeFile(c.path);
        EXPECT_EQ(read.Result, c.status);
        EXPECT_TRUE(read.Bytes.empty());
        EXPECT_FALSE(IsPlainFile(c.path) && c.status != Status::TooLarge);
    }
    EXPECT_EQ(WholeFileProblem(dir / "pipe.arh", ReadWholeFile(dir / "pipe.arh")),
              "Unable to read " + (dir / "pipe.arh"));
    EXPECT_EQ(WholeFileProblem(dir / "huge.arh", ReadWholeFile(dir / "huge.arh")),
              "Unable to read " + (dir / "huge.arh") + ": the file is larger than 256 MiB");
    EXPECT_TRUE(IsPlainFile(dir / "real"));
}

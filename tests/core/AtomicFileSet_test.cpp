/*
 * Tests AtomicFileSet and CopyFileAtomically against real files in temporary folders. Staged
 * writes stay invisible until Commit, and an abandoned or failed set leaves the folder as it was.
 * Refused targets stage nothing, a symbolic link keeps pointing at its target, and a copy replaces
 * a file whole or not at all. Most tests end by comparing folder listings, so that no staged, kept
 * or temporary file goes unnoticed. Preprocessor branches cover what Windows lacks: mode bits,
 * fifos and unprivileged symlinks.
 */
#include "formats/AtomicCopy.h"
#include "formats/AtomicFileSet.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <sys/stat.h>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// Makes a writer for Stage that writes a fixed string. The bytes are moved into the lambda, so
// each writer owns its copy after the call returns.
std::function<bool(AtomicFile&)> Writes(std::string bytes) {
    return [bytes = std::move(bytes)](AtomicFile& file) { return file.Write(bytes); };
}

#ifndef _WIN32
// Reads a path's permission bits so a test can check that a replaced file keeps its mode.
fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions();
}
#endif

} // namespace

TEST(AtomicFileSet, NothingChangesBeforeCommitThenEveryFileIsInPlace) {
    TempDir dir;
    WriteBytes(dir / "a", "old a");
    // A mode other than the usual default lets the test see whether Commit carries the old file's
    // permissions over to its replacement.
    fs::permissions(dir / "a",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    {
        AtomicFileSet set;
        ASSERT_TRUE(set.Stage(dir / "a", Writes("new a")));
        ASSERT_TRUE(set.Stage(dir / "b", Writes("new b")));
        // Before Commit, the old bytes in a and the absence of b show that staging writes
        // somewhere else.
        EXPECT_EQ(ReadBytes(dir / "a"), "old a");
        EXPECT_FALSE(fs::exists(dir / "b"));
        // An empty message means success. The enclosing block ends the set's life right after, so
        // its destructor runs before the checks below.
        EXPECT_EQ(set.Commit(), "");
    }
    EXPECT_EQ(ReadBytes(dir / "a"), "new a");
    EXPECT_EQ(ReadBytes(dir / "b"), "new b");
#ifndef _WIN32 // Windows keeps no mode bits: its read-only attribute is kept by refusing the file
    EXPECT_EQ(Mode(dir / "a"),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // The listing shows that no staging or backup file stays next to the targets.
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"a", "b"}));
}

TEST(AtomicFileSet, AbandonedSetLeavesNoTrace) {
    TempDir dir;
    WriteBytes(dir / "a", "old a");
    {
        AtomicFileSet set;
        ASSERT_TRUE(set.Stage(dir / "a", Writes("new a")));
        ASSERT_TRUE(set.Stage(dir / "b", Writes("new b")));
    }
    EXPECT_EQ(ReadBytes(dir / "a"), "old a");
    EXPECT_EQ(Listing(dir.Path()), std::set<std::string>{"a"});
}

// The third file cannot be put in place once the first two are: the first gets its previous
// contents back, the second (new) goes again, and no staged or kept copy stays.
TEST(AtomicFileSet, FailurePartWayPutsEveryFileBack) {
    TempDir dir;
    WriteBytes(dir / "a", "old a");
    AtomicFileSet set;
    ASSERT_TRUE(set.Stage(dir / "a", Writes("new a")));
    ASSERT_TRUE(set.Stage(dir / "b", Writes("new b")));
    ASSERT_TRUE(set.Stage(dir / "c", Writes("new c")));
    // Another program makes c a folder with a file in it after the staging.
    WriteBytes(dir / "c/inside", "kept");

    // The message names the target that failed. Since a and b were already in place, Commit has to
    // roll both back.
    EXPECT_EQ(set.Commit(), "Unable to write to " + (dir / "c"));
    EXPECT_EQ(ReadBytes(dir / "a"), "old a");
    EXPECT_EQ(ReadBytes(dir / "c/inside"), "kept");
    // b is gone and no temporary or kept copy appears; c is still the other program's folder.
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"a", "c"}));
}

TEST(AtomicFileSet, RefusedTargetsStageNothing) {
    TempDir dir;
    WriteBytes(dir / "folder/inside", "kept");
    WriteBytes(dir / "protected", "kept");
    // Removing every write bit marks the file as protected by its user.
    fs::permissions(dir / "protected", fs::perms::owner_read | fs::perms::group_read);
    struct Case {
        const char* name;
        std::string target;
        std::function<bool(AtomicFile&)> write;
    };
    const Case cases[] = {
        {"a folder", dir / "folder", Writes("x")},
        // Read-only even for root: the user protected it.
        {"a read-only file", dir / "protected", Writes("x")},
        {"a missing folder", dir / "none/file", Writes("x")},
        {"a writer that fails", dir / "new", [](AtomicFile&) { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtomicFileSet set;
        // Each failing Stage leaves the set empty, so a bad target never adds a half-made entry.
        EXPECT_FALSE(set.Stage(c.target, c.write));
        EXPECT_EQ(set.Staged(), 0u);
    }
    EXPECT_EQ(ReadBytes(dir / "folder/inside"), "kept");
    EXPECT_EQ(ReadBytes(dir / "protected"), "kept");
    // Only the two entries made in setup remain: there is no staged file for "new" and no "none"
    // folder.
    EXPECT_EQ(Listing(dir.Path()), (std::set<std::string>{"folder", "protected"}));
}

TEST(AtomicFileSet, ALinkStaysALinkToTheNewFile) {
#ifdef _WIN32
    // GTEST_SKIP returns from the test body, so the code below runs only where links can be made.
    GTEST_SKIP() << "symbolic links need a privilege on Windows that a user seldom has";
#endif
    TempDir dir;
    WriteBytes(dir / "shared/real", "old");
    fs::create_directory(dir / "out");
    // A relative link target resolves from the link's folder, out, to shared/real.
    fs::create_symlink("../shared/real", dir / "out/link");
    AtomicFileSet set;
    ASSERT_TRUE(set.Stage(dir / "out/link", Writes("new")));
    ASSERT_EQ(set.Commit(), "");
    EXPECT_TRUE(fs::is_symlink(dir / "out/link"));
    // The new bytes land in the real file, and the link itself is not turned into a regular file.
    EXPECT_EQ(ReadBytes(dir / "shared/real"), "new");
    // Neither folder gains a temporary or kept file.
    EXPECT_EQ(Listing(dir / "shared"), std::set<std::string>{"real"});
    EXPECT_EQ(Listing(dir / "out"), std::set<std::string>{"link"});
}

TEST(AtomicCopy, CopiesEveryByteAndReplacesTheTarget) {
    TempDir dir;
    const std::string big = PatternBytes(200 * 1000 + 7); // several buffers and a short end
    WriteBytes(dir / "source.wav", big);
    WriteBytes(dir / "wave/target.wav", "old");
    EXPECT_EQ(CopyFileAtomically(dir / "source.wav", dir / "wave/target.wav"), "");
    EXPECT_EQ(ReadBytes(dir / "wave/target.wav"), big);
    // A target that does not exist yet is created, not only replaced.
    EXPECT_EQ(CopyFileAtomically(dir / "source.wav", dir / "wave/fresh.wav"), "");
    EXPECT_EQ(ReadBytes(dir / "wave/fresh.wav"), big);
    WriteBytes(dir / "empty.wav", "");
    // An empty source empties an existing target rather than leaving it as it was.
    EXPECT_EQ(CopyFileAtomically(dir / "empty.wav", dir / "wave/target.wav"), "");
    EXPECT_EQ(ReadBytes(dir / "wave/target.wav"), "");
    EXPECT_EQ(Listing(dir / "wave"), (std::set<std::string>{"fresh.wav", "target.wav"}));
}

TEST(AtomicCopy, FailureKeepsThePreviousFile) {
    TempDir dir;
    WriteBytes(dir / "source.wav", "new");
    WriteBytes(dir / "wave/target.wav", "old");
    fs::create_directory(dir / "folder.wav");
#ifndef _WIN32
    // Makes a named pipe to use as a source, readable and writable by its owner only.
    ASSERT_EQ(::mkfifo((dir / "pipe.wav").c_str(), 0600), 0);
#endif
    WriteBytes(dir / "wave/blocked.wav/inside", "kept");
    struct Case {
        const char* name;
        std::string source;
        std::string target;
        std::string message;
    };
    // Each case must fail with a message that names the failing path exactly, as "Unable to read"
    // for sources and "Unable to write to" for targets.
    const Case cases[] = {
        {"missing source", dir / "none.wav", dir / "wave/target.wav",
         "Unable to read " + (dir / "none.wav")},
        {"folder as source", dir / "folder.wav", dir / "wave/target.wav",
         "Unable to read " + (dir / "folder.wav")},
#ifdef _WIN32
        {"device as source", "NUL", dir / "wave/target.wav", "Unable to read NUL"},
#else
        // Opening a pipe for reading would wait for a writer forever.
        {"pipe as source", dir / "pipe.wav", dir / "wave/target.wav",
         "Unable to read " + (dir / "pipe.wav")},
#endif
        {"folder as target", dir / "source.wav", dir / "wave/blocked.wav",
         "Unable to write to " + (dir / "wave/blocked.wav")},
        {"missing target folder", dir / "source.wav", dir / "none/target.wav",
         "Unable to write to " + (dir / "none/target.wav")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CopyFileAtomically(c.source, c.target), c.message);
    }
    // After every failed copy the old target is intact, the blocked folder keeps its file, and
    // wave holds nothing new.
    EXPECT_EQ(ReadBytes(dir / "wave/target.wav"), "old");
    EXPECT_EQ(ReadBytes(dir / "wave/blocked.wav/inside"), "kept");
    EXPECT_EQ(Listing(dir / "wave"), (std::set<std::string>{"blocked.wav", "target.wav"}));
}

// A set also takes byte-for-byte copies and files a converter makes by name; a copy or a made
// file that fails stages nothing and leaves nothing behind, and the rest arrive together.
TEST(AtomicFileSet, CopiesAndFilesMadeByNameJoinTheSet) {
    TempDir dir;
    const std::string big = PatternBytes(150 * 1000 + 3);
    WriteBytes(dir / "in/source.wav", big);
    fs::create_directories(dir / "wave");
    AtomicFileSet set;
    // Flushing together is switched on, so Commit is exercised in that mode as well.
    set.SetFlushTogether(true);
    ASSERT_TRUE(StageFileCopy(set, dir / "in/source.wav", dir / "wave/copy.wav"));
    // A missing source and a folder as source both return false without adding to the set.
    EXPECT_FALSE(StageFileCopy(set, dir / "in/none.wav", dir / "wave/none.wav"));
    EXPECT_FALSE(StageFileCopy(set, dir / "in", dir / "wave/folder.wav"));
    ASSERT_TRUE(set.StageMadeFile(dir / "wave/made.wav", [](const std::string& path) {
        WriteBytes(path, "converted");
        return true;
    }));
    // The maker writes partial bytes and then reports failure. The set must drop the entry and its
    // bytes, which the final listing checks.
    EXPECT_FALSE(set.StageMadeFile(dir / "wave/broken.wav", [](const std::string& path) {
        WriteBytes(path, "half a conv");
        return false;
    }));
    EXPECT_EQ(set.Staged(), 2u);
    // StagedPath gives where a staged file sits before Commit, so a made file can be inspected
    // first.
    EXPECT_EQ(ReadBytes(set.StagedPath(dir / "wave/made.wav")), "converted");
    EXPECT_FALSE(fs::exists(dir / "wave/copy.wav")); // nothing in place before Commit

    ASSERT_EQ(set.Commit(), "");
    EXPECT_EQ(ReadBytes(dir / "wave/copy.wav"), big);
    EXPECT_EQ(ReadBytes(dir / "wave/made.wav"), "converted");
    // None of the failed entries appear after Commit.
    EXPECT_EQ(Listing(dir / "wave"), (std::set<std::string>{"copy.wav", "made.wav"}));
}

// Files that are no archive or playlist, or that an editor saved in another convention: the
// readers read what they can (a UTF-8 byte-order mark, CR line ends), refuse a file of which
// nothing reads, and report lines they dropped; orlamo-cli refuses the same files with exit 1.

#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "formats/WholeFile.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// A one-section playlist with slot 1 filled. The line end is a parameter so the same text can be
// written with CRLF, LF or CR alone.
std::string PlayListLines(const std::string& lineEnd) {
    std::string text = "[~Door]" + lineEnd;
    for (const char* line :
         {"1.FileName=open.wav", "1.Filepath=/w/", "1.VoiceName=Open", "1.Descripition=Front door"})
        text += line + lineEnd;
    return text;
}

// A minimal archive: the Version and Class sections name one bin, `Doors`, whose `[~Doors]`
// section holds a single voice.
std::string ArchiveLines(const std::string& lineEnd) {
    std::string text;
    for (const char* line :
         {"[Version]", "VersionInfo=V1.01 Build 02022010 ", "[Class]", "TotalClass=1",
          "ArchiveName=Station", "1.Name=Doors", "[~Doors]", "1.FileName=open.wav",
          "1.Filepath=/w/", "1.VoiceName=Open", "1.Descripition=Front door"})
        text += line + lineEnd;
    return text;
}

// The text as Windows writes "Unicode" (UTF-16, little end first), with or without its mark.
std::string Utf16(const std::string& text, bool mark) {
    // Each byte is followed by a zero byte, which gives correct UTF-16LE only for ASCII text; that
    // is all the callers pass. FF FE is the little-endian byte-order mark.
    std::string wide = mark ? "\xFF\xFE" : "";
    for (const char c : text) {
        wide += c;
        wide += '\0';
    }
    return wide;
}

// A real work file whose sound data holds a line that looks like a section header and an entry.
std::string WorkFileBytes(const TempDir& dir) {
    // The explicit length keeps exactly the 12 bytes written. Their newline, bracket and equals
    // bytes give a line reader something that looks like a section header and an entry inside
    // binary sample data.
    const std::string sound =
        std::string("\x80\x7F\n[\x81\x7E]\n\x82=\x7D\n", 12) + std::string(200, '\x80');
    WriteBytes(dir / "work/w.wav", Riff(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", sound)));
    // A playlist pointing at that wave, compiled through the CLI, so the returned bytes are a
    // genuine work file that both readers must refuse.
    std::string list = "[~Work]\r\n1.FileName=w.wav\r\n1.Filepath=" + (dir / "work/") +
                       "\r\n1.VoiceName=\r\n1.Descripition=\r\n";
    WriteBytes(dir / "work/w.pla", list);
    const CliRun compiled = RunCli({"compile", dir / "work/w.pla", "-o", dir / "work/w.wrk"});
    // EXPECT rather than ASSERT, because this helper returns a value: a failed compile is
    // reported, and the empty bytes then go on as a case.
    EXPECT_EQ(compiled.Exit, 0) << compiled.Err;
    return ReadBytes(dir / "work/w.wrk");
}

// A fixed byte sequence, the same on every run, with no line structure a reader could use.
std::string Junk() {
    std::string junk;
    for (int i = 0; i < 3000; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 256);
    return junk;
}

} // namespace

// Two leads times three line ends gives six combinations. The trace labels each one, because CR
// alone and CRLF have different sizes but would otherwise print alike.
TEST(ForeignFiles, ByteOrderMarkAndCrLineEndsReadAsUsual) {
    TempDir dir;
    for (const std::string& lead : {std::string(), std::string("\xEF\xBB\xBF")})
        for (const std::string end : {"\r\n", "\n", "\r"}) {
            SCOPED_TRACE((lead.empty() ? "no mark, " : "mark, ") + std::to_string(end.size()) +
                         "-byte line ends" + (end == "\r" ? " (CR)" : ""));
            WriteBytes(dir / "Door.pla", lead + PlayListLines(end));
            const PlayListReadResult list = ReadPlayListFile(dir / "Door.pla");
            EXPECT_FALSE(list.ReadFailed) << list.Message;
            // No warnings means the byte-order mark is not counted as a line outside any section.
            EXPECT_TRUE(list.Warnings.empty());
            EXPECT_EQ(list.List.Slot(1).FullPath, "/w/open.wav");
            EXPECT_EQ(list.List.Slot(1).Descripition, "Front door");

            WriteBytes(dir / "station.arh", lead + ArchiveLines(end));
            const ArchiveLoadResult archive = LoadArchive(dir / "station.arh");
            ASSERT_TRUE(archive.Loaded()) << archive.Message;
            EXPECT_TRUE(archive.Warnings.empty());
            EXPECT_EQ(archive.Archive.ArchiveName(), "Station");
            ASSERT_EQ(archive.Archive.BinCount(), 1);
            ASSERT_EQ(archive.Archive.BinAt(0).Voices.size(), 1u);
            EXPECT_EQ(archive.Archive.BinAt(0).Voices[0].Descripition, "Front door");
        }
}

// A file is refused only when it has lines but none of them reads. Files with nothing to read at
// all (empty, blank, a mark alone) load as empty under both readers. A lone `[~Door]` reads as a
// playlist but not as an archive.
TEST(ForeignFiles, FilesOfWhichNothingReadsAreRefused) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string bytes;
        bool playlistRefused;
        bool archiveRefused;
    } cases[] = {
        {"UTF-16 with its mark", Utf16(PlayListLines("\r\n"), true), true, true},
        {"UTF-16 without a mark", Utf16(PlayListLines("\r\n"), false), true, true},
        {"UTF-16 archive", Utf16(ArchiveLines("\r\n"), true), true, true},
        {"a work file", WorkFileBytes(dir), true, true},
        {"binary junk", Junk(), true, true},
        {"prose", "Door announcements for the west wing.\nCall maintenance first.\n", true, true},
        {"entries before any section", "1.FileName=open.wav\r\n1.Filepath=/w/\r\n", true, true},
        {"an archive read as a playlist", ArchiveLines("\r\n"), true, false},
        {"a playlist read as an archive", PlayListLines("\r\n"), false, true},
        {"a section of unknown fields", "[~Door]\r\nalpha\r\nbeta=2\r\n", true, true},
        // Nothing in these is unread: the readers' behaviour for empty files holds.
        {"an empty file", "", false, false},
        {"blank lines", "\r\n  \r\n\t\r\n", false, false},
        {"a byte-order mark alone", "\xEF\xBB\xBF", false, false},
        {"a lone playlist header", "[~Door]\r\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string listPath = dir / "Door.pla";
        WriteBytes(listPath, c.bytes);
        const PlayListReadResult list = ReadPlayListFile(listPath);
        // `FileFound` stays true on refusal, which keeps an unreadable file apart from a missing
        // one.
        EXPECT_TRUE(list.FileFound);
        EXPECT_EQ(list.ReadFailed, c.playlistRefused);
        if (c.playlistRefused) {
            EXPECT_EQ(list.Message, listPath + " is not a playlist file");
            // A refused playlist brings no partly read slots with it.
            EXPECT_EQ(list.List.UsedSlotCount(), 0);
        }

        const std::string archivePath = dir / "station.arh";
        WriteBytes(archivePath, c.bytes);
        const ArchiveLoadResult archive = LoadArchive(archivePath);
        EXPECT_EQ(archive.Loaded(), !c.archiveRefused);
        // The editor's look before it drops the open archive agrees with the reader.
        EXPECT_EQ(ArchiveFileRefusal(archivePath),
                  c.archiveRefused ? archivePath + " is not an archive file" : "");
        if (c.archiveRefused) {
            EXPECT_EQ(archive.Result, ArchiveLoadResult::Status::ReadFailed);
            EXPECT_EQ(archive.Message, archivePath + " is not an archive file");
            EXPECT_FALSE(archive.Archive.HasArchive());
        }
    }
}

TEST(ForeignFiles, LinesBeforeTheFirstSectionAreReported) {
    TempDir dir;
    const std::string junk = "garbage line\r\n\r\nmore=garbage\r\n";
    WriteBytes(dir / "Door.pla", junk + PlayListLines("\r\n"));
    const PlayListReadResult list = ReadPlayListFile(dir / "Door.pla");
    ASSERT_FALSE(list.ReadFailed);
    EXPECT_EQ(list.List.Slot(1).FileName, "open.wav");
    // Three lines precede the section, but the blank one is not counted, so the warning says 2.
    EXPECT_EQ(list.Warnings, std::vector<std::string>{
                                 "The file begins with 2 lines outside any section; they were "
                                 "not read."});

    WriteBytes(dir / "station.arh", "one stray line\r\n" + ArchiveLines("\r\n"));
    const ArchiveLoadResult archive = LoadArchive(dir / "station.arh");
    ASSERT_TRUE(archive.Loaded());
    EXPECT_EQ(archive.Archive.VoiceCount(), 1);
    // With a single line the wording changes to "line" and "it was".
    EXPECT_EQ(archive.Warnings, std::vector<std::string>{
                                    "The file begins with 1 line outside any section; it was not "
                                    "read."});

    // orlamo-cli passes the warning on and lists the rest.
    const CliRun listed = RunCli({"list", dir / "Door.pla"});
    EXPECT_EQ(listed.Exit, 0);
    EXPECT_TRUE(Contains(listed.Err, "outside any section")) << listed.Err;
}

// A folder, a pipe, a device or a file above the size limit never reaches the parser: a pipe
// would hang the reader, a device or a huge file would fill the memory.
TEST(ForeignFiles, ReadersOpenOnlyPlainFilesOfBoundedSize) {
    TempDir dir;
#ifndef _WIN32 // Windows keeps its named pipes out of the folders
    // `mkfifo` makes a named pipe. Opening it for reading would block until a writer appears, so
    // the readers must check the file type before they open it.
    ASSERT_EQ(::mkfifo((dir / "pipe.arh").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.pla").c_str(), 0600), 0);
#endif
    WriteBytes(dir / "huge.arh", "");
    // `resize_file` makes the file one byte over the limit without writing any data, so the size
    // check must come before reading.
    fs::resize_file(dir / "huge.arh", MaxWholeFileSize + 1);
    WriteBytes(dir / "huge.pla", "");
    fs::resize_file(dir / "huge.pla", MaxWholeFileSize + 1);
    // This text assumes `MaxWholeFileSize` is 256 MiB; if the limit changes, the expected message
    // changes with it.
    const std::string tooLarge = ": the file is larger than 256 MiB";
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
#ifndef _WIN32
        {dir / "pipe.arh", "Unable to read " + (dir / "pipe.arh")},
        {dir / "pipe.pla", "Unable to read " + (dir / "pipe.pla")},
#endif
        {dir / "huge.arh", "Unable to read " + (dir / "huge.arh") + tooLarge},
        {dir / "huge.pla", "Unable to read " + (dir / "huge.pla") + tooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.path.ends_with(".arh")) {
            const ArchiveLoadResult archive = LoadArchive(c.path);
            EXPECT_EQ(archive.Result, ArchiveLoadResult::Status::ReadFailed);
            EXPECT_EQ(archive.Message, c.message);
            // The editor's pre-check returns the same message as the loader for these files too.
            EXPECT_EQ(ArchiveFileRefusal(c.path), c.message);
        } else {
            const PlayListReadResult list = ReadPlayListFile(c.path);
            EXPECT_TRUE(list.ReadFailed);
            EXPECT_EQ(list.Message, c.message);
        }
        const CliRun listed = RunCli({"list", c.path});
        EXPECT_EQ(listed.Exit, 1);
        // The CLI passes the reader's message unchanged, only adding its `orlamo-cli: ` prefix and
        // a newline, and exits 1.
        EXPECT_EQ(listed.Err, "orlamo-cli: " + c.message + "\n");
    }
}

TEST(ForeignFiles, CommandsRefuseThemWithExitOneAndWriteNothing) {
    TempDir dir;
    WriteBytes(dir / "Door.pla", Utf16(PlayListLines("\r\n"), true));
    WriteBytes(dir / "station.arh", Junk());
    WriteBytes(dir / "good.arh", ArchiveLines("\r\n"));
    WriteBytes(dir / "Good.pla", PlayListLines("\r\n"));
    const std::string notPlayList =
        "orlamo-cli: " + (dir / "Door.pla") + " is not a playlist file\n";
    const std::string notArchive =
        "orlamo-cli: " + (dir / "station.arh") + " is not an archive file\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"list", dir / "Door.pla"}, notPlayList},
        {{"list", "--json", dir / "Door.pla"}, notPlayList},
        {{"check", dir / "Door.pla"}, notPlayList},
        {{"check", dir / "Door.pla", dir / "good.arh"}, notPlayList},
        {{"compile", dir / "Door.pla", "-o", dir / "out.wrk"}, notPlayList},
        {{"slotmap", dir / "Door.pla", "-o", dir / "out.csv"}, notPlayList},
        {{"list", dir / "station.arh"}, notArchive},
        {{"check", dir / "Good.pla", dir / "station.arh"}, notArchive},
    };
    for (const auto& c : cases) {
        const CliRun run = RunCli(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(run.Exit, 1);
        EXPECT_EQ(run.Err, c.err);
        EXPECT_EQ(run.Out, "");
    }
    // Neither `compile` nor `slotmap` created its output, so the refusal comes before any writing.
    EXPECT_FALSE(fs::exists(dir / "out.wrk"));
    EXPECT_FALSE(fs::exists(dir / "out.csv"));
}

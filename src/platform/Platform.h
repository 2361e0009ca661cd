#pragma once
// What the core asks of the operating system, in one place: opening and reading files, their
// type and size, writing them safely (flush to disk, replace in one step, hard links), the rules
// for which files may be written over, and the clean-up an interrupt must still do. One
// implementation serves POSIX systems, another Windows; the build picks one.
//
// Paths are 8-bit text, as the archive and playlist files hold them and as the command line gives
// them. NativePath turns such a path into the system's own; nothing else in the core converts.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlamo::platform {

// The file system's path for an 8-bit path. On POSIX systems the bytes are the name. On Windows
// each part of the path is read as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise,
// the same rule the editor uses to show these texts, and the file system gets it as UTF-16.
std::filesystem::path NativePath(std::string_view path);
// The way back, for names the system gives (a folder's entries, a cleaned path); on Windows
// UTF-8, which NativePath reads back to the same name.
std::string CorePath(const std::filesystem::path& path);

// Whether `c` separates the parts of a path: '/', and on Windows '\\' too.
bool IsPathSeparator(char c);
// A path as it is shown to the user, in the system's own form: on Windows every '/' becomes
// '\\' (a folder read from a file may use either), so that the user can paste it into a command
// prompt; elsewhere the path as it is.
std::string ShownPath(std::string_view path);

enum class FileType { Missing, Regular, Directory, Other };

// A file opened for reading only. Opening never waits (a named pipe with no writer returns at
// once); callers look at Type() before reading.
class ReadOnlyFile {
public:
    enum class OpenError { None, NotFound, IsDirectory, Other };

    ReadOnlyFile() = default;
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // False when the file cannot be opened; Error() says why.
    bool Open(const std::string& path);
    OpenError Error() const { return Why; }
    FileType Type() const;
    std::uint64_t Size() const;
    // Reads up to `count` bytes at `offset` without moving a file position, so that threads may
    // share the file. Fewer bytes at the end of the file or on a read error.
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);
    // Reads the next bytes in turn: how many, 0 at the end, -1 on a read error.
    long long Read(void* buffer, std::size_t count);
    // Copies the rest of the file, from its position on, into `to` inside the system where the
    // system can (no trip of the bytes through this process). True when every byte arrived;
    // false when it could not or stopped part-way: the caller copies the rest itself, from the
    // position where this stopped (both files' positions have moved on together).
    bool CopyRestInside(std::FILE* to);

private:
    std::intptr_t Handle = -1;
    OpenError Why = OpenError::None;
};

// The type of the file `path` names, links followed; Missing also when it cannot be looked at.
FileType TypeOf(const std::string& path);
// Whether two paths name the same existing file (the same file on the same volume).
bool SameExistingFile(const std::string& a, const std::string& b);

// std::fopen for 8-bit paths.
std::FILE* OpenStream(const std::string& path, const char* mode);
// Creates a file for writing that must not exist yet; nullptr (errno EEXIST when it did) else.
std::FILE* CreateNewFile(const std::string& path);
// Moves a stream's position to `offset` from its start; its length by a seek to the end.
bool SeekStream(std::FILE* stream, std::uint64_t offset);
std::optional<std::uint64_t> StreamSize(std::FILE* stream);
// Writes what the system holds of an open, flushed stream through to the disk.
bool FlushToDisk(std::FILE* stream);
// Writes the closed files `paths` through to the disk: where the system can, with one flush of
// each file system that holds them, so that many small files cost one wait instead of one each.
bool FlushFilesToDisk(const std::vector<std::string>& paths);

// Puts `from` in the place of `to` in one step: a reader sees either the old file or the new one,
// never a part. The replacement is written through before it returns.
bool MoveIntoPlace(const std::string& from, const std::string& to);
// A second name for an existing file; false where the file system has none (a FAT stick).
bool MakeHardLink(const std::string& existing, const std::string& link);
bool RemoveFile(const std::string& path);

// The file `path` names once every symbolic link in its last part is followed (the last link may
// point to a file that does not exist yet); empty for a loop of links.
std::string FollowLinks(const std::string& path);
// Whether a file may be written at `path` (which FollowLinks has resolved): nothing there yet, or
// a regular file the user may write that its owner has not protected. On POSIX systems its own
// mode bits decide, for root too; on Windows its read-only attribute.
bool MayReplaceFile(const std::string& path);
// Both in one: the file a write to `path` replaces, links followed, or empty when it may not be
// replaced. A name with nothing behind it costs one look.
std::string ReplaceableTarget(const std::string& path);
// Gives the file at `to` the permissions (or read-only attribute) of the file at `from`, if any.
void CopyPermissions(const std::string& from, std::FILE* to);
void CopyPermissions(const std::string& from, const std::string& to);

// A command-line program's arguments after its name. On Windows they are read from the UTF-16
// command line and given as UTF-8, so that no name is lost to the ANSI code page.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Standard output and error carry the program's bytes as they are: on Windows no line end
// becomes CR LF, so that a CSV, a C header or JSON is the same file on every system.
void UseBinaryStandardStreams();

// A number that tells this process from the others running now.
unsigned long ProcessId();

// Runs `cleanUp` when the user interrupts the program, which then ends as the interrupt would
// end it. POSIX: SIGINT, SIGTERM and SIGHUP (a signal the program was started with ignored stays
// ignored; a shell sees 128 + the signal's number). Windows: a console control handler for
// Ctrl+C, Ctrl+Break, the console window closing, log off and shut down, which ends the program
// with the code Windows gives one that Ctrl+C ends. Calling it again changes nothing.
void OnInterrupt(void (*cleanUp)());
// Removes a file from within `cleanUp`: safe in a POSIX signal handler.
void RemoveFileOnInterrupt(const char* path);
// While held (in this thread, counted), an interrupt waits; it acts after the last release.
void HoldInterrupts();
void ReleaseInterrupts();

} // namespace orlamo::platform

#pragma once
// Reading a text file whole, as the archive and playlist readers need it. Only a plain file is
// read: a folder, a named pipe, a device or a socket is refused at once, without waiting for a
// writer and without reading an endless stream, and a file above MaxWholeFileSize is refused
// before its bytes are read, so that no file can make the program hang or run out of memory.

#include <cstdint>
#include <string>

namespace orlamo {

// Far above any archive or playlist (a playlist is a few kilobytes, an archive of 100,000 voices
// about 20 MB).
constexpr std::uint64_t MaxWholeFileSize = std::uint64_t{256} << 20;

struct WholeFile {
    enum class Status {
        Read,
        Unreadable,   // missing, no permission, or a read error
        NotPlainFile, // a folder, a named pipe, a device or a socket
        TooLarge,     // more than MaxWholeFileSize bytes
    };
    Status Result = Status::Unreadable;
    std::string Bytes; // the whole file when Read

    bool Ok() const { return Result == Status::Read; }
};

WholeFile ReadWholeFile(const std::string& path);

// Why the file could not be read, for the user: "Unable to read PATH", with the size limit named
// when the file is too large.
std::string WholeFileProblem(const std::string& path, const WholeFile& read);

// Whether path names a plain file (links followed). A path holding a NUL byte names no file: the
// system would see only the text before the NUL, which may name another file.
bool IsPlainFile(const std::string& path);

} // namespace orlamo

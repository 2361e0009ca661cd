#pragma once
// The archive file (.arh): one library, its bins in order and each bin's voices, with every
// voice's wave file inspected again while reading.

#include "formats/LongWork.h"
#include "formats/WaveInspector.h"
#include "model/Library.h"

#include <optional>
#include <string>
#include <vector>

namespace orlamo {

struct ArchiveLoadResult {
    enum class Status {
        Loaded,
        NoFileName, // the path has no file-name part: nothing to do, nothing to say
        WrongType,  // extension not exactly ".arh": message 2004
        NotFound,   // no file at the path: message 2201
        // The file exists but cannot be read ("Unable to read %s", with the reason when it is
        // too large), or holds text that is no archive ("%s is not an archive file").
        ReadFailed,
        Cancelled, // the reads were cancelled through the LongWork: nothing to use, nothing to say
    };
    Status Result = Status::NotFound;
    int MessageId = 0;   // 2004 or 2201 where the status has one, else 0
    std::string Message; // the text to show: that message's text, or why the file was not read
    Library Archive;     // the library read (only when Loaded)
    std::optional<LastWave> LastInspected; // results of the last voice whose wave was accepted
    // What the file held that the library could not take (lines before the first section,
    // sections naming no bin, an incomplete last voice, no archive name); the library is read
    // all the same.
    std::vector<std::string> Warnings;

    bool Loaded() const { return Result == Status::Loaded; }
};

// Reads the file at path. A "Filepath" that is a relative or an empty folder is taken from the
// archive's own folder. Voices whose wave is missing or refused are kept, with size 0, no time and
// code 0. An empty file is an archive without bins; a file with text but neither a "Version" nor a
// "Class" section is refused, so that nothing reads it as an empty archive and saves that over it.
// The wave headers are read as `work` (when given) reports and allows.
ArchiveLoadResult LoadArchive(const std::string& path, LongWork* work = nullptr);

// Why LoadArchive would refuse the file as unreadable or as no archive at all ("PATH is not an
// archive file"), found without inspecting any wave; empty when it would not (a missing file or
// a wrong extension are LoadArchive's own answers). The editor asks before it drops the open
// archive, so that opening a file it cannot read changes nothing.
std::string ArchiveFileRefusal(const std::string& path);
// The file text SaveArchive writes for the library (stream form, for tests).
std::string ArchiveText(const Library& library);

struct FileWriteResult {
    bool Ok = false;
    std::string Message; // "Unable to write to <path>" on failure
};

// Why the library cannot be written as an archive file, or "" when it can: no archive node, two
// bins whose names differ only in letter case (the file would merge them), a bin name the file
// would change, or a text holding a line break.
std::string ArchiveStoreProblem(const Library& library);

// Writes the whole file through a temporary file; the previous file stays intact on failure.
// A library with an ArchiveStoreProblem is refused with that text and nothing is written.
FileWriteResult SaveArchive(const std::string& path, const Library& library);

} // namespace orlamo

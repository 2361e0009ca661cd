#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside the target, which is
// flushed and renamed over the target only when every write succeeded. Until Commit() the target
// keeps its previous contents; a failed or abandoned write removes the temporary file, and so does
// a signal once RemoveTemporaryFilesOnSignals() is in place.
//
// The user's files are respected: a target that is a symbolic link is followed, so the file it
// names gets the new contents and the link stays; a target the user may not write (its own mode
// forbids it, for root too; on Windows its read-only attribute) or that is not a regular file (a
// device, a pipe) is refused and kept.

#include "formats/TemporaryFiles.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace orlamo {

class AtomicFile {
public:
    explicit AtomicFile(std::string targetPath);
    ~AtomicFile(); // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the file the target names. False when the target is
    // refused (see above) or the folder cannot take it.
    bool Open();
    // Creates the target itself instead, for a name no one reads before the file is complete (a
    // staged file of a set): no temporary file and no rename. False when the name is taken or
    // the folder cannot take it. Commit() then flushes and closes it; Discard() removes it. The
    // caller keeps the name known to the signal handler (the set holds it until it is in place).
    bool OpenAsNewFile();
    // The open temporary file, for callers that stream into it; nullptr before Open().
    std::FILE* Handle() const { return File; }
    bool Write(std::string_view bytes);
    bool Write(const void* data, std::size_t size);
    // Flushes, closes and renames into place. False (and the target untouched) on any failure.
    bool Commit();
    // Whether Commit() waits until the bytes are on disk (the default); a caller that flushes
    // many files at once afterwards turns it off.
    void SetFlushToDisk(bool flush) { FlushToDisk = flush; }
    // Abandons the write and removes the temporary file.
    void Discard();

    const std::string& TargetPath() const { return Target; }
    // The file that Commit() replaces: the target with its links followed. Known after Open().
    const std::string& RealTargetPath() const { return RealTarget; }
    bool Failed() const { return WriteFailed; }

private:
    std::string Target;
    std::string RealTarget;
    std::string TempPath;
    TemporaryFileRegistration Registration;
    std::FILE* File = nullptr;
    bool WriteFailed = false;
    bool FlushToDisk = true;
    bool Committed = false;
    bool WritesTarget = false; // opened by OpenAsNewFile()
};

// The message every failed write reports: "Unable to write to <path>".
std::string UnableToWriteMessage(std::string_view path);

// Writes all of `bytes` to path through an AtomicFile. Empty on success, else the message above.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

} // namespace orlamo

#pragma once
// Writes several files all or none. Each file is written whole to a staged file beside its target
// and closed at once, so a set of any size keeps one file open at a time. Commit() then renames
// every staged file into place; a failure part-way puts back every file replaced so far and
// removes the files the set added, so the folders look as they did before. Staged files are known
// to the signal handler until they are in place, and an interrupt does not cut the renames in two.

#include "formats/AtomicFile.h"

#include "formats/TemporaryFiles.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orlamo {

class AtomicFileSet {
public:
    AtomicFileSet() = default;
    ~AtomicFileSet(); // removes the staged files unless committed
    AtomicFileSet(const AtomicFileSet&) = delete;
    AtomicFileSet& operator=(const AtomicFileSet&) = delete;

    // Writes the whole new contents of `target` through `write`, which gets an open file and
    // gives false when it could not produce every byte. False when `write` fails, when the
    // target is a folder or a file the user may not write, or when the staged file cannot be
    // written; nothing is staged then. A target that is a symbolic link is replaced at the file
    // it points to, so the link stays.
    bool Stage(const std::string& target, const std::function<bool(AtomicFile&)>& write);

    // The same for a file that `make` writes by name itself (a converter that takes an output
    // path): it gets the staged file's path, which does not exist yet, and gives false when it
    // could not make the whole file. What it left there is removed then.
    bool StageMadeFile(const std::string& target,
                       const std::function<bool(const std::string& stagedPath)>& make);
    // Puts every staged file in place, in the order staged, or none. Empty on success, else
    // "Unable to write to TARGET" naming the file that could not be put in place.
    std::string Commit();

    // Removes every staged file that is not in place yet.
    void Discard();

    std::size_t Staged() const { return Files.size(); }
    // Where the new contents of `target` (named as it was staged) wait until Commit(): a reader
    // that needs a file of the set before it is in place reads it there. Empty when not staged.
    std::string StagedPath(const std::string& target) const;

    // Staged files are not flushed to disk one by one; Commit() flushes them all before any is
    // put in place, once per file system. Many small files then cost one wait for the disk
    // instead of one each, with the same durability. Set before the first Stage().
    void SetFlushTogether(bool together) { FlushTogether = together; }

private:
    struct StagedFile {
        std::string Target; // as the caller named it
        std::string Real;   // where the new file goes: the target, or the file a link names
        std::string Staged; // the complete new contents, beside Real
        // An interrupt removes the staged file as long as it is not in place.
        std::unique_ptr<TemporaryFileRegistration> Registration;
    };
    std::vector<StagedFile> Files;
    bool FlushTogether = false;
    // Puts every staged file's bytes on disk; false when one cannot be.
    bool FlushStaged() const;
};

} // namespace orlamo

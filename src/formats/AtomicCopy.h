#pragma once
// Copies a file whole or not at all, as Add Voice puts a wave into the wave folder.

#include <string>

namespace orlamo {
class AtomicFileSet;
}

namespace orlamo {

// Copies the file at `source` to `target` through a temporary file beside the target, which is
// flushed to disk and renamed into place only when every byte arrived. Empty on success, else
// the reason: "Unable to read SOURCE" (a missing file, a folder, a pipe or device, a failed
// read) or "Unable to write to TARGET". On failure the previous target is intact and no
// temporary file stays.
std::string CopyFileAtomically(const std::string& source, const std::string& target);

// Stages a copy of `source` as the new `target` of a set, read as above (a pipe or device is not
// read). False, with nothing staged, when the source cannot be read or the copy not written.
bool StageFileCopy(AtomicFileSet& set, const std::string& source, const std::string& target);

} // namespace orlamo

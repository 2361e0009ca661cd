#include "formats/AtomicCopy.h"

#include "formats/AtomicFile.h"
#include "formats/AtomicFileSet.h"

#include "platform/Platform.h"

#include <vector>

namespace orlamo {

namespace {
constexpr std::size_t CopyBufferSize = 64 * 1024;

// Streams every byte of `input` into `output`: 1 copied, 0 the input failed, -1 the output failed.
int CopyInto(platform::ReadOnlyFile& input, AtomicFile& output) {
    if (input.CopyRestInside(output.Handle()))
        return 1;
    // Byte by byte through this process, from wherever the system's copy stopped.
    std::vector<char> buffer(CopyBufferSize);
    for (;;) {
        const long long got = input.Read(buffer.data(), buffer.size());
        if (got < 0)
            return 0;
        if (got == 0)
            return 1;
        if (!output.Write(buffer.data(), static_cast<std::size_t>(got)))
            return -1;
    }
}

// Opening a named pipe cannot hang; only a regular file is copied.
bool OpenSource(platform::ReadOnlyFile& input, const std::string& source) {
    return input.Open(source) && input.Type() == platform::FileType::Regular;
}
} // namespace

std::string CopyFileAtomically(const std::string& source, const std::string& target) {
    const std::string unableToRead = "Unable to read " + source;
    platform::ReadOnlyFile input;
    if (!OpenSource(input, source))
        return unableToRead;

    AtomicFile output(target);
    if (!output.Open())
        return UnableToWriteMessage(target);
    const int copied = CopyInto(input, output);
    if (copied == 0)
        return unableToRead; // the temporary file goes with `output`
    if (copied < 0 || !output.Commit())
        return UnableToWriteMessage(target);
    return {};
}

bool StageFileCopy(AtomicFileSet& set, const std::string& source, const std::string& target) {
    platform::ReadOnlyFile input;
    if (!OpenSource(input, source))
        return false;
    return set.Stage(target, [&](AtomicFile& output) { return CopyInto(input, output) == 1; });
}

} // namespace orlamo

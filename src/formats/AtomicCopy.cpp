#include "formats/AtomicCopy.h"

#include "formats/AtomicFile.h"

#include "platform/Platform.h"

#include <vector>

namespace orlamo {

namespace {
constexpr std::size_t CopyBufferSize = 64 * 1024;
} // namespace

std::string CopyFileAtomically(const std::string& source, const std::string& target) {
    const std::string unableToRead = "Unable to read " + source;
    // Opening a named pipe cannot hang; only a regular file is copied.
    platform::ReadOnlyFile input;
    if (!input.Open(source) || input.Type() != platform::FileType::Regular)
        return unableToRead;

    AtomicFile output(target);
    if (!output.Open())
        return UnableToWriteMessage(target);
    std::vector<char> buffer(CopyBufferSize);
    for (;;) {
        const long long got = input.Read(buffer.data(), buffer.size());
        if (got < 0)
            return unableToRead; // the temporary file goes with `output`
        if (got == 0)
            break;
        if (!output.Write(buffer.data(), static_cast<std::size_t>(got)))
            return UnableToWriteMessage(target);
    }
    if (!output.Commit())
        return UnableToWriteMessage(target);
    return {};
}

} // namespace orlamo

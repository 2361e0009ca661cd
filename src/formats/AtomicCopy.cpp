#include "formats/AtomicCopy.h"

#include "formats/AtomicFile.h"

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orlamo {

namespace {

constexpr std::size_t CopyBufferSize = 64 * 1024;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : Value(descriptor) {}
    ~Descriptor() {
        if (Value >= 0)
            ::close(Value);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return Value; }

private:
    int Value;
};

} // namespace

std::string CopyFileAtomically(const std::string& source, const std::string& target) {
    const std::string unableToRead = "Unable to read " + source;
    // Non-blocking so that a named pipe cannot hang the open; only a regular file is copied.
    const Descriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (input.Get() < 0 || ::fstat(input.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return unableToRead;

    AtomicFile output(target);
    if (!output.Open())
        return UnableToWriteMessage(target);
    std::vector<char> buffer(CopyBufferSize);
    for (;;) {
        const ssize_t got = ::read(input.Get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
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

#include "formats/WholeFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace orlamo {

namespace {
constexpr std::size_t ReadPiece = 64 * 1024;

bool HoldsNul(const std::string& path) {
    return path.find('\0') != std::string::npos;
}

WholeFile Refused(WholeFile::Status status) {
    WholeFile read;
    read.Result = status;
    return read;
}

// Reads to the end, but never more than MaxWholeFileSize bytes: a file may grow while it is read.
WholeFile ReadDescriptor(int descriptor, std::uint64_t sizeNow) {
    WholeFile read;
    read.Bytes.reserve(static_cast<std::size_t>(sizeNow));
    char buffer[ReadPiece];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Refused(WholeFile::Status::Unreadable);
        if (got == 0)
            break;
        if (read.Bytes.size() + static_cast<std::size_t>(got) > MaxWholeFileSize)
            return Refused(WholeFile::Status::TooLarge);
        read.Bytes.append(buffer, static_cast<std::size_t>(got));
    }
    read.Result = WholeFile::Status::Read;
    return read;
}
} // namespace

WholeFile ReadWholeFile(const std::string& path) {
    if (HoldsNul(path))
        return Refused(WholeFile::Status::Unreadable);
    // Non-blocking, so that opening a named pipe returns at once; the type is checked next.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return Refused(errno == EISDIR ? WholeFile::Status::NotPlainFile
                                       : WholeFile::Status::Unreadable);
    struct stat info {};
    WholeFile read;
    if (::fstat(descriptor, &info) != 0)
        read = Refused(WholeFile::Status::Unreadable);
    else if (!S_ISREG(info.st_mode))
        read = Refused(WholeFile::Status::NotPlainFile);
    else if (static_cast<std::uint64_t>(info.st_size) > MaxWholeFileSize)
        read = Refused(WholeFile::Status::TooLarge);
    else
        read = ReadDescriptor(descriptor, static_cast<std::uint64_t>(info.st_size));
    ::close(descriptor);
    return read;
}

std::string WholeFileProblem(const std::string& path, const WholeFile& read) {
    std::string text = "Unable to read " + path;
    if (read.Result == WholeFile::Status::TooLarge)
        text += ": the file is larger than " + std::to_string(MaxWholeFileSize >> 20) + " MiB";
    return text;
}

bool IsPlainFile(const std::string& path) {
    struct stat info {};
    return !HoldsNul(path) && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace orlamo

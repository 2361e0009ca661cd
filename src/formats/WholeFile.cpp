/*
 * Reads a file whole only after refusing a path with a NUL, anything but a regular file, and a
 * file whose reported size exceeds the limit, all before any byte is read. The read itself then
 * checks the limit piece by piece, since the file may grow meanwhile. A refusal carries only a
 * status, which WholeFileProblem turns into text for the user.
 */
#include "formats/WholeFile.h"

#include "platform/Platform.h"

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
WholeFile ReadOpenFile(platform::ReadOnlyFile& file, std::uint64_t sizeNow) {
    WholeFile read;
    // ReadWholeFile has already refused sizes above MaxWholeFileSize, so this reservation is
    // bounded and spares regrowth for a file that does not change while read.
    read.Bytes.reserve(static_cast<std::size_t>(sizeNow));
    char buffer[ReadPiece];
    for (;;) {
        const long long got = file.Read(buffer, sizeof buffer);
        if (got < 0)
            return Refused(WholeFile::Status::Unreadable);
        if (got == 0)
            break;
        // Checked before appending, so Bytes never exceeds the limit; a read error or an oversize
        // discards every byte read so far.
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
    // Opening a named pipe returns at once; the type is checked next.
    platform::ReadOnlyFile file;
    // An open that fails on a folder is NotPlainFile; any other open failure is Unreadable.
    if (!file.Open(path))
        return Refused(file.Error() == platform::ReadOnlyFile::OpenError::IsDirectory
                           ? WholeFile::Status::NotPlainFile
                           : WholeFile::Status::Unreadable);
    const platform::FileType type = file.Type();
    if (type == platform::FileType::Missing)
        return Refused(WholeFile::Status::Unreadable);
    if (type != platform::FileType::Regular)
        return Refused(WholeFile::Status::NotPlainFile);
    const std::uint64_t size = file.Size();
    if (size > MaxWholeFileSize)
        return Refused(WholeFile::Status::TooLarge);
    return ReadOpenFile(file, size);
}

std::string WholeFileProblem(const std::string& path, const WholeFile& read) {
    std::string text = "Unable to read " + path;
    if (read.Result == WholeFile::Status::TooLarge)
        text += ": the file is larger than " + std::to_string(MaxWholeFileSize >> 20) + " MiB";
    return text;
}

bool IsPlainFile(const std::string& path) {
    return !HoldsNul(path) && platform::TypeOf(path) == platform::FileType::Regular;
}

} // namespace orlamo

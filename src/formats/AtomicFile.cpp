#include "formats/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <system_error>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define ORLAMO_POSIX 1
#endif

namespace orlamo {

namespace fs = std::filesystem;

namespace {
// The temporary file's name holds only the start of a long target name, so that it fits wherever
// the target's own name fits (names are limited to 255 bytes).
constexpr std::size_t KeptNameLength = 64;

std::string TemporaryNameFor(const std::string& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    std::random_device entropy;
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const fs::path path(target);
    const std::string name = "." + path.filename().string().substr(0, KeptNameLength) + ".tmp-" +
                             std::to_string(stamp ^ entropy()) + "-" + std::to_string(counter++) +
                             "-" + std::to_string(attempt);
    return (path.parent_path() / name).string();
}

// As many links as the system itself follows in one path before it gives up.
constexpr int MaxLinkHops = 40;
} // namespace

// The file `path` names once every symbolic link in its last part is followed (the last link may
// point to a file that does not exist yet); empty for a loop of links. A relative link is read
// from the link's own folder.
std::string FollowLinks(const std::string& path) {
    fs::path current(path);
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return current.string();
        const fs::path link = fs::read_symlink(current, error);
        if (error)
            return {};
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    return {};
}

// Whether an existing file may be replaced: a regular file that the user may write. Its own
// mode decides for root as well: a file with no write permission for anyone is one its owner
// protected, and root's power to write it anyway is no reason to.
bool MayReplaceFile(const std::string& path) {
#ifdef ORLAMO_POSIX
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT; // nothing there yet (a link to a file still to be made)
    if (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0)
        return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
#else
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (!fs::exists(status))
        return true;
    return fs::is_regular_file(status) &&
           (status.permissions() & fs::perms::owner_write) != fs::perms::none;
#endif
}

AtomicFile::AtomicFile(std::string targetPath) : Target(std::move(targetPath)) {}

AtomicFile::~AtomicFile() {
    if (!Committed)
        Discard();
}

bool AtomicFile::Open() {
    RealTarget = FollowLinks(Target);
    if (RealTarget.empty() || !MayReplaceFile(RealTarget)) {
        WriteFailed = true;
        return false;
    }
    for (unsigned attempt = 0; attempt < 16 && !File; ++attempt) {
        TempPath = TemporaryNameFor(RealTarget, attempt);
        // Known to the signal handler before it exists, so that no moment leaves it behind.
        Registration.Hold(TempPath);
        // "x": never open a file that is already there.
        File = std::fopen(TempPath.c_str(), "wbx");
        if (!File) {
            const int why = errno;
            Registration.Release(); // the name is not ours
            if (why != EEXIST)
                break;
        }
    }
    if (!File) {
        TempPath.clear();
        WriteFailed = true;
        return false;
    }
#ifdef ORLAMO_POSIX
    // Keep the permissions of the file being replaced.
    struct stat previous {};
    if (::stat(RealTarget.c_str(), &previous) == 0)
        ::fchmod(::fileno(File), previous.st_mode & 07777);
#endif
    return true;
}

bool AtomicFile::Write(std::string_view bytes) {
    return Write(bytes.data(), bytes.size());
}

bool AtomicFile::Write(const void* data, std::size_t size) {
    if (!File || WriteFailed)
        return false;
    if (size != 0 && std::fwrite(data, 1, size, File) != size)
        WriteFailed = true;
    return !WriteFailed;
}

bool AtomicFile::Commit() {
    if (!File || WriteFailed) {
        Discard();
        return false;
    }
    bool ok = std::fflush(File) == 0 && !std::ferror(File);
#ifdef ORLAMO_POSIX
    ok = ok && (!FlushToDisk || ::fsync(::fileno(File)) == 0);
#endif
    ok = (std::fclose(File) == 0) && ok;
    File = nullptr;
    // The target's protection is asked again: it may have changed during a long write.
    if (ok && MayReplaceFile(RealTarget)) {
        std::error_code error;
        fs::rename(TempPath, RealTarget, error);
        ok = !error;
    } else {
        ok = false;
    }
    if (!ok) {
        WriteFailed = true;
        Discard();
        return false;
    }
    Registration.Release();
    TempPath.clear();
    Committed = true;
    return true;
}

void AtomicFile::Discard() {
    if (File) {
        std::fclose(File);
        File = nullptr;
    }
    if (!TempPath.empty()) {
        std::error_code ignored;
        fs::remove(TempPath, ignored);
        TempPath.clear();
    }
    Registration.Release();
}

std::string UnableToWriteMessage(std::string_view path) {
    return "Unable to write to " + std::string(path);
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    AtomicFile file(path);
    if (!file.Open() || !file.Write(bytes) || !file.Commit())
        return UnableToWriteMessage(path);
    return {};
}

} // namespace orlamo

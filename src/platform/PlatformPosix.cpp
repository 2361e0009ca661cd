/*
 * Carries out the platform layer on POSIX systems with the C library and system calls, passing
 * paths on as their bytes. ReadOnlyFile keeps an int descriptor in its integer Handle; its reads
 * loop past short reads and EINTR, and on Linux it copies through copy_file_range. The write
 * helpers (exclusive create, fsync or syncfs, rename, link) and the replace rules (FollowLinks,
 * then MayReplaceFile from the mode bits) serve a caller that writes a new file and moves it into
 * place. One handler takes SIGINT, SIGTERM and SIGHUP, and HoldInterrupts blocks those signals per
 * thread with a depth count.
 */
#include "platform/Platform.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <limits>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace orlamo::platform {

namespace fs = std::filesystem;

namespace {

// Handle is a std::intptr_t shared with the Windows build; here it holds an int descriptor, -1
// when nothing is open.
int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// Callers pass modes from stat or fstat, which follow links, so a symbolic link never reaches
// here.
FileType TypeOfMode(mode_t mode) {
    if (S_ISREG(mode))
        return FileType::Regular;
    if (S_ISDIR(mode))
        return FileType::Directory;
    return FileType::Other;
}

// As many links as the system itself follows in one path before it gives up.
constexpr int MaxLinkHops = 40;

} // namespace

// No conversion: the 8-bit path is the name the kernel takes.
fs::path NativePath(std::string_view path) {
    return fs::path(std::string(path));
}

std::string CorePath(const fs::path& path) {
    return path.string();
}

bool IsPathSeparator(char c) {
    return c == '/';
}

std::string ShownPath(std::string_view path) {
    return std::string(path);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (Handle >= 0)
        ::close(Descriptor(Handle));
}

// errno is read straight after the failed open, before any other call can change it, and a failure
// leaves Handle as it was. O_CLOEXEC keeps the descriptor out of programs this process starts.
bool ReadOnlyFile::Open(const std::string& path) {
    // Non-blocking so that a named pipe cannot hang the open; regular files ignore the flag.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        Why = errno == ENOENT   ? OpenError::NotFound
              : errno == EISDIR ? OpenError::IsDirectory
                                : OpenError::Other;
        return false;
    }
    Handle = descriptor;
    Why = OpenError::None;
    return true;
}

// fstat on the open descriptor describes the file that was opened, even if its name has since been
// moved or replaced.
FileType ReadOnlyFile::Type() const {
    struct stat info {};
    if (Handle < 0 || ::fstat(Descriptor(Handle), &info) != 0)
        return FileType::Missing;
    return TypeOfMode(info.st_mode);
}

// A failed fstat and an empty file both give 0.
std::uint64_t ReadOnlyFile::Size() const {
    struct stat info {};
    if (Handle < 0 || ::fstat(Descriptor(Handle), &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<std::uint64_t>(info.st_size);
}

// pread may return fewer bytes than asked, so the loop asks again from where it stopped: offset
// 100, count 50 and a first pread of 30 leave a second pread at 130 for 20. EINTR retries; 0 (end
// of file) or an error ends the loop with what was read. A position beyond off_t's range stops the
// loop before the cast could make it negative.
std::size_t ReadOnlyFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
    auto* bytes = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t position = offset + done;
        if (position > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()))
            break;
        const ssize_t got =
            ::pread(Descriptor(Handle), bytes + done, count - done, static_cast<off_t>(position));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// Only EINTR is retried. The descriptor is non-blocking, so a pipe with no data yet gives -1
// (EAGAIN) instead of waiting.
long long ReadOnlyFile::Read(void* buffer, std::size_t count) {
    for (;;) {
        const ssize_t got = ::read(Descriptor(Handle), buffer, count);
        if (got < 0 && errno == EINTR)
            continue;
        return got < 0 ? -1 : static_cast<long long>(got);
    }
}

// copy_file_range with null offsets reads from input's position and writes at output's, moving
// both, so a stop part-way leaves them where the caller resumes. to is flushed first so that its
// buffered bytes land before the copied ones. Each call asks for up to 1 GiB (1 << 30), and a call
// that copies 0 ends the loop. Other systems return false at once and leave the copy to the
// caller.
bool ReadOnlyFile::CopyRestInside(std::FILE* to) {
#ifdef __linux__
    if (std::fflush(to) != 0)
        return false;
    const int input = Descriptor(Handle);
    const int output = ::fileno(to);
    constexpr std::size_t Piece = std::size_t{1} << 30;
    for (;;) {
        const ssize_t copied = ::copy_file_range(input, nullptr, output, nullptr, Piece, 0);
        if (copied < 0 && errno == EINTR)
            continue;
        if (copied < 0)
            return false; // not between these two files (another file system, an old kernel)
        if (copied == 0)
            break;
    }
    // Some file systems say "nothing more" early: only a position at the end counts as done.
    const off_t position = ::lseek(input, 0, SEEK_CUR);
    return position >= 0 && static_cast<std::uint64_t>(position) == Size();
#else
    (void)to;
    return false;
#endif
}

// stat follows links; any failure, not only a missing file, gives Missing.
FileType TypeOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return FileType::Missing;
    return TypeOfMode(info.st_mode);
}

// A device number and inode pair names one file, so two hard links, or a path and a symbolic link
// to it, compare equal.
bool SameExistingFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::FILE* OpenStream(const std::string& path, const char* mode) {
    return std::fopen(path.c_str(), mode);
}

std::FILE* CreateNewFile(const std::string& path) {
    // "x": never open a file that is already there.
    return std::fopen(path.c_str(), "wbx");
}

// An offset above off_t's range is refused instead of being cast to a negative one.
bool SeekStream(std::FILE* stream, std::uint64_t offset) {
    return offset <= static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) &&
           ::fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0;
}

// The stream is left at its end; a caller that goes on reading or writing seeks back first.
std::optional<std::uint64_t> StreamSize(std::FILE* stream) {
    if (::fseeko(stream, 0, SEEK_END) != 0)
        return std::nullopt;
    const off_t end = ::ftello(stream);
    if (end < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(end);
}

bool FlushToDisk(std::FILE* stream) {
    return ::fsync(::fileno(stream)) == 0;
}

// On Linux syncfs writes out a whole file system, so each device number is flushed once: ten files
// on one disk cost one syncfs. Elsewhere each file gets its own fsync. The first path that cannot
// be looked at, opened or flushed ends the call with false, and the paths after it are not
// flushed.
bool FlushFilesToDisk(const std::vector<std::string>& paths) {
#ifdef __linux__
    std::set<dev_t> flushed;
#endif
    for (const std::string& path : paths) {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0)
            return false;
#ifdef __linux__
        if (!flushed.insert(status.st_dev).second)
            continue;
#endif
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
#ifdef __linux__
        const bool synced = ::syncfs(descriptor) == 0;
#else
        const bool synced = ::fsync(descriptor) == 0;
#endif
        ::close(descriptor);
        if (!synced)
            return false;
    }
    return true;
}

// rename replaces to in one step when both names are on one file system; across file systems it
// fails and this returns false.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// link fails when link already names a file; it never writes over one.
bool MakeHardLink(const std::string& existing, const std::string& link) {
    return ::link(existing.c_str(), link.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

// A relative link is read from the link's own folder.
std::string FollowLinks(const std::string& path) {
    // Each hop reads one link and resolves it: /a/b pointing to c becomes /a/c, and pointing to /x
    // becomes /x. A name that is not a link, or does not exist, is returned as it stands. More
    // than 40 links in a row, or a link that cannot be read, gives empty.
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

// A file with no write permission for anyone is one its owner protected, and root's power to
// write it anyway is no reason to.
bool MayReplaceFile(const std::string& path) {
    // stat follows links, so the mode checked is the target's. A file with no write bit for owner,
    // group or others (mode & 0222 == 0) is refused before faccessat, which alone would let root
    // through. AT_EACCESS makes faccessat check the effective user and group, the ones a write
    // would use.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT; // nothing there yet (a link to a file still to be made)
    if (!S_ISREG(status.st_mode) || (status.st_mode & 0222) == 0)
        return false;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// lstat looks at the name itself: a missing name is its own target at the cost of this one call,
// any other failure gives empty, and only a symbolic link goes through FollowLinks.
std::string ReplaceableTarget(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? path : std::string();
    const std::string real = S_ISLNK(status.st_mode) ? FollowLinks(path) : path;
    return !real.empty() && MayReplaceFile(real) ? real : std::string();
}

// 07777 keeps the permission bits with set-user-ID, set-group-ID and sticky and drops the type
// bits; a failure of stat or fchmod leaves to as it was.
void CopyPermissions(const std::string& from, std::FILE* to) {
    struct stat previous {};
    if (::stat(from.c_str(), &previous) == 0)
        ::fchmod(::fileno(to), previous.st_mode & 07777);
}

// The same masking by name; errors are ignored.
void CopyPermissions(const std::string& from, const std::string& to) {
    struct stat previous {};
    if (::lstat(from.c_str(), &previous) == 0)
        ::chmod(to.c_str(), previous.st_mode & 07777);
}

// argv[0], the program's name, is left out; the bytes pass on as the system gave them.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

// POSIX streams never change the bytes.
void UseBinaryStandardStreams() {}

unsigned long ProcessId() {
    return static_cast<unsigned long>(::getpid());
}

namespace {

// OnInterrupt and HoldInterrupts both use this list, so a held interrupt is always one that would
// run the clean-up.
constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Set by OnInterrupt before any handler is installed, so the handler never finds it null.
void (*CleanUp)() = nullptr;

// While the handler runs, all three signals are blocked by sa_mask, so the raise stays pending;
// unblocking it once the default action is back lets it end the process as an uncaught signal
// would. _exit with 128 + the signal's number runs only if that did not end it.
extern "C" void CleanUpAndEnd(int signalNumber) {
    CleanUp();
    // End as the signal ends a process that does not catch it: the parent sees the signal.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    ::sigaction(signalNumber, &byDefault, nullptr);
    ::raise(signalNumber);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signalNumber);
    ::sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
    ::_exit(128 + signalNumber);
}

// Per thread: how deep the holds go, and the signal mask from before the outermost hold, which the
// last release restores.
thread_local int HoldDepth = 0;
thread_local sigset_t BeforeHold{};

} // namespace

// The atomic exchange makes every call after the first return at once, even from another thread. A
// signal found ignored, as under nohup, keeps being ignored.
void OnInterrupt(void (*cleanUp)()) {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
    CleanUp = cleanUp;
    struct sigaction action {};
    action.sa_handler = CleanUpAndEnd;
    sigemptyset(&action.sa_mask);
    // While one signal cleans up, the others wait; the process ends before they would run.
    for (const int signalNumber : CaughtSignals)
        sigaddset(&action.sa_mask, signalNumber);
    for (const int signalNumber : CaughtSignals) {
        struct sigaction previous {};
        if (::sigaction(signalNumber, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN)
            continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

// Only unlink, with no allocation: one of the calls POSIX allows inside a signal handler.
void RemoveFileOnInterrupt(const char* path) {
    ::unlink(path);
}

// Only the outermost hold changes the mask; with the signals blocked in this thread, one that
// arrives for it stays pending until the release.
void HoldInterrupts() {
    if (HoldDepth++ > 0)
        return;
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : CaughtSignals)
        sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &BeforeHold);
}

// A release with no hold is ignored. Restoring the saved mask delivers a pending signal at once,
// which runs the clean-up.
void ReleaseInterrupts() {
    if (HoldDepth == 0 || --HoldDepth > 0)
        return;
    ::pthread_sigmask(SIG_SETMASK, &BeforeHold, nullptr);
}

} // namespace orlamo::platform

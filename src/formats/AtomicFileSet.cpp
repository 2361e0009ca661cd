#include "formats/AtomicFileSet.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

// Staged and kept names hold only the start of a long target name, so that they fit wherever
// the target's own name fits (names are limited to 255 bytes).
constexpr std::size_t KeptNameLength = 64;

std::string NameBeside(const fs::path& target, const char* role) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const std::string name = "." + target.filename().string().substr(0, KeptNameLength) + role +
                             std::to_string(::getpid()) + "-" + std::to_string(stamp) + "-" +
                             std::to_string(counter++);
    return (target.parent_path() / name).string();
}

// Keeps a second name for the file at `target` until the set is in place: a hard link, or a
// copy where the file system has none (a FAT memory stick). Empty when that failed.
std::string KeepPrevious(const std::string& target) {
    std::error_code error;
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::string name = NameBeside(target, ".previous-");
        fs::create_hard_link(target, name, error);
        if (error && error != std::errc::file_exists)
            fs::copy_file(target, name, error);
        if (!error)
            return name;
    }
    return {};
}

} // namespace

AtomicFileSet::~AtomicFileSet() {
    Discard();
}

bool AtomicFileSet::Stage(const std::string& target,
                          const std::function<bool(AtomicFile&)>& write) {
    const std::string real = FollowLinks(target);
    if (real.empty() || !MayReplaceFile(real))
        return false;
    StagedFile file{target, real, NameBeside(real, ".staged-"),
                    std::make_unique<TemporaryFileRegistration>()};
    file.Registration->Hold(file.Staged);
    AtomicFile staged(file.Staged);
    staged.SetFlushToDisk(!FlushTogether);
    if (!staged.Open() || !write(staged) || !staged.Commit())
        return false;
    Files.push_back(std::move(file));
    return true;
}

bool AtomicFileSet::FlushStaged() const {
#ifdef __linux__
    // One flush of each file system holding staged files.
    std::set<dev_t> flushed;
    for (const StagedFile& file : Files) {
        struct stat status {};
        if (::stat(file.Staged.c_str(), &status) != 0)
            return false;
        if (!flushed.insert(status.st_dev).second)
            continue;
        const int descriptor = ::open(file.Staged.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return false;
        const bool synced = ::syncfs(descriptor) == 0;
        ::close(descriptor);
        if (!synced)
            return false;
    }
#else
    for (const StagedFile& file : Files) {
        const int descriptor = ::open(file.Staged.c_str(), O_RDONLY);
        if (descriptor < 0)
            return false;
        const bool synced = ::fsync(descriptor) == 0;
        ::close(descriptor);
        if (!synced)
            return false;
    }
#endif
    return true;
}

std::string AtomicFileSet::Commit() {
    if (FlushTogether && !Files.empty() && !FlushStaged()) {
        const std::string failed = Files.front().Target;
        Discard();
        return "Unable to write to " + failed;
    }
    struct Placed {
        std::string Real;
        std::string Kept; // the previous file's second name; empty when there was none
    };
    std::vector<Placed> placed;
    std::error_code error;
    // The renames go through whole or are taken back whole: an interrupt waits until then.
    const SignalsHeldBack held;
    auto takeBack = [&] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->Kept.empty())
                fs::remove(it->Real, error);
            else
                fs::rename(it->Kept, it->Real, error);
        }
    };

    std::size_t next = 0;
    for (; next < Files.size(); ++next) {
        StagedFile& file = Files[next];
        std::string kept;
        struct stat previous {};
        const bool exists = ::lstat(file.Real.c_str(), &previous) == 0;
        if (exists && !S_ISDIR(previous.st_mode)) {
            kept = KeepPrevious(file.Real);
            if (kept.empty())
                break;
            // The new file keeps the permissions of the one it replaces.
            ::chmod(file.Staged.c_str(), previous.st_mode & 07777);
        }
        fs::rename(file.Staged, file.Real, error);
        if (error) {
            if (!kept.empty())
                fs::remove(kept, error);
            break;
        }
        file.Staged.clear(); // in place: nothing left to discard
        file.Registration->Release();
        placed.push_back({file.Real, kept});
    }
    if (next < Files.size()) {
        takeBack();
        const std::string failed = Files[next].Target;
        Discard();
        return UnableToWriteMessage(failed);
    }
    for (const Placed& file : placed)
        if (!file.Kept.empty())
            fs::remove(file.Kept, error);
    Files.clear();
    return {};
}

void AtomicFileSet::Discard() {
    std::error_code ignored;
    for (const StagedFile& file : Files)
        if (!file.Staged.empty())
            fs::remove(file.Staged, ignored);
    Files.clear();
}

} // namespace orlamo

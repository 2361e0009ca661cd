#include "formats/AtomicFileSet.h"

#include "platform/Platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

// Staged and kept names hold only the start of a long target name, so that they fit wherever
// the target's own name fits (names are limited to 255 bytes).
constexpr std::size_t KeptNameLength = 64;

std::string NameBeside(const std::string& target, const char* role) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const fs::path path = platform::NativePath(target);
    const std::string name = "." + platform::CorePath(path.filename()).substr(0, KeptNameLength) +
                             role + std::to_string(platform::ProcessId()) + "-" +
                             std::to_string(stamp) + "-" + std::to_string(counter++);
    return platform::CorePath(path.parent_path() / platform::NativePath(name));
}

// Keeps a second name for the file at `target` until the set is in place: a hard link, or a
// copy where the file system has none (a FAT memory stick). Empty when that failed.
std::string KeepPrevious(const std::string& target) {
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        const std::string name = NameBeside(target, ".previous-");
        if (platform::MakeHardLink(target, name))
            return name;
        std::error_code error;
        if (!fs::exists(platform::NativePath(name), error) && !error &&
            fs::copy_file(platform::NativePath(target), platform::NativePath(name), error))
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
    const std::string real = platform::ReplaceableTarget(target);
    if (real.empty())
        return false;
    auto registration = std::make_unique<TemporaryFileRegistration>();
    // The staged name is new and unique to this set, so the file is written there directly.
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        StagedFile file{target, real, NameBeside(real, ".staged-"), nullptr};
        registration->Hold(file.Staged);
        AtomicFile staged(file.Staged);
        staged.SetFlushToDisk(!FlushTogether);
        if (!staged.OpenAsNewFile()) {
            if (errno == EEXIST)
                continue; // taken by someone else: try another name
            return false;
        }
        if (!write(staged) || !staged.Commit())
            return false;
        file.Registration = std::move(registration);
        Files.push_back(std::move(file));
        return true;
    }
    return false;
}

bool AtomicFileSet::StageMadeFile(const std::string& target,
                                  const std::function<bool(const std::string&)>& make) {
    const std::string real = platform::ReplaceableTarget(target);
    if (real.empty())
        return false;
    StagedFile file{target, real, NameBeside(real, ".staged-"),
                    std::make_unique<TemporaryFileRegistration>()};
    file.Registration->Hold(file.Staged);
    if (!make(file.Staged) || (!FlushTogether && !platform::FlushFilesToDisk({file.Staged}))) {
        platform::RemoveFile(file.Staged);
        return false;
    }
    Files.push_back(std::move(file));
    return true;
}

bool AtomicFileSet::FlushStaged() const {
    std::vector<std::string> staged;
    staged.reserve(Files.size());
    for (const StagedFile& file : Files)
        staged.push_back(file.Staged);
    return platform::FlushFilesToDisk(staged);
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
    // The renames go through whole or are taken back whole: an interrupt waits until then.
    const SignalsHeldBack held;
    auto takeBack = [&] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->Kept.empty())
                platform::RemoveFile(it->Real);
            else
                platform::MoveIntoPlace(it->Kept, it->Real);
        }
    };

    std::size_t next = 0;
    for (; next < Files.size(); ++next) {
        StagedFile& file = Files[next];
        std::string kept;
        std::error_code error;
        const fs::file_status previous = fs::symlink_status(platform::NativePath(file.Real), error);
        if (fs::exists(previous) && !fs::is_directory(previous)) {
            kept = KeepPrevious(file.Real);
            if (kept.empty())
                break;
            // The new file keeps the permissions of the one it replaces.
            platform::CopyPermissions(file.Real, file.Staged);
        }
        if (!platform::MoveIntoPlace(file.Staged, file.Real)) {
            if (!kept.empty())
                platform::RemoveFile(kept);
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
            platform::RemoveFile(file.Kept);
    Files.clear();
    return {};
}

std::string AtomicFileSet::StagedPath(const std::string& target) const {
    for (const StagedFile& file : Files)
        if (file.Target == target)
            return file.Staged;
    return {};
}

void AtomicFileSet::Discard() {
    for (const StagedFile& file : Files)
        if (!file.Staged.empty())
            platform::RemoveFile(file.Staged);
    Files.clear();
}

} // namespace orlamo

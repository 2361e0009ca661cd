#include "formats/AtomicFile.h"

#include "platform/Platform.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>

namespace orlamo {

namespace fs = std::filesystem;

namespace {
// The temporary file's name holds only the start of a long target name, so that it fits wherever
// the target's own name fits (names are limited to 255 bytes).
constexpr std::size_t KeptNameLength = 64;

std::string TemporaryNameFor(const std::string& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    // Asked once: the entropy source is slow to open, and the counter keeps names apart within
    // the process.
    static const unsigned long long entropy = std::random_device{}();
    const auto stamp = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    const fs::path path = platform::NativePath(target);
    const std::string name = "." + platform::CorePath(path.filename()).substr(0, KeptNameLength) +
                             ".tmp-" + std::to_string(stamp ^ entropy) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(attempt);
    return platform::CorePath(path.parent_path() / platform::NativePath(name));
}
} // namespace

AtomicFile::AtomicFile(std::string targetPath) : Target(std::move(targetPath)) {}

AtomicFile::~AtomicFile() {
    if (!Committed)
        Discard();
}

bool AtomicFile::Open() {
    RealTarget = platform::ReplaceableTarget(Target);
    if (RealTarget.empty()) {
        WriteFailed = true;
        return false;
    }
    for (unsigned attempt = 0; attempt < 16 && !File; ++attempt) {
        TempPath = TemporaryNameFor(RealTarget, attempt);
        // Known to the signal handler before it exists, so that no moment leaves it behind.
        Registration.Hold(TempPath);
        File = platform::CreateNewFile(TempPath);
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
    // Keep the permissions of the file being replaced.
    platform::CopyPermissions(RealTarget, File);
    return true;
}

bool AtomicFile::OpenAsNewFile() {
    RealTarget = Target;
    File = platform::CreateNewFile(Target);
    if (!File) {
        WriteFailed = true;
        return false;
    }
    TempPath = Target;
    WritesTarget = true;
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
    ok = ok && (!FlushToDisk || platform::FlushToDisk(File));
    ok = (std::fclose(File) == 0) && ok;
    File = nullptr;
    // The target's protection is asked again: it may have changed during a long write. A file
    // written at its own name is in place already.
    if (!WritesTarget)
        ok = ok && platform::MayReplaceFile(RealTarget) &&
             platform::MoveIntoPlace(TempPath, RealTarget);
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
        platform::RemoveFile(TempPath);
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

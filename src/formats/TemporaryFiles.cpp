#include "formats/TemporaryFiles.h"

#include "platform/Platform.h"

#include <array>
#include <atomic>

namespace orlamo {

namespace {

// The handler may read the registry at any moment, so it is fixed storage that is never freed:
// an entry points at the path a registration holds, or is empty. A registration empties its entry
// before it lets go of the path.
static_assert(std::atomic<const char*>::is_always_lock_free, "the signal handler reads these");
std::array<std::atomic<const char*>, TemporaryFileCapacity> Entries{};

void RemoveRegisteredFiles() {
    for (const std::atomic<const char*>& entry : Entries)
        if (const char* path = entry.load(std::memory_order_acquire))
            platform::RemoveFileOnInterrupt(path);
}

} // namespace

bool TemporaryFileRegistration::Hold(const std::string& path) {
    Release();
    if (path.empty() || path.find('\0') != std::string::npos)
        return false;
    Path = path;
    // The search starts after the entry taken last, so that holding many files at once (a set
    // of staged copies) does not walk past every taken entry each time.
    static std::atomic<std::size_t> start{0};
    const std::size_t first = start.load(std::memory_order_relaxed);
    for (std::size_t n = 0; n < TemporaryFileCapacity; ++n) {
        const std::size_t i = (first + n) % TemporaryFileCapacity;
        const char* expected = nullptr;
        if (!Entries[i].compare_exchange_strong(expected, Path.c_str(), std::memory_order_acq_rel))
            continue;
        Slot = i;
        start.store(i + 1, std::memory_order_relaxed);
        return true;
    }
    Path.clear();
    return false;
}

void TemporaryFileRegistration::Release() {
    if (Slot == NoSlot)
        return;
    Entries[Slot].store(nullptr, std::memory_order_release);
    Slot = NoSlot;
    Path.clear();
}

void RemoveTemporaryFilesOnSignals() {
    platform::OnInterrupt(RemoveRegisteredFiles);
}

SignalsHeldBack::SignalsHeldBack() {
    platform::HoldInterrupts();
}

SignalsHeldBack::~SignalsHeldBack() {
    platform::ReleaseInterrupts();
}

} // namespace orlamo

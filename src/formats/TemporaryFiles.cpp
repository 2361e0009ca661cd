#include "formats/TemporaryFiles.h"

#include "platform/Platform.h"

#include <array>
#include <atomic>
#include <cstring>

namespace orlamo {

namespace {

// The handler may read the registry at any moment, so it is fixed storage that is never freed,
// and each entry says by an atomic state whether its path is complete.
constexpr std::size_t PathCapacity = 4096;
enum EntryState : int { Free = 0, Busy = 1, Ready = 2 };
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads these states");

std::array<std::atomic<int>, TemporaryFileCapacity> States{};
char Paths[TemporaryFileCapacity][PathCapacity];

void RemoveRegisteredFiles() {
    for (std::size_t i = 0; i < TemporaryFileCapacity; ++i)
        if (States[i].load(std::memory_order_acquire) == Ready)
            platform::RemoveFileOnInterrupt(Paths[i]);
}

} // namespace

bool TemporaryFileRegistration::Hold(const std::string& path) {
    Release();
    if (path.empty() || path.size() >= PathCapacity || path.find('\0') != std::string::npos)
        return false;
    // The search starts after the entry taken last, so that holding many files at once (a set
    // of staged copies) does not walk past every taken entry each time.
    static std::atomic<std::size_t> start{0};
    const std::size_t first = start.load(std::memory_order_relaxed);
    for (std::size_t n = 0; n < TemporaryFileCapacity; ++n) {
        const std::size_t i = (first + n) % TemporaryFileCapacity;
        int expected = Free;
        if (!States[i].compare_exchange_strong(expected, Busy, std::memory_order_acq_rel))
            continue;
        std::memcpy(Paths[i], path.c_str(), path.size() + 1);
        States[i].store(Ready, std::memory_order_release);
        Slot = i;
        start.store(i + 1, std::memory_order_relaxed);
        return true;
    }
    return false;
}

void TemporaryFileRegistration::Release() {
    if (Slot == NoSlot)
        return;
    States[Slot].store(Free, std::memory_order_release);
    Slot = NoSlot;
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

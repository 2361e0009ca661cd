#include "formats/TemporaryFiles.h"

#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#define ORLAMO_POSIX 1
#endif

namespace orlamo {

namespace {

// The handler may read the registry at any moment, so it is fixed storage that is never freed,
// and each entry says by an atomic state whether its path is complete.
constexpr std::size_t PathCapacity = 4096;
enum EntryState : int { Free = 0, Busy = 1, Ready = 2 };
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads these states");

std::array<std::atomic<int>, TemporaryFileCapacity> States{};
char Paths[TemporaryFileCapacity][PathCapacity];

constexpr std::array<int, 3> CaughtSignals = {SIGINT, SIGTERM,
#ifdef ORLAMO_POSIX
                                              SIGHUP
#else
                                              SIGINT
#endif
};

void RemoveRegisteredFiles() {
    for (std::size_t i = 0; i < TemporaryFileCapacity; ++i)
        if (States[i].load(std::memory_order_acquire) == Ready)
#ifdef ORLAMO_POSIX
            ::unlink(Paths[i]);
#else
            std::remove(Paths[i]);
#endif
}

extern "C" void RemoveTemporariesAndEnd(int signalNumber) {
    RemoveRegisteredFiles();
#ifdef ORLAMO_POSIX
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
#else
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
#endif
}

} // namespace

bool TemporaryFileRegistration::Hold(const std::string& path) {
    Release();
    if (path.empty() || path.size() >= PathCapacity || path.find('\0') != std::string::npos)
        return false;
    for (std::size_t i = 0; i < TemporaryFileCapacity; ++i) {
        int expected = Free;
        if (!States[i].compare_exchange_strong(expected, Busy, std::memory_order_acq_rel))
            continue;
        std::memcpy(Paths[i], path.c_str(), path.size() + 1);
        States[i].store(Ready, std::memory_order_release);
        Slot = i;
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
    static std::atomic<bool> installed{false};
    if (installed.exchange(true))
        return;
#ifdef ORLAMO_POSIX
    struct sigaction action {};
    action.sa_handler = RemoveTemporariesAndEnd;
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
#else
    for (const int signalNumber : CaughtSignals)
        if (std::signal(signalNumber, RemoveTemporariesAndEnd) == SIG_IGN)
            std::signal(signalNumber, SIG_IGN);
#endif
}

SignalsHeldBack::SignalsHeldBack() {
#ifdef ORLAMO_POSIX
    sigset_t held;
    sigemptyset(&held);
    for (const int signalNumber : CaughtSignals)
        sigaddset(&held, signalNumber);
    ::pthread_sigmask(SIG_BLOCK, &held, &Previous);
#endif
}

SignalsHeldBack::~SignalsHeldBack() {
#ifdef ORLAMO_POSIX
    ::pthread_sigmask(SIG_SETMASK, &Previous, nullptr);
#endif
}

} // namespace orlamo

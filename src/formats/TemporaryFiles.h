#pragma once
// Temporary files an interrupt must not leave behind. Each writer registers its temporary file
// for as long as the file may exist. A program that calls RemoveTemporaryFilesOnSignals() then
// ends on SIGINT, SIGTERM or SIGHUP as the signal would end it (a shell sees 128 + the signal's
// number), on Windows on Ctrl+C, Ctrl+Break or the console closing, but removes every registered
// file first. Only an end that cannot be caught (SIGKILL, a killed task) may leave one behind.

#include <cstddef>
#include <string>

namespace orlamo {

// A temporary file known to the signal handler while this object holds it. More temporary files
// at once than the registry holds stay unregistered: only a signal could then leave such a file
// behind, so the write itself goes on.
class TemporaryFileRegistration {
public:
    TemporaryFileRegistration() = default;
    ~TemporaryFileRegistration() { Release(); }
    TemporaryFileRegistration(const TemporaryFileRegistration&) = delete;
    TemporaryFileRegistration& operator=(const TemporaryFileRegistration&) = delete;

    // Registers path (releasing what was held before). False when it could not be registered.
    bool Hold(const std::string& path);
    // The file is gone or has become the target: the handler must leave that name alone.
    void Release();
    bool Held() const { return Slot != NoSlot; }

private:
    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);
    std::size_t Slot = NoSlot;
    std::string Path; // the handler reads it while held, so it is not changed until released
};

// How many temporary files the registry holds at once: a set of staged files holds one per file
// (a work file's slots, a folder of waves added at once).
constexpr std::size_t TemporaryFileCapacity = 65536;

// Installs the handler for SIGINT, SIGTERM and SIGHUP (on Windows a console control handler). A
// signal that the program was started with ignored (nohup, a background job) stays ignored.
// Calling it again changes nothing.
void RemoveTemporaryFilesOnSignals();

// Holds SIGINT, SIGTERM and SIGHUP back for its lifetime, for steps that must not be cut in two,
// such as renaming a set of files into place together; a signal that came meanwhile acts when the
// object goes, after the step is complete.
class SignalsHeldBack {
public:
    SignalsHeldBack();
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;
};

} // namespace orlamo

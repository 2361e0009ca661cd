#pragma once
// Work that may take longer than a person waits without a word (reading many wave headers,
// copying a playlist's waves into a work file): the work says how far it is and polls whether it
// was asked to stop; whoever waits on it shows that and may ask it to stop. Reports and the stop
// request may cross threads: the work may run on one thread while a window waits on another.

#include "formats/WaveBatch.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace orlamo {

// How far the work is: "Reading wave headers" 12000 of 50000.
struct WorkStep {
    std::string Doing;
    std::size_t Done = 0;
    std::size_t Total = 0;
};

// "Reading wave headers 12,000 / 50,000"; the doing alone when there is no total.
std::string WorkStepText(const WorkStep& step);
// 50000 as "50,000".
std::string GroupedNumber(std::uint64_t number);

class LongWork {
public:
    // ---- The work's side --------------------------------------------------------------------
    void Report(const std::string& doing, std::size_t done, std::size_t total);
    // True once a stop was asked for: the work ends as soon as it can and its result is dropped.
    bool Cancelled() const { return CancelFlag.load(std::memory_order_relaxed); }
    // Progress and cancel of a batch of wave inspections reported as `doing`.
    WaveBatchControl BatchControl(const std::string& doing);

    // ---- The waiting side (any thread) --------------------------------------------------------
    void Cancel() { CancelFlag.store(true, std::memory_order_relaxed); }
    WorkStep LatestStep() const;
    // Called on the work's thread after each report (tests stop the work after so many steps).
    std::function<void(const WorkStep&)> Reported;
    // Stands in for a slow disk or network folder in tests: every wave header read waits this
    // long first. Zero in every real run.
    std::chrono::milliseconds SlowReads{0};

private:
    std::atomic<bool> CancelFlag{false};
    mutable std::mutex Guard;
    WorkStep Latest;
};

// The Report of a work that may be absent (the command-line tool runs without one).
inline void ReportWork(LongWork* work, const std::string& doing, std::size_t done,
                       std::size_t total) {
    if (work != nullptr)
        work->Report(doing, done, total);
}
inline bool WorkCancelled(const LongWork* work) {
    return work != nullptr && work->Cancelled();
}

} // namespace orlamo

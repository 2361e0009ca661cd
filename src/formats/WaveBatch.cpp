/*
 * Inspects a list of wave paths, on worker threads when more than one is wanted, and returns the
 * results in path order. A Batch holds the shared state: an atomic cursor hands out path
 * positions, and each thread writes only the result at the position it took. A failure flag or the
 * caller's cancel flag stops further takes. The calling thread reports progress at the control's
 * interval while it works or waits. Once done, it rethrows the first exception caught, returns
 * nothing when cancelled, or sends a final report.
 */
#include "formats/WaveBatch.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

namespace orlamo {

namespace {

using Clock = std::chrono::steady_clock;

// The shared state of one batch: the threads take the next path in turn and each writes only
// the result at that path's position.
class Batch {
public:
    Batch(const std::vector<std::string>& paths, const WaveBatchControl& control)
        : Paths(paths), Control(control), Results(paths.size()) {}

    std::optional<std::vector<WaveInspection>> Run() {
        // Threads of 0 means the default, capped by the path count: 3 paths with 8 threads wanted
        // gives 3, and 0 or 1 runs on the calling thread.
        const std::size_t wanted = std::min<std::size_t>(
            Control.Threads == 0 ? DefaultWaveBatchThreads : Control.Threads, Paths.size());
        if (wanted <= 1)
            WorkAndReport();
        else
            RunOnThreads(wanted);
        // An error wins over cancellation, and neither sends the final report.
        if (Error)
            std::rethrow_exception(Error);
        if (Cancelled())
            return std::nullopt;
        // The final report names every path as done, whatever the last interim report said.
        Report(Paths.size());
        return std::move(Results);
    }

private:
    bool Cancelled() const {
        return Control.Cancel != nullptr && Control.Cancel->load(std::memory_order_relaxed);
    }
    bool Stopped() const { return Failed.load(std::memory_order_relaxed) || Cancelled(); }

    // Inspects the next path not yet taken; false when none is left or the batch stops.
    bool InspectNext() {
        if (Stopped())
            return false;
        // fetch_add gives each index to exactly one thread; indices past the end, taken when
        // threads race near the finish, are simply dropped.
        const std::size_t index = Next.fetch_add(1, std::memory_order_relaxed);
        if (index >= Paths.size())
            return false;
        if (Control.DelayEachFile.count() > 0)
            std::this_thread::sleep_for(Control.DelayEachFile);
        Results[index] = InspectWaveFile(Paths[index]);
        Done.fetch_add(1, std::memory_order_relaxed);
        return true;
    }

    void Report(std::size_t done) {
        if (Control.Progress)
            Control.Progress(done, Paths.size());
        LastReport = Clock::now();
    }
    bool ReportDue() const { return Clock::now() - LastReport >= Control.ProgressInterval; }

    // One thread: every file on the calling thread, reporting between files.
    void WorkAndReport() {
        try {
            while (InspectNext())
                if (Control.Progress && ReportDue() && Done < Paths.size())
                    Report(Done);
        } catch (...) {
            Error = std::current_exception();
        }
    }

    // Worker threads read; the calling thread reports progress until they are all done.
    void RunOnThreads(std::size_t wanted) {
        std::vector<std::thread> workers;
        workers.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            try {
                // Running is raised under the lock the worker needs to lower it, so a worker that
                // ends at once cannot reach zero before it is counted.
                const std::lock_guard lock(Guard);
                workers.emplace_back([this] { WorkerMain(); });
                ++Running;
            } catch (const std::system_error&) {
                // std::thread's constructor throws std::system_error when it cannot start a
                // thread.
                break; // no more threads to be had: go on with those running
            }
        }
        // With no worker started, the calling thread does all the work itself.
        if (workers.empty()) {
            WorkAndReport();
            return;
        }
        {
            std::unique_lock lock(Guard);
            while (Running > 0)
                if (!Finished.wait_for(lock, Control.ProgressInterval,
                                       [this] { return Running == 0; })) {
                    lock.unlock();
                    Report(Done);
                    lock.lock();
                }
        }
        for (std::thread& worker : workers)
            worker.join();
    }

    void WorkerMain() {
        try {
            while (InspectNext()) {
            }
        } catch (...) {
            const std::lock_guard lock(Guard);
            if (!Error)
                Error = std::current_exception();
            // Failed stops the other workers from taking new paths; a worker in the middle of a
            // file finishes it first.
            Failed = true;
        }
        const std::lock_guard lock(Guard);
        // The last worker to finish wakes the calling thread.
        if (--Running == 0)
            Finished.notify_one();
    }

    const std::vector<std::string>& Paths;
    const WaveBatchControl& Control;
    std::vector<WaveInspection> Results;
    std::atomic<std::size_t> Next{0};
    std::atomic<std::size_t> Done{0};
    std::atomic<bool> Failed{false};
    std::exception_ptr Error;
    std::mutex Guard;
    std::condition_variable Finished;
    std::size_t Running = 0;
    Clock::time_point LastReport = Clock::now();
};

} // namespace

std::optional<std::vector<WaveInspection>> InspectWaveFiles(const std::vector<std::string>& paths,
                                                            const WaveBatchControl& control) {
    return Batch(paths, control).Run();
}

std::vector<WaveInspection> InspectWaveFiles(const std::vector<std::string>& paths) {
    return *InspectWaveFiles(paths, WaveBatchControl{});
}

} // namespace orlamo

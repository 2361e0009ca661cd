#pragma once
// Inspection of many wave files at once. A disk answers many requests at a time while one thread
// asks for one at a time, so the headers are read by a small pool of threads; the results are
// exactly those of InspectWaveFile called on each path in turn, in the order of the paths.

#include "formats/WaveInspector.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {

// Reads in flight at once unless a caller asks otherwise: enough to keep a disk or a network
// folder busy; the threads spend their time waiting for it.
constexpr unsigned DefaultWaveBatchThreads = 64;

// What a caller that shows progress and offers Cancel hands to the batch.
struct WaveBatchControl {
    // Called on the calling thread with how many of the paths are inspected: about every
    // ProgressInterval while the batch runs, and once with done == total at its end.
    std::function<void(std::size_t done, std::size_t total)> Progress;
    std::chrono::milliseconds ProgressInterval{50};
    // When it becomes true (from any thread, the progress callback included) no further file is
    // opened and the batch gives no results.
    const std::atomic<bool>* Cancel = nullptr;
    // Files inspected at once; 0 means DefaultWaveBatchThreads. 1 inspects on the calling thread.
    unsigned Threads = 0;
    // Each file waits this long before it is read: tests stand in a slow disk with it.
    std::chrono::milliseconds DelayEachFile{0};
};

// One result per path, in the order of the paths.
std::vector<WaveInspection> InspectWaveFiles(const std::vector<std::string>& paths);
// The same with progress and cancel; no results when cancelled.
std::optional<std::vector<WaveInspection>> InspectWaveFiles(const std::vector<std::string>& paths,
                                                            const WaveBatchControl& control);

} // namespace orlamo

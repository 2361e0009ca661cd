/*
 * Formats progress text and keeps a long work's latest step under a mutex, calling the optional
 * Reported hook after the lock is released. BatchControl passes the same reporting and cancel flag
 * on to a batch of wave inspections.
 */
#include "formats/LongWork.h"

namespace orlamo {

std::string GroupedNumber(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // Commas go in from the right, every three digits: 1234567 becomes "1234,567" and then
    // "1,234,567".
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

std::string WorkStepText(const WorkStep& step) {
    if (step.Total == 0)
        return step.Doing;
    return step.Doing + " " + GroupedNumber(step.Done) + " / " + GroupedNumber(step.Total);
}

void LongWork::Report(const std::string& doing, std::size_t done, std::size_t total) {
    WorkStep step{doing, done, total};
    {
        // The lock covers only the copy, so Reported runs unlocked and may call LatestStep without
        // blocking on the non-recursive mutex.
        const std::lock_guard lock(Guard);
        Latest = step;
    }
    if (Reported)
        Reported(step);
}

WorkStep LongWork::LatestStep() const {
    const std::lock_guard lock(Guard);
    return Latest;
}

WaveBatchControl LongWork::BatchControl(const std::string& doing) {
    WaveBatchControl control;
    // The lambda captures this and the control points at CancelFlag, so the control must not
    // outlive this LongWork.
    control.Progress = [this, doing](std::size_t done, std::size_t total) {
        Report(doing, done, total);
    };
    control.Cancel = &CancelFlag;
    control.DelayEachFile = SlowReads;
    return control;
}

} // namespace orlamo

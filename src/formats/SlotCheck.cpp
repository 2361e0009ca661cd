/*
 * Judges each occupied slot's wave against what its record holds, and gathers those judgements
 * into a plan of a compile. PlanWorkFile collects the occupied slots among the first PlayListSlots
 * records and inspects their paths in one batch. It then hands each fresh inspection to
 * JudgeSlotWave, which checks in turn for absence or refusal, a changed data size, and the limit
 * for one voice. Accepted sizes add up to a total, which is checked against MaxTotalDataSize. Ok
 * and FirstProblem only read the finished plan.
 */
#include "formats/SlotCheck.h"

#include "formats/WaveBatch.h"
#include "formats/WorkFile.h"
#include "model/PlayList.h"
#include "platform/Platform.h"

#include <algorithm>
#include <optional>
#include <system_error>

namespace orlamo {

std::string SlotLabel(int slotNumber, const WAVE_DPTR& slot) {
    // The full path is preferred; the bare file name is shown only when the record has no full
    // path.
    const std::string shown =
        platform::ShownPath(slot.FullPath.empty() ? slot.FileName : slot.FullPath);
    return "Slot " + std::to_string(slotNumber) + " (" + shown + ")";
}

SlotWaveCheck CheckSlotWave(const WAVE_DPTR& slot, int slotNumber) {
    return JudgeSlotWave(slot, slotNumber, InspectWaveFile(slot.FullPath));
}

SlotWaveCheck JudgeSlotWave(const WAVE_DPTR& slot, int slotNumber, WaveInspection fresh) {
    SlotWaveCheck check;
    check.Fresh = std::move(fresh);
    const std::string label = SlotLabel(slotNumber, slot);
    if (!check.Fresh.Accepted()) {
        // The inspection's own reason, so that a name the system cannot open as it stands (a NUL
        // inside it) is missing rather than judged by the file named before the NUL.
        if (check.Fresh.Refusal == WaveRefusal::FileNotFound) {
            check.Status = SlotWaveStatus::Missing;
            check.Problem = label + ": the wave file is missing";
        } else {
            check.Status = SlotWaveStatus::Refused;
            check.Problem = label + ": the wave file is refused: " + check.Fresh.Message;
        }
        return check;
    }
    // The size mismatch is tested before the limit, so a file whose size both changed and passed
    // the limit reports SizeChanged and asks for a reload first.
    if (check.Fresh.DataSize != slot.DataSize) {
        check.Status = SlotWaveStatus::SizeChanged;
        check.Problem = label + ": the wave file now holds " +
                        std::to_string(check.Fresh.DataSize) +
                        " bytes of sound data, the playlist records " +
                        std::to_string(slot.DataSize) + "; reload the playlist";
        return check;
    }
    // The limit is inclusive: a DataSize equal to MaxVoiceDataSize passes, which is why the
    // message names MaxVoiceDataSize + 1 as the least size refused.
    if (check.Fresh.DataSize > MaxVoiceDataSize) {
        check.Status = SlotWaveStatus::TooLarge;
        check.Problem = label + ": " + std::to_string(check.Fresh.DataSize) +
                        " bytes of sound data; a voice must stay below " +
                        std::to_string(MaxVoiceDataSize + 1) + " bytes";
    }
    // When all three checks pass, Status stays Ok and Problem stays empty.
    return check;
}

bool WorkFilePlan::Ok() const {
    return !Cancelled && TotalProblem.empty() &&
           std::all_of(Slots.begin(), Slots.end(),
                       [](const PlannedSlot& slot) { return slot.Check.Ok(); });
}

std::string WorkFilePlan::FirstProblem() const {
    for (const PlannedSlot& slot : Slots)
        if (!slot.Check.Ok())
            return slot.Check.Problem;
    // Slot problems come first, then cancellation, then the total; a cancelled plan holds no
    // slots, so it yields "Cancelled".
    return Cancelled ? "Cancelled" : TotalProblem;
}

WorkFilePlan PlanWorkFile(const std::vector<WAVE_DPTR>& slots, LongWork* work) {
    WorkFilePlan plan;
    // Records past PlayListSlots are ignored, so a longer vector cannot add slots.
    const std::size_t count = std::min(slots.size(), static_cast<std::size_t>(PlayListSlots));
    std::vector<std::size_t> occupied;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i)
        if (!IsEmptySlot(slots[i])) {
            // occupied and paths stay parallel: result k of the batch belongs to record
            // occupied[k].
            occupied.push_back(i);
            paths.push_back(slots[i].FullPath);
        }
    std::optional<std::vector<WaveInspection>> inspected =
        work != nullptr ? InspectWaveFiles(paths, work->BatchControl("Checking slot"))
                        : InspectWaveFiles(paths);
    if (!inspected) {
        plan.Cancelled = true;
        return plan;
    }
    std::vector<WaveInspection>& fresh = *inspected;
    for (std::size_t k = 0; k < occupied.size(); ++k) {
        const std::size_t i = occupied[k];
        const int number = static_cast<int>(i) + 1;
        // Slot numbers count from 1: record 6 is reported as slot 7.
        PlannedSlot planned{number, JudgeSlotWave(slots[i], number, std::move(fresh[k]))};
        // Only accepted waves add to the total; a missing or refused one adds nothing but still
        // appears in Slots with its problem.
        if (planned.Check.Fresh.Accepted())
            plan.TotalSize += planned.Check.Fresh.DataSize;
        plan.Slots.push_back(std::move(planned));
    }
    // The total is checked even when slots have problems, so both can be set at once; FirstProblem
    // still names the slot.
    if (plan.TotalSize > MaxTotalDataSize)
        plan.TotalProblem = "The sound data of the playlist totals " +
                            std::to_string(plan.TotalSize) + " bytes; a work file holds at most " +
                            std::to_string(MaxTotalDataSize) + " bytes";
    return plan;
}

} // namespace orlamo

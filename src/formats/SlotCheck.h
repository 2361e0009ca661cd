#pragma once
// What the compiler checks before it writes anything, in one place for the compiler and for the
// reports that predict it (the completeness check, the slot preview): every occupied slot's wave
// judged afresh against what the slot recorded, and the total the work file must carry.

#include "formats/LongWork.h"
#include "formats/WaveInspector.h"
#include "model/WaveRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orlamo {

enum class SlotWaveStatus {
    Ok,
    Missing,     // no regular file at the full path
    Refused,     // there, but not one of the accepted formats
    SizeChanged, // accepted, but its data size differs from the slot's DataSize
    TooLarge,    // accepted, but too large for a table entry
};

struct SlotWaveCheck {
    SlotWaveStatus Status = SlotWaveStatus::Ok;
    WaveInspection Fresh; // the inspection just made
    std::string Problem;  // why the compiler would stop at this slot; empty when Ok

    bool Ok() const { return Status == SlotWaveStatus::Ok; }
};

// Judges the wave of an occupied slot (slotNumber names it in the message).
SlotWaveCheck CheckSlotWave(const WAVE_DPTR& slot, int slotNumber);
// The same judgement of an inspection the caller has just made of slot.FullPath.
SlotWaveCheck JudgeSlotWave(const WAVE_DPTR& slot, int slotNumber, WaveInspection fresh);

// "Slot 7 (/path/to/file.wav)", as the compiler names a slot in its messages.
std::string SlotLabel(int slotNumber, const WAVE_DPTR& slot);

struct PlannedSlot {
    int Slot = 0;
    SlotWaveCheck Check;
};

// The occupied slots as a compile would find them now.
struct WorkFilePlan {
    std::vector<PlannedSlot> Slots; // every occupied slot of 1 to 245, in slot order
    std::uint64_t TotalSize = 0;    // sound data of the slots whose waves were accepted, as now
    std::string TotalProblem;       // set when TotalSize is more than a work file can carry
    bool Cancelled = false;         // the inspections were cancelled: the plan holds no slots

    bool Ok() const;
    // The reason the compile stops: the first slot's problem in slot order, else the total's;
    // empty when nothing stops it.
    std::string FirstProblem() const;
};

// Inspects every occupied slot among the first 245 records (slot n is record n - 1), all in
// one batch, reported to `work` (when given) as "Checking slot".
WorkFilePlan PlanWorkFile(const std::vector<WAVE_DPTR>& slots, LongWork* work = nullptr);

} // namespace orlamo

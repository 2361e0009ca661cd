/*
 * Walks the slots from 1 upward and stops at the first whose recorded path is not a regular file,
 * or whose wave the inspector refuses; slots with no full path are skipped.
 */
#include "formats/SlotFiles.h"

#include "formats/WaveInspector.h"
#include "platform/Platform.h"

#include <filesystem>
#include <system_error>

namespace orlamo {

std::optional<UnplayableSlot> FirstUnplayableSlot(const PlayList& list) {
    const int slotCount = static_cast<int>(list.AllSlots().size());
    for (int number = 1; number <= slotCount; ++number) {
        const WAVE_DPTR& slot = list.Slot(number);
        if (slot.FullPath.empty())
            continue;
        std::error_code error;
        // With the error_code overload, a failing status query yields false instead of throwing,
        // so an unreadable path counts as missing.
        if (!std::filesystem::is_regular_file(platform::NativePath(slot.FullPath), error))
            return UnplayableSlot{number, true, {}};
        const WaveInspection inspection = InspectWaveFile(slot.FullPath);
        if (!inspection.Accepted())
            return UnplayableSlot{number, false, inspection.Message};
    }
    return std::nullopt;
}

} // namespace orlamo

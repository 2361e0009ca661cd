/*
 * Pure slot operations behind the playlist edits. MoveWaveToRun and RunFits decide which slots
 * move and whether a run fits. MoveSlot and PlaceVoice copy voice fields into a slot and record
 * the slot's number. SourceVoice follows the bin and voice positions that PlaceVoice stored back
 * to the library.
 */
#include "model/PlayListEdits.h"

namespace orlamo {

// Example with selected {1, 4, 5} and target 3. Slot 1 is taken and the target becomes 4. Slot 4
// equals that target, so the result is {1}. With {4, 5} and target 4 nothing moves.
std::vector<int> MoveWaveToRun(const std::vector<int>& selectedSlots, int target) {
    std::vector<int> moving;
    for (const int slot : selectedSlots) {
        if (slot == target)
            break;
        moving.push_back(slot);
        ++target;
    }
    return moving;
}

bool RunFits(int first, std::size_t count) {
    // first is checked to be at least 1 before the cast, so a negative value cannot wrap around. A
    // count of 0 fits for any first from 1 up to PlayListSlots + 1.
    return first >= 1 &&
           static_cast<std::size_t>(first) - 1 + count <= static_cast<std::size_t>(PlayListSlots);
}

void MoveSlot(PlayList& list, int from, int to) {
    WAVE_DPTR& source = list.Slot(from);
    WAVE_DPTR& destination = list.Slot(to);
    destination.FileName = source.FileName;
    destination.VoiceName = source.VoiceName;
    destination.Descripition = source.Descripition;
    destination.FullPath = source.FullPath;
    destination.DataSize = source.DataSize;
    destination.PlayTime = source.PlayTime;
    destination.InPlayList = source.InPlayList;
    destination.SourceBin = source.SourceBin;
    destination.SourceIndex = source.SourceIndex;
    destination.FormatCode = source.FormatCode;
    destination.SlotNumber = to;
    // The source is emptied only after every field has been read from it.
    ResetVoice(source);
}

void PlaceVoice(PlayList& list, int slotNumber, const WAVE_DPTR& voice, int bin, int index) {
    WAVE_DPTR& slot = list.Slot(slotNumber);
    // The slot is marked as in the playlist whatever mark the bin voice carries. The bin and index
    // are stored for SourceVoice.
    slot.InPlayList = 1;
    slot.SourceBin = bin;
    slot.SourceIndex = index;
    slot.SlotNumber = slotNumber;
    slot.FileName = voice.FileName;
    slot.VoiceName = voice.VoiceName;
    slot.Descripition = voice.Descripition;
    slot.FullPath = voice.FullPath;
    slot.DataSize = voice.DataSize;
    slot.PlayTime = voice.PlayTime;
    slot.FormatCode = voice.FormatCode;
}

WAVE_DPTR* SourceVoice(Library& library, const WAVE_DPTR& slot) {
    // Bins deleted or voices removed since leave positions that lead nowhere, or elsewhere.
    if (slot.SourceBin < 0 || slot.SourceBin >= library.BinCount())
        return nullptr;
    std::vector<WAVE_DPTR>& voices = library.BinAt(slot.SourceBin).Voices;
    if (slot.SourceIndex < 0 || slot.SourceIndex >= static_cast<int>(voices.size()))
        return nullptr;
    return &voices[static_cast<std::size_t>(slot.SourceIndex)];
}

} // namespace orlamo

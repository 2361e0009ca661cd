#pragma once
// The slot work of Move Wave To and Add To PlayList, as pure functions over the playlist: which
// slots a move takes, whether a run of voices fits, and the field-by-field copies into a slot.

#include "model/Library.h"
#include "model/PlayList.h"

#include <cstddef>
#include <vector>

namespace orlamo {

// The slots Move Wave To moves to consecutive targets from `target`, in order: the selected slots
// (ascending) up to the first that is itself the next target, which stops the whole move.
std::vector<int> MoveWaveToRun(const std::vector<int>& selectedSlots, int target);

// Whether `count` consecutive slots from `first` stay within the playlist.
bool RunFits(int first, std::size_t count);

// Moves slot `from` into slot `to`, overwriting whatever `to` holds, and empties `from`. Every
// field the slot carries goes along; `to` keeps its own number.
void MoveSlot(PlayList& list, int from, int to);

// Places a bin voice into slot `slotNumber`: the voice's fields, its origin (bin position and
// voice position) and the in-playlist mark. The slot's old voice is replaced.
void PlaceVoice(PlayList& list, int slotNumber, const WAVE_DPTR& voice, int bin, int index);

// The bin voice a slot was placed from, when it can still be found where it was taken from.
WAVE_DPTR* SourceVoice(Library& library, const WAVE_DPTR& slot);

} // namespace orlamo

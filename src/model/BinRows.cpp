/*
 * Connects the list views to the model. It maps a row to the record it shows, marks a bin's voices
 * that the playlist holds by matching paths, and sums a bin's sizes. Each function only reads the
 * library and playlist, except that marking sets the voices' InPlayList fields.
 */
#include "model/BinRows.h"

#include <string_view>
#include <unordered_set>

namespace orlamo {

const WAVE_DPTR* RecordBehindRow(const Library& library, const PlayList* list, int bin, int row) {
    if (row < 0)
        return nullptr;
    // Playlist rows are zero-based and slots are one-based.
    if (bin < 0)
        return list && row < static_cast<int>(list->AllSlots().size()) ? &list->Slot(row + 1)
                                                                       : nullptr;
    if (bin >= library.BinCount())
        return nullptr;
    const std::vector<WAVE_DPTR>& voices = library.BinAt(bin).Voices;
    return row < static_cast<int>(voices.size()) ? &voices[static_cast<std::size_t>(row)] : nullptr;
}

WAVE_DPTR* RecordBehindRow(Library& library, PlayList* list, int bin, int row) {
    // This overload shares the lookup by calling the const overload and casting the result back to
    // a mutable pointer.
    return const_cast<WAVE_DPTR*>(
        RecordBehindRow(static_cast<const Library&>(library), list, bin, row));
}

std::vector<bool> MarkVoicesInPlayList(std::vector<WAVE_DPTR>& voices, const PlayList* list) {
    std::vector<bool> markers(voices.size(), false);
    if (!list) {
        for (WAVE_DPTR& voice : voices)
            voice.InPlayList = 0;
        return markers;
    }
    // The views point into the playlist's own path strings. Hashing them means one pass over the
    // slots and one over the voices.
    std::unordered_set<std::string_view> slotPaths;
    slotPaths.reserve(list->AllSlots().size());
    for (const WAVE_DPTR& slot : list->AllSlots())
        slotPaths.insert(slot.FullPath);
    for (std::size_t i = 0; i < voices.size(); ++i) {
        // Only a match sets a mark. A voice already marked that matches no slot keeps its 1.
        if (slotPaths.count(voices[i].FullPath) != 0) {
            voices[i].InPlayList = 1;
            markers[i] = true;
        }
    }
    return markers;
}

std::int64_t BinKilobytes(const Bin& bin) {
    std::int64_t kilobytes = 0;
    for (const WAVE_DPTR& voice : bin.Voices)
        kilobytes += voice.DataSize / 1000;
    return kilobytes;
}

} // namespace orlamo

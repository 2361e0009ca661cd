#pragma once
// What the list views show of the model: the record behind a row, the in-playlist markers of a
// bin's voices, and a bin's size total.

#include "model/Library.h"
#include "model/PlayList.h"

#include <cstdint>
#include <vector>

namespace orlamo {

// The record a list row shows: the voice at `row` of bin `bin`, or, with bin -1, the slot of the
// playlist row (row r shows slot r + 1). nullptr when there is none: no such bin, a row past the
// end, no playlist.
const WAVE_DPTR* RecordBehindRow(const Library& library, const PlayList* list, int bin, int row);
WAVE_DPTR* RecordBehindRow(Library& library, PlayList* list, int bin, int row);

// Marks the voices that the playlist holds, matched by exact full path (so a voice without a path
// matches an empty slot), and gives each row's marker. Voices that match no slot keep their
// mark; without a playlist every voice is unmarked.
std::vector<bool> MarkVoicesInPlayList(std::vector<WAVE_DPTR>& voices, const PlayList* list);

// The sum over the bin's voices of each one's kilobytes (1000 bytes), each rounded down alone.
std::int64_t BinKilobytes(const Bin& bin);

} // namespace orlamo

#pragma once
// The wave measurements a voice record carries, taken again whenever a file is read.

#include "formats/LongWork.h"
#include "formats/WaveInspector.h"
#include "model/WaveRecord.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlamo {

// Inspects the wave at voice.FullPath. An accepted wave sets DataSize, PlayTime and FormatCode and
// becomes the last inspected wave; a missing or refused one leaves the voice with size 0, no play
// time and code 0, never with another voice's values.
void InspectVoiceWave(WAVE_DPTR& voice, std::optional<LastWave>& lastInspected);
// The same with an inspection of voice.FullPath already made; with no voice, only the last
// inspected wave follows an accepted inspection.
void ApplyVoiceWave(WAVE_DPTR* voice, const WaveInspection& inspection,
                    std::optional<LastWave>& lastInspected);

// The wave inspections a reader asks for while it parses, made together (many reads in flight)
// once the file is parsed, and applied in the order asked: every record and the last inspected
// wave end as if each wave had been inspected on the spot.
class VoiceWaveQueue {
public:
    // A new record begins; what was asked for the one before and not placed belongs to none.
    void StartRecord();
    // Asks for the inspection of the current record's wave at path.
    void Ask(const std::string& path);
    // The current record is kept at position `index` of the reader's list `list`.
    void Place(std::size_t list, std::size_t index);
    // Inspects every path asked for, then applies each result in turn to its record (found
    // through `record`, which may give null for a record no longer kept). The reads report to
    // `work` as "Reading wave headers"; false, with no record touched, when it was cancelled.
    bool Fill(std::optional<LastWave>& lastInspected,
              const std::function<WAVE_DPTR*(std::size_t list, std::size_t index)>& record,
              LongWork* work = nullptr);

private:
    struct Request {
        std::string Path;
        bool Placed = false;
        std::size_t List = 0;
        std::size_t Index = 0;
    };
    std::vector<Request> Requests;
    std::size_t FirstUnplaced = 0;
};

// The key's field name: what follows its first "." ("" when it has none). The number before the
// point is never read: entries count by their position.
std::string_view KeyFieldName(std::string_view key);

// Whether a text would break the line it is written on.
bool HoldsLineBreak(std::string_view text);

// The reader's warning for lines that stood before the first section, which nothing reads.
std::string DroppedLinesWarning(std::size_t lines);

} // namespace orlamo

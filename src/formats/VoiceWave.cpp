/*
 * Takes wave measurements onto voice records, either one at a time or queued while a reader parses
 * and applied later in one batch. ApplyVoiceWave is the shared step: it copies size, play time and
 * format code from an accepted inspection or clears them, and only an accepted inspection updates
 * the last inspected wave. VoiceWaveQueue records each path, and once Place is called, the list
 * position of its record. Fill inspects every path and applies the results in the order they were
 * asked.
 */
#include "formats/VoiceWave.h"

#include "formats/WaveBatch.h"

namespace orlamo {

void InspectVoiceWave(WAVE_DPTR& voice, std::optional<LastWave>& lastInspected) {
    ApplyVoiceWave(&voice, InspectWaveFile(voice.FullPath), lastInspected);
}

void ApplyVoiceWave(WAVE_DPTR* voice, const WaveInspection& inspection,
                    std::optional<LastWave>& lastInspected) {
    // A refused or missing wave leaves lastInspected as it was.
    if (!inspection.Accepted()) {
        if (voice != nullptr) {
            voice->DataSize = 0;
            voice->PlayTime.clear();
            voice->FormatCode = 0;
        }
        return;
    }
    const LastWave measured{inspection.DataSize, inspection.PlayTime,
                            WaveFormatCode(inspection.RateIndex)};
    if (voice != nullptr) {
        voice->DataSize = measured.LastWaveSize;
        voice->PlayTime = measured.LastWaveTime;
        voice->FormatCode = measured.LastWaveFormat;
    }
    lastInspected = measured;
}

void VoiceWaveQueue::StartRecord() {
    // Requests asked since the last Place stay unplaced; Fill still inspects them but applies them
    // to no record.
    FirstUnplaced = Requests.size();
}

void VoiceWaveQueue::Ask(const std::string& path) {
    Requests.push_back(Request{path});
}

void VoiceWaveQueue::Place(std::size_t list, std::size_t index) {
    // Every request since the last StartRecord or Place gets this position, so several asks for
    // one record all land on it.
    for (std::size_t i = FirstUnplaced; i < Requests.size(); ++i) {
        Requests[i].Placed = true;
        Requests[i].List = list;
        Requests[i].Index = index;
    }
    FirstUnplaced = Requests.size();
}

bool VoiceWaveQueue::Fill(
    std::optional<LastWave>& lastInspected,
    const std::function<WAVE_DPTR*(std::size_t list, std::size_t index)>& record, LongWork* work) {
    std::vector<std::string> paths;
    paths.reserve(Requests.size());
    for (const Request& request : Requests)
        paths.push_back(request.Path);
    const std::optional<std::vector<WaveInspection>> inspected =
        work != nullptr ? InspectWaveFiles(paths, work->BatchControl("Reading wave headers"))
                        : InspectWaveFiles(paths);
    if (!inspected)
        return false;
    const std::vector<WaveInspection>& inspections = *inspected;
    for (std::size_t i = 0; i < Requests.size(); ++i) {
        const Request& request = Requests[i];
        // Applying in ask order leaves lastInspected at the last accepted wave asked for, even an
        // unplaced one.
        ApplyVoiceWave(request.Placed ? record(request.List, request.Index) : nullptr,
                       inspections[i], lastInspected);
    }
    return true;
}

std::string_view KeyFieldName(std::string_view key) {
    const auto dot = key.find('.');
    // For example, "3.name" gives "name", and "name" with no dot gives an empty view.
    return dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string DroppedLinesWarning(std::size_t lines) {
    return "The file begins with " + std::to_string(lines) + (lines == 1 ? " line" : " lines") +
           " outside any section; " + (lines == 1 ? "it was" : "they were") + " not read.";
}

} // namespace orlamo

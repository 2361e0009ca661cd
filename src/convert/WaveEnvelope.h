#pragma once
// The picture of a whole wave: the lowest and highest sample of each column of frames, the
// silent and clipped regions, and the wave's levels, all from one streaming pass over the file.
// A cache keeps envelopes per file, keyed by path, size and modification time, so that a view
// drawing the same wave again does not read it again.

#include "convert/WaveAnalysis.h"

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orlamo {

constexpr int DefaultEnvelopeColumns = 4096;

struct EnvelopeSettings {
    // Columns at most; a wave with fewer frames gets one column per frame.
    int Columns = DefaultEnvelopeColumns;
    // Silences inside the wave shorter than this are not marked (a leading or trailing one is).
    double MinSilentRegionMs = 100;
    AnalysisSettings Analysis;
};

struct FrameRange {
    std::int64_t Start = 0; // first frame
    std::int64_t End = 0;   // one past the last frame
    bool operator==(const FrameRange&) const = default;
};

struct EnvelopeColumn {
    float Min = 0;
    float Max = 0;
    bool operator==(const EnvelopeColumn&) const = default;
};

struct WaveEnvelope {
    bool Ok = false;
    std::string Message;
    // Column i covers frames [i * FramesPerColumn, (i + 1) * FramesPerColumn), the last one
    // what remains.
    std::int64_t FramesPerColumn = 1;
    std::vector<EnvelopeColumn> Columns;
    // Regions closer together than one column are joined, so each list stays within the columns.
    std::vector<FrameRange> Silent;
    std::vector<FrameRange> Clipped;
    WaveAnalysis Levels; // duration, levels, clipping and silence of the same pass

    // The envelope squeezed into `width` columns (each the lowest and highest of the columns it
    // covers); the columns as they are when width is not below their number.
    std::vector<EnvelopeColumn> Reduced(int width) const;
};

WaveEnvelope ComputeWaveEnvelope(const std::string& path, const EnvelopeSettings& settings = {});

// Envelopes of the files drawn last, most recent first. Safe to use from several threads.
class WaveEnvelopeCache {
public:
    explicit WaveEnvelopeCache(std::size_t capacity = 32);

    // The cached envelope while the file keeps its size and modification time, else a fresh one.
    // A file that cannot be read gives an envelope that is not Ok, which is not kept.
    std::shared_ptr<const WaveEnvelope> Get(const std::string& path,
                                            const EnvelopeSettings& settings = {});
    std::size_t Size() const;
    void Clear();

private:
    struct Entry {
        std::string Path;
        std::uintmax_t FileSize = 0;
        std::int64_t ModifiedAt = 0;
        int Columns = 0;
        double Threshold = 0;
        double MinSilentRegionMs = 0;
        int MinClippedRun = 0;
        bool TruePeak = false;
        std::shared_ptr<const WaveEnvelope> Envelope;
    };
    std::size_t Capacity;
    mutable std::mutex Lock;
    std::list<Entry> Entries;
};

} // namespace orlamo

/*
 * Builds a wave's envelope in one streaming pass and caches the results. ComputeWaveEnvelope reads
 * the file in blocks and hands each block first to EnvelopeBuilder, which folds the samples into
 * min/max columns, and then to WaveAnalyser. The analyser measures the levels and reports clipped
 * and silent runs back to the same builder as its observer. A read failure throws away everything
 * gathered. WaveEnvelopeCache keys each envelope by path, file size, modification time and the
 * settings that shape it, keeps the most recently used first, and computes a miss without holding
 * its lock.
 */
#include "convert/WaveEnvelope.h"

#include "convert/SoundReader.h"
#include "platform/Platform.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orlamo {

namespace {

// Samples read per block; memory stays at this size whatever the file's length.
constexpr std::size_t BlockSamples = 8192;
// An announced frame count at or above this is treated as no length at all.
constexpr std::int64_t UnknownLength = std::int64_t{1} << 48;

// Gathers the columns and the regions while the analyser measures the same samples.
class EnvelopeBuilder : public SoundRunObserver {
public:
    // MinSilentFrames is the MinSilentRegionMs in frames; for example, 100 ms at 8000 Hz gives
    // 800.
    EnvelopeBuilder(WaveEnvelope& envelope, std::int64_t expectedFrames, std::uint32_t rate,
                    const EnvelopeSettings& settings)
        : Envelope(envelope), MaxColumns(static_cast<std::size_t>(std::max(1, settings.Columns))),
          MinSilentFrames(static_cast<std::int64_t>(settings.MinSilentRegionMs * rate / 1000.0)) {
        // A stream that does not know its length announces none or the largest count there is:
        // the columns then start a frame wide and widen as the frames come.
        const auto columns = static_cast<std::int64_t>(MaxColumns);
        // Known length: columns are ceil(frames / columns) wide. For example, 10000 frames and
        // 4096 columns give (10000 + 4095) / 4096 = 3 frames each, so 3334 columns.
        const bool known = expectedFrames > 0 && expectedFrames < UnknownLength;
        Envelope.FramesPerColumn =
            known ? std::max<std::int64_t>(1, (expectedFrames + columns - 1) / columns) : 1;
        Envelope.Columns.reserve(MaxColumns);
    }

    // Each sample counts as one frame. A column is opened with the sample that starts it and
    // widened to each later sample's minimum and maximum until FramesPerColumn frames have gone
    // in.
    void Add(const float* samples, std::size_t count) {
        std::size_t i = 0;
        while (i < count) {
            const std::int64_t perColumn = Envelope.FramesPerColumn;
            const std::int64_t inColumn = Frame % perColumn;
            if (inColumn == 0) {
                // The count only grows by one, so it is exactly 2 * MaxColumns here and even.
                // Frame is then aligned to the doubled width, so the new column starts on a
                // boundary. perColumn keeps the old width for this pass only; the next pass sees
                // the new width and goes on filling the same column.
                if (Envelope.Columns.size() >= 2 * MaxColumns)
                    Halve(); // the file holds more frames than it announced
                Envelope.Columns.push_back({samples[i], samples[i]});
            }
            EnvelopeColumn& column = Envelope.Columns.back();
            const std::size_t take =
                std::min(count - i, static_cast<std::size_t>(perColumn - inColumn));
            for (std::size_t k = i; k < i + take; ++k) {
                column.Min = std::min(column.Min, samples[k]);
                column.Max = std::max(column.Max, samples[k]);
            }
            i += take;
            Frame += static_cast<std::int64_t>(take);
        }
    }

    // Runs are frame ranges reported by the analyser while it measures the same samples.
    void ClippedRun(std::int64_t start, std::int64_t end) override {
        Append(Envelope.Clipped, start, end);
    }

    // Leading and trailing silences are always kept; inner ones only when at least MinSilentFrames
    // long.
    void SilentRun(std::int64_t start, std::int64_t end, bool leading, bool trailing) override {
        if (leading || trailing || end - start >= MinSilentFrames)
            Append(Envelope.Silent, start, end);
    }

private:
    // Merges each pair of neighbouring columns into one and doubles the width. An unknown-length
    // stream therefore ends with between MaxColumns and 2 * MaxColumns columns.
    void Halve() {
        std::vector<EnvelopeColumn>& columns = Envelope.Columns;
        for (std::size_t k = 0; k < columns.size() / 2; ++k)
            columns[k] = {std::min(columns[2 * k].Min, columns[2 * k + 1].Min),
                          std::max(columns[2 * k].Max, columns[2 * k + 1].Max)};
        columns.resize(columns.size() / 2);
        Envelope.FramesPerColumn *= 2;
    }

    // A region starting less than one column after the previous one ends is joined to it. For
    // example, with 3 frames per column, a previous end of 100 and a start of 102 extend the last
    // region instead of adding one.
    void Append(std::vector<FrameRange>& regions, std::int64_t start, std::int64_t end) const {
        if (!regions.empty() && start - regions.back().End < Envelope.FramesPerColumn)
            regions.back().End = end;
        else
            regions.push_back({start, end});
    }

    WaveEnvelope& Envelope;
    std::size_t MaxColumns;
    std::int64_t MinSilentFrames;
    std::int64_t Frame = 0;
};

// Only compared for equality as a cache key; on failure `error` is set and the caller does not
// trust the value.
std::int64_t ModificationTime(const std::filesystem::path& path, std::error_code& error) {
    return static_cast<std::int64_t>(
        std::filesystem::last_write_time(path, error).time_since_epoch().count());
}

} // namespace

// Output column k covers input columns [k*n/width, (k+1)*n/width). For example, with n = 10 and
// width = 4 these are 0-2, 2-5, 5-7 and 7-10. Because width < n, each range holds at least one
// column.
std::vector<EnvelopeColumn> WaveEnvelope::Reduced(int width) const {
    if (width <= 0 || static_cast<std::size_t>(width) >= Columns.size())
        return Columns;
    const auto count = static_cast<std::size_t>(width);
    std::vector<EnvelopeColumn> reduced(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t first = k * Columns.size() / count;
        const std::size_t last = (k + 1) * Columns.size() / count;
        EnvelopeColumn column = Columns[first];
        for (std::size_t c = first + 1; c < last; ++c) {
            column.Min = std::min(column.Min, Columns[c].Min);
            column.Max = std::max(column.Max, Columns[c].Max);
        }
        reduced[k] = column;
    }
    return reduced;
}

// Builder first, then analyser, on the same block. The analyser reports runs to the builder as
// they are found.
WaveEnvelope ComputeWaveEnvelope(const std::string& path, const EnvelopeSettings& settings) {
    WaveEnvelope envelope;
    SoundReader reader;
    if (!reader.Open(path)) {
        envelope.Message = reader.Message();
        return envelope;
    }
    EnvelopeBuilder builder(envelope, reader.Frames(), reader.SampleRate(), settings);
    WaveAnalyser analyser(reader.SampleRate(), reader.Bits(), reader.PositiveFullScale(),
                          settings.Analysis, &builder);
    std::vector<float> block(BlockSamples);
    // Read returns 0 at the end of the data or on failure; Failed tells the two apart.
    while (const std::size_t got = reader.Read(block.data(), block.size())) {
        builder.Add(block.data(), got);
        analyser.Add(block.data(), got);
    }
    // A half-read file yields a fresh envelope carrying only the message, never partial columns.
    if (reader.Failed()) {
        WaveEnvelope failed;
        failed.Message = path + ": the file cannot be read to its end";
        return failed;
    }
    envelope.Levels = analyser.Finish();
    envelope.Ok = true;
    return envelope;
}

WaveEnvelopeCache::WaveEnvelopeCache(std::size_t capacity)
    : Capacity(std::max<std::size_t>(1, capacity)) {}

std::shared_ptr<const WaveEnvelope> WaveEnvelopeCache::Get(const std::string& path,
                                                           const EnvelopeSettings& settings) {
    // The size and time errors are kept apart so that either one makes the file unknown.
    std::error_code sizeError;
    std::error_code timeError;
    Entry key;
    key.Path = path;
    key.FileSize = std::filesystem::file_size(platform::NativePath(path), sizeError);
    key.ModifiedAt = ModificationTime(platform::NativePath(path), timeError);
    key.Columns = settings.Columns;
    key.Threshold = settings.Analysis.SilenceThresholdDbfs;
    key.MinSilentRegionMs = settings.MinSilentRegionMs;
    key.MinClippedRun = settings.Analysis.MinClippedRun;
    key.TruePeak = settings.Analysis.MeasureTruePeak;
    // A file whose size or time cannot be read is neither looked up nor stored, only computed.
    const bool known = !sizeError && !timeError;
    auto same = [&key](const Entry& entry) {
        return entry.Path == key.Path && entry.FileSize == key.FileSize &&
               entry.ModifiedAt == key.ModifiedAt && entry.Columns == key.Columns &&
               entry.Threshold == key.Threshold &&
               entry.MinSilentRegionMs == key.MinSilentRegionMs &&
               entry.MinClippedRun == key.MinClippedRun && entry.TruePeak == key.TruePeak;
    };
    if (known) {
        const std::lock_guard<std::mutex> guard(Lock);
        const auto found = std::find_if(Entries.begin(), Entries.end(), same);
        if (found != Entries.end()) {
            // Moving the hit to the front keeps the list in order of use, so the back is the least
            // recently used.
            Entries.splice(Entries.begin(), Entries, found);
            return found->Envelope;
        }
    }
    // Computed outside the lock, so that other files can be served meanwhile.
    key.Envelope = std::make_shared<const WaveEnvelope>(ComputeWaveEnvelope(path, settings));
    // Failed envelopes are returned but never cached, so the next Get tries the file again.
    if (!known || !key.Envelope->Ok)
        return key.Envelope;
    const std::lock_guard<std::mutex> guard(Lock);
    // Entries of the file as it was before are of no more use.
    Entries.remove_if([&](const Entry& entry) {
        return entry.Path == key.Path && (entry.FileSize != key.FileSize ||
                                          entry.ModifiedAt != key.ModifiedAt || same(entry));
    });
    Entries.push_front(key);
    // Evicts from the back, the entries least recently used; Capacity is at least 1.
    while (Entries.size() > Capacity)
        Entries.pop_back();
    return Entries.front().Envelope;
}

std::size_t WaveEnvelopeCache::Size() const {
    const std::lock_guard<std::mutex> guard(Lock);
    return Entries.size();
}

void WaveEnvelopeCache::Clear() {
    const std::lock_guard<std::mutex> guard(Lock);
    Entries.clear();
}

} // namespace orlamo

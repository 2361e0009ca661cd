/*
 * Measures the waves in a playlist's occupied slots and turns the measurements into findings:
 * clipping, loudness far from the playlist's median, long leading or trailing silence, and
 * near-silent waves. CheckPlayListAudio analyses each distinct wave file once, then takes the
 * median loudness, then walks the slots again to build findings. Findings are gathered by kind, so
 * the report lists all clipping first and near-silent waves last.
 */
#include "convert/PlayListAudio.h"

#include "formats/SlotCheck.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

namespace orlamo {

namespace {

// Writes the value in fixed notation with the given number of decimals, so Fixed(-23.456, 1) gives
// "-23.5". A value that is not finite gets a word instead of digits.
std::string Fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return value < 0 ? "-inf" : "nan";
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

// Takes the vector by value so it can sort its own copy. For example, {-20, -24, -22, -18} sorts
// to -24, -22, -20, -18, and an even count averages the two middle values: (-22 + -20) / 2 = -21.
// An empty list gives NaN.
double Median(std::vector<double> values) {
    if (values.empty())
        return std::numeric_limits<double>::quiet_NaN();
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Plural(1, "run", "runs") gives "1 run", and Plural(3, "run", "runs") gives "3 runs".
std::string Plural(std::int64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

const char* AudioFindingKindName(AudioFindingKind kind) {
    switch (kind) {
    case AudioFindingKind::Clipping:
        return "clipping";
    case AudioFindingKind::LoudnessOutlier:
        return "loudness-outlier";
    case AudioFindingKind::LeadingSilence:
        return "leading-silence";
    case AudioFindingKind::TrailingSilence:
        return "trailing-silence";
    case AudioFindingKind::NearSilent:
        return "near-silent";
    }
    // Reached only for a value that matches none of the enumerators.
    return "unknown";
}

AudioReport CheckPlayListAudio(const PlayList& list, const AudioCheckSettings& settings) {
    AudioReport report;
    // Slots that share one wave file are analysed once and share the same result.
    std::map<std::string, WaveAnalysis> measured; // each wave file once
    for (int n = 1; n <= PlayListSlots; ++n) {
        const WAVE_DPTR& slot = list.Slot(n);
        if (IsEmptySlot(slot))
            continue;
        // A wave that stops the compile is the completeness report's to tell.
        const SlotWaveStatus status = CheckSlotWave(slot, n).Status;
        // Only Ok and SizeChanged waves are measured, so a wave the compile would stop on never
        // reaches the analysis.
        if (status != SlotWaveStatus::Ok && status != SlotWaveStatus::SizeChanged)
            continue;
        // The path is normalised, so two spellings of the same path map to one entry.
        const std::string path =
            platform::CorePath(platform::NativePath(slot.FullPath).lexically_normal());
        auto found = measured.find(path);
        if (found == measured.end())
            found = measured.emplace(path, AnalyseWave(slot.FullPath, settings.Analysis)).first;
        report.Slots.push_back({n, found->second});
    }

    std::vector<double> loudness;
    // Failed, near-silent and loudness-less waves are left out, so they cannot pull the median
    // down.
    for (const SlotAudio& slot : report.Slots)
        if (slot.Analysis.Ok && !slot.Analysis.NearSilent && slot.Analysis.HasLoudness())
            loudness.push_back(slot.Analysis.LoudnessLufs);
    report.MedianLoudnessLufs = Median(loudness);

    const double threshold = settings.Analysis.SilenceThresholdDbfs;
    // The slots follow the order the findings are listed in: 0 clipping, 1 loudness outlier, 2
    // leading silence, 3 trailing silence, 4 near-silent.
    std::vector<AudioFinding> byKind[5];
    for (const SlotAudio& slot : report.Slots) {
        const WaveAnalysis& a = slot.Analysis;
        if (!a.Ok)
            continue;
        const std::string label = SlotLabel(slot.Slot, list.Slot(slot.Slot));
        if (a.ClippedSamples > 0)
            byKind[0].push_back({AudioFindingKind::Clipping,
                                 slot.Slot,
                                 label + ": " + Plural(a.ClippedSamples, "sample", "samples") +
                                     " clipped at full scale in " +
                                     Plural(a.ClippedRuns, "run", "runs"),
                                 {{"clipped_samples", static_cast<double>(a.ClippedSamples)},
                                  {"clipped_runs", static_cast<double>(a.ClippedRuns)}}});
        if (a.NearSilent) {
            byKind[4].push_back(
                {AudioFindingKind::NearSilent,
                 slot.Slot,
                 label + ": near-silent, no sample reaches the silence threshold of " +
                     Fixed(threshold, 1) + " dBFS" +
                     (a.SamplePeak > 0 ? " (peak " + Fixed(a.SamplePeakDbfs(), 1) + " dBFS)"
                                       : std::string(" (every sample is zero)")),
                 {{"sample_peak_dbfs", a.SamplePeakDbfs()}, {"threshold_dbfs", threshold}}});
            continue; // its loudness and silences say nothing more
        }
        // With no loudness measured at all, the median is NaN. Then difference is NaN and
        // fabs(NaN) > spread is false, so no outlier is reported.
        const double difference = a.LoudnessLufs - report.MedianLoudnessLufs;
        // For example, with a median of -23 LUFS, a wave at -16 LUFS and a spread of 6 LU, the
        // difference is 7, and the finding says "7.0 LU louder".
        if (a.HasLoudness() && std::fabs(difference) > settings.LoudnessSpreadLu)
            byKind[1].push_back({AudioFindingKind::LoudnessOutlier,
                                 slot.Slot,
                                 label + ": loudness " + Fixed(a.LoudnessLufs, 1) + " LUFS, " +
                                     Fixed(std::fabs(difference), 1) + " LU " +
                                     (difference > 0 ? "louder" : "quieter") +
                                     " than the playlist's median of " +
                                     Fixed(report.MedianLoudnessLufs, 1) + " LUFS",
                                 {{"loudness_lufs", a.LoudnessLufs},
                                  {"median_loudness_lufs", report.MedianLoudnessLufs},
                                  {"difference_lu", difference}}});
        // Only silence strictly longer than the limit is reported, so silence exactly at the limit
        // passes.
        if (a.LeadingSilenceMs() > settings.SilenceLimitMs)
            byKind[2].push_back(
                {AudioFindingKind::LeadingSilence,
                 slot.Slot,
                 label + ": " + Fixed(a.LeadingSilenceMs(), 0) + " ms of silence before the sound",
                 {{"leading_silence_ms", a.LeadingSilenceMs()},
                  {"limit_ms", settings.SilenceLimitMs}}});
        if (a.TrailingSilenceMs() > settings.SilenceLimitMs)
            byKind[3].push_back(
                {AudioFindingKind::TrailingSilence,
                 slot.Slot,
                 label + ": " + Fixed(a.TrailingSilenceMs(), 0) + " ms of silence after the sound",
                 {{"trailing_silence_ms", a.TrailingSilenceMs()},
                  {"limit_ms", settings.SilenceLimitMs}}});
    }
    // The kinds are flushed in array order, which fixes the order of the report whatever order the
    // slots came in.
    for (std::vector<AudioFinding>& findings : byKind)
        for (AudioFinding& finding : findings)
            report.Findings.push_back(std::move(finding));
    return report;
}

} // namespace orlamo

#pragma once
// The sound of a playlist's slots, measured and judged: clipping, a loudness far from the
// playlist's median, long leading or trailing silence, a wave near-silent as a whole. These are
// findings worth a look; none of them stops a compile.

#include "convert/WaveAnalysis.h"
#include "model/PlayList.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orlamo {

constexpr double DefaultLoudnessSpreadLu = 3.0;
constexpr double DefaultSilenceLimitMs = 300.0;

struct AudioCheckSettings {
    // A slot more than this many LU louder or quieter than the playlist's median is reported.
    double LoudnessSpreadLu = DefaultLoudnessSpreadLu;
    // Leading or trailing silence longer than this is reported.
    double SilenceLimitMs = DefaultSilenceLimitMs;
    AnalysisSettings Analysis; // the silence threshold among them
};

// Empty when the settings can be used, else what is wrong with them. Inline, so that the editing
// session, which does not link the sound libraries, can judge thresholds too.
inline std::string CheckAudioCheckSettings(const AudioCheckSettings& settings) {
    if (!std::isfinite(settings.LoudnessSpreadLu) || settings.LoudnessSpreadLu <= 0 ||
        settings.LoudnessSpreadLu > 100)
        return "the loudness spread must be above 0 and at most 100 LU";
    if (!std::isfinite(settings.SilenceLimitMs) || settings.SilenceLimitMs < 0 ||
        settings.SilenceLimitMs > 3600000)
        return "the silence length must lie between 0 and 3600000 ms";
    const double threshold = settings.Analysis.SilenceThresholdDbfs;
    if (!std::isfinite(threshold) || threshold < -120 || threshold > -1)
        return "the silence threshold must lie between -120 and -1 dBFS";
    return {};
}

enum class AudioFindingKind {
    Clipping,        // samples clipped at full scale
    LoudnessOutlier, // loudness far from the playlist's median
    LeadingSilence,  // too much silence before the sound
    TrailingSilence, // too much silence after it
    NearSilent,      // nothing rises above the silence threshold
};

// "clipping", "loudness-outlier", "leading-silence", "trailing-silence", "near-silent".
const char* AudioFindingKindName(AudioFindingKind kind);

// One measured value of a finding, named as a JSON member would be ("clipped_samples").
struct AudioValue {
    std::string Name;
    double Value = 0;
};

struct AudioFinding {
    AudioFindingKind Kind = AudioFindingKind::Clipping;
    int Slot = 0;
    std::string Message;
    std::vector<AudioValue> Values;
};

// One occupied slot whose wave the module takes, as measured.
struct SlotAudio {
    int Slot = 0;
    WaveAnalysis Analysis; // not Ok when the wave could not be read
};

struct AudioReport {
    std::vector<SlotAudio> Slots;       // in slot order
    std::vector<AudioFinding> Findings; // by kind in the order above, each in slot order
    // Median loudness of the slots that have one and are not near-silent; NaN when none has.
    double MedianLoudnessLufs = std::numeric_limits<double>::quiet_NaN();
};

// Measures the wave of every occupied slot (a wave in several slots once); a slot whose wave
// would stop the compile (missing, refused, too large) is left to the completeness report.
AudioReport CheckPlayListAudio(const PlayList& list, const AudioCheckSettings& settings = {});

} // namespace orlamo

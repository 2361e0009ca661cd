#pragma once
// Conversion on import: turns a sound file the module does not take (stereo, another sample size,
// another rate, another file format libsndfile reads) into one it takes: mono, resampled with
// libsamplerate, 16-bit, or 8-bit unsigned at 8 kHz. On the way it can remove a DC offset, trim
// leading and trailing silence and normalise the level, so that a set of prompts comes out
// consistent. The original is only read.

#include "convert/WaveAnalysis.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orlamo {

// What a source file is and the rate index it would be converted to by default.
struct ConversionTarget {
    bool Ok = false;
    std::string Message; // why the file cannot be converted
    int RateIndex = -1;  // the proposed target
    std::uint32_t SourceRate = 0;
    int SourceChannels = 0;
    int SourceBits = 0; // bits per sample of integer or float samples; 0 for compressed ones
    std::int64_t SourceFrames = 0;
};

// Proposes the accepted rate nearest to the source's at or below it (8000 Hz for lower rates),
// 16-bit, or 8-bit when the source has 8-bit samples and goes to 8000 Hz.
ConversionTarget ProposedTarget(const std::string& path);
// The proposal's rule alone.
int ProposedRateIndex(std::uint32_t sourceRate, int sourceBits);
// The rate index of an output of this rate and sample size, or -1 when the module does not take
// it (8 bits only at 8000 Hz).
int RateIndexFor(std::uint32_t rate, int bits);

enum class Normalisation {
    None,
    Peak,     // the highest sample reaches TargetPeakDbfs
    Loudness, // the integrated loudness reaches TargetLoudnessLufs, the peak kept to TargetPeakDbfs
};

constexpr double DefaultTargetPeakDbfs = -1.0;
constexpr double DefaultTargetLoudnessLufs = -16.0;
constexpr double DefaultTrimMarginMs = 50.0;

// What a conversion does to the sound besides mixing down, resampling and quantising. Each step is
// judged on the mixed-down, resampled sound, in this order: the DC offset is measured and
// removed, the silence is found (at the recording's level, before any gain) and cut, and the
// level of what is kept is measured and brought to the target; so the written wave measures as
// asked.
struct SoundFixes {
    bool RemoveDcOffset = false; // subtracts the mean sample
    Normalisation Normalise = Normalisation::None;
    double TargetPeakDbfs = DefaultTargetPeakDbfs;
    double TargetLoudnessLufs = DefaultTargetLoudnessLufs;
    bool TrimSilence = false; // keeps TrimMarginMs of silence before and after the sound
    double TrimMarginMs = DefaultTrimMarginMs;
    // Below this level (before the gain) a sample is silence.
    double SilenceThresholdDbfs = DefaultSilenceThresholdDbfs;

    bool Any() const { return RemoveDcOffset || Normalise != Normalisation::None || TrimSilence; }
};

// Empty when the fixes can be applied, else what is wrong with them.
std::string CheckSoundFixes(const SoundFixes& fixes);

struct ConversionResult {
    bool Ok = false;
    std::string Message; // why nothing was written
    int RateIndex = -1;
    std::uint32_t DataSize = 0; // bytes of sound data written
    std::int64_t FramesWritten = 0;

    double RemovedDcOffset = 0;     // the mean subtracted, full scale 1.0
    bool Normalised = false;        // the gain below was found and applied
    double GainDb = 0;              // the gain of the normalisation
    bool GainLimitedByPeak = false; // the loudness asked for would have passed the peak
    std::int64_t TrimmedLeadingFrames = 0;
    std::int64_t TrimmedTrailingFrames = 0;
    // Fixes that could not be applied and why (a silent wave is neither trimmed nor normalised).
    std::vector<std::string> Notes;
};

// Converts `input` into a mono wave at rate index rateIndex (0 to 9) written whole at `output`
// through a temporary file, applying `fixes`. Refuses to write over the input. On failure nothing
// is written and a file already at `output` is intact. The source is read once for each fix that
// needs the whole sound measured first, then once more to write, so memory stays bounded.
ConversionResult ConvertWave(const std::string& input, const std::string& output, int rateIndex,
                             const SoundFixes& fixes = {});

} // namespace orlamo

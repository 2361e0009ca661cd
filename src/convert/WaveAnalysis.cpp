/*
 * Implements the one-pass measurement of a wave. WaveAnalyser.Add updates running sums, the peak,
 * the current clip run and the first and last loud frame for each sample, and feeds the same
 * samples to a one-channel libebur128 meter. Finish closes the open runs and turns that state into
 * a WaveAnalysis. AnalyseWave drives it from a SoundReader, passing the reader's rate, bits and
 * full scale and reading blocks until Read returns 0. An optional SoundRunObserver hears of each
 * clipped and silent run as it is found.
 */
#include "convert/WaveAnalysis.h"

#include "convert/SoundReader.h"

#include <ebur128.h>

#include <cmath>
#include <vector>

namespace orlamo {

namespace {

// Samples per read in AnalyseWave; the memory used stays this size however long the file.
constexpr std::size_t BlockSamples = 4096;
// Length of one libebur128 gating block; shorter waves are measured over a window of their own
// length instead.
constexpr std::int64_t GatingBlockMs = 400;

} // namespace

double DbToLevel(double db) {
    return std::pow(10.0, db / 20.0);
}

// NaN passes through, so a true peak that was never measured stays NaN in dB; 0 gives minus
// infinity.
double WaveAnalysis::LevelDb(double level) {
    if (std::isnan(level))
        return level;
    return level > 0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

// A zero rate gives 0 ms instead of dividing by zero; 22050 frames at 44100 Hz give 500 ms.
double WaveAnalysis::FramesToMs(std::int64_t frames) const {
    return SampleRate == 0 ? 0.0
                           : static_cast<double>(frames) * 1000.0 / static_cast<double>(SampleRate);
}

struct WaveAnalyser::Loudness {
    ebur128_state* State = nullptr;
    ~Loudness() {
        if (State != nullptr)
            ebur128_destroy(&State);
    }
};

// MinClippedRun is raised to at least 1, and the silence threshold becomes a linear level (-40
// dBFS gives 0.01). Without a positive rate no meter is made and LoudnessLufs stays minus
// infinity.
WaveAnalyser::WaveAnalyser(std::uint32_t sampleRate, int bits, float positiveFullScale,
                           const AnalysisSettings& settings, SoundRunObserver* observer)
    : Meter(std::make_unique<Loudness>()), Observer(observer), PositiveClip(positiveFullScale),
      Threshold(static_cast<float>(DbToLevel(settings.SilenceThresholdDbfs))),
      MinClippedRun(std::max(1, settings.MinClippedRun)) {
    Result.SampleRate = sampleRate;
    Result.Bits = bits;
    // The histogram keeps the memory of the integrated measurement fixed however long the wave.
    int mode = EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM;
    if (settings.MeasureTruePeak)
        mode |= EBUR128_MODE_TRUE_PEAK;
    if (sampleRate > 0)
        Meter->State = ebur128_init(1, sampleRate, mode);
}

WaveAnalyser::~WaveAnalyser() = default;

// Ends the run of equal clip sign that is going on at the current frame. Only a run of full-scale
// samples (sign ±1) that is long enough is counted: with MinClippedRun 3, a run of two samples is
// dropped.
void WaveAnalyser::CloseClipRun() {
    const std::int64_t length = Result.Frames - ClipStart;
    if (ClipSign != 0 && length >= MinClippedRun) {
        Result.ClippedSamples += length;
        ++Result.ClippedRuns;
        if (Observer != nullptr)
            Observer->ClippedRun(ClipStart, Result.Frames);
    }
    ClipSign = 0;
}

void WaveAnalyser::Add(const float* samples, std::size_t count) {
    if (Meter->State != nullptr)
        ebur128_add_frames_float(Meter->State, samples, count);
    for (std::size_t i = 0; i < count; ++i) {
        const float x = samples[i];
        const float magnitude = std::fabs(x);
        Sum += static_cast<double>(x);
        SumOfSquares += static_cast<double>(x) * static_cast<double>(x);
        if (magnitude > Peak)
            Peak = magnitude;
        // Any change of sign, into, out of or between full-scale polarities, closes the previous
        // run and starts a new one at this frame.
        const int sign = x >= PositiveClip ? 1 : x <= -1.0F ? -1 : 0;
        if (sign != ClipSign) {
            CloseClipRun();
            ClipSign = sign;
            ClipStart = Result.Frames;
        }
        // A loud sample after a gap reports the silent run [LastLoud + 1, frame). When no loud
        // sample came before, LastLoud is -1 and the run is leading: a first loud sample at frame
        // 100 reports [0, 100).
        if (magnitude >= Threshold) {
            if (LastLoud + 1 < Result.Frames && Observer != nullptr)
                Observer->SilentRun(LastLoud + 1, Result.Frames, LastLoud < 0, false);
            if (FirstLoud < 0)
                FirstLoud = Result.Frames;
            LastLoud = Result.Frames;
        }
        ++Result.Frames;
    }
}

WaveAnalysis WaveAnalyser::Finish() {
    // A clip run still open at the last sample ends at the frame count.
    CloseClipRun();
    const std::int64_t frames = Result.Frames;
    if (LastLoud + 1 < frames && Observer != nullptr)
        Observer->SilentRun(LastLoud + 1, frames, LastLoud < 0, true);
    Result.Ok = true;
    Result.NearSilent = FirstLoud < 0;
    // With 1000 frames and the last loud sample at 899, the trailing silence is 1000 − 1 − 899 =
    // 100 frames. Without any loud sample, both leading and trailing silence span the whole wave.
    Result.LeadingSilentFrames = FirstLoud < 0 ? frames : FirstLoud;
    Result.TrailingSilentFrames = FirstLoud < 0 ? frames : frames - 1 - LastLoud;
    Result.SamplePeak = static_cast<double>(Peak);
    if (frames > 0) {
        Result.DcOffset = Sum / static_cast<double>(frames);
        Result.RmsLevel = std::sqrt(SumOfSquares / static_cast<double>(frames));
    }
    if (ebur128_state* state = Meter->State; state != nullptr && frames > 0) {
        // Whole milliseconds: 8000 frames at 22050 Hz give 362 ms, so a window is used. A wave
        // under 1 ms keeps minus infinity.
        const std::int64_t lengthMs = frames * 1000 / static_cast<std::int64_t>(Result.SampleRate);
        double loudness = -HUGE_VAL;
        if (lengthMs >= GatingBlockMs)
            ebur128_loudness_global(state, &loudness);
        else if (lengthMs > 0)
            ebur128_loudness_window(state, static_cast<unsigned long>(lengthMs), &loudness);
        // libebur128 gives -HUGE_VAL below its gate and for digital silence.
        if (std::isfinite(loudness))
            Result.LoudnessLufs = loudness;
        double truePeak = 0;
        // Reads the mode back from the meter's state, so a true peak is asked for only when the
        // constructor enabled it.
        if ((state->mode & EBUR128_MODE_TRUE_PEAK) == EBUR128_MODE_TRUE_PEAK &&
            ebur128_true_peak(state, 0, &truePeak) == EBUR128_SUCCESS)
            Result.TruePeak = truePeak;
    }
    return Result;
}

WaveAnalysis AnalyseWave(const std::string& path, const AnalysisSettings& settings,
                         SoundRunObserver* observer) {
    SoundReader reader;
    if (!reader.Open(path)) {
        WaveAnalysis failed;
        failed.Message = reader.Message();
        return failed;
    }
    WaveAnalyser analyser(reader.SampleRate(), reader.Bits(), reader.PositiveFullScale(), settings,
                          observer);
    std::vector<float> block(BlockSamples);
    while (const std::size_t got = reader.Read(block.data(), block.size()))
        analyser.Add(block.data(), got);
    // A failed read throws away the partial measurement rather than reporting a shortened wave as
    // complete.
    if (reader.Failed()) {
        WaveAnalysis failed;
        failed.Message = path + ": the file cannot be read to its end";
        return failed;
    }
    return analyser.Finish();
}

} // namespace orlamo

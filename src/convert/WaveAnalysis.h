#pragma once
// Levels of a wave measured in one streaming pass: integrated loudness (libebur128), sample and
// optionally true peak, RMS level, DC offset, samples clipped at full scale, and the silence
// before the first and after the last sample that rises above a threshold.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace orlamo {

constexpr double DefaultSilenceThresholdDbfs = -40.0; // one 8-bit step (-42 dBFS) still counts
constexpr int DefaultMinClippedRun = 3; // one or two samples at full scale are a peak, not a clip

struct AnalysisSettings {
    // A sample whose magnitude stays below this level is silence.
    double SilenceThresholdDbfs = DefaultSilenceThresholdDbfs;
    // Samples at full scale count as clipped in runs of at least this many, of one sign.
    int MinClippedRun = DefaultMinClippedRun;
    // The true peak needs four times oversampling, which costs about ten times the rest.
    bool MeasureTruePeak = false;
};

struct WaveAnalysis {
    bool Ok = false;
    std::string Message; // why the file could not be analysed

    std::uint32_t SampleRate = 0;
    int Bits = 0; // 8 or 16 for a wave the module takes; 0 for float or compressed samples
    std::int64_t Frames = 0;

    // Integrated loudness in LUFS; minus infinity when nothing rises above the measurement's
    // absolute gate. A wave shorter than one 400 ms gating block is measured over its length.
    double LoudnessLufs = -std::numeric_limits<double>::infinity();
    double SamplePeak = 0;                                      // magnitude, full scale 1.0
    double TruePeak = std::numeric_limits<double>::quiet_NaN(); // NaN unless measured
    double RmsLevel = 0;
    double DcOffset = 0; // the mean sample, full scale 1.0

    std::int64_t ClippedSamples = 0;
    std::int64_t ClippedRuns = 0;
    std::int64_t LeadingSilentFrames = 0;  // before the first sample at or above the threshold
    std::int64_t TrailingSilentFrames = 0; // after the last one
    bool NearSilent = false;               // no sample reaches the threshold (or no sample)

    double DurationMs() const { return FramesToMs(Frames); }
    double LeadingSilenceMs() const { return FramesToMs(LeadingSilentFrames); }
    double TrailingSilenceMs() const { return FramesToMs(TrailingSilentFrames); }
    double SamplePeakDbfs() const { return LevelDb(SamplePeak); }
    double TruePeakDbfs() const { return LevelDb(TruePeak); }
    double RmsDbfs() const { return LevelDb(RmsLevel); }
    bool HasLoudness() const { return LoudnessLufs > -std::numeric_limits<double>::infinity(); }

    double FramesToMs(std::int64_t frames) const;
    static double LevelDb(double level); // 20 log10; minus infinity for 0
};

// Receives the runs the analyser finds, as frame ranges [start, end).
class SoundRunObserver {
public:
    virtual ~SoundRunObserver() = default;
    virtual void ClippedRun(std::int64_t start, std::int64_t end) = 0;
    // Every run of silent samples; `leading` when it starts the wave, `trailing` when it ends it.
    virtual void SilentRun(std::int64_t start, std::int64_t end, bool leading, bool trailing) = 0;
};

// The streaming measurement: feed every sample in order, then Finish once.
class WaveAnalyser {
public:
    WaveAnalyser(std::uint32_t sampleRate, int bits, float positiveFullScale,
                 const AnalysisSettings& settings = {}, SoundRunObserver* observer = nullptr);
    ~WaveAnalyser();
    WaveAnalyser(const WaveAnalyser&) = delete;
    WaveAnalyser& operator=(const WaveAnalyser&) = delete;

    void Add(const float* samples, std::size_t count);
    WaveAnalysis Finish();

private:
    struct Loudness;
    void CloseClipRun();

    std::unique_ptr<Loudness> Meter;
    SoundRunObserver* Observer;
    WaveAnalysis Result;
    float PositiveClip;
    float Threshold;
    int MinClippedRun;
    double Sum = 0;
    double SumOfSquares = 0;
    float Peak = 0;
    int ClipSign = 0; // sign of the run of full-scale samples going on, 0 when none
    std::int64_t ClipStart = 0;
    std::int64_t FirstLoud = -1;
    std::int64_t LastLoud = -1;
};

// Reads the file with SoundReader and measures it.
WaveAnalysis AnalyseWave(const std::string& path, const AnalysisSettings& settings = {},
                         SoundRunObserver* observer = nullptr);

// 10^(db / 20).
double DbToLevel(double db);

} // namespace orlamo

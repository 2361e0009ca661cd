// Conversion on import over any file libsndfile may take for sound: a file it accepts converts
// into a wave the inspector accepts at the rate index asked for, whose data size is the frames
// written times the sample size, with its fixes too; a refused one writes nothing. The same file
// is measured and drawn: the analysis and the envelope agree, and every figure lies within the
// wave.

#include "checks/FuzzChecks.h"
#include "convert/WaveAnalysis.h"
#include "convert/WaveConvert.h"
#include "convert/WaveEnvelope.h"
#include "formats/WaveInspector.h"

#include <filesystem>

namespace orlamo::fuzz {

namespace {

// Conversions with every fix resample the source several times; long sources are left to the
// plain conversion.
constexpr std::int64_t MaxFramesWithFixes = 100000;

void RequireRegions(const std::vector<FrameRange>& regions, std::int64_t frames) {
    std::int64_t end = 0;
    for (const FrameRange& region : regions) {
        Require(region.Start >= end && region.Start < region.End && region.End <= frames,
                "regions lie within the wave, in order, apart");
        end = region.End;
    }
}

void CheckAnalysis(const std::string& input) {
    const WaveAnalysis analysis = AnalyseWave(input);
    const WaveEnvelope envelope = ComputeWaveEnvelope(input);
    Require(analysis.Ok == envelope.Ok, "the analysis and the envelope read the same file");
    if (!analysis.Ok) {
        Require(!analysis.Message.empty() && !envelope.Message.empty(), "a failure says why");
        return;
    }
    const std::int64_t frames = analysis.Frames;
    Require(envelope.Levels.Frames == frames, "the envelope measured the same frames");
    Require(frames >= 0 && analysis.ClippedSamples <= frames &&
                analysis.LeadingSilentFrames <= frames && analysis.TrailingSilentFrames <= frames,
            "counts lie within the wave");
    Require(analysis.NearSilent == (analysis.LeadingSilentFrames == frames),
            "a near-silent wave is silent from its start to its end");
    Require(envelope.Columns.size() <= 2 * static_cast<std::size_t>(DefaultEnvelopeColumns),
            "the envelope stays within its columns");
    Require(static_cast<std::int64_t>(envelope.Columns.size()) ==
                (frames + envelope.FramesPerColumn - 1) / envelope.FramesPerColumn,
            "every frame has its column");
    RequireRegions(envelope.Silent, frames);
    RequireRegions(envelope.Clipped, frames);
}

} // namespace

void CheckConvertInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WriteScratchFile("input.snd", data, size);
    CheckAnalysis(input);
    const ConversionTarget target = ProposedTarget(input);
    if (!target.Ok) {
        Require(!target.Message.empty(), "a refused source says why");
        return;
    }
    Require(target.RateIndex >= 0 && target.RateIndex <= 9, "the proposal is a rate index");
    Require(target.SourceChannels >= 1 && target.SourceRate >= 1, "the source has channels");

    const std::string output = FreshScratchSubfolder("converted") + "/out.wav";
    const ConversionResult result = ConvertWave(input, output, target.RateIndex);
    if (!result.Ok) {
        Require(!result.Message.empty(), "a failed conversion says why");
        Require(!std::filesystem::exists(output), "a failed conversion writes nothing");
        return;
    }
    const WaveInspection written = InspectWaveFile(output);
    Require(written.RateIndex == target.RateIndex, "the wave written has the rate index asked for");
    Require(written.DataSize == result.DataSize, "the wave written holds the size reported");
    Require(static_cast<std::uint64_t>(result.FramesWritten) *
                    static_cast<std::uint64_t>(RateIndexBits(target.RateIndex) / 8) ==
                result.DataSize,
            "the size is the frames written times the sample size");

    if (target.SourceFrames > MaxFramesWithFixes)
        return;
    SoundFixes fixes;
    fixes.RemoveDcOffset = true;
    fixes.TrimSilence = true;
    fixes.Normalise = Normalisation::Loudness;
    const std::string fixed = FreshScratchSubfolder("fixed") + "/out.wav";
    const ConversionResult shaped = ConvertWave(input, fixed, target.RateIndex, fixes);
    if (!shaped.Ok) {
        Require(!std::filesystem::exists(fixed), "a failed conversion writes nothing");
        return;
    }
    Require(InspectWaveFile(fixed).DataSize == shaped.DataSize, "the fixed wave holds its size");
    Require(shaped.FramesWritten <= result.FramesWritten, "trimming only takes frames away");
    Require(shaped.FramesWritten + shaped.TrimmedLeadingFrames + shaped.TrimmedTrailingFrames ==
                result.FramesWritten,
            "what was trimmed and what was kept make the whole");
}

} // namespace orlamo::fuzz

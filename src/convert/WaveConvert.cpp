/*
 * Converts any sound libsndfile reads into a canonical mono wave at the rate and bit depth of a
 * module rate index, with optional DC removal, silence trimming and normalisation. ConvertedStream
 * mixes the source down and resamples it block by block, reopening the file on each Start.
 * EachShapedBlock makes one pass over that stream and applies a SoundShaping. PlanFixes runs up to
 * three measuring passes in a fixed order, each completing the shaping that the next one uses.
 * WriteSamples then quantises a final pass into an AtomicFile, whose header is written with size 0
 * first and rewritten at the end.
 */
#include "convert/WaveConvert.h"

#include "formats/AtomicFile.h"
#include "formats/WaveHeader.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "platform/Platform.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <vector>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

// Frames per read from the source; it also sizes the Interleaved and Mono buffers.
constexpr sf_count_t BlockFrames = 4096;
// The slower of libsamplerate's two best converters: voice clips are short, and the module
// plays them at low rates where aliasing is easiest to hear.
constexpr int ResamplerQuality = SRC_SINC_BEST_QUALITY;
// This and the three limits below bound the settings that CheckSoundFixes accepts.
constexpr double MinTargetPeakDbfs = -60;
constexpr double MinTargetLoudnessLufs = -70; // the absolute gate of the loudness measurement
constexpr double MaxTrimMarginMs = 10000;
constexpr double MinSilenceThresholdDbfs = -120;

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndFilePointer = std::unique_ptr<SNDFILE, SndFileCloser>;

struct ResamplerDeleter {
    void operator()(SRC_STATE* state) const { src_delete(state); }
};
using ResamplerPointer = std::unique_ptr<SRC_STATE, ResamplerDeleter>;

// Bits of the source as ProposedTarget reports them. Float counts as 32 and double as 64;
// compressed subtypes give 0.
int SubtypeBits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 32;
    case SF_FORMAT_DOUBLE:
        return 64;
    default:
        return 0;
    }
}

// Checks for a regular file first, so a missing path or a directory gets a plain message. On any
// failure it sets `message`, returns null and closes the handle.
SndFilePointer OpenSource(const std::string& path, SF_INFO& info, std::string& message) {
    std::error_code error;
    if (!fs::is_regular_file(platform::NativePath(path), error)) {
        message = path + ": no such file";
        return nullptr;
    }
    info = SF_INFO{};
    SndFilePointer file(sf_open(path.c_str(), SFM_READ, &info));
    if (!file)
        message = path + ": not a sound file that can be converted (" + sf_strerror(nullptr) + ")";
    else if (info.channels < 1 || info.samplerate < 1)
        message = path + ": the file holds no channel or no sample rate";
    else
        return file;
    return nullptr;
}

// Turns float samples into the module's sample format. The scale is the one libsndfile reads
// integer samples with, so that samples already in the module's format come out unchanged;
// whatever lies outside the range is clipped.
void Quantize(const float* samples, long count, int bits, std::vector<unsigned char>& out) {
    out.clear();
    for (long i = 0; i < count; ++i) {
        if (bits == 8) {
            // Scale 128, clamp, then shift to unsigned: 0.5 gives 64 and then 192, and 1.0 gives
            // 128, clamped to 127, and then 255.
            const long value = std::clamp(std::lrint(samples[i] * 128.0F), -128L, 127L);
            out.push_back(static_cast<unsigned char>(value + 128));
        } else {
            // Scale 32768, written little-endian: -0.5 gives -16384 = 0xC000, stored as 0x00 then
            // 0xC0; 1.0 clamps to 32767.
            const long value = std::clamp(std::lrint(samples[i] * 32768.0F), -32768L, 32767L);
            const auto sample = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
            out.push_back(static_cast<unsigned char>(sample & 0xFF));
            out.push_back(static_cast<unsigned char>(sample >> 8));
        }
    }
}

// Ok keeps its default of false, so only the message marks the failure.
ConversionResult Failure(std::string message) {
    ConversionResult result;
    result.Message = std::move(message);
    return result;
}

// When the output exists, the filesystem decides whether both name one file. Otherwise the
// absolute normalised paths are compared, so dir/../a.wav matches a.wav.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    const fs::path first = platform::NativePath(a);
    const fs::path second = platform::NativePath(b);
    if (fs::exists(second, error) && fs::equivalent(first, second, error) && !error)
        return true;
    return fs::absolute(first, error).lexically_normal() ==
           fs::absolute(second, error).lexically_normal();
}

// The source mixed down to mono and resampled to the target rate, block by block. Each Start()
// opens the file afresh, so the same sound can be streamed again for every pass a fix needs.
class ConvertedStream {
public:
    ConvertedStream(std::string input, std::uint32_t rate) : Input(std::move(input)), Rate(rate) {}

    // Empty when the stream is ready, else why not.
    std::string Start() {
        // Reopening resets every cursor, so each pass starts at frame 0 with a fresh resampler.
        Source = OpenSource(Input, Info, ProblemText);
        if (!Source)
            return ProblemText;
        ProblemText.clear();
        Finished = false;
        EndOfInput = false;
        InputAt = 0;
        InputLeft = 0;
        // 22050 Hz to 44100 Hz gives a ratio of 0.5; equal rates need no resampler, and Next
        // passes mono blocks straight through.
        Ratio = static_cast<double>(Rate) / Info.samplerate;
        Resampler.reset();
        if (Rate != static_cast<std::uint32_t>(Info.samplerate)) {
            int error = 0;
            Resampler.reset(src_new(ResamplerQuality, 1, &error));
            if (!Resampler)
                return ProblemText = Input + ": the resampler cannot start: " + src_strerror(error);
        }
        Interleaved.resize(static_cast<std::size_t>(BlockFrames * Info.channels));
        Mono.resize(static_cast<std::size_t>(BlockFrames));
        // Room for one block's output, within bounds: Next() drains whatever does not fit.
        Resampled.resize(static_cast<std::size_t>(std::min(BlockFrames * Ratio, 65536.0)) + 64);
        return {};
    }

    // The next samples, or 0 at the end and on a failure (Problem() then says which).
    std::size_t Next(const float*& samples) {
        while (!Finished) {
            if (!Resampler) {
                const long got = ReadMono();
                if (got == 0)
                    break;
                samples = Mono.data();
                return static_cast<std::size_t>(got);
            }
            // A new block is read only once the last one is used up. A short block marks the end
            // of input, and so does a read of 0 when the length is an exact multiple of
            // BlockFrames.
            if (InputLeft == 0 && !EndOfInput) {
                InputLeft = ReadMono();
                InputAt = 0;
                EndOfInput = InputLeft < BlockFrames;
                if (!ProblemText.empty())
                    break;
            }
            // At the end keep asking until the resampler has given everything.
            SRC_DATA data{};
            data.data_in = Mono.data() + InputAt;
            data.input_frames = InputLeft;
            data.data_out = Resampled.data();
            data.output_frames = static_cast<long>(Resampled.size());
            data.src_ratio = Ratio;
            data.end_of_input = EndOfInput ? 1 : 0;
            if (const int error = src_process(Resampler.get(), &data); error != 0) {
                ProblemText = Input + ": the resampler failed: " + src_strerror(error);
                break;
            }
            // The resampler may take only part of the block; the rest is offered again on the next
            // call.
            InputAt += data.input_frames_used;
            InputLeft -= data.input_frames_used;
            // Resampled is reused on each call, so the caller must consume these samples before
            // calling Next again.
            if (data.output_frames_gen > 0) {
                samples = Resampled.data();
                return static_cast<std::size_t>(data.output_frames_gen);
            }
            // Without output and with input left, the loop feeds the resampler again; it stops
            // only once the input is flushed and nothing more comes.
            if (EndOfInput && InputLeft == 0)
                break;
        }
        // Later calls return 0 at once until Start is called again.
        Finished = true;
        return 0;
    }

    const std::string& Problem() const { return ProblemText; }

private:
    // A short read with a libsndfile error records the problem and returns 0, dropping the frames
    // of that block. Frames are averaged across channels.
    long ReadMono() {
        const sf_count_t got = sf_readf_float(Source.get(), Interleaved.data(), BlockFrames);
        if (got < BlockFrames && sf_error(Source.get()) != SF_ERR_NO_ERROR)
            ProblemText =
                Input + ": the file cannot be read to its end: " + sf_strerror(Source.get());
        const auto channels = static_cast<std::size_t>(Info.channels);
        for (sf_count_t f = 0; f < got; ++f) {
            float sum = 0;
            for (std::size_t c = 0; c < channels; ++c)
                sum += Interleaved[static_cast<std::size_t>(f) * channels + c];
            Mono[static_cast<std::size_t>(f)] = sum / static_cast<float>(channels);
        }
        return ProblemText.empty() ? static_cast<long>(got) : 0;
    }

    std::string Input;
    std::uint32_t Rate;
    SF_INFO Info{};
    SndFilePointer Source;
    ResamplerPointer Resampler;
    double Ratio = 1;
    std::vector<float> Interleaved;
    std::vector<float> Mono;
    std::vector<float> Resampled;
    long InputAt = 0;
    long InputLeft = 0;
    bool EndOfInput = false;
    bool Finished = false;
    std::string ProblemText;
};

// How the samples of the converted sound are changed and which of them are kept.
struct SoundShaping {
    // The DC offset measured by MeasureOffset; it is subtracted before the gain, so the gain does
    // not scale the offset.
    float Offset = 0; // subtracted first
    float Gain = 1;
    // Begin and End count frames of the converted stream. The defaults keep everything.
    std::int64_t Begin = 0;                                      // first frame kept
    std::int64_t End = std::numeric_limits<std::int64_t>::max(); // one past the last
};

// One pass over the kept frames of the converted sound, offset and gain applied. `visit` gets
// the samples, their count and the frame number of the first.
template <typename Visit>
std::string EachShapedBlock(ConvertedStream& stream, const SoundShaping& shaping, Visit visit) {
    // Begin 1000 with a 4096-frame block at frame 0 keeps samples 1000 to 4095. Blocks wholly
    // outside [Begin, End) give nothing, but `frame` still counts them.
    if (std::string problem = stream.Start(); !problem.empty())
        return problem;
    std::vector<float> shaped;
    const float* samples = nullptr;
    std::int64_t frame = 0;
    while (const std::size_t count = stream.Next(samples)) {
        const auto size = static_cast<std::int64_t>(count);
        const std::int64_t from = std::clamp(shaping.Begin - frame, std::int64_t{0}, size);
        const std::int64_t to = std::clamp(shaping.End - frame, from, size);
        shaped.resize(static_cast<std::size_t>(to - from));
        for (std::size_t i = 0; i < shaped.size(); ++i)
            shaped[i] =
                (samples[static_cast<std::size_t>(from) + i] - shaping.Offset) * shaping.Gain;
        if (!shaped.empty())
            if (std::string problem = visit(shaped.data(), shaped.size(), frame + from);
                !problem.empty())
                return problem;
        frame += size;
    }
    // Empty at a normal end, else the stream's read or resampler failure.
    return stream.Problem();
}

std::string MeasureOffset(ConvertedStream& stream, SoundShaping& shaping,
                          ConversionResult& result) {
    double sum = 0;
    std::int64_t frames = 0;
    std::string problem = EachShapedBlock(
        stream, shaping, [&](const float* samples, std::size_t count, std::int64_t) {
            for (std::size_t i = 0; i < count; ++i)
                sum += static_cast<double>(samples[i]);
            frames += static_cast<std::int64_t>(count);
            return std::string();
        });
    // The mean of every frame, 0 for an empty sound. Being the first pass, it sees the stream
    // unshaped.
    shaping.Offset = frames > 0 ? static_cast<float>(sum / static_cast<double>(frames)) : 0.0F;
    result.RemovedDcOffset = static_cast<double>(shaping.Offset);
    return problem;
}

// The silence is judged before any gain: it is a property of the recording.
std::string FindSoundBounds(ConvertedStream& stream, std::uint32_t rate, const SoundFixes& fixes,
                            SoundShaping& shaping, ConversionResult& result) {
    // Samples are judged with the offset already removed and with gain 1.
    const auto threshold = static_cast<float>(DbToLevel(fixes.SilenceThresholdDbfs));
    std::int64_t first = -1;
    std::int64_t last = -1;
    std::int64_t frames = 0;
    std::string problem = EachShapedBlock(
        stream, shaping, [&](const float* samples, std::size_t count, std::int64_t at) {
            for (std::size_t i = 0; i < count; ++i)
                if (std::fabs(samples[i]) >= threshold) {
                    if (first < 0)
                        first = at + static_cast<std::int64_t>(i);
                    last = at + static_cast<std::int64_t>(i);
                }
            // Begin and End still cover everything in this pass, so this ends as the total frame
            // count.
            frames = at + static_cast<std::int64_t>(count);
            return std::string();
        });
    if (!problem.empty())
        return problem;
    // Begin and End stay at their defaults, so the whole sound is kept.
    if (first < 0) {
        result.Notes.push_back("the sound is silent throughout; it was not trimmed");
        return {};
    }
    // For example, 50 ms at 22050 Hz rounds 1102.5 to 1103 frames. With a first loud frame 5000, a
    // last 20000 and 30000 frames, Begin is 3897 and End 21104, trimming 3897 frames before and
    // 8896 after.
    const auto margin = static_cast<std::int64_t>(std::llround(fixes.TrimMarginMs * rate / 1000.0));
    shaping.Begin = std::max<std::int64_t>(0, first - margin);
    shaping.End = std::min(frames, last + 1 + margin);
    result.TrimmedLeadingFrames = shaping.Begin;
    result.TrimmedTrailingFrames = frames - shaping.End;
    return {};
}

// Measures the kept sound, as it will be written but for the gain, and sets the gain.
std::string FindGain(ConvertedStream& stream, std::uint32_t rate, const SoundFixes& fixes,
                     SoundShaping& shaping, ConversionResult& result) {
    // Bits 0 and full scale 1.0 suit float samples. The analyser sees the offset and the trim but
    // still gain 1.
    WaveAnalyser analyser(rate, 0, 1.0F);
    if (std::string problem =
            EachShapedBlock(stream, shaping,
                            [&](const float* samples, std::size_t count, std::int64_t) {
                                analyser.Add(samples, count);
                                return std::string();
                            });
        !problem.empty())
        return problem;
    const WaveAnalysis measured = analyser.Finish();
    const std::size_t notesBefore = result.Notes.size();
    // With a target of -1 dBFS and a peak of -6 dBFS, there is 5 dB of room.
    const double peakRoom = fixes.TargetPeakDbfs - measured.SamplePeakDbfs();
    double gainDb = 0;
    if (measured.SamplePeak <= 0) {
        result.Notes.push_back("the sound is silent throughout; it was not normalised");
    } else if (fixes.Normalise == Normalisation::Peak) {
        gainDb = peakRoom;
    } else if (!measured.HasLoudness()) {
        result.Notes.push_back("the sound is too quiet to measure its loudness; it was not "
                               "normalised");
    } else {
        // A target of -16 LUFS against -23 measured asks for +7 dB. With only 5 dB of peak room,
        // the gain is held to 5 and the limit is flagged.
        gainDb = fixes.TargetLoudnessLufs - measured.LoudnessLufs;
        if (gainDb > peakRoom) {
            gainDb = peakRoom;
            result.GainLimitedByPeak = true;
        }
    }
    // True exactly when this pass added no note, that is, when a gain was chosen.
    result.Normalised = result.Notes.size() == notesBefore;
    result.GainDb = gainDb;
    // 5 dB becomes a factor of about 1.778.
    shaping.Gain = static_cast<float>(DbToLevel(gainDb));
    return {};
}

// Measures what the fixes need to know of the whole sound, a pass for each: the offset first,
// then the bounds of the sound without it, then the level of what is kept.
std::string PlanFixes(ConvertedStream& stream, std::uint32_t rate, const SoundFixes& fixes,
                      SoundShaping& shaping, ConversionResult& result) {
    // The order matters: bounds are found without the offset, and the gain is measured on the
    // trimmed sound. The first failure skips the passes after it.
    std::string problem;
    if (fixes.RemoveDcOffset)
        problem = MeasureOffset(stream, shaping, result);
    if (problem.empty() && fixes.TrimSilence)
        problem = FindSoundBounds(stream, rate, fixes, shaping, result);
    if (problem.empty() && fixes.Normalise != Normalisation::None)
        problem = FindGain(stream, rate, fixes, shaping, result);
    return problem;
}

// Streams the converted, shaped sound through the quantizer into `file`. Empty on success, else
// the reason.
std::string WriteSamples(const std::string& input, ConvertedStream& stream,
                         const SoundShaping& shaping, int bits, AtomicFile& file,
                         ConversionResult& result) {
    std::vector<unsigned char> bytes;
    std::uint64_t dataSize = 0;
    const std::string problem = EachShapedBlock(
        stream, shaping, [&](const float* samples, std::size_t count, std::int64_t) {
            // Bytes per sample are bits / 8. The size is checked before each block is written, so
            // a block that would go over the limit never reaches the file.
            dataSize += static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(bits / 8);
            if (dataSize > MaxVoiceDataSize)
                return input + ": the converted sound would need more than " +
                       std::to_string(MaxVoiceDataSize) + " bytes; a voice must stay below " +
                       std::to_string(MaxVoiceDataSize + 1);
            Quantize(samples, static_cast<long>(count), bits, bytes);
            if (!file.Write(bytes.data(), bytes.size()))
                return UnableToWriteMessage(file.TargetPath());
            result.FramesWritten += static_cast<std::int64_t>(count);
            return std::string();
        });
    if (!problem.empty())
        return problem;
    // Recorded only after the whole pass succeeded; the final header is built from it.
    result.DataSize = static_cast<std::uint32_t>(dataSize);
    return {};
}

} // namespace

// 8 bits allow only the rate of index 0. For 16 bits, the index FindRateIndex gives is kept,
// except that 0, the 8-bit entry, becomes 1; every other depth gives -1.
int RateIndexFor(std::uint32_t rate, int bits) {
    if (bits == 8)
        return rate == WaveRateTable[0] ? 0 : -1;
    if (bits != 16)
        return -1;
    const int index = FindRateIndex(rate);
    return index == 0 ? 1 : index;
}

// Takes the last table entry, from index 2 on, whose rate does not exceed the source's. When there
// is none, it keeps index 1, or index 0 for an 8-bit source.
int ProposedRateIndex(std::uint32_t sourceRate, int sourceBits) {
    int index = 1; // 8000 Hz 16-bit: the floor for every lower rate
    for (int i = 2; i < static_cast<int>(WaveRateTable.size()); ++i)
        if (WaveRateTable[static_cast<std::size_t>(i)] <= sourceRate)
            index = i;
    return index == 1 && sourceBits == 8 ? 0 : index;
}

ConversionTarget ProposedTarget(const std::string& path) {
    ConversionTarget target;
    SF_INFO info;
    // On failure the target keeps Ok false and carries OpenSource's message.
    const SndFilePointer file = OpenSource(path, info, target.Message);
    if (!file)
        return target;
    target.Ok = true;
    target.SourceRate = static_cast<std::uint32_t>(info.samplerate);
    target.SourceChannels = info.channels;
    target.SourceBits = SubtypeBits(info.format);
    target.SourceFrames = info.frames;
    target.RateIndex = ProposedRateIndex(target.SourceRate, target.SourceBits);
    return target;
}

std::string CheckSoundFixes(const SoundFixes& fixes) {
    // NaN and infinities fail every range.
    auto within = [](double value, double low, double high) {
        return std::isfinite(value) && value >= low && value <= high;
    };
    if (!within(fixes.TargetPeakDbfs, MinTargetPeakDbfs, 0))
        return "the peak to normalise to must lie between " +
               std::to_string(static_cast<int>(MinTargetPeakDbfs)) + " and 0 dBFS";
    if (!within(fixes.TargetLoudnessLufs, MinTargetLoudnessLufs, 0))
        return "the loudness to normalise to must lie between " +
               std::to_string(static_cast<int>(MinTargetLoudnessLufs)) + " and 0 LUFS";
    if (!within(fixes.TrimMarginMs, 0, MaxTrimMarginMs))
        return "the margin kept when trimming must lie between 0 and " +
               std::to_string(static_cast<int>(MaxTrimMarginMs)) + " ms";
    if (!within(fixes.SilenceThresholdDbfs, MinSilenceThresholdDbfs, -1))
        return "the silence threshold must lie between " +
               std::to_string(static_cast<int>(MinSilenceThresholdDbfs)) + " and -1 dBFS";
    return {};
}

ConversionResult ConvertWave(const std::string& input, const std::string& output, int rateIndex,
                             const SoundFixes& fixes) {
    // A bit depth of 0 marks an index outside the table.
    const int bits = RateIndexBits(rateIndex);
    if (bits == 0)
        return Failure("Rate index " + std::to_string(rateIndex) + " does not exist; the indexes " +
                       "run from 0 to " + std::to_string(WaveRateTable.size() - 1));
    if (std::string problem = CheckSoundFixes(fixes); !problem.empty())
        return Failure("Cannot convert " + input + ": " + problem);
    if (SameFile(input, output))
        return Failure(output + ": the converted wave would replace the original; choose another " +
                       "file");
    std::string message;
    SF_INFO info;
    // The source is opened only to give its plain message up front. The temporary handle closes at
    // once, and each pass reopens the file.
    if (!OpenSource(input, info, message))
        return Failure(message);

    const std::uint32_t rate = WaveRateTable[static_cast<std::size_t>(rateIndex)];
    ConvertedStream stream(input, rate);
    ConversionResult result;
    result.RateIndex = rateIndex;
    SoundShaping shaping;
    // All measuring passes finish before the output file is opened, so a failing source leaves no
    // file behind.
    if (std::string problem = PlanFixes(stream, rate, fixes, shaping, result); !problem.empty())
        return Failure(std::move(problem));

    AtomicFile file(output);
    // The header goes first with a data size of 0 and is written again once the size is known.
    if (!file.Open() || !file.Write(CanonicalWaveHeader(rate, bits, 0)))
        return Failure(UnableToWriteMessage(output));
    if (std::string problem = WriteSamples(input, stream, shaping, bits, file, result);
        !problem.empty())
        return Failure(std::move(problem));
    // A RIFF chunk must have even length. Odd data, such as an odd count of 8-bit samples, gets
    // one zero byte that DataSize does not count.
    const unsigned char pad = 0;
    if ((result.DataSize & 1U) != 0 && !file.Write(&pad, 1))
        return Failure(UnableToWriteMessage(output));
    // Rewinds to rewrite the header with the real data size. Only then is the file committed, so
    // any failure before this returns without committing.
    if (std::fseek(file.Handle(), 0, SEEK_SET) != 0 ||
        !file.Write(CanonicalWaveHeader(rate, bits, result.DataSize)) || !file.Commit())
        return Failure(UnableToWriteMessage(output));
    result.Ok = true;
    return result;
}

} // namespace orlamo

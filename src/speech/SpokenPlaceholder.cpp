/*
 * Speaks a text with espeak-ng and returns the wave bytes of a placeholder at one of the module's
 * rates. The library is started once per process and used only under SpeechLock. Its samples
 * arrive through KeepSamples into a vector passed as user data. When the speech's own rate at 16
 * bits already matches the target, the samples are used directly. Otherwise they go with a header
 * into one scratch file, ConvertWave writes a second, and its data chunk is read back before
 * PlaceholderWaveBytes wraps it with the text.
 */
#include "speech/SpokenPlaceholder.h"

#include "convert/WaveConvert.h"
#include "formats/AtomicFile.h"
#include "formats/PlaceholderMark.h"
#include "formats/TemporaryFiles.h"
#include "formats/WaveHeader.h"
#include "formats/WaveInspector.h"
#include "formats/WholeFile.h"
#include "model/TextCodec.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

// The library keeps one voice and one callback for the whole process: one speaker at a time.
std::mutex SpeechLock;

std::string StatusText(espeak_ng_STATUS status) {
    // Zero-filled, so the result is a terminated string even if the library writes nothing.
    char buffer[512] = {};
    espeak_ng_GetStatusCodeMessage(status, buffer, sizeof buffer);
    return buffer;
}

// Starts the library once; empty on success, else why it could not start (kept for later calls).
const std::string& StartSpeech() {
    // A function-local static is initialised once and thread-safely. A failed start is kept and
    // reported by every later call, never retried.
    static const std::string problem = [] {
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        espeak_ng_STATUS status = espeak_ng_Initialize(&context);
        espeak_ng_ClearErrorContext(&context);
        // The error context is cleared before the status is judged, so it is released on both
        // paths.
        if (status != ENS_OK)
            return "espeak-ng cannot start: " + StatusText(status) +
                   " (is the package espeak-ng-data installed?)";
        // Synchronous mode: every sample reaches the callback before Synthesize returns, so the
        // buffer is complete afterwards.
        status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
        if (status != ENS_OK)
            return "espeak-ng cannot start: " + StatusText(status);
        return std::string();
    }();
    return problem;
}

// The synthesis callback: appends each block of samples to the buffer the call was given.
int KeepSamples(short* samples, int count, espeak_EVENT* events) {
    // Calls without samples or events add nothing; returning 0 lets synthesis go on.
    if (samples && count > 0 && events) {
        // user_data is the last argument given to espeak_ng_Synthesize, the address of the
        // caller's sample vector.
        auto* buffer = static_cast<std::vector<short>*>(events->user_data);
        buffer->insert(buffer->end(), samples, samples + count);
    }
    return 0;
}

// A file in the system's temporary folder that an interrupt or the end of its scope removes.
class ScratchFile {
public:
    ScratchFile() {
        static std::atomic<unsigned> counter{0};
        std::error_code error;
        // The clock and a counter keep the names of processes speaking at once apart.
        const auto stamp = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        // The steady clock, a per-process counter and the object's address keep names apart within
        // and across processes.
        Path = (fs::temp_directory_path(error) /
                ("orlamo-speech-" + std::to_string(stamp) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".wav"))
                   .string();
        // Registered so the interrupt handling of TemporaryFileRegistration can remove the file as
        // well.
        Registration.Hold(Path);
    }
    ~ScratchFile() {
        std::error_code ignored;
        // Removal errors are ignored, also when the file was never written.
        fs::remove(Path, ignored);
    }
    // Not copyable, so exactly one object removes a given path.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& PathName() const { return Path; }

private:
    std::string Path;
    TemporaryFileRegistration Registration;
};

SpokenWave Failure(std::string message) {
    SpokenWave wave;
    wave.Message = std::move(message);
    return wave;
}

std::string SampleBytes(const std::vector<short>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (const short sample : samples) {
        // Little-endian, two bytes per sample: -2 is 0xFFFE, giving bytes 0xFE then 0xFF.
        const auto value = static_cast<std::uint16_t>(sample);
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>(value >> 8);
    }
    return bytes;
}

} // namespace

SpokenWave SpeakPlaceholder(const std::string& text, const std::string& voice, int rateIndex) {
    // A zero bit count marks an index the module does not take; the later lookup in WaveRateTable
    // relies on this check.
    if (RateIndexBits(rateIndex) == 0)
        return Failure("rate index " + std::to_string(rateIndex) + " is not one the module takes");
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
        return Failure("there is no text to speak");
    // The text is handed to the library as UTF-8, so it must be valid UTF-8.
    if (!text::IsValidUtf8(text))
        return Failure("the text to speak is not valid UTF-8");

    std::vector<short> samples;
    int speechRate = 0;
    {
        // The lock covers starting the library, choosing the voice, setting the callback and
        // speaking, and is released before any conversion.
        const std::lock_guard<std::mutex> hold(SpeechLock);
        if (const std::string& problem = StartSpeech(); !problem.empty())
            return Failure(problem);
        // An empty voice name fails without asking the library.
        if (voice.empty() || espeak_ng_SetVoiceByName(voice.c_str()) != ENS_OK)
            return Failure("espeak-ng has no voice \"" + voice +
                           "\" (espeak-ng --voices lists them)");
        // The rate is read after the voice is set, as the rate of this speech.
        speechRate = espeak_ng_GetSampleRate();
        espeak_SetSynthCallback(KeepSamples);
        const espeak_ng_STATUS status =
            espeak_ng_Synthesize(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                 espeakCHARS_UTF8, nullptr, &samples);
        // The callback is cleared again before a failed status returns.
        espeak_SetSynthCallback(nullptr);
        if (status != ENS_OK)
            return Failure("espeak-ng could not speak the text: " + StatusText(status));
    }
    if (samples.empty())
        return Failure("espeak-ng made no sound for \"" + text + "\"");
    if (speechRate <= 0)
        return Failure("espeak-ng gave no sample rate");

    const auto rate = WaveRateTable[static_cast<std::size_t>(rateIndex)];
    const int bits = RateIndexBits(rateIndex);
    const std::string spoken = SampleBytes(samples);
    std::string converted;
    // Example: speech at 22050 Hz and a target of 22050 Hz at 16 bits is used as it is; an 8-bit
    // target or any other rate goes through conversion.
    if (static_cast<std::uint32_t>(speechRate) == rate && bits == 16) {
        converted = spoken;
    } else {
        // The conversion on import reads and writes files: the speech goes through two
        // scratch files, as a recording would go through the wave folder.
        const ScratchFile source;
        const ScratchFile target;
        // The header describes the speech as the library gave it: its own rate, 16 bits, and the
        // data length.
        const std::string wave = CanonicalWaveHeader(static_cast<std::uint32_t>(speechRate), 16,
                                                     static_cast<std::uint32_t>(spoken.size())) +
                                 spoken;
        if (std::string problem = WriteFileAtomically(source.PathName(), wave); !problem.empty())
            return Failure(problem);
        const ConversionResult result =
            ConvertWave(source.PathName(), target.PathName(), rateIndex);
        if (!result.Ok)
            return Failure(result.Message);
        const WholeFile read = ReadWholeFile(target.PathName());
        const WaveInspection inspection = InspectWaveFile(target.PathName());
        // The read-back must be accepted and at exactly the requested rate index.
        if (!read.Ok() || !inspection.Accepted() || inspection.RateIndex != rateIndex)
            return Failure("the converted speech cannot be read back from " + target.PathName());
        // Only the data chunk is kept; the header is rebuilt below.
        converted = read.Bytes.substr(inspection.DataStart, inspection.DataSize);
    }

    SpokenWave wave;
    wave.Ok = true;
    wave.RateIndex = rateIndex;
    wave.Bytes = PlaceholderWaveBytes(rate, bits, converted, text);
    return wave;
}

} // namespace orlamo

// Sound analysis speed: a playlist of 245 one-second prompts measured whole (loudness, peaks,
// clipping, silence), the target being under a second; and the envelope of a ten-minute wave,
// computed from the file (cold, the file in the system's cache) and served again from the
// envelope cache (warm), the target for the latter being under 50 ms.

#include "convert/PlayListAudio.h"
#include "convert/WaveAnalysis.h"
#include "convert/WaveEnvelope.h"
#include "formats/WaveInspector.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace orlamo;

std::string Le16(std::uint16_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::uint32_t value) {
    return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) +
           Le16(static_cast<std::uint16_t>(value >> 16));
}

// A mono wave of `seconds`: a little silence, then a tone whose pitch and level follow `seed`,
// with some noise, as a spoken prompt fills its length; 8-bit at 8 kHz, else 16-bit.
std::string Prompt(std::uint32_t rate, int bits, double seconds, unsigned seed) {
    std::minstd_rand noise(seed + 1);
    std::uniform_real_distribution<double> hiss(-0.01, 0.01);
    const auto frames = static_cast<std::size_t>(seconds * rate);
    const double hz = 200 + 37 * (seed % 11);
    const double level = 0.1 + 0.05 * (seed % 7);
    std::string data;
    data.reserve(frames * static_cast<std::size_t>(bits / 8));
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double sound = t < 0.08 ? 0 : level * std::sin(2 * std::numbers::pi * hz * t);
        const double sample = sound + hiss(noise);
        if (bits == 8)
            data += static_cast<char>(std::lround(128 + 127 * sample));
        else
            data += Le16(
                static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(32767 * sample))));
    }
    const auto blockAlign = static_cast<std::uint16_t>(bits / 8);
    const std::string fmt = Le16(1) + Le16(1) + Le32(rate) + Le32(rate * blockAlign) +
                            Le16(blockAlign) + Le16(static_cast<std::uint16_t>(bits));
    const std::string chunks = "fmt " + Le32(16) + fmt + "data" +
                               Le32(static_cast<std::uint32_t>(data.size())) + data +
                               (data.size() % 2 == 1 ? std::string(1, '\0') : std::string());
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

class Folder {
public:
    Folder() {
        std::random_device entropy;
        Root = fs::temp_directory_path() / ("orlamo-audio-bench-" + std::to_string(entropy()));
        fs::create_directories(Root);
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string Write(const std::string& name, const std::string& bytes) const {
        const fs::path path = Root / name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
        return path.string();
    }

private:
    fs::path Root;
};

const Folder& Scratch() {
    static const Folder folder;
    return folder;
}

// 245 one-second prompts across the accepted formats (16 kHz the most common), placed in a
// playlist as the editor places them.
const PlayList& Prompts() {
    static const PlayList list = [] {
        PlayList prompts("bench");
        const std::uint32_t rates[] = {16000, 16000, 8000, 22050, 11025, 16000, 8000};
        for (int slot = 1; slot <= PlayListSlots; ++slot) {
            const std::uint32_t rate = rates[slot % 7];
            const int bits = slot % 7 == 6 ? 8 : 16;
            const std::string path =
                Scratch().Write("p" + std::to_string(slot) + ".wav",
                                Prompt(rate, bits, 1.0, static_cast<unsigned>(slot)));
            const WaveInspection inspection = InspectWaveFile(path);
            WAVE_DPTR& record = prompts.Slot(slot);
            record.FileName = "p" + std::to_string(slot) + ".wav";
            record.FullPath = path;
            record.DataSize = inspection.DataSize;
            record.PlayTime = inspection.PlayTime;
            record.FormatCode = WaveFormatCode(inspection.RateIndex);
        }
        return prompts;
    }();
    return list;
}

void BM_Analyse245Prompts(benchmark::State& state) {
    const PlayList& list = Prompts();
    for (auto _ : state)
        for (int slot = 1; slot <= PlayListSlots; ++slot)
            benchmark::DoNotOptimize(AnalyseWave(list.Slot(slot).FullPath));
}
BENCHMARK(BM_Analyse245Prompts)->Unit(benchmark::kMillisecond)->MinTime(2);

// The whole of check's sound part: each slot checked as the compiler would, then measured, and
// the findings made.
void BM_CheckPlayListAudio245(benchmark::State& state) {
    const PlayList& list = Prompts();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckPlayListAudio(list));
}
BENCHMARK(BM_CheckPlayListAudio245)->Unit(benchmark::kMillisecond)->MinTime(2);

const std::string& TenMinutes(std::uint32_t rate) {
    static std::string at16k;
    static std::string at48k;
    std::string& path = rate == 16000 ? at16k : at48k;
    if (path.empty())
        path = Scratch().Write("ten-minutes-" + std::to_string(rate) + ".wav",
                               Prompt(rate, 16, 600, rate));
    return path;
}

void BM_EnvelopeTenMinutesCold(benchmark::State& state) {
    const std::string& path = TenMinutes(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeWaveEnvelope(path));
}
BENCHMARK(BM_EnvelopeTenMinutesCold)->Arg(16000)->Arg(48000)->Unit(benchmark::kMillisecond);

// What a view pays to draw the wave again: the cache's answer and the columns for 1000 pixels.
void BM_EnvelopeTenMinutesWarm(benchmark::State& state) {
    const std::string& path = TenMinutes(static_cast<std::uint32_t>(state.range(0)));
    WaveEnvelopeCache cache;
    cache.Get(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.Get(path)->Reduced(1000));
}
BENCHMARK(BM_EnvelopeTenMinutesWarm)->Arg(16000)->Arg(48000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#include "convert/WaveEnvelope.h"
#include "support/SoundFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

namespace {

// The samples as the envelope sees them: 16-bit values over 32768.
std::vector<float> AsRead(const std::vector<double>& samples) {
    std::vector<float> read;
    const std::string bytes = Pcm16(samples);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(
            static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
        read.push_back(static_cast<float>(value) / 32768.0F);
    }
    return read;
}

} // namespace

// 0.3 s of silence, a tone with a clipped stretch, a 0.2 s pause, a short tone, a pause too
// short to mark, the tone again and 0.25 s of silence: each column holds the lowest and highest
// sample of its frames, and the regions fall where they were made.
TEST(WaveEnvelope, ColumnsAndRegions) {
    TempDir dir;
    const std::uint32_t rate = 8000;
    std::vector<double> clippedTone = Sine(rate, 0.2, 100, 1.5);
    const std::vector<double> samples =
        Joined({Silence(rate, 0.3), Sine(rate, 0.2, 440, 0.5), clippedTone, Silence(rate, 0.2),
                Sine(rate, 0.1, 440, 0.5), Silence(rate, 0.05), Sine(rate, 0.1, 440, 0.5),
                Silence(rate, 0.25)});
    WriteBytes(dir / "w.wav", Wave16(rate, samples));
    const std::vector<float> read = AsRead(samples);

    EnvelopeSettings settings;
    settings.Columns = 100;
    const WaveEnvelope envelope = ComputeWaveEnvelope(dir / "w.wav", settings);
    ASSERT_TRUE(envelope.Ok) << envelope.Message;
    ASSERT_EQ(envelope.FramesPerColumn, 112); // 11200 frames over 100 columns
    ASSERT_EQ(envelope.Columns.size(), 100u);
    for (std::size_t c = 0; c < envelope.Columns.size(); ++c) {
        const auto first = read.begin() + static_cast<long>(c * 112);
        const auto last = read.begin() + static_cast<long>(std::min(read.size(), (c + 1) * 112));
        EXPECT_EQ(envelope.Columns[c].Min, *std::min_element(first, last)) << c;
        EXPECT_EQ(envelope.Columns[c].Max, *std::max_element(first, last)) << c;
    }

    // Silence: leading up to 0.3 s, the pause at 0.7 s, trailing from 1.05 s; the 50 ms pause is
    // below the 100 ms a region needs. The sine's zero crossings leave short silent runs that
    // the region must swallow (they are closer than a column), so the bounds are loose by a
    // few samples at the pause.
    ASSERT_EQ(envelope.Silent.size(), 3u);
    EXPECT_EQ(envelope.Silent[0], (FrameRange{0, 2401})); // the tone's first sample is 0
    EXPECT_NEAR(static_cast<double>(envelope.Silent[1].Start), 5600, 3);
    EXPECT_NEAR(static_cast<double>(envelope.Silent[1].End), 7200, 3);
    EXPECT_NEAR(static_cast<double>(envelope.Silent[2].Start), 9200, 3);
    EXPECT_EQ(envelope.Silent[2].End, 11200);

    // The clipped half cycles lie closer together than a column: one region over the stretch.
    ASSERT_EQ(envelope.Clipped.size(), 1u);
    EXPECT_GE(envelope.Clipped[0].Start, 4000);
    EXPECT_LE(envelope.Clipped[0].End, 5600);
    EXPECT_GT(envelope.Clipped[0].End - envelope.Clipped[0].Start, 1400);
    EXPECT_GT(envelope.Levels.ClippedRuns, 30);
    EXPECT_EQ(envelope.Levels.Frames, 11200);
    EXPECT_NEAR(envelope.Levels.LeadingSilenceMs(), 300, 0.2);

    // Squeezed for a narrower view: each column the extremes of those it covers.
    const std::vector<EnvelopeColumn> narrow = envelope.Reduced(7);
    ASSERT_EQ(narrow.size(), 7u);
    for (std::size_t k = 0; k < narrow.size(); ++k) {
        const std::size_t first = k * 100 / 7;
        const std::size_t last = (k + 1) * 100 / 7;
        float low = 1;
        float high = -1;
        for (std::size_t c = first; c < last; ++c) {
            low = std::min(low, envelope.Columns[c].Min);
            high = std::max(high, envelope.Columns[c].Max);
        }
        EXPECT_EQ(narrow[k], (EnvelopeColumn{low, high})) << k;
    }
    EXPECT_EQ(envelope.Reduced(100), envelope.Columns);
    EXPECT_EQ(envelope.Reduced(500), envelope.Columns);
}

TEST(WaveEnvelope, ShortAndUnreadableWaves) {
    TempDir dir;
    WriteBytes(dir / "tiny.wav", Wave16(16000, {0.5, -0.25, 0.0}));
    const WaveEnvelope tiny = ComputeWaveEnvelope(dir / "tiny.wav");
    ASSERT_TRUE(tiny.Ok);
    EXPECT_EQ(tiny.FramesPerColumn, 1);
    EXPECT_EQ(tiny.Columns, (std::vector<EnvelopeColumn>{{0.5F, 0.5F}, {-0.25F, -0.25F}, {0, 0}}));
    EXPECT_EQ(tiny.Silent, (std::vector<FrameRange>{{2, 3}}));

    WriteBytes(dir / "empty.wav", Riff(Chunk("fmt ", FmtBody(1, 8000, 8)) + Chunk("data", "")));
    const WaveEnvelope empty = ComputeWaveEnvelope(dir / "empty.wav");
    ASSERT_TRUE(empty.Ok);
    EXPECT_TRUE(empty.Columns.empty());
    EXPECT_TRUE(empty.Reduced(10).empty());

    const WaveEnvelope missing = ComputeWaveEnvelope(dir / "none.wav");
    EXPECT_FALSE(missing.Ok);
    EXPECT_EQ(missing.Message, dir / "none.wav" + ": no such file");
}

// The cache answers from memory while the file keeps its size and time, reads again when either
// changes, keeps nothing it could not read, and holds at most its capacity.
TEST(WaveEnvelope, CacheKeyedByPathSizeAndTime) {
    TempDir dir;
    const std::string path = dir / "a.wav";
    WriteBytes(path, Wave16(8000, Sine(8000, 0.5, 440, 0.5)));
    WaveEnvelopeCache cache(2);

    const auto first = cache.Get(path);
    ASSERT_TRUE(first->Ok);
    EXPECT_EQ(cache.Get(path), first); // the very same envelope

    // Same size, other samples, another modification time: computed afresh.
    const auto time = fs::last_write_time(path);
    WriteBytes(path, Wave16(8000, Sine(8000, 0.5, 440, 0.25)));
    fs::last_write_time(path, time + std::chrono::seconds(2));
    const auto second = cache.Get(path);
    EXPECT_NE(second, first);
    EXPECT_NEAR(second->Levels.SamplePeak, 0.25, 1e-4);
    EXPECT_EQ(cache.Size(), 1u); // the older envelope of the file is dropped

    // Same time, another size: computed afresh too.
    WriteBytes(path, Wave16(8000, Sine(8000, 0.75, 440, 0.5)));
    fs::last_write_time(path, time + std::chrono::seconds(2));
    EXPECT_EQ(cache.Get(path)->Levels.Frames, 6000);

    // Other settings are another entry; a failure is not kept.
    EnvelopeSettings coarse;
    coarse.Columns = 10;
    EXPECT_EQ(cache.Get(path, coarse)->Columns.size(), 10u);
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_FALSE(cache.Get(dir / "none.wav")->Ok);
    EXPECT_EQ(cache.Size(), 2u);

    // Beyond the capacity the least recently used goes.
    WriteBytes(dir / "b.wav", Wave16(8000, Sine(8000, 0.1, 440, 0.5)));
    const auto kept = cache.Get(path, coarse);
    cache.Get(dir / "b.wav");
    EXPECT_EQ(cache.Size(), 2u);
    EXPECT_EQ(cache.Get(path, coarse), kept);
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
}

// A stream that does not know its length (a FLAC file written to a pipe) announces the largest
// count there is: the columns start a frame wide and widen as the frames come, staying within
// twice the columns asked for.
TEST(WaveEnvelope, StreamOfUnknownLength) {
    if (!HaveTool("sox"))
        GTEST_SKIP() << "sox is not installed";
    TempDir dir;
    const std::string path = dir / "piped.flac";
    const std::string command = "sox -D -r 8000 -n -b 16 -t raw - synth 3 sine 440 gain -6 | "
                                "sox -t raw -r 8000 -e signed -b 16 -c 1 - -t flac - | cat > '" +
                                path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EnvelopeSettings settings;
    settings.Columns = 100;
    const WaveEnvelope envelope = ComputeWaveEnvelope(path, settings);
    ASSERT_TRUE(envelope.Ok) << envelope.Message;
    EXPECT_EQ(envelope.Levels.Frames, 24000);
    EXPECT_EQ(envelope.FramesPerColumn, 128); // doubled from 1 until 24000 frames fit
    EXPECT_EQ(envelope.Columns.size(), 188u); // 24000 / 128, rounded up
    const auto loudest = std::max_element(
        envelope.Columns.begin(), envelope.Columns.end(),
        [](const EnvelopeColumn& a, const EnvelopeColumn& b) { return a.Max < b.Max; });
    EXPECT_NEAR(loudest->Max, 0.5, 0.01);
}

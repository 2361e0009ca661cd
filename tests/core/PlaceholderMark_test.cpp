/*
 * Builds wave files byte by byte with the test helpers. It checks that a placeholder wave inspects
 * like a plain wave of its format. It also checks that PlaceholderText and PlaceholderTextOfBytes
 * return the words only from an INFO list whose ISFT is "Orlamo" and whose ICMT starts with
 * "placeholder: ", and give nullopt for anything else, malformed or unreadable.
 */
#include "formats/PlaceholderMark.h"
#include "formats/WaveInspector.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {

// An INFO list holding the given sub-chunks.
std::string InfoList(std::initializer_list<std::pair<const char*, std::string>> values) {
    // Each value gets its NUL ending before Chunk wraps it, and the list body starts with the INFO
    // type.
    std::string body = "INFO";
    for (const auto& [id, value] : values)
        body += Chunk(id, value + std::string(1, '\0'));
    return Chunk("LIST", body);
}

TEST(PlaceholderMark, MarkedWavesInspectAsPlainWavesOfTheirFormat) {
    struct Case {
        std::uint32_t Rate;
        int Bits;
        std::uint32_t Samples; // bytes; odd sizes get their pad byte
        int RateIndex;
    };
    const Case cases[] = {
        {8000, 8, 101, 0}, {8000, 16, 200, 1}, {16000, 16, 3000, 4}, {48000, 16, 4, 9}};
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Rate);
        const std::string samples = PatternBytes(c.Samples);
        const std::string wave = PlaceholderWaveBytes(c.Rate, c.Bits, samples, "Mind the step");
        WriteBytes(dir / "p.wav", wave);
        const WaveInspection inspection = InspectWaveFile(dir / "p.wav");
        ASSERT_TRUE(inspection.Accepted()) << inspection.Message;
        EXPECT_EQ(inspection.RateIndex, c.RateIndex);
        EXPECT_EQ(inspection.DataSize, c.Samples);
        // DataStart must point at the samples unchanged, so the mark does not disturb the data
        // chunk.
        EXPECT_EQ(wave.substr(inspection.DataStart, c.Samples), samples);
        // The RIFF size covers every chunk and the pad byte.
        EXPECT_EQ(wave.size() % 2, 0u);
        // At offset 4, the RIFF size equals the file size less the 8 bytes of the id and the size
        // field.
        EXPECT_EQ(wave.substr(4, 4), Le32(static_cast<std::uint32_t>(wave.size() - 8)));
        EXPECT_EQ(PlaceholderText(dir / "p.wav"), std::optional<std::string>("Mind the step"));
        EXPECT_EQ(PlaceholderTextOfBytes(wave), std::optional<std::string>("Mind the step"));
    }
}

TEST(PlaceholderMark, OnlyOrlamosOwnMarkCounts) {
    const std::string fmt = Chunk("fmt ", FmtBody(1, 16000, 16));
    const std::string data = Chunk("data", PatternBytes(40));
    struct Case {
        const char* What;
        std::string Wave;
        std::optional<std::string> Text;
    };
    // The mark is found after the data too, and empty words give an empty string rather than
    // nullopt. A list or sub-chunk whose size runs past its container is refused, as is a RIFX
    // header or no bytes at all.
    const Case cases[] = {
        {"plain wave", SimpleWave(16000, 16, 40), std::nullopt},
        {"mark after the data",
         Riff(fmt + data + InfoList({{"ISFT", "Orlamo"}, {"ICMT", "placeholder: Late"}})), "Late"},
        {"empty words",
         Riff(fmt + InfoList({{"ISFT", "Orlamo"}, {"ICMT", "placeholder: "}}) + data), ""},
        {"another program's comment",
         Riff(fmt + InfoList({{"ISFT", "Lavf59"}, {"ICMT", "placeholder: Late"}}) + data),
         std::nullopt},
        {"a comment without the prefix",
         Riff(fmt + InfoList({{"ISFT", "Orlamo"}, {"ICMT", "recorded in studio B"}}) + data),
         std::nullopt},
        {"no comment", Riff(fmt + InfoList({{"ISFT", "Orlamo"}}) + data), std::nullopt},
        {"not an INFO list", Riff(fmt + Chunk("LIST", "adtlISFT\7\0\0\0Orlamo\0\0") + data),
         std::nullopt},
        {"a list cut short", Riff(fmt).substr(0, 12) + fmt + "LIST" + Le32(4000) + "INFOISFT",
         std::nullopt},
        {"a sub-chunk longer than its list",
         Riff(fmt + Chunk("LIST", "INFOISFT" + Le32(900) + "Orlamo") + data), std::nullopt},
        {"not RIFF", "RIFX" + Riff(fmt + data).substr(4), std::nullopt},
        {"nothing", "", std::nullopt},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(PlaceholderTextOfBytes(c.Wave), c.Text);
        WriteBytes(dir / "w.wav", c.Wave);
        EXPECT_EQ(PlaceholderText(dir / "w.wav"), c.Text);
    }
    EXPECT_EQ(PlaceholderText(dir / "missing.wav"), std::nullopt);
    // A path that names a folder gives nullopt, just like a missing file.
    EXPECT_EQ(PlaceholderText(dir.Path().string()), std::nullopt); // a folder
}

TEST(PlaceholderMark, AHugeListIsNotReadIntoMemory) {
    // A list that declares 3 GiB: passed over by its size, never read.
    const std::string wave =
        Riff(Chunk("fmt ", FmtBody(1, 8000, 8))) + "LIST" + Le32(0xC0000000u) + "INFO";
    // Only the form that reads bytes is used here, so the declared size can be far beyond the
    // bytes actually given.
    EXPECT_EQ(PlaceholderTextOfBytes(wave), std::nullopt);
}

} // namespace

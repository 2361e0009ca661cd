/*
 * Checks the little-endian byte helpers and the canonical wave header against hand-written bytes
 * and the test builder. Values are read from and appended to strings in both widths. For each
 * entry of the rate table, a header is built, followed by pattern samples and a pad byte, then
 * compared with SimpleWave and inspected back to its rate index and data size.
 */
#include "formats/LittleEndian.h"
#include "formats/WaveHeader.h"
#include "formats/WaveInspector.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace orlamo;
using namespace orlamo::test;

namespace {

// Reinterprets the string's storage as unsigned bytes so the readers see 0x80 to 0xFF as positive;
// the pointer is valid only while the string lives.
const unsigned char* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

} // namespace

// Bytes with the top bit set catch a sign-extended char; the order catches swapped halves.
TEST(LittleEndian, ReadsAndWritesBothWidths) {
    const struct {
        std::string bytes;
        std::uint32_t value;
    } cases32[] = {
        {std::string("\x78\x56\x34\x12", 4), 0x12345678u},
        {std::string("\xFF\xFF\xFF\xFF", 4), 0xFFFFFFFFu},
        {std::string("\x80\x00\x00\x00", 4), 0x00000080u},
        {std::string("\x00\x00\x00\x80", 4), 0x80000000u},
        {std::string("\x00\x00\x00\x00", 4), 0u},
    };
    for (const auto& c : cases32) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ReadLe32(Bytes(c.bytes)), c.value);
        // The leading "x" shows AppendLe32 appends after existing content: 0x12345678 gives "x"
        // then 78 56 34 12.
        std::string out = "x";
        AppendLe32(out, c.value);
        EXPECT_EQ(out, "x" + c.bytes);
    }
    const struct {
        std::string bytes;
        std::uint16_t value;
    } cases16[] = {
        {std::string("\x34\x12", 2), 0x1234},
        {std::string("\xFF\x80", 2), 0x80FF},
        {std::string("\x80\xFF", 2), 0xFF80},
    };
    for (const auto& c : cases16) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ReadLe16(Bytes(c.bytes)), c.value);
        std::string out;
        AppendLe16(out, c.value);
        EXPECT_EQ(out, c.bytes);
    }
}

// The header, the samples and the pad byte of an odd data chunk make the same file the test
// builder makes chunk by chunk, at every rate the module plays.
TEST(WaveHeader, MatchesAWaveBuiltChunkByChunk) {
    for (int index = 0; index < static_cast<int>(WaveRateTable.size()); ++index) {
        const std::uint32_t rate = WaveRateTable[static_cast<std::size_t>(index)];
        // The bit depth comes from the rate index, so each table entry tests one rate-and-depth
        // pair.
        const auto bits = static_cast<std::uint16_t>(RateIndexBits(index));
        for (const std::uint32_t size : {0u, 1u, 1000u, 1001u}) {
            SCOPED_TRACE("index " + std::to_string(index) + ", " + std::to_string(size) + " bytes");
            const std::string header = CanonicalWaveHeader(rate, bits, size);
            ASSERT_EQ(header.size(), CanonicalWaveHeaderSize);
            // An odd data chunk gets one zero pad byte: size 1001 is followed by a zero, while 0
            // and 1000 are not.
            const std::string wave =
                header + PatternBytes(size) + (size % 2 != 0 ? std::string(1, '\0') : "");
            EXPECT_EQ(wave, SimpleWave(rate, bits, size));
            // Inspecting the built bytes must recover the same table index and a data size that
            // leaves out the pad byte.
            const WaveInspection inspection = InspectWaveBytes(Bytes(wave), wave.size());
            EXPECT_EQ(inspection.RateIndex, index);
            EXPECT_EQ(inspection.DataSize, size);
        }
    }
}

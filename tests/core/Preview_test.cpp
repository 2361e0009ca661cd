/*
 * Tests PreviewSlot against the work file compiler. Waves are placed into slots with PlaceWave,
 * the list is compiled with CompileWorkFile and checked with CheckWorkFile, and each compiled
 * slot's preview must give the same rate index, rate and bit depth, and bytes equal to that slot's
 * data region in the compiled image. The second test gives every refusal, from a missing wave to a
 * slot number out of range, its exact message and checks that no bytes come with it.
 */
#include "analysis/SlotPreview.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "support/ExtrasFixtures.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orlamo;
using namespace orlamo::test;
namespace fs = std::filesystem;

TEST(Preview, BytesAreTheWorkFilesSlotData) {
    TempDir dir;
    PlayList list("p");
    PlaceWave(list, 1, dir, "a.wav", 8000, 8, 1601);
    PlaceWave(list, 3, dir, "b.wav", 8000, 16, 320);
    PlaceWave(list, 4, dir, "c.wav", 22050, 16, 4410);
    // Slot 9's wave has no sound data, yet it still counts among the five compiled slots: 1, 3, 4,
    // 9 and 12.
    PlaceWave(list, 9, dir, "d.wav", 48000, 16, 0);
    // Chunks before and after the data, a fmt chunk with an extension: only the data count.
    const std::string fancy =
        Riff(Chunk("LIST", "abc") + Chunk("fmt ", FmtBody(1, 44100, 16) + Le16(0)) +
             Chunk("data", PatternBytes(882, 5)) + Chunk("cue ", "xyzw"));
    WriteBytes(dir / "e.wav", fancy);
    PlaceWave(list, 12, dir, "e.wav", 44100, 16, 882);
    // Written again after PlaceWave so that the file both the compiler and the preview read is the
    // chunked one, holding the 882 data bytes the slot records.
    WriteBytes(dir / "e.wav", fancy);

    const std::string work = dir / "p.wrk";
    ASSERT_TRUE(CompileWorkFile(work, list.AllSlots()).Ok);
    const std::string image = ReadBytes(work);
    const WorkFileReport report = CheckWorkFile(work);
    ASSERT_EQ(report.Slots.size(), 5u);
    for (const WorkFileSlot& slot : report.Slots) {
        const SlotPreview preview = PreviewSlot(list, slot.Slot);
        ASSERT_TRUE(preview.Ok) << preview.Message;
        EXPECT_EQ(preview.RateIndex, slot.RateIndex) << slot.Slot;
        // The preview's sample rate is the WaveRateTable entry at its rate index.
        EXPECT_EQ(preview.SampleRate, WaveRateTable[static_cast<std::size_t>(slot.RateIndex)]);
        EXPECT_EQ(preview.Bits, slot.RateIndex == 0 ? 8 : 16);
        // The preview bytes must equal the compiled image from the slot's offset for its data
        // size.
        EXPECT_EQ(std::string(preview.Bytes.begin(), preview.Bytes.end()),
                  image.substr(slot.Offset, slot.DataSize))
            << slot.Slot;
    }
    // Only the data chunk's 882 bytes count; the LIST, the fmt extension and the cue chunk add
    // nothing.
    EXPECT_EQ(PreviewSlot(list, 12).Bytes.size(), 882u);
}

TEST(Preview, RefusesWhatTheCompilerWouldRefuse) {
    TempDir dir;
    PlayList list("p");
    PlaceWave(list, 1, dir, "gone.wav", 8000, 8, 100);
    fs::remove(dir / "gone.wav");
    PlaceWave(list, 2, dir, "grown.wav", 8000, 8, 100);
    // The file now holds 150 data bytes while the slot still records 100, so the preview asks for
    // a reload.
    WriteBytes(dir / "grown.wav", SimpleWave(8000, 8, 150));
    PlaceWave(list, 3, dir, "big.wav", 8000, 8, 2);
    // A sparse file announcing one byte more than a preview holds.
    const std::uint32_t big = PreviewByteLimit + 1;
    WriteBytes(dir / "big.wav", "RIFF" + Le32(36 + big) + "WAVE" +
                                    Chunk("fmt ", FmtBody(1, 8000, 8)) + "data" + Le32(big));
    // 44 bytes of headers (12 for RIFF, 24 for fmt, 8 for the data header) plus the announced
    // data; resize_file fills the rest without writing it.
    fs::resize_file(dir / "big.wav", 44 + std::uint64_t{big});
    // The recorded size matches the file, so the byte limit is the only reason left for refusing
    // slot 3.
    list.Slot(3).DataSize = big;

    const struct {
        int Slot;
        std::string Message;
    } cases[] = {
        {1, "Slot 1 (" + (dir / "gone.wav") + "): the wave file is missing"},
        {2, "Slot 2 (" + (dir / "grown.wav") +
                "): the wave file now holds 150 bytes of sound data, the playlist records 100; "
                "reload the playlist"},
        {3, "Slot 3 (" + (dir / "big.wav") +
                "): 67,108,865 bytes of sound data are too many to preview (at most 67,108,864)"},
        {4, "Slot 4 is empty"},
        {0, "There is no slot 0; slots run from 1 to 245"},
        {246, "There is no slot 246; slots run from 1 to 245"},
    };
    for (const auto& c : cases) {
        const SlotPreview preview = PreviewSlot(list, c.Slot);
        EXPECT_FALSE(preview.Ok) << c.Slot;
        EXPECT_EQ(preview.Message, c.Message);
        // A refused preview carries no bytes.
        EXPECT_TRUE(preview.Bytes.empty());
    }
}

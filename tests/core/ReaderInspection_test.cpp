// The readers inspect every wave of a file together once it is parsed; the records and the last
// inspected wave must come out as if each wave had been inspected where the reader met it.

#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace orlamo;
using namespace orlamo::test;

namespace {

struct Measured {
    std::uint32_t Size;
    const char* Time;
    std::uint32_t Code;
};

void ExpectMeasured(const WAVE_DPTR& voice, const Measured& expected) {
    SCOPED_TRACE(voice.FullPath);
    EXPECT_EQ(voice.DataSize, expected.Size);
    EXPECT_EQ(voice.PlayTime, expected.Time);
    EXPECT_EQ(voice.FormatCode, expected.Code);
}

TEST(ReaderInspection, ArchiveRecordsAndLastWaveFollowFileOrder) {
    TempDir dir;
    const std::string w = dir.Path().string() + "/";
    WriteBytes(w + "fire.wav", SimpleWave(8000, 8, 123456));
    WriteBytes(w + "open.wav", SimpleWave(44100, 16, 88200));
    WriteBytes(w + "stereo.wav", SimpleWave(44100, 16, 4000, 2));
    // Bin A: a voice whose group names its wave twice (the second counts), then an incomplete
    // group whose accepted wave is measured but belongs to no voice. Bin B: a missing wave,
    // which must not take the dropped group's measures.
    WriteBytes(w + "lib.arh", "[Class]\nArchiveName=Lib\n1.Name=A\n2.Name=B\n"
                              "[~A]\n1.FileName=open.wav\n1.Filepath=" +
                                  w +
                                  "\n"
                                  "1.FileName=stereo.wav\n1.Filepath=" +
                                  w +
                                  "\n"
                                  "2.FileName=fire.wav\n2.Filepath=" +
                                  w +
                                  "\n"
                                  "[~B]\n1.FileName=gone.wav\n1.Filepath=" +
                                  w +
                                  "\n"
                                  "1.VoiceName=Gone\n1.Descripition=\n"
                                  "2.FileName=open.wav\n2.Filepath=" +
                                  w +
                                  "\n"
                                  "2.VoiceName=Open\n2.Descripition=\n");
    const ArchiveLoadResult result = LoadArchive(w + "lib.arh");
    ASSERT_TRUE(result.Loaded());
    ASSERT_EQ(result.Archive.BinAt(0).Voices.size(), 1U);
    ASSERT_EQ(result.Archive.BinAt(1).Voices.size(), 2U);
    ExpectMeasured(result.Archive.BinAt(0).Voices[0], {0, "", 0});
    ExpectMeasured(result.Archive.BinAt(1).Voices[0], {0, "", 0});
    ExpectMeasured(result.Archive.BinAt(1).Voices[1], {88200, "1.00", 0x80000000U});
    ASSERT_TRUE(result.LastInspected);
    EXPECT_EQ(result.LastInspected->LastWaveSize, 88200U);

    // Without the last voice, the last wave accepted is that of the dropped group.
    WriteBytes(w + "short.arh", "[Class]\nArchiveName=Lib\n1.Name=A\n"
                                "[~A]\n1.FileName=open.wav\n1.Filepath=" +
                                    w +
                                    "\n"
                                    "1.VoiceName=Open\n1.Descripition=\n"
                                    "2.FileName=fire.wav\n2.Filepath=" +
                                    w + "\n");
    const ArchiveLoadResult shorter = LoadArchive(w + "short.arh");
    ASSERT_TRUE(shorter.LastInspected);
    EXPECT_EQ(shorter.LastInspected->LastWaveSize, 123456U);
    EXPECT_EQ(shorter.LastInspected->LastWaveTime, "15.43");
    EXPECT_EQ(shorter.LastInspected->LastWaveFormat, 0U);
}

TEST(ReaderInspection, PlayListSlotEmptiedInItsGroupKeepsNoMeasures) {
    TempDir dir;
    const std::string w = dir.Path().string() + "/";
    WriteBytes(w + "fire.wav", SimpleWave(8000, 8, 123456));
    WriteBytes(w + "open.wav", SimpleWave(44100, 16, 88200));
    // Slot 1 names a wave, then an empty file name: an empty slot, though its wave was measured.
    WriteBytes(w + "list.pla", "[~list]\n1.FileName=fire.wav\n1.Filepath=" + w +
                                   "\n"
                                   "1.FileName=\n1.Descripition=\n"
                                   "2.FileName=open.wav\n2.Filepath=" +
                                   w +
                                   "\n"
                                   "2.VoiceName=Open\n2.Descripition=\n"
                                   "3.FileName=fire.wav\n3.Filepath=" +
                                   w + "\n");
    const PlayListReadResult result = ReadPlayListFile(w + "list.pla");
    ASSERT_TRUE(result.FileFound);
    const PlayList& list = result.List;
    EXPECT_TRUE(IsEmptySlot(list.Slot(1)));
    ExpectMeasured(list.Slot(1), {0, "", 0});
    ExpectMeasured(list.Slot(2), {88200, "1.00", 0x80000000U});
    EXPECT_TRUE(IsEmptySlot(list.Slot(3)));
    EXPECT_EQ(list.TotalSize(), 88200);
    ASSERT_TRUE(result.LastInspected);
    EXPECT_EQ(result.LastInspected->LastWaveSize, 123456U);
}

} // namespace

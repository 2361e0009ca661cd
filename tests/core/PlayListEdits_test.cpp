// The slot work of Move Wave To and Add To PlayList.

#include "model/PlayListEdits.h"

#include <gtest/gtest.h>

using namespace orlamo;

TEST(PlayListEdits, MoveWaveToRun) {
    struct Case {
        std::vector<int> selected;
        int target;
        std::vector<int> moving;
    };
    const Case cases[] = {
        {{3, 7}, 10, {3, 7}}, {{2, 5}, 5, {2, 5}}, // slot 5 is the target of the first move only
        {{5}, 5, {}},         {{1, 4, 8}, 3, {1}}, {{}, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveWaveToRun(c.selected, c.target), c.moving);
}

TEST(PlayListEdits, RunFits) {
    EXPECT_TRUE(RunFits(243, 3));
    EXPECT_FALSE(RunFits(244, 3));
    EXPECT_TRUE(RunFits(245, 1));
    EXPECT_TRUE(RunFits(245, 0));
    EXPECT_FALSE(RunFits(0, 1));
}

TEST(PlayListEdits, PlaceVoiceAndFindItsSource) {
    Library library;
    library.SetArchiveNode("Station");
    WAVE_DPTR voice;
    voice.FileName = "a.wav";
    voice.VoiceName = "A";
    voice.Descripition = "first";
    voice.FullPath = "/w/a.wav";
    voice.DataSize = 1234;
    voice.PlayTime = "0.03";
    voice.FormatCode = 0x40000000;
    voice.DataOffset = 99; // of the bin voice: not carried
    library.AddBin("Doors", {voice});
    PlayList list;
    list.Slot(9).DataOffset = 7;
    PlaceVoice(list, 9, voice, 0, 0);

    WAVE_DPTR expected = voice;
    expected.DataOffset = 7;
    expected.InPlayList = 1;
    expected.SourceBin = 0;
    expected.SourceIndex = 0;
    expected.SlotNumber = 9;
    EXPECT_EQ(list.Slot(9), expected);
    EXPECT_EQ(SourceVoice(library, list.Slot(9)), &library.BinAt(0).Voices[0]);
    // Positions that lead nowhere after a bin or voice went.
    list.Slot(9).SourceIndex = 1;
    EXPECT_EQ(SourceVoice(library, list.Slot(9)), nullptr);
    list.Slot(9).SourceBin = 3;
    EXPECT_EQ(SourceVoice(library, list.Slot(9)), nullptr);
}

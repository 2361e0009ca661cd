// What the list views show of the model: the record behind a row, the in-playlist markers and a
// bin's size total.

#include "model/BinRows.h"

#include <gtest/gtest.h>

using namespace orlamo;

namespace {
WAVE_DPTR Voice(const std::string& path, std::uint32_t size) {
    WAVE_DPTR voice;
    voice.FileName = path.substr(path.rfind('/') + 1);
    voice.FullPath = path;
    voice.DataSize = size;
    return voice;
}
} // namespace

TEST(BinRows, RecordBehindRow) {
    Library library;
    library.SetArchiveNode("Station");
    library.AddBin("Doors", {Voice("/w/a.wav", 1), Voice("/w/b.wav", 2)});
    PlayList list;
    list.Slot(245).FileName = "last.wav";
    struct Case {
        int bin;
        int row;
        const WAVE_DPTR* expected;
    };
    const Case cases[] = {
        {0, 1, &library.BinAt(0).Voices[1]},
        {0, 2, nullptr}, // past the bin's end
        {1, 0, nullptr}, // no such bin
        {0, -1, nullptr},
        {-1, 244, &list.Slot(245)},
        {-1, 245, nullptr}, // past the last slot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bin) + "/" + std::to_string(c.row));
        EXPECT_EQ(RecordBehindRow(library, &list, c.bin, c.row), c.expected);
    }
    EXPECT_EQ(RecordBehindRow(library, nullptr, -1, 0), nullptr);
}

// A voice is marked when some slot has exactly its full path: case counts, a voice without a
// path matches an empty slot, unmatched voices keep their mark, and without a playlist every
// mark goes.
TEST(BinRows, MarkersFollowFullPaths) {
    std::vector<WAVE_DPTR> voices{Voice("/w/a.wav", 1), Voice("/w/B.wav", 2), Voice("/w/c.wav", 3),
                                  Voice("", 0)};
    voices[2].InPlayList = 1;
    PlayList list;
    list.Slot(1) = Voice("/w/a.wav", 1);
    list.Slot(2) = Voice("/w/b.wav", 2);
    EXPECT_EQ(MarkVoicesInPlayList(voices, &list), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(voices[0].InPlayList, 1);
    EXPECT_EQ(voices[1].InPlayList, 0);
    EXPECT_EQ(voices[2].InPlayList, 1);
    EXPECT_EQ(MarkVoicesInPlayList(voices, nullptr), std::vector<bool>(4, false));
    for (const WAVE_DPTR& voice : voices)
        EXPECT_EQ(voice.InPlayList, 0);
}

TEST(BinRows, KilobytesRoundEachVoiceDown) {
    const Bin bin{"Doors",
                  {Voice("/w/a", 1500), Voice("/w/b", 1500), Voice("/w/c", 1500),
                   Voice("/w/d", 999), Voice("/w/e", 0)}};
    EXPECT_EQ(BinKilobytes(bin), 3);
}

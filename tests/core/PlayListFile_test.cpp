/*
 * Tests reading and writing playlist files. Helpers build CRLF text out of four-entry slot groups,
 * write it into a temporary folder and read it back through ReadPlayListFile, then check the
 * 245-slot list, the warnings and the wave measures. Round-trip tests compare the output of
 * PlayListText and WritePlayListFile byte for byte with the input. Other tests show that a group's
 * position, not its number prefix, decides its slot, that the list name comes from the file path,
 * that relative folders resolve against the playlist's folder, and that failed or refused writes
 * leave the folder and any previous file as they were.
 */
#include "formats/PlayListFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace orlamo;
namespace fs = std::filesystem;

namespace {
// Puts CRLF after every line, the last one too, because the round-trip test expects exactly this
// text back from PlayListText.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

// Gives one slot's four entries in the fixed order FileName, Filepath, VoiceName, Descripition;
// with every default it describes an empty slot. The number prefix only labels the lines:
// GroupsCountByPositionOnly reads a group labelled 9 as slot 1.
std::vector<std::string> Group(int slot, const std::string& file = {},
                               const std::string& folder = {}, const std::string& name = {},
                               const std::string& description = {}) {
    const std::string n = std::to_string(slot);
    return {n + ".FileName=" + file, n + ".Filepath=" + folder, n + ".VoiceName=" + name,
            n + ".Descripition=" + description};
}

void Append(std::vector<std::string>& lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
}

// The playlist Door: slots 1 and 3 hold voices, the other 243 are empty.
std::string DoorExample() {
    // The playlist's name sits in a section header of the form "[~Name]".
    std::vector<std::string> lines{"[~Door]"};
    Append(lines, Group(1, "open.wav", "C:\\Voices\\wave\\", "Door open", "Front door"));
    Append(lines, Group(2));
    Append(lines, Group(3, "close.wav", "C:\\Voices\\wave\\", "Door closed"));
    // Groups 4 through PlayListSlots make the file describe all 245 slots, so the round trip
    // matches only if the writer also writes every empty slot.
    for (int slot = 4; slot <= PlayListSlots; ++slot)
        Append(lines, Group(slot));
    return Lines(lines);
}

// Writes the text under the given name in dir and reads it back; the file name chosen here, not
// the section header, decides the list name.
PlayListReadResult ReadText(const test::TempDir& dir, const std::string& text,
                            const std::string& name = "Door.pla") {
    test::WriteBytes(dir / name, text);
    return ReadPlayListFile(dir / name);
}

// FullPath is folder and file joined as they stand, so callers pass a folder that ends in a
// separator; sizes, times and format codes stay unset.
WAVE_DPTR Occupied(const std::string& folder, const std::string& file, const std::string& name,
                   const std::string& description = {}) {
    WAVE_DPTR slot;
    slot.FileName = file;
    slot.FullPath = folder + file;
    slot.VoiceName = name;
    slot.Descripition = description;
    return slot;
}

// Sorted so that two snapshots compare equal whatever order directory_iteration yields; used to
// detect temporary files left behind.
std::vector<std::string> FolderListing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Checks three things: the list holds exactly PlayListSlots entries, slot n carries SlotNumber n,
// and only the listed slots are occupied.
void ExpectEmptySlotsExcept(const PlayList& list, std::initializer_list<int> occupied) {
    ASSERT_EQ(list.AllSlots().size(), static_cast<std::size_t>(PlayListSlots));
    for (int n = 1; n <= PlayListSlots; ++n) {
        const bool expected = std::find(occupied.begin(), occupied.end(), n) != occupied.end();
        EXPECT_EQ(!IsEmptySlot(list.Slot(n)), expected) << "slot " << n;
        EXPECT_EQ(list.Slot(n).SlotNumber, n);
    }
}
} // namespace

TEST(PlayListFile, ExampleReadsAndWritesBackByteForByte) {
    test::TempDir dir;
    const std::string example = DoorExample();
    const auto result = ReadText(dir, example);
    EXPECT_TRUE(result.FileFound);
    EXPECT_FALSE(result.ReadFailed);
    EXPECT_TRUE(result.Warnings.empty());
    const PlayList& list = result.List;
    EXPECT_EQ(list.Name, "Door");
    ExpectEmptySlotsExcept(list, {1, 3});
    EXPECT_EQ(list.Slot(1).FullPath, "C:\\Voices\\wave\\open.wav");
    EXPECT_EQ(list.Slot(1).VoiceName, "Door open");
    EXPECT_EQ(list.Slot(1).Descripition, "Front door");
    EXPECT_EQ(list.Slot(3).FullPath, "C:\\Voices\\wave\\close.wav");
    EXPECT_EQ(list.Slot(3).Descripition, "");
    // Their waves are not on this machine: no sizes, and nothing inspected.
    EXPECT_EQ(list.Slot(1).DataSize, 0u);
    EXPECT_EQ(list.Slot(1).PlayTime, "");
    // No wave could be inspected, so LastInspected stays unset.
    EXPECT_FALSE(result.LastInspected);

    // The text rebuilt from the read list must equal the input exactly, CRLF endings and all 245
    // groups included.
    EXPECT_EQ(PlayListText(list.Name, list.AllSlots()), example);
    const std::string copy = dir / "Copy.pla";
    ASSERT_TRUE(WritePlayListFile(copy, list.Name, list.AllSlots()).Ok);
    EXPECT_EQ(test::ReadBytes(copy), example);
}

TEST(PlayListFile, WrittenSlotsReadBackWithTheirWaves) {
    test::TempDir dir;
    // The trailing "/" lets Occupied join folder and file into a usable path.
    const std::string wave = (dir.Path() / "wave").string() + "/";
    test::WriteBytes(wave + "open.wav", test::SimpleWave(44100, 16, 88200));
    test::WriteBytes(wave + "close.wav", test::SimpleWave(8000, 8, 123456));
    test::WriteBytes(wave + "stereo.wav", test::SimpleWave(44100, 16, 4000, 2));

    PlayList list("Door");
    // The leading blank of " Front door" must be gone after the read, as checked below.
    list.Slot(1) = Occupied(wave, "open.wav", "Door open", " Front door");
    list.Slot(3) = Occupied(wave, "close.wav", "Door closed", "a=b");
    // The stereo wave gets no measures and gone.wav does not exist, yet both slots stay occupied
    // after the round trip.
    list.Slot(4) = Occupied(wave, "stereo.wav", "Refused");
    list.Slot(5) = Occupied(wave, "gone.wav", "Missing");
    // Slot 245 is the last occupied slot, so its wave is the one LastInspected reports.
    list.Slot(245) = Occupied(wave, "open.wav", "Last slot");
    const std::string path = dir / "Door.front.pla";
    ASSERT_TRUE(WritePlayListFile(path, list.Name, list.AllSlots()).Ok);

    const auto result = ReadPlayListFile(path);
    const PlayList& read = result.List;
    EXPECT_EQ(read.Name, "Door");
    ExpectEmptySlotsExcept(read, {1, 3, 4, 5, 245});
    // Worked times: 88200 data bytes at 44100 Hz, 16-bit mono, last 88200 / (44100 * 2) = 1.00 s;
    // 123456 bytes at 8000 Hz, 8-bit, last 15.432 s, shown as "15.43".
    struct Expected {
        int slot;
        std::uint32_t size;
        const char* time;
        std::uint32_t code;
    } expected[] = {
        {1, 88200, "1.00", 0x80000000u},   {3, 123456, "15.43", 0u}, {4, 0, "", 0u}, {5, 0, "", 0u},
        {245, 88200, "1.00", 0x80000000u},
    };
    for (const auto& e : expected) {
        const WAVE_DPTR& slot = read.Slot(e.slot);
        EXPECT_EQ(slot.FileName, list.Slot(e.slot).FileName);
        EXPECT_EQ(slot.FullPath, list.Slot(e.slot).FullPath);
        EXPECT_EQ(slot.VoiceName, list.Slot(e.slot).VoiceName);
        EXPECT_EQ(slot.DataSize, e.size) << "slot " << e.slot;
        EXPECT_EQ(slot.PlayTime, e.time) << "slot " << e.slot;
        EXPECT_EQ(slot.FormatCode, e.code) << "slot " << e.slot;
        // A file read on its own links no slot to a library: InPlayList stays 0 and SourceBin
        // stays -1.
        EXPECT_EQ(slot.InPlayList, 0);
        EXPECT_EQ(slot.SourceBin, -1);
    }
    // Blanks around a value are not part of it; an "=" inside it is.
    EXPECT_EQ(read.Slot(1).Descripition, "Front door");
    EXPECT_EQ(read.Slot(3).Descripition, "a=b");
    // Five slots are occupied, but TotalSize adds only measured sizes: 88200 + 123456 + 88200,
    // with the refused and the missing wave each adding 0.
    EXPECT_EQ(read.UsedSlotCount(), 5);
    EXPECT_EQ(read.TotalSize(), 88200 + 123456 + 88200);
    // The last wave measured is that of slot 245, so its size and format code show here.
    ASSERT_TRUE(result.LastInspected);
    EXPECT_EQ(result.LastInspected->LastWaveSize, 88200u);
    EXPECT_EQ(result.LastInspected->LastWaveFormat, 0x80000000u);
}

TEST(PlayListFile, AlwaysGivesExactly245Slots) {
    test::TempDir dir;
    std::vector<std::string> few{"[~Few]"};
    Append(few, Group(1, "a.wav", "/w/", "A"));
    Append(few, Group(2));
    Append(few, Group(3, "c.wav", "/w/", "C"));

    std::vector<std::string> many{"[~Many]"};
    // Of the 250 groups, only slot 245 lies within range and is occupied; the groups past 245 give
    // the one warning this case expects.
    for (int slot = 1; slot <= 250; ++slot)
        Append(many, slot == 245 || slot == 250 ? Group(slot, "x.wav", "/w/", "X") : Group(slot));

    struct Case {
        const char* what;
        std::optional<std::string> text; // nullopt: no file at all
        bool found;
        std::vector<int> occupied;
        std::size_t warnings;
    } cases[] = {
        {"three groups", Lines(few), true, {1, 3}, 0},
        {"250 groups", Lines(many), true, {245}, 1},
        {"an empty file", std::string(), true, {}, 0},
        {"a section without entries", std::string("[~Nothing]\r\n"), true, {}, 0},
        {"no file", std::nullopt, false, {}, 0},
    };
    for (const auto& c : cases) {
        const std::string path = dir / "List.pla";
        // Removes the previous case's file so that the "no file" case really finds none; removing
        // a missing path just returns false.
        fs::remove(path);
        if (c.text)
            test::WriteBytes(path, *c.text);
        const auto result = ReadPlayListFile(path);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(result.FileFound, c.found);
        EXPECT_FALSE(result.ReadFailed);
        // Even without a file, the name "List" comes from the path.
        EXPECT_EQ(result.List.Name, "List");
        ASSERT_EQ(result.List.AllSlots().size(), static_cast<std::size_t>(PlayListSlots));
        std::vector<int> occupied;
        for (int n = 1; n <= PlayListSlots; ++n) {
            EXPECT_EQ(result.List.Slot(n).SlotNumber, n);
            if (!IsEmptySlot(result.List.Slot(n)))
                occupied.push_back(n);
        }
        EXPECT_EQ(occupied, c.occupied);
        EXPECT_EQ(result.Warnings.size(), c.warnings);
    }
}

TEST(PlayListFile, GroupsCountByPositionOnly) {
    test::TempDir dir;
    std::vector<std::string> lines{"[~Whatever]"};
    // This group, labelled 9, is the first in the file and so fills slot 1.
    Append(lines, Group(9, "one.wav", "/w/", "One"));
    // Blank lines are no entries and do not shift the groups after them.
    lines.push_back("");
    lines.push_back("   ");
    Append(lines, Group(1, "two.wav", "/w/", "Two"));
    // A lower-case key is no "FileName": the seventh group's slot reads as empty...
    Append(lines,
           {"7.filename=lower.wav", "7.Filepath=/w/", "7.VoiceName=Lower", "7.Descripition=x"});
    // ...and a line without "=" is still an entry of its group.
    Append(lines, {"4.FileName=four.wav", "4.Filepath=/w/", "4.VoiceName", "4.Descripition=Four"});
    // A folder without its closing separator is joined as it stands.
    Append(lines, Group(5, "five.wav", "C:\\Voices\\wave", "Five"));
    // A FileName value carrying a folder keeps only its file name.
    Append(lines, Group(6, "sub\\six.wav", "/w/", "Six"));
    // A short trailing group is no slot.
    lines.push_back("7.FileName=short.wav");
    // These two lines form a group of only two entries; it fills no slot and is the single warning
    // checked at the end.
    lines.push_back("7.Filepath=/w/");
    // The name "Door.front.pla" yields the list name "Door", not "Whatever" from the header.
    const auto result = ReadText(dir, Lines(lines), "Door.front.pla");
    const PlayList& list = result.List;
    EXPECT_EQ(list.Name, "Door");
    ExpectEmptySlotsExcept(list, {1, 2, 4, 5, 6});
    EXPECT_EQ(list.Slot(1).FullPath, "/w/one.wav");
    EXPECT_EQ(list.Slot(2).FullPath, "/w/two.wav");
    EXPECT_EQ(list.Slot(3).VoiceName, "");
    EXPECT_EQ(list.Slot(4).FullPath, "/w/four.wav");
    EXPECT_EQ(list.Slot(4).VoiceName, "");
    EXPECT_EQ(list.Slot(4).Descripition, "Four");
    // The folder and the file name are joined with no separator added: "C:\\Voices\\wave" +
    // "five.wav".
    EXPECT_EQ(list.Slot(5).FullPath, "C:\\Voices\\wavefive.wav");
    EXPECT_EQ(list.Slot(6).FileName, "six.wav");
    EXPECT_EQ(list.Slot(6).FullPath, "/w/six.wav");
    ASSERT_EQ(result.Warnings.size(), 1u);
}

// A name ends at the first dot after the last separator or drive colon; a path with no dot keeps
// its whole last part, and "/lists/.pla" gives an empty name.
TEST(PlayListFile, NameComesFromTheFileName) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {
        {"C:\\lists\\Door.pla", "Door"},
        {"/lists/Door.front.pla", "Door"},
        {"my.door.pla", "my"},
        {"/lists/Plain", "Plain"},
        {"/lists/.pla", ""},
        {"C:Door.pla", "Door"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayListNameFromPath(c.path), c.name) << c.path;

    // The first section's name is not used.
    test::TempDir dir;
    std::vector<std::string> lines{"[~Entrance]"};
    Append(lines, Group(1, "a.wav", "/w/", "A"));
    EXPECT_EQ(ReadText(dir, Lines(lines), "Door.front.pla").List.Name, "Door");
}

TEST(PlayListFile, RelativeFoldersAreTakenFromThePlayListFolder) {
    test::TempDir dir;
    const std::string home = (dir.Path() / "lists").string() + "/";
    test::WriteBytes(home + "wave/open.wav", test::SimpleWave(16000, 16, 3200));
    std::vector<std::string> lines{"[~Door]"};
    Append(lines, Group(1, "open.wav", "wave/", "Relative"));
    Append(lines, Group(2, "open.wav", "/elsewhere/", "Absolute"));
    const auto result = ReadText(dir, Lines(lines), "lists/Door.pla");
    // "wave/" resolves against the folder that holds the playlist; 3200 bytes at 16000 Hz, 16-bit,
    // last 3200 / 32000 = 0.10 s.
    EXPECT_EQ(result.List.Slot(1).FullPath, home + "wave/open.wav");
    EXPECT_EQ(result.List.Slot(1).DataSize, 3200u);
    EXPECT_EQ(result.List.Slot(1).PlayTime, "0.10");
    EXPECT_EQ(result.List.Slot(2).FullPath, "/elsewhere/open.wav");
}

TEST(PlayListFile, UnreadableFileIsReported) {
    test::TempDir dir;
    // A folder named like a playlist exists but cannot be read as a file: it counts as found, the
    // read fails, and the list still has 245 empty slots.
    fs::create_directory(dir / "Folder.pla");
    const auto result = ReadPlayListFile(dir / "Folder.pla");
    EXPECT_TRUE(result.FileFound);
    EXPECT_TRUE(result.ReadFailed);
    EXPECT_EQ(result.Message, "Unable to read " + (dir / "Folder.pla"));
    EXPECT_EQ(result.List.UsedSlotCount(), 0);
    EXPECT_EQ(result.List.AllSlots().size(), static_cast<std::size_t>(PlayListSlots));
}

TEST(PlayListFile, FailedOrRefusedWriteKeepsThePreviousFile) {
    test::TempDir dir;
    PlayList list("Door");
    list.Slot(1) = Occupied("/w/", "open.wav", "Door open");
    const std::string previous = DoorExample();

    // A name longer than a file name may be; a folder in the way of the rename.
    const std::string longPath = dir / (std::string(300, 'n') + ".pla");
    // The file inside makes "Taken.pla" a non-empty folder, so the written playlist cannot take
    // that name.
    test::WriteBytes(dir.Path() / "Taken.pla" / "inside", "x");
    // Three ways for a write to fail: a file name too long, a folder in the way, and a parent
    // folder that does not exist.
    for (const std::string& path : {longPath, dir / "Taken.pla", dir / "missing/Door.pla"}) {
        // A snapshot before each write; an equal listing afterwards shows that no temporary file
        // stayed behind.
        const auto listing = FolderListing(dir.Path());
        const auto result = WritePlayListFile(path, list.Name, list.AllSlots());
        EXPECT_FALSE(result.Ok) << path;
        EXPECT_EQ(result.Message, "Unable to write to " + path);
        EXPECT_EQ(FolderListing(dir.Path()), listing) << "a temporary file was left behind";
    }

    // A text the file cannot carry: nothing is written.
    const std::string path = dir / "Door.pla";
    // The earlier content goes in first so that the refused writes below can be shown to leave it
    // byte for byte.
    test::WriteBytes(path, previous);
    // A voice name holding a line break cannot be stored as one entry line, so the whole write is
    // refused and the message names slot 2.
    list.Slot(2) = Occupied("/w/", "close.wav", "Two\nlines");
    const auto refused = WritePlayListFile(path, list.Name, list.AllSlots());
    EXPECT_FALSE(refused.Ok);
    EXPECT_NE(refused.Message.find("Slot 2"), std::string::npos) << refused.Message;
    // A list name holding CRLF is refused too, even with every slot empty.
    EXPECT_FALSE(WritePlayListFile(path, "Two\r\nlines", PlayList().AllSlots()).Ok);
    EXPECT_EQ(test::ReadBytes(path), previous);
}

TEST(PlayListFile, ShippedExampleFindsEveryWaveBesideIt) {
    // ORLAMO_EXAMPLES names the folder of the shipped examples; each occupied slot must find its
    // wave there and get a data size above zero.
    const auto result = ReadPlayListFile(std::string(ORLAMO_EXAMPLES) + "/station.pla");
    EXPECT_TRUE(result.FileFound);
    EXPECT_TRUE(result.Warnings.empty());
    EXPECT_EQ(result.List.Name, "station");
    EXPECT_GT(result.List.UsedSlotCount(), 0);
    for (const auto& slot : result.List.AllSlots())
        if (!IsEmptySlot(slot)) {
            EXPECT_GT(slot.DataSize, 0u) << slot.FullPath;
        }
}

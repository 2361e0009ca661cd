// Reads a work file's header and table back and checks that they agree with each other and with
// the file's length. Only the header and table are read: the sound data is never loaded.

#include "formats/LittleEndian.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "model/PlayList.h"
#include "platform/Platform.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace orlamo {

namespace {

constexpr std::size_t HeaderSize = 12;
constexpr std::size_t EntrySize = 8;

// The magic as printable text: bytes outside visible ASCII are shown as \xNN.
std::string PrintableMagic(const unsigned char* p) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        // A backslash is escaped too, so every backslash shown begins an \xNN escape; bytes 'O',
        // 'R', 0x01, 'N' show as OR\x01N.
        if (p[i] >= 0x20 && p[i] < 0x7F && p[i] != '\\') {
            text += static_cast<char>(p[i]);
        } else {
            text += "\\x";
            text += digits[p[i] >> 4];
            text += digits[p[i] & 0xF];
        }
    }
    return text;
}

// Checks the header and as much of the table as `head` holds against a file of `fileSize` bytes.
WorkFileReport CheckHead(const unsigned char* head, std::size_t headSize, std::uint64_t fileSize) {
    // Each check below appends a message instead of returning, so one report lists every
    // disagreement; Consistent is set from an empty list only.
    WorkFileReport report;
    report.Readable = true;
    report.FileSize = fileSize;
    auto problem = [&report](std::string text) { report.Problems.push_back(std::move(text)); };

    // Readable stays true: bytes were read but hold no whole header, so the fields stay zero and
    // there is one problem.
    if (headSize < HeaderSize) {
        problem("The file has " + std::to_string(fileSize) +
                " bytes, fewer than the 12 bytes of the header");
        return report;
    }
    report.Magic = PrintableMagic(head);
    report.Constant = ReadLe16(head + 4);
    report.Entries = ReadLe16(head + 6);
    report.TotalSize = ReadLe32(head + 8);

    if (report.Magic != "ORMN")
        problem("The magic is \"" + report.Magic + "\" instead of \"ORMN\"");
    if (report.Constant != WorkFileConstant)
        problem("The constant is " + std::to_string(report.Constant) + " instead of " +
                std::to_string(WorkFileConstant));
    if (report.Entries > PlayListSlots)
        problem("The table has " + std::to_string(report.Entries) + " entries; a playlist has " +
                std::to_string(PlayListSlots) + " slots");

    // Computed in 64 bits from the 16-bit count, at most 12 + 8 * 65535 = 524292, so it cannot
    // wrap.
    const std::uint64_t dataStart = HeaderSize + EntrySize * std::uint64_t{report.Entries};
    if (dataStart > fileSize)
        problem("The table of " + std::to_string(report.Entries) + " entries ends at byte " +
                std::to_string(dataStart) + ", past the end of the file (" +
                std::to_string(fileSize) + " bytes)");

    // Occupied slots must follow each other from the end of the table, in slot order.
    std::uint64_t expectedOffset = dataStart;
    std::uint64_t sizeSum = 0;
    bool lastEntryEmpty = false;
    // Slots are numbered from 1; entry k lies at 12 + 8 * (k - 1), so entry 3 starts at byte 28.
    for (std::size_t k = 1; k <= report.Entries; ++k) {
        const std::size_t at = HeaderSize + EntrySize * (k - 1);
        if (at + EntrySize > headSize)
            break; // the table is cut short; reported above
        const std::uint32_t word = ReadLe32(head + at);
        const std::uint32_t offset = ReadLe32(head + at + 4);
        // An all-zero entry is an empty slot; only the last entry's state survives the loop, which
        // lets the check after it see whether the table ends on an empty slot.
        lastEntryEmpty = word == 0 && offset == 0;
        if (lastEntryEmpty)
            continue;
        WorkFileSlot slot;
        slot.Slot = static_cast<int>(k);
        // The top four bits hold the rate index and the low 28 the size: word 0x20000400 gives
        // index 2 and 1024 bytes.
        slot.RateIndex = static_cast<int>(word >> 28);
        slot.DataSize = word & MaxVoiceDataSize;
        slot.Offset = offset;
        const std::string name = "Slot " + std::to_string(k);
        if (slot.RateIndex >= static_cast<int>(WaveRateTable.size()))
            problem(name + " has rate index " + std::to_string(slot.RateIndex) +
                    "; the rate indexes run from 0 to 9");
        // A wrong offset does not reset the expectation: slot k is always expected at dataStart
        // plus the sizes of the occupied slots before it.
        if (offset != expectedOffset)
            problem(name + " starts at byte " + std::to_string(offset) + " instead of " +
                    std::to_string(expectedOffset));
        expectedOffset += slot.DataSize;
        sizeSum += slot.DataSize;
        report.Slots.push_back(slot);
    }
    if (report.Entries > 0 && lastEntryEmpty)
        problem(
            "Entry " + std::to_string(report.Entries) +
            ", the last of the table, is empty; the table should end at the last occupied slot");
    if (sizeSum != report.TotalSize)
        problem("The slots' data sizes add up to " + std::to_string(sizeSum) +
                " bytes; the header says " + std::to_string(report.TotalSize));
    const std::uint64_t expectedFileSize = dataStart + sizeSum;
    // Skipped when the table itself runs past the end, already reported, so the same fault is not
    // named twice.
    if (dataStart <= fileSize && expectedFileSize != fileSize)
        problem("The file has " + std::to_string(fileSize) + " bytes; its table accounts for " +
                std::to_string(expectedFileSize));

    report.Consistent = report.Problems.empty();
    return report;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

WorkFileReport CheckWorkFileBytes(const unsigned char* data, std::size_t size) {
    return CheckHead(data, size, size);
}

WorkFileReport CheckWorkFile(const std::string& path) {
    WorkFileReport unreadable;
    unreadable.Problems.push_back("Unable to read " + path);

    std::error_code error;
    // Links are followed; a folder, device or missing path gives the report whose Readable stays
    // false.
    if (!std::filesystem::is_regular_file(platform::NativePath(path), error))
        return unreadable;
    const std::uintmax_t fileSize = std::filesystem::file_size(platform::NativePath(path), error);
    if (error)
        return unreadable;
    std::unique_ptr<std::FILE, FileCloser> file(platform::OpenStream(path, "rb"));
    if (!file)
        return unreadable;

    // The header first, then the table it announces (never more than 65535 entries).
    std::vector<unsigned char> head(HeaderSize);
    // got counts the header and table bytes actually read; a file under 12 bytes skips the table
    // read, and CheckHead reports the short header.
    std::size_t got = std::fread(head.data(), 1, HeaderSize, file.get());
    if (got == HeaderSize) {
        // The entry count is taken from the raw header before any check, and its 16 bits cap the
        // table at 524280 bytes.
        const std::size_t tableSize = EntrySize * ReadLe16(head.data() + 6);
        head.resize(HeaderSize + tableSize);
        got += std::fread(head.data() + HeaderSize, 1, tableSize, file.get());
    }
    // A short read at the end of the file is no error here; only a stream error makes the file
    // unreadable.
    if (std::ferror(file.get()))
        return unreadable;
    return CheckHead(head.data(), got, fileSize);
}

} // namespace orlamo

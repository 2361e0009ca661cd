/*
 * Reads and writes playlist files: INI text whose first section holds four entries per slot.
 * Reading parses the text, refuses text with no playlist field, and groups entries by position
 * into slots while queuing each occupied slot's wave path. Once all groups are read,
 * VoiceWaveQueue::Fill is called with the LongWork, and a false result marks the read cancelled.
 * Writing first checks for line breaks, then builds the document with WriteValue and stores it
 * through WriteFileAtomically.
 */
#include "formats/PlayListFile.h"

#include "formats/AtomicFile.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/VoiceWave.h"
#include "formats/WholeFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orlamo {

namespace {
constexpr std::size_t EntriesPerSlot = 4;

// The slots of the first section, one per complete group of four entries, in file order. The
// profile reader hands over entries only, never blank lines, so every entry counts for grouping.
std::vector<WAVE_DPTR> ReadSlots(const IniSection& section, const std::string& listFolder,
                                 PlayListReadResult& result, LongWork* work) {
    std::vector<WAVE_DPTR> slots;
    const auto& entries = section.Entries;
    WAVE_DPTR slot;
    VoiceWaveQueue waves;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Every fourth entry starts a new slot and a new queue record, whatever its key; the keys
        // only select the field. Entries 0-3 make slot 1 and entries 4-7 make slot 2.
        if (i % EntriesPerSlot == 0) {
            slot = WAVE_DPTR{};
            waves.StartRecord();
        }
        const auto suffix = KeyFieldName(entries[i].Key);
        const std::string& value = entries[i].Value;
        if (suffix == "FileName") {
            // Only the name part is kept. Filepath uses slot.FileName as read so far, so within a
            // group the FileName entry must come before Filepath.
            slot.FileName = FileNamePart(value);
        } else if (suffix == "Filepath") {
            slot.FullPath = ResolveFilePath(value, slot.FileName, listFolder);
            // An empty slot has no wave to measure.
            if (!slot.FileName.empty())
                waves.Ask(slot.FullPath);
        } else if (suffix == "VoiceName") {
            slot.VoiceName = value;
        } else if (suffix == "Descripition") {
            slot.Descripition = value;
        }
        if (i % EntriesPerSlot == EntriesPerSlot - 1) {
            // The entry that closes a group sets the number: index 7 closes slot 2.
            slot.SlotNumber = static_cast<std::int32_t>((i + 1) / EntriesPerSlot);
            // An empty slot is replaced by the standard empty slot. Otherwise the queued wave is
            // tied to slots.size(), the index the push_back below fills.
            if (IsEmptySlot(slot))
                slot = MakeEmptySlot(slot.SlotNumber);
            else
                waves.Place(0, slots.size());
            slots.push_back(slot);
        }
    }
    if (const auto rest = entries.size() % EntriesPerSlot; rest != 0)
        result.Warnings.push_back("The file ends inside a slot; its last " + std::to_string(rest) +
                                  " lines were not read.");
    // The extra groups stay in the returned vector; this only adds the warning.
    if (slots.size() > static_cast<std::size_t>(PlayListSlots))
        result.Warnings.push_back("The file holds " + std::to_string(slots.size()) +
                                  " slots; those after slot " + std::to_string(PlayListSlots) +
                                  " were not read.");
    // Fill runs after every push_back, so the slot pointers it receives are not invalidated by
    // later growth of the vector.
    if (!waves.Fill(
            result.LastInspected, [&](std::size_t, std::size_t index) { return &slots[index]; },
            work))
        result.Cancelled = true;
    return slots;
}

std::string LineBreakProblem(std::string_view what) {
    return std::string(what) + " holds a line break, which a playlist file cannot store.";
}

bool IsPlayListField(std::string_view field) {
    return field == "FileName" || field == "Filepath" || field == "VoiceName" ||
           field == "Descripition";
}

// Whether the text holds no playlist: lines that are not blank, none of them an entry of the first
// section with a playlist's field name. Another kind of file (an archive, a work file, text in
// UTF-16) reads so; an empty file or a lone section header does not.
bool HoldsNoPlayList(const IniDocument& document) {
    const auto& sections = document.Sections();
    // Something went unread when non-blank lines stood before the first header or the first
    // section has entries. An empty file or a lone "[x]" has neither, so it reads as an empty
    // playlist.
    const bool unreadText = document.LinesBeforeFirstSection() != 0 ||
                            (!sections.empty() && !sections.front().Entries.empty());
    if (!unreadText)
        return false;
    // Non-blank text with no section header at all is refused.
    return sections.empty() ||
           std::none_of(
               sections.front().Entries.begin(), sections.front().Entries.end(),
               [](const IniEntry& entry) { return IsPlayListField(KeyFieldName(entry.Key)); });
}
} // namespace

std::string PlayListNameFromPath(const std::string& path) {
    const std::string fileName = FileNamePart(path);
    // The name is cut at the first dot: "menu.v2.pla" gives "menu".
    return fileName.substr(0, fileName.find('.'));
}

PlayListReadResult ReadPlayListFile(const std::string& path, LongWork* work) {
    PlayListReadResult result;
    result.List = PlayList(PlayListNameFromPath(path));
    std::error_code error;
    // If exists fails, error is set and the path counts as found, so the read below reports the
    // problem. A path that is simply missing gives an empty playlist with FileFound false.
    const bool exists = std::filesystem::exists(platform::NativePath(path), error);
    if (!exists && !error)
        return result;
    result.FileFound = true;
    const WholeFile text = ReadWholeFile(path);
    if (!text.Ok()) {
        result.ReadFailed = true;
        result.Message = WholeFileProblem(path, text);
        return result;
    }
    // Only the first section is read; its name is not used.
    const IniDocument document = IniDocument::Parse(text.Bytes);
    if (HoldsNoPlayList(document)) {
        result.ReadFailed = true;
        result.Message = path + " is not a playlist file";
        return result;
    }
    if (const std::size_t dropped = document.LinesBeforeFirstSection(); dropped != 0)
        result.Warnings.push_back(DroppedLinesWarning(dropped));
    // An empty file gets here with no sections, and List keeps the slots its constructor gave it.
    if (!document.Sections().empty())
        result.List.SetSlots(
            ReadSlots(document.Sections().front(), FolderPart(path), result, work));
    return result;
}

std::string PlayListStoreProblem(const std::string& name, const std::vector<WAVE_DPTR>& slots) {
    // A line break would split an entry into extra lines; since the reader groups entries by
    // position, every later slot would shift.
    if (HoldsLineBreak(name))
        return LineBreakProblem("The playlist name");
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const auto& slot = slots[k];
        if (HoldsLineBreak(slot.FileName) || HoldsLineBreak(slot.FullPath) ||
            HoldsLineBreak(slot.VoiceName) || HoldsLineBreak(slot.Descripition))
            return LineBreakProblem("Slot " + std::to_string(k + 1));
    }
    return {};
}

std::string PlayListText(const std::string& name, const std::vector<WAVE_DPTR>& slots) {
    IniDocument document;
    // The reader ignores section names, so this name is written only for the file's own sake.
    const std::string section = "~" + name;
    // Writes four values per slot in the order the reader expects. Every key is new, so each
    // WriteValue appends.
    for (std::size_t k = 1; k <= slots.size(); ++k) {
        const auto& slot = slots[k - 1];
        const std::string number = std::to_string(k);
        document.WriteValue(section, number + ".FileName", slot.FileName);
        // StoredFolder stores what precedes the file name, so that folder + FileName gives
        // FullPath back.
        document.WriteValue(section, number + ".Filepath",
                            StoredFolder(slot.FullPath, slot.FileName));
        document.WriteValue(section, number + ".VoiceName", slot.VoiceName);
        document.WriteValue(section, number + ".Descripition", slot.Descripition);
    }
    return document.Serialize();
}

FileWriteResult WritePlayListFile(const std::string& path, const std::string& name,
                                  const std::vector<WAVE_DPTR>& slots) {
    // Checking first leaves the existing file untouched when the playlist cannot be stored.
    if (std::string problem = PlayListStoreProblem(name, slots); !problem.empty())
        return FileWriteResult{false, std::move(problem)};
    if (std::string error = WriteFileAtomically(path, PlayListText(name, slots)); !error.empty())
        return FileWriteResult{false, std::move(error)};
    return FileWriteResult{true, {}};
}

} // namespace orlamo

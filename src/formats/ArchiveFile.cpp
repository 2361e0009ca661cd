/*
 * Reads and writes archive files: INI text with a "Version" section, a "Class" section naming the
 * archive node and its bins, and one "~" section of voices per bin. LoadArchive checks the path,
 * reads the whole file and refuses text that holds no archive. It then fills a Library section by
 * section, queueing each voice's wave path in a VoiceWaveQueue. The queued waves are filled into
 * the voices at the end, where LongWork can cancel the load. SaveArchive refuses a library that
 * would not read back as written, then writes ArchiveText atomically.
 */
#include "formats/ArchiveFile.h"

#include "formats/AtomicFile.h"
#include "formats/IniFile.h"
#include "formats/Paths.h"
#include "formats/VoiceWave.h"
#include "formats/WholeFile.h"
#include "model/Messages.h"
#include "platform/Platform.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace orlamo {

namespace {
// A voice is four consecutive entries. They are grouped by position in the section, not by the
// number in their keys.
constexpr std::size_t EntriesPerVoice = 4;

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The archive node and the bins, in line order. Only the first "ArchiveName" names the node.
void ReadClassSection(const IniSection& section, Library& library) {
    for (const auto& entry : section.Entries) {
        if (entry.Key == "ArchiveName") {
            if (!library.HasArchive())
                library.SetArchiveNode(entry.Value);
        } else if (entry.Key != "TotalClass") {
            library.AddBin(entry.Value);
        }
    }
}

// The voices of one bin, four entries each, grouped by position.
void ReadVoiceSection(const IniSection& section, std::vector<WAVE_DPTR>& voices,
                      const std::string& archiveFolder, ArchiveLoadResult& result,
                      VoiceWaveQueue& waves, std::size_t binIndex) {
    const auto& entries = section.Entries;
    WAVE_DPTR voice;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        // Every fourth entry starts a new voice. The record is opened in the queue first, so the
        // Ask below belongs to it.
        if (j % EntriesPerVoice == 0) {
            voice = WAVE_DPTR{};
            waves.StartRecord();
        }
        const auto field = KeyFieldName(entries[j].Key);
        const std::string& value = entries[j].Value;
        if (field == "FileName") {
            voice.FileName = value;
        } else if (field == "Filepath") {
            // Uses the FileName already read for this voice. If Filepath comes first in the group,
            // the file name is still empty when the path is resolved.
            voice.FullPath = ResolveFilePath(value, voice.FileName, archiveFolder);
            waves.Ask(voice.FullPath);
        } else if (field == "VoiceName") {
            voice.VoiceName = value;
        } else if (field == "Descripition") {
            voice.Descripition = value;
        }
        // On the fourth entry, the voice's place is recorded before push_back, so voices.size() is
        // the index it will take: entries 0-3 give index 0, entries 4-7 give index 1.
        if (j % EntriesPerVoice == EntriesPerVoice - 1) {
            waves.Place(binIndex, voices.size());
            voices.push_back(voice);
        }
    }
    // With 10 entries, two voices are read and the last 2 lines are reported here.
    if (const auto rest = entries.size() % EntriesPerVoice; rest != 0)
        result.Warnings.push_back("Section [" + section.Name + "] ends inside a voice; its last " +
                                  std::to_string(rest) + " lines were not read.");
}

ArchiveLoadResult Refusal(ArchiveLoadResult::Status status, int messageId) {
    ArchiveLoadResult result;
    result.Result = status;
    result.MessageId = messageId;
    // The text comes from the message resource for the id, so a refusal carries both.
    result.Message = ResString(messageId);
    return result;
}

ArchiveLoadResult ReadFailure(std::string message) {
    ArchiveLoadResult result;
    // Carries a text message only; MessageId is left unset.
    result.Result = ArchiveLoadResult::Status::ReadFailed;
    result.Message = std::move(message);
    return result;
}

// The bins by name, so that each voice section finds its bin at once however many bins there are.
// Bins are indexed as the "Class" sections add them: a voice section finds only the bins named
// before it, and of two bins with one name the first.
class BinIndex {
public:
    std::optional<int> Find(const Library& library, std::string_view name) {
        // Catches up only on bins added since the last call, so each lookup indexes the new bins
        // and then makes one hash probe.
        for (; Indexed < library.BinCount(); ++Indexed)
            Positions.try_emplace(library.BinAt(Indexed).Name, Indexed);
        const auto found = Positions.find(name);
        return found == Positions.end() ? std::nullopt : std::optional<int>(found->second);
    }

private:
    // A transparent hash paired with equal_to<> lets find take a string_view without building a
    // std::string.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> Positions;
    // How many bins of the library are already in Positions.
    int Indexed = 0;
};

// Whether the text holds an archive at all: a "Version" or a "Class" section. A file of some
// other kind (a playlist, a work file, text in UTF-16) has neither, and reading it would give an
// empty archive that a save would write over the file.
bool HoldsArchive(const IniDocument& document) {
    for (const auto& section : document.Sections())
        if (section.Name == "Version" || section.Name == "Class")
            return true;
    return false;
}

bool HoldsNothing(const IniDocument& document) {
    // Empty means no sections and no stray lines before the first section.
    return document.Sections().empty() && document.LinesBeforeFirstSection() == 0;
}

// An empty file reads as an archive without bins; a file holding text none of which is an
// archive's is refused.
std::string DocumentProblem(const std::string& path, const IniDocument& document) {
    // An empty file passes. Text with lines or sections but no "Version" or "Class" section is
    // refused.
    if (!HoldsNothing(document) && !HoldsArchive(document))
        return path + " is not an archive file";
    return {};
}

std::string LineBreakProblem(std::string_view what) {
    return std::string(what) + " holds a line break, which an archive file cannot store.";
}
} // namespace

std::string ArchiveFileRefusal(const std::string& path) {
    std::error_code error;
    // Gives no refusal for other extensions, or for a file that does not exist or cannot be
    // checked, since a failed check makes exists false. Only an existing ".arh" file is read and
    // judged.
    if (ExtensionPart(path) != ".arh" ||
        !std::filesystem::exists(platform::NativePath(path), error))
        return {};
    const WholeFile text = ReadWholeFile(path);
    if (!text.Ok())
        return WholeFileProblem(path, text);
    return DocumentProblem(path, IniDocument::Parse(text.Bytes));
}

ArchiveLoadResult LoadArchive(const std::string& path, LongWork* work) {
    using Status = ArchiveLoadResult::Status;
    if (FileNamePart(path).empty()) {
        ArchiveLoadResult result;
        // An empty file name gives a result with no message.
        result.Result = Status::NoFileName;
        return result;
    }
    if (ExtensionPart(path) != ".arh")
        return Refusal(Status::WrongType, MessageId::FileTypeError);
    std::error_code error;
    const bool exists = std::filesystem::exists(platform::NativePath(path), error);
    // A failed existence check is reported as a read failure, kept apart from NotFound.
    if (error)
        return ReadFailure("Unable to read " + path);
    if (!exists)
        return Refusal(Status::NotFound, MessageId::NotFoundFile);
    const WholeFile text = ReadWholeFile(path);
    if (!text.Ok())
        return ReadFailure(WholeFileProblem(path, text));
    const IniDocument document = IniDocument::Parse(text.Bytes);
    if (std::string problem = DocumentProblem(path, document); !problem.empty())
        return ReadFailure(std::move(problem));

    ArchiveLoadResult result;
    result.Result = Status::Loaded;
    // Lines before the first section are not read, and the count is reported.
    if (const std::size_t dropped = document.LinesBeforeFirstSection(); dropped != 0)
        result.Warnings.push_back(DroppedLinesWarning(dropped));
    const std::string archiveFolder = FolderPart(path);
    BinIndex bins;
    VoiceWaveQueue waves;
    for (const auto& section : document.Sections()) {
        // The Version section's contents are not used when reading.
        if (section.Name == "Version")
            continue;
        if (section.Name == "Class") {
            ReadClassSection(section, result.Archive);
            continue;
        }
        // Only "~" sections name bins. "~Drums" is looked up as "Drums" among the bins the "Class"
        // sections have added so far.
        const auto bin = section.Name.starts_with('~')
                             ? bins.Find(result.Archive, std::string_view(section.Name).substr(1))
                             : std::nullopt;
        if (!bin) {
            result.Warnings.push_back(
                "Section [" + section.Name + "] names no bin of the archive; its " +
                std::to_string(section.Entries.size()) + " lines were not read.");
            continue;
        }
        // Voices are appended to the bin, so a second section for the same bin continues its
        // numbering.
        ReadVoiceSection(section, result.Archive.BinAt(*bin).Voices, archiveFolder, result, waves,
                         static_cast<std::size_t>(*bin));
    }
    // For each placed voice, the lambda turns its (bin, index) into a pointer, or nullptr when out
    // of range; a false return means the work was cancelled.
    const bool filled = waves.Fill(
        result.LastInspected,
        [&](std::size_t bin, std::size_t index) {
            auto& voices = result.Archive.BinAt(static_cast<int>(bin)).Voices;
            return index < voices.size() ? &voices[index] : nullptr;
        },
        work);
    if (!filled) {
        // A fresh result: the partly read archive and its warnings are dropped.
        ArchiveLoadResult cancelled;
        cancelled.Result = Status::Cancelled;
        return cancelled;
    }
    // Without an archive node nothing could show or save the bins: name it after the file.
    if (!result.Archive.HasArchive()) {
        const std::string fileName = FileNamePart(path);
        // For "songs.arh", the four characters of ".arh" are cut off, leaving "songs".
        const std::string name = fileName.substr(0, fileName.size() - ExtensionPart(path).size());
        result.Archive.SetArchiveNode(name);
        result.Warnings.push_back("The file names no archive; it is called " + Quoted(name) + ".");
    }
    return result;
}

std::string ArchiveStoreProblem(const Library& library) {
    if (!library.HasArchive())
        return "No archive is open.";
    if (HoldsLineBreak(library.ArchiveName()))
        return LineBreakProblem("The archive name");
    // Section names match without regard to letter case: such bins would share one section.
    std::map<std::string, std::string> folded;
    for (const auto& bin : library.AllBins()) {
        // An empty name reads back as it was written; IsStorableBinName is stricter for new names.
        if (!bin.Name.empty() && !IsStorableBinName(bin.Name))
            return "The bin name " + Quoted(bin.Name) +
                   " cannot be stored in an archive file: it would read back changed.";
        // Folds each byte to lower case. The unsigned char cast keeps bytes above 127 valid
        // tolower arguments.
        std::string key;
        for (const char c : bin.Name)
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The first spelling of each folded key is kept, so "Kick" after "kick" reports both
        // names.
        const auto [other, added] = folded.try_emplace(key, bin.Name);
        if (!added)
            return "The bins " + Quoted(other->second) + " and " + Quoted(bin.Name) +
                   " differ only in letter case; an archive file cannot hold them apart. Rename "
                   "one of them before saving.";
        for (std::size_t j = 0; j < bin.Voices.size(); ++j) {
            const auto& voice = bin.Voices[j];
            if (HoldsLineBreak(voice.FileName) || HoldsLineBreak(voice.FullPath) ||
                HoldsLineBreak(voice.VoiceName) || HoldsLineBreak(voice.Descripition))
                return LineBreakProblem("Voice " + std::to_string(j + 1) + " of bin " +
                                        Quoted(bin.Name));
        }
    }
    return {};
}

std::string ArchiveText(const Library& library) {
    IniDocument document;
    document.WriteValue("Version", "VersionInfo", VersionText);
    // The count and archive name come first, then "k.Name" lines numbered from 1. Bins A and B
    // give "1.Name=A" and "2.Name=B", which the reader adds back in that order.
    document.WriteValue("Class", "TotalClass", std::to_string(library.BinCount()));
    document.WriteValue("Class", "ArchiveName", library.ArchiveName());
    for (int k = 1; k <= library.BinCount(); ++k)
        document.WriteValue("Class", std::to_string(k) + ".Name", library.BinAt(k - 1).Name);
    // A bin without voices has no section: its "Name" entry alone keeps its place.
    for (const auto& bin : library.AllBins()) {
        // The "~" prefix matches what LoadArchive strips before looking the bin up.
        const std::string section = "~" + bin.Name;
        for (std::size_t j = 1; j <= bin.Voices.size(); ++j) {
            const auto& voice = bin.Voices[j - 1];
            const std::string number = std::to_string(j);
            document.WriteValue(section, number + ".FileName", voice.FileName);
            // Stores StoredFolder's form of the path; on loading, ResolveFilePath rebuilds
            // FullPath from it with FileName and the archive's folder.
            document.WriteValue(section, number + ".Filepath",
                                StoredFolder(voice.FullPath, voice.FileName));
            document.WriteValue(section, number + ".VoiceName", voice.VoiceName);
            document.WriteValue(section, number + ".Descripition", voice.Descripition);
        }
    }
    return document.Serialize();
}

FileWriteResult SaveArchive(const std::string& path, const Library& library) {
    // Problems are checked before anything is written, so a refused library leaves the file
    // untouched.
    if (std::string problem = ArchiveStoreProblem(library); !problem.empty())
        return FileWriteResult{false, std::move(problem)};
    // WriteFileAtomically reports failure as error text; an empty text means it succeeded.
    if (std::string error = WriteFileAtomically(path, ArchiveText(library)); !error.empty())
        return FileWriteResult{false, std::move(error)};
    return FileWriteResult{true, {}};
}

} // namespace orlamo

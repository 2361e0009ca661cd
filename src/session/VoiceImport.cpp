/*
 * Turns a list of chosen paths into a decision for each file and then stages each decided file
 * into an atomic file set. ExpandWaveSources flattens folders into their .wav files and drops
 * repeats. PlanVoiceImport reads every source's header, optionally with progress and cancel, and
 * hands the results to JudgeVoiceImport, which gives each file a fate in the order given.
 * StagePlannedVoice then acts on one item: it copies, converts into a staged path through the
 * given converter, or does nothing for InPlace. It then builds the voice from the measurements of
 * the file the voice will refer to. Names taken while judging add up across the lot, so the order
 * of the sources decides which of two equal names counts as the duplicate.
 */
#include "session/VoiceImport.h"

#include "formats/AtomicCopy.h"
#include "formats/AtomicFileSet.h"
#include "formats/WaveBatch.h"
#include "session/FileSystem.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace orlamo {

namespace {
namespace fs = std::filesystem;

bool HasWaveExtension(const std::string& name) {
    // At least one character must come before ".wav": a file named just ".wav" (size 4) is not
    // taken.
    if (name.size() < 5)
        return false;
    std::string extension = name.substr(name.size() - 4);
    // Only ASCII capitals are lowered, so ".WAV" and ".Wav" match; other bytes are compared as
    // they are.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension == ".wav";
}

// The .wav files directly inside `folder`, sorted by name.
std::vector<std::string> WaveFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // An error opening or advancing the iterator ends the listing quietly with whatever was
    // gathered; an unreadable folder gives no files.
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // A separate error code means an entry whose type cannot be read is just skipped, without
        // ending the listing.
        std::error_code typeError;
        if (HasWaveExtension(name) && it->is_regular_file(typeError))
            names.push_back(name);
    }
    // The bare names are sorted before joining, so the result does not depend on the order the
    // directory lists them in.
    std::sort(names.begin(), names.end());
    std::vector<std::string> files;
    for (const std::string& name : names)
        files.push_back(files::JoinPath(folder, name));
    return files;
}

// Any error reading a size or opening a file counts as "different"; unequal sizes reject before
// any byte is read.
bool SameBytes(const std::string& a, const std::string& b) {
    std::error_code error;
    const auto sizeA = fs::file_size(a, error);
    if (error)
        return false;
    const auto sizeB = fs::file_size(b, error);
    if (error || sizeA != sizeB)
        return false;
    std::ifstream first(a, std::ios::binary);
    std::ifstream second(b, std::ios::binary);
    if (!first || !second)
        return false;
    // The three-iterator form is enough here because the sizes were found equal just above.
    return std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second));
}

} // namespace

WAVE_DPTR PlannedVoice(const ImportItem& item, const WaveInspection& measured) {
    WAVE_DPTR voice;
    voice.FileName = item.FileName;
    voice.VoiceName = VoiceNameOfFile(item.FileName);
    voice.FullPath = item.Destination;
    voice.DataSize = measured.DataSize;
    voice.PlayTime = measured.PlayTime;
    // The format code is derived only from the measured rate index.
    voice.FormatCode = WaveFormatCode(measured.RateIndex);
    voice.InPlayList = 0;
    return voice;
}

std::vector<std::string> ExpandWaveSources(const std::vector<std::string>& paths) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    const auto add = [&](const std::string& file) {
        // Keyed by the cleaned absolute path, so two spellings that CleanAbsolute makes equal add
        // the file once, under the first spelling met.
        if (seen.insert(files::CleanAbsolute(file)).second)
            files.push_back(file);
    };
    for (const std::string& path : paths) {
        // Anything not a folder, including a path that does not exist, passes on as given, so the
        // plan reports it in its own words.
        if (files::IsFolder(path)) {
            for (const std::string& file : WaveFilesIn(path))
                add(file);
        } else {
            add(path);
        }
    }
    return files;
}

std::string VoiceNameOfFile(const std::string& fileName) {
    const std::size_t point = fileName.rfind('.');
    // "take.1.wav" gives "take.1"; "noext" stays "noext"; ".wav" (point at 0) stays ".wav" rather
    // than becoming empty.
    return point == std::string::npos || point == 0 ? fileName : fileName.substr(0, point);
}

std::string AcceptedFormatText(int rateIndex) {
    // An index outside WaveRateTable gives an empty text; index 0 is 8-bit and every other index
    // 16-bit.
    if (rateIndex < 0 || rateIndex >= static_cast<int>(WaveRateTable.size()))
        return {};
    return std::string(rateIndex == 0 ? "8-bit" : "16-bit") + " mono " +
           std::to_string(WaveRateTable[static_cast<std::size_t>(rateIndex)]) + " Hz";
}

namespace {
// inspections must hold one entry per source file, at the same index. The taken set starts with
// the bin's names.
std::vector<ImportItem> JudgeVoiceImport(const std::vector<std::string>& sourceFiles,
                                         const std::vector<WaveInspection>& inspections,
                                         const std::vector<std::string>& binFileNames,
                                         const std::string& waveFolder,
                                         const ConversionProposer& propose) {
    std::set<std::string> taken(binFileNames.begin(), binFileNames.end());
    std::vector<ImportItem> plan;
    for (std::size_t i = 0; i < sourceFiles.size(); ++i) {
        ImportItem item;
        item.Source = sourceFiles[i];
        item.Inspection = inspections[i];
        item.FileName = files::FileNamePart(item.Source);
        if (!item.Inspection.Accepted()) {
            item.Reason = item.Inspection.Message;
            // Only these two refusals are offered to the proposer, and only when one is set; an
            // answer of -1 leaves the file Refused.
            const bool mendable = item.Inspection.Refusal == WaveRefusal::UnsupportedFormat ||
                                  item.Inspection.Refusal == WaveRefusal::IllegalFormat;
            item.TargetRateIndex = mendable && propose ? propose(item.Source) : -1;
            if (item.TargetRateIndex >= 0) {
                item.Fate = ImportFate::Convert;
                // A conversion always gets a .wav name: "x.flac" becomes "x.wav", and that name is
                // the one checked for duplicates.
                item.FileName = VoiceNameOfFile(item.FileName) + ".wav";
            }
        } else {
            item.Fate = ImportFate::Copy;
        }
        // The bin holds a file name once; a refused file is refused for its own reason first.
        if (item.Fate != ImportFate::Refused && !taken.insert(item.FileName).second) {
            item.Fate = ImportFate::Duplicate;
            item.Reason = "a voice of this file name is in the bin";
        }
        // The destination is set for every fate, duplicates and refusals included.
        item.Destination = files::JoinPath(waveFolder, item.FileName);
        if (item.Fate == ImportFate::Copy && files::Exists(item.Destination)) {
            // The same file, or a different file with identical bytes, needs no copy. Otherwise
            // the fate stays Copy and the existing file is marked as replaced.
            if (files::SameExistingFile(item.Source, item.Destination) ||
                SameBytes(item.Source, item.Destination))
                item.Fate = ImportFate::InPlace;
            else
                item.ReplacesOther = true;
        } else if (item.Fate == ImportFate::Convert && files::Exists(item.Destination)) {
            // A conversion never writes over the file it reads.
            if (files::SameExistingFile(item.Source, item.Destination)) {
                item.Fate = ImportFate::Refused;
                item.Reason += " (a converted copy would replace the file itself)";
            } else {
                item.ReplacesOther = true;
            }
        }
        plan.push_back(std::move(item));
    }
    return plan;
}

} // namespace

std::vector<ImportItem> PlanVoiceImport(const std::vector<std::string>& sourceFiles,
                                        const std::vector<std::string>& binFileNames,
                                        const std::string& waveFolder,
                                        const ConversionProposer& propose) {
    return JudgeVoiceImport(sourceFiles, InspectWaveFiles(sourceFiles), binFileNames, waveFolder,
                            propose);
}

std::optional<std::vector<ImportItem>> PlanVoiceImport(const std::vector<std::string>& sourceFiles,
                                                       const std::vector<std::string>& binFileNames,
                                                       const std::string& waveFolder,
                                                       const ConversionProposer& propose,
                                                       const WaveBatchControl& control) {
    const std::optional<std::vector<WaveInspection>> inspections =
        InspectWaveFiles(sourceFiles, control);
    // A cancelled inspection judges nothing.
    if (!inspections)
        return std::nullopt;
    return JudgeVoiceImport(sourceFiles, *inspections, binFileNames, waveFolder, propose);
}

ImportedVoice StagePlannedVoice(AtomicFileSet& set, const ImportItem& item,
                                const WaveConverter& convert) {
    ImportedVoice result;
    if (item.Fate == ImportFate::Copy) {
        // A failed copy returns at once with nothing else staged for the item.
        if (!StageFileCopy(set, item.Source, item.Destination)) {
            result.Reason = "Unable to copy " + item.Source + " to " + item.Destination;
            return result;
        }
    } else if (item.Fate == ImportFate::Convert) {
        // Without a converter, the refusal the conversion would have mended stands as the reason.
        if (!convert) {
            result.Reason = item.Reason;
            return result;
        }
        std::string failure;
        // The set hands the converter the path to write. When staging fails but the converter
        // reported nothing, a generic unable-to-write message is given instead.
        const bool staged = set.StageMadeFile(item.Destination, [&](const std::string& path) {
            failure = convert(item.Source, path, item.TargetRateIndex);
            return failure.empty();
        });
        if (!staged) {
            result.Reason = "not converted: " +
                            (failure.empty() ? UnableToWriteMessage(item.Destination) : failure);
            return result;
        }
    } else if (item.Fate != ImportFate::InPlace) {
        result.Reason = item.Reason;
        return result;
    }
    // The voice carries what the file it refers to measures: a conversion is measured where it
    // waits until the set is committed.
    const WaveInspection measured = item.Fate == ImportFate::Convert
                                        ? InspectWaveFile(set.StagedPath(item.Destination))
                                        : item.Inspection;
    // Even a converted file is checked again, so a converter output the module does not take gives
    // no voice.
    if (!measured.Accepted()) {
        result.Reason = item.Destination + ": " + measured.Message;
        return result;
    }
    result.Ok = true;
    result.Voice = PlannedVoice(item, measured);
    return result;
}

} // namespace orlamo

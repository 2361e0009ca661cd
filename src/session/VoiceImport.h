#pragma once
// Many wave files into one bin at once: the files a list of chosen or dropped paths stands for,
// the plan that judges every file as Add Voice would (a file name the bin holds already, a format
// the module does not take, a different file of that name in the wave folder), and the copy or
// conversion of one planned file into the wave folder. The editor and orlamo-cli both use it.

#include "formats/WaveBatch.h"
#include "formats/WaveInspector.h"
#include "model/WaveRecord.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {

class AtomicFileSet;

// The files behind `paths`, each once, in the order met: a file stands for itself, a folder for
// its own ".wav" files (any letter case) sorted by name; sub-folders are not entered.
std::vector<std::string> ExpandWaveSources(const std::vector<std::string>& paths);

// A file's name without its extension: the voice name a file added in bulk gets.
std::string VoiceNameOfFile(const std::string& fileName);

// "16-bit mono 22050 Hz" (8-bit at 8000 Hz).
std::string AcceptedFormatText(int rateIndex);

// What converting a refused wave would give: the rate index proposed for it, or -1 when it
// cannot be converted. Unset: nothing is offered for conversion.
using ConversionProposer = std::function<int(const std::string& path)>;
// Writes a converted copy of `input` at `output`; empty on success, else why not.
using WaveConverter =
    std::function<std::string(const std::string& input, const std::string& output, int rateIndex)>;

enum class ImportFate {
    Copy,      // copied into the wave folder
    InPlace,   // the wave folder holds this very file, or the same bytes, under that name already
    Convert,   // refused for its format; a converted copy would go into the wave folder
    Duplicate, // the bin, or an earlier file of the same lot, holds that file name
    Refused,   // Reason says why
};

struct ImportItem {
    std::string Source;      // the path as given
    std::string FileName;    // the voice's file name ("x.wav" also for a conversion of "x.flac")
    std::string Destination; // inside the wave folder
    ImportFate Fate = ImportFate::Refused;
    std::string Reason;         // why a file is refused, or the refusal a conversion mends
    WaveInspection Inspection;  // of the source
    int TargetRateIndex = -1;   // of a conversion
    bool ReplacesOther = false; // a different file of that name is in the wave folder
};

// Judges every file (their headers are read in parallel) against the names in `binFileNames`.
// A file of the lot whose name repeats an earlier one is a duplicate too.
std::vector<ImportItem> PlanVoiceImport(const std::vector<std::string>& files,
                                        const std::vector<std::string>& binFileNames,
                                        const std::string& waveFolder,
                                        const ConversionProposer& propose);
// The same with the headers' progress and cancel; nothing when cancelled.
std::optional<std::vector<ImportItem>> PlanVoiceImport(const std::vector<std::string>& files,
                                                       const std::vector<std::string>& binFileNames,
                                                       const std::string& waveFolder,
                                                       const ConversionProposer& propose,
                                                       const WaveBatchControl& control);

// The voice a planned file becomes, with the measurements of the file it will refer to.
WAVE_DPTR PlannedVoice(const ImportItem& item, const WaveInspection& measured);

// Stages one planned file's copy or conversion in `set` (nothing for InPlace) and gives the voice
// it becomes, measured from the file it will refer to; on failure the reason, and nothing of the
// item is staged. The wave folder changes only when the set is committed.
struct ImportedVoice {
    bool Ok = false;
    std::string Reason;
    WAVE_DPTR Voice;
};
ImportedVoice StagePlannedVoice(AtomicFileSet& set, const ImportItem& item,
                                const WaveConverter& convert);

} // namespace orlamo

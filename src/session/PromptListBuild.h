#pragma once
// The build from a prompt list: a manifest of prompts (formats/PromptManifest) makes or updates
// one bin of an archive and the playlist, and if asked compiles the work file. Each recorded row's
// wave is taken as Add Voice takes one (inspected, its file name once in the bin, copied into the
// wave folder); a row with words but no recording gets a spoken placeholder. The playlist holds
// exactly the manifest's slots; the archive keeps every voice the manifest does not name. A voice
// is known by its name in the bin: a row that gains a recording replaces the voice's placeholder
// in place, keeping its position. Every file is written as one set, all or none.
//
// The speech itself is the caller's (a library outside the core): it hands a function that
// speaks a text into a whole wave file's bytes.

#include "formats/LongWork.h"
#include "formats/PromptManifest.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "model/Library.h"
#include "model/PlayList.h"

#include <functional>
#include <string>
#include <vector>

namespace orlamo {

struct PlaceholderSpeech {
    bool Ok = false;
    std::string Message; // why no wave was made
    std::string Bytes;   // the whole wave, carrying the placeholder mark
};
using SpeakFunction = std::function<PlaceholderSpeech(const std::string& textUtf8)>;

struct PromptBuildRequest {
    std::string ManifestPath;        // relative wave files are taken from its folder
    PromptManifest Manifest;         // read and checked already
    std::string ArchivePath;         // .arh; made when it does not exist
    std::string BinName;             // made when the archive has no bin of this name
    std::string PlayListPath;        // .pla; written afresh from the manifest
    std::string WaveFolder;          // empty: the folder "wave" beside the archive
    std::string WorkFilePath;        // empty: no compile
    bool AllowMissing = false;       // write what can be built when rows are missing or refused
    bool AllowLarge = false;         // compile more than WorkFileSizeLimit bytes of sound
    bool RefusePlaceholders = false; // a release build: every slot must hold a recording
    SpeakFunction Speak;
};

enum class RowResult {
    Recorded,        // the row's wave is the voice's (copied now, or in place already)
    Spoken,          // a new placeholder was spoken for the row's text
    KeptPlaceholder, // the voice's placeholder already speaks the row's text
    KeptRecording,   // no usable file in the row, but the voice holds a recording already
    Missing,         // the row's wave file is not there
    Refused,         // the row's wave (or its copy, or its speech) cannot be taken
    Skipped,         // missing or refused, and with --allow-missing nothing to put in its slot
};

struct RowReport {
    int Line = 0;
    int Slot = 0;
    std::string Name; // as the manifest gives it (Windows-1252)
    RowResult Result = RowResult::Recorded;
    std::string Detail; // the wave file, or why it was not taken
};

struct PromptBuildResult {
    bool Ok = false;                   // every file was written (or was already as it should be)
    std::vector<std::string> Problems; // why nothing was written
    std::vector<RowReport> Rows;       // in manifest order
    std::string WaveFolder;            // the folder used
    bool ArchiveChanged = false;       // the archive file was written
    bool PlayListChanged = false;      // the playlist file was written
    std::vector<std::string> WavesWritten;
    CompileResult Compile; // when a work file was asked for
    int BinVoices = 0;     // voices in the bin afterwards
};

PromptBuildResult BuildFromPrompts(const PromptBuildRequest& request);

// ---- The steps of a build, for a caller that keeps the archive and playlist itself ----------

// What one row becomes, judged before anything is spoken or written.
struct PromptRowPlan {
    const PromptRow* Row = nullptr;
    RowReport Report;
    int Voice = -1;          // the bin's voice of the row's name, -1 for a new one
    std::string Description; // what the voice's description becomes
    std::string FileName;    // of the wave the voice gets
    std::string Source;      // the recording to copy
    std::string Destination; // the wave in the wave folder
    WaveInspection Inspection;
    bool Copy = false;  // the recording goes into the wave folder
    bool Speak = false; // a placeholder is to be spoken
    bool Place = false; // the slot gets the voice
    // The voice's record is made afresh for Destination (else only its description changes).
    bool NewRecord = false;
};

struct PromptPlan {
    std::vector<PromptRowPlan> Rows; // in manifest order; each points into the manifest
    std::size_t Unusable = 0;        // rows whose wave is missing or refused
};

// Judges every row of `manifest` against bin `bin` of `library`; nothing is read but wave
// headers and nothing is written. Relative wave files are taken from `manifestFolder`. With
// `allowMissing`, a row whose wave is missing or refused falls back as the build's
// --allow-missing says (the voice's recording, a placeholder of its text, or an empty slot).
PromptPlan PlanPromptRows(const Library& library, int bin, const PromptManifest& manifest,
                          const std::string& manifestFolder, const std::string& waveFolder,
                          bool allowMissing);

// The whole bytes of the wave a planned row puts into the wave folder: its recording, read and
// checked again, or its placeholder spoken now. A placeholder that cannot be spoken is a
// refusal, or with `allowMissing` a skipped row (Place and Speak cleared, the report updated).
struct PromptWave {
    bool Ok = false;      // Bytes hold the wave
    bool Skipped = false; // nothing to write, and the build goes on
    std::string Problem;  // why the build stops
    std::string Bytes;
};
PromptWave PromptRowWave(PromptRowPlan& plan, const SpeakFunction& speak, bool allowMissing);

// The voices of the planned rows into `voices` (the bin's list): a row's new wave replaces its
// voice's record in place, a new voice goes last; a row that keeps its wave updates the
// description only.
void ApplyPromptVoices(std::vector<WAVE_DPTR>& voices, std::vector<PromptRowPlan>& plans);

// Empties every slot of `list` and places each planned row's voice (of bin `bin`) in its slot:
// the playlist holds exactly the manifest's slots.
void FillPromptSlots(PlayList& list, const Library& library, int bin,
                     const std::vector<PromptRowPlan>& plans);

// "recorded", "spoken", "kept-placeholder", "kept-recording", "missing", "refused", "skipped".
const char* RowResultName(RowResult result);

// The file name a row's placeholder gets in the wave folder: "placeholder-" and the name's
// letters and digits in lower case, the other characters as "-".
std::string PlaceholderFileName(const std::string& voiceName);

} // namespace orlamo

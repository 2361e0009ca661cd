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

#include "formats/PromptManifest.h"
#include "formats/WorkFile.h"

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

// "recorded", "spoken", "kept-placeholder", "kept-recording", "missing", "refused", "skipped".
const char* RowResultName(RowResult result);

// The file name a row's placeholder gets in the wave folder: "placeholder-" and the name's
// letters and digits in lower case, the other characters as "-".
std::string PlaceholderFileName(const std::string& voiceName);

} // namespace orlamo

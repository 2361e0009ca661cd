#pragma once
// What the editing session needs from the person at the screen: message boxes with their answers,
// the file choosers, the dialogs that ask for names, a slot number, a voice or a folder, and the
// things handed to them (a report, a wave to hear). The window answers through its boxes and
// dialogs; tests answer by script.

#include "analysis/Completeness.h"
#include "convert/PlayListAudio.h"
#include "formats/LongWork.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orlamo {

enum class BoxButtons { Ok, YesNo, YesNoCancel };
enum class BoxIcon { Warning, Question, Information, Critical };

struct BoxRequest {
    std::string Text;
    std::string Caption;
    BoxButtons Buttons = BoxButtons::Ok;
    BoxIcon Icon = BoxIcon::Warning;
    // A further button beside the standard ones ("Convert all 3"); none when empty. Pressing it
    // answers ExtraButtonResult.
    std::string ExtraButton;
};

constexpr int ExtraButtonResult = 100;

struct FileRequest {
    std::string ObjectName;    // the chooser's name, e.g. "OpenDialog_Archive", "SaveDialog"
    std::string Caption;       // e.g. "Open Archive"
    std::string Filter;        // "arh File(*.arh);;All File(*.*)"
    std::string DefaultSuffix; // without the point; empty for none
    std::string Directory;     // the folder to start in
    std::string FileName;      // the proposed file
    bool Save = false;
};

// The three fields of the add-voice dialog.
struct VoiceEntry {
    std::string Location; // the wave file's full path
    std::string VoiceName;
    std::string Descripition;
    // Location names a converted copy the dialog wrote into the wave folder itself.
    bool ConvertedCopy = false;
};

// What Add Voice from Text asks: the words a placeholder speaks, the voice's name and description.
struct VoiceTextEntry {
    std::string Text;
    std::string VoiceName;
    std::string Descripition;
};

// What Check PlayList shows: the completeness report, and the sound findings with the thresholds
// they were judged by.
struct PlayListReport {
    std::string Name; // the playlist's name
    CompletenessReport Completeness;
    std::optional<AudioReport> Audio; // nullopt when the sound was not measured
    AudioCheckSettings AudioSettings;
};

// How the person closed the report.
struct PlayListReportAnswer {
    std::optional<int> ShowSlot; // the slot of a finding they asked to be shown (a double click)
    // New thresholds for the sound findings, to check again with.
    std::optional<AudioCheckSettings> CheckAgainWith;
};

// What Add Voices did with each file, by file name, for the summary at its end.
struct AddVoicesSummary {
    std::string BinName;
    std::vector<std::string> Added;      // the voices' file names, in the order added
    std::vector<std::string> Duplicates; // left out: the bin holds that file name already
    std::vector<std::pair<std::string, std::string>> Refused;   // file, why
    std::vector<std::pair<std::string, std::string>> Converted; // file, the copy added (also Added)
    // What a prompt list's import did besides adding: placeholders spoken (their file names),
    // voices whose wave a recording replaced (old file, new file), rows left as they were, and
    // rows whose slot stays empty (the row, why).
    std::string Title; // the command, "Add Voices" when empty
    std::vector<std::string> Placeholders;
    std::vector<std::pair<std::string, std::string>> Replaced;
    std::vector<std::string> Kept;
    std::vector<std::pair<std::string, std::string>> Skipped;
};

class UserPort {
public:
    virtual ~UserPort() = default;

    // A modal box; the button pressed as ButtonResult numbers it (1 OK, 2 Cancel, 6 Yes, 7 No).
    virtual int ShowMessage(const BoxRequest& request) = 0;
    // A file to open or save; empty when cancelled.
    virtual std::string ChooseFile(const FileRequest& request) = 0;
    // Several existing files at once; none when cancelled.
    virtual std::vector<std::string> ChooseFiles(const FileRequest& request) = 0;
    // An existing folder, starting in `start`; empty when cancelled.
    virtual std::string ChooseFolder(const std::string& caption, const std::string& start) = 0;

    // The name dialogs, each started empty (AskNewName with `current`); nullopt when cancelled.
    virtual std::optional<std::string> AskArchiveName() = 0;
    virtual std::optional<std::string> AskBinName() = 0;
    virtual std::optional<std::string> AskPlayListName() = 0;
    virtual std::optional<std::string> AskNewName(const std::string& current) = 0;
    // The slot-number dialog, proposing `proposed` (nullopt: an empty entry); 1 to 240 on OK.
    virtual std::optional<int> AskSlotNumber(std::optional<int> proposed) = 0;
    // The add-voice dialog showing `shown` (all empty for Add Voice).
    virtual std::optional<VoiceEntry> AskVoice(const VoiceEntry& shown) = 0;
    // The dialog of Add Voice from Text, started empty; its words are not blank on OK.
    virtual std::optional<VoiceTextEntry> AskVoiceText() = 0;
    // The wave-path dialog showing `shown`; an existing folder on OK.
    virtual std::optional<std::string> AskWaveFolder(const std::string& shown) = 0;

    // Shows what Check PlayList found; how the person closed it.
    virtual PlayListReportAnswer ShowPlayListReport(const PlayListReport& report) = 0;
    virtual void ShowAbout() = 0;
    // Lists what Add Voices added, left out and converted; returns when the user closed it.
    virtual void ShowAddVoicesSummary(const AddVoicesSummary& summary) = 0;
    // Hands a wave file to the desktop's player, not waiting for it; says so itself when none
    // could be started.
    virtual void PlayWaveFile(const std::string& path) = 0;
    // Plays these slots of the open playlist one after another, as the module would.
    virtual void PlaySlots(const std::vector<int>& slotNumbers) = 0;

    // Runs work that may take a while (the command `title`, e.g. "Open Archive"): a busy cursor
    // at once and, past half a second, what the work reports with a Cancel button; nothing else
    // can be started meanwhile. The work may run on another thread, so it asks nothing and
    // touches only its own inputs and results. False when the user cancelled it.
    virtual bool RunLongWork(const std::string& title,
                             const std::function<void(LongWork&)>& work) = 0;
};

} // namespace orlamo

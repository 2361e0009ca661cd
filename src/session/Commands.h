#pragma once
// The editor's commands by id, and the one rule that says when each may run. The window builds
// an action per id; a rule exists for every id, so a command without one does not compile.

#include <cstddef>
#include <optional>

namespace orlamo {

enum class CommandId {
    ActFile_CreateArchive,
    ActFile_OpenArchive,
    ActFile_SaveArchive,
    ActFile_SaveAsArchive,
    ActFile_Exit,
    ActBin_CreateBin,
    ActFile_ReName,
    ActBin_DelBin,
    ActPL_CreatePlayList,
    ActPL_OpenPlayList,
    ActPL_SavePlayList,
    ActPL_SaveAsPlayList,
    ActFile_SaveToWrkFile,
    ActPL_DelPlayList,
    ActPL_ReName,
    ActVoice_AddVoice,
    ActVoice_EditVoice,
    ActVoice_DelVoice,
    ActVoice_AddToPlayList,
    ActTool_PlayWav,
    ActPL_MoveWaveTo,
    ActOption_WavePath,
    ActAbout_About,
    // Beyond the original commands: what the playlist does on the module.
    ActPL_ExportSlotMap,
    ActPL_CheckPlayList,
    ActPL_PlayFromHere,
    ActTool_StopPlaying,
    ActEdit_Undo,
    ActEdit_Redo,
    ActVoice_AddVoiceFromText,
    ActVoice_AddVoices,
    ActVoice_AddVoiceFolder,
    ActFile_ImportPromptList,
    Count
};

constexpr std::size_t CommandCount = static_cast<std::size_t>(CommandId::Count);

constexpr std::size_t CommandIndex(CommandId id) {
    return static_cast<std::size_t>(id);
}

// What the enabling rules look at.
struct CommandState {
    int LibraryNodes = 0;                // archive node and bins; 0 when no archive is open
    std::optional<int> SelectedPosition; // absolute position of the selected library node
    int PlayListNodes = 0;               // 0 or 1
    bool BinViewActive = false;
    bool NoSingleVoiceSelected = false;
    // No row selected, or the first selected row shows no voice (an empty slot): nothing at all
    // to place or move. Read by the commands that work on several rows.
    bool NoVoiceSelected = false;
    bool PlayListViewShown = false; // the playlist view is the list view on screen
    bool Playing = false;           // a slot preview is playing
    bool CanUndo = false;           // the history holds an edit to take back
    bool CanRedo = false;           // ... or one taken back to make again
    bool Busy = false;              // long work runs: no command may start until it ends
};

bool CommandEnabled(CommandId id, const CommandState& state);

} // namespace orlamo

/*
 * Decides from a CommandState snapshot whether a command may run. Busy turns every command off.
 * Otherwise the switch sorts ids by what they need: nothing, an open archive, a selected archive
 * node or bin, an open playlist, an active bin view, a voice selection, playback, or history.
 */
#include "session/Commands.h"

namespace orlamo {

bool CommandEnabled(CommandId id, const CommandState& s) {
    const bool archiveOpen = s.LibraryNodes != 0;
    // Position 0 is the archive node and higher positions are bins. Both need an archive, so a
    // selection left over with no archive open counts as neither.
    const bool archiveNodeSelected = s.SelectedPosition && archiveOpen && *s.SelectedPosition == 0;
    const bool binSelected = s.SelectedPosition && archiveOpen && *s.SelectedPosition > 0;
    const bool playListOpen = s.PlayListNodes != 0;
    // Checked before the switch, so even Exit and About stay off while long work runs.
    if (s.Busy)
        return false;
    switch (id) {
    case CommandId::ActFile_CreateArchive:
    case CommandId::ActFile_OpenArchive:
    case CommandId::ActFile_Exit:
    case CommandId::ActOption_WavePath:
    case CommandId::ActAbout_About:
        return true;
    case CommandId::ActFile_SaveArchive:
    case CommandId::ActFile_SaveAsArchive:
    case CommandId::ActPL_CreatePlayList:
    case CommandId::ActPL_OpenPlayList:
    case CommandId::ActFile_ImportPromptList:
        return archiveOpen;
    case CommandId::ActBin_CreateBin:
        return archiveNodeSelected;
    case CommandId::ActFile_ReName:
    case CommandId::ActBin_DelBin:
        return binSelected;
    case CommandId::ActPL_SavePlayList:
    case CommandId::ActPL_SaveAsPlayList:
    case CommandId::ActFile_SaveToWrkFile:
    case CommandId::ActPL_DelPlayList:
    case CommandId::ActPL_ReName:
    case CommandId::ActPL_ExportSlotMap:
    case CommandId::ActPL_CheckPlayList:
        return playListOpen;
    case CommandId::ActVoice_AddVoice:
    case CommandId::ActVoice_AddVoiceFromText:
    case CommandId::ActVoice_AddVoices:
    case CommandId::ActVoice_AddVoiceFolder:
        return s.BinViewActive;
    case CommandId::ActVoice_EditVoice:
    case CommandId::ActVoice_DelVoice:
        return archiveOpen && !s.NoSingleVoiceSelected;
    case CommandId::ActVoice_AddToPlayList:
        return s.PlayListNodes > 0 && !s.NoVoiceSelected && s.BinViewActive;
    case CommandId::ActTool_PlayWav:
        // At least two nodes means the archive node plus at least one bin.
        return s.LibraryNodes >= 2 && !s.NoSingleVoiceSelected;
    case CommandId::ActPL_MoveWaveTo:
        return playListOpen && !s.NoVoiceSelected && !s.BinViewActive;
    case CommandId::ActPL_PlayFromHere:
        return playListOpen && s.PlayListViewShown;
    case CommandId::ActTool_StopPlaying:
        return s.Playing;
    case CommandId::ActEdit_Undo:
        return s.CanUndo;
    case CommandId::ActEdit_Redo:
        return s.CanRedo;
    // Count is not a command and falls to false. With no default case, an id left out of the
    // switch can draw a compiler warning.
    case CommandId::Count:
        break;
    }
    return false;
}

} // namespace orlamo

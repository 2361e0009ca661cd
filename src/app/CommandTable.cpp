/*
 * Holds the captions and command order of the main menu bar and the three popup menus. Each table
 * is built once, on first call, into a function-local static vector that is returned by reference.
 * Each entry pairs a caption, doubled blanks included, with a CommandId, and the same command can
 * appear in several menus under differently spaced captions. An entry with a null caption, here
 * only Undo and Redo in the Edit menu, shows its command's caption as it changes.
 */
#include "app/CommandTable.h"

using orlamo::CommandId;

const std::vector<MenuInfo>& MainMenuTable() {
    // Built on the first call only; later calls return the same vector, so references taken from
    // it stay valid.
    static const std::vector<MenuInfo> menus{
        {"ElMMenu_File",
         "File",
         {{"Create  Archive", CommandId::ActFile_CreateArchive},
          {"Open  Archive", CommandId::ActFile_OpenArchive},
          {"Save  Archive", CommandId::ActFile_SaveArchive},
          {"Save  As  Archive", CommandId::ActFile_SaveAsArchive},
          {"Exit", CommandId::ActFile_Exit}}},
        {"ElMMenu_Edit",
         "Edit",
         {{nullptr, CommandId::ActEdit_Undo}, {nullptr, CommandId::ActEdit_Redo}}},
        {"ElMMenu_Bin",
         "Bin",
         {{"Create  Bin", CommandId::ActBin_CreateBin},
          {"ReName", CommandId::ActFile_ReName},
          {"Del  Bin", CommandId::ActBin_DelBin}}},
        {"ElMMenu_PlayList",
         "Play List",
         {{"Create  Play List", CommandId::ActPL_CreatePlayList},
          {"Open  Play List", CommandId::ActPL_OpenPlayList},
          {"Save  Play List", CommandId::ActPL_SavePlayList},
          {"Save  As  Play List", CommandId::ActPL_SaveAsPlayList},
          {"Compile To  Wrk File", CommandId::ActFile_SaveToWrkFile},
          {"Del  Play List", CommandId::ActPL_DelPlayList},
          {"Export Slot Map...", CommandId::ActPL_ExportSlotMap},
          {"Check PlayList", CommandId::ActPL_CheckPlayList}}},
        {"ElMMenu_Voice",
         "Voice",
         {{"Add Voice", CommandId::ActVoice_AddVoice},
          {"Add Voice from Text...", CommandId::ActVoice_AddVoiceFromText},
          {"Edit Voice", CommandId::ActVoice_EditVoice},
          {"Del Voice", CommandId::ActVoice_DelVoice},
          {"Add To Play List", CommandId::ActVoice_AddToPlayList},
          {"Play  Wav", CommandId::ActTool_PlayWav},
          {"Move Wave To", CommandId::ActPL_MoveWaveTo},
          {"Play From Here", CommandId::ActPL_PlayFromHere},
          {"Stop", CommandId::ActTool_StopPlaying}}},
        {"ElMMenu_Option", "Option", {{"Set  Wave  Path", CommandId::ActOption_WavePath}}},
        {"ElMMenu_Help", "Help", {{"About Orlamo", CommandId::ActAbout_About}}},
    };
    return menus;
}

// The popups have empty titles. Some of their captions differ from the main menu's, such as "Play
// Wave" against "Play  Wav". ElPMenu_PlayList also carries ActPL_ReName, which no main menu entry
// uses.
const std::vector<MenuInfo>& PopupMenuTable() {
    static const std::vector<MenuInfo> popups{
        {"ElPMenu_Archive",
         "",
         {{"Create  Bin", CommandId::ActBin_CreateBin},
          {"ReName", CommandId::ActFile_ReName},
          {"Del  Bin", CommandId::ActBin_DelBin}}},
        {"ElPMenu_SG",
         "",
         {{"Add  Voice", CommandId::ActVoice_AddVoice},
          {"Add Voice from Text...", CommandId::ActVoice_AddVoiceFromText},
          {"Edit  Voice", CommandId::ActVoice_EditVoice},
          {"Del Voice", CommandId::ActVoice_DelVoice},
          {"Add To PlayList", CommandId::ActVoice_AddToPlayList},
          {"Play  Wave", CommandId::ActTool_PlayWav},
          {"Move  Wave  To", CommandId::ActPL_MoveWaveTo},
          {"Play From Here", CommandId::ActPL_PlayFromHere},
          {"Stop", CommandId::ActTool_StopPlaying}}},
        {"ElPMenu_PlayList",
         "",
         {{"Create  Play List", CommandId::ActPL_CreatePlayList},
          {"Open  Play List", CommandId::ActPL_OpenPlayList},
          {"Save  Play List", CommandId::ActPL_SavePlayList},
          {"Save  As  Play List", CommandId::ActPL_SaveAsPlayList},
          {"Compile To WrkFile", CommandId::ActFile_SaveToWrkFile},
          {"Del  Play List", CommandId::ActPL_DelPlayList},
          {"ReName", CommandId::ActPL_ReName}}},
    };
    return popups;
}

#pragma once
// The window's commands as data: each action's name, category, caption, shortcut and picture in
// one table keyed by CommandId, and the main menu and the three popups with their own captions.
// When each command may run is the session's rule (session/Commands.h).

#include "app/ImageList.h"
#include "session/Commands.h"

#include <array>
#include <vector>

struct CommandInfo {
    orlamo::CommandId Id;
    const char* Name;     // objectName of the action, e.g. "ActFile_OpenArchive"
    const char* Category; // "File", "Bin", "PlayList", "Voice", "Option", "About"
    const char* Caption;  // the action's own caption
    const char* Shortcut; // portable key text ("Ctrl+O"; alternatives apart by "|"), or nullptr
    int Image;            // index into ImageList, or -1
};

// The 23 original commands in menu order, then the added ones; entry i has id i.
inline constexpr std::array<CommandInfo, orlamo::CommandCount> CommandTable{{
    {orlamo::CommandId::ActFile_CreateArchive, "ActFile_CreateArchive", "File", "Create  Library",
     "Ctrl+N", -1},
    {orlamo::CommandId::ActFile_OpenArchive, "ActFile_OpenArchive", "File", "Open Archive",
     "Ctrl+O", ImageList::OpenFolder},
    {orlamo::CommandId::ActFile_SaveArchive, "ActFile_SaveArchive", "File", "Save Archive",
     "Ctrl+S", ImageList::Floppy},
    {orlamo::CommandId::ActFile_SaveAsArchive, "ActFile_SaveAsArchive", "File", "Save As Archive",
     nullptr, -1},
    {orlamo::CommandId::ActFile_Exit, "ActFile_Exit", "File", "Exit", nullptr, ImageList::Door},
    {orlamo::CommandId::ActBin_CreateBin, "ActBin_CreateBin", "Bin", "Create Bin", nullptr,
     ImageList::FolderAdd},
    {orlamo::CommandId::ActFile_ReName, "ActFile_ReName", "Bin", "ReName", nullptr, -1},
    {orlamo::CommandId::ActBin_DelBin, "ActBin_DelBin", "Bin", "Del Bin", nullptr,
     ImageList::FolderRemove},
    {orlamo::CommandId::ActPL_CreatePlayList, "ActPL_CreatePlayList", "PlayList",
     "Create  PlayList", nullptr, ImageList::ListAdd},
    {orlamo::CommandId::ActPL_OpenPlayList, "ActPL_OpenPlayList", "PlayList", "Open PlayList",
     nullptr, ImageList::OpenFolder},
    {orlamo::CommandId::ActPL_SavePlayList, "ActPL_SavePlayList", "PlayList", "Save PlayList",
     nullptr, ImageList::Floppy},
    {orlamo::CommandId::ActPL_SaveAsPlayList, "ActPL_SaveAsPlayList", "PlayList",
     "Save As PlayList", nullptr, -1},
    {orlamo::CommandId::ActFile_SaveToWrkFile, "ActFile_SaveToWrkFile", "PlayList",
     "Compile To WrkFile", nullptr, -1},
    {orlamo::CommandId::ActPL_DelPlayList, "ActPL_DelPlayList", "PlayList", "Del PlayList", nullptr,
     ImageList::ListRemove},
    {orlamo::CommandId::ActPL_ReName, "ActPL_ReName", "PlayList", "ReName", nullptr, -1},
    {orlamo::CommandId::ActVoice_AddVoice, "ActVoice_AddVoice", "Voice", "Add Voice", nullptr,
     ImageList::NoteAdd},
    {orlamo::CommandId::ActVoice_EditVoice, "ActVoice_EditVoice", "Voice", "Edit Voice", nullptr,
     -1},
    {orlamo::CommandId::ActVoice_DelVoice, "ActVoice_DelVoice", "Voice", "Del Voice", nullptr,
     ImageList::NoteRemove},
    {orlamo::CommandId::ActVoice_AddToPlayList, "ActVoice_AddToPlayList", "Voice",
     "Add To PlayList", nullptr, -1},
    {orlamo::CommandId::ActTool_PlayWav, "ActTool_PlayWav", "Voice", "Play Wave", nullptr,
     ImageList::PlayDisc},
    {orlamo::CommandId::ActPL_MoveWaveTo, "ActPL_MoveWaveTo", "PlayList", "Move Wave To", nullptr,
     -1},
    {orlamo::CommandId::ActOption_WavePath, "ActOption_WavePath", "Option", "Set Wave Path",
     nullptr, -1},
    {orlamo::CommandId::ActAbout_About, "ActAbout_About", "About", "About", nullptr, -1},
    {orlamo::CommandId::ActPL_ExportSlotMap, "ActPL_ExportSlotMap", "PlayList", "Export Slot Map",
     nullptr, -1},
    {orlamo::CommandId::ActPL_CheckPlayList, "ActPL_CheckPlayList", "PlayList", "Check PlayList",
     nullptr, -1},
    {orlamo::CommandId::ActPL_PlayFromHere, "ActPL_PlayFromHere", "Voice", "Play From Here",
     nullptr, ImageList::PlayDisc},
    {orlamo::CommandId::ActTool_StopPlaying, "ActTool_StopPlaying", "Voice", "Stop", nullptr, -1},
    // Their captions follow the history: "Undo Del Bin Doors".
    {orlamo::CommandId::ActEdit_Undo, "ActEdit_Undo", "Edit", "Undo", "Ctrl+Z", -1},
    {orlamo::CommandId::ActEdit_Redo, "ActEdit_Redo", "Edit", "Redo", "Ctrl+Shift+Z|Ctrl+Y", -1},
    {orlamo::CommandId::ActVoice_AddVoiceFromText, "ActVoice_AddVoiceFromText", "Voice",
     "Add Voice from Text...", nullptr, -1},
    {orlamo::CommandId::ActVoice_AddVoices, "ActVoice_AddVoices", "Voice", "Add Voices...", nullptr,
     ImageList::NoteAdd},
    {orlamo::CommandId::ActVoice_AddVoiceFolder, "ActVoice_AddVoiceFolder", "Voice",
     "Add Voices From Folder...", nullptr, ImageList::NoteAdd},
    {orlamo::CommandId::ActFile_ImportPromptList, "ActFile_ImportPromptList", "File",
     "Import Prompt List...", nullptr, -1},
}};

constexpr bool TableFollowsIds() {
    for (std::size_t i = 0; i < CommandTable.size(); ++i)
        if (orlamo::CommandIndex(CommandTable[i].Id) != i)
            return false;
    return true;
}
static_assert(TableFollowsIds(), "the command table lists the commands in the order of their ids");

struct MenuEntryInfo {
    const char* Caption; // the entry's own caption (doubled blanks belong to it), or nullptr
                         // for an entry that shows its command's caption as it changes
    orlamo::CommandId Command;
};

struct MenuInfo {
    const char* Name;  // objectName of the menu
    const char* Title; // its caption in the menu bar (empty for popups)
    std::vector<MenuEntryInfo> Entries;
};

// "File", "Edit", "Bin", "Play List", "Voice", "Option", "Help".
const std::vector<MenuInfo>& MainMenuTable();
// ElPMenu_Archive, ElPMenu_SG, ElPMenu_PlayList.
const std::vector<MenuInfo>& PopupMenuTable();

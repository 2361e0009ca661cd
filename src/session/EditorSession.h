#pragma once
// The state of one editing run and the decisions of every command, without any window: the
// library, the open playlist, the change indicators, the last inspected wave, the view state the
// commands read (BinViewActive, NoSingleVoiceSelected, what the right-hand pane shows), the
// choosers' memory and the wave folder.
//
// A command asks the person at the screen through the UserPort and tells the SessionView what to
// redraw; the window forwards each of its operations here. Every change of the library or the
// playlist goes through the edit methods at the end (SessionEdits.cpp), the one place a history
// of edits can record.

#include "formats/WaveInspector.h"
#include "model/Library.h"
#include "model/Messages.h"
#include "model/PlayList.h"
#include "session/Commands.h"
#include "session/SessionView.h"
#include "session/UserPort.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orlamo {

// The file names the choosers hold between uses within one run (a chooser proposes the name last
// chosen in it). SaveDialogPlay is written as "PlayListFilePath" at the end.
struct ChooserMemory {
    std::string OpenDialog_Archive;
    std::string SaveDialogBin;
    std::string OpenDialog_PlayList;
    std::string SaveDialogPlay;
    std::string SaveDialogWrk;
    std::string SaveDialogSlotMap;
};

// What the right-hand pane and the totals show.
struct PaneState {
    VoiceList Shown = VoiceList::Bin; // the list view on screen
    bool PlayListViewEnabled = true;
    std::string HeaderText;
    std::string TotalWaveText; // status panel 2
    std::string TotalSizeText; // status panel 3
    int ShownBin = -1;         // the bin the bin view lists, -1 for none
    std::vector<bool> Markers; // the in-playlist marker of each bin-view row
};

class EditorSession {
public:
    EditorSession(UserPort& port, SessionView& view);

    // Gives "PlayListFilePath" as the settings hold it (empty when absent). Set by the window.
    std::function<std::string()> RememberedPlayListPath;
    ChooserMemory FileDialogs;

    // ---- Messages and change indicators --------------------------------------------------------
    int ShowResMessage(int textId, int captionId, BoxButtons buttons, BoxIcon icon);
    int ShowTextMessage(const std::string& text, const std::string& caption, BoxButtons buttons,
                        BoxIcon icon);
    // The application's error box.
    void ShowErrorBox(const std::string& text);
    const ChangeState& Changes() const { return ChangeFlags; }
    bool ArchiveModified() const { return ChangeFlags.ArchiveModified(); }
    bool PlayListModified() const { return ChangeFlags.PlayListModified(); }
    const std::string& CurrentArchivePath() const { return ChangeFlags.CurrentArchivePath(); }
    // Each redraws its indicator only when the value changes.
    void SetArchiveModified(bool modified);
    void SetPlayListModified(bool modified);
    void SetArchivePath(const std::string& path);

    // ---- The library ---------------------------------------------------------------------------
    Library& TheLibrary() { return Lib; }
    const Library& TheLibrary() const { return Lib; }
    // T: the library tree's nodes (archive node and bins), 0 when no archive is open.
    int LibraryNodeCount() const;
    // Child position of the selected bin, or -1 when no bin is selected.
    int SelectedBin() const;
    bool FileNameInSelectedBin(const std::string& fileName) const;
    // Reads an archive file into the library; false (after saying why) when it was refused.
    bool LoadArchive(const std::string& path);

    // ---- Archive commands (SessionArchive.cpp) -----------------------------------------------
    bool QuerySaveArchive();
    bool CloseArchive();
    bool NewArchive();
    bool SaveCurrentArchive();
    bool SaveArchiveAs();
    void CreateArchive();
    void OpenArchive();
    // Open Archive once its file is known: the save prompt, then LoadArchive.
    bool OpenArchiveFile(const std::string& path);
    // The close request: true when the window may close.
    bool FormCloseQuery();

    // ---- Bin commands (SessionBins.cpp) ---------------------------------------------------------
    void CreateBin();
    void RenameBin();
    void DelBin();

    // ---- Voice commands (SessionVoices.cpp) -----------------------------------------------------
    void AddVoice();
    void EditVoice();
    void DelVoice();
    void PlayWave();
    void SetWavePath();

    // ---- The playlist (SessionPlayList.cpp) ---------------------------------------------------
    std::optional<PlayList>& ThePlayList() { return List; }
    const std::optional<PlayList>& ThePlayList() const { return List; }
    const std::string& CurrentPlayListPath() const { return PlayListPath; }
    void SetCurrentPlayListPath(const std::string& path) { PlayListPath = path; }
    // P: the playlist tree's nodes (0 or 1).
    int PlayListNodeCount() const { return List ? 1 : 0; }
    // Makes `list` the open playlist with its node (any open playlist is dropped); rows unfilled.
    void AddPlayListNode(PlayList list);
    void RemovePlayListNode();
    bool QuerySavePlayList();
    void ClosePlayList();
    bool SaveCurrentPlayList();
    bool SavePlayListAs();
    void CreatePlayList();
    void OpenPlayList();
    // Open PlayList once its file is known: reads it, offers to save the open playlist's changes,
    // then shows it; true when it was opened.
    bool OpenPlayListFile(const std::string& path);
    void DelPlayList();
    void RenamePlayList();
    void MoveWaveTo();
    void AddToPlayList();

    // ---- The module: compile, slot map, check, previews (SessionModule.cpp) ------------------
    void CompileToWrkFile();
    void ExportSlotMap();
    void CheckPlayList();
    // Shows the playlist view with this slot selected (a finding of Check PlayList).
    void ShowPlayListSlot(int slotNumber);
    void PlayFromHere();

    // ---- Refreshes and view state (SessionViews.cpp) -------------------------------------------
    // The library tree's click: the bin view, header line and totals from the selection.
    void ElTvProjectClick();
    // The playlist tree's click: shows the playlist, reports and empties slots whose wave is
    // missing or refused, writes header line and totals.
    void ElTree_PlayListClick();
    // Selects the archive node and shows it as a click on it does.
    void SelectArchiveNode();
    void FillPlayListView();
    // Reports and empties the first slot whose wave is missing or refused; true when none is.
    bool CheckPlayListFiles();
    void LView_PLClick();
    void ElPMenu_SGPopup();

    bool BinViewActive() const { return BinActive; }
    void SetBinViewActive(bool active);
    bool NoSingleVoiceSelected() const { return NoSingleVoice; }
    void SetNoSingleVoiceSelected(bool value);
    const PaneState& Pane() const { return PaneShown; }
    void ShowListView(VoiceList list);
    void SetPlayListViewEnabled(bool enabled);
    void SetHeaderText(const std::string& text);
    void ShowTotals(int waves, std::int64_t kilobytes);
    void ClearTotals();
    // Empties a list view's rows (touching no record).
    void ClearVoiceList(VoiceList list);

    // The command the Delete key runs on a pane, when it runs one.
    std::optional<CommandId> DeleteKeyCommand(VoiceList list) const;
    std::optional<CommandId> DeleteKeyOnLibraryTree() const;
    std::optional<CommandId> DeleteKeyOnPlayListTree() const;
    CommandState CurrentCommandState(bool playing) const;

    // ---- Wave folder and the last inspected wave ----------------------------------------------
    const std::string& WaveFolder() const { return WaveFolderPath; }
    void SetWaveFolder(const std::string& folder) { WaveFolderPath = folder; }
    const std::string& ChosenWavePath() const { return ChosenWaveFolder; }
    // The folders a run starts with.
    void SetWaveFolderDefaults(const std::string& waveFolder, const std::string& chosen);
    const LastWave& LastInspected() const { return LastWaveSeen; }
    void SetLastWave(const LastWave& wave) { LastWaveSeen = wave; }

private:
    // ---- Edits (SessionEdits.cpp): every change of the library or the playlist -----------------
    void EditAddBin(const std::string& name);
    void EditRenameBin(int bin, const std::string& name);
    void EditRemoveBin(int bin);
    void EditAppendVoice(int bin, WAVE_DPTR voice);
    void EditVoiceFields(int bin, int row, const VoiceEntry& entry);
    void EditRemoveVoice(int bin, int position);
    void EditEmptySlot(int slotNumber); // a slot whose wave is gone: not a change to save
    void EditEmptySlots(const std::vector<int>& slotNumbers);
    void EditRenamePlayList(const std::string& name);
    void EditMoveSlot(int from, int to);
    void EditPlaceVoices(int bin, const std::vector<int>& rows, int firstSlot);
    void EditWaveFolder(const std::string& waveFolder, const std::string& chosen);

    // The voice behind a row of the bin view (of the selected bin) or of the playlist view;
    // nullptr when the row shows none.
    WAVE_DPTR* VoiceAtRow(bool onBin, int row);
    void ShowWarning(const std::string& text);
    void ShowErrorText(const std::string& text); // caption "ERROR"
    bool WriteArchiveFile(const std::string& path);
    bool WriteOpenPlayList(const std::string& path);
    void ShowReadWarnings(const std::string& path, const std::vector<std::string>& warnings);
    bool ConfirmCover(const std::string& path);

    UserPort& Port;
    SessionView& View;

    Library Lib;
    std::optional<PlayList> List;
    std::string PlayListPath;
    ChangeState ChangeFlags;
    LastWave LastWaveSeen;
    bool BinActive = false;
    bool NoSingleVoice = false;
    PaneState PaneShown;
    std::string WaveFolderPath;
    std::string ChosenWaveFolder;
};

} // namespace orlamo

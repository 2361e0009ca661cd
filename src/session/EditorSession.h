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

#include "formats/ArchiveFile.h"
#include "formats/LongWork.h"
#include "formats/WaveInspector.h"
#include "model/Library.h"
#include "model/Messages.h"
#include "model/PlayList.h"
#include "model/TextCodec.h"
#include "session/Commands.h"
#include "session/EditHistory.h"
#include "session/FileSystem.h"
#include "session/PromptListBuild.h"
#include "session/SessionView.h"
#include "session/UserPort.h"
#include "session/VoiceImport.h"

#include <chrono>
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
    std::string OpenDialog_Voices; // the first file or the folder Add Voices took last
    std::string OpenDialog_PromptList;
};

// The archive or playlist file as the session last read or wrote it, to notice when another
// program has rewritten it since.
struct KnownFile {
    std::string Path;
    std::optional<files::FileStamp> Stamp;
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
    // Measures the sound of a playlist's slots for Check PlayList (the window sets the core's
    // CheckPlayListAudio); while unset, Check PlayList shows no sound findings.
    std::function<AudioReport(const PlayList&, const AudioCheckSettings&)> MeasurePlayListAudio;
    // Told the thresholds of the sound findings whenever the user changes them, to keep them.
    std::function<void(const AudioCheckSettings&)> AudioChecksChanged;
    // How Add Voices converts waves the module does not take; unset, none is offered.
    ConversionProposer ProposeConversion;
    WaveConverter ConvertWaveFile;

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

    // ---- Undo and redo (SessionHistory.cpp) ----------------------------------------------------
    // Takes back the last edit, or makes again the last one taken back, with the refreshes its
    // command uses; the indicators follow the places the files were saved.
    void Undo();
    void Redo();
    // "Undo Del Bin Doors" / "Redo Del Bin Doors", or "Undo" / "Redo" with nothing to do.
    std::string UndoText() const;
    std::string RedoText() const;
    // What taking back the next edit leaves as it is ("" for nothing to say).
    std::string UndoNote() const;
    const EditHistory& History() const { return Edits; }

    // ---- The library ---------------------------------------------------------------------------
    Library& TheLibrary() { return Lib; }
    const Library& TheLibrary() const { return Lib; }
    // T: the library tree's nodes (archive node and bins), 0 when no archive is open.
    int LibraryNodeCount() const;
    // Child position of the selected bin, or -1 when no bin is selected.
    int SelectedBin() const;
    bool FileNameInSelectedBin(const std::string& fileName) const;
    // Reads an archive file into the library; false (after saying why) when it was refused, or
    // (saying nothing) when the user cancelled the reading.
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
    // Speaks the words asked for into a placeholder wave in the wave folder and appends its voice
    // to the selected bin, as Add Voice appends a recording.
    void AddVoiceFromText();
    // What speaks a placeholder (the window hands the speech library's); unset, Add Voice from
    // Text says that it cannot speak.
    SpeakFunction SpeakPlaceholder;
    void EditVoice();
    void DelVoice();
    void PlayWave();
    void SetWavePath();

    // ---- Many voices at once (SessionAddVoices.cpp) --------------------------------------------
    // Add Voices...: several files picked at once, or one folder's wave files, into the selected
    // bin.
    void AddVoices();
    void AddVoiceFolder();
    // Files and folders (their .wav files, sorted by name) into the bin at child position `bin`
    // (-1: the archive node, refused with a message). Each file is checked and copied as Add
    // Voice does, named after its file; refused files do not stop the others; waves in a format
    // the module does not take are offered a conversion once for all; one summary at the end, and
    // one step of the history for all.
    void AddVoicesToBin(int bin, const std::vector<std::string>& paths);

    // ---- A prompt list (SessionImportPrompts.cpp) ----------------------------------------------
    // Import Prompt List...: a prompt manifest into a bin of the open archive (the selected bin,
    // else one named when asked) and into the open playlist (a new one when none is open), as
    // the command-line build does: recordings checked and copied, placeholders spoken for rows
    // with words alone, the playlist following the manifest. One step of the history.
    void ImportPromptList();
    // The same once the manifest is known.
    void ImportPromptListFile(const std::string& manifestPath);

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
    // Drag and drop on the playlist view: bin voices (rows of the bin at child position `bin`)
    // dropped on a slot are placed from it as Add To PlayList places them; occupied slots dropped
    // on a slot move there as Move Wave To moves them. The playlist view stays on screen.
    void DropVoicesOnSlot(int bin, const std::vector<int>& rows, int slotNumber);
    void DropSlotsOnSlot(const std::vector<int>& slotNumbers, int target);

    // ---- The module: compile, slot map, check, previews (SessionModule.cpp) ------------------
    void CompileToWrkFile();
    void ExportSlotMap();
    // Shows the completeness report and the sound findings; the user may check again with other
    // thresholds for the sound findings, which are then kept.
    void CheckPlayList();
    const AudioCheckSettings& AudioChecks() const { return AudioCheckValues; }
    // Takes thresholds remembered from an earlier run; false (and nothing changes) when they
    // cannot be used.
    bool SetAudioChecks(const AudioCheckSettings& settings);
    // The wave file of the voice or slot the shown list view has selected first (empty when no
    // row that holds a voice is selected), for the waveform under the lists.
    std::string SelectedWavePath() const;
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
    // The first selected row of the shown list, when last judged, showed no voice (or there was
    // none); several selected rows do not set it.
    bool NoVoiceSelected() const { return NoVoice; }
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

    // ---- Long work (SessionLongWork.cpp)
    // --------------------------------------------------------- Runs `work` through the port with
    // every command disabled until it ends; false when the user cancelled it. The work runs while
    // the window waits (perhaps on another thread): it must read only what it was given and write
    // only its own results; the command applies those after.
    bool RunLongWork(const std::string& title, const std::function<void(LongWork&)>& work);
    bool LongWorkRuns() const { return LongWorkRunning; }

    // ---- Wave folder and the last inspected wave ----------------------------------------------
    const std::string& WaveFolder() const { return WaveFolderPath; }
    void SetWaveFolder(const std::string& folder) { WaveFolderPath = folder; }
    const std::string& ChosenWavePath() const { return ChosenWaveFolder; }
    // The folders a run starts with.
    void SetWaveFolderDefaults(const std::string& waveFolder, const std::string& chosen);
    const LastWave& LastInspected() const { return LastWaveSeen; }
    void SetLastWave(const LastWave& wave) { LastWaveSeen = wave; }

private:
    // Gathers the changes made while it lives into one step of the history, named by the
    // outermost group that gives a name; a step without changes is not recorded.
    class EditGroup {
    public:
        EditGroup(EditorSession& session, const std::string& text);
        ~EditGroup();
        EditGroup(const EditGroup&) = delete;
        EditGroup& operator=(const EditGroup&) = delete;

    private:
        EditorSession& Session;
    };
    // Adds a change just made to the open step.
    template <typename Change> void Record(Change change) {
        OpenStep->Changes.emplace_back(std::in_place_type<Change>, std::move(change));
    }
    // A new history: the library or the playlist was replaced whole.
    void StartHistory();
    void ShowModified(SavedFile file, bool modified);
    void MoveInHistory(bool back);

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
    void EditReplaceVoice(int bin, int position, WAVE_DPTR voice);
    void EditSetSlot(int slotNumber, WAVE_DPTR record);

    // Says why a bin name cannot be used; true when it can.
    bool AcceptBinName(const std::string& name, int exceptPosition);
    // The bin a prompt list goes into: the selected one, else one the user names (made when the
    // archive has none of that name). Nullopt when cancelled or refused.
    struct ImportBin {
        int Position = -1; // -1: the bin is to be made
        std::string Name;
    };
    std::optional<ImportBin> ChooseImportBin();

    // Move Wave To and Add To PlayList once the first slot is known.
    void MoveRowsTo(const std::vector<int>& selected, int first);
    bool PlaceBinVoices(int bin, const std::vector<int>& rows, int first);

    // The voice behind a row of the bin view (of the selected bin) or of the playlist view;
    // nullptr when the row shows none.
    WAVE_DPTR* VoiceAtRow(bool onBin, int row);
    void ShowWarning(const std::string& text);
    void ShowErrorText(const std::string& text); // caption "ERROR"
    bool WriteArchiveFile(const std::string& path);
    // An archive file read as long work, with the stamp taken before it and the time it took.
    struct ArchiveRead {
        KnownFile Seen;
        ArchiveLoadResult Result;
        std::chrono::steady_clock::duration Took{};
    };
    // Reads `path` without touching the library; nullopt when the user cancelled.
    std::optional<ArchiveRead> ReadArchive(const std::string& path);
    // Makes what was read the library, or says why it cannot be; true when it was used.
    bool UseArchive(const std::string& path, ArchiveRead read);
    // "Opened 50,000 voices in 1.2 s" in the status bar.
    void SayOpened(int voices, std::chrono::steady_clock::duration took);
    bool WriteOpenPlayList(const std::string& path);
    void ShowReadWarnings(const std::string& path, const std::vector<std::string>& warnings);
    bool ConfirmCover(const std::string& path);
    // ---- Entered texts (SessionTexts.cpp) -------------------------------------------------------
    // The encoding the open archive's or playlist's texts are in, which typed text takes.
    text::Encoding ArchiveEncoding() const;
    text::Encoding PlayListEncoding() const;
    // The bytes to keep for `entered` (UTF-8) from a field that showed `original`; nullopt, after
    // saying why, when `encoding` cannot hold it.
    std::optional<std::string> EnteredText(const std::string& entered, const std::string& original,
                                           text::Encoding encoding);
    // The add-voice dialog's entry in stored bytes; Location keeps the bytes of the file shown.
    std::optional<VoiceEntry> EnteredVoice(const VoiceEntry& entered, const VoiceEntry& shown,
                                           text::Encoding encoding);
    // ---- Files changed by others (SessionFileStamps.cpp) ----------------------------------------
    // The stamp of `path` as it is now, to be kept as what the session read or wrote.
    static KnownFile SeeFile(const std::string& path);
    // Before `path` is written over: when it is the file `known` describes and another program
    // has changed it since, asks whether to overwrite it; false when the save is to stop.
    bool ConfirmOverwriteChanged(const KnownFile& known, const std::string& path);

    UserPort& Port;
    SessionView& View;

    Library Lib;
    std::optional<PlayList> List;
    std::string PlayListPath;
    KnownFile ArchiveFileSeen;
    KnownFile PlayListFileSeen;
    ChangeState ChangeFlags;
    LastWave LastWaveSeen;
    bool BinActive = false;
    bool NoSingleVoice = false;
    bool NoVoice = false;
    PaneState PaneShown;
    std::string WaveFolderPath;
    std::string ChosenWaveFolder;
    EditHistory Edits;
    AudioCheckSettings AudioCheckValues;
    std::optional<EditStep> OpenStep; // the step the open groups gather
    int GroupDepth = 0;
    bool LongWorkRunning = false;
};

} // namespace orlamo

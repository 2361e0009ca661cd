#pragma once
// TFormMain: the editor's one window. The state of a run and the decisions of every command live
// in its EditorSession; the window holds the widgets, offers every operation under its name as a
// forward to the session, answers the session's questions through its QtUserPort (boxes and
// dialogs over the UiSeam) and redraws what the session tells it changed (it is the session's
// SessionView). The actions are built from the command table; UpdateActions() sets every
// command's enabled state from the session's rule in one place.

#include "app/RecentFiles.h"
#include "dialogs/UiSeam.h"
#include "model/Library.h"
#include "model/PlayList.h"
#include "session/EditorSession.h"

#include <QList>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AudioOutput;
class CapacityGauge;
class QAction;
class QCloseEvent;
class QShowEvent;
class QLabel;
class QMenu;
class QSettings;
class QStackedWidget;
class QTreeView;
class QTimer;
class QTreeWidget;
class BinVoiceFilter;
class BinVoiceModel;
class QHBoxLayout;
class QLineEdit;
class QMimeData;
class PlayListModel;
class QtUserPort;
class SlotPlayer;
class TFormWorkFile;
class WaveformStrip;
struct MenuInfo;

// Which of the two list views an operation addresses.
enum class VoiceListKind { Archive, PlayList };

class TFormMain : public QMainWindow, public orlamo::SessionView {
    Q_OBJECT
public:
    // The window shows every box, dialog and file chooser through `seam` (the real Qt one when
    // none is given). Construction runs FormCreate: the starting state, then LoadSettings, which
    // may reopen the remembered archive and show its messages before the window is shown.
    explicit TFormMain(std::unique_ptr<UiSeam> seam = nullptr, QWidget* parent = nullptr);
    // Runs FormDestroy when it has not run yet.
    ~TFormMain() override;

    // Creates the dialogs once each, in their fixed order. main() calls it after construction.
    void CreateDialogs();
    UiSeam& Seam() const { return *SeamPtr; }
    orlamo::EditorSession& Session() { return *SessionPtr; }
    const orlamo::EditorSession& Session() const { return *SessionPtr; }
    QtUserPort& Port() const { return *PortPtr; }

    // ---- Messages and change indicators -------------------------------------------------------
    int ShowResMessage(int textId, int captionId, MessageButtons buttons, MessageIcon icon);
    int ShowTextMessage(const QString& text, const QString& caption, MessageButtons buttons,
                        MessageIcon icon);
    void ShowErrorBox(const QString& text);
    // Runs `work`; an exception it throws is shown in the error box and the program goes on.
    void RunGuarded(const std::function<void()>& work);
    bool ArchiveModified() const { return Session().ArchiveModified(); }
    bool PlayListModified() const { return Session().PlayListModified(); }
    QString CurrentArchivePath() const;
    void SetArchiveModified(bool modified) { Session().SetArchiveModified(modified); }
    void SetPlayListModified(bool modified) { Session().SetPlayListModified(modified); }
    void SetArchivePath(const QString& path);

    // ---- The library, the archive's operations
    // ---------------------------------------------------
    orlamo::Library& Library() { return Session().TheLibrary(); }
    const orlamo::Library& Library() const { return Session().TheLibrary(); }
    bool LoadArchive(const QString& path);
    // Makes the library tree mirror the library again, keeping the selection where it can.
    void RebuildLibraryTree() { LibraryTreeChanged(true); }
    int LibraryNodeCount() const { return Session().LibraryNodeCount(); }
    std::optional<int> SelectedLibraryPosition() const;
    int SelectedBin() const { return Session().SelectedBin(); }
    void ExpandLibraryTree(bool expanded);
    bool QuerySaveArchive() { return Session().QuerySaveArchive(); }
    bool CloseArchive() { return Session().CloseArchive(); }
    bool NewArchive() { return Session().NewArchive(); }
    bool SaveCurrentArchive() { return Session().SaveCurrentArchive(); }
    bool SaveArchiveAs() { return Session().SaveArchiveAs(); }
    bool OpenArchiveFile(const QString& path);

    // ---- The playlist and its operations
    // ----------------------------------------------------------
    std::optional<orlamo::PlayList>& PlayList() { return Session().ThePlayList(); }
    const std::optional<orlamo::PlayList>& PlayList() const { return Session().ThePlayList(); }
    QString CurrentPlayListPath() const;
    void SetCurrentPlayListPath(const QString& path);
    void AddPlayListNode(orlamo::PlayList list) { Session().AddPlayListNode(std::move(list)); }
    void RemovePlayListNode() { Session().RemovePlayListNode(); }
    int PlayListNodeCount() const;
    void SelectPlayListNode(bool selected);
    bool QuerySavePlayList() { return Session().QuerySavePlayList(); }
    void ClosePlayList() { Session().ClosePlayList(); }
    bool SaveCurrentPlayList() { return Session().SaveCurrentPlayList(); }
    bool SavePlayListAs() { return Session().SavePlayListAs(); }
    bool OpenPlayListFile(const QString& path);

    // ---- View state and refreshes
    // ----------------------------------------------------------------
    bool BinViewActive() const { return Session().BinViewActive(); }
    void SetBinViewActive(bool active) { Session().SetBinViewActive(active); }
    bool NoSingleVoiceSelected() const { return Session().NoSingleVoiceSelected(); }
    void ShowPlayListView() { Session().ShowListView(orlamo::VoiceList::PlayList); }
    bool BinViewShown() const;
    QList<int> SelectedRows(VoiceListKind which) const;
    void SelectRows(VoiceListKind which, const QList<int>& rows);
    // The bin view's in-playlist marker of a row.
    bool BinRowMarked(int row) const;
    void SetHeaderText(const QString& text);
    QString HeaderText() const;
    void ShowTotals(int waves, qint64 kilobytes) { Session().ShowTotals(waves, kilobytes); }
    QString StatusPanelText(int panel) const;
    // The status bar's message beside the panels; empty clears it.
    void ShowStatusMessage(const QString& text);
    QString StatusMessageText() const;
    void ElTvProjectClick() { Session().ElTvProjectClick(); }
    void ElTree_PlayListClick() { Session().ElTree_PlayListClick(); }
    void FillPlayListView() { Session().FillPlayListView(); }
    bool CheckPlayListFiles() { return Session().CheckPlayListFiles(); }
    void ClearVoiceList(VoiceListKind which);
    void LView_PLClick() { Session().LView_PLClick(); }
    void ElPMenu_SGPopup() { Session().ElPMenu_SGPopup(); }
    void UpdateActions();
    // The Delete key on the four panes; true when the key was theirs.
    bool ElTvProjectKeyDown(int key);
    bool ElTree_PlayListKeyDown(int key);
    bool LView_ArchiveKeyDown(int key);
    bool LView_PLKeyDown(int key);

    // ---- Wave folder, the last inspected wave, previews
    // --------------------------------------------
    QString WaveFolder() const;
    void SetWaveFolder(const QString& folder);
    QString ChosenWavePath() const;
    const orlamo::LastWave& LastWave() const { return Session().LastInspected(); }
    void SetAudioOutput(std::unique_ptr<AudioOutput> output);
    bool Playing() const;

    // A read-only window over the work file at `path`, beside this one; nullptr (after a box that
    // says why) when the file cannot be read.
    TFormWorkFile* OpenWorkFileWindow(const QString& path);

    // ---- Settings and the window's life ---------------------------------------------------------
    void LoadSettings();
    bool FormCloseQuery() { return Session().FormCloseQuery(); }
    // Writes the placement and the version (the window has closed).
    void FormClose();
    // Writes the archive and playlist paths and closes the settings; runs once.
    void FormDestroy();

    // ---- Widgets, actions and menus
    // ----------------------------------------------------------------
    QTreeWidget* ElTvProject = nullptr;
    QTreeWidget* ElTree_PlayList = nullptr;
    QLabel* ElPanel_Top = nullptr;
    QStackedWidget* ListViews = nullptr;
    QTreeView* LView_Archive = nullptr;
    QTreeView* LView_PL = nullptr;
    QList<QLabel*> stbBottomPanels; // panels 0 to 3
    QLabel* StatusMessage = nullptr;
    CapacityGauge* CapacityMeter = nullptr;
    // Under the two list views: the wave of the selected voice or slot.
    WaveformStrip* Waveform = nullptr;
    // The filter above the bin view (Ctrl+F, Escape clears it) and "shown N of M" beside it.
    QLineEdit* ElEdit_Filter = nullptr;
    QLabel* ElLabel_FilterShown = nullptr;
    // A drop on a pane at `position` (viewport coordinates), as when the user lets go of a drag
    // there: files and folders on a bin node or the bin view, bin voices or slots on a row of the
    // playlist view. False when the pane takes nothing of it.
    bool DropOnPane(QWidget* pane, const QMimeData& mime, const QPoint& position);
    // The actions, at the index of their CommandId.
    QList<QAction*> CommandActions;
    QAction* Action(orlamo::CommandId id) const;
    // The command by its name ("ActFile_OpenArchive"); nullptr for an unknown name.
    QAction* Action(const QString& name) const;
    QMenu* ElPMenu_Archive = nullptr;
    QMenu* ElPMenu_SG = nullptr;
    QMenu* ElPMenu_PlayList = nullptr;
    // File's "Recent Files": the archives and playlists opened or saved last.
    QMenu* RecentFilesMenu = nullptr;
    const RecentFiles& Recent() const { return RecentList; }
    // Opens a file of "Recent Files": an archive, or a playlist (".pla").
    void OpenRecentFile(const QString& path);
    // A menu of the main menu bar by its objectName ("ElMMenu_Voice").
    QMenu* MainMenu(const QString& name) const;

    // ---- What the session reads of the window and tells it to redraw
    // -----------------------------
    std::optional<int> SelectedLibraryNode() const override { return SelectedLibraryPosition(); }
    void SelectLibraryNode(int position) override;
    std::vector<int> SelectedRows(orlamo::VoiceList list) const override;
    void SelectRows(orlamo::VoiceList list, const std::vector<int>& rows) override;
    bool PlayListNodeSelected() const override;
    void LibraryTreeChanged(bool keepSelection) override;
    void PlayListTreeChanged() override;
    void PlayListRenamed() override;
    void BinRowsChanged() override;
    void PlayListRowsChanged() override;
    void SlotsChanged(int slotNumber) override;
    void PaneChanged() override;
    void IndicatorChanged(orlamo::Indicator which) override;
    void CommandStateChanged() override { UpdateActions(); }
    void RepaintNow() override;
    void CommandDone(const std::string& text) override;

public slots:
    void ActFile_CreateArchiveExecute() { Session().CreateArchive(); }
    void ActFile_OpenArchiveExecute() { Session().OpenArchive(); }
    void ActFile_SaveArchiveExecute() { Session().SaveCurrentArchive(); }
    void ActFile_SaveAsArchiveExecute() { Session().SaveArchiveAs(); }
    void ActFile_ExitExecute() { close(); } // exactly as the close box, close request included
    void ActBin_CreateBinExecute() { Session().CreateBin(); }
    void ActFile_ReNameExecute() { Session().RenameBin(); }
    void ActBin_DelBinExecute() { Session().DelBin(); }
    void ActPL_CreatePlayListExecute() { Session().CreatePlayList(); }
    void ActPL_OpenPlayListExecute() { Session().OpenPlayList(); }
    void ActPL_SavePlayListExecute() { Session().SaveCurrentPlayList(); }
    void ActPL_SaveAsPlayListExecute() { Session().SavePlayListAs(); }
    void ActFile_SaveToWrkFileExecute() { Session().CompileToWrkFile(); }
    void ActPL_DelPlayListExecute() { Session().DelPlayList(); }
    void ActPL_ReNameExecute() { Session().RenamePlayList(); }
    void ActVoice_AddVoiceExecute() { Session().AddVoice(); }
    void ActVoice_EditVoiceExecute() { Session().EditVoice(); }
    void ActVoice_DelVoiceExecute() { Session().DelVoice(); }
    void ActVoice_AddToPlayListExecute() { Session().AddToPlayList(); }
    void ActTool_PlayWavExecute() { Session().PlayWave(); }
    void ActPL_MoveWaveToExecute() { Session().MoveWaveTo(); }
    void ActOption_WavePathExecute() { Session().SetWavePath(); }
    void ActAbout_AboutExecute();
    void ActPL_ExportSlotMapExecute() { Session().ExportSlotMap(); }
    void ActPL_CheckPlayListExecute() { Session().CheckPlayList(); }
    void ActPL_PlayFromHereExecute() { Session().PlayFromHere(); }
    void ActTool_StopPlayingExecute();
    void ActEdit_UndoExecute() { Session().Undo(); }
    void ActEdit_RedoExecute() { Session().Redo(); }
    void ActVoice_AddVoiceFromTextExecute() { Session().AddVoiceFromText(); }
    void ActVoice_AddVoicesExecute() { Session().AddVoices(); }
    void ActVoice_AddVoiceFolderExecute() { Session().AddVoiceFolder(); }
    void ActFile_ImportPromptListExecute() { ImportPromptList(); }
    // A prompt manifest into the open archive and playlist, as one step that Undo takes back.
    void ImportPromptList() { Session().ImportPromptList(); }

signals:
    // A Delete key ran a command directly (its handler, without the enabling rule): the action's
    // name, e.g. "ActBin_DelBin". Emitted before the handler runs.
    void KeyCommandRun(const QString& actionName);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWidgets();
    void BuildActions();
    void BuildMenus();
    QMenu* BuildMenu(const MenuInfo& info, QWidget* parent);
    void ConnectPanes();
    void RunCommand(orlamo::CommandId id);
    // Runs a command the Delete key chose, without its rule.
    void RunKeyCommand(std::optional<orlamo::CommandId> id);
    void ShowPopup(QMenu* popup, QWidget* pane, const QPoint& position);
    void ApplyPlacement();
    void PlaceWindow(const QRect& placement);
    void ReportSettingsWriteFailure();
    void BuildRecentFilesMenu(QMenu* fileMenu);
    void FillRecentFilesMenu();
    // Notes the open archive and playlist in Recent Files.
    void NoteRecentFiles();
    void ShowCapacity();
    // The waveform strip (MainFormWaveform.cpp): made under the list views, follows the selection
    // and the pane, and shows how far a preview of its wave has played.
    WaveformStrip* BuildWaveform(QWidget* parent);
    void ConnectWaveform();
    void UpdateWaveform();
    void UpdateWaveformCursor();
    // The sound checks of Check PlayList: measured by the core, thresholds kept in the settings.
    void ConnectSoundChecks();
    // Drag and drop and the bin filter (MainFormDrops.cpp).
    void BuildBinFilter(QHBoxLayout* headerLayout);
    void EnableDragAndDrop();
    // Drag events on the panes' viewports; true when handled.
    bool HandleDragEvent(QObject* watched, QEvent* event);
    bool AcceptsDrop(QWidget* pane, const QMimeData& mime, const QPoint& position) const;
    // Shows which library node a drop would go to (-1: none).
    void MarkTreeDropTarget(int position);
    void ShowBinFilterState();

    std::unique_ptr<UiSeam> SeamPtr;
    std::unique_ptr<SlotPlayer> Player;
    std::unique_ptr<QtUserPort> PortPtr;
    std::unique_ptr<orlamo::EditorSession> SessionPtr;

    BinVoiceModel* BinModel = nullptr;
    BinVoiceFilter* BinFilter = nullptr; // what the bin view shows of BinModel
    int TreeDropTarget = -1;             // the library node marked as the drop target
    PlayListModel* PlayListRows = nullptr;
    std::unique_ptr<QSettings> SettingsStore;
    bool Destroyed = false;
    bool Shown = false;
    bool SettingsFailureReported = false;
    RecentFiles RecentList;
    QTimer* StatusMessageTimer = nullptr;
    QTimer* WaveformCursorTimer = nullptr;
    static constexpr int StatusMessageMilliseconds = 15000;

    // Mouse clicks on the trees: a selection that changes during a press is refreshed once, when
    // the button comes up, so a click refreshes once.
    bool LibraryPressed = false;
    bool LibrarySelectionChangedInPress = false;
    bool PlayListPressed = false;
};

// The session's state: messages and indicators, the library, the close request, the Delete key
// and what the enabling rules read.

#include "session/EditorSession.h"

#include "formats/ArchiveFile.h"
#include "session/FileSystem.h"

namespace orlamo {

EditorSession::EditorSession(UserPort& port, SessionView& view) : Port(port), View(view) {}

// ---- Messages and change indicators -----------------------------------------------------------

int EditorSession::ShowResMessage(int textId, int captionId, BoxButtons buttons, BoxIcon icon) {
    return ShowTextMessage(ResString(textId), ResString(captionId), buttons, icon);
}

int EditorSession::ShowTextMessage(const std::string& text, const std::string& caption,
                                   BoxButtons buttons, BoxIcon icon) {
    return Port.ShowMessage(BoxRequest{text, caption, buttons, icon, {}});
}

void EditorSession::ShowErrorBox(const std::string& text) {
    ShowTextMessage(text, ApplicationTitle, BoxButtons::Ok, BoxIcon::Critical);
}

void EditorSession::ShowWarning(const std::string& text) {
    ShowTextMessage(text, ResString(MessageId::Warning), BoxButtons::Ok, BoxIcon::Warning);
}

void EditorSession::ShowErrorText(const std::string& text) {
    ShowTextMessage(text, "ERROR", BoxButtons::Ok, BoxIcon::Warning);
}

bool EditorSession::ConfirmCover(const std::string& path) {
    return !files::Exists(path) ||
           ShowResMessage(MessageId::CoverFile, MessageId::Warning, BoxButtons::YesNo,
                          BoxIcon::Question) == ButtonResult::Yes;
}

void EditorSession::ShowReadWarnings(const std::string& path,
                                     const std::vector<std::string>& warnings) {
    // Lines the model could not take would be gone at the next save: say so now.
    if (warnings.empty())
        return;
    std::string text = "Not all of " + path + " could be read:\n";
    for (const std::string& warning : warnings)
        text += "\n" + warning;
    ShowWarning(text);
}

void EditorSession::SetArchiveModified(bool modified) {
    if (!modified)
        Edits.MarkSaved(SavedFile::Archive);
    else if (OpenStep)
        OpenStep->MarksArchive = true;
    else
        Edits.ForgetSaved(SavedFile::Archive); // a change the history does not hold
    ShowModified(SavedFile::Archive, modified);
}

void EditorSession::SetPlayListModified(bool modified) {
    if (!modified)
        Edits.MarkSaved(SavedFile::PlayList);
    else if (OpenStep)
        OpenStep->MarksPlayList = true;
    else
        Edits.ForgetSaved(SavedFile::PlayList);
    ShowModified(SavedFile::PlayList, modified);
}

void EditorSession::ShowModified(SavedFile file, bool modified) {
    if (file == SavedFile::Archive) {
        if (ChangeFlags.SetArchiveModified(modified))
            View.IndicatorChanged(Indicator::Archive);
    } else if (ChangeFlags.SetPlayListModified(modified)) {
        View.IndicatorChanged(Indicator::PlayList);
    }
}

void EditorSession::SetArchivePath(const std::string& path) {
    if (ChangeFlags.SetArchivePath(path))
        View.IndicatorChanged(Indicator::Caption);
}

// ---- The library ------------------------------------------------------------------------------

int EditorSession::LibraryNodeCount() const {
    return Lib.HasArchive() ? 1 + Lib.BinCount() : 0;
}

int EditorSession::SelectedBin() const {
    const std::optional<int> position = View.SelectedLibraryNode();
    if (!position || *position == 0 || *position - 1 >= Lib.BinCount())
        return -1;
    return *position - 1;
}

bool EditorSession::FileNameInSelectedBin(const std::string& fileName) const {
    const int bin = SelectedBin();
    return bin >= 0 && Lib.BinHasFileName(bin, fileName);
}

bool EditorSession::LoadArchive(const std::string& path) {
    std::optional<ArchiveRead> read = ReadArchive(path);
    return read && UseArchive(path, std::move(*read));
}

std::optional<EditorSession::ArchiveRead> EditorSession::ReadArchive(const std::string& path) {
    const auto started = std::chrono::steady_clock::now();
    ArchiveRead read;
    // The stamp is taken first: a change made while reading is noticed at the next save.
    read.Seen = SeeFile(path);
    if (!RunLongWork("Open Archive",
                     [&](LongWork& work) { read.Result = orlamo::LoadArchive(path, &work); }) ||
        read.Result.Result == ArchiveLoadResult::Status::Cancelled)
        return std::nullopt;
    read.Took = std::chrono::steady_clock::now() - started;
    return read;
}

bool EditorSession::UseArchive(const std::string& path, ArchiveRead read) {
    ArchiveLoadResult& result = read.Result;
    using Status = ArchiveLoadResult::Status;
    switch (result.Result) {
    case Status::NoFileName:
    case Status::Cancelled:
        return false;
    case Status::WrongType:
        ShowResMessage(MessageId::FileTypeError, MessageId::Warning, BoxButtons::Ok,
                       BoxIcon::Warning);
        return false;
    case Status::NotFound:
        ShowResMessage(MessageId::NotFoundFile, MessageId::Warning, BoxButtons::Ok,
                       BoxIcon::Warning);
        return false;
    case Status::ReadFailed:
        ShowErrorBox(result.Message);
        return false;
    case Status::Loaded:
        break;
    }
    ClearVoiceList(VoiceList::Bin);
    Lib = std::move(result.Archive);
    StartHistory();
    if (result.LastInspected)
        LastWaveSeen = *result.LastInspected;
    // The tree of an archive just read starts without a selection.
    View.LibraryTreeChanged(false);
    ArchiveFileSeen = std::move(read.Seen);
    SetArchiveModified(false);
    SetArchivePath(path);
    View.CommandStateChanged();
    SayOpened(Lib.VoiceCount(), read.Took);
    ShowReadWarnings(path, result.Warnings);
    return true;
}

// ---- Closing ----------------------------------------------------------------------------------

bool EditorSession::FormCloseQuery() {
    // Each prompt shown must let the close go on: a Cancel, or a save that did not go through,
    // keeps the window open with what it holds. After the archive's prompt stops the close there
    // is nothing more to ask. Long work still running keeps the window open until it ends.
    if (LongWorkRunning)
        return false;
    if (ArchiveModified() && !QuerySaveArchive())
        return false;
    if (PlayListModified() && !QuerySavePlayList())
        return false;
    return true;
}

// ---- The Delete key and the enabling rules ----------------------------------------------------

std::optional<CommandId> EditorSession::DeleteKeyOnLibraryTree() const {
    // Only a selected bin goes; with nothing selected there is nothing to delete.
    const std::optional<int> selected = View.SelectedLibraryNode();
    if (LibraryNodeCount() > 1 && selected && *selected != 0)
        return CommandId::ActBin_DelBin;
    return std::nullopt;
}

std::optional<CommandId> EditorSession::DeleteKeyOnPlayListTree() const {
    if (PlayListNodeCount() > 0)
        return CommandId::ActPL_DelPlayList;
    return std::nullopt;
}

std::optional<CommandId> EditorSession::DeleteKeyCommand(VoiceList list) const {
    if (View.SelectedRows(list).empty())
        return std::nullopt;
    return CommandId::ActVoice_DelVoice;
}

CommandState EditorSession::CurrentCommandState(bool playing) const {
    CommandState state;
    state.LibraryNodes = LibraryNodeCount();
    state.SelectedPosition = View.SelectedLibraryNode();
    state.PlayListNodes = PlayListNodeCount();
    state.BinViewActive = BinActive;
    state.NoSingleVoiceSelected = NoSingleVoice;
    state.NoVoiceSelected = NoVoice;
    state.PlayListViewShown = PaneShown.Shown == VoiceList::PlayList;
    state.Playing = playing;
    state.CanUndo = Edits.CanUndo();
    state.CanRedo = Edits.CanRedo();
    state.Busy = LongWorkRunning;
    return state;
}

void EditorSession::SetWaveFolderDefaults(const std::string& waveFolder,
                                          const std::string& chosen) {
    WaveFolderPath = waveFolder;
    ChosenWaveFolder = chosen;
}

} // namespace orlamo

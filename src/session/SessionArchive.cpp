// The archive commands of the File menu (Create, Open, Save, Save As) and the save prompt that
// guards every step that would discard the library.

#include "session/EditorSession.h"

#include "formats/ArchiveFile.h"
#include "session/FileSystem.h"

namespace orlamo {

namespace {
const char* const ArchiveFilter = "arh File(*.arh);;All File(*.*)";
const char* const ArchiveSuffix = "arh";
} // namespace

// Only a file that was written marks the library as saved; on a failure the error box names the
// file, and the flag, the path and the old file stay as they were. So do they when the file was
// changed by another program and the user keeps that version.
bool EditorSession::WriteArchiveFile(const std::string& path) {
    if (!ConfirmOverwriteChanged(ArchiveFileSeen, path))
        return false;
    const FileWriteResult written = SaveArchive(path, Lib);
    if (!written.Ok) {
        ShowErrorBox(written.Message);
        return false;
    }
    ArchiveFileSeen = SeeFile(path);
    SetArchiveModified(false);
    SetArchivePath(path);
    return true;
}

bool EditorSession::QuerySaveArchive() {
    if (ArchiveModified()) {
        const int answer = ShowResMessage(MessageId::SaveArchivePrompt, MessageId::Warning,
                                          BoxButtons::YesNoCancel, BoxIcon::Question);
        if (answer == ButtonResult::No) {
            CloseArchive();
            SetArchivePath({});
            return true;
        }
        if (answer != ButtonResult::Yes) {
            ElTvProjectClick();
            return false;
        }
        // With no archive open (the prompt answered No before, and no archive made since) there
        // is nothing to save, and nothing to keep the caller from going on.
        if (Lib.HasArchive() && !SaveCurrentArchive())
            return false;
    }
    CloseArchive();
    View.RepaintNow();
    return true;
}

bool EditorSession::CloseArchive() {
    // The bin view's rows belong to the library going away, whatever its flag says; a modified
    // library's bin view also hides.
    ClearVoiceList(VoiceList::Bin);
    if (PaneShown.Shown == VoiceList::Bin) {
        SetHeaderText({});
        ClearTotals();
    }
    if (ArchiveModified() && PaneShown.Shown == VoiceList::Bin)
        ShowListView(VoiceList::PlayList);
    SetBinViewActive(false);
    Lib.Clear();
    StartHistory();
    View.LibraryTreeChanged(true);
    return true;
}

bool EditorSession::NewArchive() {
    SetArchivePath({});
    ClearVoiceList(VoiceList::Bin);
    const std::optional<std::string> answer = Port.AskArchiveName();
    if (!answer)
        return false;
    // A new archive keeps its texts in the code page its files are read in elsewhere.
    const std::optional<std::string> name = EnteredText(*answer, {}, text::Encoding::Windows1252);
    if (!name)
        return false;
    // Add Voice reports it when the wave folder cannot be made; here it is only a convenience.
    files::MakeFolder(WaveFolderPath);
    Lib.Clear();
    Lib.SetArchiveNode(*name);
    StartHistory();
    View.LibraryTreeChanged(true);
    return true;
}

bool EditorSession::SaveCurrentArchive() {
    if (CurrentArchivePath().empty())
        return SaveArchiveAs();
    return WriteArchiveFile(CurrentArchivePath());
}

bool EditorSession::SaveArchiveAs() {
    const std::string path = Port.ChooseFile(
        FileRequest{"SaveDialogBin", "Save As Archive", ArchiveFilter, ArchiveSuffix,
                    files::ChooserStartFolder({FileDialogs.SaveDialogBin, CurrentArchivePath()}),
                    FileDialogs.SaveDialogBin, true});
    if (path.empty())
        return false;
    FileDialogs.SaveDialogBin = path;
    if (!ConfirmCover(path))
        return false;
    return WriteArchiveFile(path);
}

void EditorSession::CreateArchive() {
    if (QuerySaveArchive() && NewArchive())
        SelectArchiveNode();
}

void EditorSession::SelectArchiveNode() {
    // The new archive's node is selected as by a click, so Create Bin is usable at once.
    View.SelectLibraryNode(0);
    ElTvProjectClick();
}

void EditorSession::OpenArchive() {
    const std::string path = Port.ChooseFile(FileRequest{
        "OpenDialog_Archive",
        "Open Archive",
        ArchiveFilter,
        {},
        files::ChooserStartFolder({FileDialogs.OpenDialog_Archive, CurrentArchivePath()}),
        FileDialogs.OpenDialog_Archive,
        false});
    if (!path.empty())
        OpenArchiveFile(path);
}

bool EditorSession::OpenArchiveFile(const std::string& path) {
    FileDialogs.OpenDialog_Archive = path;
    // A file that cannot be read as an archive is refused before the open archive is offered for
    // saving and dropped: the refusal changes nothing.
    if (const std::string refusal = ArchiveFileRefusal(path); !refusal.empty()) {
        ShowErrorBox(refusal);
        return false;
    }
    // The file is read before the open archive is offered for saving and dropped, so that a
    // reading the user cancels leaves everything as it was.
    std::optional<ArchiveRead> read = ReadArchive(path);
    if (!read || !QuerySaveArchive())
        return false;
    // Saving the open archive may just have rewritten the chosen file: read what is there now.
    if (read->Result.Loaded() && files::StampOf(path) != read->Seen.Stamp) {
        read = ReadArchive(path);
        if (!read)
            return false;
    }
    return UseArchive(path, std::move(*read));
}

} // namespace orlamo

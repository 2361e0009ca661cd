// The playlist commands: Create, Open, Save, Save As, Del, ReName, Move Wave To and
// Add To PlayList, with the save prompt and the close they share.

#include "session/EditorSession.h"

#include "formats/LongWork.h"
#include "formats/PlayListFile.h"
#include "model/PlayListEdits.h"
#include "session/FileSystem.h"

#include <algorithm>
#include <chrono>

namespace orlamo {

namespace {
const char* const PlayListOpenFilter = "pla File(*.pla);;All File(*.*)";
const char* const PlayListSaveFilter = "pla Filepla(*.pla);;All File(*.*)";
const char* const PlayListSuffix = "pla";

// Why a run of voices from slot `first` is refused: it would pass the last slot.
std::string TooFewSlotsText(int first, std::size_t selected) {
    return "Only " + std::to_string(PlayListSlots - first + 1) + " slots from slot " +
           std::to_string(first) + " to " + std::to_string(PlayListSlots) + "; " +
           std::to_string(selected) + " voices were selected.";
}
} // namespace

// ---- The playlist and its node ------------------------------------------------------------------

void EditorSession::AddPlayListNode(PlayList list) {
    List = std::move(list);
    StartHistory();
    View.PlayListTreeChanged();
    View.CommandStateChanged();
}

void EditorSession::RemovePlayListNode() {
    List.reset();
    StartHistory();
    View.PlayListTreeChanged();
    View.CommandStateChanged();
}

// ---- The save prompt, closing and saving --------------------------------------------------------

// Only a write that went through makes path the playlist's file and clears the change flag; a
// failed one is shown and leaves both as they were, and so does a file changed by another program
// that the user keeps.
bool EditorSession::WriteOpenPlayList(const std::string& path) {
    if (!ConfirmOverwriteChanged(PlayListFileSeen, path))
        return false;
    const FileWriteResult written = WritePlayListFile(path, List->Name, List->AllSlots());
    if (!written.Ok) {
        ShowErrorBox(written.Message);
        return false;
    }
    PlayListFileSeen = SeeFile(path);
    PlayListPath = path;
    SetPlayListModified(false);
    return true;
}

bool EditorSession::QuerySavePlayList() {
    if (PlayListModified()) {
        const int answer = ShowResMessage(MessageId::SavePlayListPrompt, MessageId::Warning,
                                          BoxButtons::YesNoCancel, BoxIcon::Question);
        if (answer == ButtonResult::Yes) {
            if (!SaveCurrentPlayList())
                return false;
        } else if (answer != ButtonResult::No) {
            return false;
        }
    }
    ClosePlayList();
    return true;
}

void EditorSession::ClosePlayList() {
    if (!List)
        return;
    RemovePlayListNode();
    ClearVoiceList(VoiceList::PlayList);
    ShowTotals(0, 0);
    SetPlayListViewEnabled(false);
    SetPlayListModified(false);
}

bool EditorSession::SaveCurrentPlayList() {
    if (!List)
        return false;
    if (PlayListPath.empty())
        return SavePlayListAs();
    return WriteOpenPlayList(PlayListPath);
}

bool EditorSession::SavePlayListAs() {
    if (!List)
        return false;
    const std::string path = Port.ChooseFile(FileRequest{
        "SaveDialogPlay", "Save As PlayList", PlayListSaveFilter, PlayListSuffix,
        files::ChooserStartFolder({FileDialogs.SaveDialogPlay, PlayListPath, CurrentArchivePath()}),
        FileDialogs.SaveDialogPlay, true});
    if (path.empty())
        return false;
    FileDialogs.SaveDialogPlay = path;
    if (!ConfirmCover(path))
        return false;
    return WriteOpenPlayList(path);
}

// ---- Create, Open, Del, ReName ----------------------------------------------------------------

void EditorSession::CreatePlayList() {
    if (!QuerySavePlayList())
        return;
    // Cancelled: the old playlist is closed already, so none is open.
    const std::optional<std::string> answer = Port.AskPlayListName();
    if (!answer)
        return;
    // Its slots will carry the library's texts, so its name takes their encoding.
    const std::optional<std::string> name = EnteredText(*answer, {}, ArchiveEncoding());
    if (!name)
        return;
    AddPlayListNode(PlayList(*name));
    PlayListPath.clear();
    ShowListView(VoiceList::PlayList); // the bin view hides: the two share one place
    SetPlayListViewEnabled(true);
    FillPlayListView();
    SetBinViewActive(false);
    SetHeaderText("Play List Name = " + *name);
    ShowTotals(0, 0);
    // A new, empty playlist is not a change.
}

void EditorSession::OpenPlayList() {
    ElTvProjectClick();
    std::string proposed = FileDialogs.OpenDialog_PlayList;
    const std::string remembered =
        RememberedPlayListPath ? RememberedPlayListPath() : std::string();
    if (!remembered.empty()) {
        if (files::IsFile(remembered))
            proposed = remembered;
        else
            ShowResMessage(MessageId::NotFoundFile, MessageId::Warning, BoxButtons::Ok,
                           BoxIcon::Warning);
    }
    const std::string path = Port.ChooseFile(
        FileRequest{"OpenDialog_PlayList",
                    "Open PlayList",
                    PlayListOpenFilter,
                    {},
                    files::ChooserStartFolder({proposed, PlayListPath, CurrentArchivePath()}),
                    proposed,
                    false});
    if (!path.empty())
        OpenPlayListFile(path);
}

bool EditorSession::OpenPlayListFile(const std::string& path) {
    FileDialogs.OpenDialog_PlayList = path;
    // The file is read before anything is closed, so that a file that cannot be read leaves the
    // open playlist as it is. The stamp is taken first: a change made while reading is noticed.
    KnownFile seen = SeeFile(path);
    auto started = std::chrono::steady_clock::now();
    PlayListReadResult read;
    const auto readFile = [&] {
        return RunLongWork("Open PlayList",
                           [&](LongWork& work) { read = ReadPlayListFile(path, &work); }) &&
               !read.Cancelled;
    };
    if (!readFile())
        return false;
    auto took = std::chrono::steady_clock::now() - started;
    if (!read.FileFound) {
        ShowResMessage(MessageId::NotFoundFile, MessageId::Warning, BoxButtons::Ok,
                       BoxIcon::Warning);
        return false;
    }
    if (read.ReadFailed) {
        ShowErrorBox(read.Message);
        return false;
    }
    // The slot Add To PlayList proposes stays what it was.
    const int nextSlot = List ? List->NextSlot : 1;
    // Unsaved changes of the open playlist are offered for saving, not dropped.
    if (!QuerySavePlayList())
        return false;
    // Saving the open playlist may just have rewritten the chosen file: read what is there now.
    if (files::SameFile(PlayListPath, path)) {
        seen = SeeFile(path);
        started = std::chrono::steady_clock::now();
        if (!readFile())
            return false;
        took = std::chrono::steady_clock::now() - started;
        if (!read.FileFound || read.ReadFailed) {
            ShowErrorBox(read.ReadFailed ? read.Message : ResString(MessageId::NotFoundFile));
            return false;
        }
    }

    read.List.NextSlot = nextSlot;
    if (read.LastInspected)
        SetLastWave(*read.LastInspected);
    AddPlayListNode(std::move(read.List));
    ShowListView(VoiceList::PlayList);
    FillPlayListView();
    SetBinViewActive(false);
    PlayListPath = path;
    PlayListFileSeen = std::move(seen);
    SetPlayListModified(false);
    ElTree_PlayListClick();
    SayOpened(List->UsedSlotCount(), took);
    ShowReadWarnings(path, read.Warnings);
    return true;
}

void EditorSession::DelPlayList() {
    QuerySavePlayList();
}

void EditorSession::RenamePlayList() {
    if (!List || !View.PlayListNodeSelected())
        return;
    const std::string current = List->Name;
    const std::optional<std::string> answer = Port.AskNewName(current);
    if (!answer || !List)
        return;
    const std::optional<std::string> name = EnteredText(*answer, current, PlayListEncoding());
    // Only the name changes; the header line follows at the next refresh, the file at the next
    // save.
    if (name)
        EditRenamePlayList(*name);
}

// ---- Move Wave To and Add To PlayList ---------------------------------------------------------

void EditorSession::MoveWaveTo() {
    if (!List)
        return;
    const std::vector<int> selected = View.SelectedRows(VoiceList::PlayList);
    if (selected.empty())
        return;
    const std::optional<int> first = Port.AskSlotNumber(std::nullopt);
    if (first)
        MoveRowsTo(selected, *first);
}

void EditorSession::DropSlotsOnSlot(const std::vector<int>& slotNumbers, int target) {
    if (!List || slotNumbers.empty() || target < 1 || target > PlayListSlots)
        return;
    std::vector<int> rows;
    for (const int number : slotNumbers)
        if (number >= 1 && number <= PlayListSlots && !List->Slot(number).FileName.empty())
            rows.push_back(number - 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        return;
    View.SelectRows(VoiceList::PlayList, rows);
    MoveRowsTo(rows, target);
}

void EditorSession::MoveRowsTo(const std::vector<int>& selected, int first) {
    std::vector<int> selectedSlots;
    for (const int row : selected)
        selectedSlots.push_back(row + 1);
    // A run that would pass the last slot is refused before anything moves.
    const std::vector<int> moving = MoveWaveToRun(selectedSlots, first);
    if (!RunFits(first, moving.size())) {
        ShowWarning(TooFewSlotsText(first, selected.size()));
        return;
    }
    // The whole run, and any slot the refreshes between its moves empty, is taken back at once.
    const EditGroup group(*this, "Move Wave To " + std::to_string(first));
    std::vector<int> stillSelected = selected;
    int target = first;
    for (const int from : moving) {
        if (!List)
            return;
        // The move overwrites: a voice in the target slot leaves the playlist.
        EditMoveSlot(from, target);
        std::erase(stillSelected, from - 1);
        View.SelectRows(VoiceList::PlayList, stillSelected);
        ++target;
        ElTree_PlayListClick();
    }
}

void EditorSession::AddToPlayList() {
    if (!List)
        return;
    const std::optional<int> first = Port.AskSlotNumber(List->NextSlot);
    if (!first || !List)
        return;
    const int bin = SelectedBin();
    if (bin < 0)
        return;
    std::vector<int> rows;
    for (const int row : View.SelectedRows(VoiceList::Bin))
        if (row < static_cast<int>(Lib.BinAt(bin).Voices.size()))
            rows.push_back(row);
    if (rows.empty())
        return;
    if (PlaceBinVoices(bin, rows, *first))
        ElTvProjectClick();
}

void EditorSession::DropVoicesOnSlot(int bin, const std::vector<int>& rows, int slotNumber) {
    if (!List || bin < 0 || bin >= Lib.BinCount() || slotNumber < 1 || slotNumber > PlayListSlots)
        return;
    std::vector<int> voices;
    for (const int row : rows)
        if (row >= 0 && row < static_cast<int>(Lib.BinAt(bin).Voices.size()))
            voices.push_back(row);
    std::sort(voices.begin(), voices.end());
    voices.erase(std::unique(voices.begin(), voices.end()), voices.end());
    // The playlist view the voices were dropped on stays on screen.
    if (!voices.empty() && PlaceBinVoices(bin, voices, slotNumber))
        ElTree_PlayListClick();
}

bool EditorSession::PlaceBinVoices(int bin, const std::vector<int>& rows, int first) {
    // One slot per voice, consecutive from the first: all of them or none.
    if (!RunFits(first, rows.size())) {
        ShowWarning(TooFewSlotsText(first, rows.size()));
        return false;
    }
    EditPlaceVoices(bin, rows, first);
    return true;
}

} // namespace orlamo

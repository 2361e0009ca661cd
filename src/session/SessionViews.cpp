// The refreshes as functions of the model: the bin view with its markers, header line and totals
// (ElTvProjectClick), the playlist view with its wave check, header line and totals
// (ElTree_PlayListClick), and the view state the commands read.

#include "session/EditorSession.h"

#include "formats/SlotFiles.h"
#include "model/BinRows.h"

namespace orlamo {

void EditorSession::ElTvProjectClick() {
    const std::optional<int> position = View.SelectedLibraryNode();
    if (!position)
        return;
    ClearVoiceList(VoiceList::Bin);
    if (*position == 0 || *position - 1 >= Lib.BinCount()) {
        // The archive node: nothing to show, and neither view changes its visibility.
        SetBinViewActive(false);
        SetHeaderText({});
        ClearTotals();
        return;
    }
    const int bin = *position - 1;
    SetBinViewActive(true);
    ShowListView(VoiceList::Bin);
    Bin& shown = Lib.BinAt(bin);
    PaneShown.ShownBin = bin;
    PaneShown.Markers = MarkVoicesInPlayList(shown.Voices, List ? &*List : nullptr);
    View.BinRowsChanged();
    SetHeaderText("Bin Name = " + shown.Name);
    ShowTotals(static_cast<int>(shown.Voices.size()), BinKilobytes(shown));
}

void EditorSession::ElTree_PlayListClick() {
    if (!List) {
        SetBinViewActive(true);
        return;
    }
    SetBinViewActive(false);
    ShowListView(VoiceList::PlayList);
    SetPlayListViewEnabled(true);
    // Each run reports and empties one slot, so every bad slot gets its own box, in slot order;
    // together they are one step of the history, unless a command's step takes them.
    const EditGroup group(*this, "Empty Unplayable Slots");
    while (List && !CheckPlayListFiles()) {
    }
    if (!List)
        return;
    // Every row is shown afresh: a placeholder may have been recorded over since it was shown.
    View.SlotsChanged(0);
    SetHeaderText("Play List Name = " + List->Name);
    ShowTotals(List->UsedSlotCount(), List->KilobyteTotal());
}

void EditorSession::FillPlayListView() {
    View.PlayListRowsChanged();
}

bool EditorSession::CheckPlayListFiles() {
    if (!List)
        return true;
    const std::optional<UnplayableSlot> found = FirstUnplayableSlot(*List);
    if (!found)
        return true;
    const WAVE_DPTR& slot = List->Slot(found->Number);
    // A wave the inspector refuses could not be compiled: it is reported and taken out too.
    ShowErrorText(found->Missing
                      ? "Not Found " + slot.FileName
                      : slot.FileName + ": " + found->Refusal + "\n\n" + SupportedFormatText());
    if (List && found->Number <= static_cast<int>(List->AllSlots().size()))
        EditEmptySlot(found->Number);
    return false;
}

void EditorSession::LView_PLClick() {
    if (!View.PlayListNodeSelected())
        return;
    if (!BinActive && List) {
        const std::vector<int> rows = View.SelectedRows(VoiceList::PlayList);
        if (!rows.empty())
            List->NextSlot = rows.front() + 1;
    }
    SetBinViewActive(false);
}

void EditorSession::ElPMenu_SGPopup() {
    const VoiceList shown = BinActive ? VoiceList::Bin : VoiceList::PlayList;
    const std::vector<int> rows = View.SelectedRows(shown);
    const WAVE_DPTR* record = nullptr;
    // No bin selected counts like an empty slot: nothing to act on.
    if (!rows.empty() && (shown == VoiceList::PlayList || SelectedBin() >= 0))
        record = RecordBehindRow(Lib, List ? &*List : nullptr,
                                 shown == VoiceList::Bin ? SelectedBin() : -1, rows.front());
    const bool noVoice = !record || record->FileName.empty();
    // The commands that work on several rows need only a voice in the first of them.
    NoVoice = noVoice;
    SetNoSingleVoiceSelected(noVoice || rows.size() > 1);
}

WAVE_DPTR* EditorSession::VoiceAtRow(bool onBin, int row) {
    int bin = -1;
    if (onBin) {
        // A row of the bin view belongs to the bin it lists, which must still be the selected one.
        bin = SelectedBin();
        if (bin < 0 || PaneShown.ShownBin != bin)
            return nullptr;
    }
    WAVE_DPTR* record = RecordBehindRow(Lib, List ? &*List : nullptr, bin, row);
    return record && !record->FileName.empty() ? record : nullptr;
}

// ---- View state -------------------------------------------------------------------------------

void EditorSession::SetBinViewActive(bool active) {
    BinActive = active;
    View.CommandStateChanged();
}

void EditorSession::SetNoSingleVoiceSelected(bool value) {
    NoSingleVoice = value;
    View.CommandStateChanged();
}

void EditorSession::ShowListView(VoiceList list) {
    PaneShown.Shown = list;
    View.PaneChanged();
}

void EditorSession::SetPlayListViewEnabled(bool enabled) {
    PaneShown.PlayListViewEnabled = enabled;
    View.PaneChanged();
}

void EditorSession::SetHeaderText(const std::string& text) {
    PaneShown.HeaderText = text;
    View.PaneChanged();
}

void EditorSession::ShowTotals(int waves, std::int64_t kilobytes) {
    PaneShown.TotalWaveText = "Total Wave = " + std::to_string(waves);
    PaneShown.TotalSizeText = "Total Size = " + std::to_string(kilobytes) + " KB";
    View.PaneChanged();
}

void EditorSession::ClearTotals() {
    PaneShown.TotalWaveText.clear();
    PaneShown.TotalSizeText.clear();
    View.PaneChanged();
}

void EditorSession::ClearVoiceList(VoiceList list) {
    if (list == VoiceList::Bin) {
        PaneShown.ShownBin = -1;
        PaneShown.Markers.clear();
        View.BinRowsChanged();
    } else {
        View.PlayListRowsChanged();
    }
}

} // namespace orlamo

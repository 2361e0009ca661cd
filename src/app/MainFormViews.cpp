// What the session reads of the window (the selection in the trees and lists) and the redraws it
// asks for: the library tree, the playlist node, the rows of the two list views, the pane (which
// list shows, the header line, the totals), the indicators and the capacity gauge.

#include "app/MainForm.h"

#include "app/ImageList.h"
#include "app/SlotPlayer.h"
#include "views/BinVoiceFilter.h"
#include "views/BinVoiceModel.h"
#include "views/CapacityGauge.h"
#include "views/ListViewColumns.h"
#include "views/PlayListModel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>

using orlamo::views::FromCore;
using orlamo::views::ToCore;

namespace {
orlamo::VoiceList ToList(VoiceListKind kind) {
    return kind == VoiceListKind::Archive ? orlamo::VoiceList::Bin : orlamo::VoiceList::PlayList;
}
} // namespace

// ---- Selection --------------------------------------------------------------------------------

std::optional<int> TFormMain::SelectedLibraryPosition() const {
    // Only the first selected node counts. A node with no parent is taken as the archive node and
    // gives 0; bin k gives k + 1. This is the same numbering SelectLibraryNode takes: the third
    // bin, child index 2, gives 3.
    const QList<QTreeWidgetItem*> selected = ElTvProject->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const QTreeWidgetItem* item = selected.constFirst();
    if (!item->parent())
        return 0;
    return item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + 1;
}

// Position 0 picks the archive node and 1 to childCount pick the bins. Any other value, or a tree
// with no archive node, leaves item null, so the call only clears the selection. With 4 bins, 4
// selects the last bin and 5 selects nothing.
void TFormMain::SelectLibraryNode(int position) {
    QTreeWidgetItem* archive = ElTvProject->topLevelItem(0);
    QTreeWidgetItem* item = nullptr;
    if (archive && position == 0)
        item = archive;
    else if (archive && position > 0 && position <= archive->childCount())
        item = archive->child(position - 1);
    {
        // The blocker keeps the tree from emitting selection signals for a change made on the
        // session's behalf. That is why UpdateActions is called by hand once the blocker's scope
        // has ended.
        const QSignalBlocker blocker(ElTvProject);
        ElTvProject->clearSelection();
        ElTvProject->setCurrentItem(item);
        if (item)
            item->setSelected(true);
    }
    UpdateActions();
}

void TFormMain::ExpandLibraryTree(bool expanded) {
    if (expanded)
        ElTvProject->expandAll();
    else
        ElTvProject->collapseAll();
}

int TFormMain::PlayListNodeCount() const {
    return ElTree_PlayList->topLevelItemCount();
}

bool TFormMain::PlayListNodeSelected() const {
    return !ElTree_PlayList->selectedItems().isEmpty();
}

// Clearing comes first, so false always leaves the playlist tree with nothing selected. True
// selects the single top-level node only if one exists.
void TFormMain::SelectPlayListNode(bool selected) {
    QTreeWidgetItem* node = ElTree_PlayList->topLevelItem(0);
    const QSignalBlocker blocker(ElTree_PlayList);
    ElTree_PlayList->clearSelection();
    if (node && selected) {
        ElTree_PlayList->setCurrentItem(node);
        node->setSelected(true);
    }
}

// The rows come back sorted ascending, whatever order they were selected in. For example, if the
// filter shows two rows that map to voices 9 and 4, selecting both returns {4, 9}.
std::vector<int> TFormMain::SelectedRows(orlamo::VoiceList list) const {
    const QTreeView* view = list == orlamo::VoiceList::Bin ? LView_Archive : LView_PL;
    std::vector<int> rows;
    // The bin view may show a filtered part of the bin: its rows are told as voice positions.
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.push_back(list == orlamo::VoiceList::Bin ? BinFilter->mapToSource(index).row()
                                                      : index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> TFormMain::SelectedRows(VoiceListKind which) const {
    const std::vector<int> rows = SelectedRows(ToList(which));
    return QList<int>(rows.begin(), rows.end());
}

// This is the inverse of SelectedRows: it takes voice positions, which for the bin are mapped
// through the filter to the rows shown. A voice hidden by the filter, or a row out of range, gives
// an invalid index and is skipped.
void TFormMain::SelectRows(orlamo::VoiceList list, const std::vector<int>& rows) {
    QTreeView* view = list == orlamo::VoiceList::Bin ? LView_Archive : LView_PL;
    QItemSelectionModel* selection = view->selectionModel();
    QItemSelection wanted;
    for (int row : rows) {
        const QModelIndex index = list == orlamo::VoiceList::Bin
                                      ? BinFilter->mapFromSource(BinModel->index(row, 0))
                                      : view->model()->index(row, 0);
        if (index.isValid())
            wanted.select(index, index);
    }
    // ClearAndSelect with Rows replaces the whole previous selection with full rows, so an empty
    // or all-hidden list clears the selection. The current index then moves to the first wanted
    // row without changing the selection.
    selection->select(wanted, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!wanted.isEmpty())
        selection->setCurrentIndex(wanted.indexes().constFirst(), QItemSelectionModel::NoUpdate);
}

void TFormMain::SelectRows(VoiceListKind which, const QList<int>& rows) {
    SelectRows(ToList(which), std::vector<int>(rows.begin(), rows.end()));
}

void TFormMain::ClearVoiceList(VoiceListKind which) {
    Session().ClearVoiceList(ToList(which));
}

// ---- What the window shows ----------------------------------------------------------------------

bool TFormMain::BinViewShown() const {
    return ListViews->currentWidget() == LView_Archive;
}

bool TFormMain::BinRowMarked(int row) const {
    return BinModel->Marked(row);
}

void TFormMain::SetHeaderText(const QString& text) {
    Session().SetHeaderText(ToCore(text));
}

QString TFormMain::HeaderText() const {
    return ElPanel_Top->text();
}

// A panel number outside the status bar's panels yields an empty string instead of indexing past
// the list.
QString TFormMain::StatusPanelText(int panel) const {
    return panel >= 0 && panel < stbBottomPanels.size() ? stbBottomPanels[panel]->text()
                                                        : QString();
}

QString TFormMain::StatusMessageText() const {
    return StatusMessage->text();
}

void TFormMain::ShowCapacity() {
    // With no playlist open the gauge is handed a null pointer.
    CapacityMeter->ShowPlayList(PlayList() ? &*PlayList() : nullptr);
}

// ---- Redraws ------------------------------------------------------------------------------------

void TFormMain::LibraryTreeChanged(bool keepSelection) {
    // The selected position and the archive node's expansion must be read before clear() deletes
    // the items. When there is no old archive node, the tree counts as expanded.
    const std::optional<int> selected =
        keepSelection ? SelectedLibraryPosition() : std::optional<int>();
    QTreeWidgetItem* oldArchive = ElTvProject->topLevelItem(0);
    const bool expanded = oldArchive ? oldArchive->isExpanded() : true;
    {
        const QSignalBlocker blocker(ElTvProject);
        ElTvProject->clear();
        const orlamo::Library& library = Library();
        if (library.HasArchive()) {
            auto* archive = new QTreeWidgetItem(ElTvProject);
            archive->setText(0, FromCore(library.ArchiveName()));
            const QIcon disc = ImageList::Icon(ImageList::Disc);
            for (const orlamo::Bin& bin : library.AllBins()) {
                auto* node = new QTreeWidgetItem(archive);
                node->setText(0, FromCore(bin.Name));
                node->setIcon(0, disc);
            }
            // A tree made afresh for an archive just read opens; a rebuilt one stays as it was.
            archive->setExpanded(keepSelection ? expanded : true);
        }
    }
    // A position kept from before the rebuild is clamped to one below LibraryNodeCount(). If
    // position 5 was selected and the count is now 5, position 4 is selected. Without
    // keepSelection, selected is empty and nothing is selected.
    if (selected && LibraryNodeCount() > 0)
        SelectLibraryNode(std::min(*selected, LibraryNodeCount() - 1));
    UpdateActions();
}

// The tree holds at most one node, named after the open playlist. The rows and the gauge are then
// refreshed, because they show that same playlist.
void TFormMain::PlayListTreeChanged() {
    // Previews waiting for their turn belong to the playlist that went.
    Player->Stop();
    {
        const QSignalBlocker blocker(ElTree_PlayList);
        ElTree_PlayList->clear();
        if (PlayList())
            new QTreeWidgetItem(ElTree_PlayList, {FromCore(PlayList()->Name)});
    }
    PlayListRows->FillRows();
    ShowCapacity();
    UpdateActions();
}

void TFormMain::PlayListRenamed() {
    // Only the existing node's text changes, with signals blocked, so the selection and the rows
    // are left alone.
    if (QTreeWidgetItem* node = ElTree_PlayList->topLevelItem(0); node && PlayList()) {
        const QSignalBlocker blocker(ElTree_PlayList);
        node->setText(0, FromCore(PlayList()->Name));
    }
}

// A ShownBin below zero means no bin is shown, so the model is emptied. Otherwise the bin's rows
// are loaded along with the pane's markers. The filter label is refreshed afterwards, since its
// text comes from the filter over this model.
void TFormMain::BinRowsChanged() {
    const orlamo::PaneState& pane = Session().Pane();
    if (pane.ShownBin < 0)
        BinModel->Clear();
    else
        BinModel->ShowBin(pane.ShownBin, pane.Markers);
    ShowBinFilterState();
}

void TFormMain::PlayListRowsChanged() {
    PlayListRows->FillRows();
}

// A slot number above 0 refreshes just that slot's row. Zero or below refreshes every slot. In
// either case the capacity gauge is redrawn, because slot contents change the totals.
void TFormMain::SlotsChanged(int slotNumber) {
    if (slotNumber > 0)
        PlayListRows->SlotChanged(slotNumber);
    else
        PlayListRows->SlotsChanged();
    ShowCapacity();
}

// The list page is switched before ShowBinFilterState runs, because that method reads the stack's
// current widget to decide whether the filter shows. Status panels 2 and 3 carry the totals; 0 and
// 1 belong to the indicators.
void TFormMain::PaneChanged() {
    const orlamo::PaneState& pane = Session().Pane();
    ListViews->setCurrentWidget(pane.Shown == orlamo::VoiceList::Bin ? LView_Archive : LView_PL);
    LView_PL->setEnabled(pane.PlayListViewEnabled);
    ElPanel_Top->setText(FromCore(pane.HeaderText));
    ShowBinFilterState();
    stbBottomPanels[2]->setText(FromCore(pane.TotalWaveText));
    stbBottomPanels[3]->setText(FromCore(pane.TotalSizeText));
    ShowCapacity();
    UpdateActions();
}

// Each indicator has one place: the archive one goes to panel 0, the playlist one to panel 1, and
// the caption to the window title. NoteRecentFiles runs after any of them.
void TFormMain::IndicatorChanged(orlamo::Indicator which) {
    const orlamo::ChangeState& changes = Session().Changes();
    switch (which) {
    case orlamo::Indicator::Archive:
        stbBottomPanels[0]->setText(FromCore(changes.ArchiveIndicatorText()));
        break;
    case orlamo::Indicator::PlayList:
        stbBottomPanels[1]->setText(FromCore(changes.PlayListIndicatorText()));
        break;
    case orlamo::Indicator::Caption:
        setWindowTitle(FromCore(changes.WindowCaption()));
        break;
    }
    // Opening and saving set the indicators: the files they name are the recent ones.
    NoteRecentFiles();
}

// QTimer::start on a running timer restarts it, so each new message gets the full
// StatusMessageMilliseconds. Empty text stops the timer.
void TFormMain::ShowStatusMessage(const QString& text) {
    StatusMessage->setText(text);
    StatusMessage->setToolTip(text);
    // A message stays long enough to be read, then leaves the bar to the panels.
    if (text.isEmpty())
        StatusMessageTimer->stop();
    else
        StatusMessageTimer->start(StatusMessageMilliseconds);
}

void TFormMain::CommandDone(const std::string& text) {
    ShowStatusMessage(FromCore(text));
}

// Pending events, paints included, are processed now, while user input is held back and is neither
// lost nor acted on during the work.
void TFormMain::RepaintNow() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

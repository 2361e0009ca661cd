/*
 * Stands in for the window's views: each change notification appends a redraw name to Redraws,
 * lists whose rows change drop their selection, and a rebuilt library tree may keep its selected
 * position, clamped to the nodes the session now reports. Session must be set before
 * SelectLibraryNode or LibraryTreeChanged runs, since both ask it for the node count.
 */
#include "support/FakeView.h"

#include "session/EditorSession.h"

#include <algorithm>

namespace orlamo::test {

int FakeView::Count(const std::string& redraw) const {
    return static_cast<int>(std::count(Redraws.begin(), Redraws.end(), redraw));
}

void FakeView::SelectLibraryNode(int position) {
    const int nodes = Session->LibraryNodeCount();
    // An out-of-range position clears the selection rather than clamping: position 3 with 3 nodes
    // gives nullopt.
    LibrarySelection =
        position >= 0 && position < nodes ? std::optional<int>(position) : std::nullopt;
}

std::vector<int> FakeView::SelectedRows(VoiceList list) const {
    return list == VoiceList::Bin ? BinSelection : PlayListSelection;
}

void FakeView::SelectRows(VoiceList list, const std::vector<int>& rows) {
    (list == VoiceList::Bin ? BinSelection : PlayListSelection) = rows;
}

void FakeView::LibraryTreeChanged(bool keepSelection) {
    Redraws.push_back("LibraryTree");
    const int nodes = Session->LibraryNodeCount();
    // With 3 nodes left, a kept selection of 4 becomes 2; zero nodes or keepSelection false clears
    // it.
    if (!keepSelection || !LibrarySelection || nodes == 0)
        LibrarySelection.reset();
    else
        LibrarySelection = std::min(*LibrarySelection, nodes - 1);
}

void FakeView::PlayListTreeChanged() {
    Redraws.push_back("PlayListTree");
    // A rebuilt playlist tree deselects the playlist node as well as its rows.
    PlayListSelected = false;
    PlayListSelection.clear();
}

void FakeView::BinRowsChanged() {
    Redraws.push_back("BinRows");
    BinSelection.clear();
}

void FakeView::PlayListRowsChanged() {
    Redraws.push_back("PlayListRows");
    PlayListSelection.clear();
}

void FakeView::SlotsChanged(int slotNumber) {
    Redraws.push_back("Slot " + std::to_string(slotNumber));
}

void FakeView::IndicatorChanged(Indicator which) {
    // Any indicator other than Archive or PlayList is recorded as "Caption".
    Redraws.push_back(which == Indicator::Archive    ? "ArchiveIndicator"
                      : which == Indicator::PlayList ? "PlayListIndicator"
                                                     : "Caption");
}

} // namespace orlamo::test

#pragma once
// What the editing session needs from whatever shows it: the selection the user made in the two
// trees and the two lists, and the redraws after the session changed what they show. Every
// redraw reads the session's state; none carries data of its own.

#include <optional>
#include <string>
#include <vector>

namespace orlamo {

// The two list views that share the right-hand pane.
enum class VoiceList { Bin, PlayList };

enum class Indicator { Archive, PlayList, Caption };

class SessionView {
public:
    virtual ~SessionView() = default;

    // ---- Selection ------------------------------------------------------------------------
    // Absolute position of the selected library node (0 the archive node, k + 1 bin k).
    virtual std::optional<int> SelectedLibraryNode() const = 0;
    // Selects a node (-1: none) without any refresh.
    virtual void SelectLibraryNode(int position) = 0;
    // The selected rows of a list view, ascending.
    virtual std::vector<int> SelectedRows(VoiceList list) const = 0;
    virtual void SelectRows(VoiceList list, const std::vector<int>& rows) = 0;
    virtual bool PlayListNodeSelected() const = 0;

    // ---- Redraws ----------------------------------------------------------------------------
    // The library tree mirrors the library again. keepSelection: the selection stays at its
    // position while that exists, else moves to the last node; otherwise nothing is selected.
    virtual void LibraryTreeChanged(bool keepSelection) = 0;
    // The playlist tree holds the open playlist's node (not selected) or none; a playlist that
    // went takes its waiting previews with it.
    virtual void PlayListTreeChanged() = 0;
    virtual void PlayListRenamed() = 0;
    // The bin view lists the session's shown bin with its markers (rows come and go).
    virtual void BinRowsChanged() = 0;
    // The playlist view has a row per slot of the open playlist, or none (rows come and go).
    virtual void PlayListRowsChanged() = 0;
    // The texts of one slot, or of every slot (0), changed; the rows stay.
    virtual void SlotsChanged(int slotNumber) = 0;
    // Which list view shows, whether the playlist view is enabled, the header line, the totals.
    virtual void PaneChanged() = 0;
    virtual void IndicatorChanged(Indicator which) = 0;
    // Something the enabling rules read changed.
    virtual void CommandStateChanged() = 0;
    // Lets the emptied views repaint before the next step.
    virtual void RepaintNow() = 0;
    // A command that ended without a dialog says what it did ("Compiled ... to PATH").
    virtual void CommandDone(const std::string& text) { static_cast<void>(text); }
};

} // namespace orlamo

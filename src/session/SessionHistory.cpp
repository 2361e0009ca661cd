// Undo and Redo: the steps of the history flipped back or forth, then the refreshes the edit's own
// command runs, and the indicators set from where the files were last saved.

#include "session/EditorSession.h"

#include <type_traits>

namespace orlamo {

namespace {
// The bin a step changed, where it is after the step was flipped; nullopt when it changed none
// that is still there.
std::optional<int> ChangedBin(const EditStep& step, const Library& library) {
    for (const RecordedChange& change : step.Changes) {
        const std::optional<int> bin = std::visit(
            [](const auto& c) -> std::optional<int> {
                using Change = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<Change, BinPresence> ||
                              std::is_same_v<Change, BinNameChange>)
                    return c.Position;
                else if constexpr (std::is_same_v<Change, VoicePresence> ||
                                   std::is_same_v<Change, VoiceChange>)
                    return c.BinPosition;
                else
                    return std::nullopt;
            },
            change);
        // A removed bin held by the change is not in the library now.
        if (const auto* presence = std::get_if<BinPresence>(&change); presence && presence->Held)
            continue;
        if (bin && *bin < library.BinCount())
            return bin;
    }
    return std::nullopt;
}

bool ChangesPlayList(const EditStep& step) {
    for (const RecordedChange& change : step.Changes)
        if (std::holds_alternative<SlotChange>(change) ||
            std::holds_alternative<PlayListNameChange>(change) ||
            std::holds_alternative<NextSlotChange>(change))
            return true;
    return false;
}

bool ChangesLibrary(const EditStep& step) {
    for (const RecordedChange& change : step.Changes)
        if (!std::holds_alternative<SlotChange>(change) &&
            !std::holds_alternative<PlayListNameChange>(change) &&
            !std::holds_alternative<NextSlotChange>(change))
            return true;
    return false;
}
} // namespace

void EditorSession::StartHistory() {
    // Changes a command made before it replaced the model belong to the model that went.
    if (OpenStep)
        OpenStep->Changes.clear();
    Edits.Reset(!ArchiveModified(), !PlayListModified());
    View.CommandStateChanged();
}

void EditorSession::Undo() {
    MoveInHistory(true);
}

void EditorSession::Redo() {
    MoveInHistory(false);
}

void EditorSession::MoveInHistory(bool back) {
    // Edits are made only by commands, never while one runs: no group is open here.
    if (OpenStep)
        return;
    EditStep* step = back ? Edits.StepBack() : Edits.StepForward();
    if (!step)
        return;
    // The bin view's rows may belong to a bin about to go: take them down first.
    ClearVoiceList(VoiceList::Bin);
    if (back)
        for (auto change = step->Changes.rbegin(); change != step->Changes.rend(); ++change)
            Flip(*change, Lib, List);
    else
        for (RecordedChange& change : step->Changes)
            Flip(change, Lib, List);

    const bool library = ChangesLibrary(*step);
    const bool playList = ChangesPlayList(*step);
    if (library) {
        // The library tree mirrors the library; the bin that changed is selected and shown, as
        // its command left it shown, so the user sees what came back or went.
        View.LibraryTreeChanged(true);
        if (const std::optional<int> bin = ChangedBin(*step, Lib))
            View.SelectLibraryNode(*bin + 1);
    }
    if (playList) {
        View.PlayListRenamed();
        View.SlotsChanged(0);
    }
    if (library || PaneShown.Shown == VoiceList::Bin) {
        // The bin view with its in-playlist markers, its header line and totals.
        ElTvProjectClick();
    } else if (List && PaneShown.Shown == VoiceList::PlayList) {
        // As the playlist's refresh, without its wave check: a slot emptied because its wave was
        // missing must be able to come back, and the check would empty it again at once.
        SetHeaderText("Play List Name = " + List->Name);
        ShowTotals(List->UsedSlotCount(), List->KilobyteTotal());
    }
    ShowModified(SavedFile::Archive, Edits.Modified(SavedFile::Archive));
    ShowModified(SavedFile::PlayList, Edits.Modified(SavedFile::PlayList));
    View.CommandStateChanged();
}

std::string EditorSession::UndoText() const {
    const EditStep* step = Edits.NextUndo();
    return step ? "Undo " + step->Text : "Undo";
}

std::string EditorSession::RedoText() const {
    const EditStep* step = Edits.NextRedo();
    return step ? "Redo " + step->Text : "Redo";
}

std::string EditorSession::UndoNote() const {
    const EditStep* step = Edits.NextUndo();
    return step ? step->Note : std::string();
}

} // namespace orlamo

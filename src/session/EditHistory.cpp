/*
 * Undoes and redoes edits by swapping. Flip exchanges each recorded change's held value with the
 * model, so the same call serves both directions. EditHistory keeps the steps in a deque, split by
 * Position into done steps (before it) and undone steps. StepBack and StepForward move Position
 * and hand back the step, whose changes the caller flips. ArchiveSaved and PlayListSaved are
 * positions where each file matched its saved form. Modified looks for a marking step between that
 * position and Position.
 */
#include "session/EditHistory.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace orlamo {

namespace {
std::size_t Index(int position) {
    return static_cast<std::size_t>(position);
}

template <typename Item>
void FlipPresence(std::vector<Item>& items, int position, std::optional<Item>& held) {
    if (held) {
        items.insert(items.begin() + position, std::move(*held));
        held.reset();
    } else {
        held = std::move(items.at(Index(position)));
        items.erase(items.begin() + position);
    }
}
} // namespace

void Flip(RecordedChange& change, Library& library, std::optional<PlayList>& list) {
    std::visit(
        [&](auto& c) {
            using Change = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<Change, BinPresence>) {
                if (c.Held) {
                    library.InsertBin(c.Position, std::move(*c.Held));
                    c.Held.reset();
                } else {
                    c.Held = library.TakeBin(c.Position);
                }
            } else if constexpr (std::is_same_v<Change, BinNameChange>) {
                std::swap(library.BinAt(c.Position).Name, c.Held);
            } else if constexpr (std::is_same_v<Change, VoicePresence>) {
                FlipPresence(library.BinAt(c.BinPosition).Voices, c.Position, c.Held);
            } else if constexpr (std::is_same_v<Change, VoiceChange>) {
                std::swap(library.BinAt(c.BinPosition).Voices.at(Index(c.Position)), c.Held);
            } else if constexpr (std::is_same_v<Change, SlotChange>) {
                // value() throws std::bad_optional_access when no playlist is open.
                std::swap(list.value().Slot(c.Number), c.Held);
            } else if constexpr (std::is_same_v<Change, PlayListNameChange>) {
                std::swap(list.value().Name, c.Held);
            } else {
                // Any further alternative of RecordedChange fails this assertion until a branch is
                // added for it.
                static_assert(std::is_same_v<Change, NextSlotChange>);
                std::swap(list.value().NextSlot, c.Held);
            }
        },
        change);
}

void EditHistory::Reset(bool archiveSaved, bool playListSaved) {
    Steps.clear();
    Position = 0;
    ArchiveSaved = archiveSaved ? std::optional<std::size_t>(0) : std::nullopt;
    PlayListSaved = playListSaved ? std::optional<std::size_t>(0) : std::nullopt;
}

void EditHistory::Push(EditStep step) {
    // Drops the undone steps, so no redo remains after a new edit.
    Steps.erase(Steps.begin() + static_cast<std::ptrdiff_t>(Position), Steps.end());
    // A saved state among the steps just dropped can no longer be reached.
    for (std::optional<std::size_t>* saved : {&ArchiveSaved, &PlayListSaved})
        if (*saved && **saved > Position)
            saved->reset();
    Steps.push_back(std::move(step));
    ++Position;
    // With 100 steps at Position 100, a push gives 101 steps. The front is popped and Position
    // returns to 100. A saved position of 0 pointed at the dropped state and is forgotten; other
    // saved positions shift down by one.
    if (Steps.size() > StepLimit) {
        Steps.pop_front();
        --Position;
        for (std::optional<std::size_t>* saved : {&ArchiveSaved, &PlayListSaved}) {
            if (*saved && **saved == 0)
                saved->reset();
            else if (*saved)
                --**saved;
        }
    }
}

EditStep* EditHistory::StepBack() {
    if (!CanUndo())
        return nullptr;
    // Pre-decrement: at Position 3 this returns Steps[2], the last done step.
    return &Steps[--Position];
}

EditStep* EditHistory::StepForward() {
    if (!CanRedo())
        return nullptr;
    return &Steps[Position++];
}

void EditHistory::MarkSaved(SavedFile file) {
    SavedAt(file) = Position;
}

void EditHistory::ForgetSaved(SavedFile file) {
    SavedAt(file).reset();
}

bool EditHistory::Modified(SavedFile file) const {
    const std::optional<std::size_t>& saved =
        file == SavedFile::Archive ? ArchiveSaved : PlayListSaved;
    // No saved position means no undo or redo can reach the saved state.
    if (!saved)
        return true;
    // Saved 2 and Position 5 check steps 2 to 4. The same range is checked when Position is 2 and
    // the save is at 5, so undoing past a save counts too.
    const std::size_t from = std::min(*saved, Position);
    const std::size_t to = std::max(*saved, Position);
    return std::any_of(Steps.begin() + static_cast<std::ptrdiff_t>(from),
                       Steps.begin() + static_cast<std::ptrdiff_t>(to), [file](const EditStep& s) {
                           return file == SavedFile::Archive ? s.MarksArchive : s.MarksPlayList;
                       });
}

} // namespace orlamo

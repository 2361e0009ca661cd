#pragma once
// The history of edits of one editing run: each step holds what its edit changed, as the other
// side of each change, so that flipping its changes backwards takes the edit back and flipping
// them forwards again redoes it. Nothing is copied that the edit did not touch: a removed bin is
// moved into its step whole, a changed record is held as the one record it replaced.
//
// Archive and playlist edits share one history in the order they were made. The history also
// knows where the archive and the playlist were last saved (or opened), so the change
// indicators can follow an undo back to that point and a redo away from it.

#include "model/Library.h"
#include "model/PlayList.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orlamo {

// A bin that is present at Position (Held empty) or absent with Held holding it.
struct BinPresence {
    int Position = 0;
    std::optional<Bin> Held;
};
struct BinNameChange {
    int Position = 0;
    std::string Held;
};
// A voice of a bin that is present at Position (Held empty) or absent with Held holding it.
struct VoicePresence {
    int BinPosition = 0;
    int Position = 0;
    std::optional<WAVE_DPTR> Held;
};
struct VoiceChange {
    int BinPosition = 0;
    int Position = 0;
    WAVE_DPTR Held;
};
struct SlotChange {
    int Number = 1;
    WAVE_DPTR Held;
};
struct PlayListNameChange {
    std::string Held;
};
struct NextSlotChange {
    int Held = 1;
};

using RecordedChange = std::variant<BinPresence, BinNameChange, VoicePresence, VoiceChange,
                                    SlotChange, PlayListNameChange, NextSlotChange>;

// Swaps the change with the model: afterwards the model holds what the change held and the change
// holds what the model had. Flipping twice gives back the same state.
void Flip(RecordedChange& change, Library& library, std::optional<PlayList>& list);

struct EditStep {
    std::string Text;                    // the edit as the Edit menu names it, e.g. "Del Bin Doors"
    std::string Note;                    // what an undo leaves as it is, for the entry's tooltip
    bool MarksArchive = false;           // the edit set "Archive  Modified"
    bool MarksPlayList = false;          // the edit set "PlayList  Modified"
    std::vector<RecordedChange> Changes; // in the order they were made
};

enum class SavedFile { Archive, PlayList };

class EditHistory {
public:
    // The number of edits that can be taken back; the oldest goes when one more is made.
    static constexpr std::size_t StepLimit = 100;

    // Starts a new history; each file counts as saved here when its indicator is off.
    void Reset(bool archiveSaved, bool playListSaved);
    // Records a step just made; the steps that could have been redone are gone.
    void Push(EditStep step);

    bool CanUndo() const { return Position > 0; }
    bool CanRedo() const { return Position < Steps.size(); }
    const EditStep* NextUndo() const { return CanUndo() ? &Steps[Position - 1] : nullptr; }
    const EditStep* NextRedo() const { return CanRedo() ? &Steps[Position] : nullptr; }
    // The step to take back (or to make again), the position moved past it; nullptr for none.
    EditStep* StepBack();
    EditStep* StepForward();
    std::size_t Size() const { return Steps.size(); }

    // The file was saved (or read) with the model as it is now.
    void MarkSaved(SavedFile file);
    // The file's indicator is on for a reason the history does not hold: no undo clears it.
    void ForgetSaved(SavedFile file);
    // Whether an edit that marks the file lies between the state now and the state saved.
    bool Modified(SavedFile file) const;

private:
    std::optional<std::size_t>& SavedAt(SavedFile file) {
        return file == SavedFile::Archive ? ArchiveSaved : PlayListSaved;
    }

    std::deque<EditStep> Steps;
    std::size_t Position = 0; // steps before it are done, steps from it on are undone
    std::optional<std::size_t> ArchiveSaved = 0;
    std::optional<std::size_t> PlayListSaved = 0;
};

} // namespace orlamo

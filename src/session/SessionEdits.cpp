// Every change of the library and of the open playlist goes through one of these methods. Each
// changes the model, records in the history what it replaced, marks the change and tells the view
// which rows changed; the command that called it runs the refresh that follows. Opening, creating
// and closing replace the model whole: they are not edits and start a new history.

#include "session/EditorSession.h"

#include "model/PlayListEdits.h"

namespace orlamo {

// ---- Grouping the changes of one command into one step ----------------------------------------

EditorSession::EditGroup::EditGroup(EditorSession& session, const std::string& text)
    : Session(session) {
    if (Session.GroupDepth++ == 0)
        Session.OpenStep.emplace();
    if (Session.OpenStep->Text.empty())
        Session.OpenStep->Text = text;
}

EditorSession::EditGroup::~EditGroup() {
    if (--Session.GroupDepth != 0)
        return;
    EditStep step = std::move(*Session.OpenStep);
    Session.OpenStep.reset();
    if (!step.Changes.empty()) {
        Session.Edits.Push(std::move(step));
        Session.View.CommandStateChanged();
    } else {
        // A mark without a change to take back: no undo may clear that indicator.
        if (step.MarksArchive)
            Session.Edits.ForgetSaved(SavedFile::Archive);
        if (step.MarksPlayList)
            Session.Edits.ForgetSaved(SavedFile::PlayList);
    }
}

// ---- The edits ----------------------------------------------------------------------------------

void EditorSession::EditAddBin(const std::string& name) {
    const EditGroup group(*this, "Create Bin " + name);
    Lib.AddBin(name);
    Record(BinPresence{Lib.BinCount() - 1, std::nullopt});
    View.LibraryTreeChanged(true);
    SetArchiveModified(true);
}

void EditorSession::EditRenameBin(int bin, const std::string& name) {
    const EditGroup group(*this, "ReName " + Lib.BinAt(bin).Name);
    Record(BinNameChange{bin, Lib.BinAt(bin).Name});
    Lib.BinAt(bin).Name = name;
    View.LibraryTreeChanged(true);
    SetArchiveModified(true);
}

void EditorSession::EditRemoveBin(int bin) {
    const EditGroup group(*this, "Del Bin " + Lib.BinAt(bin).Name);
    // The bin view may list the bin's voices: take them down before the bin goes.
    ClearVoiceList(VoiceList::Bin);
    // The bin with its voices moves into the history: nothing is copied.
    Record(BinPresence{bin, Lib.TakeBin(bin)});
    View.LibraryTreeChanged(true);
    SetArchiveModified(true);
}

void EditorSession::EditAppendVoice(int bin, WAVE_DPTR voice) {
    const EditGroup group(*this, "Add Voice " + voice.FileName);
    OpenStep->Note = "The copy of " + voice.FileName + " in the wave folder stays there.";
    std::vector<WAVE_DPTR>& voices = Lib.BinAt(bin).Voices;
    voices.push_back(std::move(voice));
    Record(VoicePresence{bin, static_cast<int>(voices.size()) - 1, std::nullopt});
    SetArchiveModified(true);
}

void EditorSession::EditVoiceFields(int bin, int row, const VoiceEntry& entry) {
    WAVE_DPTR& record =
        bin >= 0 ? Lib.BinAt(bin).Voices.at(static_cast<std::size_t>(row)) : List->Slot(row + 1);
    const EditGroup group(*this, "Edit Voice " + record.FileName);
    if (bin >= 0)
        Record(VoiceChange{bin, row, record});
    else
        Record(SlotChange{row + 1, record});
    record.FullPath = entry.Location;
    record.VoiceName = entry.VoiceName;
    record.Descripition = entry.Descripition;
    if (bin >= 0) {
        SetArchiveModified(true);
    } else {
        // Only the playlist's copy changes; the bin voice it came from stays as it was.
        View.SlotsChanged(row + 1);
        SetPlayListModified(true);
    }
}

void EditorSession::EditRemoveVoice(int bin, int position) {
    std::vector<WAVE_DPTR>& voices = Lib.BinAt(bin).Voices;
    const EditGroup group(*this,
                          "Del Voice " + voices.at(static_cast<std::size_t>(position)).FileName);
    SetArchiveModified(true);
    ClearVoiceList(VoiceList::Bin);
    Record(VoicePresence{bin, position, std::move(voices[static_cast<std::size_t>(position)])});
    voices.erase(voices.begin() + position);
}

void EditorSession::EditEmptySlot(int slotNumber) {
    WAVE_DPTR& slot = List->Slot(slotNumber);
    const EditGroup group(*this, "Empty Slot " + std::to_string(slotNumber));
    Record(SlotChange{slotNumber, slot});
    ResetVoice(slot);
    View.SlotsChanged(slotNumber);
}

void EditorSession::EditEmptySlots(const std::vector<int>& slotNumbers) {
    if (slotNumbers.empty())
        return;
    const EditGroup group(*this,
                          slotNumbers.size() == 1
                              ? "Del Voice " + List->Slot(slotNumbers.front()).FileName
                              : "Del Voice " + std::to_string(slotNumbers.size()) + " Slots");
    for (const int number : slotNumbers)
        EditEmptySlot(number);
    SetPlayListModified(true);
}

void EditorSession::EditRenamePlayList(const std::string& name) {
    const EditGroup group(*this, "ReName " + List->Name);
    Record(PlayListNameChange{List->Name});
    List->Name = name;
    View.PlayListRenamed();
}

void EditorSession::EditMoveSlot(int from, int to) {
    const EditGroup group(*this, "Move Wave To " + std::to_string(to));
    Record(SlotChange{to, List->Slot(to)});
    Record(SlotChange{from, List->Slot(from)});
    MoveSlot(*List, from, to);
    View.SlotsChanged(from);
    View.SlotsChanged(to);
    SetPlayListModified(true);
}

void EditorSession::EditPlaceVoices(int bin, const std::vector<int>& rows, int firstSlot) {
    const EditGroup group(*this, "Add To PlayList " + std::to_string(firstSlot));
    Record(NextSlotChange{List->NextSlot});
    List->NextSlot = firstSlot;
    int target = firstSlot;
    // Each record is held as it was just before it changed, so a voice changed twice comes back
    // right when the changes are flipped in reverse.
    const auto markVoice = [&](int voiceBin, int index, std::uint8_t mark) {
        WAVE_DPTR& voice = Lib.BinAt(voiceBin).Voices.at(static_cast<std::size_t>(index));
        if (voice.InPlayList == mark)
            return;
        Record(VoiceChange{voiceBin, index, voice});
        voice.InPlayList = mark;
    };
    for (const int row : rows) {
        // The replaced voice's bin voice is no longer in the playlist, when it can still be found
        // where it was taken from; the marks are recomputed from the slots at the refresh anyway.
        const WAVE_DPTR& slot = List->Slot(target);
        if (slot.InPlayList == 1 && SourceVoice(Lib, slot))
            markVoice(slot.SourceBin, slot.SourceIndex, 0);
        markVoice(bin, row, 1);
        if (PaneShown.ShownBin == bin && row < static_cast<int>(PaneShown.Markers.size()))
            PaneShown.Markers[static_cast<std::size_t>(row)] = true;
        Record(SlotChange{target, List->Slot(target)});
        PlaceVoice(*List, target, Lib.BinAt(bin).Voices[static_cast<std::size_t>(row)], bin, row);
        View.SlotsChanged(target);
        ++target;
    }
    // The next proposal follows the entered slot, however many voices went in.
    List->NextSlot = firstSlot + 1;
    SetPlayListModified(true);
}

void EditorSession::EditWaveFolder(const std::string& waveFolder, const std::string& chosen) {
    // Not an edit of the library: it is not taken back, and the indicator it sets stays on
    // whatever is undone, until the archive is saved.
    WaveFolderPath = waveFolder;
    ChosenWaveFolder = chosen;
    SetArchiveModified(true);
}

void EditorSession::EditReplaceVoice(int bin, int position, WAVE_DPTR voice) {
    WAVE_DPTR& record = Lib.BinAt(bin).Voices.at(static_cast<std::size_t>(position));
    const EditGroup group(*this, "Edit Voice " + record.FileName);
    Record(VoiceChange{bin, position, std::move(record)});
    record = std::move(voice);
    SetArchiveModified(true);
}

void EditorSession::EditSetSlot(int slotNumber, WAVE_DPTR record) {
    WAVE_DPTR& slot = List->Slot(slotNumber);
    const EditGroup group(*this, "Slot " + std::to_string(slotNumber));
    Record(SlotChange{slotNumber, std::move(slot)});
    slot = std::move(record);
    View.SlotsChanged(slotNumber);
    SetPlayListModified(true);
}

} // namespace orlamo

// Every change of the library and of the open playlist goes through one of these methods. Each
// changes the model, marks the change and tells the view which rows changed; the command that
// called it runs the refresh that follows. Opening, creating and closing replace the model whole
// and are not edits.

#include "session/EditorSession.h"

#include "model/PlayListEdits.h"

namespace orlamo {

void EditorSession::EditAddBin(const std::string& name) {
    Lib.AddBin(name);
    View.LibraryTreeChanged(true);
    SetArchiveModified(true);
}

void EditorSession::EditRenameBin(int bin, const std::string& name) {
    Lib.BinAt(bin).Name = name;
    View.LibraryTreeChanged(true);
    SetArchiveModified(true);
}

void EditorSession::EditRemoveBin(int bin) {
    // The bin view may list the bin's voices: take them down before the bin goes.
    ClearVoiceList(VoiceList::Bin);
    Lib.RemoveBin(bin);
    View.LibraryTreeChanged(true);
    SetArchiveModified(true);
}

void EditorSession::EditAppendVoice(int bin, WAVE_DPTR voice) {
    Lib.BinAt(bin).Voices.push_back(std::move(voice));
    SetArchiveModified(true);
}

void EditorSession::EditVoiceFields(int bin, int row, const VoiceEntry& entry) {
    WAVE_DPTR& record =
        bin >= 0 ? Lib.BinAt(bin).Voices.at(static_cast<std::size_t>(row)) : List->Slot(row + 1);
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
    SetArchiveModified(true);
    ClearVoiceList(VoiceList::Bin);
    std::vector<WAVE_DPTR>& voices = Lib.BinAt(bin).Voices;
    voices.erase(voices.begin() + position);
}

void EditorSession::EditEmptySlot(int slotNumber) {
    ResetVoice(List->Slot(slotNumber));
    View.SlotsChanged(slotNumber);
}

void EditorSession::EditEmptySlots(const std::vector<int>& slotNumbers) {
    for (const int number : slotNumbers)
        EditEmptySlot(number);
    if (!slotNumbers.empty())
        SetPlayListModified(true);
}

void EditorSession::EditRenamePlayList(const std::string& name) {
    List->Name = name;
    View.PlayListRenamed();
}

void EditorSession::EditMoveSlot(int from, int to) {
    MoveSlot(*List, from, to);
    View.SlotsChanged(from);
    View.SlotsChanged(to);
    SetPlayListModified(true);
}

void EditorSession::EditPlaceVoices(int bin, const std::vector<int>& rows, int firstSlot) {
    List->NextSlot = firstSlot;
    int target = firstSlot;
    for (const int row : rows) {
        // The replaced voice's bin voice is no longer in the playlist, when it can still be found
        // where it was taken from; the marks are recomputed from the slots at the refresh anyway.
        const WAVE_DPTR& slot = List->Slot(target);
        if (slot.InPlayList == 1)
            if (WAVE_DPTR* source = SourceVoice(Lib, slot))
                source->InPlayList = 0;
        WAVE_DPTR& voice = Lib.BinAt(bin).Voices[static_cast<std::size_t>(row)];
        voice.InPlayList = 1;
        if (PaneShown.ShownBin == bin && row < static_cast<int>(PaneShown.Markers.size()))
            PaneShown.Markers[static_cast<std::size_t>(row)] = true;
        PlaceVoice(*List, target, voice, bin, row);
        View.SlotsChanged(target);
        ++target;
    }
    // The next proposal follows the entered slot, however many voices went in.
    List->NextSlot = firstSlot + 1;
    SetPlayListModified(true);
}

void EditorSession::EditWaveFolder(const std::string& waveFolder, const std::string& chosen) {
    WaveFolderPath = waveFolder;
    ChosenWaveFolder = chosen;
    SetArchiveModified(true);
}

} // namespace orlamo

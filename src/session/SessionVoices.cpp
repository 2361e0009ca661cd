// The voice commands: Add Voice, Edit Voice, Del Voice, Play Wave and Set Wave Path.

#include "session/EditorSession.h"

#include "formats/AtomicCopy.h"
#include "formats/AtomicFile.h"
#include "model/BinRows.h"
#include "session/BinVoice.h"
#include "session/FileSystem.h"

namespace orlamo {

// ---- Add Voice ----------------------------------------------------------------------------------

void EditorSession::AddVoice() {
    // The rule looks only at BinViewActive, which can be true with the archive node selected.
    if (!BinActive || SelectedBin() < 0)
        return;
    const std::optional<VoiceEntry> answer = Port.AskVoice(VoiceEntry{});
    if (!answer)
        return;
    const std::optional<VoiceEntry> entry = EnteredVoice(*answer, VoiceEntry{}, ArchiveEncoding());
    if (!entry)
        return;
    const int bin = SelectedBin();
    if (bin < 0)
        return;

    // Location may have been typed by hand: the file it names is the one copied and measured.
    const std::string& source = entry->Location;
    std::string name = files::FileNamePart(source);
    const WaveInspection inspection = InspectWaveFile(source);
    if (!inspection.Accepted()) {
        ShowErrorText(WaveRefusalText(inspection));
        return;
    }
    // A bin holds a file name once; a picked file was checked already, a typed one was not.
    const auto nameTaken = [&] {
        if (!Lib.BinHasFileName(bin, name))
            return false;
        ShowResMessage(MessageId::IdenticalName, MessageId::Warning, BoxButtons::Ok,
                       BoxIcon::Question);
        return true;
    };
    if (nameTaken())
        return;
    LastWave measured = Measurements(inspection);
    SetLastWave(measured);

    std::string destination = files::JoinPath(WaveFolderPath, name);
    const auto reportFailedCopy = [&](const std::string& reason) {
        ShowErrorText("Unable to copy " + source + " to " + destination + reason);
    };
    if (!files::IsFolder(WaveFolderPath) && !files::MakeFolder(WaveFolderPath)) {
        reportFailedCopy(": the wave folder cannot be made.");
        return;
    }

    bool copy = true;
    if (entry->ConvertedCopy && files::SameExistingFile(source, destination)) {
        // A copy the dialog converted into the wave folder is in place already: nothing to ask.
        copy = false;
    } else if (files::Exists(destination)) {
        const int renameAnswer = ShowResMessage(MessageId::FileRename, MessageId::Warning,
                                                BoxButtons::YesNo, BoxIcon::Warning);
        if (renameAnswer == ButtonResult::Yes) {
            const std::optional<std::string> newName = Port.AskNewName(name);
            if (!newName)
                return;
            name = text::StoreEnteredPath(*newName, name);
            if (!IsPlainFileName(name)) {
                ShowWarning("\"" + name +
                            "\" is not a file name: it must name a file in the wave " + "folder " +
                            WaveFolderPath + ", without any folder.");
                return;
            }
            if (nameTaken())
                return;
            destination = files::JoinPath(WaveFolderPath, name);
            // An existing file of the new name stays as it is and the voice refers to it, so
            // the voice carries that file's measurements.
            if (files::Exists(destination)) {
                copy = false;
                const WaveInspection existing = InspectWaveFile(destination);
                if (!existing.Accepted()) {
                    ShowErrorText(destination + ": " + WaveRefusalText(existing));
                    return;
                }
                measured = Measurements(existing);
                SetLastWave(measured);
            }
        } else if (files::SameExistingFile(source, destination)) {
            // Overwriting the file with itself: it is in place already.
            copy = false;
        }
    }
    if (copy && !CopyFileAtomically(source, destination).empty()) {
        reportFailedCopy(".");
        return;
    }

    EditAppendVoice(
        bin, NewBinVoice(name, entry->VoiceName, entry->Descripition, destination, measured));
    ElTvProjectClick();
}

void EditorSession::AddVoiceFromText() {
    if (!BinActive || SelectedBin() < 0)
        return;
    const std::optional<VoiceTextEntry> answer = Port.AskVoiceText();
    if (!answer)
        return;
    const text::Encoding encoding = ArchiveEncoding();
    const std::optional<std::string> voiceName = EnteredText(answer->VoiceName, {}, encoding);
    if (!voiceName)
        return;
    const std::optional<std::string> description = EnteredText(answer->Descripition, {}, encoding);
    if (!description)
        return;
    const int bin = SelectedBin();
    if (bin < 0)
        return;
    if (answer->Text.find_first_not_of(" \t\r\n") == std::string::npos) {
        ShowWarning("There are no words to speak.");
        return;
    }
    if (!SpeakPlaceholder) {
        ShowErrorText("Spoken placeholders are not available.");
        return;
    }
    const PlaceholderSpeech speech = SpeakPlaceholder(answer->Text);
    if (!speech.Ok) {
        ShowErrorText("The words cannot be spoken: " + speech.Message);
        return;
    }
    const WaveInspection inspection = InspectWaveBytes(
        reinterpret_cast<const unsigned char*>(speech.Bytes.data()), speech.Bytes.size());
    if (!inspection.Accepted()) {
        ShowErrorText(WaveRefusalText(inspection));
        return;
    }

    // A placeholder never replaces a file: it takes the first free name in the wave folder and
    // the bin.
    const std::string stem = PlaceholderFileName(voiceName->empty() ? answer->Text : *voiceName);
    const std::string base = stem.substr(0, stem.size() - 4);
    std::string name = stem;
    for (int n = 2;
         Lib.BinHasFileName(bin, name) || files::Exists(files::JoinPath(WaveFolderPath, name)); ++n)
        name = base + "-" + std::to_string(n) + ".wav";
    const std::string destination = files::JoinPath(WaveFolderPath, name);
    if (!files::IsFolder(WaveFolderPath) && !files::MakeFolder(WaveFolderPath)) {
        ShowErrorText(UnableToWriteMessage(destination) + ": the wave folder cannot be made.");
        return;
    }
    if (std::string problem = WriteFileAtomically(destination, speech.Bytes); !problem.empty()) {
        ShowErrorText(problem);
        return;
    }
    const LastWave measured = Measurements(inspection);
    SetLastWave(measured);
    EditAppendVoice(bin, NewBinVoice(name, *voiceName, *description, destination, measured));
    ElTvProjectClick();
}

// ---- Edit Voice and Del Voice -------------------------------------------------------------------

void EditorSession::EditVoice() {
    const bool onBin = BinActive;
    const std::vector<int> rows = View.SelectedRows(onBin ? VoiceList::Bin : VoiceList::PlayList);
    if (rows.empty())
        return;
    const int row = rows.front();
    const WAVE_DPTR* before = VoiceAtRow(onBin, row);
    if (!before)
        return;
    const VoiceEntry shown{before->FullPath, before->VoiceName, before->Descripition, false};
    const std::optional<VoiceEntry> answer = Port.AskVoice(shown);
    // The record is looked up afresh: none when the row no longer shows a voice.
    if (!answer || !VoiceAtRow(onBin, row))
        return;
    const std::optional<VoiceEntry> entry =
        EnteredVoice(*answer, shown, onBin ? ArchiveEncoding() : PlayListEncoding());
    if (!entry)
        return;
    EditVoiceFields(onBin ? SelectedBin() : -1, row, *entry);
    if (onBin)
        ElTvProjectClick();
}

void EditorSession::DelVoice() {
    if (BinActive) {
        const std::vector<int> rows = View.SelectedRows(VoiceList::Bin);
        const int bin = SelectedBin();
        if (rows.empty() || bin < 0 || PaneShown.ShownBin != bin)
            return;
        const int position = rows.front();
        if (position >= static_cast<int>(Lib.BinAt(bin).Voices.size()))
            return;
        // Only the first selected voice goes; its wave file and any playlist copy stay.
        EditRemoveVoice(bin, position);
        ElTvProjectClick();
        return;
    }

    // The playlist view: every occupied selected slot is emptied; empty ones are passed over.
    if (!List)
        return;
    const EditGroup group(*this, {});
    std::vector<int> emptied;
    for (const int row : View.SelectedRows(VoiceList::PlayList))
        if (row < PlayListSlots && !List->Slot(row + 1).FileName.empty())
            emptied.push_back(row + 1);
    EditEmptySlots(emptied);
    ElTree_PlayListClick();
}

// ---- Play Wave and Set Wave Path ----------------------------------------------------------------

void EditorSession::PlayWave() {
    if (LibraryNodeCount() == 0)
        return;
    const bool onBin = BinActive;
    const std::vector<int> rows = View.SelectedRows(onBin ? VoiceList::Bin : VoiceList::PlayList);
    if (rows.empty())
        return;
    const WAVE_DPTR* record = onBin
                                  ? RecordBehindRow(Lib, nullptr, PaneShown.ShownBin, rows.front())
                                  : RecordBehindRow(Lib, List ? &*List : nullptr, -1, rows.front());
    if (!record || record->FileName.empty()) {
        NoVoice = true;
        SetNoSingleVoiceSelected(true);
        return;
    }
    // A slot plays as the module will play it: the bytes the work file carries for it. A voice
    // plays from its own file, wherever it lies; the wave folder may have changed since.
    if (onBin) {
        // A path holding a NUL names no file; the player would be handed the file named before it.
        if (record->FullPath.find('\0') != std::string::npos) {
            ShowErrorText("Not Found " + record->FileName);
            return;
        }
        Port.PlayWaveFile(record->FullPath);
    } else {
        Port.PlaySlots({rows.front() + 1});
    }
}

void EditorSession::SetWavePath() {
    // The dialog opens on the folder the waves go to now.
    const std::string current = WaveFolderPath.empty() ? ChosenWaveFolder : WaveFolderPath;
    const std::optional<std::string> answer = Port.AskWaveFolder(current);
    if (!answer)
        return;
    const std::optional<std::string> chosen = text::StoreEnteredPath(*answer, current);
    // Voices keep full paths, so the wave folder is never relative to wherever the program runs.
    const std::string folder = files::CleanAbsolute(*chosen);
    // OK on the folder shown changes nothing, not even into a "wave" folder inside it.
    if (!current.empty() && folder == files::CleanAbsolute(current))
        return;
    std::string waveFolder = folder;
    // A sub-folder "wave" takes the waves; on file systems that tell letter case apart, "Wave"
    // too. It is never made here.
    for (const char* sub : {"wave", "Wave"}) {
        if (const std::optional<std::string> found = files::SubFolderAsListed(folder, sub)) {
            waveFolder = *found;
            break;
        }
    }
    EditWaveFolder(waveFolder, *chosen);
}

} // namespace orlamo

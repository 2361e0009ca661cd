// Add Voices: many wave files into one bin in one go, each through Add Voice's checks and copy.

#include "session/EditorSession.h"

#include "formats/AtomicFileSet.h"
#include "session/FileSystem.h"

#include <algorithm>
#include <optional>

namespace orlamo {

namespace {
const char* const WaveFilter = "Wave File(*.wav);;All File(*.*)";
// The reason given to a wave the user leaves out with No. It replaces the planner's reason, so the
// summary says why that wave was not taken.
const std::string ReplacesOtherReason = "a different file of this name is in the wave folder";

// Each item gets its own line, led by a line break, so a non-empty result starts on a new line
// after the caller's text. With `withFormat`, the planner's reason and the accepted format for the
// item's TargetRateIndex follow the file name. No items give an empty string.
std::string ListedFiles(const std::vector<const ImportItem*>& items, bool withFormat) {
    std::string text;
    for (const ImportItem* item : items) {
        text += "\n" + files::FileNamePart(item->Source);
        if (withFormat)
            text += " (" + item->Reason + ") -> " + AcceptedFormatText(item->TargetRateIndex);
    }
    return text;
}
} // namespace

// Does nothing without an active bin view and a selected bin. The first chosen file is kept as the
// next chooser start, and every chosen file goes to AddVoicesToBin.
void EditorSession::AddVoices() {
    if (!BinActive || SelectedBin() < 0)
        return;
    const std::vector<std::string> chosen =
        Port.ChooseFiles(FileRequest{"OpenDialog_Voices",
                                     "Add Voices",
                                     WaveFilter,
                                     "wav",
                                     files::ChooserStartFolder({FileDialogs.OpenDialog_Voices}),
                                     {},
                                     false});
    if (chosen.empty())
        return;
    FileDialogs.OpenDialog_Voices = chosen.front();
    AddVoicesToBin(SelectedBin(), chosen);
}

void EditorSession::AddVoiceFolder() {
    if (!BinActive || SelectedBin() < 0)
        return;
    // A folder left there by an earlier Add Voices From Folder is the start itself; a file path is
    // turned into a start folder by ChooserStartFolder.
    const std::string start = files::IsFolder(FileDialogs.OpenDialog_Voices)
                                  ? FileDialogs.OpenDialog_Voices
                                  : files::ChooserStartFolder({FileDialogs.OpenDialog_Voices});
    const std::string folder = Port.ChooseFolder("Add Voices From Folder", start);
    if (folder.empty())
        return;
    FileDialogs.OpenDialog_Voices = folder;
    AddVoicesToBin(SelectedBin(), {folder});
}

// The order matters: check the bin, expand the paths, read headers, offer conversion, ask about
// replacements, make the folder, stage and commit every file together, and only then add the
// voices. The prompts only turn items into Refused, or stop before anything is written.
void EditorSession::AddVoicesToBin(int bin, const std::vector<std::string>& paths) {
    if (bin < 0 || bin >= Lib.BinCount()) {
        ShowWarning("Voices belong to a bin: drop the waves on one of the archive's bins, or "
                    "create a bin first.");
        return;
    }
    const std::vector<std::string> sources = ExpandWaveSources(paths);
    if (sources.empty()) {
        ShowWarning("There are no .wav files to add.");
        return;
    }
    // The bin's present file names go to the planner so it can judge each wave against them.
    std::vector<std::string> binNames;
    for (const WAVE_DPTR& voice : Lib.BinAt(bin).Voices)
        binNames.push_back(voice.FileName);
    // The headers are read as long work; a cancelled read adds nothing and asks nothing.
    std::optional<std::vector<ImportItem>> planned;
    const bool read = RunLongWork("Add Voices", [&](LongWork& work) {
        planned = PlanVoiceImport(sources, binNames, WaveFolderPath, ProposeConversion,
                                  work.BatchControl("Reading wave headers"));
    });
    // A cancelled header read, or one that produced no plan, ends here without a message.
    if (!read || !planned)
        return;
    std::vector<ImportItem>& plan = *planned;

    // One offer for every wave a conversion would mend.
    std::vector<const ImportItem*> convertible;
    for (const ImportItem& item : plan)
        if (item.Fate == ImportFate::Convert)
            convertible.push_back(&item);
    if (!convertible.empty()) {
        const std::string count = std::to_string(convertible.size());
        BoxRequest offer{count + " of the waves are in a format the module does not take:\n" +
                             ListedFiles(convertible, true) +
                             "\n\nConvert them into the wave folder (the originals stay as they "
                             "are)? OK leaves them out.",
                         "Convert", BoxButtons::Ok, BoxIcon::Question, "Convert all " + count};
        // Only the extra button ("Convert all 3" for three such waves) accepts. OK or closing the
        // box turns every Convert item into Refused, keeping the planner's reason.
        if (Port.ShowMessage(offer) != ExtraButtonResult)
            for (ImportItem& item : plan)
                if (item.Fate == ImportFate::Convert)
                    item.Fate = ImportFate::Refused;
    }

    // One question for every file that would replace a different one in the wave folder.
    std::vector<const ImportItem*> replacing;
    // Only items that would still be written are asked about, so conversions refused just above
    // are not listed again.
    for (const ImportItem& item : plan)
        if (item.ReplacesOther &&
            (item.Fate == ImportFate::Copy || item.Fate == ImportFate::Convert))
            replacing.push_back(&item);
    if (!replacing.empty()) {
        const int answer = ShowTextMessage(
            std::to_string(replacing.size()) +
                " of the files have a different file of the same name in the wave folder " +
                WaveFolderPath + ":\n" + ListedFiles(replacing, false) +
                "\n\nYes overwrites those files, No leaves these waves out, Cancel adds nothing.",
            "Warning", BoxButtons::YesNoCancel, BoxIcon::Warning);
        // Cancel, or closing the box, returns before the folder is made or any file is written.
        if (answer != ButtonResult::Yes && answer != ButtonResult::No)
            return;
        if (answer == ButtonResult::No)
            for (ImportItem& item : plan)
                if (item.ReplacesOther &&
                    (item.Fate == ImportFate::Copy || item.Fate == ImportFate::Convert)) {
                    item.Fate = ImportFate::Refused;
                    item.Reason = ReplacesOtherReason;
                }
    }

    AddVoicesSummary summary;
    summary.BinName = Lib.BinAt(bin).Name;
    const bool anyToWrite = std::any_of(plan.begin(), plan.end(), [](const ImportItem& item) {
        return item.Fate == ImportFate::Copy || item.Fate == ImportFate::Convert;
    });
    // madeFolder records that this run made the folder, so a run that commits nothing removes it
    // again. No folder is made when nothing is copied or converted.
    const bool madeFolder = anyToWrite && !files::IsFolder(WaveFolderPath);
    if (madeFolder && !files::MakeFolder(WaveFolderPath)) {
        ShowErrorText("Unable to make the wave folder " + WaveFolderPath + ".");
        return;
    }
    // Every copy and conversion is staged and put into the wave folder together, as long work:
    // a cancelled run leaves the wave folder as it was.
    std::vector<ImportedVoice> imported(plan.size());
    std::string commitFailure;
    bool committed = false;
    // Only copies and conversions count toward progress. In-place items are staged too but do not
    // move the count. For example, two copies, one conversion and one in place report 0, 1, 2 of
    // 3, then "Writing" at 3 of 3.
    const std::size_t toWrite = static_cast<std::size_t>(
        std::count_if(plan.begin(), plan.end(), [](const ImportItem& item) {
            return item.Fate == ImportFate::Copy || item.Fate == ImportFate::Convert;
        }));
    RunLongWork("Add Voices", [&](LongWork& work) {
        AtomicFileSet set;
        set.SetFlushTogether(true);
        std::size_t done = 0;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const ImportItem& item = plan[i];
            if (item.Fate != ImportFate::Copy && item.Fate != ImportFate::Convert &&
                item.Fate != ImportFate::InPlace)
                continue;
            // A cancel between items returns before Commit, so committed stays false and no voice
            // is added.
            if (work.Cancelled())
                return;
            if (item.Fate != ImportFate::InPlace)
                work.Report(item.Fate == ImportFate::Convert ? "Converting waves" : "Copying waves",
                            done++, toWrite);
            // Duplicate and Refused items are never staged; the loop after the commit skips them
            // before it reads imported[i].
            imported[i] = StagePlannedVoice(set, item, ConvertWaveFile);
        }
        work.Report("Writing the copies to disk", toWrite, toWrite);
        if (work.Cancelled())
            return;
        // An empty text means the whole set went in; any other text is the failure shown below.
        commitFailure = set.Commit();
        committed = commitFailure.empty();
    });
    // Once the copies are in place the voices are added, even when Cancel came too late.
    if (!committed) {
        // A wave folder made for this run goes again when nothing went in.
        if (madeFolder)
            files::RemoveFolderIfEmpty(WaveFolderPath);
        // A cancelled run has no failure text and ends silently.
        if (!commitFailure.empty())
            ShowErrorText(commitFailure + ". No voice was added.");
        return;
    }
    {
        // Every append below falls into one edit group, whose step text is then set from what was
        // added.
        const EditGroup group(*this, "Add Voices");
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const ImportItem& item = plan[i];
            const std::string name = files::FileNamePart(item.Source);
            if (item.Fate == ImportFate::Duplicate) {
                summary.Duplicates.push_back(name);
                continue;
            }
            if (item.Fate == ImportFate::Refused) {
                summary.Refused.emplace_back(name, item.Reason);
                continue;
            }
            // A wave whose staging failed is reported as refused with the staging's reason, while
            // the other waves are still added.
            if (!imported[i].Ok) {
                summary.Refused.emplace_back(name, imported[i].Reason);
                continue;
            }
            WAVE_DPTR& voice = imported[i].Voice;
            summary.Added.push_back(voice.FileName);
            if (item.Fate == ImportFate::Convert)
                summary.Converted.emplace_back(name, voice.FileName);
            // Each added voice overwrites LastWave, so the last voice in plan order is what
            // remains.
            SetLastWave(LastWave{voice.DataSize, voice.PlayTime, voice.FormatCode});
            EditAppendVoice(bin, std::move(voice));
        }
        // One added voice names its file; four give "Add Voices 4". The note tells the user the
        // copies stay in the wave folder.
        if (OpenStep && !summary.Added.empty()) {
            OpenStep->Text = summary.Added.size() == 1
                                 ? "Add Voice " + summary.Added.front()
                                 : "Add Voices " + std::to_string(summary.Added.size());
            OpenStep->Note = "The copies in the wave folder stay there.";
        }
    }
    // The bin that took the voices is shown with them.
    View.SelectLibraryNode(bin + 1);
    // Node 0 is the archive (SelectArchiveNode selects it), so bin k is node k+1. The click
    // handler then acts on that selection.
    ElTvProjectClick();
    // The summary is shown even when nothing was added, listing the duplicates and refusals with
    // their reasons.
    Port.ShowAddVoicesSummary(summary);
}

} // namespace orlamo

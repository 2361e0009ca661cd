// Import Prompt List: a prompt manifest into the open archive and playlist, as the command-line
// build makes them into files. The rows are judged first, the waves are copied or spoken as long
// work into staged files that only go into the wave folder when the whole lot is ready, and the
// changes of the library and the playlist are made last, as one step of the history.

#include "session/EditorSession.h"

#include "formats/AtomicFileSet.h"
#include "formats/PlayListFile.h"
#include "session/FileSystem.h"

#include <filesystem>
#include <set>

namespace orlamo {

namespace {
namespace fs = std::filesystem;

const char* const ManifestFilter = "Prompt List(*.csv);;All File(*.*)";
const std::string CommandTitle = "Import Prompt List";

bool Unusable(const RowReport& report) {
    return report.Result == RowResult::Missing || report.Result == RowResult::Refused;
}

// "slot 12 "Mind the step"" as a row is named in the boxes and the summary.
std::string RowLabel(const RowReport& report) {
    return "slot " + std::to_string(report.Slot) + " \"" + report.Name + "\"";
}

// The manifest with its names and descriptions in the encoding the archive keeps its texts in,
// so that they meet the voices already there; nullopt when none of that is needed.
std::optional<PromptManifest> InArchiveEncoding(const PromptManifest& manifest,
                                                text::Encoding encoding) {
    if (encoding != text::Encoding::Utf8)
        return std::nullopt;
    PromptManifest converted = manifest;
    for (PromptRow& row : converted.Rows) {
        row.Name = text::Windows1252ToUtf8(row.Name);
        row.Description = text::Windows1252ToUtf8(row.Description);
    }
    return converted;
}

// The bin's voice a planned row names, as it was before the import; nullptr for a new voice.
const WAVE_DPTR* VoiceBefore(const PromptRowPlan& plan,
                             const std::vector<WAVE_DPTR>& voicesBefore) {
    if (plan.Voice < 0 || plan.Voice >= static_cast<int>(voicesBefore.size()))
        return nullptr;
    return &voicesBefore[static_cast<std::size_t>(plan.Voice)];
}

// The summary of the import, from the rows as planned and the rows refused before the user chose
// to import the others.
AddVoicesSummary ImportSummary(const std::string& binName, const std::vector<PromptRowPlan>& rows,
                               const std::vector<WAVE_DPTR>& voicesBefore,
                               const std::vector<RowReport>& refused) {
    AddVoicesSummary summary;
    summary.BinName = binName;
    summary.Title = CommandTitle;
    for (const RowReport& report : refused)
        summary.Refused.emplace_back(RowLabel(report), report.Detail);
    for (const PromptRowPlan& plan : rows) {
        const RowReport& report = plan.Report;
        switch (report.Result) {
        case RowResult::Recorded: {
            const WAVE_DPTR* previous = VoiceBefore(plan, voicesBefore);
            if (!previous)
                summary.Added.push_back(plan.FileName);
            else if (previous->FullPath != plan.Destination)
                summary.Replaced.emplace_back(previous->FileName, plan.FileName);
            else if (plan.Copy)
                summary.Replaced.emplace_back(plan.FileName, plan.FileName);
            else
                summary.Kept.push_back(plan.FileName);
            break;
        }
        case RowResult::Spoken:
            summary.Placeholders.push_back(plan.FileName);
            break;
        case RowResult::KeptPlaceholder:
        case RowResult::KeptRecording: {
            const WAVE_DPTR* previous = VoiceBefore(plan, voicesBefore);
            summary.Kept.push_back(previous ? previous->FileName : plan.FileName);
            break;
        }
        case RowResult::Skipped:
            summary.Skipped.emplace_back(RowLabel(report), report.Detail);
            break;
        case RowResult::Missing:
        case RowResult::Refused:
            break;
        }
    }
    return summary;
}
// Undo gives back the records, not the files: a placeholder spoken anew takes a free name instead
// of overwriting the wave a voice plays until now, so that taking the import back leaves every
// voice with the wave it had.
void GiveNewPlaceholdersFreeNames(std::vector<PromptRowPlan>& rows,
                                  const std::vector<WAVE_DPTR>& binVoices) {
    std::set<std::string> taken;
    for (const WAVE_DPTR& voice : binVoices)
        taken.insert(voice.FileName);
    for (const PromptRowPlan& row : rows)
        if (row.Place)
            taken.insert(row.FileName);
    for (PromptRowPlan& row : rows) {
        if (!row.Speak || !files::Exists(row.Destination))
            continue;
        const std::string folder = fs::path(row.Destination).parent_path().string();
        const std::string base = row.FileName.substr(0, row.FileName.size() - 4);
        std::string name;
        std::string destination;
        for (int n = 2;; ++n) {
            name = base + "-" + std::to_string(n) + ".wav";
            destination = files::JoinPath(folder, name);
            if (taken.count(name) == 0 && !files::Exists(destination))
                break;
        }
        taken.insert(name);
        if (row.Report.Detail.ends_with(row.Destination))
            row.Report.Detail.replace(row.Report.Detail.size() - row.Destination.size(),
                                      row.Destination.size(), destination);
        row.FileName = name;
        row.Destination = destination;
    }
}
} // namespace

void EditorSession::ImportPromptList() {
    if (!Lib.HasArchive())
        return;
    const std::string path =
        Port.ChooseFile(FileRequest{"OpenDialog_PromptList",
                                    CommandTitle,
                                    ManifestFilter,
                                    "csv",
                                    files::ChooserStartFolder({FileDialogs.OpenDialog_PromptList}),
                                    {},
                                    false});
    if (path.empty())
        return;
    FileDialogs.OpenDialog_PromptList = path;
    ImportPromptListFile(path);
}

std::optional<EditorSession::ImportBin> EditorSession::ChooseImportBin() {
    if (const int selected = SelectedBin(); selected >= 0)
        return ImportBin{selected, Lib.BinAt(selected).Name};
    // As the command-line build's --bin: the bin of that name, made when there is none.
    const std::optional<std::string> answer = Port.AskBinName();
    if (!answer)
        return std::nullopt;
    const std::optional<std::string> name = EnteredText(*answer, {}, ArchiveEncoding());
    if (!name)
        return std::nullopt;
    for (int bin = 0; bin < Lib.BinCount(); ++bin)
        if (Lib.BinAt(bin).Name == *name)
            return ImportBin{bin, *name};
    if (!AcceptBinName(*name, -1))
        return std::nullopt;
    return ImportBin{-1, *name};
}

void EditorSession::ImportPromptListFile(const std::string& manifestPath) {
    if (!Lib.HasArchive())
        return;
    const PromptManifest read = ReadPromptManifest(manifestPath);
    if (!read.Ok()) {
        std::string text = "The prompt list cannot be imported; nothing was changed.\n";
        for (const ManifestProblem& problem : read.Problems)
            text += "\n" + ManifestProblemText(manifestPath, problem);
        ShowErrorText(text);
        return;
    }
    const std::optional<PromptManifest> converted = InArchiveEncoding(read, ArchiveEncoding());
    const PromptManifest& manifest = converted ? *converted : read;

    const std::optional<ImportBin> target = ChooseImportBin();
    if (!target)
        return;
    // A bin still to be made is judged as an empty one of a copy of the library.
    std::optional<Library> withNewBin;
    if (target->Position < 0) {
        withNewBin = Lib;
        withNewBin->AddBin(target->Name);
    }
    const Library& judged = withNewBin ? *withNewBin : Lib;
    const int judgedBin = withNewBin ? withNewBin->BinCount() - 1 : target->Position;
    const std::string manifestFolder =
        fs::path(files::CleanAbsolute(manifestPath)).parent_path().string();

    PromptPlan plan =
        PlanPromptRows(judged, judgedBin, manifest, manifestFolder, WaveFolderPath, false);
    std::vector<RowReport> refused;
    const bool importOthers = plan.Unusable > 0;
    if (importOthers) {
        std::string listed;
        for (const PromptRowPlan& row : plan.Rows)
            if (Unusable(row.Report)) {
                refused.push_back(row.Report);
                listed += "\nline " + std::to_string(row.Report.Line) + ", " +
                          RowLabel(row.Report) + ": " + row.Report.Detail;
            }
        const int answer = ShowTextMessage(
            std::to_string(plan.Unusable) +
                (plan.Unusable == 1 ? " row of the prompt list has a wave that is"
                                    : " rows of the prompt list have waves that are") +
                " missing or refused:\n" + listed +
                "\n\nImport the other rows? Such a row keeps the voice's recording, else gets a "
                "placeholder of its words, else leaves its slot empty. No imports nothing.",
            ResString(MessageId::Warning), BoxButtons::YesNo, BoxIcon::Warning);
        if (answer != ButtonResult::Yes)
            return;
        plan = PlanPromptRows(judged, judgedBin, manifest, manifestFolder, WaveFolderPath, true);
    }

    GiveNewPlaceholdersFreeNames(plan.Rows, judged.BinAt(judgedBin).Voices);

    // ---- The waves: copied or spoken into staged files, put in place when all are ready ----
    std::size_t toWrite = 0;
    for (const PromptRowPlan& row : plan.Rows)
        if (row.Copy || row.Speak)
            ++toWrite;
    const bool madeFolder = toWrite > 0 && !files::IsFolder(WaveFolderPath);
    if (madeFolder && !files::MakeFolder(WaveFolderPath)) {
        ShowErrorText("Unable to make the wave folder " + WaveFolderPath + ".");
        return;
    }
    // A wave folder made for a run that stops is taken away again when nothing else went in.
    const auto dropFolder = [&] {
        if (madeFolder)
            files::RemoveFolderIfEmpty(WaveFolderPath);
    };
    AtomicFileSet staged;
    staged.SetFlushTogether(true);
    std::string problem;
    const SpeakFunction speak = SpeakPlaceholder;
    const bool finished = RunLongWork(CommandTitle, [&](LongWork& work) {
        std::size_t done = 0;
        for (PromptRowPlan& row : plan.Rows) {
            if (!row.Copy && !row.Speak)
                continue;
            if (work.Cancelled())
                return;
            work.Report(row.Copy ? "Copying prompts" : "Speaking placeholders", done, toWrite);
            PromptWave wave = PromptRowWave(row, speak, importOthers);
            ++done;
            if (wave.Skipped)
                continue;
            if (!wave.Ok) {
                problem = wave.Problem;
                return;
            }
            if (!staged.Stage(row.Destination,
                              [&](AtomicFile& file) { return file.Write(wave.Bytes); })) {
                problem = UnableToWriteMessage(row.Destination);
                return;
            }
        }
        work.Report("Importing prompts", toWrite, toWrite);
    });
    if (!finished) {
        staged.Discard();
        dropFolder();
        return;
    }
    if (!problem.empty()) {
        staged.Discard();
        dropFolder();
        ShowErrorText(problem + "\n\nNothing was changed.");
        return;
    }
    if (std::string failed = staged.Commit(); !failed.empty()) {
        dropFolder();
        ShowErrorText(failed + "\n\nNothing was changed.");
        return;
    }

    // ---- The library and the playlist, as one step -------------------------------------------
    const std::vector<WAVE_DPTR> voicesBefore =
        target->Position >= 0 ? Lib.BinAt(target->Position).Voices : std::vector<WAVE_DPTR>{};
    const int bin = target->Position >= 0 ? target->Position : Lib.BinCount();
    {
        const EditGroup group(*this, CommandTitle);
        if (target->Position < 0)
            EditAddBin(target->Name);

        std::vector<WAVE_DPTR> voices = voicesBefore;
        ApplyPromptVoices(voices, plan.Rows);
        for (std::size_t v = 0; v < voices.size(); ++v) {
            if (v >= voicesBefore.size())
                EditAppendVoice(bin, voices[v]);
            else if (!(voices[v] == voicesBefore[v]))
                EditReplaceVoice(bin, static_cast<int>(v), voices[v]);
        }

        if (!List) {
            // No playlist is open: the slots go into a new one named after the prompt list. It
            // is made here, inside the step, so the edits before it can still be taken back.
            const std::optional<std::string> name =
                text::StoreEntered(PlayListNameFromPath(manifestPath), {}, ArchiveEncoding());
            List = PlayList(name && !name->empty() ? *name : std::string("Prompts"));
            PlayListPath.clear();
            PlayListFileSeen = {};
            View.PlayListTreeChanged();
        }
        PlayList wanted = *List;
        FillPromptSlots(wanted, Lib, bin, plan.Rows);
        for (int slot = 1; slot <= PlayListSlots; ++slot)
            if (!(wanted.Slot(slot) == List->Slot(slot)))
                EditSetSlot(slot, wanted.Slot(slot));
        if (OpenStep)
            OpenStep->Note = "The waves written into the wave folder stay there.";
    }
    // The bin that took the prompts is shown with them and their marks.
    View.SelectLibraryNode(bin + 1);
    SetBinViewActive(true);
    ElTvProjectClick();
    Port.ShowAddVoicesSummary(ImportSummary(Lib.BinAt(bin).Name, plan.Rows, voicesBefore, refused));
}

} // namespace orlamo

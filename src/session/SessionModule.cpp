// What the playlist becomes on the module: Compile To WrkFile, Export Slot Map, Check PlayList and
// Play From Here.

#include "session/EditorSession.h"

#include "analysis/Completeness.h"
#include "analysis/SlotMap.h"
#include "formats/WorkFile.h"
#include "model/BinRows.h"
#include "platform/Platform.h"
#include "session/FileSystem.h"

#include <filesystem>

namespace orlamo {

namespace {
const char* const WorkFileFilter = "wrk File(*.wrk);;All File(*.*)";
const char* const WorkFileSuffix = "wrk";
const char* const SizeQuestion = "Wrk File Size > 1Mbyte, Save or No?";
const char* const SizeQuestionCaption = "Warining";
const char* const SlotMapFilter = "CSV File(*.csv);;C Header(*.h)";
const char* const CsvSuffix = "csv";

bool HasHeaderSuffix(const std::string& path) {
    const std::string suffix = platform::CorePath(platform::NativePath(path).extension());
    return suffix.size() == 2 && suffix[0] == '.' && (suffix[1] == 'h' || suffix[1] == 'H');
}
} // namespace

void EditorSession::CompileToWrkFile() {
    if (!List)
        return;
    const std::string path = Port.ChooseFile(FileRequest{
        "SaveDialog", "Compile To WrkFile", WorkFileFilter, WorkFileSuffix,
        files::ChooserStartFolder({FileDialogs.SaveDialogWrk, PlayListPath, CurrentArchivePath()}),
        FileDialogs.SaveDialogWrk, true});
    if (path.empty())
        return;
    FileDialogs.SaveDialogWrk = path;
    if (!ConfirmCover(path))
        return;
    // The limit counts the sound data only, not the header and the table.
    if (List->TotalSize() > static_cast<std::int64_t>(WorkFileSizeLimit) &&
        ShowTextMessage(SizeQuestion, SizeQuestionCaption, BoxButtons::YesNo, BoxIcon::Warning) !=
            ButtonResult::Yes)
        return;
    // The compiler checks every wave afresh and writes all or nothing. It works on a copy of the
    // slots, which the playlist takes the laid-out offsets from once the file is written.
    std::vector<WAVE_DPTR> slots = List->AllSlots();
    CompileResult compiled;
    // A Cancel that comes after the file was committed is too late: the result says what was done.
    RunLongWork("Compile To WrkFile",
                [&](LongWork& work) { compiled = CompileWorkFile(path, slots, &work); });
    if (compiled.Cancelled)
        return;
    if (!compiled.Ok) {
        ShowWarning("The Wrk File " + path + " was not written.\n\n" + compiled.Message);
        return;
    }
    std::vector<WAVE_DPTR>& kept = List->AllSlots();
    for (std::size_t k = 0; k < kept.size() && k < slots.size(); ++k)
        kept[k].DataOffset = slots[k].DataOffset;
    View.CommandDone("Compiled " + GroupedNumber(static_cast<std::uint64_t>(compiled.UsedSlots)) +
                     (compiled.UsedSlots == 1 ? " slot, " : " slots, ") +
                     GroupedNumber(compiled.FileSize) + " bytes, to " + path);
}

void EditorSession::ExportSlotMap() {
    if (!List)
        return;
    std::string proposed = FileDialogs.SaveDialogSlotMap;
    if (proposed.empty() && !PlayListPath.empty())
        proposed = platform::CorePath(platform::NativePath(PlayListPath).replace_extension(".csv"));
    const std::string path = Port.ChooseFile(FileRequest{
        "SaveDialogSlotMap", "Export Slot Map", SlotMapFilter, CsvSuffix,
        files::ChooserStartFolder({proposed, PlayListPath, CurrentArchivePath()}), proposed, true});
    if (path.empty())
        return;
    FileDialogs.SaveDialogSlotMap = path;
    if (!ConfirmCover(path))
        return;
    const SlotMapFormat format =
        HasHeaderSuffix(path) ? SlotMapFormat::CHeader : SlotMapFormat::Csv;
    // Once started the small file is written whole; the result says whether it was.
    std::string error;
    RunLongWork("Export Slot Map", [&](LongWork& work) {
        work.Report("Writing the slot map", 0, 0);
        error = orlamo::ExportSlotMap(path, MakeSlotMap(*List, &Lib), format);
    });
    if (!error.empty()) {
        ShowWarning("The slot map " + path + " was not written.\n\n" + error);
        return;
    }
    View.CommandDone("Exported the slot map to " + path);
}

void EditorSession::CheckPlayList() {
    if (!List)
        return;
    for (;;) {
        PlayListReport report{List->Name, {}, std::nullopt, AudioCheckValues};
        const bool cancelled = !RunLongWork("Check PlayList", [&](LongWork& work) {
            report.Completeness = orlamo::CheckPlayList(*List, &Lib, false, &work);
            if (MeasurePlayListAudio && !work.Cancelled()) {
                work.Report("Measuring the sound of the slots", 0, 0);
                report.Audio = MeasurePlayListAudio(*List, report.AudioSettings);
            }
        });
        if (cancelled)
            return;
        const PlayListReportAnswer answer = Port.ShowPlayListReport(report);
        if (!answer.CheckAgainWith) {
            if (answer.ShowSlot)
                ShowPlayListSlot(*answer.ShowSlot);
            return;
        }
        // Thresholds that cannot be used are refused with the reason; the report shows again as
        // it was.
        if (const std::string problem = CheckAudioCheckSettings(*answer.CheckAgainWith);
            !problem.empty()) {
            ShowWarning("The thresholds were not changed: " + problem + ".");
            continue;
        }
        AudioCheckValues = *answer.CheckAgainWith;
        if (AudioChecksChanged)
            AudioChecksChanged(AudioCheckValues);
    }
}

bool EditorSession::SetAudioChecks(const AudioCheckSettings& settings) {
    if (!CheckAudioCheckSettings(settings).empty())
        return false;
    AudioCheckValues = settings;
    return true;
}

std::string EditorSession::SelectedWavePath() const {
    const bool onBin = PaneShown.Shown == VoiceList::Bin;
    const std::vector<int> rows = View.SelectedRows(PaneShown.Shown);
    if (rows.empty() || (onBin && PaneShown.ShownBin < 0))
        return {};
    const WAVE_DPTR* record = RecordBehindRow(Lib, List ? &*List : nullptr,
                                              onBin ? PaneShown.ShownBin : -1, rows.front());
    return record && !record->FileName.empty() ? record->FullPath : std::string();
}

void EditorSession::ShowPlayListSlot(int slotNumber) {
    if (!List || slotNumber < 1 || slotNumber > PlayListSlots)
        return;
    // The playlist shows as after a click on its node, but without emptying the slots whose wave
    // is missing: the user asked to look at such a slot, not to lose it.
    SetBinViewActive(false);
    ShowListView(VoiceList::PlayList);
    SetPlayListViewEnabled(true);
    SetHeaderText("Play List Name = " + List->Name);
    ShowTotals(List->UsedSlotCount(), List->KilobyteTotal());
    View.SelectRows(VoiceList::PlayList, {slotNumber - 1});
    View.CommandStateChanged();
}

void EditorSession::PlayFromHere() {
    if (!List)
        return;
    const std::vector<int> rows = View.SelectedRows(VoiceList::PlayList);
    const int first = rows.empty() ? 1 : rows.front() + 1;
    std::vector<int> occupied;
    for (int number = first; number <= PlayListSlots; ++number)
        if (!List->Slot(number).FileName.empty())
            occupied.push_back(number);
    if (occupied.empty()) {
        ShowWarning("No slot from slot " + std::to_string(first) + " on holds a voice.");
        return;
    }
    Port.PlaySlots(occupied);
}

} // namespace orlamo

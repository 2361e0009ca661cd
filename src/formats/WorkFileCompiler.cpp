// Compiles a playlist's slots into a work file. Every occupied slot's wave is inspected again
// first, so the table is laid out from what the files hold now; the data is then streamed into a
// temporary file that replaces the target only when every byte the table announces was copied.

#include "formats/AtomicFile.h"
#include "formats/LittleEndian.h"
#include "formats/SlotCheck.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "model/PlayList.h"
#include "platform/Platform.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t HeaderSize = 12;
constexpr std::uint32_t EntrySize = 8;

// One occupied slot as it will go into the file.
struct PlannedVoice {
    int Slot = 0;
    std::string Path;
    std::uint32_t DataSize = 0;
    std::uint32_t FormatCode = 0;
};

std::string SlotText(int slot, const std::string& path) {
    return "Slot " + std::to_string(slot) + " (" + path + ")";
}

CompileResult Cancelled() {
    CompileResult result;
    result.Cancelled = true;
    return result;
}

CompileResult Refusal(std::string message) {
    CompileResult result;
    result.Message = std::move(message);
    return result;
}

// Whether writing the work file at `target` would replace the wave file at `wavePath`.
bool SameFile(const std::string& target, const std::string& wavePath) {
    std::error_code error;
    return fs::exists(platform::NativePath(target), error) &&
           fs::equivalent(platform::NativePath(target), platform::NativePath(wavePath), error) &&
           !error;
}

// Takes the plan's measurements for the table; empty on success, else the reason the compile
// stops.
std::string PlanVoices(const std::string& target, const std::vector<WAVE_DPTR>& slots,
                       std::vector<PlannedVoice>& planned, std::uint64_t& total, LongWork* work) {
    for (std::size_t i = PlayListSlots; i < slots.size(); ++i)
        if (!IsEmptySlot(slots[i]))
            return SlotLabel(static_cast<int>(i) + 1, slots[i]) + ": a playlist has only " +
                   std::to_string(PlayListSlots) + " slots";
    const WorkFilePlan plan = PlanWorkFile(slots, work);
    if (!plan.Ok())
        return plan.FirstProblem();
    for (const PlannedSlot& slot : plan.Slots) {
        const std::string& path = slots[static_cast<std::size_t>(slot.Slot - 1)].FullPath;
        if (SameFile(target, path))
            return SlotLabel(slot.Slot, slots[static_cast<std::size_t>(slot.Slot - 1)]) +
                   ": the work file would replace this wave file";
        planned.push_back({slot.Slot, path, slot.Check.Fresh.DataSize,
                           WaveFormatCode(slot.Check.Fresh.RateIndex)});
    }
    total = plan.TotalSize;
    return {};
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

CompileResult CompileWorkFile(const std::string& path, std::vector<WAVE_DPTR>& slots,
                              LongWork* work) {
    AtomicFile file(path);
    if (!file.Open())
        return Refusal(UnableToWriteMessage(path));
    std::vector<std::uint32_t> offsets;
    for (const WAVE_DPTR& slot : slots)
        offsets.push_back(slot.DataOffset);
    CompileResult result = CompileWorkFileInto(file, path, slots, work);
    if (result.Ok && !file.Commit()) {
        // Nothing was written: the slots keep the offsets they had.
        for (std::size_t k = 0; k < slots.size(); ++k)
            slots[k].DataOffset = offsets[k];
        return Refusal(UnableToWriteMessage(path));
    }
    return result;
}

CompileResult CompileWorkFileInto(AtomicFile& file, const std::string& path,
                                  std::vector<WAVE_DPTR>& slots, LongWork* work) {
    std::vector<PlannedVoice> planned;
    std::uint64_t total = 0;
    if (std::string problem = PlanVoices(path, slots, planned, total, work); !problem.empty())
        return WorkCancelled(work) ? Cancelled() : Refusal(std::move(problem));

    const int entries = planned.empty() ? 0 : planned.back().Slot;
    const std::uint32_t dataStart = HeaderSize + EntrySize * static_cast<std::uint32_t>(entries);

    // Offsets of slots 1 to N: every slot, empty ones included, takes the running offset.
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(entries));
    std::vector<const PlannedVoice*> bySlot(static_cast<std::size_t>(entries), nullptr);
    for (const auto& voice : planned)
        bySlot[static_cast<std::size_t>(voice.Slot - 1)] = &voice;
    std::uint32_t running = dataStart;
    for (int k = 1; k <= entries; ++k) {
        offsets[static_cast<std::size_t>(k - 1)] = running;
        if (const PlannedVoice* voice = bySlot[static_cast<std::size_t>(k - 1)])
            running += voice->DataSize;
    }

    std::string head;
    head.reserve(dataStart);
    head += "ORMN";
    AppendLe16(head, WorkFileConstant);
    AppendLe16(head, static_cast<std::uint16_t>(entries));
    AppendLe32(head, static_cast<std::uint32_t>(total));
    for (int k = 1; k <= entries; ++k) {
        const PlannedVoice* voice = bySlot[static_cast<std::size_t>(k - 1)];
        AppendLe32(head, voice ? voice->DataSize + voice->FormatCode : 0);
        AppendLe32(head, voice ? offsets[static_cast<std::size_t>(k - 1)] : 0);
    }

    if (!file.Write(head))
        return Refusal(UnableToWriteMessage(path));
    for (const auto& voice : planned) {
        // The temporary file goes with `file`; the target was never touched.
        if (WorkCancelled(work))
            return Cancelled();
        ReportWork(work, "Copying slot", static_cast<std::size_t>(voice.Slot),
                   static_cast<std::size_t>(entries));
        std::unique_ptr<std::FILE, FileCloser> wave(platform::OpenStream(voice.Path, "rb"));
        if (!wave)
            return Refusal(SlotText(voice.Slot, voice.Path) + ": the wave file cannot be opened");
        const WaveCopyResult copied = CopyWaveData(file.Handle(), wave.get());
        if (copied.WriteFailed)
            return Refusal(UnableToWriteMessage(path));
        if (!copied.Complete() || copied.DataSize != voice.DataSize)
            return Refusal(
                SlotText(voice.Slot, voice.Path) + ": the wave file changed while it was copied (" +
                std::to_string(copied.BytesWritten) + " of " + std::to_string(voice.DataSize) +
                " bytes); the work file was not written");
    }
    if (WorkCancelled(work))
        return Cancelled();
    for (int k = 1; k <= entries; ++k)
        slots[static_cast<std::size_t>(k - 1)].DataOffset =
            offsets[static_cast<std::size_t>(k - 1)];

    CompileResult result;
    result.Ok = true;
    result.EntryCount = entries;
    result.UsedSlots = static_cast<int>(planned.size());
    result.TotalSize = static_cast<std::uint32_t>(total);
    result.FileSize = dataStart + total;
    return result;
}

} // namespace orlamo

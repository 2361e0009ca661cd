/*
 * Produces a slot's sound bytes for playback by running the compiler's own path over it. The wave
 * is checked with CheckSlotWave, capped at PreviewByteLimit, copied by CopyWaveData into a
 * temporary file, and then read back into memory. The PlayList overload checks the slot number and
 * passes the slot to the WAVE_DPTR overload. Each failure returns a preview with Ok false and a
 * message naming the slot; only a run that reaches the end sets Ok and the rate fields.
 */
#include "analysis/SlotPreview.h"

#include "analysis/Capacity.h"
#include "formats/SlotCheck.h"
#include "platform/Platform.h"

#include <cstdio>
#include <memory>

namespace orlamo {

namespace {

// Closes the stream when the owning pointer goes, so every early return below releases both the
// wave and the scratch file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePointer = std::unique_ptr<std::FILE, FileCloser>;

SlotPreview Refusal(std::string message) {
    SlotPreview preview;
    preview.Message = std::move(message);
    return preview;
}

} // namespace

SlotPreview PreviewSlot(const WAVE_DPTR& slot, int slotNumber) {
    if (IsEmptySlot(slot))
        return Refusal("Slot " + std::to_string(slotNumber) + " is empty");
    const SlotWaveCheck check = CheckSlotWave(slot, slotNumber);
    if (!check.Ok())
        return Refusal(check.Problem);
    const std::string label = SlotLabel(slotNumber, slot);
    // The size compared here is the one just measured, so a slot over the cap is refused before
    // anything is copied.
    if (check.Fresh.DataSize > PreviewByteLimit)
        return Refusal(label + ": " + WithThousands(check.Fresh.DataSize) +
                       " bytes of sound data are too many to preview (at most " +
                       WithThousands(PreviewByteLimit) + ")");

    // The copier writes to a file, as it does for the compiler; a scratch file stands in for it.
    FilePointer wave(platform::OpenStream(slot.FullPath, "rb"));
    // Both files are opened before either is tested; if the wave is missing, the scratch file
    // opened here is still closed by its FilePointer.
    FilePointer scratch(std::tmpfile());
    if (!wave)
        return Refusal(label + ": the wave file cannot be opened");
    if (!scratch)
        return Refusal(label + ": no room for a scratch file to copy the sound data into");
    const WaveCopyResult copied = CopyWaveData(scratch.get(), wave.get());
    if (copied.WriteFailed)
        return Refusal(label + ": no room for a scratch file to copy the sound data into");
    // A copy that stops short, or yields a size other than the one just inspected, means the file
    // was rewritten between the check and the copy.
    if (!copied.Complete() || copied.DataSize != check.Fresh.DataSize)
        return Refusal(label + ": the wave file changed while it was read");

    SlotPreview preview;
    preview.Bytes.resize(copied.DataSize);
    // The copier leaves the scratch position at its end; rewinding lets the read start at the
    // first data byte.
    std::rewind(scratch.get());
    if (std::fread(preview.Bytes.data(), 1, preview.Bytes.size(), scratch.get()) !=
        preview.Bytes.size())
        return Refusal(label + ": the scratch copy of the sound data cannot be read back");
    preview.Ok = true;
    preview.RateIndex = check.Fresh.RateIndex;
    // The rate and the sample size are both derived from the one index the fresh inspection
    // reported.
    preview.SampleRate = WaveRateTable[static_cast<std::size_t>(preview.RateIndex)];
    preview.Bits = RateIndexBits(preview.RateIndex);
    return preview;
}

SlotPreview PreviewSlot(const PlayList& list, int slotNumber) {
    // Slot numbers are 1-based, so 0 and PlayListSlots + 1 are both refused before the list is
    // indexed.
    if (slotNumber < 1 || slotNumber > PlayListSlots)
        return Refusal("There is no slot " + std::to_string(slotNumber) + "; slots run from 1 to " +
                       std::to_string(PlayListSlots));
    return PreviewSlot(list.Slot(slotNumber), slotNumber);
}

} // namespace orlamo

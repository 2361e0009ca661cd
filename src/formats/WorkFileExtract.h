#pragma once
// Extraction of a work file's occupied slots as wave files, shared by `orlamo-cli extract` and
// the editor's work-file window: each slot becomes DIR/slot-NNN.wav, a canonical mono PCM wave at
// the rate and bit depth of its rate index. All or none: every wave is staged whole first and put
// in place only when all are complete; a failure part-way puts back any file it replaced and
// removes a folder it made.

#include "formats/WorkFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orlamo {

struct ExtractResult {
    bool Ok = false;
    // Why nothing was extracted: the problems of a work file that fails the checks, or the one
    // read or write that failed.
    std::vector<std::string> Problems;
    std::vector<std::string> Written; // the waves written, in slot order
};

// "slot-007.wav".
std::string SlotWaveFileName(int slot);
// True for a name SlotWaveFileName can give.
bool IsSlotWaveFileName(const std::string& name);
// The 44-byte header of a canonical mono PCM wave of `dataSize` bytes at this rate index.
std::string SlotWaveHeader(int rateIndex, std::uint32_t dataSize);
// Reads one slot's sound bytes of a checked work file; false when they cannot be read.
bool ReadWorkFileSlot(const std::string& path, const WorkFileSlot& slot, std::string& bytes);

// Extracts every occupied slot of the work file at `path` into `folder` (made when missing).
ExtractResult ExtractWorkFile(const std::string& path, const std::string& folder);

} // namespace orlamo

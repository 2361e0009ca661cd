#pragma once
// The work file (.wrk), the image the module loads: a 12-byte header "ORMN", 11, N, total;
// N 8-byte table entries (size + format code, offset); the sound data of the occupied slots.

#include "formats/LongWork.h"
#include "model/WaveRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orlamo {

class AtomicFile;

constexpr std::uint16_t WorkFileConstant = 11;
constexpr std::uint32_t WorkFileSizeLimit = 1000000; // above this the user is asked first
constexpr std::uint32_t MaxVoiceDataSize = (1u << 28) - 1;
constexpr std::uint32_t MaxTotalDataSize = 0x7FFFFFFF;

struct CompileResult {
    bool Ok = false;
    std::string Message; // why nothing was written
    int EntryCount = 0;  // N
    int UsedSlots = 0;
    std::uint32_t TotalSize = 0;
    std::uint64_t FileSize = 0;
    bool Cancelled = false; // stopped through the LongWork: nothing written, nothing to say
};

// Inspects every occupied slot afresh, refuses a slot whose wave is missing, refused or changed in
// size, lays out the table from those sizes, and writes the file through a temporary file.
// Sets DataOffset of slots 1 to N. On failure nothing is written and an existing file is intact.
// Checking and copying report to `work` (when given), which may stop them until the file is
// committed.
CompileResult CompileWorkFile(const std::string& path, std::vector<WAVE_DPTR>& slots,
                              LongWork* work = nullptr);
// The same into `file`, open already, which the caller commits (alone or with a set of files);
// `path` is the work file's own name, for the messages and for the check that no slot's wave is
// the work file itself. Sets DataOffset only when every byte was written.
CompileResult CompileWorkFileInto(AtomicFile& file, const std::string& path,
                                  std::vector<WAVE_DPTR>& slots, LongWork* work = nullptr);

// A work file read back and checked (orlamo-cli info / extract).
struct WorkFileSlot {
    int Slot = 0;
    int RateIndex = 0;
    std::uint32_t DataSize = 0;
    std::uint32_t Offset = 0;
};

struct WorkFileReport {
    bool Readable = false;
    std::string Magic;
    std::uint16_t Constant = 0;
    std::uint16_t Entries = 0;
    std::uint32_t TotalSize = 0;
    std::uint64_t FileSize = 0;
    bool Consistent = false;
    std::vector<std::string> Problems;
    std::vector<WorkFileSlot> Slots; // occupied slots only
};

WorkFileReport CheckWorkFileBytes(const unsigned char* data, std::size_t size);
WorkFileReport CheckWorkFile(const std::string& path);

} // namespace orlamo

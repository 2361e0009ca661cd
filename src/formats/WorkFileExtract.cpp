// Extraction of a work file's slots as wave files; see WorkFileExtract.h.

#include "formats/WorkFileExtract.h"

#include "formats/AtomicFile.h"
#include "formats/AtomicFileSet.h"
#include "formats/WaveHeader.h"
#include "formats/WaveInspector.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

// Sound data is copied in 64 KiB pieces, so a slot of 150000 bytes goes over as 65536, 65536 and
// 18928 bytes.
constexpr std::size_t CopyBufferSize = 64 * 1024;

// Deleter for std::unique_ptr, so the stream is closed on every return path.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool SeekTo(std::FILE* work, std::uint32_t offset) {
    return platform::SeekStream(work, offset);
}

// Streams one slot's bytes from the work file into `file` after its wave header.
bool WriteSlotWave(std::FILE* work, const WorkFileSlot& slot, AtomicFile& file) {
    // The header goes in before the seek. Any failed write, failed seek or short read returns
    // false; the caller then tells a read failure from a write failure by the work stream's error
    // and end-of-file flags.
    if (!file.Write(SlotWaveHeader(slot.RateIndex, slot.DataSize)) || !SeekTo(work, slot.Offset))
        return false;
    std::vector<char> buffer(CopyBufferSize);
    std::uint32_t remaining = slot.DataSize;
    while (remaining > 0) {
        // The last piece is only what remains, so exactly DataSize bytes are read from the slot's
        // offset and none beyond it.
        const std::size_t piece = std::min<std::size_t>(remaining, buffer.size());
        if (std::fread(buffer.data(), 1, piece, work) != piece || !file.Write(buffer.data(), piece))
            return false;
        remaining -= static_cast<std::uint32_t>(piece);
    }
    // An odd data size gets one zero pad byte after the data, as RIFF chunks end on an even byte.
    // DataSize 1001 writes 1002 data bytes.
    return slot.DataSize % 2 == 0 || file.Write("\0", 1);
}

// The first folder of `dir` that does not exist yet (what this run makes and must remove on
// failure), or an empty path when it exists.
fs::path FirstMissingFolder(const fs::path& dir) {
    // The walk goes up from the absolute path while the path does not exist, and keeps the last
    // missing one. With /a present and /a/b/c asked for, it visits /a/b/c and /a/b, stops at /a,
    // and gives /a/b. If absolute() fails, p is empty and the result is empty.
    std::error_code error;
    fs::path missing;
    for (fs::path p = fs::absolute(dir, error); !p.empty() && !fs::exists(p, error);
         p = p.parent_path()) {
        missing = p;
        // A root is its own parent, so this ends the walk when even the root is missing.
        if (p == p.parent_path())
            break;
    }
    return missing;
}

} // namespace

std::string SlotWaveFileName(int slot) {
    std::string digits = std::to_string(slot);
    // The number is padded with zeros to at least three digits: 7 gives "slot-007.wav" and 42
    // gives "slot-042.wav".
    return "slot-" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + ".wav";
}

bool IsSlotWaveFileName(const std::string& name) {
    // The check is for exactly twelve characters: "slot-", three ASCII digits, then ".wav". The
    // comparison is case-sensitive, and "slot-000.wav" passes.
    return name.size() == 12 && name.compare(0, 5, "slot-") == 0 &&
           name.compare(8, 4, ".wav") == 0 &&
           std::all_of(name.begin() + 5, name.begin() + 8,
                       [](char c) { return c >= '0' && c <= '9'; });
}

std::string SlotWaveHeader(int rateIndex, std::uint32_t dataSize) {
    // rateIndex indexes WaveRateTable directly, so it must be a valid index into it.
    return CanonicalWaveHeader(WaveRateTable[static_cast<std::size_t>(rateIndex)],
                               RateIndexBits(rateIndex), dataSize);
}

bool ReadWorkFileSlot(const std::string& path, const WorkFileSlot& slot, std::string& bytes) {
    // Each call opens its own stream. On a short read `bytes` still has DataSize characters, but
    // only part of them is filled.
    std::unique_ptr<std::FILE, FileCloser> work(platform::OpenStream(path, "rb"));
    if (!work || !SeekTo(work.get(), slot.Offset))
        return false;
    bytes.assign(slot.DataSize, '\0');
    return std::fread(bytes.data(), 1, bytes.size(), work.get()) == bytes.size();
}

ExtractResult ExtractWorkFile(const std::string& path, const std::string& folder) {
    ExtractResult result;
    const WorkFileReport report = CheckWorkFile(path);
    // A file that fails the check stops the run before any folder is made. The check's own
    // problems are passed on, and there is a generic message when it gave none.
    if (!report.Consistent) {
        result.Problems = report.Problems;
        if (result.Problems.empty())
            result.Problems.push_back(path + " is not a consistent work file");
        return result;
    }
    // One stream is shared by every slot's staging; each slot seeks to its own offset.
    std::unique_ptr<std::FILE, FileCloser> work(platform::OpenStream(path, "rb"));
    if (!work) {
        result.Problems.push_back("Unable to read " + path);
        return result;
    }

    const fs::path dir = platform::NativePath(folder);
    std::error_code error;
    // This must be worked out before create_directories, because after it nothing in the path is
    // missing.
    const fs::path madeFolder = FirstMissingFolder(dir);
    fs::create_directories(dir, error);
    // The check also fails when the path exists but is a file, not a directory.
    if (error || !fs::is_directory(dir, error)) {
        result.Problems.push_back("cannot make the folder " + folder);
        return result;
    }
    // The handler records the message and deletes only the folders this run made; folders that
    // already existed stay. A removal error is ignored.
    auto fail = [&](const std::string& message) {
        result.Problems.push_back(message);
        if (!madeFolder.empty())
            fs::remove_all(madeFolder, error);
        return result;
    };

    // Every wave is staged whole first; none is put in place before all are complete.
    AtomicFileSet waves;
    for (const WorkFileSlot& slot : report.Slots) {
        const std::string target = platform::CorePath(dir / SlotWaveFileName(slot.Slot));
        if (!waves.Stage(target,
                         [&](AtomicFile& file) { return WriteSlotWave(work.get(), slot, file); })) {
            // A read error or early end on the work stream means the source failed. Otherwise the
            // staged target could not be written.
            if (std::ferror(work.get()) || std::feof(work.get()))
                return fail("Unable to read " + path);
            return fail(UnableToWriteMessage(target));
        }
    }
    if (const std::string problem = waves.Commit(); !problem.empty())
        return fail(problem);
    // Paths are listed only after the commit, so Written is empty on any failure.
    for (const WorkFileSlot& slot : report.Slots)
        result.Written.push_back(platform::CorePath(dir / SlotWaveFileName(slot.Slot)));
    result.Ok = true;
    return result;
}

} // namespace orlamo

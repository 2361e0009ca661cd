// Extraction of a work file's slots as wave files; see WorkFileExtract.h.

#include "formats/WorkFileExtract.h"

#include "formats/AtomicFile.h"
#include "formats/WaveInspector.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace orlamo {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t CopyBufferSize = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

void PutLe16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void PutLe32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The 44-byte header of a canonical mono PCM wave with `dataSize` bytes of samples.
std::string SlotWaveHeaderText(int rateIndex, std::uint32_t dataSize) {
    const std::uint32_t rate = WaveRateTable[static_cast<std::size_t>(rateIndex)];
    const auto blockAlign = static_cast<std::uint16_t>(RateIndexBits(rateIndex) / 8);
    const std::uint32_t pad = dataSize % 2; // RIFF chunks end on an even offset
    std::string header = "RIFF";
    PutLe32(header, 36 + dataSize + pad);
    header += "WAVEfmt ";
    PutLe32(header, 16);
    PutLe16(header, 1); // PCM
    PutLe16(header, 1); // mono
    PutLe32(header, rate);
    PutLe32(header, rate * blockAlign);
    PutLe16(header, blockAlign);
    PutLe16(header, static_cast<std::uint16_t>(RateIndexBits(rateIndex)));
    header += "data";
    PutLe32(header, dataSize);
    return header;
}

std::string SlotFileNameText(int slot) {
    std::string digits = std::to_string(slot);
    return "slot-" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + ".wav";
}

// Streams one slot's bytes from the work file into `file` after its wave header.
bool WriteSlotWave(std::FILE* work, const WorkFileSlot& slot, AtomicFile& file) {
    if (!file.Open() || !file.Write(SlotWaveHeaderText(slot.RateIndex, slot.DataSize)))
        return false;
    if (::fseeko(work, static_cast<off_t>(slot.Offset), SEEK_SET) != 0)
        return false;
    std::vector<char> buffer(CopyBufferSize);
    std::uint32_t remaining = slot.DataSize;
    while (remaining > 0) {
        const std::size_t piece = std::min<std::size_t>(remaining, buffer.size());
        if (std::fread(buffer.data(), 1, piece, work) != piece || !file.Write(buffer.data(), piece))
            return false;
        remaining -= static_cast<std::uint32_t>(piece);
    }
    return slot.DataSize % 2 == 0 || file.Write("\0", 1);
}

// The first folder of `dir` that does not exist yet (what this run makes and must remove on
// failure), or an empty path when it exists.
fs::path FirstMissingFolder(const fs::path& dir) {
    std::error_code error;
    fs::path missing;
    for (fs::path p = fs::absolute(dir, error); !p.empty() && !fs::exists(p, error);
         p = p.parent_path()) {
        missing = p;
        if (p == p.parent_path())
            break;
    }
    return missing;
}

// A name beside `target` for keeping its previous file while the new waves go into place.
std::string KeepName(const std::string& target, unsigned attempt) {
    const fs::path path(target);
    return (path.parent_path() / ("." + path.filename().string() + ".previous-" +
                                  std::to_string(::getpid()) + "-" + std::to_string(attempt)))
        .string();
}

// Renames every temporary file into place, or none: a wave that replaces an earlier file keeps
// that file under a second name (a hard link, or a copy) until all are in place, so that a failure
// part-way puts every earlier file back as it was and removes the waves this run added. Gives the
// index of the file that could not be put in place, or files.size() when all are.
std::size_t CommitAll(std::vector<std::unique_ptr<AtomicFile>>& files) {
    std::error_code error;
    struct Placed {
        std::string Target;
        std::string Kept; // the previous file's second name; empty when there was none
    };
    std::vector<Placed> placed;
    auto takeBack = [&] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->Kept.empty())
                fs::remove(it->Target, error);
            else
                fs::rename(it->Kept, it->Target, error);
        }
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        AtomicFile& file = *files[i];
        const std::string& target = file.TargetPath();
        std::string kept;
        const fs::file_status status = fs::symlink_status(target, error);
        if (fs::exists(status) && !fs::is_directory(status)) {
            for (unsigned attempt = 0; attempt < 16 && kept.empty(); ++attempt) {
                const std::string name = KeepName(target, attempt);
                fs::create_hard_link(target, name, error);
                // A file system without hard links (a FAT memory stick) keeps a copy instead.
                if (error && error != std::errc::file_exists)
                    fs::copy_file(target, name, error);
                if (!error)
                    kept = name;
            }
            if (kept.empty()) {
                takeBack();
                return i;
            }
        }
        if (!file.Commit()) {
            if (!kept.empty())
                fs::remove(kept, error);
            takeBack();
            return i;
        }
        placed.push_back({target, kept});
    }
    for (const auto& wave : placed)
        if (!wave.Kept.empty())
            fs::remove(wave.Kept, error);
    return files.size();
}

} // namespace

std::string SlotWaveFileName(int slot) {
    return SlotFileNameText(slot);
}

std::string SlotWaveHeader(int rateIndex, std::uint32_t dataSize) {
    return SlotWaveHeaderText(rateIndex, dataSize);
}

bool ReadWorkFileSlot(const std::string& path, const WorkFileSlot& slot, std::string& bytes) {
    std::unique_ptr<std::FILE, FileCloser> work(std::fopen(path.c_str(), "rb"));
    if (!work || ::fseeko(work.get(), static_cast<off_t>(slot.Offset), SEEK_SET) != 0)
        return false;
    bytes.assign(slot.DataSize, '\0');
    return std::fread(bytes.data(), 1, bytes.size(), work.get()) == bytes.size();
}

ExtractResult ExtractWorkFile(const std::string& path, const std::string& folder) {
    ExtractResult result;
    const WorkFileReport report = CheckWorkFile(path);
    if (!report.Consistent) {
        result.Problems = report.Problems;
        if (result.Problems.empty())
            result.Problems.push_back(path + " is not a consistent work file");
        return result;
    }
    std::unique_ptr<std::FILE, FileCloser> work(std::fopen(path.c_str(), "rb"));
    if (!work) {
        result.Problems.push_back("Unable to read " + path);
        return result;
    }

    const fs::path dir(folder);
    std::error_code error;
    const fs::path madeFolder = FirstMissingFolder(dir);
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir, error)) {
        result.Problems.push_back("cannot make the folder " + dir.string());
        return result;
    }
    auto fail = [&](const std::string& message) {
        result.Problems.push_back(message);
        if (!madeFolder.empty())
            fs::remove_all(madeFolder, error);
        return result;
    };

    // Every wave goes to its temporary file first; none is renamed into place before all are
    // complete.
    std::vector<std::unique_ptr<AtomicFile>> files;
    for (const WorkFileSlot& slot : report.Slots) {
        files.push_back(std::make_unique<AtomicFile>((dir / SlotFileNameText(slot.Slot)).string()));
        if (!WriteSlotWave(work.get(), slot, *files.back())) {
            if (std::ferror(work.get()) || std::feof(work.get()))
                return fail("Unable to read " + path);
            return fail(UnableToWriteMessage(files.back()->TargetPath()));
        }
    }
    if (const std::size_t failed = CommitAll(files); failed < files.size())
        return fail(UnableToWriteMessage(files[failed]->TargetPath()));
    for (const WorkFileSlot& slot : report.Slots)
        result.Written.push_back((dir / SlotFileNameText(slot.Slot)).string());
    result.Ok = true;
    return result;
}

} // namespace orlamo

// orlamo-cli extract: writes each occupied slot of a consistent work file as a canonical mono
// PCM wave (slot-NNN.wav) at the rate and bit depth of its rate index. All files are staged whole
// first and put in place only when every one of them is complete.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OwnInputs.h"
#include "formats/AtomicFile.h"
#include "formats/AtomicFileSet.h"
#include "formats/WaveHeader.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "platform/Platform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <system_error>
#include <vector>

namespace orlamo::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view ExtractUsage =
    "Usage: orlamo-cli extract WORK.wrk -d DIR\n"
    "\n"
    "Writes each occupied slot of a work file as DIR/slot-NNN.wav: a mono PCM wave at the rate\n"
    "and bit depth of the slot's rate index whose data chunk holds the slot's bytes. DIR is made\n"
    "when missing. A work file that fails the checks of 'info' is refused and nothing is written.\n"
    "Other slot-NNN.wav files already in DIR are kept and named in a warning.\n"
    "\n"
    "  -d DIR   the folder to write into\n"
    "\n"
    "Exit status: 0 extracted, 1 refused or failed (nothing written), 2 usage error.\n";

constexpr std::size_t CopyBufferSize = 64 * 1024;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string SlotFileName(int slot) {
    std::string digits = std::to_string(slot);
    return "slot-" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + ".wav";
}

// Streams one slot's bytes from the work file into `file` after its wave header.
bool WriteSlotWave(std::FILE* work, const WorkFileSlot& slot, AtomicFile& file) {
    if (!file.Write(CanonicalWaveHeader(WaveRateTable[static_cast<std::size_t>(slot.RateIndex)],
                                        RateIndexBits(slot.RateIndex), slot.DataSize)))
        return false;
    if (!platform::SeekStream(work, slot.Offset))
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

bool IsSlotFileName(const std::string& name) {
    return name.size() == 12 && name.compare(0, 5, "slot-") == 0 &&
           name.compare(8, 4, ".wav") == 0 &&
           std::all_of(name.begin() + 5, name.begin() + 8,
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Waves of an earlier extract that this work file does not replace would pass for part of it:
// they are named, never removed (they may be all that is left of another image).
void WarnOfOtherSlotFiles(const fs::path& dir, const std::vector<WorkFileSlot>& written,
                          std::ostream& err) {
    std::set<std::string> ours;
    for (const WorkFileSlot& slot : written)
        ours.insert(SlotFileName(slot.Slot));
    std::set<std::string> others;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = platform::CorePath(entry.path().filename());
        if (IsSlotFileName(name) && ours.count(name) == 0)
            others.insert(name);
    }
    if (others.empty())
        return;
    err << "orlamo-cli: warning: " << platform::CorePath(dir) << " also holds " << others.size()
        << (others.size() == 1 ? " slot file" : " slot files")
        << " that this work file does not have:";
    for (const std::string& name : others)
        err << " " << name;
    err << "\n";
}

} // namespace

int ExtractCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine line = ParseCommandLine(args, {}, {"-d"});
    if (line.Help) {
        out << ExtractUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, ExtractUsage, line.Problem);
    if (line.Positional.size() != 1)
        return UsageError(err, ExtractUsage, "extract takes exactly one work file");
    const fs::path dir = platform::NativePath(line.Value("-d"));
    if (dir.empty())
        return UsageError(err, ExtractUsage, "extract needs the folder to write into: -d DIR");

    const std::string& path = line.Positional.front();
    const WorkFileReport report = CheckWorkFile(path);
    if (!report.Consistent) {
        err << "orlamo-cli: " << path << " is refused; nothing was extracted\n";
        for (const std::string& problem : report.Problems)
            err << "  " << problem << "\n";
        return ExitRefused;
    }
    std::unique_ptr<std::FILE, FileCloser> work(platform::OpenStream(path, "rb"));
    if (!work) {
        err << "orlamo-cli: Unable to read " << path << "\n";
        return ExitRefused;
    }

    for (const WorkFileSlot& slot : report.Slots)
        if (RefuseOwnInput(platform::CorePath(dir / SlotFileName(slot.Slot)), {path}, err))
            return ExitRefused;

    std::error_code error;
    const fs::path madeFolder = FirstMissingFolder(dir);
    fs::create_directories(dir, error);
    if (error || !fs::is_directory(dir, error)) {
        err << "orlamo-cli: cannot make the folder " << platform::CorePath(dir) << "\n";
        return ExitRefused;
    }
    auto fail = [&](const std::string& message) {
        err << "orlamo-cli: " << message << "; nothing was extracted\n";
        if (!madeFolder.empty())
            fs::remove_all(madeFolder, error);
        return ExitRefused;
    };

    // Every wave is staged whole first; none is put in place before all are complete.
    AtomicFileSet waves;
    for (const WorkFileSlot& slot : report.Slots) {
        const std::string target = platform::CorePath(dir / SlotFileName(slot.Slot));
        if (!waves.Stage(target,
                         [&](AtomicFile& file) { return WriteSlotWave(work.get(), slot, file); })) {
            if (std::ferror(work.get()) || std::feof(work.get()))
                return fail("Unable to read " + path);
            return fail(UnableToWriteMessage(target));
        }
    }
    if (const std::string problem = waves.Commit(); !problem.empty())
        return fail(problem);

    for (const WorkFileSlot& slot : report.Slots)
        out << platform::CorePath(dir / SlotFileName(slot.Slot)) << ": " << slot.DataSize
            << " bytes, " << RateIndexText(slot.RateIndex) << "\n";
    out << "Extracted " << report.Slots.size() << " slots from " << path << " into "
        << platform::CorePath(dir) << "\n";
    WarnOfOtherSlotFiles(dir, report.Slots, err);
    return ExitOk;
}

} // namespace orlamo::cli

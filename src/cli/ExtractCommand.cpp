// orlamo-cli extract: writes each occupied slot of a consistent work file as a canonical mono
// PCM wave (slot-NNN.wav) at the rate and bit depth of its rate index, all or none.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OwnInputs.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "formats/WorkFileExtract.h"
#include "platform/Platform.h"

#include <filesystem>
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

// Waves of an earlier extract that this work file does not replace would pass for part of it:
// they are named, never removed (they may be all that is left of another image).
void WarnOfOtherSlotFiles(const fs::path& dir, const std::vector<WorkFileSlot>& written,
                          std::ostream& err) {
    // These are the names this work file's slots were just written under, one per slot number
    // through SlotWaveFileName.
    std::set<std::string> ours;
    for (const WorkFileSlot& slot : written)
        ours.insert(SlotWaveFileName(slot.Slot));
    std::set<std::string> others;
    std::error_code error;
    // With the error_code overload, a folder that cannot be listed yields no entries, so no
    // warning is printed.
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = platform::CorePath(entry.path().filename());
        // Only names that match the slot-file pattern and were not written now are reported; other
        // files in DIR are ignored.
        if (IsSlotWaveFileName(name) && ours.count(name) == 0)
            others.insert(name);
    }
    if (others.empty())
        return;
    // The set keeps the names sorted and once each, in the order they are printed.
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
    // An empty -d value gives an empty path, which leads to the usage error below.
    const fs::path dir = platform::NativePath(line.Value("-d"));
    if (dir.empty())
        return UsageError(err, ExtractUsage, "extract needs the folder to write into: -d DIR");

    const std::string& path = line.Positional.front();
    // The whole work file is checked before anything is written, so a refusal leaves DIR
    // untouched.
    const WorkFileReport report = CheckWorkFile(path);
    if (!report.Consistent) {
        err << "orlamo-cli: " << path << " is refused; nothing was extracted\n";
        for (const std::string& problem : report.Problems)
            err << "  " << problem << "\n";
        return ExitRefused;
    }
    // Each target path goes to RefuseOwnInput with the work file as the only input; a refusal here
    // also comes before any write.
    for (const WorkFileSlot& slot : report.Slots)
        if (RefuseOwnInput(platform::CorePath(dir / SlotWaveFileName(slot.Slot)), {path}, err))
            return ExitRefused;

    // ExtractWorkFile writes into DIR; on failure each of its problems gets its own line.
    const ExtractResult extracted = ExtractWorkFile(path, platform::CorePath(dir));
    if (!extracted.Ok) {
        for (const std::string& problem : extracted.Problems)
            err << "orlamo-cli: " << problem << "; nothing was extracted\n";
        return ExitRefused;
    }
    // The listing comes from the check's slots in their order, not from the files now on disk.
    for (const WorkFileSlot& slot : report.Slots)
        out << platform::CorePath(dir / SlotWaveFileName(slot.Slot)) << ": " << slot.DataSize << " bytes, "
            << RateIndexText(slot.RateIndex) << "\n";
    out << "Extracted " << report.Slots.size() << " slots from " << path << " into " << platform::CorePath(dir)
        << "\n";
    // The warning comes last, on err, and leaves the exit status at 0.
    WarnOfOtherSlotFiles(dir, report.Slots, err);
    return ExitOk;
}

} // namespace orlamo::cli

// orlamo-cli extract: writes each occupied slot of a consistent work file as a canonical mono
// PCM wave (slot-NNN.wav) at the rate and bit depth of its rate index. All files are written to
// temporary files first and renamed into place only when every one of them is complete.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "formats/WaveInspector.h"
#include "formats/WorkFile.h"
#include "formats/WorkFileExtract.h"

#include <filesystem>
#include <ostream>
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
    "\n"
    "  -d DIR   the folder to write into\n"
    "\n"
    "Exit status: 0 extracted, 1 refused or failed (nothing written), 2 usage error.\n";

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
    const fs::path dir = line.Value("-d");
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
    const ExtractResult extracted = ExtractWorkFile(path, dir.string());
    if (!extracted.Ok) {
        for (const std::string& problem : extracted.Problems)
            err << "orlamo-cli: " << problem << "; nothing was extracted\n";
        return ExitRefused;
    }
    for (const WorkFileSlot& slot : report.Slots)
        out << (dir / SlotWaveFileName(slot.Slot)).string() << ": " << slot.DataSize << " bytes, "
            << RateIndexText(slot.RateIndex) << "\n";
    out << "Extracted " << report.Slots.size() << " slots from " << path << " into " << dir.string()
        << "\n";
    return ExitOk;
}

} // namespace orlamo::cli

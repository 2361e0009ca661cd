// orlamo-cli slotmap: which slot plays which voice, as CSV or as a C header for firmware, with
// each voice's measurements and the offset its data will have in the work file.

#include "analysis/SlotMap.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FileArguments.h"
#include "cli/OwnInputs.h"
#include "platform/Platform.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace orlamo::cli {

namespace {

// Printed to out for --help, and to err together with the problem for each usage error.
constexpr std::string_view SlotMapUsage =
    "Usage: orlamo-cli slotmap PLAYLIST.pla [--format csv|h] [--archive ARCHIVE.arh]\n"
    "                          [--prefix NAME] [-o FILE] [--force]\n"
    "\n"
    "Writes the slot map of a playlist: for each occupied slot its number, voice name, file name,\n"
    "bin, rate, bits, play time, data size and the offset of its data in the work file that\n"
    "compile would write.\n"
    "\n"
    "  --format csv      CSV with a header row and CR LF line ends (the default)\n"
    "  --format h        a C header: one #define per voice, named after the voice and valued\n"
    "                    its slot number, and one for the number of voices\n"
    "  --archive FILE    name each voice's bin from this archive (matched by full path)\n"
    "  --prefix NAME     what the C header's names start with (default VOICE_)\n"
    "  -o FILE           write the map to FILE instead of standard output\n"
    "  --force           replace FILE when it exists\n"
    "\n"
    "Exit status: 0 written, 1 refused input or failed write, 2 usage error.\n";

} // namespace

int SlotMapCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine line =
        ParseCommandLine(args, {"--force"}, {"--format", "--archive", "--prefix", "-o"});
    if (line.Help) {
        out << SlotMapUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, SlotMapUsage, line.Problem);
    if (line.Positional.size() != 1)
        return UsageError(err, SlotMapUsage, "slotmap takes exactly one playlist file");
    // When --format is absent the format is CSV. A value given but empty falls through to the
    // check below and is refused.
    const std::string formatName = line.Values.count("--format") ? line.Value("--format") : "csv";
    if (formatName != "csv" && formatName != "h")
        return UsageError(err, SlotMapUsage, "--format takes csv or h, not '" + formatName + "'");
    const SlotMapFormat format = formatName == "h" ? SlotMapFormat::CHeader : SlotMapFormat::Csv;
    const std::string prefix =
        line.Values.count("--prefix") ? line.Value("--prefix") : std::string(DefaultMacroPrefix);
    // The prefix is checked even when it is the default, so a bad --prefix is refused as a usage
    // error before any file is read.
    if (!IsMacroPrefix(prefix))
        return UsageError(err, SlotMapUsage,
                          "--prefix must start with a letter and hold only letters, digits and "
                          "'_', not '" +
                              prefix + "'");
    // Value gives an empty string both when -o is absent and when it is given empty. The count
    // tells these apart, so only an explicit empty name is refused.
    const std::string output = line.Value("-o");
    if (line.Values.count("-o") && output.empty())
        return UsageError(err, SlotMapUsage, "-o needs a file name");

    const std::string& playlistPath = line.Positional.front();
    // ReadPlayListArgument writes its own message to err, so only the exit status is left to give
    // here.
    const std::optional<PlayList> list = ReadPlayListArgument(playlistPath, err);
    if (!list)
        return ExitRefused;
    std::optional<Library> library;
    if (line.Values.count("--archive")) {
        library = LoadArchiveArgument(line.Value("--archive"), err);
        if (!library)
            return ExitRefused;
    }

    // Without --archive, MakeSlotMap gets a null library.
    const SlotMap map = MakeSlotMap(*list, library ? &*library : nullptr);
    // A negative RateIndex marks an entry whose wave could not be measured. It is only warned
    // about: the map is still written and the command can still exit 0.
    for (const SlotMapEntry& entry : map.Entries)
        if (entry.RateIndex < 0)
            err << "orlamo-cli: slot " << entry.Slot << " (" << platform::ShownPath(entry.FullPath)
                << "): the wave file is missing or refused; the map shows it without data and "
                   "compile would stop there\n";

    // Standard output needs no own-input or existence check.
    if (output.empty()) {
        out << SlotMapText(map, format, prefix);
        return ExitOk;
    }
    // The playlist, the archive and the waves whose headers were read.
    std::vector<std::string> inputs{playlistPath, line.Value("--archive")};
    // Value("--archive") is empty when the option is absent, and RefuseOwnInput skips empty
    // inputs, so listing it here is harmless either way.
    for (const SlotMapEntry& entry : map.Entries)
        inputs.push_back(entry.FullPath);
    if (RefuseOwnInput(output, inputs, err))
        return ExitRefused;
    std::error_code error;
    // Existence is tested on the native form of the path, and a failed test counts as "does not
    // exist".
    if (std::filesystem::exists(platform::NativePath(output), error) && !line.Has("--force")) {
        err << "orlamo-cli: " << output << " exists; add --force to replace it\n";
        return ExitRefused;
    }
    // ExportSlotMap gives an empty string on success, otherwise the reason for the failure.
    if (const std::string problem = ExportSlotMap(output, map, format, prefix); !problem.empty()) {
        err << "orlamo-cli: " << problem << "\n";
        return ExitRefused;
    }
    out << "Wrote " << output << ": " << map.Entries.size() << " voices\n";
    return ExitOk;
}

} // namespace orlamo::cli

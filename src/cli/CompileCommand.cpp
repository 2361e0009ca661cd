// orlamo-cli compile: reads a playlist file and compiles it into a work file. The two questions
// the editor asks (replace an existing file, write more than 1,000,000 bytes of sound) are
// answered here by flags; without them the command refuses and writes nothing.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OwnInputs.h"
#include "formats/Paths.h"
#include "formats/PlaceholderMark.h"
#include "formats/PlayListFile.h"
#include "formats/SlotCheck.h"
#include "formats/WorkFile.h"
#include "model/Messages.h"
#include "platform/Platform.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace orlamo::cli {

namespace {

constexpr std::string_view CompileUsage =
    "Usage: orlamo-cli compile PLAYLIST.pla -o OUT.wrk [--force] [--allow-large]\n"
    "                          [--no-placeholders]\n"
    "\n"
    "Compiles a playlist into a work file: the header, the slot table up to the last occupied\n"
    "slot and the sound data of every occupied slot in slot order. Every wave is checked again\n"
    "first; a missing, refused or changed wave stops the compile and nothing is written.\n"
    "\n"
    "  -o OUT.wrk       the work file to write\n"
    "  --force          replace OUT.wrk when it exists\n"
    "  --allow-large    compile even when the sound data exceeds 1000000 bytes\n"
    "  --no-placeholders  refuse a playlist that still holds a spoken placeholder (for\n"
    "                   release builds)\n"
    "\n"
    "Exit status: 0 compiled, 1 refused or failed (nothing written), 2 usage error.\n";

} // namespace

// Every refusal below returns before CompileWorkFile, so a refused compile writes nothing. The
// checks run in this order: usage, extension, reading, own input, existing output, size limit,
// then placeholders. The first one that fails decides the message and the exit status.
int CompileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommandLine line =
        ParseCommandLine(args, {"--force", "--allow-large", "--no-placeholders"}, {"-o"});
    if (line.Help) {
        out << CompileUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, CompileUsage, line.Problem);
    if (line.Positional.size() != 1)
        return UsageError(err, CompileUsage, "compile takes exactly one playlist file");
    const std::string output = line.Value("-o");
    if (output.empty())
        return UsageError(err, CompileUsage, "compile needs the work file to write: -o OUT.wrk");

    const std::string& playlistPath = line.Positional.front();
    // The extension is checked before the file is opened, so a wrongly named file is refused
    // without being read.
    if (ExtensionPart(playlistPath) != ".pla") {
        err << "orlamo-cli: " << playlistPath << ": " << ResString(MessageId::FileTypeError)
            << " (a playlist file ends in .pla)\n";
        return ExitRefused;
    }
    PlayListReadResult read = ReadPlayListFile(playlistPath);
    if (!read.FileFound) {
        err << "orlamo-cli: " << playlistPath << ": " << ResString(MessageId::NotFoundFile) << "\n";
        return ExitRefused;
    }
    if (read.ReadFailed) {
        err << "orlamo-cli: " << read.Message << "\n";
        return ExitRefused;
    }
    // Read warnings are printed to the error stream but do not stop the compile.
    for (const std::string& warning : read.Warnings)
        err << "orlamo-cli: " << playlistPath << ": " << warning << "\n";
    PlayList& list = read.List;

    // The waves are inputs too; the compiler refuses to write over one of them itself.
    if (RefuseOwnInput(output, {playlistPath}, err))
        return ExitRefused;
    std::error_code error;
    // Without --force, an existing output is refused before the size and placeholder checks run.
    if (std::filesystem::exists(platform::NativePath(output), error) && !line.Has("--force")) {
        err << "orlamo-cli: " << output << " exists; add --force to replace it\n";
        return ExitRefused;
    }
    // TotalSize is a signed 64-bit value, so the limit is widened before comparing. --allow-large
    // skips this test, answering the editor's question about writing large sound data.
    if (list.TotalSize() > static_cast<std::int64_t>(WorkFileSizeLimit) &&
        !line.Has("--allow-large")) {
        err << "orlamo-cli: the sound data totals " << list.TotalSize() << " bytes, more than "
            << WorkFileSizeLimit << "; add --allow-large to compile it anyway\n";
        return ExitRefused;
    }

    if (line.Has("--no-placeholders")) {
        bool found = false;
        // Slots are numbered from 1 to PlayListSlots inclusive. Every placeholder slot is reported
        // before refusing, so one run lists them all instead of stopping at the first.
        for (int n = 1; n <= PlayListSlots; ++n)
            if (!IsEmptySlot(list.Slot(n)) && IsPlaceholderWave(list.Slot(n).FullPath)) {
                err << "orlamo-cli: " << SlotLabel(n, list.Slot(n))
                    << ": a spoken placeholder, not a recording\n";
                found = true;
            }
        if (found) {
            err << "orlamo-cli: the playlist still holds placeholders; nothing was written\n";
            return ExitRefused;
        }
    }

    // Only the slot table goes to the compiler. On failure its message is passed through and the
    // command exits refused.
    const CompileResult result = CompileWorkFile(output, list.AllSlots());
    if (!result.Ok) {
        err << "orlamo-cli: " << result.Message << "\n";
        return ExitRefused;
    }
    // The counts and sizes are printed as CompileWorkFile reports them, not recomputed from the
    // playlist.
    out << "Compiled " << output << ": " << result.UsedSlots
        << " used slots, N = " << result.EntryCount << ", total size " << result.TotalSize
        << " bytes, file size " << result.FileSize << " bytes\n";
    return ExitOk;
}

} // namespace orlamo::cli

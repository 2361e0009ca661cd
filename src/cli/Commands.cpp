/*
 * Holds the table that maps each subcommand name to its handler and its one-line help. The
 * dispatcher searches it by name, and the general help prints its summaries in table order. Which
 * entries exist, and the note on what is left out, depend on ORLAMO_WITH_SOUND at build time.
 */
#include "cli/Commands.h"

namespace orlamo::cli {

// A function-local static built on first call, so the table is ready whatever the order of static
// initialisation. A lookup stops at the first entry whose name matches.
const std::vector<CommandEntry>& AllCommands() {
    // clang-format off
    static const std::vector<CommandEntry> commands{
        {"inspect", InspectCommand,
         "inspect [--json] FILE...            check and measure wave files"},
        {"list", ListCommand, "list [--json] FILE.arh|FILE.pla      list an archive or a playlist"},
        {"compile", CompileCommand,
         "compile PLAYLIST.pla -o OUT.wrk [--force] [--allow-large]  compile a work file"},
        {"info", InfoCommand, "info [--json] WORK.wrk               check a work file"},
        {"extract", ExtractCommand,
         "extract WORK.wrk -d DIR              unpack a work file's slots"},
        {"slotmap", SlotMapCommand,
         "slotmap PLAYLIST.pla [--format csv|h] [-o FILE]  export which slot plays which voice"},
        {"check", CheckCommand,
         "check [--json] PLAYLIST.pla [ARCHIVE.arh]  report what would stop a compile"},
#if ORLAMO_WITH_SOUND
        {"convert", ConvertCommand,
         "convert IN -o OUT.wav [--rate R] [--bits 8|16]  make a wave the module takes"},
        {"build", BuildCommand,
         "build MANIFEST.csv --archive A.arh --bin NAME --playlist P.pla  build from prompts"},
        {"say", SayCommand,
         "say \"TEXT\" -o OUT.wav [--voice V] [--rate R]  speak a placeholder wave"},
#endif
        {"add", AddCommand,
         "add ARCHIVE.arh --bin NAME --wave-folder DIR FILE...  add waves to a bin"},
        {"place", PlaceCommand,
         "place PLAYLIST.pla --archive ARCHIVE.arh --slot N VOICE...  place voices into slots"},
    };
    // clang-format on
    return commands;
}

// Empty exactly when the sound commands are compiled in; the general help appends this text only
// when it is non-empty.
std::string_view NotInThisBuild() {
#if ORLAMO_WITH_SOUND
    return {};
#else
    return "This build was made without libsndfile, libsamplerate and libebur128: it has no\n"
           "convert command, and check reports no sound findings.\n";
#endif
}

} // namespace orlamo::cli

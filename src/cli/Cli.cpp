#include "cli/Cli.h"

#include "cli/Commands.h"

#include <exception>
#include <iostream>
#include <new>
#include <ostream>

namespace orlamo::cli {

namespace {
std::string Usage() {
    std::string text = "Usage: orlamo-cli COMMAND [OPTIONS] ARGUMENTS\n\nCommands:\n";
    for (const auto& entry : AllCommands())
        text += std::string("  ") + entry.Summary + "\n";
    text += "  --help                               show this text\n"
            "  --version                            show the version\n"
            "\nRun 'orlamo-cli COMMAND --help' for a command's options.\n"
            "Exit status: 0 success, 1 refused input or failed check, 2 usage error.\n";
    if (const std::string_view missing = NotInThisBuild(); !missing.empty())
        text += "\n" + std::string(missing);
    return text;
}

// Runs one command. Running out of memory or any other failure thrown ends the command with a
// message and exit 1, never with an abort; the files it was writing are removed as it unwinds.
int RunCommand(const CommandEntry& entry, const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
    try {
        return entry.Handler(args, out, err);
    } catch (const std::bad_alloc&) {
        err << "orlamo-cli: out of memory\n";
    } catch (const std::exception& failure) {
        err << "orlamo-cli: " << failure.what() << "\n";
    } catch (...) {
        err << "orlamo-cli: the command failed\n";
    }
    return ExitRefused;
}

int Dispatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << Usage();
        return ExitUsage;
    }
    const std::string& command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "--help" || command == "-h" || command == "help") {
        out << Usage();
        return ExitOk;
    }
    if (command == "--version") {
        out << "orlamo-cli " << ORLAMO_VERSION << "\n";
        return ExitOk;
    }
    for (const auto& entry : AllCommands())
        if (command == entry.Name)
            return RunCommand(entry, rest, out, err);
    err << "orlamo-cli: unknown command '" << command << "'\n\n" << Usage();
    return ExitUsage;
}
} // namespace

int Run(const std::vector<std::string>& args) {
    return Run(args, std::cout, std::cerr);
}

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const int status = Dispatch(args, out, err);
    // What a command prints is its result: output lost to a full disk or a closed pipe is a
    // failure, not a success the caller cannot tell from one.
    if (!out.flush()) {
        err << "orlamo-cli: cannot write to standard output\n";
        return status == ExitOk ? ExitRefused : status;
    }
    return status;
}

} // namespace orlamo::cli

#include "cli/Cli.h"
#include "formats/TemporaryFiles.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    // An interrupted compile, extract, convert or slotmap leaves no temporary file behind.
    orlamo::RemoveTemporaryFilesOnSignals();
    std::vector<std::string> args(argv + 1, argv + argc);
    return orlamo::cli::Run(args);
}

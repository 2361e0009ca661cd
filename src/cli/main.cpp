#include "cli/Cli.h"
#include "formats/TemporaryFiles.h"
#include "platform/Platform.h"

int main(int argc, char** argv) {
    // An interrupted compile, extract, convert or slotmap leaves no temporary file behind.
    orlamo::RemoveTemporaryFilesOnSignals();
    orlamo::platform::UseBinaryStandardStreams();
    return orlamo::cli::Run(orlamo::platform::ProgramArguments(argc, argv));
}

#pragma once
// The options that choose how a spoken placeholder sounds, shared by `say` and `build`:
// --voice (an espeak-ng voice), --rate and --bits (the format the module takes).

#include "cli/CommandLine.h"

#include <string>

namespace orlamo::cli {

struct SpeechOptions {
    std::string Voice;
    int RateIndex = -1;
};

// The valued options these read.
inline const std::set<std::string>& SpeechValued() {
    static const std::set<std::string> valued{"--voice", "--rate", "--bits"};
    return valued;
}

// Reads the options (defaults: voice "en", 16000 Hz 16-bit); empty on success, else the usage
// problem.
std::string ReadSpeechOptions(const CommandLine& line, SpeechOptions& options);

// The lines of the usage texts that explain them.
extern const char* const SpeechOptionsHelp;

} // namespace orlamo::cli

// orlamo-cli say: speaks a text into a wave the module takes, marked as a placeholder, to stand in
// for a prompt until it is recorded.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/SpeechOptions.h"
#include "formats/AtomicFile.h"
#include "speech/SpokenPlaceholder.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace orlamo::cli {

namespace {

// Built as a std::string because SpeechOptionsHelp is a runtime char pointer that has to be joined
// in the middle of the text.
const std::string SayUsage =
    std::string(
        "Usage: orlamo-cli say \"TEXT\" -o OUT.wav [--voice V] [--rate R] [--bits 8|16] "
        "[--force]\n"
        "\n"
        "Speaks TEXT with espeak-ng into a mono wave the module takes. The wave carries a\n"
        "placeholder mark (a LIST/INFO chunk: ISFT \"Orlamo\", ICMT \"placeholder: TEXT\"),\n"
        "so that `check` and the editor show it until a recording replaces it.\n"
        "\n"
        "  -o OUT.wav    the wave to write\n") +
    SpeechOptionsHelp +
    "  --force       replace OUT.wav when it exists\n"
    "\n"
    "Exit status: 0 written, 1 refused or failed (nothing written), 2 usage error.\n";

} // namespace

int SayCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Works on a copy of the shared set, so adding -o here does not change what other commands
    // accept.
    std::set<std::string> valued = SpeechValued();
    valued.insert("-o");
    const CommandLine line = ParseCommandLine(args, {"--force"}, valued);
    if (line.Help) {
        out << SayUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, SayUsage, line.Problem);
    // A text with spaces has to reach the command as one argument, so anything other than exactly
    // one positional is a usage error.
    if (line.Positional.size() != 1)
        return UsageError(err, SayUsage, "say takes exactly one text (quote it)");
    const std::string output = line.Value("-o");
    if (output.empty())
        return UsageError(err, SayUsage, "say needs the wave to write: -o OUT.wav");
    SpeechOptions options;
    if (std::string problem = ReadSpeechOptions(line, options); !problem.empty())
        return UsageError(err, SayUsage, problem);

    std::error_code error;
    // With the error_code overload, a failed existence test counts as "does not exist" instead of
    // throwing, and the command goes on.
    if (std::filesystem::exists(output, error) && !line.Has("--force")) {
        err << "orlamo-cli: " << output << " exists; add --force to replace it\n";
        return ExitRefused;
    }
    // The text is spoken with the voice and rate index that ReadSpeechOptions checked. Nothing has
    // been written yet, so a speech failure leaves the disk untouched.
    const SpokenWave wave =
        SpeakPlaceholder(line.Positional.front(), options.Voice, options.RateIndex);
    if (!wave.Ok) {
        err << "orlamo-cli: " << wave.Message << "\n";
        return ExitRefused;
    }
    // An empty string means the wave was written; any other text is the reason it was not.
    if (std::string problem = WriteFileAtomically(output, wave.Bytes); !problem.empty()) {
        err << "orlamo-cli: " << problem << "\n";
        return ExitRefused;
    }
    // The reported rate is the one the spoken wave carries, taken from wave.RateIndex.
    out << "Spoke " << output << ": " << RateIndexText(wave.RateIndex) << " mono, "
        << wave.Bytes.size() << " bytes, a placeholder\n";
    return ExitOk;
}

} // namespace orlamo::cli

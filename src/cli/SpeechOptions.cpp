/*
 * Turns the --voice, --rate and --bits values of a parsed command line into an espeak-ng voice
 * name and a rate index for the module. Each value is checked in that order, and the first problem
 * comes back as usage text, or an empty string when all of them hold.
 */
#include "cli/SpeechOptions.h"

#include "convert/WaveConvert.h"
#include "formats/WaveInspector.h"
#include "speech/SpokenPlaceholder.h"

namespace orlamo::cli {

const char* const SpeechOptionsHelp =
    "  --voice V     the espeak-ng voice that speaks (en); espeak-ng --voices lists them\n"
    "  --rate R      the rate of the wave: 8000, 11025, 12000, 16000, 22050, 24000, 32000,\n"
    "                44100 or 48000 (16000)\n"
    "  --bits 8|16   the sample size (16); 8 bits only at 8000 Hz\n";

std::string ReadSpeechOptions(const CommandLine& line, SpeechOptions& options) {
    options.Voice =
        line.Values.count("--voice") != 0 ? line.Value("--voice") : DefaultPlaceholderVoice;
    // A voice name holding a NUL character is refused along with an empty one.
    if (options.Voice.empty() || options.Voice.find('\0') != std::string::npos)
        return "--voice needs the name of an espeak-ng voice";
    std::uint32_t rate = WaveRateTable[DefaultPlaceholderRateIndex];
    if (line.Values.count("--rate") != 0) {
        const std::string text = line.Value("--rate");
        // At most six digits are allowed, so std::stoul cannot throw or overflow. Text with other
        // characters becomes rate 0, which the check below refuses.
        const bool digits = !text.empty() && text.size() <= 6 &&
                            text.find_first_not_of("0123456789") == std::string::npos;
        rate = digits ? static_cast<std::uint32_t>(std::stoul(text)) : 0;
        // The rate is checked at 16 bits first, so a rate the module never takes is blamed on
        // --rate. For example, --rate 16000 --bits 8 passes here and is only refused by the
        // combined check below.
        if (RateIndexFor(rate, 16) < 0)
            return "--rate takes one of 8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100 "
                   "and 48000, not '" +
                   text + "'";
    }
    int bits = 16;
    if (line.Values.count("--bits") != 0) {
        const std::string text = line.Value("--bits");
        if (text != "8" && text != "16")
            return "--bits takes 8 or 16, not '" + text + "'";
        bits = text == "8" ? 8 : 16;
    }
    options.RateIndex = RateIndexFor(rate, bits);
    if (options.RateIndex < 0)
        return "the module takes 8-bit samples at 8000 Hz only, not at " + std::to_string(rate) +
               " Hz";
    return {};
}

} // namespace orlamo::cli

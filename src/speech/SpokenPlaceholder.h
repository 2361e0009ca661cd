#pragma once
// Spoken placeholders: the words of a prompt not recorded yet, spoken by the espeak-ng library
// into memory, brought to a format the module takes by the conversion on import, and marked as a
// placeholder (formats/PlaceholderMark) so that it stays visible until a recording replaces it.

#include <string>

namespace orlamo {

constexpr const char* DefaultPlaceholderVoice = "en";
constexpr int DefaultPlaceholderRateIndex = 4; // 16000 Hz 16-bit

struct SpokenWave {
    bool Ok = false;
    std::string Message; // why no wave was made
    int RateIndex = -1;
    std::string Bytes; // the whole wave file
};

// Speaks `text` (UTF-8) with the espeak-ng voice `voice` ("en", "de", "en-us", ...) and gives a
// mono wave at rate index rateIndex (0 to 9) that carries the placeholder mark with the text.
// Nothing is written anywhere but temporary files, which are gone when it returns.
SpokenWave SpeakPlaceholder(const std::string& text, const std::string& voice, int rateIndex);

} // namespace orlamo

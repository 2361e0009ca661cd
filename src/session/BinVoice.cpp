/*
 * Turns an inspected wave into what a bin keeps. It checks the name a copy may take, builds the
 * refusal text, and takes the measurements the voice carries. NewBinVoice then builds the record
 * from the names, the path and those measurements.
 */
#include "session/BinVoice.h"

namespace orlamo {

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\n\r\0", 5)) == std::string::npos;
}

std::string WaveRefusalText(const WaveInspection& inspection) {
    return inspection.Message + "\n\n" + SupportedFormatText();
}

LastWave Measurements(const WaveInspection& inspection) {
    return LastWave{inspection.DataSize, inspection.PlayTime, WaveFormatCode(inspection.RateIndex)};
}

WAVE_DPTR NewBinVoice(const std::string& fileName, const std::string& voiceName,
                      const std::string& description, const std::string& fullPath,
                      const LastWave& measured) {
    WAVE_DPTR voice;
    voice.FileName = fileName;
    voice.VoiceName = voiceName;
    voice.Descripition = description;
    voice.FullPath = fullPath;
    voice.DataSize = measured.LastWaveSize;
    voice.PlayTime = measured.LastWaveTime;
    voice.FormatCode = measured.LastWaveFormat;
    voice.InPlayList = 0;
    return voice;
}

} // namespace orlamo

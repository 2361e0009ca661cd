#pragma once
// What Add Voice makes of a wave it takes into a bin, shared by the editor's command and the
// build from a prompt list: the measurements, the record, the file names a copy may take.

#include "formats/WaveInspector.h"
#include "model/WaveRecord.h"

#include <string>

namespace orlamo {

// A name given for the copy must stay a file inside the wave folder, on one line of the archive.
bool IsPlainFileName(const std::string& name);

// The refusal of a wave shown to the user: the inspector's message and the accepted formats.
std::string WaveRefusalText(const WaveInspection& inspection);

// The measurements of an accepted wave as a voice carries them.
LastWave Measurements(const WaveInspection& inspection);

// The voice record Add Voice appends to a bin for the wave copied to fullPath.
WAVE_DPTR NewBinVoice(const std::string& fileName, const std::string& voiceName,
                      const std::string& description, const std::string& fullPath,
                      const LastWave& measured);

} // namespace orlamo

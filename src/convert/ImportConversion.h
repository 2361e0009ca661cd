#pragma once
// The conversion Add Voices offers for waves the module does not take: the proposed format of
// each, and the conversion into the wave folder, as the functions the session calls.

#include "session/VoiceImport.h"

namespace orlamo {

ConversionProposer ImportConversionProposer();
WaveConverter ImportWaveConverter();

} // namespace orlamo

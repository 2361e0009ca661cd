#pragma once
// The header of a canonical mono PCM wave: RIFF, a 16-byte "fmt " chunk, then the data chunk's
// header. The waves Orlamo writes (extracted slots, converted files) all start with it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace orlamo {

constexpr std::size_t CanonicalWaveHeaderSize = 44;

// The 44 bytes for `dataSize` bytes of samples. A data chunk of odd size must be followed by one
// pad byte, which the RIFF size already counts; the caller writes it after the samples.
std::string CanonicalWaveHeader(std::uint32_t sampleRate, int bitsPerSample,
                                std::uint32_t dataSize);

} // namespace orlamo

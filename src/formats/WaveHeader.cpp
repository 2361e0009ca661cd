/*
 * Builds the 44-byte header by appending tags and little-endian fields in file order; every mono
 * PCM field follows from the rate and depth alone.
 */
#include "formats/WaveHeader.h"

#include "formats/LittleEndian.h"

namespace orlamo {

std::string CanonicalWaveHeader(std::uint32_t sampleRate, int bitsPerSample,
                                std::uint32_t dataSize) {
    const auto blockAlign = static_cast<std::uint16_t>(bitsPerSample / 8);
    const std::uint32_t pad = dataSize & 1U;
    std::string header = "RIFF";
    header.reserve(CanonicalWaveHeaderSize);
    // For dataSize 1001 the pad is 1, so the RIFF size is 36 + 1001 + 1 = 1038, while the data
    // size field below stays 1001.
    AppendLe32(header, static_cast<std::uint32_t>(CanonicalWaveHeaderSize - 8) + dataSize + pad);
    header += "WAVEfmt ";
    AppendLe32(header, 16);
    AppendLe16(header, 1); // PCM
    AppendLe16(header, 1); // mono
    AppendLe32(header, sampleRate);
    AppendLe32(header, sampleRate * blockAlign);
    AppendLe16(header, blockAlign);
    AppendLe16(header, static_cast<std::uint16_t>(bitsPerSample));
    header += "data";
    AppendLe32(header, dataSize);
    return header;
}

} // namespace orlamo

/*
 * Reads and appends unsigned 16- and 32-bit numbers with the least significant byte first, reading
 * from raw byte pointers and appending to byte strings.
 */
#pragma once
// Little-endian numbers as every file Orlamo reads or writes stores them (waves, work files).

#include <cstdint>
#include <string>

namespace orlamo {

inline std::uint16_t ReadLe16(const unsigned char* bytes) {
    // The caller must supply two readable bytes; the bytes 0x34, 0x12 give 0x1234.
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t ReadLe32(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
           (static_cast<std::uint32_t>(bytes[2]) << 16) |
           (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void AppendLe16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

// Appends bits 0-7 first and bits 24-31 last, so 0x11223344 appends 44 33 22 11.
inline void AppendLe32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace orlamo

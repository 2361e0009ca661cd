#pragma once
// A spoken placeholder is a wave that stands in for a prompt not recorded yet. It carries its mark
// in a LIST/INFO chunk between its fmt and data chunks: ISFT "Orlamo" and ICMT "placeholder: "
// followed by the words it speaks. Players and the inspector step over the chunk; Orlamo reads it
// to keep placeholders visible until a recording replaces them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlamo {

constexpr std::string_view PlaceholderSoftware = "Orlamo";
constexpr std::string_view PlaceholderCommentPrefix = "placeholder: ";

// A whole mono PCM wave: RIFF, the fmt chunk, the LIST/INFO mark for `text` (UTF-8), then the
// data chunk holding `samples` (8-bit unsigned or 16-bit little-endian) and its pad byte.
std::string PlaceholderWaveBytes(std::uint32_t sampleRate, int bitsPerSample,
                                 std::string_view samples, std::string_view text);

// The words a placeholder wave speaks, or nullopt when the file carries no placeholder mark (or
// is no wave, or cannot be read). Reads chunk headers only, and an INFO list of at most 64 KiB.
std::optional<std::string> PlaceholderText(const std::string& path);
// The same over a wave's bytes.
std::optional<std::string> PlaceholderTextOfBytes(std::string_view bytes);

inline bool IsPlaceholderWave(const std::string& path) {
    return PlaceholderText(path).has_value();
}

} // namespace orlamo

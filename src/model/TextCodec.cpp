/*
 * Moves text between Windows-1252 and UTF-8, checks whether bytes are UTF-8, and picks the bytes
 * to store for text the user edited. Stored strings are shown through Readable, which keeps valid
 * UTF-8 and converts anything else from Windows-1252. StoreEntered and StoreEnteredPath compare
 * the entry with that readable form and return the original bytes unchanged when they match.
 * EncodingGuess collects, over several strings, whether any went beyond ASCII and whether all of
 * those were UTF-8.
 */
#include "model/TextCodec.h"

#include <array>
#include <cstdint>

namespace orlamo::text {

namespace {
// The characters of bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1, the first 256
// characters of Unicode. The five free bytes keep their own number.
constexpr std::array<char32_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned char Byte(char c) {
    // The cast makes high bytes compare as 0x80 to 0xFF instead of negative values.
    return static_cast<unsigned char>(c);
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes the character at `at`, moving `at` past it; nullopt for a sequence that is not UTF-8
// (overlong forms, surrogates and values beyond U+10FFFF included).
std::optional<char32_t> NextUtf8(std::string_view bytes, std::size_t& at) {
    const unsigned char lead = Byte(bytes[at]);
    std::size_t length = 0;
    char32_t c = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1Fu, lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0Fu, lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07u, lowest = 0x10000;
    } else {
        // A continuation byte (0x80 to 0xBF) or a byte from 0xF8 up cannot start a character.
        return std::nullopt;
    }
    // The sequence must fit in what is left of the input; a truncated one fails here.
    if (bytes.size() - at < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = Byte(bytes[at + i]);
        // Each following byte must have the form 10xxxxxx and adds six bits.
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (next & 0x3Fu);
    }
    // lowest catches overlong forms: 0xC0 0x80 decodes to 0, which is below 0x80, and is refused.
    if (c < lowest || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    at += length;
    return c;
}

std::optional<char> Windows1252Byte(char32_t c) {
    // ASCII and U+00A0 to U+00FF map to the byte of the same number. Anything else is searched for
    // in the 32-entry table.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (std::size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == c)
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}
} // namespace

bool IsValidUtf8(std::string_view bytes) {
    // An empty input is valid.
    for (std::size_t at = 0; at < bytes.size();)
        if (!NextUtf8(bytes, at))
            return false;
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const unsigned char b = Byte(c);
        // Every byte maps to some character, so this conversion never fails. Bytes from 0x80
        // upward grow into two or three UTF-8 bytes.
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? HighControls[b - 0x80u] : char32_t{b});
    }
    return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = NextUtf8(utf8, at);
        // One bad sequence, or one character with no Windows-1252 byte, rejects the whole string;
        // there is no partial result.
        if (!c)
            return std::nullopt;
        const std::optional<char> b = Windows1252Byte(*c);
        if (!b)
            return std::nullopt;
        out += *b;
    }
    return out;
}

std::string Readable(std::string_view bytes) {
    // A string that is not valid UTF-8 is taken to be Windows-1252.
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

void EncodingGuess::See(std::string_view bytes) {
    for (const char c : bytes) {
        // The state builds up across calls, and a pure-ASCII string changes nothing. The first
        // high byte settles it for this string, because IsValidUtf8 checks the whole of it. A
        // single non-UTF-8 string leaves AllUtf8 false from then on.
        if (Byte(c) >= 0x80) {
            BeyondAscii = true;
            AllUtf8 = AllUtf8 && IsValidUtf8(bytes);
            return;
        }
    }
}

std::optional<std::string> StoreEntered(std::string_view entered, std::string_view original,
                                        Encoding encoding) {
    // If the text is unchanged as shown, the original bytes are stored as they were, even when
    // they are Windows-1252 or not valid UTF-8.
    if (entered == Readable(original))
        return std::string(original);
    if (encoding == Encoding::Utf8)
        return IsValidUtf8(entered) ? std::optional<std::string>(entered) : std::nullopt;
    // Otherwise the entry is converted to Windows-1252, and the result is nullopt when a character
    // has no Windows-1252 byte.
    return Utf8ToWindows1252(entered);
}

std::string StoreEnteredPath(std::string_view entered, std::string_view original) {
    // Unlike StoreEntered this never fails: a changed path is kept as the UTF-8 that was entered.
    return entered == Readable(original) ? std::string(original) : std::string(entered);
}

} // namespace orlamo::text

#pragma once
// Texts of archive and playlist files are 8-bit: Windows-1252, the code page these files come
// from, or UTF-8 in files written where that is the system's encoding. The editor shows them as
// UTF-8 and stores what the user types in the file's own encoding; a text the user did not change
// keeps its bytes.

#include <optional>
#include <string>
#include <string_view>

namespace orlamo::text {

enum class Encoding { Windows1252, Utf8 };

bool IsValidUtf8(std::string_view bytes);
// Every byte has a character (the five bytes Windows-1252 leaves free become the control
// characters of the same number), so the way back gives the same bytes.
std::string Windows1252ToUtf8(std::string_view bytes);
// nullopt when `utf8` is not valid UTF-8 or holds a character Windows-1252 has no byte for.
std::optional<std::string> Utf8ToWindows1252(std::string_view utf8);

// The text as UTF-8 for showing: valid UTF-8 as it is, anything else read as Windows-1252.
std::string Readable(std::string_view bytes);

// Guesses a file's encoding from its texts: UTF-8 when some text holds a character beyond ASCII
// and every text is valid UTF-8; else Windows-1252 (which also takes a file of ASCII alone).
class EncodingGuess {
public:
    void See(std::string_view bytes);
    Encoding Result() const {
        return BeyondAscii && AllUtf8 ? Encoding::Utf8 : Encoding::Windows1252;
    }

private:
    bool BeyondAscii = false;
    bool AllUtf8 = true;
};

// The bytes to store for `entered` (UTF-8, as the user left the field that showed `original`):
// `original` itself when the field still reads the same, else `entered` in `encoding`; nullopt
// when `encoding` cannot hold it.
std::optional<std::string> StoreEntered(std::string_view entered, std::string_view original,
                                        Encoding encoding);
// For a path: `original` when the field still reads the same (those bytes name the real file),
// else `entered` as it is, as the file system spells names.
std::string StoreEnteredPath(std::string_view entered, std::string_view original);

} // namespace orlamo::text

// The 8-bit text codec: Windows-1252 and UTF-8 both ways, the guess of a file's encoding, and
// what is stored for a field the user left or changed.

#include "model/TextCodec.h"

#include <gtest/gtest.h>

using namespace orlamo::text;

TEST(TextCodec, EveryWindows1252ByteComesBackTheSame) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToWindows1252(utf8), all);
}

TEST(TextCodec, Windows1252Characters) {
    struct Case {
        std::string bytes, utf8;
    };
    const Case cases[] = {
        {"Caf\xe9", "Caf\xc3\xa9"}, // Latin-1 half
        {"\x80", "\xe2\x82\xac"},   // euro sign
        {"\x93quoted\x94", "\xe2\x80\x9cquoted\xe2\x80\x9d"},
        {"\x9f", "\xc5\xb8"}, // Y with diaeresis
        {"\x81", "\xc2\x81"}, // a free byte keeps its number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes);
    }
    // Characters without a byte, and text that is no UTF-8.
    EXPECT_EQ(Utf8ToWindows1252("\xe6\x97\xa5"), std::nullopt); // a CJK character
    EXPECT_EQ(Utf8ToWindows1252("\xc2\x80"), std::nullopt);     // U+0080 has no byte of its own
    EXPECT_EQ(Utf8ToWindows1252("Caf\xe9"), std::nullopt);
}

TEST(TextCodec, Utf8Validity) {
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x8a", true},
        {"Caf\xe9", false},
        {"\xc3", false},             // cut short
        {"\xc0\xaf", false},         // overlong
        {"\xed\xa0\x80", false},     // surrogate
        {"\xf4\x90\x80\x80", false}, // beyond U+10FFFF
        {"\xff", false},
    };
    for (const auto& [bytes, valid] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(IsValidUtf8(bytes), valid);
        EXPECT_EQ(Readable(bytes), valid ? bytes : Windows1252ToUtf8(bytes));
    }
}

TEST(TextCodec, EncodingGuessedFromTheTexts) {
    struct Case {
        const char* label;
        std::vector<std::string> texts;
        Encoding expected;
    };
    const Case cases[] = {
        {"none", {}, Encoding::Windows1252},
        {"ASCII alone", {"Doors", "Open"}, Encoding::Windows1252},
        {"UTF-8 beyond ASCII", {"Doors", "Caf\xc3\xa9"}, Encoding::Utf8},
        {"8-bit", {"Caf\xe9"}, Encoding::Windows1252},
        {"mixed", {"Caf\xc3\xa9", "Caf\xe9"}, Encoding::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EncodingGuess guess;
        for (const std::string& text : c.texts)
            guess.See(text);
        EXPECT_EQ(guess.Result(), c.expected);
    }
}

TEST(TextCodec, StoredEntries) {
    struct Case {
        const char* label;
        std::string entered, original;
        Encoding encoding;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {"left as shown, 8-bit", "Caf\xc3\xa9", "Caf\xe9", Encoding::Utf8, "Caf\xe9"},
        {"left as shown, UTF-8", "Caf\xc3\xa9", "Caf\xc3\xa9", Encoding::Windows1252,
         "Caf\xc3\xa9"},
        {"typed into a Windows-1252 file", "Th\xc3\xa9", "Caf\xe9", Encoding::Windows1252,
         "Th\xe9"},
        {"typed into a UTF-8 file", "Th\xc3\xa9", "", Encoding::Utf8, "Th\xc3\xa9"},
        {"no byte for it", "\xe6\x97\xa5", "", Encoding::Windows1252, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(StoreEntered(c.entered, c.original, c.encoding), c.stored);
    }
    // A path left as shown keeps the bytes of the real file; a new one is taken as spelled.
    EXPECT_EQ(StoreEnteredPath("/w/Caf\xc3\xa9/a.wav", "/w/Caf\xe9/a.wav"), "/w/Caf\xe9/a.wav");
    EXPECT_EQ(StoreEnteredPath("/w/Th\xc3\xa9/a.wav", "/w/Caf\xe9/a.wav"), "/w/Th\xc3\xa9/a.wav");
}

/*
 * Tests ParsePromptManifest on CSV bytes. A header row names the columns in any order and any
 * letter case, and each following row becomes a PromptRow that keeps its line number, slot, name,
 * file, description and text. Problems are collected in the manifest with their lines and rendered
 * through ManifestProblemText. Names come out in Windows-1252 and texts to be spoken in UTF-8,
 * whichever encoding the file uses. The last test shows that one bad row does not stop the others
 * from being checked.
 */
#include "formats/PromptManifest.h"

#include <gtest/gtest.h>

using namespace orlamo;

namespace {

// Renders every problem for the file name "m.csv", one per line, so tests can search for one
// message and print them all on failure.
std::string Problems(const PromptManifest& manifest) {
    std::string text;
    for (const ManifestProblem& problem : manifest.Problems)
        text += ManifestProblemText("m.csv", problem) + "\n";
    return text;
}

TEST(PromptManifest, ReadsColumnsInAnyOrderWithQuotedFieldsAndAnyLineEnd) {
    // The input mixes a UTF-8 byte order mark, a header with blanks and upper case, CRLF, LF and
    // lone CR endings, quoted commas and doubled quotes, and rows that are blank or hold only
    // blanks and commas, which are skipped.
    const PromptManifest manifest =
        ParsePromptManifest("\xEF\xBB\xBF"
                            "Text , SLOT,name,file,description\r\n"
                            "\"Hello, world\",  7 , Greeting ,wave/hello.wav,\"Says \"\"hi\"\"\"\n"
                            "\r\n"
                            "\"Two\r\nlines\",245,Last,,\r"
                            ",1,First,first.wav\n"
                            " , ,,,\r\n"
                            ",,,,\r\n");
    ASSERT_TRUE(manifest.Ok()) << Problems(manifest);
    ASSERT_EQ(manifest.Rows.size(), 3u);
    EXPECT_TRUE(manifest.HasDescriptionColumn);
    const PromptRow& hello = manifest.Rows[0];
    EXPECT_EQ(hello.Line, 2);
    // " 7 " and " Greeting " lose their surrounding blanks.
    EXPECT_EQ(hello.Slot, 7);
    EXPECT_EQ(hello.Name, "Greeting");
    EXPECT_EQ(hello.File, "wave/hello.wav");
    EXPECT_EQ(hello.Description, "Says \"hi\"");
    EXPECT_EQ(hello.Text, "Hello, world");
    // A quoted line break belongs to the field; the row after it counts its line.
    EXPECT_EQ(manifest.Rows[1].Text, "Two\nlines");
    EXPECT_EQ(manifest.Rows[1].Line, 4);
    EXPECT_EQ(manifest.Rows[2].Line, 6);
    // This row has only four fields against five columns; fewer fields are accepted, while more
    // are a problem.
    EXPECT_EQ(manifest.Rows[2].File, "first.wav");
    EXPECT_EQ(manifest.Rows[2].Text, "");
}

TEST(PromptManifest, NamesAreKeptInWindows1252WhateverTheFileEncoding) {
    // "Café" in UTF-8, and the same bytes a Windows editor saves in Windows-1252.
    const PromptManifest utf8 = ParsePromptManifest("slot,name,text\n1,Caf\xC3\xA9,Caf\xC3\xA9\n");
    const PromptManifest ansi = ParsePromptManifest("slot,name,text\n1,Caf\xE9,Caf\xE9 \x80\n");
    ASSERT_TRUE(utf8.Ok()) << Problems(utf8);
    ASSERT_TRUE(ansi.Ok()) << Problems(ansi);
    EXPECT_TRUE(utf8.Utf8);
    // The lone 0xE9 byte is no valid UTF-8, so this file is read as Windows-1252.
    EXPECT_FALSE(ansi.Utf8);
    // Both names come out as the single Windows-1252 byte 0xE9.
    EXPECT_EQ(utf8.Rows[0].Name, "Caf\xE9");
    EXPECT_EQ(ansi.Rows[0].Name, "Caf\xE9");
    // The words to speak are UTF-8 in both.
    EXPECT_EQ(utf8.Rows[0].Text, "Caf\xC3\xA9");
    // The Windows-1252 bytes of the text are converted to their UTF-8 forms.
    EXPECT_EQ(ansi.Rows[0].Text, "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_FALSE(utf8.HasDescriptionColumn);
}

TEST(PromptManifest, EachProblemIsNamedWithItsLine) {
    struct Case {
        const char* Bytes;
        const char* Problem;
    };
    const Case cases[] = {
        {"", "m.csv: the file is empty"},
        {"slot,name,text\n", "m.csv: the file names the columns but holds no prompt"},
        {"\xFF\xFEs\0l\0", "m.csv: the file is UTF-16 text"}, // six bytes, NULs included
        {"slot,name,nmae,text\n", "m.csv:1: unknown column \"nmae\""},
        {"slot,name,Name,text\n", "m.csv:1: the column \"name\" is named twice"},
        {"slot,file,text\n1,a.wav,\n", "m.csv:1: the column \"name\" is missing"},
        {"slot,name,description\n1,a,\n", "m.csv:1: a column \"file\" or \"text\" is needed"},
        {"slot,name,text\n0,a,t\n", "m.csv:2: the slot \"0\" is not a number from 1 to 245"},
        {"slot,name,text\n246,a,t\n", "m.csv:2: the slot \"246\" is not a number"},
        {"slot,name,text\n-3,a,t\n", "m.csv:2: the slot \"-3\" is not a number"},
        {"slot,name,text\n,a,t\n", "m.csv:2: the slot is missing"},
        {"slot,name,text\n4,a,t\n4,b,u\n", "m.csv:3: slot 4 is given on line 2 already"},
        {"slot,name,text\n1,,t\n", "m.csv:2: the name is missing"},
        {"slot,name,text\n1,a,t\n2,a,u\n", "m.csv:3: the name \"a\" is given on line 2 already"},
        {"slot,name,file\n1,a,x/b.wav\n2,b,y/b.wav\n",
         "m.csv:3: the file name \"b.wav\" is given on line 2 already"},
        {"slot,name,file,text\n1,a,,\n", "m.csv:2: the row has neither a file nor a text"},
        {"slot,name,text\n1,a,t,extra\n", "m.csv:2: the row has more fields"},
        {"slot,name,text\n1,\"a\nb\",t\n", "m.csv:2: the name holds a line break"},
        {"slot,name,text\n1,\xE2\x86\x92,t\n",
         "m.csv:2: the name: the character \"\xE2\x86\x92\" (U+2192) has no Windows-1252 form"},
        {"slot,name,text\n1,\"a,t\n", "m.csv:2: a quoted field is not closed"},
        {"slot,name,text\n1,\"a\"b,t\n", "m.csv:2: text follows a quoted field's closing quote"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Bytes);
        // The UTF-16 case holds NUL bytes, so its length of six is given outright; the other cases
        // end at their first NUL like any C string.
        const std::string bytes =
            c.Bytes[0] == '\xFF' ? std::string(c.Bytes, 6) : std::string(c.Bytes);
        const PromptManifest manifest = ParsePromptManifest(bytes);
        EXPECT_FALSE(manifest.Ok());
        // The expected text only has to occur somewhere in the rendered problems, so a case may
        // give just the start of a longer message.
        EXPECT_NE(Problems(manifest).find(c.Problem), std::string::npos) << Problems(manifest);
    }
}

TEST(PromptManifest, EveryRowProblemIsListedNotOnlyTheFirst) {
    const PromptManifest manifest =
        ParsePromptManifest("slot,name,text\n0,a,t\n1,,t\n1,c,t\n2,d,t\n");
    // Line 3 claims slot 1 even though its name is missing, so line 4 repeats it.
    EXPECT_EQ(manifest.Problems.size(), 3u) << Problems(manifest);
    EXPECT_EQ(manifest.Rows.size(), 4u);
}

} // namespace

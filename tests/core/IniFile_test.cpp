/*
 * Checks IniDocument by parsing literal texts and comparing the result in file order through
 * Names, which lists every section name including repeats, and Pairs, which flattens one section's
 * entries to key/value pairs. Parsing is tested for line ends, a leading UTF-8 byte-order mark,
 * lines before the first header, blank trimming, quote stripping and header forms. Writing is
 * tested through WriteValue, whose arguments are section, key and value, and Serialize, which the
 * tests expect to end every line with CR LF. A final round trip feeds Serialize's output back to
 * Parse.
 */
#include "formats/IniFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace orlamo;

namespace {
// Repeated headers appear as separate names, so comparing vectors checks both order and
// duplicates.
std::vector<std::string> Names(const IniDocument& document) {
    std::vector<std::string> names;
    for (const auto& section : document.Sections())
        names.push_back(section.Name);
    return names;
}

// Empty values stay as empty strings, so comparing vectors checks the count, order and content of
// the entries in one step.
std::vector<std::pair<std::string, std::string>> Pairs(const IniSection& section) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& entry : section.Entries)
        pairs.emplace_back(entry.Key, entry.Value);
    return pairs;
}
} // namespace

TEST(IniDocument, ReadsSectionsAndEntriesInFileOrder) {
    // Mixes CR LF and LF, a blank and a blank-only line that add no entry, a header repeated after
    // another section, and a last line with no end.
    const auto document = IniDocument::Parse("stray=before any section\r\n"
                                             "[Zeta]\r\n"
                                             "2.b=two\r\n"
                                             "1.a=\r\n"
                                             "\r\n"
                                             "   \t \r\n"
                                             "[Alpha]\n"
                                             "k=v\n"
                                             "[Zeta]\r\n"
                                             "3.c=again\r\n"
                                             "last=no line end");
    EXPECT_EQ(Names(document), (std::vector<std::string>{"Zeta", "Alpha", "Zeta"}));
    using P = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Pairs(document.Sections()[0]), (P{{"2.b", "two"}, {"1.a", ""}}));
    EXPECT_EQ(Pairs(document.Sections()[1]), (P{{"k", "v"}}));
    // A header met twice keeps both parts: nothing after the second one is lost.
    EXPECT_EQ(Pairs(document.Sections()[2]), (P{{"3.c", "again"}, {"last", "no line end"}}));
    EXPECT_EQ(document.LinesBeforeFirstSection(), 1u);
}

TEST(IniDocument, LineEndsByteOrderMarkAndLinesBeforeTheFirstSection) {
    using P = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        std::string text;
        P entries; // of the one section [S]
        // The expected LinesBeforeFirstSection counts text lines before the header but not blank
        // ones: "a", two blank lines and "b=c" give 2.
        std::size_t dropped;
    } cases[] = {
        {"CR LF", "[S]\r\nk=v\r\nj=w\r\n", {{"k", "v"}, {"j", "w"}}, 0},
        {"CR alone", "[S]\rk=v\rj=w\r", {{"k", "v"}, {"j", "w"}}, 0},
        {"all three mixed", "[S]\nk=v\rj=w\r\nl=x", {{"k", "v"}, {"j", "w"}, {"l", "x"}}, 0},
        {"CR CR LF is a blank line between", "[S]\r\r\nk=v", {{"k", "v"}}, 0},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[S]\r\nk=v\r\n", {{"k", "v"}}, 0},
        {"the mark further on is text", "[S]\r\n\xEF\xBB\xBFk=v", {{"\xEF\xBB\xBFk", "v"}}, 0},
        {"lines before the section", "a\r\n\r\n  \r\nb=c\r[S]\r\nk=v", {{"k", "v"}}, 2},
        {"a mark before junk", "\xEF\xBB\xBFjunk\r\n[S]\r\nk=v", {{"k", "v"}}, 1},
    };
    // Each case holds exactly one [S]. In "CR CR LF" the first CR ends the header line and the CR
    // LF then ends an empty line, so only k=v is read. A byte-order mark is skipped only at the
    // very start; later on it stays part of the key.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = IniDocument::Parse(c.text);
        ASSERT_EQ(Names(document), std::vector<std::string>{"S"});
        EXPECT_EQ(Pairs(document.Sections()[0]), c.entries);
        EXPECT_EQ(document.LinesBeforeFirstSection(), c.dropped);
    }
    // Nothing but blank lines, or a mark alone: nothing is dropped, nothing is read.
    for (const char* text : {"", "\r\n \t\r\r\n", "\xEF\xBB\xBF"}) {
        // The mark alone counts as no line, so there is neither a section nor a dropped line.
        const auto document = IniDocument::Parse(text);
        EXPECT_TRUE(document.Sections().empty());
        EXPECT_EQ(document.LinesBeforeFirstSection(), 0u);
    }
}

// One matching pair of double or single quotes around the trimmed value is removed, and blanks
// inside the quotes are kept. An unmatched or lone quote, and quotes inside the text, stay. Only
// the first '=' splits the line, a line with no '=' becomes a trimmed key with an empty value, and
// bytes above 0x7F pass through unchanged.
TEST(IniDocument, TrimsBlanksAndOnePairOfQuotes) {
    struct Case {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"k=v", "k", "v"},
        {"  k \t=  v w \t", "k", "v w"},
        {"k=a=b", "k", "a=b"},
        {"k = =x= ", "k", "=x="},
        {"k=\"quoted\"", "k", "quoted"},
        {"k= 'single' ", "k", "single"},
        {"k=\"\"", "k", ""},
        {"k=\"\"\"\"", "k", "\"\""},
        {"k=\" spaced \"", "k", " spaced "},
        {"k=\"mixed'", "k", "\"mixed'"},
        {"k=\"", "k", "\""},
        {"k=say \"hi\"", "k", "say \"hi\""},
        {"k=", "k", ""},
        {"=v", "", "v"},
        {"  no equals here ", "no equals here", ""},
        {"5.Descripition", "5.Descripition", ""},
        {"k=caf\xE9 \x80\x01", "k", "caf\xE9 \x80\x01"},
    };
    for (const auto& c : cases) {
        // Putting each line under [S] and ending it makes exactly one entry the expected outcome.
        const auto document = IniDocument::Parse(std::string("[S]\r\n") + c.line + "\r\n");
        ASSERT_EQ(document.Sections().size(), 1u) << c.line;
        ASSERT_EQ(document.Sections()[0].Entries.size(), 1u) << c.line;
        EXPECT_EQ(document.Sections()[0].Entries[0].Key, c.key) << c.line;
        EXPECT_EQ(document.Sections()[0].Entries[0].Value, c.value) << c.line;
    }
}

TEST(IniDocument, SectionHeaders) {
    const auto document = IniDocument::Parse("[ ~Doors ]\n[]\n  [Class]  \n[a]b]\n[open\n");
    // Blanks inside the brackets and around the line are trimmed, "[]" gives an empty name, and
    // "[a]b]" shows the name running to the last ']' on the line.
    EXPECT_EQ(Names(document), (std::vector<std::string>{"~Doors", "", "Class", "a]b"}));
    // A "[" line without its "]" is an ordinary line of the section before it.
    ASSERT_EQ(document.Sections()[3].Entries.size(), 1u);
    EXPECT_EQ(document.Sections()[3].Entries[0].Key, "[open");
}

// Serialize writes key=value without quotes, so a value holding '=' comes out as it was given.
TEST(IniDocument, WritesLikeTheProfileService) {
    IniDocument document;
    document.WriteValue("Version", "VersionInfo", "V1");
    document.WriteValue("Class", "TotalClass", "2");
    document.WriteValue("Class", "1.Name", "Doors");
    document.WriteValue("~Doors", "1.FileName", "a.wav");
    document.WriteValue("~Doors", "1.Descripition", "");
    // Letter case does not tell keys or sections apart: these replace values where they stand.
    document.WriteValue("CLASS", "totalclass", "3");
    document.WriteValue("~doors", "1.FILENAME", "b=c.wav");
    // New keys go to the end of their section, new sections to the end of the file.
    document.WriteValue("Version", "Extra", "x");
    document.WriteValue("Tail", "k", "v");
    EXPECT_EQ(document.Serialize(), "[Version]\r\n"
                                    "VersionInfo=V1\r\n"
                                    "Extra=x\r\n"
                                    "[Class]\r\n"
                                    "TotalClass=3\r\n"
                                    "1.Name=Doors\r\n"
                                    "[~Doors]\r\n"
                                    "1.FileName=b=c.wav\r\n"
                                    "1.Descripition=\r\n"
                                    "[Tail]\r\n"
                                    "k=v\r\n");
}

TEST(IniDocument, WritingIntoAParsedDocumentReplacesTheFirstMatch) {
    // Matching ignores letter case and stops at the first hit: section "a" finds [A] before [a],
    // and key "K" finds k before K, so K=2 and the second section stay as they were.
    auto document = IniDocument::Parse("[A]\r\nk=1\r\nK=2\r\n[a]\r\nk=3\r\n");
    document.WriteValue("a", "K", "new");
    EXPECT_EQ(document.Serialize(), "[A]\r\nk=new\r\nK=2\r\n[a]\r\nk=3\r\n");
}

TEST(IniDocument, ManyEntriesInOneSectionAllComeBack) {
    // Far beyond the 16384-byte key buffer and 2047-character values of the platform service.
    IniDocument written;
    const std::string longValue(5000, 'x');
    for (int j = 1; j <= 2000; ++j)
        written.WriteValue("~Big", std::to_string(j) + ".VoiceName", longValue + std::to_string(j));
    // 2000 entries of about 5 KB each, roughly 10 MB of text, must survive Serialize and then
    // Parse with the last key and value intact.
    const auto read = IniDocument::Parse(written.Serialize());
    ASSERT_EQ(read.Sections().size(), 1u);
    const auto& entries = read.Sections()[0].Entries;
    ASSERT_EQ(entries.size(), 2000u);
    EXPECT_EQ(entries[1999].Key, "2000.VoiceName");
    EXPECT_EQ(entries[1999].Value, longValue + "2000");
}

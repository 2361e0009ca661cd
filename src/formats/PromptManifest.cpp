/*
 * Reads a prompt manifest: CSV text whose first line names the columns slot, file, name,
 * description and text, and whose later rows each describe one prompt. Bytes are decoded first:
 * UTF-8 with or without a mark, Windows-1252 otherwise, and UTF-16 is refused. SplitRecords then
 * cuts the text into records with line numbers, the header maps each column to a field position,
 * and each row is checked for slot range, duplicates and names that Windows-1252 can hold. Each
 * problem carries its line, or 0 for the whole file. Parsing stops after a failed stage, but row
 * problems accumulate over all rows.
 */
#include "formats/PromptManifest.h"

#include "formats/WholeFile.h"
#include "model/PlayList.h"
#include "model/TextCodec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <optional>
#include <tuple>

namespace orlamo {

namespace {

enum class Column { Slot, File, Name, Description, Text };

// Header names are matched against this table after lowercasing and trimming.
constexpr std::array<std::pair<std::string_view, Column>, 5> ColumnNames{{
    {"slot", Column::Slot},
    {"file", Column::File},
    {"name", Column::Name},
    {"description", Column::Description},
    {"text", Column::Text},
}};

// Quoted tells Value not to trim, and tells the blank-row check that a quoted "" field is content.
struct Field {
    std::string Text;
    bool Quoted = false;
};

struct Record {
    int Line = 0;
    std::vector<Field> Fields;
};

// Blanks around an unquoted field are not part of it; a quoted field keeps what it encloses.
std::string Value(const Field& field) {
    // Quoted text is kept whole; otherwise spaces and tabs are trimmed, so " a b " gives "a b".
    if (field.Quoted)
        return field.Text;
    const auto first = field.Text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = field.Text.find_last_not_of(" \t");
    return field.Text.substr(first, last - first + 1);
}

// Splits CSV text into records. A quoted field may hold commas, doubled quotes and line breaks;
// an unquoted one ends at the next comma or line end. Empty lines make no record, nor do lines of
// blanks and commas alone, which spreadsheets write for the empty rows below a table.
std::vector<Record> SplitRecords(std::string_view text, std::vector<ManifestProblem>& problems) {
    std::vector<Record> records;
    Record record;
    Field field;
    int line = 1;
    std::size_t i = 0;
    // Also decides whether a line end closes a record or is skipped as a blank line.
    bool fieldStarted = false; // the record has content (a comma or a character)
    const auto endField = [&] {
        record.Fields.push_back(std::move(field));
        field = Field{};
    };
    const auto endRecord = [&] {
        if (fieldStarted) {
            endField();
            const bool blank =
                std::all_of(record.Fields.begin(), record.Fields.end(),
                            [](const Field& f) { return !f.Quoted && Value(f).empty(); });
            if (!blank)
                records.push_back(std::move(record));
        }
        record = Record{};
        fieldStarted = false;
    };
    // Gives the length of the line end at a position: 2 for CR LF, 1 for a lone CR or LF, and 0
    // otherwise.
    const auto lineEnd = [&](std::size_t at) -> std::size_t {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
            return 2;
        return text[at] == '\r' || text[at] == '\n' ? 1 : 0;
    };
    while (i < text.size()) {
        // A record's line is the line of its first character; a quoted field spanning lines does
        // not move it, because fieldStarted stays true.
        if (!fieldStarted)
            record.Line = line;
        const char c = text[i];
        // A quote opens a quoted field only when the field is still blank, so in ab"c the quote
        // stays text. Blanks before the opening quote are discarded by the clear() below.
        if (c == '"' && field.Text.find_first_not_of(" \t") == std::string::npos) {
            // A quoted field: up to the quote that is not doubled.
            const int startLine = line;
            field.Text.clear();
            field.Quoted = true;
            fieldStarted = true;
            ++i;
            bool closed = false;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote: "a""b" gives a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field.Text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Any line-end form inside quotes becomes "\n" and is counted, so the line numbers
                // of later records stay right.
                if (const std::size_t end = lineEnd(i); end != 0) {
                    ++line;
                    field.Text += '\n';
                    i += end;
                    continue;
                }
                field.Text += text[i++];
            }
            // Returns no records; the pushed problem is what ParsePromptManifest checks after
            // splitting.
            if (!closed) {
                problems.push_back(
                    {startLine, "a quoted field is not closed before the end of the file"});
                return {};
            }
            // Only blanks may stand between the closing quote and the next comma or line end.
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            // "a" b is refused here, while "a" ,b passes.
            if (i < text.size() && text[i] != ',' && lineEnd(i) == 0) {
                problems.push_back({line, "text follows a quoted field's closing quote"});
                return {};
            }
            // The field is not ended here; the following comma or line end ends it.
            continue;
        }
        if (c == ',') {
            fieldStarted = true;
            endField();
            ++i;
        } else if (const std::size_t end = lineEnd(i); end != 0) {
            // Ends the record only when it has content, so empty lines make no record.
            endRecord();
            ++line;
            i += end;
        } else {
            fieldStarted = true;
            field.Text += c;
            ++i;
        }
    }
    // A last line without a line end still makes its record.
    endRecord();
    return records;
}

std::string Lower(std::string text) {
    // Only ASCII letters are lowered; bytes above 127 are left as they are.
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The character of the UTF-8 sequence starting at `at`, as "U+20AC" with the character itself.
std::string CharacterText(std::string_view utf8, std::size_t at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    // Only called at a non-ASCII lead byte; the lead gives the length, so E2 82 AC gives 0x20AC,
    // shown as "U+20AC".
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    // Stops at the end of the text, so a truncated sequence gives a partial value.
    for (std::size_t k = 1; k < length && at + k < utf8.size(); ++k)
        c = (c << 6) | (static_cast<unsigned char>(utf8[at + k]) & 0x3Fu);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return "\"" + std::string(utf8.substr(at, length)) + "\" (" + code + ")";
}

// The Windows-1252 bytes of a UTF-8 text, or the problem: the first character that has no
// Windows-1252 form.
std::optional<std::string> ToWindows1252(std::string_view utf8, std::string& problem) {
    // The whole text is converted first; the pass per character runs only to name the one that
    // fails.
    if (std::optional<std::string> bytes = text::Utf8ToWindows1252(utf8))
        return bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[at]);
        // Each UTF-8 sequence is converted on its own, and the first one that fails is reported.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (!text::Utf8ToWindows1252(utf8.substr(at, length))) {
            problem = "the character " + CharacterText(utf8, at) +
                      " has no Windows-1252 form, which archive and playlist files keep";
            return std::nullopt;
        }
        at += length;
    }
    // Reached when every piece converts on its own but the whole text did not.
    problem = "the text is not valid UTF-8";
    return std::nullopt;
}

std::optional<int> SlotNumber(const std::string& text) {
    // At most three digits and nothing else, so stoi cannot throw; "007" gives 7, and "+5" is
    // refused.
    if (text.empty() || text.size() > 3 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int slot = std::stoi(text);
    if (slot < 1 || slot > PlayListSlots)
        return std::nullopt;
    return slot;
}

} // namespace

PromptManifest ParsePromptManifest(std::string_view bytes) {
    PromptManifest manifest;
    std::string text;
    // After a mark, the rest must be UTF-8. Without one, valid UTF-8 (pure ASCII included) is
    // taken as UTF-8 and anything else as Windows-1252, which is recorded as Utf8 = false.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        text = std::string(bytes.substr(3));
        if (!text::IsValidUtf8(text)) {
            manifest.Problems.push_back(
                {0, "the file starts with a UTF-8 byte-order mark but is not valid UTF-8"});
            return manifest;
        }
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        manifest.Problems.push_back(
            {0, "the file is UTF-16 text; save it as UTF-8 or Windows-1252"});
        return manifest;
    } else if (text::IsValidUtf8(bytes)) {
        text = std::string(bytes);
    } else {
        manifest.Utf8 = false;
        text = text::Windows1252ToUtf8(bytes);
    }

    std::vector<Record> records = SplitRecords(text, manifest.Problems);
    // Once splitting reports a problem, no column or row is checked.
    if (!manifest.Ok())
        return manifest;
    if (records.empty()) {
        manifest.Problems.push_back({0, "the file is empty: the first line must name the columns "
                                        "(slot,file,name,description,text)"});
        return manifest;
    }

    // The header line.
    std::map<Column, std::size_t> columns;
    const Record& header = records.front();
    for (std::size_t k = 0; k < header.Fields.size(); ++k) {
        // "Slot " and "SLOT" both match "slot"; a quoted name is not trimmed.
        const std::string name = Lower(Value(header.Fields[k]));
        const auto known = std::find_if(ColumnNames.begin(), ColumnNames.end(),
                                        [&](const auto& entry) { return entry.first == name; });
        if (known == ColumnNames.end()) {
            manifest.Problems.push_back({header.Line, "unknown column \"" +
                                                          Value(header.Fields[k]) +
                                                          "\"; the columns are slot, file, name, "
                                                          "description and text"});
        } else if (!columns.emplace(known->second, k).second) {
            manifest.Problems.push_back(
                {header.Line, "the column \"" + name + "\" is named twice"});
        }
    }
    if (!manifest.Ok())
        return manifest;
    // slot and name are both required, and at least one of file and text.
    for (const auto& [name, column] : {std::pair{"slot", Column::Slot}, {"name", Column::Name}})
        if (columns.count(column) == 0)
            manifest.Problems.push_back(
                {header.Line, std::string("the column \"") + name + "\" is missing"});
    if (columns.count(Column::File) == 0 && columns.count(Column::Text) == 0)
        manifest.Problems.push_back({header.Line, "a column \"file\" or \"text\" is needed"});
    if (!manifest.Ok())
        return manifest;
    manifest.HasDescriptionColumn = columns.count(Column::Description) != 0;

    std::map<int, int> slotLines;
    std::map<std::string, int> nameLines;
    std::map<std::string, int> fileLines;
    // Row 0 is the header, so the prompts start at 1.
    for (std::size_t r = 1; r < records.size(); ++r) {
        const Record& record = records[r];
        const auto problem = [&](const std::string& message) {
            manifest.Problems.push_back({record.Line, message});
        };
        const auto value = [&](Column column) -> std::string {
            const auto it = columns.find(column);
            // A column past the end of a short row reads as empty, so short rows pass this step.
            if (it == columns.end() || it->second >= record.Fields.size())
                return {};
            return Value(record.Fields[it->second]);
        };
        bool extra = false;
        // Fields beyond the header's count are refused only when not blank, so trailing commas
        // from a spreadsheet pass.
        for (std::size_t k = header.Fields.size(); k < record.Fields.size(); ++k)
            extra = extra || !Value(record.Fields[k]).empty();
        if (extra) {
            problem("the row has more fields than the first line names columns");
            continue;
        }

        PromptRow row;
        row.Line = record.Line;
        const std::string slotText = value(Column::Slot);
        const std::optional<int> slot = SlotNumber(slotText);
        if (!slot) {
            problem(slotText.empty() ? "the slot is missing"
                                     : "the slot \"" + slotText + "\" is not a number from 1 to " +
                                           std::to_string(PlayListSlots));
        } else if (const auto [it, added] = slotLines.emplace(*slot, record.Line); !added) {
            problem("slot " + std::to_string(*slot) + " is given on line " +
                    std::to_string(it->second) + " already");
        } else {
            row.Slot = *slot;
        }

        const std::string name = value(Column::Name);
        row.File = value(Column::File);
        row.Text = value(Column::Text);
        if (name.empty()) {
            problem("the name is missing");
        } else if (const auto [it, added] = nameLines.emplace(name, record.Line); !added) {
            problem("the name \"" + name + "\" is given on line " + std::to_string(it->second) +
                    " already; a name stands for one voice of the bin");
        }
        if (row.File.empty() && row.Text.empty())
            problem("the row has neither a file nor a text to speak");
        if (!row.File.empty()) {
            // With no separator, npos + 1 wraps to 0 and the whole text is the name; "wav/a.wav"
            // gives "a.wav". Duplicates are found by name alone, so the same name in two folders
            // collides.
            const std::string fileName = row.File.substr(row.File.find_last_of("/\\") + 1);
            if (const auto [it, added] = fileLines.emplace(fileName, record.Line); !added)
                problem("the file name \"" + fileName + "\" is given on line " +
                        std::to_string(it->second) + " already; a bin holds a file name once");
        }

        // Name and description are both stored as Windows-1252; a line break, which only a quoted
        // field can hold, is refused before conversion.
        for (const auto& [label, column, target] :
             {std::tuple{"name", Column::Name, &row.Name},
              std::tuple{"description", Column::Description, &row.Description}}) {
            const std::string utf8 = value(column);
            if (utf8.find_first_of("\r\n") != std::string::npos) {
                problem(std::string("the ") + label + " holds a line break");
                continue;
            }
            std::string why;
            if (std::optional<std::string> stored = ToWindows1252(utf8, why))
                *target = std::move(*stored);
            else
                problem(std::string("the ") + label + ": " + why);
        }
        // The row is kept even when it had problems, so Rows and Problems both grow.
        manifest.Rows.push_back(std::move(row));
    }
    // Rows is empty only when the header was the only record.
    if (manifest.Rows.empty() && manifest.Ok())
        manifest.Problems.push_back({0, "the file names the columns but holds no prompt"});
    return manifest;
}

PromptManifest ReadPromptManifest(const std::string& path) {
    const WholeFile read = ReadWholeFile(path);
    if (!read.Ok()) {
        PromptManifest manifest;
        manifest.Problems.push_back({0, WholeFileProblem(path, read)});
        return manifest;
    }
    return ParsePromptManifest(read.Bytes);
}

std::string ManifestProblemText(const std::string& path, const ManifestProblem& problem) {
    if (problem.Line == 0)
        return problem.Message.find(path) != std::string::npos ? problem.Message
                                                               : path + ": " + problem.Message;
    return path + ":" + std::to_string(problem.Line) + ": " + problem.Message;
}

} // namespace orlamo

/*
 * Reads and writes INI-style text as an ordered list of sections, each an ordered list of
 * key/value entries, keeping their order and any repeats. Parse splits the text into lines, trims
 * blanks and files each entry under the section header above it, counting lines that come before
 * any header. WriteValue finds a section and key without regard to letter case through indexes it
 * builds from the parsed sections on first use and keeps up to date as it adds. Serialize writes
 * every section and entry back in order, each line ending in CR LF.
 */
#include "formats/IniFile.h"

#include <cctype>
#include <optional>

namespace orlamo {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// One pair of matching quotes around the whole value is not part of it.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Takes the next line off the text. CR LF, LF and a CR alone each end a line, so that files
// written with any of the three conventions read the same.
std::string_view NextLine(std::string_view& text) {
    const auto end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        const std::string_view line = text;
        text = {};
        return line;
    }
    const std::string_view line = text.substr(0, end);
    // Only a CR directly followed by LF counts as one break: for "a\r\nb" end is 1 and three bytes
    // go, leaving "b"; for "a\rb" one byte goes, also leaving "b".
    const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crLf ? 2 : 1));
    return line;
}

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}
} // namespace

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument document;
    // Parsed sections have no indexes yet; the first WriteValue builds them from whatever Parse
    // found.
    document.Indexed = false;
    std::optional<std::size_t> current;
    // Editors on Windows put a byte-order mark before UTF-8 text; it is no part of the first line.
    if (text.starts_with(Utf8ByteOrderMark))
        text.remove_prefix(Utf8ByteOrderMark.size());
    while (!text.empty()) {
        const std::string_view line = Trim(NextLine(text));
        if (line.empty())
            continue;

        // The name is what lies between the '[' and the last ']', trimmed: "[ Class ]" gives
        // "Class". A line starting with '[' but holding no ']' is not a header and falls through
        // to be read as an entry.
        const auto close = line.rfind(']');
        if (line.front() == '[' && close != std::string_view::npos) {
            const std::string name(Trim(line.substr(1, close - 1)));
            // A header met again starts a section of its own, so that nothing after it is lost.
            document.AllSections.push_back(IniSection{name, {}});
            current = document.AllSections.size() - 1;
            continue;
        }
        // Lines before the first header have no section to go into, so they are only counted.
        if (!current) {
            ++document.DroppedLines;
            continue;
        }
        const auto equals = line.find('=');
        IniEntry entry;
        // A line without '=' becomes a key with an empty value; otherwise the first '=' splits it,
        // so "a=b=c" has key "a" and value "b=c".
        if (equals == std::string_view::npos) {
            entry.Key = std::string(line);
        } else {
            entry.Key = std::string(Trim(line.substr(0, equals)));
            entry.Value = std::string(Unquote(Trim(line.substr(equals + 1))));
        }
        document.AllSections[*current].Entries.push_back(std::move(entry));
    }
    return document;
}

void IniDocument::BuildIndexes() {
    SectionIndex.clear();
    // One key index per section, matched to AllSections by position. try_emplace keeps only the
    // first of repeated section names or keys (after case folding), so WriteValue always updates
    // the first one.
    KeyIndexes.assign(AllSections.size(), Index{});
    for (std::size_t i = 0; i < AllSections.size(); ++i) {
        SectionIndex.try_emplace(Folded(AllSections[i].Name), i);
        const auto& entries = AllSections[i].Entries;
        for (std::size_t j = 0; j < entries.size(); ++j)
            KeyIndexes[i].try_emplace(Folded(entries[j].Key), j);
    }
    Indexed = true;
}

IniSection& IniDocument::SectionFor(std::string_view name, Index*& keys) {
    // The would-be index is the current size, which is exactly where the new section lands after
    // push_back; KeyIndexes grows alongside so both vectors keep the same length.
    const auto [found, added] = SectionIndex.try_emplace(Folded(name), AllSections.size());
    if (added) {
        AllSections.push_back(IniSection{std::string(name), {}});
        KeyIndexes.emplace_back();
    }
    // The pointer stays valid only until KeyIndexes grows again, so the caller uses it at once.
    keys = &KeyIndexes[found->second];
    return AllSections[found->second];
}

void IniDocument::WriteValue(std::string_view section, std::string_view key,
                             std::string_view value) {
    if (!Indexed)
        BuildIndexes();
    Index* keys = nullptr;
    IniSection& target = SectionFor(section, keys);
    const auto found = keys->find(Folded(key));
    if (found != keys->end()) {
        target.Entries[found->second].Value = std::string(value);
        return;
    }
    // Taken before push_back, the size is the position the new entry gets.
    keys->emplace(Folded(key), target.Entries.size());
    target.Entries.push_back(IniEntry{std::string(key), std::string(value)});
}

std::string IniDocument::Serialize() const {
    std::string text;
    for (const auto& section : AllSections) {
        text += '[';
        text += section.Name;
        text += "]\r\n";
        for (const auto& entry : section.Entries) {
            text += entry.Key;
            text += '=';
            text += entry.Value;
            text += "\r\n";
        }
    }
    return text;
}

} // namespace orlamo

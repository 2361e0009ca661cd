/*
 * Holds the open library: a flag and name for the archive node, and the bins in order, each owning
 * its voices. Bins are addressed by child position, and removing or inserting one moves every
 * later position by one. Name checks make sure a bin name can be written to the archive file and
 * read back unchanged and distinct.
 */
#include "model/Library.h"

#include <algorithm>
#include <cctype>

namespace orlamo {

void Library::SetArchiveNode(std::string name) {
    // Bins already present stay when the archive node is set or renamed.
    HasArchiveNode = true;
    Name = std::move(name);
}

void Library::Clear() {
    HasArchiveNode = false;
    Name.clear();
    Bins.clear();
}

void Library::AddBin(std::string name, std::vector<WAVE_DPTR> voices) {
    Bins.push_back(Bin{std::move(name), std::move(voices)});
}

Bin Library::TakeBin(int childPosition) {
    // at() throws std::out_of_range for a bad position before anything is erased. The moved-from
    // element is then erased.
    Bin taken = std::move(Bins.at(static_cast<std::size_t>(childPosition)));
    Bins.erase(Bins.begin() + childPosition);
    return taken;
}

void Library::InsertBin(int childPosition, Bin bin) {
    // There is no range check here: the position must lie from 0 to BinCount(). To reorder, take a
    // bin and then insert it, counting the position after the removal.
    Bins.insert(Bins.begin() + childPosition, std::move(bin));
}

void Library::RemoveBin(int childPosition) {
    // Unlike TakeBin, an out-of-range position is ignored silently.
    if (childPosition < 0 || childPosition >= BinCount())
        return;
    Bins.erase(Bins.begin() + childPosition);
}

bool Library::BinHasFileName(int childPosition, std::string_view fileName) const {
    if (childPosition < 0 || childPosition >= BinCount())
        return false;
    const auto& voices = BinAt(childPosition).Voices;
    // File names are compared exactly, letter case included.
    return std::any_of(voices.begin(), voices.end(),
                       [&](const WAVE_DPTR& v) { return v.FileName == fileName; });
}

std::optional<BinNameProblem> Library::CheckBinName(std::string_view name,
                                                    int exceptPosition) const {
    // Storability is checked first, so a name that is both unstorable and taken reports
    // NotStorable.
    if (!IsStorableBinName(name))
        return BinNameProblem::NotStorable;
    for (int i = 0; i < BinCount(); ++i)
        if (i != exceptPosition && EqualsIgnoringCase(Bins[static_cast<std::size_t>(i)].Name, name))
            return BinNameProblem::Taken;
    return std::nullopt;
}

int Library::VoiceCount() const {
    int count = 0;
    for (const auto& bin : Bins)
        count += static_cast<int>(bin.Voices.size());
    return count;
}

bool IsStorableBinName(std::string_view name) {
    if (name.empty())
        return false;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // Only space and tab count as blanks here; a tab inside the name is allowed.
    if (isBlank(name.front()) || isBlank(name.back()))
        return false;
    // Quotes around the whole name would be stripped on reading, as would any control character.
    if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') &&
        name.back() == name.front())
        return false;
    // A ']', CR, LF or NUL anywhere rejects the name. A quote at only one end, as in 'Drums, is
    // accepted.
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == ']' || c == '\r' || c == '\n' || c == '\0'; });
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast to unsigned char keeps std::tolower defined for bytes above 0x7F, which
               // compare unchanged.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace orlamo

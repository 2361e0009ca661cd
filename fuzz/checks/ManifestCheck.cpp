// The prompt manifest reader over any bytes: a manifest it takes holds only rows the build can
// use as they are, and every refusal names a line of the file (or the whole file).

#include "checks/FuzzChecks.h"
#include "formats/PromptManifest.h"
#include "model/PlayList.h"
#include "model/TextCodec.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace orlamo::fuzz {

void CheckManifestInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PromptManifest manifest = ParsePromptManifest(bytes);
    const int lines = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n') +
                                       std::count(bytes.begin(), bytes.end(), '\r')) +
                      1;
    for (const ManifestProblem& problem : manifest.Problems) {
        Require(problem.Line >= 0 && problem.Line <= lines, "a problem names a line of the file");
        Require(!problem.Message.empty(), "a problem says what is wrong");
    }
    if (!manifest.Ok())
        return;
    Require(!manifest.Rows.empty(), "a manifest taken holds a prompt");
    std::set<int> slots;
    std::set<std::string> names;
    int previousLine = 0;
    for (const PromptRow& row : manifest.Rows) {
        Require(row.Slot >= 1 && row.Slot <= PlayListSlots, "a row's slot is 1 to 245");
        Require(slots.insert(row.Slot).second, "each slot is given once");
        Require(!row.Name.empty(), "each row has a name");
        Require(names.insert(row.Name).second, "each name is given once");
        Require(!row.File.empty() || !row.Text.empty(), "each row has a file or a text");
        for (const std::string* text : {&row.Name, &row.Description})
            Require(text->find_first_of("\r\n") == std::string::npos,
                    "names and descriptions hold no line break");
        // Names and descriptions are Windows-1252 that shows and stores back unchanged.
        Require(text::Utf8ToWindows1252(text::Windows1252ToUtf8(row.Name)) == row.Name,
                "a name is Windows-1252");
        Require(text::IsValidUtf8(row.Text) && text::IsValidUtf8(row.File),
                "texts and file names are UTF-8");
        Require(row.Line > previousLine && row.Line <= lines, "rows come in line order");
        previousLine = row.Line;
    }
}

} // namespace orlamo::fuzz

#pragma once
// The prompt manifest: a CSV list of prompts (slot, wave file, name, description, the words to be
// spoken) that drives the build of a bin and a playlist. The first line names the columns, in any
// order: "slot" and "name" are needed, and "file" or "text" (or both); "description" may be left
// out. Fields may be quoted (RFC 4180), lines may end in CR LF, LF or CR. The file is UTF-8, with
// or without a byte-order mark, or else Windows-1252.

#include <string>
#include <string_view>
#include <vector>

namespace orlamo {

struct PromptRow {
    int Line = 0; // where the row starts in the file, from 1
    int Slot = 0; // 1 to 245
    // The wave file as written (UTF-8); a relative path is taken from the manifest's folder by
    // the caller. Empty for a prompt not recorded yet.
    std::string File;
    std::string Name;        // Windows-1252, as the archive and playlist files keep texts
    std::string Description; // Windows-1252
    std::string Text;        // UTF-8: the words a placeholder speaks; may be empty
};

// What is wrong with a manifest: on a line (from 1), or with the whole file (line 0).
struct ManifestProblem {
    int Line = 0;
    std::string Message;
};

struct PromptManifest {
    std::vector<PromptRow> Rows; // in file order
    std::vector<ManifestProblem> Problems;
    bool HasDescriptionColumn = false; // without it, descriptions already kept are not replaced
    bool Utf8 = true;                  // the encoding found

    bool Ok() const { return Problems.empty(); }
};

// Reads and checks the manifest at path (a plain file of at most MaxWholeFileSize bytes).
PromptManifest ReadPromptManifest(const std::string& path);
// The same over the file's bytes.
PromptManifest ParsePromptManifest(std::string_view bytes);
// "PATH:LINE: message", or "PATH: message" for the whole file.
std::string ManifestProblemText(const std::string& path, const ManifestProblem& problem);

} // namespace orlamo

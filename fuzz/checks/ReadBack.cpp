#include "checks/FuzzChecks.h"
#include "formats/Paths.h"

#include <fstream>

namespace orlamo::fuzz {

bool TextReadsBack(const std::string& text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    if (!text.empty() && (blank(text.front()) || blank(text.back())))
        return false;
    return !(text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
             text.back() == text.front());
}

bool ReadsBackTheSame(const WAVE_DPTR& voice) {
    if (!TextReadsBack(voice.FileName) || !TextReadsBack(voice.VoiceName) ||
        !TextReadsBack(voice.Descripition))
        return false;
    if (voice.FullPath.empty() && voice.FileName.empty())
        return true;
    // The folder stored must join with the file name to the same path again, and name the same
    // folder from wherever the written file lies: not so a relative or empty folder (taken from
    // the written file's own folder), a path that does not end in the file name (a group naming
    // its file twice), or a file name without a path (a group with no "Filepath" line).
    const std::string folder = StoredFolder(voice.FullPath, voice.FileName);
    return TextReadsBack(folder) && !folder.empty() && !IsRelativeFolder(folder) &&
           folder + voice.FileName == voice.FullPath;
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    Require(static_cast<bool>(file), "the scratch file could not be written");
}

} // namespace orlamo::fuzz

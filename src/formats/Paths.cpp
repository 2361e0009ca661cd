/*
 * Splits paths into folder, file name and extension at the last "/", "\" or drive colon. Joins
 * stored folders with a base folder, so that a relative or empty folder names a file beside the
 * file that listed it. Folders keep their trailing separator, so plain concatenation rebuilds a
 * path.
 */
#include "formats/Paths.h"

namespace orlamo {

namespace {
bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Scans from the end and returns the separator's index, or npos when there is none: "C:wave.wav"
// gives 1, so the folder is "C:" and the name is "wave.wav".
std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        const char c = path[i - 1];
        // A colon separates only as a drive ("C:"), never inside a POSIX name ("1:chime.wav").
        if (IsSeparator(c) || (c == ':' && i == 2 && IsAsciiLetter(path[0])))
            return i - 1;
    }
    return std::string_view::npos;
}
} // namespace

std::string FolderPart(std::string_view path) {
    const auto pos = LastSeparator(path);
    // pos + 1 keeps the separator in the folder: "voices/a.wav" gives "voices/".
    return pos == std::string_view::npos ? std::string() : std::string(path.substr(0, pos + 1));
}

std::string FileNamePart(std::string_view path) {
    const auto pos = LastSeparator(path);
    return std::string(pos == std::string_view::npos ? path : path.substr(pos + 1));
}

std::string ExtensionPart(std::string_view path) {
    const std::string name = FileNamePart(path);
    const auto dot = name.rfind('.');
    // Only the file-name part is searched, so a dot in a folder is ignored; "a.tar.wav" gives
    // ".wav", and ".wav" alone gives ".wav".
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string StoredFolder(std::string_view fullPath, std::string_view fileName) {
    // This keeps the bytes as they were read, mixed separators included: "Wave\a.wav" with "a.wav"
    // gives "Wave\". An empty file name would match every path, so it falls through to FolderPart.
    if (!fileName.empty() && fullPath.ends_with(fileName))
        return std::string(fullPath.substr(0, fullPath.size() - fileName.size()));
    return FolderPart(fullPath);
}

bool IsRelativeFolder(std::string_view folder) {
    if (folder.empty())
        return false;
    if (IsSeparator(folder.front()))
        return false;
    const bool driveLetter =
        folder.size() >= 2 && folder[1] == ':' &&
        ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
    return !driveLetter;
}

std::string ResolveFolder(std::string_view folder, std::string_view baseFolder) {
    // Absolute folders, empty folders (which are not relative) and any folder without a base come
    // back unchanged.
    if (!IsRelativeFolder(folder) || baseFolder.empty())
        return std::string(folder);
    std::string resolved(baseFolder);
    // baseFolder is not empty here, so back() is valid; "/lists" with "Wave/" gives
    // "/lists/Wave/".
    if (!IsSeparator(resolved.back()))
        resolved += '/';
    resolved += folder;
    return resolved;
}

std::string ResolveFilePath(std::string_view folder, std::string_view fileName,
                            std::string_view baseFolder) {
    if (folder.empty() && fileName.empty())
        return {};
    std::string path;
    if (!folder.empty()) {
        path = ResolveFolder(folder, baseFolder);
    } else if (!baseFolder.empty()) {
        path = baseFolder;
        if (!IsSeparator(path.back()))
            path += '/';
    }
    return path + std::string(fileName);
}

} // namespace orlamo

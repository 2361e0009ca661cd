/*
 * Answers the session's file-system questions about 8-bit core paths by converting each path to a
 * native one through the platform layer and calling std::filesystem with an error_code, so
 * failures come back as false, nullopt or a fallback rather than exceptions. Names read from
 * listings are converted back to core form. Joining paths, taking the file name and trimming
 * closing slashes work on the strings directly, with '/' as the joining separator.
 * SubFolderAsListed, SameFile and ChooserStartFolder build on the simpler queries and on
 * CleanAbsolute.
 */
#include "session/FileSystem.h"
#include "platform/Platform.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace orlamo::files {

namespace {

// Strips every trailing '/' but keeps a lone "/", so the root stays a path: "a//" becomes "a", and
// "/" stays "/".
std::string WithoutClosingSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Takes the first of HOME and USERPROFILE that is set and non-empty, with closing slashes trimmed;
// with neither set, it falls back to "/".
std::string HomeFolder() {
    for (const char* variable : {"HOME", "USERPROFILE"})
        if (const char* home = std::getenv(variable); home && *home)
            return WithoutClosingSeparator(home);
    return "/";
}
} // namespace

bool Exists(const std::string& path) {
    std::error_code error;
    // An empty path is rejected before conversion; a query that fails leaves the answer false.
    return !path.empty() && fs::exists(platform::NativePath(path), error);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_regular_file(platform::NativePath(path), error);
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(platform::NativePath(path), error);
}

std::optional<std::string> SubFolderAsListed(const std::string& folder, const std::string& name) {
    // The exact-name check comes first, so a missing sub-folder returns none without listing the
    // parent.
    if (!IsFolder(JoinPath(folder, name)))
        return std::nullopt;
    // Lowers only ASCII A to Z, so names that differ in the case of other letters never match
    // here.
    const auto folded = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    // Holds the first directory that matches only once letters are folded; an exact match found
    // later in the listing still wins.
    std::optional<std::string> blind;
    std::error_code error;
    // A listing error ends the loop at once, and whatever was found so far decides the result.
    for (fs::directory_iterator entry(platform::NativePath(folder), error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string listed = platform::CorePath(entry->path().filename());
        if (listed == name)
            return JoinPath(folder, listed);
        if (!blind && folded(listed) == folded(name) && entry->is_directory(error))
            blind = JoinPath(folder, listed);
    }
    // When nothing listed matched, for instance because the listing failed, the name is kept as
    // given.
    return blind ? blind : JoinPath(folder, name);
}

bool MakeFolder(const std::string& path) {
    std::error_code error;
    // The error is ignored, because success is judged by whether the folder exists afterwards, and
    // that also covers a folder that was already there.
    fs::create_directories(platform::NativePath(path), error);
    return IsFolder(path);
}

void RemoveFolderIfEmpty(const std::string& path) {
    std::error_code ignored;
    const fs::path folder = platform::NativePath(path);
    // Every failure is swallowed; a folder with contents, or a file at the path, is left alone.
    if (fs::is_directory(folder, ignored) && fs::is_empty(folder, ignored))
        fs::remove(folder, ignored);
}

std::optional<FileStamp> StampOf(const std::string& path) {
    if (!IsFile(path))
        return std::nullopt;
    std::error_code error;
    // Size and time are read in two separate queries, and a failure of either gives nullopt rather
    // than a half-filled stamp.
    const std::uintmax_t size = fs::file_size(platform::NativePath(path), error);
    if (error)
        return std::nullopt;
    const fs::file_time_type modified = fs::last_write_time(platform::NativePath(path), error);
    if (error)
        return std::nullopt;
    // Ticks count from the file clock's own epoch, so a stamp compares only with another stamp
    // taken the same way.
    return FileStamp{size, static_cast<std::int64_t>(modified.time_since_epoch().count())};
}

std::string FileNamePart(const std::string& path) {
    std::size_t start = path.size();
    // Walks back to just after the last separator the platform recognises; a path with no
    // separator is returned whole, and a path ending in a separator gives "".
    while (start > 0 && !platform::IsPathSeparator(path[start - 1]))
        --start;
    return path.substr(start);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    // An empty folder leaves the name as given, so the result stays relative.
    if (folder.empty())
        return name;
    const std::string base = WithoutClosingSeparator(folder);
    // At the root the name is appended directly, so "/" and "a" give "/a" rather than "//a".
    return base == "/" ? base + name : base + "/" + name;
}

std::string CleanAbsolute(const std::string& path) {
    std::error_code error;
    // An empty path stands for the current folder; if making the path absolute fails, the path is
    // normalised as given.
    fs::path absolute = fs::absolute(platform::NativePath(path.empty() ? "." : path), error);
    if (error)
        absolute = platform::NativePath(path);
    // lexically_normal resolves "." and ".." by text alone, so links are not followed here.
    return WithoutClosingSeparator(platform::CorePath(absolute.lexically_normal()));
}

bool SameExistingFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Both paths must exist first, and the error check after equivalent keeps a comparison that
    // failed from counting as a match.
    return Exists(a) && Exists(b) &&
           fs::equivalent(platform::NativePath(a), platform::NativePath(b), error) && !error;
}

bool SameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    // The textual comparison is tried first; only when the spellings differ is the file system
    // consulted, which catches links and other spellings of one file.
    return CleanAbsolute(a) == CleanAbsolute(b) || SameExistingFile(a, b);
}

std::string ChooserStartFolder(std::initializer_list<std::string> files) {
    for (const std::string& file : files) {
        if (file.empty())
            continue;
        // The parent of the cleaned absolute path, so a relative name resolves against the current
        // folder.
        const std::string folder =
            platform::CorePath(platform::NativePath(CleanAbsolute(file)).parent_path());
        if (IsFolder(folder))
            return folder;
    }
    return HomeFolder();
}

} // namespace orlamo::files

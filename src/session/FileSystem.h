#pragma once
// The few questions the session asks the file system, and the copy Add Voice makes: paths are the
// core's 8-bit strings.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace orlamo::files {

bool Exists(const std::string& path); // a file or a folder
bool IsFile(const std::string& path); // a plain file (a folder does not count)
bool IsFolder(const std::string& path);
// The sub-folder `name` of `folder`, spelt as the folder lists it: where the file system is blind
// to letter case, "wave" finds "Wave", and paths made from it then spell the folder as the system
// does, so that two spellings of one folder never pass for two folders. None when there is none.
std::optional<std::string> SubFolderAsListed(const std::string& folder, const std::string& name);
// Makes a folder and any missing parents; true when it exists afterwards.
bool MakeFolder(const std::string& path);
// Removes the folder when it is empty: a folder made for work that ended with nothing in it.
void RemoveFolderIfEmpty(const std::string& path);

// The part after the last separator.
std::string FileNamePart(const std::string& path);
// `name` inside `folder`.
std::string JoinPath(const std::string& folder, const std::string& name);
// The absolute path without ".", ".." and doubled or closing separators.
std::string CleanAbsolute(const std::string& path);
// Whether both name one existing file (links followed).
bool SameExistingFile(const std::string& a, const std::string& b);
// Whether two paths name the same file: spelled alike once made absolute, or the same file.
bool SameFile(const std::string& a, const std::string& b);

// What shows that a file was rewritten by someone else: its size and its modification time.
struct FileStamp {
    std::uintmax_t Size = 0;
    std::int64_t ModifiedTicks = 0; // the file clock's ticks, as fine as the file system keeps
    bool operator==(const FileStamp&) const = default;
};
// The stamp of an existing plain file (links followed); nullopt for anything else.
std::optional<FileStamp> StampOf(const std::string& path);

// Where a file chooser starts: the folder of the first non-empty file whose folder still exists,
// else the home folder.
std::string ChooserStartFolder(std::initializer_list<std::string> files);

} // namespace orlamo::files

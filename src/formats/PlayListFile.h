#pragma once
// The playlist file (.pla): one section, four entries per slot, slot 1 first.

#include "formats/ArchiveFile.h"
#include "formats/LongWork.h"
#include "model/PlayList.h"

#include <optional>
#include <string>
#include <vector>

namespace orlamo {

struct PlayListReadResult {
    bool FileFound = false; // something is at the path (a missing file reads as no slots at all)
    // It is there but cannot be read (a folder, a pipe, no permission, too large), or it holds
    // text that is no playlist.
    bool ReadFailed = false;
    std::string
        Message; // when ReadFailed: "Unable to read <path>", "<path> is not a playlist file"

    // The reads were cancelled through the LongWork: nothing read is to be used.
    bool Cancelled = false;

    PlayList List;                         // always 245 slots, named after the file
    std::optional<LastWave> LastInspected; // results of the last slot whose wave was accepted
    // Lines not read: before the first section, groups after slot 245, an incomplete last group.
    std::vector<std::string> Warnings;
};

// Reads the first section's entries four by four into slots 1, 2, ... by their position. Fewer
// groups are completed with empty slots. A relative or empty "Filepath" is taken from the
// playlist's own folder. An occupied slot whose wave is missing or refused gets size 0, no time
// and code 0. An empty file, or one of blank lines and section headers alone, gives 245 empty
// slots; a file holding text of which no line is a playlist entry is refused, so that nothing
// reads it as an empty playlist and saves that over it.
// The wave headers are read as `work` (when given) reports and allows.
PlayListReadResult ReadPlayListFile(const std::string& path, LongWork* work = nullptr);
// The playlist's name taken from a path: the file name up to its first ".".
std::string PlayListNameFromPath(const std::string& path);
// The file text WritePlayListFile writes (stream form, for tests).
std::string PlayListText(const std::string& name, const std::vector<WAVE_DPTR>& slots);
// Why the playlist cannot be written, or "" when it can: a name or text holding a line break.
std::string PlayListStoreProblem(const std::string& name, const std::vector<WAVE_DPTR>& slots);
// Writes the whole file through a temporary file; the previous file stays intact on failure.
FileWriteResult WritePlayListFile(const std::string& path, const std::string& name,
                                  const std::vector<WAVE_DPTR>& slots);

} // namespace orlamo

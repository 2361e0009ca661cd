/*
 * Opens the playlist and archive arguments of commands. Every warning and failure is printed to
 * err with the orlamo-cli prefix, and failure returns nothing, so callers only map an empty result
 * to exit status 1.
 */
#include "cli/FileArguments.h"

#include "formats/Paths.h"
#include "formats/PlayListFile.h"
#include "model/Messages.h"

#include <ostream>

namespace orlamo::cli {

std::optional<PlayList> ReadPlayListArgument(const std::string& path, std::ostream& err) {
    // The extension is checked first, so a file of the wrong type is never read.
    if (ExtensionPart(path) != ".pla") {
        err << "orlamo-cli: " << path << ": " << ResString(MessageId::FileTypeError)
            << " (a playlist file ends in .pla)\n";
        return std::nullopt;
    }
    PlayListReadResult read = ReadPlayListFile(path);
    if (!read.FileFound) {
        err << "orlamo-cli: " << path << ": " << ResString(MessageId::NotFoundFile) << "\n";
        return std::nullopt;
    }
    if (read.ReadFailed) {
        err << "orlamo-cli: " << read.Message << "\n";
        return std::nullopt;
    }
    // Warnings reach err only once the playlist was read.
    for (const std::string& warning : read.Warnings)
        err << "orlamo-cli: " << path << ": " << warning << "\n";
    return std::move(read.List);
}

std::optional<Library> LoadArchiveArgument(const std::string& path, std::ostream& err) {
    ArchiveLoadResult loaded = LoadArchive(path);
    // Archive warnings are printed before the status is looked at, so they show even when loading
    // fails.
    for (const std::string& warning : loaded.Warnings)
        err << "orlamo-cli: " << path << ": " << warning << "\n";
    if (loaded.Result == ArchiveLoadResult::Status::ReadFailed) {
        // The message names the file itself.
        err << "orlamo-cli: " << loaded.Message << "\n";
        return std::nullopt;
    }
    if (!loaded.Loaded()) {
        // A non-zero MessageId is preferred to the free text; when both give nothing, the line
        // says "nothing to read".
        const std::string text =
            loaded.MessageId != 0 ? ResString(loaded.MessageId) : loaded.Message;
        err << "orlamo-cli: " << path << ": " << (text.empty() ? "nothing to read" : text);
        if (loaded.Result == ArchiveLoadResult::Status::WrongType)
            err << " (an archive file ends in .arh)";
        err << "\n";
        return std::nullopt;
    }
    return std::move(loaded.Archive);
}

} // namespace orlamo::cli

// The archive reader over any file, and `orlamo-cli list` and `check` over the same file. A file
// the reader refuses is refused by the commands too; a library read from it that can be written
// again must read back the same: the text written a second time is the text written the first
// time. A byte-order mark in front changes nothing the reader takes from the file.

#include "checks/FuzzChecks.h"
#include "cli/Cli.h"
#include "formats/ArchiveFile.h"

#include <sstream>

namespace orlamo::fuzz {

namespace {

const std::string ByteOrderMark = "\xEF\xBB\xBF";

// What the reader made of a file, as text: the refusal, or the library as it would be written.
std::string Outcome(const ArchiveLoadResult& loaded) {
    return loaded.Loaded() ? ArchiveText(loaded.Archive) : "refused";
}

bool StableLibrary(const Library& library) {
    if (!TextReadsBack(library.ArchiveName()))
        return false;
    for (const auto& bin : library.AllBins())
        for (const auto& voice : bin.Voices)
            if (!ReadsBackTheSame(voice))
                return false;
    return true;
}

} // namespace

void CheckArchiveInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = WriteScratchFile("input.arh", data, size);
    const ArchiveLoadResult first = LoadArchive(path);
    Require(first.Loaded() || first.Message == path + " is not an archive file",
            "an existing .arh file loads or is refused as no archive");
    Require(first.Loaded() == first.Archive.HasArchive(),
            "a loaded library has an archive node, a refused one none");

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Under the same name, for a file naming no archive is named after itself.
    if (!bytes.starts_with(ByteOrderMark)) {
        ReplaceFile(path, ByteOrderMark + bytes);
        Require(Outcome(LoadArchive(path)) == Outcome(first),
                "a byte-order mark in front changes nothing");
        ReplaceFile(path, bytes);
    }

    std::ostringstream out, err;
    const int listed = cli::Run({"list", "--json", path}, out, err);
    if (!first.Loaded()) {
        Require(listed == cli::ExitRefused, "list refuses a file the reader refuses");
        const std::string list = (ScratchFolder() / "for-archive.pla").string();
        ReplaceFile(list, "");
        Require(cli::Run({"check", list, path}, out, err) == cli::ExitRefused,
                "check refuses a file the reader refuses");
        return;
    }
    Require(listed == cli::ExitOk || listed == cli::ExitRefused, "list ends with a plain status");

    if (!ArchiveStoreProblem(first.Archive).empty() || !StableLibrary(first.Archive))
        return;
    const std::string text = ArchiveText(first.Archive);
    const std::string folder = FreshScratchSubfolder("again");
    const std::string again = folder + "/input.arh";
    WriteScratchFile("again/input.arh", reinterpret_cast<const std::uint8_t*>(text.data()),
                     text.size());
    const ArchiveLoadResult second = LoadArchive(again);
    Require(second.Loaded(), "a written archive loads");
    Require(second.Warnings.empty(), "a written archive reads without warnings");
    Require(ArchiveText(second.Archive) == text, "a written archive reads back the same");
}

} // namespace orlamo::fuzz

// orlamo-cli place: puts voices of an archive into consecutive slots of a playlist, as the
// editor's Add To PlayList does from one slot on, making the playlist when it does not exist.
// The playlist is written whole or not at all; any problem refuses the whole command.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OwnInputs.h"
#include "formats/ArchiveFile.h"
#include "formats/PlayListFile.h"
#include "model/PlayListEdits.h"
#include "platform/Platform.h"
#include "session/FileSystem.h"

#include <ostream>

namespace orlamo::cli {

namespace {

// Printed to out for --help, and to err together with the problem for each usage error.
constexpr std::string_view PlaceUsage =
    "Usage: orlamo-cli place PLAYLIST.pla --archive ARCHIVE.arh --slot N [--name NAME] VOICE...\n"
    "\n"
    "Places voices of the archive, named by their file names, into consecutive slots of the\n"
    "playlist from slot N on, in the order given, as the editor's Add To PlayList does: each\n"
    "replaces what its slot held. A file name held by several bins is taken from the first of\n"
    "them; BIN/FILE names the bin. The playlist is made when the file does not exist, named\n"
    "NAME (by default after its file).\n"
    "\n"
    "  --archive ARCHIVE.arh  the archive that holds the voices (only read)\n"
    "  --slot N               the first slot, 1 to 240\n"
    "  --name NAME            the name of a playlist made afresh\n"
    "\n"
    "Nothing is written unless every voice can be placed: a voice missing from the archive, a\n"
    "wave that is missing or refused, or a run past slot 245 refuses the command and the\n"
    "playlist stays exactly as it was.\n"
    "\n"
    "Exit status: 0 placed, 1 refused or failed (nothing written), 2 usage error.\n";

// A voice's place in the archive, as a bin number and an index into that bin's Voices; -1 in both
// means no voice was found.
struct FoundVoice {
    int Bin = -1;
    int Index = -1;
};

// The voice `name` stands for: "FILE" in the first bin holding it, or "BIN/FILE".
FoundVoice FindVoice(const Library& library, const std::string& name) {
    // Only the first slash splits the name, so "A/B/C" looks for file "B/C" in bin "A". With no
    // slash the bin check below is skipped and every bin is searched in order.
    const std::size_t slash = name.find('/');
    const std::string binName = slash == std::string::npos ? std::string() : name.substr(0, slash);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    for (int bin = 0; bin < library.BinCount(); ++bin) {
        if (slash != std::string::npos && library.BinAt(bin).Name != binName)
            continue;
        const std::vector<WAVE_DPTR>& voices = library.BinAt(bin).Voices;
        for (std::size_t index = 0; index < voices.size(); ++index)
            if (voices[index].FileName == file)
                return {bin, static_cast<int>(index)};
    }
    // The default FoundVoice has Bin -1, which is how PlaceCommand tells that a name is missing.
    return {};
}

} // namespace

int PlaceCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // There are no flags; --archive, --slot and --name each take a value.
    const CommandLine line = ParseCommandLine(args, {}, {"--archive", "--slot", "--name"});
    if (line.Help) {
        out << PlaceUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, PlaceUsage, line.Problem);
    // The first positional argument is the playlist and each one after it names a voice, so fewer
    // than two cannot place anything.
    if (line.Positional.size() < 2)
        return UsageError(err, PlaceUsage, "place takes a playlist and at least one voice");
    const std::string archivePath = line.Value("--archive");
    if (archivePath.empty())
        return UsageError(err, PlaceUsage, "place needs the archive: --archive ARCHIVE.arh");
    const std::string slotText = line.Value("--slot");
    // The length and digit checks run before std::stoi, so stoi never sees text it would throw on.
    // At most three digits are allowed, so "007" reads as 7, while "1000" is refused on length
    // alone.
    if (slotText.empty() || slotText.size() > 3 ||
        slotText.find_first_not_of("0123456789") != std::string::npos || std::stoi(slotText) < 1 ||
        std::stoi(slotText) > 240)
        return UsageError(err, PlaceUsage, "--slot takes a slot number from 1 to 240");
    const int first = std::stoi(slotText);
    const std::string& playListPath = line.Positional.front();
    const std::vector<std::string> names(line.Positional.begin() + 1, line.Positional.end());
    // The archive is only read, and this keeps the playlist write from landing on it under any
    // name for the same file.
    if (RefuseOwnInput(playListPath, {archivePath}, err))
        return ExitRefused;

    const ArchiveLoadResult archive = LoadArchive(archivePath);
    if (!archive.Loaded()) {
        err << "orlamo-cli: " << (archive.Message.empty() ? archivePath : archive.Message) << "\n";
        return ExitRefused;
    }
    PlayList list;
    // Whether the file exists decides between making a new playlist and editing the one on disk.
    // --name is accepted only in the first case.
    const bool made = !files::Exists(playListPath);
    if (made) {
        list.Name = line.Values.count("--name") != 0 ? line.Value("--name")
                                                     : PlayListNameFromPath(playListPath);
    } else {
        if (line.Values.count("--name") != 0) {
            err << "orlamo-cli: --name names a playlist made afresh; " << playListPath
                << " exists\n";
            return ExitRefused;
        }
        PlayListReadResult read = ReadPlayListFile(playListPath);
        if (read.ReadFailed) {
            err << "orlamo-cli: " << read.Message << "\n";
            return ExitRefused;
        }
        list = std::move(read.List);
    }

    // Problems are gathered instead of returned at the first one, so a single refusal reports the
    // run length and every bad voice together.
    std::vector<std::string> problems;
    if (!RunFits(first, names.size()))
        problems.push_back(std::to_string(names.size()) + " voices from slot " +
                           std::to_string(first) + " would pass slot " +
                           std::to_string(PlayListSlots));
    std::vector<FoundVoice> found;
    for (const std::string& name : names) {
        const FoundVoice voice = FindVoice(archive.Archive, name);
        if (voice.Bin < 0) {
            problems.push_back(name + ": no voice of this file name in " + archivePath);
            continue;
        }
        // at() cannot fail here, because the index came from FindVoice on this same archive.
        const WAVE_DPTR& record =
            archive.Archive.BinAt(voice.Bin).Voices.at(static_cast<std::size_t>(voice.Index));
        // Each wave is inspected from its full path before anything is placed, so one missing or
        // refused wave refuses the whole command.
        const WaveInspection inspection = InspectWaveFile(record.FullPath);
        if (!inspection.Accepted()) {
            problems.push_back(name + ": " + platform::ShownPath(record.FullPath) + ": " +
                               inspection.Message);
            continue;
        }
        found.push_back(voice);
    }
    // The in-memory list changes only once every check has passed, and the file is written only
    // after that.
    if (problems.empty()) {
        // Slots follow the order the names were given: from slot 10, three voices go to 10, 11 and
        // 12.
        int slot = first;
        for (const FoundVoice& voice : found)
            PlaceVoice(
                list, slot++,
                archive.Archive.BinAt(voice.Bin).Voices.at(static_cast<std::size_t>(voice.Index)),
                voice.Bin, voice.Index);
        // PlayListStoreProblem checks the name and all slots first. The file is written only when
        // it finds nothing wrong, and a failed write joins the problems.
        if (std::string problem = PlayListStoreProblem(list.Name, list.AllSlots());
            !problem.empty())
            problems.push_back(problem);
        else if (const FileWriteResult written =
                     WritePlayListFile(playListPath, list.Name, list.AllSlots());
                 !written.Ok)
            problems.push_back(written.Message);
    }
    // Each problem gets its own line, followed by one closing line that says the playlist was left
    // alone.
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            err << "orlamo-cli: " << problem << "\n";
        err << "orlamo-cli: nothing was placed; " << playListPath << " is as it was\n";
        return ExitRefused;
    }
    // The last slot is first plus count minus one: from slot 10, three voices report "slots 10 to
    // 12".
    out << "Placed " << found.size() << (found.size() == 1 ? " voice" : " voices") << " into slots "
        << first << " to " << first + static_cast<int>(found.size()) - 1 << " of "
        << (made ? "the new playlist " : "playlist ") << list.Name << " (" << playListPath << ")\n";
    return ExitOk;
}

} // namespace orlamo::cli

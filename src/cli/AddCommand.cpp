// orlamo-cli add: puts wave files (or the .wav files of folders) into a bin of an archive, as the
// editor's Add Voices does: every file checked, copied into the wave folder, named after its file.
// All or nothing: one refused file refuses the whole command, and the copies and the archive are
// put in place together or not at all.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Json.h"
#include "formats/ArchiveFile.h"
#include "formats/AtomicCopy.h"
#include "formats/AtomicFileSet.h"
#include "session/FileSystem.h"
#include "session/VoiceImport.h"

#include <ostream>

namespace orlamo::cli {

namespace {

constexpr std::string_view AddUsage =
    "Usage: orlamo-cli add ARCHIVE.arh --bin NAME --wave-folder DIR [--json] FILE|FOLDER...\n"
    "\n"
    "Adds wave files to a bin of the archive, making the bin when the archive has none of that\n"
    "name. A folder stands for its own .wav files, sorted by name. Each file is checked as the\n"
    "editor's Add Voice checks it (a file name the bin holds already, a format the module does\n"
    "not take) and copied into the wave folder; the voice is named after the file, without its\n"
    "extension. A file of the same name and the same bytes in the wave folder is used as it is.\n"
    "\n"
    "  --bin NAME         the bin that takes the voices\n"
    "  --wave-folder DIR  where the copies go (made when missing)\n"
    "  --json             print the summary as one JSON object\n"
    "\n"
    "Nothing is written unless every file can be added: the copies and the archive are put in\n"
    "place together, or the archive and the wave folder stay exactly as they were.\n"
    "\n"
    "Exit status: 0 added, 1 refused or failed (nothing written), 2 usage error.\n";

} // namespace

int AddCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // "--json" is the only flag. "--bin" and "--wave-folder" each take a value.
    const CommandLine line = ParseCommandLine(args, {"--json"}, {"--bin", "--wave-folder"});
    if (line.Help) {
        out << AddUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, AddUsage, line.Problem);
    // The first positional argument is the archive, and every later one is a wave file or folder,
    // so at least two are needed.
    if (line.Positional.size() < 2)
        return UsageError(err, AddUsage, "add takes an archive and at least one wave file");
    // --bin is checked for presence, not emptiness, so an empty name gets past here and meets the
    // bin-name check below when no bin has that name.
    if (line.Values.count("--bin") == 0)
        return UsageError(err, AddUsage, "add needs the bin: --bin NAME");
    const std::string waveFolderOption = line.Value("--wave-folder");
    if (waveFolderOption.empty())
        return UsageError(err, AddUsage, "add needs the wave folder: --wave-folder DIR");
    const std::string binName = line.Value("--bin");
    const std::string& archivePath = line.Positional.front();
    // The wave folder is made clean and absolute before it reaches the import plan, so the copy
    // destinations and messages use the absolute path.
    const std::string waveFolder = files::CleanAbsolute(waveFolderOption);
    const bool json = line.Has("--json");

    ArchiveLoadResult archive = LoadArchive(archivePath);
    if (!archive.Loaded()) {
        // When loading fails without a message, the archive path alone is printed.
        err << "orlamo-cli: " << (archive.Message.empty() ? archivePath : archive.Message) << "\n";
        return ExitRefused;
    }
    Library& library = archive.Archive;
    int bin = -1;
    // The loop does not stop at a match, so if several bins share the name, the last one is used.
    for (int position = 0; position < library.BinCount(); ++position)
        if (library.BinAt(position).Name == binName)
            bin = position;
    // A missing bin is appended in memory, which is why its index is BinCount() - 1. The archive
    // file is only touched at commit.
    const bool binMade = bin < 0;
    if (binMade) {
        if (const std::optional<BinNameProblem> problem = library.CheckBinName(binName)) {
            err << "orlamo-cli: the bin name \"" << binName << "\" "
                << (*problem == BinNameProblem::Taken
                        ? "differs from another bin's name only in letter case"
                        : "cannot be kept in an archive file")
                << "\n";
            return ExitRefused;
        }
        library.AddBin(binName);
        bin = library.BinCount() - 1;
    }

    // Folders are replaced by their .wav files here, so a folder without any .wav files adds
    // nothing to sources.
    const std::vector<std::string> sources =
        ExpandWaveSources({line.Positional.begin() + 1, line.Positional.end()});
    // The bin's existing file names are passed to the planner so it can report files the bin
    // already holds as duplicates.
    std::vector<std::string> binNames;
    for (const WAVE_DPTR& voice : library.BinAt(bin).Voices)
        binNames.push_back(voice.FileName);
    const std::vector<ImportItem> plan = PlanVoiceImport(sources, binNames, waveFolder, {});

    std::vector<std::string> problems;
    // Duplicates and refused files become problems. A planned copy that would overwrite a
    // different file of the same name in the wave folder is refused as well, rather than replacing
    // that file.
    for (const ImportItem& item : plan) {
        if (item.Fate == ImportFate::Duplicate || item.Fate == ImportFate::Refused)
            problems.push_back(item.Source + ": " + item.Reason);
        else if (item.ReplacesOther)
            problems.push_back(item.Source +
                               ": a different file of this name is in the wave "
                               "folder (" +
                               item.Destination + ")");
    }
    // A command whose files and folders yield no .wav file is refused, not reported as adding zero
    // voices.
    if (sources.empty())
        problems.push_back("no .wav files to add");
    // The wave folder is made only when no problem has been found so far, before anything is
    // staged.
    if (problems.empty() && !files::IsFolder(waveFolder) && !files::MakeFolder(waveFolder))
        problems.push_back("Unable to make the wave folder " + waveFolder);

    std::vector<std::string> addedJson;
    if (problems.empty()) {
        AtomicFileSet set;
        // The staged copies and the archive are flushed together when committed.
        set.SetFlushTogether(true);
        for (const ImportItem& item : plan) {
            // Every planned item becomes a voice in the in-memory bin. Only Copy items stage a
            // file, because InPlace items already use the file in the wave folder.
            library.BinAt(bin).Voices.push_back(PlannedVoice(item, item.Inspection));
            if (item.Fate == ImportFate::Copy && !StageFileCopy(set, item.Source, item.Destination))
                problems.push_back("Unable to write to " + item.Destination);
        }
        // The store check runs after the voices are added, so it judges the archive as it would be
        // written.
        const std::string storeProblem = ArchiveStoreProblem(library);
        if (!storeProblem.empty())
            problems.push_back(storeProblem);
        const std::string text = ArchiveText(library);
        // The archive text is staged only when no copy has failed, and it is the last file in the
        // set.
        if (problems.empty() &&
            !set.Stage(archivePath, [&](AtomicFile& file) { return file.Write(text); }))
            problems.push_back("Unable to write to " + archivePath);
        // Commit puts all staged files in place, and returns an empty string on success or the
        // failure text.
        if (problems.empty())
            if (std::string failure = set.Commit(); !failure.empty())
                problems.push_back(failure);
    }

    // The JSON summary is printed even when the command is refused. Then "ok" is false, "added" is
    // empty and "problems" lists every reason.
    if (json) {
        JsonObject summary;
        summary.AddPath("archive", archivePath).Add("bin", binName).Add("bin_made", binMade);
        summary.Add("ok", problems.empty());
        JsonArray added;
        if (problems.empty())
            for (const ImportItem& item : plan)
                added.AddRaw(JsonObject()
                                 .Add("file", item.FileName)
                                 .Add("name", VoiceNameOfFile(item.FileName))
                                 .AddPath("path", item.Destination)
                                 .Add("copied", item.Fate == ImportFate::Copy)
                                 .Add("size", item.Inspection.DataSize)
                                 .Add("time", item.Inspection.PlayTime)
                                 .Text());
        JsonArray refused;
        for (const std::string& problem : problems)
            refused.Add(problem);
        summary.AddRaw("added", added.Text()).AddRaw("problems", refused.Text());
        out << summary.Text() << "\n";
    }
    // Each problem also goes to err, and the exit status is 1 whether or not JSON was printed.
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            err << "orlamo-cli: " << problem << "\n";
        err << "orlamo-cli: nothing was added; " << archivePath << " and " << waveFolder
            << " are as they were\n";
        return ExitRefused;
    }
    if (!json) {
        // "voice" and "voices" follow the plan's count, so adding one file prints "Added 1 voice".
        out << "Added " << plan.size() << (plan.size() == 1 ? " voice" : " voices") << " to bin "
            << binName << (binMade ? " (new)" : "") << " of " << archivePath << "\n";
        for (const ImportItem& item : plan)
            out << "  " << item.FileName << "  " << item.Inspection.DataSize << " bytes  "
                << item.Inspection.PlayTime << " s"
                << (item.Fate == ImportFate::InPlace ? "  (in the wave folder already)" : "")
                << "\n";
    }
    return ExitOk;
}

} // namespace orlamo::cli

// orlamo-cli build: makes or updates a bin of an archive and a playlist from a prompt manifest,
// speaking a placeholder for every prompt not recorded yet, and compiles the work file if asked.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/OwnInputs.h"
#include "cli/SpeechOptions.h"
#include "model/TextCodec.h"
#include "session/PromptListBuild.h"
#include "speech/SpokenPlaceholder.h"

#include <iomanip>
#include <ostream>

namespace orlamo::cli {

namespace {

// The usage text is built as a std::string because it has the shared SpeechOptionsHelp text joined
// into it.
const std::string BuildUsage =
    std::string(
        "Usage: orlamo-cli build MANIFEST.csv --archive OUT.arh --bin NAME --playlist OUT.pla\n"
        "                        [--wave-folder DIR] [--compile OUT.wrk] [--allow-missing]\n"
        "                        [--allow-large] [--no-placeholders] [--voice V] [--rate R]\n"
        "                        [--bits 8|16]\n"
        "\n"
        "Builds the bin NAME of the archive and the playlist from a prompt manifest: a CSV file\n"
        "whose first line names its columns, in any order: slot (1 to 245), name, and file or\n"
        "text or both; description is optional. UTF-8 (with or without a byte-order mark) or\n"
        "Windows-1252. Example:\n"
        "\n"
        "  slot,file,name,description,text\n"
        "  1,wave/welcome.wav,Welcome,Entrance,Welcome to the station\n"
        "  2,,Mind the step,,Please mind the step\n"
        "\n"
        "A row with a file (relative to the manifest's folder) gets that wave, checked and\n"
        "copied into the wave folder as Add Voice does. A row with text alone gets a placeholder\n"
        "spoken by espeak-ng and marked as one, until a recording comes. The archive and the\n"
        "wave folder are made when missing; the archive keeps every voice the manifest does not\n"
        "name; a voice is known by its name in the bin, so a row that gains a file replaces its\n"
        "placeholder in place. The playlist holds exactly the manifest's slots. A row whose wave\n"
        "is missing or refused is listed and nothing is written; with --allow-missing, such a\n"
        "row keeps the voice's recording, else gets a placeholder of its text, else leaves its\n"
        "slot empty. All files are written together or none; a file that would not change is\n"
        "not written.\n"
        "\n"
        "  --archive OUT.arh   the archive to make or update\n"
        "  --bin NAME          the bin the prompts go into (made when missing)\n"
        "  --playlist OUT.pla  the playlist to write\n"
        "  --wave-folder DIR   where the waves are copied (the folder \"wave\" beside the\n"
        "                      archive)\n"
        "  --compile OUT.wrk   compile the playlist into this work file as well\n"
        "  --allow-missing     build what can be built when rows are missing or refused\n"
        "  --allow-large       compile even when the sound data exceeds 1000000 bytes\n"
        "  --no-placeholders   refuse to build while a slot would hold a placeholder (for\n"
        "                      release builds)\n") +
    SpeechOptionsHelp +
    "\n"
    "Exit status: 0 built, 1 refused or failed (nothing written), 2 usage error.\n";

std::string Shown(const std::string& bytes) {
    return text::Readable(bytes);
}

// When troubleOnly is set, only Missing and Refused rows are printed, as on a refused build.
// Otherwise every row is printed.
void PrintRows(std::ostream& stream, const std::vector<RowReport>& rows, bool troubleOnly) {
    for (const RowReport& row : rows) {
        const bool trouble = row.Result == RowResult::Missing || row.Result == RowResult::Refused;
        if (troubleOnly && !trouble)
            continue;
        // The slot number is padded to 3 characters and the result name left-justified in 17.
        // std::right is restored before the quoted name so the next row's setw(3) pads on the left
        // again.
        stream << "  slot " << std::setw(3) << row.Slot << "  " << std::left << std::setw(17)
               << RowResultName(row.Result) << std::right << "\"" << Shown(row.Name) << "\"  "
               << row.Detail << "\n";
    }
}

} // namespace

int BuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The speech options' valued flags are joined by build's own, so one parse covers both.
    std::set<std::string> valued = SpeechValued();
    valued.insert({"--archive", "--bin", "--playlist", "--wave-folder", "--compile"});
    const CommandLine line =
        ParseCommandLine(args, {"--allow-missing", "--allow-large", "--no-placeholders"}, valued);
    if (line.Help) {
        out << BuildUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, BuildUsage, line.Problem);
    // Build takes exactly one positional argument, the manifest.
    if (line.Positional.size() != 1)
        return UsageError(err, BuildUsage, "build takes exactly one manifest file");
    // Value gives an empty string both for an absent option and for an empty value, so both are
    // refused for the three required outputs.
    for (const char* needed : {"--archive", "--bin", "--playlist"})
        if (line.Value(needed).empty())
            return UsageError(err, BuildUsage, std::string("build needs ") + needed);
    // --compile is optional, but given with an empty value it is a usage error rather than a
    // silent "do not compile".
    if (line.Values.count("--compile") != 0 && line.Value("--compile").empty())
        return UsageError(err, BuildUsage, "--compile needs the work file to write");
    SpeechOptions speech;
    // A bad voice, rate or bits value is a usage error, exit status 2.
    if (std::string problem = ReadSpeechOptions(line, speech); !problem.empty())
        return UsageError(err, BuildUsage, problem);

    PromptBuildRequest request;
    request.ManifestPath = line.Positional.front();
    request.ArchivePath = line.Value("--archive");
    request.PlayListPath = line.Value("--playlist");
    // Without --wave-folder this stays empty. The usage text gives the folder "wave" beside the
    // archive as the default.
    request.WaveFolder = line.Value("--wave-folder");
    request.WorkFilePath = line.Value("--compile");
    request.AllowMissing = line.Has("--allow-missing");
    request.AllowLarge = line.Has("--allow-large");
    request.RefusePlaceholders = line.Has("--no-placeholders");
    // The bin name is typed: kept in the archive's 8-bit text as the manifest's names are.
    const std::optional<std::string> bin = text::Utf8ToWindows1252(line.Value("--bin"));
    if (!bin) {
        err << "orlamo-cli: the bin name \"" << line.Value("--bin")
            << "\" holds a character Windows-1252 has no form for\n";
        return ExitRefused;
    }
    request.BinName = *bin;

    // No output may be an input, nor two outputs one file.
    std::vector<std::string> inputs{request.ManifestPath};
    if (RefuseOwnInput(request.ArchivePath, inputs, err))
        return ExitRefused;
    inputs.push_back(request.ArchivePath);
    if (RefuseOwnInput(request.PlayListPath, inputs, err))
        return ExitRefused;
    inputs.push_back(request.PlayListPath);
    if (!request.WorkFilePath.empty() && RefuseOwnInput(request.WorkFilePath, inputs, err))
        return ExitRefused;

    // Every problem in the manifest is printed before the build is refused, not only the first.
    request.Manifest = ReadPromptManifest(request.ManifestPath);
    if (!request.Manifest.Ok()) {
        for (const ManifestProblem& problem : request.Manifest.Problems)
            err << "orlamo-cli: " << ManifestProblemText(request.ManifestPath, problem) << "\n";
        return ExitRefused;
    }
    // Speak captures speech by reference. That is sound here because BuildFromPrompts runs and
    // returns within this function.
    request.Speak = [&speech](const std::string& text) {
        const SpokenWave wave = SpeakPlaceholder(text, speech.Voice, speech.RateIndex);
        return PlaceholderSpeech{wave.Ok, wave.Message, wave.Bytes};
    };

    const PromptBuildResult result = BuildFromPrompts(request);
    if (!result.Ok) {
        // On refusal, only the missing and refused rows are listed, followed by the build's
        // problems.
        PrintRows(err, result.Rows, true);
        for (const std::string& problem : result.Problems)
            err << "orlamo-cli: " << problem << "\n";
        return ExitRefused;
    }

    out << "Built the bin \"" << Shown(request.BinName) << "\" of " << request.ArchivePath
        << " and the playlist " << request.PlayListPath << " from " << request.ManifestPath
        << ":\n";
    PrintRows(out, result.Rows, false);
    // There is one counter per RowResult value, indexed by its integer value.
    int counts[7] = {};
    for (const RowReport& row : result.Rows)
        ++counts[static_cast<int>(row.Result)];
    // For example, 3 Recorded, 1 KeptRecording, 2 Spoken and 0 KeptPlaceholder rows print "4
    // recorded, 2 placeholders (2 spoken now)".
    const int recorded = counts[static_cast<int>(RowResult::Recorded)] +
                         counts[static_cast<int>(RowResult::KeptRecording)];
    const int placeholders = counts[static_cast<int>(RowResult::Spoken)] +
                             counts[static_cast<int>(RowResult::KeptPlaceholder)];
    out << recorded << " recorded, " << placeholders << " placeholders ("
        << counts[static_cast<int>(RowResult::Spoken)] << " spoken now), "
        << counts[static_cast<int>(RowResult::Skipped)] << " skipped; the bin holds "
        << result.BinVoices << " voices\n";
    out << "Waves: " << result.WavesWritten.size() << " written to " << result.WaveFolder << "\n";
    // "unchanged" means the file would have come out byte for byte the same, so it was not
    // written.
    out << "Archive: " << (result.ArchiveChanged ? "written" : "unchanged") << "\n";
    out << "PlayList: " << (result.PlayListChanged ? "written" : "unchanged") << "\n";
    // The compile line is printed only when --compile named a work file.
    if (!request.WorkFilePath.empty())
        out << "Compiled " << request.WorkFilePath << ": " << result.Compile.UsedSlots
            << " used slots, N = " << result.Compile.EntryCount << ", total size "
            << result.Compile.TotalSize << " bytes, file size " << result.Compile.FileSize
            << " bytes\n";
    return ExitOk;
}

} // namespace orlamo::cli

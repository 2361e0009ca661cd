// orlamo-cli check: the completeness report of a playlist, what would stop its compile and what
// deserves a look.

#include "analysis/Completeness.h"
#include "cli/CheckAudio.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FileArguments.h"
#include "cli/Json.h"
#include "platform/Platform.h"

#include <filesystem>
#include <ostream>

namespace orlamo::cli {

namespace {

// CheckUsageText puts this build's sound help between this half and CheckUsageEnd.
constexpr std::string_view CheckUsageStart =
    "Usage: orlamo-cli check [--json] [--no-placeholders] [SOUND OPTIONS] PLAYLIST.pla "
    "[ARCHIVE.arh]\n"
    "\n"
    "Reports what would stop the playlist's compile: a wave file that is missing, refused or\n"
    "too large, or sound data too large together for a work file; and what deserves a look:\n"
    "slots that play the same wave file, empty slots between occupied ones and, with an\n"
    "archive, voices the archive no longer holds.\n"
    "Neither file stores data sizes, so a wave changed since it was placed is seen by the\n"
    "editor only; with an archive, each slot's size is compared with the archive's voice of the\n"
    "same full path, both measured now.\n"
    "\n"
    "A slot whose wave is a spoken placeholder (made by `say` or `build`) is listed as\n"
    "deserving a look; --no-placeholders makes it stop a compile, for release builds.\n"
    "\n"
    "  --no-placeholders           a placeholder stops a compile (exit status 1)\n";
constexpr std::string_view CheckUsageEnd =
    "\n"
    "Exit status: 0 nothing stops a compile, 1 something would (or a file cannot be read),\n"
    "2 usage error.\n";

// Built once on first call; the static keeps the joined text alive for every help and usage-error
// output.
const std::string& CheckUsageText() {
    static const std::string text =
        std::string(CheckUsageStart) + std::string(AudioCheckUsage()) + std::string(CheckUsageEnd);
    return text;
}

// The playlist as the editor would hold it with this archive open: each slot records the size
// of the archive's voice with the same full path.
void TakeSizesFromArchive(PlayList& list, const Library& library) {
    // Empty slots keep their size. For an occupied slot every bin's voices are scanned, skipping
    // voices with an empty PlayTime. When several voices share the path, the last one met sets the
    // size.
    for (WAVE_DPTR& slot : list.AllSlots()) {
        if (IsEmptySlot(slot))
            continue;
        // Both sides are made native and lexically normalised, so a path spelled a/./b.wav matches
        // a/b.wav without touching the disk.
        const std::filesystem::path wanted = platform::NativePath(slot.FullPath).lexically_normal();
        for (const Bin& bin : library.AllBins())
            for (const WAVE_DPTR& voice : bin.Voices)
                if (!voice.PlayTime.empty() &&
                    platform::NativePath(voice.FullPath).lexically_normal() == wanted)
                    slot.DataSize = voice.DataSize;
    }
}

void PrintJson(std::ostream& out, const PlayList& list, const CompletenessReport& report,
               const AudioCheckOptions& audioOptions, const AudioReport& audio) {
    // Completeness findings come first; the sound findings are appended to the same array after
    // them.
    JsonArray findings;
    for (const CompletenessFinding& finding : report.Findings) {
        JsonArray slots;
        for (const int slot : finding.Slots)
            slots.Add(slot);
        JsonObject json;
        json.Add("kind", FindingKindName(finding.Kind))
            .AddRaw("slots", slots.Text())
            .Add("message", finding.Message)
            .Add("stops_compile", finding.StopsCompile);
        // The wave the finding is about (a gap has none, nor does the playlist's total).
        if (finding.Kind != FindingKind::Gap && !finding.Slots.empty())
            json.AddPath("full_path", list.Slot(finding.Slots.front()).FullPath);
        findings.AddRaw(json.Text());
    }
    AddAudioFindingsJson(findings, audio);
    JsonObject document;
    // The top-level stops_compile comes from the completeness report alone, because sound findings
    // are never marked as stopping a compile.
    document.Add("playlist", list.Name)
        .Add("used_slots", list.UsedSlotCount())
        .Add("stops_compile", report.StopsCompile())
        .AddRaw("findings", findings.Text());
    // Without measurement the audio member is left out entirely.
    if (audioOptions.Enabled)
        document.AddRaw("audio", AudioJson(audio, audioOptions.Settings));
    out << document.Text() << "\n";
}

void PrintText(std::ostream& out, const PlayList& list, const CompletenessReport& report,
               const AudioReport& audio) {
    out << "PlayList: " << list.Name << " (" << list.UsedSlotCount() << " used slots)\n";
    // Only completeness findings can stop a compile, so only they are counted here.
    int stopping = 0;
    for (const CompletenessFinding& finding : report.Findings) {
        out << "  " << FindingKindName(finding.Kind) << ": " << finding.Message;
        if (finding.StopsCompile) {
            out << " [stops a compile]";
            ++stopping;
        }
        out << "\n";
    }
    // Sound findings are printed after the completeness ones and join the total. With two
    // completeness findings, one of them stopping, plus one sound finding, this prints "3
    // findings, 1 would stop a compile".
    const std::size_t count = report.Findings.size() + PrintAudioFindings(out, audio);
    if (count == 0)
        out << "Nothing to report\n";
    else
        out << count << (count == 1 ? " finding, " : " findings, ") << stopping
            << " would stop a compile\n";
}

} // namespace

// Help is answered before any parse problem, and every usage check runs before a file is read. The
// archive's sizes are copied into the playlist before CheckPlayList, so its comparisons use the
// archive's voices. The exit status follows the completeness report only; sound findings never
// change it.
int CheckCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The shared flag set is copied so the command's own flags can be added without changing it.
    std::set<std::string> flags = AudioCheckFlags();
    flags.insert("--json");
    flags.insert("--no-placeholders");
    const CommandLine line = ParseCommandLine(args, flags, AudioCheckValued());
    if (line.Help) {
        out << CheckUsageText();
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, CheckUsageText(), line.Problem);
    AudioCheckOptions audioOptions;
    if (std::string problem = ReadAudioCheckOptions(line, audioOptions); !problem.empty())
        return UsageError(err, CheckUsageText(), problem);
    if (line.Positional.empty() || line.Positional.size() > 2)
        return UsageError(err, CheckUsageText(),
                          "check takes one playlist file and, if wanted, one archive file");

    std::optional<PlayList> list = ReadPlayListArgument(line.Positional[0], err);
    if (!list)
        return ExitRefused;
    std::optional<Library> library;
    if (line.Positional.size() == 2) {
        library = LoadArchiveArgument(line.Positional[1], err);
        if (!library)
            return ExitRefused;
        TakeSizesFromArchive(*list, *library);
    }

    const CompletenessReport report =
        CheckPlayList(*list, library ? &*library : nullptr, line.Has("--no-placeholders"));
    const AudioReport audio = ListenToPlayList(*list, audioOptions);
    if (line.Has("--json"))
        PrintJson(out, *list, report, audioOptions, audio);
    else
        PrintText(out, *list, report, audio);
    return report.StopsCompile() ? ExitRefused : ExitOk;
}

} // namespace orlamo::cli

// orlamo-cli list: shows an archive's bins and voices, or a playlist's occupied slots, with each
// voice's wave measured and its status: ok, missing or refused.

#include "analysis/Capacity.h"
#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FileArguments.h"
#include "cli/Json.h"
#include "formats/ArchiveFile.h"
#include "formats/Paths.h"
#include "formats/PlayListFile.h"
#include "formats/WaveBatch.h"
#include "formats/WaveInspector.h"
#include "formats/WholeFile.h"
#include "model/Messages.h"
#include "platform/Platform.h"

#include <iomanip>
#include <ostream>
#include <sstream>

namespace orlamo::cli {

namespace {

constexpr std::string_view ListUsage =
    "Usage: orlamo-cli list [--json] FILE.arh|FILE.pla\n"
    "\n"
    "Lists an archive (its name, bins and voices) or a playlist (its name, used slots, total size\n"
    "and occupied slots). Each voice shows its file name, voice name, description, full path,\n"
    "data size, play time, format code and status: ok, missing or refused.\n"
    "\n"
    "  --json   print one JSON document\n"
    "\n"
    "Exit status: 0 listed, 1 wrong file type, missing or unreadable file, or a file that is not\n"
    "an archive or playlist, 2 usage error.\n";

// The status of one voice as list prints it, in text or JSON.
struct VoiceStatus {
    std::string Name;    // "ok", "missing" or "refused"
    std::string Message; // why a wave is refused
};

// Accepted means ok. A refused wave whose path is not a plain file counts as missing, so only a
// file that exists gets the inspector's reason.
VoiceStatus StatusOf(const WAVE_DPTR& voice, const WaveInspection& inspection) {
    if (inspection.Accepted())
        return {"ok", {}};
    if (!IsPlainFile(voice.FullPath))
        return {"missing", {}};
    return {"refused", inspection.Message};
}

// The status of each voice of the list. A voice the reader just measured is ok as shown; the
// others are inspected again, together, for the reason.
std::vector<VoiceStatus> StatusesOf(const std::vector<WAVE_DPTR>& voices) {
    // Every voice starts as ok, and only voices with an empty PlayTime are inspected again, in a
    // single InspectWaveFiles call where inspections[k] belongs to voices[unmeasured[k]]. With
    // three voices where only the second lacks a play time, paths holds one entry and only
    // statuses[1] can change.
    std::vector<VoiceStatus> statuses(voices.size(), VoiceStatus{"ok", {}});
    std::vector<std::size_t> unmeasured;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < voices.size(); ++i)
        if (voices[i].PlayTime.empty()) {
            unmeasured.push_back(i);
            paths.push_back(voices[i].FullPath);
        }
    const std::vector<WaveInspection> inspections = InspectWaveFiles(paths);
    for (std::size_t k = 0; k < unmeasured.size(); ++k)
        statuses[unmeasured[k]] = StatusOf(voices[unmeasured[k]], inspections[k]);
    return statuses;
}

// This has the same form as inspect's format codes: 3 prints as 0x00000003.
std::string HexCode(std::uint32_t code) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << code;
    return text.str();
}

// The voice's fields as JSON members (without braces).
std::string VoiceJson(const WAVE_DPTR& voice, const VoiceStatus& status) {
    // Strings go through JsonString and numbers are written as they are; the caller adds the
    // braces and, for playlists, the slot number.
    const std::string shownPath = platform::ShownPath(voice.FullPath);
    std::ostringstream text;
    text << "\"file_name\": " << JsonString(voice.FileName)
         << ", \"voice_name\": " << JsonString(voice.VoiceName)
         << ", \"description\": " << JsonString(voice.Descripition)
         << ", \"full_path\": " << JsonString(shownPath);
    // A path that is not valid UTF-8 shows U+FFFD above; its bytes name the file exactly.
    if (!IsValidUtf8(shownPath))
        text << ", \"full_path_bytes\": " << JsonString(HexBytes(shownPath));
    text << ", \"data_size\": " << voice.DataSize
         << ", \"play_time\": " << JsonString(voice.PlayTime)
         << ", \"format_code\": " << voice.FormatCode
         << ", \"status\": " << JsonString(status.Name);
    return text.str();
}

// A voice without a play time prints "-", and a refused one adds its reason in brackets.
void PrintVoiceText(std::ostream& out, const WAVE_DPTR& voice, const VoiceStatus& status) {
    out << voice.FileName << "  \"" << voice.VoiceName << "\"  \"" << voice.Descripition << "\"\n"
        << "        " << platform::ShownPath(voice.FullPath) << "\n"
        << "        " << voice.DataSize << " bytes, "
        << (voice.PlayTime.empty() ? "-" : voice.PlayTime) << " s, format "
        << HexCode(voice.FormatCode) << ", " << status.Name;
    if (!status.Message.empty())
        out << " (" << status.Message << ")";
    out << "\n";
}

int ListArchive(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    // LoadArchiveArgument has already printed why a load failed.
    const std::optional<Library> loaded = LoadArchiveArgument(path, err);
    if (!loaded)
        return ExitRefused;
    const Library& library = *loaded;
    // The JSON is written by hand, with voices nested in bins and a separator before each element
    // after the first.
    if (json) {
        out << "{\"archive\": " << JsonString(library.ArchiveName()) << ", \"bins\": [";
        for (int b = 0; b < library.BinCount(); ++b) {
            const Bin& bin = library.BinAt(b);
            // Statuses are worked out one bin at a time, each bin with its own batch of
            // inspections.
            const std::vector<VoiceStatus> statuses = StatusesOf(bin.Voices);
            out << (b ? ", " : "") << "{\"name\": " << JsonString(bin.Name) << ", \"voices\": [";
            for (std::size_t v = 0; v < bin.Voices.size(); ++v)
                out << (v ? ", " : "") << "{" << VoiceJson(bin.Voices[v], statuses[v]) << "}";
            out << "]}";
        }
        out << "]}\n";
        return ExitOk;
    }
    out << "Archive: " << library.ArchiveName() << " (" << library.BinCount() << " bins, "
        << library.VoiceCount() << " voices)\n";
    for (const Bin& bin : library.AllBins()) {
        out << "Bin: " << bin.Name << " (" << bin.Voices.size() << " voices)\n";
        const std::vector<VoiceStatus> statuses = StatusesOf(bin.Voices);
        for (std::size_t v = 0; v < bin.Voices.size(); ++v) {
            // Voices are numbered from 1 within each bin, right-aligned in three columns.
            out << "  " << std::setw(3) << v + 1 << ". ";
            PrintVoiceText(out, bin.Voices[v], statuses[v]);
        }
    }
    return ExitOk;
}

// The capacity figures as JSON: the used bytes against the module's budget, and the overrun.
std::string CapacityJson(const PlayListCapacity& capacity) {
    JsonObject json;
    json.Add("used", capacity.Used)
        .Add("budget", capacity.Budget)
        .AddRaw("percent", capacity.PercentText)
        .Add("over", capacity.Over);
    // With no overrun rate index, both over_rate_index and over_seconds are null. percent and
    // over_seconds are added raw, so their text goes into the JSON unquoted.
    if (capacity.OverRateIndex >= 0)
        json.Add("over_rate_index", capacity.OverRateIndex)
            .AddRaw("over_seconds", capacity.OverSeconds);
    else
        json.AddRaw("over_rate_index", "null").AddRaw("over_seconds", "null");
    return json.Add("text", capacity.Text).Text();
}

int ListPlayList(const std::string& path, bool json, std::ostream& out, std::ostream& err) {
    const std::optional<PlayList> read = ReadPlayListArgument(path, err);
    if (!read)
        return ExitRefused;
    const PlayList& list = *read;
    // Statuses cover all slots, empty ones included, and slot n uses statuses[n - 1], which reads
    // AllSlots in slot order from slot 1.
    const std::vector<VoiceStatus> statuses = StatusesOf(list.AllSlots());
    if (json) {
        out << "{\"playlist\": " << JsonString(list.Name)
            << ", \"used_slots\": " << list.UsedSlotCount()
            << ", \"total_size\": " << list.TotalSize() << ", \"slots\": [";
        bool first = true;
        // Slots run from 1 to PlayListSlots, and empty ones are left out of both forms; first
        // keeps the JSON commas only between the slots that are printed.
        for (int n = 1; n <= PlayListSlots; ++n) {
            const WAVE_DPTR& slot = list.Slot(n);
            if (IsEmptySlot(slot))
                continue;
            out << (first ? "" : ", ") << "{\"slot\": " << n << ", "
                << VoiceJson(slot, statuses[static_cast<std::size_t>(n - 1)]) << "}";
            first = false;
        }
        // The capacity figures are computed from the same list that was just listed.
        out << "], \"capacity\": " << CapacityJson(CapacityFigures(list)) << "}\n";
        return ExitOk;
    }
    out << "PlayList: " << list.Name << " (" << list.UsedSlotCount() << " used slots, total size "
        << list.TotalSize() << " bytes)\n";
    for (int n = 1; n <= PlayListSlots; ++n) {
        const WAVE_DPTR& slot = list.Slot(n);
        if (IsEmptySlot(slot))
            continue;
        out << "  Slot " << std::setw(3) << n << ": ";
        PrintVoiceText(out, slot, statuses[static_cast<std::size_t>(n - 1)]);
    }
    out << "Capacity: " << CapacityFigures(list).Text << "\n";
    return ExitOk;
}

} // namespace

int ListCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // --json is the only flag, and no option takes a value.
    const CommandLine line = ParseCommandLine(args, {"--json"}, {});
    if (line.Help) {
        out << ListUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, ListUsage, line.Problem);
    if (line.Positional.size() != 1)
        return UsageError(err, ListUsage, "list takes exactly one archive or playlist file");

    const std::string& path = line.Positional.front();
    // The kind of file is chosen by extension alone. Any other extension is refused with exit
    // status 1, not treated as a usage error.
    const std::string extension = ExtensionPart(path);
    if (extension == ".arh")
        return ListArchive(path, line.Has("--json"), out, err);
    if (extension == ".pla")
        return ListPlayList(path, line.Has("--json"), out, err);
    err << "orlamo-cli: " << path << ": " << ResString(MessageId::FileTypeError)
        << " (an archive ends in .arh, a playlist in .pla)\n";
    return ExitRefused;
}

} // namespace orlamo::cli

/*
 * Puts the sound measurement behind check's command line. It names the sound options, reads and
 * range-checks them into AudioCheckOptions, and runs CheckPlayListAudio when measurement is
 * enabled. It then turns the resulting AudioReport into finding lines, JSON findings and the audio
 * JSON member. Check calls these in order: AudioCheckFlags and AudioCheckValued to parse,
 * ReadAudioCheckOptions, ListenToPlayList, then either PrintAudioFindings or AddAudioFindingsJson
 * with AudioJson. The set accessors return function-local statics built on first call, so the
 * references they give stay valid for the rest of the program.
 */
#include "cli/CheckAudio.h"

#include "cli/DecimalOption.h"

#include <ostream>

namespace orlamo::cli {

// --no-audio takes no value; the caller copies this set and adds its own flags before parsing.
const std::set<std::string>& AudioCheckFlags() {
    static const std::set<std::string> flags{"--no-audio"};
    return flags;
}

const std::set<std::string>& AudioCheckValued() {
    // Options that take a value; ReadAudioCheckOptions also uses this set to refuse any of them
    // when --no-audio is given.
    static const std::set<std::string> valued{"--loudness-spread", "--max-silence",
                                              "--silence-threshold"};
    return valued;
}

std::string_view AudioCheckUsage() {
    return "The sound of every slot is measured too, and what deserves a look is reported without\n"
           "stopping a compile: samples clipped at full scale, a loudness far from the playlist's\n"
           "median, long silence before or after the sound, a wave near-silent as a whole.\n"
           "\n"
           "  --json                      print one JSON document, with the measured values\n"
           "  --loudness-spread LU        report a slot this far from the median loudness (3)\n"
           "  --max-silence MS            report leading or trailing silence longer than this "
           "(300)\n"
           "  --silence-threshold DBFS    below this level a sample is silence (-40)\n"
           "  --no-audio                  read headers only; no sound findings\n";
}

std::string ReadAudioCheckOptions(const CommandLine& line, AudioCheckOptions& options) {
    options.Enabled = !line.Has("--no-audio");
    AudioCheckSettings& settings = options.Settings;
    // The list is built before it is looped over, so all three reads run and may write settings
    // before any problem is looked at; the first non-empty problem in this order is returned. For
    // example, --loudness-spread 0.05 falls below the 0.1 lower bound passed here.
    for (const std::string& problem : {
             ReadDecimalOption(line, "--loudness-spread", 0.1, 100, "LU",
                               settings.LoudnessSpreadLu),
             ReadDecimalOption(line, "--max-silence", 0, 3600000, "ms", settings.SilenceLimitMs),
             ReadDecimalOption(line, "--silence-threshold", -120, -1, "dBFS",
                               settings.Analysis.SilenceThresholdDbfs),
         })
        if (!problem.empty())
            return problem;
    // Range problems are reported before this one. With --no-audio, a valued sound option such as
    // --max-silence 500 is a usage problem rather than silently ignored; the size test only skips
    // the loop when no valued option was given.
    if (!options.Enabled && line.Values.size() > 0)
        for (const std::string& option : AudioCheckValued())
            if (line.Values.count(option) != 0)
                return option + " has no use with --no-audio";
    return {};
}

AudioReport ListenToPlayList(const PlayList& list, const AudioCheckOptions& options) {
    // When disabled, a default-constructed AudioReport is returned and nothing is measured.
    return options.Enabled ? CheckPlayListAudio(list, options.Settings) : AudioReport();
}

std::size_t PrintAudioFindings(std::ostream& out, const AudioReport& report) {
    for (const AudioFinding& finding : report.Findings)
        out << "  " << AudioFindingKindName(finding.Kind) << ": " << finding.Message << "\n";
    // The count lets the caller add the sound findings to its own total.
    return report.Findings.size();
}

void AddAudioFindingsJson(JsonArray& findings, const AudioReport& report) {
    // Each sound finding is about one slot, so slots is a one-element array, and stops_compile is
    // always false.
    for (const AudioFinding& finding : report.Findings) {
        JsonObject values;
        for (const AudioValue& value : finding.Values)
            values.AddRaw(value.Name, DecimalText(value.Value));
        findings.AddRaw(JsonObject()
                            .Add("kind", AudioFindingKindName(finding.Kind))
                            .AddRaw("slots", JsonArray().Add(finding.Slot).Text())
                            .Add("message", finding.Message)
                            .Add("stops_compile", false)
                            .AddRaw("values", values.Text())
                            .Text());
    }
}

std::string AudioJson(const AudioReport& report, const AudioCheckSettings& settings) {
    JsonArray slots;
    for (const SlotAudio& slot : report.Slots) {
        const WaveAnalysis& a = slot.Analysis;
        JsonObject object;
        object.Add("slot", slot.Slot);
        // A slot whose wave could not be analysed carries only its slot number and the error
        // message, with no measurements.
        if (!a.Ok) {
            slots.AddRaw(object.Add("error", a.Message).Text());
            continue;
        }
        slots.AddRaw(object.AddRaw("duration_ms", DecimalText(a.DurationMs()))
                         .AddRaw("loudness_lufs", DecimalText(a.LoudnessLufs))
                         .AddRaw("sample_peak_dbfs", DecimalText(a.SamplePeakDbfs()))
                         .AddRaw("rms_dbfs", DecimalText(a.RmsDbfs()))
                         .AddRaw("dc_offset", DecimalText(a.DcOffset))
                         .Add("clipped_samples", a.ClippedSamples)
                         .Add("clipped_runs", a.ClippedRuns)
                         .AddRaw("leading_silence_ms", DecimalText(a.LeadingSilenceMs()))
                         .AddRaw("trailing_silence_ms", DecimalText(a.TrailingSilenceMs()))
                         .Add("near_silent", a.NearSilent)
                         .Text());
    }
    // The thresholds in use are echoed beside the median, so a reader can tell why a slot was or
    // was not reported.
    return JsonObject()
        .AddRaw("loudness_spread_lu", DecimalText(settings.LoudnessSpreadLu))
        .AddRaw("max_silence_ms", DecimalText(settings.SilenceLimitMs))
        .AddRaw("silence_threshold_dbfs", DecimalText(settings.Analysis.SilenceThresholdDbfs))
        .AddRaw("median_loudness_lufs", DecimalText(report.MedianLoudnessLufs))
        .AddRaw("slots", slots.Text())
        .Text();
}

} // namespace orlamo::cli

// orlamo-cli convert: makes a wave the module takes out of one it does not (stereo, another
// sample size or rate, another sound file format): mono, resampled, 16-bit or 8-bit at 8000 Hz;
// on the way, if asked, without DC offset, trimmed of silence and normalised.

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/DecimalOption.h"
#include "convert/WaveConvert.h"
#include "formats/WaveInspector.h"
#include "platform/Platform.h"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace orlamo::cli {

namespace {

constexpr std::string_view ConvertUsage =
    "Usage: orlamo-cli convert IN -o OUT.wav [--rate R] [--bits 8|16] [FIXES] [--force]\n"
    "\n"
    "Converts a sound file into a wave the module takes: the channels mixed down to mono,\n"
    "resampled to the nearest accepted rate at or below the original (8000 Hz for lower rates)\n"
    "and written with 16-bit samples, or 8-bit ones when the original has 8-bit samples and goes\n"
    "to 8000 Hz. IN is only read.\n"
    "\n"
    "  -o OUT.wav    the wave to write\n"
    "  --rate R      the rate to convert to: 8000, 11025, 12000, 16000, 22050, 24000, 32000,\n"
    "                44100 or 48000\n"
    "  --bits 8|16   the sample size; 8 bits only at 8000 Hz\n"
    "  --force       replace OUT.wav when it exists\n"
    "\n"
    "Fixes, each judged on the converted sound:\n"
    "  --remove-dc                 subtract the DC offset (the mean sample)\n"
    "  --normalise peak|loudness   bring the peak to --peak, or the loudness to --loudness\n"
    "                              with the peak kept at or below --peak\n"
    "  --peak DBFS                 the peak (-1); alone it means --normalise peak\n"
    "  --loudness LUFS             the integrated loudness (-16); alone it means\n"
    "                              --normalise loudness\n"
    "  --trim                      cut leading and trailing silence, keeping a margin\n"
    "  --trim-margin MS            the silence kept before and after the sound (50);\n"
    "                              implies --trim\n"
    "  --silence-threshold DBFS    below this level a sample is silence (-40)\n"
    "\n"
    "Exit status: 0 converted, 1 refused or failed (nothing written), 2 usage error.\n";

// Names a channel count for the summary line: 1 gives "mono", 2 gives "stereo" and any other count
// its number, as in "6 channels".
std::string ChannelsText(int channels) {
    if (channels == 1)
        return "mono";
    if (channels == 2)
        return "stereo";
    return std::to_string(channels) + " channels";
}

// Describes the source as ProposedTarget read it, for example "44100 Hz 16-bit stereo". A
// SourceBits of 0 prints as "compressed", giving "48000 Hz compressed stereo".
std::string SourceText(const ConversionTarget& source) {
    return std::to_string(source.SourceRate) + " Hz " +
           (source.SourceBits == 0 ? std::string("compressed")
                                   : std::to_string(source.SourceBits) + "-bit") +
           " " + ChannelsText(source.SourceChannels);
}

// A decimal number made of digits alone, or -1.
long long PlainNumber(const std::string& text) {
    // The nine-digit cap keeps the result below 10^9, so std::stoll cannot throw and the caller
    // can cast it to std::uint32_t. A sign, blank or point gives -1 like any other non-digit, so
    // "+8000" is refused.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoll(text);
}

// Reads the fixes; empty on success, else the usage problem.
std::string ReadFixes(const CommandLine& line, SoundFixes& fixes) {
    fixes.RemoveDcOffset = line.Has("--remove-dc");
    // --trim-margin alone switches trimming on; --trim without a margin keeps the margin
    // SoundFixes starts with.
    fixes.TrimSilence = line.Has("--trim") || line.Values.count("--trim-margin") != 0;
    const bool peak = line.Values.count("--peak") != 0;
    const bool loudness = line.Values.count("--loudness") != 0;
    // An explicit --normalise wins. Without it, --loudness alone or --peak with --loudness chooses
    // loudness, with --peak as the cap, and --peak alone chooses peak. --normalise loudness still
    // allows a --peak cap, while --loudness with --normalise peak is refused.
    if (line.Values.count("--normalise") != 0) {
        const std::string mode = line.Value("--normalise");
        if (mode != "peak" && mode != "loudness")
            return "--normalise takes peak or loudness, not '" + mode + "'";
        fixes.Normalise = mode == "peak" ? Normalisation::Peak : Normalisation::Loudness;
        if (fixes.Normalise == Normalisation::Peak && loudness)
            return "--loudness has no use with --normalise peak";
    } else if (loudness) {
        fixes.Normalise = Normalisation::Loudness;
    } else if (peak) {
        fixes.Normalise = Normalisation::Peak;
    }
    if (!fixes.TrimSilence && line.Values.count("--silence-threshold") != 0)
        return "--silence-threshold has a use only with --trim";
    // The braced list builds all four strings before the loop runs. So every valid option that was
    // given is stored in fixes even when another is out of range, and the first problem in this
    // order (peak, loudness, margin, threshold) is the one reported.
    for (const std::string& problem : {
             ReadDecimalOption(line, "--peak", -60, 0, "dBFS", fixes.TargetPeakDbfs),
             ReadDecimalOption(line, "--loudness", -70, 0, "LUFS", fixes.TargetLoudnessLufs),
             ReadDecimalOption(line, "--trim-margin", 0, 10000, "ms", fixes.TrimMarginMs),
             ReadDecimalOption(line, "--silence-threshold", -120, -1, "dBFS",
                               fixes.SilenceThresholdDbfs),
         })
        if (!problem.empty())
            return problem;
    return {};
}

// What the fixes did, a line each.
void PrintFixes(std::ostream& out, const SoundFixes& fixes, const ConversionResult& result) {
    // RateIndex picks the output rate from WaveRateTable, and frame counts become milliseconds at
    // that rate: 4000 leading frames at 8000 Hz print as 500 ms.
    const double rate = WaveRateTable[static_cast<std::size_t>(result.RateIndex)];
    if (fixes.RemoveDcOffset)
        out << "  removed a DC offset of " << DecimalText(result.RemovedDcOffset) << "\n";
    // Nothing is printed when trimming was asked for but found no silence at either end.
    if (fixes.TrimSilence && (result.TrimmedLeadingFrames > 0 || result.TrimmedTrailingFrames > 0))
        out << "  trimmed "
            << DecimalText(
                   std::round(static_cast<double>(result.TrimmedLeadingFrames) * 1000 / rate))
            << " ms of silence before the sound and "
            << DecimalText(
                   std::round(static_cast<double>(result.TrimmedTrailingFrames) * 1000 / rate))
            << " ms after it, keeping " << DecimalText(fixes.TrimMarginMs) << " ms\n";
    if (result.Normalised) {
        out << "  normalised to ";
        // In loudness mode GainLimitedByPeak means the loudness target would have pushed the peak
        // above --peak, so the peak target is reported instead.
        if (fixes.Normalise == Normalisation::Peak)
            out << DecimalText(fixes.TargetPeakDbfs) << " dBFS peak";
        else if (result.GainLimitedByPeak)
            out << "a peak of " << DecimalText(fixes.TargetPeakDbfs) << " dBFS (the loudness of "
                << DecimalText(fixes.TargetLoudnessLufs) << " LUFS would pass it)";
        else
            out << DecimalText(fixes.TargetLoudnessLufs) << " LUFS";
        // The gain is rounded to two decimals before DecimalText: 3.14159 dB becomes 314.159,
        // rounds to 314 and prints as 3.14.
        out << ", a gain of " << DecimalText(std::round(result.GainDb * 100) / 100) << " dB\n";
    }
    for (const std::string& note : result.Notes)
        out << "  " << note << "\n";
}

} // namespace

int ConvertCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Three flags take no value and the others take one; ParseCommandLine reports anything else
    // through Problem.
    const CommandLine line =
        ParseCommandLine(args, {"--force", "--remove-dc", "--trim"},
                         {"-o", "--rate", "--bits", "--normalise", "--peak", "--loudness",
                          "--trim-margin", "--silence-threshold"});
    // Help is answered before any other check, so --help works even alongside arguments that would
    // fail.
    if (line.Help) {
        out << ConvertUsage;
        return ExitOk;
    }
    if (!line.Problem.empty())
        return UsageError(err, ConvertUsage, line.Problem);
    if (line.Positional.size() != 1)
        return UsageError(err, ConvertUsage, "convert takes exactly one sound file");
    const std::string output = line.Value("-o");
    if (output.empty())
        return UsageError(err, ConvertUsage, "convert needs the wave to write: -o OUT.wav");

    // -1 stands for no --rate. An explicit rate is checked against the 16-bit formats, which cover
    // every accepted rate, so the 8-bit limit is left to the --bits checks below.
    long long rate = -1;
    if (line.Values.count("--rate")) {
        rate = PlainNumber(line.Value("--rate"));
        if (rate < 0 || RateIndexFor(static_cast<std::uint32_t>(rate), 16) < 0)
            return UsageError(err, ConvertUsage,
                              "--rate takes one of 8000, 11025, 12000, 16000, 22050, 24000, "
                              "32000, 44100 and 48000, not '" +
                                  line.Value("--rate") + "'");
    }
    int bits = 0;
    if (line.Values.count("--bits")) {
        const std::string text = line.Value("--bits");
        if (text != "8" && text != "16")
            return UsageError(err, ConvertUsage, "--bits takes 8 or 16, not '" + text + "'");
        bits = text == "8" ? 8 : 16;
    }
    SoundFixes fixes;
    if (std::string problem = ReadFixes(line, fixes); !problem.empty())
        return UsageError(err, ConvertUsage, problem);
    // Only --bits 8 together with an explicit rate can be a usage error here. --bits 8 without
    // --rate depends on the source and is refused later with exit status 1.
    if (bits == 8 && rate >= 0 && rate != 8000)
        return UsageError(err, ConvertUsage,
                          "the module takes 8-bit samples at 8000 Hz only, not at " +
                              std::to_string(rate) + " Hz");

    const std::string& input = line.Positional.front();
    // ProposedTarget reads the input to describe it and to propose a rate index; when it fails,
    // nothing is written and the exit status is 1.
    const ConversionTarget source = ProposedTarget(input);
    if (!source.Ok) {
        err << "orlamo-cli: " << source.Message << "\n";
        return ExitRefused;
    }
    // Without --rate or --bits, the proposed index is used as it is. Otherwise the missing half
    // comes from the proposal: with --bits 8 and a proposal at 22050 Hz, chosenRate is 22050,
    // RateIndexFor(22050, 8) is negative, and the command is refused with the --rate 8000 hint.
    int rateIndex = source.RateIndex;
    if (rate >= 0 || bits != 0) {
        const std::uint32_t chosenRate = rate >= 0
                                             ? static_cast<std::uint32_t>(rate)
                                             : WaveRateTable[static_cast<std::size_t>(rateIndex)];
        // Without --bits the sample size follows the proposal where the rates agree, else 16.
        const int chosenBits = bits != 0 ? bits : chosenRate == 8000 && rateIndex == 0 ? 8 : 16;
        rateIndex = RateIndexFor(chosenRate, chosenBits);
        if (rateIndex < 0) {
            err << "orlamo-cli: the module takes 8-bit samples at 8000 Hz only; " << input
                << " would go to " << chosenRate << " Hz; add --rate 8000\n";
            return ExitRefused;
        }
    }

    // The error_code overload of exists does not throw; when the check itself fails it yields
    // false, and the conversion goes ahead as for an absent file.
    std::error_code error;
    if (std::filesystem::exists(platform::NativePath(output), error) && !line.Has("--force")) {
        err << "orlamo-cli: " << output << " exists; add --force to replace it\n";
        return ExitRefused;
    }
    // ConvertWave does the reading, mixing, resampling, fixes and writing at rateIndex; its result
    // carries the figures PrintFixes reports.
    const ConversionResult result = ConvertWave(input, output, rateIndex, fixes);
    if (!result.Ok) {
        err << "orlamo-cli: " << result.Message << "\n";
        return ExitRefused;
    }
    // The written wave is inspected again only for its play time. When it is not accepted, the
    // summary shows "?" and the exit status is still 0.
    const WaveInspection written = InspectWaveFile(output);
    out << "Converted " << input << " (" << SourceText(source) << ") to " << output << ": "
        << RateIndexText(result.RateIndex) << " mono, rate index " << result.RateIndex << ", "
        << result.DataSize << " bytes, " << (written.Accepted() ? written.PlayTime : "?") << " s\n";
    PrintFixes(out, fixes, result);
    return ExitOk;
}

} // namespace orlamo::cli

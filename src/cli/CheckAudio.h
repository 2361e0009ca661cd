#pragma once
// The sound findings of orlamo-cli check: their options, their lines and their JSON. A build
// without the sound libraries (the Windows build) has a second implementation that measures
// nothing and says so in check's help.

#include "cli/CommandLine.h"
#include "cli/Json.h"
#include "convert/PlayListAudio.h"

#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace orlamo::cli {

// The options check takes for its sound findings.
const std::set<std::string>& AudioCheckFlags();  // --no-audio
const std::set<std::string>& AudioCheckValued(); // --loudness-spread, --max-silence, ...

struct AudioCheckOptions {
    bool Enabled = true;
    AudioCheckSettings Settings;
};

// The sound part of check's help: what is measured and the options.
std::string_view AudioCheckUsage();

// Reads the options into `options`; empty on success, else the usage problem.
std::string ReadAudioCheckOptions(const CommandLine& line, AudioCheckOptions& options);

// Measures every slot's sound when the options ask for it.
AudioReport ListenToPlayList(const PlayList& list, const AudioCheckOptions& options);

// One line per finding, as the other findings are printed; gives the number printed.
std::size_t PrintAudioFindings(std::ostream& out, const AudioReport& report);

// Adds each finding to the findings array: kind, slots, message, stops_compile (always false)
// and the measured values.
void AddAudioFindingsJson(JsonArray& findings, const AudioReport& report);

// The "audio" member: the thresholds, the median loudness and every measured slot.
std::string AudioJson(const AudioReport& report, const AudioCheckSettings& settings);

} // namespace orlamo::cli

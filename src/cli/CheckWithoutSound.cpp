// check in a build without the sound libraries (libsndfile, libebur128): the wave headers are
// checked as everywhere, the sound itself is not measured, and check's help says so.
// --no-audio is still taken, so that scripts written for the other builds run unchanged.

#include "cli/CheckAudio.h"

namespace orlamo::cli {

const std::set<std::string>& AudioCheckFlags() {
    static const std::set<std::string> flags{"--no-audio"};
    return flags;
}

const std::set<std::string>& AudioCheckValued() {
    static const std::set<std::string> none;
    return none;
}

std::string_view AudioCheckUsage() {
    return "This build of orlamo-cli does not measure the sound of the slots (it was made without\n"
           "libsndfile and libebur128): it reports no sound findings and takes no sound options.\n"
           "\n"
           "  --json                      print one JSON document\n"
           "  --no-audio                  taken and changes nothing (no sound is measured)\n";
}

std::string ReadAudioCheckOptions(const CommandLine&, AudioCheckOptions& options) {
    options.Enabled = false;
    return {};
}

AudioReport ListenToPlayList(const PlayList&, const AudioCheckOptions&) {
    return AudioReport();
}

// Nothing is measured, so there is nothing to print.
std::size_t PrintAudioFindings(std::ostream&, const AudioReport&) {
    return 0;
}

void AddAudioFindingsJson(JsonArray&, const AudioReport&) {}

std::string AudioJson(const AudioReport&, const AudioCheckSettings&) {
    return "null";
}

} // namespace orlamo::cli

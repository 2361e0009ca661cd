/*
 * Builds sound test data in memory and reads reference measurements from sox and ffmpeg. Sine,
 * Silence and Joined make sample vectors at full scale 1.0. Pcm16 turns them into 16-bit
 * little-endian bytes, and Wave16 wraps those in a mono RIFF wave through the chunk builders of
 * TestFiles. Capture runs a shell command through popen, and the sox and ffmpeg readers hand its
 * output to LastFigure, which keeps the number after a label. PlaceFile fills a play list slot
 * from the inspection of a wave file already on disk.
 */
#include "support/SoundFixtures.h"

#include "formats/WaveInspector.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace orlamo::test {

namespace {

// The single quotes keep a path with spaces as one word for the shell.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

// The number after `label` on the last line that starts with it (after blanks).
std::optional<double> LastFigure(const std::string& text, const std::string& label) {
    std::istringstream lines(text);
    std::optional<double> figure;
    // Every matching line overwrites figure, so when a label appears several times the last one
    // wins.
    for (std::string line; std::getline(lines, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        // The label must follow the leading blanks directly; lines with other text first are
        // skipped.
        if (start == std::string::npos || line.compare(start, label.size(), label) != 0)
            continue;
        std::istringstream rest(line.substr(start + label.size()));
        std::string word;
        rest >> word;
        if (word == "-inf") {
            figure = -INFINITY;
            continue;
        }
        // stod throws when the word is not a number, and the catch leaves any earlier figure in
        // place.
        try {
            std::size_t used = 0;
            double value = std::stod(word, &used);
            // The k suffix multiplies by 1000: for "1.5k" stod uses three characters, word[3] is
            // 'k', and the figure becomes 1500.
            if (used < word.size() && word[used] == 'k')
                value *= 1000;
            figure = value;
        } catch (const std::exception&) {
        }
    }
    return figure;
}

} // namespace

bool HaveTool(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Capture(const std::string& command, bool* succeeded) {
    std::string output;
    // Standard error is merged in because ffmpeg writes its filter summary there.
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    char buffer[4096];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    // pclose gives the command's wait status, which is 0 only for a normal exit with code 0.
    const int status = pclose(pipe);
    if (succeeded != nullptr)
        *succeeded = status == 0;
    return output;
}

std::optional<double> SoxStat(const std::string& path, const std::string& name) {
    return LastFigure(Capture("sox " + Quoted(path) + " -n stats"), name);
}

std::optional<double> FfmpegLoudness(const std::string& path) {
    return LastFigure(
        Capture("ffmpeg -nostats -hide_banner -i " + Quoted(path) + " -af ebur128 -f null -"),
        "I:");
}

std::optional<double> FfmpegTruePeak(const std::string& path) {
    return LastFigure(Capture("ffmpeg -nostats -hide_banner -i " + Quoted(path) +
                              " -af ebur128=peak=true -f null -"),
                      "Peak:");
}

std::string Pcm16(const std::vector<double>& samples) {
    std::string bytes;
    bytes.reserve(samples.size() * 2);
    for (const double sample : samples) {
        // The sample is scaled by 32768 and then clamped: 0.5 gives 16384, 1.0 gives 32768 clipped
        // to 32767, and -1.0 gives -32768.
        const long value = std::lround(std::clamp(sample * 32768.0, -32768.0, 32767.0));
        // Going through int16_t keeps the value's two's complement bits, so -1 is written as FF
        // FF.
        bytes += Le16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
    }
    return bytes;
}

std::vector<double> Sine(std::uint32_t rate, double seconds, double hz, double amplitude,
                         double offset) {
    // The length is seconds times rate, rounded: 0.5 s at 8000 Hz gives 4000 samples.
    std::vector<double> samples(static_cast<std::size_t>(std::lround(seconds * rate)));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = offset + amplitude * std::sin(2 * std::numbers::pi * hz *
                                                   static_cast<double>(i) / rate);
    return samples;
}

std::vector<double> Silence(std::uint32_t rate, double seconds) {
    return std::vector<double>(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0);
}

std::vector<double> Joined(std::initializer_list<std::vector<double>> parts) {
    std::vector<double> all;
    for (const std::vector<double>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string Wave16(std::uint32_t rate, const std::vector<double>& samples) {
    return Riff(Chunk("fmt ", FmtBody(1, rate, 16)) + Chunk("data", Pcm16(samples)));
}

void PlaceFile(PlayList& list, int slot, const std::string& path) {
    const WaveInspection inspection = InspectWaveFile(path);
    if (!inspection.Accepted())
        throw std::runtime_error(path + ": " + inspection.Message);
    WAVE_DPTR& record = list.Slot(slot);
    // Without a '/', find_last_of returns npos, and npos + 1 wraps to 0, so the whole path becomes
    // the file name.
    record.FileName = path.substr(path.find_last_of('/') + 1);
    record.FullPath = path;
    record.VoiceName = "Voice " + std::to_string(slot);
    record.DataSize = inspection.DataSize;
    record.PlayTime = inspection.PlayTime;
    record.FormatCode = WaveFormatCode(inspection.RateIndex);
    record.SlotNumber = slot;
}

} // namespace orlamo::test

#pragma once
// Fixtures for the tests of sound analysis and conversion fixes: signals built in memory, and the
// reference measurements of sox and ffmpeg where they are installed.

#include "model/PlayList.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orlamo::test {

bool HaveTool(const std::string& name);
// Runs a shell command; its standard output and error, and whether it ended with 0.
std::string Capture(const std::string& command, bool* succeeded = nullptr);

// A figure of `sox FILE -n stats` ("Pk lev dB", "RMS lev dB", "DC offset", "Pk count"), with
// sox's "k" suffix read; nothing when sox does not print it.
std::optional<double> SoxStat(const std::string& path, const std::string& name);
// Integrated loudness and true peak from ffmpeg's ebur128 filter summary.
std::optional<double> FfmpegLoudness(const std::string& path);
std::optional<double> FfmpegTruePeak(const std::string& path);

// Samples of full scale 1.0 as 16-bit little-endian bytes, rounded and clipped.
std::string Pcm16(const std::vector<double>& samples);
// A sine: `amplitude` of full scale, `hz`, `seconds` long, plus `offset`.
std::vector<double> Sine(std::uint32_t rate, double seconds, double hz, double amplitude,
                         double offset = 0);
std::vector<double> Silence(std::uint32_t rate, double seconds);
std::vector<double> Joined(std::initializer_list<std::vector<double>> parts);
// A mono 16-bit wave of these samples.
std::string Wave16(std::uint32_t rate, const std::vector<double>& samples);

// Puts the existing wave file at `path` into the slot, measured as the editor measures a voice.
void PlaceFile(PlayList& list, int slot, const std::string& path);

} // namespace orlamo::test

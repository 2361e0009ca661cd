#pragma once
// Reads a sound file as one stream of mono samples in blocks, with bounded memory. A wave the
// module takes is read the way the module plays it: the bytes of its data chunk (as many as the
// file holds) as 8-bit unsigned or 16-bit signed samples at the rate of its rate index, whatever
// its format tag. Any other file libsndfile reads is decoded and its channels averaged.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orlamo {

class SoundReader {
public:
    SoundReader();
    ~SoundReader();
    SoundReader(const SoundReader&) = delete;
    SoundReader& operator=(const SoundReader&) = delete;

    // False, with Message() saying why, when the file cannot be read as sound.
    bool Open(const std::string& path);
    // Fills `samples` with up to `count` mono samples scaled to full scale 1.0; 0 at the end or
    // on a read failure (see Failed()).
    std::size_t Read(float* samples, std::size_t count);
    // Starts again from the first sample.
    bool Rewind();

    bool Failed() const;
    const std::string& Message() const { return Problem; }

    std::uint32_t SampleRate() const { return Rate; }
    // Bits per integer sample (8, 16, 24, 32), 0 for float or compressed samples.
    int Bits() const { return SampleBits; }
    // Frames the file announces; the stream may end earlier on a damaged file.
    std::int64_t Frames() const { return FrameCount; }
    // True when the file is one the module takes and is read as the module plays it.
    bool AsModulePlays() const { return ModuleWave; }
    // The most positive sample the file's format can hold (32767 / 32768 for 16-bit samples);
    // samples at or above it, or at or below -1, are at full scale.
    float PositiveFullScale() const;

private:
    struct State;
    std::unique_ptr<State> Source;
    std::vector<float> Interleaved;
    std::string Problem;
    std::uint32_t Rate = 0;
    int SampleBits = 0;
    int Channels = 0;
    std::int64_t FrameCount = 0;
    bool ModuleWave = false;
};

} // namespace orlamo

/*
 * Opens a sound file and streams it as mono float samples. Open asks InspectWaveFile whether the
 * module takes the file. If it does, libsndfile's virtual I/O reads only the bytes of the data
 * chunk as headerless raw PCM. Any other file goes to sf_open as it is. The State that Open
 * creates owns both the chunk stream and the SNDFILE handle. Read, Rewind and Failed work on that
 * handle, and PositiveFullScale and the accessors return the fields that Open filled. Read returns
 * nothing until an Open has succeeded.
 */
#include "convert/SoundReader.h"

#include "formats/WaveInspector.h"
#include "platform/Platform.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace orlamo {

namespace {

// Bits of an integer libsndfile subtype. Float, double and compressed subtypes give 0, which
// PositiveFullScale treats as full scale 1.0.
int SubtypeBits(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        return 8;
    case SF_FORMAT_PCM_16:
        return 16;
    case SF_FORMAT_PCM_24:
        return 24;
    case SF_FORMAT_PCM_32:
        return 32;
    default:
        return 0;
    }
}

// The data chunk of a wave as a file of its own, for libsndfile's virtual I/O.
struct DataChunkView {
    // Start is the byte offset of the data chunk in the file, Length its announced size and
    // Position the read point relative to Start; reads never go past Start + Length.
    std::ifstream File;
    sf_count_t Start = 0;
    sf_count_t Length = 0;
    sf_count_t Position = 0;
};

DataChunkView& ViewOf(void* user) {
    return *static_cast<DataChunkView*>(user);
}

sf_count_t ViewLength(void* user) {
    return ViewOf(user).Length;
}

// Any whence other than SEEK_CUR or SEEK_END counts as SEEK_SET, and the result is clamped into
// [0, Length], so SEEK_END with offset 10 on a 1000-byte chunk lands at 1000.
sf_count_t ViewSeek(sf_count_t offset, int whence, void* user) {
    DataChunkView& view = ViewOf(user);
    const sf_count_t base = whence == SEEK_CUR   ? view.Position
                            : whence == SEEK_END ? view.Length
                                                 : 0;
    view.Position = std::clamp<sf_count_t>(base + offset, 0, view.Length);
    return view.Position;
}

sf_count_t ViewRead(void* buffer, sf_count_t count, void* user) {
    DataChunkView& view = ViewOf(user);
    // Caps the read at what is left of the chunk; at Position == Length this is 0, which
    // libsndfile takes as the end of the data.
    const sf_count_t wanted = std::min(count, view.Length - view.Position);
    if (wanted <= 0)
        return 0;
    // A short read earlier leaves eof or fail set, and then seekg and read would do nothing.
    view.File.clear();
    view.File.seekg(view.Start + view.Position);
    view.File.read(static_cast<char*>(buffer), static_cast<std::streamsize>(wanted));
    // Fewer bytes than wanted arrive when the file ends before the announced chunk size; Position
    // moves on only by those actually read.
    const sf_count_t got = view.File.gcount();
    view.Position += got;
    return got;
}

// Nothing is ever written through the view; returning 0 refuses any write.
sf_count_t ViewWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t ViewTell(void* user) {
    return ViewOf(user).Position;
}

} // namespace

// Destruction order matters: the destructor body closes the SNDFILE first, and only then is View
// with its stream destroyed, so the handle never outlives the bytes it reads.
struct SoundReader::State {
    DataChunkView View;
    SNDFILE* File = nullptr;
    ~State() {
        if (File != nullptr)
            sf_close(File);
    }
};

SoundReader::SoundReader() = default;
SoundReader::~SoundReader() = default;

bool SoundReader::Open(const std::string& path) {
    // Each Open replaces the State, closing whatever an earlier Open left open, and clears the
    // previous problem.
    Source = std::make_unique<State>();
    Problem.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(platform::NativePath(path), error)) {
        Problem = path + ": no such file";
        return false;
    }
    SF_INFO info{};
    const WaveInspection inspection = InspectWaveFile(path);
    ModuleWave = inspection.Accepted();
    if (ModuleWave) {
        DataChunkView& view = Source->View;
        view.File.open(platform::NativePath(path), std::ios::binary);
        view.Start = inspection.DataStart;
        view.Length = inspection.DataSize;
        // The table is static, so it stays valid for as long as any handle opened through it is in
        // use.
        static SF_VIRTUAL_IO io{ViewLength, ViewSeek, ViewRead, ViewWrite, ViewTell};
        // The module's rate index, not the header, sets the rate and sample format. 8-bit data is
        // read as unsigned bytes, anything else as 16-bit little-endian signed, whatever the
        // format tag says.
        const int bits = RateIndexBits(inspection.RateIndex);
        info.samplerate =
            static_cast<int>(WaveRateTable[static_cast<std::size_t>(inspection.RateIndex)]);
        info.channels = 1;
        info.format =
            SF_FORMAT_RAW | (bits == 8 ? SF_FORMAT_PCM_U8 : SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE);
        if (!view.File) {
            Problem = path + ": the file cannot be read";
            return false;
        }
        Source->File = sf_open_virtual(&io, SFM_READ, &info, &view);
    } else {
        Source->File = sf_open(path.c_str(), SFM_READ, &info);
    }
    if (Source->File == nullptr) {
        // With a null handle, sf_strerror reports the error of the last failed open.
        Problem = path + ": not a sound file that can be read (" + sf_strerror(nullptr) + ")";
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1) {
        Problem = path + ": the file holds no channel or no sample rate";
        return false;
    }
    Rate = static_cast<std::uint32_t>(info.samplerate);
    Channels = info.channels;
    SampleBits = SubtypeBits(info.format);
    FrameCount = info.frames;
    return true;
}

// Returns frames, not raw samples. A multichannel file is read into Interleaved, which grows to
// count × channels, and each frame is averaged; a stereo frame (0.5, -0.1) gives 0.2.
std::size_t SoundReader::Read(float* samples, std::size_t count) {
    if (!Source || Source->File == nullptr)
        return 0;
    if (Channels == 1)
        return static_cast<std::size_t>(
            sf_readf_float(Source->File, samples, static_cast<sf_count_t>(count)));
    const auto channels = static_cast<std::size_t>(Channels);
    Interleaved.resize(count * channels);
    const auto got = static_cast<std::size_t>(
        sf_readf_float(Source->File, Interleaved.data(), static_cast<sf_count_t>(count)));
    for (std::size_t f = 0; f < got; ++f) {
        float sum = 0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += Interleaved[f * channels + c];
        samples[f] = sum / static_cast<float>(channels);
    }
    return got;
}

bool SoundReader::Rewind() {
    return Source && Source->File != nullptr && sf_seek(Source->File, 0, SEEK_SET) == 0;
}

// Also true when nothing is open. After Read returns 0, this tells a read error apart from the end
// of the data.
bool SoundReader::Failed() const {
    return !Source || Source->File == nullptr || sf_error(Source->File) != SF_ERR_NO_ERROR;
}

// Gives 1 − 2^(1−bits): 32767/32768 for 16 bits and 127/128 for 8 bits. Float or compressed
// samples (0 bits) clip at 1.0.
float SoundReader::PositiveFullScale() const {
    if (SampleBits == 0)
        return 1.0F;
    return static_cast<float>(1.0 - std::ldexp(1.0, 1 - SampleBits));
}

} // namespace orlamo

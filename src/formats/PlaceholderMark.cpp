/*
 * Builds a small mono PCM wave that carries a LIST/INFO placeholder mark, and finds that mark
 * again by walking the RIFF chunk headers. FindMark reaches bytes only through a read callback, so
 * the same walk serves an in-memory byte string and a file read by seeking. Only a LIST chunk of
 * bounded size is read whole. MarkInInfo accepts the mark only when both the software tag and the
 * comment prefix match.
 */
#include "formats/PlaceholderMark.h"

#include "formats/LittleEndian.h"
#include "formats/WholeFile.h"

#include <fstream>
#include <vector>

namespace orlamo {

namespace {

// LIST chunks larger than this are stepped over unread, so a large chunk size never causes a large
// read.
constexpr std::uint32_t MaxInfoListSize = 64 * 1024;
// Chunks looked at before giving up: a wave Orlamo marks has the list third.
constexpr int MaxChunksWalked = 64;

// The size field counts the body without its pad; an odd body gets a NUL pad so the next chunk
// starts at an even offset. A 5-byte body gives 8 + 5 + 1 = 14 bytes.
std::string Chunk(std::string_view id, std::string_view body) {
    std::string chunk(id);
    AppendLe32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk += body;
    if (body.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

// An INFO value: the text and its closing NUL. A NUL inside would end the value early.
std::string InfoValue(std::string_view text) {
    // NULs are dropped so that the whole text survives the reader's cut at the first NUL.
    std::string value;
    for (const char c : text)
        if (c != '\0')
            value += c;
    value += '\0';
    return value;
}

std::string InfoListChunk(std::string_view text) {
    std::string body = "INFO";
    body += Chunk("ISFT", InfoValue(PlaceholderSoftware));
    body += Chunk("ICMT", InfoValue(std::string(PlaceholderCommentPrefix) + std::string(text)));
    return Chunk("LIST", body);
}

// Reads the mark from an INFO list's body (after "INFO").
std::optional<std::string> MarkInInfo(std::string_view body) {
    std::optional<std::string> software;
    std::optional<std::string> comment;
    std::size_t at = 0;
    // Each sub-chunk needs an 8-byte header; a size that runs past the body ends the walk, and
    // what was found so far is kept.
    while (body.size() - at >= 8) {
        const std::string_view id = body.substr(at, 4);
        const std::uint32_t size =
            ReadLe32(reinterpret_cast<const unsigned char*>(body.data() + at + 4));
        if (size > body.size() - at - 8)
            break;
        std::string value(body.substr(at + 8, size));
        // The value is cut at the terminating NUL that InfoValue writes.
        if (const auto nul = value.find('\0'); nul != std::string::npos)
            value.resize(nul);
        // If an ID occurs twice, the later value replaces the earlier one.
        if (id == "ISFT")
            software = value;
        else if (id == "ICMT")
            comment = value;
        at += 8 + size + (size % 2);
    }
    // An optional compares unequal to a string_view when it is empty, so a list without ISFT is
    // refused.
    if (software != PlaceholderSoftware || !comment ||
        !comment->starts_with(PlaceholderCommentPrefix))
        return std::nullopt;
    return comment->substr(PlaceholderCommentPrefix.size());
}

// Walks the chunks of a RIFF/WAVE through `read` (offset, size -> bytes, fewer at the end).
template <typename Read> std::optional<std::string> FindMark(Read read) {
    // The header must be "RIFF", a size and then "WAVE"; the RIFF size itself is not checked, and
    // the walk ends when a read comes back short.
    const std::string riff = read(0, 12);
    if (riff.size() < 12 || riff.compare(0, 4, "RIFF") != 0 || riff.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    std::uint64_t offset = 12;
    for (int walked = 0; walked < MaxChunksWalked; ++walked) {
        const std::string header = read(offset, 8);
        if (header.size() < 8)
            return std::nullopt;
        const std::uint32_t size =
            ReadLe32(reinterpret_cast<const unsigned char*>(header.data() + 4));
        // size >= 4 guarantees room for the "INFO" tag that is compared below.
        if (header.compare(0, 4, "LIST") == 0 && size >= 4 && size <= MaxInfoListSize) {
            const std::string body = read(offset + 8, size);
            // A short read or a LIST of another type is skipped, and the walk goes on to the next
            // chunk.
            if (body.size() == size && body.compare(0, 4, "INFO") == 0)
                if (std::optional<std::string> mark = MarkInInfo(std::string_view(body).substr(4)))
                    return mark;
        }
        // The 64-bit offset keeps a size of 0xFFFFFFFF plus 8 from wrapping; odd sizes also skip
        // their pad byte.
        offset += 8 + std::uint64_t{size} + (size % 2);
    }
    return std::nullopt;
}

} // namespace

std::string PlaceholderWaveBytes(std::uint32_t sampleRate, int bitsPerSample,
                                 std::string_view samples, std::string_view text) {
    // Mono, so block align is bytes per sample: 16 bits gives 2, and at 22050 Hz the byte rate is
    // 22050 × 2 = 44100.
    const auto blockAlign = static_cast<std::uint16_t>(bitsPerSample / 8);
    std::string fmt;
    AppendLe16(fmt, 1); // PCM
    AppendLe16(fmt, 1); // mono
    AppendLe32(fmt, sampleRate);
    AppendLe32(fmt, sampleRate * blockAlign);
    AppendLe16(fmt, blockAlign);
    AppendLe16(fmt, static_cast<std::uint16_t>(bitsPerSample));
    const std::string chunks = Chunk("fmt ", fmt) + InfoListChunk(text) + Chunk("data", samples);
    std::string wave = "RIFF";
    // The RIFF size counts "WAVE" and the chunks but not the first 8 bytes.
    AppendLe32(wave, static_cast<std::uint32_t>(4 + chunks.size()));
    wave += "WAVE";
    wave += chunks;
    return wave;
}

std::optional<std::string> PlaceholderTextOfBytes(std::string_view bytes) {
    return FindMark([&](std::uint64_t offset, std::uint64_t size) {
        // An offset past the end yields an empty string that FindMark sees as a short read; substr
        // clamps an oversized size.
        if (offset >= bytes.size())
            return std::string();
        return std::string(
            bytes.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)));
    });
}

std::optional<std::string> PlaceholderText(const std::string& path) {
    // Only a plain file is opened: a pipe or a device would wait or never end.
    if (!IsPlainFile(path))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return FindMark([&](std::uint64_t offset, std::uint64_t size) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // clear() resets the eof or fail state left by an earlier short read, so the seek and read
        // work again.
        file.clear();
        file.seekg(static_cast<std::streamoff>(offset));
        file.read(bytes.data(), static_cast<std::streamsize>(size));
        // After a failed read only the gcount bytes actually read are kept, so FindMark sees the
        // short read.
        bytes.resize(
            static_cast<std::size_t>(file ? size : static_cast<std::uint64_t>(file.gcount())));
        return bytes;
    });
}

} // namespace orlamo

/*
 * Assembles wave files byte by byte and manages files for tests. Le16 and Le32 give little-endian
 * bytes. Chunk, FmtBody and Riff nest into a RIFF wave, and SimpleWave fills its data chunk with
 * PatternBytes. WriteBytes and ReadBytes move whole files. TempDir owns a randomly named folder
 * and deletes it with everything inside when destroyed. The remaining functions adapt paths for
 * display, for JSON and for comparing folder contents.
 */
#include "support/TestFiles.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace orlamo::test {

namespace fs = std::filesystem;

std::string Le16(std::uint16_t value) {
    // Low byte first: 0x1234 becomes 34 12.
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::uint32_t value) {
    // Low half first, each half low byte first: 0x11223344 becomes 44 33 22 11.
    return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) +
           Le16(static_cast<std::uint16_t>(value >> 16));
}

std::string Chunk(std::string_view id, std::string_view body, bool pad) {
    std::string chunk(id);
    // The size counts the body only, never the pad byte added below.
    chunk += Le32(static_cast<std::uint32_t>(body.size()));
    chunk += body;
    if (pad && body.size() % 2 == 1)
        chunk += '\0';
    return chunk;
}

std::string FmtBody(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                    std::uint16_t formatTag) {
    // Bytes per sample round up, so two channels of 12 bits give a block of 2 * 2 = 4.
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
    // The byte rate is rate times block: 44100 Hz with a block of 4 gives 176400. The six fields
    // make the 16-byte body.
    return Le16(formatTag) + Le16(channels) + Le32(rate) + Le32(rate * blockAlign) +
           Le16(blockAlign) + Le16(bits);
}

std::string Riff(std::string_view chunks) {
    // The RIFF size covers "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size field
    // itself.
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" +
           std::string(chunks);
}

std::string PatternBytes(std::uint32_t size, unsigned seed) {
    std::string bytes(size, '\0');
    for (std::uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    return bytes;
}

std::string SimpleWave(std::uint32_t rate, std::uint16_t bits, std::uint32_t dataSize,
                       std::uint16_t channels, unsigned seed) {
    return Riff(Chunk("fmt ", FmtBody(channels, rate, bits)) +
                Chunk("data", PatternBytes(dataSize, seed)));
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

TempDir::TempDir() {
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path candidate =
            fs::temp_directory_path() / ("orlamo-test-" + std::to_string(entropy()));
        // create_directory returns false when the name is taken, and then another random name is
        // tried, up to 100 times.
        if (fs::create_directory(candidate)) {
            Root = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have made a folder read-only; give the rights back before removing.
    for (auto it = fs::recursive_directory_iterator(Root, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(Root, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Root, ignored);
}

std::string NativeSeparators(std::string path) {
#ifdef _WIN32
    std::replace(path.begin(), path.end(), '/', '\\');
#endif
    return path;
}

std::string JsonEscapedPath(std::string_view path) {
    std::string escaped;
    for (const char c : path) {
        // Each backslash or quote gets a backslash before it: a\b becomes a\\b.
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // With the error_code, a missing folder yields an empty set instead of throwing.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace orlamo::test

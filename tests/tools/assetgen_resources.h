#pragma once
// Shared helpers for the resource checks: where the generated tree is, how the game's
// search paths find a name in it, and small readers for PNG and WAV headers.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace assetgen_test {

inline std::filesystem::path resourceRoot() {
    const char* r = std::getenv("PALMORA_RESOURCES");
    return r ? std::filesystem::path(r) : std::filesystem::path("build/resources");
}

// The search paths the game adds at start-up, in order; the root itself comes last.
inline const std::vector<std::string>& searchPaths() {
    static const std::vector<std::string> p = {"img",      "img/common", "img/01_Title", "img/Slot", "img/Slot/Lever",
                                               "img/Icon", "fonts",      "img/Indicator_Parts", ""};
    return p;
}

inline std::optional<std::filesystem::path> locate(const std::string& name) {
    for (const auto& sp : searchPaths()) {
        auto p = resourceRoot() / sp / name;
        if (std::filesystem::is_regular_file(p)) return p;
    }
    return std::nullopt;
}

inline std::vector<unsigned char> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline uint32_t be32(const unsigned char* p) { return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]; }
inline uint32_t le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
inline uint16_t le16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }

// Width and height from a PNG's IHDR chunk; false when it is no PNG.
inline bool pngSize(const std::vector<unsigned char>& b, int* w, int* h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    if (b.size() < 24 || !std::equal(sig, sig + 8, b.begin())) return false;
    *w = int(be32(b.data() + 16));
    *h = int(be32(b.data() + 20));
    return true;
}

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    size_t dataOffset = 0, dataBytes = 0;
    double seconds() const { return rate && channels && bits ? double(dataBytes) / (rate * channels * (bits / 8)) : 0; }
};

inline std::optional<Wav> parseWav(const std::vector<unsigned char>& b) {
    if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE")
        return std::nullopt;
    Wav w;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        std::string id(b.begin() + long(pos), b.begin() + long(pos) + 4);
        size_t len = le32(b.data() + pos + 4);
        if (id == "fmt " && len >= 16) {
            w.format = le16(b.data() + pos + 8);
            w.channels = le16(b.data() + pos + 10);
            w.rate = int(le32(b.data() + pos + 12));
            w.bits = le16(b.data() + pos + 22);
        } else if (id == "data") {
            w.dataOffset = pos + 8;
            w.dataBytes = std::min(len, b.size() - w.dataOffset);
            return w;
        }
        pos += 8 + len + (len & 1);
    }
    return std::nullopt;
}

}  // namespace assetgen_test

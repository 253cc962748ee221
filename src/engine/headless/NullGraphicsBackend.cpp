/*
 * Stands in for a real graphics backend by producing sizes instead of pixels. Images take theirs
 * from the PNG header, and texts from a per-character estimate that depends on no font, so layouts
 * come out the same on every run. Both become a NullTexture whose path says what it shows.
 * captureFrame builds a valid but empty PNG by hand, with put32 and chunk writing its parts.
 */
#include "engine/headless/NullGraphicsBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/base/Director.h"
#include "engine/files/Crc32.h"
#include "engine/files/FileUtils.h"
#include "engine/render/ImageHeader.h"

namespace engine {

NullGraphicsBackend::NullGraphicsBackend() = default;

bool NullGraphicsBackend::readPngSize(const std::string& path, int& w, int& h) { return readPngFileSize(path, w, h); }

TexturePtr NullGraphicsBackend::loadTexture(const std::string& fullPath) {
    int w = 0, h = 0;
    // The limit is checked first, and either failure gives a null texture, which callers must
    // expect.
    if (!imageFitsLimit(fullPath) || !readPngSize(fullPath, w, h)) return nullptr;
    auto t = std::make_shared<NullTexture>(w, h);
    t->setPath(fullPath);
    return t;
}

namespace {

// Code points of a UTF-8 string (bad bytes count as one character each).
std::vector<uint32_t> decode(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the length: 0xC3 starts 2 bytes, 0xE3 starts 3, 0xF0
        // starts 4. A stray continuation byte counts as 1.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the string falls back to one byte, which keeps the loop
        // below from reading past the end.
        if (i + static_cast<size_t>(n) > s.size()) n = 1;
        // The mask drops the length bits. For C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

float advance(uint32_t cp, float size) {
    if (cp == ' ') return size * 0.3f;
    if (cp < 0x80) return size * 0.6f;
    // Must come before the 0x1100 test, which would otherwise give these characters full width.
    if (cp >= 0xFF61 && cp <= 0xFF9F) return size * 0.5f;  // half-width kana
    if (cp >= 0x1100) return size;                          // CJK and full-width forms
    return size * 0.6f;
}

}  // namespace

// Wraps greedily at any character, not at word ends. With font size 20, no line height and
// maxWidth 50, three full-width characters reach 20 and 40, then 60 would be too wide: two lines,
// 40 by 50. Empty text is 0 wide but still one line high.
Size NullGraphicsBackend::estimateTextSize(const TextRequest& r) {
    float lineH = r.lineHeight > 0 ? r.lineHeight : r.fontSize * 1.25f;
    float widest = 0, cur = 0;
    int lines = 1;
    for (uint32_t cp : decode(r.text)) {
        if (cp == '\n') {
            widest = std::max(widest, cur);
            cur = 0;
            ++lines;
            continue;
        }
        float a = advance(cp, r.fontSize);
        // With cur > 0, a character wider than maxWidth takes a line of its own without leaving an
        // empty one before it. A maxWidth of 0 turns wrapping off.
        if (r.maxWidth > 0 && cur > 0 && cur + a > r.maxWidth) {
            widest = std::max(widest, cur);
            cur = 0;
            ++lines;
        }
        cur += a;
    }
    widest = std::max(widest, cur);
    return {std::ceil(widest), std::ceil(lineH * static_cast<float>(lines))};
}

TextImage NullGraphicsBackend::renderText(const TextRequest& r) {
    ++textRenders_;
    TextImage img;
    img.size = estimateTextSize(r);
    // The estimate is already rounded up to whole numbers, so the casts lose nothing.
    auto t = std::make_shared<NullTexture>(static_cast<int>(img.size.width), static_cast<int>(img.size.height));
    t->setPath("text:" + r.text);
    img.texture = t;
    return img;
}

namespace {

// Most significant byte first, as PNG fields and the zlib checksum need it.
void put32(std::vector<unsigned char>& v, uint32_t x) {
    v.push_back(static_cast<unsigned char>(x >> 24));
    v.push_back(static_cast<unsigned char>(x >> 16));
    v.push_back(static_cast<unsigned char>(x >> 8));
    v.push_back(static_cast<unsigned char>(x));
}

// The length counts the data alone, while the checksum covers the type and the data.
void chunk(std::vector<unsigned char>& out, const char* type, const std::vector<unsigned char>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::vector<unsigned char> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, engine::files::crc32(body.data(), body.size()));
}

}  // namespace

bool NullGraphicsBackend::captureFrame(const std::string& fullPath) {
    // A transparent picture of the frame's size: enough for callers that attach it.
    Size fs = Director::getInstance()->getFrameSize();
    // At least one pixel each way, since PNG allows no empty image; this also means raw is never
    // empty below.
    auto w = static_cast<uint32_t>(std::max(1.0f, fs.width));
    auto h = static_cast<uint32_t>(std::max(1.0f, fs.height));
    // Each row is a filter byte, 0 for none, and four bytes a pixel; all zeros is transparent
    // black.
    std::vector<unsigned char> raw(static_cast<size_t>(h) * (w * 4 + 1), 0);
    // zlib stream of stored blocks.
    std::vector<unsigned char> z{0x78, 0x01};
    size_t pos = 0;
    while (pos < raw.size() || raw.empty()) {
        // A stored block's length has 16 bits. A 768 by 1024 frame has 3146752 raw bytes, so it
        // takes 48 full blocks and a last one of 1072.
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n & 0xFF));
        z.push_back(static_cast<unsigned char>(n >> 8));
        // Each block repeats its length with the bits inverted, low byte first like the length
        // itself.
        z.push_back(static_cast<unsigned char>(~n & 0xFF));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
        pos += n;
        if (last) break;
    }
    // Adler-32 of the uncompressed bytes, which closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, (b << 16) | a);

    std::vector<unsigned char> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> ihdr;
    put32(ihdr, w);
    put32(ihdr, h);
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", {});
    return FileUtils::getInstance()->writeStringToFile(std::string(png.begin(), png.end()), fullPath);
}

}  // namespace engine

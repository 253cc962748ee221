/*
 * Reads a PNG's width and height from its leading bytes, leaving w and h untouched on failure.
 */
#include "engine/render/ImageHeader.h"

#include <cstdint>
#include <cstring>

namespace engine {

bool pngSize(const unsigned char* b, size_t n, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The length test runs first, so no later read passes the buffer's end.
    if (n < kPngHeaderBytes || std::memcmp(b, sig, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto be = [](const unsigned char* p) {
        return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
               (static_cast<uint32_t>(p[2]) << 8) | p[3];
    };
    const uint32_t bw = be(b + 16), bh = be(b + 20);
    // The upper bound makes both int casts fit.
    if (bw == 0 || bh == 0 || bw > 0x7FFFFFFFu || bh > 0x7FFFFFFFu) return false;
    w = static_cast<int>(bw);
    h = static_cast<int>(bh);
    return true;
}

}  // namespace engine

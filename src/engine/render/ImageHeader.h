#pragma once
// Image sizes from file headers, without decoding.
#include <cstddef>

namespace engine {

// Signature and IHDR chunk: the bytes a PNG's size needs.
inline constexpr size_t kPngHeaderBytes = 24;

// Width and height of a PNG from its first bytes. False for anything that is not a PNG
// with a sane size (both sides 1 to 2^31 - 1 as the format allows, IHDR first).
bool pngSize(const unsigned char* bytes, size_t n, int& w, int& h);

}  // namespace engine

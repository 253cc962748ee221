#pragma once
// Image sizes from file headers, without decoding.
#include <cstddef>
#include <string>

namespace engine {

// Signature and IHDR chunk: the bytes a PNG's size needs.
inline constexpr size_t kPngHeaderBytes = 24;

// Width and height of a PNG from its first bytes. False for anything that is not a PNG
// with a sane size (both sides 1 to 2^31 - 1 as the format allows, IHDR first).
bool pngSize(const unsigned char* bytes, size_t n, int& w, int& h);

// The largest side an image of the game may have. The biggest sheet is 3602 pixels tall, and
// 4096 is what every GPU (and WebGL 2) takes for a texture.
inline constexpr int kMaxImageSide = 4096;

// Width and height from a PNG file's header, read without decoding (and without waiting on
// a pipe in the file's place). False when it is no PNG with a sane size.
bool readPngFileSize(const std::string& path, int& w, int& h);

// Whether a backend may decode the image at path: false (and said once in the log) for a
// PNG whose header claims more than kMaxImageSide a side, which would take seconds and
// gigabytes to decode from a few bytes. Files that are no PNG are left to the decoder.
bool imageFitsLimit(const std::string& path);

}  // namespace engine

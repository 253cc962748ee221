#pragma once
// Lengths of sound files from their headers, without decoding. Every offset is checked
// against the bytes at hand in 64-bit arithmetic, so a damaged or hostile size field can
// neither wrap a step to 0 nor read past the buffer.
#include <cstddef>
#include <cstdint>

namespace engine::sound {

// Seconds of a RIFF/WAVE file from its first bytes (head); fileSize is the whole file's
// size, for a data chunk that runs to the end. -1 when it is no WAVE file or has no length.
float wavDuration(const unsigned char* head, size_t headSize, uint64_t fileSize);

// Seconds of an Ogg Vorbis or Opus file from its first bytes and its last bytes (tail): the
// identification header gives the rate, the last page's granule position the samples.
float oggDuration(const unsigned char* head, size_t headSize, const unsigned char* tail, size_t tailSize);

}  // namespace engine::sound

/*
 * Works out how long a sound lasts from a few of its bytes. wavDuration walks the RIFF chunks
 * forward and divides the data size by the byte rate; oggDuration takes the sample rate from the
 * head and the sample count from the last page found in the tail. Both return -1 when they find no
 * length.
 */
#include "engine/audio/SoundHeader.h"

#include <cstring>

namespace engine::sound {

namespace {
// The top byte is widened before the shift, because 128 or more moved up by 24 bits does not fit
// an int.
uint32_t le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t le64(const unsigned char* p) { return le32(p) | (static_cast<uint64_t>(le32(p + 4)) << 32); }
}  // namespace

float wavDuration(const unsigned char* b, size_t n, uint64_t fileSize) {
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) return -1;
    uint64_t pos = 12;
    uint32_t byteRate = 0;
    while (pos + 8 <= n) {
        const uint64_t size = le32(b + pos + 4);
        if (std::memcmp(b + pos, "fmt ", 4) == 0 && pos + 8 + 12 <= n) {
            byteRate = le32(b + pos + 8 + 8);
        } else if (std::memcmp(b + pos, "data", 4) == 0) {
            // The byte rate must have been met before the data chunk, as it is the divisor: 352800
            // bytes at 176400 a second give 2 s.
            if (byteRate == 0) return -1;
            const uint64_t avail = fileSize > pos + 8 ? fileSize - (pos + 8) : 0;
            const uint64_t data = size == 0xFFFFFFFFu || size > avail ? avail : size;  // streamed or cut short
            return static_cast<float>(static_cast<double>(data) / byteRate);
        }
        // 64-bit: a size near 2^32 steps past the buffer instead of wrapping to 0.
        pos += 8 + size + (size & 1);
    }
    return -1;
}

float oggDuration(const unsigned char* head, size_t headSize, const unsigned char* t, size_t tailSize) {
    if (headSize < 64 || std::memcmp(head, "OggS", 4) != 0) return -1;
    double rate = 0, preSkip = 0;
    for (size_t i = 0; i + 16 < headSize; ++i) {
        if (std::memcmp(head + i, "\x01vorbis", 7) == 0) {
            // The 7-byte marker, a 4-byte version and a 1-byte channel count put the rate at
            // offset 12.
            rate = le32(head + i + 12);
            break;
        }
        if (std::memcmp(head + i, "OpusHead", 8) == 0) {
            rate = 48000;
            // Opus positions count 48 kHz samples and include the pre-skip, so (48312 - 312) /
            // 48000 gives 1 s.
            preSkip = head[i + 10] | (head[i + 11] << 8);
            break;
        }
    }
    if (rate <= 0) return -1;
    // A page header is 27 bytes; the granule position sits at offset 6.
    for (size_t i = tailSize >= 14 ? tailSize - 14 + 1 : 0; i-- > 0;) {
        // Going backwards meets the last page first; the starting index leaves 14 bytes, just
        // enough for the 8-byte position at offset 6.
        if (std::memcmp(t + i, "OggS", 4) == 0) {
            double samples = static_cast<double>(le64(t + i + 6)) - preSkip;
            return samples > 0 ? static_cast<float>(samples / rate) : -1;
        }
    }
    return -1;
}

}  // namespace engine::sound

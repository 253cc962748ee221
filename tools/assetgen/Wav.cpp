/*
 * Converts between mono float samples and WAV bytes held in memory. Encoding writes a fixed
 * 44-byte header and then 16-bit samples. Decoding walks the chunks in file order, takes the
 * layout from the format chunk and averages the channels of the first data chunk after it into
 * one. Both sides go through little-endian helpers, so the byte order of the machine does not
 * matter for the header or for 16-bit samples.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "assetgen/Audio.h"

namespace assetgen {

namespace {
void put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}
// The top byte is widened first: shifted as an int, a value of 128 or more would overflow.
uint32_t get32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t get16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
}  // namespace

std::vector<unsigned char> encodeWav(const std::vector<float>& samples, int rate) {
    std::vector<unsigned char> b;
    uint32_t dataBytes = uint32_t(samples.size() * 2);
    b.reserve(44 + dataBytes);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, uint32_t(rate));
    put32(b, uint32_t(rate * 2));
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (float s : samples) {
        // never full scale: 32767 would read as a clipped sample
        long v = std::lround(std::clamp(double(s), -0.999, 0.999) * 32767.0);
        put16(b, uint16_t(int16_t(v)));
    }
    return b;
}

bool decodeWav(const std::vector<unsigned char>& bytes, std::vector<float>* out, int* rate) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
        return false;
    int fmt = 0, channels = 0, bits = 0;
    size_t pos = 12;
    out->clear();
    while (pos + 8 <= bytes.size()) {
        const unsigned char* c = bytes.data() + pos;
        uint32_t len = get32(c + 4);
        size_t body = pos + 8;
        // A chunk that claims more than is left is cut to the bytes present, so a truncated file
        // still yields its whole frames.
        if (body + len > bytes.size()) len = uint32_t(bytes.size() - body);
        if (!std::memcmp(c, "fmt ", 4) && len >= 16) {
            fmt = get16(bytes.data() + body);
            channels = get16(bytes.data() + body + 2);
            *rate = int(get32(bytes.data() + body + 4));
            bits = get16(bytes.data() + body + 14);
            if (fmt == 0xFFFE && len >= 26) fmt = get16(bytes.data() + body + 24);  // extensible
        } else if (!std::memcmp(c, "data", 4) && channels > 0) {
            // Bytes for one sample of every channel: 16-bit stereo gives 4. Depths below 8 bits
            // give 0, refused before the division.
            size_t frame = size_t(channels) * size_t(bits / 8);
            if (frame == 0) return false;
            size_t n = len / frame;
            out->resize(n);
            for (size_t i = 0; i < n; ++i) {
                double acc = 0;
                for (int ch = 0; ch < channels; ++ch) {
                    const unsigned char* p = bytes.data() + body + i * frame + size_t(ch) * (bits / 8);
                    if (fmt == 1 && bits == 16) acc += int16_t(get16(p)) / 32768.0;
                    else if (fmt == 3 && bits == 32) {
                        float f;
                        std::memcpy(&f, p, 4);
                        acc += f;
                    } else return false;
                }
                (*out)[i] = float(acc / channels);
            }
            return true;
        }
        // Chunks start on even offsets, so a length of 5 advances by 6.
        pos = body + len + (len & 1);
    }
    return false;
}

}  // namespace assetgen

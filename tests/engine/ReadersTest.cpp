// Values out of an integer's range, and the sound and image header readers on hostile sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/audio/SoundHeader.h"
#include "engine/files/Value.h"
#include "engine/render/ImageHeader.h"

namespace {

TEST(ValueConversion, NumbersBeyondTheIntegerRangeClampAndNanReadsAsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    // Converting an out-of-range double to an integer is undefined in C++, so the limits must be
    // applied before the cast. 2147483648.0 is one above INT_MAX: it clamps as an int but fits in
    // 64 bits. Fractions are cut toward zero, so -3.5 reads as -3.
    const struct {
        double real;
        int asInt;
        int64_t asInt64;
    } cases[] = {
        {1e300, INT_MAX, INT64_MAX},          {-1e300, INT_MIN, INT64_MIN},
        {inf, INT_MAX, INT64_MAX},            {-inf, INT_MIN, INT64_MIN},
        {std::nan(""), 0, 0},                 {2147483648.0, INT_MAX, 2147483648LL},
        {-2147483649.0, INT_MIN, -2147483649LL}, {9.3e18, INT_MAX, INT64_MAX},
        {41.9, 41, 41},                       {-3.5, -3, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.real);
        EXPECT_EQ(engine::Value(c.real).asInt(), c.asInt);
        EXPECT_EQ(engine::Value(c.real).asInt64(), c.asInt64);
    }
    // Values stored as integers are narrowed with the same clamp.
    EXPECT_EQ(engine::Value(int64_t{1} << 40).asInt(), INT_MAX);
    // Too large for a float, it stops at the largest finite value instead of becoming infinity.
    EXPECT_EQ(engine::Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(engine::Value(std::nan("")).asFloat(), 0.0f);
}

// Builds a 44-byte WAV header with little-endian numbers. The first chunk's stated size is free to
// lie, as 16 bytes of format data follow it whatever it says. The data chunk claims byteRate
// bytes, which is one second of sound.
std::vector<unsigned char> wav(uint32_t firstChunkSize, uint32_t byteRate) {
    std::vector<unsigned char> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    tag("RIFF"), u32(36), tag("WAVE");
    tag("fmt "), u32(firstChunkSize);
    u32(0x00010001), u32(byteRate), u32(byteRate), u32(0x00100002);
    tag("data"), u32(byteRate);
    return b;
}

TEST(SoundHeader, WavChunkSizesNearTwoToThe32EndTheWalkInsteadOfLooping) {
    // Before: 8 + size wrapped to 0 in 32 bits and the reader never moved on.
    for (uint32_t size : {0xFFFFFFF7u, 0xFFFFFFF8u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        SCOPED_TRACE(size);
        const auto b = wav(size, 8000);
        EXPECT_EQ(engine::sound::wavDuration(b.data(), b.size(), b.size()), -1);
    }
    const auto good = wav(16, 8000);
    // The buffer holds the header only, and the last argument gives the full file size. 8000 data
    // bytes at 8000 per second make 1 second.
    EXPECT_FLOAT_EQ(engine::sound::wavDuration(good.data(), good.size(), good.size() + 8000), 1.0f);
}

TEST(SoundHeader, OggWithTooShortATailIsNoLength) {
    std::vector<unsigned char> head(64, 0);
    std::memcpy(head.data(), "OggS", 4);
    // The packet starts after a 27-byte page header and one segment-size byte. The sample rate is
    // 12 bytes into it, at offset 40, low byte first.
    std::memcpy(head.data() + 28, "\x01vorbis", 7);
    head[40] = 0x44, head[41] = 0xAC;  // 44100
    // The tail opens a page but ends before the position field that a length is computed from.
    const unsigned char tail[] = {'O', 'g', 'g', 'S', 0};
    EXPECT_EQ(engine::sound::oggDuration(head.data(), head.size(), tail, sizeof tail), -1);
}

TEST(ImageHeader, PngSizesOutsideTheFormatAreRefused) {
    unsigned char b[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    auto put = [&](int at, uint32_t v) {
        // PNG stores numbers with the high byte first; width is at offset 16 and height at 20.
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    int w = 0, h = 0;
    put(16, 640), put(20, 480);
    ASSERT_TRUE(engine::pngSize(b, sizeof b, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // PNG allows sizes up to 2^31 - 1. This is the first value beyond that, and it would turn
    // negative in an int.
    put(16, 0x80000000u);
    EXPECT_FALSE(engine::pngSize(b, sizeof b, w, h));
    put(16, 0);
    EXPECT_FALSE(engine::pngSize(b, sizeof b, w, h));
    EXPECT_FALSE(engine::pngSize(b, 20, w, h));
}

}  // namespace

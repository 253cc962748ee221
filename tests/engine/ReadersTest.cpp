// Values out of an integer's range, and the sound and image header readers on hostile sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/Log.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/audio/SoundHeader.h"
#include "engine/files/Value.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "engine/render/ImageHeader.h"
#if !defined(__EMSCRIPTEN__)
#include "engine/sdl/DecodedImages.h"
#endif
#include "support/FreshStores.h"

namespace {

// Hands extreme numbers and hand-built file headers to the engine's value conversions, sound and
// image readers, and checks that each gives a clamped value or a plain refusal. The headers are
// made byte by byte, so one field can lie while the rest stays well formed, and most refusals are
// paired with a good input that shows the reader does work. The later tests write such bytes to a
// temporary folder and go through the backends and the headless player, which take paths.
TEST(ValueConversion, NumbersBeyondTheIntegerRangeClampAndNanReadsAsZero) {
    const double inf = std::numeric_limits<double>::infinity();
    // Casting a double that does not fit an integer is undefined in C++, so the range has to be
    // checked before the cast. 2147483648.0 is one past INT_MAX: it clamps as an int but is exact
    // as an int64. In range the fraction is dropped towards zero, so -3.5 gives -3.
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
    // A value stored as an integer narrows by the same rule: 2^40 does not fit an int.
    EXPECT_EQ(engine::Value(int64_t{1} << 40).asInt(), INT_MAX);
    EXPECT_EQ(engine::Value(1e300).asFloat(), std::numeric_limits<float>::max());
    EXPECT_EQ(engine::Value(std::nan("")).asFloat(), 0.0f);
}

// Makes the 44 bytes that come before the samples of a WAV file. The format chunk has 16 bytes of
// content whatever firstChunkSize claims, and the data chunk claims byteRate bytes, which is one
// second of sound.
std::vector<unsigned char> wav(uint32_t firstChunkSize, uint32_t byteRate) {
    std::vector<unsigned char> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    // RIFF numbers are little-endian, lowest byte first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    tag("RIFF"), u32(36), tag("WAVE");
    tag("fmt "), u32(firstChunkSize);
    // Two 16-bit fields share a word, the low half first: format 1 and 1 channel here, then block
    // size 2 and 16 bits at the end.
    u32(0x00010001), u32(byteRate), u32(byteRate), u32(0x00100002);
    tag("data"), u32(byteRate);
    return b;
}

TEST(SoundHeader, WavChunkSizesNearTwoToThe32EndTheWalkInsteadOfLooping) {
    // Before: 8 + size wrapped to 0 in 32 bits and the reader never moved on.
    for (uint32_t size : {0xFFFFFFF7u, 0xFFFFFFF8u, 0xFFFFFFFFu, 0x7FFFFFFFu}) {
        SCOPED_TRACE(size);
        // RIFF pads odd chunks to an even length, so 0xFFFFFFF7 reaches the same wrap as
        // 0xFFFFFFF8. A size past the end of the file gives -1, meaning no length.
        const auto b = wav(size, 8000);
        EXPECT_EQ(engine::sound::wavDuration(b.data(), b.size(), b.size()), -1);
    }
    const auto good = wav(16, 8000);
    // Only the header is in the buffer. The last argument is the size of the whole file, with 8000
    // bytes of samples, and 8000 / 8000 is one second.
    EXPECT_FLOAT_EQ(engine::sound::wavDuration(good.data(), good.size(), good.size() + 8000), 1.0f);
}

TEST(SoundHeader, OggWithTooShortATailIsNoLength) {
    std::vector<unsigned char> head(64, 0);
    std::memcpy(head.data(), "OggS", 4);
    // The first packet starts at 28, after a 27-byte page header and a table of one entry. The
    // sample rate is 12 bytes into it, at 40, little-endian: 0x44 + 0xAC * 256 = 44100.
    std::memcpy(head.data() + 28, "\x01vorbis", 7);
    head[40] = 0x44, head[41] = 0xAC;  // 44100
    // The tail has the page mark but ends before the position field, which starts at byte 6 of a
    // page, so there is no length to read.
    const unsigned char tail[] = {'O', 'g', 'g', 'S', 0};
    EXPECT_EQ(engine::sound::oggDuration(head.data(), head.size(), tail, sizeof tail), -1);
}

TEST(ImageHeader, PngSizesOutsideTheFormatAreRefused) {
    // Signature, chunk length and chunk name fill bytes 0 to 15. Width goes at 16 and height at
    // 20, so 24 bytes are just enough.
    unsigned char b[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are big-endian, highest byte first.
    auto put = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    int w = 0, h = 0;
    put(16, 640), put(20, 480);
    ASSERT_TRUE(engine::pngSize(b, sizeof b, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // PNG allows sizes up to 2^31 - 1. This one is a step beyond and would be negative in an int.
    put(16, 0x80000000u);
    EXPECT_FALSE(engine::pngSize(b, sizeof b, w, h));
    put(16, 0);
    EXPECT_FALSE(engine::pngSize(b, sizeof b, w, h));
    EXPECT_FALSE(engine::pngSize(b, 20, w, h));
}

TEST(ImageHeader, BothBackendsRefuseImagesLargerThanAnyOfTheGameBeforeDecoding) {
    // A real, tiny PNG of 4097 x 1 grey pixels: one pixel wider than the limit.
    const unsigned char wide[] = {
        0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x10, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0x94, 0x88, 0x5f, 0x9e, 0x00,
        0x00, 0x00, 0x1b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0xed, 0xc1, 0x01, 0x09, 0x00, 0x00, 0x00, 0x02,
        0xa0, 0xa6, 0x37, 0xbd, 0x1f, 0xa1, 0xa6, 0x00, 0x00, 0x00, 0xc0, 0xbf, 0x01, 0xd1, 0x63, 0x00, 0xf9,
        0x44, 0x50, 0xad, 0x8d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    static_assert(engine::kMaxImageSide == 4096);
    testsupport::TempDir dir;
    // The length is passed because the bytes contain zeros, which would end a plain C string.
    std::string wideBytes(reinterpret_cast<const char*>(wide), sizeof wide);
    testsupport::writeText(dir.file("wide.png"), wideBytes);
    // The header of a 60000 x 60000 picture with a few bytes after it.
    std::string huge = wideBytes.substr(0, 33);
    // 33 bytes are the 8 of the signature and the 25 of the header chunk. 0xEA60 is 60000, written
    // over the width and then the height.
    huge[16] = 0, huge[17] = 0, huge[18] = char(0xEA), huge[19] = 0x60;
    huge[20] = 0, huge[21] = 0, huge[22] = char(0xEA), huge[23] = 0x60;
    testsupport::writeText(dir.file("huge.png"), huge + std::string(64, '\0'));

    engine::NullGraphicsBackend null;
#if !defined(__EMSCRIPTEN__)
    engine::sdl::DecodedImages decoded;
#endif
    for (const char* name : {"wide.png", "huge.png"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::imageFitsLimit(dir.file(name)));
        EXPECT_EQ(null.loadTexture(dir.file(name)), nullptr);
#if !defined(__EMSCRIPTEN__)
        EXPECT_EQ(decoded.get(dir.file(name)), nullptr);
#endif
    }
    // The largest sheet of the game still loads on both.
    const char* res = std::getenv("PALMORA_RESOURCES");
    // GTEST_SKIP leaves the test here, after the refusals above have been checked.
    if (!res || !*res) GTEST_SKIP() << "no game resources";
    const std::string sheet = std::string(res) + "/img/common/00_Common.png";
    EXPECT_NE(null.loadTexture(sheet), nullptr);
#if !defined(__EMSCRIPTEN__)
    EXPECT_NE(decoded.get(sheet), nullptr);
#endif
}

TEST(SoundHeader, HeadlessPlayerNamesADamagedSoundAsAMissingAsset) {
    testsupport::TempDir dir;
    testsupport::writeText(dir.file("broken.wav"), "RIFF....not a wave at all");
    std::vector<std::string> missing;
    // The sink holds a reference to a local vector, so it has to be replaced before this test
    // returns. That is done ahead of the ASSERT, which can return early.
    engine::setLogSink([&](const std::string& line, bool isMissing) {
        if (isMissing) missing.push_back(line);
    });
    engine::SilentAudioPlayer player;
    player.play2d(dir.file("broken.wav"), false, 1.0f);
    player.play2d(dir.file("broken.wav"), false, 1.0f);
    engine::setLogSink({});
    ASSERT_EQ(missing.size(), 1u);  // named once, and counted for --strict-assets
    EXPECT_NE(missing[0].find("broken.wav"), std::string::npos) << missing[0];
}

}  // namespace

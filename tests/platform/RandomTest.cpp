#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// xoshiro128++ as published, on four clean 32-bit words: what every seeded run of the game
// (and every figure pinned to a seed) was drawn from.
struct Reference {
    uint32_t s[4];
    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t next() {
        const uint32_t result = rotl(s[0] + s[3], 7) + s[0];
        const uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
};

// The seeding the game uses: two splitmix64 outputs cut into four words.
Reference referenceSeeded(uint64_t x) {
    auto splitmix = [&x] {
        uint64_t z = (x += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
    const uint64_t a = splitmix(), b = splitmix();
    Reference r{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                 static_cast<uint32_t>(b >> 32)}};
    if ((r.s[0] | r.s[1] | r.s[2] | r.s[3]) == 0) r.s[0] = 1;
    return r;
}

TEST(RandomTest, SeededSequenceIsThePublishedGenerator) {
    // Long enough for every state word to have been carried, shifted and rotated through
    // its whole width many times over.
    for (uint64_t seed : {0ull, 1ull, 7ull, 77ull, 0xFFFFFFFFull, 0xDEADBEEFCAFEF00Dull}) {
        SCOPED_TRACE(seed);
        platform::Random rng;
        rng.seed(seed);
        Reference ref = referenceSeeded(seed);
        int mismatches = 0;
        for (int i = 0; i < 100000; ++i) mismatches += rng.next() != ref.next();
        EXPECT_EQ(mismatches, 0);
    }
}

TEST(RandomTest, SameSeedSameDrawsWhateverCameBefore) {
    platform::Random a, b;
    a.seed(5);
    for (int i = 0; i < 1000; ++i) a.next();  // a state worked for a while, then seeded again
    a.seed(9);
    b.seed(9);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.next(), b.next()) << "draw " << i;
}

}  // namespace

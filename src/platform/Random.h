#pragma once
// The one uniform 32-bit random source of the game. Every lottery draws from it, so tests
// and the simulator can seed it and replay a run exactly.
#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    // The process-wide source. Seeded from the system at start-up unless seed() was called
    // first. A constant-initialized object, so a draw needs no first-use test.
    static Random& get() { return instance_; }

    void seed(uint64_t s);
    void seedFromSystem();

    // Uniform over 0 .. 2^32-1.
    uint32_t next() {
        // xoshiro128++: fast, small state, good statistical quality for games. The words are
        // worked in 64-bit registers: only their low halves are the generator's state, and no
        // step lets a high bit reach a low one (xor, add and left shift carry upwards only;
        // the rotations take the low half alone), so a word is stored without first being
        // cut down to 32 bits.
        uint64_t s0 = s_[0], s1 = s_[1], s2 = s_[2], s3 = s_[3];
        const uint32_t result = rotl(static_cast<uint32_t>(s0 + s3), 7) + static_cast<uint32_t>(s0);
        const uint64_t t = s1 << 9;
        s2 ^= s0;
        s3 ^= s1;
        s1 ^= s2;
        s0 ^= s3;
        s2 ^= t;
        s3 = rotl(static_cast<uint32_t>(s3), 11);
        s_[0] = s0;
        s_[1] = s1;
        s_[2] = s2;
        s_[3] = s3;
        return result;
    }
    // Uniform over 0 .. n-1 (n > 0), for choices that are not tied to a table's arithmetic.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>((static_cast<uint64_t>(next()) * n) >> 32); }

    // Seed for a std::mt19937 (the role-list shuffle): from the system unless seeded.
    uint32_t shuffleSeed();
    bool isSeeded() const { return seeded_; }

    Random();

private:
    struct StartState {};
    // A fixed valid state until start-up seeds from the system (only a draw made while other
    // static objects are built could see it).
    constexpr explicit Random(StartState) : s_{0x9E3779B9u, 0x7F4A7C15u, 0xF39CC060u, 0x5CEDC834u} {}
    static Random instance_;
    friend struct RandomStartUp;

    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    // The four 32-bit words of the state, each in the low half of a 64-bit slot (the high
    // half holds whatever next() left there and is never read). Writes to the stores' int
    // counters cannot alias such a slot, so a draw need not reload the state after them, and
    // the compiler does not pack four adjacent 32-bit words into one vector store, whose
    // shuffles lengthened every draw.
    uint64_t s_[4]{};
    bool seeded_ = false;
};

// Free-function shorthand used by the lotteries.
inline uint32_t random32() { return Random::get().next(); }

}  // namespace platform

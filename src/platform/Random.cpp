/*
 * Keeps the game's random source seeded: from a caller's number for a repeatable run, or from the
 * system before main, with seeded_ telling the two apart.
 */
#include "platform/Random.h"

namespace platform {

namespace {
uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

constinit Random Random::instance_{StartState{}};

// Seeds the process-wide source from the system before main, unless a static object seeded it.
struct RandomStartUp {
    RandomStartUp() {
        if (!Random::instance_.seeded_) Random::instance_.seedFromSystem();
    }
};
namespace {
const RandomStartUp startUp;
}

Random::Random() { seedFromSystem(); }

void Random::seed(uint64_t s) {
    uint64_t x = s;
    uint64_t a = splitmix64(x), b = splitmix64(x);
    s_[0] = static_cast<uint32_t>(a);
    s_[1] = a >> 32;
    s_[2] = static_cast<uint32_t>(b);
    s_[3] = b >> 32;
    // xoshiro maps an all-zero state to itself, so every draw would then be 0.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
    seeded_ = true;
}

void Random::seedFromSystem() {
    std::random_device rd;
    uint64_t s = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    seed(s);
    // seed() has just set the flag; clearing it keeps shuffleSeed on the system's randomness
    // instead of next().
    seeded_ = false;
}

uint32_t Random::shuffleSeed() {
    if (seeded_) return next();
    std::random_device rd;
    return rd();
}

}  // namespace platform

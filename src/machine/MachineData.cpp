#include "machine/MachineData.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace machine {

MachineData* MachineData::createIns() {
    if (!s_instance) {
        s_instance = new MachineData();  // lives as long as the process, like the stores
        s_instance->init();
    }
    return s_instance;
}

namespace {
static_assert(sizeof(Role) == 1, "the list is filled bytewise");
// std::fill writes an enum one byte at a time; memset does the same fill in wide stores.
void fillRoles(Role* at, size_t n, Role r) { std::memset(at, static_cast<int>(r), n); }
}  // namespace

MachineData::MachineData() { fillRoles(list_.data(), list_.size(), Role::Nil); }

void MachineData::Reset() {
    fillRoles(list_.data(), list_.size(), Role::Nil);
    count_ = 0;
}

void MachineData::setRoleList(int setting) {
    size_t at = 0;
    for (int i = 0; i < 7; ++i) {
        const auto r = static_cast<Role>(i);
        const auto n = static_cast<size_t>(entryCount(setting, r));
        fillRoles(list_.data() + at, n, r);
        at += n;
    }
    fillRoles(list_.data() + at, list_.size() - at, Role::Nil);
    count_ = kRoleListSize;
    if (shuffle_) shuffle(platform::Random::get().shuffleSeed());
}

namespace {

// std::mt19937's exact sequence, renewed and tempered 624 words at a time, four lanes at
// once. The library engine tests a bit of every word with a branch that is mispredicted
// half the time; with 65536 words per opened day it cost more than twice the swaps themselves.
class MersenneBlock {
public:
    explicit MersenneBlock(uint32_t seed) {
        s_[0] = seed;
        for (int i = 1; i < kN; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + static_cast<uint32_t>(i);
    }
    uint32_t operator()() {
        if (next_ == kN) refill();
        return out_[next_++];
    }

private:
    static constexpr int kN = 624, kM = 397;
    typedef uint32_t Lanes __attribute__((vector_size(16)));
    static Lanes load(const uint32_t* p) {
        Lanes v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(uint32_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
    template <class T>
    static T mix(T a, T b, T far) {
        const T y = (a & 0x80000000u) | (b & 0x7FFFFFFFu);
        return far ^ (y >> 1) ^ ((T{} - (y & 1u)) & 0x9908B0DFu);
    }
    // Words 0..226 mix with words not yet renewed, 227..622 with renewed ones, 623 wraps.
    static constexpr int kAhead = kN - kM, kAheadLanes = kAhead / 4 * 4;
    static_assert((kN - 1 - kAhead) % 4 == 0 && kN % 4 == 0, "whole lanes after the first part");
    void refill() {
        for (int k = 0; k < kAheadLanes; k += 4) store(s_ + k, mix(load(s_ + k), load(s_ + k + 1), load(s_ + k + kM)));
        for (int k = kAheadLanes; k < kAhead; ++k) s_[k] = mix(s_[k], s_[k + 1], s_[k + kM]);
        for (int k = kAhead; k < kN - 1; k += 4)
            store(s_ + k, mix(load(s_ + k), load(s_ + k + 1), load(s_ + k - kAhead)));
        s_[kN - 1] = mix(s_[kN - 1], s_[0], s_[kM - 1]);
        for (int i = 0; i < kN; i += 4) {
            Lanes y = load(s_ + i);
            y ^= y >> 11;
            y ^= (y << 7) & 0x9D2C5680u;
            y ^= (y << 15) & 0xEFC60000u;
            store(out_ + i, y ^ (y >> 18));
        }
        next_ = 0;
    }

    uint32_t s_[kN];
    uint32_t out_[kN];
    int next_ = kN;
};

}  // namespace

// Fisher-Yates driven by a Mersenne twister, with unbiased bounded draws (multiply and
// reject). A new visit builds the list, so this is on the path of every opened day;
// std::shuffle's general distribution costs about three times as much here.
void MachineData::shuffle(uint32_t seed) {
    MersenneBlock mt(seed);
    for (uint32_t i = kRoleListSize - 1; i > 0; --i) {
        const uint32_t bound = i + 1;
        uint64_t m = static_cast<uint64_t>(mt()) * bound;
        if (static_cast<uint32_t>(m) < bound) {
            const uint32_t threshold = (0u - bound) % bound;
            while (static_cast<uint32_t>(m) < threshold) m = static_cast<uint64_t>(mt()) * bound;
        }
        std::swap(list_[i], list_[static_cast<uint32_t>(m >> 32)]);
    }
}

}  // namespace machine

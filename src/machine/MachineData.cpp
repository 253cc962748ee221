#include "machine/MachineData.h"

#include <algorithm>
#include <random>
#include <utility>

namespace machine {

MachineData* MachineData::createIns() {
    if (!s_instance) {
        s_instance = new MachineData();  // lives as long as the process, like the stores
        s_instance->init();
    }
    return s_instance;
}

MachineData::MachineData() { list_.fill(Role::Nil); }

void MachineData::Reset() {
    list_.fill(Role::Nil);
    count_ = 0;
}

void MachineData::setRoleList(int setting) {
    int at = 0;
    for (int i = 0; i < 7; ++i) {
        const auto r = static_cast<Role>(i);
        const int n = entryCount(setting, r);
        std::fill_n(list_.begin() + at, n, r);
        at += n;
    }
    std::fill(list_.begin() + at, list_.end(), Role::Nil);
    count_ = kRoleListSize;
    shuffle(platform::Random::get().shuffleSeed());
}

// Fisher-Yates driven by a Mersenne twister, with unbiased bounded draws (multiply and
// reject). A new visit builds the list, so this is on the path of every opened day;
// std::shuffle's general distribution costs about three times as much here.
void MachineData::shuffle(uint32_t seed) {
    std::mt19937 mt(seed);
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

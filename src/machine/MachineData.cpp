#include "machine/MachineData.h"

#include <algorithm>
#include <random>

namespace machine {

MachineData* MachineData::getIns() {
    static MachineData* instance = [] {
        auto* m = new MachineData();  // lives as long as the process, like the stores
        m->init();
        return m;
    }();
    return instance;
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
    std::mt19937 shuffler(platform::Random::get().shuffleSeed());
    std::shuffle(list_.begin(), list_.end(), shuffler);
}

}  // namespace machine

#pragma once
// The role lottery: a 65536-entry list built per setting, drawn from with replacement.
#include <array>
#include <cstdint>
#include <string_view>

#include "machine/Role.h"
#include "platform/Random.h"

namespace machine {

// Odds "one in d" per setting, columns Bell, Rep, Sui, CheN, CheK, CheC, Rea. "Nil" fills
// the rest of the list.
inline constexpr float kRoleOdds[6][7] = {
    //  Bell   Rep    Sui    CheN    CheK    CheC    Rea
    {168.f, 5.05f, 128.f, 32.125f, 10923.f, 32768.f, 8192.f},  // setting 1
    {158.f, 5.05f, 128.f, 32.125f, 10923.f, 32768.f, 8192.f},  // setting 2
    {150.f, 5.05f, 128.f, 32.125f, 10923.f, 32768.f, 8192.f},  // setting 3
    {142.f, 5.05f, 128.f, 32.125f, 10923.f, 32768.f, 8192.f},  // setting 4
    {135.f, 5.05f, 128.f, 32.125f, 10923.f, 32768.f, 8192.f},  // setting 5
    {129.f, 5.05f, 128.f, 32.125f, 10923.f, 32768.f, 8192.f},  // setting 6
};

inline constexpr int kRoleListSize = 65536;

class MachineData final {
public:
    static MachineData* getIns() { return s_instance ? s_instance : createIns(); }
    virtual ~MachineData() = default;
    bool init() { return true; }

    // Setting 0, and any setting outside 1..6, uses the row of setting 1.
    static constexpr int oddsRow(int setting) { return setting >= 1 && setting <= 6 ? setting - 1 : 0; }
    // Entries of a role in the list for a setting: 65536 / d in single precision, rounded half
    // away from zero; "Nil" takes what is left.
    static constexpr int entryCount(int setting, Role r) {
        const int row = oddsRow(setting);
        if (r == Role::Nil) {
            int used = 0;
            for (int i = 0; i < 7; ++i) used += quotient(kRoleOdds[row][i]);
            return kRoleListSize - used;
        }
        const int i = static_cast<int>(r);
        return i < 7 ? quotient(kRoleOdds[row][i]) : 0;
    }

    void Reset();
    // Builds the list for a setting and shuffles it once. The list is always rebuilt whole,
    // so calling it without Reset() first cannot grow it past 65536 entries.
    void setRoleList(int setting);
    // Every draw picks a uniformly random position, so the order changes no odds: runs that
    // open visit after visit (the simulator) may leave the list in build order. The game
    // shuffles, as a real machine's list would be.
    void setShuffle(bool on) { shuffle_ = on; }
    bool getShuffle() const { return shuffle_; }
    // Low 16 bits of one random number pick the entry. Before setRoleList every entry is "Nil".
    std::string_view getRole() const { return roleName(drawRole()); }
    Role drawRole() const {
        const Role r = list_[platform::random32() & 0xFFFFu];
        // The list only ever holds drawn roles, which spares the books their test.
        if (!isDrawnRole(r)) __builtin_unreachable();
        return r;
    }
    int getFlag_box() const { return count_; }

    const std::array<Role, kRoleListSize>& list() const { return list_; }

private:
    static MachineData* createIns();
    static inline MachineData* s_instance = nullptr;
    MachineData();
    static constexpr int quotient(float d) {
        const float q = 65536.0f / d;
        auto whole = static_cast<int>(q);
        if (q - static_cast<float>(whole) >= 0.5f) ++whole;
        return whole;
    }
    void shuffle(uint32_t seed);

    std::array<Role, kRoleListSize> list_;
    int count_ = 0;
    bool shuffle_ = true;
};

}  // namespace machine

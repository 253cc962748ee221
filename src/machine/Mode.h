#pragma once
// The hidden mode of the bonus lottery and the role groups its tables are indexed by.
#include <string_view>

#include "machine/Role.h"

namespace machine {

inline constexpr int kModeCount = 8;

inline constexpr std::string_view kModeNames[kModeCount] = {
    "チャンス", "通常Ａ", "通常Ｂ", "引き戻し", "保障", "天国", "わくわく", "蝶わくわく",
};

// Empty for a value outside 0..7.
constexpr std::string_view modeName(int mode) {
    return mode >= 0 && mode < kModeCount ? kModeNames[mode] : std::string_view{};
}

// A mode outside 0..7 (only a damaged save can hold one) is read as the start mode 1, so
// the tables always have a row to answer with.
constexpr int modeRow(int mode) { return mode >= 0 && mode < kModeCount ? mode : 1; }
// Likewise a setting outside 1..6 uses the row of setting 1, as the role list does.
constexpr int settingRow(int setting) { return setting >= 1 && setting <= 6 ? setting - 1 : 0; }

enum RoleGroup : int {
    G_SUI = 0,     // "Sui", and any identifier not named below
    G_CHEN = 1,    // "CheN"
    G_CHEK = 2,    // "CheK"
    G_CHEC = 3,    // "CheC"
    G_REA = 4,     // "Rea"
    G_COMMON = 5,  // "Bell", "Rep", "Nil", "Etc"
};
inline constexpr int kGroupCount = 6;

constexpr RoleGroup roleGroup(Role r) {
    switch (r) {
        case Role::CheN: return G_CHEN;
        case Role::CheK: return G_CHEK;
        case Role::CheC: return G_CHEC;
        case Role::Rea: return G_REA;
        case Role::Bell:
        case Role::Rep:
        case Role::Nil:
        case Role::Etc: return G_COMMON;
        default: return G_SUI;
    }
}

}  // namespace machine

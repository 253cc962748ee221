#pragma once
// The bonus lottery: a BIG and a REG chance per setting, mode and role, and the ceiling.
#include <array>
#include <cstdint>
#include <string_view>

#include "machine/Mode.h"
#include "machine/PerDrawing.h"
#include "machine/Role.h"

namespace machine {

inline constexpr int kDrawBIG = 0;
inline constexpr int kDrawREG = 1;
inline constexpr int kDrawNone = 2;

namespace bonus_chance {

// Which modes a row covers, one bit per mode.
inline constexpr uint8_t M_0 = 1u << 0, M_1_2 = (1u << 1) | (1u << 2), M_3 = 1u << 3, M_4_7 = 0xF0;

struct Row {
    int setting;
    uint8_t modes;
    float suiBig, suiReg;        // "Sui"
    float cheNBig;               // "CheN" (no REG chance)
    float sureBig;               // "CheK", "CheC", "Rea" (always BIG)
    float commonBig, commonReg;  // "Bell", "Rep", "Nil", "Etc"
};

// Percent chances.
inline constexpr Row kRows[] = {
    // setting, modes,  Sui BIG, Sui REG, CheN BIG, sure BIG, common BIG, common REG
    {1, M_0  ,   5.49,   5.49,  2.75,  100,  0.56,  0.44},
    {1, M_1_2,   1.83,   1.83,  0.92,  100,  0.18,  0.14},
    {1, M_3  ,   4.58,   4.58,  2.29,  100,  0.48,  0.36},
    {1, M_4_7,   12.5,   12.5,  6.25,  100,  8.54,  3.66},
    {2, M_0  ,   5.95,   5.95,   3.2,  100,  0.58,  0.48},
    {2, M_1_2,   1.98,   1.98,  1.07,  100,   0.2,  0.16},
    {2, M_3  ,   4.96,   4.96,  2.67,  100,  0.48,   0.4},
    {2, M_4_7,  13.26,  13.26,  6.63,  100,  8.54,  3.66},
    {3, M_0  ,   6.41,   6.41,  3.66,  100,   0.6,  0.52},
    {3, M_1_2,   2.14,   2.14,  1.22,  100,   0.2,  0.18},
    {3, M_3  ,   5.34,   5.34,  3.05,  100,   0.5,  0.42},
    {3, M_4_7,  14.03,  14.03,  7.01,  100,  8.54,  3.66},
    {4, M_0  ,   6.87,   6.87,  4.12,  100,  0.62,  0.54},
    {4, M_1_2,   2.29,   2.29,  1.37,  100,   0.2,  0.18},
    {4, M_3  ,   5.72,   5.72,  3.43,  100,  0.52,  0.46},
    {4, M_4_7,  14.79,  14.79,  7.39,  100,  8.54,  3.66},
    {5, M_0  ,   7.32,   7.32,  4.58,  100,  0.64,  0.58},
    {5, M_1_2,   2.44,   2.44,  1.53,  100,  0.22,   0.2},
    {5, M_3  ,    6.1,    6.1,  3.81,  100,  0.54,  0.48},
    {5, M_4_7,  15.55,  15.55,  7.78,  100,  8.54,  3.66},
    {6, M_0  ,   7.78,   7.78,  5.04,  100,  0.66,  0.62},
    {6, M_1_2,   2.59,   2.59,  1.68,  100,  0.22,   0.2},
    {6, M_3  ,   6.48,   6.48,   4.2,  100,  0.54,  0.52},
    {6, M_4_7,  16.31,  16.31,  8.16,  100,  8.54,  3.66},
};

struct Chance {
    float big = 0, reg = 0;
};

// The (BIG %, REG %) of a row for a role; identifiers outside the roles get no chance.
constexpr Chance forRole(const Row& row, Role r) {
    switch (r) {
        case Role::Sui: return {row.suiBig, row.suiReg};
        case Role::CheN: return {row.cheNBig, 0};
        case Role::CheK:
        case Role::CheC:
        case Role::Rea: return {row.sureBig, 0};
        case Role::Bell:
        case Role::Rep:
        case Role::Nil:
        case Role::Etc: return {row.commonBig, row.commonReg};
        default: return {};
    }
}

constexpr const Row* find(int setting, int mode) {
    for (const Row& row : kRows)
        if (row.setting == setting && (row.modes >> mode & 1u)) return &row;
    return nullptr;
}

struct Thresholds {
    uint32_t big = 0;        // 100 % is 65536
    uint32_t bigOrReg = 0;   // big plus the REG threshold: a value below it and not below big is a REG
};
// Indexed by the setting value itself (0..7, each holding the row settingRow gives it) and
// with the roles padded to 16, so a draw finds its entry by shifts, without the setting's
// offset or a multiply.
inline constexpr int kDenseSettings = 8;
inline constexpr int kDenseRoles = 16;
static_assert(kRoleCount <= kDenseRoles);
using Dense = std::array<std::array<std::array<Thresholds, kDenseRoles>, kModeCount>, kDenseSettings>;

// Whole-number thresholds per setting, mode and role, for the per-game draw.
constexpr Dense buildDense() {
    Dense d{};
    for (int s = 0; s < kDenseSettings; ++s)
        for (int m = 0; m < kModeCount; ++m)
            for (int r = 0; r < kRoleCount; ++r) {
                const Chance c = forRole(*find(settingRow(s) + 1, m), static_cast<Role>(r));
                const uint32_t big = PerDrawing::threshold(c.big);
                d[s][m][r] = {big, big + PerDrawing::threshold(c.reg)};
            }
    return d;
}
inline constexpr Dense kDense = buildDense();
// The entry's setting index: settingRow maps every value outside 0..7 to the row of 0.
constexpr int denseSetting(int settei) {
    return static_cast<unsigned>(settei) < kDenseSettings ? settei : 0;
}
static_assert(settingRow(kDenseSettings) == settingRow(0) && settingRow(-1) == settingRow(0));

// Every setting and mode has exactly one row.
constexpr bool covered() {
    for (int s = 1; s <= 6; ++s)
        for (int m = 0; m < kModeCount; ++m) {
            int n = 0;
            for (const Row& row : kRows) n += row.setting == s && (row.modes >> m & 1u);
            if (n != 1) return false;
        }
    return true;
}
static_assert(covered(), "bonus chance table must give one row per setting and mode");

}  // namespace bonus_chance

class Logic {
public:
    // The percent chances for a setting, mode and role (out-of-range values as in Mode.h).
    static bonus_chance::Chance chance(int settei, int mode, Role r) {
        return bonus_chance::forRole(*bonus_chance::find(settingRow(settei) + 1, modeRow(mode)), r);
    }

    // 0 BIG, 1 REG, 2 none, from one random number.
    static int drawingPer(float big, float reg) {
        return drawThresholds(PerDrawing::threshold(big), PerDrawing::threshold(reg));
    }
    // A zero threshold never passes (v < 0 cannot hold), so no test of it is needed.
    static int drawThresholds(uint32_t tb, uint32_t tr) { return drawBelow(tb, tb + tr); }
    // The same with the REG threshold already added to the BIG one.
    static int drawBelow(uint32_t big, uint32_t bigOrReg) {
        const uint32_t v = platform::random32() & 0xFFFFu;
        if (v < big) return kDrawBIG;
        if (v < bigOrReg) return kDrawREG;
        return kDrawNone;
    }

    // The bonus lottery for the current visit (setting, mode, Game and Tenzyo of the play data).
    static int drawing(std::string_view role);
    // The same with the figures given. The table draw is always made; at the ceiling its
    // result is replaced by a forced 60 / 40 draw.
    static int drawing(Role r, int settei, int mode, int game, int tenzyo) {
        const auto& t = bonus_chance::kDense[bonus_chance::denseSetting(settei)][modeRow(mode)][static_cast<int>(r)];
        const int result = drawBelow(t.big, t.bigOrReg);
        if (game < tenzyo) return result;
        return drawThresholds(kCeilingBig, kCeilingReg);
    }

    static constexpr uint32_t kCeilingBig = PerDrawing::threshold(60);
    static constexpr uint32_t kCeilingReg = PerDrawing::threshold(40);
};

}  // namespace machine

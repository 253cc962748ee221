#pragma once
// The stock lottery of a bonus game: a BIG held in reserve, won by the bonus game's role.
#include <array>
#include <cstdint>
#include <string_view>

#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "machine/ModeChange.h"
#include "machine/PerDrawing.h"
#include "machine/Role.h"

namespace machine {

namespace stock_chance {
// Percent chance of a stock per role; 0 for every role not listed.
constexpr float forRole(Role r) {
    switch (r) {
        case Role::CheN: return 1.17f;
        case Role::Sui: return 4.69f;
        case Role::CheK:
        case Role::Rea:
        case Role::CheC: return 100.f;
        default: return 0.f;
    }
}
inline constexpr auto kThresholds = [] {
    std::array<uint32_t, kRoleCount> t{};
    for (int i = 0; i < kRoleCount; ++i) t[i] = PerDrawing::threshold(forRole(static_cast<Role>(i)));
    return t;
}();
}  // namespace stock_chance

class Stock {
public:
    // 1 if a stock was won (and stored with addStock), else 0. "CheK", "CheC" and "Rea"
    // redraw the mode first; "CheC" also clears mission 79.
    static int StockLottery(std::string_view role);
    static constexpr float chance(Role r) { return stock_chance::forRole(r); }
    static constexpr uint32_t threshold(Role r) { return stock_chance::kThresholds[static_cast<int>(r)]; }
    static constexpr bool redrawsMode(Role r) { return r == Role::CheK || r == Role::CheC || r == Role::Rea; }
    static constexpr int kCheCMission = 79;

    // The same, on the play data given; inline, since every bonus game draws it.
    static int StockLottery(Role r, PlayingData& pd) {
        if (r == Role::CheC) MissionData::getIns()->setClearNum(kCheCMission);
        if (redrawsMode(r)) pd.setMode(ModeChange::changeMode(r, pd.getMode(), pd.getSettei()));
        if (!PerDrawing::passes(threshold(r))) return 0;  // the percent test of chance(r)
        pd.addStock();
        return 1;
    }
};

}  // namespace machine

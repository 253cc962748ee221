#pragma once
// Where the machine stands in the bonus sequence, and the two bonus types.
#include <string_view>

namespace machine {

enum class PlayState {
    LineUp = 1,      // a bonus is won and waits to be lined up: no normal game may run
    Idle = 5,        // no reel input awaited; also an automatic bonus game
    StockGame = 6,   // a bonus game that won a stock, stopped by hand
    ChanceGame = 7,  // a bonus game stopped by hand
    BonusEnd = 8,    // the last bonus has ended; pending bonus steps do nothing
};

enum class tagTypeBonus { BIG = 0, REG = 1 };

inline constexpr int kBigGames = 70;
inline constexpr int kRegGames = 30;

// "BIG" / "REG": names the jingles, the music and the lineup symbols.
constexpr std::string_view bonusName(tagTypeBonus t) { return t == tagTypeBonus::BIG ? "BIG" : "REG"; }
constexpr int bonusGames(tagTypeBonus t) { return t == tagTypeBonus::BIG ? kBigGames : kRegGames; }

}  // namespace machine

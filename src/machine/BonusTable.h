#pragma once
// The ceiling lottery: the game count since the last bonus at which a bonus is forced.
#include <cstdint>

#include "platform/Random.h"

namespace machine {

inline constexpr int kNoCeiling = 999;

class BonusTable {
public:
    // Draws the ceiling for the current mode and stores it (setTenzyo).
    static void Lottery();

    // The ceiling drawn for a mode:
    //   0 "チャンス", 3 "引き戻し"       100 + (r mod 100)
    //   1 "通常Ａ", 2 "通常Ｂ"           999 (no draw)
    //   4 .. 7                           0 when r mod 1000 <= 124, else 32
    //   any other mode                   999
    static int ceilingFor(int mode) {
        switch (mode) {
            case 0:
            case 3: return 100 + static_cast<int>(platform::random32() % 100);
            case 4:
            case 5:
            case 6:
            case 7: return platform::random32() % 1000 <= 124 ? 0 : 32;
            default: return kNoCeiling;
        }
    }
};

}  // namespace machine

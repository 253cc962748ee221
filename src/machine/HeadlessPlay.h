#pragma once
// A day at the machine without screens, for the simulator and the tests: the game's own
// cycle ticks with the lever held, and every won bonus is counted out the way a bonus found
// in progress is (CheckBonus), instead of being lined up and played on the reels.
#include <cstdint>

#include "machine/GameCycle.h"

namespace machine {

class HeadlessPlay {
public:
    struct Options {
        // Stop after this many games of the visit (bonus games included); 0: no limit.
        int64_t maxGames = 0;
        // Write the five main stores after each bonus, as a bonus played out on the reels does.
        bool saveAfterBonus = false;
    };

    // Plays the open visit until the machine closes for the day (the cycle's closing rule,
    // held stocks played out first) or until maxGames. The cycle's listener sees every game.
    static void playDay(GameCycle& cycle, const Options& options);
    static void playDay(GameCycle& cycle) { playDay(cycle, Options{}); }
};

}  // namespace machine

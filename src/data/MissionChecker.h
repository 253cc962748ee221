#pragma once
// The mission checks the play code calls at fixed moments. Each clears every mission whose
// condition holds; clearing is idempotent, so a check may run any number of times.
#include <string_view>

#include "data/MissionPopDelegate.h"

class MissionChecker {
public:
    static void CheckTotalGame();       // 1-10: lifetime games
    static void CheckLogin();           // 11-20: login-bonus days
    static void CheckIN();              // 21-29: visits
    static void CheckBonus();           // 30-39: lifetime BIG and REG counts
    static void CheckBonusSeiritsuG();  // 40-49: chain and game count of the bonus just won
    static void CheckSamai();           // 50-59: the visit's medal balance
    static void CheckHeiten(int setting, int totalGames);  // 60-67: setting revealed
    static void CheckWhyBonus(std::string_view role);     // 68-75: role of the winning game

    // Opening the mission screen: levers for 55/77/100 cleared, mission 100 at 99 cleared.
    // The share is taken once, so lever kind 5 follows on the opening after mission 100.
    static void CheckAchievement();
    // Back in the foreground: the review missions 96 and 97 (and lever kind 2).
    static void CheckReview();

    // Announce the next pending item. Called after every game; without a presenter (the
    // simulator, the tests) nothing can be shown, which is answered inline.
    static void pop() {
        MissionAnnouncer* announcer = MissionAnnouncer::getIns();
        if (announcer->getPresenter()) announcer->MissionChecker();
    }
    static void ActiveMissionReset();   // a popup that vanished with its scene blocks nothing
};

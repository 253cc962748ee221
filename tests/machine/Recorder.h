/*
 * Turns the callbacks of a GameCycle into counters and lists that a test can read after driving
 * the cycle. scheduleTicks and unscheduleTicks move one flag that stands in for a real scheduler,
 * and holdLever calls ChoiceFlag by hand while that flag is set. Counts pile up for as long as the
 * recorder lives, so holdLever takes a difference to report one hold.
 */
#pragma once
// A listener that records what the cycle told the screen.
#include <string>
#include <vector>

#include "machine/GameCycle.h"

namespace machine::testing {

struct Recorder : GameCycleListener {
    bool scheduled = false;
    int endAlerts = 0;
    int normalGames = 0, bonusGames = 0;
    int coins = 0, reelResets = 0, closings = 0, arohaEnd = 0, stockAnnouncements = 0, autoStops = 0;
    std::vector<tagTypeBonus> readies;
    std::vector<std::string> voices;
    std::vector<float> pauses;
    std::vector<std::string> roles;  // every game's role, in order

    void scheduleTicks() override { scheduled = true; }
    void unscheduleTicks() override { scheduled = false; }
    void showEndAlert() override { ++endAlerts; }
    void gamePlayed(GameResult game) override {
        ++(game.bonusGame ? bonusGames : normalGames);
        roles.emplace_back(roleName(game.role));
    }
    void bonusReady(tagTypeBonus t) override { readies.push_back(t); }
    void bonusHandStop(PlayState, std::string_view voice) override { voices.emplace_back(voice); }
    void bonusAutoStop() override { ++autoStops; }
    void bonusCoin(int) override { ++coins; }
    void stockAnnounced() override { ++stockAnnouncements; }
    void scheduleBonusLOOP002(float s) override { pauses.push_back(s); }
    void reelReset() override { ++reelResets; }
    void arohaAtEnd() override { ++arohaEnd; }
    void bonusClosing() override { ++closings; }
};

// Holds the lever for up to `ticks` scheduler ticks; returns the games played.
inline int holdLever(GameCycle& cycle, Recorder& rec, int ticks) {
    const int before = rec.normalGames;
    cycle.didLeverON();
    // The flag is checked before each tick, so the loop ends early once the cycle unschedules
    // itself, and ticks is only an upper bound.
    for (int i = 0; i < ticks && rec.scheduled; ++i) cycle.ChoiceFlag(0.02f);
    cycle.didLeverOFF();
    return rec.normalGames - before;
}

}  // namespace machine::testing

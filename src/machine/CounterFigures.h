#pragma once
// What the data counter shows, as one snapshot the cycle keeps and the screen reads after
// each step. It is not the play data itself: a real counter holds some figures still while
// a bonus runs (the games to the bonus, the ceiling and mode, the rates) and moves the
// medals in two beats per bonus game (the bet, then the pay when the reels stop).
namespace machine {

struct CounterFigures {
    int game = 0;       // normal games since the last bonus, as shown
    int total = 0;      // every game of the visit
    int tenzyo = 0;
    int settei = 0;
    int mode = 0;
    int autoturbo = 0;  // auto-turbo games left
    int medal = 0;      // the visit's balance, as shown
    int big = 0;
    int reg = 0;
    // The games and counts the rates were last worked out from: they move between normal
    // games and when a bonus has gone, not during one.
    int rateTotal = 0;
    int rateBig = 0;
    int rateReg = 0;

    void ratesNow() {
        rateTotal = total;
        rateBig = big;
        rateReg = reg;
    }
    bool operator==(const CounterFigures&) const = default;
};

}  // namespace machine

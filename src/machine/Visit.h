#pragma once
// Opening and settling a visit: the books behind the title's start and the settlement.
#include <array>

#include "machine/GameCycle.h"

namespace machine {

// The money figures of a visit, as its results page shows them.
struct VisitResults {
    long long in = 0;         // medals bet, 3 a game
    long long out = 0;        // medals paid
    float rate = 0;           // out over in in single precision; 0 when either is 0
    long long invested = 0;   // yen spent on purchases
    long long takenBack = 0;  // yen of the medals in hand
    long long balance = 0;    // yen of the visit's medal balance
    int medal = 0;            // the medal balance
    int keihin = 0;           // special prizes earned
};

class Visit {
public:
    // The setting draw: the enabled settings in increasing order, the one at r mod their
    // number. With none enabled (only a damaged save holds that) all six are drawn from.
    static int SelectSettei(const std::array<bool, 6>& modes);

    // A new visit at the setting: the setting stored, the role list built, one more day at
    // the machine, the starting mode and its ceiling drawn.
    static void startNew(int setting);
    // A visit in progress goes on: only the role list is rebuilt for its setting.
    static void resume();
    // The title's start: resume the stored visit, or open a new one with a drawn setting.
    static void startGame();

    // Special prizes earned by a visit's balance: one per 500 medals, none when behind.
    static int keihinFor(int medal) { return medal < 0 ? 0 : medal / kMedalsPerKeihin; }
    static constexpr int kMedalsPerKeihin = 500;
    static constexpr int kYenPerMedal = 20;
    // One purchase buys the medals the cycle adds when the medals in hand run out.
    static constexpr int kYenPerPurchase = GameCycle::kPurchase * kYenPerMedal;

    // The open visit's results, from the play data.
    static VisitResults results();

    // Books the visit into the lifetime figures: best and worst balance, balance in yen,
    // special prizes, setting cleared. Saves nothing.
    static void bookVisit();
    // Settlement: the booking above, then the medal log and the play data reset (both
    // written) and the history, missions and progression saved.
    static void settle();
};

}  // namespace machine

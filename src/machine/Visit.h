#pragma once
// Opening and settling a visit: the books behind the title's start and the settlement.
#include <array>

namespace machine {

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

    // Books the visit into the lifetime figures while the results are built: best and
    // worst balance, balance in yen, special prizes, setting cleared. Saves nothing.
    static void bookVisit();
    // Settlement: the booking above, then the medal log and the play data reset (both
    // written) and the history, missions and progression saved.
    static void settle();
};

}  // namespace machine

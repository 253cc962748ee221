#pragma once
// Payouts of the roles and the medal books of one game.
#include <array>
#include <string_view>

#include "data/CoinLog.h"
#include "data/PlayingData.h"
#include "machine/Role.h"
#include "platform/Random.h"

namespace machine {

class CoinLogic {
public:
    // Medals paid per role against the bet of 3. "Nil" is special: 7 while a bonus is in
    // progress, otherwise 1 in one game of 6 (its own draw).
    static constexpr int kBet = 3;
    static constexpr int kPaid[kRoleCount] = {
        // Bell Rep Sui CheN CheK CheC Rea Nil STOCK Etc BIG REG Unknown
        7, 3, 4, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0,
    };
    static constexpr int kNilInBonus = 7;
    static constexpr int kNilLucky = 1;  // when a random number is divisible by 6

    // Counts the role and pays it: the role's own count, Medal, MedalShoji, PayOut, the
    // extreme balances, and the medal log after every 50th game of the visit.
    static void Counting(std::string_view role) { Counting(roleOf(role)); }
    static void Counting(Role r);
    // The same, on the play data given. Forced inline: it is half of every game's books, and
    // the compiler would keep it out of line for its three callers.
    [[gnu::always_inline]] static void Counting(Role r, PlayingData& pd) {
        int paid = 0;
        if (isDrawnRole(r)) {
            countRole(pd, r);
            paid = pay(r, pd.getstayBonus());
        }
        const int medal = pd.getMedal() + paid;
        pd.setMedal(medal);
        pd.addMedalShoji(paid);
        pd.setPayOut(pd.getPayOut() + paid);
        if (medal >= 0) pd.setMedalMAX(medal);
        else pd.setMedalMIN(medal);
        if (pd.getTotal_Num() % CoinLog::kGamesPerPoint == 0) CoinLog::getIns()->setLog(medal);
    }

    // The net gain of one game with the role (pay minus the bet); "Nil" outside a bonus
    // makes its own 1-in-6 draw, independent of the one Counting made.
    static int getPayCoin(std::string_view role) { return getPayCoin(roleOf(role)); }
    static int getPayCoin(Role r);

private:
    // The pay of every role in a bonus game, "Nil" included: a table read, no branch on the role.
    static constexpr auto kPaidInBonus = [] {
        std::array<int, kRoleCount> t{};
        for (int i = 0; i < kRoleCount; ++i) t[i] = kPaid[i];
        t[static_cast<int>(Role::Nil)] = kNilInBonus;
        return t;
    }();
    static int pay(Role r, bool inBonus) {
        if (inBonus) return kPaidInBonus[static_cast<int>(r)];
        if (r != Role::Nil) return kPaid[static_cast<int>(r)];
        return platform::random32() % 6 == 0 ? kNilLucky : 0;
    }
    // Raises the role's own hit count in the play data (drawn roles only).
    static void countRole(PlayingData& pd, Role r) { pd.addRoleCount(static_cast<int>(r)); }
    static_assert(kDrawnRoles == PlayingData::kRoleCountSlots && static_cast<int>(Role::Bell) == 0 &&
                      static_cast<int>(Role::Rep) == 1 && static_cast<int>(Role::Sui) == 2 &&
                      static_cast<int>(Role::CheN) == 3 && static_cast<int>(Role::CheK) == 4 &&
                      static_cast<int>(Role::CheC) == 5 && static_cast<int>(Role::Rea) == 6 &&
                      static_cast<int>(Role::Nil) == 7,
                  "the drawn roles are counted by their place in the play data");
};

}  // namespace machine

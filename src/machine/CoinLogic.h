#pragma once
// Payouts of the roles and the medal books of one game.
#include <string_view>

#include "machine/Role.h"

class PlayingData;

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
    static void Counting(Role r, PlayingData& pd);  // the same, on the play data given

    // The net gain of one game with the role (pay minus the bet); "Nil" outside a bonus
    // makes its own 1-in-6 draw, independent of the one Counting made.
    static int getPayCoin(std::string_view role) { return getPayCoin(roleOf(role)); }
    static int getPayCoin(Role r);

private:
    static int pay(Role r, bool inBonus);
};

}  // namespace machine

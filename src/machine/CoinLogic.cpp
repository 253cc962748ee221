/*
 * Ties the bookkeeping to the shared play data and nets a role's pay against the bet.
 */
#include "machine/CoinLogic.h"

#include "data/CoinLog.h"
#include "data/PlayingData.h"
#include "platform/Random.h"

namespace machine {

void CoinLogic::Counting(Role r) { Counting(r, *PlayingData::getIns()); }

int CoinLogic::getPayCoin(Role r) {
    if (!isDrawnRole(r)) return -kBet;
    // Bell outside a bonus: 7 - 3 = 4.
    return pay(r, PlayingData::getIns()->getstayBonus()) - kBet;
}

}  // namespace machine

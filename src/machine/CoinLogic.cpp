#include "machine/CoinLogic.h"

#include "data/CoinLog.h"
#include "data/PlayingData.h"
#include "platform/Random.h"

namespace machine {

namespace {
// Raises the role's own hit count in the play data.
void countRole(PlayingData& pd, Role r) {
    switch (r) {
        case Role::Bell: pd.setBell(pd.getBell() + 1); break;
        case Role::Rep: pd.setRep(pd.getRep() + 1); break;
        case Role::Sui: pd.setSui(pd.getSui() + 1); break;
        case Role::CheN: pd.setCheN(pd.getCheN() + 1); break;
        case Role::CheK: pd.setCheK(pd.getCheK() + 1); break;
        case Role::CheC: pd.setCheC(pd.getCheC() + 1); break;
        case Role::Rea: pd.setRea(pd.getRea() + 1); break;
        case Role::Nil: pd.setNil(pd.getNil() + 1); break;
        default: break;
    }
}
}  // namespace

inline int CoinLogic::pay(Role r, bool inBonus) {
    if (r != Role::Nil) return kPaid[static_cast<int>(r)];
    if (inBonus) return kNilInBonus;
    return platform::random32() % 6 == 0 ? kNilLucky : 0;
}

void CoinLogic::Counting(Role r) { Counting(r, *PlayingData::getIns()); }

void CoinLogic::Counting(Role r, PlayingData& pd) {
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

int CoinLogic::getPayCoin(Role r) {
    if (!isDrawnRole(r)) return -kBet;
    return pay(r, PlayingData::getIns()->getstayBonus()) - kBet;
}

}  // namespace machine

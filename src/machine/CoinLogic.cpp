#include "machine/CoinLogic.h"

#include "data/CoinLog.h"
#include "data/PlayingData.h"
#include "platform/Random.h"

namespace machine {

namespace {
// The role's own hit count in the play data.
using Getter = int (PlayingData::*)() const;
using Setter = void (PlayingData::*)(int);
struct CountField {
    Getter get;
    Setter set;
};
constexpr CountField kCountFields[kDrawnRoles] = {
    {&PlayingData::getBell, &PlayingData::setBell}, {&PlayingData::getRep, &PlayingData::setRep},
    {&PlayingData::getSui, &PlayingData::setSui},   {&PlayingData::getCheN, &PlayingData::setCheN},
    {&PlayingData::getCheK, &PlayingData::setCheK}, {&PlayingData::getCheC, &PlayingData::setCheC},
    {&PlayingData::getRea, &PlayingData::setRea},   {&PlayingData::getNil, &PlayingData::setNil},
};
}  // namespace

int CoinLogic::pay(Role r, bool inBonus) {
    if (r != Role::Nil) return kPaid[static_cast<int>(r)];
    if (inBonus) return kNilInBonus;
    return platform::random32() % 6 == 0 ? kNilLucky : 0;
}

void CoinLogic::Counting(Role r) {
    PlayingData& pd = *PlayingData::getIns();
    int paid = 0;
    if (isDrawnRole(r)) {
        const CountField& f = kCountFields[static_cast<int>(r)];
        (pd.*f.set)((pd.*f.get)() + 1);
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

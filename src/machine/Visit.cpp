/*
 * Opens, resumes, reports and settles a visit on the shared data stores. A stored setting of 0
 * means that no visit is open: startGame branches on it, and bookVisit writes it back to close
 * one. results only reads, so it has to run before settle, which books the visit first and then
 * resets the play data those figures come from.
 */
#include "machine/Visit.h"

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "machine/BonusTable.h"
#include "machine/CoinLogic.h"
#include "machine/MachineData.h"
#include "machine/ModeChange.h"
#include "platform/Random.h"

namespace machine {

int Visit::SelectSettei(const std::array<bool, 6>& modes) {
    std::array<int, 6> enabled{};
    uint32_t n = 0;
    // Packs the enabled settings to the front: with only 2 and 5 enabled the array starts {2, 5},
    // n is 2, and an odd draw gives setting 5.
    for (int s = 0; s < 6; ++s)
        if (modes[s]) enabled[n++] = s + 1;
    // n must not stay 0, since it is the divisor of the draw below.
    if (n == 0) {
        for (int s = 0; s < 6; ++s) enabled[s] = s + 1;
        n = 6;
    }
    return enabled[platform::random32() % n];
}

void Visit::startNew(int setting) {
    PlayingData& pd = *PlayingData::getIns();
    pd.setSettei(setting);
    MachineData::getIns()->Reset();
    MachineData::getIns()->setRoleList(setting);
    HistoryData::getIns()->addAllKadou();
    pd.setMode(ModeChange::drawingPer());
    BonusTable::Lottery();
}

void Visit::resume() {
    MachineData::getIns()->Reset();
    MachineData::getIns()->setRoleList(PlayingData::getIns()->getSettei());
}

void Visit::startGame() {
    if (PlayingData::getIns()->getSettei() != 0) resume();
    else startNew(SelectSettei(RootData::getIns()->getModeAry()));
}

VisitResults Visit::results() {
    const PlayingData& pd = *PlayingData::getIns();
    VisitResults r;
    r.in = static_cast<long long>(pd.getTotal_Num()) * CoinLogic::kBet;
    r.out = pd.getPayOut();
    r.rate = (r.in == 0 || r.out == 0) ? 0.0f : static_cast<float>(r.out) / static_cast<float>(r.in);
    r.invested = static_cast<long long>(pd.getToshigaku()) * kYenPerPurchase;
    r.takenBack = static_cast<long long>(pd.getMedalShoji()) * kYenPerMedal;
    r.balance = static_cast<long long>(pd.getMedal()) * kYenPerMedal;
    r.medal = pd.getMedal();
    r.keihin = keihinFor(r.medal);
    return r;
}

void Visit::bookVisit() {
    PlayingData& pd = *PlayingData::getIns();
    HistoryData& history = *HistoryData::getIns();
    history.setMaxSamai(pd.getMedalMAX());
    history.setMinSamai(pd.getMedalMIN());
    history.addTotalShushi(pd.getMedal() * kYenPerMedal);
    RootData::getIns()->addKeihin(keihinFor(pd.getMedal()));
    pd.setSettei(0);
}

void Visit::settle() {
    // Booking comes first: the balance, its extremes and the prizes are read from the play data
    // that is reset a few lines down.
    bookVisit();
    datastore::SavePoint set;
    CoinLog::getIns()->Reset();
    PlayingData::getIns()->Reset();
    HistoryData::getIns()->Save();
    MissionData::getIns()->Save();
    RootData::getIns()->Save();
}

}  // namespace machine

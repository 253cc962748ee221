// The lotteries' entry points that read and write the current visit's play data.
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "machine/BonusTable.h"
#include "machine/Logic.h"
#include "machine/ModeChange.h"
#include "machine/PerDrawing.h"
#include "machine/Stock.h"

namespace machine {

// Setting, mode, game and ceiling are read afresh on each call and passed on as plain numbers.
int Logic::drawing(std::string_view role) {
    const PlayingData& pd = *PlayingData::getIns();
    return drawing(roleOf(role), pd.getSettei(), pd.getMode(), pd.getGame(), pd.getTenzyo());
}

// Mode comes before setting here, the reverse of drawing; both are ints, so a swap would compile.
int ModeChange::changeMode(std::string_view role) {
    const PlayingData& pd = *PlayingData::getIns();
    return changeMode(roleOf(role), pd.getMode(), pd.getSettei());
}

// Uses the mode stored at this moment, so a new mode must be set first.
void BonusTable::Lottery() {
    PlayingData& pd = *PlayingData::getIns();
    pd.setTenzyo(ceilingFor(pd.getMode()));
}

int Stock::StockLottery(std::string_view role) { return StockLottery(roleOf(role), *PlayingData::getIns()); }

}  // namespace machine

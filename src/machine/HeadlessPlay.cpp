#include "machine/HeadlessPlay.h"

#include "data/PlayingData.h"

namespace machine {

void HeadlessPlay::playDay(GameCycle& cycle, const Options& options) {
    cycle.didLeverON();
    for (;;) {
        cycle.ChoiceFlag();
        if (cycle.getPlayState() == PlayState::LineUp) {
            cycle.CheckBonus();
            if (options.saveAfterBonus) GameCycle::saveStores();
        }
        // Only the closing leaves the ready flag clear after a tick.
        if (!cycle.isReady()) break;
        if (options.maxGames > 0 && PlayingData::getIns()->getTotal_Num() >= options.maxGames) break;
    }
    cycle.didLeverOFF();
}

}  // namespace machine

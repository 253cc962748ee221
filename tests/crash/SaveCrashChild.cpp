// Plays one save point of the game against the save files in a directory, so a test (or
// the random-kill script) can end the process anywhere inside it and check the files after.
//
//   palmora-save-crash-child DIR first|bonus|settle|day SEED
//
// first:  opens a visit, plays 120 games and saves the five stores (a visit's first save);
// bonus:  resumes the visit, plays to the end of the next bonus and saves as the game does;
// settle: settles the visit (results booked, play data and medal log reset);
// day:    plays visits for ever, saving after every bonus and settling each: for killing
//         at random moments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/PlayingData.h"
#include "engine/files/FileUtils.h"
#include "machine/GameCycle.h"
#include "machine/HeadlessPlay.h"
#include "machine/Visit.h"
#include "platform/Random.h"

namespace {

using machine::GameCycle;

void playToBonusEnd(GameCycle& cycle) {
    cycle.didLeverON();
    for (int games = 0; games < 200000; ++games) {
        cycle.ChoiceFlag();
        if (cycle.getPlayState() == machine::PlayState::LineUp) {
            cycle.CheckBonus();
            GameCycle::saveStores();
            break;
        }
        if (!cycle.isReady()) break;
    }
    cycle.didLeverOFF();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR first|bonus|settle|day SEED\n", argv[0]);
        return 2;
    }
    engine::FileUtils::getInstance()->setWritablePath(argv[1]);
    platform::Random::get().seed(std::strtoull(argv[3], nullptr, 10));
    const std::string step = argv[2];
    if (step == "first") {
        machine::Visit::startGame();
        GameCycle cycle;
        cycle.setIgnoreLeverLimit(true);
        machine::HeadlessPlay::playDay(cycle, {.maxGames = 120, .saveAfterBonus = false});
        GameCycle::saveStores();
    } else if (step == "bonus") {
        machine::Visit::startGame();
        GameCycle cycle;
        cycle.setIgnoreLeverLimit(true);
        playToBonusEnd(cycle);
    } else if (step == "settle") {
        machine::Visit::startGame();
        machine::Visit::settle();
    } else if (step == "day") {
        for (;;) {
            machine::Visit::startGame();
            GameCycle cycle;
            cycle.setIgnoreLeverLimit(true);
            machine::HeadlessPlay::playDay(cycle, {.maxGames = 0, .saveAfterBonus = true});
            machine::Visit::settle();
        }
    } else {
        std::fprintf(stderr, "unknown step '%s'\n", step.c_str());
        return 2;
    }
    return 0;
}

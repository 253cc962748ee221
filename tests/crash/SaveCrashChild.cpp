// Plays one save point of the game against the save files in a directory, so a test (or
// the random-kill script) can end the process anywhere inside it and check the files after.
//
//   palmora-save-crash-child DIR first|bonus|settle|day SEED
//
// first:  opens a visit, plays 120 games and saves the five stores (a visit's first save);
// bonus:  resumes the visit, plays to the end of the next bonus and saves as the game does;
// settle: settles the visit (results booked, play data and medal log reset);
// day:    plays visits for ever, saving after every bonus and settling each: for killing
//         at random moments;
// check:  starts the stores as the game would after a kill and prints the books that must
//         hold across the files ("ok SETTLED_GAMES VISITS SETTEI"), or "BAD why", exit 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/StoreFile.h"
#include "engine/files/SaveSet.h"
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

int check(const std::string& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> targets;
    const char* const five[] = {"File_Coin_Data.plist", "File_History_Data.plist", "File_Mission_Data.plist",
                                "File_Playing_Data.plist", "File_Root_Data.plist"};
    // What start-up does first; then every file must be there, whole.
    if (!datastore::openSaveFolder(engine::FileUtils::getInstance()->getWritablePath()))
        return std::printf("BAD the save folder is held by another process\n"), 1;
    for (const char* f : five) {
        // Absolute: the name-based reader would look a relative path up among the resources.
        const std::string p = fs::absolute(dir).string() + "/" + f;
        if (!fs::is_regular_file(p)) return std::printf("BAD %s is missing\n", f), 1;
        bool ok = false;
        engine::FileUtils::getInstance()->getValueMapFromFile(p, &ok);
        if (!ok) return std::printf("BAD %s is torn\n", f), 1;
    }
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (engine::files::isTempName(name) || name == engine::files::kJournalName || name.find(".corrupt") != std::string::npos)
            return std::printf("BAD %s left behind\n", name.c_str()), 1;
    }
    PlayingData& pd = *PlayingData::getIns();
    HistoryData& h = *HistoryData::getIns();
    MissionData::getIns();
    RootData::getIns();
    const auto log = CoinLog::getIns()->getLog();
    if (pd.getMedal() != pd.getPayOut() - 3 * pd.getTotal_Num())
        return std::printf("BAD Medal %d != PayOut %d - 3 x %d\n", pd.getMedal(), pd.getPayOut(), pd.getTotal_Num()), 1;
    if (static_cast<int>(log.size()) != pd.getTotal_Num() / 50 + 1)
        return std::printf("BAD medal log of %zu points for %d games\n", log.size(), pd.getTotal_Num()), 1;
    if (h.getAllGame() < pd.getTotal_Num())
        return std::printf("BAD lifetime games %d behind the visit's %d\n", h.getAllGame(), pd.getTotal_Num()), 1;
    std::printf("ok %d %d %d\n", h.getAllGame() - pd.getTotal_Num(), h.getAllKadou(), pd.getSettei());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DIR first|bonus|settle|day SEED\n", argv[0]);
        return 2;
    }
    engine::FileUtils::getInstance()->setWritablePath(argv[1]);
    if (const char* r = std::getenv("PALMORA_RESOURCES"); r && *r) engine::FileUtils::getInstance()->setResourceRoot(r);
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
    } else if (step == "check") {
        return check(argv[1]);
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

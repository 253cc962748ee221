#include "SimWorker.h"

#include <algorithm>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/PlayingData.h"
#include "data/StoreFile.h"
#include "engine/files/FileUtils.h"
#include "machine/GameCycle.h"
#include "machine/HeadlessPlay.h"
#include "machine/Mode.h"
#include "machine/Visit.h"
#include "platform/Random.h"

namespace sim {

// What the play scene does when it opens: the visit and login missions, then a bonus
// left in progress is finished.
void openPlayScene(machine::GameCycle& cycle) {
    MissionChecker::ActiveMissionReset();
    MissionChecker::CheckLogin();
    MissionChecker::CheckIN();
    MissionChecker::pop();
    cycle.CheckBonus();
}

namespace {

using machine::GameCycle;
using machine::HeadlessPlay;
using machine::Visit;

// Long continuous visits are played in stretches; between two, the visit's counters are
// moved into 64-bit totals so the store's 32-bit fields never overflow.
constexpr int64_t kStretch = 1 << 24;
// Scratch stores keep the lifetime history below the 32-bit limit.
constexpr int kHistoryLimit = 1 << 30;
constexpr int64_t kProgressStep = 1 << 16;

// Sees every game of the cycle: normal games by mode, and the progress count.
struct Tally : machine::GameCycleListener {
    SettingStats* stats = nullptr;
    WorkerProgress* progress = nullptr;
    int64_t pending = 0;

    void gamePlayed(machine::GameResult game) override {
        if (!game.bonusGame) {
            ++stats->normalGames;
            ++stats->modeGames[machine::modeRow(PlayingData::getIns()->getMode())];
        }
        if (++pending == kProgressStep) flush();
    }
    void flush() {
        progress->games.fetch_add(pending, std::memory_order_relaxed);
        pending = 0;
    }
};

// Adds the visit's counters to the totals; with `clear` they start again from 0.
int64_t harvest(SettingStats& s, bool clear) {
    PlayingData& pd = *PlayingData::getIns();
    const int64_t games = pd.getTotal_Num();
    s.games += games;
    s.bet += games * 3;
    s.paid += pd.getPayOut();
    s.big += pd.getBig();
    s.reg += pd.getReg();
    const int counts[] = {pd.getBell(), pd.getRep(), pd.getSui(), pd.getCheN(),
                          pd.getCheK(), pd.getCheC(), pd.getRea(), pd.getNil()};
    for (int i = 0; i < machine::kDrawnRoles; ++i) s.roles[i] += counts[i];
    const int64_t medal = pd.getMedal();
    if (clear) {
        pd.setTotal_Num(0);
        pd.setPayOut(0);
        pd.setMedal(0);
        pd.setMedalShoji(0);
        pd.setToshigaku(0);
        pd.setBig(0);
        pd.setReg(0);
        pd.setBell(0);
        pd.setRep(0);
        pd.setSui(0);
        pd.setCheN(0);
        pd.setCheK(0);
        pd.setCheC(0);
        pd.setRea(0);
        pd.setNil(0);
        CoinLog::getIns()->Reset();
    }
    return medal;
}

void playDays(const WorkerPlan& plan, const Job& job, SettingStats& stats, Tally& tally, WorkerProgress& progress) {
    for (int64_t day = 0; day < job.amount; ++day) {
        if (!plan.saveLikeTheGame && HistoryData::getIns()->getAllGame() > kHistoryLimit) HistoryData::getIns()->Reset();
        Visit::startNew(job.setting);
        GameCycle cycle(&tally);
        cycle.setIgnoreLeverLimit(true);
        openPlayScene(cycle);
        HeadlessPlay::playDay(cycle, {.maxGames = 0, .saveAfterBonus = plan.saveLikeTheGame});
        ++stats.visits;
        stats.medalEnd.push_back(harvest(stats, false));
        Visit::settle();
        progress.units.fetch_add(1, std::memory_order_relaxed);
    }
}

void playContinuous(const WorkerPlan& plan, const Job& job, SettingStats& stats, Tally& tally,
                    WorkerProgress& progress) {
    Visit::startNew(job.setting);
    GameCycle cycle(&tally);
    cycle.setIgnoreLeverLimit(true);
    cycle.setClosing(false);
    openPlayScene(cycle);
    int64_t left = job.amount, medal = 0;
    while (left > 0) {
        if (!plan.saveLikeTheGame && HistoryData::getIns()->getAllGame() > kHistoryLimit) HistoryData::getIns()->Reset();
        HeadlessPlay::playDay(cycle, {.maxGames = std::min(left, kStretch), .saveAfterBonus = plan.saveLikeTheGame});
        const int64_t played = PlayingData::getIns()->getTotal_Num();
        medal += harvest(stats, true);
        left -= played;
        progress.units.fetch_add(played, std::memory_order_relaxed);
    }
    ++stats.visits;
    stats.medalEnd.push_back(medal);
    Visit::settle();
}

}  // namespace

std::vector<SettingStats> runWorker(const WorkerPlan& plan, WorkerProgress& progress) {
    engine::FileUtils::getInstance()->setWritablePath(plan.storeDir);
    // Scratch stores are never read back: they stay in memory, and settling a day touches no
    // file. With --data-dir they are the real files, written at the game's save points.
    datastore::StoreFile::setMemoryOnly(!plan.saveLikeTheGame);
    platform::Random::get().seed(plan.seed);

    std::vector<SettingStats> out;
    for (const Job& job : plan.jobs) {
        if (job.amount <= 0) continue;
        auto it = std::find_if(out.begin(), out.end(), [&](const SettingStats& s) { return s.setting == job.setting; });
        if (it == out.end()) {
            out.push_back({});
            out.back().setting = job.setting;
            it = out.end() - 1;
        }
        Tally tally;
        tally.stats = &*it;
        tally.progress = &progress;
        if (plan.noClosing) playContinuous(plan, job, *it, tally, progress);
        else playDays(plan, job, *it, tally, progress);
        tally.flush();
    }
    return out;
}

}  // namespace sim

// One normal game and one bonus game through the game's code, against the leanest loop that
// makes the same random draws and table reads (the floor). The ratio of the two is the
// figure that matters; the simulator's speed follows from it.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/testing/DataTesting.h"
#include "machine/CoinLogic.h"
#include "machine/GameCycle.h"
#include "machine/HeadlessPlay.h"
#include "machine/Logic.h"
#include "machine/MachineData.h"
#include "machine/Stock.h"
#include "machine/Visit.h"
#include "platform/Random.h"

namespace {

using namespace machine;

// Fresh stores in a scratch directory for the length of one benchmark.
class Scratch {
public:
    Scratch() {
        std::string tmpl = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                           std::string("/palmora-bench-XXXXXX");
        if (::mkdtemp(tmpl.data())) dir_ = tmpl;
        DataTesting::resetAll(dir_);
        platform::Random::get().seed(77);
    }
    ~Scratch() {
        DataTesting::clear();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_;
};

void BM_NormalGame(benchmark::State& state) {
    Scratch scratch;
    Visit::startNew(1);
    PlayingData::getIns()->setTenzyo(INT_MAX);  // no forced draw at the ceiling
    // With a bonus on screen every game is charged, drawn and paid and its bonus lottery is
    // drawn, but nothing is booked, so each iteration is exactly one normal game.
    GameCycle cycle;
    cycle.setBonusOnScreen(true);
    cycle.setIgnoreLeverLimit(true);
    cycle.setClosing(false);
    for (auto _ : state) cycle.ChoiceFlag();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NormalGame);

void BM_BonusGame(benchmark::State& state) {
    Scratch scratch;
    Visit::startNew(1);
    PlayingData::getIns()->setstayBonus(true);
    PlayingData::getIns()->setBonusG(INT_MAX);
    GameCycle cycle;
    for (auto _ : state) cycle.AutoCounting(1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BonusGame);

// The same bonus game on the reels' path: drawn, stopped (by hand or by itself), booked.
void BM_BonusGameOnReels(benchmark::State& state) {
    Scratch scratch;
    Visit::startNew(1);
    PlayingData::getIns()->setstayBonus(true);
    PlayingData::getIns()->setBonusG(INT_MAX);
    GameCycle cycle;
    cycle.setBonusOnScreen(true);
    for (auto _ : state) {
        cycle.BonusLOOP001();
        if (cycle.getPlayState() != PlayState::Idle) cycle.ArohaCheck();
        cycle.BonusLOOP002();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BonusGameOnReels);

// A whole day through the headless runner, as the simulator plays it.
void BM_Day(benchmark::State& state) {
    Scratch scratch;
    GameCycleListener silent;
    int64_t games = 0;
    for (auto _ : state) {
        Visit::startNew(1);
        GameCycle cycle(&silent);
        cycle.setIgnoreLeverLimit(true);
        HeadlessPlay::playDay(cycle);
        games += PlayingData::getIns()->getTotal_Num();
        Visit::settle();
    }
    state.SetItemsProcessed(games);
}
BENCHMARK(BM_Day)->Unit(benchmark::kMillisecond);

// --- the floor ------------------------------------------------------------------------------

struct Books {
    int64_t medal = 0, payout = 0, total = 0, game = 0;
    int64_t counts[kRoleCount] = {};
};

void BM_FloorNormalGame(benchmark::State& state) {
    platform::Random rng;
    rng.seed(77);
    MachineData::getIns()->setRoleList(1);
    const Role* list = MachineData::getIns()->list().data();
    const auto& thresholds = bonus_chance::kDense[0][1];  // setting 1, mode 1
    Books b;
    for (auto _ : state) {
        const Role r = list[rng.next() & 0xFFFF];
        int pay = CoinLogic::kPaid[static_cast<int>(r)];
        if (r == Role::Nil) pay = rng.next() % 6 == 0;
        ++b.counts[static_cast<int>(r)];
        b.medal += pay - 3;
        b.payout += pay;
        ++b.total;
        ++b.game;
        const auto& t = thresholds[static_cast<int>(r)];
        const uint32_t v = rng.next() & 0xFFFF;
        const int bonus = v < t.big ? 0 : v < t.bigOrReg ? 1 : 2;
        benchmark::DoNotOptimize(bonus);
    }
    benchmark::DoNotOptimize(b);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorNormalGame);

void BM_FloorBonusGame(benchmark::State& state) {
    platform::Random rng;
    rng.seed(77);
    MachineData::getIns()->setRoleList(1);
    const Role* list = MachineData::getIns()->list().data();
    uint32_t stockThreshold[kRoleCount];
    for (int i = 0; i < kRoleCount; ++i) stockThreshold[i] = PerDrawing::threshold(Stock::chance(static_cast<Role>(i)));
    Books b;
    int64_t stocks = 0;
    for (auto _ : state) {
        const Role r = list[rng.next() & 0xFFFF];
        const int pay = r == Role::Nil ? CoinLogic::kNilInBonus : CoinLogic::kPaid[static_cast<int>(r)];
        ++b.counts[static_cast<int>(r)];
        b.medal += pay - 3;
        b.payout += pay;
        ++b.total;
        stocks += (rng.next() & 0xFFFF) < stockThreshold[static_cast<int>(r)];
    }
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(stocks);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FloorBonusGame);

}  // namespace

BENCHMARK_MAIN();

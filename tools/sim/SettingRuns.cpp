#include "SettingRuns.h"

#include "Forked.h"
#include "SimWorker.h"
#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/PlayingData.h"
#include "machine/GameCycle.h"
#include "machine/HeadlessPlay.h"
#include "machine/Visit.h"

namespace sim {

namespace {

using machine::GameCycle;
using machine::HeadlessPlay;
using machine::SettingEvidence;

constexpr int kHistoryLimit = 1 << 30;
// Past the day's closing the visit is played on in stretches of this many games.
constexpr int kStretch = 2000;

// Watches every game as the data counter does. A normal game's call comes before its own
// bonus is decided, so the play data then holds every bonus of the games before it.
struct Watcher : machine::GameCycleListener {
    int64_t normal = 0, total = 0, bells = 0;
    const std::vector<int>* grid = nullptr;
    size_t nextPoint = 0;
    std::vector<TableSums::Point>* points = nullptr;
    size_t nextCheck = 0;
    CalibrationVisit* visit = nullptr;
    bool checkNormalGames = false;

    void gamePlayed(machine::GameResult game) override {
        if (!game.bonusGame) {
            const PlayingData& pd = *PlayingData::getIns();
            const int64_t big = pd.getBig(), reg = pd.getReg();
            if (grid && nextPoint < grid->size() && normal == (*grid)[nextPoint]) {
                TableSums::Point& p = (*points)[nextPoint++];
                p.n += 1;
                p.big += big;
                p.reg += reg;
                p.bigBig += big * big;
                p.regReg += reg * reg;
                p.bigReg += big * reg;
            }
            // The last checkpoint is the day's end, taken after the day.
            if (visit && nextCheck + 1 < kCheckpoints.size() &&
                (checkNormalGames ? normal >= kNormalCheckpoints[nextCheck] : total >= kCheckpoints[nextCheck]))
                visit->seen[nextCheck++] = {total, normal, bells, big, reg};
            ++normal;
        }
        ++total;
        if (game.role == machine::Role::Bell) ++bells;
    }
};

// One day at the machine; with a grid, played on past the closing to the grid's end.
void playVisit(int setting, Watcher& watcher, int64_t& paid, int64_t& bet) {
    if (HistoryData::getIns()->getAllGame() > kHistoryLimit) HistoryData::getIns()->Reset();
    machine::Visit::startNew(setting);
    GameCycle cycle(&watcher);
    cycle.setIgnoreLeverLimit(true);
    openPlayScene(cycle);
    HeadlessPlay::playDay(cycle);
    PlayingData& pd = *PlayingData::getIns();
    paid += pd.getPayOut();
    bet += int64_t{3} * pd.getTotal_Num();
    if (watcher.visit) {
        // A day of many bonuses may close before a normal-game checkpoint: it is seen at its end.
        for (size_t k = watcher.nextCheck; k < kCheckpoints.size(); ++k)
            watcher.visit->seen[k] = {pd.getTotal_Num(), watcher.normal, watcher.bells, pd.getBig(), pd.getReg()};
    }
    if (watcher.grid) {
        cycle.setClosing(false);
        while (watcher.nextPoint < watcher.grid->size())
            HeadlessPlay::playDay(cycle, {.maxGames = pd.getTotal_Num() + kStretch, .saveAfterBonus = false});
    }
    machine::Visit::settle();
}

// Visit k of the run (setting after setting) goes to worker k mod threads.
template <class Fn>
void forMyVisits(int64_t perSetting, int threads, int w, Fn&& fn) {
    for (int64_t k = w; k < 6 * perSetting; k += threads) fn(static_cast<int>(k / perSetting) + 1);
}

}  // namespace

std::vector<int> tableGrid() {
    std::vector<int> g{25, 50, 100, 150, 200, 300, 400, 500, 600};
    for (int n = 800; n <= 8000; n += 200) g.push_back(n);
    return g;
}

machine::BonusMoments momentsOf(const TableSums::Point& p) {
    machine::BonusMoments m;
    if (p.n == 0) return m;
    const double n = static_cast<double>(p.n);
    m.meanBig = static_cast<double>(p.big) / n;
    m.meanReg = static_cast<double>(p.reg) / n;
    if (p.n > 1) {
        const double d = n - 1;
        m.varBig = (static_cast<double>(p.bigBig) - n * m.meanBig * m.meanBig) / d;
        m.varReg = (static_cast<double>(p.regReg) - n * m.meanReg * m.meanReg) / d;
        m.covBigReg = (static_cast<double>(p.bigReg) - n * m.meanBig * m.meanReg) / d;
    }
    return m;
}

std::optional<std::array<TableSums, 6>> tableRun(int64_t perSetting, uint64_t seed, int threads) {
    const std::vector<int> grid = tableGrid();
    auto parts = runForked(threads, seed, [&](int w) {
        std::array<TableSums, 6> sums;
        for (TableSums& s : sums) s.points.resize(grid.size());
        forMyVisits(perSetting, threads, w, [&](int setting) {
            TableSums& s = sums[setting - 1];
            Watcher watcher;
            watcher.grid = &grid;
            watcher.points = &s.points;
            playVisit(setting, watcher, s.paid, s.bet);
            ++s.visits;
        });
        std::string out;
        for (const TableSums& s : sums) {
            std::vector<int64_t> v{s.visits, s.paid, s.bet};
            for (const TableSums::Point& p : s.points) v.insert(v.end(), {p.n, p.big, p.reg, p.bigBig, p.regReg, p.bigReg});
            putInts(out, v);
        }
        return out;
    });
    if (!parts) return std::nullopt;
    std::array<TableSums, 6> total;
    for (TableSums& s : total) s.points.resize(grid.size());
    const size_t perSettingInts = 3 + 6 * grid.size();
    for (const std::string& bytes : *parts) {
        const std::vector<int64_t> v = getInts(bytes);
        if (v.size() != 6 * perSettingInts) return std::nullopt;
        for (int s = 0; s < 6; ++s) {
            const int64_t* x = v.data() + s * perSettingInts;
            total[s].visits += x[0];
            total[s].paid += x[1];
            total[s].bet += x[2];
            for (size_t i = 0; i < grid.size(); ++i) {
                const int64_t* q = x + 3 + 6 * i;
                TableSums::Point& p = total[s].points[i];
                p.n += q[0];
                p.big += q[1];
                p.reg += q[2];
                p.bigBig += q[3];
                p.regReg += q[4];
                p.bigReg += q[5];
            }
        }
    }
    return total;
}

std::optional<std::vector<CalibrationVisit>> calibrationRun(int64_t perSetting, uint64_t seed, int threads,
                                                            bool countNormalGames) {
    auto parts = runForked(threads, seed, [&](int w) {
        std::vector<int64_t> v;
        forMyVisits(perSetting, threads, w, [&](int setting) {
            CalibrationVisit visit;
            visit.setting = setting;
            Watcher watcher;
            watcher.visit = &visit;
            watcher.checkNormalGames = countNormalGames;
            int64_t paid = 0, bet = 0;
            playVisit(setting, watcher, paid, bet);
            v.push_back(setting);
            for (const SettingEvidence& e : visit.seen) v.insert(v.end(), {e.games, e.normalGames, e.bells, e.big, e.reg});
        });
        std::string out;
        putInts(out, v);
        return out;
    });
    if (!parts) return std::nullopt;
    std::vector<CalibrationVisit> visits;
    constexpr size_t kPer = 1 + 5 * kCheckpoints.size();
    for (const std::string& bytes : *parts) {
        const std::vector<int64_t> v = getInts(bytes);
        if (v.size() % kPer != 0) return std::nullopt;
        for (size_t at = 0; at < v.size(); at += kPer) {
            CalibrationVisit c;
            c.setting = static_cast<int>(v[at]);
            for (size_t k = 0; k < kCheckpoints.size(); ++k) {
                const int64_t* e = v.data() + at + 1 + 5 * k;
                c.seen[k] = {e[0], e[1], e[2], e[3], e[4]};
            }
            visits.push_back(c);
        }
    }
    return visits;
}

}  // namespace sim

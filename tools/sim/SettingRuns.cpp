/*
 * Plays visits of known setting through GameCycle and gathers what a player would have counted at
 * fixed looks. The three runs share one path: forMyVisits deals the visits out to the forked
 * workers, playVisit plays one of them, and a Watcher takes the looks from inside the game cycle.
 * A run chooses its looks by the pointers it sets in the Watcher before playing. Each worker sends
 * its results back as a flat row of 64-bit integers, which the parent reads in the same order and
 * merges, so writer and reader must change together. The play data is reached through singletons,
 * so a worker plays its visits one after another.
 */
#include "SettingRuns.h"

#include <algorithm>
#include <cstring>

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

// 1073741824 games, half the range of a signed 32-bit counter. Checked before a visit starts, it
// leaves that visit about another billion games before the lifetime count could overflow.
constexpr int kHistoryLimit = 1 << 30;
// Past the day's closing the visit is played on in stretches of this many games.
constexpr int kStretch = 2000;

// Watches every game as the data counter does. A normal game's call comes before its own
// bonus is decided, so the play data then holds every bonus of the games before it.
struct Watcher : machine::GameCycleListener {
    // Games already finished when a look is taken: gamePlayed raises these after the looks, so
    // they stay in step with the BIG and REG counts read from the play data.
    int64_t normal = 0, total = 0, bells = 0;
    // points and cells are followed without a null check whenever grid is set, so the three must
    // be set together.
    const std::vector<int>* grid = nullptr;
    size_t nextPoint = 0;
    std::vector<TableSums::Point>* points = nullptr;
    std::unordered_map<uint32_t, int64_t>* cells = nullptr;
    size_t nextCheck = 0;
    CalibrationVisit* visit = nullptr;
    bool checkNormalGames = false;
    // The check's looks: evidence at each of kCheckNormal, and at each of kCheckTotals with
    // whether the game before was a bonus game.
    std::array<SettingEvidence, kCheckNormal.size()>* normalLooks = nullptr;
    std::array<std::pair<SettingEvidence, bool>, kCheckTotals.size()>* totalLooks = nullptr;
    size_t nextNormalLook = 0, nextTotalLook = 0;
    bool lastWasBonus = false;

    // Looks are taken on normal games only, before the counters move. A look at 300 normal games
    // therefore happens in the call for normal game 301 and leaves that game out.
    void gamePlayed(machine::GameResult game) override {
        if (!game.bonusGame) {
            const PlayingData& pd = *PlayingData::getIns();
            const int64_t big = pd.getBig(), reg = pd.getReg();
            // Equality is enough because normal rises by one per normal game and the grid ascends,
            // so no point can be stepped over. A grid with a repeated or falling count would stop
            // here for good, and playVisit would never leave its loop.
            if (grid && nextPoint < grid->size() && normal == (*grid)[nextPoint]) {
                // Must come before nextPoint moves on in the next statement, since the key needs
                // the index of the point being filled.
                if (nextPoint < static_cast<size_t>(cellGridSize())) ++(*cells)[cellKey(nextPoint, big, reg)];
                TableSums::Point& p = (*points)[nextPoint++];
                p.n += 1;
                p.big += big;
                p.reg += reg;
                // Squares and the product are kept as whole-number sums, so workers' parts add up
                // exactly and momentsOf can derive spread and covariance later.
                p.bigBig += big * big;
                p.regReg += reg * reg;
                p.bigReg += big * reg;
            }
            if (normalLooks && nextNormalLook < kCheckNormal.size() && normal == kCheckNormal[nextNormalLook])
                (*normalLooks)[nextNormalLook++] = {total, normal, bells, big, reg};
            // Totals need >= because bonus games raise total without a look. If the total reaches
            // 1000 during a bonus, the look waits for the first normal game after it, perhaps at
            // 1030, and lastWasBonus is then true.
            if (totalLooks && nextTotalLook < kCheckTotals.size() && total >= kCheckTotals[nextTotalLook])
                (*totalLooks)[nextTotalLook++] = {{total, normal, bells, big, reg}, lastWasBonus};
            // The last checkpoint is the day's end, taken after the day.
            if (visit && nextCheck + 1 < kCheckpoints.size() &&
                (checkNormalGames ? normal >= kNormalCheckpoints[nextCheck] : total >= kCheckpoints[nextCheck]))
                visit->seen[nextCheck++] = {total, normal, bells, big, reg};
            // Raised only after the looks above; moved before them, each look would count the game
            // now being reported, whose own bonus is not yet in the play data.
            ++normal;
        }
        ++total;
        // Set after the looks, so that during a look it still tells of the game before.
        lastWasBonus = game.bonusGame;
        // Bells count in bonus games as well as normal ones.
        if (game.role == machine::Role::Bell) ++bells;
    }
};

// One day at the machine; with a grid, played on past the closing to the grid's end.
void playVisit(int setting, Watcher& watcher, int64_t& paid, int64_t& bet, SettingEvidence* dayEnd = nullptr) {
    // Tested between visits only, so the history is never reset in the middle of a day.
    if (HistoryData::getIns()->getAllGame() > kHistoryLimit) HistoryData::getIns()->Reset();
    machine::Visit::startNew(setting);
    GameCycle cycle(&watcher);
    cycle.setIgnoreLeverLimit(true);
    openPlayScene(cycle);
    HeadlessPlay::playDay(cycle);
    PlayingData& pd = *PlayingData::getIns();
    // Read before any playing on, so paid and bet cover the day alone and not the games past its
    // closing.
    paid += pd.getPayOut();
    bet += int64_t{3} * pd.getTotal_Num();
    // Has to be taken here: the loops below go on raising the same counters, and the evidence
    // would no longer be that of the day's end.
    if (dayEnd) *dayEnd = {pd.getTotal_Num(), watcher.normal, watcher.bells, pd.getBig(), pd.getReg()};
    if (watcher.visit) {
        // A day of many bonuses may close before a normal-game checkpoint: it is seen at its end.
        for (size_t k = watcher.nextCheck; k < kCheckpoints.size(); ++k)
            watcher.visit->seen[k] = {pd.getTotal_Num(), watcher.normal, watcher.bells, pd.getBig(), pd.getReg()};
    }
    // Lifts the closing so the remaining looks can be reached. A day that ended at 4600 normal
    // games still owes the look at 5000; one that ended at 5600 has them all and skips the loop.
    if (watcher.normalLooks) {
        cycle.setClosing(false);
        // The limit is the current total plus a stretch, 12400 after a day of 10400 games, and is
        // worked out anew on each pass. Playing beyond the last look does no harm, as the Watcher
        // ignores further games once its looks are used up.
        while (watcher.nextNormalLook < kCheckNormal.size())
            HeadlessPlay::playDay(cycle, {.maxGames = pd.getTotal_Num() + kStretch, .saveAfterBonus = false});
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
    // Every k belongs to exactly one worker as long as w runs from 0 to threads - 1. With 10
    // visits per setting and 4 threads, worker 1 plays k = 1, 5, 9 at setting 1, then 13 and 17 at
    // setting 2, and so on up to 57 at setting 6.
    for (int64_t k = w; k < 6 * perSetting; k += threads) fn(static_cast<int>(k / perSetting) + 1);
}

}  // namespace

// Close where the counts are small and move fast against their spread, wider later; cells
// up to 7000 normal games (a day's end lies between 4500 and 6500), moments to 8000.
std::vector<int> tableGrid() {
    // The counts must rise strictly, across the seams between the loops too: the Watcher walks
    // them in order and cellGridSize searches them as sorted. They come to 8 + 6 + 25 + 25 = 64
    // points.
    std::vector<int> g;
    for (int n = 25; n <= 200; n += 25) g.push_back(n);
    for (int n = 250; n <= 500; n += 50) g.push_back(n);
    for (int n = 600; n <= 3000; n += 100) g.push_back(n);
    for (int n = 3200; n <= 8000; n += 200) g.push_back(n);
    return g;
}

// The number of grid points up to and including 7000: upper_bound stops at 7200, which has index
// 59, so points 0 to 58 hold cells.
int cellGridSize() {
    const std::vector<int> g = tableGrid();
    return static_cast<int>(std::upper_bound(g.begin(), g.end(), 7000) - g.begin());
}

// Turns the sums of one grid point into means and sample (n - 1) variances and covariance. Two
// visits with 2 and 4 BIG give big = 6, bigBig = 20, a mean of 3 and a variance of (20 - 2 * 9) /
// 1 = 2. With no visits the moments keep their defaults, and with one visit only the means are
// set.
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

// Each worker adds its visits into six sums, one per setting, and the parent adds the workers'
// sums together. Only totals cross the pipe, so the size of the reply depends on the grid and the
// number of distinct cells, not directly on the number of visits.
std::optional<std::array<TableSums, 6>> tableRun(int64_t perSetting, uint64_t seed, int threads) {
    const std::vector<int> grid = tableGrid();
    auto parts = runForked(threads, seed, [&](int w) {
        std::array<TableSums, 6> sums;
        // Sized up front because the Watcher indexes the points directly.
        for (TableSums& s : sums) s.points.resize(grid.size());
        forMyVisits(perSetting, threads, w, [&](int setting) {
            TableSums& s = sums[setting - 1];
            // A new Watcher for every visit restarts its counters and nextPoint at zero, while the
            // sums it points to live on across the worker's visits.
            Watcher watcher;
            watcher.grid = &grid;
            watcher.points = &s.points;
            watcher.cells = &s.cells;
            playVisit(setting, watcher, s.paid, s.bet);
            ++s.visits;
        });
        std::string out;
        for (const TableSums& s : sums) {
            // Layout per setting: three totals, six sums per grid point, the number of cells, then
            // a key and a day count per cell. The order of the cells does not matter, as the
            // reader looks them up by key.
            std::vector<int64_t> v{s.visits, s.paid, s.bet};
            for (const TableSums::Point& p : s.points) v.insert(v.end(), {p.n, p.big, p.reg, p.bigBig, p.regReg, p.bigReg});
            v.push_back(static_cast<int64_t>(s.cells.size()));
            for (const auto& [key, days] : s.cells) v.insert(v.end(), {static_cast<int64_t>(key), days});
            putInts(out, v);
        }
        return out;
    });
    if (!parts) return std::nullopt;
    std::array<TableSums, 6> total;
    for (TableSums& s : total) s.points.resize(grid.size());
    // With 64 grid points this is 3 + 384 = 387, so x[387] holds the number of cells and the pairs
    // start at x[388].
    const size_t fixedInts = 3 + 6 * grid.size();
    for (const std::string& bytes : *parts) {
        const std::vector<int64_t> v = getInts(bytes);
        size_t at = 0;
        for (int s = 0; s < 6; ++s) {
            // The fixed part must be known to be there before the cell count is read from it; the
            // second check then covers the pairs which that count announces.
            if (v.size() < at + fixedInts + 1) return std::nullopt;
            const int64_t* x = v.data() + at;
            const auto cells = static_cast<size_t>(x[fixedInts]);
            if (v.size() < at + fixedInts + 1 + 2 * cells) return std::nullopt;
            // The same cell can come from several workers, so days are added; a key met for the
            // first time starts at zero.
            for (size_t c = 0; c < cells; ++c)
                total[s].cells[static_cast<uint32_t>(x[fixedInts + 1 + 2 * c])] += x[fixedInts + 2 + 2 * c];
            at += fixedInts + 1 + 2 * cells;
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

// Unlike the table run this keeps every visit on its own. The result is grouped by worker and not
// sorted by setting, so each visit carries its setting with it.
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
            // playVisit needs somewhere to add the medals; this run does not use them.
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
        // A visit takes 1 + 5 * 4 = 21 integers: the setting, then five counts per checkpoint. A
        // length that is no multiple of that means a cut or foreign reply, and the whole run is
        // given up.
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

namespace {

// Adds one day's evidence to a look, both to its (BIG, REG) cell and to the look's totals. Both
// forms of the estimate are worked out from the same evidence, so their sums can be compared day
// for day.
void addLook(CheckSums::Look& look, const SettingEvidence& e, int setting) {
    using machine::SettingEstimator;
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    const machine::SettingEstimate full = SettingEstimator::estimate(e, all);
    const machine::SettingEstimate moments =
        SettingEstimator::estimate(e, all, {.bonus = SettingEstimator::Bonus::Moments});
    CheckSums::Cell& c = look.cells[{static_cast<int>(e.big), static_cast<int>(e.reg)}];
    // Counts the true setting, while the sums beside it hold the estimate's probabilities; over
    // many days the share of high settings in a cell can be set against sumHigh divided by its
    // days.
    ++c.days[setting - 1];
    c.sumHigh += full.highSetting;
    c.sumHighMoments += moments.highSetting;
    ++look.days;
    look.sumHigh += full.highSetting;
    look.sumHighMoments += moments.highSetting;
    look.sumP1 += full.probability[0];
    look.sumP6 += full.probability[5];
}

// The flat form of the sums for the pipe, and back.
void putCheck(std::string& out, const CheckSums& c) {
    // Six integers head each look, then ten follow per cell: BIG, REG, two sums and six day
    // counts. The splits of the totals close the row with three each.
    std::vector<int64_t> v;
    // Carries a double through the integer row bit for bit; a plain cast would cut a sum of 0.73
    // down to 0.
    auto bits = [](double d) {
        int64_t i;
        std::memcpy(&i, &d, sizeof i);
        return i;
    };
    for (const CheckSums::Look& l : c.looks) {
        v.insert(v.end(), {l.days, bits(l.sumHigh), bits(l.sumHighMoments), bits(l.sumP1), bits(l.sumP6),
                           static_cast<int64_t>(l.cells.size())});
        for (const auto& [key, cell] : l.cells) {
            v.insert(v.end(), {key.first, key.second, bits(cell.sumHigh), bits(cell.sumHighMoments)});
            v.insert(v.end(), cell.days.begin(), cell.days.end());
        }
    }
    for (const auto& t : c.totals)
        for (const CheckSums::Split& s : t) v.insert(v.end(), {s.days, s.high, bits(s.sumHigh)});
    putInts(out, v);
}

// Reads one worker's row in the order putCheck wrote it and adds it to c. On false c may already
// hold part of the row, so the caller has to drop it, as checkRun does.
bool addCheck(CheckSums& c, const std::vector<int64_t>& v) {
    size_t at = 0;
    auto take = [&](int64_t& out) {
        if (at >= v.size()) return false;
        out = v[at++];
        return true;
    };
    // Adds to out, where take overwrites it; that is why the integer counts go through locals and
    // the sums do not.
    auto takeDouble = [&](double& out) {
        int64_t i = 0;
        if (!take(i)) return false;
        double d;
        std::memcpy(&d, &i, sizeof d);
        out += d;
        return true;
    };
    for (CheckSums::Look& l : c.looks) {
        int64_t days = 0, cells = 0;
        // The chain evaluates left to right, which is what keeps the reads in the written order.
        if (!take(days) || !takeDouble(l.sumHigh) || !takeDouble(l.sumHighMoments) || !takeDouble(l.sumP1) ||
            !takeDouble(l.sumP6) || !take(cells))
            return false;
        l.days += days;
        for (int64_t k = 0; k < cells; ++k) {
            int64_t big = 0, reg = 0;
            if (!take(big) || !take(reg)) return false;
            CheckSums::Cell& cell = l.cells[{static_cast<int>(big), static_cast<int>(reg)}];
            if (!takeDouble(cell.sumHigh) || !takeDouble(cell.sumHighMoments)) return false;
            for (int64_t& d : cell.days) {
                int64_t n = 0;
                if (!take(n)) return false;
                d += n;
            }
        }
    }
    for (auto& t : c.totals)
        for (CheckSums::Split& s : t) {
            int64_t days = 0, high = 0;
            if (!take(days) || !take(high) || !takeDouble(s.sumHigh)) return false;
            s.days += days;
            s.high += high;
        }
    // Integers left over also count as failure, since they mean writer and reader disagree on the
    // layout.
    return at == v.size();
}

}  // namespace

std::optional<CheckSums> checkRun(int64_t perSetting, uint64_t seed, int threads) {
    auto parts = runForked(threads, seed, [&](int w) {
        CheckSums sums;
        forMyVisits(perSetting, threads, w, [&](int setting) {
            std::array<SettingEvidence, kCheckNormal.size()> normalLooks{};
            std::array<std::pair<SettingEvidence, bool>, kCheckTotals.size()> totalLooks{};
            Watcher watcher;
            watcher.normalLooks = &normalLooks;
            watcher.totalLooks = &totalLooks;
            int64_t paid = 0, bet = 0;
            SettingEvidence dayEnd;
            playVisit(setting, watcher, paid, bet, &dayEnd);
            // playVisit does not return before the last normal look is taken, so all eight are
            // filled here.
            for (size_t k = 0; k < kCheckNormal.size(); ++k) addLook(sums.looks[k], normalLooks[k], setting);
            // A day that runs past 10400 games, with a bonus still being played out for instance,
            // is left out of the last look.
            if (dayEnd.games == 10400) addLook(sums.looks.back(), dayEnd, setting);
            const machine::SettingEstimator::Enabled all{true, true, true, true, true, true};
            for (size_t k = 0; k < kCheckTotals.size(); ++k) {
                // nextTotalLook is the number of looks taken, so entry k was filled only if k is
                // below it; an unfilled one would be scored as evidence of zero games.
                if (watcher.nextTotalLook <= k) continue;  // the day closed first
                CheckSums::Split& s = sums.totals[k][totalLooks[k].second ? 1 : 0];
                ++s.days;
                // Settings 4 to 6 count as high. The comparison adds 1 or 0, so high / days is the
                // observed share that sumHigh / days should be held against.
                s.high += setting >= 4;
                s.sumHigh += machine::SettingEstimator::estimate(totalLooks[k].first, all).highSetting;
            }
        });
        std::string out;
        putCheck(out, sums);
        return out;
    });
    if (!parts) return std::nullopt;
    CheckSums total;
    for (const std::string& bytes : *parts)
        if (!addCheck(total, getInts(bytes))) return std::nullopt;
    return total;
}

}  // namespace sim

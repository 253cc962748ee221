#pragma once
// Visits of known setting played through the game's own code, watched the way a player
// watches the data counter: for the likelihood table of the setting estimate and for its
// calibration.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "machine/SettingEstimator.h"

namespace sim {

// Where the calibration looks at a visit: the first normal game from these totals on, and
// the day's end (10400 games, held stocks played out). With countNormalGames, after the
// normal-game counts that come with the first three totals on average instead.
inline constexpr std::array<int, 4> kCheckpoints{1000, 3000, 6000, 10400};
inline constexpr std::array<int, 3> kNormalCheckpoints{600, 1800, 3600};

struct CalibrationVisit {
    int setting = 0;
    std::array<machine::SettingEvidence, kCheckpoints.size()> seen{};
};

// Per setting: BIG and REG after each of the grid's normal-game counts, summed over visits,
// and the medals paid and bet over their days.
struct TableSums {
    int64_t visits = 0;
    int64_t paid = 0, bet = 0;
    struct Point {
        int64_t n = 0, big = 0, reg = 0, bigBig = 0, regReg = 0, bigReg = 0;
    };
    std::vector<Point> points;
    // Days per (grid point, BIG, REG) at the grid points that hold cells: key cellKey().
    std::unordered_map<uint32_t, int64_t> cells;
};

// The normal-game counts of the table, and how many of the first of them hold cells.
std::vector<int> tableGrid();
int cellGridSize();
// BIG and REG above 255 share the last cell (no day comes near it within the cell grid).
inline uint32_t cellKey(size_t point, int64_t big, int64_t reg) {
    auto c = [](int64_t v) { return static_cast<uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    return static_cast<uint32_t>(point) << 16 | c(big) << 8 | c(reg);
}

// visitsPerSetting days per setting, spread over `threads` workers; each day goes on past
// its closing until the last point of the grid. Nothing when a worker failed.
std::optional<std::array<TableSums, 6>> tableRun(int64_t visitsPerSetting, uint64_t seed, int threads);
std::optional<std::vector<CalibrationVisit>> calibrationRun(int64_t visitsPerSetting, uint64_t seed, int threads,
                                                            bool countNormalGames);

machine::BonusMoments momentsOf(const TableSums::Point& p);

// The estimate held against days of known setting, cell by cell: at fixed normal-game
// counts, at the day's end, and at game totals split by whether the look came right after
// a bonus.
inline constexpr std::array<int, 8> kCheckNormal{300, 1000, 1100, 2000, 2500, 3000, 4100, 5000};
inline constexpr std::array<int, 3> kCheckTotals{1000, 3000, 6000};

struct CheckSums {
    // Per look at a normal-game count (and, last, the day's end when it came at 10400 games
    // exactly, so the cell fixes the normal games): per (BIG, REG) cell the days of each
    // setting, and the estimate's 高設定期待度 summed over them with the bells of each day.
    struct Cell {
        std::array<int64_t, 6> days{};
        double sumHigh = 0, sumHighMoments = 0;
    };
    struct Look {
        std::map<std::pair<int, int>, Cell> cells;
        int64_t days = 0;
        double sumHigh = 0, sumHighMoments = 0, sumP1 = 0, sumP6 = 0;
    };
    std::array<Look, kCheckNormal.size() + 1> looks;
    // Per game total and [not after a bonus, right after one]: days, high days, estimate.
    struct Split {
        int64_t days = 0, high = 0;
        double sumHigh = 0;
    };
    std::array<std::array<Split, 2>, kCheckTotals.size()> totals{};
};

std::optional<CheckSums> checkRun(int64_t visitsPerSetting, uint64_t seed, int threads);

}  // namespace sim

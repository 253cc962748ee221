#pragma once
// Visits of known setting played through the game's own code, watched the way a player
// watches the data counter: for the likelihood table of the setting estimate and for its
// calibration.
#include <array>
#include <cstdint>
#include <optional>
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
};

// The normal-game counts of the table.
std::vector<int> tableGrid();

// visitsPerSetting days per setting, spread over `threads` workers; each day goes on past
// its closing until the last point of the grid. Nothing when a worker failed.
std::optional<std::array<TableSums, 6>> tableRun(int64_t visitsPerSetting, uint64_t seed, int threads);
std::optional<std::vector<CalibrationVisit>> calibrationRun(int64_t visitsPerSetting, uint64_t seed, int threads,
                                                            bool countNormalGames);

machine::BonusMoments momentsOf(const TableSums::Point& p);

}  // namespace sim

#pragma once
// The simulator's output: a table per setting, or one JSON object.
#include <cstdint>
#include <string>
#include <vector>

#include "SimStats.h"

namespace sim {

struct RunInfo {
    bool noClosing = false;
    int64_t perSetting = 0;  // days, or games with noClosing
    uint64_t seed = 0;
    int threads = 1;
    double seconds = 0;
};

struct MedalSummary {
    double mean = 0;
    int64_t p5 = 0, p50 = 0, p95 = 0;
};
// Nearest-rank percentiles of the day-end balances.
MedalSummary summarize(std::vector<int64_t> medals);

std::string textReport(const std::vector<SettingStats>& stats, const RunInfo& run);
std::string jsonReport(const std::vector<SettingStats>& stats, const RunInfo& run);
// The throughput line; kept apart because it is the one figure that differs run to run.
std::string throughputLine(const std::vector<SettingStats>& stats, const RunInfo& run);
double gamesPerSecond(const std::vector<SettingStats>& stats, const RunInfo& run);

}  // namespace sim

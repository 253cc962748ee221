#pragma once
// palmora-sim's setting-estimate commands:
//
//   --estimate GAMES,NORMAL_GAMES,BELLS,BIG,REG [--enabled 1,2,...]
//        the estimate for what a player has seen
//   --likelihood-table [--visits N] [--seed S]
//        plays the visits the estimate's bonus likelihood is read from and prints the table
//        (src/machine/SettingTable.inc)
//   --calibrate [--visits N] [--seed S] [--plot FILE.png] [--likelihood fitted|moments|poisson|normal-bells]
//        plays visits of known setting and checks the estimate against them
//   --check-estimate [--visits N] [--seed S]
//        plays days of known setting and holds the estimate against them cell by cell
//
// the played ones with [--threads T]; all but the check with [--json].
#include <array>
#include <string>
#include <vector>

#include "SettingRuns.h"

namespace sim {

bool isSettingCommand(const std::vector<std::string>& args);
int runSettingCommand(const std::vector<std::string>& args);

// The calibration of one estimate at one checkpoint.
struct CalibrationScore {
    struct Group {
        double lo = 0, hi = 0;
        int64_t n = 0, hits = 0;
        double sumP = 0, sumPQ = 0;  // of the predicted probabilities, and of p (1 - p)
        double predicted() const { return n ? sumP / static_cast<double>(n) : 0; }
        double observed() const { return n ? static_cast<double>(hits) / static_cast<double>(n) : 0; }
        // Standard error of the observed frequency if the predictions are right.
        double error() const;
    };
    int64_t visits = 0, top1 = 0;
    double sumPTrue = 0, sumLog = 0;
    std::array<Group, 10> groups{};
};

// Scores the estimate of every visit at checkpoint k.
CalibrationScore scoreCalibration(const std::vector<CalibrationVisit>& visits, size_t k,
                                  const machine::SettingEstimator::Model& model);

// Draws the calibration plot: one panel per estimate, one line per checkpoint.
bool drawCalibrationPlot(const std::string& path, const std::vector<std::string>& panelTitles,
                         const std::vector<std::string>& lineLabels,
                         const std::vector<std::vector<CalibrationScore>>& panels);

}  // namespace sim

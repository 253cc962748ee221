#pragma once
// One worker process of the simulator: plays its share of days (or one continuous visit per
// setting) through the game's own cycle and stores, and gathers the figures.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "SimStats.h"

namespace machine {
class GameCycle;
}

namespace sim {

struct Job {
    int setting = 1;
    int64_t amount = 0;  // days, or games with noClosing
};

struct WorkerPlan {
    int index = 0;
    uint64_t seed = 0;
    std::vector<Job> jobs;
    bool noClosing = false;
    bool saveLikeTheGame = false;  // --data-dir: write the stores at the game's save points
    std::string storeDir;          // the writable directory of the stores
};

// Shared with the parent for the progress bar.
struct WorkerProgress {
    std::atomic<int64_t> games{0};
    std::atomic<int64_t> units{0};  // days finished, or games with noClosing
};

// What the play scene does when it opens: the visit and login missions, then a bonus
// left in progress is finished.
void openPlayScene(machine::GameCycle& cycle);

std::vector<SettingStats> runWorker(const WorkerPlan& plan, WorkerProgress& progress);

}  // namespace sim

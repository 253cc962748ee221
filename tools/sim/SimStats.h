#pragma once
// The figures of a run, per setting, as the workers gather them and the report prints them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/Mode.h"
#include "machine/Role.h"

namespace sim {

struct SettingStats {
    int setting = 0;
    int64_t visits = 0;
    int64_t games = 0;        // every game, bonus games included
    int64_t normalGames = 0;
    int64_t big = 0, reg = 0;
    int64_t paid = 0, bet = 0;
    std::array<int64_t, machine::kDrawnRoles> roles{};
    std::array<int64_t, machine::kModeCount> modeGames{};  // normal games by the mode they were drawn in
    std::vector<int64_t> medalEnd;                         // the balance at the end of each day

    void merge(const SettingStats& o);
};

// Flat byte form for the pipe from a worker process.
void serialize(const std::vector<SettingStats>& stats, std::string& out);
bool deserialize(const std::string& in, std::vector<SettingStats>& stats);

}  // namespace sim

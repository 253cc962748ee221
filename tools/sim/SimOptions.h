#pragma once
// Command line of palmora-sim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Options {
    std::vector<int> settings{1, 2, 3, 4, 5, 6};
    int64_t visits = 0;      // per setting; 0: the default
    int64_t games = 0;       // per setting with --no-closing; 0: the default
    bool noClosing = false;
    std::optional<uint64_t> seed;
    int threads = 0;         // 0: every core
    bool json = false;
    std::string dataDir;     // empty: private scratch stores
    bool help = false;

    static constexpr int64_t kDefaultVisits = 2000;
    static constexpr int64_t kDefaultGames = 20'000'000;
};

// Parses argv; on a bad argument returns nothing and sets `error` to one line naming the flag.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

const char* usage();

}  // namespace sim

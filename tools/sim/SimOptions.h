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

// A whole number that is the whole text (no sign for the unsigned one).
bool parseInt(const std::string& text, int64_t& out);
bool parseUint(const std::string& text, uint64_t& out);

// Walks a command line of "--flag value" and "--flag=value"; a missing or unwanted value
// sets `error` to one line naming the flag.
class FlagReader {
public:
    FlagReader(const std::vector<std::string>& args, std::string& error) : args_(args), error_(error) {}
    bool next();                               // to the next argument; false past the last
    const std::string& flag() const { return flag_; }  // without its "=value"
    const std::string& arg() const { return args_[at_]; }  // as given
    bool value(std::string& out);              // after '=', else the next argument
    bool noValue();                            // false when a value came after '='

private:
    const std::vector<std::string>& args_;
    std::string& error_;
    size_t at_ = 0;
    bool started_ = false;
    std::string flag_;
    std::optional<std::string> inline_;
};

}  // namespace sim

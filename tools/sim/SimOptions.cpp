/*
 * Turns the command line into an Options value, or into one line of error text. parseOptions walks
 * the arguments with a FlagReader, which splits "--flag=value" and fetches separate values, and
 * checks each value as it comes. Rules that involve several flags wait until the walk is over, so
 * the order of the flags does not matter. Defaults are filled in after that, because zero stands
 * for "not given" until then.
 */
#include "SimOptions.h"

#include <charconv>
#include <thread>

namespace sim {

namespace {

// The run must stay within what the lifetime history (32-bit counters) can hold.
constexpr int64_t kDataDirGameLimit = 1'000'000'000;
// These bounds also keep the arithmetic in range: the largest visit count times 11000 games is
// 1.1e12, far inside 64 bits.
constexpr int64_t kMaxVisits = 100'000'000;
constexpr int64_t kMaxGames = 1'000'000'000'000;
constexpr int kMaxThreads = 1024;
constexpr int64_t kGamesPerDay = 10400;

}  // namespace

// from_chars skips no spaces and takes no leading '+', and the check against end refuses trailing
// text. "12x" fails although out has by then become 12, so out must not be used after false; a
// number too large for 64 bits fails as well.
bool parseInt(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseUint(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-') return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// started_ lets the first call stay on argument 0. Later calls step on by one from at_, which
// value() may have moved onto a separate value, so that value is not read again as a flag.
bool FlagReader::next() {
    if (started_) at_ += 1;
    started_ = true;
    if (at_ >= args_.size()) return false;
    flag_ = args_[at_];
    // Cleared for each argument, or the value of an earlier "--flag=value" would be handed to the
    // next flag.
    inline_.reset();
    // Splits at the first '=' only, so "--data-dir=a=b" gives the value "a=b". "--seed=" gives an
    // empty value that is present, and so does not reach for the next argument. Arguments without
    // the leading "--" stay whole.
    if (const auto eq = flag_.find('='); flag_.rfind("--", 0) == 0 && eq != std::string::npos) {
        inline_ = flag_.substr(eq + 1);
        flag_ = flag_.substr(0, eq);
    }
    return true;
}

// Call it at most once per flag, since a separate value is consumed by moving at_. The next
// argument is taken whatever it looks like: in "--seed --json" the value is "--json", which the
// number check then refuses.
bool FlagReader::value(std::string& out) {
    if (inline_) {
        out = *inline_;
        return true;
    }
    if (at_ + 1 >= args_.size()) {
        error_ = flag_ + " needs a value";
        return false;
    }
    out = args_[++at_];
    return true;
}

// Catches "--json=1" only. In "--json 1" the flag passes and the "1" is refused as an unknown flag
// on the next round.
bool FlagReader::noValue() {
    if (!inline_) return true;
    error_ = flag_ + " takes no value";
    return false;
}

// The defaults and limits in this text are written out by hand, so a change to the constants in
// Options or to the checks in parseOptions has to be repeated here.
const char* usage() {
    return "usage: palmora-sim [--setting 1..6|all] [--visits N] [--games G] [--no-closing]\n"
           "                   [--seed S] [--threads T] [--json] [--data-dir DIR]\n"
           "\n"
           "Plays the machine headless with the game's own code and prints its figures per setting.\n"
           "  --setting S    one setting 1..6, or all (default)\n"
           "  --visits N     days at the machine per setting (default 2000); a day closes after game 10400\n"
           "  --no-closing   one continuous visit per setting instead of days\n"
           "  --games G      games per setting with --no-closing (default 20000000)\n"
           "  --seed S       makes the run reproducible for a given thread count\n"
           "  --threads T    worker processes (default: every core)\n"
           "  --json         one JSON object instead of the table\n"
           "  --data-dir DIR play against the real save files in DIR, saving as the game does (one worker)\n"
           "\n"
           "The setting estimate (設定推測):\n"
           "  --estimate GAMES,NORMAL_GAMES,BELLS,BIG,REG [--enabled 1,2,...] [--json]\n"
           "                 the odds of each setting for what a player has seen (one visit; evidence\n"
           "                 no visit can show exits with status 2)\n"
           "and, each with [--threads T]:\n"
           "  --likelihood-table [--visits N] [--seed S] [--json]\n"
           "                 plays the visits the bonus likelihood is read from; prints src/machine/SettingTable.inc\n"
           "  --calibrate [--visits N] [--seed S] [--json] [--plot FILE.png]\n"
           "              [--likelihood fitted|moments|poisson|normal-bells] [--observe games|normal-games]\n"
           "                 checks the estimate on visits of known setting (10000 per setting by default)\n"
           "  --check-estimate [--visits N] [--seed S]\n"
           "                 holds the estimate against days of known setting, cell by cell (300000 per setting)\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Records what was really typed, which the conflict checks need.
    bool visitsGiven = false, gamesGiven = false, threadsGiven = false;
    FlagReader flags(args, error);
    while (flags.next()) {
        const std::string& flag = flags.flag();
        auto value = [&](std::string& out) { return flags.value(out); };
        auto noValue = [&] { return flags.noValue(); };

        std::string v;
        if (flag == "--setting") {
            if (!value(v)) return std::nullopt;
            int64_t s = 0;
            if (v == "all") {
                o.settings = {1, 2, 3, 4, 5, 6};
            } else if (parseInt(v, s) && s >= 1 && s <= 6) {
                o.settings = {static_cast<int>(s)};
            } else {
                error = "--setting: expected 1..6 or all, got '" + v + "'";
                return std::nullopt;
            }
        } else if (flag == "--visits") {
            if (!value(v)) return std::nullopt;
            // Parses straight into o, which is harmless because a failure discards the whole
            // Options. Refusing 0 keeps it free to mean the default further down.
            if (!parseInt(v, o.visits) || o.visits < 1 || o.visits > kMaxVisits) {
                error = "--visits: expected a whole number from 1 to " + std::to_string(kMaxVisits) + ", got '" + v + "'";
                return std::nullopt;
            }
            visitsGiven = true;
        } else if (flag == "--games") {
            if (!value(v)) return std::nullopt;
            if (!parseInt(v, o.games) || o.games < 1 || o.games > kMaxGames) {
                error = "--games: expected a whole number from 1 to " + std::to_string(kMaxGames) + ", got '" + v + "'";
                return std::nullopt;
            }
            gamesGiven = true;
        } else if (flag == "--no-closing") {
            if (!noValue()) return std::nullopt;
            o.noClosing = true;
        } else if (flag == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t s = 0;
            if (!parseUint(v, s)) {
                error = "--seed: expected a whole number from 0 to 18446744073709551615, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = s;
        } else if (flag == "--threads") {
            if (!value(v)) return std::nullopt;
            int64_t t = 0;
            // The range is checked on the 64-bit value before it is narrowed: cast first,
            // 4294967297 would turn into 1 and pass.
            if (!parseInt(v, t) || t < 1 || t > kMaxThreads) {
                error = "--threads: expected a whole number from 1 to " + std::to_string(kMaxThreads) + ", got '" + v + "'";
                return std::nullopt;
            }
            o.threads = static_cast<int>(t);
            threadsGiven = true;
        } else if (flag == "--json") {
            if (!noValue()) return std::nullopt;
            o.json = true;
        } else if (flag == "--data-dir") {
            if (!value(v)) return std::nullopt;
            // An empty dataDir means private scratch stores, so "--data-dir=" would otherwise
            // quietly run without the directory the user meant to give.
            if (v.empty()) {
                error = "--data-dir: expected a directory";
                return std::nullopt;
            }
            o.dataDir = v;
        } else if (flag == "--help" || flag == "-h") {
            // Does not end the walk: a bad argument after --help still returns an error.
            o.help = true;
        } else {
            // Uses arg() to show the argument as typed, with any "=value" that flag() has lost.
            error = "unknown flag '" + flags.arg() + "' (see --help)";
            return std::nullopt;
        }
    }

    if (gamesGiven && !o.noClosing) {
        error = "--games: only with --no-closing (a day closes after game 10400; use --visits)";
        return std::nullopt;
    }
    if (visitsGiven && o.noClosing) {
        error = "--visits: not with --no-closing (that is one continuous visit per setting; use --games)";
        return std::nullopt;
    }
    // An explicit "--threads 1" is accepted. Setting threads here, before the defaults, keeps the
    // zero from being replaced by the number of cores.
    if (!o.dataDir.empty()) {
        if (threadsGiven && o.threads != 1) {
            error = "--threads: --data-dir runs a single worker";
            return std::nullopt;
        }
        o.threads = 1;
    }
    if (o.visits == 0) o.visits = Options::kDefaultVisits;
    if (o.games == 0) o.games = Options::kDefaultGames;
    // hardware_concurrency may return 0 when the number is unknown; the run then gets one worker.
    if (o.threads == 0) o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (!o.dataDir.empty()) {
        // Needs the defaults already filled in. A visit is reckoned at 11000 games, so the default
        // 2000 visits come to 22 million per setting.
        const int64_t perSetting = o.noClosing ? o.games : o.visits * (kGamesPerDay + 600);
        // All settings play into the same history, so each gets an equal share of the limit. With
        // six settings that is 166666666 games, or at most 15151 visits each; with one setting it
        // is 90909 visits. The list holds one or six settings, so the divisor is never zero.
        if (perSetting > kDataDirGameLimit / static_cast<int64_t>(o.settings.size())) {
            error = std::string(o.noClosing ? "--games" : "--visits") +
                    ": too long a run for --data-dir (the lifetime history holds about 2 billion games)";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace sim

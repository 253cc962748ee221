/*
 * Carries out the setting commands: estimating a setting from given counts, generating the
 * likelihood table and checking the estimator's calibration. The arguments are first parsed into
 * one options value, which is checked as a whole before anything is played. The chosen printer
 * then gets its data from the estimator or from a run over simulated visits and writes it to
 * stdout as text or JSON. For calibration the same visits are scored under two models, and the
 * scores feed the tables, the JSON and the optional plot alike. Errors go to stderr, which keeps
 * redirected output usable.
 */
#include "SettingCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "SimOptions.h"
#include "engine/files/FileUtils.h"

namespace sim {

namespace {

using machine::SettingEstimate;
using machine::SettingEstimator;
using machine::SettingEvidence;

// Visits are counted per setting, so a default table run plays 600,000 in all.
constexpr int64_t kDefaultTableVisits = 100'000;
constexpr int64_t kDefaultCalibrationVisits = 10'000;
constexpr uint64_t kDefaultTableSeed = 1;
// The calibration's visits are not the table's.
constexpr uint64_t kDefaultCalibrationSeed = 2;
// This bound also keeps the count within the int that the generated table declares for kVisits.
constexpr int64_t kMaxVisits = 10'000'000;

// None means that no command flag has been read yet.
enum class Command { None, Estimate, Table, Calibrate };

// Zero in visits or threads means not given; parse fills in the defaults at its end, once the
// command is known.
struct SettingOptions {
    Command command = Command::None;
    SettingEvidence evidence;
    SettingEstimator::Enabled enabled{true, true, true, true, true, true};
    int64_t visits = 0;
    // Optional because 0 is a valid seed and cannot stand for a missing one.
    std::optional<uint64_t> seed;
    int threads = 0;
    bool json = false;
    std::string plot;
    // The name is kept for reports and for the flag checks; the estimator itself is steered by
    // model.
    std::string likelihood = "fitted";
    bool observeNormal = false;  // look at normal-game counts instead of game totals
    SettingEstimator::Model model;
};

// Empty parts are kept, so \"1,,3\" gives three parts and an empty string gives one. Callers can
// therefore count the parts and reject a missing number.
std::vector<std::string> splitCommas(const std::string& s) {
    std::vector<std::string> parts;
    size_t at = 0;
    for (;;) {
        const size_t comma = s.find(',', at);
        parts.push_back(s.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
        if (comma == std::string::npos) return parts;
        at = comma + 1;
    }
}

// Returns nothing when the arguments are refused, with the reason in error. Rules about which
// flags go together are checked after the loop, so the order of flags on the command line does not
// matter.
std::optional<SettingOptions> parse(const std::vector<std::string>& args, std::string& error) {
    SettingOptions o;
    // Giving the same command twice is accepted; a second, different one is refused.
    auto setCommand = [&](Command c, const std::string& flag) {
        if (o.command != Command::None && o.command != c) {
            error = flag + ": only one of --estimate, --likelihood-table and --calibrate";
            return false;
        }
        o.command = c;
        return true;
    };
    // Needed because a flag may be given with its default value, which the options alone could not
    // tell from its absence.
    bool enabledGiven = false, observeGiven = false;
    FlagReader flags(args, error);
    while (flags.next()) {
        const std::string& flag = flags.flag();
        auto value = [&](std::string& out) { return flags.value(out); };
        std::string v;
        if (flag == "--estimate") {
            if (!setCommand(Command::Estimate, flag) || !value(v)) return std::nullopt;
            const std::vector<std::string> parts = splitCommas(v);
            int64_t n[5] = {};
            // The count is tested first because the loop indexes parts up to 4. ok also stops the
            // loop at the first bad number.
            bool ok = parts.size() == 5;
            for (size_t k = 0; ok && k < 5; ++k) ok = parseInt(parts[k], n[k]) && n[k] >= 0;
            if (!ok) {
                error = "--estimate: expected GAMES,NORMAL_GAMES,BELLS,BIG,REG (five whole numbers, none negative), "
                        "got '" + v + "'";
                return std::nullopt;
            }
            // Filled by position: the order in the flag must stay the same as the order of the
            // fields in SettingEvidence.
            o.evidence = {n[0], n[1], n[2], n[3], n[4]};
        } else if (flag == "--enabled") {
            if (!value(v)) return std::nullopt;
            // The list replaces the default of all six, so 4,5,6 turns settings 1 to 3 off.
            // Repeats do no harm, and since each part must be a number from 1 to 6, at least one
            // setting is enabled when this succeeds.
            o.enabled.fill(false);
            for (const std::string& part : splitCommas(v)) {
                int64_t s = 0;
                if (!parseInt(part, s) || s < 1 || s > 6) {
                    error = "--enabled: expected settings 1..6 separated by commas, got '" + v + "'";
                    return std::nullopt;
                }
                o.enabled[s - 1] = true;
            }
            enabledGiven = true;
        } else if (flag == "--likelihood-table") {
            if (!setCommand(Command::Table, flag)) return std::nullopt;
        } else if (flag == "--calibrate") {
            if (!setCommand(Command::Calibrate, flag)) return std::nullopt;
        } else if (flag == "--visits") {
            if (!value(v)) return std::nullopt;
            // Zero is refused here, which is what lets 0 mean not given in the checks below.
            if (!parseInt(v, o.visits) || o.visits < 1 || o.visits > kMaxVisits) {
                error = "--visits: expected a whole number from 1 to " + std::to_string(kMaxVisits) + ", got '" + v + "'";
                return std::nullopt;
            }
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
            if (!parseInt(v, t) || t < 1 || t > 1024) {
                error = "--threads: expected a whole number from 1 to 1024, got '" + v + "'";
                return std::nullopt;
            }
            o.threads = static_cast<int>(t);
        } else if (flag == "--json") {
            o.json = true;
        } else if (flag == "--plot") {
            if (!value(v)) return std::nullopt;
            if (v.empty()) {
                error = "--plot: expected a file name";
                return std::nullopt;
            }
            o.plot = v;
        } else if (flag == "--observe") {
            if (!value(v)) return std::nullopt;
            if (v != "games" && v != "normal-games") {
                error = "--observe: expected games or normal-games, got '" + v + "'";
                return std::nullopt;
            }
            // This changes which checkpoints the visits are looked at; the last one stays the
            // day's end.
            o.observeNormal = v == "normal-games";
            observeGiven = true;
        } else if (flag == "--likelihood") {
            if (!value(v)) return std::nullopt;
            if (v == "fitted") o.model = {};
            else if (v == "poisson") o.model.bonus = SettingEstimator::Bonus::Poisson;
            else if (v == "normal-bells") o.model.bellGames = SettingEstimator::BellGames::NormalOnly;
            else {
                error = "--likelihood: expected fitted, poisson or normal-bells, got '" + v + "'";
                return std::nullopt;
            }
            o.likelihood = v;
        } else {
            error = "unknown flag '" + flags.arg() + "' with " +
                    (o.command == Command::None ? std::string("a setting command") : flag) + " (see --help)";
            return std::nullopt;
        }
    }
    if (enabledGiven && o.command != Command::Estimate) {
        error = "--enabled: only with --estimate";
        return std::nullopt;
    }
    // visits is nonzero only if the flag was given, because the defaults are filled in further
    // down.
    if (o.command == Command::Estimate && (o.visits || o.seed || !o.plot.empty())) {
        error = "--estimate: plays nothing (no --visits, --seed or --plot)";
        return std::nullopt;
    }
    if (!o.plot.empty() && o.command != Command::Calibrate) {
        error = "--plot: only with --calibrate";
        return std::nullopt;
    }
    if (observeGiven && o.command != Command::Calibrate) {
        error = "--observe: only with --calibrate";
        return std::nullopt;
    }
    if (o.likelihood != "fitted" && o.command != Command::Calibrate) {
        error = "--likelihood: only with --calibrate";
        return std::nullopt;
    }
    // hardware_concurrency may return 0 when the number is unknown, and at least one worker is
    // needed.
    if (o.threads == 0) o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Chosen only now because the default depends on the command, which may come after the other
    // flags.
    if (o.visits == 0) o.visits = o.command == Command::Table ? kDefaultTableVisits : kDefaultCalibrationVisits;
    return o;
}

// Writes a frequency as one in so many: 10400 games with 40 hits give 1/260.0. No hits give a
// dash, which avoids dividing by zero.
std::string rate(int64_t games, int64_t hits) {
    char buf[64];
    if (hits == 0) std::snprintf(buf, sizeof buf, "-");
    else std::snprintf(buf, sizeof buf, "1/%.1f", static_cast<double>(games) / static_cast<double>(hits));
    return buf;
}

// Computes directly from the counts given, with no visits played, so there is no failure path and
// the exit code is 0.
int printEstimate(const SettingOptions& o) {
    const SettingEvidence& e = o.evidence;
    const SettingEstimate est = SettingEstimator::estimate(e, o.enabled);
    std::string enabledList;
    for (int s = 0; s < 6; ++s)
        if (o.enabled[s]) enabledList += (enabledList.empty() ? "" : ",") + std::to_string(s + 1);
    if (o.json) {
        std::printf("{\"games\": %lld, \"normal_games\": %lld, \"bells\": %lld, \"big\": %lld, \"reg\": %lld, "
                    "\"enabled\": [%s], \"probability\": [",
                    static_cast<long long>(e.games), static_cast<long long>(e.normalGames),
                    static_cast<long long>(e.bells), static_cast<long long>(e.big), static_cast<long long>(e.reg),
                    enabledList.c_str());
        for (int s = 0; s < 6; ++s) std::printf("%s%.6g", s ? ", " : "", est.probability[s]);
        std::printf("], \"high_setting\": %.6g, \"payout_rate\": %.6g}\n", est.highSetting, est.payoutRate);
        return 0;
    }
    std::printf("%lld games (%lld normal): bell %s, BIG %s, REG %s per normal game; settings %s\n\n",
                static_cast<long long>(e.games), static_cast<long long>(e.normalGames), rate(e.games, e.bells).c_str(),
                rate(e.normalGames, e.big).c_str(), rate(e.normalGames, e.reg).c_str(), enabledList.c_str());
    std::printf("設定推測\n");
    for (int s = 0; s < 6; ++s) {
        const double p = est.probability[s];
        // A probability of 1 fills 40 characters and 0.25 gives 10; below 1/80 the bar is empty.
        std::string bar(static_cast<size_t>(std::lround(p * 40)), '#');
        std::printf("  setting %d  %6.2f%%  %s\n", s + 1, p * 100, bar.c_str());
    }
    std::printf("高設定期待度 (setting 4 to 6)  %6.2f%%\n", est.highSetting * 100);
    std::printf("期待機械割 (expected payout)    %6.2f%%\n", est.payoutRate * 100);
    return 0;
}

// Plays the visits and prints, for each setting, the payout rate and the bonus moments at each
// grid point. The text form is C++ source meant to be redirected into a file, the JSON form holds
// the same numbers.
int printTable(const SettingOptions& o) {
    const uint64_t seed = o.seed.value_or(kDefaultTableSeed);
    const auto sums = tableRun(o.visits, seed, o.threads);
    // Checked before the first printf, so a failed run leaves no half-written table on stdout.
    if (!sums) return 1;
    const std::vector<int> grid = tableGrid();
    if (o.json) {
        std::printf("{\"visits\": %lld, \"seed\": %llu, \"grid\": [", static_cast<long long>(o.visits),
                    static_cast<unsigned long long>(seed));
        for (size_t i = 0; i < grid.size(); ++i) std::printf("%s%d", i ? ", " : "", grid[i]);
        std::printf("], \"settings\": [");
        for (int s = 0; s < 6; ++s) {
            const TableSums& t = (*sums)[s];
            // Total paid over total bet, so each medal counts the same, rather than an average of
            // the rates of single visits.
            std::printf("%s{\"setting\": %d, \"payout_rate\": %.9g, \"moments\": [", s ? ", " : "", s + 1,
                        static_cast<double>(t.paid) / static_cast<double>(t.bet));
            for (size_t i = 0; i < grid.size(); ++i) {
                const machine::BonusMoments m = momentsOf(t.points[i]);
                // The five numbers have the same order as in the generated kMoments; readers of
                // either form go by position.
                std::printf("%s[%.9g, %.9g, %.9g, %.9g, %.9g]", i ? ", " : "", m.meanBig, m.meanReg, m.varBig,
                            m.varReg, m.covBigReg);
            }
            std::printf("]}");
        }
        std::printf("]}\n");
        return 0;
    }
    // The command line is rebuilt from the values really used, including defaults, so the same run
    // can be started again from the header.
    std::printf("// Generated by `palmora-sim --likelihood-table --visits %lld --seed %llu --threads %d`: the bonus\n"
                "// counts the machine's own code produced, per setting. Regenerate it rather than edit it.\n",
                static_cast<long long>(o.visits), static_cast<unsigned long long>(seed), o.threads);
    std::printf("namespace settingtable {\n\n");
    std::printf("inline constexpr int kVisits = %lld;  // per setting\n\n", static_cast<long long>(o.visits));
    std::printf("// Medals paid per medal bet over a day (10400 games, held stocks played out).\n");
    std::printf("inline constexpr double kPayoutRate[6] = {");
    for (int s = 0; s < 6; ++s)
        std::printf("%s%.9g", s ? ", " : "", static_cast<double>((*sums)[s].paid) / static_cast<double>((*sums)[s].bet));
    std::printf("};\n\n// Normal games played.\ninline constexpr int kGrid[] = {");
    // Twelve numbers to a line: the first opens the block, indexes 12, 24 and so on close a line
    // with a comma and start a new one, the others just follow.
    for (size_t i = 0; i < grid.size(); ++i) std::printf("%s%d", i == 0 ? "\n    " : i % 12 == 0 ? ",\n    " : ", ", grid[i]);
    std::printf("\n};\n\n// Per setting and grid point: mean BIG, mean REG, variance of BIG, of REG, their covariance.\n");
    std::printf("inline constexpr double kMoments[6][std::size(kGrid)][5] = {\n");
    for (int s = 0; s < 6; ++s) {
        std::printf("    {  // setting %d\n", s + 1);
        for (size_t i = 0; i < grid.size(); ++i) {
            const machine::BonusMoments m = momentsOf((*sums)[s].points[i]);
            std::printf("        {%.9g, %.9g, %.9g, %.9g, %.9g},\n", m.meanBig, m.meanReg, m.varBig, m.varReg,
                        m.covBigReg);
        }
        std::printf("    },\n");
    }
    std::printf("};\n\n}  // namespace settingtable\n");
    return 0;
}

// One model to be scored: name is for tables and plot titles, key for the JSON, where spaces and
// plus signs would be awkward.
struct Variant {
    const char* name;
    const char* key;
    SettingEstimator::Model model;
};

int printCalibration(const SettingOptions& o) {
    const uint64_t seed = o.seed.value_or(kDefaultCalibrationSeed);
    // Played once and scored under both variants, so a difference between them comes from the
    // models and not from the luck of separate runs.
    const auto visits = calibrationRun(o.visits, seed, o.threads, o.observeNormal);
    if (!visits) return 1;
    // Copied from the chosen model, so a bell setting from --likelihood still holds here and only
    // the bonus part is left out.
    SettingEstimator::Model bellsOnly = o.model;
    bellsOnly.bonus = SettingEstimator::Bonus::Ignored;
    const Variant variants[] = {{"bells+bonus", "full", o.model}, {"bells only", "bells_only", bellsOnly}};

    // Indexed by variant, then by checkpoint. The plot takes it in this shape: a variant is a
    // panel and a checkpoint is a line, so titles and names must keep the same orders.
    std::vector<std::vector<CalibrationScore>> scores;
    for (const Variant& v : variants) {
        scores.emplace_back();
        for (size_t k = 0; k < kCheckpoints.size(); ++k) scores.back().push_back(scoreCalibration(*visits, k, v.model));
    }

    // What each checkpoint is called in the tables and on the plot.
    std::vector<std::string> names;
    // The last checkpoint is the day's end and is always given in games. With --observe
    // normal-games only the earlier ones come from kNormalCheckpoints.
    for (size_t k = 0; k < kCheckpoints.size(); ++k)
        names.push_back(k + 1 == kCheckpoints.size() ? std::to_string(kCheckpoints[k]) + " games (day's end)"
                        : o.observeNormal ? std::to_string(kNormalCheckpoints[k]) + " normal games"
                                          : std::to_string(kCheckpoints[k]) + " games");

    if (o.json) {
        std::printf("{\"visits_per_setting\": %lld, \"seed\": %llu, \"likelihood\": \"%s\", \"observe\": \"%s\", "
                    "\"checkpoints\": [",
                    static_cast<long long>(o.visits), static_cast<unsigned long long>(seed), o.likelihood.c_str(),
                    o.observeNormal ? "normal-games" : "games");
        for (size_t k = 0; k < kCheckpoints.size(); ++k) {
            // Same rule as for the names: the last checkpoint keeps the key games even when the
            // others are counted in normal games.
            std::printf("%s{\"%s\": %d", k ? ", " : "", o.observeNormal && k + 1 < kCheckpoints.size() ? "normal_games" : "games",
                        o.observeNormal && k + 1 < kCheckpoints.size() ? kNormalCheckpoints[k] : kCheckpoints[k]);
            for (size_t v = 0; v < std::size(variants); ++v) {
                const CalibrationScore& c = scores[v][k];
                const double n = static_cast<double>(c.visits);
                // The scores hold sums over the visits; dividing by n turns them into a share of
                // hits and two means.
                std::printf(", \"%s\": {\"accuracy\": %.6g, \"mean_p_true\": %.6g, \"log_score\": %.6g, \"groups\": [",
                            variants[v].key, static_cast<double>(c.top1) / n, c.sumPTrue / n, c.sumLog / n);
                // The index cannot decide about the comma, because empty groups are skipped and
                // the first one printed may be any of them.
                bool first = true;
                for (const CalibrationScore::Group& g : c.groups) {
                    if (g.n == 0) continue;
                    std::printf("%s{\"lo\": %.2g, \"hi\": %.2g, \"n\": %lld, \"predicted\": %.6g, \"observed\": %.6g, "
                                "\"error\": %.6g}",
                                first ? "" : ", ", g.lo, g.hi, static_cast<long long>(g.n), g.predicted(), g.observed(),
                                g.error());
                    first = false;
                }
                std::printf("]}");
            }
            std::printf("}");
        }
        std::printf("]}\n");
    } else {
        std::printf("palmora-sim --calibrate: %lld visits per setting, seed %llu, likelihood %s, %d workers\n"
                    "each visit looked at %s, and at the day's end\n\n",
                    static_cast<long long>(o.visits), static_cast<unsigned long long>(seed), o.likelihood.c_str(),
                    o.threads,
                    o.observeNormal ? "after 600, 1800 and 3600 normal games"
                                    : "at the first normal game from 1000, 3000 and 6000 games on");
        std::printf("| looked at | estimate | top-1 | mean p(true) | log score |\n|---|---|---|---|---|\n");
        // Checkpoints are the outer loop so that the two estimates for the same moment stand on
        // neighbouring rows.
        for (size_t k = 0; k < kCheckpoints.size(); ++k)
            for (size_t v = 0; v < std::size(variants); ++v) {
                const CalibrationScore& c = scores[v][k];
                const double n = static_cast<double>(c.visits);
                std::printf("| %s | %s | %.1f%% | %.3f | %.3f |\n", names[k].c_str(), variants[v].name,
                            100.0 * static_cast<double>(c.top1) / n, c.sumPTrue / n, c.sumLog / n);
            }
        // The baseline to beat: giving each of six settings 1/6 scores log(1/6), about -1.792,
        // whatever the true setting is. Log scores nearer to 0 are better.
        std::printf("\nprior (no evidence): top-1 16.7%%, mean p(true) 0.167, log score %.3f\n", std::log(1.0 / 6));
        std::printf("\nCalibration: every (visit, setting) pair grouped by the probability the estimate gave that\n"
                    "setting; observed is how often it was the true one, error its standard error.\n");
        for (size_t v = 0; v < std::size(variants); ++v) {
            std::printf("\n%s\n\n| group |", variants[v].name);
            for (const std::string& name : names) std::printf(" %s: n, predicted, observed ± error |", name.c_str());
            std::printf("\n|---|");
            for (size_t k = 0; k < kCheckpoints.size(); ++k) std::printf("---|");
            std::printf("\n");
            // Must agree with the tenths that scoreCalibration sorts into: row b covers b/10 to (b
            // + 1)/10.
            for (size_t b = 0; b < 10; ++b) {
                std::printf("| %.1f-%.1f |", b / 10.0, (b + 1) / 10.0);
                for (size_t k = 0; k < kCheckpoints.size(); ++k) {
                    const CalibrationScore::Group& g = scores[v][k].groups[b];
                    // Shown as a dash, so that a group without pairs is not mistaken for one with
                    // an observed share of 0.
                    if (g.n == 0) std::printf(" - |");
                    else
                        std::printf(" %lld, %.3f, %.3f ± %.3f |", static_cast<long long>(g.n), g.predicted(),
                                    g.observed(), g.error());
                }
                std::printf("\n");
            }
        }
    }
    // Drawn last, so the numbers are already printed if the image cannot be written; the exit code
    // is then 1 all the same.
    if (!o.plot.empty()) {
        std::vector<std::string> titles;
        for (const Variant& v : variants) titles.push_back(std::string(v.name) + " (" + o.likelihood + ")");
        if (!drawCalibrationPlot(o.plot, titles, names, scores)) {
            std::fprintf(stderr, "palmora-sim: --plot: cannot write '%s'\n", o.plot.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The standard error of the observed share if the predictions were right: the root of the summed
// p(1 - p), over n. For 100 pairs at p = 0.5 the sum is 25, its root 5 and the error 0.05. An
// empty group gives 0.
double CalibrationScore::Group::error() const {
    return n ? std::sqrt(sumPQ) / static_cast<double>(n) : 0;
}

// Scores one model at checkpoint k. Each visit adds one entry to the accuracy and log sums but six
// to the groups, one for each setting, so the group counts add up to six times the visits.
CalibrationScore scoreCalibration(const std::vector<CalibrationVisit>& visits, size_t k,
                                  const SettingEstimator::Model& model) {
    CalibrationScore c;
    for (size_t b = 0; b < c.groups.size(); ++b) {
        c.groups[b].lo = static_cast<double>(b) / 10;
        c.groups[b].hi = static_cast<double>(b + 1) / 10;
    }
    // No setting is ruled out, so each visit is judged against all six.
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    for (const CalibrationVisit& v : visits) {
        const SettingEstimate est = SettingEstimator::estimate(v.seen[k], all, model);
        // Among equal probabilities max_element returns the first, so a tie counts as a guess for
        // the lowest setting.
        const auto best = std::max_element(est.probability.begin(), est.probability.end()) - est.probability.begin();
        ++c.visits;
        c.top1 += best + 1 == v.setting;
        const double pTrue = est.probability[v.setting - 1];
        c.sumPTrue += pTrue;
        // The floor keeps a true setting given probability 0 from adding minus infinity, which
        // would swallow the whole sum. Such a visit adds about -690.8 instead.
        c.sumLog += std::log(std::max(pTrue, 1e-300));
        for (int s = 0; s < 6; ++s) {
            const double p = est.probability[s];
            // The tenth that p falls in: 0.35 goes to group 3. A probability of exactly 1 would
            // give index 10, so it is held in the last group.
            CalibrationScore::Group& g = c.groups[std::min<size_t>(9, static_cast<size_t>(p * 10))];
            ++g.n;
            g.hits += s + 1 == v.setting;
            g.sumP += p;
            // The variance of a yes or no event with chance p, summed for error().
            g.sumPQ += p * (1 - p);
        }
    }
    return c;
}

// Looks for a command flag anywhere in the arguments, so that it need not come first.
bool isSettingCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        // Cuts off a value joined with an equals sign, so --estimate=... is recognised; without
        // one, find returns npos and the whole argument is compared.
        const std::string flag = a.substr(0, a.find('='));
        if (flag == "--estimate" || flag == "--likelihood-table" || flag == "--calibrate") return true;
    }
    return false;
}

// Returns the exit code: 0 on success, 1 if a run or the plot failed, 2 for arguments that are
// refused.
int runSettingCommand(const std::vector<std::string>& args) {
    // The played visits read the mission catalogue as the game does: beside the program.
    if (const char* r = std::getenv("PALMORA_RESOURCES"); r && *r) {
        // The environment variable wins over the directory beside the program; set but empty, it
        // counts as not set.
        engine::FileUtils::getInstance()->setResourceRoot(r);
    } else {
        std::error_code ec;
        const auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "resources";
        // ec is tested first because a failed read_symlink yields an empty path, which would turn
        // into a resources directory relative to the current one. If there is no such directory
        // the root is left as it was.
        if (!ec && std::filesystem::is_directory(beside, ec)) engine::FileUtils::getInstance()->setResourceRoot(beside);
    }
    std::string error;
    const std::optional<SettingOptions> o = parse(args, error);
    if (!o) {
        std::fprintf(stderr, "palmora-sim: %s\n", error.c_str());
        return 2;
    }
    switch (o->command) {
        case Command::Estimate: return printEstimate(*o);
        case Command::Table: return printTable(*o);
        case Command::Calibrate: return printCalibration(*o);
        case Command::None: break;
    }
    return 2;
}

}  // namespace sim

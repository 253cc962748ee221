/*
 * Answers questions about a machine's setting, 1 to 6: it estimates the setting from one visit's
 * counts, or plays many visits to print a likelihood table, a calibration report or a check of the
 * estimate. runSettingCommand points the resource root at the game's files, parse turns the
 * arguments into one SettingOptions, and the printer for the chosen command does the rest. The
 * playing printers get their data from tableRun, calibrationRun or checkRun and turn it into text,
 * JSON or C++ source on stdout, with messages on stderr. The exit code is 0 on success, 1 when a
 * run or plot fails and 2 for bad arguments.
 */
#include "SettingCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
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

// Visits are counted per setting, so 100'000 here means 600'000 played days over the six settings.
constexpr int64_t kDefaultTableVisits = 100'000;
constexpr int64_t kDefaultCalibrationVisits = 10'000;
constexpr uint64_t kDefaultTableSeed = 1;
// The calibration's visits are not the table's, nor are the check's.
constexpr uint64_t kDefaultCalibrationSeed = 2;
constexpr uint64_t kDefaultCheckSeed = 3;
constexpr int64_t kDefaultCheckVisits = 300'000;
constexpr int64_t kMaxVisits = 10'000'000;

// None means that no command flag has been read yet; if it is still there after parsing,
// runSettingCommand returns 2.
enum class Command { None, Estimate, Table, Calibrate, Check };

// What parse hands to the printers. A 0 in visits or threads means "not given" while parsing, and
// parse replaces it before returning. The seed is optional instead because 0 is a valid seed; each
// playing printer fills in its own default.
struct SettingOptions {
    Command command = Command::None;
    SettingEvidence evidence;
    SettingEstimator::Enabled enabled{true, true, true, true, true, true};
    int64_t visits = 0;
    std::optional<uint64_t> seed;
    int threads = 0;
    bool json = false;
    std::string plot;
    // The name shown in reports and plot titles; model below is what the estimator is given.
    std::string likelihood = "fitted";
    bool observeNormal = false;  // look at normal-game counts instead of game totals
    SettingEstimator::Model model;
};

// Keeps empty parts, so there is one more part than there are commas: "1,,2" gives "1", "" and
// "2", and an empty string gives one empty part. The count of five that --estimate needs can
// therefore be checked on the result.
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

// Returns nothing with error set at the first problem. Flags may come in any order, so the loop
// checks values by themselves, and rules that tie a flag to a command wait until the loop is done.
std::optional<SettingOptions> parse(const std::vector<std::string>& args, std::string& error) {
    SettingOptions o;
    // Refuses a second, different command but lets the same one be repeated, which does no harm
    // for commands without a value.
    auto setCommand = [&](Command c, const std::string& flag) {
        if (o.command != Command::None && o.command != c) {
            error = flag + ": only one of --estimate, --likelihood-table, --calibrate and --check-estimate";
            return false;
        }
        o.command = c;
        return true;
    };
    bool enabledGiven = false, observeGiven = false, threadsGiven = false;
    FlagReader flags(args, error);
    while (flags.next()) {
        const std::string& flag = flags.flag();
        auto value = [&](std::string& out) { return flags.value(out); };
        std::string v;
        if (flag == "--estimate") {
            // Tested before setCommand, which would let the repeat through and have the second
            // visit replace the first.
            if (o.command == Command::Estimate) {
                error = "--estimate: given twice (one visit at a time)";
                return std::nullopt;
            }
            if (!setCommand(Command::Estimate, flag) || !value(v)) return std::nullopt;
            const std::vector<std::string> parts = splitCommas(v);
            int64_t n[5] = {};
            bool ok = parts.size() == 5;
            // Stops at the first bad part. The size test comes first, so parts[k] is not read past
            // the end when fewer than five were given.
            for (size_t k = 0; ok && k < 5; ++k) ok = parseInt(parts[k], n[k]) && n[k] >= 0;
            if (!ok) {
                error = "--estimate: expected GAMES,NORMAL_GAMES,BELLS,BIG,REG (five whole numbers, none negative), "
                        "got '" + v + "'";
                return std::nullopt;
            }
            // The order is that of the error text: games, normal games, bells, BIG, REG.
            // impossible() gives a reason when the counts cannot occur together and null when they
            // can.
            o.evidence = {n[0], n[1], n[2], n[3], n[4]};
            if (const char* why = o.evidence.impossible()) {
                error = "--estimate: no visit can show " + v + " (GAMES,NORMAL_GAMES,BELLS,BIG,REG): " + why;
                return std::nullopt;
            }
        } else if (flag == "--enabled") {
            if (!value(v)) return std::nullopt;
            // The list replaces the default of all six settings: "4,5,6" leaves 1 to 3 off. A
            // setting named twice changes nothing, and a second --enabled starts the list afresh.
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
        } else if (flag == "--check-estimate") {
            if (!setCommand(Command::Check, flag)) return std::nullopt;
        } else if (flag == "--visits") {
            if (!value(v)) return std::nullopt;
            // Refusing 0 matters beyond the range itself: further down, visits == 0 is read as
            // "the flag was not given".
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
            threadsGiven = true;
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
            o.observeNormal = v == "normal-games";
            observeGiven = true;
        } else if (flag == "--likelihood") {
            if (!value(v)) return std::nullopt;
            // "fitted" is the default-constructed model. "poisson" and "moments" change how the
            // bonuses are weighed, "normal-bells" which games the bells are counted over.
            if (v == "fitted") o.model = {};
            else if (v == "poisson") o.model.bonus = SettingEstimator::Bonus::Poisson;
            else if (v == "moments") o.model.bonus = SettingEstimator::Bonus::Moments;
            else if (v == "normal-bells") o.model.bellGames = SettingEstimator::BellGames::NormalOnly;
            else {
                error = "--likelihood: expected fitted, moments, poisson or normal-bells, got '" + v + "'";
                return std::nullopt;
            }
            o.likelihood = v;
        } else {
            error = "unknown flag '" + flags.arg() + "' with " +
                    (o.command == Command::None ? std::string("a setting command") : flag) + " (see --help)";
            return std::nullopt;
        }
    }
    // From here on the command is known, so flags that do not belong to it are refused rather than
    // silently ignored.
    if (enabledGiven && o.command != Command::Estimate) {
        error = "--enabled: only with --estimate";
        return std::nullopt;
    }
    // --json is the flag left for --estimate besides --enabled. The thread count needs its own
    // boolean in this test because the seed and visits show by themselves whether they were given.
    if (o.command == Command::Estimate && (o.visits || o.seed || threadsGiven || !o.plot.empty())) {
        error = "--estimate: plays nothing (no --visits, --seed, --threads or --plot)";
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
    // Compares the value, not the presence of the flag, so "--likelihood fitted" passes with any
    // command: it asks for what they use anyway.
    if (o.likelihood != "fitted" && o.command != Command::Calibrate) {
        error = "--likelihood: only with --calibrate";
        return std::nullopt;
    }
    // hardware_concurrency may return 0 when the count is unknown; one worker is used then.
    if (o.threads == 0) o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (o.visits == 0)
        o.visits = o.command == Command::Table   ? kDefaultTableVisits
                   : o.command == Command::Check ? kDefaultCheckVisits
                                                 : kDefaultCalibrationVisits;
    return o;
}

// Writes a frequency as one in so many games: 1000 games with 2 hits give "1/500.0". No hits give
// "-", which also avoids dividing by zero.
std::string rate(int64_t games, int64_t hits) {
    char buf[64];
    if (hits == 0) std::snprintf(buf, sizeof buf, "-");
    else std::snprintf(buf, sizeof buf, "1/%.1f", static_cast<double>(games) / static_cast<double>(hits));
    return buf;
}

// Whole percents, as the results panel shows them: the estimate is not known closer, and
// a chance short of 0 or 1 never reads as certain.
std::string wholePercent(double p) {
    // 0.004 rounds to 0 and reads "<1%", 0.996 rounds to 100 and reads ">99%". An exact 0 or 1
    // still prints as 0% or 100%.
    const long whole = std::lround(p * 100);
    if (whole == 0 && p > 0) return "<1%";
    if (whole == 100 && p < 1) return ">99%";
    return std::to_string(whole) + "%";
}

int printEstimate(const SettingOptions& o) {
    const SettingEvidence& e = o.evidence;
    // Uses the estimator's default model; parse refuses another --likelihood with this command.
    const SettingEstimate est = SettingEstimator::estimate(e, o.enabled);
    // Builds text such as "4,5,6", counted from 1. It serves both as the inside of the JSON array
    // and as the list in the heading.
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
    std::printf("%lld games (%lld normal): bell %s per game, BIG %s and REG %s per normal game; settings %s\n\n",
                static_cast<long long>(e.games), static_cast<long long>(e.normalGames), rate(e.games, e.bells).c_str(),
                rate(e.normalGames, e.big).c_str(), rate(e.normalGames, e.reg).c_str(), enabledList.c_str());
    std::printf("設定推測\n");
    for (int s = 0; s < 6; ++s) {
        const double p = est.probability[s];
        // A probability of 1 is 40 marks long, so 0.25 gives 10. Below 0.0125 the bar is empty
        // though the percentage may still show.
        std::string bar(static_cast<size_t>(std::lround(p * 40)), '#');
        std::printf("  setting %d  %4s  %s\n", s + 1, wholePercent(p).c_str(), bar.c_str());
    }
    std::printf("高設定期待度 (setting 4 to 6)            %4s\n", wholePercent(est.highSetting).c_str());
    std::printf("期待機械割 (the payout the estimate expects)  %4.0f%%\n", est.payoutRate * 100);
    return 0;
}

// The cells of the table as the estimate reads them (SettingTable.inc).
constexpr double kCellShrink = 20;
// Corrections are stored as whole steps of 1/32 in the logarithm. Held within 127 steps either
// way, they reach about 3.97, a factor of roughly 53 up or down.
constexpr int kCellSteps = 32;
// A cell is kept when its days, over all settings, are at least this share of the days
// (and at least kCellMinDays): one in 10,000 reaches well past the cells a player meets
// often enough to judge the estimate by.
constexpr int kCellMinDays = 30;
// With the default 600'000 days this share comes to 60 days. Below 300'000 days in all,
// kCellMinDays takes over.
constexpr double kCellMinShare = 1e-4;

// Three lists that lead from a grid point to a correction. Row rowStart[i] + BIG belongs to grid
// point i, and within it the cell for REG is row.cell + REG - regFrom, holding one value per
// setting. A reader must check BIG against the number of rows and REG against regCount first.
struct CellTable {
    struct Row {
        // A regCount of 0 marks a BIG count with no kept cells. The row is still stored so that
        // rows can be indexed directly by BIG.
        uint32_t cell = 0;
        unsigned regFrom = 0, regCount = 0;
    };
    // Has one entry more than there are grid points; the rows of point i end where those of i + 1
    // begin.
    std::vector<uint32_t> rowStart;
    std::vector<Row> rows;
    std::vector<std::array<int, 6>> cells;
    int64_t minDays = 0;
};

// Turns the played days into corrections to the moments model. At each grid point it adds up the
// days of all settings per (BIG, REG) cell, picks the cells with enough days, and stores for each
// setting how far its own count is from what the model expects.
CellTable cellTable(const std::array<TableSums, 6>& sums) {
    CellTable t;
    int64_t allDays = 0;
    for (const TableSums& s : sums) allDays += s.visits;
    const int64_t minDays = std::max<int64_t>(kCellMinDays, std::llround(kCellMinShare * static_cast<double>(allDays)));
    for (int i = 0; i < cellGridSize(); ++i) {
        // The days of all settings per cell, to choose the cells that are kept.
        std::map<std::pair<int, int>, int64_t> days;
        // A cell's key holds the grid index from bit 16 up, BIG in the next byte down and REG in
        // the lowest: grid 2, BIG 10, REG 3 is 2 * 65536 + 10 * 256 + 3 = 133635. Keys of other
        // grid points are skipped.
        for (const TableSums& s : sums)
            for (const auto& [key, n] : s.cells)
                if (static_cast<int>(key >> 16) == i) days[{static_cast<int>(key >> 8 & 255), static_cast<int>(key & 255)}] += n;
        std::map<int, std::pair<int, int>> regRange;  // per BIG: first and last REG kept
        for (const auto& [cell, n] : days) {
            // Counts of 255 are left out along with the rare cells. With 254 as the highest REG, a
            // row from 0 to 254 has 255 cells, which still fits the uint8_t regCount of the
            // generated table.
            if (n < minDays || cell.first >= 255 || cell.second >= 255) continue;
            auto [it, fresh] = regRange.try_emplace(cell.first, cell.second, cell.second);
            // A row is one unbroken range of REG. If just REG 2 and 5 had enough days, 3 and 4 are
            // stored as well, and the shrinking below keeps their thin counts from weighing much.
            if (!fresh) {
                it->second.first = std::min(it->second.first, cell.second);
                it->second.second = std::max(it->second.second, cell.second);
            }
        }
        t.rowStart.push_back(static_cast<uint32_t>(t.rows.size()));
        // Rows run from BIG 0 to the highest BIG kept. A grid point with no kept cells adds none,
        // so its rowStart equals the next one.
        const int rows = regRange.empty() ? 0 : regRange.rbegin()->first + 1;
        for (int b = 0; b < rows; ++b) {
            CellTable::Row row;
            // Taken before this row's cells are added, so it is the index of the first of them.
            row.cell = static_cast<uint32_t>(t.cells.size());
            const auto it = regRange.find(b);
            if (it != regRange.end()) {
                row.regFrom = static_cast<unsigned>(it->second.first);
                row.regCount = static_cast<unsigned>(it->second.second - it->second.first + 1);
            }
            for (unsigned r = row.regFrom; r < row.regFrom + row.regCount; ++r) {
                std::array<int, 6> q{};
                for (int s = 0; s < 6; ++s) {
                    const TableSums::Point& p = sums[s].points[i];
                    const auto found = sums[s].cells.find(cellKey(static_cast<size_t>(i), b, r));
                    const double seen = found == sums[s].cells.end() ? 0 : static_cast<double>(found->second);
                    // The days the model expects in this cell: the setting's days at the grid
                    // point times the probability its moments give to this BIG and REG.
                    const double expected =
                        static_cast<double>(p.n) * std::exp(SettingEstimator::momentsLogLikelihood(momentsOf(p), b, r));
                    // Adding 20 to both counts pulls small samples towards no correction and keeps
                    // the logarithm finite when no day was seen. 100 seen against 60 expected is
                    // log(120 / 80) = 0.405, or 13 steps; 0 seen against 1 expected is just -2
                    // steps.
                    const double l = std::log((seen + kCellShrink) / (expected + kCellShrink));
                    // The limits keep the value within the int8_t that the generated table stores.
                    q[s] = static_cast<int>(std::clamp<long>(std::lround(l * kCellSteps), -127, 127));
                }
                t.cells.push_back(q);
            }
            t.rows.push_back(row);
        }
    }
    // The closing entry: it gives the last grid point an end for its rows like the others.
    t.rowStart.push_back(static_cast<uint32_t>(t.rows.size()));
    t.minDays = minDays;
    return t;
}

// The text form is a C++ source fragment meant to be redirected into a file, so nothing but source
// may go to stdout. The JSON form gives payout rates and moments but leaves the cells out.
int printTable(const SettingOptions& o) {
    const uint64_t seed = o.seed.value_or(kDefaultTableSeed);
    const auto sums = tableRun(o.visits, seed, o.threads);
    if (!sums) return 1;
    const std::vector<int> grid = tableGrid();
    if (o.json) {
        std::printf("{\"visits\": %lld, \"seed\": %llu, \"grid\": [", static_cast<long long>(o.visits),
                    static_cast<unsigned long long>(seed));
        for (size_t i = 0; i < grid.size(); ++i) std::printf("%s%d", i ? ", " : "", grid[i]);
        std::printf("], \"settings\": [");
        for (int s = 0; s < 6; ++s) {
            const TableSums& t = (*sums)[s];
            std::printf("%s{\"setting\": %d, \"payout_rate\": %.9g, \"moments\": [", s ? ", " : "", s + 1,
                        static_cast<double>(t.paid) / static_cast<double>(t.bet));
            for (size_t i = 0; i < grid.size(); ++i) {
                const machine::BonusMoments m = momentsOf(t.points[i]);
                std::printf("%s[%.9g, %.9g, %.9g, %.9g, %.9g]", i ? ", " : "", m.meanBig, m.meanReg, m.varBig,
                            m.varReg, m.covBigReg);
            }
            std::printf("]}");
        }
        std::printf("]}\n");
        return 0;
    }
    // Records how to make the same table again. The thread count belongs there: when workers draw
    // from random streams of their own, as runForked arranges, another number of workers plays
    // other days from the same seed.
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
    // The separator depends on the index: none before the first value, a comma and a new line
    // before each twelfth, a comma and a space otherwise. The other generated lists do the same
    // with their own widths.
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
    std::printf("};\n\n");

    const CellTable cells = cellTable(*sums);
    std::printf("// The cells: at each of the first kCellPoints grid points, per BIG a row of REG values, each\n"
                "// cell holding per setting log((days + %g) / (model's days + %g)) in steps of 1/%d, the days\n"
                "// the model's moments expect shrunk towards it where the cell saw few days. Cells that fewer\n"
                "// than %lld days of all settings reached are left to the model.\n",
                kCellShrink, kCellShrink, kCellSteps, static_cast<long long>(cells.minDays));
    std::printf("inline constexpr int kCellPoints = %d;\ninline constexpr double kCorrectionStep = 1.0 / %d;\n",
                cellGridSize(), kCellSteps);
    // Must match the order in which the rows are printed below: cell, regFrom, regCount.
    std::printf("struct Row {\n    uint32_t cell;  // first cell of the row in kCells\n    uint8_t regFrom, regCount;\n};\n");
    std::printf("inline constexpr uint32_t kRowStart[kCellPoints + 1] = {");
    for (size_t i = 0; i < cells.rowStart.size(); ++i)
        std::printf("%s%u", i == 0 ? "\n    " : i % 12 == 0 ? ",\n    " : ", ", cells.rowStart[i]);
    std::printf("\n};\ninline constexpr Row kRows[] = {");
    for (size_t i = 0; i < cells.rows.size(); ++i)
        std::printf("%s{%u, %u, %u}", i == 0 ? "\n    " : i % 6 == 0 ? ",\n    " : ", ", cells.rows[i].cell,
                    cells.rows[i].regFrom, cells.rows[i].regCount);
    std::printf("\n};\ninline constexpr int8_t kCells[][6] = {");
    for (size_t i = 0; i < cells.cells.size(); ++i) {
        const auto& c = cells.cells[i];
        std::printf("%s{%d,%d,%d,%d,%d,%d}", i == 0 ? "\n    " : i % 8 == 0 ? ",\n    " : ",", c[0], c[1], c[2], c[3],
                    c[4], c[5]);
    }
    std::printf("\n};\n\n}  // namespace settingtable\n");
    // Goes to stderr to keep the generated source clear of it. Six bytes per cell, 8 per row with
    // its padding, 4 per row start; a grid point takes 4 bytes plus 6 * 5 doubles, and the payout
    // rates add 48.
    std::fprintf(stderr, "palmora-sim: %zu cells in %zu rows: %zu bytes of table data\n", cells.cells.size(),
                 cells.rows.size(),
                 cells.cells.size() * 6 + cells.rows.size() * 8 + cells.rowStart.size() * 4 +
                     grid.size() * (4 + 6 * 5 * 8) + 6 * 8);
    return 0;
}

// One way of estimating that is scored: name is for tables and plot titles, key for the JSON
// output.
struct Variant {
    const char* name;
    const char* key;
    SettingEstimator::Model model;
};

// Scores two models on the same played visits, so the gap between their rows shows what the bonus
// counts add to the bells.
int printCalibration(const SettingOptions& o) {
    const uint64_t seed = o.seed.value_or(kDefaultCalibrationSeed);
    const auto visits = calibrationRun(o.visits, seed, o.threads, o.observeNormal);
    if (!visits) return 1;
    // A copy of the chosen model with the bonuses switched off, so a --likelihood that changes the
    // bells applies to both variants.
    SettingEstimator::Model bellsOnly = o.model;
    bellsOnly.bonus = SettingEstimator::Bonus::Ignored;
    const Variant variants[] = {{"bells+bonus", "full", o.model}, {"bells only", "bells_only", bellsOnly}};

    // Indexed by variant first and checkpoint second, scores[v][k]; the plot takes it in that
    // shape too.
    std::vector<std::vector<CalibrationScore>> scores;
    for (const Variant& v : variants) {
        scores.emplace_back();
        for (size_t k = 0; k < kCheckpoints.size(); ++k) scores.back().push_back(scoreCalibration(*visits, k, v.model));
    }

    // What each checkpoint is called in the tables and on the plot.
    std::vector<std::string> names;
    // The last checkpoint is the day's end, which is counted in total games even under --observe
    // normal-games. kNormalCheckpoints is therefore read for the earlier ones alone, and the JSON
    // output follows the same rule.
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
            std::printf("%s{\"%s\": %d", k ? ", " : "", o.observeNormal && k + 1 < kCheckpoints.size() ? "normal_games" : "games",
                        o.observeNormal && k + 1 < kCheckpoints.size() ? kNormalCheckpoints[k] : kCheckpoints[k]);
            for (size_t v = 0; v < std::size(variants); ++v) {
                const CalibrationScore& c = scores[v][k];
                const double n = static_cast<double>(c.visits);
                std::printf(", \"%s\": {\"accuracy\": %.6g, \"mean_p_true\": %.6g, \"log_score\": %.6g, \"groups\": [",
                            variants[v].key, static_cast<double>(c.top1) / n, c.sumPTrue / n, c.sumLog / n);
                bool first = true;
                for (const CalibrationScore::Group& g : c.groups) {
                    // Empty groups are left out of the JSON, so the comma depends on whether a
                    // group has been printed and not on its index.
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
        for (size_t k = 0; k < kCheckpoints.size(); ++k)
            for (size_t v = 0; v < std::size(variants); ++v) {
                const CalibrationScore& c = scores[v][k];
                const double n = static_cast<double>(c.visits);
                std::printf("| %s | %s | %.1f%% | %.3f | %.3f |\n", names[k].c_str(), variants[v].name,
                            100.0 * static_cast<double>(c.top1) / n, c.sumPTrue / n, c.sumLog / n);
            }
        // The yardstick for the table above: six equally likely settings give 1/6 = 16.7% and a
        // log score of log(1/6) = -1.792. An estimate that learns from its evidence has to score
        // above that.
        std::printf("\nprior (no evidence): top-1 16.7%%, mean p(true) 0.167, log score %.3f\n", std::log(1.0 / 6));
        std::printf("\nCalibration: every (visit, setting) pair grouped by the probability the estimate gave that\n"
                    "setting; observed is how often it was the true one, error its standard error.\n");
        for (size_t v = 0; v < std::size(variants); ++v) {
            std::printf("\n%s\n\n| group |", variants[v].name);
            for (const std::string& name : names) std::printf(" %s: n, predicted, observed ± error |", name.c_str());
            std::printf("\n|---|");
            for (size_t k = 0; k < kCheckpoints.size(); ++k) std::printf("---|");
            std::printf("\n");
            // All ten groups get a row here, and an empty one shows a dash so that the columns
            // stay in line.
            for (size_t b = 0; b < 10; ++b) {
                std::printf("| %.1f-%.1f |", b / 10.0, (b + 1) / 10.0);
                for (size_t k = 0; k < kCheckpoints.size(); ++k) {
                    const CalibrationScore::Group& g = scores[v][k].groups[b];
                    if (g.n == 0) std::printf(" - |");
                    else
                        std::printf(" %lld, %.3f, %.3f ± %.3f |", static_cast<long long>(g.n), g.predicted(),
                                    g.observed(), g.error());
                }
                std::printf("\n");
            }
        }
    }
    // Drawn after the report, so a plot that cannot be written still leaves the figures printed,
    // with exit code 1.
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


// The cells a player meets, held against days the table never saw.
constexpr int64_t kCheckCellDays = 1000;
constexpr double kCheckPoints = 0.03;  // or 4 standard errors of the cell's frequency

// 高設定期待度 from BIG and REG alone, with an even prior.
double bonusOnlyHigh(int64_t normal, int big, int reg, SettingEstimator::Bonus bonus) {
    std::array<double, 6> l{};
    // Log-likelihoods are stored by index 0 to 5 for settings 1 to 6. With an even prior these are
    // all that is needed to compare the settings.
    for (int s = 1; s <= 6; ++s) l[s - 1] = SettingEstimator::bonusLogLikelihood(s, normal, big, reg, bonus);
    // Taking the largest off before exp keeps the weights from all vanishing: logs of -1000 and
    // -1001 would both become 0, but as differences they give 1 and 0.368. The shared factor
    // cancels in high / all.
    const double best = *std::max_element(l.begin(), l.end());
    double all = 0, high = 0;
    for (int s = 0; s < 6; ++s) {
        const double w = std::exp(l[s] - best);
        all += w;
        // Index 3 and up are settings 4 to 6, the high ones.
        high += s >= 3 ? w : 0;
    }
    return high / all;
}

// The tally for one look. cells and the outside counts cover cells with at least kCheckCellDays
// days, while high takes in the smaller cells too. outside is for the fitted bonus model,
// outsideMoments for the moments model, and outsideMean for the averaged estimate with the days'
// own bells.
struct CellVerdict {
    int cells = 0, outside = 0, outsideMoments = 0, outsideMean = 0;
    double worst = 0, worstMoments = 0;  // largest |estimate - frequency| / tolerance
    int64_t high = 0;                    // days of a high setting over all the look's cells
};

// The cells of one look held against their days' high share.
CellVerdict verdict(const CheckSums::Look& look, size_t k) {
    // The look after the last entry of kCheckNormal is the one at the day's end, where the normal
    // games differ from cell to cell.
    const bool end = k == kCheckNormal.size();
    CellVerdict v;
    for (const auto& [cell, c] : look.cells) {
        int64_t days = 0, high = 0;
        for (int s = 0; s < 6; ++s) days += c.days[s], high += s >= 3 ? c.days[s] : 0;
        // Added before small cells are skipped, because the printed high share is divided by all
        // the days of the look.
        v.high += high;
        if (days < kCheckCellDays) continue;
        // At the day's end the normal games follow from the bonuses, with 70 games taken off per
        // BIG and 30 per REG: BIG 57 and REG 15 leave 10400 - 3990 - 450 = 5960.
        const int64_t normal = end ? 10400 - 70 * cell.first - 30 * cell.second : kCheckNormal[k];
        const double f = static_cast<double>(high) / static_cast<double>(days);
        // The allowance widens for cells with few days. At a share of 0.5, 1000 days allow 4 *
        // 0.0158 = 0.063, while 10'000 days would give 0.02 and the floor of 0.03 applies.
        const double allowed = std::max(kCheckPoints, 4 * std::sqrt(f * (1 - f) / static_cast<double>(days)));
        // Errors are divided by the allowance, so above 1 means outside and cells of different
        // sizes can share one worst value.
        const double a = std::fabs(bonusOnlyHigh(normal, cell.first, cell.second, SettingEstimator::Bonus::Fitted) - f) / allowed;
        const double m = std::fabs(bonusOnlyHigh(normal, cell.first, cell.second, SettingEstimator::Bonus::Moments) - f) / allowed;
        // Averages the estimates of the cell's days, which include their bells; the two before it
        // see BIG and REG alone.
        const double mean = std::fabs(c.sumHigh / static_cast<double>(days) - f) / allowed;
        ++v.cells;
        v.outside += a > 1;
        v.outsideMoments += m > 1;
        v.outsideMean += mean > 1;
        v.worst = std::max(v.worst, a);
        v.worstMoments = std::max(v.worstMoments, m);
    }
    return v;
}

// Prints three views of the same played days: all cells look by look, four chosen pieces of
// evidence, and looks split by what came just before. The JSON form stops after the first.
int printCheck(const SettingOptions& o) {
    const uint64_t seed = o.seed.value_or(kDefaultCheckSeed);
    const auto sums = checkRun(o.visits, seed, o.threads);
    if (!sums) return 1;
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    if (o.json) {
        std::printf("{\"days_per_setting\": %lld, \"seed\": %llu, \"looks\": [", static_cast<long long>(o.visits),
                    static_cast<unsigned long long>(seed));
        for (size_t k = 0; k < sums->looks.size(); ++k) {
            const CheckSums::Look& look = sums->looks[k];
            const CellVerdict v = verdict(look, k);
            // At least 1, so a look without days prints zeros instead of dividing by zero.
            const double n = static_cast<double>(std::max<int64_t>(1, look.days));
            // A normal_games of 0 marks the look at the day's end, which has no fixed number of
            // normal games.
            std::printf("%s{\"normal_games\": %d, \"days\": %lld, \"high_share\": %.6g, \"mean_high\": %.6g, "
                        "\"mean_high_moments\": %.6g, \"cells\": %d, \"outside\": %d, \"outside_moments\": %d}",
                        k ? ", " : "", k < kCheckNormal.size() ? kCheckNormal[k] : 0, static_cast<long long>(look.days),
                        static_cast<double>(v.high) / n, look.sumHigh / n, look.sumHighMoments / n, v.cells, v.outside,
                        v.outsideMoments);
        }
        std::printf("]}\n");
        return 0;
    }
    std::printf("palmora-sim --check-estimate: %lld days per setting, seed %llu (the table's are seed %d), %d workers\n\n",
                static_cast<long long>(o.visits), static_cast<unsigned long long>(seed),
                static_cast<int>(kDefaultTableSeed), o.threads);
    std::printf("Cells: every (BIG, REG) seen after a number of normal games with at least %lld days; the estimate\n"
                "from BIG and REG alone (bells left out, as the cell's days differ in them) against the\n"
                "share of high settings among the cell's days, allowed %.0f points or 4 standard errors of\n"
                "that share, whichever is more. Mean is the estimate with each day's own bells, averaged\n"
                "over the cell's days, held to the same allowance.\n\n",
                static_cast<long long>(kCheckCellDays), kCheckPoints * 100);
    std::printf("| normal games | days | high share of the days | mean 高設定期待度 | moments model alone | mean P(1) | "
                "mean P(6) | cells | outside | outside (mean) | outside, moments model | worst / allowed | "
                "worst, moments model |\n|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    int allCells = 0, allOutside = 0, allOutsideMoments = 0;
    for (size_t k = 0; k < sums->looks.size(); ++k) {
        const CheckSums::Look& look = sums->looks[k];
        const bool end = k == kCheckNormal.size();
        const CellVerdict v = verdict(look, k);
        const int64_t lookHigh = v.high;
        // Cells are added over all looks, so the same BIG and REG counts at two looks count as two
        // cells.
        allCells += v.cells;
        allOutside += v.outside;
        allOutsideMoments += v.outsideMoments;
        const double n = static_cast<double>(std::max<int64_t>(1, look.days));
        std::printf("| %s | %lld | %.2f%% | %.2f%% | %.2f%% | %.2f%% | %.2f%% | %d | %d | %d | %d | %.2f | %.2f |\n",
                    end ? "day's end (10400 games)" : std::to_string(kCheckNormal[k]).c_str(),
                    static_cast<long long>(look.days), 100 * static_cast<double>(lookHigh) / n,
                    100 * look.sumHigh / n, 100 * look.sumHighMoments / n,
                    100 * look.sumP1 / n, 100 * look.sumP6 / n, v.cells, v.outside, v.outsideMean, v.outsideMoments,
                    v.worst, v.worstMoments);
    }
    std::printf("\nAll looks: %d cells, %d outside (%.1f%%); the moments model alone: %d outside (%.1f%%).\n",
                allCells, allOutside, 100.0 * allOutside / std::max(1, allCells), allOutsideMoments,
                100.0 * allOutsideMoments / std::max(1, allCells));

    // Single cells with a day's bells: the cell's days weighted by the bell binomial.
    const SettingEvidence named[] = {
        {1170, 1000, 8, 2, 1}, {2760, 2000, 18, 10, 2}, {10400, 5960, 70, 57, 15}, {3000, 2000, 20, 10, 10}};
    std::printf("\n| evidence | 高設定期待度 | moments model alone | from the days | days in the cell |\n|---|---|---|---|---|\n");
    // Evidence is matched to a look by its normal games: 1000, 2000 and so on if kCheckNormal has
    // them, or the day's end for a total of 10400. If no look fits, or its cell has no days, no
    // row is printed.
    for (const SettingEvidence& e : named) {
        const CheckSums::Look* look = nullptr;
        for (size_t k = 0; k < kCheckNormal.size(); ++k)
            if (kCheckNormal[k] == e.normalGames) look = &sums->looks[k];
        if (!look && e.games == 10400) look = &sums->looks.back();
        // Without a look the iterator is just default-constructed. It must not be compared then,
        // which is why the next line tests look first.
        const auto it = look ? look->cells.find({static_cast<int>(e.big), static_cast<int>(e.reg)}) : decltype(look->cells.end()){};
        if (!look || it == look->cells.end()) continue;
        double w[6], sum = 0, high = 0;
        int64_t days = 0;
        for (int s = 0; s < 6; ++s) {
            // The cell's days were gathered whatever their bells, so each setting's days are
            // weighted by how likely it makes this bell count. Dividing by the likelihood of
            // setting 1 keeps exp in range and cancels out of high / sum.
            w[s] = static_cast<double>(it->second.days[s]) *
                   std::exp(SettingEstimator::bellLogLikelihood(s + 1, e.games, e.bells) -
                            SettingEstimator::bellLogLikelihood(1, e.games, e.bells));
            sum += w[s];
            high += s >= 3 ? w[s] : 0;
            days += it->second.days[s];
        }
        const double h = sum > 0 ? high / sum : 0;
        double var = 0;  // each setting's days as a Poisson count
        for (int s = 0; s < 6; ++s) {
            // The weight of a single day of this setting; 0 when the setting has no days in the
            // cell.
            const double wd = it->second.days[s] > 0 ? w[s] / static_cast<double>(it->second.days[s]) : 0;
            // One more day of this setting moves h by wd * ((s >= 3) - h) / sum. A Poisson count
            // has itself as its variance, so the squares are added once per day; the division by
            // sum follows where the result is printed.
            var += static_cast<double>(it->second.days[s]) * wd * wd * std::pow((s >= 3) - h, 2);
        }
        std::printf("| `%lld,%lld,%lld,%lld,%lld` | %.1f%% | %.1f%% | %.1f%% ± %.1f | %lld |\n",
                    static_cast<long long>(e.games), static_cast<long long>(e.normalGames),
                    static_cast<long long>(e.bells), static_cast<long long>(e.big), static_cast<long long>(e.reg),
                    100 * SettingEstimator::estimate(e, all).highSetting,
                    100 * SettingEstimator::estimate(e, all, {.bonus = SettingEstimator::Bonus::Moments}).highSetting,
                    100 * h, 100 * std::sqrt(var) / sum, static_cast<long long>(days));
    }

    std::printf("\nLooked at the first normal game from a game total on, split by whether the game before was\n"
                "a bonus game (the estimate does not use the games since the last bonus):\n\n"
                "| games | look | days | mean 高設定期待度 | high share of the days |\n|---|---|---|---|---|\n");
    for (size_t k = 0; k < kCheckTotals.size(); ++k)
        for (int after = 0; after < 2; ++after) {
            // Index 0 holds looks whose game before was a normal one, index 1 those right after a
            // bonus.
            const CheckSums::Split& sp = sums->totals[k][after];
            const double n = static_cast<double>(std::max<int64_t>(1, sp.days));
            // The high share f, printed with its standard error sqrt(f(1 - f) / n). With no days
            // both come out as 0.
            const double f = static_cast<double>(sp.high) / n;
            std::printf("| %d | %s | %lld | %.2f%% | %.2f%% ± %.2f |\n", kCheckTotals[k],
                        after ? "right after a bonus" : "after a normal game", static_cast<long long>(sp.days),
                        100 * sp.sumHigh / n, 100 * f, 100 * std::sqrt(f * (1 - f) / n));
        }
    return 0;
}

}  // namespace

// If the predictions are right, the hits in a group have the variance sumPQ, the sum of p(1 - p).
// A hundred pairs at 0.5 give sqrt(25) / 100 = 0.05. An empty group gives 0.
double CalibrationScore::Group::error() const {
    return n ? std::sqrt(sumPQ) / static_cast<double>(n) : 0;
}

// Scores one model at checkpoint k, which must be a valid index into each visit's seen. Every
// visit adds one result to the totals and six (setting, probability) pairs to the groups. The sums
// are left undivided, for the caller to divide by visits.
CalibrationScore scoreCalibration(const std::vector<CalibrationVisit>& visits, size_t k,
                                  const SettingEstimator::Model& model) {
    CalibrationScore c;
    // Group b covers the probabilities from b / 10 to (b + 1) / 10.
    for (size_t b = 0; b < c.groups.size(); ++b) {
        c.groups[b].lo = static_cast<double>(b) / 10;
        c.groups[b].hi = static_cast<double>(b + 1) / 10;
    }
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    for (const CalibrationVisit& v : visits) {
        const SettingEstimate est = SettingEstimator::estimate(v.seen[k], all, model);
        // max_element returns the first of equal values, so a tie goes to the lower setting.
        const auto best = std::max_element(est.probability.begin(), est.probability.end()) - est.probability.begin();
        ++c.visits;
        c.top1 += best + 1 == v.setting;
        const double pTrue = est.probability[v.setting - 1];
        c.sumPTrue += pTrue;
        // The floor keeps one visit whose true setting got probability 0 from making the whole sum
        // infinite; it costs about -690.8 instead.
        c.sumLog += std::log(std::max(pTrue, 1e-300));
        for (int s = 0; s < 6; ++s) {
            const double p = est.probability[s];
            // A probability of 0.37 falls in group 3. Exactly 1 would give index 10, so it is put
            // in the last group with 0.9 and above.
            CalibrationScore::Group& g = c.groups[std::min<size_t>(9, static_cast<size_t>(p * 10))];
            ++g.n;
            // Of a visit's six pairs just the one for its true setting is a hit, while all six
            // count in n and sumP.
            g.hits += s + 1 == v.setting;
            g.sumP += p;
            g.sumPQ += p * (1 - p);
        }
    }
    return c;
}

// Looks through all the arguments, since the command need not come first. Each is cut at '=', so
// "--estimate=1170,1000,8,2,1" is recognised too; without '=' the whole argument is compared.
bool isSettingCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        const std::string flag = a.substr(0, a.find('='));
        if (flag == "--estimate" || flag == "--likelihood-table" || flag == "--calibrate" || flag == "--check-estimate")
            return true;
    }
    return false;
}

int runSettingCommand(const std::vector<std::string>& args) {
    // The played visits read the mission catalogue as the game does: beside the program.
    if (const char* r = std::getenv("PALMORA_RESOURCES"); r && *r) {
        // A non-empty PALMORA_RESOURCES wins over the folder beside the program and is passed on
        // without a check that it exists.
        engine::FileUtils::getInstance()->setResourceRoot(r);
    } else {
        std::error_code ec;
        // Resolves the running program's own path, so the working directory does not matter. If
        // the link cannot be read, ec is set and the relative "resources" left over is not used;
        // the root then stays as it was.
        const auto beside = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "resources";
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
        case Command::Check: return printCheck(*o);
        // Reached when the arguments parse but name no command. Nothing is printed, and the code
        // is that of a usage error.
        case Command::None: break;
    }
    return 2;
}

}  // namespace sim

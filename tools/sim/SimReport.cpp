/*
 * Turns the finished figures of a run into text, either a table with one column per setting or a
 * single JSON object. Both forms draw on summarize for the balances and on gamesPerSecond or the
 * raw counts for the rest. The table is first collected as rows of ready strings and only then
 * measured and padded, because the column widths depend on the longest cell. The functions return
 * strings and leave printing to the caller.
 */
#include "SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "machine/Mode.h"
#include "machine/Role.h"

namespace sim {

namespace {

// fmt must hold exactly one conversion for a double, with a literal percent sign written as %%.
// Output beyond 63 characters is cut, not written past the buffer.
std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// 12,345,678
std::string grouped(int64_t v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: for 12345678 that is at i = 2 with six left and at i = 5 with three. The sign is
        // taken off first so that it isn't counted as a digit.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// "1/312.4", or "-" when the event never happened.
std::string oneIn(int64_t base, int64_t count) {
    if (count <= 0) return "-";
    return "1/" + format("%.1f", static_cast<double>(base) / static_cast<double>(count));
}

// A part of 291 in a whole of 300 gives "97.00%". An empty whole gives "-" instead of a division
// by zero.
std::string percent(int64_t part, int64_t whole, const char* fmt = "%.2f%%") {
    if (whole <= 0) return "-";
    return format(fmt, 100.0 * static_cast<double>(part) / static_cast<double>(whole));
}

// Columns on a terminal: CJK and full-width letters take two.
size_t displayWidth(const std::string& s) {
    // size() counts UTF-8 bytes, not columns: 機械割 has 9 bytes but takes 6 columns. Padding by
    // size() would shift every row with such a label.
    size_t width = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        int len = 1;
        // The lead byte gives the length of the character and its top bits; each following byte
        // adds six more. 機 is E6 A9 9F, which yields 0x6A5F and falls in a two-column range.
        if (c >= 0xF0) cp = c & 0x07, len = 4;
        else if (c >= 0xE0) cp = c & 0x0F, len = 3;
        else if (c >= 0xC0) cp = c & 0x1F, len = 2;
        // The size check keeps a character cut off at the end of the string from being read past
        // it.
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        width += (cp >= 0x1100 && (cp <= 0x115F || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
                                   (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                                   (cp >= 0xFFE0 && cp <= 0xFFE6)))
                     ? 2
                     : 1;
        i += static_cast<size_t>(len);
    }
    return width;
}

// Text already wider than the column comes back unchanged. The comparison comes first because
// width - w is unsigned and would wrap around.
std::string padRight(const std::string& s, size_t width) {
    const size_t w = displayWidth(s);
    return s + std::string(w < width ? width - w : 0, ' ');
}
std::string padLeft(const std::string& s, size_t width) {
    const size_t w = displayWidth(s);
    return std::string(w < width ? width - w : 0, ' ') + s;
}

// JSON has no infinity or NaN, so these become null. Seventeen significant digits are enough to
// read the same double back.
std::string jsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

}  // namespace

// Takes its own copy because it sorts, so the caller's balances keep their order. An empty list
// gives the default summary.
MedalSummary summarize(std::vector<int64_t> medals) {
    MedalSummary m;
    if (medals.empty()) return m;
    std::sort(medals.begin(), medals.end());
    const auto n = static_cast<double>(medals.size());
    // The int64_t start value sets the type of the running sum; a plain 0 would add up in int.
    m.mean = static_cast<double>(std::accumulate(medals.begin(), medals.end(), int64_t{0})) / n;
    // Nearest rank: the smallest balance with at least the share p of the list at or below it. For
    // ten balances, 0.05 gives rank 1, 0.50 rank 5 and 0.95 rank 10. The result is always a
    // balance that occurred, never a value between two.
    auto rank = [&](double p) {
        const auto k = static_cast<size_t>(std::ceil(p * n));
        return medals[std::min(medals.size() - 1, k == 0 ? 0 : k - 1)];
    };
    m.p5 = rank(0.05);
    m.p50 = rank(0.50);
    m.p95 = rank(0.95);
    return m;
}

double gamesPerSecond(const std::vector<SettingStats>& stats, const RunInfo& run) {
    int64_t games = 0;
    for (const SettingStats& s : stats) games += s.games;
    // A run with no measured time reports 0, which also keeps infinity out of the cast to an
    // integer in throughputLine.
    return run.seconds > 0 ? static_cast<double>(games) / run.seconds : 0;
}

std::string throughputLine(const std::vector<SettingStats>& stats, const RunInfo& run) {
    int64_t games = 0;
    for (const SettingStats& s : stats) games += s.games;
    return "throughput: " + grouped(static_cast<int64_t>(gamesPerSecond(stats, run))) + " games/s (" +
           grouped(games) + " games in " + format("%.2f", run.seconds) + " s, " + std::to_string(run.threads) +
           (run.threads == 1 ? " worker)\n" : " workers)\n");
}

std::string textReport(const std::vector<SettingStats>& stats, const RunInfo& run) {
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    // Calls cell once per setting right away and stores the text, so each row has as many cells as
    // there are settings, in the order of stats.
    auto row = [&](std::string label, auto cell) {
        std::vector<std::string> cells;
        for (const SettingStats& s : stats) cells.push_back(cell(s));
        rows.emplace_back(std::move(label), std::move(cells));
    };
    // The empty cells keep the row the same shape as the others; once trailing blanks are stripped
    // it prints as an empty line.
    auto gap = [&] { rows.emplace_back("", std::vector<std::string>(stats.size())); };

    row("", [](const SettingStats& s) { return "setting " + std::to_string(s.setting); });
    gap();
    row(run.noClosing ? "visits (continuous)" : "days", [](const SettingStats& s) { return grouped(s.visits); });
    row("games", [](const SettingStats& s) { return grouped(s.games); });
    row("normal games", [](const SettingStats& s) { return grouped(s.normalGames); });
    row("BIG", [](const SettingStats& s) { return grouped(s.big); });
    // Each bonus is given on two bases: normal games leave out those played inside a bonus, the
    // other base counts every game and so gives longer odds.
    row("  per normal game", [](const SettingStats& s) { return oneIn(s.normalGames, s.big); });
    row("  per game", [](const SettingStats& s) { return oneIn(s.games, s.big); });
    row("REG", [](const SettingStats& s) { return grouped(s.reg); });
    row("  per normal game", [](const SettingStats& s) { return oneIn(s.normalGames, s.reg); });
    row("  per game", [](const SettingStats& s) { return oneIn(s.games, s.reg); });
    row("BIG+REG per normal game", [](const SettingStats& s) { return oneIn(s.normalGames, s.big + s.reg); });
    row("BIG+REG per game", [](const SettingStats& s) { return oneIn(s.games, s.big + s.reg); });
    row("payout rate (機械割)", [](const SettingStats& s) { return percent(s.paid, s.bet); });
    gap();
    // The role's number is also its index in s.roles. r is captured by value, and the odds are
    // over all games, bonus games included.
    for (int r = 0; r < machine::kDrawnRoles; ++r) {
        const auto role = static_cast<machine::Role>(r);
        row(std::string(machine::roleName(role)) + " per game",
            [r](const SettingStats& s) { return oneIn(s.games, s.roles[r]); });
    }
    gap();
    // Shares are of normal games, not of all games.
    for (int m = 0; m < machine::kModeCount; ++m)
        row("mode " + std::to_string(m) + " " + std::string(machine::modeName(m)),
            [m](const SettingStats& s) { return percent(s.modeGames[m], s.normalGames); });
    gap();
    row("bonus games per bonus", [](const SettingStats& s) {
        // Games that were not normal are bonus games: 1000 games with 900 normal ones and 4
        // bonuses give 25.00.
        const int64_t bonuses = s.big + s.reg;
        return bonuses > 0 ? format("%.2f", static_cast<double>(s.games - s.normalGames) / bonuses) : std::string("-");
    });
    const char* end = run.noClosing ? "balance at the end" : "balance at closing";
    // Each of these four rows calls summarize again and so sorts a fresh copy of the balances. The
    // plus in the formats shows the sign on gains as well.
    row(std::string(end) + ": mean", [](const SettingStats& s) { return format("%+.1f", summarize(s.medalEnd).mean); });
    row("  5th percentile", [](const SettingStats& s) { return format("%+.0f", double(summarize(s.medalEnd).p5)); });
    row("  median", [](const SettingStats& s) { return format("%+.0f", double(summarize(s.medalEnd).p50)); });
    row("  95th percentile", [](const SettingStats& s) { return format("%+.0f", double(summarize(s.medalEnd).p95)); });

    // One width serves all the setting columns, at least 10 and otherwise that of the widest cell,
    // so every cell must exist before the first line is laid out.
    size_t labelWidth = 0, cellWidth = 10;
    for (const auto& [label, cells] : rows) {
        labelWidth = std::max(labelWidth, displayWidth(label));
        for (const auto& c : cells) cellWidth = std::max(cellWidth, displayWidth(c));
    }

    std::string out;
    out += "palmora-sim: ";
    out += run.noClosing ? grouped(run.perSetting) + " games per setting in one visit (no closing)"
                         : grouped(run.perSetting) + " days per setting, closing after game 10400";
    out += ", seed " + std::to_string(run.seed) + ", " + std::to_string(run.threads) +
           (run.threads == 1 ? " worker\n\n" : " workers\n\n");
    for (const auto& [label, cells] : rows) {
        std::string line = padRight(label, labelWidth);
        for (const auto& c : cells) line += "  " + padLeft(c, cellWidth);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line + "\n";
    }
    out += "\n";
    return out;
}

// Writes raw counts where the table shows odds, so a reader can form its own ratios.
std::string jsonReport(const std::vector<SettingStats>& stats, const RunInfo& run) {
    std::string out = "{\"settings\": [";
    for (size_t i = 0; i < stats.size(); ++i) {
        const SettingStats& s = stats[i];
        const MedalSummary m = summarize(s.medalEnd);
        out += i ? ", " : "";
        out += "{\"setting\": " + std::to_string(s.setting) + ", \"visits\": " + std::to_string(s.visits) +
               ", \"games\": " + std::to_string(s.games) + ", \"normal_games\": " + std::to_string(s.normalGames) +
               ", \"big\": " + std::to_string(s.big) + ", \"reg\": " + std::to_string(s.reg) +
               ", \"paid\": " + std::to_string(s.paid) + ", \"bet\": " + std::to_string(s.bet) +
               ", \"payout_rate\": " +
               jsonNumber(s.bet > 0 ? static_cast<double>(s.paid) / static_cast<double>(s.bet) : 0.0) +
               ", \"roles\": {";
        for (int r = 0; r < machine::kDrawnRoles; ++r) {
            out += r ? ", " : "";
            // Names go between the quotes as they are, so they must not need JSON escaping.
            out += "\"" + std::string(machine::roleName(static_cast<machine::Role>(r))) + "\": " + std::to_string(s.roles[r]);
        }
        out += "}, \"mode_games\": [";
        // Modes have no names here: the position in the array is the mode number.
        for (int k = 0; k < machine::kModeCount; ++k) out += (k ? ", " : "") + std::to_string(s.modeGames[k]);
        out += "], \"medal_end\": {\"mean\": " + jsonNumber(m.mean) + ", \"p5\": " + std::to_string(m.p5) +
               ", \"p50\": " + std::to_string(m.p50) + ", \"p95\": " + std::to_string(m.p95) + "}}";
    }
    out += "], \"closing\": ";
    out += run.noClosing ? "false" : "true";
    out += ", \"seed\": " + std::to_string(run.seed) + ", \"threads\": " + std::to_string(run.threads) +
           ", \"games_per_second\": " + jsonNumber(gamesPerSecond(stats, run)) + "}\n";
    return out;
}

}  // namespace sim

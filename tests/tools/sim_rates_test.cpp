// The simulator plays the game's own code: the role rates of a long fixed-seed run follow the
// role list's entry counts, and a seed with a thread count fixes the whole output.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <sstream>

#include "machine/MachineData.h"
#include "machine/Mode.h"
#include "machine/Role.h"
#include "sim_run.h"

namespace {

using machine::Role;

// Raises no failure itself: a parse error stays in the returned document, where HasParseError
// shows it.
rapidjson::Document parse(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    return d;
}

TEST(SimRates, RoleRatesMatchTheEntryCountsOfEverySetting) {
    const simtest::Run run = simtest::runSim(
        {"--setting", "all", "--no-closing", "--games", "3000000", "--seed", "20240", "--threads", "4", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const rapidjson::Document d = parse(run.out);
    ASSERT_FALSE(d.HasParseError()) << run.out;
    const auto& settings = d["settings"];
    ASSERT_EQ(settings.Size(), 6u);
    for (const auto& s : settings.GetArray()) {
        const int setting = s["setting"].GetInt();
        // The --games value is a floor that a run may pass, so the expected counts below are
        // worked out from the games actually reported, not from 3000000.
        const double games = s["games"].GetDouble();
        ASSERT_GE(games, 3000000);
        int64_t roleSum = 0;
        for (int r = 0; r < machine::kDrawnRoles; ++r) {
            const auto role = static_cast<Role>(r);
            const std::string name(machine::roleName(role));
            // Entry counts are shares of 65536. A count of 8192 gives p = 0.125: over 3000000
            // games that is 375000 expected hits, a sigma of about 573 and an allowed gap of about
            // 2578.
            const double p = machine::MachineData::entryCount(setting, role) / 65536.0;
            const double observed = s["roles"][name.c_str()].GetDouble();
            // Binomial error of the count; 4.5 standard errors over 48 checks.
            const double sigma = std::sqrt(games * p * (1 - p));
            EXPECT_NEAR(observed, games * p, 4.5 * sigma) << name << " at setting " << setting;
            roleSum += s["roles"][name.c_str()].GetInt64();
        }
        // One role is drawn per game, bonus games included, so the role counts add up to the games
        // exactly, with no sampling tolerance.
        EXPECT_EQ(roleSum, s["games"].GetInt64()) << "setting " << setting;

        // Modes are counted in normal games alone, so this sum is compared with normal_games and
        // not with games.
        int64_t modeSum = 0;
        for (const auto& m : s["mode_games"].GetArray()) modeSum += m.GetInt64();
        EXPECT_EQ(s["mode_games"].Size(), 8u);
        EXPECT_EQ(modeSum, s["normal_games"].GetInt64());
        EXPECT_EQ(s["mode_games"][0].GetInt64(), 0);  // mode 0 is never entered
        // EXPECT_DOUBLE_EQ allows just 4 units in the last place, so the JSON has to print the
        // rate with practically full double precision.
        EXPECT_DOUBLE_EQ(s["payout_rate"].GetDouble(), s["paid"].GetDouble() / s["bet"].GetDouble());
        // The bet is 3 in bonus games too, as games counts both kinds.
        EXPECT_EQ(s["bet"].GetInt64(), 3 * s["games"].GetInt64());
        // Every bonus is played out: 70 games a BIG, 30 a REG.
        EXPECT_EQ(s["games"].GetInt64() - s["normal_games"].GetInt64(),
                  70 * s["big"].GetInt64() + 30 * s["reg"].GetInt64());
    }
    EXPECT_GT(d["games_per_second"].GetDouble(), 0);
}

// The output without its one timing line.
std::string withoutThroughput(const std::string& text) {
    // getline drops the line ends and the loop puts one back on each kept line, so a missing final
    // newline makes no difference to the comparison. The rfind with position 0 is a prefix test: a
    // line that has the word further in is kept.
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("throughput:", 0) != 0) out += line + "\n";
    return out;
}

TEST(SimRates, SameSeedAndThreadsGiveTheSameOutput) {
    // The seed's value sits at index 5, and the last part of the test overwrites it there. Keep
    // that index in step when arguments are added or moved; --json is appended at the end and does
    // not shift it.
    const std::vector<std::string> args{"--setting", "all", "--visits", "9", "--seed", "99", "--threads", "3"};
    const simtest::Run a = simtest::runSim(args), b = simtest::runSim(args);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // Makes sure the line that withoutThroughput filters out is really printed under this prefix.
    EXPECT_NE(a.out.find("throughput:"), std::string::npos);
    EXPECT_NE(a.out.find("setting 6"), std::string::npos);
    EXPECT_NE(a.out.find("通常Ａ"), std::string::npos);
    EXPECT_EQ(withoutThroughput(a.out), withoutThroughput(b.out));

    std::vector<std::string> json = args;
    json.push_back("--json");
    const simtest::Run c = simtest::runSim(json), e = simtest::runSim(json);
    ASSERT_EQ(c.status, 0) << c.err;
    rapidjson::Document dc = parse(c.out), de = parse(e.out);
    ASSERT_FALSE(dc.HasParseError());
    // The speed depends on the clock and differs between equal runs, so it goes before the
    // comparison. RapidJSON compares objects without regard to member order.
    dc.RemoveMember("games_per_second");
    de.RemoveMember("games_per_second");
    EXPECT_TRUE(dc == de);
    // Index 2 is setting 3. The 9 visits hold per setting and are not shared out among the six
    // settings or the three threads.
    EXPECT_EQ(dc["settings"][2]["visits"].GetInt(), 9);
    EXPECT_EQ(dc["seed"].GetUint64(), 99u);

    // Another seed plays other days.
    std::vector<std::string> other = json;
    other[5] = "100";
    rapidjson::Document dn = parse(simtest::runSim(other).out);
    dn.RemoveMember("games_per_second");
    EXPECT_FALSE(dn == dc);
}

TEST(SimRates, DaysCloseAfterGame10400) {
    const simtest::Run run = simtest::runSim({"--setting", "5", "--visits", "20", "--seed", "3", "--threads", "2", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const rapidjson::Document d = parse(run.out);
    // With a single setting asked for, the array has one entry, so setting 5 is at index 0.
    const auto& s = d["settings"][0];
    EXPECT_EQ(s["setting"].GetInt(), 5);
    EXPECT_EQ(s["visits"].GetInt(), 20);
    EXPECT_GE(s["games"].GetInt64(), 20 * 10400);
    // The limits are on the sum of the 20 days: 208000 to 219200 games. The upper one leaves an
    // average of 560 games a day past game 10400, as long as eight BIGs, for bonuses still being
    // played out.
    EXPECT_LE(s["games"].GetInt64(), 20 * (10400 + 70 * 8));
    const auto& m = s["medal_end"];
    EXPECT_LE(m["p5"].GetInt64(), m["p50"].GetInt64());
    EXPECT_LE(m["p50"].GetInt64(), m["p95"].GetInt64());
}

}  // namespace

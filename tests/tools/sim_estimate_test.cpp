// palmora-sim's setting estimate: --estimate as the game computes it, the checked-in
// likelihood table against a fresh run, and the calibration on visits of known setting.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <string>
#include <vector>

#include "machine/SettingEstimator.h"
#include "sim_run.h"

namespace {

using machine::SettingEstimator;

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document d;
    d.Parse(text.c_str());
    EXPECT_FALSE(d.HasParseError()) << text.substr(0, 400);
    return d;
}

TEST(SimEstimate, PrintsTheGamesOwnEstimate) {
    const simtest::Run run = simtest::runSim({"--estimate", "7330,3700,40,45,16", "--enabled", "2,4,6", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const rapidjson::Document d = parse(run.out);
    const machine::SettingEstimate e =
        SettingEstimator::estimate({7330, 3700, 40, 45, 16}, {false, true, false, true, false, true});
    ASSERT_EQ(d["probability"].Size(), 6u);
    for (int s = 0; s < 6; ++s) EXPECT_NEAR(d["probability"][s].GetDouble(), e.probability[s], 1e-5) << s + 1;
    EXPECT_EQ(d["probability"][0].GetDouble(), 0);
    EXPECT_NEAR(d["high_setting"].GetDouble(), e.highSetting, 1e-5);
    EXPECT_NEAR(d["payout_rate"].GetDouble(), e.payoutRate, 1e-5);
    EXPECT_EQ(d["enabled"].Size(), 3u);

    const simtest::Run text = simtest::runSim({"--estimate", "0,0,0,0,0"});
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* s : {"設定推測", "高設定期待度", "期待機械割", "  17%"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
}

TEST(SimEstimate, BadArgumentsNameTheFlagAndExitWith2) {
    const struct {
        std::vector<std::string> args;
        const char* flag;
    } cases[] = {
        {{"--estimate", "1,2,3"}, "--estimate"},
        {{"--estimate", "1,2,3,4,-5"}, "--estimate"},
        {{"--estimate", "1,2,3,4,x"}, "--estimate"},
        {{"--estimate", "1,1,0,0,0", "--enabled", "0"}, "--enabled"},
        {{"--estimate", "1,1,0,0,0", "--enabled", "1,7"}, "--enabled"},
        {{"--estimate", "1,1,0,0,0", "--visits", "4"}, "--estimate"},
        {{"--calibrate", "--likelihood", "gauss"}, "--likelihood"},
        {{"--calibrate", "--visits", "0"}, "--visits"},
        {{"--likelihood-table", "--plot", "x.png"}, "--plot"},
        {{"--calibrate", "--estimate", "1,1,0,0,0"}, "--estimate"},
        {{"--calibrate", "--setting", "3"}, "--setting"},
        {{"--calibrate", "--observe", "hours"}, "--observe"},
        {{"--estimate", "1,1,0,0,0", "--observe", "games"}, "--observe"},
        {{"--estimate", "1,1,0,0,0", "--estimate", "2,2,0,0,0"}, "--estimate"},  // one visit at a time
        {{"--estimate", "1,1,0,0,0", "--threads", "4"}, "--estimate"},           // plays nothing
        // Evidence no visit can show.
        {{"--estimate", "100,500,0,3,1"}, "more normal games than games"},
        {{"--estimate", "100,100,200,0,0"}, "more bells than games"},
        {{"--estimate", "1,1,1,1,1"}, "more bonuses than normal games"},
        {{"--estimate", "10400,6000,70,1000000,0"}, "no visit can show"},
        {{"--estimate", "10400,6000,70,50,20"}, "bonus games"},
        {{"--estimate", "9223372036854775807,9223372036854775807,9223372036854775807,9223372036854775807,"
                        "9223372036854775807"}, "more games than any visit holds"},
        {{"--check-estimate", "--enabled", "1"}, "--enabled"},
    };
    for (const auto& c : cases) {
        const simtest::Run run = simtest::runSim(c.args);
        EXPECT_EQ(run.status, 2) << c.flag << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.flag;
        EXPECT_NE(run.err.find(c.flag), std::string::npos) << run.err;
    }
}

// The checked-in table was made from many more visits; a fresh, smaller run of the same
// code agrees with it within its own sampling error.
TEST(SimEstimate, CheckedInTableAgreesWithAFreshRun) {
    constexpr int kVisits = 4000;
    const simtest::Run run = simtest::runSim({"--likelihood-table", "--visits", std::to_string(kVisits), "--seed", "77",
                                              "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const rapidjson::Document d = parse(run.out);
    const auto& grid = d["grid"];
    ASSERT_EQ(static_cast<int>(grid.Size()), SettingEstimator::gridSize());
    for (int i = 0; i < SettingEstimator::gridSize(); ++i) ASSERT_EQ(grid[i].GetInt(), SettingEstimator::gridGames(i));

    for (int s = 1; s <= 6; ++s) {
        const auto& fresh = d["settings"][s - 1];
        // A day's payout rate varies by about 0.15 from day to day.
        EXPECT_NEAR(fresh["payout_rate"].GetDouble(), SettingEstimator::payoutRate(s), 5 * 0.15 / std::sqrt(kVisits))
            << "setting " << s;
        // From 300 games on: before, the variances rest on the rare early chains.
        int from = 0;
        while (SettingEstimator::gridGames(from) < 300) ++from;
        for (int i = from; i < SettingEstimator::gridSize(); i += 5) {
            const machine::BonusMoments t = SettingEstimator::gridMoments(s, i);
            const auto& m = fresh["moments"][i];
            const double meanBig = m[0].GetDouble(), meanReg = m[1].GetDouble();
            const double varBig = m[2].GetDouble(), varReg = m[3].GetDouble();
            const std::string at = "setting " + std::to_string(s) + " at " + std::to_string(grid[i].GetInt());
            EXPECT_NEAR(meanBig, t.meanBig, 5 * std::sqrt(t.varBig / kVisits) + 1e-9) << at;
            EXPECT_NEAR(meanReg, t.meanReg, 5 * std::sqrt(t.varReg / kVisits) + 1e-9) << at;
            // The counts are heavy-tailed: their variances are known to a few tens of percent.
            EXPECT_NEAR(varBig / t.varBig, 1, 0.35) << at;
            EXPECT_NEAR(varReg / t.varReg, 1, 0.35) << at;
        }
    }
}

// Over all days, the estimate's 高設定期待度 averages to the days' own share of high settings:
// no lean towards either side, at any number of normal games (a smooth model of the bonus
// counts leaned about one point high).
TEST(SimEstimate, NoLeanTowardsHighSettingsOverIndependentDays) {
    const simtest::Run run = simtest::runSim({"--check-estimate", "--visits", "6000", "--seed", "21", "--threads", "4",
                                              "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const rapidjson::Document d = parse(run.out);
    ASSERT_TRUE(d.HasMember("looks"));
    for (const auto& look : d["looks"].GetArray()) {
        const double days = look["days"].GetDouble();
        ASSERT_GT(days, 5000);
        // Three standard errors of the mean difference (each day's (high - p)^2 is at most 1/4):
        // under a point, where the smooth model leaned by one.
        const double allowed = 3 * std::sqrt(0.25 / days);
        EXPECT_NEAR(look["mean_high"].GetDouble(), look["high_share"].GetDouble(), allowed)
            << "after " << look["normal_games"].GetInt() << " normal games (0: the day's end)";
    }
}

struct Miss {
    int games;
    const char* estimate;
    double predicted, observed, error;
};

// Groups of the calibration whose observed frequency lies more than three standard errors
// from what the estimate predicted.
std::vector<Miss> calibrationMisses(const std::string& likelihood) {
    const simtest::Run run = simtest::runSim({"--calibrate", "--visits", "600", "--seed", "12", "--likelihood",
                                              likelihood, "--json"});
    EXPECT_EQ(run.status, 0) << run.err;
    const rapidjson::Document d = parse(run.out);
    std::vector<Miss> misses;
    if (d.HasParseError()) return misses;
    for (const auto& c : d["checkpoints"].GetArray())
        for (const char* estimate : {"full", "bells_only"})
            for (const auto& g : c[estimate]["groups"].GetArray()) {
                if (g["n"].GetInt() < 20) continue;
                const double p = g["predicted"].GetDouble(), o = g["observed"].GetDouble(), e = g["error"].GetDouble();
                if (std::fabs(o - p) > 3 * e) misses.push_back({c["games"].GetInt(), estimate, p, o, e});
            }
    return misses;
}

TEST(SimEstimate, CalibratedOnVisitsOfKnownSetting) {
    for (const Miss& m : calibrationMisses("fitted"))
        ADD_FAILURE() << m.estimate << " at " << m.games << " games: predicted " << m.predicted << ", observed "
                      << m.observed << " ± " << m.error;
}

// The same check has the power to see a wrong likelihood.
TEST(SimEstimate, AWrongLikelihoodFailsTheCalibration) {
    EXPECT_FALSE(calibrationMisses("poisson").empty());
    EXPECT_FALSE(calibrationMisses("normal-bells").empty());
}

}  // namespace

// The setting estimate: its prior, what strong evidence does to it, counts from damaged
// saves, the evidence read from the play data, and the table it reads the bonuses from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>

#include "data/PlayingData.h"
#include "machine/HeadlessPlay.h"
#include "machine/SettingEstimator.h"
#include "machine/Visit.h"
#include "platform/Random.h"
#include "support/FreshStores.h"

namespace machine {
namespace {

using Enabled = SettingEstimator::Enabled;
constexpr Enabled kAll{true, true, true, true, true, true};

void expectDistribution(const SettingEstimate& e, const char* what) {
    double sum = 0;
    for (double p : e.probability) {
        EXPECT_TRUE(std::isfinite(p)) << what;
        EXPECT_GE(p, 0) << what;
        sum += p;
    }
    EXPECT_NEAR(sum, 1, 1e-9) << what;
    EXPECT_TRUE(std::isfinite(e.highSetting)) << what;
    EXPECT_TRUE(std::isfinite(e.payoutRate)) << what;
}

// What a visit of a setting shows on average after a number of normal games: the table's
// own means, and bells at the role list's rate over every game.
SettingEvidence typical(int setting, int normal) {
    const BonusMoments m = SettingEstimator::moments(setting, normal);
    SettingEvidence e;
    e.normalGames = normal;
    e.big = std::llround(m.meanBig);
    e.reg = std::llround(m.meanReg);
    e.games = normal + 70 * e.big + 30 * e.reg;
    e.bells = std::llround(static_cast<double>(e.games) * SettingEstimator::bellChance(setting));
    return e;
}

TEST(SettingEstimator, NoGamesGiveThePriorOverTheEnabledSettings) {
    const struct {
        Enabled enabled;
        std::array<double, 6> prior;
    } cases[] = {
        {kAll, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
        {{false, true, false, false, true, false}, {0, 0.5, 0, 0, 0.5, 0}},
        {{false, false, false, true, true, true}, {0, 0, 0, 1 / 3.0, 1 / 3.0, 1 / 3.0}},
        // None enabled only comes from a damaged save; the setting is then drawn from all six.
        {{false, false, false, false, false, false}, {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0}},
    };
    for (const auto& c : cases) {
        const SettingEstimate e = SettingEstimator::estimate({}, c.enabled);
        for (int s = 0; s < 6; ++s) EXPECT_NEAR(e.probability[s], c.prior[s], 1e-12) << s + 1;
        EXPECT_NEAR(e.highSetting, c.prior[3] + c.prior[4] + c.prior[5], 1e-12);
        double payout = 0;
        for (int s = 0; s < 6; ++s) payout += c.prior[s] * SettingEstimator::payoutRate(s + 1);
        EXPECT_NEAR(e.payoutRate, payout, 1e-12);
    }
}

TEST(SettingEstimator, OneEnabledSettingIsCertainWhateverWasSeen) {
    for (int s = 1; s <= 6; ++s) {
        Enabled only{};
        only[s - 1] = true;
        // Evidence that points the other way does not matter.
        const SettingEstimate e = SettingEstimator::estimate(typical(7 - s, 6000), only);
        EXPECT_EQ(e.probability[s - 1], 1.0) << s;
        EXPECT_EQ(e.highSetting, s >= 4 ? 1.0 : 0.0) << s;
        EXPECT_DOUBLE_EQ(e.payoutRate, SettingEstimator::payoutRate(s)) << s;
    }
}

TEST(SettingEstimator, ALongVisitLeansToItsOwnSide) {
    // Neighbouring settings stay hard to tell apart after a day; the side is clear.
    for (int s : {1, 6}) {
        const SettingEstimate e = SettingEstimator::estimate(typical(s, 6000), kAll);
        expectDistribution(e, "long visit");
        EXPECT_GT(e.probability[s - 1], 0.25) << s;
        if (s == 6) EXPECT_GT(e.highSetting, 0.75);
        else EXPECT_LT(e.highSetting, 0.25);
    }
    // The bonus counts add to what the bells say, and a plain Poisson reading of them claims
    // far more than the clustered counts allow.
    const SettingEvidence e = typical(6, 6000);
    const double full = SettingEstimator::estimate(e, kAll).probability[5];
    const double bells = SettingEstimator::estimate(e, kAll, {.bonus = SettingEstimator::Bonus::Ignored}).probability[5];
    const double poisson = SettingEstimator::estimate(e, kAll, {.bonus = SettingEstimator::Bonus::Poisson}).probability[5];
    EXPECT_GT(full, bells);
    EXPECT_GT(poisson, full);
}

// Cells where a smooth model of the bonus counts was 4 to 11 points off: 高設定期待度 from
// days played independently of the table (300,000 per setting, another program and seed),
// each cell's days weighted by the same bell binomial, with the standard error of that figure.
TEST(SettingEstimator, RightInTheCellsThatASmoothModelMissed) {
    const struct {
        SettingEvidence e;
        double fromDays, error;
    } cases[] = {
        {{1170, 1000, 8, 2, 1}, 0.401, 0.002},      // few bonuses
        {{2760, 2000, 18, 10, 2}, 0.331, 0.007},    // a low REG share
        {{10400, 5960, 70, 57, 15}, 0.314, 0.014},  // at the day's end
        {{3000, 2000, 20, 10, 10}, 0.563, 0.012},   // REG-heavy
    };
    for (const auto& c : cases) {
        const SettingEstimate e = SettingEstimator::estimate(c.e, kAll);
        const double smooth = SettingEstimator::estimate(c.e, kAll, {.bonus = SettingEstimator::Bonus::Moments}).highSetting;
        // Three points, or four standard errors of the days' figure with the table's own
        // sampling (a fifth as many days) beside it.
        const double allowed = std::max(0.03, 4 * std::hypot(c.error, c.error / 2));
        EXPECT_NEAR(e.highSetting, c.fromDays, allowed) << c.e.games << "," << c.e.normalGames << "," << c.e.bells
                                                        << "," << c.e.big << "," << c.e.reg << " (smooth model "
                                                        << smooth << ")";
    }
}

TEST(SettingEstimator, ImpossibleEvidenceIsRefusedAndLeavesThePrior) {
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    const struct {
        const char* what;
        SettingEvidence e;
    } refused[] = {
        {"more normal games than games", {100, 500, 0, 3, 1}},
        {"more bells than games", {100, 100, 200, 0, 0}},
        {"more bonuses than normal games", {1, 1, 1, 1, 1}},
        {"bonus games out of step with BIG and REG", {10400, 6000, 70, 1000000, 0}},
        {"every count at its limit", {kHuge, kHuge, kHuge, kHuge, kHuge}},
        {"bonus counts at their limit", {1000, 1000, 0, kHuge, kHuge}},
        {"the save file's 32-bit limits", {2147483647, 2147483647, 2147483647, 2147483647, 2147483647}},
        {"negative counts", {-5, -7, -1, -3, -2}},
        {"bonuses without games", {0, 0, 0, 40, 20}},
        {"bonus games but no bonus", {1100, 1000, 8, 0, 0}},
        {"a REG with the games of a BIG", {1070, 1000, 8, 0, 1}},
        {"billions of games", {4'000'000'000'000, 4'000'000'000'000, 30'000'000, 0, 0}},
    };
    for (const auto& c : refused) {
        EXPECT_NE(c.e.impossible(), nullptr) << c.what;
        for (const Enabled& on : {kAll, Enabled{false, true, false, true, false, false}}) {
            const SettingEstimate e = SettingEstimator::estimate(c.e, on);
            EXPECT_FALSE(e.possible) << c.what;
            expectDistribution(e, c.what);
            const SettingEstimate prior = SettingEstimator::estimate({}, on);
            for (int s = 0; s < 6; ++s) EXPECT_DOUBLE_EQ(e.probability[s], prior.probability[s]) << c.what;
        }
    }
    // What a visit can show, a bonus in progress included.
    const struct {
        const char* what;
        SettingEvidence e;
    } accepted[] = {
        {"nothing yet", {0, 0, 0, 0, 0}},
        {"a BIG just won, none of its games played", {1000, 1000, 7, 1, 0}},
        {"a BIG with 20 of its games to come", {1050, 1000, 7, 1, 0}},
        {"a REG played out", {1030, 1000, 7, 0, 1}},
        {"a bonus on every normal game", {142, 2, 1, 2, 0}},
        {"a long day", {11450, 6500, 80, 60, 25}},
    };
    for (const auto& c : accepted) {
        EXPECT_EQ(c.e.impossible(), nullptr) << c.what << ": " << c.e.impossible();
        const SettingEstimate e = SettingEstimator::estimate(c.e, kAll);
        EXPECT_TRUE(e.possible) << c.what;
        expectDistribution(e, c.what);
    }
}

// The likelihood changes smoothly with the normal games: between grid points, and where the
// table's cells give way to the model alone.
TEST(SettingEstimator, NoJumpBetweenGridPointsOrPastTheCells) {
    const int lastCell = SettingEstimator::gridGames(SettingEstimator::cellGridSize() - 1);
    for (int n : {25, 300, 1000, 2000, 3000, lastCell, lastCell + 1000}) {
        for (const auto& [big, reg] : {std::pair{n / 100, n / 300}, std::pair{n / 80, n / 400}}) {
            auto high = [&, big = big, reg = reg](int normal) {
                const SettingEvidence e{normal + 70 * big + 30 * reg, normal, 0, big, reg};
                return SettingEstimator::estimate(e, kAll, {.bonus = SettingEstimator::Bonus::Fitted}).highSetting;
            };
            EXPECT_NEAR(high(n - 1), high(n), 0.01) << n << " " << big << " " << reg;
            EXPECT_NEAR(high(n + 1), high(n), 0.01) << n << " " << big << " " << reg;
        }
    }
}

TEST(SettingEstimator, MomentsGrowWithTheGamesAndGoOnPastTheTable) {
    const int last = SettingEstimator::gridGames(SettingEstimator::gridSize() - 1);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(SettingEstimator::moments(s, 0).meanBig, 0);
        double previous = -1;
        for (double n : {10.0, 100.0, 1000.0, 5000.0, static_cast<double>(last), 2.0 * last, 10.0 * last}) {
            const BonusMoments m = SettingEstimator::moments(s, n);
            EXPECT_GT(m.meanBig + m.meanReg, previous) << s << " at " << n;
            EXPECT_GT(m.varBig, m.meanBig) << "clustered bonuses: more spread than Poisson";
            previous = m.meanBig + m.meanReg;
        }
        // At a grid point the table's own figures.
        const BonusMoments g = SettingEstimator::gridMoments(s, 10);
        EXPECT_DOUBLE_EQ(SettingEstimator::moments(s, SettingEstimator::gridGames(10)).meanReg, g.meanReg);
    }
    // Higher settings pay more and win more bonuses over a day.
    for (int s = 1; s < 6; ++s) {
        EXPECT_LT(SettingEstimator::payoutRate(s), SettingEstimator::payoutRate(s + 1));
        const BonusMoments lo = SettingEstimator::moments(s, 6000), hi = SettingEstimator::moments(s + 1, 6000);
        EXPECT_LT(lo.meanBig + lo.meanReg, hi.meanBig + hi.meanReg) << s;
    }
}

class SettingEvidenceTest : public testsupport::FreshStoresTest {};

TEST_F(SettingEvidenceTest, NormalGamesAreTheGamesLessTheBonusGamesPlayed) {
    const struct {
        int total, big, reg, bonusLeft;
        int64_t normal;
        bool possible;
    } cases[] = {
        {1000, 2, 1, 0, 830, true},
        {1000, 2, 1, 50, 880, true},  // a BIG in progress with 50 of its games still to come
        {10, 0, 0, 0, 10, true},
        // Damaged saves come out as evidence no visit shows, never mended into a plausible one.
        {100, 5, 5, 0, -400, false},  // more bonus games than games
        {100, -4, 0, -30, 350, false},  // negative figures
        {1000, 2, 1, 90, 920, false},  // more of the bonus to come than a BIG has
        {2147483647, 2147483647, 2147483647, 0, 2147483647 - 100 * int64_t{2147483647}, false},
    };
    for (const auto& c : cases) {
        PlayingData& pd = *PlayingData::getIns();
        pd.setTotal_Num(c.total);
        pd.setBig(c.big);
        pd.setReg(c.reg);
        pd.setBonusG(c.bonusLeft);
        pd.setBell(7);
        const SettingEvidence e = SettingEvidence::ofPlayData();
        EXPECT_EQ(e.normalGames, c.normal) << c.total << " " << c.big << " " << c.reg << " " << c.bonusLeft;
        EXPECT_EQ(e.games, c.total);
        EXPECT_EQ(e.bells, 7);
        EXPECT_EQ(e.impossible() == nullptr, c.possible) << c.total << " " << c.big << " " << c.reg;
    }
}

// Counts the normal games and bells of a played visit, as the data counter sees them.
struct Watch : GameCycleListener {
    int64_t normal = 0, bells = 0;
    void gamePlayed(GameResult game) override {
        normal += !game.bonusGame;
        bells += game.role == Role::Bell;
    }
};

TEST_F(SettingEvidenceTest, APlayedVisitReadsBackWhatWasPlayed) {
    platform::Random::get().seed(4242);
    Visit::startNew(5);
    Watch watch;
    GameCycle cycle(&watch);
    cycle.setIgnoreLeverLimit(true);
    HeadlessPlay::playDay(cycle, {.maxGames = 4000, .saveAfterBonus = false});
    const SettingEvidence e = SettingEvidence::ofPlayData();
    EXPECT_GE(e.games, 4000);
    EXPECT_GT(e.big + e.reg, 0);
    EXPECT_EQ(e.normalGames, watch.normal);
    EXPECT_EQ(e.bells, watch.bells);
}

}  // namespace
}  // namespace machine

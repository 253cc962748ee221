// The setting estimate: its prior, what strong evidence does to it, counts from damaged
// saves, the evidence read from the play data, and the table it reads the bonuses from.
#include <gtest/gtest.h>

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

TEST(SettingEstimator, DamagedCountsStillGiveAFiniteEstimate) {
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    const struct {
        const char* what;
        SettingEvidence e;
    } cases[] = {
        {"every count at its limit", {kHuge, kHuge, kHuge, kHuge, kHuge}},
        {"more bells than games", {100, 100, 5000, 0, 0}},
        {"bonuses without games", {0, 0, 0, 40, 20}},
        {"negative counts", {-5, -7, -1, -3, -2}},
        {"billions of games, no bonus", {4'000'000'000, 4'000'000'000, 30'000'000, 0, 0}},
        {"far past the table, as many bonuses as games", {2'000'000, 50'000, 10'000, 50'000, 50'000}},
        {"32-bit limits of the save file", {2147483647, 2147483647, 2147483647, 2147483647, 2147483647}},
    };
    for (const auto& c : cases) {
        expectDistribution(SettingEstimator::estimate(c.e, kAll), c.what);
        expectDistribution(SettingEstimator::estimate(c.e, {false, true, false, true, false, false}), c.what);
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
    } cases[] = {
        {1000, 2, 1, 0, 830},
        {1000, 2, 1, 50, 880},  // a BIG in progress with 50 of its games still to come
        {0, 0, 0, 0, 0},
        {100, 5, 5, 0, 0},      // a damaged save: more bonus games than games
        {100, -4, 0, -30, 100}, // and negative figures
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

/*
 * Tests the draws from the bottom up: the percent test on a 16-bit random number, the weighted
 * choice, the bonus chances, the mode table and the ceilings. Most functions take role, setting,
 * mode, game and ceiling as arguments and need no stores. The last fixture covers the forms that
 * read these from PlayingData or write results there. The tests share one random generator, so
 * those that depend on a rate or sequence seed it first.
 */
#include <gtest/gtest.h>

#include <set>

#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "machine/BonusTable.h"
#include "machine/Logic.h"
#include "machine/ModeChange.h"
#include "machine/PerDrawing.h"
#include "machine/Stock.h"
#include "platform/Random.h"
#include "support/FreshStores.h"

namespace machine {
namespace {

TEST(PercentTest, Thresholds) {
    struct Case {
        float percent;
        uint32_t threshold;
    };
    // A percentage is scaled to 65536 and rounded to the nearest whole number: 60 gives 39321.6
    // and so 39322, while 8.69 gives 5695.08 and so 5695.
    const Case cases[] = {
        {0, 0},        {100, 65536},  {8.69f, 5695}, {60, 39322},  {40, 26214},  {0.18f, 118},
        {0.14f, 92},   {12.5f, 8192}, {1.17f, 767},  {4.69f, 3074}, {0.39f, 256}, {65.63f, 43011},
        {16.31f, 10689}, {3.66f, 2399},
    };
    for (const Case& c : cases) EXPECT_EQ(PerDrawing::threshold(c.percent), c.threshold) << c.percent;
    // The two parts fill the whole range, 39322 + 26214 = 65536, so a forced draw always yields
    // one of the two.
    EXPECT_EQ(Logic::kCeilingBig + Logic::kCeilingReg, 65536u);
}

TEST(PercentTest, ZeroNeverAndHundredAlways) {
    platform::Random::get().seed(3);
    for (int i = 0; i < 20000; ++i) {
        // The number drawn lies in 0 to 65535: none is below 0 and all are below 65536.
        ASSERT_FALSE(PerDrawing::Rateof(0));
        ASSERT_TRUE(PerDrawing::Rateof(100));
    }
}

TEST(PercentTest, PassesOnTheLow16BitsBelowTheThreshold) {
    platform::Random probe;
    // Both generators start from the same seed and stay in step only if Rateof takes exactly one
    // number per call; a second draw inside it would break the comparison.
    probe.seed(11);
    platform::Random::get().seed(11);
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(PerDrawing::Rateof(8.69f), (probe.next() & 0xFFFF) < 5695u);
}

TEST(WeightedChoice, NeverPicksAZeroWeight) {
    platform::Random::get().seed(8);
    const uint32_t w[] = {0, 5, 0, 0, 3, 0};
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(PerDrawing::choose(w));
    // The result is the index of the weight, so only the places of 5 and 3 may turn up.
    EXPECT_EQ(seen, (std::set<int>{1, 4}));
    const uint32_t none[] = {0, 0, 0};
    // With a sum of zero there is nothing to draw, and index 0 comes back.
    EXPECT_EQ(PerDrawing::choose(none), 0);
    // The arguments are the weights of modes 0 to 7 in order, so a lone weight in the last place
    // gives 7. Without arguments the answer is mode 1.
    EXPECT_EQ(ModeChange::drawingPer(0, 0, 0, 0, 0, 0, 0, 100), 7);
    EXPECT_EQ(ModeChange::drawingPer(), 1);
}

TEST(BonusChance, TableLookups) {
    struct Case {
        int setting, mode;
        Role role;
        float big, reg;
    };
    // The figures are percentages for BIG and REG. CheK, CheC and Rea are certain BIGs, while
    // STOCK, BIG and Unknown have no chance of their own.
    const Case cases[] = {
        {1, 0, Role::Sui, 5.49f, 5.49f},   {1, 2, Role::Bell, 0.18f, 0.14f}, {1, 1, Role::Nil, 0.18f, 0.14f},
        {2, 3, Role::Rep, 0.48f, 0.4f},    {3, 5, Role::CheN, 7.01f, 0},     {4, 7, Role::Etc, 8.54f, 3.66f},
        {5, 3, Role::Sui, 6.1f, 6.1f},     {6, 4, Role::Sui, 16.31f, 16.31f}, {6, 0, Role::CheN, 5.04f, 0},
        {6, 6, Role::CheK, 100, 0},        {2, 1, Role::CheC, 100, 0},       {3, 2, Role::Rea, 100, 0},
        {5, 5, Role::STOCK, 0, 0},         {5, 5, Role::BIG, 0, 0},          {1, 1, Role::Unknown, 0, 0},
        // out of range: setting 0 and 9 read as 1, mode 12 as mode 1
        {0, 1, Role::Bell, 0.18f, 0.14f},  {9, 0, Role::Sui, 5.49f, 5.49f},  {4, 12, Role::Sui, 2.29f, 2.29f},
    };
    for (const Case& c : cases) {
        const auto got = Logic::chance(c.setting, c.mode, c.role);
        EXPECT_FLOAT_EQ(got.big, c.big) << c.setting << "/" << c.mode << "/" << roleName(c.role);
        EXPECT_FLOAT_EQ(got.reg, c.reg) << c.setting << "/" << c.mode << "/" << roleName(c.role);
    }
}

TEST(BonusLottery, SureRolesAndCeiling) {
    platform::Random::get().seed(21);
    for (int s = 1; s <= 6; ++s)
        for (int m = 0; m < kModeCount; ++m)
            for (int i = 0; i < 200; ++i) {
                // The last two arguments are game and ceiling. With 1 against 999 the ceiling
                // plays no part and the role alone decides.
                ASSERT_EQ(Logic::drawing(Role::CheC, s, m, 1, 999), kDrawBIG);
                ASSERT_EQ(Logic::drawing(Role::Rea, s, m, 1, 999), kDrawBIG);
                ASSERT_EQ(Logic::drawing(Role::STOCK, s, m, 5, 999), kDrawNone);
                // Equal is enough to force a bonus: game 32 at ceiling 32.
                ASSERT_NE(Logic::drawing(Role::Nil, s, m, 32, 32), kDrawNone);
                // STOCK cannot win by itself, so a result here can only come from the ceiling.
                ASSERT_NE(Logic::drawing(Role::STOCK, s, m, 150, 120), kDrawNone);
            }
}

TEST(BonusLottery, ForcedDrawIsSixtyForty) {
    platform::Random::get().seed(22);
    int big = 0;
    constexpr int n = 100000;
    // STOCK is used because its own chance is zero; the share measured is that of the forced draw
    // alone.
    for (int i = 0; i < n; ++i) big += Logic::drawing(Role::STOCK, 1, 1, 999, 999) == kDrawBIG;
    EXPECT_NEAR(big / double(n), 0.6, 0.006);  // about 4 standard errors
}

TEST(ModeTable, RowsAsPrinted) {
    using mode_table::kDense;
    // From mode 4 with "Rea": 50, 75, 22.66, 2.34 to modes 2, 4, 5, 6; the only row summing to 150.
    const auto& rea = kDense[4][G_REA][0];
    // The table is indexed by current mode, role group and setting minus 1; w holds one weight per
    // next mode, in parts of 65536.
    EXPECT_EQ(rea.w[2], PerDrawing::threshold(50));
    EXPECT_EQ(rea.w[4], PerDrawing::threshold(75));
    // 1 percent is 655.36 parts, so dividing turns the sum back into percent: 50 + 75 + 22.66 +
    // 2.34 = 150.
    EXPECT_NEAR(rea.sum / 655.36, 150, 0.01);
    // From mode 5 common roles: settings 1, 3, 5 and 2, 4, 6 differ on modes 3 and 5.
    EXPECT_EQ(kDense[5][G_COMMON][0].w[3], PerDrawing::threshold(7.81f));
    // Index 1 is setting 2.
    EXPECT_EQ(kDense[5][G_COMMON][1].w[3], PerDrawing::threshold(17.19f));
    EXPECT_EQ(kDense[5][G_COMMON][4].w[5], PerDrawing::threshold(74.22f));
    EXPECT_EQ(kDense[5][G_COMMON][5].w[5], PerDrawing::threshold(64.84f));
    // From mode 3 "Sui": settings 1 and 2 share a row.
    EXPECT_EQ(kDense[3][G_SUI][0].w, kDense[3][G_SUI][1].w);
    EXPECT_EQ(kDense[2][G_CHEN][2].w[6], PerDrawing::threshold(9.37f));
    // Mode 0 is never entered.
    for (int m = 0; m < kModeCount; ++m)
        for (int g = 0; g < kGroupCount; ++g)
            for (int s = 0; s < 6; ++s) {
                EXPECT_EQ(kDense[m][g][s].w[0], 0u);
                // A row without weight would make the weighted choice fall back to index 0, a mode
                // that must not be entered.
                EXPECT_GT(kDense[m][g][s].sum, 0u);
            }
}

TEST(ModeChange, OnlyReachableModesAreDrawn) {
    platform::Random::get().seed(31);
    const Role roles[] = {Role::Sui, Role::CheN, Role::CheK, Role::CheC, Role::Rea, Role::Bell, Role::STOCK};
    for (int m = 0; m < kModeCount; ++m)
        for (Role r : roles)
            for (int s = 1; s <= 6; ++s) {
                // changeMode takes settings from 1, the table from 0. Reading the same row here
                // lets the test ask of each drawn mode whether it had any weight.
                const auto& row = mode_table::kDense[m][roleGroup(r)][s - 1];
                for (int i = 0; i < 300; ++i) {
                    const int next = ModeChange::changeMode(r, m, s);
                    ASSERT_GT(row.w[next], 0u) << m << " " << roleName(r) << " " << s;
                }
            }
    // From mode 7 everything but the common group stays; mode 12 reads as mode 1.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(ModeChange::changeMode(Role::Sui, 7, 3), 7);
        ASSERT_EQ(ModeChange::changeMode(Role::CheC, 7, 3), 7);
        const int common = ModeChange::changeMode(Role::Nil, 7, 3);
        ASSERT_TRUE(common == 4 || common == 7);
        // CheC in mode 1 leads to modes 5, 6 and 7, so the same three are expected for the mode
        // out of range.
        const int odd = ModeChange::changeMode(Role::CheC, 12, 3);
        ASSERT_TRUE(odd == 5 || odd == 6 || odd == 7);
    }
}

TEST(ModeChange, ReaFromMode4UsesItsOwnSum) {
    platform::Random::get().seed(32);
    int toFour = 0;
    constexpr int n = 60000;
    for (int i = 0; i < n; ++i) toFour += ModeChange::changeMode(Role::Rea, 4, 2) == 4;
    // The weights are shares of the row's own sum, so 75 of 150 gives one half. Dividing by 100
    // would give 0.75.
    EXPECT_NEAR(toFour / double(n), 75.0 / 150.0, 0.01);
}

TEST(Ceiling, PerMode) {
    platform::Random::get().seed(41);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(BonusTable::ceilingFor(1), 999);
        EXPECT_EQ(BonusTable::ceilingFor(2), 999);
        EXPECT_EQ(BonusTable::ceilingFor(-1), 999);
        EXPECT_EQ(BonusTable::ceilingFor(8), 999);
        // Modes 0 and 3 draw the ceiling from 100 to 199, both ends included.
        for (int m : {0, 3}) {
            const int t = BonusTable::ceilingFor(m);
            ASSERT_GE(t, 100);
            ASSERT_LE(t, 199);
        }
        for (int m : {4, 5, 6, 7}) {
            const int t = BonusTable::ceilingFor(m);
            ASSERT_TRUE(t == 0 || t == 32);
        }
    }
    int zero = 0;
    for (int i = 0; i < 100000; ++i) zero += BonusTable::ceilingFor(6) == 0;
    // In mode 6 the ceiling is 0 one time in eight, otherwise 32.
    EXPECT_NEAR(zero / 100000.0, 0.125, 0.005);
}

// Needed for the forms that take only a role and read setting, mode, game and ceiling from
// PlayingData.
class StoreLotteryTest : public testsupport::FreshStoresTest {};

TEST_F(StoreLotteryTest, LotteryStoresTheCeilingOfTheMode) {
    PlayingData& pd = *PlayingData::getIns();
    pd.setMode(2);
    BonusTable::Lottery();
    EXPECT_EQ(pd.getTenzyo(), 999);
    pd.setMode(6);
    BonusTable::Lottery();
    EXPECT_TRUE(pd.getTenzyo() == 0 || pd.getTenzyo() == 32);
}

TEST_F(StoreLotteryTest, DrawingReadsThePlayData) {
    platform::Random::get().seed(51);
    PlayingData& pd = *PlayingData::getIns();
    pd.setSettei(3);
    pd.setMode(1);
    pd.setTenzyo(10);
    pd.setGame(10);
    // Game 10 has reached ceiling 10, so even a blank must win. With game 3 below, the ceiling is
    // out of reach again and STOCK wins nothing.
    for (int i = 0; i < 500; ++i) ASSERT_NE(Logic::drawing(role::Nil), kDrawNone);
    pd.setGame(3);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(Logic::drawing(role::STOCK), kDrawNone);
    pd.setMode(7);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(ModeChange::changeMode(role::Sui), 7);
}

TEST_F(StoreLotteryTest, StockLottery) {
    platform::Random::get().seed(61);
    PlayingData& pd = *PlayingData::getIns();
    pd.setSettei(2);
    pd.setMode(0);
    EXPECT_EQ(Stock::StockLottery(role::Bell), 0);
    EXPECT_EQ(pd.getMode(), 0);  // left alone
    EXPECT_EQ(pd.getStock(), 0);

    // A win does three things: it returns 1, draws a new mode and adds a stock. The loss above did
    // none of them.
    EXPECT_EQ(Stock::StockLottery(role::CheK), 1);
    EXPECT_NE(pd.getMode(), 0);  // redrawn: mode 0 is never drawn
    EXPECT_EQ(pd.getStock(), 1);
    // One stock is not enough for this mission; it is cleared when the second is won.
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(79));

    EXPECT_EQ(Stock::StockLottery("CheC"), 1);  // a foreign string works too
    EXPECT_EQ(pd.getStock(), 2);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(79));

    EXPECT_EQ(Stock::StockLottery(role::STOCK), 0);
    int won = 0;
    for (int i = 0; i < 20000; ++i) won += Stock::StockLottery(role::Sui);
    // Each win changes the mode on the way, yet one rate is expected for the whole run. For 20000
    // draws 0.006 is about four standard errors.
    EXPECT_NEAR(won / 20000.0, 0.0469, 0.006);
}

}  // namespace
}  // namespace machine

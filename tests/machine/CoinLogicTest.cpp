/*
 * Checks how counting a role changes the play data. The tests hand a role identifier to
 * CoinLogic::Counting and read the effect back from the PlayingData singleton, or from CoinLog for
 * the medal log. getPayCoin is asked separately for the net result, which is the payout less a
 * stake of 3. The store is fetched once per test, so balances carry over from one counted role to
 * the next.
 */
#include <gtest/gtest.h>

#include "data/CoinLog.h"
#include "data/PlayingData.h"
#include "machine/CoinLogic.h"
#include "platform/Random.h"
#include "support/FreshStores.h"

namespace machine {
namespace {

class CoinLogicTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        // Fetched after the base set-up, so that pd_ points at the store this test will use.
        pd_ = PlayingData::getIns();
    }
    PlayingData* pd_ = nullptr;
};

TEST_F(CoinLogicTest, PaysAndCountsEachRole) {
    struct Case {
        std::string_view role;
        int paid;
        int (PlayingData::*count)() const;
    };
    const Case cases[] = {
        {role::Bell, 7, &PlayingData::getBell}, {role::Rep, 3, &PlayingData::getRep},
        {role::Sui, 4, &PlayingData::getSui},   {role::CheN, 1, &PlayingData::getCheN},
        {role::CheK, 1, &PlayingData::getCheK}, {role::CheC, 1, &PlayingData::getCheC},
        {role::Rea, 1, &PlayingData::getRea},
    };
    for (const Case& c : cases) {
        // Read again for each case because the payments add up in one store. The role counter can
        // be compared with 1, as no role appears twice.
        const int medal = pd_->getMedal(), shoji = pd_->getMedalShoji(), payout = pd_->getPayOut();
        CoinLogic::Counting(c.role);
        EXPECT_EQ((pd_->*c.count)(), 1) << c.role;
        EXPECT_EQ(pd_->getMedal(), medal + c.paid) << c.role;
        EXPECT_EQ(pd_->getMedalShoji(), shoji + c.paid) << c.role;
        EXPECT_EQ(pd_->getPayOut(), payout + c.paid) << c.role;
        EXPECT_EQ(CoinLogic::getPayCoin(c.role), c.paid - 3) << c.role;
    }
}

TEST_F(CoinLogicTest, OtherIdentifiersPayNothing) {
    for (std::string_view id : {role::STOCK, role::Etc, role::BIG, std::string_view("xyz")}) {
        CoinLogic::Counting(id);
        EXPECT_EQ(CoinLogic::getPayCoin(id), -3) << id;
    }
    EXPECT_EQ(pd_->getPayOut(), 0);
    // An unknown identifier must not be counted as a blank either.
    EXPECT_EQ(pd_->getNil() + pd_->getBell() + pd_->getRep(), 0);
}

TEST_F(CoinLogicTest, BlankPaysLikeABellInABonusAndOneInSixOtherwise) {
    platform::Random::get().seed(17);
    pd_->setstayBonus(true);
    for (int i = 0; i < 50; ++i) {
        const int before = pd_->getMedal();
        CoinLogic::Counting(role::Nil);
        ASSERT_EQ(pd_->getMedal(), before + 7);
        ASSERT_EQ(CoinLogic::getPayCoin(role::Nil), 4);
    }
    pd_->setstayBonus(false);
    const int before = pd_->getPayOut();
    constexpr int n = 60000;
    int netTwo = 0;
    for (int i = 0; i < n; ++i) {
        CoinLogic::Counting(role::Nil);
        // -2 is one medal paid less the stake of 3. Payout and net rate are measured apart;
        // nothing here asks that they agree game by game.
        const int net = CoinLogic::getPayCoin(role::Nil);
        ASSERT_TRUE(net == -2 || net == -3);
        netTwo += net == -2;
    }
    // The 50 blanks paid as bells during the bonus still count as blanks.
    EXPECT_EQ(pd_->getNil(), 50 + n);
    EXPECT_NEAR((pd_->getPayOut() - before) / double(n), 1 / 6.0, 0.01);
    EXPECT_NEAR(netTwo / double(n), 1 / 6.0, 0.01);
}

TEST_F(CoinLogicTest, ExtremesKeepTheirRecord) {
    pd_->setMedal(-10);
    pd_->setMedalMIN(-20);
    // -10 + 3 = -7 stays above the recorded -20, so the minimum must not move.
    CoinLogic::Counting(role::Rep);
    EXPECT_EQ(pd_->getMedal(), -7);
    EXPECT_EQ(pd_->getMedalMIN(), -20);
    pd_->setMedal(-1);
    CoinLogic::Counting(role::Bell);  // 6: a new maximum
    EXPECT_EQ(pd_->getMedalMAX(), 6);
    pd_->setMedal(-30);
    CoinLogic::Counting(role::CheN);
    // The extremes are taken after the payment: -30 + 1 = -29.
    EXPECT_EQ(pd_->getMedalMIN(), -29);
    EXPECT_EQ(pd_->getMedalMAX(), 6);
}

TEST_F(CoinLogicTest, MedalLogTakesAPointEvery50Games) {
    CoinLog& log = *CoinLog::getIns();
    ASSERT_EQ(log.getLog(), std::vector<int>{0});
    // 101 is no multiple of 50, so no point is added; 100 is one. The logged value includes the
    // payout: -42 + 7 = -35.
    pd_->setTotal_Num(101);
    CoinLogic::Counting(role::Rep);
    EXPECT_EQ(log.getLog().size(), 1u);
    pd_->setTotal_Num(100);
    pd_->setMedal(-42);
    CoinLogic::Counting(role::Bell);
    EXPECT_EQ(log.getLog(), (std::vector<int>{0, -35}));
}

}  // namespace
}  // namespace machine

/*
 * Checks the medal log: a list that starts with a single 0 and gains one medal count per 50 games.
 * The tests feed it through the visit's play data, as the game does, or directly through setLog,
 * then compare the list in memory with the saved file. Reloading the stores shows what survives a
 * save, including a damaged one.
 */
#include "data/CoinLog.h"

#include <gtest/gtest.h>

#include "data/PlayingData.h"
#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

class CoinLogTest : public testsupport::FreshStoresTest {};

using Log = std::vector<int>;

// The feed of the payout step: a point after every 50th game of the visit.
void playGames(int n, int medalPerGame) {
    PlayingData* p = PlayingData::getIns();
    for (int i = 0; i < n; ++i) {
        p->setTotal_Num(p->getTotal_Num() + 1);
        p->setMedal(p->getMedal() + medalPerGame);
        // The count is raised before this check, so game 50 itself writes the point, with its own
        // medals included.
        if (p->getTotal_Num() % CoinLog::kGamesPerPoint == 0) CoinLog::getIns()->setLog(p->getMedal());
    }
}

TEST_F(CoinLogTest, VisitOfGames) {
    EXPECT_EQ(CoinLog::getIns()->getLog(), Log{0});
    playGames(49, -1);
    EXPECT_EQ(CoinLog::getIns()->getLog(), Log{0});
    playGames(1, -1);
    EXPECT_EQ(CoinLog::getIns()->getLog(), (Log{0, -50}));
    // Games 51 to 150 add points at 100 and 150: -50 + 50 x 2 = 50, then 50 + 100 = 150.
    playGames(100, 2);
    EXPECT_EQ(CoinLog::getIns()->getLog(), (Log{0, -50, 50, 150}));

    CoinLog::getIns()->Reset();
    EXPECT_EQ(CoinLog::getIns()->getLog(), Log{0});
    // Reset also writes the file, without a Save call.
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(file("File_Coin_Data.plist"));
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m["000"].asInt(), 0);
}

TEST_F(CoinLogTest, SaveAndReloadUsesThreeDigitKeysThenFour) {
    CoinLog* c = CoinLog::getIns();
    // Starts at 1 because entry 0 is the initial zero, giving 1002 entries. Odd numbers are
    // negative, so a lost sign or a shifted index shows.
    for (int i = 1; i <= 1001; ++i) c->setLog(i * (i % 2 ? -1 : 1));
    c->Save();
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(c->getFilePath());
    EXPECT_EQ(m.size(), 1002u);
    EXPECT_EQ(m["007"].asInt(), -7);
    EXPECT_EQ(m["999"].asInt(), -999);
    EXPECT_EQ(m["1001"].asInt(), -1001);
    const Log saved = c->getLog();
    reload();
    // Order must follow the number: sorted as text, 1000 would come between 100 and 101.
    EXPECT_EQ(CoinLog::getIns()->getLog(), saved);
}

TEST_F(CoinLogTest, MissingEntryReadsAsZero) {
    CoinLog* c = CoinLog::getIns();
    c->setLog(10);
    c->setLog(20);
    c->Save();
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(c->getFilePath());
    m.erase("001");
    m["extra"] = engine::Value(5);  // counted, so entry 002 is still read
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, c->getFilePath()));
    reload();
    // Three entries remain, so indexes 0 to 2 are read: 0, the missing one as 0, then 20.
    EXPECT_EQ(CoinLog::getIns()->getLog(), (Log{0, 0, 20}));
}

}  // namespace

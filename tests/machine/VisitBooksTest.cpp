// Whole days at the machine, played headless, and the books they leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "engine/files/FileUtils.h"
#include "machine/HeadlessPlay.h"
#include "machine/Visit.h"
#include "platform/Random.h"
#include "support/FreshStores.h"

namespace machine {
namespace {

// Follows the medal balance game by game, as the payout left it.
struct Ledger : GameCycleListener {
    int normal = 0, bonus = 0;
    // Both start at 0, the balance before the first game, so a day that never rises above it has a
    // maximum of 0.
    int maxMedal = 0, minMedal = 0;
    // Opens with the starting balance, then gains an entry at every 50th game, counted over normal
    // and bonus games alike.
    std::vector<int> log{0};
    void gamePlayed(GameResult game) override {
        ++(game.bonusGame ? bonus : normal);
        const PlayingData& pd = *PlayingData::getIns();
        maxMedal = std::max(maxMedal, pd.getMedal());
        minMedal = std::min(minMedal, pd.getMedal());
        if (pd.getTotal_Num() % 50 == 0) log.push_back(pd.getMedal());
    }
};

// Takes only the parameter interface because the fixture already brings in the gtest Test base;
// TestWithParam would add a second one.
class VisitBooksTest : public testsupport::FreshStoresTest, public ::testing::WithParamInterface<int> {};

TEST_P(VisitBooksTest, ADayBalancesItsBooksAndSettles) {
    const int setting = GetParam();
    platform::Random::get().seed(9000 + setting);
    Ledger ledger;
    GameCycle cycle(&ledger);
    cycle.setIgnoreLeverLimit(true);

    Visit::startNew(setting);
    PlayingData& pd = *PlayingData::getIns();
    HistoryData& history = *HistoryData::getIns();
    EXPECT_EQ(pd.getSettei(), setting);
    EXPECT_EQ(pd.getMode(), 1);
    EXPECT_EQ(pd.getTenzyo(), 999);
    EXPECT_EQ(history.getAllKadou(), 1);

    HeadlessPlay::playDay(cycle);

    const int total = pd.getTotal_Num();
    EXPECT_GE(total, 10400);
    // The overrun is capped at eight BIGs of 70 games, 560 in all.
    EXPECT_LE(total, 10400 + 70 * 8);  // only the stocks of the last bonuses run over
    EXPECT_EQ(pd.getStock(), 0);       // held stocks are played out before closing
    EXPECT_EQ(pd.getBonusG(), 0);
    EXPECT_FALSE(pd.getstayBonus());

    // Each game costs 3 medals, bonus games included: 1000 games that pay 3150 leave a balance of
    // 150.
    EXPECT_EQ(pd.getMedal(), pd.getPayOut() - 3 * total);
    // Each unit of toshigaku adds 50 medals to the hand without touching the balance: at a balance
    // of -300 with 6 units, the hand holds 0.
    EXPECT_EQ(pd.getMedalShoji(), pd.getMedal() + 50 * pd.getToshigaku());
    EXPECT_GE(pd.getMedalShoji(), 0);
    EXPECT_EQ(history.getAllGame(), total);
    // Every game counts under exactly one role, so the eight counters add up to the total.
    EXPECT_EQ(pd.getBell() + pd.getRep() + pd.getSui() + pd.getCheN() + pd.getCheK() + pd.getCheC() +
                  pd.getRea() + pd.getNil(),
              total);
    EXPECT_EQ(ledger.normal + ledger.bonus, total);
    // A BIG has 70 games and a REG 30. The equality is exact only because no bonus is left half
    // played at closing.
    EXPECT_EQ(ledger.bonus, 70 * pd.getBig() + 30 * pd.getReg());
    EXPECT_GT(pd.getBig() + pd.getReg(), 0);
    EXPECT_EQ(history.getAllBig(), pd.getBig());
    EXPECT_EQ(history.getAllReg(), pd.getReg());
    EXPECT_EQ(pd.getMedalMAX(), ledger.maxMedal);
    EXPECT_EQ(pd.getMedalMIN(), ledger.minMedal);
    EXPECT_LE(pd.getRenchanMAX(), pd.getBig() + pd.getReg());

    const std::vector<int> log = CoinLog::getIns()->getLog();
    // One opening entry plus one per full 50 games: 10400 games give 209 entries.
    EXPECT_EQ(log.size(), size_t(1 + total / 50));
    EXPECT_EQ(log, ledger.log);

    // The results page's figures are the day's books.
    const VisitResults results = Visit::results();
    EXPECT_EQ(results.in, 3LL * total);
    EXPECT_EQ(results.out, pd.getPayOut());
    EXPECT_FLOAT_EQ(results.rate, static_cast<float>(pd.getPayOut()) / static_cast<float>(3 * total));
    // A unit costs 1000 and brings 50 medals, each worth 20, so buying medals leaves the money
    // balance unchanged.
    EXPECT_EQ(results.invested, 1000LL * pd.getToshigaku());
    EXPECT_EQ(results.takenBack, 20LL * pd.getMedalShoji());
    EXPECT_EQ(results.balance, 20LL * pd.getMedal());
    // What was spent and what is left in hand make up the balance.
    EXPECT_EQ(results.takenBack - results.invested, results.balance);
    EXPECT_EQ(results.keihin, Visit::keihinFor(pd.getMedal()));

    // Settling.
    const int medal = pd.getMedal(), medalMax = pd.getMedalMAX(), medalMin = pd.getMedalMIN();
    const int keihin = RootData::getIns()->getKeihin();
    Visit::settle();
    // The stores began empty and this is their first settled day, so the all-time extremes are the
    // day's own.
    EXPECT_EQ(history.getMaxSamai(), medalMax);
    EXPECT_EQ(history.getMinSamai(), medalMin);
    EXPECT_EQ(history.getTotalShushi(), medal * 20);
    // The sign is tested separately because integer division rounds toward zero: -1200 / 500 would
    // take two prizes away.
    EXPECT_EQ(RootData::getIns()->getKeihin(), keihin + (medal < 0 ? 0 : medal / 500));
    EXPECT_EQ(CoinLog::getIns()->getLog(), std::vector<int>{0});

    reload();  // what the files now hold
    // The stores are fetched anew from getIns after the reload instead of going through the
    // earlier references.
    const PlayingData& after = *PlayingData::getIns();
    EXPECT_EQ(after.getSettei(), 0);
    EXPECT_EQ(after.getTenzyo(), 999);
    EXPECT_EQ(after.getTotal_Num(), 0);
    EXPECT_EQ(after.getMedal(), 0);
    EXPECT_EQ(after.getPayOut(), 0);
    EXPECT_EQ(after.getBig() + after.getReg() + after.getNil(), 0);
    EXPECT_EQ(CoinLog::getIns()->getLog(), std::vector<int>{0});
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), total);
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), medal * 20);
    EXPECT_EQ(RootData::getIns()->getKeihin(), keihin + (medal < 0 ? 0 : medal / 500));

    // The next day starts clean.
    Visit::startNew(setting);
    EXPECT_EQ(HistoryData::getIns()->getAllKadou(), 2);
    EXPECT_EQ(PlayingData::getIns()->getSettei(), setting);
}

INSTANTIATE_TEST_SUITE_P(Settings, VisitBooksTest, ::testing::Values(1, 3, 6));

class VisitTest : public testsupport::FreshStoresTest {};

TEST_F(VisitTest, StartGameResumesAVisitInProgress) {
    platform::Random::get().seed(5);
    // Only the fifth entry is on, so the draw can only give setting 5, whatever the seed.
    RootData::getIns()->setModeAry({false, false, false, false, true, false});
    Visit::startGame();
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 5);
    // A mark to recognise the visit by: it must still be there after the second startGame, and the
    // day count must stay at 1.
    PlayingData::getIns()->setTotal_Num(77);
    Visit::startGame();  // resumed: no new day, same setting and counters
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 5);
    EXPECT_EQ(PlayingData::getIns()->getTotal_Num(), 77);
    EXPECT_EQ(HistoryData::getIns()->getAllKadou(), 1);
}

TEST_F(VisitTest, ResultsOfVisitsAtTheEdges) {
    // At this size the money invested is 1000 * 67108864, about 67 billion, which overflows a
    // 32-bit int, hence the long long figures.
    constexpr int kLimit = 1 << 26;  // as far as a loaded visit reaches
    const struct {
        int total, payOut, toshigaku, medalShoji, medal;
        long long in;
        float rate;
        long long invested, takenBack, balance;
        int keihin;
    } cases[] = {
        {0, 0, 0, 0, 0, 0, 0.0f, 0, 0, 0, 0},                     // nothing played
        {100, 0, 6, 0, -300, 300, 0.0f, 6000, 0, -6000, 0},       // nothing paid
        {0, 50, 0, 50, 50, 0, 0.0f, 0, 1000, 1000, 0},            // paid, no game (damaged)
        {1000, 3150, 0, 150, 150, 3000, 1.05f, 0, 3000, 3000, 0}, //
        {kLimit, kLimit, kLimit, kLimit, kLimit, 3LL * kLimit, 1.0f / 3, 1000LL * kLimit, 20LL * kLimit,
         20LL * kLimit, kLimit / 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // The figures are set directly, with no game played, so a row may hold combinations that
        // real play would not leave.
        PlayingData& pd = *PlayingData::getIns();
        pd.setTotal_Num(c.total);
        pd.setPayOut(c.payOut);
        pd.setToshigaku(c.toshigaku);
        pd.setMedalShoji(c.medalShoji);
        pd.setMedal(c.medal);
        const VisitResults r = Visit::results();
        EXPECT_EQ(r.in, c.in);
        EXPECT_EQ(r.out, c.payOut);
        // The rows without games expect a rate of 0. A plain division by an intake of 0 would give
        // NaN for the first row and infinity for the paid one, and both would fail here.
        EXPECT_FLOAT_EQ(r.rate, c.rate);
        EXPECT_EQ(r.invested, c.invested);
        EXPECT_EQ(r.takenBack, c.takenBack);
        EXPECT_EQ(r.balance, c.balance);
        EXPECT_EQ(r.medal, c.medal);
        EXPECT_EQ(r.keihin, c.keihin);
    }
}

TEST(SettingDraw, PicksAmongTheEnabledSettings) {
    platform::Random::get().seed(6);
    // Indexed by the setting itself, 1 to 6, so slot 0 should stay empty.
    int counts[7] = {};
    for (int i = 0; i < 4000; ++i) ++counts[Visit::SelectSettei({true, false, false, false, false, true})];
    // The two enabled settings account for every draw, which shows that no disabled one was
    // picked.
    EXPECT_EQ(counts[1] + counts[6], 4000);
    EXPECT_NEAR(counts[1] / 4000.0, 0.5, 0.05);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(Visit::SelectSettei({false, false, false, false, false, true}), 6);
    // No setting enabled (a damaged save): all six are drawn from.
    int seen = 0;
    // Each draw sets the bit of its setting, so setting 3 sets bit 3. The expected mask has bits 1
    // to 6 set and bit 0 clear: every setting came up, and 0 never did.
    for (int i = 0; i < 600; ++i) seen |= 1 << Visit::SelectSettei({});
    EXPECT_EQ(seen, 0b1111110);
}

TEST(SpecialPrizes, OnePer500MedalsOfBalance) {
    EXPECT_EQ(Visit::keihinFor(-1), 0);
    EXPECT_EQ(Visit::keihinFor(499), 0);
    EXPECT_EQ(Visit::keihinFor(500), 1);
    // Part steps are dropped: 2999 holds five full steps of 500, and the remaining 499 earn
    // nothing.
    EXPECT_EQ(Visit::keihinFor(2999), 5);
}

}  // namespace
}  // namespace machine

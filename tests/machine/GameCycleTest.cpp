/*
 * Plays single games, whole bonuses and long random runs through GameCycle. Tests write the state
 * they need straight into the data stores, drive the cycle, then read the stores, the Recorder's
 * tally of what the cycle asked for, and the cycle's own counter figures. A win in ChoiceFlag
 * normally leads to LineUp; BonusIN starts the bonus, and BonusLOOP001 and BonusLOOP002 alternate
 * until BonusEnd, with ArohaCheck between them when a game is stopped by hand. CheckBonus and skip
 * mode run through the remaining bonus games in one call instead.
 */
#include <gtest/gtest.h>

#include <memory>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "machine/GameCycle.h"
#include "machine/Visit.h"
#include "platform/Random.h"
#include "support/FreshStores.h"
#include "machine/Recorder.h"

namespace machine {
namespace {

using testing::holdLever;
using testing::Recorder;

// Every test (and every case of a table) starts on fresh stores in its own directory, with
// a new visit at setting 4.
class GameCycleTest : public ::testing::Test {
protected:
    void SetUp() override { fresh(); }
    void TearDown() override { DataTesting::clear(); }
    // Rebuilds everything in dependency order: old stores are dropped before their directory is
    // replaced, the new stores are set up before the visit that writes to them, and the cycle
    // comes last. Seeding before the visit starts makes the draws repeat from run to run. An
    // ASSERT failing here leaves this function only, not the test that called it.
    void fresh() {
        DataTesting::clear();
        dir_ = std::make_unique<testsupport::TempDir>();
        ASSERT_FALSE(dir_->path().empty());
        testsupport::useGameResources();
        DataTesting::resetAll(dir_->path());
        platform::Random::get().seed(2024);
        Visit::startNew(4);
        // Assigning resets the counts but keeps the object's address, which is what the cycle is
        // given on the next line.
        rec = Recorder{};
        cycle = std::make_unique<GameCycle>(&rec);
    }
    // Drops the stores held in memory, so the next getIns() has to read what was saved to disk.
    void reload() { DataTesting::dropInstances(); }
    // Fetches the store anew on each call, because fresh() and reload() would leave a kept
    // reference dangling.
    PlayingData& pd() { return *PlayingData::getIns(); }

    std::unique_ptr<testsupport::TempDir> dir_;
    Recorder rec;
    std::unique_ptr<GameCycle> cycle;
};

// Each row holds the lever for a number of ticks and counts the games played. Settings 0 to 4 stop
// after 1, 3, 5, 10 and 100 games, unless the ticks run out first, as with setting 2 and 2 ticks.
// Setting 5 plays on while there are credits: 3 credits give 4 games, and 10 credits over 4 ticks
// give 4 games with 6 left. Setting 7 does not stop in 300 ticks.
TEST_F(GameCycleTest, LeverStopRules) {
    struct Case {
        int leverIte, autoTurbo, ticks, games, creditsLeft;
    };
    const Case cases[] = {
        {0, 0, 10, 1, 0},  {1, 0, 10, 3, 0},   {2, 0, 10, 5, 0},   {2, 0, 2, 2, 0},   {3, 0, 50, 10, 0},
        {4, 0, 500, 100, 0}, {5, 3, 10, 4, 0}, {5, 0, 10, 1, 0},   {5, 10, 4, 4, 6},  {7, 0, 300, 300, 0},
    };
    cycle->setBonusOnScreen(true);  // no bonus can end a run early
    for (const Case& c : cases) {
        RootData::getIns()->setLeverIte(c.leverIte);
        RootData::getIns()->setAutoTurbo(c.autoTurbo);
        EXPECT_EQ(holdLever(*cycle, rec, c.ticks), c.games) << "lever " << c.leverIte << " credits " << c.autoTurbo;
        EXPECT_EQ(RootData::getIns()->getAutoTurbo(), c.creditsLeft) << "lever " << c.leverIte;
    }
    // Still the 6 left by the last setting 5 row. The final row wrote 0 straight to RootData, and
    // its games spent no credit, so the figure was not refreshed.
    EXPECT_EQ(cycle->figures().autoturbo, 6);
}

TEST_F(GameCycleTest, ChargesAGameAndBuysMedalsWhenTheyRunOut) {
    cycle->setBonusOnScreen(true);
    // One medal short of the 3 a game costs, so a purchase of 50 comes first: 2 + 50 - 3 = 49,
    // plus whatever the game pays.
    pd().setMedalShoji(2);
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getToshigaku(), 1);
    EXPECT_EQ(pd().getMedalShoji(), 49 + pd().getPayOut());
    EXPECT_EQ(pd().getMedal(), pd().getPayOut() - 3);
    EXPECT_EQ(pd().getGame(), 1);
    EXPECT_EQ(pd().getTotal_Num(), 1);
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 1);
    EXPECT_EQ(cycle->figures().game, 1);
    EXPECT_EQ(cycle->figures().total, 1);
    EXPECT_EQ(cycle->figures().medal, pd().getMedal());

    // Exactly 3 medals are enough for a game, so nothing is bought and the holding falls to 0 plus
    // this game's payout. PayOut is a running total, hence the difference from the value before.
    pd().setMedalShoji(3);
    const int payout = pd().getPayOut();
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getToshigaku(), 1);
    EXPECT_EQ(pd().getMedalShoji(), pd().getPayOut() - payout);
}

TEST_F(GameCycleTest, ClosesAfterGame10400UnlessAStockIsHeld) {
    // Game 10400 itself is still played; it is the next attempt that is refused with an alert and
    // leaves the total alone.
    pd().setTotal_Num(10399);
    pd().setTenzyo(999);
    cycle->setBonusOnScreen(true);
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getTotal_Num(), 10400);
    EXPECT_EQ(rec.endAlerts, 0);
    cycle->ChoiceFlag();
    EXPECT_EQ(rec.endAlerts, 1);
    EXPECT_EQ(pd().getTotal_Num(), 10400);
    EXPECT_EQ(cycle->figures().medal, pd().getMedal());
    cycle->ChoiceFlag();  // the ready flag stays clear until the lever is let go
    EXPECT_EQ(rec.endAlerts, 1);
    // A press followed by a release sets the ready flag again, so the next attempt is answered
    // with a new alert.
    cycle->didLeverON();
    cycle->didLeverOFF();
    cycle->ChoiceFlag();
    EXPECT_EQ(rec.endAlerts, 2);

    // A held stock is played out first, as a BIG won from stock.
    cycle->setBonusOnScreen(false);
    // A held stock outweighs the closing limit, so game 10401 is played.
    pd().setStock(1);
    pd().setMode(3);
    pd().setGame(0);
    cycle->didLeverON();  // a new press after letting go
    cycle->didLeverOFF();
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getTotal_Num(), 10401);
    EXPECT_EQ(pd().getStock(), 0);  // mode 3 never draws a ceiling of 0
    EXPECT_EQ(pd().getBig(), 1);
    EXPECT_EQ(pd().getMode(), 3);  // kept
    ASSERT_EQ(rec.readies.size(), 1u);
    EXPECT_EQ(cycle->getPlayState(), PlayState::LineUp);
    for (int n = 68; n <= 75; ++n) EXPECT_FALSE(MissionData::getIns()->isMissonNum(n)) << n;  // role "STOCK"
    EXPECT_EQ(HistoryData::getIns()->getOneRenchan(), 1);  // Game was 1

    // Runs through the 70 games of the BIG at once, taking the total from 10401 to 10471, past the
    // limit without an alert.
    cycle->CheckBonus();
    EXPECT_EQ(pd().getTotal_Num(), 10471);
    EXPECT_EQ(cycle->getPlayState(), PlayState::BonusEnd);
    // The bonus games may have won further stocks. With one in hand the next game is played and
    // the alerts stay at 2; without one the hall closes again and they reach 3.
    const int stocks = pd().getStock();
    cycle->ChoiceFlag();
    EXPECT_EQ(rec.endAlerts, stocks > 0 ? 2 : 3);
}

TEST_F(GameCycleTest, CeilingZeroForcesABigAndRedrawsTheModeFromTheRole) {
    pd().setMode(0);  // never drawn again
    // The ceiling counts down the games left until a bonus is certain, so at 0 the very next game
    // must win whatever role is drawn.
    pd().setTenzyo(0);
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getBig(), 1);
    EXPECT_EQ(HistoryData::getIns()->getAllBig(), 1);
    EXPECT_EQ(pd().getBonusG(), 70);
    EXPECT_NE(pd().getMode(), 0);
    EXPECT_TRUE(pd().getstayBonus());
    EXPECT_EQ(pd().getGame(), 0);
    ASSERT_EQ(rec.readies.size(), 1u);
    EXPECT_EQ(rec.readies[0], tagTypeBonus::BIG);
    // The drawn role names the bonus: one of 68..75 is cleared.
    int why = 0;
    for (int n = 68; n <= 75; ++n) why += MissionData::getIns()->isMissonNum(n);
    EXPECT_EQ(why, 1);
    // The lineup blocks the lever.
    const int total = pd().getTotal_Num();
    cycle->didLeverON();
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getTotal_Num(), total);
}

// Winning draws a new ceiling, which in mode 7 is 0 or 32. A ceiling of 0 drawn at that point is
// booked as one stock; with 32 there is none.
TEST_F(GameCycleTest, ACeilingOfZeroAfterTheBookingAddsAStock) {
    int withStock = 0, without = 0;
    // Repeats until both outcomes have been seen, with 300 tries as the limit.
    for (int i = 0; i < 300 && (withStock == 0 || without == 0); ++i) {
        pd().setMode(7);
        pd().setTenzyo(0);
        pd().setStock(0);
        pd().setBonusG(0);
        // The last win left the cycle in LineUp, where the lever does nothing, so it is set back
        // to Idle by hand.
        cycle->setPlayState(PlayState::Idle);
        cycle->ChoiceFlag();
        ASSERT_EQ(cycle->getPlayState(), PlayState::LineUp);
        ASSERT_TRUE(pd().getTenzyo() == 0 || pd().getTenzyo() == 32);
        ASSERT_EQ(pd().getStock(), pd().getTenzyo() == 0 ? 1 : 0);
        ++(pd().getStock() ? withStock : without);
    }
    EXPECT_GT(withStock, 0);
    EXPECT_GT(without, 0);
}

TEST_F(GameCycleTest, GamesDuringABonusViewWinNothingAndKeepTheStock) {
    cycle->setBonusOnScreen(true);
    // Either the ceiling of 0 here or the stock set below would win a bonus at once if no bonus
    // were on screen.
    pd().setTenzyo(0);
    cycle->ChoiceFlag();
    pd().setTenzyo(999);
    pd().setStock(1);
    cycle->ChoiceFlag();
    EXPECT_EQ(pd().getTotal_Num(), 2);
    EXPECT_EQ(pd().getBig() + pd().getReg(), 0);
    EXPECT_EQ(pd().getStock(), 1);
    EXPECT_TRUE(rec.readies.empty());
}

// Checks the chain limits at their edges, counting the winning game: 99 games before makes game
// 100, which continues the chain, while 100 before makes game 101, which ends it. Likewise game 32
// still counts as within 32.
TEST_F(GameCycleTest, ChainFigures) {
    struct Case {
        int gameBefore;
        int renchan, renchanMax, within32, oneRenchan;
    };
    // Renchan starts at 2 (max 2); the history maximum is 0.
    const Case cases[] = {
        {100, 0, 2, 0, 0},  // game 101: the chain ends
        {99, 3, 3, 0, 0},   // game 100: it goes on
        {31, 3, 3, 1, 0},   // game 32: within 32
        {0, 3, 3, 1, 1},    // game 1: one-game chain
    };
    for (const Case& c : cases) {
        // The history figures add up from win to win, so each row needs new stores.
        fresh();
        pd().setRenchan(2);
        pd().setRenchanMAX(2);
        pd().setGame(c.gameBefore);
        pd().setTenzyo(0);
        cycle->setPlayState(PlayState::Idle);
        cycle->ChoiceFlag();
        EXPECT_EQ(pd().getRenchan(), c.renchan) << c.gameBefore;
        EXPECT_EQ(pd().getRenchanMAX(), c.renchanMax) << c.gameBefore;
        EXPECT_EQ(pd().getWithin32G(), c.within32) << c.gameBefore;
        EXPECT_EQ(HistoryData::getIns()->getRenchanWithin32(), c.within32) << c.gameBefore;
        EXPECT_EQ(HistoryData::getIns()->getOneRenchan(), c.oneRenchan) << c.gameBefore;
        // The history's maximum is written when a chain ends, not while it grows, so the first row
        // alone records the 2.
        EXPECT_EQ(HistoryData::getIns()->getMaxRenchan(), c.gameBefore == 100 ? 2 : 0) << c.gameBefore;
    }
}

TEST_F(GameCycleTest, SkipModeCountsTheBonusOutInOneTick) {
    // With the debug flag on, a win skips the lineup: one call plays the winning game and the 70
    // bonus games, 71 in total, and no ready or closing is signalled.
    pd().setDebug(true);
    pd().setTenzyo(0);
    cycle->ChoiceFlag();
    EXPECT_TRUE(rec.readies.empty());
    EXPECT_EQ(pd().getTotal_Num(), 71);
    EXPECT_EQ(rec.bonusGames, 70);
    EXPECT_EQ(pd().getBonusG(), 0);
    EXPECT_FALSE(pd().getstayBonus());
    EXPECT_EQ(cycle->getPlayState(), PlayState::BonusEnd);
    EXPECT_TRUE(cycle->isReady());
    EXPECT_EQ(cycle->figures().game, 0);
    EXPECT_EQ(rec.closings, 0);
    // Normal play goes on in BonusEnd.
    cycle->ChoiceFlag();
    EXPECT_EQ(rec.normalGames, 2);
}

TEST_F(GameCycleTest, CheckBonusFinishesABonusFoundInProgress) {
    // With no bonus in progress the call must change nothing, not even the play state.
    cycle->CheckBonus();
    EXPECT_EQ(pd().getTotal_Num(), 0);
    EXPECT_EQ(cycle->getPlayState(), PlayState::Idle);

    // Stands for a bonus broken off with 12 games left. They are all counted in the single call,
    // and the stay flag is cleared with them.
    pd().setBonusG(12);
    pd().setstayBonus(true);
    cycle->CheckBonus();
    EXPECT_EQ(pd().getTotal_Num(), 12);
    EXPECT_EQ(pd().getBonusG(), 0);
    EXPECT_EQ(pd().getGame(), 0);
    EXPECT_FALSE(pd().getstayBonus());
    EXPECT_EQ(cycle->getPlayState(), PlayState::BonusEnd);
    // Blanks paid as bells while the bonus was on.
    EXPECT_EQ(pd().getPayOut(), 7 * pd().getNil() + 7 * pd().getBell() + 3 * pd().getRep() + 4 * pd().getSui() +
                                    pd().getCheN() + pd().getCheK() + pd().getCheC() + pd().getRea());
}

// Plays a lined-up bonus the way the scene does, stopping every hand-stopped game at once.
void playOnReels(GameCycle& cycle, Recorder& rec) {
    // A BIG has 70 games, so 200 passes are ample; the guard keeps a cycle that never reaches
    // BonusEnd from hanging the test.
    for (int guard = 0; guard < 200 && cycle.getPlayState() != PlayState::BonusEnd; ++guard) {
        const int resets = rec.reelResets;
        cycle.BonusLOOP001();
        if (cycle.getPlayState() == PlayState::StockGame || cycle.getPlayState() == PlayState::ChanceGame)
            cycle.ArohaCheck();  // the player stopped the three reels
        cycle.BonusLOOP002();
        if (cycle.getPlayState() != PlayState::BonusEnd) {
            // The reels are reset once for the next game on every pass but the last, which ends
            // the bonus.
            ASSERT_EQ(rec.reelResets, resets + 1);
        }
    }
}

TEST_F(GameCycleTest, ABonusPlayedOnTheReels) {
    for (tagTypeBonus type : {tagTypeBonus::BIG, tagTypeBonus::REG}) {
        fresh();
        pd().setBonusG(bonusGames(type));
        cycle->BonusReady(type);
        EXPECT_EQ(cycle->getPlayState(), PlayState::LineUp);
        EXPECT_TRUE(pd().getstayBonus());
        cycle->setBonusOnScreen(true);
        const int total = pd().getTotal_Num();
        const BonusStart start = cycle->BonusIN();
        EXPECT_EQ(start.type, type);
        EXPECT_EQ(start.name, type == tagTypeBonus::BIG ? "BIG" : "REG");
        EXPECT_FLOAT_EQ(start.wait, type == tagTypeBonus::BIG ? 7.3f : 3.8f);
        pd().setBonusG(bonusGames(type));
        playOnReels(*cycle, rec);
        EXPECT_EQ(pd().getTotal_Num(), total + bonusGames(type));
        EXPECT_EQ(rec.bonusGames, bonusGames(type));
        EXPECT_EQ(rec.coins, bonusGames(type));
        EXPECT_EQ(rec.pauses.size(), size_t(bonusGames(type)));
        EXPECT_EQ(pd().getBonusG(), 0);
        EXPECT_FALSE(pd().getstayBonus());
        EXPECT_EQ(rec.closings, 1);
        // Every bonus game ends in one of two ways: the reels stop by themselves, or a voice plays
        // and the player stops them. The two counts must therefore add up to the length of the
        // bonus.
        EXPECT_EQ(rec.autoStops + int(rec.voices.size()), bonusGames(type));
        EXPECT_FALSE(cycle->getArohaShown());
        // A played-out bonus saves: the file holds the finished bonus.
        reload();
        EXPECT_EQ(PlayingData::getIns()->getTotal_Num(), total + bonusGames(type));
        EXPECT_FALSE(PlayingData::getIns()->getstayBonus());
    }
}

// What the counter shows holds still through a bonus, as a hall's counter does: the games
// to the bonus, the ceiling, the mode and the rates wait until the bonus has gone; the
// medals of a hand-stopped bonus game move twice, at the bet and when the reels stop.
TEST_F(GameCycleTest, CounterFiguresHoldStillThroughABonus) {
    pd().setGame(40);
    pd().setTotal_Num(500);
    pd().setTenzyo(999);
    pd().setMode(1);
    RootData::getIns()->setAutoTurbo(12);
    // The values above went straight into the stores, so the figures have to be loaded from them
    // before they can be compared.
    cycle->loadFigures();
    EXPECT_EQ(cycle->figures(), (CounterFigures{.game = 40, .total = 500, .tenzyo = 999, .settei = 4, .mode = 1,
                                                .autoturbo = 12, .medal = pd().getMedal(), .big = 0, .reg = 0,
                                                .rateTotal = 500, .rateBig = 0, .rateReg = 0}));

    pd().setTenzyo(0);  // the next game is a BIG
    cycle->ChoiceFlag();
    ASSERT_EQ(cycle->getPlayState(), PlayState::LineUp);
    // The win shows at once in the BIG count and in the rates, which include the winning game
    // (501). The game count stays at 41 although the store is already back to 0, and the ceiling
    // stays at 999.
    const CounterFigures won = cycle->figures();
    EXPECT_EQ(won.game, 41);
    EXPECT_EQ(pd().getGame(), 0);
    EXPECT_EQ(won.big, 1);
    EXPECT_EQ(won.tenzyo, 999);
    EXPECT_EQ(won.mode, 1);
    EXPECT_EQ(won.rateTotal, 501);
    EXPECT_EQ(won.rateBig, 1);

    cycle->setBonusOnScreen(true);
    cycle->BonusIN();
    int handStopped = 0;
    for (int guard = 0; guard < 200 && cycle->getPlayState() != PlayState::BonusEnd; ++guard) {
        const int medal = pd().getMedal();
        cycle->BonusLOOP001();
        EXPECT_EQ(cycle->figures().total, pd().getTotal_Num());
        if (cycle->getPlayState() == PlayState::StockGame || cycle->getPlayState() == PlayState::ChanceGame) {
            ++handStopped;
            // The bet of 3 is shown at once, but the payout is held back until ArohaCheck, as it
            // would give away the result while the reels are turning.
            EXPECT_EQ(cycle->figures().medal, medal - 3);  // the reels still spin
            cycle->ArohaCheck();
        }
        EXPECT_EQ(cycle->figures().medal, pd().getMedal());
        cycle->BonusLOOP002();
        const CounterFigures f = cycle->figures();
        EXPECT_EQ(f.game, 41);
        EXPECT_EQ(f.tenzyo, 999);
        EXPECT_EQ(f.mode, 1);
        EXPECT_EQ(f.rateTotal, 501);
    }
    ASSERT_EQ(cycle->getPlayState(), PlayState::BonusEnd);
    // 500 games before, the winning game and 70 bonus games.
    EXPECT_EQ(pd().getTotal_Num(), 571);
    EXPECT_GT(handStopped, 0);

    // Releases the held figures: game count, ceiling, mode and rate total now catch up with the
    // stores.
    cycle->refreshCounter();  // the bonus views have gone
    const CounterFigures after = cycle->figures();
    EXPECT_EQ(after.game, 0);
    EXPECT_EQ(after.tenzyo, pd().getTenzyo());
    EXPECT_EQ(after.mode, pd().getMode());
    EXPECT_EQ(after.rateTotal, 571);
    EXPECT_EQ(after.rateBig, 1);
    EXPECT_EQ(after.medal, pd().getMedal());
    EXPECT_EQ(after.autoturbo, RootData::getIns()->getAutoTurbo());
}

TEST_F(GameCycleTest, BonusGamesByRole) {
    // Hand-stopped games by role: stock games for the sure roles, chance games for the others.
    cycle->setBonusOnScreen(true);
    // Far more games than the loop plays, so the bonus cannot run out midway.
    pd().setBonusG(100000);
    pd().setstayBonus(true);
    cycle->setPlayState(PlayState::Idle);
    int stockGames = 0, chanceGames = 0, commonChance = 0, common = 0;
    for (int i = 0; i < 20000; ++i) {
        const int stock = pd().getStock();
        cycle->BonusLOOP001();
        const Role r = roleOf(cycle->getBonusRole());
        const PlayState s = cycle->getPlayState();
        if (r == Role::CheK || r == Role::CheC || r == Role::Rea) {
            ASSERT_EQ(s, PlayState::StockGame);
        }
        if (s == PlayState::StockGame) {
            ++stockGames;
            // A stock game adds exactly one stock as soon as BonusLOOP001 returns, before the
            // reels are stopped.
            ASSERT_EQ(pd().getStock(), stock + 1);
        } else {
            ASSERT_EQ(pd().getStock(), stock);
        }
        if (s == PlayState::ChanceGame) ++chanceGames;
        if (r == Role::Bell || r == Role::Rep || r == Role::Nil) {
            ++common;
            // Bells, replays and blanks turn into a chance game about once in 100; the roles that
            // are neither common nor sure always give a chance game unless they win a stock.
            commonChance += s == PlayState::ChanceGame;
        } else if (s != PlayState::StockGame) {
            ASSERT_EQ(s, PlayState::ChanceGame) << roleName(r);
        }
        // Stopping the reels puts the cycle back to Idle, ready for the next BonusLOOP001.
        if (s != PlayState::Idle) cycle->ArohaCheck();
        ASSERT_EQ(cycle->getPlayState(), PlayState::Idle);
    }
    EXPECT_GT(stockGames, 0);
    EXPECT_NEAR(commonChance / double(common), 0.01, 0.003);
    EXPECT_EQ(rec.voices.size(), size_t(stockGames + chanceGames));
    EXPECT_EQ(rec.stockAnnouncements, stockGames);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(84));
    // Mission 80 follows the first stock announcement, with BonusLOOP002.
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(80));
    cycle->BonusLOOP002();
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(80));
}

TEST_F(GameCycleTest, NoAnnouncementAtTheEndWithoutAStock) {
    for (int i = 0; i < 50; ++i) {
        pd().setStock(0);
        // With no games left and the state Idle, BonusLOOP002 takes the step that ends the bonus,
        // which is where the announcement would be made.
        pd().setBonusG(0);
        cycle->setPlayState(PlayState::Idle);
        cycle->BonusLOOP002();
        ASSERT_EQ(cycle->getPlayState(), PlayState::BonusEnd);
        cycle->BonusLOOP002();  // nothing more happens in BonusEnd
    }
    EXPECT_EQ(rec.arohaEnd, 0);
    int shown = 0;
    for (int i = 0; i < 400; ++i) {
        pd().setStock(1);
        // Each call leaves the cycle in BonusEnd, where a further call does nothing, so every
        // round has to start from Idle again.
        cycle->setPlayState(PlayState::Idle);
        const int before = rec.arohaEnd;
        cycle->BonusLOOP002();
        shown += rec.arohaEnd - before;
    }
    // With a stock in hand the announcement comes about half the time. Over 400 rounds the
    // standard deviation is 0.025, so the tolerance is four of them.
    EXPECT_NEAR(shown / 400.0, 0.5, 0.1);
}

TEST_F(GameCycleTest, LineupVoiceOnlyForABig) {
    // The voice goes by the number of bonus games: 30 never has it, while 70 has it about one time
    // in three. Mission 78 is cleared by a lineup that was voiced, so it must still be open after
    // the first hundred calls.
    pd().setBonusG(30);
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(cycle->lineupVoice());
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(78));
    pd().setBonusG(70);
    int voiced = 0;
    for (int i = 0; i < 3000; ++i) voiced += cycle->lineupVoice();
    EXPECT_NEAR(voiced / 3000.0, 1 / 3.0, 0.03);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(78));
}

}  // namespace
}  // namespace machine

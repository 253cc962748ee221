// The lever through the play scene: games per press for every lever setting, the closing
// of the day, keys, and a won bonus blocking the lever until it is lined up.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "data/RootData.h"
#include "views/BonusView.h"
#include "views/Counter.h"
#include "engine/node/Label.h"

using namespace engine;
using machine::PlayState;

namespace {

class LeverPressTest : public playtest::PlayTest {};

struct PressCase {
    const char* name;
    int leverIte;
    int autoTurbo;
    float hold;      // seconds the lever is held
    int games;       // games the press plays
    int turboLeft;   // auto-turbo credits afterwards
};

TEST_F(LeverPressTest, OnePressPlaysTheGamesOfTheLeverSetting) {
    const PressCase cases[] = {
        {"one game even when held", 0, 0, 1.0f, 1, 0},
        {"three games", 1, 0, 1.0f, 3, 0},
        {"five games", 2, 0, 1.0f, 5, 0},
        {"five games let go after two ticks", 2, 0, 0.045f, 2, 0},
        {"ten games", 3, 0, 1.0f, 10, 0},
        {"a hundred games", 4, 0, 3.0f, 100, 0},
        {"auto turbo plays the credits and one more", 5, 3, 1.0f, 4, 0},
        {"auto turbo without credits plays one", 5, 0, 1.0f, 1, 0},
        {"an unknown setting runs while held", 9, 0, 0.5f, 25, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A bonus would end the run early: try a few seeds for one without.
        bool measured = false;
        for (uint64_t s = 1; s <= 10 && !measured; ++s) {
            DataTesting::resetAll(dir_.path());
            platform::Random::get().seed(s);
            RootData::getIns()->setLeverIte(c.leverIte);
            RootData::getIns()->setAutoTurbo(c.autoTurbo);
            openVisit(6);
            const int before = total();
            holdLever(c.hold);
            if (scene->getPlayState() == PlayState::LineUp) continue;
            measured = true;
            // Without a count limit the run is as long as the hold: a tick every 0.02 s.
            const int slack = c.leverIte > 5 ? 1 : 0;
            EXPECT_NEAR(total() - before, c.games, slack);
            EXPECT_EQ(pd().getGame(), total() - before);
            EXPECT_EQ(RootData::getIns()->getAutoTurbo(), c.turboLeft);
            EXPECT_EQ(scene->getCounter()->getTOTAL(), total());
        }
        EXPECT_TRUE(measured) << "every seed won a bonus";
    }
}

TEST_F(LeverPressTest, ATouchBesideTheLeverPlaysNothing) {
    RootData::getIns()->setLeverIte(3);
    openVisit();
    driver->touchDown({10, 10}, 1);
    driver->advance(0.5f);
    driver->touchUp({10, 10}, 1);
    EXPECT_EQ(total(), 0);
}

TEST_F(LeverPressTest, SpaceHeldWorksAsTheLeverHeld) {
    RootData::getIns()->setLeverIte(9);  // no count limit: the run lasts while Space is held
    openVisit(6);
    driver->keyDown(KeyCode::KEY_SPACE);
    driver->keyDown(KeyCode::KEY_SPACE);  // key repeat changes nothing
    driver->advance(0.2f);
    EXPECT_TRUE(scene->cycle().isLeverHeld());
    driver->keyUp(KeyCode::KEY_SPACE);
    driver->step(0);
    EXPECT_FALSE(scene->cycle().isLeverHeld());
    const int played = total();
    EXPECT_NEAR(played, 10, 1);  // a tick every 0.02 s
    driver->advance(0.2f);
    EXPECT_EQ(total(), played);
}

TEST_F(LeverPressTest, TheDayClosesAfterGame10400) {
    RootData::getIns()->setLeverIte(3);
    openVisit();
    pd().setTotal_Num(10399);
    clearSounds();
    holdLever(1.0f);
    EXPECT_EQ(total(), 10400);  // the last game is played, then the machine is closed
    EXPECT_TRUE(played("CV_HEITEN"));
    holdLever(1.0f);
    EXPECT_EQ(total(), 10400);
}

TEST_F(LeverPressTest, CounterFollowsTheGames) {
    RootData::getIns()->setLeverIte(2);
    openVisit(6);
    holdLever(1.0f);
    ASSERT_NE(scene->getPlayState(), PlayState::LineUp);
    const Counter* counter = scene->getCounter();
    EXPECT_EQ(counter->getLabel(Counter::GAME)->getString(), "5");
    EXPECT_EQ(counter->getLabel(Counter::TOTAL_GAMES)->getString(), "5G");
    EXPECT_EQ(counter->getLabel(Counter::MEDAL)->getString(), std::to_string(pd().getMedal()));
    EXPECT_EQ(counter->getLabel(Counter::CLOCK)->getString(), "10:00");
}

class BonusBlockTest : public playtest::PlayTest {};

TEST_F(BonusBlockTest, AWonBonusBlocksTheLeverUntilLinedUp) {
    openVisit();
    clearSounds();
    winBig();
    ASSERT_EQ(scene->getPlayState(), PlayState::LineUp);
    EXPECT_EQ(total(), 1);
    EXPECT_EQ(pd().getBig(), 1);
    EXPECT_EQ(pd().getBonusG(), 70);
    EXPECT_TRUE(pd().getstayBonus());
    ASSERT_NE(scene->getBonusView(), nullptr);
    EXPECT_NE(scene->getChildByName("REEL"), nullptr);
    EXPECT_NE(scene->getChildByName("INPUT"), nullptr);
    EXPECT_EQ(scene->getReelPanel()->getRole(), "BIG");
    EXPECT_FALSE(scene->getLever()->getcanLeverOFF());  // sprung back

    // The lever by touch, by key and by its operation: no game while the bonus waits.
    RootData::getIns()->setLeverIte(3);
    holdLever(0.5f);
    driver->keyDown(KeyCode::KEY_SPACE);
    driver->advance(0.5f);
    driver->keyUp(KeyCode::KEY_SPACE);
    scene->didLeverON();
    driver->advance(0.5f);
    scene->didLeverOFF();
    EXPECT_EQ(total(), 1);

    stopAllReels();
    // During the jingle the play state stays LineUp: still no game.
    scene->didLeverON();
    driver->advance(1.0f);
    scene->didLeverOFF();
    EXPECT_EQ(total(), 1);
    EXPECT_TRUE(played("SINGLE_BIG"));
}

TEST_F(BonusBlockTest, SkipModeCountsTheBonusOutInOneTick) {
    openVisit();
    pd().setDebug(true);
    winBig();
    EXPECT_EQ(total(), 71);
    EXPECT_EQ(pd().getBonusG(), 0);
    EXPECT_EQ(scene->getPlayState(), PlayState::BonusEnd);
    EXPECT_EQ(scene->getBonusView(), nullptr);
    EXPECT_FALSE(pd().getstayBonus());
    EXPECT_EQ(scene->getCounter()->getLabel(Counter::GAME)->getString(), "0");
}

}  // namespace

// The play screen drawn by the real SDL renderer offscreen through a whole bonus. Pictures
// of the announcement, the lineup, a bonus game and the end are written for a look
// (PALMORA_BINARY_DIR/test-output/scenes/), and a few pixels are checked.
#include <gtest/gtest.h>

#include "PlayFixture.h"
#include "engine/base/Scheduler.h"
#include "support/OffscreenRender.h"
#include "views/BonusView.h"
#include "views/ReelPanel.h"

using namespace engine;
using machine::PlayState;

namespace {

using testsupport::Rgba;

class RenderedPlayTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        ASSERT_TRUE(screen_.open("scenes", dir_.path())) << SDL_GetError();
    }
    void TearDown() override {
        driver.reset();
        screen_.close();
        PlayTest::TearDown();
    }
    void driverCreated() override { Director::getInstance()->setGraphicsBackend(screen_.graphics()); }

    void shot(const std::string& name) {
        driver->step(1.0f / 45);
        screen_.capture(name);
    }
    // Game time at 8x speed: fewer frames to draw.
    void fast(float seconds) {
        Director::getInstance()->getScheduler()->setTimeScale(8.0f);
        driver->advance(seconds / 8.0f);
        Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    }
    Rgba at(float x, float y) { return screen_.at(x, y); }

    testsupport::OffscreenRender screen_;
};

TEST_F(RenderedPlayTest, ABonusFromTheAnnouncementToTheEnd) {
    RootData::getIns()->setGodEye_Mode(true);
    openVisit(4);
    fast(2.5f);  // the background has faded in
    shot("01-play.png");
    // The header bar's blue at its edge.
    const Rgba bar = at(384 - 280, 1020);
    EXPECT_EQ(bar.b, 255);
    EXPECT_EQ(bar.g, 132);

    winBig();
    driver->advance(0.3f);
    shot("02-announcement.png");
    ASSERT_TRUE(waitForButtons());
    shot("03-lineup-buttons.png");
    driver->tap(buttonPoint(0), 2);
    driver->tap(buttonPoint(1), 2);
    driver->advance(0.3f);
    shot("04-lineup-two-stopped.png");
    driver->tap(buttonPoint(2), 2);
    fast(1.0f);
    shot("05-bonus-start.png");
    // A short bonus keeps the software renderer's frames few.
    pd().setBonusG(6);
    fast(7.0f);
    bool byHand = false;
    for (float t = 0; t < 120 && scene->getPlayState() != PlayState::BonusEnd; t += 0.1f) {
        InputPanel* p = scene->getInputPanel();
        if (p && p->isAcceptingPresses()) {
            if (!byHand) shot("06-bonus-game-by-hand.png");
            byHand = true;
            for (int r = 0; r < 3; ++r) driver->tap(buttonPoint(r), 2);
        }
        if (pd().getBonusG() == 3 && !scene->getInputPanel()) {
            driver->advance(0.25f);  // the symbols have landed
            shot("07-bonus-game.png");
        }
        fast(0.1f);
    }
    ASSERT_EQ(scene->getPlayState(), PlayState::BonusEnd);
    driver->advance(0.5f);
    shot("08-bonus-end.png");
    fast(2.5f);
    shot("09-after-bonus.png");
}

}  // namespace

// The results panel and its dialogs drawn by the real SDL renderer offscreen. Pictures of
// each step are written for a look (PALMORA_BINARY_DIR/test-output/results/), and a few
// pixels are checked.
#include <gtest/gtest.h>

#include "engine/base/Scheduler.h"
#include "engine/node/Sprite.h"
#include "engine/widget/MenuItem.h"
#include "results_fixture.h"
#include "support/OffscreenRender.h"
#include "views/PauseView.h"

using namespace engine;

namespace {

using testsupport::Rgba;

class ResultsRenderTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        ASSERT_TRUE(screen_.open("results", dir_.path())) << SDL_GetError();
    }
    void TearDown() override {
        // The driver goes before the screen closes, because the Director draws through the backend
        // that the screen supplies.
        driver.reset();
        screen_.close();
        ResultsTest::TearDown();
    }
    void driverCreated() override { Director::getInstance()->setGraphicsBackend(screen_.graphics()); }

    void shot(const std::string& name) {
        // One frame of 1/45 s runs first, so the picture shows the result of the last press.
        driver->step(1.0f / 45);
        screen_.capture(name);
    }
    Rgba at(float x, float y) { return screen_.at(x, y); }

    // Pixels of the graph's green and red scale texts, however faint, in the band along the
    // pages' left edge (the open panel stands on screen as in its own space), from just
    // under the pages to their top, the row of prizes left out.
    int scalePixelsAtTheLeftEdge() {
        int n = 0;
        for (float x = 96; x < 126; ++x)
            for (float y = 556; y < 860; ++y) {
                if (y >= 584 && y < 644) continue;  // the prizes
                const Rgba p = at(x, y);
                const bool green = p.g - p.r > 24 && p.g - p.b > 24;
                const bool red = p.r - p.g > 24 && p.r - p.b > 24;
                n += green || red;
            }
        return n;
    }

    testsupport::OffscreenRender screen_;
};

TEST_F(ResultsRenderTest, PlayPanelExitDialogSettlementSealAndLeaveDialog) {
    fillVisit();
    openVisit(5);
    driver->advance(2.2f);  // the background has faded in
    SwipeView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    shot("01-play-panel.png");
    // The side border's light blue, left edge of the panel.
    const float left = 384 - 288;
    const Rgba border = at(left + 1, 700);
    EXPECT_GT(border.b, 200);
    EXPECT_GT(border.g, 100);
    EXPECT_LT(border.r, 60);

    press(panel->getExitButton());
    driver->advance(0.6f);
    shot("02-exit-dialog.png");

    AlertDialog* dialog = alert();
    ASSERT_NE(dialog, nullptr);
    press(dialog->getButton(AlertExit::kSettle));
    driver->advance(0.35f);
    shot("03-settling.png");
    driver->advance(1.6f);
    SwipeView* results = scene->getSwipeView();
    ASSERT_NE(results, nullptr);
    ASSERT_TRUE(results->isSettlement());
    shot("04-settlement.png");
    // The graph page behind the results draws nothing through them or beside them.
    EXPECT_EQ(scalePixelsAtTheLeftEdge(), 0);

    ASSERT_NE(results->getSeal(), nullptr);
    press(results->getSeal());
    driver->advance(0.1f);
    shot("05-seal-open.png");

    press(results->getTabLeft());
    driver->advance(0.1f);
    shot("06-graph-page.png");
    EXPECT_GT(scalePixelsAtTheLeftEdge(), 0);  // the scale itself, now its page is shown

    press(results->getHandleSprite());
    driver->advance(1.2f);
    ASSERT_NE(scene->getChildByName(GameScene::kNamePause), nullptr);
    shot("07-leave-dialog.png");
}

TEST_F(ResultsRenderTest, ClosingAlert) {
    RootData::getIns()->setLeverIte(3);
    // 10399 games is one short of the closing count, so the lever pull below plays game 10400 and
    // brings up the alert.
    fillVisit({.total = 10399, .medal = -2200, .toshigaku = 60, .medalShoji = 10, .medalMax = 400, .medalMin = -2500});
    openVisit(2);
    driver->advance(2.2f);
    holdLever(0.5f);
    driver->advance(0.6f);
    ASSERT_NE(alert(), nullptr);
    shot("08-closing-alert.png");
    press(alert()->getButton(EndAlert::kSettle));
    driver->advance(1.5f);
    shot("09-closing-settlement.png");
}

}  // namespace

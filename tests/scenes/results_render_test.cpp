// The results panel and its dialogs drawn by the real SDL renderer offscreen. Pictures of
// each step are written for a look (PALMORA_BINARY_DIR/test-output/results/), and a few
// pixels are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Scheduler.h"
#include "engine/node/Sprite.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/widget/MenuItem.h"
#include "results_fixture.h"
#include "views/PauseView.h"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

class ResultsRenderTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        gfx_ = std::make_unique<sdl::SdlGraphics>(renderer_, false);
    }
    void TearDown() override {
        driver.reset();
        Director::reset();  // drops every texture before the renderer goes
        gfx_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        ResultsTest::TearDown();
    }
    void driverCreated() override { Director::getInstance()->setGraphicsBackend(gfx_.get()); }

    void shot(const std::string& name) {
        driver->step(1.0f / 45);
        const char* bin = std::getenv("PALMORA_BINARY_DIR");
        std::filesystem::path dir = std::filesystem::path(bin && *bin ? bin : dir_.path()) / "test-output" / "results";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(gfx_->captureFrame((dir / name).string())) << name;
    }
    Rgba at(float x, float y) {
        SDL_Surface* s = gfx_->readFrame();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        const int px = static_cast<int>(x), py = s->h - 1 - static_cast<int>(y);
        const uint32_t p = static_cast<uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
        SDL_FreeSurface(s);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SdlGraphics> gfx_;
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

    ASSERT_NE(results->getSeal(), nullptr);
    press(results->getSeal());
    driver->advance(0.1f);
    shot("05-seal-open.png");

    press(results->getTabLeft());
    driver->advance(0.1f);
    shot("06-graph-page.png");

    press(results->getHandleSprite());
    driver->advance(1.2f);
    ASSERT_NE(scene->getChildByName(GameScene::kNamePause), nullptr);
    shot("07-leave-dialog.png");
}

TEST_F(ResultsRenderTest, ClosingAlert) {
    RootData::getIns()->setLeverIte(3);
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

// The play screen drawn by the real SDL renderer offscreen through a whole bonus. Pictures
// of the announcement, the lineup, a bonus game and the end are written for a look
// (PALMORA_BINARY_DIR/test-output/scenes/), and a few pixels are checked.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "PlayFixture.h"
#include "engine/base/Scheduler.h"
#include "engine/sdl/SdlGraphics.h"
#include "views/BonusView.h"
#include "views/ReelPanel.h"

using namespace engine;
using machine::PlayState;

namespace {

struct Rgba {
    int r, g, b, a;
};

class RenderedPlayTest : public playtest::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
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
        PlayTest::TearDown();
    }
    void driverCreated() override { Director::getInstance()->setGraphicsBackend(gfx_.get()); }

    void shot(const std::string& name) {
        driver->step(1.0f / 45);
        const char* bin = std::getenv("PALMORA_BINARY_DIR");
        std::filesystem::path dir = std::filesystem::path(bin && *bin ? bin : dir_.path()) / "test-output" / "scenes";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(gfx_->captureFrame((dir / name).string())) << name;
    }
    // Game time at 8x speed: fewer frames to draw.
    void fast(float seconds) {
        Director::getInstance()->getScheduler()->setTimeScale(8.0f);
        driver->advance(seconds / 8.0f);
        Director::getInstance()->getScheduler()->setTimeScale(1.0f);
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

// The settings panel, the manual's pages and the review prompt drawn by the real SDL
// renderer offscreen, over the title's backdrop; the pictures are written for a look
// (PALMORA_BINARY_DIR/test-output/views/).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/AudioManager.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/sdl/SdlGraphics.h"
#include "engine/widget/PageView.h"
#include "support/FreshStores.h"
#include "views/ConfigView.h"
#include "views/HelpView.h"
#include "views/ReviewView.h"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b;
};

class OverlayPictureTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        gfx_ = std::make_unique<sdl::SdlGraphics>(renderer_, false);
        Director::getInstance()->setGraphicsBackend(gfx_.get());
        savedPaths_ = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({});
        AudioManager::deleteInstance();
        AudioManager::getInstance()->readAudioListFile("audio.json");
        FileUtils::getInstance()->setSearchPaths({"img", "img/common", "img/01_Title", "img/Slot", "img/Slot/Lever",
                                                  "img/Icon", "fonts/", "img/Indicator_Parts"});
        missingBefore_ = missingAssetCount();
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("00_Common.plist");
        auto scene = Scene::create();
        scene_ = scene.get();
        driver.runWithScene(std::move(scene));
        const Size v = Director::getInstance()->getVisibleSize();
        scene_->addChild(Sprite::createWithSpriteFrameName("Title_Image_Bg.png"))->setPosition(v.width / 2,
                                                                                              v.height / 2);
    }
    void TearDown() override {
        EXPECT_EQ(missingAssetCount(), missingBefore_);
        AudioManager::deleteInstance();
        FileUtils::getInstance()->setSearchPaths(savedPaths_);
        Director::reset();
        gfx_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
        FreshStoresTest::TearDown();
    }
    Rgba at(float x, float y) {
        SDL_Surface* s = gfx_->readFrame();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        const int px = static_cast<int>(x), py = s->h - 1 - static_cast<int>(y);
        const uint32_t p = static_cast<uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
        SDL_FreeSurface(s);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
    }
    void capture(const std::string& name) {
        const char* bin = std::getenv("PALMORA_BINARY_DIR");
        std::filesystem::path dir = std::filesystem::path(bin && *bin ? bin : dir_.path()) / "test-output" / "views";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(gfx_->captureFrame(path)) << path;
    }

    HeadlessDriver driver;
    Scene* scene_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::SdlGraphics> gfx_;
    std::vector<std::string> savedPaths_;
    int missingBefore_ = 0;
};

TEST_F(OverlayPictureTest, ConfigPanel) {
    Vol::getIns()->setVolSE(3);
    Vol::getIns()->setVolBGM(8);
    RootData::getIns()->setLeverKaiho(3);
    RootData::getIns()->setGodEye_Mode(true);
    auto c = Config::create(nullptr);
    Config* raw = scene_->addChild(std::move(c), 1000);
    driver.advance(1.0f);
    raw->changeActive(2);
    driver.step(0);
    capture("config_panel.png");

    // The effect row shows three lit bars of ten, the music row eight.
    const Rgba lit = at(84 + 14 * 2 + 5 + (raw->getPanel()->getPosition().x - 289), 370 + 29);
    const Rgba unlit = at(84 + 14 * 5 + 5 + (raw->getPanel()->getPosition().x - 289), 370 + 29);
    EXPECT_GT(lit.r + lit.g + lit.b, unlit.r + unlit.g + unlit.b + 200);
}

TEST_F(OverlayPictureTest, HelpPages) {
    auto h = Help::create();
    Help* raw = scene_->addChild(std::move(h), 4096);
    driver.advance(0.6f);
    capture("help_page1.png");
    // The card is white in the middle of the page.
    const Rgba card = at(384 - 200, 512 + 16 + 300);
    EXPECT_GT(card.r + card.g + card.b, 700);
    raw->getPageView()->setCurrentPageIndex(1);
    driver.step(0);
    capture("help_page2.png");
    raw->getPageView()->setCurrentPageIndex(5);
    driver.step(0);
    capture("help_credits.png");
}

TEST_F(OverlayPictureTest, ReviewPrompt) {
    for (int mode : {1, 2}) {
        auto r = Review::create();
        r->setMode(mode);
        Review* raw = scene_->addChild(std::move(r), 2147483647);
        driver.advance(0.8f);
        capture("review_mode" + std::to_string(mode) + ".png");
        raw->removeFromParent();
        driver.step(0);
    }
}

}  // namespace

// The settings panel, the manual's pages and the review prompt drawn by the real SDL
// renderer offscreen, over the title's backdrop; the pictures are written for a look
// (PALMORA_BINARY_DIR/test-output/views/).
#include <gtest/gtest.h>

#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/base/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/widget/PageView.h"
#include "picture_fixture.h"
#include "views/ConfigView.h"
#include "views/HelpView.h"
#include "views/ReviewView.h"

using namespace engine;

namespace {

using testsupport::Rgba;

class OverlayPictureTest : public viewtest::OverlayPictureStage {
protected:
    void SetUp() override {
        OverlayPictureStage::SetUp();
        if (HasFatalFailure()) return;
        auto scene = Scene::create();
        scene_ = scene.get();
        driver.runWithScene(std::move(scene));
        const Size v = Director::getInstance()->getVisibleSize();
        scene_->addChild(Sprite::createWithSpriteFrameName("Title_Image_Bg.png"))->setPosition(v.width / 2,
                                                                                              v.height / 2);
    }

    Scene* scene_ = nullptr;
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

// The play-screen views drawn by the real SDL renderer offscreen: the reel window cuts the
// symbols at its edges, and a picture of the whole arrangement is written for a look
// (PALMORA_BINARY_DIR/test-output/views/).
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"
#include "picture_fixture.h"
#include "views/Counter.h"
#include "views/InputPanel.h"
#include "views/Lever.h"
#include "views/ReelPanel.h"

using namespace engine;

namespace {

using testsupport::Rgba;

class RenderedViewsTest : public viewtest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (HasFatalFailure()) return;
        viewtest::addGameSearchPaths();
        viewtest::loadPlaySheets();
    }
};

TEST_F(RenderedViewsTest, ReelWindowCutsTheSymbols) {
    auto scene = Scene::create();
    Scene* s = scene.get();
    driver.runWithScene(std::move(scene));
    s->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    auto p = ReelPanel::create();
    ReelPanel* reels = s->addChild(std::move(p), 2147483645, "REEL");
    driver.advance(0.5f);
    for (int r = 0; r < 3; ++r) reels->getSpinStrip(r)->setVisible(false);
    reels->Bound(3);  // symbols at their resting height, half above the window
    driver.step(0);

    const float x = 384;  // the centre reel
    // Inside the window, where the symbol overlaps it: drawn.
    const Rgba inside = at(x, 425);
    EXPECT_GT(inside.r + inside.g + inside.b, 0);
    // Above the window top (432), still on the symbol: cut away.
    for (float y : {436.f, 460.f, 500.f}) {
        const Rgba above = at(x, y);
        EXPECT_EQ(above.r + above.g + above.b, 0) << y;
    }
}

TEST_F(RenderedViewsTest, PlayScreenViewsPicture) {
    auto scene = Scene::create();
    Scene* s = scene.get();
    driver.runWithScene(std::move(scene));
    const Size v = Director::getInstance()->getVisibleSize();
    s->addChild(LayerGradient::create(Color4B(255, 0, 0, 25), Color4B(0, 0, 0, 255)), 1);
    s->addChild(Sprite::createWithSpriteFrameName("Title_Image_Bg.png"), 1)->setPosition(v.width / 2, v.height / 2);
    for (int side : {-1, 1}) {
        auto lamp = Sprite::createWithSpriteFrameName("Hibiscus_Bg.png");
        lamp->setPosition(v.width / 2 + 156 * side, v.height / 2 + 24);
        lamp->setFlippedX(side > 0);
        s->addChild(std::move(lamp), 8);
    }

    auto counter = Counter::create();
    counter->setAnchorPoint({0.5f, 1});
    counter->setPosition(v.width / 2, v.height - 112);
    counter->setGodEye(true);
    counter->createPanel();
    Counter* c = s->addChild(std::move(counter), 2048, "COUNTER");
    c->setTenzyo(812);
    c->setSettei(4);
    c->setMode(5);
    c->setAutoturbo(120);
    c->setGame(345);
    c->setMedal(-450);
    c->setBIG_Num(3);
    c->setREG_Num(2);
    c->setTOTAL(1000);
    c->updateAVE();

    s->addChild(Lever::create(), 8);

    auto reels = ReelPanel::create();
    reels->setAnchorPoint({0.5f, 0.5f});
    reels->setPosition(v.width / 2, v.height / 2);
    ReelPanel* r = s->addChild(std::move(reels), 2147483645, "REEL");
    auto input = InputPanel::create();
    input->setAnchorPoint({0.5f, 0.5f});
    input->setPosition(v.width / 2, v.height / 2 - 312);
    InputPanel* in = s->addChild(std::move(input), 2147483646, "INPUT");

    driver.advance(0.6f);
    r->setRole("REG");
    r->resumeReel();
    driver.advance(0.5f);
    in->pressButton(0);  // left stopped, centre and right still spinning
    r->Stop(0);
    driver.advance(0.3f);
    driver.step(0.1f);

    screen_.capture("play_views.png");

    // The next game: symbols reset out of the window, strips spinning again.
    in->releaseButton();
    in->pressButton(1);
    r->Stop(1);
    in->releaseButton();
    in->pressButton(2);
    r->Stop(2);
    driver.advance(0.5f);
    r->ReelReset();
    r->resumeReel();
    driver.advance(0.45f);
    screen_.capture("play_views_spinning.png");
    EXPECT_EQ(engine::missingAssetCount(), 0);
}

}  // namespace

// The saving overlay: its look, its timings and the touches it holds back.
#include "ui/NormalIndicator.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"

namespace {

// Builds a scene with a touch-counting layer under the overlay and drives it on a headless clock,
// so the fades, the two-second hold and the touch blocking can be read at chosen moments. SetUp
// makes the scene and its probe listener and starts the run; addOverlay then puts the overlay on
// top, which starts its first showing. Opacity tells what is drawn, touchesBelow whether a tap got
// past the overlay. Time adds up across advance calls, so the moment of a check is the sum of the
// steps before it.
class NormalIndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        // Taken before the move below, which leaves the local owner empty; the pointer stays good
        // because the driver then holds the scene.
        scene_ = scene.get();
        // A screen below the overlay that counts the touches reaching it.
        auto below = engine::Layer::create();
        auto probe = engine::EventListenerTouchOneByOne::create();
        probe->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            probe, scene_->addChild(std::move(below), 0));
        driver.runWithScene(std::move(scene));
        driver.step(1.0f / 45);
    }
    // INT_MAX puts the overlay above the probe layer at 0, and scene-graph priority offers touches
    // to the topmost node first.
    NormalIndicator* addOverlay() { return scene_->addChild(NormalIndicator::create(), INT_MAX); }

    engine::HeadlessDriver driver;
    engine::Scene* scene_ = nullptr;
    int touchesBelow = 0;
};

TEST_F(NormalIndicatorTest, Look) {
    NormalIndicator* n = addOverlay();
    EXPECT_FLOAT_EQ(n->getContentSize().width, 768);
    EXPECT_FLOAT_EQ(n->getContent()->getContentSize().width, 578);
    EXPECT_FLOAT_EQ(n->getContent()->getContentSize().height, 1024);
    EXPECT_TRUE(n->getContent()->isCascadeOpacityEnabled());
    engine::Label* l = n->getLabel();
    EXPECT_EQ(l->getString(), "データを安全に保存中です\nこの処理は数秒かかることがあります");
    EXPECT_EQ(l->getFontFile(), "OmePlus-mid_min.ttf");
    EXPECT_FLOAT_EQ(l->getFontSize(), 40);
    EXPECT_FLOAT_EQ(l->getScale(), 0.5f);
    EXPECT_EQ(l->getTextColor().a, 220);
    EXPECT_EQ(l->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    // Half of the 578 × 1024 content, so the text is centred.
    EXPECT_FLOAT_EQ(l->getPosition().x, 289);
    EXPECT_FLOAT_EQ(l->getPosition().y, 512);
}

TEST_F(NormalIndicatorTest, FadesInHoldsTwoSecondsAndFadesOut) {
    NormalIndicator* n = addOverlay();
    EXPECT_EQ(n->getDimLayer()->getOpacity(), 0);
    EXPECT_EQ(n->getContent()->getOpacity(), 0);
    driver.advance(0.35f);
    EXPECT_EQ(n->getDimLayer()->getOpacity(), 163);
    EXPECT_EQ(n->getContent()->getOpacity(), 255);
    // 0.35 + 1.6 = 1.95 s after the start, just inside the hold.
    driver.advance(1.6f);
    EXPECT_EQ(n->getContent()->getOpacity(), 255);
    // 2.35 s in: the hold and the fade-out are both over.
    driver.advance(0.4f);
    EXPECT_EQ(n->getDimLayer()->getOpacity(), 0);
    EXPECT_EQ(n->getContent()->getOpacity(), 0);
    EXPECT_EQ(n->getParent(), scene_);  // stays for the next use
}

TEST_F(NormalIndicatorTest, BlocksTouchesOnlyWhileShowing) {
    NormalIndicator* n = addOverlay();
    driver.advance(0.1f);
    driver.tap({384, 512});
    driver.advance(1.5f);
    driver.tap({100, 100});
    EXPECT_EQ(touchesBelow, 0);

    // 0.1 + 1.5 + 0.8 = 2.4 s, past the end of the showing: the overlay is still a child but lets
    // the tap through.
    driver.advance(0.8f);
    driver.tap({384, 512});
    EXPECT_EQ(touchesBelow, 1);

    n->show();  // shown again: blocks again for a full 2 s
    driver.advance(1.9f);
    driver.tap({384, 512});
    EXPECT_EQ(touchesBelow, 1);
    driver.advance(0.5f);
    driver.tap({384, 512});
    EXPECT_EQ(touchesBelow, 2);
}

TEST_F(NormalIndicatorTest, ShowingAgainRestartsTheHold) {
    NormalIndicator* n = addOverlay();
    driver.advance(1.5f);
    n->show();
    driver.advance(1.5f);  // 3 s after the first show, 1.5 s after the second
    driver.tap({384, 512});
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(n->getContent()->getOpacity(), 255);
}

TEST_F(NormalIndicatorTest, RemoveListenerLetsTouchesThrough) {
    NormalIndicator* n = addOverlay();
    // Ends the blocking early: 0.5 s in, the hold would otherwise still stop the tap.
    n->removeListener();
    driver.advance(0.5f);
    driver.tap({384, 512});
    EXPECT_EQ(touchesBelow, 1);
    EXPECT_FALSE(engine::Director::getInstance()->getEventDispatcher()->hasEventListenerForTarget(n));
}

}  // namespace

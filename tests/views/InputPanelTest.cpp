// The stop buttons: show and hide movements, presses reporting their reel, the held button,
// touches kept from what lies below.
#include "views/InputPanel.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/node/Sprite.h"
#include "views/Lever.h"

using namespace engine;

namespace {

// Drives the stop-button panel by touch and by direct calls, with a probe that records the reels
// reported through Stop. The panel takes half a second to rise and light up; until then it refuses
// presses, though it already keeps touches from the nodes below. A press reports its reel on touch
// down and holds that button until the lift or cancel, with no other press accepted meanwhile.
// Hiding refuses presses at once and takes another half second, after which the panel removes
// itself from the scene.
struct StopProbe : InputPanelDelegate {
    void Stop(int reel) override { stops.push_back(reel); }
    std::vector<int> stops;
};
// Overrides didLeverON alone, as only a pull matters here; this compiles because LeverDelegate
// gives didLeverOFF a body of its own.
struct LeverProbe : LeverDelegate {
    void didLeverON() override { ++on; }
    int on = 0;
};

class InputPanelTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        panel = show();
    }
    InputPanel* show() {
        auto p = InputPanel::create();
        EXPECT_NE(p, nullptr);
        p->setDelegate(&probe);
        p->setAnchorPoint({0.5f, 0.5f});
        p->setPosition(visible().width / 2, visible().height / 2 - 312);
        // One below INT_MAX, far above the lever at 8, so the panel is offered touches first.
        InputPanel* raw = scene_->addChild(std::move(p), 2147483646, "INPUT");
        driver.step(0);
        return raw;
    }
    // The button's centre on the screen.
    Vec2 button(int tag) const {
        Sprite* b = panel->getButton(tag);
        // The position is in the parent's space, which is drawn at half size, so it must be
        // converted before a tap can use it.
        return b->getParent()->convertToWorldSpace(b->getPosition());
    }
    bool lit(int tag) const { return panel->getButton(tag)->isFrameDisplayed(viewtest::frame("Stop_Btn_YES.png")); }

    StopProbe probe;
    InputPanel* panel = nullptr;
};

TEST_F(InputPanelTest, RisesInThenLightsItsButtons) {
    Sprite* bg = panel->getBackground();
    EXPECT_EQ(panel->getContentSize(), Size(672, 184));
    // The show movement begins 104 below the resting height of 92, at -12.
    EXPECT_EQ(bg->getPosition(), Vec2(336, 92 - 104));
    EXPECT_EQ(bg->getOpacity(), 0);
    for (int tag = 0; tag < 3; ++tag) EXPECT_FALSE(lit(tag));
    driver.advance(0.25f);
    EXPECT_FALSE(panel->isAcceptingPresses());
    EXPECT_GT(bg->getPositionY(), -12.0f);
    driver.advance(0.25f);
    EXPECT_EQ(bg->getPosition(), Vec2(336, 92));
    EXPECT_EQ(bg->getOpacity(), 255);
    EXPECT_TRUE(panel->isAcceptingPresses());
    for (int tag = 0; tag < 3; ++tag) EXPECT_TRUE(lit(tag)) << tag;
    // Left, centre, right, 322 px apart in the background's pixels (161 on screen).
    EXPECT_NEAR(button(1).x, visible().width / 2, 0.01f);
    EXPECT_NEAR(button(2).x - button(1).x, 161, 0.01f);
    EXPECT_NEAR(button(1).x - button(0).x, 161, 0.01f);
}

TEST_F(InputPanelTest, PressDuringTheShowMovementDoesNothing) {
    driver.advance(0.3f);
    driver.tap(button(0));
    EXPECT_TRUE(probe.stops.empty());
    EXPECT_FALSE(panel->pressButton(1));
    EXPECT_TRUE(probe.stops.empty());
}

TEST_F(InputPanelTest, EachButtonReportsItsReel) {
    driver.advance(0.5f);
    struct Case {
        int tag;
        bool (InputPanel::*active)() const;
    };
    const Case cases[] = {{2, &InputPanel::getActiveRight}, {0, &InputPanel::getActiveLeft}, {1, &InputPanel::getActiveCenter}};
    std::vector<int> want;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        EXPECT_TRUE((panel->*c.active)());
        // Stop is called on touch down, before the finger lifts.
        driver.touchDown(button(c.tag));
        want.push_back(c.tag);
        EXPECT_EQ(probe.stops, want);
        EXPECT_FALSE((panel->*c.active)());
        EXPECT_EQ(panel->getHeldButton(), c.tag);
        EXPECT_FALSE(lit(c.tag));
        // Dimmed to 153, 60% of 255, while held. After the lift the opacity returns, but the
        // button stays unlit because its reel has been stopped.
        EXPECT_EQ(panel->getButton(c.tag)->getOpacity(), 153);
        driver.touchUp(button(c.tag));
        EXPECT_EQ(panel->getHeldButton(), -1);
        EXPECT_EQ(panel->getButton(c.tag)->getOpacity(), 255);
        EXPECT_FALSE(lit(c.tag));
    }
}

TEST_F(InputPanelTest, AStoppedButtonReportsAgain) {
    driver.advance(0.5f);
    driver.tap(button(1));
    // The button is no longer active, yet the press still goes to the delegate; the panel does not
    // filter repeats.
    driver.tap(button(1));
    EXPECT_EQ(probe.stops, (std::vector<int>{1, 1}));  // the scene ignores the repeat
}

TEST_F(InputPanelTest, SecondFingerIgnoredUntilTheFirstLifts) {
    driver.advance(0.5f);
    driver.touchDown(button(0), 0);
    driver.touchDown(button(2), 1);
    driver.touchUp(button(2), 1);
    EXPECT_EQ(probe.stops, (std::vector<int>{0}));
    // The second finger's touch was dropped whole, neither reported nor saved for later.
    EXPECT_TRUE(panel->getActiveRight());
    driver.touchUp(button(0), 0);
    driver.tap(button(2), 1);
    EXPECT_EQ(probe.stops, (std::vector<int>{0, 2}));
}

TEST_F(InputPanelTest, CancelledPressRelightsTheButton) {
    driver.advance(0.5f);
    driver.touchDown(button(1), 4);
    driver.touchCancel(4);
    EXPECT_TRUE(lit(1));
    EXPECT_EQ(panel->getButton(1)->getOpacity(), 255);
    EXPECT_EQ(panel->getHeldButton(), -1);
    // The cancel relights the button but cannot take back the Stop already sent.
    EXPECT_EQ(probe.stops, (std::vector<int>{1}));
}

TEST_F(InputPanelTest, TouchBesideTheButtonsPressesNothing) {
    driver.advance(0.5f);
    // Buttons sit 161 apart, so 80 to the right of the centre one is almost midway to the next;
    // the last point is well away from them.
    for (Vec2 p : {button(0) + Vec2(-80, 0), button(1) + Vec2(80, 0), Vec2(20, 1000)}) driver.tap(p);
    EXPECT_TRUE(probe.stops.empty());
}

TEST_F(InputPanelTest, NothingBelowGetsTouchesWhileItIsUp) {
    LeverProbe leverProbe;
    auto l = Lever::create();
    l->setDelegate(&leverProbe);
    Lever* lever = scene_->addChild(std::move(l), 8);
    driver.step(0);
    const Vec2 onLever = lever->restPosition() + Vec2(0, 100);
    driver.tap(onLever);  // during the show movement
    driver.advance(0.5f);
    driver.tap(onLever);
    EXPECT_EQ(leverProbe.on, 0);

    panel->setActive(false);
    driver.advance(0.5f);
    driver.step(0);
    EXPECT_EQ(scene_->getChildByName("INPUT"), nullptr);
    // The same point now pulls the lever, which shows that the panel, not a miss, held back the
    // earlier taps.
    driver.tap(onLever);
    EXPECT_EQ(leverProbe.on, 1);
}

TEST_F(InputPanelTest, HidingStopsPressesSinksAndRemovesItself) {
    driver.advance(0.5f);
    panel->setActive(false);
    EXPECT_FALSE(panel->getActive());
    EXPECT_FALSE(panel->isAcceptingPresses());
    driver.tap(button(0));
    EXPECT_TRUE(probe.stops.empty());
    driver.advance(0.25f);
    // Half the time gone: partly faded, but still in the scene.
    EXPECT_NE(scene_->getChildByName("INPUT"), nullptr);
    EXPECT_LT(panel->getBackground()->getOpacity(), 255);
    driver.advance(0.25f);
    EXPECT_EQ(scene_->getChildByName("INPUT"), nullptr);
}

TEST_F(InputPanelTest, ThirdStopHidingThePanelFromItsCallback) {
    // The scene hides the panel from inside Stop, during the press.
    struct Hider : InputPanelDelegate {
        void Stop(int reel) override {
            // Runs inside the press being handled, with the touch up still to come, so the panel
            // must outlive this call.
            if (++count == 3) panel->setActive(false);
        }
        InputPanel* panel = nullptr;
        int count = 0;
    } hider;
    hider.panel = panel;
    panel->setDelegate(&hider);
    driver.advance(0.5f);
    for (int tag = 0; tag < 3; ++tag) driver.tap(button(tag));
    EXPECT_EQ(hider.count, 3);
    driver.advance(0.6f);
    EXPECT_EQ(scene_->getChildByName("INPUT"), nullptr);
}

TEST_F(InputPanelTest, KeysPressThroughTheSameRules) {
    driver.advance(0.5f);
    // Tags run from 0 to 2, so 3 is refused.
    EXPECT_FALSE(panel->pressButton(3));
    EXPECT_TRUE(panel->pressButton(2));
    EXPECT_FALSE(panel->pressButton(0));  // one held at a time
    panel->releaseButton();
    EXPECT_TRUE(panel->pressButton(0));
    panel->releaseButton();
    EXPECT_EQ(probe.stops, (std::vector<int>{2, 0}));
}

TEST_F(InputPanelTest, ShownAgainRelightsEverything) {
    driver.advance(0.5f);
    driver.tap(button(0));
    // Called while the panel is already up: the stopped button is active again at once and is lit
    // by the end of the movement.
    panel->setActive(true);
    EXPECT_TRUE(panel->getActiveLeft());
    driver.advance(0.5f);
    EXPECT_TRUE(lit(0));
    EXPECT_EQ(probe.stops, (std::vector<int>{0}));
}

}  // namespace

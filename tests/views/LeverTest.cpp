// The lever: touch rules, the press and return movements, the delegate calls.
#include "views/Lever.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/node/Sprite.h"

using namespace engine;

namespace {

// Pulls and releases the lever by touch, cancel and direct calls, and compares the delegate calls
// with the position of the knob. The hold and the pulled-down state are kept apart: the hold ends
// when the finger or key lets go, and that reports OFF, while getcanLeverOFF says whether a spring
// back is still due. LeverOFF_Anm uses up that spring without ending the hold. The probe writes
// its calls into one string, so their order is checked too.
struct LeverProbe : LeverDelegate {
    void didLeverON() override { calls += "ON "; }
    void didLeverOFF() override { calls += "OFF "; }
    std::string calls;
};

class LeverTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        auto l = Lever::create();
        ASSERT_NE(l, nullptr);
        l->setDelegate(&probe);
        lever = scene_->addChild(std::move(l), 8);
        driver.step(0);
    }
    // A touch still down when the scene goes is cancelled then; the probe is gone by that time.
    void TearDown() override {
        if (lever) lever->setDelegate(nullptr);
        ViewTest::TearDown();
    }
    Vec2 knob() const { return lever->getLeverPicture()->getPosition(); }
    // 60 below the rest position is still on the base, the part that takes touches.
    Vec2 onBase() const { return lever->restPosition() + Vec2(0, -60); }

    LeverProbe probe;
    Lever* lever = nullptr;
};

TEST_F(LeverTest, PartsAtRest) {
    const Size v = visible();
    EXPECT_EQ(lever->getContentSize(), v);
    EXPECT_EQ(lever->restPosition(), Vec2(v.width / 2, v.height * 0.28f));
    EXPECT_EQ(lever->downPosition(), Vec2(v.width / 2, v.height * 0.18f));
    for (Sprite* s : {lever->getBase(), lever->getLeverPicture()}) {
        EXPECT_EQ(s->getPosition(), lever->restPosition());
        EXPECT_EQ(s->getScale(), 0.5f);
        EXPECT_EQ(s->getLocalZOrder(), 8);
    }
    EXPECT_EQ(lever->getChildByName("Lever"), lever->getLeverPicture());
    EXPECT_FALSE(lever->getcanLeverOFF());
}

TEST_F(LeverTest, PullAndRelease) {
    driver.touchDown(onBase());
    EXPECT_EQ(probe.calls, "ON ");
    EXPECT_TRUE(lever->getcanLeverOFF());
    EXPECT_TRUE(lever->isHeld());
    driver.advance(0.2f);
    EXPECT_EQ(knob(), lever->downPosition());

    driver.touchUp(onBase());
    EXPECT_EQ(probe.calls, "ON OFF ");
    EXPECT_FALSE(lever->getcanLeverOFF());
    // OFF is reported at once, while the knob starts moving only as time advances.
    EXPECT_EQ(knob(), lever->downPosition());
    driver.advance(0.1f);
    EXPECT_GT(knob().y, lever->downPosition().y);  // on its way back
    driver.advance(0.2f);
    EXPECT_EQ(knob(), lever->restPosition());
}

TEST_F(LeverTest, CancelledTouchReleasesToo) {
    driver.touchDown(onBase(), 3);
    driver.touchCancel(3);
    EXPECT_EQ(probe.calls, "ON OFF ");
    EXPECT_FALSE(lever->isHeld());
}

TEST_F(LeverTest, TouchOutsideTheBaseIsNotTaken) {
    const Size v = visible();
    // A point near the screen's corner, one far above the lever, and one level with the base but
    // 160 to the right of its centre.
    for (Vec2 p : {Vec2(20, 20), Vec2(v.width / 2, v.height * 0.8f), Vec2(v.width / 2 + 160, v.height * 0.28f)}) {
        driver.touchDown(p);
        driver.advance(0.3f);
        driver.touchUp(p);
    }
    EXPECT_EQ(probe.calls, "");
    EXPECT_EQ(knob(), lever->restPosition());
}

TEST_F(LeverTest, SprungBackByTheSceneOnlyReportsTheLift) {
    driver.touchDown(onBase());
    driver.advance(0.1f);
    lever->LeverOFF_Anm();  // a bonus was booked while the finger is down
    EXPECT_FALSE(lever->getcanLeverOFF());
    // The return starts from the bottom, however far the 0.1 s of pull had moved the knob.
    EXPECT_EQ(knob(), lever->downPosition());
    driver.advance(0.3f);
    EXPECT_EQ(knob(), lever->restPosition());
    // The hold ends only now, so OFF is reported; the spring has been used already and is not
    // repeated.
    driver.touchUp(onBase());
    EXPECT_EQ(probe.calls, "ON OFF ");
    driver.advance(0.3f);
    EXPECT_EQ(knob(), lever->restPosition());  // no second spring
}

TEST_F(LeverTest, PullDuringTheReturnStartsFromTheTop) {
    driver.tap(onBase());
    driver.advance(0.05f);  // returning
    driver.touchDown(onBase());
    // The unfinished return is dropped and the knob put back at the top, so the new pull runs its
    // full length.
    EXPECT_EQ(knob(), lever->restPosition());
    driver.advance(0.2f);
    EXPECT_EQ(knob(), lever->downPosition());
    EXPECT_EQ(probe.calls, "ON OFF ON ");
}

TEST_F(LeverTest, ASecondFingerIsIgnoredWhileHeld) {
    driver.touchDown(onBase(), 0);
    driver.touchDown(onBase() + Vec2(20, 0), 1);
    // Lifting a finger that never took the lever must not release it.
    driver.touchUp(onBase(), 1);
    EXPECT_EQ(probe.calls, "ON ");
    driver.touchUp(onBase(), 0);
    EXPECT_EQ(probe.calls, "ON OFF ");
}

TEST_F(LeverTest, KeyboardHoldGoesThroughTheSameOperations) {
    lever->LeverON();
    EXPECT_TRUE(lever->isHeld());
    driver.touchDown(onBase());  // the key holds it: the touch is not taken
    driver.touchUp(onBase());
    // The lever is still held after the refused touch was lifted, so OFF comes from this call
    // alone.
    lever->LeverOFF();
    EXPECT_EQ(probe.calls, "ON OFF ");
    EXPECT_FALSE(lever->isHeld());
}

}  // namespace

// The bonus view: lamp patterns and their missions, rainbow tints, butterfly flash, beams,
// Aroha, labels, darkening and the touch it swallows.
#include "views/BonusView.h"

#include <gtest/gtest.h>

#include "data/MissionData.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"
#include "views/ViewFixture.h"

using namespace engine;

namespace {

// Builds a bonus view in the fixture's scene, moves time forward by hand and reads back opacity,
// colour, scale and label text at chosen moments. Most tests start from make(), which draws the
// lamp pattern before the view joins the scene; the scene then owns the view and the test keeps a
// plain pointer. Times within a test add up, so each expectation depends on the steps before it.
// Missions are read from the shared MissionData store, where they stay cleared for the rest of the
// test.
class BonusViewTest : public viewtest::ViewTest {
protected:
    BonusView* make(int pattern = 0) {
        auto v = BonusView::create();
        EXPECT_NE(v, nullptr);
        v->createHibiscus(pattern);
        return scene_->addChild(std::move(v), 8192);
    }
    static bool cleared(int n) { return MissionData::getIns()->isMissonNum(n); }
};

TEST_F(BonusViewTest, BuildsDarkAndSilentUntilTheBonusStarts) {
    BonusView* v = make();
    EXPECT_EQ(v->getDarkLayer()->getOpacity(), 0);
    EXPECT_EQ(v->getGameLabel()->getString(), "LAST:0G");
    EXPECT_EQ(v->getGameLabel()->getOpacity(), 0);
    EXPECT_EQ(v->getCoinLabel()->getString(), "0");
    driver.advance(0.3f);
    EXPECT_EQ(v->getDarkLayer()->getOpacity(), BonusView::kDarkOpacity);
    EXPECT_EQ(v->getBeamFront()->getOpacity(), 0);
    EXPECT_TRUE(v->isCascadeOpacityEnabled());
}

// The mission is checked before any frame has run, so createHibiscus itself must clear it, not the
// end of an animation.
TEST_F(BonusViewTest, EachPatternFlashesItsLampsAndClearsItsMission) {
    struct Case {
        int pattern;
        int mission;  // 0: none
        bool leftDark, rightDark;  // a lamp that never lights
        bool petals;
    };
    const Case cases[] = {
        {0, 0, false, false, true},
        {1, 91, false, false, true},
        {2, 92, true, false, true},
        {3, 93, false, true, true},
        {4, 94, false, false, false},
        {7, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        BonusView* v = make(c.pattern);
        if (c.mission) {
            EXPECT_TRUE(cleared(c.mission));
        }
        // A lamp that is off at one instant may just be between flashes, so the peak over 40 steps
        // of 0.02 s (0.8 s) is kept. Only a peak of 0 counts as a lamp that never lights.
        int maxLeft = 0, maxRight = 0;
        for (int i = 0; i < 40; ++i) {
            driver.step(0.02f);
            maxLeft = std::max<int>(maxLeft, v->getLeaf(0)->getOpacity());
            maxRight = std::max<int>(maxRight, v->getLeaf(1)->getOpacity());
        }
        EXPECT_EQ(maxLeft == 0, c.leftDark);
        EXPECT_EQ(maxRight == 0, c.rightDark);
        EXPECT_EQ(v->getPetal(0)->getOpacity() == 255, c.petals);
        EXPECT_EQ(v->getPetal(1)->getOpacity() == 255, c.petals);
        EXPECT_TRUE(v->getLeaf(1)->isFlippedX());
        // Each case adds its own view to the same scene, so the old one goes first.
        v->removeFromParent();
    }
    // The missions of earlier cases must survive the later ones. Pattern 5 is not in the table, so
    // its mission 95 must still be open here.
    for (int n : {91, 92, 93, 94}) EXPECT_TRUE(cleared(n));
    EXPECT_FALSE(cleared(95));
}

// One full swing is followed: the left lamp is out at 0.16 s, the right one is full at 0.24 s, and
// at 0.4 s the left is full again with the right out.
TEST_F(BonusViewTest, AlternatingLampsSwapEveryPointFourSeconds) {
    BonusView* v = make(0);
    driver.step(0.16f);
    EXPECT_EQ(v->getLeaf(0)->getOpacity(), 0);
    driver.step(0.08f);  // 0.24 s
    EXPECT_EQ(v->getLeaf(1)->getOpacity(), 255);
    driver.step(0.16f);  // 0.4 s
    EXPECT_EQ(v->getLeaf(0)->getOpacity(), 255);
    EXPECT_EQ(v->getLeaf(1)->getOpacity(), 0);
}

TEST_F(BonusViewTest, RainbowTintsBothLeavesOneStepApart) {
    BonusView* v = make(5);
    EXPECT_TRUE(cleared(95));
    EXPECT_TRUE(v->getLeaf(0)->isFrameDisplayed(viewtest::frame("Hibiscus_Rainbow.png")));
    EXPECT_EQ(v->getLeaf(0)->getOpacity(), 255);
    EXPECT_EQ(v->getPetal(0)->getOpacity(), 0);
    const Color3B left[] = {{255, 0, 255}, {255, 0, 0}, {255, 165, 0}, {255, 255, 0},
                            {0, 255, 255}, {0, 255, 0}, {0, 0, 255}};
    // Eight steps over seven colours also test the wrap. At step 6 the left leaf has the last
    // colour while the right is back at index 0; at step 7 the left returns to index 0 and the
    // right shows index 1.
    for (int step = 0; step < 8; ++step) {
        driver.step(0.3f);
        SCOPED_TRACE(step);
        EXPECT_EQ(v->getLeaf(0)->getColor(), left[step % 7]);
        EXPECT_EQ(v->getLeaf(1)->getColor(), left[(step + 1) % 7]);
    }
}

// The steps add up to 0.2 s for the fade-in, 0.4 s for the grey tint and 1.6 s for the blue one.
// The two lit sprites are checked in turn, so both must follow the same course.
TEST_F(BonusViewTest, ButterflyFlashFadesInThenTints) {
    BonusView* v = make();
    v->FlashCho();
    EXPECT_TRUE(cleared(77));
    ASSERT_NE(v->getChoLit(0), nullptr);
    EXPECT_EQ(v->getChoLit(0)->getOpacity(), 0);
    driver.step(0.2f);
    EXPECT_EQ(v->getChoLit(1)->getOpacity(), 255);
    driver.step(0.2f);
    EXPECT_EQ(v->getChoLit(0)->getColor(), Color3B(64, 64, 64));
    driver.step(1.2f);
    EXPECT_EQ(v->getChoLit(1)->getColor(), Color3B(0, 168, 255));
}

TEST_F(BonusViewTest, OnlyTheNewestBeamsTurn) {
    BonusView* v = make();
    // Kept to follow the replaced beam: CreateBeam must hand out a new sprite, yet the old one is
    // still read a second later, so it has to stay alive in the view while it goes dark.
    Sprite* firstBack = v->getBeamBack();
    v->setGame(70);
    v->animateGameLabel();
    v->CreateBeam();
    v->AnimateRotate();
    EXPECT_NE(v->getBeamBack(), firstBack);
    driver.advance(1.0f);
    EXPECT_EQ(firstBack->getOpacity(), 0);
    EXPECT_EQ(v->getBeamBack()->getOpacity(), 127);
    // After one second the back beam stands at 90 degrees and the front one at -90: they turn in
    // opposite directions.
    EXPECT_NEAR(v->getBeamBack()->getRotation(), 90, 0.5f);
    EXPECT_NEAR(v->getBeamFront()->getRotation(), -90, 0.5f);
    EXPECT_EQ(v->getGameLabel()->getString(), "LAST:70G");
    EXPECT_EQ(v->getGameLabel()->getOpacity(), 255);
    EXPECT_NEAR(v->getGameLabel()->getPositionY(), visible().height / 2 - 216, 0.5f);
    EXPECT_EQ(v->getCoinLabel()->getOpacity(), 240);
}

// Each addCoin also uses up one game, whatever the amount. From 1 game, +4 gives 4 coins and 0
// games, then -10 gives -6 coins and -1 game; neither value stops at zero and both labels show the
// minus sign.
TEST_F(BonusViewTest, CoinsAndGamesCountWithoutLimits) {
    BonusView* v = make();
    v->setGame(1);
    v->addCoin(4);
    v->addCoin(-10);
    EXPECT_EQ(v->getCoin(), -6);
    EXPECT_EQ(v->getGame(), -1);
    EXPECT_EQ(v->getCoinLabel()->getString(), "-6");
    EXPECT_EQ(v->getGameLabel()->getString(), "LAST:-1G");
}

TEST_F(BonusViewTest, ArohaLightsThePictureAndBurstsOnce) {
    BonusView* v = make();
    v->Anm_Aroha();
    Sprite* lit = v->getCharaLit();
    Sprite* burst = v->getCharaBurst();
    ASSERT_NE(lit, nullptr);
    EXPECT_FLOAT_EQ(lit->getScale(), 0.8f);
    driver.step(0.2f);
    EXPECT_NEAR(burst->getScale(), 1.2f, 0.01f);
    EXPECT_EQ(burst->getOpacity(), 229);
    driver.step(0.4f);
    EXPECT_NEAR(burst->getScale(), 2.5f, 0.01f);
    EXPECT_EQ(burst->getOpacity(), 0);
    EXPECT_NEAR(lit->getScale(), 1.0f, 0.01f);
    // A second call must reuse both sprites and add no further actions to the lit picture, or
    // repeated calls would pile up pulses.
    v->Anm_Aroha();
    EXPECT_EQ(v->getCharaLit(), lit);
    EXPECT_EQ(v->getCharaBurst(), burst);
    EXPECT_EQ(lit->getNumberOfRunningActions(), 2u);  // the entrance and one pulse
}

TEST_F(BonusViewTest, DarknessLightensForTheReels) {
    BonusView* v = make();
    // Lets the opening fade reach full darkness first, so that the lightening starts from a
    // settled value.
    driver.advance(0.3f);
    v->Darkness(false);
    driver.step(0.2f);
    EXPECT_EQ(v->getDarkLayer()->getOpacity(), BonusView::kLightOpacity);
    v->Darkness(true);
    driver.step(0.2f);
    EXPECT_EQ(v->getDarkLayer()->getOpacity(), BonusView::kDarkOpacity);
}

TEST_F(BonusViewTest, SwallowsEveryTouch) {
    int below = 0;
    auto under = LayerColor::create(Color4B{0, 0, 0, 255});
    LayerColor* u = scene_->addChild(std::move(under), 1);
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&below](Touch*, Event*) {
        ++below;
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, u);
    driver.step(0);
    driver.tap({100, 100});
    // Shows that the lower listener does get touches while nothing covers it; without this, the
    // unchanged count at the end would prove nothing about the view.
    EXPECT_EQ(below, 1);
    make();
    driver.step(0);
    driver.tap({100, 100});
    driver.tap({700, 1000});
    EXPECT_EQ(below, 1);
}

}  // namespace

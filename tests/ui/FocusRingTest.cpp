// The ring round a focused button: a few points clear of the button as it is drawn on
// screen, whatever the scales above it, following the button as a dialog grows it.
#include "ui/FocusRing.h"

#include <gtest/gtest.h>

#include "support/Stage.h"

using namespace engine;

namespace {

class FocusRingTest : public testsupport::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        testsupport::useGameSearchPaths();
        driver = std::make_unique<HeadlessDriver>();
        auto scene = Scene::create();
        scene_ = scene.get();
        driver->runWithScene(std::move(scene));
        driver->step(0);
    }
    // The ring's box on screen.
    static Rect onScreen(const Node* ring) {
        const Size& s = ring->getContentSize();
        const Vec2 a = ring->convertToWorldSpace({0, 0}), b = ring->convertToWorldSpace({s.width, s.height});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    Scene* scene_ = nullptr;
};

TEST_F(FocusRingTest, StandsClearOfTheButtonAsDrawnAndFollowsItsScale) {
    // A 200 x 120 button at scale 0.5 in a panel at scale 2: 200 x 120 on screen at (100, 300).
    auto panel = Node::create();
    panel->setScale(2);
    Node* p = scene_->addChild(std::move(panel));
    auto button = Node::create();
    button->setContentSize({200, 120});
    button->setScale(0.5f);
    button->setAnchorPoint({0, 0});
    button->setPosition(50, 150);
    Node* b = p->addChild(std::move(button));

    Node* ring = b->addChild(FocusRing::create(b, Rect{0, 0, 200, 120}));
    ASSERT_NE(ring, nullptr);
    const float pad = FocusRing::kInset + FocusRing::kClear;
    Rect r = onScreen(ring);
    EXPECT_NEAR(r.origin.x, 100 - pad, 0.01);
    EXPECT_NEAR(r.origin.y, 300 - pad, 0.01);
    EXPECT_NEAR(r.size.width, 200 + 2 * pad, 0.01);
    EXPECT_NEAR(r.size.height, 120 + 2 * pad, 0.01);
    EXPECT_EQ(ring->getChildrenCount(), 8u);  // corners and edges of the picture

    // The panel pops in from nothing: no ring while it has no size, then the ring at the
    // button's new size with the picture's line unscaled.
    p->setScale(0);
    driver->step(1.0f / 45);
    EXPECT_EQ(ring->getChildrenCount(), 0u);
    p->setScale(1);
    driver->step(1.0f / 45);
    r = onScreen(ring);
    EXPECT_NEAR(r.size.width, 100 + 2 * pad, 0.01);
    EXPECT_NEAR(r.size.height, 60 + 2 * pad, 0.01);
    EXPECT_EQ(ring->getChildrenCount(), 8u);
    const Node* corner = ring->getChildren().front();
    const Vec2 c0 = corner->convertToWorldSpace({0, 0}), c1 = corner->convertToWorldSpace({FocusRing::kCorner, 0});
    EXPECT_NEAR(c1.x - c0.x, FocusRing::kCorner, 0.01);  // a corner is drawn at the picture's size
}

}  // namespace

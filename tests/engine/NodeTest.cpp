// The node tree: transforms, drawing order, cascades, names, and deferred destruction.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Probe;
using enginetest::ProbeStats;

namespace {

// Builds small node trees, some on the running stage and some standing alone, and compares what
// they report with numbers worked out by hand. The geometry tests ask for points in world or
// design space, so position, anchor, scale, rotation and parent are checked through their combined
// result. The lifetime tests read counters that a Probe writes into a ProbeStats owned by the
// fixture, so the counts can still be read once the node is destroyed. Destruction waits for the
// frame, so those tests remove first, advance frames next and count last.
class NodeTest : public EngineTest {};

// Compares each axis alone, with a tolerance, because sines and cosines in float rarely give round
// numbers.
void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

// The anchor is a fraction of the content size: half of 100 x 50 is the local point (50, 25), and
// that point lands on the position. The local origin is then at (200 - 50, 300 - 25) = (150, 275),
// and the box reaches up to 275 + 50 = 325.
TEST_F(NodeTest, PositionIsWhereTheAnchorSitsInTheParent) {
    auto n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    expectNear(n->convertToWorldSpace({50, 25}), {200, 300});
    expectNear(n->convertToWorldSpace({0, 0}), {150, 275});
    Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 150);
    EXPECT_FLOAT_EQ(box.getMaxY(), 325);
}

// World y grows upwards, so a clockwise quarter turn takes a point 50 to the right of the anchor
// to 50 below it.
TEST_F(NodeTest, RotationIsClockwiseAndScaleIsAboutTheAnchor) {
    auto n = Node::create();
    n->setContentSize({100, 100});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(0, 0);
    n->setRotation(90);
    // The right edge's middle turns to the bottom.
    expectNear(n->convertToWorldSpace({100, 50}), {0, -50});
    n->setRotation(0);
    n->setScale(2);
    expectNear(n->convertToWorldSpace({100, 50}), {100, 0});
    // Replaces the vertical scale of 2 and does not multiply it: the top edge's middle, 50 above
    // the anchor, goes to -50 and not to -100.
    n->setScaleY(-1);
    expectNear(n->convertToWorldSpace({50, 100}), {0, -50});
}

TEST_F(NodeTest, NestedTransformsAndTheirInverse) {
    Node* a = stage()->addChild(Node::create());
    a->setPosition(100, 100);
    a->setRotation(45);
    a->setScale(2);
    Node* b = a->addChild(Node::create());
    b->setPosition(10, 0);
    Vec2 w = b->convertToWorldSpace({0, 0});
    // The child sits 10 along its parent's x axis. Scale 2 makes that 20, and 45 degrees clockwise
    // splits it into 14.14 right and 14.14 down, giving about (114.14, 85.86).
    expectNear(w, {100 + 20 * 0.70710678f, 100 - 20 * 0.70710678f});
    expectNear(b->convertToNodeSpace(w), {0, 0});
    // Changing the parent moves the child too (cached transforms are refreshed).
    a->setPosition(0, 0);
    expectNear(b->convertToWorldSpace({0, 0}), {20 * 0.70710678f, -20 * 0.70710678f});
}

TEST_F(NodeTest, LayersAndScenesArePlacedByTheirLowerLeftCorner) {
    auto l = LayerColor::create({0, 0, 0, 255}, 200, 100);
    l->setPosition(10, 20);
    expectNear(l->convertToWorldSpace({0, 0}), {10, 20});
    l->setScale(2);  // about the centre
    // Before scaling, the centre (100, 50) was at (10 + 100, 20 + 50). It must stay there,
    // although the position itself names the corner.
    expectNear(l->convertToWorldSpace({100, 50}), {110, 70});
    EXPECT_EQ(Scene::create()->getContentSize(), director()->getVisibleSize());
}

// The design height is fixed at 1024, so the width is 1024 * 1080 / 1920 = 576 for the first frame
// and 1024 * 1536 / 2048 = 768 for the second. Frame y counts downwards and design y upwards,
// which is why frame (0, 2048) is the design origin.
TEST_F(NodeTest, VisibleWidthFollowsTheAspectRatioWithTheHeightFixed) {
    director()->setFrameSize(1080, 1920);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().height, 1024);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 576);
    director()->setFrameSize(1536, 2048);
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 768);
    expectNear(director()->convertFrameToDesign(0, 2048), {0, 0});
    expectNear(director()->convertFrameToDesign(1536, 0), {768, 1024});
}

// The layout is drawn for visible widths 576 to 768: a frame outside that range gets the
// nearest supported box, centred, with bands beyond it; nothing is cut.
TEST_F(NodeTest, DesignAreaKeepsTheVisibleWidthInTheLayoutsRange) {
    // The area is in frame pixels and visibleW in design units. For 1170 x 2532 the narrowest
    // width fixes the height at 1170 * 1024 / 576 = 2080. For 1920 x 1080 the widest fixes the
    // width at 1080 * 768 / 1024 = 810, leaving (1920 - 810) / 2 = 555 on each side.
    struct Case {
        float w, h;
        Rect area;
        float visibleW;
    } cases[] = {
        {1170, 2532, {0, 227, 1170, 2080}, 576},   // a tall phone: 576 wide, bands above and below
        {1080, 1920, {0, 0, 1080, 1920}, 576},     // 9:16 fills it
        {800, 1200, {0, 0, 800, 1200}, 682.667f},  // in range: all of it
        {500, 1000, {0, 56, 500, 889}, 576},       // a narrow desktop window
        {1920, 1080, {555, 0, 810, 1080}, 768},  // landscape: the design width, bands beside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const Rect a = director()->designArea(c.w, c.h);
        // One pixel of slack covers rounding: 2532 - 2080 leaves 226 a side, against 227 in the
        // table.
        EXPECT_NEAR(a.origin.x, c.area.origin.x, 1);
        EXPECT_NEAR(a.origin.y, c.area.origin.y, 1);
        EXPECT_NEAR(a.size.width, c.area.size.width, 1);
        EXPECT_NEAR(a.size.height, c.area.size.height, 1);
        // From here the area plays the whole frame, as it would for a host that draws only inside
        // it.
        director()->setFrameSize(a.size.width, a.size.height);
        EXPECT_NEAR(director()->getVisibleSize().width, c.visibleW, 0.5);
        EXPECT_FLOAT_EQ(director()->getVisibleSize().height, 1024);
        // the area's corners are the visible corners
        expectNear(director()->convertFrameToDesign(a.size.width, 0), {director()->getVisibleSize().width, 1024});
    }
    // A frame handed over narrower than supported still lays out at the narrowest width.
    director()->setFrameSize(500, 1000);
    // By its shape alone this frame would be 1024 * 500 / 1000 = 512 wide, so the lower limit of
    // 576 applies and 500 pixels span 576 units.
    EXPECT_FLOAT_EQ(director()->getVisibleSize().width, 576);
    expectNear(director()->convertFrameToDesign(500, 0), {576, 1024});
}

TEST_F(NodeTest, ChildrenDrawByZThenByArrival) {
    Node* root = stage();
    std::vector<std::string> order;
    auto add = [&](const char* name, int z) {
        auto l = LayerColor::create({255, 255, 255, 255}, 1, 1);
        l->setName(name);
        root->addChild(std::move(l), z);
    };
    add("a", 0);
    add("b", -1);
    add("c", 0);
    add("d", 5);
    add("e", -1);
    // Reordering after the add must count too: "a" arrived first at z 0 and now belongs behind "d"
    // in the list, so it is drawn last.
    root->getChildByName("a")->setLocalZOrder(6);
    for (Node* n : root->sortedChildren()) order.push_back(n->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"b", "e", "c", "d", "a"}));
    driver.advanceFrames(1);
    EXPECT_EQ(driver.lastFrame().size(), 5u);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = stage()->addChild(Node::create());
    Node* child = parent->addChild(Node::create());
    parent->setOpacity(128);
    parent->setColor({255, 0, 0});
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    parent->setCascadeOpacityEnabled(true);
    // 128 * 128 / 255 is 64.25, read as 64. Colour has a switch of its own, so the child is still
    // white here.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 0}));
}

TEST_F(NodeTest, NamesTagsAndPaths) {
    Node* panel = stage()->addChild(Node::create(), 1, "PANEL");
    // The third argument picks the overload: a string sets the name, an integer the tag.
    Node* label = panel->addChild(Node::create(), 0, 42);
    label->setName("GAME");
    EXPECT_EQ(stage()->getChildByName("PANEL"), panel);
    EXPECT_EQ(stage()->getChildByName("GAME"), nullptr);  // direct children only
    EXPECT_EQ(panel->getChildByTag(42), label);
    EXPECT_EQ(stage()->findDescendant("GAME"), label);
    EXPECT_EQ(stage()->findDescendant("PANEL/GAME"), label);
    EXPECT_EQ(driver.find("PANEL/GAME"), label);
    EXPECT_EQ(label->getScene(), stage());
}

TEST_F(NodeTest, RemovalDetachesNowAndDestroysAfterTheFrame) {
    ProbeStats& stats = newStats();
    // The tree owns the probe, and p only points at it. It stays valid after the removal below
    // until the frame has run.
    auto* p = stage()->addChild(std::make_unique<Probe>(&stats));
    ProbeStats& childStats = newStats();
    p->addChild(std::make_unique<Probe>(&childStats));
    EXPECT_EQ(stats.entered, 1);
    EXPECT_EQ(childStats.entered, 1);
    p->removeFromParent();
    EXPECT_EQ(p->getParent(), nullptr);
    EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(stats.exited, 1);
    EXPECT_EQ(childStats.exited, 1);
    EXPECT_EQ(stats.destroyed, 0);  // still safe to touch until the frame ends
    driver.advanceFrames(1);
    EXPECT_EQ(stats.destroyed, 1);
    EXPECT_EQ(childStats.destroyed, 1);
}

TEST_F(NodeTest, RemovingInsideATimerNeverFreesUnderTheCaller) {
    ProbeStats& stats = newStats();
    auto* p = stage()->addChild(std::make_unique<Probe>(&stats));
    int ticksAfterRemoval = 0;
    bool removed = false;
    // The node is removed by its own timer, so both the node and the running callback must outlive
    // the call. Three frames leave time for a second tick, which the removed flag would count.
    p->schedule(
        [&, p](float) {
            if (removed) {
                ++ticksAfterRemoval;
                return;
            }
            removed = true;
            p->removeFromParent();
            p->setPosition(1, 1);  // still alive here
            p->removeAllChildren();
        },
        0, "k");
    driver.advanceFrames(3);
    EXPECT_EQ(stats.destroyed, 1);
    EXPECT_EQ(ticksAfterRemoval, 0);
}

TEST_F(NodeTest, ReleaseChildHandsOwnershipBack) {
    ProbeStats& stats = newStats();
    Node* a = stage()->addChild(Node::create());
    auto* p = a->addChild(std::make_unique<Probe>(&stats));
    // The pointer returned is the only owner now. Had the node been queued for destruction as
    // well, the frame below would destroy it while the stage holds it.
    std::unique_ptr<Node> owned = a->releaseChild(p);
    ASSERT_EQ(owned.get(), p);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    stage()->addChild(std::move(owned));
    driver.advanceFrames(1);
    EXPECT_EQ(stats.destroyed, 0);
    // One entry for each time it joined the running stage.
    EXPECT_EQ(stats.entered, 2);
    EXPECT_EQ(p->getParent(), stage());
}

TEST_F(NodeTest, WeakHandlesReadNullOnceTheNodeIsGone) {
    NodeHandle h;
    {
        // Never added to a tree, so the closing brace destroys it at once, with no frame needed.
        auto n = Node::create();
        h = n->getHandle();
        EXPECT_EQ(NodeRegistry::lookup(h), n.get());
    }
    EXPECT_EQ(NodeRegistry::lookup(h), nullptr);
    auto other = Node::create();  // may reuse the slot, never the handle
    EXPECT_EQ(NodeRegistry::lookup(h), nullptr);
}

}  // namespace

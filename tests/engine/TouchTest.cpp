// Touch dispatch: front-most first by drawing order, swallowing, claims, hidden and
// off-stage nodes, and handlers that change the tree or the listeners under the dispatch.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Sends touches, keys and custom events through the dispatcher and compares the handlers' calls
// with an expected list. Most tests build overlapping boxes at the origin, tap at (50, 50) and
// read the shared log, so both who was asked and in which order are checked. Handlers hold a
// pointer to the fixture, which is why its destructor takes all listeners away before the log is
// destroyed.
class TouchTest : public EngineTest {
protected:
    // Handlers write to `log`, which goes before the fixture's driver cancels open touches.
    ~TouchTest() override { director()->getEventDispatcher()->removeAllEventListeners(); }

    // The tree owns the node, so the pointer is good just until the node is removed. The listener
    // is shared, so a test can still ask about it after the dispatcher has let it go.
    struct Box {
        Node* node = nullptr;
        std::shared_ptr<EventListenerTouchOneByOne> listener;
    };
    // A 100 x 100 box at (0,0) that claims touches inside it and logs what it gets.
    Box box(const std::string& name, int z, bool swallow, Node* parent = nullptr) {
        auto n = Node::create();
        n->setContentSize({100, 100});
        Node* raw = (parent ? parent : stage())->addChild(std::move(n), z, name);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Logs before deciding, so "began" in the log means the box was asked, not that it claimed
        // the touch. Moved, ended and cancelled follow a claim.
        l->onTouchBegan = [this, name, raw](Touch* t, Event*) {
            log.push_back(name + ":began");
            // The bounding box is in the parent's space, so the touch has to be converted into
            // that space first; comparing it with the raw location would break for boxes under a
            // moved parent.
            return raw->getBoundingBox().containsPoint(raw->getParent()->convertToNodeSpace(t->getLocation()));
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, raw);
        return {raw, l};
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, FrontMostFirstAndSwallowingStopsTheRest) {
    box("back", 0, true);
    box("front", 5, true);
    driver.tap({50, 50});
    // The back box does not even see the start of the touch.
    EXPECT_EQ(log, (Log{"front:began", "front:ended"}));
}

TEST_F(TouchTest, WithoutSwallowingEveryClaimantGetsTheTouch) {
    box("back", 0, true);
    box("front", 5, false);
    driver.tap({50, 50});
    // Every box is asked before any is told of the end; both phases run front to back.
    EXPECT_EQ(log, (Log{"front:began", "back:began", "front:ended", "back:ended"}));
}

TEST_F(TouchTest, ATouchNobodyClaimsFallsThrough) {
    box("back", 0, true);
    auto front = box("front", 5, true);
    front.node->setPosition(300, 300);  // misses the touch, so it does not claim it
    driver.tap({50, 50});
    // Swallowing takes effect with a claim. The front box is set to swallow but returned false, so
    // the touch goes on to the back one.
    EXPECT_EQ(log, (Log{"front:began", "back:began", "back:ended"}));
}

// The parents' order, 10 against 1, settles which box is in front. The boxes' own values, -5 and
// 100, would matter among children of the same parent.
TEST_F(TouchTest, DrawingOrderDecidesAcrossParents) {
    Node* high = stage()->addChild(Node::create(), 10);
    Node* low = stage()->addChild(Node::create(), 1);
    box("inHigh", -5, true, high);  // negative z, but its parent is drawn after
    box("inLow", 100, true, low);
    driver.tap({50, 50});
    EXPECT_EQ(log.front(), "inHigh:began");
}

TEST_F(TouchTest, HiddenOrOffStageNodesGetNothing) {
    box("back", 0, true);
    auto hidden = box("hidden", 5, true);
    hidden.node->setVisible(false);
    // The child itself stays visible; hiding its parent is enough to keep touches from it.
    auto parentHidden = box("child", 6, true, stage()->addChild(Node::create(), 6));
    parentHidden.node->getParent()->setVisible(false);
    auto gone = box("gone", 7, true);
    gone.node->removeFromParent();
    auto loose = Node::create();
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("loose:began");
        return true;
    };
    // This node is never put on the stage. Its listener would claim any touch, so a call to it
    // would show in the log.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, loose.get());
    driver.tap({50, 50});
    EXPECT_EQ(log, (Log{"back:began", "back:ended"}));
}

TEST_F(TouchTest, DisabledListenersAreSkipped) {
    box("back", 0, true);
    auto front = box("front", 5, true);
    // Disabling the front listener also ends its swallowing, so the box behind it gets the touch.
    front.listener->setEnabled(false);
    driver.tap({50, 50});
    EXPECT_EQ(log, (Log{"back:began", "back:ended"}));
}

TEST_F(TouchTest, MovesGoOnlyToClaimants) {
    auto front = box("front", 5, false);
    box("back", 0, true);
    front.node->setPosition(300, 300);
    driver.touchDown({50, 50});
    driver.touchMove({60, 60});
    driver.touchUp({60, 60});
    // The front box was asked and declined, so it hears nothing of the move or the release.
    EXPECT_EQ(log, (Log{"front:began", "back:began", "back:moved", "back:ended"}));
}

TEST_F(TouchTest, TouchCarriesLocationsAndDelta) {
    auto b = box("b", 0, true);
    Vec2 start, prev, loc, delta;
    // Replaces the box's end handler alone; its began handler still runs and claims the touch at
    // (10, 10).
    b.listener->onTouchEnded = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        prev = t->getPreviousLocation();
        loc = t->getLocation();
        delta = t->getDelta();
    };
    driver.touchDown({10, 10});
    driver.touchMove({15, 12});
    driver.touchMove({25, 20});
    // Released where the last move ended, and the release does not shift the previous location: it
    // stays (15, 12), so the delta is (25 - 15, 20 - 12) = (10, 8).
    driver.touchUp({25, 20});
    EXPECT_EQ(start, Vec2(10, 10));
    EXPECT_EQ(prev, Vec2(15, 12));
    EXPECT_EQ(loc, Vec2(25, 20));
    EXPECT_EQ(delta, Vec2(10, 8));  // the last move's
}

TEST_F(TouchTest, AHandlerThatRemovesItsNodeOrListenerIsSafe) {
    auto front = box("front", 5, false);
    auto back = box("back", 0, false);
    // Changes the listeners while the dispatcher is going through them: the node next in line is
    // removed, and the running listener removes itself. The listener object stays alive because
    // the test's Box shares it. This handler replaces the hit test and claims every touch.
    front.listener->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("front:began");
        back.node->removeFromParent();  // the next listener in line goes away
        director()->getEventDispatcher()->removeEventListener(front.listener);
        return true;
    };
    driver.tap({50, 50});
    EXPECT_EQ(log, (Log{"front:began"}));  // front removed its own listener: no end
    driver.advanceFrames(1);
    log.clear();
    driver.tap({50, 50});
    // Neither box comes back for a new touch once the change has settled.
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, ListenersGoWithTheirNode) {
    auto b = box("b", 0, true);
    EventDispatcher* d = director()->getEventDispatcher();
    EXPECT_TRUE(d->hasEventListenerForTarget(b.node));
    b.node->removeFromParent();
    driver.advanceFrames(1);
    // The listener object outlives the node through the test's own reference, so it can be asked
    // whether the dispatcher dropped it.
    EXPECT_FALSE(b.listener->isRegistered());
    driver.tap({50, 50});
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, FixedPriorityListenersComeBeforeOrAfterTheSceneGraph) {
    box("node", 0, false);
    auto early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("early");
        return false;
    };
    auto late = EventListenerTouchOneByOne::create();
    late->onTouchBegan = [this](Touch*, Event*) {
        log.push_back("late");
        return false;
    };
    // Added in the opposite order to the one expected, so the result must come from the
    // priorities: negative before the scene graph, positive after it.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(late, 1);
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(early, -1);
    // The touch is left open on purpose of the order check: no release is needed, and the
    // fixture's destructor clears the listeners before the driver cancels it.
    driver.touchDown({50, 50});
    EXPECT_EQ(log, (Log{"early", "node:began", "late"}));
}

TEST_F(TouchTest, KeyboardAndCustomEvents) {
    EventDispatcher* d = director()->getEventDispatcher();
    Node* n = stage()->addChild(Node::create());
    auto keys = EventListenerKeyboard::create();
    std::vector<KeyCode> pressed;
    // Presses and releases go into one list, so the check covers that each reaches its handler and
    // in which order.
    keys->onKeyPressed = [&](KeyCode k, Event*) { pressed.push_back(k); };
    keys->onKeyReleased = [&](KeyCode k, Event*) { pressed.push_back(k); };
    d->addEventListenerWithSceneGraphPriority(keys, n);
    driver.keyDown(KeyCode::KEY_BACK);
    driver.keyUp(KeyCode::KEY_SPACE);
    EXPECT_EQ(pressed, (std::vector<KeyCode>{KeyCode::KEY_BACK, KeyCode::KEY_SPACE}));

    int foreground = 0;
    auto custom = d->addCustomEventListener("EVENT_COME_TO_FOREGROUND_APP", [&](EventCustom* e) {
        EXPECT_EQ(e->getEventName(), "EVENT_COME_TO_FOREGROUND_APP");
        ++foreground;
    });
    d->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_APP");
    // An event with another name must not reach the listener.
    d->dispatchCustomEvent("SOMETHING_ELSE");
    EXPECT_EQ(foreground, 1);
    d->removeEventListener(custom);
    d->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_APP");
    EXPECT_EQ(foreground, 1);
}

TEST_F(TouchTest, ClonedListenerKeepsHandlersAndSwallowing) {
    auto b = box("b", 0, true);
    // clone() returns a pointer to a more general listener type, so it is cast back to reach the
    // touch settings.
    auto copy = std::static_pointer_cast<EventListenerTouchOneByOne>(b.listener->clone());
    EXPECT_TRUE(copy->isSwallowTouches());
    EXPECT_TRUE(copy->checkAvailable());
    // The original is registered, but that state is not copied; a clone has to be added to the
    // dispatcher itself.
    EXPECT_FALSE(copy->isRegistered());
}

}  // namespace

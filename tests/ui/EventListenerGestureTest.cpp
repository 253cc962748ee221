// Tap, long tap and swipe recognition, driven through the headless engine.
#include "ui/EventListenerGesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"

using engine::Vec2;
using Dir = EventListenerGesture::SwipeDirection;

namespace {

const Vec2 kStart{384, 512};

// The listener hangs on the scene, without a target sprite, with a long tap time of 0.5 s and a
// swipe distance of 50; the times and moves in the tests are chosen around these two values. Its
// four handlers write into one shared log, so a test can check the order of calls as well as their
// absence.
class GestureTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        // Taken before the move below, which leaves the local pointer empty. It does not own the
        // scene.
        scene_ = scene.get();
        driver.runWithScene(std::move(scene));
        driver.step(1.0f / 45);
        listener = EventListenerGesture::create();
        listener->setLongTapThreshouldSeconds(0.5f);
        listener->setSwipeThreshouldDistance(50);
        listener->onTap = [this](Vec2 d) { record("tap", d); };
        listener->onLongTapBegan = [this](Vec2 p) { record("longBegan", p); };
        listener->onLongTapEnded = [this](Vec2 d) { record("longEnded", d); };
        // The name ends in the direction's enum number. The cases below read: swipe1 for positive
        // y, swipe2 for negative y, swipe3 for negative x, swipe4 for positive x.
        listener->onSwipe = [this](Dir dir, Vec2 v) {
            record("swipe" + std::to_string(static_cast<int>(dir)), v);
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, scene_);
    }

    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    // events[i] and values[i] belong to the same call. A test that reads values after clearing the
    // log has to clear both.
    void record(const std::string& what, Vec2 v) {
        events.push_back(what);
        values.push_back(v);
    }
    std::vector<std::string> names() const { return events; }

    // A sprite of 200 x 100 at kStart, its box (284..484, 462..562) at scale 1.
    engine::Sprite* addTarget(engine::Node* parent = nullptr) {
        // The position is relative to the parent, so under a shifted parent the box given above
        // shifts too. The parent takes ownership; the returned pointer is good only while the node
        // stays in the tree.
        auto s = engine::Sprite::create();
        s->setContentSize({200, 100});
        s->setPosition(kStart);
        return (parent ? parent : scene_)->addChild(std::move(s));
    }

    // Declared before the listener and therefore destroyed after it.
    engine::HeadlessDriver driver;
    std::shared_ptr<EventListenerGesture> listener;
    std::vector<std::string> events;
    std::vector<Vec2> values;
    engine::Scene* scene_ = nullptr;
};

TEST_F(GestureTest, SwipeNeedsMoreThanTheThresholdAlongItsMainAxis) {
    struct Case {
        Vec2 move;
        const char* expected;  // "" for no swipe
    };
    // With the threshold at 50, 51 swipes and 50 does not; 50.9 counts as 50. The longer axis
    // picks the direction: (51, 52) goes by y and gives swipe1, (52, -51) goes by x and gives
    // swipe4.
    const Case cases[] = {
        {{50, 0}, ""},         {{51, 0}, "swipe4"},    {{-51, 0}, "swipe3"},  {{0, 51}, "swipe1"},
        {{0, -51}, "swipe2"},  {{0, 50}, ""},          {{50.9f, 0}, ""},      // whole points only
        {{51, 51}, "swipe4"},  {{-51, 51}, "swipe3"},  {{-51, -51}, "swipe3"},  // ties are horizontal
        {{51, 52}, "swipe1"},  {{52, -51}, "swipe4"},  {{-50, -50}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << "," << c.move.y);
        events.clear();
        values.clear();
        driver.touchDown(kStart);
        driver.touchMove(kStart + c.move);
        if (*c.expected) {
            ASSERT_EQ(names(), std::vector<std::string>{c.expected});
            EXPECT_FLOAT_EQ(values[0].x, c.move.x);
            EXPECT_FLOAT_EQ(values[0].y, c.move.y);
        } else {
            EXPECT_TRUE(events.empty());
        }
        // Cancelling ends the touch without calling a handler, where a lift would add a tap in the
        // cases with no swipe.
        driver.touchCancel();
    }
}

TEST_F(GestureTest, OneSwipePerTouchAndNoTapAfterIt) {
    driver.touchDown(kStart);
    driver.touchMove(kStart + Vec2{20, 0});
    // The move to 20 is too short; this one passes 50 and uses up the touch. Taken alone, (60,
    // 200) and (-300, 0) would be swipe1 and swipe3.
    driver.touchMove(kStart + Vec2{60, 0});
    driver.touchMove(kStart + Vec2{60, 200});
    driver.touchMove(kStart + Vec2{-300, 0});
    driver.advance(1.0f);  // no long tap after a swipe either
    driver.touchUp(kStart + Vec2{-300, 0});
    EXPECT_EQ(names(), std::vector<std::string>{"swipe4"});
    // A swipe reports the distance from where the touch began: 60, not the 40 since the previous
    // move.
    EXPECT_FLOAT_EQ(values[0].x, 60);
}

TEST_F(GestureTest, QuickLiftIsATap) {
    driver.touchDown(kStart);
    driver.advance(0.3f);
    driver.touchMove(kStart + Vec2{3, -2});
    // The lift is at the same point as the last move, a step of zero, yet the tap below still
    // reports that move's (3, -2).
    driver.touchUp(kStart + Vec2{3, -2});
    ASSERT_EQ(names(), std::vector<std::string>{"tap"});
    EXPECT_FLOAT_EQ(values[0].x, 3);  // the last move's delta
    EXPECT_FLOAT_EQ(values[0].y, -2);
    EXPECT_FALSE(listener->isTracking());
    // The key string and the target have to be those the listener schedules its update with, so a
    // rename there must be followed here.
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isScheduled("EventListenerGesture.updateInTouch",
                                                                              listener.get()));
}

TEST_F(GestureTest, LongTapThenLiftGivesBeganAndEndedButNoTap) {
    driver.touchDown(kStart);
    driver.touchMove(kStart + Vec2{5, 5});
    // 0.45 s is just short of the 0.5 s limit; the next 0.2 s bring the total to 0.65 s and the
    // long tap begins.
    driver.advance(0.45f);
    EXPECT_TRUE(events.empty());
    driver.advance(0.2f);
    ASSERT_EQ(names(), std::vector<std::string>{"longBegan"});
    EXPECT_FLOAT_EQ(values[0].x, kStart.x + 5);  // the current point
    EXPECT_FLOAT_EQ(values[0].y, kStart.y + 5);
    // Holding on for longer does not announce the long tap a second time.
    driver.advance(2.0f);
    driver.touchMove(kStart + Vec2{200, 0});  // no swipe once the long tap has begun
    driver.touchUp(kStart + Vec2{200, 0});
    EXPECT_EQ(names(), (std::vector<std::string>{"longBegan", "longEnded"}));
    // From (5, 5) to (200, 0) is (195, -5). Unlike a swipe, the end of a long tap reports the last
    // step and not the distance from the start; the beginning reports a point.
    EXPECT_FLOAT_EQ(values[1].x, 195);  // the last move's delta
    EXPECT_FLOAT_EQ(values[1].y, -5);
}

TEST_F(GestureTest, NoLongTapOnceTheListenersNodeIsGone) {
    // SetUp registered the listener on the scene. It is moved to a node of its own so that the
    // node can be removed in mid-touch while the scene goes on running.
    dispatcher()->removeEventListener(listener);
    engine::Sprite* owner = addTarget();
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    driver.touchDown(kStart);
    EXPECT_TRUE(listener->isTracking());
    owner->removeFromParent();
    // Twice the long tap time, so an update still running would have reported one.
    driver.advance(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(listener->isTracking());
}

TEST_F(GestureTest, CancelCallsNothingAndFreesTheListener) {
    driver.touchDown(kStart);
    driver.touchCancel();
    driver.advance(1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(listener->isTracking());
    // A new touch must be accepted at once: state left over from the cancelled one would make the
    // listener refuse it.
    driver.tap(kStart);
    EXPECT_EQ(names(), std::vector<std::string>{"tap"});
}

TEST_F(GestureTest, SecondFingerIsNotFollowed) {
    driver.touchDown(kStart, 0);
    driver.touchDown(kStart + Vec2{10, 10}, 1);
    // 190 points from where finger 1 came down, far past the threshold, so it would be a swipe if
    // this finger were followed. Its lift gives no tap either; the one tap comes from finger 0.
    driver.touchMove(kStart + Vec2{200, 10}, 1);
    driver.touchUp(kStart + Vec2{200, 10}, 1);
    EXPECT_TRUE(events.empty());
    driver.touchUp(kStart, 0);
    EXPECT_EQ(names(), std::vector<std::string>{"tap"});
}

TEST_F(GestureTest, TargetBoxClaimsOnlyStrictlyInside) {
    engine::Sprite* target = addTarget();
    listener->setTargetSprite(target);
    EXPECT_EQ(listener->getTargetSprite(), target);
    struct Case {
        Vec2 p;
        bool claimed;
    };
    // The box runs from 284 to 484 and from 462 to 562. (285, 463) and (483, 561) lie one point
    // inside opposite corners; the four refused points after them lie exactly on an edge.
    const Case cases[] = {{{384, 512}, true},  {{285, 463}, true},  {{483, 561}, true},  {{284, 512}, false},
                          {{484, 512}, false}, {{384, 462}, false}, {{384, 562}, false}, {{100, 100}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        events.clear();
        driver.touchDown(c.p);
        // 80 points is a swipe, and no tap follows a swipe, so a claimed touch logs exactly one
        // event. The claim is settled when the finger comes down: from (483, 561) the move ends
        // outside the box and still counts.
        driver.touchMove(c.p + Vec2{0, 80});
        driver.touchUp(c.p + Vec2{0, 80});
        EXPECT_EQ(events.size(), c.claimed ? 1u : 0u);
    }
}

TEST_F(GestureTest, TargetBoxFollowsScaleAnchorAndParent) {
    auto holder = engine::Node::create();
    holder->setPosition(100, 50);
    engine::Node* h = scene_->addChild(std::move(holder));
    engine::Sprite* target = addTarget(h);
    target->setScale(2);
    target->setAnchorPoint({0, 0});
    // Anchor at world (484, 562), box 400 x 200 from there.
    const engine::Rect box = EventListenerGesture::targetBox(*target);
    EXPECT_FLOAT_EQ(box.getMinX(), 484);
    EXPECT_FLOAT_EQ(box.getMinY(), 562);
    EXPECT_FLOAT_EQ(box.getMaxX(), 884);
    EXPECT_FLOAT_EQ(box.getMaxY(), 762);

    listener->setTargetSprite(target);
    driver.tap({500, 600});
    // Outside, as 400 is left of 484. It would be inside if targetBox left out either the anchor
    // or the holder's offset, so this tap checks both.
    driver.tap({400, 600});
    EXPECT_EQ(names(), std::vector<std::string>{"tap"});
}

TEST_F(GestureTest, DestroyedTargetClaimsNothing) {
    engine::Sprite* target = addTarget();
    listener->setTargetSprite(target);
    target->removeFromParent();
    driver.step(1.0f / 45);
    // A lost target is not the same as no target. The getter gives null in both cases, but a
    // listener that never had one claims touches anywhere, as in the tests above, while this one
    // must claim none.
    EXPECT_EQ(listener->getTargetSprite(), nullptr);
    driver.tap(kStart);
    EXPECT_TRUE(events.empty());
}

TEST(GestureSettingsTest, ThresholdsMustBeAboveZero) {
    auto l = EventListenerGesture::create();
    EXPECT_FLOAT_EQ(l->getLongTapThreshouldSeconds(), 0.1f);
    EXPECT_FLOAT_EQ(l->getSwipeThreshouldDistance(), 10.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN is the case to watch: every ordering comparison with it is false, so a test for "zero or
    // less" would let it in, while requiring "greater than zero" refuses it. A refused value
    // returns false and leaves the old setting in place.
    for (float bad : {0.0f, -0.0f, -1.0f, nan}) {
        EXPECT_FALSE(l->setLongTapThreshouldSeconds(bad));
        EXPECT_FALSE(l->setSwipeThreshouldDistance(bad));
    }
    EXPECT_FLOAT_EQ(l->getLongTapThreshouldSeconds(), 0.1f);
    EXPECT_FLOAT_EQ(l->getSwipeThreshouldDistance(), 10.0f);
    EXPECT_TRUE(l->setLongTapThreshouldSeconds(0.5f));
    EXPECT_TRUE(l->setSwipeThreshouldDistance(40));
    EXPECT_FLOAT_EQ(l->getLongTapThreshouldSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(l->getSwipeThreshouldDistance(), 40.0f);
    // True although no handler has been set.
    EXPECT_TRUE(l->checkAvailable());
}

TEST(GestureSettingsTest, CloneCopiesHandlersAndThresholds) {
    engine::HeadlessDriver driver;
    auto sprite = engine::Sprite::create();
    auto l = EventListenerGesture::create();
    int taps = 0, swipes = 0, began = 0, ended = 0;
    l->onTap = [&](Vec2) { ++taps; };
    l->onSwipe = [&](Dir, Vec2) { ++swipes; };
    l->onLongTapBegan = [&](Vec2) { ++began; };
    l->onLongTapEnded = [&](Vec2) { ++ended; };
    l->setLongTapThreshouldSeconds(0.7f);
    l->setSwipeThreshouldDistance(33);
    l->setTargetSprite(sprite.get());

    auto c = std::dynamic_pointer_cast<EventListenerGesture>(l->clone());
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->getLongTapThreshouldSeconds(), 0.7f);
    EXPECT_FLOAT_EQ(c->getSwipeThreshouldDistance(), 33.0f);
    // The target is the one setting that is not carried over; a clone needs its own
    // setTargetSprite call.
    EXPECT_EQ(c->getTargetSprite(), nullptr);
    EXPECT_TRUE(c->checkAvailable());
    // Called directly, without any touch. The copied handlers still refer to the counters above,
    // so the four calls add up to 4.
    c->onTap({});
    c->onSwipe(Dir::UP, {});
    c->onLongTapBegan({});
    c->onLongTapEnded({});
    EXPECT_EQ(taps + swipes + began + ended, 4);
}

}  // namespace

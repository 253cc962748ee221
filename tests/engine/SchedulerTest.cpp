// Timers: one run per elapsed interval, capped catch-up, one-shots, unscheduling from inside
// a callback, pausing, and no runs for nodes off stage or destroyed.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Checks how timers fire as frames are driven by hand. Each test sets up one or more timers, moves
// the driver on by frames or seconds and compares a counter with the number of runs that time
// allows. Nodes schedule through their own methods, and a plain object goes to the scheduler
// directly with its address as the target. The driver's usual frame is 1/45 s, so intervals and
// frames rarely line up.
class SchedulerTest : public EngineTest {};

TEST_F(SchedulerTest, TwoHundredthsGiveOneTickPerInterval) {
    Node* n = stage()->addChild(Node::create());
    int ticks = 0;
    // A frame of 0.0222 s is longer than the 0.02 s interval, so some frames owe two runs: 9
    // frames are 0.2 s and need 10 ticks.
    n->schedule([&](float) { ++ticks; }, 0.02f, "tick");
    driver.advanceFrames(45);  // one second at 45 frames a second
    EXPECT_EQ(ticks, 50);
    driver.advanceFrames(45 * 9);
    EXPECT_EQ(ticks, 500);
}

TEST_F(SchedulerTest, CatchUpIsCappedAfterAStall) {
    Node* n = stage()->addChild(Node::create());
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.02f, "tick");
    driver.step(3.0f);  // three seconds in one frame
    // 3.0 / 0.02 makes 150 runs due. The cap cuts them to the constant and the rest are dropped,
    // so the next 0.02 s brings exactly one.
    EXPECT_EQ(ticks, Scheduler::kMaxCatchUpPerFrame);
    driver.step(0.02f);
    EXPECT_EQ(ticks, Scheduler::kMaxCatchUpPerFrame + 1);  // no backlog left over
}

TEST_F(SchedulerTest, OneShotRunsOnceAfterItsDelay) {
    Node* n = stage()->addChild(Node::create());
    std::vector<double> at;
    n->scheduleOnce([&](float) { at.push_back(driver.now()); }, 0.3f, "once");
    driver.advance(1.0f);
    ASSERT_EQ(at.size(), 1u);
    // Frame 14 ends at 14/45 = 0.3111 s and frame 13 at 0.2889 s. The tolerance is about half a
    // frame, so a neighbouring frame would fail.
    EXPECT_NEAR(at[0], 0.3111, 0.012);  // the frame that crosses 0.3 s
    EXPECT_FALSE(n->isScheduled("once"));
}

TEST_F(SchedulerTest, UnscheduleFromInsideACallback) {
    Node* n = stage()->addChild(Node::create());
    int a = 0, b = 0;
    // An interval of 0 means a run in each frame.
    n->schedule([&](float) { ++b; }, 0, "b");
    n->schedule(
        [&](float) {
            ++a;
            n->unschedule("a");
            n->unschedule("b");
        },
        0, "a");
    driver.advanceFrames(5);
    EXPECT_EQ(a, 1);
    // The order of the two timers within a frame is left open: b may run once before a removes it,
    // or not at all.
    EXPECT_LE(b, 1);
}

TEST_F(SchedulerTest, RescheduleKeepsOneTimerPerKey) {
    Node* n = stage()->addChild(Node::create());
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.1f, "k");
    // Both callbacks raise the same counter, so two live timers would give 10 after 0.5 s instead
    // of 5.
    n->schedule([&](float) { ++ticks; }, 0.1f, "k");
    driver.advance(0.5f);
    EXPECT_EQ(ticks, 5);
}

TEST_F(SchedulerTest, PauseStopsEverythingAndResumeGoesOn) {
    Node* n = stage()->addChild(Node::create());
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0.1f, "k");
    n->runAction(MoveBy::create(1, {100, 0}));
    director()->pause();
    driver.advance(1.0f);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(n->getPositionX(), 0);
    director()->resume();
    driver.advance(0.5f);
    // The paused second is not made up: 0.5 s gives five ticks and half of the 100-unit move.
    EXPECT_EQ(ticks, 5);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
}

TEST_F(SchedulerTest, StoppedAnimationRunsNoFrames) {
    Node* n = stage()->addChild(Node::create());
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "k");
    director()->stopAnimation();
    driver.advanceFrames(10);
    EXPECT_EQ(ticks, 0);
    director()->startAnimation();
    driver.advanceFrames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(SchedulerTest, TimersOfOffStageOrDestroyedNodesDoNotRun) {
    int loose = 0, removed = 0;
    auto n = Node::create();
    n->schedule([&](float) { ++loose; }, 0, "k");
    Node* gone = stage()->addChild(Node::create());
    gone->schedule([&](float) { ++removed; }, 0, "k");
    gone->removeFromParent();
    driver.advanceFrames(3);
    EXPECT_EQ(loose, 0);
    EXPECT_EQ(removed, 0);
    // The timer set while the node was loose is kept and starts once the node is on stage, without
    // runs for the three frames before.
    stage()->addChild(std::move(n));
    driver.advanceFrames(2);
    EXPECT_EQ(loose, 2);
}

TEST_F(SchedulerTest, PlainTargetsAndPerFrameUpdates) {
    // A listener object, not a node, schedules on the scheduler directly.
    int ticks = 0;
    int token = 0;
    Scheduler* s = director()->getScheduler();
    // The token's address is what later pauses, resumes and unschedules this timer; its value is
    // not used. 0.5 / 0.05 gives the ten ticks.
    s->schedule([&](float) { ++ticks; }, &token, 0.05f, false, "gesture");
    driver.advance(0.5f);
    EXPECT_EQ(ticks, 10);
    s->pauseTarget(&token);
    driver.advance(0.5f);
    EXPECT_EQ(ticks, 10);
    s->resumeTarget(&token);
    s->unscheduleAllForTarget(&token);
    driver.advance(0.5f);
    EXPECT_EQ(ticks, 10);

    enginetest::ProbeStats& stats = newStats();
    auto* p = stage()->addChild(std::make_unique<enginetest::Probe>(&stats));
    p->scheduleUpdate();
    driver.advanceFrames(3);
    EXPECT_EQ(stats.updates, 3);
    p->unscheduleUpdate();
    driver.advanceFrames(3);
    EXPECT_EQ(stats.updates, 3);
}

}  // namespace

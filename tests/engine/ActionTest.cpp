// Action timing: actions end exactly at their duration, sequences hand leftover time on,
// repeats chain their rounds, eases bend the progress, and actions never outlive their node.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class ActionTest : public EngineTest {
protected:
    // Makes the node on first use and returns the same one after that. The stage owns it, and
    // being on stage is what gets its actions stepped.
    Node* node() {
        if (!node_) node_ = stage()->addChild(Node::create());
        return node_;
    }
    // Steps the driver through n frames of equal length, so timing depends on the numbers given
    // and not on a real clock.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) driver.step(dt);
    }
    Node* node_ = nullptr;
};

TEST_F(ActionTest, IntervalEndsExactlyAtItsDuration) {
    Node* n = node();
    Action* a = n->runAction(MoveTo::create(0.3f, {30, 0}));
    ASSERT_NE(a, nullptr);
    frames(2, 0.1f);
    // 0.2 of 0.3 s is two thirds of the way, and two thirds of 30 is 20.
    EXPECT_NEAR(n->getPositionX(), 20, 1e-4);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Added exactly, three times 0.1f falls a hair short of 0.3f, so the end must not hang on the
    // last bit of the sum.
    driver.step(0.1f);  // 0.3 s: done now, not a frame later
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, FramesOfAnAwkwardLengthStillEndOnTime) {
    // 45 frames a second never divide 0.3 s evenly: 13.5 frames -> done in the 14th.
    Node* n = node();
    n->runAction(FadeOut::create(0.3f));
    // 13 frames make 0.2889 s, just short of the end, and the 14th brings 0.3111 s. The fade must
    // be nearly done but still visible in between.
    frames(13, 1.0f / 45);
    EXPECT_GT(n->getOpacity(), 0);
    driver.step(1.0f / 45);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeToTheNextStep) {
    Node* n = node();
    n->runAction(Sequence::create(MoveBy::create(0.3f, {30, 0}), MoveBy::create(0.3f, {0, 30})));
    driver.step(0.25f);
    // 0.25 of 0.3 s gives 25 of the 30 units.
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    driver.step(0.25f);  // 0.5 s: first step done, 0.2 s into the second
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    // 0.2 of 0.3 s gives 20 of 30. If the time left over from the first move were dropped at the
    // change of step, Y would still be 0 here.
    EXPECT_NEAR(n->getPositionY(), 20, 1e-3);
    driver.step(0.1f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallbacksFireInTheFrameTheirTimeComes) {
    Node* n = node();
    std::vector<double> when;
    n->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { when.push_back(driver.now()); }),
                                  DelayTime::create(0.2f), CallFunc::create([&] { when.push_back(driver.now()); })));
    // Runs for 1 s, well past the last callback at 0.7 s, so a callback that fired twice would
    // show in the count.
    frames(10, 0.1f);
    ASSERT_EQ(when.size(), 2u);
    EXPECT_NEAR(when[0], 0.5, 1e-6);
    EXPECT_NEAR(when[1], 0.7, 1e-6);
}

TEST_F(ActionTest, SpawnRunsTogetherAndLastsAsLongAsTheLongest) {
    Node* n = node();
    n->setOpacity(0);
    n->runAction(Spawn::create(FadeIn::create(0.2f), ScaleTo::create(0.4f, 2.0f)));
    driver.step(0.2f);
    EXPECT_EQ(n->getOpacity(), 255);
    // Half of the 0.4 s has passed, so the scale is midway between 1 and 2, while the shorter fade
    // has already finished.
    EXPECT_NEAR(n->getScale(), 1.5f, 1e-4);
    // The group counts as a single action and stays until its longest member is done.
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    driver.step(0.2f);
    EXPECT_FLOAT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsEachRoundFromWhereTheLastEnded) {
    Node* n = node();
    int calls = 0;
    n->runAction(Repeat::create(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFunc::create([&] { ++calls; })), 3));
    // One long frame crosses several rounds, and the callback at the end of each completed round
    // must still run. The move stands at 10 + 10 + 5 = 25.
    driver.step(0.25f);  // two rounds and a half
    EXPECT_EQ(calls, 2);
    EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
    driver.step(0.05f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(n->getPositionX(), 30);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesOvershootIntoTheNextRound) {
    // A spin strip: down 686 over 0.39 s, then straight back up.
    Node* n = node();
    n->setPosition(0, 1000);
    // The second move takes no time, so it runs in the same frame in which the first one ends.
    n->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.39f, {0, -686}), MoveBy::create(0, {0, 686}))));
    driver.step(0.39f);
    EXPECT_NEAR(n->getPositionY(), 1000, 1e-3);
    // 0.585 s is one and a half rounds. The full round returns to 1000 and the half goes down 343,
    // to 657. Losing the overshoot at each turn would make the strip drift out of step.
    driver.step(0.39f + 0.195f);  // one more round and a half
    EXPECT_NEAR(n->getPositionY(), 1000 - 343, 1e-2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, MovesByStackOnTheSameNode) {
    Node* n = node();
    // Two relative moves must each add their own share to the current position. If each wrote its
    // start plus its own distance, the later one would wipe out the other.
    n->runAction(MoveBy::create(1, {100, 0}));
    n->runAction(MoveBy::create(1, {0, 50}));
    driver.step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 25, 1e-3);
    driver.step(0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 100);
    EXPECT_FLOAT_EQ(n->getPositionY(), 50);
}

TEST_F(ActionTest, EaseBendsProgressAndLandsOnTheTarget) {
    Node* n = node();
    n->runAction(EaseElasticOut::create(MoveBy::create(0.24f, {0, -83}), 0.64f));
    driver.step(0.06f);  // t = 0.25: past the target on the first swing
    // The progress that the ease returns may go above 1, so the node overshoots -83 here before it
    // swings back.
    EXPECT_NEAR(n->getPositionY(), -83 * ease::elasticOut(0.25f, 0.64f), 1e-2);
    EXPECT_LT(n->getPositionY(), -83);
    driver.step(0.18f);
    // At full time the node must stand exactly on the target, with nothing left of the swing.
    EXPECT_FLOAT_EQ(n->getPositionY(), -83);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TintFadeScaleRotateReachTheirEnds) {
    Node* n = node();
    n->runAction(TintTo::create(0.3f, 255, 0, 128));
    n->runAction(FadeTo::create(0.3f, 100));
    n->runAction(ScaleTo::create(0.3f, 2, 0.5f));
    n->runAction(RotateBy::create(0.3f, 360));
    driver.step(0.15f);
    // Green goes from 255 to 0 and is at 127.5 halfway, so the value is rounded and not cut down
    // to 127.
    EXPECT_EQ(n->getColor().g, 128);
    EXPECT_NEAR(n->getRotation(), 180, 1e-3);
    driver.step(0.15f);
    EXPECT_EQ(n->getColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(n->getOpacity(), 100);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    // The form with two factors scales each axis to its own end value.
    EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
    EXPECT_FLOAT_EQ(n->getRotation(), 360);
}

TEST_F(ActionTest, InstantActions) {
    Node* n = node();
    // Neither step takes time, so one short frame must carry out both.
    n->runAction(Sequence::create(Hide::create(), Place::create({5, 6})));
    driver.step(0.01f);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Vec2(5, 6));
    n->runAction(Show::create());
    driver.step(0.01f);
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, ClonesStartAfresh) {
    Node* n = node();
    // kept serves as a pattern and is not run itself. Each run gets a clone with its own elapsed
    // time and start point.
    auto kept = EaseElasticOut::create(MoveTo::create(0.2f, {10, 0}), 0.4f);
    n->runAction(kept->clone());
    driver.step(0.2f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    // Back at the start, so the second clone has to cover the whole way again to reach 10.
    n->setPosition(0, 0);
    n->runAction(kept->clone());
    driver.step(0.2f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionTest, StopByTagAndStopAll) {
    Node* n = node();
    Action* a = n->runAction(MoveBy::create(1, {10, 0}));
    // The tag is given after the start, through the pointer that runAction() returns, and the
    // lookup must still find it.
    a->setTag(7);
    n->runAction(FadeOut::create(1));
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    driver.step(0.5f);
    // No frame ran before the stop, so both values are untouched. Stopping an action does not jump
    // to its end.
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(ActionTest, OffStageNodesWaitAndStartWhenAdded) {
    auto loose = Node::create();
    // The raw pointer is taken before the owner is moved into the stage, which leaves loose empty.
    Node* raw = loose.get();
    raw->runAction(MoveTo::create(0.2f, {20, 0}));
    driver.step(0.1f);
    EXPECT_EQ(raw->getPositionX(), 0);  // not on stage: not stepped
    stage()->addChild(std::move(loose));
    driver.step(0.1f);
    // 0.1 of 0.2 s gives 10 of 20. Had the frame spent off stage been counted, the node would
    // already be at 20.
    EXPECT_NEAR(raw->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTest, StoppingItselfInsideACallbackIsSafe) {
    Node* n = node();
    int after = 0;
    // The callback stops the very sequence that is calling it. The sequence has to survive until
    // that call returns, and then must not go on to its later steps.
    n->runAction(Sequence::create(CallFunc::create([n] { n->stopAllActions(); }), DelayTime::create(0.1f),
                                  CallFunc::create([&] { ++after; })));
    frames(5, 0.1f);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RemoveSelfDetachesAtOnceAndDestroysAfterTheFrame) {
    // The counters live outside the node, so they can still be read once it is destroyed.
    enginetest::ProbeStats& stats = newStats();
    auto* p = stage()->addChild(std::make_unique<enginetest::Probe>(&stats));
    // 0 means the callback did not run, 1 that the node was already detached, 2 that it still had
    // a parent.
    int seenAfter = 0;
    p->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                  CallFunc::create([&, p] { seenAfter = p->getParent() == nullptr ? 1 : 2; })));
    driver.step(0.1f);
    EXPECT_EQ(seenAfter, 1);       // the rest of the sequence ran on a live, detached node
    EXPECT_EQ(stats.exited, 1);
    EXPECT_EQ(stats.destroyed, 1);  // gone by the end of that frame
    EXPECT_EQ(director()->pendingDestroyCount(), 0u);
}

TEST_F(ActionTest, ActionsDieWithTheirNode) {
    int calls = 0;
    {
        auto n = Node::create();
        n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++calls; }))));
        // addChild() takes ownership and returns the plain pointer, so the node goes on and off
        // the stage without a frame in between.
        stage()->addChild(std::move(n))->removeFromParent();
    }
    // One second would be time for about 20 rounds of 0.05 s, so an action left behind would show
    // in calls.
    frames(10, 0.1f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
}

}  // namespace

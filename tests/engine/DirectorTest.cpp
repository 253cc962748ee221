// Scenes and transitions, background and foreground, screen capture.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Probe;
using enginetest::ProbeStats;

namespace {

// The probe reports to stats kept outside the scene, so the counts can still be read once the
// scene and its probe are destroyed.
class DirectorTest : public EngineTest {
protected:
    // A scene holding one probe, so we can see it enter, leave and die.
    std::unique_ptr<Scene> probeScene(ProbeStats* stats, const char* name) {
        auto s = Scene::create();
        s->addChild(std::make_unique<Probe>(stats), 0, name);
        return s;
    }
};

TEST_F(DirectorTest, ReplaceTakesEffectNextFrameAndDestroysTheOldScene) {
    ProbeStats &a = newStats(), &b = newStats();
    driver.runWithScene(probeScene(&a, "A"));
    EXPECT_EQ(a.entered, 1);
    director()->replaceScene(probeScene(&b, "B"));
    // replaceScene only notes the request: the old scene stays in place until the next frame, so
    // code that asks for the change can finish running inside it.
    EXPECT_NE(driver.find("A"), nullptr);
    driver.advanceFrames(1);
    EXPECT_EQ(driver.find("A"), nullptr);
    EXPECT_NE(driver.find("B"), nullptr);
    EXPECT_EQ(a.exited, 1);
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(b.entered, 1);
}

TEST_F(DirectorTest, FadeThroughWhiteEndsOnTheNewSceneAfterTwoSeconds) {
    ProbeStats &a = newStats(), &b = newStats();
    driver.runWithScene(probeScene(&a, "A"));
    director()->replaceScene(TransitionFade::create(2.0f, probeScene(&b, "B"), Color3B::WHITE));
    // This frame makes the transition itself the running scene, with the new scene already entered
    // inside it.
    driver.advanceFrames(1);
    // Must hold before the cast below, which checks nothing itself.
    ASSERT_TRUE(director()->getRunningScene()->isTransition());
    auto* fade = static_cast<TransitionFade*>(director()->getRunningScene());
    EXPECT_EQ(b.entered, 1);  // the new scene runs from the start of the transition
    // Just short of the one-second midpoint, where the cover is close to opaque.
    driver.advance(0.9f);
    EXPECT_GT(fade->coverOpacity(), 200);
    // The last command of a frame is the white cover.
    EXPECT_EQ(driver.lastFrame().back().vertices[0].color.r, 255);
    EXPECT_EQ(a.destroyed, 0);
    // Takes off the time already spent, 0.9 s and one frame of 1/45 s, and stops 0.01 s before the
    // end. The 0.02 s that follow then cross the two-second mark, which pins the length from both
    // sides.
    driver.advance(2.0f - 0.9f - 1.0f / 45 - 0.01f);
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    driver.advance(0.02f);
    EXPECT_FALSE(director()->getRunningScene()->isTransition());
    EXPECT_EQ(director()->getRunningScene()->getChildByName("B") != nullptr, true);
    // The old scene's exit and destruction are looked at one frame after the new scene has taken
    // over.
    driver.advanceFrames(1);
    EXPECT_EQ(a.exited, 1);
    EXPECT_EQ(a.destroyed, 1);
    // The new scene passes from the transition to the director without leaving the stage, so its
    // exit count stays 0.
    EXPECT_EQ(b.exited, 0);
    EXPECT_EQ(b.entered, 1);  // not entered twice
}

TEST_F(DirectorTest, CrossFadeDrawsBothScenesThenOnlyTheNewOne) {
    auto sa = Scene::create();
    sa->addChild(LayerColor::create({255, 0, 0, 255}, 10, 10));
    driver.runWithScene(std::move(sa));
    auto sb = Scene::create();
    sb->addChild(LayerColor::create({0, 0, 255, 255}, 10, 10));
    director()->replaceScene(TransitionCrossFade::create(0.5f, std::move(sb)));
    driver.advance(0.25f);
    // One draw command for each scene's layer, in back to front order.
    ASSERT_EQ(driver.lastFrame().size(), 2u);
    EXPECT_EQ(driver.lastFrame()[0].vertices[0].color.b, 255);  // new scene underneath
    EXPECT_EQ(driver.lastFrame()[1].vertices[0].color.r, 255);  // old one fading on top
    // Halfway through the 0.5 s the old layer has half its opacity: 255 x 0.5 = 127.5.
    EXPECT_NEAR(driver.lastFrame()[1].vertices[0].color.a, 128, 8);
    // Brings the total to 0.51 s, just past the end of the fade.
    driver.advance(0.26f);
    driver.advanceFrames(1);
    ASSERT_EQ(driver.lastFrame().size(), 1u);
    EXPECT_EQ(driver.lastFrame()[0].vertices[0].color.b, 255);
}

TEST_F(DirectorTest, TouchesWaitForTheTransitionToEnd) {
    driver.runWithScene(Scene::create());
    auto next = Scene::create();
    // The pointer stays good after the scene is moved into the transition, since only its
    // ownership changes hands.
    Node* n = next->addChild(Node::create());
    int began = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    director()->replaceScene(TransitionCrossFade::create(0.5f, std::move(next)));
    driver.advance(0.2f);
    driver.tap({1, 1});
    EXPECT_EQ(began, 0);
    // 0.2 s and 0.4 s make 0.6 s, past the 0.5 s transition. The earlier tap is dropped, not kept
    // for later: the count ends at 1, not 2.
    driver.advance(0.4f);
    driver.tap({1, 1});
    EXPECT_EQ(began, 1);
}

TEST_F(DirectorTest, ReplacingDuringATransitionEndsItCleanly) {
    ProbeStats &a = newStats(), &b = newStats(), &c = newStats();
    driver.runWithScene(probeScene(&a, "A"));
    director()->replaceScene(TransitionFade::create(2.0f, probeScene(&b, "B"), Color3B::WHITE));
    driver.advance(0.5f);
    // Only a quarter of the fade has run, so both A and B are still alive and have to be cleaned
    // up along with the transition.
    director()->replaceScene(probeScene(&c, "C"));
    driver.advanceFrames(2);
    EXPECT_NE(driver.find("C"), nullptr);
    EXPECT_EQ(a.destroyed, 1);
    EXPECT_EQ(b.destroyed, 1);
    // B entered when the fade began, so it is owed exactly one exit although it never became the
    // running scene.
    EXPECT_EQ(b.exited, 1);
    EXPECT_EQ(c.entered, 1);
}

TEST_F(DirectorTest, InstantTransitionLandsInTheFirstFrame) {
    driver.runWithScene(Scene::create());
    ProbeStats& b = newStats();
    director()->replaceScene(TransitionInstant::create(probeScene(&b, "B")));
    // A single frame both takes up the transition and ends it, where a timed fade would still be
    // running.
    driver.advanceFrames(1);
    EXPECT_FALSE(director()->getRunningScene()->isTransition());
    EXPECT_NE(driver.find("B"), nullptr);
}

// Counts the calls and stops or restarts the loop as a game would. The foreground event is sent
// from here, after the animation has been started again.
class App : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++background;
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        Director::getInstance()->startAnimation();
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("EVENT_COME_TO_FOREGROUND_APP");
    }
    int background = 0, foreground = 0;
};

TEST_F(DirectorTest, BackgroundStopsTheLoopAndForegroundSendsTheEvent) {
    App app;
    // Constructing the object is enough to register it; nothing is passed to the driver.
    EXPECT_EQ(Application::getInstance(), &app);
    Node* n = stage()->addChild(Node::create());
    int ticks = 0, events = 0;
    // An interval of 0 ticks once a frame, so ticks counts the frames that really ran.
    n->schedule([&](float) { ++ticks; }, 0, "k");
    director()->getEventDispatcher()->addCustomEventListener("EVENT_COME_TO_FOREGROUND_APP",
                                                             [&](EventCustom*) { ++events; });
    driver.enterBackground();  // nothing counts before the first frame
    EXPECT_EQ(app.background, 0);
    driver.advanceFrames(1);
    EXPECT_EQ(ticks, 1);
    driver.enterBackground();
    driver.advanceFrames(5);
    EXPECT_EQ(ticks, 1);
    driver.enterForeground();
    driver.advanceFrames(1);
    // One more tick, not six: the 5 frames asked for in the background are not made up.
    EXPECT_EQ(ticks, 2);
    // Only the second enterBackground counted, as the first came before any frame.
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(events, 1);
}

TEST_F(DirectorTest, CaptureWritesAPngAfterTheFrame) {
    stage();
    std::string path = file("screenshot.png");
    bool done = false, ok = false;
    director()->captureScreen(path, [&](bool good, const std::string& p) {
        done = true;
        ok = good;
        EXPECT_EQ(p, path);
    });
    // Asking for a capture writes nothing yet; the callback comes with the next frame.
    EXPECT_FALSE(done);
    driver.advanceFrames(1);
    // Also proves that the path check inside the callback was reached.
    EXPECT_TRUE(done);
    EXPECT_TRUE(ok);
    int w = 0, h = 0;
    // Reads the size from the file on disk, so a callback that claims success without a usable PNG
    // still fails.
    ASSERT_TRUE(NullGraphicsBackend::readPngSize(path, w, h));
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 1024);
}

TEST_F(DirectorTest, ClockFollowsTheDriver) {
    double t0 = Clock::monotonicSeconds();
    int64_t u0 = Clock::unixTime();
    driver.advance(2.0f);
    // The driver moves both clocks: this one in fractions, hence the tolerance, and the calendar
    // clock in whole seconds.
    EXPECT_NEAR(Clock::monotonicSeconds() - t0, 2.0, 1e-6);
    EXPECT_EQ(Clock::unixTime() - u0, 2);
    Clock::setUnixTime(0);
    // 365 days after the epoch is midnight UTC on 1 January 1971. West of Greenwich the local date
    // is still 31 December 1970, so either year is right.
    CalendarDate d = Clock::localDate(86400 * 365);
    EXPECT_TRUE(d.year == 1970 || d.year == 1971);
}

}  // namespace

// The host every runner stands on: its lifecycle, pointers, keys, pacing, vibration,
// script steps and screenshot numbers, against a platform played by this file.
#include "engine/host/Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

#include <unistd.h>

#include "../EngineTestSupport.h"
#include "engine/host/FramePacer.h"
#include "engine/host/Screenshots.h"
#include "engine/host/Shake.h"

using namespace engine;
using enginetest::EngineTest;
using Log = std::vector<std::string>;

namespace {

// Stands in for the platform under a host::Host and records what the host asks of it, while an App
// and the fixture's listeners write what reaches the game into one log of strings. A test launches
// the host, feeds it pointers, keys, script steps or clock times, and compares the log, mostly as
// a whole, so order and repeats count as well as content. Many tests run a frame before going to
// the background, because until then the host ignores the change. Pacing, shaking, screenshot
// numbers and script loading are also tested without a host.
struct FakePlatform : host::Platform {
    bool canRumble = false;
    std::vector<int> rumbles;
    Vec2 offset;
    std::vector<std::string> pads;
    int presents = 0;
    void present() override { ++presents; }
    // The request is recorded even when it is refused. The answer decides whether the host shakes
    // the picture in place of the motor.
    bool rumble(int ms) override {
        rumbles.push_back(ms);
        return canRumble;
    }
    void setFrameOffset(Vec2 o) override { offset = o; }
    void scriptPad(const std::string& button, bool down) override { pads.push_back(button + (down ? " down" : " up")); }
};

// Writes its lifecycle calls into a log it does not own, so the log has to outlive it. Stopping
// and restarting the animation is left to the application here, as a game does it.
class App : public Application {
public:
    explicit App(Log* log) : log_(log) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        log_->push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        log_->push_back("foreground");
        Director::getInstance()->startAnimation();
    }

private:
    Log* log_;
};

class HostTest : public EngineTest {
protected:
    // The listeners turn each event into a short line such as "began 0", with the touch number the
    // host gave, so a test can compare whole sequences.
    HostTest() {
        stage();
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [this](Touch* t, Event*) {
            log.push_back("began " + std::to_string(t->getId()));
            // Claims the touch. A one-by-one listener gets the move, end and cancel only of
            // touches it accepted at the start.
            return true;
        };
        touches->onTouchMoved = [this](Touch* t, Event*) { log.push_back("moved " + std::to_string(t->getId())); };
        touches->onTouchEnded = [this](Touch* t, Event*) { log.push_back("ended " + std::to_string(t->getId())); };
        touches->onTouchCancelled = [this](Touch* t, Event*) {
            log.push_back("cancelled " + std::to_string(t->getId()));
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { log.push_back("press " + std::to_string(static_cast<int>(k))); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { log.push_back("release " + std::to_string(static_cast<int>(k))); };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    // The listeners capture this fixture, and the director lives on after it. They are removed
    // while the log still exists.
    ~HostTest() override { director()->getEventDispatcher()->removeAllEventListeners(); }

    // A failed ASSERT leaves only this helper and not the calling test, though the test is still
    // marked as failed.
    void launch() {
        ASSERT_TRUE(host.launch([this] { return std::make_unique<App>(&log); }, {}, "res", "saves"));
    }
    // Gives the number the listeners log for a key, so that expected lines can be built with it.
    static std::string key(KeyCode k) { return std::to_string(static_cast<int>(k)); }

    // Members are destroyed in reverse order, so the host goes first. It refers to the platform,
    // and its application writes to the log, so both are declared before it.
    Log log;
    FakePlatform platform;
    host::Host host{platform};
};

TEST_F(HostTest, BackgroundCountsFromTheFirstFrameAndCancelsTouchesClosingAlwaysSaves) {
    launch();
    host.enterBackground();  // the window manager's hide/show as the window appears
    host.enterForeground();
    EXPECT_TRUE(log.empty());
    // The first frame: from here on a change to the background reaches the application.
    host.stepManual(0.1f);
    host.pointerDown(host::Host::kMouse, {10, 10});
    // The held touch is cancelled before the application hears of the background, and the second
    // call adds nothing to the log.
    host.enterBackground();
    host.enterBackground();
    EXPECT_EQ(log, (Log{"began 0", "cancelled 0", "background"}));
    EXPECT_FALSE(host.pointerHeld(host::Host::kMouse));
    host.enterForeground();
    EXPECT_EQ(log.back(), "foreground");
    log.clear();
    // In the foreground, closing goes through the background step, which is where the game saves.
    // The second close finds the run already closed.
    host.close();
    host.close();
    EXPECT_EQ(log, (Log{"background"}));
    host.enterForeground();  // a closed run stays closed
    EXPECT_EQ(log, (Log{"background"}));
}

// Closing saves unless the background step already did. The first host has run no frame and saves
// on close. The second has run one and gone to the background, so its close must stay silent.
TEST_F(HostTest, ClosingBeforeTheFirstFrameStillSavesButNotTwiceAfterTheBackground) {
    launch();
    host.close();
    EXPECT_EQ(log, (Log{"background"}));

    Log other;
    FakePlatform p2;
    host::Host second(p2);
    ASSERT_TRUE(second.launch([&] { return std::make_unique<App>(&other); }, {}, "res", "saves"));
    second.stepManual(0.1f);
    second.enterBackground();
    second.close();  // the background step already saved
    EXPECT_EQ(other, (Log{"background"}));
}

TEST_F(HostTest, InTheBackgroundPressesAndKeysAreIgnoredButLettingGoIsNot) {
    launch();
    host.stepManual(0.1f);
    // Pressed while still in front, so its release in the background has a press to match.
    host.key(KeyCode::KEY_SPACE, true);
    host.enterBackground();
    log.clear();
    EXPECT_FALSE(host.pointerDown(host::Host::kMouse, {1, 1}));
    EXPECT_FALSE(host.pointerDown(7, {1, 1}));
    host.touch(0, {1, 1}, host::Host::kDown);
    host.key(KeyCode::KEY_ENTER, true);
    // Were this release dropped as well, the game would return with the key still held down.
    host.key(KeyCode::KEY_SPACE, false);  // held into the background: let go
    EXPECT_EQ(log, (Log{"release " + key(KeyCode::KEY_SPACE)}));
}

TEST_F(HostTest, TheMouseIsTouchZeroFingersCountFromOneAndBlurCancelsThemAll) {
    // Device ids can be wider than 32 bits or negative, so they are kept as 64-bit keys and mapped
    // to small touch numbers: fingerA becomes 1 and fingerB 2, in the order they went down.
    const int64_t fingerA = 1234567890123, fingerB = -5;
    EXPECT_TRUE(host.pointerDown(fingerA, {1, 1}));
    EXPECT_TRUE(host.pointerDown(host::Host::kMouse, {2, 2}));
    EXPECT_FALSE(host.pointerDown(host::Host::kMouse, {2, 2}));  // a second button's press
    EXPECT_TRUE(host.pointerDown(fingerB, {3, 3}));
    EXPECT_TRUE(host.pointerMove(fingerB, {4, 4}));
    EXPECT_FALSE(host.pointerMove(99, {4, 4}));  // never went down
    EXPECT_TRUE(host.pointerUp(fingerA, {1, 1}));
    EXPECT_FALSE(host.pointerUp(fingerA, {1, 1}));
    // Each pointer still down ends with a cancel, and the host forgets it, so a late release finds
    // nothing and answers false.
    host.cancelPointers();  // focus lost
    EXPECT_FALSE(host.pointerHeld(fingerB));
    EXPECT_FALSE(host.pointerUp(host::Host::kMouse, {2, 2}));
    Log want{"began 1", "began 0", "began 2", "moved 2", "ended 1"};
    // The slices below step five entries into the log, so a shorter one has to stop the test here.
    ASSERT_GE(log.size(), want.size());
    EXPECT_EQ(Log(log.begin(), log.begin() + 5), want);
    Log cancelled(log.begin() + 5, log.end());
    // The order in which held pointers are cancelled is left open, so the lines are sorted before
    // comparing.
    std::sort(cancelled.begin(), cancelled.end());
    EXPECT_EQ(cancelled, (Log{"cancelled 0", "cancelled 2"}));
}

TEST(FramePacer, FortyFiveFramesASecondHeldToAQuarterSecondStepAndNeverRacing) {
    const double iv = 1.0 / 45;
    // The first tick answers 0, as there is no earlier frame to measure from. Later answers are
    // the time since the last tick that ran, held to 0.25, or -1 when it is too soon. In the last
    // case the tick at 0.6 of an interval is refused, so the one at 1.0 measures from 0.5 and
    // gives half an interval.
    struct Case {
        const char* what;
        std::vector<double> ticks;  // times the loop asks at
        std::vector<double> steps;  // what it answers (-1: not yet)
    } cases[] = {
        {"on time", {1.0, 1.0 + iv, 1.0 + 2 * iv}, {0, iv, iv}},
        {"a display twice as fast skips every other", {1.0, 1.0 + iv / 2, 1.0 + iv}, {0, -1, iv}},
        {"a little early still counts", {1.0, 1.0 + iv * 0.8}, {0, iv * 0.8}},
        {"a stall is a quarter second at most", {1.0, 4.0}, {0, 0.25}},
        // Fallen behind: one frame to catch up, then back on pace from now, no burst.
        {"fallen behind", {1.0, 2.0, 2.0 + iv * 0.5, 2.0 + iv * 0.6, 2.0 + iv}, {0, 0.25, iv * 0.5, -1, iv * 0.5}},
    };
    for (const Case& c : cases) {
        // The pacer remembers its last frame, so each case needs a new one.
        host::FramePacer pacer;
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_NEAR(pacer.tick(c.ticks[i], iv), c.steps[i], 1e-9) << c.what << ", tick " << i;
    }
    host::FramePacer pacer;
    pacer.tick(1.0, iv);
    // The next frame is due one interval after 1.0. A quarter of it has passed, so three quarters
    // remain.
    EXPECT_NEAR(pacer.untilNext(1.0 + iv / 4), iv * 0.75, 1e-9);
    pacer.reset();  // back from the background: a fresh start, not one long step
    EXPECT_EQ(pacer.tick(30.0, iv), 0);
}

TEST_F(HostTest, TheFramesArePacedAndNothingRunsInTheBackground) {
    launch();
    const double iv = director()->getAnimationInterval();
    EXPECT_TRUE(host.tick(10.0));
    EXPECT_FALSE(host.tick(10.0 + iv / 2));
    EXPECT_TRUE(host.tick(10.0 + iv));
    EXPECT_EQ(host.frames(), 2u);
    // Two frames ran, but the first had a step of 0, so the clock shows a single interval.
    EXPECT_NEAR(host.time(), iv, 1e-6);
    host.enterBackground();
    EXPECT_FALSE(host.tick(11.0));
    host.enterForeground();
    EXPECT_TRUE(host.tick(20.0));  // no 9 s jump: the pacer started afresh
    EXPECT_NEAR(host.time(), iv, 1e-6);
    // One for each tick that answered true, at 10, one interval later and at 20. Refused ticks
    // present nothing.
    EXPECT_EQ(platform.presents, 3);
}

TEST_F(HostTest, VibrationRumblesADeviceElseShakesTheFrameUntilItDiesOut) {
    platform.canRumble = true;
    host.vibrate(300);
    host.stepManual(0.05f);
    // The device took the vibration, so the picture must not move as well.
    EXPECT_EQ(platform.offset, (Vec2{0, 0}));
    platform.canRumble = false;
    host.vibrate(300);
    host.stepManual(0.05f);
    EXPECT_GT(platform.offset.length(), 1.0f);
    // Ten steps of 0.05 add half a second, well past the 300 ms asked for, and the offset must be
    // back to exactly zero or the picture would stay shifted.
    for (int i = 0; i < 10; ++i) host.stepManual(0.05f);
    EXPECT_EQ(platform.offset, (Vec2{0, 0}));
    EXPECT_EQ(platform.rumbles, (std::vector<int>{300, 300}));
}

TEST(Shake, StaysSmallAndDiesOut) {
    float biggest = 0;
    // Samples each millisecond of a 0.4 s shake, from 0 to 0.399.
    for (int i = 0; i < 400; ++i) {
        Vec2 o = host::shakeOffset(i / 1000.0, 0.4);
        biggest = std::max(biggest, o.length());
        EXPECT_LE(o.length(), 6.01f);
    }
    EXPECT_GT(biggest, 2.0f);  // it is felt
    EXPECT_LT(host::shakeOffset(0.39, 0.4).length(), 0.05f);  // and decays to nothing
    // Outside the shake the offset is exactly zero, not just small, and the end time itself counts
    // as outside. A length of 0 must give zero too and not a NaN from a division, which would fail
    // this comparison.
    for (double t : {-0.1, 0.4, 1.0}) EXPECT_EQ(host::shakeOffset(t, 0.4), (Vec2{0, 0}));
    EXPECT_EQ(host::shakeOffset(0.1, 0), (Vec2{0, 0}));
}

TEST_F(HostTest, ScriptStepsRunAtTheirGameTimeInOrderAndQuitEndsTheRun) {
    launch();
    // Three steps share the time 0.1 and keep their written order. The release at 0.3 lies after
    // the quit and must never run, so the log below ends with the press.
    Script s = parseScript(
        "at 0.05 down 10 20\nmove 11 21\nat 0.1 up 11 21\nat 0.1 key SPACE down\nat 0.1 pad A down\n"
        "at 0.2 quit\nat 0.3 key SPACE up\n");
    ASSERT_TRUE(s.error.empty()) << s.error;
    host.setScript(s);
    EXPECT_TRUE(host.scriptUses(ScriptStep::Kind::Pad));
    EXPECT_FALSE(host.scriptUses(ScriptStep::Kind::Shot));
    // The limit of 100 frames, over two seconds of game time, ends the loop if the quit never
    // comes.
    int frames = 0;
    while (host.stepManual() && frames < 100) ++frames;
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(log, (Log{"began 0", "moved 0", "ended 0", "press " + key(KeyCode::KEY_SPACE)}));
    EXPECT_EQ(platform.pads, (Log{"A down"}));
    // A step runs on the first frame that reaches its time, so the end may be up to one frame
    // late.
    EXPECT_NEAR(host.time(), 0.2, 1.0 / 45 + 1e-6);
}

TEST_F(HostTest, TheTimeLimitEndsAManualRun) {
    launch();
    host.setTimeLimit(0.5);
    int frames = 0;
    while (host.stepManual()) ++frames;
    EXPECT_EQ(frames, 23);  // 0.5 s at 45 frames a second, the last one reaching it
    EXPECT_TRUE(host.timeUp());
}

TEST(ScreenshotNumbers, NextAfterTheHighestIn64BitsAndNeverOverwriting) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("palmora-shots-" + std::to_string(::getpid()));
    // The next number is one above the highest present, so gaps are not filled: 1 and 7 give 8.
    // Numbers are padded to four digits and grow beyond that. Names that do not fit the pattern
    // exactly, such as an unfinished .part file, are passed over. 9223372036854775807 is the
    // largest int64, so nothing can follow it and the answer is an empty path.
    struct Case {
        std::vector<std::string> present;
        std::string next;  // "" refused
    } cases[] = {
        {{}, "screenshot-0001.png"},
        {{"screenshot-0001.png", "screenshot-0007.png", "screenshot-0099.png.part", "screenshot-x.png",
          "screenshot--3.png", "notes.txt"},
         "screenshot-0008.png"},
        {{"screenshot-2147483647.png"}, "screenshot-2147483648.png"},
        {{"screenshot-99999.png"}, "screenshot-100000.png"},
        // A number past 64 bits is never one this numbering wrote: it does not count.
        {{"screenshot-0002.png", "screenshot-99999999999999999999.png"}, "screenshot-0003.png"},
        {{"screenshot-9223372036854775807.png"}, ""},
    };
    for (const Case& c : cases) {
        // Emptied for each case, or the files of the case before would raise the number.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (const std::string& name : c.present) std::ofstream(dir / name) << "x";
        int64_t last = 0;
        const std::string got = host::nextScreenshotPath(dir.string(), &last);
        EXPECT_EQ(got, c.next.empty() ? "" : (dir / c.next).string()) << (c.present.empty() ? "" : c.present.back());
    }
    // A shot asked for in this run but not written yet still counts.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Carries the last number given out from one call to the next. The first call gives 1 and
    // writes no file, so the folder alone would give 1 again, and this value makes it 2.
    int64_t last = 0;
    host::nextScreenshotPath(dir.string(), &last);
    EXPECT_EQ(host::nextScreenshotPath(dir.string(), &last), (dir / "screenshot-0002.png").string());
    std::filesystem::remove_all(dir);
}

TEST_F(HostTest, F12TakesAShotOnAnyScreenAndSaysSoWhenTheNumbersAreGone) {
    launch();
    const std::string shots = file("shots/");
    host.setScreenshotDir(shots);
    std::filesystem::create_directories(shots);
    // With the largest number taken, the next shot has no name left.
    std::ofstream(shots + "screenshot-9223372036854775807.png") << "x";
    enginetest::LogCatcher caught;
    host.key(KeyCode::KEY_F12, true);
    host.key(KeyCode::KEY_F12, false);
    host.stepManual(0.1f);
    EXPECT_TRUE(caught.contains("no screenshot taken")) << (caught.lines.empty() ? "" : caught.lines[0].first);
    EXPECT_TRUE(log.empty()) << "F12 is the host's, not the game's";
}

TEST(LoadScript, ItSaysWhyAFileCannotBeUsed) {
    const auto dir = std::filesystem::temp_directory_path() / ("palmora-scripts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bad.script") << "at 0.5 down 10 20\nat 1 tap 3 4\n";
    std::ofstream(dir / "good.script") << "at 0.5 down 10 20\nat 1 quit\n";
    // A message has to hold both the path and the reason. The first two reasons are the system's
    // own texts for a file that does not exist and for a folder read as a file.
    struct Case {
        std::string path, says;
    } cases[] = {
        {(dir / "none.script").string(), "cannot be read: No such file or directory"},
        {dir.string(), "cannot be read: Is a directory"},
        {(dir / "bad.script").string(), "line 2: unknown step 'tap'"},
    };
    for (const Case& c : cases) {
        Script s;
        std::string why;
        EXPECT_FALSE(host::loadScript(c.path, &s, &why));
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
        EXPECT_NE(why.find(c.path), std::string::npos) << why;
    }
    Script s;
    std::string why;
    EXPECT_TRUE(host::loadScript((dir / "good.script").string(), &s, &why)) << why;
    EXPECT_EQ(s.steps.size(), 2u);
    std::filesystem::remove_all(dir);
}

}  // namespace

// The reel panel: entrance, stop symbols per role, drops with their bounce, strips, the
// reset callback, clipping to the window.
#include "views/ReelPanel.h"

#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/action/Ease.h"
#include "engine/node/ClippingNode.h"
#include "engine/node/Sprite.h"

using namespace engine;

namespace {

// Runs a ReelPanel on a headless stage, moving the driver's clock by hand and reading positions,
// opacities and frames off its nodes. The fixture adds one panel to the running scene, gives it a
// probe that stamps the driver's time at a reset callback, and waits out the entrance before a
// test body begins. Tests then start a move and step to chosen moments of it. Steps within a test
// add up, so changing one shifts the time at which later checks look.
struct ResetProbe : ReelPanelDelegate {
    explicit ResetProbe(HeadlessDriver& d) : driver(d) {}
    void didResetReel() override { times.push_back(driver.now()); }
    HeadlessDriver& driver;
    std::vector<double> times;
};

// The probe keeps a reference to the base fixture's driver. Members of this class are destroyed
// before those of the base, so the driver outlives it.
class ReelPanelTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        probe = std::make_unique<ResetProbe>(driver);
        auto p = ReelPanel::create();
        ASSERT_NE(p, nullptr);
        p->setDelegate(probe.get());
        p->setAnchorPoint({0.5f, 0.5f});
        p->setPosition(visible().width / 2, visible().height / 2);
        // The scene takes ownership here, so the raw pointer is valid just as long as the panel
        // stays in the scene.
        panel = scene_->addChild(std::move(p), 2147483645, "REEL");
        driver.advance(0.5f);  // past the entrance
    }
    // Compares with the frame cached under that name, so it relies on the sheets ViewTest::SetUp
    // has loaded.
    bool shows(int reel, const std::string& frameName) const {
        return panel->getStopSymbol(reel)->isFrameDisplayed(viewtest::frame(frameName));
    }
    // The height at which a dropped symbol settles; the drop and reset tests measure from it.
    float windowCentreY() const { return ReelPanel::kWindowBottom + ReelPanel::kWindowHeight / 2; }

    std::unique_ptr<ResetProbe> probe;
    ReelPanel* panel = nullptr;
};

TEST_F(ReelPanelTest, EntranceRisesAndFadesIn) {
    auto p = ReelPanel::create();
    // No position is set on this panel, so the centre it reaches below is its own default.
    ReelPanel* fresh = scene_->addChild(std::move(p));
    const float cx = visible().width / 2, cy = visible().height / 2;
    EXPECT_EQ(fresh->getOpacity(), 0);
    // The first step shows the start of the rise, 80 px below the centre.
    driver.step(0.01f);
    EXPECT_NEAR(fresh->getPositionY(), cy - 80, 0.01f);
    // Half the rise: 40 of 80 px are covered, and the opacity is near the middle of 0 to 255,
    // hence the bounds 100 and 155.
    driver.step(0.2f);
    EXPECT_NEAR(fresh->getPositionY(), cy - 40, 0.5f);
    EXPECT_GT(fresh->getOpacity(), 100);
    EXPECT_LT(fresh->getOpacity(), 155);
    driver.step(0.2f);
    EXPECT_EQ(fresh->getPosition(), Vec2(cx, cy));
    EXPECT_EQ(fresh->getOpacity(), 255);
    // The panel covers the screen: its centre anchors where the scene puts it.
    EXPECT_EQ(fresh->getBoundingBox().origin, Vec2(0, 0));
}

TEST_F(ReelPanelTest, StopSymbolsFollowTheRole) {
    struct Case {
        const char* role;
        const char* left;
        const char* centre;
        const char* right;
    };
    // Bell and Nil share three pictures. Nil follows Rea, so its bells must replace SEVEN, BAR,
    // SEVEN and cannot be left over from Bell.
    const Case cases[] = {
        {"BIG", "SEVEN", "SEVEN", "SEVEN"},  {"REG", "SEVEN", "SEVEN", "BAR"},
        {"Bell", "BELL", "BELL", "BELL"},    {"Rep", "REP", "REP", "REP"},
        {"Sui", "SUI", "SUI", "SUI"},        {"CheN", "CHE_RED", "BLANK", "BLANK"},
        {"CheK", "CHE_RED", "BLANK", "CHE_BLUE"}, {"CheC", "CHE_RED", "CHE_BLUE", "CHE_RED"},
        {"Rea", "SEVEN", "BAR", "SEVEN"},    {"Nil", "BELL", "BELL", "BELL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.role);
        panel->setRole(c.role);
        EXPECT_EQ(panel->getRole(), c.role);
        const char* want[3] = {c.left, c.centre, c.right};
        for (int reel = 0; reel < 3; ++reel) {
            // For CheK and reel 2 this gives Image_Reel_CHE_BLUE.png. The static lookup and the
            // picture on the node are both held to it.
            const std::string name = std::string("Image_Reel_") + want[reel] + ".png";
            EXPECT_EQ(ReelPanel::symbolFrameFor(c.role, reel), name);
            EXPECT_TRUE(shows(reel, name)) << "reel " << reel;
        }
    }
}

TEST_F(ReelPanelTest, UnknownRoleIsKeptButChangesNoPicture) {
    // CheK has a different picture on each reel, so a change or a swap on any of them would show.
    panel->setRole("CheK");
    for (const char* role : {"STOCK", "Etc", ""}) {
        panel->setRole(role);
        EXPECT_EQ(panel->getRole(), role);
        EXPECT_TRUE(shows(0, "Image_Reel_CHE_RED.png"));
        EXPECT_TRUE(shows(1, "Image_Reel_BLANK.png"));
        EXPECT_TRUE(shows(2, "Image_Reel_CHE_BLUE.png"));
    }
    // Reel 3 is one past the last; even a known role then gives an empty name.
    EXPECT_EQ(ReelPanel::symbolFrameFor("BIG", 3), "");
}

TEST_F(ReelPanelTest, PartsSitWhereTheReelsAre) {
    const float w = visible().width, h = visible().height;
    for (int reel = 0; reel < 3; ++reel) {
        Sprite* symbol = panel->getStopSymbol(reel);
        // Reels 0, 1 and 2 sit at -184, 0 and +184 from the centre. A strip is also 184 wide, so
        // neighbours touch without a gap.
        EXPECT_EQ(symbol->getPosition(), Vec2(w / 2 + 184 * (reel - 1), h / 2 - 53));
        // Symbols are present but transparent until Bound or Stop shows them.
        EXPECT_EQ(symbol->getOpacity(), 0);
        EXPECT_EQ(symbol->getLocalZOrder(), 128);
        EXPECT_TRUE(shows(reel, "Image_Reel_SEVEN.png"));
        Sprite* strip = panel->getSpinStrip(reel);
        EXPECT_EQ(strip->getContentSize(), Size(184, 882));
        EXPECT_EQ(strip->getOpacity(), 200);
        // Nine pictures in 882 px are 98 px each. A loop moves seven of them, 686 px, which leaves
        // two spare pictures, 196 px, to cover the 112 px window at the wrap.
        EXPECT_EQ(strip->getChildrenCount(), 9u);
        EXPECT_EQ(strip->getParent(), panel->getWindow());
    }
    EXPECT_EQ(panel->getWindow()->getLocalZOrder(), 8000);
    EXPECT_EQ(panel->getStopSymbol(3), nullptr);
}

TEST_F(ReelPanelTest, BoundAllDropsEverySymbolWithAnElasticBounce) {
    panel->setRole("REG");
    // Here 3 means all the reels, whereas Stop(3) is out of range and does nothing.
    panel->Bound(3);
    // This is the height a drop starts from; it ends 83 px lower, at windowCentreY(). Bound places
    // the symbols there at once, before any step.
    const float y0 = panel->symbolRestY();
    for (int reel = 0; reel < 3; ++reel) {
        EXPECT_EQ(panel->getStopSymbol(reel)->getOpacity(), 255);
        EXPECT_EQ(panel->getStopSymbol(reel)->getPositionY(), y0);
    }
    EXPECT_TRUE(shows(2, "Image_Reel_BAR.png"));
    // Sampled against the curve itself: down 83 px over 0.24 s, elastic out, period 0.64.
    float elapsed = 0;
    bool overshot = false;
    for (float t : {0.03f, 0.06f, 0.09f, 0.15f, 0.2f}) {
        // Steps by the difference, so the samples fall at the listed times since Bound: 0.03, then
        // 0.03 more for 0.06, and so on.
        driver.step(t - elapsed);
        elapsed = t;
        const float want = y0 - 83 * ease::elasticOut(t / 0.24f, 0.64f);
        for (int reel = 0; reel < 3; ++reel)
            EXPECT_NEAR(panel->getStopSymbol(reel)->getPositionY(), want, 0.05f) << "t " << t;
        // One sample more than 1 px below the final height is enough, and it stays recorded when
        // later samples have settled.
        overshot |= want < windowCentreY() - 1;
    }
    EXPECT_TRUE(overshot) << "the drop should pass the rest height and bounce back";
    driver.step(0.24f - elapsed);
    for (int reel = 0; reel < 3; ++reel) EXPECT_FLOAT_EQ(panel->getStopSymbol(reel)->getPositionY(), windowCentreY());
}

TEST_F(ReelPanelTest, StopDropsOneSymbolAndFadesItsStrip) {
    panel->Stop(1);
    EXPECT_EQ(panel->getStopSymbol(1)->getOpacity(), 255);
    EXPECT_EQ(panel->getStopSymbol(0)->getOpacity(), 0);
    EXPECT_EQ(panel->getStopSymbol(2)->getOpacity(), 0);
    // The strip fades from 200, so half is gone after 0.1 s. The next step ends at 0.24 s, when
    // the symbol's drop is over too.
    driver.step(0.1f);
    EXPECT_NEAR(panel->getSpinStrip(1)->getOpacity(), 100, 1);
    driver.step(0.14f);
    EXPECT_EQ(panel->getSpinStrip(1)->getOpacity(), 0);
    EXPECT_EQ(panel->getSpinStrip(0)->getOpacity(), 200);
    EXPECT_FLOAT_EQ(panel->getStopSymbol(1)->getPositionY(), windowCentreY());

    // A second stop of the same reel bounces it again from the top.
    panel->Stop(1);
    EXPECT_EQ(panel->getStopSymbol(1)->getPositionY(), panel->symbolRestY());
    driver.advance(0.24f);
    EXPECT_FLOAT_EQ(panel->getStopSymbol(1)->getPositionY(), windowCentreY());
}

TEST_F(ReelPanelTest, StopOutsideTheReelsDoesNothing) {
    for (int reel : {-1, 3, 7}) panel->Stop(reel);
    // Longer than the 0.24 s drop, so a move started by a bad index would be visible by now.
    driver.advance(0.3f);
    for (int reel = 0; reel < 3; ++reel) {
        EXPECT_EQ(panel->getStopSymbol(reel)->getOpacity(), 0);
        EXPECT_EQ(panel->getSpinStrip(reel)->getOpacity(), 200);
    }
}

TEST_F(ReelPanelTest, StripFadesFlashAndResume) {
    panel->QuicklyINOUT();
    // The flash jumps to full opacity in the call itself, then is gone within 0.08 s.
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(panel->getSpinStrip(reel)->getOpacity(), 255);
    driver.step(0.08f);
    for (int reel = 0; reel < 3; ++reel) EXPECT_EQ(panel->getSpinStrip(reel)->getOpacity(), 0);

    panel->resumeReel();
    driver.step(0.2f);
    // Resuming fades up to 255, not to the 200 a new strip has, so 0.2 s is the halfway point.
    EXPECT_NEAR(panel->getSpinStrip(0)->getOpacity(), 127, 1);
    // A stop during the fade-in wins: the strip must not come back afterwards.
    panel->Stop(0);
    driver.advance(0.5f);
    EXPECT_EQ(panel->getSpinStrip(0)->getOpacity(), 0);
    // Reel 1 was not stopped, which shows that the fade-in had time to finish.
    EXPECT_EQ(panel->getSpinStrip(1)->getOpacity(), 255);
}

TEST_F(ReelPanelTest, StripsLoopBySevenPictures) {
    Sprite* strip = panel->getSpinStrip(0);
    // Find the jump back to the top, then sample half a loop later.
    float last = strip->getPositionY();
    // A loop takes 0.39 s, so 40 steps of 0.01 s are sure to meet one jump. Strips move down, so a
    // larger y can only be that jump.
    for (int i = 0; i < 40; ++i) {
        driver.step(0.01f);
        const float y = strip->getPositionY();
        if (y > last) break;  // jumped back up
        last = y;
    }
    const float top = strip->getPositionY();
    EXPECT_LE(top, 662.0f);
    // One step covers 686 * 0.01 / 0.39, about 17.6 px, so the first sample after the jump can be
    // that far below 662.
    EXPECT_GT(top, 662.0f - 686 * 0.01f / 0.39f - 0.1f);
    // Half of 0.39 s moves the strip half of 686 px, that is 343.
    driver.step(0.195f);
    EXPECT_NEAR(strip->getPositionY(), top - 343, 0.5f);
}

TEST_F(ReelPanelTest, ResetMovesSymbolsOutAndCallsBackOnce) {
    panel->Bound(3);
    // Lets the 0.24 s drop settle first, so the reset starts from the resting height.
    driver.advance(0.3f);
    const double start = driver.now();
    panel->ReelReset();
    driver.step(0.05f);
    // The callback belongs to the end of the reset, at 0.06 s; at 0.05 s it must not have come.
    EXPECT_TRUE(probe->times.empty());
    driver.step(0.01f);
    ASSERT_EQ(probe->times.size(), 1u);
    EXPECT_NEAR(probe->times[0] - start, 0.06, 1e-6);
    for (int reel = 0; reel < 3; ++reel) {
        EXPECT_FLOAT_EQ(panel->getStopSymbol(reel)->getPositionY(), windowCentreY() - 100);
        EXPECT_EQ(panel->getStopSymbol(reel)->getOpacity(), 0);  // no edge left in the window
    }
    driver.advance(1.0f);
    EXPECT_EQ(probe->times.size(), 1u);
}

TEST_F(ReelPanelTest, ResetRightAfterADropStillEndsBelowTheWindow) {
    // An automatic game may reset before the bounce has settled; the moves add up.
    panel->Bound(3);
    // The drop has 0.04 s left here, so it overlaps the 0.06 s reset. The end height must still be
    // the settled one less 100.
    driver.step(0.2f);
    panel->ReelReset();
    driver.advance(0.3f);
    for (int reel = 0; reel < 3; ++reel) EXPECT_FLOAT_EQ(panel->getStopSymbol(reel)->getPositionY(), windowCentreY() - 100);
}

TEST_F(ReelPanelTest, EverythingIsClippedToTheReelWindow) {
    panel->Bound(3);
    driver.advance(0.3f);
    const auto& frame = driver.lastFrame();
    const DrawCommand* clip = nullptr;
    int clippedQuads = 0;
    for (const DrawCommand& c : frame) {
        // Keeps the first clip pushed in the frame, the one whose bounds are measured below.
        if (c.kind == DrawCommand::Kind::PUSH_CLIP && !clip) clip = &c;
        if (c.kind == DrawCommand::Kind::TRIANGLES && c.clipDepth > 0) ++clippedQuads;
    }
    ASSERT_NE(clip, nullptr);
    const Rect b = clip->bounds();
    // The window is 576 px wide and the three strips 552, which leaves 12 px on either side.
    EXPECT_NEAR(b.getMinX(), visible().width / 2 - 288, 0.01f);
    EXPECT_NEAR(b.getMaxX(), visible().width / 2 + 288, 0.01f);
    EXPECT_NEAR(b.getMinY(), 320, 0.01f);
    EXPECT_NEAR(b.getMaxY(), 432, 0.01f);
    // 27 strip pictures and 3 symbols, all drawn inside the clip; the stencil draws nothing.
    EXPECT_EQ(clippedQuads, 30);
    // For triangles the bracket adds 0, so their clip depth must be above zero; for other commands
    // it adds 1, so they pass at depth 0.
    for (const DrawCommand& c : frame) EXPECT_GT(c.clipDepth + (c.kind != DrawCommand::Kind::TRIANGLES), 0);
}

TEST_F(ReelPanelTest, AutomaticGameDropsRightFromTheResetCallback) {
    struct Auto : ReelPanelDelegate {
        void didResetReel() override {
            panel->QuicklyINOUT();
            // Starts a new drop from inside the reset callback. The panel must have finished
            // hiding and moving the symbols before it calls, or this drop would be undone.
            panel->Bound(3);
        }
        ReelPanel* panel = nullptr;
    } automatic;
    automatic.panel = panel;
    panel->setDelegate(&automatic);
    panel->Bound(3);
    driver.advance(0.3f);
    panel->ReelReset();
    // Reaches the callback at 0.06 s; the next advance gives the new drop its 0.24 s.
    driver.advance(0.06f);
    driver.advance(0.3f);
    for (int reel = 0; reel < 3; ++reel) {
        EXPECT_FLOAT_EQ(panel->getStopSymbol(reel)->getPositionY(), windowCentreY());
        EXPECT_EQ(panel->getStopSymbol(reel)->getOpacity(), 255);
        EXPECT_EQ(panel->getSpinStrip(reel)->getOpacity(), 0);
    }
}

TEST_F(ReelPanelTest, ARemovedPanelNeverCallsBack) {
    panel->ReelReset();
    // Takes the panel away while its reset is pending. From here the test reads the probe and no
    // longer touches the panel pointer.
    panel->removeFromParent();
    driver.advance(0.5f);
    EXPECT_TRUE(probe->times.empty());
}

}  // namespace

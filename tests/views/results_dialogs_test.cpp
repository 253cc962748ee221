// The exit dialog, the closing alert and the leave dialog on their own: texts, buttons and
// what each press does and when, one answer only, touches swallowed, closing and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewFixture.h"
#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "support/Stage.h"
#include "views/AlertExit.h"
#include "views/EndAlert.h"
#include "views/PauseView.h"

using namespace engine;

namespace {

// One log for the delegate calls and the dialog's callbacks, in the order they happen.
struct Recorder : AlertExitDelegate, EndAlertDelegate, PauseDelegate {
    std::vector<std::string> calls;
    void swipeClose() override { calls.push_back("swipeClose()"); }
    // to_string writes six decimals and the first three characters are kept, so 0.2f is logged as
    // swipeClose(0.2). The argument tells this overload from the one without a delay.
    void swipeClose(float d) override { calls.push_back("swipeClose(" + std::to_string(d).substr(0, 3) + ")"); }
    void EndGame() override { calls.push_back("EndGame"); }
    void goTitle() override { calls.push_back("goTitle"); }
    void Cancel() override { calls.push_back("Cancel"); }
    std::function<void()> action(const char* name) {
        // The callback keeps a pointer to this recorder and to the name, so the recorder must
        // outlive the dialogs and the names have to be literals.
        return [this, name] { calls.push_back(name); };
    }
};

class DialogTest : public viewtest::ViewTest {
protected:
    // Each test gets a new audio manager that has read the sound list, so nothing carries over
    // from an earlier test.
    void SetUp() override {
        ViewTest::SetUp();
        AudioManager::deleteInstance();
        AudioManager::getInstance()->readAudioListFile("audio.json");
    }
    // The manager is deleted while the player member still exists, since members are destroyed
    // after TearDown has returned.
    void TearDown() override {
        AudioManager::deleteInstance();
        ViewTest::TearDown();
    }

    // Delegate and texts are set before showAlertExit, and the dialog joins the scene last, at the
    // highest possible z order. The returned pointer is borrowed: it is valid only until the
    // dialog has closed or is removed.
    AlertExit* exitDialog() {
        auto a = AlertExit::create();
        a->setDelegate(&rec);
        a->setContents("ご休憩ですか?\nそれともご精算ですか？", "はい", "いいえ", rec.action("settle"),
                       rec.action("close"), rec.action("break"));
        a->showAlertExit();
        AlertExit* raw = scene_->addChild(std::move(a), 2147483647);
        // The card needs 0.25 s to reach full size. Waiting a little longer means that button
        // centres taken afterwards no longer move.
        driver.advance(0.3f);  // popped up
        return raw;
    }
    // The counterpart with two answers. It takes two callbacks where the exit dialog takes three.
    EndAlert* closingAlert() {
        auto a = EndAlert::create();
        a->setDelegate(&rec);
        a->setContents("閉店だお！", "はい", "いいえ", rec.action("settle"), rec.action("decline"));
        a->showEndAlert();
        EndAlert* raw = scene_->addChild(std::move(a), 2147483647);
        driver.advance(0.3f);
        return raw;
    }
    // Takes the middle in the node's own space and converts it, so scaling and parents are
    // accounted for and the point can be tapped directly.
    static Vec2 centreOf(const Node* n) {
        const Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    // Compares addresses and never reads through the pointer, so it can still be asked about a
    // dialog that the scene has already let go.
    bool inScene(const Node* n) const {
        for (Node* c : scene_->getChildren())
            if (c == n) return true;
        return false;
    }
    std::vector<std::string> sounds() const { return testsupport::soundKeys(player); }

    FakeAudioPlayer player;
    Recorder rec;
};

// A dialog without contents answers with the text "null" and not with an empty string. The button
// texts are stored and can be read back, but the message is the one that gets a label.
TEST_F(DialogTest, TextsAreNullUntilGivenAndOnlyTheMessageShows) {
    auto bare = AlertExit::create();
    EXPECT_EQ(bare->getMessage(), "null");
    EXPECT_EQ(bare->getYesText(), "null");
    EXPECT_EQ(bare->getNoText(), "null");

    AlertExit* a = exitDialog();
    EXPECT_EQ(a->getYesText(), "はい");
    ASSERT_NE(a->getMessageLabel(), nullptr);
    EXPECT_EQ(a->getMessageLabel()->getString(), "ご休憩ですか?\nそれともご精算ですか？");
    EXPECT_EQ(a->getMessageLabel()->getFontSize(), 48);
    // Line height is one and a half times the font size in both dialogs: 72 for 48 here, 90 for 60
    // in the closing alert.
    EXPECT_EQ(a->getMessageLabel()->getLineHeight(), 72);
    EXPECT_EQ(a->getMessageLabel()->getTextColor(), (Color4B{0, 0, 0, 200}));
    EXPECT_EQ(a->getBase()->getName(), "AlertExitBase");

    EndAlert* e = closingAlert();
    EXPECT_EQ(e->getMessageLabel()->getFontSize(), 60);
    EXPECT_EQ(e->getMessageLabel()->getLineHeight(), 90);
    EXPECT_EQ(e->getBase()->getName(), "EndAlertBase");
}

// Built by hand instead of through exitDialog, because that helper already lets the pop-up finish
// and the starting state would be lost. The empty callbacks are never called.
TEST_F(DialogTest, TheCardPopsUpFromTheCentre) {
    auto a = AlertExit::create();
    a->setContents("m", "y", "n", {}, {}, {});
    a->showAlertExit();
    AlertExit* d = scene_->addChild(std::move(a), 1);
    EXPECT_FLOAT_EQ(d->getBase()->getScale(), 0.4f);
    EXPECT_EQ(d->getBase()->getOpacity(), 0);
    EXPECT_EQ(d->getBase()->convertToWorldSpace({0, 0}), (Vec2{visible().width / 2, visible().height / 2}));
    driver.advance(0.25f);
    EXPECT_FLOAT_EQ(d->getBase()->getScale(), 1.0f);
    EXPECT_EQ(d->getBase()->getOpacity(), 255);
    // The dark overlay is checked at 1.05 s in total, well after the card has settled at 0.25 s.
    driver.advance(0.8f);
    EXPECT_EQ(d->getOverlay()->getOpacity(), 204);
    // Three buttons in a row, 4 points apart, at half size.
    const Rect left = d->getButton(0)->getBoundingBox(), mid = d->getButton(1)->getBoundingBox();
    // Bounding boxes include the half scale, so this is the gap as seen on the screen.
    EXPECT_NEAR(mid.getMinX() - left.getMaxX(), 4, 1e-3);
    EXPECT_FLOAT_EQ(d->getButton(2)->getScale(), 0.5f);
}

// A press works in two stages: the delegate is told during the release, and the button's own
// callback follows in the next frame. Reading the log between the two pins both the order and the
// delay.
TEST_F(DialogTest, EachButtonDoesItsStepsWithTheCallbackAFrameLater) {
    const struct {
        bool exit;
        int button;
        // Both lists hold the whole log up to their moment, so nextFrame repeats the entries of
        // atPress.
        std::vector<std::string> atPress, nextFrame;
    } cases[] = {
        {true, AlertExit::kSettle, {"swipeClose(0.2)"}, {"swipeClose(0.2)", "settle"}},
        {true, AlertExit::kClose, {}, {"close"}},
        {true, AlertExit::kBreak, {"swipeClose()"}, {"swipeClose()", "break"}},
        {false, EndAlert::kSettle, {"EndGame"}, {"EndGame", "settle"}},
        {false, EndAlert::kDecline, {}, {"decline"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.exit ? "exit " : "closing ") << c.button);
        rec.calls.clear();
        AlertDialog* d = c.exit ? static_cast<AlertDialog*>(exitDialog()) : closingAlert();
        const Vec2 at = centreOf(d->getButton(c.button));
        // Down and up are sent separately and no frame is stepped before the log is read.
        // Otherwise the delayed callback could already be in it.
        driver.touchDown(at, 1);
        driver.touchUp(at, 1);
        EXPECT_EQ(rec.calls, c.atPress);
        driver.step(1.0f / 45);
        EXPECT_EQ(rec.calls, c.nextFrame);
        EXPECT_TRUE(d->isClosing());
        // The dialog is still there about 0.32 s after the press and gone at about 0.47 s,
        // whichever button was pressed.
        driver.advance(0.3f);
        EXPECT_TRUE(inScene(d));
        driver.advance(0.15f);
        EXPECT_FALSE(inScene(d));
    }
}

// The first answer locks the dialog for taps and for direct calls alike. Close has no delegate
// call of its own, so its callback must be the single entry.
TEST_F(DialogTest, OnlyTheFirstPressCounts) {
    AlertExit* a = exitDialog();
    driver.tap(centreOf(a->getButton(AlertExit::kClose)));
    driver.tap(centreOf(a->getButton(AlertExit::kSettle)));
    a->pressBreak();
    driver.advance(0.1f);
    EXPECT_EQ(rec.calls, std::vector<std::string>{"close"});

    rec.calls.clear();
    EndAlert* e = closingAlert();
    // Settle logs EndGame at once and its callback a frame later. Decline comes in between and
    // must neither replace that pending callback nor add its own.
    e->pressSettle();
    e->pressDecline();
    e->pressSettle();
    driver.advance(0.1f);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"EndGame", "settle"}));
}

// Closing runs the pop-up backwards, to scale 0.4 and opacity 0 in 0.25 s. The node itself leaves
// the scene later, between 0.35 and 0.45 s.
TEST_F(DialogTest, ClosingFadesAndShrinks) {
    EndAlert* e = closingAlert();
    e->closeEndAlert();
    // The buttons are switched off as soon as closing starts, before anything has faded.
    EXPECT_FALSE(e->getButtonBar()->isEnabled());
    driver.advance(0.25f);
    EXPECT_EQ(e->getBase()->getOpacity(), 0);
    EXPECT_NEAR(e->getBase()->getScale(), 0.4f, 1e-4);
    driver.advance(0.1f);
    EXPECT_TRUE(inScene(e));
    driver.advance(0.1f);
    EXPECT_FALSE(inScene(e));
}

TEST_F(DialogTest, TouchesUnderAnyDialogDoNothing) {
    watchTouchesBelow();

    AlertExit* a = exitDialog();
    driver.tap({30, 30});
    // Each dialog is removed before the next one opens, so that it has to stop the tap by itself.
    a->removeFromParent();
    EndAlert* e = closingAlert();
    driver.tap({30, 30});
    e->removeFromParent();
    auto p = Pause::create();
    p->createView(1);
    scene_->addChild(std::move(p), 4096);
    driver.step(0);
    // The tap comes before the leave dialog has finished fading in; it must block touches from the
    // start.
    driver.tap({30, 30});
    EXPECT_EQ(touchesBelow, 0);
}

// Two taps and one direct call reach the title button, and the delegate must hear of it once.
TEST_F(DialogTest, LeaveDialogButtonsFlyInAndTheTitleButtonLeavesOnce) {
    auto made = Pause::create();
    made->setDelegate(&rec);
    made->createView(1);
    Pause* p = scene_->addChild(std::move(made), 4096);
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_BTN_NORMAL_001"});
    EXPECT_EQ(p->getTitleButton()->getOpacity(), 127);
    // The buttons start at opposite sides on the same height and meet at x 289, half of 578. The
    // title button ends 96 points above the starting height and the resume button 96 below it.
    EXPECT_EQ(p->getTitleButton()->getPosition(), (Vec2{0, 512}));
    EXPECT_EQ(p->getResumeButton()->getPosition(), (Vec2{578, 512}));
    driver.advance(1.0f);
    EXPECT_EQ(p->getTitleButton()->getPosition(), (Vec2{289, 608}));
    EXPECT_EQ(p->getResumeButton()->getPosition(), (Vec2{289, 416}));
    EXPECT_EQ(p->getTitleButton()->getOpacity(), 255);
    EXPECT_EQ(p->getContainer()->getOpacity(), 255);
    EXPECT_EQ(p->getCover()->getOpacity(), 198);

    driver.tap(centreOf(p->getTitleButton()));
    driver.tap(centreOf(p->getTitleButton()));
    p->doneBtnTitle();
    EXPECT_EQ(rec.calls, std::vector<std::string>{"goTitle"});
    EXPECT_EQ(sounds().back(), "CV_MAASONDENE");
}

// Resume closes the dialog without telling the delegate anything, although the delegate has a
// Cancel method. The empty log at the end fixes that.
TEST_F(DialogTest, ResumeFadesTheLeaveDialogAwayWithoutCancel) {
    auto made = Pause::create();
    made->setDelegate(&rec);
    made->createView(1);
    Pause* p = scene_->addChild(std::move(made), 4096);
    driver.advance(1.0f);
    driver.tap(centreOf(p->getResumeButton()));
    EXPECT_EQ(sounds().back(), "SE_FAILURE");
    driver.advance(0.3f);
    EXPECT_TRUE(inScene(p));
    // The contents are invisible by 0.3 s, while the node stays in the scene a little longer.
    EXPECT_EQ(p->getContainer()->getOpacity(), 0);
    driver.advance(0.15f);
    EXPECT_FALSE(inScene(p));
    EXPECT_TRUE(rec.calls.empty());
}

}  // namespace

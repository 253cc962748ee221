// The manual and the review prompt: pages and their counters, a tap closing and a drag not,
// the credits' link buttons, the review's three modes with their flags and the store page.
#include <gtest/gtest.h>

#include <algorithm>

#include "config_fixture.h"
#include "data/RootData.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/PageView.h"
#include "platform/Links.h"
#include "views/HelpView.h"
#include "views/ReviewView.h"

using namespace engine;

namespace {

// Works the manual and the review prompt on a host layer through a headless driver, so time passes
// only when a test advances it. Each test opens an overlay, lets its entry animation finish, sends
// touches or keys, and then reads the overlay's state next to what leaked out: sounds, log lines,
// opened pages, and presses that reached the button beneath. That last count shows whether a touch
// was swallowed. The host owns an opened overlay and tests only borrow a pointer, so whether it is
// still on stage is asked before it is used again.
class HelpViewTest : public configtest::OverlayStage {
protected:
    // Returns only after the dim's fade-in plus a small margin, so callers see the final opacity
    // and not a value from midway.
    Help* open() {
        auto h = Help::create();
        EXPECT_NE(h, nullptr);
        Help* raw = host_->addChild(std::move(h), 4096);
        driver->advance(Help::kDimFadeIn + 0.05f);
        return raw;
    }
    // Walks the tree depth first, a node's own text before its children's, so labels nested at
    // whatever depth on a page are found.
    static std::vector<std::string> texts(const Node* n) {
        std::vector<std::string> out;
        if (auto* l = dynamic_cast<const Label*>(n)) out.push_back(l->getString());
        for (const Node* c : n->getChildren())
            for (auto& t : texts(c)) out.push_back(t);
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(HelpViewTest, SixPagesWithCountersOverADimmedScreen) {
    Help* h = open();
    EXPECT_EQ(h->getDim()->getOpacity(), Help::kDimOpacity);
    PageView* pv = h->getPageView();
    EXPECT_EQ(pv->getPosition(), Vec2(0, 0));
    EXPECT_EQ(pv->getOpacity(), 255);
    EXPECT_TRUE(pv->getIndicatorEnabled());
    // Fatal on a mismatch, because the loop and the lookups below index pages 0 to 5. Index 0 must
    // carry "1 / 6" and index 5 "6 / 6".
    ASSERT_EQ(pv->getPageCount(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(has(texts(pv->getPage(i)), std::to_string(i + 1) + " / 6")) << i;

    const auto info = texts(pv->getPage(0));
    EXPECT_TRUE(has(info, "PALMORA"));
    EXPECT_TRUE(has(info, "ver." + NativeBridge::getVersionName()));
    EXPECT_TRUE(has(info, "取扱説明書"));
    EXPECT_TRUE(has(info, "左にスワイプで次のページへ移動\n説明書を閉じる場合は軽くタップ"));
    const auto credits = texts(pv->getPage(5));
    EXPECT_TRUE(has(credits, "くれじっと"));
    EXPECT_TRUE(has(credits, "CREDITS"));
    EXPECT_TRUE(has(credits, "アプリを支えてくださっている皆様\nありがとうございます！"));
    // The help sheets stay loaded while the manual is open.
    EXPECT_NE(SpriteFrameCache::getInstance()->findFrame("Common_Help_page004.png"), nullptr);
}

TEST_F(HelpViewTest, ShortDragClosesLongerDragDoesNot) {
    struct Case {
        Vec2 by;
        bool closes;
    };
    // The limit is 16 points on each axis separately, and 16 itself already counts as a drag. The
    // diagonal case shows it is not the distance: {12, 12} is about 17 points long and still
    // closes, as neither axis reaches 16.
    const Case cases[] = {{{15, 0}, true}, {{-15.9f, 0}, true}, {{0, 15}, true},   {{16, 0}, false},
                          {{-16, 0}, false}, {{0, -16}, false},   {{12, 12}, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.by.x << "," << k.by.y);
        Help* h = open();
        // Drops the sounds of earlier cases, so the count below belongs to this drag alone.
        clearSounds();
        const Vec2 from{visible().width / 2, 600};
        driver->drag(from, from + k.by);
        EXPECT_EQ(h->isClosing(), k.closes);
        EXPECT_EQ(countOf("SE_BTN_NORMAL_POP_CLOSE"), k.closes ? 1 : 0);
        EXPECT_EQ(h->getPageView()->getCurrentPageIndex(), 0);
        EXPECT_FALSE(h->isMoved());  // cleared by the lift
        driver->advance(Help::kCloseTime + 0.05f);
        EXPECT_EQ(onStage(h), !k.closes);
        // A manual that stayed open has to go by hand, or the next case would open a second one
        // over it and share its touches.
        if (onStage(h)) h->removeFromParent();
        driver->step(0);
    }
    EXPECT_EQ(belowPresses, 0);
}

// The finger lifts exactly where it went down, so comparing the two ends would read as a tap. The
// 30 points reached in between must be remembered until the lift.
TEST_F(HelpViewTest, DragComingBackIsStillADrag) {
    Help* h = open();
    const Vec2 from{visible().width / 2, 600};
    driver->touchDown(from);
    driver->touchMove(from + Vec2{30, 0});
    driver->touchMove(from);
    driver->touchUp(from);
    EXPECT_FALSE(h->isClosing());
}

TEST_F(HelpViewTest, SwipeTurnsThePageAndLogsIt) {
    Help* h = open();
    const float w = visible().width;
    // Eight small moves across 60% of the width make a real swipe. The wait after it lets the page
    // settle before the index is read, and the turn is logged as the bare page index.
    driver->drag({w * 0.8f, 600}, {w * 0.2f, 600}, 8);
    driver->advance(0.4f);
    EXPECT_EQ(h->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_FALSE(h->isClosing());
    EXPECT_TRUE(has(logLines, "1"));
    // Back again.
    driver->drag({w * 0.2f, 600}, {w * 0.8f, 600}, 8);
    driver->advance(0.4f);
    EXPECT_EQ(h->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_TRUE(has(logLines, "0"));
}

TEST_F(HelpViewTest, TheArrowsLeafAsASwipeDoesAndStopAtEitherEnd) {
    Help* h = open();
    // A full press and release, then time for the turn to finish, so that the next key starts from
    // a resting page.
    auto key = [this](engine::KeyCode k) {
        driver->keyDown(k);
        driver->keyUp(k);
        driver->advance(0.4f);
    };
    key(engine::KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(h->getPageView()->getCurrentPageIndex(), 0);
    // Two presses more than there are pages. With six pages, five presses reach index 5 and the
    // other three must leave it there, neither wrapping round nor closing the manual.
    for (int i = 0; i < Help::kPageCount + 2; ++i) key(engine::KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(h->getPageView()->getCurrentPageIndex(), Help::kPageCount - 1);
    key(engine::KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(h->getPageView()->getCurrentPageIndex(), Help::kPageCount - 2);
    EXPECT_FALSE(h->isClosing());
    EXPECT_TRUE(has(logLines, "4"));
}

TEST_F(HelpViewTest, CreditsPageTapClosesUnlessOnALinkButton) {
    Help* h = open();
    h->getPageView()->setCurrentPageIndex(5);
    // One frame after the jump, so the link buttons are in place before they are pressed.
    driver->step(0);
    Menu* links = h->getCreditsMenu();
    ASSERT_NE(links, nullptr);
    ASSERT_EQ(links->getChildrenCount(), platform::links::kCredits.size());
    // Buttons are tagged with their index in kCredits, which ties each one to its own address. The
    // count is checked before the last entry is read, so a press that opened nothing fails there
    // and does not compare an older address.
    for (size_t i = 0; i < platform::links::kCredits.size(); ++i) {
        press(links->getChildByTag(static_cast<int>(i)));
        ASSERT_EQ(opened.size(), i + 1);
        EXPECT_EQ(opened.back(), platform::links::kCredits[i].url);
    }
    EXPECT_FALSE(h->isClosing());

    // The same page away from the buttons: here a tap closes, while the link presses above did
    // not.
    driver->tap({visible().width / 2, 300});
    EXPECT_TRUE(h->isClosing());
    // Touch handling stops as soon as closing starts, not when the slide has ended.
    EXPECT_FALSE(h->getTouchListener()->isEnabled());
    driver->advance(Help::kCloseTime + 0.05f);
    EXPECT_FALSE(onStage(h));
    EXPECT_EQ(belowPresses, 0);
}

TEST_F(HelpViewTest, ClosingSlidesAwayAndLetsTouchesThrough) {
    Help* h = open();
    h->CloseSelf();
    // A second call during the slide must do nothing. One close sound, not two, is the proof.
    h->CloseSelf();
    EXPECT_EQ(countOf("SE_BTN_NORMAL_POP_CLOSE"), 1);
    driver->advance(0.1f);
    EXPECT_TRUE(onStage(h));
    driver->advance(Help::kCloseTime);
    EXPECT_FALSE(onStage(h));
    // The sheet is looked up one frame after the manual has left the stage, as its frames are
    // expected to go along with it.
    driver->step(0);
    EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame("Common_Help_page004.png"), nullptr);
    driver->tap({visible().width / 2, 500});
    EXPECT_EQ(belowPresses, 1);
}

class ReviewViewTest : public configtest::OverlayStage {
protected:
    // The mode is set before the prompt joins the stage, and the pop-in is over on return, so the
    // dialog stands at full scale. The z-order is the largest int, so nothing can be ordered above
    // the prompt.
    Review* open(int mode) {
        auto r = Review::create();
        EXPECT_NE(r, nullptr);
        r->setPosition(0, 0);
        r->setMode(mode);
        Review* raw = host_->addChild(std::move(r), 2147483647);
        driver->advance(Review::kPopTime + 0.05f);
        return raw;
    }
    // Looks only at the dialog's direct children and returns the first label, so the message has
    // to come before any other label placed there. Without one the result is empty.
    static std::string text(const Review* r) {
        for (const Node* n : r->getDialog()->getChildren())
            if (auto* l = dynamic_cast<const Label*>(n)) return l->getString();
        return {};
    }
};

TEST_F(ReviewViewTest, AgreeingSetsTheModesFlagAndOpensTheStorePage) {
    struct Case {
        int mode;
        bool review, heiten;
    };
    for (const Case& k : {Case{0, false, false}, Case{1, true, false}, Case{2, false, true}}) {
        SCOPED_TRACE(k.mode);
        // The flags live in shared data and outlast a prompt. Left alone, the one set by mode 1
        // would still be true when mode 2 expects it false.
        RootData::getIns()->setNoSaveReview(false);
        RootData::getIns()->setNoSaveHeitenReview(false);
        opened.clear();
        Review* r = open(k.mode);
        EXPECT_EQ(r->getMode(), k.mode);
        EXPECT_EQ(r->getDialog()->getScale(), 1.0f);
        press(r->getReviewButton());
        EXPECT_TRUE(r->isClosing());
        EXPECT_EQ(RootData::getIns()->getNoSaveReview(), k.review);
        EXPECT_EQ(RootData::getIns()->getNoSaveHeitenReview(), k.heiten);
        EXPECT_EQ(opened, std::vector<std::string>{platform::links::kStorePage});
        press(r->getReviewButton());  // the menu is off while it shrinks
        EXPECT_EQ(opened.size(), 1u);
        driver->advance(Review::kCloseTime + 0.05f);
        EXPECT_FALSE(onStage(r));
    }
    EXPECT_EQ(belowPresses, 0);
    EXPECT_TRUE(sounds().empty());  // the buttons have no sound of their own
}

TEST_F(ReviewViewTest, DecliningSetsNoFlag) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Review* r = open(mode);
        press(r->getDeclineButton());
        EXPECT_TRUE(r->isClosing());
        driver->advance(Review::kCloseTime + 0.05f);
        EXPECT_FALSE(onStage(r));
    }
    // Read once after all three modes: the flags are not reset between them, so one set by any
    // mode would still show here.
    EXPECT_FALSE(RootData::getIns()->getNoSaveReview());
    EXPECT_FALSE(RootData::getIns()->getNoSaveHeitenReview());
    EXPECT_TRUE(opened.empty());
}

TEST_F(ReviewViewTest, TextsByModeAndAnUnknownModeShownAsTheFirst) {
    const std::string plain = "みなさまからの応援レビューが\nアプデ＆制作の励みになります！";
    EXPECT_EQ(text(open(0)), plain);
    EXPECT_EQ(text(open(1)), plain);
    EXPECT_EQ(text(open(2)), "今、レビューすると…！？\n" + plain);
    // An unknown mode is stored as 0 and not merely drawn like it, so agreeing sets neither flag,
    // just as in mode 0.
    Review* odd = open(7);
    EXPECT_EQ(odd->getMode(), 0);
    EXPECT_EQ(text(odd), plain);
    press(odd->getReviewButton());
    EXPECT_FALSE(RootData::getIns()->getNoSaveReview());
    EXPECT_FALSE(RootData::getIns()->getNoSaveHeitenReview());
}

TEST_F(ReviewViewTest, PromptTakesEveryTouch) {
    Review* r = open(1);
    // A corner and a point high on the screen. Unlike the manual, the prompt swallows such taps
    // without closing; only its buttons are shown to end it.
    driver->tap({10, 10});
    driver->tap({visible().width / 2, 900});
    EXPECT_EQ(belowPresses, 0);
    EXPECT_FALSE(r->isClosing());
}

}  // namespace

// The results panel on its own: the graph's scale and points, the results page's texts,
// prizes and seal, a panel that books nothing itself, the handle and the tab buttons, closing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/DrawNode.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/widget/MenuItem.h"
#include "machine/Visit.h"
#include "platform/NativeBridge.h"
#include "support/Stage.h"
#include "ui/EventListenerGesture.h"
#include "views/SwipeView.h"

using namespace engine;

namespace {

// Tests the results panel by filling the data singletons with one visit's figures, opening a
// SwipeView in the test scene and reading back its labels, nodes and points. The figures have to
// be in place before the panel opens, because its texts, graph, prizes and seal are checked
// straight after. Time and touches come from the fixture's driver, so a test steps past the
// opening slide itself before it taps. What the panel does in answer is read from a delegate that
// logs call names and a fake player that logs sounds. The plain format tests at the start need no
// scene and check the number and graph arithmetic alone.
struct RecordingDelegate : SwipeDelegate {
    // Kept in order of arrival, so comparing the whole vector checks the order and the number of
    // calls as well as their names.
    std::vector<std::string> calls;
    void swipeClose() override { calls.push_back("swipeClose"); }
    void swipeClosed() override { calls.push_back("swipeClosed"); }
    void showPause() override { calls.push_back("showPause"); }
    void showAlertExit() override { calls.push_back("showAlertExit"); }
    void showConfigView() override { calls.push_back("showConfigView"); }
    void Social() override { calls.push_back("Social"); }
};

class SwipeViewTest : public viewtest::ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        // Dropped first so that the list below is read into a new manager and not one left by an
        // earlier test.
        AudioManager::deleteInstance();
        AudioManager::getInstance()->readAudioListFile("audio.json");
        // The posting app counts as there unless a test says otherwise.
        NativeBridge::setLauncher([](const std::vector<std::string>&) { return true; });
    }
    void TearDown() override {
        // The launcher is set through a static call and would outlive the test, so it is cleared
        // before the base fixture goes down.
        NativeBridge::setLauncher({});
        AudioManager::deleteInstance();
        ViewTest::TearDown();
    }

    SwipeView* open(bool settlement) {
        auto v = SwipeView::create(settlement);
        v->setDelegate(&delegate);
        // Ownership moves to the scene here; the test keeps the plain pointer that addChild
        // returns. The delegate is set before this, so the panel has it from the moment it enters
        // the scene.
        view = scene_->addChild(std::move(v), 1024, "SWIPEVIEW");
        // A frame of zero length: the panel is in the scene but its opening slide has not moved
        // yet. Tests that tap it call driver.advance first.
        driver.step(0);
        return view;
    }
    // The view gone and a visit with empty figures, for the next case of a table.
    void fresh() {
        // The first case of a table arrives here with no view open. Nulling the pointer afterwards
        // keeps a later call from removing the same view twice.
        if (view) view->removeFromParent();
        view = nullptr;
        driver.step(0);
        pd().Reset();
        delegate.calls.clear();
    }
    void setLog(const std::vector<int>& samples) {
        CoinLog::getIns()->Reset();
        // Starts at 1 because Reset already leaves the starting 0 in the log. The first sample of
        // the argument must therefore be 0: it is skipped, not stored. {0, 350, -1200, 2100} makes
        // three setLog calls and a log of four.
        for (size_t i = 1; i < samples.size(); ++i) CoinLog::getIns()->setLog(samples[i]);
    }
    // Half the content size is taken in the node's own space and then converted, so the parents'
    // positions and scales are included. The result is stale once the panel moves; ask again after
    // a slide.
    static Vec2 centreOf(const Node* n) {
        const Size s = n->getContentSize();
        return n->convertToWorldSpace({s.width / 2, s.height / 2});
    }

    // The sound files played, by their audio key.
    std::vector<std::string> sounds() const { return testsupport::soundKeys(player); }

    PlayingData& pd() { return *PlayingData::getIns(); }
    FakeAudioPlayer player;
    RecordingDelegate delegate;
    // Not owned: the scene holds the node. After a bare removeFromParent this still has the old
    // address until the next open() replaces it.
    SwipeView* view = nullptr;
};

TEST(SwipeViewFormat, NumbersGetACommaEveryThreeDigits) {
    // The minus sign does not count as a digit, so -999 gets no comma while -1000 does. The last
    // case has a magnitude that does not fit a 32-bit int, so negating it in that width would
    // overflow.
    const struct {
        long long n;
        const char* text;
    } cases[] = {{0, "0"},          {999, "999"},          {1000, "1,000"},          {-999, "-999"},
                 {-1000, "-1,000"}, {-5000, "-5,000"},     {1234567, "1,234,567"},   {1000000, "1,000,000"},
                 {-1234, "-1,234"}, {100000, "100,000"},   {-2147483648LL, "-2,147,483,648"}};
    for (const auto& c : cases) EXPECT_EQ(SwipeView::formatNumber(c.n), c.text) << c.n;
}

TEST(SwipeViewFormat, ConverterOfAnEmptyListGivesTheExtremes) {
    // These are the starting values of a search that found nothing. Anything built on them has to
    // clamp, as the empty log in the scale test shows by still giving 1000 each way.
    EXPECT_EQ(Converter::max({}), INT_MIN);
    EXPECT_EQ(Converter::min({}), INT_MAX);
    EXPECT_EQ(Converter::max({0, 350, -1200, 2100}), 2100);
    EXPECT_EQ(Converter::min({0, 350, -1200, 2100}), -1200);
}

TEST(SwipeViewFormat, GraphScaleIsWholeThousandsAtLeastOneEachWay) {
    // Each side is rounded up to the next thousand: 2000 stays 2000 but 2001 needs 3000, and -1001
    // needs 2000 below. A side the log does not reach gets 1000, which also keeps the divisor of
    // the scale from being zero.
    const struct {
        std::vector<int> log;
        int top, bottom;
    } cases[] = {
        {{0}, 1000, 1000},
        {{0, 2000}, 2000, 1000},
        {{0, 2001}, 3000, 1000},
        {{0, 350, -1200, 2100}, 3000, 2000},
        {{0, -999}, 1000, 1000},
        {{0, -1000, -1001}, 1000, 2000},
        // Only a damaged file lacks the starting 0: every side still gets its thousand.
        {{-1500, -1000}, 1000, 2000},
        {{}, 1000, 1000},
    };
    for (const auto& c : cases) {
        const GraphScale g = GraphScale::of(c.log);
        EXPECT_EQ(g.top, c.top) << ::testing::PrintToString(c.log);
        EXPECT_EQ(g.bottom, c.bottom) << ::testing::PrintToString(c.log);
        // The 280 units of height are shared by both sides. With 3000 above and 2000 below the
        // scale is 280 / 5000 = 0.056, and the zero line sits at 0.056 * 2000 = 112.
        EXPECT_FLOAT_EQ(g.scale, 280.0f / static_cast<float>(c.top + c.bottom));
        EXPECT_FLOAT_EQ(g.zero, g.scale * static_cast<float>(c.bottom));
    }
}

TEST_F(SwipeViewTest, GraphOfTheExampleLog) {
    setLog({0, 350, -1200, 2100});
    open(false);
    const GraphScale& g = view->getGraphScale();
    EXPECT_NEAR(g.scale, 0.056f, 1e-6);
    EXPECT_NEAR(g.zero, 112.0f, 1e-4);

    const std::vector<Vec2>& p = view->getGraphPoints();
    // Four samples give five points, because the line begins with a point of its own on the zero
    // line and the first sample falls on the same spot.
    ASSERT_EQ(p.size(), 5u);
    // The samples spread evenly from 8 to 552: (552 - 8) / 3 = 181.333 between neighbours, so the
    // third point is at 8 + 181.333 = 189.333.
    const float xs[] = {8, 8, 189.333f, 370.667f, 552};
    const float ys[] = {112, 112, 112 + 350 * 0.056f, 112 - 1200 * 0.056f, 112 + 2100 * 0.056f};
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].x, xs[i], 0.01f) << i;
        EXPECT_NEAR(p[i].y, ys[i], 0.01f) << i;
    }

    // Labels come upwards from zero first, then downwards, so front() is a gain in green and
    // back() is the deepest loss in red.
    std::vector<std::string> grid;
    for (Label* l : view->getGridLabels()) grid.push_back(l->getString());
    EXPECT_EQ(grid, (std::vector<std::string>{"+1K", "+2K", "+3K", "-1K", "-2K"}));
    EXPECT_EQ(view->getGridLabels().front()->getTextColor(), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(view->getGridLabels().back()->getTextColor(), (Color4B{255, 0, 0, 255}));
    EXPECT_NEAR(view->getGridLabels().back()->getPositionY(), 0.0f, 1e-3);  // -2K on the bottom edge
}

TEST_F(SwipeViewTest, AFreshVisitHasTheSmallestScaleAndNoLine) {
    open(false);
    // With 1000 each way the scale is 280 / 2000 = 0.14, so zero lies halfway up at 140.
    EXPECT_FLOAT_EQ(view->getGraphScale().zero, 140);
    EXPECT_EQ(view->getGraphPoints().size(), 1u);
    ASSERT_EQ(view->getGridLabels().size(), 2u);
    EXPECT_EQ(view->getGridLabels()[0]->getString(), "+1K");
    // Four segments of two triangles each make 8. A graph line drawn by mistake would raise the
    // count.
    EXPECT_EQ(view->getGridLabels()[1]->getString(), "-1K");
    // Three lines only: the double zero line and the two grid lines.
    EXPECT_EQ(view->getGraph()->getTriangleCount(), 4u * 2);
}

TEST_F(SwipeViewTest, PlayFormHasConfigAndExitButSettlementPostsAndShowsResults) {
    open(false);
    EXPECT_NE(view->getConfigButton(), nullptr);
    EXPECT_NE(view->getExitButton(), nullptr);
    EXPECT_EQ(view->getTweetButton(), nullptr);
    EXPECT_EQ(view->getTabRight(), nullptr);
    EXPECT_EQ(view->getResultPage(), nullptr);
    view->removeFromParent();

    open(true);
    EXPECT_EQ(view->getConfigButton(), nullptr);
    EXPECT_EQ(view->getExitButton(), nullptr);
    ASSERT_NE(view->getTweetButton(), nullptr);
    ASSERT_NE(view->getResultPage(), nullptr);
    ASSERT_NE(view->getTabRight(), nullptr);
    // The results page was added last: it shows first.
    const auto& kids = view->getPanel()->sortedChildren();
    // A later place in the sorted children means drawn later, so the results page must come after
    // the graph page.
    EXPECT_LT(std::find(kids.begin(), kids.end(), view->getGraphPage()),
              std::find(kids.begin(), kids.end(), view->getResultPage()));
}

TEST_F(SwipeViewTest, NoPostingButtonWithoutThePostingApp) {
    // Undoes the launcher from SetUp, which would otherwise count as a posting app.
    NativeBridge::setLauncher({});
    const char* path = std::getenv("PATH");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = path ? path : "";
    setenv("PATH", "", 1);  // no browser to post with
    open(true);
    setenv("PATH", saved.c_str(), 1);
    EXPECT_EQ(view->getTweetButton(), nullptr);
}

TEST_F(SwipeViewTest, ResultsPageTexts) {
    // The expected figures follow from these: IN is 4000 games * 3 = 12000, and 12600 / 12000
    // gives 105.00%. Money spent is 7 * 1000 = 7000, money back is 321 * 20 = 6420, and the
    // balance is 600 * 20 = 12000.
    pd().setTotal_Num(4000);
    pd().setPayOut(12600);
    pd().setMedal(600);
    pd().setToshigaku(7);
    pd().setMedalShoji(321);
    pd().setMedalMAX(1900);
    pd().setMedalMIN(-450);
    pd().setRenchanMAX(6);
    pd().setWithin32G(2);
    open(true);
    EXPECT_EQ(view->getResultText()->getString(),
              "最大連荘：6連チャン … 32G以内のボーナス：2回\n最大差枚数 +1900枚 / 最低差枚数 -450枚\n本日の機械割：105.00%\n \n"
              "投　資：\n回　収：\n収　支：\n");
    EXPECT_EQ(view->getMoneyText()->getString(), "7000円\n6420円\n+12000円");
    EXPECT_EQ(view->getMedalText()->getString(), "(+600枚)");
    EXPECT_EQ(view->getInOutText()->getString(), "(IN 12000枚 / OUT 12600枚)");
    EXPECT_EQ(view->getMissionText()->getString(), "ミッション\n達成率：0％");
    for (Label* l : {view->getResultText(), view->getMoneyText(), view->getMedalText()}) {
        EXPECT_FLOAT_EQ(l->getScale(), 0.5f);
        EXPECT_FLOAT_EQ(l->getLineHeight(), 60);
    }
}

TEST_F(SwipeViewTest, BalancesPrizesAndRates) {
    // One prize per full 500 medals, rounded down: 499 gives none, 10600 gives 21, and a loss
    // gives none. The rate is payOut over three times the games, so 799 / 300 is 266.33%. With no
    // games it must read 0.00% instead of dividing by zero.
    const struct {
        int medal, total, payOut;
        const char* money3;  // the balance line
        const char* medalText;
        int prizes;
        const char* rate;
    } cases[] = {
        {0, 0, 0, "0円", "(0枚)", 0, "機械割：0.00%"},
        {499, 100, 799, "+9980円", "(+499枚)", 0, "機械割：266.33%"},
        {500, 100, 800, "+10000円", "(+500枚)", 1, "機械割：266.67%"},
        {-800, 1000, 2200, "-16000円", "(-800枚)", 0, "機械割：73.33%"},
        {10600, 9000, 37600, "+212000円", "(+10600枚)", 21, "機械割：139.26%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.medal);
        fresh();
        pd().setMedal(c.medal);
        pd().setTotal_Num(c.total);
        pd().setPayOut(c.payOut);
        open(true);
        const std::string money = view->getMoneyText()->getString();
        // The balance is the last line of the money text, so everything up to the last line break
        // is cut off.
        EXPECT_EQ(money.substr(money.rfind('\n') + 1), c.money3);
        EXPECT_EQ(view->getMedalText()->getString(), c.medalText);
        EXPECT_EQ(view->getPrizeCount(), c.prizes);
        EXPECT_NE(view->getResultText()->getString().find(c.rate), std::string::npos);
        if (c.prizes == 0) {
            EXPECT_EQ(view->getPrizeText(), nullptr);
        } else {
            ASSERT_NE(view->getPrizeText(), nullptr);
            EXPECT_EQ(view->getPrizeText()->getString(), "特殊景品" + std::to_string(c.prizes) + "個獲得！");
        }
    }
}

TEST_F(SwipeViewTest, PrizesLineUpCloserTheMoreThereAre) {
    // The cases sit on both sides of each change of spacing: 10 prizes stand 28 apart, 11 and 20
    // stand 16 apart, 21 stand 12 apart.
    const struct {
        int medal;
        float step;
    } cases[] = {{5000, 28}, {5500, 16}, {10000, 16}, {10500, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.medal);
        fresh();
        pd().setMedal(c.medal);
        open(true);
        std::vector<Sprite*> prizes;
        // Prize sprites have no getter, so they are picked out by their height of 32 and scale of
        // 0.4. Changing either in the panel makes the count below fail.
        for (Node* n : view->getResultPage()->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(n); s && n->getPositionY() == 32 && s->getScale() == 0.4f) prizes.push_back(s);
        // An assertion that stops the test, since the lines after it index the first two prizes.
        ASSERT_EQ(static_cast<int>(prizes.size()), c.medal / 500);
        EXPECT_FLOAT_EQ(prizes[0]->getPositionX(), 32);
        EXPECT_FLOAT_EQ(prizes[1]->getPositionX() - prizes[0]->getPositionX(), c.step);
        // The first one on top.
        EXPECT_GT(prizes[0]->getLocalZOrder(), prizes[1]->getLocalZOrder());
        EXPECT_GT(view->getPrizeText()->getLocalZOrder(), prizes[0]->getLocalZOrder());
    }
}

// Settling is the scene's step after the panel is built; the panel only reads the visit.
TEST_F(SwipeViewTest, NeitherFormBooksTheVisit) {
    // The stored records are lower than the visit's figures: a high of 2500 against 2000, a low of
    // -700 against -300, and 1100 medals worth two prizes. Any booking by the panel would
    // therefore change a value checked below.
    HistoryData& h = *HistoryData::getIns();
    h.setMaxSamai(2000);
    h.setMinSamai(-300);
    h.setTotalShushi(5000);
    RootData::getIns()->setKeihin(3);
    pd().setSettei(4);
    pd().setMedal(1100);
    pd().setMedalMAX(2500);
    pd().setMedalMIN(-700);
    for (bool settlement : {false, true}) {
        SCOPED_TRACE(settlement);
        open(settlement);
        EXPECT_EQ(h.getMaxSamai(), 2000);
        EXPECT_EQ(h.getMinSamai(), -300);
        EXPECT_EQ(h.getTotalShushi(), 5000);
        EXPECT_EQ(RootData::getIns()->getKeihin(), 3);
        EXPECT_EQ(pd().getSettei(), 4);
        view->removeFromParent();
    }
}

TEST_F(SwipeViewTest, TheSealComesFromGame3200AndShowsTheSettingWhenTapped) {
    // The last pass leaves the panel of 3200 games open, and the rest of the test works on that
    // one.
    for (int games : {3199, 3200}) {
        SCOPED_TRACE(games);
        fresh();
        pd().setSettei(5);
        pd().setTotal_Num(games);
        open(true);
        EXPECT_EQ(view->getSeal() != nullptr, games >= 3200);
    }
    ASSERT_NE(view->getSealNumber(), nullptr);
    EXPECT_EQ(view->getSealNumber()->getString(), "5");
    EXPECT_EQ(view->getSealNumber()->getFontFile(), "Virgo-Regular.ttf");
    // Settled as the scene does right after: the seal keeps the settled visit's figures.
    machine::Visit::settle();
    // The store no longer holds the setting, yet the tap below must still book the mission. The
    // panel has to work from the figures it took when it was built.
    EXPECT_EQ(pd().getSettei(), 0);

    // Lets the opening slide finish, so that the point worked out for the tap is where the seal
    // rests.
    driver.advance(1.0f);
    driver.tap(centreOf(view->getSeal()));
    driver.step(0);
    EXPECT_EQ(view->getSeal(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_SETTEI_OPEN"});
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(60));   // a setting seen
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(61));  // not a closed day
}

// A finger resting on the seal a moment is still a tap: the seal comes off.
TEST_F(SwipeViewTest, ASealTapHeldUnderHalfASecondStillOpensIt) {
    pd().setSettei(2);
    pd().setTotal_Num(4000);
    open(true);
    driver.advance(1.0f);
    ASSERT_NE(view->getSeal(), nullptr);
    // Both limits matter for the touch below: it lasts 0.3 s, under the 0.5 s of a long tap, and
    // moves by (12, -9), a distance of 15, under the 40 of a swipe.
    EXPECT_FLOAT_EQ(view->getSealListener()->getLongTapThreshouldSeconds(), 0.5f);
    EXPECT_FLOAT_EQ(view->getSealListener()->getSwipeThreshouldDistance(), 40.0f);
    const Vec2 at = centreOf(view->getSeal());
    driver.touchDown(at);
    driver.advance(0.3f);
    driver.touchMove(at + Vec2{12, -9});  // a finger is never quite still
    driver.touchUp(at + Vec2{12, -9});
    driver.step(0);
    EXPECT_EQ(view->getSeal(), nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_SETTEI_OPEN"});
}

TEST_F(SwipeViewTest, TheSealOfAClosedDayClearsTheSettingMission) {
    pd().setSettei(6);
    pd().setTotal_Num(10400);
    open(true);
    // Called directly, so this test need not wait for the slide or aim a tap.
    view->openSeal();
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(61));
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(67));
    view->openSeal();  // a second tap has nothing to take off
}

// Only the page in front is drawn: the translucent one would show the other through it.
TEST_F(SwipeViewTest, TabButtonsBringTheirPageToTheFront) {
    open(true);
    EXPECT_TRUE(view->getResultPage()->isVisible());
    EXPECT_FALSE(view->getGraphPage()->isVisible());
    driver.advance(1.0f);
    driver.tap(centreOf(view->getTabLeft()));
    // The page in front takes the largest 32-bit int and the other one less. The two values are
    // swapped on each tap rather than counted up, which would overflow.
    EXPECT_EQ(view->getGraphPage()->getLocalZOrder(), 2147483647);
    EXPECT_EQ(view->getResultPage()->getLocalZOrder(), 2147483646);
    EXPECT_TRUE(view->getGraphPage()->isVisible());
    EXPECT_FALSE(view->getResultPage()->isVisible());
    driver.tap(centreOf(view->getTabRight()));
    EXPECT_EQ(view->getResultPage()->getLocalZOrder(), 2147483647);
    EXPECT_EQ(view->getGraphPage()->getLocalZOrder(), 2147483646);
    EXPECT_TRUE(view->getResultPage()->isVisible());
    EXPECT_FALSE(view->getGraphPage()->isVisible());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"SE_UI_LEFT", "SE_UI_RIGHT"}));
}

TEST_F(SwipeViewTest, ButtonsReportToTheDelegate) {
    open(false);
    driver.advance(1.0f);
    driver.tap(centreOf(view->getConfigButton()));
    driver.tap(centreOf(view->getExitButton()));
    // One combined check after both taps: each button reports once, in the order tapped.
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"showConfigView", "showAlertExit"}));
    view->removeFromParent();
    delegate.calls.clear();
    open(true);
    driver.advance(1.0f);
    driver.tap(centreOf(view->getTweetButton()));
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"Social"}));
}

TEST_F(SwipeViewTest, OpensFromTheTopAndTheHandleWakesAfterHalfASecond) {
    open(false);
    const Size s = visible();
    // Checked before any time has passed, so this is the start of the slide: high up and partly
    // transparent. The values after 0.7 s show where it ends.
    EXPECT_FLOAT_EQ(view->getPanel()->getPositionY(), s.height - 332);
    EXPECT_EQ(view->getPanel()->getOpacity(), 204);
    const Vec2 handle = centreOf(view->getHandleSprite());
    driver.tap(handle);  // too early
    driver.advance(0.3f);
    EXPECT_TRUE(delegate.calls.empty());

    driver.advance(0.4f);
    EXPECT_NEAR(view->getPanel()->getPositionY(), 0, 1e-3);
    EXPECT_EQ(view->getPanel()->getOpacity(), 255);
    EXPECT_EQ(view->getCover()->getOpacity(), 198);
    // The centre is worked out again because the handle has moved down with the panel since the
    // first tap.
    driver.tap(centreOf(view->getHandleSprite()));
    driver.step(1.0f / 45);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"swipeClose"}));
}

TEST_F(SwipeViewTest, HandleGestures) {
    // A tap and an upward drag mean the same thing, and down or sideways does nothing. The form
    // decides the call: swipeClose during play, showPause at settlement.
    const struct {
        bool settlement;
        Vec2 move;  // zero: a tap
        const char* call;
    } cases[] = {
        {false, {0, 0}, "swipeClose"}, {false, {0, 80}, "swipeClose"}, {false, {0, -80}, nullptr},
        {false, {80, 0}, nullptr},     {true, {0, 0}, "showPause"},    {true, {0, 80}, "showPause"},
        {true, {-80, 0}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.settlement << " " << c.move.x << "," << c.move.y);
        delegate.calls.clear();
        open(c.settlement);
        // Past the half second in which the handle does not answer yet; a shorter wait would make
        // the cases that expect a call fail.
        driver.advance(0.7f);
        const Vec2 at = centreOf(view->getHandleSprite());
        if (c.move.x == 0 && c.move.y == 0) driver.tap(at);
        else driver.drag(at, at + c.move);
        driver.advance(0.1f);
        if (c.call) EXPECT_EQ(delegate.calls, std::vector<std::string>{c.call});
        else EXPECT_TRUE(delegate.calls.empty());
        view->removeFromParent();
        driver.step(0);
    }
}

TEST_F(SwipeViewTest, ClosingSlidesUpAndReportsOnceTheCoverHasGone) {
    open(false);
    driver.advance(1.0f);
    view->Swipe_Close(0);
    // Switched off at once, not at the end of the slide, so a second gesture cannot start another
    // close on the way up.
    EXPECT_FALSE(view->getHandleListener()->isEnabled());
    driver.advance(0.2f);
    EXPECT_TRUE(delegate.calls.empty());
    // The report falls between 0.2 s and 0.35 s after the close. swipeClosed tells that the slide
    // is over, while swipeClose from the handle is just the request.
    driver.advance(0.15f);
    EXPECT_EQ(delegate.calls, std::vector<std::string>{"swipeClosed"});
    EXPECT_EQ(view->getPanel(), nullptr);
    EXPECT_EQ(view->getCover(), nullptr);
}

TEST_F(SwipeViewTest, TheSettlementPanelNeverClosesByItself) {
    open(true);
    driver.advance(1.0f);
    view->Swipe_Close(0);
    driver.advance(1.0f);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_NE(view->getPanel(), nullptr);
    // The refused close must leave no closing state behind either.
    EXPECT_FALSE(view->isClosing());
}

TEST_F(SwipeViewTest, EveryTouchStopsAtThePanel) {
    // Set up before the panel opens, so the watcher lies beneath it. One tap is near a corner and
    // one further in, to show that the whole screen is covered and not just the buttons.
    watchTouchesBelow();
    open(false);
    driver.advance(1.0f);
    driver.tap({20, 20});
    driver.tap({384, 600});
    EXPECT_EQ(touchesBelow, 0);
}

}  // namespace

// The setting estimate on the results panel: its place, texts and bars, the god-eye option
// leaving it alone, the enabled settings as its prior, and a damaged play data.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ViewFixture.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "engine/node/Label.h"
#include "platform/NativeBridge.h"
#include "views/EstimatePanel.h"
#include "views/RolePanel.h"
#include "views/SwipeView.h"

using namespace engine;

namespace {

// Receives the view's close report and drops it, since these tests look at the panel and not at
// closing.
struct Delegate : SwipeDelegate {
    void swipeClosed() override {}
};

class EstimatePanelTest : public viewtest::ViewTest {
protected:
    // The launcher stub answers true and starts nothing, so a view opened here cannot run an
    // outside command. It goes in after the base set-up.
    void SetUp() override {
        ViewTest::SetUp();
        NativeBridge::setLauncher([](const std::vector<std::string>&) { return true; });
    }
    // An empty launcher replaces the stub before the base tear-down, so the stub does not carry
    // over into a later test.
    void TearDown() override {
        NativeBridge::setLauncher({});
        ViewTest::TearDown();
    }
    // Takes the view of an earlier call off the scene first, so a test can open several in turn
    // and compare them. A panel pointer from an earlier call must not be used after the next one.
    // The scene owns the view; the fixture keeps a plain pointer, and the zero-length step runs
    // one frame without moving time on.
    EstimatePanel* open(bool settlement) {
        if (view) view->removeFromParent();
        auto v = SwipeView::create(settlement);
        v->setDelegate(&delegate);
        view = scene_->addChild(std::move(v), 1024, "SWIPEVIEW");
        driver.step(0);
        return view->getEstimatePanel();
    }
    // A visit at 3000 games: 20 bells, BIG 18 and REG 6 over its normal games.
    void visit() {
        PlayingData& pd = *PlayingData::getIns();
        pd.setSettei(2);
        pd.setTotal_Num(3000);
        pd.setBell(20);
        pd.setBig(18);
        pd.setReg(6);
    }
    // Joins the nine texts (high chance, payout, figures and six percentages) into one string, so
    // a single comparison notices a change in any of them.
    static std::string texts(const EstimatePanel* p) {
        std::string all = p->getHighText()->getString() + "|" + p->getPayoutText()->getString() + "|" +
                          p->getFiguresText()->getString();
        for (int s = 1; s <= 6; ++s) all += "|" + p->getPercent(s)->getString();
        return all;
    }
    Delegate delegate;
    SwipeView* view = nullptr;
};

// A visit that all but proves a high setting still leaves settings 1-3 a chance: the high
// share reads as short of certain, like the bars.
TEST_F(EstimatePanelTest, AHighShareShortOfCertainNeverReadsAsCertain) {
    visit();
    PlayingData& pd = *PlayingData::getIns();
    pd.setTotal_Num(3456);
    pd.setBell(512);
    pd.setBig(14);
    pd.setReg(9);
    const EstimatePanel* p = open(false);
    ASSERT_NE(p, nullptr);
    ASSERT_GT(p->getEstimate().probability[0], 0.0);
    ASSERT_EQ(p->getPercent(1)->getString(), "<1%");
    EXPECT_EQ(p->getHighText()->getString(), ">99%");
}

TEST_F(EstimatePanelTest, ShowsTheEstimateOfTheVisitBetweenTheRoleTableAndTheButtons) {
    visit();
    const EstimatePanel* p = open(false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTitle()->getString(), "設定推測");
    const machine::SettingEstimate expected = machine::SettingEstimator::estimate({3000, 1560, 20, 18, 6},
                                                                                   RootData::getIns()->getModeAry());
    for (int s = 1; s <= 6; ++s) {
        EXPECT_DOUBLE_EQ(p->getEstimate().probability[s - 1], expected.probability[s - 1]);
        EXPECT_EQ(p->getPercent(s)->getString(), EstimatePanel::percentText(expected.probability[s - 1]));
        EXPECT_NEAR(p->getBar(s)->getContentSize().height, expected.probability[s - 1] * EstimatePanel::kBarMax, 1e-3);
    }
    EXPECT_EQ(p->getHighText()->getString(), EstimatePanel::percentText(expected.highSetting));
    // The figures it rests on, each rate with what it counts: bells over every game, bonuses
    // over the normal games.
    EXPECT_EQ(p->getFiguresText()->getString(), "ベル 1/150 (総3000G)\nBIG 1/87  REG 1/260 (通常1560G)");

    // Its own band: above the buttons, below the role table, inside the panel's width.
    const Node* panel = view->getPanel();
    const Rect band = p->getBoundingBox();
    const Rect roles = view->getRolePanel()->getBoundingBox();
    EXPECT_EQ(p->getParent(), panel);
    EXPECT_LE(band.getMaxY(), roles.getMinY() + 1);
    EXPECT_GE(band.getMinY(), view->getExitButton()->getBoundingBox().getMaxY());
    EXPECT_GE(band.getMinX(), 4);
    EXPECT_LE(band.getMaxX(), SwipeView::kPanelWidth - 4);
    // The role table stays where it was.
    EXPECT_EQ(view->getRolePanel()->getPosition(), Vec2(288, 504));
}

TEST_F(EstimatePanelTest, TheGodEyeOptionLeavesTheEstimateAlone) {
    visit();
    RootData::getIns()->setGodEye_Mode(false);
    // Each reading opens a new view after the change, so a panel that took in the option or the
    // true setting on opening would give another string here.
    const std::string hidden = texts(open(false));
    RootData::getIns()->setGodEye_Mode(true);
    EXPECT_EQ(texts(open(false)), hidden);
    // Nor does the true setting itself: the estimate only reads what the player saw.
    PlayingData::getIns()->setSettei(6);
    EXPECT_EQ(texts(open(false)), hidden);
}

TEST_F(EstimatePanelTest, TheEnabledSettingsAreItsPrior) {
    RootData::getIns()->setModeAry({false, false, false, false, true, true});
    const EstimatePanel* p = open(false);
    EXPECT_EQ(p->getPercent(1)->getString(), "0%");
    EXPECT_EQ(p->getBar(1)->getContentSize().height, 0);
    EXPECT_EQ(p->getPercent(5)->getString(), "50%");
    EXPECT_EQ(p->getHighText()->getString(), "100%");
    EXPECT_EQ(p->getFiguresText()->getString(), "ベル - (総0G)\nBIG -  REG - (通常0G)");

    RootData::getIns()->setModeAry({false, false, true, false, false, false});
    visit();
    p = open(false);
    EXPECT_EQ(p->getPercent(3)->getString(), "100%");
    EXPECT_EQ(p->getHighText()->getString(), "0%");
}

TEST(EstimatePanelText, WholePercentsThatNeverClaimCertaintyTheyDoNotHave) {
    const struct {
        double p;
        const char* text;
    } cases[] = {
        {0, "0%"}, {0.001, "<1%"}, {0.006, "1%"}, {0.213, "21%"}, {0.5, "50%"}, {0.994, "99%"}, {0.996, ">99%"},
        {1, "100%"},
        {-0.2, "0%"}, {1.7, "100%"}, {std::nan(""), "0%"},
    };
    for (const auto& c : cases) EXPECT_EQ(EstimatePanel::percentText(c.p), c.text) << c.p;
    EXPECT_EQ(EstimatePanel::rateText(1000, 3), "1/333");
    EXPECT_EQ(EstimatePanel::rateText(1000, 0), "-");
}

TEST_F(EstimatePanelTest, SettlementShowsItTooAndADamagedVisitIsNotEstimated) {
    PlayingData& pd = *PlayingData::getIns();
    pd.setSettei(4);
    pd.setTotal_Num(2147483647);
    pd.setBell(20);
    pd.setBig(2147483647);
    pd.setReg(2147483647);
    const EstimatePanel* p = open(true);
    ASSERT_NE(p, nullptr);
    // No confident figure from counts no visit can have: the band says so instead.
    EXPECT_FALSE(p->getEstimate().possible);
    for (int s = 1; s <= 6; ++s) {
        EXPECT_EQ(p->getPercent(s)->getString(), "-") << s;
        EXPECT_EQ(p->getBar(s)->getContentSize().height, 0) << s;
    }
    EXPECT_EQ(p->getHighText()->getString(), "-");
    EXPECT_EQ(p->getPayoutText()->getString(), "-");
    EXPECT_EQ(p->getFiguresText()->getString(), EstimatePanel::kCannotEstimate);

    // A visit again: the figures come back.
    PlayingData::getIns()->Reset();
    visit();
    p = open(true);
    EXPECT_TRUE(p->getEstimate().possible);
    EXPECT_NE(p->getHighText()->getString(), "-");
}

}  // namespace

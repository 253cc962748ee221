// The play scene around the results panel and its dialogs: opening and closing the panel
// from the tab, a settlement from the exit dialog and from the closing alert (the visit
// booked once, cleared and saved), a break that keeps the visit, the review prompt, the
// leave dialog, the config screen and posting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MissionData.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/base/Director.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "results_fixture.h"
#include "views/Counter.h"
#include "views/PauseView.h"

using namespace engine;

namespace {

// Runs the play scene with its outside contacts replaced: review requests are collected as mode
// numbers, and the title is a bare scene holding a marker node. A test can therefore see that the
// scene asked for a review or left for the title without either being built. Most tests fill the
// play data, open the visit, press through the panel and dialogs, and compare the stores before
// and after.
class ResultsSceneTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        // The callback holds this fixture's address, so TearDown has to take it out again.
        GameScene::setReviewRequester([this](int mode) { reviews.push_back(mode); });
        GameScene::setTitleSceneFactory([] {
            auto s = Scene::create();
            auto marker = Node::create();
            s->addChild(std::move(marker), 0, "TITLE_STUB");
            return s;
        });
    }
    void TearDown() override {
        // These hooks are static and would otherwise carry over into the next test. Empty
        // functions drop the callbacks, including the launcher that the posting test installs with
        // a reference to its own local vector.
        GameScene::setReviewRequester({});
        GameScene::setTitleSceneFactory({});
        NativeBridge::setLauncher({});
        ResultsTest::TearDown();
    }

    // A missing running scene counts as not being at the title.
    bool atTitle() const { return driver->runningScene() && driver->runningScene()->getChildByName("TITLE_STUB"); }

    // The exit dialog from the open play panel, settled; the settlement panel is up.
    void settleFromTheExitDialog() {
        // A fatal assertion in here ends only this helper; the calling test goes on with its next
        // line.
        SwipeView* panel = openPanel();
        ASSERT_NE(panel, nullptr);
        press(panel->getExitButton());
        driver->advance(0.3f);
        ASSERT_NE(alert(), nullptr);
        // Returns straight after the press with no time passed, so callers must advance the clock
        // before they look for the results.
        press(alert()->getButton(AlertExit::kSettle));
    }

    std::vector<int> reviews;
};

TEST_F(ResultsSceneTest, TheTabOpensThePanelAndItsHandleClosesIt) {
    openVisit();
    const Size size = Director::getInstance()->getVisibleSize();
    clearSounds();
    SwipeView* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isSettlement());
    EXPECT_EQ(panel->getLocalZOrder(), GameScene::kZSwipeView);
    // The cast gives the scene's address as a SwipeDelegate, the type the panel stores, so both
    // sides compare as the same kind of pointer.
    EXPECT_EQ(panel->getDelegate(), static_cast<SwipeDelegate*>(scene));
    EXPECT_EQ(scene->getTab()->getOpacity(), 0);
    EXPECT_TRUE(played("SWIPE_OPEN"));
    EXPECT_NEAR(scene->getCounter()->getPositionY(), 220, 1e-3);  // inside the panel

    press(panel->getHandleSprite());
    // After a single frame the panel is closing but still in place; 0.4 s later the scene no
    // longer has it, and the tab is visible again.
    driver->step(1.0f / 45);
    EXPECT_TRUE(played("SWIPE_CLOSE"));
    EXPECT_TRUE(panel->isClosing());
    driver->advance(0.4f);
    EXPECT_EQ(scene->getSwipeView(), nullptr);
    EXPECT_EQ(scene->getTab()->getOpacity(), 255);
    EXPECT_NEAR(scene->getCounter()->getPositionY(), size.height - 112, 1e-3);
}

TEST_F(ResultsSceneTest, ASwipeDownOnTheTabOpensItToo) {
    openVisit();
    const Vec2 tab = centreOf(scene->getTab());
    // The y axis points up, so an offset of -80 is a downward swipe.
    driver->drag(tab, tab + Vec2{0, -80});
    // A step of zero seconds runs a frame without letting any animation time pass.
    driver->step(0);
    ASSERT_NE(scene->getSwipeView(), nullptr);
    // A second request while it is open opens no second panel.
    scene->swipeOpen(false);
    // Counts the scene's children by type, since getSwipeView returns one panel and could not
    // reveal a second.
    int panels = 0;
    for (Node* n : scene->getChildren()) panels += dynamic_cast<SwipeView*>(n) != nullptr;
    EXPECT_EQ(panels, 1);
}

TEST_F(ResultsSceneTest, SettlingFromTheExitDialogBooksClearsAndSavesTheVisit) {
    // The starting records show which ones a losing visit may move: the best of 5000 has to stay,
    // while the worst of -100 has to give way to the visit's low of -1100.
    HistoryData::getIns()->setTotalShushi(40000);
    HistoryData::getIns()->setMaxSamai(5000);
    HistoryData::getIns()->setMinSamai(-100);
    // No bonus ever won: behind on the day.
    fillVisit({.total = 1500, .medal = -900, .toshigaku = 40, .medalShoji = 20, .medalMax = 30, .medalMin = -1100});
    openVisit(3);
    clearSounds();
    settleFromTheExitDialog();
    driver->step(1.0f / 45);
    EXPECT_TRUE(played("CV_ZKARE"));
    driver->advance(0.6f);  // 0.62 s after the press: the play panel has gone, no results yet
    EXPECT_EQ(scene->getSwipeView(), nullptr);
    // The setting is still there, so the visit is not cleared on the press but later, by the time
    // the results are up.
    EXPECT_EQ(pd().getSettei(), 3);
    // Now about 0.72 s after the press, which places the arrival of the results between 0.62 s and
    // 0.72 s.
    driver->advance(0.1f);
    SwipeView* results = scene->getSwipeView();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isSettlement());
    EXPECT_EQ(results->getMedalText()->getString(), "(-900枚)");
    EXPECT_EQ(results->getPrizeCount(), 0);

    // A medal is booked at 20 yen: 40000 - 900 * 20 = 22000.
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), 40000 - 900 * 20);
    EXPECT_EQ(HistoryData::getIns()->getMaxSamai(), 5000);
    // The record takes the lowest point of the visit, -1100, and not its final balance of -900.
    EXPECT_EQ(HistoryData::getIns()->getMinSamai(), -1100);
    EXPECT_EQ(RootData::getIns()->getKeihin(), 0);
    EXPECT_EQ(pd().getSettei(), 0);
    EXPECT_EQ(pd().getTenzyo(), 999);
    EXPECT_EQ(pd().getTotal_Num(), 0);
    EXPECT_EQ(CoinLog::getIns()->getLog(), std::vector<int>{0});

    // All of it is in the files.
    reload();
    // The stores are fetched again through getIns, so the values compared are those read back
    // after the reload.
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
    EXPECT_EQ(CoinLog::getIns()->getLog(), std::vector<int>{0});
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), 40000 - 900 * 20);
    EXPECT_EQ(HistoryData::getIns()->getMinSamai(), -1100);

    // Nothing settles twice.
    scene->EndGame();
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), 40000 - 900 * 20);
}

// The dialog is gone at 0.4 s while the play panel slides away until 0.5 s: its exit button
// must be dead by then, or a second dialog settles again and lifts the counter out of the
// results.
TEST_F(ResultsSceneTest, ThePlayPanelSlidingAwayAfterASettlementOpensNoSecondDialog) {
    fillVisit();
    openVisit(2);
    // Taken before the settlement, so the check at the end can tell one booking from two.
    const int shushi = HistoryData::getIns()->getTotalShushi();
    settleFromTheExitDialog();
    SwipeView* leaving = scene->getSwipeView();
    ASSERT_NE(leaving, nullptr);
    // 0.42 s lies inside the gap between the dialog's end at 0.4 s and the panel's end at 0.5 s.
    // The three assertions below confirm that the gap was hit; if either duration changes, this
    // number has to move too.
    driver->advance(0.42f);
    ASSERT_EQ(alert(), nullptr);
    ASSERT_EQ(scene->getSwipeView(), leaving);
    ASSERT_NE(leaving->getExitButton(), nullptr);
    press(leaving->getExitButton());
    EXPECT_EQ(alert(), nullptr);
    driver->advance(0.15f);
    // Runs only if a second dialog did open. Settling it as well lets the checks below show the
    // damage to the counter and the booking.
    if (AlertDialog* second = alert()) press(second->getButton(AlertExit::kSettle));
    driver->advance(2.0f);

    SwipeView* results = scene->getSwipeView();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isSettlement());
    EXPECT_NEAR(scene->getCounter()->getPositionY(), 220, 1e-3);
    // 1234 is the default balance in VisitFigures, so one booking adds 1234 * 20 = 24680 yen.
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), shushi + 1234 * 20);
}

TEST_F(ResultsSceneTest, TheExitDialogPlaysOneOfThreeVoices) {
    openVisit();
    SwipeView* panel = openPanel();
    clearSounds();
    press(panel->getExitButton());
    // Read before any time passes, so the list holds just what the press itself played.
    const std::vector<std::string> s = sounds();
    ASSERT_EQ(s.size(), 1u);
    // Any of the three voices is accepted; the size check above makes sure that exactly one was
    // played.
    EXPECT_TRUE(s[0] == "CV_MOUICCHAUNO" || s[0] == "CV_OKAERIDESUKA" || s[0] == "CV_DOUSAREMASUKA") << s[0];
    EXPECT_EQ(alert()->getLocalZOrder(), GameScene::kZAlert);
    // Closing it leaves the panel open.
    press(alert()->getButton(AlertExit::kClose));
    driver->advance(0.5f);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_NE(scene->getSwipeView(), nullptr);
    EXPECT_FALSE(scene->getSwipeView()->isClosing());
}

TEST_F(ResultsSceneTest, ABreakGoesToTheTitleAndKeepsTheVisitWithItsStock) {
    fillVisit();
    openVisit(4);
    // fillVisit leaves the stock alone, so it is set here. A value other than zero lets the check
    // after the break tell a kept stock from a cleared one.
    pd().setStock(2);
    const int total = pd().getTotal_Num(), medal = pd().getMedal();
    const std::vector<int> log = CoinLog::getIns()->getLog();
    const int shushi = HistoryData::getIns()->getTotalShushi();

    SwipeView* panel = openPanel();
    press(panel->getExitButton());
    driver->advance(0.3f);
    clearSounds();
    press(alert()->getButton(AlertExit::kBreak));
    // At the moment of the press only the closing sound is heard; the voice follows with the next
    // frame.
    EXPECT_EQ(sounds(), std::vector<std::string>{"SWIPE_CLOSE"});
    EXPECT_TRUE(panel->isClosing());
    driver->step(1.0f / 45);
    EXPECT_TRUE(played("CV_MAASONDENE"));
    driver->advance(2.2f);
    EXPECT_TRUE(atTitle());

    // A settlement would leave the setting at 0, so 4 shows that the visit is still open.
    EXPECT_EQ(pd().getSettei(), 4);
    EXPECT_EQ(pd().getStock(), 2);
    EXPECT_EQ(pd().getTotal_Num(), total);
    EXPECT_EQ(pd().getMedal(), medal);
    EXPECT_EQ(CoinLog::getIns()->getLog(), log);
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), shushi);
}

// A stray Enter must not end the visit: it takes the break, Esc closes the dialog.
TEST_F(ResultsSceneTest, EnterOnTheExitDialogTakesABreakAndEscClosesIt) {
    fillVisit();
    openVisit(4);
    SwipeView* panel = openPanel();
    press(panel->getExitButton());
    driver->advance(0.3f);
    ASSERT_NE(alert(), nullptr);
    // Key down and key up are sent as a pair, so the key is not left held for the second half of
    // the test.
    driver->keyDown(engine::KeyCode::KEY_ESCAPE);
    driver->keyUp(engine::KeyCode::KEY_ESCAPE);
    driver->advance(0.5f);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(pd().getSettei(), 4);

    press(panel->getExitButton());
    driver->advance(0.3f);
    ASSERT_NE(alert(), nullptr);
    driver->keyDown(engine::KeyCode::KEY_ENTER);
    driver->keyUp(engine::KeyCode::KEY_ENTER);
    // Long enough for the dialog to close and the scene to change to the title.
    driver->advance(3.0f);
    EXPECT_TRUE(atTitle());
    // Reaching the title alone would not prove a break; the setting that is still 4 does, because
    // settling clears it.
    EXPECT_EQ(pd().getSettei(), 4);
}

TEST_F(ResultsSceneTest, DecliningTheClosingAlertChangesNothingAndItComesBack) {
    RootData::getIns()->setLeverIte(3);
    // One game below the limit: the first lever pull plays game 10400, and the alert follows.
    fillVisit({.total = 10399});
    openVisit(2);
    holdLever(0.3f);
    ASSERT_NE(alert(), nullptr);
    ASSERT_EQ(pd().getTotal_Num(), 10400);
    // Read after the last game has been played, because that game may itself have changed the
    // balance.
    const int medal = pd().getMedal(), shushi = HistoryData::getIns()->getTotalShushi();
    // The lever is covered while the alert is up.
    holdLever(0.3f);
    EXPECT_EQ(pd().getTotal_Num(), 10400);

    press(alert()->getButton(EndAlert::kDecline));
    driver->advance(0.5f);
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(pd().getSettei(), 2);
    EXPECT_EQ(pd().getMedal(), medal);
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), shushi);
    EXPECT_EQ(scene->getSwipeView(), nullptr);

    clearSounds();
    // The count already stands at 10400, so this pull brings the alert back without adding a game.
    holdLever(0.3f);
    EXPECT_TRUE(played("CV_HEITEN"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(pd().getTotal_Num(), 10400);
}

TEST_F(ResultsSceneTest, SettlingAtClosingOpensTheResultsAtOnce) {
    RootData::getIns()->setLeverIte(3);
    // A balance well above zero, so that this settlement has prizes to pay, unlike the losing
    // visit in the test of the exit dialog.
    fillVisit({.total = 10399, .medal = 2600});
    openVisit(6);
    holdLever(0.3f);
    ASSERT_NE(alert(), nullptr);
    const int prizesBefore = RootData::getIns()->getKeihin();  // missions pay prizes too
    press(alert()->getButton(EndAlert::kSettle));
    // No time passes between the press and this line. From the exit dialog the results take more
    // than 0.6 s, as the play panel has to slide away first.
    SwipeView* results = scene->getSwipeView();
    ASSERT_NE(results, nullptr);
    EXPECT_TRUE(results->isSettlement());
    EXPECT_NE(results->getSeal(), nullptr);
    EXPECT_EQ(results->getPrizeCount(), 5);
    // Measured against the count taken while the alert was up, so only the five prizes of the
    // settlement are in the difference.
    EXPECT_EQ(RootData::getIns()->getKeihin(), prizesBefore + 5);
    EXPECT_EQ(pd().getSettei(), 0);
    EXPECT_EQ(scene->getTab()->getOpacity(), 0);
    driver->step(1.0f / 45);
    EXPECT_TRUE(played("CV_ZKARE"));

    driver->advance(1.0f);
    // The play data is already cleared and its setting is 0, so the seal has to work from what the
    // results panel kept of the visit.
    results->openSeal();  // the settled visit's setting and its closed day
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(61));
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(67));
}

TEST_F(ResultsSceneTest, TheReviewPromptFollowsALongVisitUntilMission97) {
    // The first two cases sit on either side of the limit of 10000 games. The third is long enough
    // but has mission 97 cleared, which silences the prompt.
    const struct {
        int total;
        bool cleared97;
        bool asked;
    } cases[] = {{9999, false, false}, {10000, false, true}, {10400, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        // The cases share one test, so the stores and the collected reviews start afresh each
        // time. Mission 97 has to be set after this reset, or it would be wiped again.
        DataTesting::resetAll(dir_.path());
        reviews.clear();
        if (c.cleared97) MissionData::getIns()->setClearNum(97);
        fillVisit({.total = c.total});
        openVisit();
        // Settles directly, without a dialog, so the times below count from this call.
        scene->EndGame();
        driver->advance(1.2f);
        // Nothing may be asked yet after 1.2 s; the prompt has to arrive within the following 0.2
        // s, in mode 2.
        EXPECT_TRUE(reviews.empty());
        driver->advance(0.2f);
        EXPECT_EQ(reviews, c.asked ? std::vector<int>{2} : std::vector<int>{});
    }
}

TEST_F(ResultsSceneTest, TheSettlementHandleOpensTheLeaveDialogAndItsTitleButtonLeaves) {
    fillVisit();
    openVisit();
    scene->EndGame();
    driver->advance(0.7f);
    SwipeView* results = scene->getSwipeView();
    ASSERT_NE(results, nullptr);
    press(results->getHandleSprite());
    driver->step(0);
    auto* pause = scene->getChildByName<Pause>(GameScene::kNamePause);
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), GameScene::kZPause);

    // Resume, then open it again and leave.
    driver->advance(1.0f);
    press(pause->getResumeButton());
    driver->advance(0.5f);
    EXPECT_EQ(scene->getChildByName(GameScene::kNamePause), nullptr);
    EXPECT_NE(scene->getSwipeView(), nullptr);
    press(results->getHandleSprite());
    driver->advance(1.0f);
    // Looked up again, because the first dialog left the scene on resume and the old pointer must
    // not be used.
    pause = scene->getChildByName<Pause>(GameScene::kNamePause);
    ASSERT_NE(pause, nullptr);
    press(pause->getTitleButton());
    driver->advance(2.2f);
    EXPECT_TRUE(atTitle());
}

TEST_F(ResultsSceneTest, TheConfigButtonOpensTheConfigScreenForTheScene) {
    openVisit();
    SwipeView* panel = openPanel();
    press(panel->getConfigButton());
    auto* config = scene->getChildByName<Config>(GameScene::kNameConfig);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->getLocalZOrder(), GameScene::kZConfig);
    EXPECT_EQ(config->getPosition(), (Vec2{0, 0}));

    driver->advance(1.0f);
    Label* tenzyo = scene->getCounter()->getLabel(Counter::TENZYO);
    // Remembers which way the display stands, so the test holds whether the eye starts on or off:
    // 255 has to become 0, and 0 has to become 255.
    const bool eye = tenzyo->getOpacity() == 255;
    config->pressEye();  // the counter hears of it at once
    EXPECT_EQ(tenzyo->getOpacity(), eye ? 0 : 255);
    Vol::getIns()->setVolSE(3);
    config->pressClose();
    // Reading the stores anew shows that the volume of 3 reached the file and was not just left in
    // memory.
    reload();
    EXPECT_EQ(Vol::getIns()->getVolSE(), 3);  // saved through the scene
}

TEST_F(ResultsSceneTest, PostingWritesTheScreenshotAndPostsTheMessage) {
    std::vector<std::vector<std::string>> launched;
    // Stands in for starting a browser: it keeps the arguments and reports success.
    NativeBridge::setLauncher([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    fillVisit();
    openVisit();
    scene->EndGame();
    driver->advance(1.0f);
    SwipeView* results = scene->getSwipeView();
    ASSERT_NE(results->getTweetButton(), nullptr);
    press(results->getTweetButton());
    // Gives the scene a few frames to take the picture and send the post.
    driver->advance(0.1f);
    EXPECT_EQ(scene->getLastScreenshot(), engine::FileUtils::getInstance()->getWritablePath() + "screenshot.png");
    EXPECT_TRUE(testsupport::fileExists(scene->getLastScreenshot()));
    ASSERT_EQ(launched.size(), 1u);
    // The address to open is the last argument of the command.
    EXPECT_EQ(launched[0].back(), NativeBridge::shareUrl(platform::links::shareMessage(platform::links::kStorePage)));
    EXPECT_NE(platform::links::shareMessage(platform::links::kStorePage).find(platform::links::kStorePage),
              std::string::npos);  // the play screen's post carries the store page
}

}  // namespace

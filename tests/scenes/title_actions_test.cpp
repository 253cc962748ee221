// What the title's buttons open and what the screens they open report back: missions,
// history, prize trade, config, help, review, the links, posting a screenshot, and the
// daily login bonus.
#include <string>
#include <vector>

#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "data/testing/DataTesting.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/widget/MenuItem.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "support/FreshStores.h"
#include "title_fixture.h"
#include "views/ConfigView.h"
#include "views/HelpView.h"
#include "views/HistoryView.h"
#include "views/LoginView.h"
#include "views/MissionPop.h"
#include "views/MissionView.h"
#include "views/ReviewView.h"
#include "views/TradeShop.h"

namespace {

using Strings = std::vector<std::string>;

// Lets the title's buttons be pressed without leaving the program: each request to start a browser
// is recorded instead, and the browserStarts flag decides whether it counts as successful. The
// helpers look for opened screens by type among a node's direct children, which is how the tests
// tell what a press has brought up.
class TitleActionsTest : public titletest::TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        // Before launch: the posting icon is enabled only when a browser can be started.
        NativeBridge::setLauncher([this](const std::vector<std::string>& argv) {
            // Only the address, the last argument, is kept. It is recorded before the result is
            // returned, so a start that fails is listed too.
            opened.push_back(argv.back());
            return browserStarts;
        });
    }
    void TearDown() override {
        NativeBridge::setLauncher({});
        TitleTest::TearDown();
    }

    template <class T>
    static T* childOf(engine::Node* parent) {
        // With several matches the last child wins, and null means there is none. Deeper
        // descendants are not searched.
        T* found = nullptr;
        for (engine::Node* n : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) found = t;
        return found;
    }
    template <class T>
    static std::vector<engine::Node*> screensOf(engine::Node* parent) {
        // Returns plain nodes whatever T is, so that every instance has the same signature and
        // fits the function pointer in the table of cases below.
        std::vector<engine::Node*> v;
        for (engine::Node* n : parent->getChildren())
            if (dynamic_cast<T*>(n)) v.push_back(n);
        return v;
    }
    // Searches the running scene and not the title, so it works on whichever scene is up.
    MissionPop* popup() const { return childOf<MissionPop>(driver->runningScene()); }

    Strings opened;
    bool browserStarts = true;
};

TEST_F(TitleActionsTest, EachButtonOpensItsScreenWithItsSounds) {
    launchToTitle();
    TitleScene* t = title();
    struct Case {
        const char* what;
        engine::Node* button;
        Strings sounds;  // the config screen plays its own opening sound
        int z;
        // Finds the screens of this case's type, so the loop can count them without knowing the
        // type.
        std::vector<engine::Node*> (*screens)(engine::Node*);
    };
    const Case cases[] = {
        {"mission", t->getMissionButton(), {"SE_PAPER_OPEN"}, Mission::kZOnTitle, screensOf<Mission>},
        {"history", t->getHistoryButton(), {"SE_PAPER_OPEN"}, History::kZOnTitle, screensOf<History>},
        {"prize", t->getPrizeButton(), {"SE_BTN_NORMAL_002", "CV_TIK_PLAY"}, TitleScene::kZTradeShop,
         screensOf<TradeShop>},
        {"config", t->getDockItem(TitleScene::kDockConfig), {"SE_BTN_NORMAL_POP"}, TitleScene::kZConfig,
         screensOf<Config>},
        {"help", t->getDockItem(TitleScene::kDockHelp), {"SE_BTN_NORMAL_001", "CV_HELP"}, TitleScene::kZHelp,
         screensOf<Help>},
        {"review", t->getDockItem(TitleScene::kDockReview), {"SE_BTN_NORMAL_001", "CV_THANK"}, GameApp::kZReview,
         screensOf<Review>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearSounds();
        press(c.button);
        // The whole list is compared, so an extra sound or a changed order fails as well.
        EXPECT_EQ(sounds(), c.sounds);
        ASSERT_EQ(c.screens(t).size(), 1u);
        engine::Node* screen = c.screens(t).front();
        EXPECT_EQ(screen->getLocalZOrder(), c.z);
        EXPECT_EQ(screen->getPosition(), (engine::Vec2{0, 0}));
        // It covers the title: pressing there again reaches the screen, not the button.
        driver->advance(1.5f);
        clearSounds();
        press(c.button);
        const Strings again = sounds();
        // The covering screen may answer the press with a sound of its own. What must not come
        // back is the button's own sequence.
        EXPECT_TRUE(again.empty() || again != c.sounds) << again.front();
        EXPECT_EQ(c.screens(t).size(), 1u);
        // Taken away directly, without its closing animation, so that the next button is uncovered
        // for the next case.
        screen->removeFromParent();
        driver->step(0);
    }
    // None of these six buttons may start a browser or replace the title scene.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(title(), t);
}

TEST_F(TitleActionsTest, ConfigOpensWithItsPanelAtFullSizeAndOnlyOnce) {
    launchToTitle();
    TitleScene* t = title();
    // Called twice with no frame between, which a press could not do once the first screen covers
    // the button.
    t->showConfigView();
    t->showConfigView();
    EXPECT_EQ(screensOf<Config>(t).size(), 1u);
    EXPECT_FLOAT_EQ(childOf<Config>(t)->getPanel()->getScale(), 1.0f);
    t->showHelp();
    t->showHelp();
    EXPECT_EQ(screensOf<Help>(t).size(), 1u);
}

TEST_F(TitleActionsTest, TheReviewPromptAsksInMode0OnceMission96IsAchieved) {
    launchToTitle();
    TitleScene* t = title();
    // The order matters: the mission is cleared on the second pass and stays cleared, so the case
    // without it has to come first.
    for (bool achieved : {false, true}) {
        SCOPED_TRACE(achieved);
        if (achieved) MissionData::getIns()->setClearNum(96);
        press(t->getDockItem(TitleScene::kDockReview));
        Review* review = childOf<Review>(t);
        ASSERT_NE(review, nullptr);
        EXPECT_EQ(review->getMode(), achieved ? 0 : 1);
        review->removeFromParent();
        driver->step(0);
    }
}

TEST_F(TitleActionsTest, TheEndOfALongDayAsksInMode2OverThePlayScreenWithItsVoice) {
    launchToTitle();
    title()->startGame();
    // The small margin takes the clock past the change to the play screen.
    driver->advance(TitleScene::kToGame + 0.1f);
    ASSERT_NE(game(), nullptr);
    clearSounds();
    app->showReview(2);
    EXPECT_EQ(sounds(), Strings{"CV_REVIEW"});
    // Looked up under the play scene, which shows that the prompt goes to the screen that is
    // running and not to the title.
    Review* review = childOf<Review>(game());
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->getMode(), 2);
    EXPECT_EQ(review->getLocalZOrder(), GameApp::kZReview);
}

TEST_F(TitleActionsTest, SiteAndDeveloperPageOpenInTheBrowser) {
    launchToTitle();
    TitleScene* t = title();
    clearSounds();
    press(t->getDockItem(TitleScene::kDockSite));
    press(t->getDockItem(TitleScene::kDockApps));
    // Both the addresses and their order have to match the two presses.
    EXPECT_EQ(opened, (Strings{platform::links::kSite, platform::links::kDeveloperPage}));
    EXPECT_EQ(sounds(), (Strings{"SE_BTN_NORMAL_001", "SE_BTN_NORMAL_001"}));
}

TEST_F(TitleActionsTest, PostingSavesTheScreenThenPostsTheMessageAndAchievesMission98) {
    launchToTitle();
    TitleScene* t = title();
    ASSERT_TRUE(t->getDockItem(TitleScene::kDockTwitter)->isEnabled());
    const std::string shot = engine::FileUtils::getInstance()->getWritablePath() + TitleScene::kScreenshot;

    clearSounds();
    press(t->getDockItem(TitleScene::kDockTwitter));
    EXPECT_EQ(sounds(), Strings{"SE_BTN_NORMAL_001"});
    // Two more presses before the picture is taken make no second post.
    t->Social();
    // With the press above this makes three requests before a frame has run, and they may lead to
    // one post only.
    t->Social();
    driver->step(0);
    driver->step(0);
    EXPECT_TRUE(testsupport::fileExists(shot));
    EXPECT_EQ(opened, Strings{NativeBridge::shareUrl(platform::links::shareMessage())});
    EXPECT_EQ(platform::links::shareMessage(),
              std::string("沖スロ好きに大好評！\nスロアプリ 「PALMORA」\nDL→") + platform::links::kShareLink +
                  "\n\n#スロアプリ #沖スロ");
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(98));
    // The popup for the mission is looked for after one more frame.
    driver->step(0);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getNum(), 98);

    // Once the picture is taken the next press posts again.
    t->Social();
    driver->step(0);
    // One post from the three requests above and one from this call make two.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TitleActionsTest, APostThatDidNotGoOutAchievesNothing) {
    // The launcher stays installed and only reports failure. The address is therefore still
    // recorded once, but mission 98 must stay open.
    browserStarts = false;
    launchToTitle();
    title()->Social();
    driver->step(0);
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(98));
}

// The share of cleared missions is read once per opening of the mission screen.
class MissionLeverTest : public TitleActionsTest, public ::testing::WithParamInterface<int> {};

// Clears missions 1 to n, opens the screen once and compares the levers with the share at that
// moment. With 99 cleared, opening achieves mission 100 as well, yet kind 5 stays locked because
// the share was read before that.
TEST_P(MissionLeverTest, OpeningTheMissionScreenUnlocksLeversByTheClearedShare) {
    const int cleared = GetParam();
    for (int n = 1; n <= cleared; ++n) MissionData::getIns()->setClearNum(n);
    launchToTitle();
    press(title()->getMissionButton());
    const auto levels = RootData::getIns()->getLeverLevels();
    EXPECT_EQ(levels[2], cleared >= 55 ? 1 : 0);  // kind 3
    EXPECT_EQ(levels[3], cleared >= 77 ? 1 : 0);  // kind 4
    EXPECT_EQ(levels[4], cleared >= 100 ? 1 : 0);  // kind 5
    EXPECT_EQ(MissionData::getIns()->isMissonNum(100), cleared >= 99);
    EXPECT_NE(childOf<Mission>(title()), nullptr);
}

// 54 and 55 lie on either side of the first limit, 99 and 100 on either side of the last; 77 is
// the exact limit for kind 4.
INSTANTIATE_TEST_SUITE_P(Shares, MissionLeverTest, ::testing::Values(54, 55, 77, 99, 100));

TEST_F(TitleActionsTest, ThePrizeTradeClosedShowsTheCurrentPrizePoints) {
    RootData::getIns()->setKeihin(12);
    launchToTitle();
    TitleScene* t = title();
    EXPECT_EQ(t->getStarLabel()->getString(), "12");
    press(t->getPrizeButton());
    TradeShop* shop = childOf<TradeShop>(t);
    ASSERT_NE(shop, nullptr);
    driver->advance(2.0f);
    // Changed while the shop is open, so the label can show 345 only if closing reads the points
    // again.
    RootData::getIns()->setKeihin(345);
    clearSounds();
    press(shop->getCloseButton());
    EXPECT_EQ(sounds(), (Strings{"CV_TIK_REP", "SE_BTN_NORMAL_POP_CLOSE"}));
    // Checked right after the press: the label must not wait for the shop to finish closing.
    EXPECT_EQ(t->getStarLabel()->getString(), "345");
    driver->advance(1.5f);
    EXPECT_EQ(childOf<TradeShop>(t), nullptr);
    // The prize button works again.
    press(t->getPrizeButton());
    EXPECT_NE(childOf<TradeShop>(t), nullptr);
}

TEST_F(TitleActionsTest, ClosingTheConfigScreenSavesTheSoundSettings) {
    // Set before launch so that the screen opens on 5; one press on minus makes it 4.
    Vol::getIns()->setVolSE(5);
    launchToTitle();
    press(title()->getDockItem(TitleScene::kDockConfig));
    Config* config = childOf<Config>(title());
    ASSERT_NE(config, nullptr);
    driver->advance(1.0f);
    press(config->getVolumeButton(Config::kSeMinus));
    press(config->getCloseButton());
    driver->advance(1.0f);
    EXPECT_EQ(childOf<Config>(title()), nullptr);
    // Drops the stores held in memory, so the 4 below has to come from the saved file.
    DataTesting::dropInstances();
    EXPECT_EQ(Vol::getIns()->getVolSE(), 4);
}

TEST_F(TitleActionsTest, TheFirstTitleOfTheDayGrantsTheLoginBonusAndItsCloseRunsTheLoginMissions) {
    // Both values have to be in place before launch, because the title grants the bonus as it
    // opens. The two earlier days become three, the number that mission 11 asks for.
    loginDue = true;
    HistoryData::getIns()->setAllLoginDays(2);
    launchToTitle();
    TitleScene* t = title();
    LoginView* login = childOf<LoginView>(t);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->getLocalZOrder(), LoginView::kZOnTitle);
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 500);
    EXPECT_EQ(HistoryData::getIns()->getAllLoginDays(), 3);

    // Nothing of the title is pressed through it.
    driver->advance(2.5f);
    clearSounds();
    // The press lands where the start button is, but the login view lies over it, so no selection
    // may open.
    press(t->getStartButton());
    EXPECT_EQ(t->getSelectionView(), nullptr);

    press(login->getCloseButton());
    driver->advance(0.4f);
    EXPECT_EQ(childOf<LoginView>(t), nullptr);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(11));  // three login days
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->getNum(), 11);

    // The next title the same day shows no bonus.
    engine::Director::getInstance()->replaceScene(TitleScene::createScene());
    // The replacement takes effect with this frame.
    driver->step(0);
    ASSERT_NE(title(), nullptr);
    // The new title was created while the old one was still running, so a different address proves
    // that the scene was really replaced.
    EXPECT_NE(title(), t);
    EXPECT_EQ(childOf<LoginView>(title()), nullptr);
    // Still 500, so the bonus was not granted a second time.
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 500);
}

}  // namespace

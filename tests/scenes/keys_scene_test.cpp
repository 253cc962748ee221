// What the keys and a game controller's buttons do on the title and the play screen: Space
// (A) is the lever only while the lever is on top, Enter starts from the title and opens
// the exit dialog from the results panel, and the review prompt's Enter never leaves the
// game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/RootData.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Scene.h"
#include "platform/NativeBridge.h"
#include "results_fixture.h"
#include "title_fixture.h"
#include "views/LoginView.h"
#include "views/PauseView.h"
#include "views/ReviewView.h"

using namespace engine;

namespace {

class PlayKeysTest : public resultstest::ResultsTest {
protected:
    void SetUp() override {
        ResultsTest::SetUp();
        NativeBridge::setLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        NativeBridge::setLauncher({});
        ResultsTest::TearDown();
    }
    void tapKey(KeyCode k, float held = 0.1f) {
        driver->keyDown(k);
        driver->advance(held);
        driver->keyUp(k);
        driver->advance(0.1f);
    }
    std::vector<std::vector<std::string>> launched;
};

TEST_F(PlayKeysTest, SpaceAndAAreTheLeverOnlyWhileTheLeverIsOnTop) {
    RootData::getIns()->setLeverIte(9);  // games run while the lever is held
    fillVisit();
    openVisit();
    // On the bare machine both pull the lever.
    for (KeyCode k : {KeyCode::KEY_SPACE, KeyCode::KEY_PAD_A}) {
        SCOPED_TRACE(static_cast<int>(k));
        const int before = pd().getTotal_Num();
        tapKey(k, 0.2f);
        EXPECT_GT(pd().getTotal_Num(), before);
    }

    // Under the play panel: no game.
    openPanel();
    const int before = pd().getTotal_Num();
    tapKey(KeyCode::KEY_SPACE, 0.2f);
    EXPECT_EQ(pd().getTotal_Num(), before);

    // On the settlement page the posting button lies where the lever is: Space posts
    // nothing, and A presses the page's focused button (the handle: the leave dialog).
    scene->getSwipeView()->removeFromParent();
    scene->EndGame();
    driver->advance(1.0f);
    ASSERT_NE(scene->getSwipeView(), nullptr);
    ASSERT_NE(scene->getSwipeView()->getTweetButton(), nullptr);
    tapKey(KeyCode::KEY_SPACE);
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(scene->getLastScreenshot().empty());
    EXPECT_EQ(scene->getChildByName(GameScene::kNamePause), nullptr);
    tapKey(KeyCode::KEY_PAD_A);
    EXPECT_TRUE(launched.empty());
    EXPECT_NE(scene->getChildByName(GameScene::kNamePause), nullptr);
}

TEST_F(PlayKeysTest, EnterOnThePlayPanelOpensTheExitDialogAndTheArrowsReachSettle) {
    fillVisit();
    openVisit(4);
    openPanel();
    tapKey(KeyCode::KEY_ENTER);
    driver->advance(0.3f);
    ASSERT_NE(alert(), nullptr);

    // The focus starts on the dialog's break; two steps left is settle.
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    EXPECT_EQ(d->getKeyFocus().current(), alert()->getButton(AlertExit::kBreak));
    tapKey(KeyCode::KEY_LEFT_ARROW);
    tapKey(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(d->getKeyFocus().current(), alert()->getButton(AlertExit::kSettle));
    tapKey(KeyCode::KEY_ENTER);
    driver->advance(1.0f);
    ASSERT_NE(scene->getSwipeView(), nullptr);
    EXPECT_TRUE(scene->getSwipeView()->isSettlement());
    EXPECT_EQ(pd().getSettei(), 0);
}

class TitleKeysTest : public titletest::TitleTest {
protected:
    void tapKey(KeyCode k) {
        driver->keyDown(k);
        driver->step(1.0f / 45);
        driver->keyUp(k);
        driver->advance(0.5f);
    }
    template <class T>
    T* childOf(Node* parent) const {
        for (Node* n : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
};

TEST_F(TitleKeysTest, EnterOnTheTitlePressesStartAfterTheLoginBonusIsClosed) {
    loginDue = true;
    launchToTitle();
    driver->advance(2.5f);
    ASSERT_NE(childOf<LoginView>(title()), nullptr);
    tapKey(KeyCode::KEY_ENTER);  // the login bonus's close, not START beneath it
    driver->advance(1.0f);
    EXPECT_EQ(childOf<LoginView>(title()), nullptr);
    EXPECT_EQ(title()->getSelectionView(), nullptr);

    tapKey(KeyCode::KEY_ENTER);
    EXPECT_NE(title()->getSelectionView(), nullptr);
}

TEST_F(TitleKeysTest, EnterOnTheReviewPromptDeclinesAndOpensNothing) {
    std::vector<std::vector<std::string>> launched;
    NativeBridge::setLauncher([&launched](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    launchToTitle();
    app->showReview(2);  // as after a long day's settlement
    driver->advance(1.0f);
    Review* r = childOf<Review>(title());
    ASSERT_NE(r, nullptr);
    tapKey(KeyCode::KEY_ENTER);
    // The prompt may already have slid away and gone by now.
    Review* after = childOf<Review>(title());
    EXPECT_TRUE(after == nullptr || after->isClosing());
    EXPECT_TRUE(launched.empty());
    EXPECT_FALSE(RootData::getIns()->getNoSaveHeitenReview());
    NativeBridge::setLauncher({});
}

}  // namespace

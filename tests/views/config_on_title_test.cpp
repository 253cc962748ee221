// The three overlays over the real title screen, added the way the title and the
// application add them: nothing of the title is pressed through them, the title still
// draws its sheets after they have gone, and the saved settings survive a restart.
#include <gtest/gtest.h>

#include "data/HistoryData.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "data/testing/DataTesting.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "scenes/title_fixture.h"
#include "views/ConfigView.h"
#include "views/HelpView.h"
#include "views/ReviewView.h"

using engine::Vec2;

namespace {

using testsupport::inTree;

struct SavingOwner : ConfigDelegate {
    void saveConfig() override { Vol::getIns()->Save(); }
};

class OverlaysOnTitleTest : public titletest::TitleTest {
protected:
    void SetUp() override {
        TitleTest::SetUp();
        NativeBridge::setLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        NativeBridge::setVibrateHandler([](int) {});
        // Today's login bonus already taken: no announcement over the title.
        HistoryData::getIns()->saveLoginDay();
    }
    void TearDown() override {
        NativeBridge::setLauncher({});
        NativeBridge::setVibrateHandler({});
        TitleTest::TearDown();
    }
    std::vector<std::string> opened;
};

TEST_F(OverlaysOnTitleTest, ConfigOverTheTitleSavesThroughItsOwner) {
    launchToTitle();
    TitleScene* t = title();
    SavingOwner owner;
    auto c = Config::create(&owner);
    c->setPosition(0, 0);
    c->getPanel()->setScale(1);
    Config* config = t->addChild(std::move(c), 1000);
    driver->advance(1.0f);

    clearSounds();
    press(config->getVolumeButton(Config::kSeMinus));
    press(config->getViveToggle());
    press(config->getSpeedButton(0));
    // The title's start button, clear of the panel's controls, does not react under the dim.
    press(t->getStartButton());
    EXPECT_EQ(sounds(), (std::vector<std::string>{"SE_BTN_NORMAL_001", "SE_BTN_NORMAL_001", "SE_BTN_NORMAL_001"}));
    press(config->getCloseButton());
    driver->advance(1.0f);
    EXPECT_FALSE(inTree(driver->runningScene(), config));
    EXPECT_EQ(t->getSelectionView(), nullptr);
    RootData::getIns()->Save();

    // Still drawing: the title's frames survive the panel emptying the texture cache.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findFrame("Title_Image_Chara.png"), nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findFrame("Config_Base.png"), nullptr);

    DataTesting::dropInstances();
    EXPECT_EQ(Vol::getIns()->getVolSE(), 4);
    EXPECT_FALSE(Vol::getIns()->getVolVive());
    EXPECT_EQ(RootData::getIns()->getLeverIte(), 0);
}

TEST_F(OverlaysOnTitleTest, HelpAndReviewOverTheTitle) {
    launchToTitle();
    TitleScene* t = title();
    Help* help = t->addChild(Help::create(), 4096);
    driver->advance(0.5f);
    press(t->getDockItem(TitleScene::kDockConfig));  // lands on the manual: a tap closes it
    EXPECT_TRUE(help->isClosing());
    driver->advance(0.5f);

    auto r = Review::create();
    r->setPosition(0, 0);
    r->setMode(1);
    Review* review = mainLayer()->addChild(std::move(r), 2147483647);
    driver->advance(0.6f);
    clearSounds();
    press(t->getDockItem(TitleScene::kDockSite));
    EXPECT_TRUE(sounds().empty());
    press(review->getReviewButton());
    EXPECT_TRUE(RootData::getIns()->getNoSaveReview());
    EXPECT_EQ(opened, std::vector<std::string>{platform::links::kStorePage});
    driver->advance(0.5f);
    EXPECT_FALSE(inTree(driver->runningScene(), review));
}

}  // namespace

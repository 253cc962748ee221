// The title screen, its start button and the start of a new or resumed visit.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Transition.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "machine/BonusTable.h"
#include "machine/MachineData.h"
#include "platform/NativeBridge.h"
#include "title_fixture.h"

using engine::Vec2;
using titletest::TitleTest;

namespace {

// A null node, a node that is no sprite and a frame name the cache does not know give false, so a
// misspelt or unloaded frame fails the expectation instead of passing unnoticed.
bool showsFrame(const engine::Node* n, const std::string& name) {
    auto* s = dynamic_cast<const engine::Sprite*>(n);
    if (!s) return false;
    auto want = engine::SpriteFrameCache::getInstance()->findFrame(name);
    return want && s->isFrameDisplayed(want);
}

// The role list is built for a setting when it holds that setting's share of bells.
int bells() {
    const auto& list = machine::MachineData::getIns()->list();
    return static_cast<int>(std::count(list.begin(), list.end(), machine::Role::Bell));
}

}  // namespace

TEST_F(TitleTest, TheTitleHasItsBackgroundLogoCharacterButtonsDockAndPrizeCount) {
    // The prize count is stored before the launch so that the title is built with it; the star
    // label must show it as "42" below.
    RootData::getIns()->setKeihin(42);
    launchToTitle();
    TitleScene* t = title();
    const float w = 768, h = 1024;

    auto* bg = driver->find<engine::Sprite>("TITLE_BG");
    ASSERT_NE(bg, nullptr);
    // The opacity is read after two seconds, when the background must have settled at 153, which
    // is 0.6 of 255.
    driver->advance(2.0f);
    EXPECT_NEAR(bg->getOpacity(), 153, 1);

    int clouds = 0;
    // The clouds share one name, so the children are walked instead of using find(). The checks in
    // the loop say nothing when no child matches, which is why the count is compared afterwards.
    for (engine::Node* n : t->getChildren()) {
        if (n->getName() != "TITLE_CLOUD") continue;
        ++clouds;
        auto* c = static_cast<engine::Sprite*>(n);
        EXPECT_EQ(c->getBlendFunc(), (engine::BlendFunc{engine::BlendFactor::ONE_MINUS_DST_COLOR, engine::BlendFactor::ONE}));
        EXPECT_EQ(c->getOpacity(), 250);
        EXPECT_EQ(c->getAnchorPoint(), (Vec2{0.5f, 0}));
        EXPECT_EQ(c->getNumberOfRunningActions(), 1u);
    }
    EXPECT_EQ(clouds, 2);

    struct Piece {
        const char* name;
        Vec2 at;
        int z;
    };
    // On the 768 x 1024 screen these come to (424, 512), (384, 563.2) and (384, 324). The label's
    // order of 9 puts it above the character and below the logo.
    const Piece pieces[] = {
        {"TITLE_CHARA", {w / 2 + 40, h / 2}, 8},
        {"TITLE_LOGO", {w / 2, 0.55f * h}, 10},
        {TitleScene::kStarLabel, {w / 2, h / 2 - 188}, 9},
    };
    for (const Piece& p : pieces) {
        engine::Node* n = driver->find(p.name);
        ASSERT_NE(n, nullptr) << p.name;
        EXPECT_NEAR(n->getPosition().x, p.at.x, 0.01) << p.name;
        EXPECT_NEAR(n->getPosition().y, p.at.y, 0.01) << p.name;
        EXPECT_EQ(n->getLocalZOrder(), p.z) << p.name;
    }
    EXPECT_FLOAT_EQ(driver->find("TITLE_LOGO")->getScale(), 0.5f);

    engine::Label* star = t->getStarLabel();
    EXPECT_EQ(star->getString(), "42");
    EXPECT_EQ(star->getFontFile(), "Virgo-Regular.ttf");
    EXPECT_EQ(star->getFontSize(), 48);
    EXPECT_FLOAT_EQ(star->getScale(), 0.5f);
    EXPECT_EQ(star->getOpacity(), 204);

    // Main menu: start, mission, history, prize.
    engine::Menu* menu = t->getMainMenu();
    EXPECT_EQ(menu->getLocalZOrder(), 11);
    // The entries follow the order of the menu's children, as they are compared index by index.
    // The positions come to (384, 432.1), (240, 307.2), (528, 307.2) and (384, 362); the zero
    // merely fills Piece's third field and is not compared.
    const Piece buttons[] = {
        {"Title_Btn_Start.png", {w / 2, 0.422f * h}, 0},
        {"Title_Btn_Btm_01.png", {w / 2 - 144, 0.3f * h}, 0},
        {"Title_Btn_Btm_03.png", {w / 2 + 144, 0.3f * h}, 0},
        {"Keihin.png", {w / 2, h / 2 - 150}, 0},
    };
    auto items = menu->getChildren();
    // This has to stop the test on a mismatch, because the loop and the scale check after it index
    // four items.
    ASSERT_EQ(items.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        auto* item = static_cast<engine::MenuItemSprite*>(items[i]);
        EXPECT_TRUE(showsFrame(item->getNormalImage(), buttons[i].name)) << buttons[i].name;
        EXPECT_NEAR(item->getPosition().x, buttons[i].at.x, 0.01) << buttons[i].name;
        EXPECT_NEAR(item->getPosition().y, buttons[i].at.y, 0.01) << buttons[i].name;
    }
    EXPECT_FLOAT_EQ(items[3]->getScale(), 0.56f);

    // Dock: a 532 x 72 bar whose bottom is 140 above the screen's, six icons at y 36.
    engine::Node* bar = driver->find("TITLE_DOCK");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getLocalZOrder(), 11);
    EXPECT_EQ(bar->getBoundingBox().size, (engine::Size{532, 72}));
    // A width of 532 centred on 384 spans x 118 to 650, and a height of 72 from 140 ends at y 212.
    EXPECT_NEAR(bar->getBoundingBox().getMidX(), w / 2, 0.01);
    EXPECT_NEAR(bar->getBoundingBox().getMinY(), 140, 0.01);
    for (int i = 0; i < 6; ++i) {
        engine::MenuItemSprite* icon = t->getDockItem(static_cast<TitleScene::DockItem>(i));
        EXPECT_TRUE(showsFrame(icon->getNormalImage(), TitleScene::kDockIcons[i])) << i;
        // Icon positions are in the bar's own coordinates, so y 36 is the middle of its 72 height.
        EXPECT_EQ(icon->getPosition(), (Vec2{TitleScene::kDockX[i], 36})) << i;
        EXPECT_FLOAT_EQ(icon->getScale(), i == TitleScene::kDockHelp ? 0.5f : 1.0f) << i;
    }
}

TEST_F(TitleTest, ThePostingIconIsDisabledWithoutThePostingApp) {
    const char* path = std::getenv("PATH");
    // The value is copied into a string because setenv() may invalidate the pointer getenv()
    // returned.
    const std::string saved = path ? path : "";
    const bool custom = NativeBridge::hasCustomLauncher();
    // With no launcher set and PATH naming an empty directory, no posting program can be found
    // while the title is built.
    NativeBridge::setLauncher({});
    testsupport::TempDir empty;
    setenv("PATH", empty.path().c_str(), 1);
    launchToTitle();
    // PATH is put back before the checks, so these look at the state the icons were given during
    // the launch.
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(title()->getDockItem(TitleScene::kDockTwitter)->isEnabled());
    EXPECT_TRUE(title()->getDockItem(TitleScene::kDockReview)->isEnabled());
    if (custom) NativeBridge::setLauncher([](const std::vector<std::string>&) { return true; });
}

TEST_F(TitleTest, StartOpensTheSelectionConfiguredFromTheStores) {
    RootData::getIns()->setCanBasicMode(true);
    RootData::getIns()->setModeAry({true, false, true, false, false, true});
    launchToTitle();
    // Sounds from the launch are dropped, so the exact comparison below sees just the one from the
    // press.
    clearSounds();
    press(title()->getStartButton());
    EXPECT_EQ(sounds(), std::vector<std::string>({"SE_BTN_NORMAL_002"}));
    BasicModeView* v = title()->getSelectionView();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getParent(), title());
    EXPECT_EQ(v->getLocalZOrder(), TitleScene::kZSelection);
    // Fresh stores hold no open visit, so the panel must not be marked as a continuation; choosing
    // is allowed because of setCanBasicMode(true), and together these leave no lock.
    EXPECT_FALSE(v->getisContinue());
    EXPECT_TRUE(v->getcanSelects());
    EXPECT_EQ(v->getModeAry(), (BasicModeView::ModeAry{true, false, true, false, false, true}));
    EXPECT_EQ(v->getLock(), nullptr);

    // While it is open the title's buttons take nothing.
    driver->advance(1.0f);
    clearSounds();
    press(title()->getStartButton());
    EXPECT_TRUE(sounds().empty());
}

TEST_F(TitleTest, StartingANewVisitDrawsTheSettingAndOpensItThenCrossFadesToPlay) {
    // With just index 3 on, the draw has one possible result, setting 4, whatever the random
    // source gives.
    RootData::getIns()->setModeAry({false, false, false, true, false, false});
    HistoryData::getIns()->setAllKadou(6);
    launchToTitle();

    // Calling startGame() directly skips the panel, so the effect on the stores can be checked
    // before a frame runs: the day count goes from 6 to 7 and the ceiling is the one for mode 1.
    title()->startGame();
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 4);
    EXPECT_EQ(HistoryData::getIns()->getAllKadou(), 7);
    EXPECT_EQ(PlayingData::getIns()->getMode(), 1);
    EXPECT_EQ(PlayingData::getIns()->getTenzyo(), machine::BonusTable::ceilingFor(1));
    EXPECT_EQ(bells(), machine::MachineData::entryCount(4, machine::Role::Bell));

    // The new scene is taken up in the next frame; a step of zero seconds does that without moving
    // the transition forward.
    driver->step(0);
    ASSERT_TRUE(inTransition());
    EXPECT_NE(dynamic_cast<engine::TransitionCrossFade*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_FLOAT_EQ(static_cast<engine::TransitionScene*>(engine::Director::getInstance()->getRunningScene())->getDuration(),
                    TitleScene::kToGame);
    // The extra 0.05 seconds carries the run past the end of the transition, after which the old
    // scene can be released and its sheets dropped.
    driver->advance(TitleScene::kToGame + 0.05f);
    EXPECT_FALSE(inTransition());
    ASSERT_NE(game(), nullptr);
    // The title went with its sheets; the common sheet stays for the play screen.
    auto* frames = engine::SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("01_Title.plist"));
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("00_Common_Dock.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("00_Common.plist"));
}

TEST_F(TitleTest, StartingAResumedVisitKeepsItsFiguresAndCountsNoNewDay) {
    PlayingData* pd = PlayingData::getIns();
    // A stored setting other than 0 marks a visit as open. The other figures are unlike those of a
    // new visit, which starts in mode 1, so a reset would show.
    pd->setSettei(3);
    pd->setMode(5);
    pd->setTenzyo(32);
    pd->setTotal_Num(2500);
    pd->setMedal(-120);
    // The figures are written out before reload(), since they have to come back from the files and
    // not from memory.
    pd->Save();
    HistoryData::getIns()->setAllKadou(9);
    HistoryData::getIns()->Save();
    RootData::getIns()->setModeAry({false, false, false, false, false, true});
    reload();
    launchToTitle();

    title()->startGame();
    // The store is fetched again after reload() instead of trusting the earlier pointer.
    pd = PlayingData::getIns();
    EXPECT_EQ(pd->getSettei(), 3);
    EXPECT_EQ(pd->getMode(), 5);
    EXPECT_EQ(pd->getTenzyo(), 32);
    EXPECT_EQ(pd->getTotal_Num(), 2500);
    EXPECT_EQ(pd->getMedal(), -120);
    EXPECT_EQ(HistoryData::getIns()->getAllKadou(), 9);
    // Resuming must build the role list as well, and for the stored setting 3, not for a newly
    // drawn one.
    EXPECT_EQ(bells(), machine::MachineData::entryCount(3, machine::Role::Bell));
    driver->advance(TitleScene::kToGame + 0.05f);
    EXPECT_NE(game(), nullptr);
}

// Start, start again in the panel, and the play scene, as a player does it; the toggles
// are stored on the way.
TEST_F(TitleTest, FromTheStartButtonThroughTheSelectionToPlay) {
    RootData::getIns()->setCanBasicMode(true);
    launchToTitle();
    press(title()->getStartButton());
    BasicModeView* v = title()->getSelectionView();
    ASSERT_NE(v, nullptr);
    // The panel needs a little over 0.6 seconds to rise; pressing earlier would aim at buttons
    // still on the move.
    driver->advance(0.7f);
    for (int k = 0; k < 5; ++k) press(v->getToggle(k));  // only setting 6 stays on
    clearSounds();
    press(v->getStartButton());
    // The press stores the toggles at once, but the setting stays 0 until the panel has slid out.
    // The draw happens after that, and with only index 5 on it must give 6.
    EXPECT_EQ(RootData::getIns()->getModeAry(), (RootData::ModeAry{false, false, false, false, false, true}));
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
    driver->advance(BasicModeView::kCloseTime + 0.05f);
    EXPECT_EQ(sounds(), std::vector<std::string>({"SE_BTN_NORMAL_POP_CLOSE"}));
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 6);
    driver->advance(TitleScene::kToGame + 0.05f);
    EXPECT_NE(game(), nullptr);
}

TEST_F(TitleTest, ClosingTheSelectionStoresTheTogglesAndStaysOnTheTitle) {
    RootData::getIns()->setCanBasicMode(true);
    launchToTitle();
    press(title()->getStartButton());
    BasicModeView* v = title()->getSelectionView();
    driver->advance(0.7f);
    press(v->getToggle(0));
    press(v->getCloseButton());
    driver->advance(BasicModeView::kCloseTime + 0.05f);
    // Fresh stores start with six settings on, so one press on index 0 leaves the other five.
    // Closing stores that choice just as starting does.
    EXPECT_EQ(RootData::getIns()->getModeAry(), (RootData::ModeAry{false, true, true, true, true, true}));
    // The closed panel has removed itself, so v is not used from here on.
    EXPECT_EQ(title()->getSelectionView(), nullptr);
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
    // A further second would reveal a scene change that was merely delayed.
    driver->advance(1.0f);
    EXPECT_NE(title(), nullptr);
    EXPECT_FALSE(inTransition());
}

TEST_F(TitleTest, ABreakFromPlayComesBackToTheTitleThroughAFadeViaWhite) {
    launchToTitle();
    title()->startGame();
    driver->advance(TitleScene::kToGame + 0.05f);
    ASSERT_NE(game(), nullptr);
    game()->goTitle();
    driver->step(0);
    auto* fade = dynamic_cast<engine::TransitionFade*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 2.0f);
    EXPECT_EQ(fade->getColor(), engine::Color3B::WHITE);
    driver->advance(2.05f);
    ASSERT_NE(title(), nullptr);
    // The same visit goes on from the new title.
    const int setting = PlayingData::getIns()->getSettei();
    const int kadou = HistoryData::getIns()->getAllKadou();
    title()->startGame();
    EXPECT_EQ(PlayingData::getIns()->getSettei(), setting);
    EXPECT_EQ(HistoryData::getIns()->getAllKadou(), kadou);
}

TEST_F(TitleTest, TheTitleGoingAwayClearsThePopupFlagAndItsSheets) {
    launchToTitle();
    // The flag is raised by hand so that its being false later proves that the title's departure
    // cleared it.
    app->setActiveMission(true);
    // The replacement scene holds no title layer, so title() gives null once it is shown, and
    // nothing there asks for the title's sheets.
    driver->runWithScene(engine::Scene::create());
    driver->step(0);
    driver->step(0);
    EXPECT_EQ(title(), nullptr);
    EXPECT_FALSE(app->getActiveMission());
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("01_Title.plist"));
}

// A progression file with all six settings off (hand-edited or damaged) must not lock the
// selection: it opens with all six on and START leads to play.
TEST_F(TitleTest, ASaveWithEverySettingOffStillStartsAVisit) {
    const std::string path = RootData::getIns()->getFilePath();
    // The prize count is a witness: it must still be 33 at the end, which shows that bad toggles
    // do not cost the player the rest of the file.
    RootData::getIns()->setKeihin(33);
    // Saving first gives a complete file to edit; just the toggle values under "data_2" are then
    // turned off and their keys stay.
    RootData::getIns()->Save();
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(path);
    for (auto& [key, on] : m["data_2"].asValueMap()) on = engine::Value(false);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, path));
    reload();

    launchToTitle();
    // Exactly one log line may name the file, so the damage is reported, and not repeated on the
    // way to the title.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("File_Root_Data.plist") != std::string::npos; }),
              1);
    press(title()->getStartButton());
    BasicModeView* v = title()->getSelectionView();
    ASSERT_NE(v, nullptr);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(v->getToggle(k)->getSelectedIndex(), 1u) << k;
    driver->advance(0.7f);
    press(v->getStartButton());
    driver->advance(BasicModeView::kCloseTime + 0.05f);
    // With six settings on the draw may give any of them, so the check is merely that a visit was
    // opened.
    EXPECT_NE(PlayingData::getIns()->getSettei(), 0);
    driver->advance(TitleScene::kToGame + 0.05f);
    EXPECT_NE(game(), nullptr);
    EXPECT_EQ(RootData::getIns()->getKeihin(), 33);
}

/*
 * Builds the title screen and turns its presses into visits, panels and links. The constructor
 * loads the sprite sheets, then init() lays down the background, buttons and prize count before it
 * starts the login check and adds the hidden-code area. Panels opened from here report back
 * through the delegate methods, which play sounds, save data or start the game. Nothing about the
 * player is kept in the scene itself: points, modes, missions and the stored visit are read from
 * and written to the data singletons. Raw pointers to buttons and labels refer to nodes that the
 * scene's own tree owns.
 */
#include "scenes/TitleScene.h"

#include <cstdio>
#include <string>

#include "audio/AudioManager.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/TrickData.h"
#include "data/Vol.h"
#include "engine/Log.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "machine/Visit.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "scenes/GameApp.h"
#include "scenes/GameScene.h"
#include "ui/MenuItemUtils.h"
#include "views/HelpView.h"
#include "views/HistoryView.h"
#include "views/MissionView.h"

using namespace engine;

namespace {

// Gives source × (1 − destination) + destination, so a cloud can only lighten what lies behind it.
// A source of 0.5 over 0.5 gives 0.75, and white stays white.
const BlendFunc kScreenBlend{BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE};

// Sixteen bytes hold any 32-bit int: at most 11 characters with the sign, plus the terminator.
std::string starText() {
    char text[16];
    std::snprintf(text, sizeof text, "%d", RootData::getIns()->getKeihin());
    return text;
}

}  // namespace

// --- creation and destruction -----------------------------------------------------------

std::unique_ptr<Scene> TitleScene::createScene() {
    auto scene = Scene::create();
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

// A failed init() returns null and destroys the half-built title, so the destructor still unloads
// its sheets. createScene() then returns a scene with no layer in it.
std::unique_ptr<TitleScene> TitleScene::create() {
    auto t = std::make_unique<TitleScene>();
    if (!t->init()) return nullptr;
    return t;
}

// The sheets must be in the frame cache before init(), which looks its sprites up by frame name.
TitleScene::TitleScene() {
    size_ = Director::getInstance()->getVisibleSize();
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

// The texture cache is emptied as a whole, not just of the title's pictures. Frames are dropped
// only for the sheets in kOwnSheets, so those of the common sheet stay registered.
TitleScene::~TitleScene() {
    Director::getInstance()->getTextureCache()->removeAllTextures();
    for (const char* sheet : kOwnSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    MissionChecker::ActiveMissionReset();
}

bool TitleScene::init() {
    if (!Layer::init()) return false;
    setContentSize(size_);

    auto comeBack = EventListenerCustom::create(kComeToForeground, [](EventCustom*) {});
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(comeBack, this);

    // CreateBtn() has to come before CreateStar(), which puts the prize button into the mainMenu_
    // that CreateBtn() sets.
    addBackground();
    CreateBtn();
    CreateStar();
    checkLogin();
    createTrickArea();
    return true;
}

void TitleScene::addBackground() {
    const float w = size_.width, h = size_.height;
    addChild(LayerColor::create(Color4B{255, 255, 255, 255}, w, h));

    auto paper = Sprite::create("Def.png");
    paper->setPosition(w / 2, h / 2);
    paper->setOpacity(204);
    addChild(std::move(paper));

    auto hall = Sprite::createWithSpriteFrameName("Title_Image_Bg.png");
    hall->setPosition(w / 2, h / 2);
    hall->setOpacity(0);
    // From invisible to 153 of 255, about 60 %, in 2 s, so the white and the paper still show
    // through.
    hall->runAction(FadeTo::create(2.0f, 153));
    hall->setName("TITLE_BG");
    addChild(std::move(hall));

    // Two clouds a screen-width apart drift right and jump back, so the sky never empties.
    for (float x : {w / 2, w / 2 - kCloudTravel}) {
        auto cloud = Sprite::createWithSpriteFrameName("Common_Cloud.png");
        // Anchored at the middle of its bottom edge, so the cloud rests on the screen's half
        // height.
        cloud->setAnchorPoint({0.5f, 0});
        cloud->setPosition(x, h / 2);
        cloud->setOpacity(250);
        cloud->setBlendFunc(kScreenBlend);
        // 1024 points in 300 s is about 3.4 points a second. When the first cloud reaches w/2 +
        // 1024 the second has reached w/2, where the first began, so the zero-time jump back
        // changes nothing in the picture. Both moves must cover the same distance, or the clouds
        // would creep away with each round.
        cloud->runAction(RepeatForever::create(Sequence::create(MoveBy::create(kCloudTime, {kCloudTravel, 0}),
                                                                MoveBy::create(0, {-kCloudTravel, 0}))));
        cloud->setName("TITLE_CLOUD");
        addChild(std::move(cloud));
    }

    auto chara = Sprite::createWithSpriteFrameName("Title_Image_Chara.png");
    chara->setPosition(w / 2 + 40, h / 2);
    chara->setName("TITLE_CHARA");
    addChild(std::move(chara), kZChara);
}

void TitleScene::CreateBtn() {
    const float w = size_.width, h = size_.height;

    auto logo = Sprite::createWithSpriteFrameName("Title_Image_Logo.png");
    logo->setPosition(w / 2, 0.55f * h);
    logo->setScale(0.5f);
    logo->setName("TITLE_LOGO");
    addChild(std::move(logo), kZLogo);

    auto start = MenuItemUtils::createBtn("Title_Btn_Start.png");
    start->setPosition(w / 2, 0.422f * h);
    start->setCallback([this](Node*) {
        playEffect("SE_BTN_NORMAL_002");
        openSelection();
    });
    // Both screens play their opening sound themselves.
    auto mission = MenuItemUtils::createBtn("Title_Btn_Btm_01.png");
    mission->setPosition(w / 2 - 144, 0.3f * h);
    mission->setCallback([this](Node*) { openMission(); });
    auto history = MenuItemUtils::createBtn("Title_Btn_Btm_03.png");
    history->setPosition(w / 2 + 144, 0.3f * h);
    history->setCallback([this](Node*) { openHistory(); });

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    // addItem() takes the button over and hands back a plain pointer, which is good only while the
    // menu holds the item.
    startButton_ = menu->addItem(std::move(start));
    markMainButton(startButton_);
    missionButton_ = menu->addItem(std::move(mission));
    historyButton_ = menu->addItem(std::move(history));
    mainMenu_ = addChild(std::move(menu), kZMenu, "TITLE_MENU");

    // The dock: an invisible bar whose bottom edge is 140 above the screen's.
    auto bar = Node::create();
    bar->setContentSize({532, 72});
    // Half of 532 is 266, which centres the bar. The icons stand 92 apart from 36 to 496, leaving
    // 36 at either end, and y = 36 is half the bar's height.
    bar->setPosition(w / 2 - 266, 140);
    auto dock = Menu::create();
    dock->setPosition(0, 0);
    for (int i = 0; i < 6; ++i) {
        // kDockIcons, kDockX and the DockItem enum run in parallel, so a change of order in one
        // must be made in all three. The dock_ array has room for exactly these six.
        auto item = MenuItemUtils::createDef(kDockIcons[i], Color3B::WHITE);
        item->setPosition(kDockX[i], 36);
        if (i == kDockHelp) item->setScale(0.5f);
        dock_[i] = dock->addItem(std::move(item), 0, i);
    }
    dock_[kDockTwitter]->setCallback([this](Node*) {
        playEffect("SE_BTN_NORMAL_001");
        Social();
    });
    dock_[kDockReview]->setCallback([](Node*) {
        // Without a GameApp no prompt is shown, but both sounds still play.
        if (GameApp* app = GameApp::getInstance()) app->showReview(MissionData::getIns()->isMissonNum(96) ? 0 : 1);
        playEffect("SE_BTN_NORMAL_001");
        playEffect("CV_THANK");
    });
    dock_[kDockConfig]->setCallback([this](Node*) { showConfigView(); });
    dock_[kDockSite]->setCallback([this](Node*) {
        playEffect("SE_BTN_NORMAL_001");
        openSite();
    });
    dock_[kDockApps]->setCallback([this](Node*) {
        playEffect("SE_BTN_NORMAL_001");
        openDeveloperPage();
    });
    dock_[kDockHelp]->setCallback([this](Node*) {
        playEffect("SE_BTN_NORMAL_001");
        playEffect("CV_HELP");
        showHelp();
    });
    // Asked once, while the title is being built; a change in the answer shows only on the next
    // title.
    if (!NativeBridge::appInstalledOrNot()) dock_[kDockTwitter]->setEnabled(false);
    // The dock must go into the bar before the bar is moved into the scene, as the local pointer
    // is empty after that.
    dockMenu_ = bar->addChild(std::move(dock));
    addChild(std::move(bar), kZMenu, "TITLE_DOCK");
}

void TitleScene::CreateStar() {
    const float w = size_.width, h = size_.height;
    // The prize points lead to the prize trade.
    auto prize = MenuItemUtils::createBtn("Keihin.png");
    prize->setPosition(w / 2, h / 2 - 150);
    prize->setScale(0.56f);
    prize->setCallback([this](Node*) { openTradeShop(); });
    prizeButton_ = mainMenu_->addItem(std::move(prize));

    auto label = Label::createWithTTF(starText(), "Virgo-Regular.ttf", 48);
    // Size 48 at half scale reads as 24 points on screen.
    label->setScale(0.5f);
    label->setTextColor(Color4B{255, 255, 255, 255});
    label->setOpacity(204);
    label->setPosition(w / 2, h / 2 - 188);
    star_ = addChild(std::move(label), kZStar, kStarLabel);
}

// --- the setting selection --------------------------------------------------------------

BasicModeView* TitleScene::getSelectionView() const {
    // The view removes itself, so it is kept as a handle: once it is gone the lookup yields null,
    // and the cast passes null on.
    return dynamic_cast<BasicModeView*>(NodeRegistry::lookup(selection_));
}

void TitleScene::openSelection() {
    // One panel at a time (it swallows every touch while open, keys aside).
    if (BasicModeView* open = getSelectionView(); open && open->getParent()) return;
    auto view = BasicModeView::create(this);
    if (!view) return;
    // The same test as in startGame(), so the view offers to continue exactly when a start would
    // resume.
    view->setisContinue(PlayingData::getIns()->getSettei() != 0);
    view->setcanSelects(RootData::getIns()->getCanBasicMode());
    view->setModeAry(RootData::getIns()->getModeAry());
    selection_ = addChild(std::move(view), kZSelection)->getHandle();
}

// startGame() reads the modes back from RootData, so the view must hand them over here before it
// reports a start.
void TitleScene::closeBasicMode(const ModeAry& modes) { RootData::getIns()->setModeAry(modes); }

// Runs for a cancelled selection too: the handle is cleared and the closing sound plays either
// way, and only true goes on to the game.
void TitleScene::cloisedBasicMode(bool start) {
    selection_ = {};
    playEffect("SE_BTN_NORMAL_POP_CLOSE");
    if (start) startGame();
}

void TitleScene::startGame() {
    // Zero means no stored visit. The visit is resumed or created before GameScene::createScene()
    // runs, since the play scene is built on it.
    if (PlayingData::getIns()->getSettei() != 0) {
        machine::Visit::resume();
    } else {
        machine::Visit::startNew(BasicModeView::SelectSettei(RootData::getIns()->getModeAry()));
    }
    Director::getInstance()->replaceScene(TransitionCrossFade::create(kToGame, GameScene::createScene()));
}

// --- the login bonus and the hidden codes ----------------------------------------------

void TitleScene::checkLogin() { LoginView::checkLogin(this, this); }

// The login missions are checked first, so that one achieved just now can be announced by the call
// that follows. Without a GameApp the announcement is made directly.
void TitleScene::LoginClosed() {
    MissionChecker::CheckLogin();
    if (GameApp* app = GameApp::getInstance()) app->MissionChecker();
    else MissionChecker::pop();
}

void TitleScene::createTrickArea() {
    if (auto tricks = Tricks::create(this)) addChild(std::move(tricks), kZTricks, kTricksName);
}

// Looked up by name at each call; null when createTrickArea() could add nothing.
Tricks* TitleScene::getTricks() const { return dynamic_cast<Tricks*>(getChildByName(kTricksName)); }

// A wrong code only makes a sound. A right one is saved and its mission marked before pop(), which
// announces what has been marked.
void TitleScene::InputEnd(bool success) {
    if (!success) {
        playEffect("SE_FAILURE");
        return;
    }
    TrickData::getIns()->Save();
    playEffect("SE_SUCCESS");
    MissionData::getIns()->setClearNum(kTrickMission);
    MissionChecker::pop();
}

// --- the screens behind the buttons ----------------------------------------------------

void TitleScene::openMission() { Mission::open(this); }

void TitleScene::openHistory() { History::open(this); }

void TitleScene::openTradeShop() {
    if (getChildByName(kTradeShopName)) return;
    // The name is what the check above finds on a second press, so a shop left unnamed could be
    // opened twice.
    if (TradeShop* shop = TradeShop::open(this, this)) shop->setName(kTradeShopName);
}

void TitleScene::didCloseTradeShop() {
    playEffect("CV_TIK_REP");
    playEffect("SE_BTN_NORMAL_POP_CLOSE");
    // A trade can change the points, so the label is filled again from RootData.
    if (star_) star_->setString(starText());
}

void TitleScene::showConfigView() {
    if (getChildByName(kConfigName)) return;
    auto config = Config::create(this);
    if (!config) return;
    config->setPosition(0, 0);
    if (config->getPanel()) config->getPanel()->setScale(1.0f);
    addChild(std::move(config), kZConfig, kConfigName);
}

void TitleScene::saveConfig() { Vol::getIns()->Save(); }

void TitleScene::updateChange(bool) {}

void TitleScene::showHelp() {
    if (getChildByName(kHelpName)) return;
    auto help = Help::create();
    if (!help) return;
    help->setPosition(0, 0);
    addChild(std::move(help), kZHelp, kHelpName);
}

void TitleScene::openSite() { NativeBridge::openURL(platform::links::kSite); }

void TitleScene::openDeveloperPage() { NativeBridge::openURL(platform::links::kDeveloperPage); }

void TitleScene::Social() {
    // One picture and one post per press, however fast the presses come.
    if (posting_) return;
    // Set before the capture is asked for, as the result arrives through a callback that clears
    // it.
    posting_ = true;
    const std::string path = FileUtils::getInstance()->getWritablePath() + kScreenshot;
    // The callback holds a handle and not the title itself, because the title may be gone by the
    // time the picture is ready. The post and the mission then still go through; only the flag is
    // skipped.
    const NodeHandle self = getHandle();
    Director::getInstance()->captureScreen(path, [self](bool ok, const std::string& full) {
        // Cleared before the result is looked at, so a failed capture or post leaves the button
        // usable.
        if (auto* title = dynamic_cast<TitleScene*>(NodeRegistry::lookup(self))) title->posting_ = false;
        if (!ok) return;  // the capture has said why
        // Anything but 0 means the post did not go out, and the mission stays as it was.
        if (NativeBridge::postMessage(0, platform::links::shareMessage(), full) != 0) return;
        MissionData::getIns()->setClearNum(kPostedMission);
        // The phone announces it on coming back from the posting app; here the game never left.
        MissionChecker::pop();
    });
}

// --- back from the background -----------------------------------------------------------

void TitleScene::onApplicationWillEnterForeground() {
    // Waits 1 s after the return, then runs the review check ahead of pop(), so a mission it
    // achieves can be announced in the same step.
    scheduleOnce(
        [](float) {
            MissionChecker::CheckReview();
            MissionChecker::pop();
        },
        kComeBackDelay, "comeBack");
}

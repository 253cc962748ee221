#include "scenes/TitleScene.h"

#include <cstdio>
#include <string>

#include "audio/AudioManager.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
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
#include "platform/NativeBridge.h"
#include "scenes/GameApp.h"
#include "scenes/GameScene.h"
#include "ui/MenuItemUtils.h"

using namespace engine;

namespace {

const BlendFunc kScreenBlend{BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE};

void playSe(const std::string& key) {
    AudioManager::getInstance()->playSe(key, false, Vol::stepToVolume(Vol::getIns()->getVolSE()));
}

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

std::unique_ptr<TitleScene> TitleScene::create() {
    auto t = std::make_unique<TitleScene>();
    if (!t->init()) return nullptr;
    return t;
}

TitleScene::TitleScene() {
    size_ = Director::getInstance()->getVisibleSize();
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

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

    addBackground();
    CreateBtn();
    CreateStar();
    // The daily login check and the hidden-code area follow here with the title menu actions.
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
    hall->runAction(FadeTo::create(2.0f, 153));
    hall->setName("TITLE_BG");
    addChild(std::move(hall));

    // Two clouds a screen-width apart drift right and jump back, so the sky never empties.
    for (float x : {w / 2, w / 2 - kCloudTravel}) {
        auto cloud = Sprite::createWithSpriteFrameName("Common_Cloud.png");
        cloud->setAnchorPoint({0.5f, 0});
        cloud->setPosition(x, h / 2);
        cloud->setOpacity(250);
        cloud->setBlendFunc(kScreenBlend);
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
        playSe("SE_BTN_NORMAL_002");
        openSelection();
    });
    // Mission and history screens: their actions come with the title menu actions.
    auto mission = MenuItemUtils::createBtn("Title_Btn_Btm_01.png");
    mission->setPosition(w / 2 - 144, 0.3f * h);
    mission->setCallback([](Node*) { playSe("SE_PAPER_OPEN"); });
    auto history = MenuItemUtils::createBtn("Title_Btn_Btm_03.png");
    history->setPosition(w / 2 + 144, 0.3f * h);
    history->setCallback([](Node*) { playSe("SE_PAPER_OPEN"); });

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    startButton_ = menu->addItem(std::move(start));
    menu->addItem(std::move(mission));
    menu->addItem(std::move(history));
    mainMenu_ = addChild(std::move(menu), kZMenu, "TITLE_MENU");

    // The dock: an invisible bar whose bottom edge is 140 above the screen's.
    auto bar = Node::create();
    bar->setContentSize({532, 72});
    bar->setPosition(w / 2 - 266, 140);
    auto dock = Menu::create();
    dock->setPosition(0, 0);
    for (int i = 0; i < 6; ++i) {
        auto item = MenuItemUtils::createDef(kDockIcons[i], Color3B::WHITE);
        item->setPosition(kDockX[i], 36);
        if (i == kDockHelp) item->setScale(0.5f);
        dock_[i] = dock->addItem(std::move(item), 0, i);
    }
    dock_[kDockTwitter]->setCallback([](Node*) { playSe("SE_BTN_NORMAL_001"); });
    dock_[kDockReview]->setCallback([](Node*) {
        if (GameApp* app = GameApp::getInstance()) app->showReview(MissionData::getIns()->isMissonNum(96) ? 0 : 1);
        playSe("SE_BTN_NORMAL_001");
        playSe("CV_THANK");
    });
    dock_[kDockConfig]->setCallback([](Node*) {});
    dock_[kDockSite]->setCallback([](Node*) { playSe("SE_BTN_NORMAL_001"); });
    dock_[kDockApps]->setCallback([](Node*) { playSe("SE_BTN_NORMAL_001"); });
    dock_[kDockHelp]->setCallback([](Node*) {
        playSe("SE_BTN_NORMAL_001");
        playSe("CV_HELP");
    });
    if (!NativeBridge::appInstalledOrNot()) dock_[kDockTwitter]->setEnabled(false);
    dockMenu_ = bar->addChild(std::move(dock));
    addChild(std::move(bar), kZMenu, "TITLE_DOCK");
}

void TitleScene::CreateStar() {
    const float w = size_.width, h = size_.height;
    // The prize trade it leads to comes with the title menu actions.
    auto prize = MenuItemUtils::createBtn("Keihin.png");
    prize->setPosition(w / 2, h / 2 - 150);
    prize->setScale(0.56f);
    prize->setCallback([](Node*) {});
    mainMenu_->addItem(std::move(prize));

    auto label = Label::createWithTTF(starText(), "Virgo-Regular.ttf", 48);
    label->setScale(0.5f);
    label->setTextColor(Color4B{255, 255, 255, 255});
    label->setOpacity(204);
    label->setPosition(w / 2, h / 2 - 188);
    star_ = addChild(std::move(label), kZStar, kStarLabel);
}

// --- the setting selection --------------------------------------------------------------

BasicModeView* TitleScene::getSelectionView() const {
    return dynamic_cast<BasicModeView*>(NodeRegistry::lookup(selection_));
}

void TitleScene::openSelection() {
    // One panel at a time (it swallows every touch while open, keys aside).
    if (BasicModeView* open = getSelectionView(); open && open->getParent()) return;
    auto view = BasicModeView::create(this);
    if (!view) return;
    view->setisContinue(PlayingData::getIns()->getSettei() != 0);
    view->setcanSelects(RootData::getIns()->getCanBasicMode());
    view->setModeAry(RootData::getIns()->getModeAry());
    selection_ = addChild(std::move(view), kZSelection)->getHandle();
}

void TitleScene::closeBasicMode(const ModeAry& modes) { RootData::getIns()->setModeAry(modes); }

void TitleScene::cloisedBasicMode(bool start) {
    selection_ = {};
    playSe("SE_BTN_NORMAL_POP_CLOSE");
    if (start) startGame();
}

void TitleScene::startGame() {
    if (PlayingData::getIns()->getSettei() != 0) {
        machine::Visit::resume();
    } else {
        machine::Visit::startNew(BasicModeView::SelectSettei(RootData::getIns()->getModeAry()));
    }
    Director::getInstance()->replaceScene(TransitionCrossFade::create(kToGame, GameScene::createScene()));
}

// --- back from the background -----------------------------------------------------------

void TitleScene::onApplicationWillEnterForeground() {
    scheduleOnce(
        [](float) {
            MissionChecker::CheckReview();
            MissionChecker::pop();
        },
        kComeBackDelay, "comeBack");
}

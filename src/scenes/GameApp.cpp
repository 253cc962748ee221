/*
 * Sets up display, music, search paths and hooks at launch, hands over to the splash scene, and
 * later pauses and resumes the game with the application. It is also the host of the mission
 * announcer: a request for a popup goes through the factory's function to present, which puts the
 * node on the current content scene, and the popup's end comes back through closeMissionPop. The
 * announcer knows this object as its presenter only while both factory functions are set.
 */
#include "scenes/GameApp.h"

#include "audio/AudioManager.h"
#include "data/MissionChecker.h"
#include "data/Vol.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Scene.h"
#include "machine/GameCycle.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "ui/FocusRing.h"
#include "ui/SaveNotice.h"
#include "views/MissionPop.h"
#include "views/ReviewView.h"

using namespace engine;

// Gives null when no application exists or when it is of another type, so callers have to test the
// result.
GameApp* GameApp::getInstance() { return dynamic_cast<GameApp*>(Application::getInstance()); }

GameApp::GameApp() = default;

GameApp::~GameApp() {
    // Withdraws only itself: a presenter set by someone else in the meantime stays, and the
    // announcer is not left with a pointer to a destroyed object.
    if (MissionAnnouncer::getIns()->getPresenter() == this) MissionAnnouncer::getIns()->setPresenter(nullptr);
    GameScene::setTitleSceneFactory(nullptr);
}

bool GameApp::applicationDidFinishLaunching() {
    // The runner has made the window ("Palmora") before it calls us.
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);

    // Before any search path, so the list is found at the resource root.
    AudioManager* audio = AudioManager::getInstance();
    audio->readAudioListFile(kAudioList);
    // The volume store is the first store loaded.
    audio->playBgm(kTitleMusic, 1.0f, true, Vol::stepToVolume(Vol::getIns()->getVolBGM()));

    FileUtils* files = FileUtils::getInstance();
    for (const char* path : kSearchPaths) files->addSearchPath(path);

    GameScene::setTitleSceneFactory([] { return TitleScene::createScene(); });
    setMissionPopupFactory({MissionPop::createMission, MissionPop::createLever});
    director->runWithScene(SplashScene::createScene());
    SaveNotice::watch();
    FocusRing::install();
    return true;
}

void GameApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioManager::getInstance()->pauseBgm(0);
    // Saved at once, because a process in the background may be ended without another call.
    machine::GameCycle::saveStores();
}

void GameApp::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    AudioManager::getInstance()->resumeBgm(0);
    checkComeBackMission();
    director->getEventDispatcher()->dispatchCustomEvent(kComeToForeground);
}

void GameApp::checkComeBackMission() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // front() needs at least one child. A first child that is neither the title nor the play scene
    // is passed over without a check.
    if (!scene || scene->getChildrenCount() == 0) return;
    Node* main = scene->getChildren().front();
    if (auto* title = dynamic_cast<TitleScene*>(main)) title->onApplicationWillEnterForeground();
    else if (auto* game = dynamic_cast<GameScene*>(main)) game->onApplicationWillEnterForeground();
}

void GameApp::showReview(int mode) {
    // The scene coming in when a transition plays, so the prompt is not lost with it.
    Scene* scene = Director::getInstance()->getCurrentContentScene();
    if (!scene) return;
    // Hangs the prompt on the first child, the screen's main layer, and on the scene itself only
    // when it has no children.
    Node* main = scene->getChildrenCount() > 0 ? scene->getChildren().front() : scene;
    auto review = Review::create();
    if (!review) return;
    review->setPosition(0, 0);
    review->setMode(mode);
    if (mode == 2) {
        playEffect("CV_REVIEW");
    }
    main->addChild(std::move(review), kZReview);
}

void GameApp::MissionChecker() { MissionAnnouncer::getIns()->MissionChecker(); }

void GameApp::closeMissionPop() { MissionAnnouncer::getIns()->closeMissionPop(); }

void GameApp::setActiveMission(bool active) { MissionAnnouncer::getIns()->setActiveMission(active); }

bool GameApp::getActiveMission() const { return MissionAnnouncer::getIns()->getActiveMission(); }

void GameApp::setMissionPopupFactory(MissionPopupFactory factory) {
    popups_ = std::move(factory);
    // Both functions are required: showMissionPop and showLeverPop call them untested, and calling
    // an empty std::function throws. With one missing, the presenter is withdrawn and nothing is
    // asked for.
    const bool ready = popups_.mission && popups_.lever;
    MissionAnnouncer::getIns()->setPresenter(ready ? this : nullptr);
}

// The delegate argument is not used; the popup gets this object, so its closing call arrives at
// closeMissionPop above.
void GameApp::showMissionPop(int num, const ValueMap& entry, MissionPopDelegate*) {
    playEffect("SE_SUCCESS");
    present(popups_.mission(num, entry, this));
}

void GameApp::showLeverPop(int kind, MissionPopDelegate*) { present(popups_.lever(kind, this)); }

void GameApp::present(std::unique_ptr<Node> popup) {
    // The scene coming in when a transition plays, so the popup is not lost with it.
    Scene* scene = Director::getInstance()->getCurrentContentScene();
    if (!popup || !scene) {
        // Nothing shows, so nothing will report back: the next item may go.
        setActiveMission(false);
        return;
    }
    scene->addChild(std::move(popup), kZMissionPop);
}

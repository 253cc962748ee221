/*
 * Shows the play screen, passes input to the game cycle, and as the cycle's listener puts its
 * events on screen. bonusReady puts up the bonus view, the reels and the stop panel; Stop collects
 * three stops and then starts the bonus or takes the next step; bonusClosing fades the views out
 * and MoveFinished removes them. Methods that step the cycle redraw the counter afterwards. reel_
 * and bonusView_ are plain pointers to child nodes and are null outside a bonus, while the stop
 * panel is found through a handle. At the end of a visit the results panel is built before the
 * visit is settled.
 */
#include "scenes/GameScene.h"

#include <cstdio>
#include <string>

#include "audio/AudioManager.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/Log.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/files/FileUtils.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Transition.h"
#include "machine/Flash.h"
#include "machine/FlashSE.h"
#include "machine/Visit.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"
#include "ui/EventListenerGesture.h"
#include "ui/NormalIndicator.h"
#include "views/Counter.h"

using namespace engine;
using machine::PlayState;
using machine::tagTypeBonus;

namespace {

constexpr const char* kNameTab = "TAB";
constexpr const char* kNameCounter = "COUNTER";
constexpr const char* kNameReel = "REEL";
constexpr const char* kNameInput = "INPUT";
// A stop panel on its way out keeps drawing for 0.5 s; it gives up the name so the scene
// never reads the flags of the old panel when the next one is already up.
constexpr const char* kNameInputLeaving = "INPUT_LEAVING";

constexpr const char* kTickKey = "ChoiceFlag";
const BlendFunc kCloudBlend{BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE};

// Touch ids of the keyboard: far above any finger or mouse id the backend hands out.
constexpr int kKeyTouchLever = 0x4B00;
// Each reel gets an id of its own, 0x4B01 to 0x4B03, so that several stop keys held together count
// as separate touches and none collides with the lever's 0x4B00.
constexpr int kKeyTouchStop = 0x4B01;  // + reel

// The static is built on first use, so setting the factory does not depend on the order in which
// other static objects are built. Until one is set it is empty, and goTitle then does nothing.
GameScene::SceneFactory& titleFactory() {
    static GameScene::SceneFactory f;
    return f;
}

// Empty unless someone sets it; EndGame then turns to the GameApp for the review prompt.
GameScene::ReviewRequester& reviewRequester() {
    static GameScene::ReviewRequester r;
    return r;
}

// Read anew for each sound, so a changed volume setting takes effect with the next jingle or piece
// of music.
float bgmVolume() { return Vol::stepToVolume(Vol::getIns()->getVolBGM()); }
AudioManager& audio() { return *AudioManager::getInstance(); }
// Jingles are effects at the music volume.
void playJingle(const std::string& key) { audio().playSe(key, false, bgmVolume()); }
void playMusic(const std::string& key) { audio().playBgm(key, 0.0f, true, bgmVolume()); }

// A frame of a loaded sheet, else an image file of that name.
std::unique_ptr<Sprite> picture(const std::string& name) {
    if (SpriteFrameCache::getInstance()->findFrame(name)) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

}  // namespace

// --- creation and destruction -----------------------------------------------------------

std::unique_ptr<Scene> GameScene::createScene() {
    auto scene = Scene::create();
    // The layer has to remain the scene's first child: GameApp casts that child to find out which
    // screen is up. If init fails, the scene is returned without a layer.
    if (auto layer = create()) scene->addChild(std::move(layer));
    return scene;
}

std::unique_ptr<GameScene> GameScene::create() {
    auto s = std::make_unique<GameScene>();
    if (!s->init()) return nullptr;
    return s;
}

GameScene::GameScene() : cycle_(nullptr) {
    // The sheets are loaded before init runs, because picture looks for a frame first and would
    // otherwise try to open an image file of that name.
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
}

GameScene::~GameScene() {
    // cycle_ is a member and is destroyed only after this body, so it is detached first and cannot
    // call back into a scene that is being taken down.
    cycle_.setListener(nullptr);
    MissionChecker::ActiveMissionReset();
    Director::getInstance()->getTextureCache()->removeAllTextures();
    for (const char* sheet : kSheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
}

void GameScene::setTitleSceneFactory(SceneFactory factory) { titleFactory() = std::move(factory); }
void GameScene::setReviewRequester(ReviewRequester requester) { reviewRequester() = std::move(requester); }

bool GameScene::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    // Has to come before anything that steps the cycle; CheckBonus at the end of init already
    // does.
    cycle_.setListener(this);

    // The flash sound is drawn in the machine code, which has no audio of its own.
    machine::FlashSE::setSoundSink(
        [](std::string_view key, float volume) { AudioManager::getInstance()->playSe(std::string(key), false, volume); });

    const float w = size_.width, h = size_.height;
    auto bg = LayerGradient::create(Color4B{255, 0, 0, 25}, Color4B{0, 0, 0, 255});
    bg->setContentSize(size_);
    bg->setOpacity(0);
    // Ownership moves to the scene here; the returned plain pointer is what the action is started
    // on.
    LayerGradient* gradient = addChild(std::move(bg), kZBackground);
    gradient->runAction(FadeIn::create(2.0f));

    auto hall = picture("Title_Image_Bg.png");
    hall->setPosition(w / 2, h / 2);
    hall->setOpacity(255);
    addChild(std::move(hall), kZBackground);

    createCloud();
    CreateSwipeTab();
    createCounterPanel();
    CreateLever();

    // Header bar with the logo.
    auto bar = LayerColor::create(Color4B{0, 132, 255, 255}, 576, 92);
    // Half the width of 576 centres the bar, and 1024 - 92 = 932 puts it at the top of the design
    // height.
    bar->setPosition(w / 2 - 288, 1024 - 92);
    auto logo = picture("Common_Logo_PALMORA.png");
    logo->setPosition(288, 46);
    logo->setScale(0.4f);
    logo->setOpacity(127);
    logo->setColor(Color3B::BLACK);
    bar->addChild(std::move(logo), kZMachine);
    addChild(std::move(bar), kZCounter);

    createYakumono();
    createKeyboard();

    // A bonus left in progress is counted out before play starts.
    CheckBonus();
    scheduleOnce([this](float dt) { awake(dt); }, 1.0f, "awake");
    return true;
}

void GameScene::createCloud() {
    const float w = size_.width, h = size_.height;
    // Two copies start 1024 apart, at x 384 and -640 on a screen 768 wide, and drift right at the
    // same speed. After 300 s the left one has reached 384, where the right one began, and both
    // are put back to their own start for the next round.
    for (float x : {w / 2, w / 2 - 1024}) {
        auto cloud = picture("Common_Cloud.png");
        cloud->setPosition(x, h / 2);
        cloud->setOpacity(250);
        cloud->setBlendFunc(kCloudBlend);
        Sprite* c = addChild(std::move(cloud), kZMachine);
        c->runAction(RepeatForever::create(Sequence::create(MoveBy::create(300.0f, {1024, 0}), Place::create({x, h / 2}))));
    }
}

void GameScene::CreateSwipeTab() {
    auto tab = picture("Swipe_Trigger_Image_DOWN.png");
    tab->setScale(0.5f);
    tab->setAnchorPoint({0.5f, 1.0f});
    tab->setPosition(size_.width / 2, size_.height - 92);
    tab_ = addChild(std::move(tab), kZMachine, kNameTab);
    markBackButton(tab_);

    auto gesture = EventListenerGesture::createForScreen();
    gesture->setTargetSprite(tab_);
    gesture->onTap = [this](Vec2) {
        engine::trace("onTap called.");
        // false asks for the panel of a visit still in play; the results panel is created by
        // EndGame.
        swipeOpen(false);
    };
    gesture->onLongTapBegan = [](Vec2) { engine::trace("onLongTapBegan called."); };
    gesture->onLongTapEnded = [](Vec2) { engine::trace("onLongTapEnded called."); };
    gesture->onSwipe = [this](EventListenerGesture::SwipeDirection dir, Vec2) {
        if (dir == EventListenerGesture::SwipeDirection::DOWN) swipeOpen(false);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(gesture, tab_);
}

void GameScene::createCounterPanel() {
    auto counter = Counter::create();
    counter->setIgnoreAnchorPointForPosition(false);
    counter->setAnchorPoint({0.5f, 1.0f});
    counter->setPosition(size_.width / 2, size_.height - 112);
    counter->setGodEye(RootData::getIns()->getGodEye_Mode());
    counter->createPanel();
    counter_ = addChild(std::move(counter), kZCounter, kNameCounter);
    // Loaded before the first drawing, since showFigures only hands over what the cycle holds.
    cycle_.loadFigures();
    showFigures();
}

void GameScene::showFigures() {
    if (counter_) counter_->show(cycle_.figures());
}

void GameScene::CreateLever() {
    auto lever = Lever::create();
    lever->setDelegate(this);
    lever_ = addChild(std::move(lever), kZMachine);
}

void GameScene::createYakumono() {
    for (int side = 0; side < 2; ++side) {
        auto lamp = picture("Hibiscus_Bg.png");
        // The lamps stand 156 to either side of the centre, x 228 and 540 on a width of 768, the
        // right one mirrored.
        lamp->setPosition(size_.width / 2 + (side == 0 ? -156.f : 156.f), size_.height / 2 + 24);
        lamp->setFlippedX(side == 1);
        addChild(std::move(lamp), kZMachine);
    }
}

void GameScene::awake(float) {
    MissionChecker::ActiveMissionReset();
    MissionChecker::CheckLogin();
    MissionChecker::CheckIN();
    MissionChecker::pop();
}

void GameScene::moveCounterPanel(bool down) {
    if (!counter_) return;
    // Ends a slide still under way, so that two opposite moves never pull at the panel together;
    // the new one starts from wherever the panel is. At a height of 1024 the two resting places
    // are y 220 and 912.
    counter_->stopAllActions();
    if (down)
        counter_->runAction(EaseElasticOut::create(MoveTo::create(0.6f, {size_.width / 2, 220}), 0.8f));
    else
        counter_->runAction(EaseElasticOut::create(MoveTo::create(0.3f, {size_.width / 2, size_.height - 112}), 0.88f));
}

// --- game cycle ---------------------------------------------------------------------------

void GameScene::didLeverON() { cycle_.didLeverON(); }
void GameScene::didLeverOFF() { cycle_.didLeverOFF(); }
void GameScene::ChoiceFlag(float dt) {
    cycle_.ChoiceFlag(dt);
    showFigures();
}

void GameScene::scheduleTicks() {
    // The timer runs under a key, so unscheduleTicks can end it without touching the scene's other
    // timers.
    schedule([this](float dt) { ChoiceFlag(dt); }, kTick, kTickKey);
}
void GameScene::unscheduleTicks() { unschedule(kTickKey); }

// --- bonus play ---------------------------------------------------------------------------

void GameScene::BonusReady(tagTypeBonus type) { cycle_.BonusReady(type); }

// The two names differ only in their first letter: BonusReady hands the request to the cycle, and
// bonusReady is the screen's share once the bonus is booked.
void GameScene::bonusReady(tagTypeBonus type) {
    // The cycle has booked the bonus, ended the run and set LineUp.
    if (lever_) lever_->LeverOFF_Anm();
    if (Vol::getIns()->getVolVive()) NativeBridge::Vibrate(kVibrateMs);

    // Read once, so that the lamp pattern and the test for the extra flash below work from the
    // same mode.
    const int mode = PlayingData::getIns()->getMode();
    auto view = BonusView::create();
    view->setDelegate(this);
    view->createHibiscus(machine::Flash::getPattern(mode));
    bonusView_ = addChild(std::move(view), kZBonusView);
    cycle_.setBonusOnScreen(true);

    audio().pauseBgm(0);
    audio().stopBgm(0, true);

    if (machine::Flash::ChoLampFlash(mode)) {
        bonusView_->FlashCho();
        playEffect("CV_CHORUCKY");
    }

    ShowInputPanel();
    // Must come before setRole: reel_ is null until this call has made the panel, and the next
    // line uses it without a test.
    ShowReelPannel();
    reel_->setRole(machine::bonusName(type));
    machine::FlashSE::PlaySE();
}

void GameScene::ShowInputPanel() {
    auto panel = InputPanel::create();
    panel->setIgnoreAnchorPointForPosition(false);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setPosition(size_.width / 2, size_.height / 2 - 312);
    panel->setDelegate(this);
    InputPanel* p = addChild(std::move(panel), kZInput, kNameInput);
    // A handle is kept instead of a pointer, because a panel that is leaving may be gone by the
    // time it is next asked for.
    input_ = p->getHandle();
}

void GameScene::ShowReelPannel() {
    // One reel view per bonus; a second call (only a damaged sequence makes one) keeps it.
    if (reel_) return;
    auto reel = ReelPanel::create();
    reel->setIgnoreAnchorPointForPosition(false);
    reel->setAnchorPoint({0.5f, 0.5f});
    reel->setDelegate(this);
    reel_ = addChild(std::move(reel), kZReel, kNameReel);
}

InputPanel* GameScene::getInputPanel() const {
    // The node behind the handle counts only while it is still a child of this scene. Otherwise
    // the search by name decides, and a leaving panel has already given that name up.
    if (auto* p = dynamic_cast<InputPanel*>(NodeRegistry::lookup(input_)); p && p->getParent() == this) return p;
    return getChildByName<InputPanel>(kNameInput);
}

void GameScene::hideInputPanel(InputPanel* panel) {
    if (!panel) return;
    panel->setName(kNameInputLeaving);
    panel->setActive(false);
    // The handle is cleared only if it belongs to this panel, so hiding an old one cannot lose a
    // newer one.
    if (panel->getHandle() == input_) input_ = NodeHandle{};
}

void GameScene::Stop(int reel) {
    // A reel outside 0..2 or one already stopped is ignored, so a repeated press plays no second
    // sound and cannot count towards the three stops.
    if (reel < 0 || reel > 2 || stopped_[reel]) return;
    if (reel_) reel_->Stop(reel);

    InputPanel* panel = getInputPanel();
    if (panel) {
        // An inactive button means a stopped reel. All three flags are taken over from the panel,
        // not just the one for this call, so the scene and the panel agree before the order of
        // stops is judged.
        stopped_[0] = !panel->getActiveLeft();
        stopped_[1] = !panel->getActiveCenter();
        stopped_[2] = !panel->getActiveRight();
    }
    // Without a panel (keys pressed against a panel already gone) the stop itself counts.
    stopped_[reel] = true;

    // Special case of the right reel stopped first with the other two still turning. lineupVoice
    // stands last in the condition, so the cycle is asked only when that order holds.
    if (reel == 2 && !stopped_[0] && !stopped_[1] && cycle_.lineupVoice()) {
        playEffect("SE_REEL_STOP_DEF");
        playEffect("SE_REEL_STOP_1ST");
        playEffect("CV_1KAKU");
        MissionChecker::pop();
    } else {
        // Counts the other reels that stand still, which picks the sound. Stopping left, centre,
        // right gives 0, 1 and 2: the first two stops share SE_REEL_STOP_1ST, and the last plays
        // SE_REEL_STOP_3RD.
        int othersStopped = 0;
        for (int i = 0; i < 3; ++i)
            if (i != reel && stopped_[i]) ++othersStopped;
        playEffect("SE_REEL_STOP_DEF");
        playEffect(othersStopped == 2 ? "SE_REEL_STOP_3RD" : "SE_REEL_STOP_1ST");
    }

    // The third stop ends the game, and the play state says what follows: a stock or chance game
    // goes on to ArohaCheck, the line-up game starts the bonus, and in other states nothing is
    // stepped.
    if (stopped_[0] && stopped_[1] && stopped_[2]) {
        const PlayState state = cycle_.getPlayState();
        if (state == PlayState::StockGame || state == PlayState::ChanceGame) {
            // The old panel gives up its name and handle before the cycle goes on, so a panel put
            // up by a later step is not mistaken for it.
            hideInputPanel(panel);
            ArohaCheck();
        } else if (state == PlayState::LineUp) {
            hideInputPanel(panel);
            BonusIN();
        }
        // Cleared whatever the state was, since otherwise the guard at the top would swallow the
        // stops of the next game.
        stopped_[0] = stopped_[1] = stopped_[2] = false;
    }
}

void GameScene::BonusIN() {
    const machine::BonusStart start = cycle_.BonusIN();
    // Copied into a string that the actions can own: they run after this method has returned and
    // start is gone.
    const std::string name(start.name);
    // Plays the jingle at once, waits for the time the cycle gave, then starts the music and
    // resets the reels.
    runAction(Sequence::create(
        CallFunc::create([name] { playJingle("SINGLE_" + name); }), DelayTime::create(start.wait),
        CallFunc::create([this, name] {
            // The bonus may have ended during the wait. Music started now would replace what
            // bonusClosing has put on, and the reset below would set reels turning for a bonus
            // that is over.
            if (cycle_.getPlayState() == PlayState::BonusEnd) return;
            // Once the aroha has been shown, the music is BGM_002, the same piece stockAnnounced
            // starts, instead of the bonus's own.
            playMusic(cycle_.getArohaShown() ? "BGM_002" : "BGM_" + name);
        }),
        CallFunc::create([this] {
            if (cycle_.getPlayState() == PlayState::BonusEnd) return;
            if (reel_) reel_->ReelReset();
        })));
}

void GameScene::bonusStarts(const machine::BonusStart& start, int bonusGames) {
    if (!bonusView_) return;
    if (start.aroha) bonusView_->Anm_Aroha();
    bonusView_->setGame(bonusGames);
    bonusView_->animateGameLabel();
    bonusView_->CreateBeam();
    bonusView_->AnimateRotate();
}

// Runs one cycle method through a member pointer and redraws the counter afterwards, so that a
// step added this way cannot leave old figures on display.
void GameScene::step(void (machine::GameCycle::*op)()) {
    (cycle_.*op)();
    showFigures();
}

// The way into the bonus loop after BonusIN or reelReset has had the reels reset: the cycle takes
// its next step here.
void GameScene::didResetReel() { BonusLOOP001(); }
void GameScene::BonusLOOP001() { step(&machine::GameCycle::BonusLOOP001); }
void GameScene::ArohaCheck() { step(&machine::GameCycle::ArohaCheck); }
void GameScene::UpdateInBonus() { step(&machine::GameCycle::UpdateInBonus); }
void GameScene::BonusLOOP002() { step(&machine::GameCycle::BonusLOOP002); }
void GameScene::FinishedBonus() { step(&machine::GameCycle::FinishedBonus); }
void GameScene::AutoCounting(int n) {
    cycle_.AutoCounting(n);
    showFigures();
}
void GameScene::CheckBonus() {
    // Asked before the cycle counts the bonus out, because afterwards the number of bonus games
    // left can no longer tell that one was pending.
    const bool pending = PlayingData::getIns()->getBonusG() > 0;
    cycle_.CheckBonus();
    // Counted out without the bonus screens, whose closing would bring the rates, the
    // ceiling and the mode up to date: the counter shows the play data now.
    if (pending) cycle_.refreshCounter();
    showFigures();
}

void GameScene::bonusGameBegins() {
    // The views exist only from bonusReady to MoveFinished. A bonus counted out at the start of
    // the scene has none, hence the tests in these call-backs.
    if (bonusView_) bonusView_->Darkness(false);
}

void GameScene::bonusGameRole(std::string_view role) {
    if (reel_) reel_->setRole(role);
}

void GameScene::bonusHandStop(PlayState, std::string_view voice) {
    // Hands the game to the player: a new stop panel goes up and the reels turn again. The three
    // presses come back through Stop, which moves the cycle on after the last one.
    if (bonusView_) bonusView_->Darkness(true);
    ShowInputPanel();
    if (reel_) reel_->resumeReel();
    playEffect(std::string(voice));
}

void GameScene::bonusAutoStop() {
    if (reel_) {
        // The automatic counterpart of bonusHandStop: no stop panel is shown, so Stop is not
        // involved in this game.
        reel_->QuicklyINOUT();
        reel_->Bound(3);
    }
    // Quieter than the other effects on purpose: it sounds at every automatic game.
    audio().playSe("SE_REEL_STOP_PAY", false, static_cast<float>(Vol::getIns()->getVolSE() * 0.03));
}

void GameScene::bonusCoin(int net) {
    if (bonusView_) bonusView_->addCoin(net);
}

void GameScene::stockAnnounced() {
    // The bonus music has to end before BGM_002 starts below; the voice is an effect and plays
    // alongside it.
    audio().stopBgm(0, true);
    if (bonusView_) bonusView_->Anm_Aroha();
    playEffect("CV_AROHA");
    playMusic("BGM_002");
}

void GameScene::scheduleBonusLOOP002(float seconds) {
    // The delay runs as an action of the scene itself, so a step still waiting belongs to the
    // scene it would act on.
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this] { BonusLOOP002(); })));
}

void GameScene::reelReset() {
    if (reel_) reel_->ReelReset();
}

void GameScene::arohaAtEnd() {
    // Same view animation and voice as stockAnnounced, but the music is left as it is.
    if (bonusView_) bonusView_->Anm_Aroha();
    playEffect("CV_AROHA");
}

void GameScene::bonusClosing() {
    audio().stopBgm(0, true);
    playJingle("SINGLE_BONUSEND");
    playMusic("BGM_001");
    // This fade should not be longer than the bonus view's: MoveFinished removes the reels as soon
    // as the view's fade ends, finished or not.
    if (reel_) reel_->runAction(FadeOut::create(kReelFade));
    if (bonusView_) {
        // One call-back for both steps: MoveFinished detaches the view the action runs on.
        bonusView_->runAction(Sequence::create(FadeOut::create(kBonusViewFade), CallFuncN::create([this](Node* n) {
                                                   MoveFinished(n);
                                                   cycle_.refreshCounter();
                                                   showFigures();
                                               })));
    }
}

void GameScene::MoveFinished(Node*) {
    // Each pointer is cleared with the removal of its node. ShowReelPannel makes new reels only
    // when reel_ is null, so a pointer left behind would be used again in the next bonus.
    if (reel_) reel_->removeFromParent();
    reel_ = nullptr;
    if (bonusView_) bonusView_->removeFromParent();
    bonusView_ = nullptr;
    // The counterpart of the true set in bonusReady; the cycle counts the bonus as on screen until
    // the views are really gone, not just until the last game.
    cycle_.setBonusOnScreen(false);
    // Created at the end of the first bonus in this scene, then kept and only shown again after
    // later ones.
    if (!indicator_) {
        indicator_ = addChild(NormalIndicator::create(), kZIndicator);
    } else {
        indicator_->show();
    }
}

// --- overlays -----------------------------------------------------------------------------

void GameScene::swipeOpen(bool endOfVisit) {
    // One panel at a time: a second tap before the first one covers the tab opens nothing.
    if (getSwipeView()) return;
    audio().playSe("SWIPE_OPEN", false, 0.5f);
    auto view = SwipeView::create(endOfVisit);
    if (!view) return;
    view->setDelegate(this);
    addChild(std::move(view), kZSwipeView, kNameSwipeView);
    // Made transparent instead of removed, so that tab_ stays valid and swipeClosed can bring it
    // back.
    if (tab_) tab_->setOpacity(0);
    moveCounterPanel(true);
}

void GameScene::swipeClose() {
    audio().playSe("SWIPE_CLOSE", false, 0.5f);
    // Only starts the closing. The panel keeps its name until swipeClosed removes it, so swipeOpen
    // refuses a new one while the old one is still leaving.
    if (SwipeView* view = getSwipeView()) view->Swipe_Close(0);
    moveCounterPanel(false);
}

void GameScene::swipeClosed() {
    removeChildByName(kNameSwipeView);
    if (tab_) tab_->setOpacity(255);
}

void GameScene::swipeClose(float delay) {
    SwipeView* view = getSwipeView();
    // The panel may be closed by hand during the delay. The handle is looked up again when the
    // time has come, and if the panel is gone the closing is simply skipped.
    const NodeHandle panel = view ? view->getHandle() : NodeHandle{};
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this, panel] {
                                   if (auto* v = dynamic_cast<SwipeView*>(NodeRegistry::lookup(panel))) v->Swipe_Close(0);
                                   // Settled meanwhile: the counter stays in the results.
                                   if (SwipeView* open = getSwipeView(); open && open->isSettlement()) return;
                                   // The return above leaves this call-back alone, not the
                                   // sequence: EndGame still runs 0.5 s later, and its own test
                                   // for an open settlement then stops it.
                                   moveCounterPanel(false);
                               }),
                               DelayTime::create(0.5f), CallFunc::create([this] { EndGame(); })));
}

void GameScene::showPause() {
    auto pause = Pause::create();
    if (!pause) return;
    pause->setDelegate(this);
    pause->createView(1);
    addChild(std::move(pause), kZPause, kNamePause);
}

void GameScene::showAlertExit() {
    // Never two dialogs at once: the buttons under the first are already covered.
    if (getChildByName(kNameAlert)) return;
    static constexpr const char* kVoices[] = {"CV_DOUSAREMASUKA", "CV_MOUICCHAUNO", "CV_OKAERIDESUKA"};
    // The divisor has to match the number of entries in kVoices; a voice added there is not drawn
    // until it is raised too.
    playEffect(kVoices[platform::random32() % 3]);

    auto alert = AlertExit::create();
    if (!alert) return;
    alert->setDelegate(this);
    alert->setContents(
        "ご休憩ですか?\nそれともご精算ですか？", "はい", "いいえ", [] { playEffect("CV_ZKARE"); }, [] {},
        [this] {
            playEffect("CV_MAASONDENE");
            goTitle();
        });
    alert->showAlertExit();
    addChild(std::move(alert), kZAlert, kNameAlert);
}

void GameScene::showEndAlert() {
    if (getChildByName(kNameAlert)) return;
    playEffect("CV_HEITEN");
    auto alert = EndAlert::create();
    if (!alert) return;
    alert->setDelegate(this);
    // Declining leaves the machine closed: the next press brings the alert again.
    alert->setContents("閉店だお！", "はい", "いいえ", [] { playEffect("CV_ZKARE"); }, [] {});
    alert->showEndAlert();
    addChild(std::move(alert), kZAlert, kNameAlert);
}

void GameScene::showConfigView() {
    if (getChildByName(kNameConfig)) return;
    auto config = Config::create(this);
    if (!config) return;
    config->setPosition(0, 0);
    if (config->getPanel()) config->getPanel()->setScale(1.0f);
    addChild(std::move(config), kZConfig, kNameConfig);
}

void GameScene::Social() { screenShot(); }

void GameScene::screenShot() {
    const std::string path = FileUtils::getInstance()->getWritablePath() + "screenshot.png";
    // Posting waits for the call-back, so the share page opens only after the picture has been
    // captured; a failed capture posts nothing and leaves screenshotPath_ as it was.
    Director::getInstance()->captureScreen(path, [this](bool ok, const std::string& full) {
        if (!ok) return;
        screenshotPath_ = full;
        NativeBridge::postMessage(0, platform::links::shareMessage(platform::links::kStorePage), full);
    });
}

void GameScene::saveConfig() { Vol::getIns()->Save(); }

void GameScene::updateChange(bool on) {
    if (counter_) counter_->updateCounterChange(on);
}

void GameScene::goTitle() {
    // Calling an empty std::function throws, so without a factory the play screen stays up.
    if (!titleFactory()) return;
    Director::getInstance()->replaceScene(TransitionFade::create(2.0f, titleFactory()(), Color3B::WHITE));
}

void GameScene::EndGame() {
    // A visit is settled once: with its results already up there is nothing left to settle.
    if (SwipeView* open = getSwipeView(); open && open->isSettlement()) return;
    if (SwipeView* open = getSwipeView()) {
        // Taken away at once instead of slid out, because the results panel is added under the
        // same name and getSwipeView must find that one.
        open->removeFromParent();  // a play panel still sliding away
    }
    // Read before settle resets the play data; the review condition below needs the games of the
    // visit that is ending.
    const int games = PlayingData::getIns()->getTotal_Num();

    // The results are read from the visit before it is settled below.
    auto view = SwipeView::create(true);
    if (view) {
        view->setDelegate(this);
        addChild(std::move(view), kZSwipeView, kNameSwipeView);
    }
    // Hidden as under the play panel: the dead pull tab would show through the role table
    // while the results slide in, and faintly for good after.
    if (tab_) tab_->setOpacity(0);
    moveCounterPanel(true);

    // The prompt needs a long enough visit and the review mission still open. It comes after a
    // delay, from the requester if one is set, else from the GameApp.
    if (games >= kReviewGames && !MissionData::getIns()->isMissonNum(kReviewMission)) {
        scheduleOnce(
            [](float) {
                if (reviewRequester()) reviewRequester()(2);
                else if (GameApp* app = GameApp::getInstance()) app->showReview(2);
            },
            kReviewDelay, "review");
    }

    // Has to stay behind everything that reads the visit. It also sets the setting to 0, so the
    // next startGame opens a new visit.
    machine::Visit::settle();
}

void GameScene::onApplicationWillEnterForeground() {
    scheduleOnce(
        [](float) {
            MissionChecker::CheckReview();
            MissionChecker::pop();
        },
        1.0f, "comeBack");
}

// --- keys ---------------------------------------------------------------------------------

void GameScene::createKeyboard() {
    auto keys = EventListenerKeyboard::create();
    // A key the machine used goes no further; the others move and press the focus of the
    // screen on top (the results panel, dialogs).
    keys->onKeyPressed = [this](KeyCode k, Event* e) {
        if (onKey(k, true)) e->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode k, Event* e) {
        if (onKey(k, false)) e->stopPropagation();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

// Returns true when the machine used the key, which stops the event. Each reel has a letter and an
// arrow, and pad B doubles for the right reel.
bool GameScene::onKey(KeyCode key, bool pressed) {
    switch (key) {
        case KeyCode::KEY_SPACE:
        case KeyCode::KEY_PAD_A: return pressLeverKey(key, pressed);
        case KeyCode::KEY_Z:
        case KeyCode::KEY_LEFT_ARROW: return pressStopKey(0, pressed);
        case KeyCode::KEY_X:
        case KeyCode::KEY_DOWN_ARROW: return pressStopKey(1, pressed);
        case KeyCode::KEY_C:
        case KeyCode::KEY_RIGHT_ARROW:
        case KeyCode::KEY_PAD_B: return pressStopKey(2, pressed);
        default: return false;
    }
}

// A touch on the lever's base, only while the lever is on screen and no overlay is in
// front of it: the settlement panel's posting button lies over that spot. What covers the
// lever without being an overlay (bonus view, stop buttons) takes it as it takes a finger.
bool GameScene::pressLeverKey(KeyCode key, bool pressed) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    Sprite* base = lever_ ? lever_->getBase() : nullptr;
    if (!pressed) {
        // Only the key that began the touch can end it: with Space holding the lever, letting go
        // of pad A changes nothing.
        if (leverKey_ != key) return false;
        leverKey_ = KeyCode::KEY_NONE;
        d->touchEnded(kKeyTouchLever, leverKeyAt_);
        return true;
    }
    // One lever touch at a time. A repeat of the held key and any press of Space are swallowed,
    // while pad A pressed during Space is passed on as unused.
    if (leverKey_ != KeyCode::KEY_NONE) return leverKey_ == key || key == KeyCode::KEY_SPACE;
    // With the lever absent or covered, Space is still used up, so it does not press the focused
    // button of an overlay; pad A goes through and can.
    if (!base || !base->getParent() || d->getKeyFocus().isCovered(base)) return key == KeyCode::KEY_SPACE;
    leverKey_ = key;
    // The position is kept for the release, so the touch ends where it began even if the lever has
    // moved meanwhile.
    leverKeyAt_ = base->getParent()->convertToWorldSpace(base->getPosition());
    d->touchBegan(kKeyTouchLever, leverKeyAt_);
    return true;
}

bool GameScene::pressStopKey(int reel, bool pressed) {
    EventDispatcher* d = Director::getInstance()->getEventDispatcher();
    const int id = kKeyTouchStop + reel;
    if (!pressed) {
        // A release whose press was not taken as a stop, such as an arrow that moved an overlay's
        // focus, is passed on as well.
        if (!stopKeyHeld_[reel]) return false;
        stopKeyHeld_[reel] = false;
        d->touchEnded(id, stopKeyAt_[reel]);
        return true;
    }
    // Key repeat while the key is held: used up, but no second touch begins.
    if (stopKeyHeld_[reel]) return true;
    InputPanel* panel = getInputPanel();
    Sprite* button = panel ? panel->getButton(reel) : nullptr;
    // Under an overlay the arrows are the overlay's, to move its focus.
    if (!button || !button->getParent() || d->getKeyFocus().isCovered(button)) return false;
    stopKeyHeld_[reel] = true;
    // Stored at the press because the third stop sends the panel away, and its button may no
    // longer exist when the key is released.
    stopKeyAt_[reel] = button->getParent()->convertToWorldSpace(button->getPosition());
    d->touchBegan(id, stopKeyAt_[reel]);
    return true;
}

#pragma once
// The play screen: the machine with its lamps, the data counter, the lever and the tab of
// the results panel; during a bonus the bonus view, the reels and the stop buttons.
//
// The scene orchestrates, the machine code decides: the game cycle and the books of a
// bonus live in machine::GameCycle, and the scene forwards its lever, tick, stop and
// bonus-step operations to it, draws what the cycle reports (GameCycleListener) and, after
// each step, hands the counter the figures the cycle keeps (machine::CounterFigures).
//
//   building ........... init, createCloud, CreateSwipeTab, createCounterPanel, CreateLever,
//                        createYakumono, awake
//   game cycle ......... didLeverON, didLeverOFF, ChoiceFlag
//   bonus play ......... BonusReady, Stop, BonusIN, didResetReel, BonusLOOP001, ArohaCheck,
//                        UpdateInBonus, BonusLOOP002, FinishedBonus, MoveFinished,
//                        AutoCounting, CheckBonus
//   overlays ........... ShowInputPanel, ShowReelPannel; the results panel (swipeOpen,
//                        swipeClose, swipeClosed), the exit dialog, the closing alert, the
//                        settlement (EndGame), the leave dialog, config, posting
//   desktop ............ keys (Space lever, Z X C / arrows stop buttons; F12 is the runner's)
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/NodeHandle.h"
#include "engine/node/Layer.h"
#include "machine/GameCycle.h"
#include "views/AlertExit.h"
#include "views/BonusView.h"
#include "views/ConfigView.h"
#include "views/EndAlert.h"
#include "views/InputPanel.h"
#include "views/Lever.h"
#include "views/PauseView.h"
#include "views/ReelPanel.h"
#include "views/SwipeView.h"

namespace engine {
class Node;
class Scene;
class Sprite;
}  // namespace engine

class Counter;
class NormalIndicator;

class GameScene : public engine::Layer,
                  public LeverDelegate,
                  public InputPanelDelegate,
                  public ReelPanelDelegate,
                  public BonusViewDelegate,
                  public SwipeDelegate,
                  public AlertExitDelegate,
                  public EndAlertDelegate,
                  public PauseDelegate,
                  public ConfigDelegate,
                  private machine::GameCycleListener {
public:
    // Depths of the play screen, machine parts to the top of the range.
    static constexpr int kZBackground = 1;
    static constexpr int kZMachine = 8;
    static constexpr int kZSwipeView = 1024;
    static constexpr int kZCounter = 2048;
    static constexpr int kZPause = 4096;
    static constexpr int kZBonusView = 8192;
    static constexpr int kZConfig = 8192;
    static constexpr int kZReel = 2147483645;
    static constexpr int kZInput = 2147483646;
    static constexpr int kZAlert = 2147483647;
    static constexpr int kZIndicator = 2147483647;

    static constexpr float kTick = 0.02f;
    static constexpr float kReelFade = 1.9f;
    static constexpr float kBonusViewFade = 2.0f;
    static constexpr int kVibrateMs = 400;

    // The sprite sheets of the play screen, loaded in this order and unloaded at the end.
    static constexpr const char* kSheets[] = {
        "00_Common.plist",      "02_Game.plist",         "04_Radiation-0.plist",  "04_Radiation-1.plist",
        "04_Bonus_002.plist",   "06_InputDevice.plist",  "04_Bonus_Hibiscus.plist",
    };

    // A scene holding one GameScene. The visit must be open (role list built).
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<GameScene> create();

    GameScene();  // loads the sheets
    ~GameScene() override;
    bool init() override;

    // --- building ----------------------------------------------------------------------
    void createCloud();
    void CreateSwipeTab();
    void createCounterPanel();
    void CreateLever();
    void createYakumono();
    void awake(float dt);
    void moveCounterPanel(bool down);

    // --- game cycle --------------------------------------------------------------------
    void didLeverON() override;
    void didLeverOFF() override;  // also BonusViewDelegate
    void ChoiceFlag(float dt);

    // --- bonus play --------------------------------------------------------------------
    void BonusReady(machine::tagTypeBonus type);
    void Stop(int reel) override;  // InputPanelDelegate (and ReelPanelDelegate)
    void BonusIN();
    void didResetReel() override;
    void BonusLOOP001();
    void ArohaCheck();
    void UpdateInBonus();
    void BonusLOOP002();
    void FinishedBonus();
    void MoveFinished(engine::Node* node);
    void AutoCounting(int n);
    void CheckBonus() override;  // also BonusViewDelegate

    void ShowInputPanel();
    void ShowReelPannel();
    void showEndAlert() override;

    // --- results panel, dialogs, config ----------------------------------------------------
    // The results panel in its play (false) or settlement (true) form, named "SWIPEVIEW".
    void swipeOpen(bool endOfVisit);
    void swipeClose() override;            // SwipeDelegate, AlertExitDelegate, EndAlertDelegate
    void swipeClosed() override;           // SwipeDelegate
    void swipeClose(float delay) override; // AlertExitDelegate, EndAlertDelegate
    void showPause() override;
    void showAlertExit() override;
    void showConfigView() override;
    void Social() override;
    void screenShot();
    void saveConfig() override;
    void updateChange(bool on) override;
    void goTitle() override;
    void Cancel() override {}
    // Settlement: the results of the visit (which books it), then the visit cleared.
    void EndGame() override;

    SwipeView* getSwipeView() const { return getChildByName<SwipeView>(kNameSwipeView); }
    static constexpr const char* kNameSwipeView = "SWIPEVIEW";
    static constexpr const char* kNameAlert = "ALERT";
    static constexpr const char* kNamePause = "PAUSE";
    static constexpr const char* kNameConfig = "CONFIG";
    static constexpr float kReviewDelay = 1.3f;
    // Games of a visit from which the closing review prompt is offered.
    static constexpr int kReviewGames = 10000;
    static constexpr int kReviewMission = 97;

    // Called by the application 1 s after it comes back from the background.
    void onApplicationWillEnterForeground();

    // --- desktop -----------------------------------------------------------------------
    // A numbered PNG in screenshots/ of the writable directory, written after the next frame.
    // Where the title scene comes from (installed by the shell); without one, goTitle stays.
    using SceneFactory = std::function<std::unique_ptr<engine::Scene>()>;
    static void setTitleSceneFactory(SceneFactory factory);
    // Who shows the review prompt; by default the running application.
    using ReviewRequester = std::function<void(int mode)>;
    static void setReviewRequester(ReviewRequester requester);

    // --- state, for the runner and the tests -------------------------------------------
    machine::GameCycle& cycle() { return cycle_; }
    const machine::GameCycle& cycle() const { return cycle_; }
    machine::PlayState getPlayState() const { return cycle_.getPlayState(); }
    Counter* getCounter() const { return counter_; }
    Lever* getLever() const { return lever_; }
    ReelPanel* getReelPanel() const { return reel_; }
    BonusView* getBonusView() const { return bonusView_; }
    InputPanel* getInputPanel() const;
    NormalIndicator* getIndicator() const { return indicator_; }
    engine::Sprite* getTab() const { return tab_; }
    bool isReelStopped(int reel) const { return reel >= 0 && reel < 3 && stopped_[reel]; }
    const std::string& getLastScreenshot() const { return screenshotPath_; }

private:
    // The counter shows the cycle's figures; called after every step of the cycle.
    void showFigures();
    // One step of the cycle, then the figures it leaves.
    void step(void (machine::GameCycle::*op)());

    // GameCycleListener: what the cycle tells the screen.
    void scheduleTicks() override;
    void unscheduleTicks() override;
    void bonusReady(machine::tagTypeBonus type) override;
    void bonusStarts(const machine::BonusStart& start, int bonusGames) override;
    void bonusGameBegins() override;
    void bonusGameRole(std::string_view role) override;
    void bonusHandStop(machine::PlayState state, std::string_view voice) override;
    void bonusAutoStop() override;
    void bonusCoin(int net) override;
    void stockAnnounced() override;
    void scheduleBonusLOOP002(float seconds) override;
    void reelReset() override;
    void arohaAtEnd() override;
    void bonusClosing() override;

    void createKeyboard();
    // True when the key was the machine's (lever, stop buttons).
    bool onKey(engine::KeyCode key, bool pressed);
    bool pressLeverKey(engine::KeyCode key, bool pressed);
    bool pressStopKey(int reel, bool pressed);
    void hideInputPanel(InputPanel* panel);

    machine::GameCycle cycle_;
    engine::Size size_;
    Counter* counter_ = nullptr;
    Lever* lever_ = nullptr;
    ReelPanel* reel_ = nullptr;
    BonusView* bonusView_ = nullptr;
    NormalIndicator* indicator_ = nullptr;
    engine::Sprite* tab_ = nullptr;
    engine::NodeHandle input_;  // the stop buttons now taking presses
    bool stopped_[3] = {false, false, false};
    std::string screenshotPath_;
    engine::KeyCode leverKey_ = engine::KeyCode::KEY_NONE;  // the key holding the lever
    engine::Vec2 leverKeyAt_;
    bool stopKeyHeld_[3] = {false, false, false};
    engine::Vec2 stopKeyAt_[3];
};

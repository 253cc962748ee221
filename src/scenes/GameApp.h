#pragma once
// The game's application: start-up, going to the background and coming back, the review
// hook and the announcement of cleared missions and unlocked levers.
//
// Mission popups: the queue logic is MissionAnnouncer's (src/data); this class is its host
// and puts the popups on the running scene. The popup views are MissionPop's, handed in at
// launch through setMissionPopupFactory; without a factory nothing is presented and the
// cleared missions wait in the queue (none is lost).
#include <functional>
#include <memory>
#include <string>

#include "data/MissionPopDelegate.h"
#include "engine/base/Application.h"
#include "engine/files/Value.h"

namespace engine {
class Node;
}

class GameApp : public engine::Application, public MissionPopDelegate, private MissionPopupPresenter {
public:
    static constexpr float kDesignWidth = 768;
    static constexpr float kDesignHeight = 1024;
    static constexpr double kFrameInterval = 1.0 / 45.0;
    static constexpr const char* kAudioList = "audio.json";
    static constexpr const char* kTitleMusic = "BGM_001";
    // Looked up in this order, after the resource root itself.
    static constexpr const char* kSearchPaths[] = {"img",           "img/common", "img/01_Title", "img/Slot",
                                                   "img/Slot/Lever", "img/Icon",   "fonts/",       "img/Indicator_Parts"};
    static constexpr const char* kComeToForeground = "EVENT_COME_TO_FOREGROUND_APP";
    // Above everything a screen puts in its own layer.
    static constexpr int kZMissionPop = 2147483647;
    static constexpr int kZReview = 2147483647;  // on the running scene's main layer

    // The running application when it is a GameApp.
    static GameApp* getInstance();

    GameApp();
    ~GameApp() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The come-back checks of the screen shown: the title's or the play scene's.
    void checkComeBackMission();
    // The review prompt in a mode (0, 1, 2) over the screen shown; mode 2 with its voice.
    void showReview(int mode);

    // MissionPopDelegate: the announcement driver.
    void MissionChecker() override;
    void closeMissionPop() override;
    void setActiveMission(bool active);
    bool getActiveMission() const;

    // Popup views: a node that starts itself when it enters and calls
    // delegate->closeMissionPop() when it has finished.
    struct MissionPopupFactory {
        std::function<std::unique_ptr<engine::Node>(int num, const engine::ValueMap& entry, MissionPopDelegate* d)>
            mission;
        std::function<std::unique_ptr<engine::Node>(int kind, MissionPopDelegate* d)> lever;
    };
    void setMissionPopupFactory(MissionPopupFactory factory);

private:
    void showMissionPop(int num, const engine::ValueMap& entry, MissionPopDelegate* delegate) override;
    void showLeverPop(int kind, MissionPopDelegate* delegate) override;
    void present(std::unique_ptr<engine::Node> popup);

    MissionPopupFactory popups_;
};

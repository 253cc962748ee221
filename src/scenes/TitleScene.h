#pragma once
// The title: hall background with drifting clouds, the character and the logo, the start
// button that opens the setting selection, the mission and history buttons, the prize
// count and the dock. Start opens or resumes a visit and cross-fades to the play scene.
//
// The dock, mission, history and prize buttons press with their sounds; what they open
// (mission and history screens, posting, config, help, links), the daily login check and
// the hidden-code area come with the title menu actions.
#include <memory>

#include "engine/base/NodeHandle.h"
#include "engine/base/Types.h"
#include "engine/node/Layer.h"
#include "views/BasicModeView.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Scene;
}  // namespace engine

class TitleScene : public engine::Layer, public BasicModeViewDelegate {
public:
    static constexpr const char* kSheets[] = {"01_Title.plist", "00_Common_Dock.plist", "00_Common.plist"};
    // Unloaded when the title goes; the common sheet stays for the screens that follow.
    static constexpr const char* kOwnSheets[] = {"01_Title.plist", "00_Common_Dock.plist"};
    static constexpr const char* kStarLabel = "LABEL_STAR";
    static constexpr const char* kComeToForeground = "EVENT_COME_TO_FOREGROUND_APP";
    static constexpr float kToGame = 0.5f;
    static constexpr float kComeBackDelay = 1.0f;
    static constexpr int kZChara = 8;
    static constexpr int kZStar = 9;
    static constexpr int kZLogo = 10;
    static constexpr int kZMenu = 11;
    static constexpr int kZSelection = 1024;
    static constexpr float kCloudTravel = 1024;
    static constexpr float kCloudTime = 300;
    // The dock's icons, left to right, at these x inside the bar.
    static constexpr const char* kDockIcons[] = {"Dock_Twitter.png", "Dock_Review.png", "Dock_Config.png",
                                                 "Dock_Site.png",    "Dock_Apps.png",   "Dock_Help.png"};
    static constexpr float kDockX[] = {36, 128, 220, 312, 404, 496};
    enum DockItem { kDockTwitter, kDockReview, kDockConfig, kDockSite, kDockApps, kDockHelp };

    // A scene holding one TitleScene.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<TitleScene> create();

    TitleScene();  // records the visible size, loads the sheets
    ~TitleScene() override;
    bool init() override;
    void CreateBtn();
    void CreateStar();

    // Called by the application when it comes back from the background.
    void onApplicationWillEnterForeground();

    // BasicModeViewDelegate
    void closeBasicMode(const ModeAry& modes) override;
    void cloisedBasicMode(bool start) override;
    // Resumes the stored visit or opens a new one, then the play scene.
    void startGame() override;

    // For the tests and the runner.
    engine::Menu* getMainMenu() const { return mainMenu_; }
    engine::Menu* getDockMenu() const { return dockMenu_; }
    engine::MenuItemSprite* getStartButton() const { return startButton_; }
    engine::MenuItemSprite* getDockItem(DockItem i) const { return dock_[i]; }
    BasicModeView* getSelectionView() const;
    engine::Label* getStarLabel() const { return star_; }
    void openSelection();  // what the start button does after its sound

private:
    void addBackground();

    engine::Size size_;
    engine::Menu* dockMenu_ = nullptr;
    engine::Menu* mainMenu_ = nullptr;
    engine::NodeHandle selection_;  // the open selection view (it removes itself)
    engine::MenuItemSprite* startButton_ = nullptr;
    engine::MenuItemSprite* dock_[6] = {};
    engine::Label* star_ = nullptr;
};

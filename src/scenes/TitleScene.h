#pragma once
// The title: hall background with drifting clouds, the character and the logo, the start
// button that opens the setting selection, the mission and history buttons, the prize
// count and the dock. Start opens or resumes a visit and cross-fades to the play scene.
//
// It is also the hub of the shell: the mission and history screens, the prize trade (the
// prize button), and from the dock posting a screenshot, the review prompt, the config
// screen, the maker's site and developer page, and the manual. Each time the title is
// built it runs the daily login check and lays the hidden-code area over its upper half.
#include <memory>

#include "engine/base/NodeHandle.h"
#include "engine/base/Types.h"
#include "engine/node/Layer.h"
#include "views/BasicModeView.h"
#include "views/ConfigView.h"
#include "views/LoginView.h"
#include "views/TradeShop.h"
#include "views/Tricks.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Scene;
}  // namespace engine

class TitleScene : public engine::Layer,
                   public BasicModeViewDelegate,
                   public LoginDelegate,
                   public ConfigDelegate,
                   public TrickDelegate,
                   public TradeShopDelegate {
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
    static constexpr int kZTricks = 1024;
    static constexpr int kZConfig = 1000;
    static constexpr int kZHelp = 4096;
    static constexpr int kZTradeShop = 2048;
    static constexpr const char* kConfigName = "TITLE_CONFIG";
    static constexpr const char* kHelpName = "TITLE_HELP";
    static constexpr const char* kTradeShopName = "TITLE_TRADE";
    static constexpr const char* kTricksName = "TITLE_TRICKS";
    static constexpr const char* kScreenshot = "screenshot.png";
    static constexpr int kPostedMission = 98;
    static constexpr int kTrickMission = 99;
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
    // The closing steps of init: the daily login bonus, then the hidden-code area.
    void checkLogin();
    void createTrickArea();

    // Called by the application when it comes back from the background.
    void onApplicationWillEnterForeground();

    // BasicModeViewDelegate
    void closeBasicMode(const ModeAry& modes) override;
    void cloisedBasicMode(bool start) override;
    // Resumes the stored visit or opens a new one, then the play scene.
    void startGame() override;

    // What the buttons open, after their sounds.
    void openMission();
    void openHistory();
    void openTradeShop();
    void showConfigView();
    void showHelp();
    // Saves a picture of the screen as "screenshot.png" and posts it with the share
    // message; a post that went out achieves mission 98.
    void Social();
    void openSite();
    void openDeveloperPage();

    // TrickDelegate
    void InputEnd(bool success) override;
    // ConfigDelegate
    void saveConfig() override;
    void updateChange(bool godEye) override;
    // LoginDelegate
    void LoginClosed() override;
    // TradeShopDelegate
    void didCloseTradeShop() override;

    // For the tests and the runner.
    engine::Menu* getMainMenu() const { return mainMenu_; }
    engine::Menu* getDockMenu() const { return dockMenu_; }
    engine::MenuItemSprite* getStartButton() const { return startButton_; }
    engine::MenuItemSprite* getDockItem(DockItem i) const { return dock_[i]; }
    BasicModeView* getSelectionView() const;
    engine::Label* getStarLabel() const { return star_; }
    engine::MenuItemSprite* getMissionButton() const { return missionButton_; }
    engine::MenuItemSprite* getHistoryButton() const { return historyButton_; }
    engine::MenuItemSprite* getPrizeButton() const { return prizeButton_; }
    Tricks* getTricks() const;
    void openSelection();  // what the start button does after its sound

private:
    void addBackground();

    engine::Size size_;
    engine::Menu* dockMenu_ = nullptr;
    engine::Menu* mainMenu_ = nullptr;
    engine::NodeHandle selection_;  // the open selection view (it removes itself)
    engine::MenuItemSprite* startButton_ = nullptr;
    engine::MenuItemSprite* missionButton_ = nullptr;
    engine::MenuItemSprite* historyButton_ = nullptr;
    engine::MenuItemSprite* prizeButton_ = nullptr;
    engine::MenuItemSprite* dock_[6] = {};
    engine::Label* star_ = nullptr;
    bool posting_ = false;  // a screenshot on its way to the post
};

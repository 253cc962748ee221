#pragma once
// The setting selection the title's start button opens: six toggles for settings 1 to 6
// (the settings a new visit's setting is drawn from), a close and a start button, and a
// lock plate over the toggles while they may not be changed.
//
//   opening ..... panel rises from below with an elastic ease over a dimmed screen
//   locks ....... choosing not allowed: "…_01"; else a visit in progress: "…_02"
//   closing ..... both buttons hand the toggles back; neither acts with all six off
#include <array>
#include <memory>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItemToggle;
class Node;
class Sprite;
}  // namespace engine

class BasicModeViewDelegate {
public:
    using ModeAry = std::array<bool, 6>;  // setting 1 first
    virtual ~BasicModeViewDelegate() = default;
    virtual void startGame() {}
    virtual void cloisedBasicMode(bool start) {}
    virtual void closeBasicMode(const ModeAry& modes) {}
};

class BasicModeView : public engine::Layer {
public:
    using ModeAry = BasicModeViewDelegate::ModeAry;

    static constexpr const char* kSheet = "08_BasicMode.plist";
    static constexpr const char* kLockNoChoice = "BasicMode_Lock_ALL_01.png";
    static constexpr const char* kLockInVisit = "BasicMode_Lock_ALL_02.png";
    static constexpr float kPanelWidth = 578;
    static constexpr float kPanelHeight = 1024;
    static constexpr float kRowX = 289;
    static constexpr float kRowY = 269;
    static constexpr float kButtonY = 176;
    static constexpr float kButtonShift = 128;
    static constexpr float kTogglePadding = 11;
    static constexpr int kZBase = 8;
    static constexpr int kZMenu = 16;
    static constexpr int kZLock = 1024;
    static constexpr float kOpenTime = 0.6f;
    static constexpr float kOpenPeriod = 0.6f;
    static constexpr float kOpenFade = 0.3f;
    static constexpr float kDimFadeIn = 0.4f;
    static constexpr uint8_t kDimOpacity = 127;
    static constexpr float kCloseTime = 0.4f;
    static constexpr float kDimFadeOut = 0.3f;
    static constexpr uint8_t kPressedOpacity = 128;
    static const engine::Color3B kOffColour;  // (128, 128, 128)
    static const engine::Color3B kOnColour;   // (0, 177, 255)

    static std::unique_ptr<BasicModeView> create(BasicModeViewDelegate* delegate);
    BasicModeView();  // loads the sheet
    ~BasicModeView() override;
    bool init() override;

    void setDelegate(BasicModeViewDelegate* d) { delegate_ = d; }

    void CreateBase();
    void CreateLeverPanel();

    // Called in this order right after init: setModeAry applies the lock from the two flags.
    void setisContinue(bool v) { isContinue = v; }
    bool getisContinue() const { return isContinue; }
    void setcanSelects(bool v) { canSelects = v; }
    bool getcanSelects() const { return canSelects; }
    void setModeAry(const ModeAry& modes);
    ModeAry getModeAry() const { return modeAry_; }

    // Press handler of toggle k (0..5); the toggle has already switched.
    void changeActive(int k, engine::MenuItemToggle* toggle);
    // Both buttons: hands the toggles to the delegate and slides out, unless all are off.
    void CloseSelf();
    void pressStart();
    void pressClose();

    // The setting of a new visit: one of the settings switched on, by the random source.
    // Six off (only a damaged save holds that) draws from all six.
    static int SelectSettei(const ModeAry& modes);

    // For the title and the tests.
    bool getStartFlag() const { return start_; }
    bool isClosing() const { return closing_; }
    engine::Node* getPanel() const { return panel_; }
    engine::LayerColor* getDim() const { return dim_; }
    engine::MenuItemToggle* getToggle(int k) const { return k >= 0 && k < 6 ? toggles_[k] : nullptr; }
    engine::Menu* getToggleMenu() const { return toggleMenu_; }
    engine::Menu* getButtonMenu() const { return buttonMenu_; }
    engine::Node* getCloseButton() const { return closeButton_; }
    engine::Node* getStartButton() const { return startButton_; }
    engine::Sprite* getLock() const { return lock_; }

private:
    std::unique_ptr<engine::Node> buttonImage(const char* caption, bool tinted, uint8_t opacity) const;

    BasicModeViewDelegate* delegate_ = nullptr;
    engine::Size size_;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* panel_ = nullptr;
    bool isContinue = false;
    bool canSelects = false;
    bool start_ = false;
    ModeAry modeAry_{true, true, true, true, true, true};
    std::array<engine::MenuItemToggle*, 6> toggles_{};
    engine::Menu* toggleMenu_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;
    engine::Node* closeButton_ = nullptr;
    engine::Node* startButton_ = nullptr;
    engine::Sprite* lock_ = nullptr;
    bool closing_ = false;
};

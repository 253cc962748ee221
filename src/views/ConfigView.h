#pragma once
// The settings panel that slides up over the title or the play screen: effect and music
// volumes, vibration, the god-eye display and the auto-lever speed.
//
//   volumes ...... reach Vol (and the music playing) at once; the file only through the
//                  owner's saveConfig
//   god-eye ...... the owner hears of a change at the moment of the press
//   the rest ..... vibration, lever speed and god-eye go to the stores when it closes
#include <array>
#include <memory>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItemSprite;
class MenuItemToggle;
class Node;
}  // namespace engine

class ConfigDelegate {
public:
    virtual ~ConfigDelegate() = default;
    // The panel has closed its settings into the stores; the owner saves Vol.
    virtual void saveConfig() {}
    virtual void updateChange(bool godEye) {}
};

// The two rows of volume steps, rebuilt from Vol by setDrawPrimitives.
class VolPanel : public engine::Layer {
public:
    static constexpr float kWidth = 578;
    static constexpr float kHeight = 60;
    static constexpr int kSteps = 10;
    static constexpr float kSeBarX = 84;
    static constexpr float kBgmBarX = 366;
    static constexpr float kBarStep = 14;
    static constexpr float kBarY = 20;
    // A caption's box in its own points (drawn at scale 0.5): 13 points of it below the text.
    static constexpr engine::Size kCaptionBox{260, 50};
    static constexpr uint8_t kBarOffOpacity = 40;

    static std::unique_ptr<VolPanel> create();  // constructed and init()ed
    bool init() override;
    void setDrawPrimitives();
};

class Config : public engine::Layer {
public:
    enum VolumeButton { kSeMinus, kSePlus, kBgmMinus, kBgmPlus };
    static constexpr int kSpeeds = 6;

    static constexpr const char* kSheet = "08_ConfigParts.plist";
    static constexpr const char* kSpeedNumbers[kSpeeds] = {"Config_Num_001", "Config_Num_003", "Config_Num_005",
                                                           "Config_Num_010", "Config_Num_100", "Config_Num_999"};
    static constexpr float kPanelWidth = 578;
    static constexpr float kPanelHeight = 1024;
    static constexpr float kMidX = 289;
    static constexpr float kVolumeY = 400;
    static constexpr float kCloseY = 176;
    static constexpr float kSpeedRowY = 269;
    static constexpr float kSpeedPadding = 12;
    static constexpr float kEyeX = 70;
    static constexpr float kViveX = 508;
    static constexpr int kZBase = 8;
    static constexpr int kZMenu = 16;
    static constexpr float kOpenTime = 0.6f;
    static constexpr float kOpenPeriod = 0.6f;
    static constexpr float kOpenFade = 0.3f;
    static constexpr float kDimFadeIn = 0.4f;
    static constexpr uint8_t kDimOpacity = 127;
    static constexpr float kCloseTime = 0.4f;
    static constexpr float kDimFadeOut = 0.3f;
    static constexpr int kVibrateMs = 400;
    static const engine::Color3B kOnColour;      // (0, 177, 255)
    static const engine::Color3B kOtherColour;   // (220, 220, 220)
    static const engine::Color3B kLockedColour;  // (80, 80, 80)

    // Constructed, delegate set, init()ed: the panel is already sliding in. The owner adds
    // it at the origin (title: z-order 1000; play screen: its config z-order).
    static std::unique_ptr<Config> create(ConfigDelegate* delegate);
    Config();  // loads the sheet
    ~Config() override;
    // Reads Vol and RootData, builds the panel and opens it.
    bool init() override;

    void setDelegate(ConfigDelegate* d) { delegate_ = d; }

    void CreateBase();
    void CreateVive();
    void CreateEye();
    void CreateLeverPanel();

    // Makes index (0..5) the chosen lever speed and repaints the six buttons.
    void changeActive(int index);
    // Writes the choices back, tells the delegate and slides out (once).
    void CloseSelf();

    // Press handlers, as the buttons call them.
    void pressVolume(VolumeButton which);
    void pressVive();
    void pressEye();
    void pressSpeed(int index);
    void pressClose();

    // For the owners and the tests.
    engine::Node* getPanel() const { return panel_; }
    engine::LayerColor* getDim() const { return dim_; }
    VolPanel* getVolPanel() const { return volPanel_; }
    bool getVive() const { return vive_; }
    bool getGodEye() const { return godEye_; }
    int getLeverIte() const { return leverIte_; }
    const std::array<int, kSpeeds>& getLeverLevels() const { return levels_; }
    engine::MenuItemSprite* getSpeedButton(int i) const { return i >= 0 && i < kSpeeds ? speeds_[i] : nullptr; }
    engine::MenuItemSprite* getVolumeButton(VolumeButton b) const { return volumes_[b]; }
    engine::MenuItemSprite* getCloseButton() const { return close_; }
    engine::MenuItemToggle* getViveToggle() const { return viveToggle_; }
    engine::MenuItemToggle* getEyeToggle() const { return eyeToggle_; }
    bool isClosing() const { return closing_; }

private:
    std::unique_ptr<engine::Node> speedImage(int index, const engine::Color3B& tint, uint8_t opacity,
                                             bool locked) const;
    std::unique_ptr<engine::Node> framed(const char* base, const char* inner, const engine::Color3B& tint,
                                         uint8_t opacity) const;
    engine::Menu* addMenu();  // at the panel's origin, z-order of the menus

    engine::Size size_;
    ConfigDelegate* delegate_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::MenuItemToggle* viveToggle_ = nullptr;
    bool vive_ = true;
    engine::MenuItemToggle* eyeToggle_ = nullptr;
    bool godEye_ = false;
    engine::LayerColor* dim_ = nullptr;
    int leverIte_ = 5;
    std::array<int, kSpeeds> levels_{};
    VolPanel* volPanel_ = nullptr;
    std::array<engine::MenuItemSprite*, kSpeeds> speeds_{};
    std::array<engine::MenuItemSprite*, 4> volumes_{};
    engine::MenuItemSprite* close_ = nullptr;
    engine::Menu* buttonMenu_ = nullptr;  // volumes and close
    engine::Menu* speedMenu_ = nullptr;
    engine::Menu* toggleMenu_ = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> blocker_;
    bool closing_ = false;
};

// The name the scenes know the screen by.
using ConfigView = Config;

#pragma once
// The modal paper panel of the title's mission and history screens: a dimmed screen, a
// 578 x 1024 panel that drops in from above with an elastic ease, a close button that
// rises from below, and every touch swallowed while it exists. Subclasses fill the panel.
//
//   opening ..... dim to 163 in 0.8 s; panel fades in 0.4 s and drops 1024 pts (elastic 0.6 s)
//   closing ..... "SE_PAPER_CLOSE"; panel goes back up, button down; removed after 0.3 s
#include <memory>

#include "engine/base/Types.h"
#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
}  // namespace engine
class EventListenerGesture;

class ModalPanel : public engine::Layer {
public:
    static constexpr const char* kSheet = "09_Modalbase.plist";
    static constexpr const char* kBackground = "Modalbase_Bg.png";
    static constexpr const char* kCloseImage = "Modalbase_Btn_CLOSE.png";
    static constexpr const char* kOpenSound = "SE_PAPER_OPEN";
    static constexpr const char* kCloseSound = "SE_PAPER_CLOSE";
    static constexpr float kPanelWidth = 578;
    static constexpr float kPanelHeight = 1024;
    static constexpr float kDropHeight = 1024;
    static constexpr float kDimFadeIn = 0.8f;
    static constexpr uint8_t kDimOpacity = 163;
    static constexpr float kPanelFadeIn = 0.4f;
    static constexpr float kPanelDrop = 0.6f;
    static constexpr float kPanelPeriod = 0.8f;
    static constexpr float kButtonStartY = -32;
    static constexpr float kButtonY = 168;
    static constexpr float kButtonRise = 0.4f;
    static constexpr float kButtonPeriod = 0.8f;
    static constexpr uint8_t kButtonPressedOpacity = 127;
    static constexpr float kCloseDim = 0.3f;
    static constexpr float kClosePanelMove = 0.24f;
    static constexpr float kClosePanelFade = 0.3f;
    static constexpr float kCloseButtonFade = 0.2f;
    static constexpr float kRemoveAfter = 0.3f;
    static constexpr int kZDim = 0;
    static constexpr int kZPanel = 1;
    static constexpr int kZMenu = 2;

    ModalPanel();  // loads the sheet
    ~ModalPanel() override;  // unloads it and purges cached textures
    // Builds the dim, the panel (filled by buildContents) and the close button, and starts
    // the opening movements.
    bool init() override;

    // The close button: slides out and removes itself. A second call does nothing.
    virtual void CloseSelf();

    bool isClosing() const { return closing_; }
    engine::LayerColor* getDim() const { return dim_; }
    engine::Node* getPanel() const { return panel_; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton_; }
    engine::Menu* getMenu() const { return menu_; }
    // The screens' gesture recogniser on the panel; the list and the close button take their
    // own touches first.
    const std::shared_ptr<EventListenerGesture>& getGesture() const { return gesture_; }

protected:
    // Adds the screen's own contents to the panel (panel coordinates, 578 x 1024).
    virtual void buildContents(engine::Node* panel) {}

    engine::Size size_;

private:
    std::shared_ptr<engine::EventListenerTouchOneByOne> listener_;
    std::shared_ptr<EventListenerGesture> gesture_;
    engine::LayerColor* dim_ = nullptr;
    engine::Node* panel_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemSprite* closeButton_ = nullptr;
    bool closing_ = false;
};

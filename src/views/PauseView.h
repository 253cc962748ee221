#pragma once
// The leave dialog over the settled visit's results: back to the title, or stay and look.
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

class PauseDelegate {
public:
    virtual ~PauseDelegate() = default;
    virtual void goTitle() = 0;
    virtual void Cancel() {}
};

class Pause : public engine::Layer {
public:
    static constexpr const char* kSheet = "00_Common_Pause.plist";
    static constexpr float kWidth = 578;
    static constexpr float kHeight = 1024;
    static constexpr uint8_t kCoverOpacity = 198;
    static constexpr float kCoverFadeIn = 0.4f;
    static constexpr float kContainerFadeIn = 0.2f;
    static constexpr float kFlyTime = 1.0f;
    static constexpr float kFlyPeriod = 0.6f;
    static constexpr float kButtonFadeIn = 0.5f;
    static constexpr uint8_t kButtonStartOpacity = 127;
    static constexpr float kContainerFadeOut = 0.2f;
    static constexpr float kCoverFadeOut = 0.3f;
    static constexpr float kRemoveAfter = 0.4f;
    static constexpr int kZContainer = 10;
    static constexpr int kZCover = 9;
    static const engine::Color3B kTitleTint;   // (255, 0, 160)
    static const engine::Color3B kResumeTint;  // (0, 195, 255)

    // Constructed and init()ed; the caller sets the delegate and calls createView.
    static std::unique_ptr<Pause> create();
    Pause();  // loads the sheet
    ~Pause() override;
    bool init() override;

    void setDelegate(PauseDelegate* d) { delegate_ = d; }
    void CreateBase();
    // The two buttons fly in; the argument is unused.
    void createView(int);

    // Title button: the owner leaves for the title.
    void doneBtnTitle();
    // Resume button: the dialog fades and removes itself.
    void CloseSelf();

    engine::Node* getContainer() const { return container_; }
    engine::LayerColor* getCover() const { return cover_; }
    engine::MenuItemSprite* getTitleButton() const { return title_; }
    engine::MenuItemSprite* getResumeButton() const { return resume_; }
    engine::Menu* getMenu() const { return menu_; }
    bool isClosing() const { return closing_; }

private:
    PauseDelegate* delegate_ = nullptr;
    engine::Size size_;
    std::shared_ptr<engine::EventListenerTouchOneByOne> blocker_;
    engine::Node* container_ = nullptr;
    engine::LayerColor* cover_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItemSprite* title_ = nullptr;
    engine::MenuItemSprite* resume_ = nullptr;
    bool answered_ = false;
    bool closing_ = false;
};

// The name the scenes know the dialog by.
using PauseView = Pause;

#pragma once
// The three stop buttons. Created for the lineup of a bonus and for each bonus game stopped
// by hand; it rises in, lights its buttons, reports each press as Stop(reel), and sinks
// out and removes itself when the scene has seen all three stops. While on screen it takes
// every touch, so nothing below it (the lever, the tab) reacts.
#include <array>
#include <memory>

#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {
class ActionInterval;
class Sprite;
class Touch;
}  // namespace engine

class InputPanelDelegate {
public:
    virtual ~InputPanelDelegate() = default;
    // reel 0 left, 1 centre, 2 right
    virtual void Stop(int reel) {}
};

class InputPanel : public engine::Layer {
public:
    static constexpr float kWidth = 672;
    static constexpr float kHeight = 184;
    static constexpr float kScale = 0.5f;
    static constexpr float kSink = 104;           // below its place while hidden
    static constexpr float kButtonSpacing = 322;  // in the background's own pixels
    static constexpr int kButtonZ = 8;
    static constexpr float kMoveTime = 0.5f;
    static constexpr float kShowRate = 0.16f;
    static constexpr float kHideRate = 0.64f;
    static constexpr uint8_t kPressedOpacity = 153;

    // Builds the parts and starts showing (setActive(true)).
    static std::unique_ptr<InputPanel> create();
    InputPanel();
    ~InputPanel() override;
    bool init() override;

    void setDelegate(InputPanelDelegate* d) { delegate_ = d; }
    InputPanelDelegate* getDelegate() const { return delegate_; }

    // true: show and light all three buttons; false: stop taking presses, hide, remove.
    virtual bool getActive() const { return Active; }
    virtual void setActive(bool on);
    virtual bool getActiveLeft() const { return ActiveLeft; }
    virtual void setActiveLeft(bool on);
    virtual bool getActiveCenter() const { return ActiveCenter; }
    virtual void setActiveCenter(bool on);
    virtual bool getActiveRight() const { return ActiveRight; }
    virtual void setActiveRight(bool on);

    void resetActive();
    void closeSelf();

    // A press and release of one button as a touch would do them (the scene's keys use
    // these). pressButton is refused while the buttons take no presses or one is held.
    bool pressButton(int tag);
    void releaseButton(bool cancelled = false);

    // Whether the button handler takes presses (after the show movement, before hiding).
    bool isAcceptingPresses() const;
    int getHeldButton() const;  // tag of the held button, -1 for none
    engine::Sprite* getBackground() const { return background_; }
    engine::Sprite* getButton(int tag) const;

private:
    void createParts();
    void createTouchHandlers();
    bool onButtonTouchBegan(engine::Touch* touch);

    InputPanelDelegate* delegate_ = nullptr;
    bool Active = true;
    bool ActiveLeft = true;
    bool ActiveCenter = true;
    bool ActiveRight = true;
    engine::Sprite* background_ = nullptr;
    std::array<engine::Sprite*, 3> buttons_{};
    engine::Sprite* held_ = nullptr;
    int heldTouchId_ = -1;
    std::shared_ptr<engine::EventListenerTouchOneByOne> buttonListener_;
    std::shared_ptr<engine::EventListenerTouchOneByOne> blockListener_;
    // Kept for reuse; clones run on the background.
    std::unique_ptr<engine::ActionInterval> showMove_;
    std::unique_ptr<engine::ActionInterval> hideMove_;
};

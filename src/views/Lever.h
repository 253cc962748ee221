#pragma once
// The lever: held down it runs games, let go it springs back. Its own full-screen layer;
// the touch handler sits on the base picture.
#include <memory>

#include "engine/base/Types.h"
#include "engine/node/Layer.h"

namespace engine {
class Action;
class ActionInterval;
class Sprite;
}  // namespace engine

class LeverDelegate {
public:
    virtual ~LeverDelegate() = default;
    virtual void didLeverON() {}
    virtual void didLeverOFF() {}
};

class Lever : public engine::Layer {
public:
    static constexpr float kScale = 0.5f;
    static constexpr int kZ = 8;
    static constexpr float kRestHeight = 0.28f;   // of the layer's height
    static constexpr float kDownHeight = 0.18f;
    static constexpr float kPressTime = 0.2f;
    static constexpr float kPressPeriod = 0.4f;
    static constexpr float kReturnTime = 0.3f;
    static constexpr float kReturnPeriod = 0.6f;

    static std::unique_ptr<Lever> create();
    Lever();
    ~Lever() override;
    bool init() override;

    void setDelegate(LeverDelegate* d) { delegate_ = d; }
    LeverDelegate* getDelegate() const { return delegate_; }

    virtual bool getcanLeverOFF() const { return canLeverOFF; }
    virtual void setcanLeverOFF(bool v) { canLeverOFF = v; }

    // The touch handler calls these; the scene's keys may too (Space held = lever held).
    void LeverON();
    void LeverOFF();
    // Springs back at once, also while the finger is still down (a bonus was booked).
    void LeverOFF_Anm();

    // Whether the lever is held now (by a touch, or by the keyboard through LeverON).
    // A second touch while it is held is not taken.
    bool isHeld() const { return held_; }

    engine::Sprite* getBase() const { return base_; }
    engine::Sprite* getLeverPicture() const { return lever_; }
    engine::Vec2 restPosition() const;
    engine::Vec2 downPosition() const;

private:
    void createTouchHandler();

    LeverDelegate* delegate_ = nullptr;
    bool canLeverOFF = false;
    engine::Sprite* base_ = nullptr;
    engine::Sprite* lever_ = nullptr;
    // Kept for reuse; clones run on the picture.
    std::unique_ptr<engine::ActionInterval> pressMove_;
    std::unique_ptr<engine::ActionInterval> returnMove_;
    bool held_ = false;
    int touchId_ = -1;
};

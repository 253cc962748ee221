#pragma once
// One finger's touch as a tap, a long tap or a swipe in one of four directions.
//
// The touch is followed from the moment it goes down (inside the target sprite, when one
// is set). A timer every 0.05 s turns a touch held past the long-tap threshold into a long
// tap; a move farther than the swipe threshold along its main axis is a swipe, at most one
// per touch. Lifting the finger ends a tap or a long tap; after a swipe it ends nothing.
#include <functional>
#include <memory>

#include "engine/base/NodeHandle.h"
#include "engine/base/Types.h"
#include "engine/event/EventListener.h"

namespace engine {
class Sprite;
}

class EventListenerGesture : public engine::EventListenerTouchOneByOne,
                             public std::enable_shared_from_this<EventListenerGesture> {
public:
    enum class SwipeDirection { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };
    enum class GestureState { NONE = 0, LONG_TAP = 2, SWIPE = 3 };

    static constexpr float kDefaultLongTapSeconds = 0.1f;
    static constexpr float kDefaultSwipeDistance = 10.0f;
    static constexpr float kTimerInterval = 0.05f;
    // What the game's screens use: a tap held a moment is still a tap, a swipe is a clear move.
    static constexpr float kScreenLongTapSeconds = 0.5f;
    static constexpr float kScreenSwipeDistance = 40.0f;

    static std::shared_ptr<EventListenerGesture> create();
    // With the screens' thresholds.
    static std::shared_ptr<EventListenerGesture> createForScreen();
    EventListenerGesture();
    ~EventListenerGesture() override;

    // The point is the touch's last movement for a tap and a long-tap end, the current
    // point for a long-tap start.
    std::function<void(engine::Vec2)> onTap;
    std::function<void(engine::Vec2)> onLongTapBegan;
    std::function<void(engine::Vec2)> onLongTapEnded;
    // The direction and the move from the start point.
    std::function<void(SwipeDirection, engine::Vec2)> onSwipe;

    // Refused (false) unless above 0.
    bool setLongTapThreshouldSeconds(float seconds);
    bool setSwipeThreshouldDistance(float points);
    float getLongTapThreshouldSeconds() const { return longTapSeconds_; }
    float getSwipeThreshouldDistance() const { return swipeDistance_; }

    // Only touches that begin strictly inside the sprite's box are followed. Held weakly:
    // a destroyed sprite reads as none.
    void setTargetSprite(engine::Sprite* sprite);
    engine::Sprite* getTargetSprite() const;

    bool checkAvailable() const override;
    // The four handlers and both thresholds; not the target sprite.
    std::shared_ptr<engine::EventListener> clone() const override;

    // The timer step.
    void _updateInTouch(float dt);

    GestureState getGestureState() const { return state_; }
    bool isTracking() const { return tracking_; }

    // The box a target sprite claims touches in: its anchor's world position, its size
    // times its own scale.
    static engine::Rect targetBox(const engine::Sprite& sprite);

private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(engine::Touch* touch);
    void touchCancelled();
    void startTimer();
    void stopTimer();
    void endTracking();

    engine::NodeHandle target_;
    float longTapSeconds_ = kDefaultLongTapSeconds;
    float swipeDistance_ = kDefaultSwipeDistance;
    double startTime_ = 0;
    engine::Vec2 startPoint_;
    engine::Vec2 currentPoint_;
    GestureState state_ = GestureState::NONE;
    bool tracking_ = false;
};

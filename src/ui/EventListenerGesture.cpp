/*
 * Sorts one touch at a time into a tap, a long tap or a swipe. touchBegan accepts the touch and
 * starts a repeating timer; from NONE, the timer can move the state to LONG_TAP and movement can
 * move it to SWIPE. The first to happen wins and holds until the touch ends. A swipe is reported
 * during the movement, a tap on release, a long tap at both its start and its release. endTracking
 * resets the state, the timer and tracking_ together, which frees the listener for the next touch.
 */
#include "ui/EventListenerGesture.h"

#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/Touch.h"
#include "engine/node/Sprite.h"

using engine::Vec2;

namespace {
// schedule and unschedule must use this same key together with the same `this`, or the timer would
// not be found and stopped.
constexpr const char* kTimerKey = "EventListenerGesture.updateInTouch";
}

std::shared_ptr<EventListenerGesture> EventListenerGesture::create() { return std::make_shared<EventListenerGesture>(); }

std::shared_ptr<EventListenerGesture> EventListenerGesture::createForScreen() {
    auto l = create();
    l->setLongTapThreshouldSeconds(kScreenLongTapSeconds);
    l->setSwipeThreshouldDistance(kScreenSwipeDistance);
    return l;
}

EventListenerGesture::EventListenerGesture() {
    // The hooks reach the listener through `this`: the dispatcher holds the listener
    // alive for the length of each call.
    onTouchBegan = [this](engine::Touch* t, engine::Event*) { return touchBegan(t); };
    onTouchMoved = [this](engine::Touch* t, engine::Event*) { touchMoved(t); };
    onTouchEnded = [this](engine::Touch* t, engine::Event*) { touchEnded(t); };
    onTouchCancelled = [this](engine::Touch*, engine::Event*) { touchCancelled(); };
}

EventListenerGesture::~EventListenerGesture() { stopTimer(); }

bool EventListenerGesture::setLongTapThreshouldSeconds(float seconds) {
    // Written as a negation so that NaN is refused along with zero and negative values; the old
    // threshold then stays.
    if (!(seconds > 0.0f)) return false;
    longTapSeconds_ = seconds;
    return true;
}

bool EventListenerGesture::setSwipeThreshouldDistance(float points) {
    if (!(points > 0.0f)) return false;
    swipeDistance_ = points;
    return true;
}

void EventListenerGesture::setTargetSprite(engine::Sprite* sprite) {
    target_ = sprite ? sprite->getHandle() : engine::NodeHandle{};
}

engine::Sprite* EventListenerGesture::getTargetSprite() const {
    return dynamic_cast<engine::Sprite*>(engine::NodeRegistry::lookup(target_));
}

bool EventListenerGesture::checkAvailable() const { return static_cast<bool>(onTouchBegan); }

// The touch hooks are left out on purpose: create has bound them to the new object, and copies of
// these would send its touches to this listener.
std::shared_ptr<engine::EventListener> EventListenerGesture::clone() const {
    auto c = create();
    c->onTap = onTap;
    c->onLongTapBegan = onLongTapBegan;
    c->onLongTapEnded = onLongTapEnded;
    c->onSwipe = onSwipe;
    c->longTapSeconds_ = longTapSeconds_;
    c->swipeDistance_ = swipeDistance_;
    return c;
}

// The box in world points, worked back from the anchor. With the anchor point at x = 100, content
// width 80, scale 0.5 and anchor 0.5, w is 40 and the left edge is 100 - 0.5 * 40 = 80.
engine::Rect EventListenerGesture::targetBox(const engine::Sprite& sprite) {
    const Vec2 anchorWorld =
        sprite.getParent() ? sprite.getParent()->convertToWorldSpace(sprite.getPosition()) : sprite.getPosition();
    const engine::Size& size = sprite.getContentSize();
    const float w = size.width * sprite.getScaleX();
    const float h = size.height * sprite.getScaleY();
    const Vec2 ratio = sprite.getAnchorPoint();
    return engine::Rect{anchorWorld.x - ratio.x * w, anchorWorld.y - ratio.y * h, w, h};
}

bool EventListenerGesture::touchBegan(engine::Touch* touch) {
    // A second finger is refused while the first is being followed.
    if (tracking_) return false;
    const Vec2 p = touch->getLocation();
    // A null handle means no target was set and the touch may start anywhere, unlike a set handle
    // whose sprite has gone.
    if (!target_.isNull()) {
        const engine::Sprite* sprite = getTargetSprite();
        if (!sprite) return false;  // the target is gone: nothing to touch
        const engine::Rect box = targetBox(*sprite);
        const bool inside = p.x > box.getMinX() && p.x < box.getMaxX() && p.y > box.getMinY() && p.y < box.getMaxY();
        if (!inside) return false;
    }
    tracking_ = true;
    state_ = GestureState::NONE;
    startTime_ = engine::Clock::monotonicSeconds();
    startPoint_ = p;
    currentPoint_ = p;
    startTimer();
    return true;
}

void EventListenerGesture::_updateInTouch(float) {
    // A listener whose node has gone must not call into the screen that owned it.
    if (!isRegistered() || (!getNodeHandle().isNull() && !getAssociatedNode())) {
        endTracking();
        return;
    }
    // Once the gesture is decided the timer has no more work, so the step after a long tap or
    // swipe stops it.
    if (state_ != GestureState::NONE) {
        stopTimer();
        return;
    }
    if (engine::Clock::monotonicSeconds() - startTime_ > longTapSeconds_) {
        state_ = GestureState::LONG_TAP;
        if (onLongTapBegan) onLongTapBegan(currentPoint_);
    }
}

void EventListenerGesture::touchMoved(engine::Touch* touch) {
    // After a long tap or a swipe, movement is ignored, so one touch gives at most one swipe.
    if (state_ != GestureState::NONE) return;
    currentPoint_ = touch->getLocation();
    const float dx = currentPoint_.x - startPoint_.x;
    const float dy = currentPoint_.y - startPoint_.y;
    // Whole points, truncated, so the threshold compares like the distances users see.
    const float a = std::trunc(std::fabs(dx));
    const float b = std::trunc(std::fabs(dy));
    SwipeDirection dir;
    float distance;
    if (a < b) {
        dir = dy >= 0 ? SwipeDirection::UP : SwipeDirection::DOWN;
        distance = b;
    } else {  // ties go horizontal
        dir = dx >= 0 ? SwipeDirection::RIGHT : SwipeDirection::LEFT;
        distance = a;
    }
    // With a threshold of 10, a move of 10.9 truncates to 10 and is not yet a swipe; 11 is. The
    // handler still gets the untruncated offsets.
    if (distance > swipeDistance_) {
        state_ = GestureState::SWIPE;
        if (onSwipe) onSwipe(dir, Vec2{dx, dy});
    }
}

void EventListenerGesture::touchEnded(engine::Touch* touch) {
    // Copied because endTracking sets state_ back to NONE, which would make each release look like
    // a tap.
    const GestureState state = state_;
    const Vec2 delta = touch->getDelta();
    // Reset first: a handler may start a new screen that takes the next touch at once.
    endTracking();
    if (state == GestureState::NONE) {
        if (onTap) onTap(delta);
    } else if (state == GestureState::LONG_TAP) {
        if (onLongTapEnded) onLongTapEnded(delta);
    }
}

void EventListenerGesture::touchCancelled() { endTracking(); }

void EventListenerGesture::endTracking() {
    stopTimer();
    state_ = GestureState::NONE;
    tracking_ = false;
}

void EventListenerGesture::startTimer() {
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    std::weak_ptr<EventListenerGesture> weak = weak_from_this();
    // True if a shared_ptr has ever owned this object: an empty weak_ptr orders equal only to
    // another empty one. Testing expired() would not do, as it cannot tell a listener that was
    // never shared from one whose owners have gone, and the raw pointer is only for the first.
    const bool shared = weak.owner_before(std::weak_ptr<EventListenerGesture>{}) ||
                        std::weak_ptr<EventListenerGesture>{}.owner_before(weak);
    EventListenerGesture* raw = this;
    scheduler->schedule(
        [weak, shared, raw](float dt) {
            if (!shared) {
                raw->_updateInTouch(dt);  // not shared: the destructor unschedules this
                return;
            }
            // Keep the listener alive through the step, should a handler drop the last owner.
            if (auto self = weak.lock()) self->_updateInTouch(dt);
        },
        this, kTimerInterval, false, kTimerKey);
}

void EventListenerGesture::stopTimer() {
    if (auto* scheduler = engine::Director::getInstance()->getScheduler()) scheduler->unschedule(kTimerKey, this);
}

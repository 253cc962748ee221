#pragma once
// A clipped view onto a larger inner container that the finger drags. Vertical by default,
// with bounce (dragging past an end stretches and springs back) and inertia. Children added
// to the scroll view go into the inner container.
#include <functional>
#include <memory>

#include "engine/event/EventListener.h"
#include "engine/node/Layer.h"

namespace engine {

class ScrollView : public Layer {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType { SCROLLING, SCROLL_TO_TOP, SCROLL_TO_BOTTOM, BOUNCE_TOP, BOUNCE_BOTTOM };
    using Callback = std::function<void(ScrollView*, EventType)>;

    static std::unique_ptr<ScrollView> create();
    ScrollView();
    ~ScrollView() override;

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setContentSize(const Size& size) override;  // the visible window of the view
    void setInnerContainerSize(const Size& size);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return container_; }
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;

    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    void setTouchEnabled(bool on);
    void setSwallowTouches(bool on);
    void setClippingEnabled(bool on) { clipping_ = on; }

    void jumpToTop();
    void jumpToBottom();
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    // 0 top .. 100 bottom
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    void addEventListener(Callback cb) { callback_ = std::move(cb); }
    bool isScrolling() const { return dragging_ || autoScrolling_; }

    void update(float dt) override;
    void visit(const RenderState& parentState, bool parentTransformChanged) override;
    void onEnter() override;
    void onExit() override;

protected:
    Node* addChildInternal(std::unique_ptr<Node> child, int localZOrder, int tag, const std::string* name) override;

private:
    bool onTouchBegan(Touch* t);
    void onTouchMoved(Touch* t);
    void onTouchEnded(Touch* t);
    float minY() const;  // container y showing the top
    float maxY() const;  // container y showing the bottom
    float minX() const;
    float maxX() const;
    void moveContainer(Vec2 delta, bool allowStretch);
    void startAutoScroll(Vec2 target, float seconds, bool attenuated);
    void emit(EventType e) {
        if (callback_) callback_(this, e);
    }

    Node* container_ = nullptr;
    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false, inertia_ = true, scrollBar_ = false, clipping_ = true;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    bool autoScrolling_ = false;
    Vec2 velocity_;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoElapsed_ = 0;
    bool autoAttenuated_ = true;
    Callback callback_;
};

}  // namespace engine

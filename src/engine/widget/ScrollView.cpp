/*
 * Moves an inner container behind a fixed window, by finger, by inertia or by a timed scroll.
 * Touches shift the container through moveContainer and record a velocity; after the finger lifts,
 * update either plays the timed scroll or lets that velocity run down. A timed scroll takes
 * precedence in update, so starting one clears the velocity and a new touch cancels it. Positions
 * rest between minY() and 0, and likewise in x, where minY() shows the top.
 */
#include "engine/widget/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kBounceBackTime = 0.3f;
constexpr float kStopSpeed = 5.0f;  // points per second
}  // namespace

std::unique_ptr<ScrollView> ScrollView::create() { return std::make_unique<ScrollView>(); }

ScrollView::ScrollView() {
    auto c = Node::create();
    c->setAnchorPoint({0, 0});
    // The qualified call skips the override below, making the container a child of the view
    // itself. Children added later go into the container.
    container_ = Node::addChildInternal(std::move(c), 0, INVALID_TAG, nullptr);
    container_->setContentSize(getContentSize());
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

ScrollView::~ScrollView() = default;

Node* ScrollView::addChildInternal(std::unique_ptr<Node> child, int z, int tag, const std::string* name) {
    // Until the container exists there is nothing to redirect to, so the child goes to the view.
    if (!container_) return Node::addChildInternal(std::move(child), z, tag, name);
    Node* raw = container_->addChild(std::move(child), z, tag);
    if (raw && name) raw->setName(*name);
    return raw;
}

void ScrollView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    if (container_) {
        Size inner = container_->getContentSize();
        // Reapplying the inner size keeps the container at least as large as the new window. It
        // also returns the view to the top.
        setInnerContainerSize(inner);
    }
}

void ScrollView::setInnerContainerSize(const Size& s) {
    const Size& view = getContentSize();
    // Never smaller than the window, which keeps minX() and minY() at or below 0 and so the ranges
    // used for clamping valid.
    container_->setContentSize({std::max(s.width, view.width), std::max(s.height, view.height)});
    jumpToTop();
}

Size ScrollView::getInnerContainerSize() const { return container_->getContentSize(); }
void ScrollView::setInnerContainerPosition(Vec2 p) { container_->setPosition(p); }
Vec2 ScrollView::getInnerContainerPosition() const { return container_->getPosition(); }

void ScrollView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    listener_->setEnabled(on);
}
void ScrollView::setSwallowTouches(bool on) { listener_->setSwallowTouches(on); }

// The origin is at the lower left, so the top shows at the lowest y. A window 200 high on content
// 500 high gives -300 for the top and 0 for the bottom.
float ScrollView::minY() const { return getContentSize().height - container_->getContentSize().height; }
float ScrollView::maxY() const { return 0; }
float ScrollView::minX() const { return getContentSize().width - container_->getContentSize().width; }
float ScrollView::maxX() const { return 0; }

// Stops timed scroll and glide first, or update would carry the container away again. No event is
// emitted.
void ScrollView::jumpToTop() {
    autoScrolling_ = false;
    velocity_ = {};
    container_->setPosition(container_->getPositionX(), minY());
}

void ScrollView::jumpToBottom() {
    autoScrolling_ = false;
    velocity_ = {};
    container_->setPosition(container_->getPositionX(), maxY());
}

void ScrollView::scrollToTop(float s, bool att) { startAutoScroll({container_->getPositionX(), minY()}, s, att); }
void ScrollView::scrollToBottom(float s, bool att) { startAutoScroll({container_->getPositionX(), maxY()}, s, att); }
void ScrollView::scrollToPercentVertical(float percent, float s, bool att) {
    // With minY() at -300, 25 percent gives -300 + 300 * 0.25 = -225.
    float y = minY() + (maxY() - minY()) * std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    startAutoScroll({container_->getPositionX(), y}, s, att);
}

void ScrollView::startAutoScroll(Vec2 target, float seconds, bool attenuated) {
    velocity_ = {};
    // Jumps at once without events; it also keeps a zero time out of the division in update.
    if (seconds <= 0) {
        container_->setPosition(target);
        autoScrolling_ = false;
        return;
    }
    autoFrom_ = container_->getPosition();
    autoTo_ = target;
    autoTime_ = seconds;
    autoElapsed_ = 0;
    autoAttenuated_ = attenuated;
    autoScrolling_ = true;
}

void ScrollView::moveContainer(Vec2 d, bool stretch) {
    Vec2 p = container_->getPosition();
    bool v = direction_ == Direction::VERTICAL || direction_ == Direction::BOTH;
    bool h = direction_ == Direction::HORIZONTAL || direction_ == Direction::BOTH;
    // Works on one axis. With a range of -300 to 0, moving by -20 from -295 gives -305 with
    // stretch and -300 without.
    auto apply = [&](float cur, float delta, float lo, float hi) {
        float next = cur + delta;
        if (next >= lo && next <= hi) return next;
        if (!stretch) return std::clamp(next, lo, hi);
        // Past an end the content follows the finger at half speed; coming back is free.
        bool inward = (cur < lo && delta > 0) || (cur > hi && delta < 0);
        return inward ? next : cur + delta * 0.5f;
    };
    // An axis the direction does not allow keeps its position.
    if (v) p.y = apply(p.y, d.y, minY(), maxY());
    if (h) p.x = apply(p.x, d.x, minX(), maxX());
    container_->setPosition(p);
    emit(EventType::SCROLLING);
}

bool ScrollView::onTouchBegan(Touch* t) {
    if (!touchEnabled_) return false;
    Vec2 p = convertToNodeSpace(t->getLocation());
    const Size& s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    dragging_ = true;
    // The finger catches a moving view: both the timed scroll and the glide stop here.
    autoScrolling_ = false;
    velocity_ = {};
    return true;
}

void ScrollView::onTouchMoved(Touch* t) {
    if (!dragging_) return;
    Vec2 d = t->getDelta();
    moveContainer(d, bounce_);
    float dt = Director::getInstance()->getDeltaTime();
    // Points per second, from this move and the frame time: 10 points in 0.02 s is 500. A zero
    // frame time keeps the last value.
    if (dt > 0) velocity_ = d / dt;
}

void ScrollView::onTouchEnded(Touch*) {
    if (!dragging_) return;
    dragging_ = false;
    // With inertia on, the last velocity is left for update to glide on.
    if (!inertia_) velocity_ = {};
    Vec2 p = container_->getPosition();
    // The nearest resting position. It differs from p only when the content is past an end, and
    // then the spring back replaces the glide.
    Vec2 in{std::clamp(p.x, std::min(minX(), maxX()), maxX()), std::clamp(p.y, std::min(minY(), maxY()), maxY())};
    if (!(in == p)) {
        startAutoScroll(in, kBounceBackTime, true);
        emit(p.y < minY() ? EventType::BOUNCE_TOP : EventType::BOUNCE_BOTTOM);
    }
}

void ScrollView::update(float dt) {
    if (autoScrolling_) {
        autoElapsed_ += dt;
        float p = std::min(1.0f, autoElapsed_ / autoTime_);
        // Attenuated scrolls slow towards the end: half the time covers 1 - 0.125 = 0.875 of the
        // way. Others run at constant speed.
        float f = autoAttenuated_ ? 1 - (1 - p) * (1 - p) * (1 - p) : p;
        container_->setPosition(autoFrom_ + (autoTo_ - autoFrom_) * f);
        emit(EventType::SCROLLING);
        if (p >= 1) {
            // Cleared before the end events, so a callback that starts another scroll from one of
            // them is not undone.
            autoScrolling_ = false;
            // Content no taller than the window has minY() equal to maxY(), and then the top event
            // is the one sent.
            if (autoTo_.y == minY()) emit(EventType::SCROLL_TO_TOP);
            else if (autoTo_.y == maxY()) emit(EventType::SCROLL_TO_BOTTOM);
        }
        return;
    }
    if (dragging_ || velocity_.length() < kStopSpeed) {
        // Under the stop speed the glide ends outright, as decay alone would never reach zero.
        // During a drag the velocity is kept for the release.
        if (!dragging_) velocity_ = {};
        return;
    }
    moveContainer(velocity_ * dt, bounce_);
    // Raising to dt makes the slowdown independent of frame rate. A glide at 300 points per second
    // falls to the stop speed of 5 in about 1.4 s.
    velocity_ = velocity_ * std::pow(0.05f, dt);  // loses 95% of its speed a second
    Vec2 p = container_->getPosition();
    Vec2 in{std::clamp(p.x, std::min(minX(), maxX()), maxX()), std::clamp(p.y, std::min(minY(), maxY()), maxY())};
    if (!(in == p)) {
        // A glide that runs past an end stops there; with bounce the timed scroll brings the
        // content back.
        velocity_ = {};
        if (bounce_) startAutoScroll(in, kBounceBackTime, true);
        else container_->setPosition(in);
    }
}

void ScrollView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void ScrollView::onExit() {
    // Forgets a drag in progress; a dragging_ left set would hold up gliding in update and keep
    // isScrolling() true.
    dragging_ = false;
    Layer::onExit();
}

void ScrollView::visit(const RenderState& parentState, bool parentChanged) {
    if (clipping_) visitClippedToContent(parentState, parentChanged);
    else Layer::visit(parentState, parentChanged);
}

}  // namespace engine

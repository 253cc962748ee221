/*
 * Slides a row of pages past a window one page wide by moving a single container: page i sits at x
 * = i * width and shows when the container stands at -i * width. A drag moves the container
 * directly. Lifting the finger picks a page and hands it to settle, whose slide update then plays,
 * just as for scrollToPage. current_ is the page shown or headed for, so it changes when a slide
 * starts, not when it ends.
 */
#include "engine/widget/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/DrawNode.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float kDotDiameter = 20.0f;
}

std::unique_ptr<PageView> PageView::create() { return std::make_unique<PageView>(); }

PageView::PageView() {
    auto c = Node::create();
    c->setAnchorPoint({0, 0});
    container_ = addChild(std::move(c), 0);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    // A cancelled touch settles like a lifted one, so the container is not left between two pages.
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onTouchEnded(t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    const Size& s = getContentSize();
    indicatorPos_ = {s.width / 2, 20};
}

PageView::~PageView() = default;

void PageView::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    layoutPages();
}

Node* PageView::addPage(std::unique_ptr<Node> page) {
    if (!page) return nullptr;
    Node* raw = container_->addChild(std::move(page));
    pages_.push_back(raw);
    layoutPages();
    return raw;
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) return;
    // The container owns the pages and pages_ only points at them, so both must drop the page
    // together.
    container_->removeChild(pages_[index]);
    pages_.erase(pages_.begin() + static_cast<long>(index));
    // Keeps current_ in range: with three pages and the last one current, removing a page makes it
    // 1. With no pages left it is 0. The callback does not run here.
    if (current_ >= static_cast<long>(pages_.size())) current_ = std::max(0L, static_cast<long>(pages_.size()) - 1);
    layoutPages();
}

void PageView::layoutPages() {
    if (!container_) return;
    const Size& s = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Node* p = pages_[i];
        // Pages are placed by their lower-left corner whatever their anchor.
        Vec2 ap = p->getAnchorPointInPoints();
        // Adding the scaled anchor offset cancels the anchor. With a view 320 wide, a page 100
        // wide anchored at its middle goes to 320 + 50 = 370 in slot 1, so its left edge is at
        // 320.
        Vec2 shift = p->isIgnoreAnchorPointForPosition() ? Vec2() : Vec2(ap.x * p->getScaleX(), ap.y * p->getScaleY());
        p->setPosition(s.width * static_cast<float>(i) + shift.x, shift.y);
    }
    container_->setContentSize({s.width * static_cast<float>(std::max<size_t>(1, pages_.size())), s.height});
    // A drag or slide in progress keeps its position; snapping here would make the pages jump
    // under the finger.
    if (!scrolling_ && !dragging_) container_->setPosition(-s.width * static_cast<float>(current_), 0);
    refreshIndicator();
}

void PageView::setCurrentPageIndex(long index) {
    if (pages_.empty()) return;
    index = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
    // Without this, update would go on pulling the container towards the old scrollTo_.
    scrolling_ = false;
    bool changed = index != current_;
    current_ = index;
    container_->setPosition(-getContentSize().width * static_cast<float>(current_), 0);
    refreshIndicator();
    // Runs last, so the callback sees the new index and the container already in place.
    if (changed && callback_) callback_(this, EventType::TURNING);
}

void PageView::scrollToPage(long index, float seconds) {
    if (pages_.empty()) return;
    settle(std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1), seconds);
}

// Expects an index already clamped to the pages. The slide starts from wherever the container
// stands, so it can take over from a half-finished drag.
void PageView::settle(long index, float seconds) {
    bool changed = index != current_;
    current_ = index;
    refreshIndicator();
    scrollFrom_ = container_->getPositionX();
    scrollTo_ = -getContentSize().width * static_cast<float>(current_);
    scrollElapsed_ = 0;
    scrollTime_ = seconds;
    // A time of zero or less jumps instead, which also keeps update from dividing by zero.
    scrolling_ = seconds > 0 && scrollFrom_ != scrollTo_;
    if (!scrolling_) container_->setPosition(scrollTo_, 0);
    if (changed && callback_) callback_(this, EventType::TURNING);
}

void PageView::setTouchEnabled(bool on) {
    touchEnabled_ = on;
    listener_->setEnabled(on);
}
void PageView::setSwallowTouches(bool on) { listener_->setSwallowTouches(on); }

bool PageView::onTouchBegan(Touch* t) {
    if (!touchEnabled_ || pages_.empty()) return false;
    Vec2 p = convertToNodeSpace(t->getLocation());
    const Size& s = getContentSize();
    if (!Rect(0, 0, s.width, s.height).containsPoint(p)) return false;
    dragging_ = true;
    // A touch catches a running slide; onTouchEnded then settles the page again.
    scrolling_ = false;
    return true;
}

void PageView::onTouchMoved(Touch* t) {
    if (!dragging_) return;
    float dx = t->getDelta().x;
    float x = container_->getPositionX();
    float lo = -getContentSize().width * static_cast<float>(pages_.size() - 1);
    // The position before the move is tested, so the step that crosses an end still counts in
    // full. At x = 10 a further 8 to the right moves only 4.
    if ((x > 0 && dx > 0) || (x < lo && dx < 0)) dx *= 0.5f;  // resist past the ends
    container_->setPosition(x + dx, 0);
}

void PageView::onTouchEnded(Touch* t) {
    if (!dragging_) return;
    dragging_ = false;
    float w = getContentSize().width;
    // How far the container is from the current page's resting place. With width 320 and page 1
    // current, rest is -320; a container at -380 gives -60, past the default limit of 48, so page
    // 2 is next.
    float moved = container_->getPositionX() + w * static_cast<float>(current_);  // > 0: dragged right
    long target = current_;
    if (moved < -w * threshold_) target = current_ + 1;
    else if (moved > w * threshold_) target = current_ - 1;
    // Past the first or last page the target falls back to the current one, and settle springs
    // back without a callback.
    target = std::clamp(target, 0L, static_cast<long>(pages_.size()) - 1);
    (void)t;
    settle(target, 0.3f);
}

void PageView::update(float dt) {
    if (!scrolling_) return;
    scrollElapsed_ += dt;
    float p = std::min(1.0f, scrollElapsed_ / scrollTime_);
    // Eases out: fast at first, slowing to a stop. Half the time covers 1 - 0.25 = 0.75 of the
    // way.
    float f = 1 - (1 - p) * (1 - p);
    container_->setPosition(scrollFrom_ + (scrollTo_ - scrollFrom_) * f, 0);
    if (p >= 1) scrolling_ = false;
}

void PageView::setIndicatorEnabled(bool on) {
    if (on == (indicator_ != nullptr)) return;
    if (on) {
        // Added to the view and not to the container, so the dots stay put while the pages slide.
        // The high z order draws them above the pages.
        indicator_ = Node::addChild(DrawNode::create(), 10000);
        refreshIndicator();
    } else {
        removeChild(indicator_);
        indicator_ = nullptr;
    }
}

void PageView::setIndicatorPosition(Vec2 p) {
    indicatorPos_ = p;
    refreshIndicator();
}
void PageView::setIndicatorSpaceBetweenIndexNodes(float s) {
    dotSpace_ = s;
    refreshIndicator();
}
void PageView::setIndicatorIndexNodesScale(float s) {
    dotScale_ = s;
    refreshIndicator();
}
void PageView::setIndicatorSelectedIndexColor(const Color3B& c) {
    selectedDotColor_ = c;
    refreshIndicator();
}
void PageView::setIndicatorIndexNodesColor(const Color3B& c) {
    dotColor_ = c;
    refreshIndicator();
}
void PageView::setIndicatorIndexNodesOpacity(uint8_t o) {
    dotOpacity_ = o;
    refreshIndicator();
}

// Redraws all dots from scratch, so whatever changes the pages, the current index or a dot setting
// must end up here. Does nothing while the indicator is off.
void PageView::refreshIndicator() {
    if (!indicator_) return;
    indicator_->clear();
    indicator_->setPosition(indicatorPos_);
    size_t n = pages_.size();
    if (n == 0) return;
    float d = kDotDiameter * dotScale_;
    float step = d + dotSpace_;
    // Centres the row on the indicator's position. Three dots at the default sizes have a step of
    // 20 + 23 = 43 and stand at -43, 0 and 43.
    float x0 = -step * static_cast<float>(n - 1) / 2;
    for (size_t i = 0; i < n; ++i) {
        bool cur = static_cast<long>(i) == current_;
        Color3B c = cur ? selectedDotColor_ : dotColor_;
        // The opacity setting applies to the other dots; the current one is drawn opaque.
        Color4F col{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, cur ? 1.0f : dotOpacity_ / 255.0f};
        indicator_->drawDot({x0 + step * static_cast<float>(i), 0}, d / 2, col);
    }
}

void PageView::onEnter() {
    Layer::onEnter();
    scheduleUpdate();
}

void PageView::onExit() {
    // A drag does not outlive the view's stay in the scene; a dragging_ left set would keep
    // layoutPages from placing the container.
    dragging_ = false;
    Layer::onExit();
}

void PageView::visit(const RenderState& parentState, bool parentChanged) {
    visitClippedToContent(parentState, parentChanged);
}

}  // namespace engine

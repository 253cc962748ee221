/*
 * Shows a dimming layer and a notice for a fixed time while holding back touches from what lies
 * below. init() builds the listener, the dim layer and the content node, then calls show(), which
 * fades both in and sets a timer for closeSelf(). closeSelf() fades them out and stops swallowing
 * touches but leaves the nodes and the listener in place, so show() can run again later.
 */
#include "ui/NormalIndicator.h"

#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Label.h"

namespace {
constexpr const char* kCloseKey = "NormalIndicator.closeSelf";
constexpr const char* kText = "データを安全に保存中です\nこの処理は数秒かかることがあります";
constexpr const char* kFont = "OmePlus-mid_min.ttf";
constexpr float kFontSize = 40;
constexpr float kLabelScale = 0.5f;
}  // namespace

std::unique_ptr<NormalIndicator> NormalIndicator::create() {
    auto n = std::make_unique<NormalIndicator>();
    n->init();
    return n;
}

// The text is laid out at size 40 and drawn at half scale, so it appears at 20 points. The middle
// anchor makes the position a caller sets the label's centre.
std::unique_ptr<engine::Label> NormalIndicator::createLabel(const std::string& text) {
    auto label = engine::Label::createWithTTF(text, kFont, kFontSize, engine::Size::ZERO,
                                              engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setScale(kLabelScale);
    label->setTextColor(engine::Color4B{255, 255, 255, 220});
    label->setAnchorPoint({0.5f, 0.5f});
    return label;
}

bool NormalIndicator::init() {
    auto* director = engine::Director::getInstance();
    winSize_ = director->getWinSize();
    setContentSize(winSize_);

    listener_ = engine::EventListenerTouchOneByOne::create();
    // Returning true claims the touch. Whether it is also kept from other listeners depends on the
    // swallow flag, which show() and closeSelf() switch.
    listener_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener_->setSwallowTouches(true);
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);

    dim_ = addChild(engine::LayerColor::create(engine::Color4B{0, 0, 0, 0}, winSize_.width, winSize_.height));

    auto content = engine::Node::create();
    content->setContentSize({kContentWidth, kContentHeight});
    content->setAnchorPoint({0.5f, 0.5f});
    content->setPosition(winSize_.width / 2, winSize_.height / 2);
    content->setOpacity(0);
    // Lets the fades run on the content node carry the label with them.
    content->setCascadeOpacityEnabled(true);
    content_ = addChild(std::move(content));

    auto label = createLabel(kText);
    label->setPosition(kContentWidth / 2, kContentHeight / 2);
    label_ = content_->addChild(std::move(label));

    // Has to come last, since show() uses dim_ and content_ without checking them.
    show();
    return true;
}

void NormalIndicator::show() {
    // A show while the last one is still up starts its 2 s over.
    dim_->stopAllActions();
    content_->stopAllActions();
    // The fade-in runs inside the 2 s: full strength is reached at 0.3 s, closeSelf() runs at 2.0
    // s and the overlay is gone at about 2.3 s.
    dim_->runAction(engine::FadeTo::create(kFadeSeconds, kDimOpacity));
    content_->runAction(engine::FadeTo::create(kFadeSeconds, 255));
    if (listener_) listener_->setSwallowTouches(true);
    unschedule(kCloseKey);
    scheduleOnce([this](float dt) { closeSelf(dt); }, kShowSeconds, kCloseKey);
}

void NormalIndicator::closeSelf(float) {
    // Stops a fade-in that is still running, which would otherwise work on the same opacity as the
    // fade-out.
    dim_->stopAllActions();
    content_->stopAllActions();
    dim_->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    content_->runAction(engine::FadeTo::create(kFadeSeconds, 0));
    // Touches pass again as soon as the fade-out starts, not when it ends.
    if (listener_) listener_->setSwallowTouches(false);
}

// Drops the listener for good: after this, show() and closeSelf() find listener_ empty and only
// fade.
void NormalIndicator::removeListener() {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    if (listener_) dispatcher->removeEventListener(listener_);
    dispatcher->removeEventListenersForTarget(this);
    listener_.reset();
}

/*
 * Turns touches and key presses on three buttons into Stop() calls, and moves the panel's
 * background in and out. Two touch listeners share the work: one on the background looks for a
 * button under the finger, one on the panel swallows what the first leaves. A press runs through
 * pressButton() to one of the setActiveLeft/Center/Right(false) calls, which tell the delegate;
 * the release only restores the button's look. init() has to create the parts, the movements and
 * the listeners before it calls setActive(true), which uses them.
 */
#include "views/InputPanel.h"

#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/node/Sprite.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {
// Shared by the show and hide movements, so setActive() can stop whichever of them is running
// before it starts the other.
constexpr int kMoveTag = 0x1A01;
constexpr const char* kLit = "Stop_Btn_YES.png";
constexpr const char* kUnlit = "Stop_Btn_NO.png";
}  // namespace

std::unique_ptr<InputPanel> InputPanel::create() {
    auto panel = std::make_unique<InputPanel>();
    if (!panel->init()) return nullptr;
    return panel;
}

InputPanel::InputPanel() = default;

InputPanel::~InputPanel() {
    showMove_.reset();
    hideMove_.reset();
    // The button pictures are shown only here; let the engine drop what nothing uses now.
    Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

bool InputPanel::init() {
    if (!Layer::init()) return false;
    setContentSize({kWidth, kHeight});
    setCascadeOpacityEnabled(true);
    // Placed by its centre, like the scene places it.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});

    createParts();

    // Positions of the background inside the panel: shown is (336, 92), hidden is (336, -12),
    // since 184 / 2 - 104 = -12.
    const Vec2 shown{kWidth / 2, kHeight / 2};
    const Vec2 hidden{shown.x, shown.y - kSink};
    showMove_ = Sequence::create(EaseIn::create(Spawn::create(FadeTo::create(kMoveTime, 255), MoveTo::create(kMoveTime, shown)),
                                                kShowRate),
                                 CallFunc::create([this] {
                                     // Lights the buttons only once the panel has arrived, and
                                     // enables presses after that. Passing true to the three
                                     // setters changes pictures and flags but reports no Stop().
                                     resetActive();
                                     buttonListener_->setEnabled(true);
                                 }));
    hideMove_ = Sequence::create(EaseInOut::create(Spawn::create(FadeTo::create(kMoveTime, 0), MoveTo::create(kMoveTime, hidden)),
                                                   kHideRate),
                                 CallFunc::create([this] { closeSelf(); }));

    createTouchHandlers();
    setActive(true);
    return true;
}

void InputPanel::createParts() {
    auto bg = Sprite::createWithSpriteFrameName("Stop_Btn_Bg.png");
    bg->setScale(kScale);
    bg->setOpacity(0);
    // The buttons are children of the background, so this lets the fade of the background carry
    // them along.
    bg->setCascadeOpacityEnabled(true);
    // Must match the hidden position in init(), or the first show movement would start from
    // another place than the one hiding ends at.
    bg->setPosition(kWidth / 2, kHeight / 2 - kSink);
    bg->setName("Stop_Btn_Bg");
    background_ = addChild(std::move(bg), 0);

    // Sized by the frame; an empty sprite (missing sheet) falls back to the panel's size.
    Size bgSize = background_->getContentSize();
    // The background is drawn at half scale, so its own pixels are twice the panel's points: 672 x
    // 184 becomes 1344 x 368.
    if (bgSize.width <= 0 || bgSize.height <= 0) bgSize = {kWidth / kScale, kHeight / kScale};
    for (int tag = 0; tag < 3; ++tag) {
        auto button = Sprite::createWithSpriteFrameName(kUnlit);
        // Tags 0, 1 and 2 give offsets of -322, 0 and +322 from the middle, which the half scale
        // shows as 161 points.
        button->setPosition(bgSize.width / 2 + kButtonSpacing * (tag - 1), bgSize.height / 2);
        button->setName("STOP_" + std::to_string(tag));
        buttons_[tag] = background_->addChild(std::move(button), kButtonZ, tag);
    }
}

void InputPanel::createTouchHandlers() {
    auto* dispatcher = Director::getInstance()->getEventDispatcher();

    buttonListener_ = EventListenerTouchOneByOne::create();
    buttonListener_->setSwallowTouches(true);
    buttonListener_->setEnabled(false);  // until the show movement ends
    buttonListener_->onTouchBegan = [this](Touch* touch, Event*) { return onButtonTouchBegan(touch); };
    buttonListener_->onTouchEnded = [this](Touch* touch, Event*) {
        // A button held through pressButton() alone leaves heldTouchId_ at -1, so the end of a
        // finger's touch cannot release it. If releaseButton() was called while the finger was
        // still down, the id is already reset and the late end is ignored.
        if (touch->getId() == heldTouchId_) releaseButton(false);
    };
    buttonListener_->onTouchCancelled = [this](Touch* touch, Event*) {
        if (touch->getId() == heldTouchId_) releaseButton(true);
    };
    // On the background, which is drawn over the panel, so it sees touches first.
    dispatcher->addEventListenerWithSceneGraphPriority(buttonListener_, background_);

    // Everything the buttons leave stops here: nothing below reacts while the panel is up.
    blockListener_ = EventListenerTouchOneByOne::create();
    // This also covers the time when buttonListener_ is disabled, during the show and hide
    // movements.
    blockListener_->setSwallowTouches(true);
    blockListener_->onTouchBegan = [](Touch*, Event*) { return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(blockListener_, this);
}

bool InputPanel::onButtonTouchBegan(Touch* touch) {
    // A second finger is turned away here and ends up in blockListener_.
    if (held_) return false;
    // The buttons' boxes are in the background's coordinates, so the touch is converted to those
    // and not to the panel's.
    const Vec2 p = background_->convertToNodeSpace(touch->getLocation());
    for (int tag = 0; tag < 3; ++tag) {
        if (!buttons_[tag]->getBoundingBox().containsPoint(p)) continue;
        heldTouchId_ = touch->getId();
        return pressButton(tag);
    }
    return false;
}

bool InputPanel::isAcceptingPresses() const { return buttonListener_ && buttonListener_->isEnabled(); }

int InputPanel::getHeldButton() const { return held_ ? held_->getTag() : -1; }

Sprite* InputPanel::getButton(int tag) const { return tag >= 0 && tag < 3 ? buttons_[tag] : nullptr; }

bool InputPanel::pressButton(int tag) {
    if (tag < 0 || tag >= 3 || held_ || !isAcceptingPresses()) return false;
    // Set before the delegate hears of the press, so a pressButton() made from inside Stop() is
    // refused.
    held_ = buttons_[tag];
    held_->setSpriteFrame(kUnlit);
    held_->setOpacity(kPressedOpacity);
    switch (tag) {
        case 0: setActiveLeft(false); break;
        case 1: setActiveCenter(false); break;
        default: setActiveRight(false); break;
    }
    return true;
}

void InputPanel::releaseButton(bool cancelled) {
    heldTouchId_ = -1;
    if (!held_) return;
    if (cancelled) held_->setSpriteFrame(kLit);
    held_->setOpacity(255);
    held_ = nullptr;
}

// Starts the show or the hide movement in place of a running one. The three flags turn true at
// once when showing, but the pictures follow only at the end of the movement, through
// resetActive(). When hiding, presses are refused from the first moment, not after the panel has
// sunk.
void InputPanel::setActive(bool on) {
    Active = on;
    background_->stopActionByTag(kMoveTag);
    if (on) {
        ActiveLeft = ActiveCenter = ActiveRight = true;
        background_->runAction(showMove_->clone())->setTag(kMoveTag);
    } else {
        buttonListener_->setEnabled(false);
        background_->runAction(hideMove_->clone())->setTag(kMoveTag);
    }
}

// The two directions do different things: true only lights the picture, false only tells the
// delegate. The unlit picture comes from pressButton(), so a direct call with false reports the
// stop but leaves the button looking lit. The centre and right setters work the same way.
void InputPanel::setActiveLeft(bool on) {
    ActiveLeft = on;
    if (on) buttons_[0]->setSpriteFrame(kLit);
    else if (delegate_) delegate_->Stop(0);
}

void InputPanel::setActiveCenter(bool on) {
    ActiveCenter = on;
    if (on) buttons_[1]->setSpriteFrame(kLit);
    else if (delegate_) delegate_->Stop(1);
}

void InputPanel::setActiveRight(bool on) {
    ActiveRight = on;
    if (on) buttons_[2]->setSpriteFrame(kLit);
    else if (delegate_) delegate_->Stop(2);
}

void InputPanel::resetActive() {
    setActiveLeft(true);
    setActiveCenter(true);
    setActiveRight(true);
}

// The parent owns the panel and may destroy it in this call, so no member may be used afterwards.
void InputPanel::closeSelf() { removeFromParent(); }

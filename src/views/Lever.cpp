/*
 * Turns a hold by touch or key into didLeverON() and didLeverOFF() calls and swings the lever
 * picture between two heights. canLeverOFF records that the picture still has to spring back:
 * LeverON() sets it and LeverOFF_Anm() clears it. A lever sent back early by LeverOFF_Anm() is
 * therefore not animated a second time when the hold ends.
 */
#include "views/Lever.h"

#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/node/Sprite.h"

using namespace engine;

namespace {
constexpr int kPressTag = 0x1E51;
constexpr int kReturnTag = 0x1E52;
}  // namespace

std::unique_ptr<Lever> Lever::create() {
    auto lever = std::make_unique<Lever>();
    if (!lever->init()) return nullptr;
    return lever;
}

Lever::Lever() = default;
Lever::~Lever() = default;

bool Lever::init() {
    if (!Layer::init()) return false;
    setContentSize(Director::getInstance()->getVisibleSize());

    auto base = Sprite::createWithSpriteFrameName("Lever_Bg.png");
    base->setScale(kScale);
    base->setPosition(restPosition());
    base->setName("Lever_Bg");
    base_ = addChild(std::move(base), kZ);

    auto lever = Sprite::createWithSpriteFrameName("Lever.png");
    lever->setScale(kScale);
    lever->setPosition(restPosition());
    lever_ = addChild(std::move(lever), kZ, "Lever");

    pressMove_ = EaseElasticOut::create(MoveTo::create(kPressTime, downPosition()), kPressPeriod);
    returnMove_ = EaseElasticOut::create(MoveTo::create(kReturnTime, restPosition()), kReturnPeriod);

    createTouchHandler();
    return true;
}

Vec2 Lever::restPosition() const {
    const Size& s = getContentSize();
    // Heights are fractions of the layer: at a height of 1000 the lever rests at 280 and is down
    // at 180.
    return {s.width / 2, s.height * kRestHeight};
}

Vec2 Lever::downPosition() const {
    const Size& s = getContentSize();
    return {s.width / 2, s.height * kDownHeight};
}

void Lever::createTouchHandler() {
    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        // One hand on the lever: a second finger (or a touch while a key holds it) is not taken.
        if (held_) return false;
        // Tests the base and not the moving lever picture, so the touch area stays put while the
        // lever swings.
        if (!base_->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()))) return false;
        touchId_ = touch->getId();
        LeverON();
        return true;
    };
    auto release = [this](Touch* touch, Event*) {
        // Only the touch that pressed the lever may release it. A hold by key leaves touchId_ at
        // -1, and LeverOFF() resets it, so a late touch end does nothing.
        if (touch->getId() != touchId_) return;
        touchId_ = -1;
        LeverOFF();
    };
    listener->onTouchEnded = release;
    listener->onTouchCancelled = release;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, base_);
}

void Lever::LeverON() {
    held_ = true;
    // The delegate is told before the picture moves, so a return movement it starts from here is
    // stopped by the next line.
    if (delegate_) delegate_->didLeverON();
    lever_->stopActionByTag(kReturnTag);
    lever_->stopActionByTag(kPressTag);
    // Jumps to the rest position first, so each press covers the full way even if it cuts a return
    // movement short.
    lever_->setPosition(restPosition());
    lever_->runAction(pressMove_->clone())->setTag(kPressTag);
    canLeverOFF = true;
}

void Lever::LeverOFF() {
    held_ = false;
    touchId_ = -1;
    if (delegate_) delegate_->didLeverOFF();
    if (canLeverOFF) LeverOFF_Anm();
}

// Moves only the picture: held_ stays as it is and the delegate hears nothing, so the hold still
// ends through LeverOFF().
void Lever::LeverOFF_Anm() {
    lever_->stopActionByTag(kPressTag);
    lever_->stopActionByTag(kReturnTag);
    lever_->setPosition(downPosition());
    lever_->runAction(returnMove_->clone())->setTag(kReturnTag);
    canLeverOFF = false;
}

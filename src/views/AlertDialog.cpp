/*
 * Runs the life of a modal card: building it, popping it up, taking one answer and closing. A
 * subclass supplies the text sizes and the buttons, and passes a press through answer and then
 * close. The card must be built before the menu, because the message and the button row are
 * children of the card. Nodes are held by the layer's tree, and the pointers kept here only refer
 * to them. Two flags make a second answer or a second close do nothing.
 */
#include "views/AlertDialog.h"

#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "views/Modal.h"

using namespace engine;

AlertDialog::AlertDialog() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

AlertDialog::~AlertDialog() {
    actions_.clear();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool AlertDialog::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    blocker_ = modal::blockTouches(this);
    return true;
}

void AlertDialog::setTexts(const std::string& message, const std::string& yes, const std::string& no) {
    message_ = message;
    yes_ = yes;
    no_ = no;
}

void AlertDialog::setActions(std::vector<std::function<void()>> actions) { actions_ = std::move(actions); }

void AlertDialog::createBase() {
    // A second call changes nothing, so the card and its dim layer exist once per dialog.
    if (base_) return;
    const float w = size_.width, h = size_.height;
    overlay_ = addChild(modal::createDim(size_));
    overlay_->runAction(FadeTo::create(kOverlayFadeIn, kOverlayOpacity));

    Node* holder = addChild(Node::create());
    holder->setContentSize(size_);

    // Its origin is the centre of the screen, so it grows and shrinks about the centre.
    auto base = Node::create();
    base->setName(look().baseName);
    base->setContentSize({kBaseSize, kBaseSize});
    base->setPosition(w / 2, h / 2);
    // Lets the opacity of this empty node reach the card, band and contents, so one fade on it
    // shows or hides them together.
    base->setCascadeOpacityEnabled(true);
    base->setScale(kPopScale);
    base->setOpacity(0);
    base_ = holder->addChild(std::move(base));
    base_->runAction(Spawn::create(EaseBackOut::create(ScaleTo::create(kPopTime, 1.0f)), FadeIn::create(kPopTime)));

    base_->addChild(Sprite::createWithSpriteFrameName(kCard), kZCard);
    auto band = LayerColor::create(Color4B{255, 255, 255, 255}, 512, 120);
    band->setIgnoreAnchorPointForPosition(false);
    band->setAnchorPoint({0.5f, 0.5f});
    band->setPosition(0, -64);
    band->setOpacity(163);
    base_->addChild(std::move(band), kZBand);
}

void AlertDialog::createMenu() {
    // Without a card there is no parent for the row, and an existing row is kept, so a call too
    // early or repeated is harmless.
    if (!base_ || bar_) return;
    const Look l = look();
    auto message = Label::createWithTTF(message_, kMessageFont, l.messageSize, Size::ZERO, TextHAlignment::CENTER,
                                        TextVAlignment::CENTER);
    message->setAnchorPoint({0.5f, 0.5f});
    message->setLineHeight(l.lineHeight);
    // The font is created at twice its shown size: 48 appears as 24, and a line height of 72 as
    // 36.
    message->setScale(0.5f);
    message->setTextColor(Color4B{0, 0, 0, 200});
    message->setPosition(0, -70);
    messageLabel_ = base_->addChild(std::move(message), kZContents);

    auto bar = Menu::create();
    bar->setPosition(0, -208);
    buttons_.clear();
    for (auto& b : makeButtons()) {
        b->setScale(kButtonScale);
        buttons_.push_back(bar->addItem(std::move(b)));
    }
    // Must follow the loop, since it spaces out the items the bar already holds.
    bar->alignItemsHorizontallyWithPadding(kButtonPadding);
    bar_ = base_->addChild(std::move(bar), kZContents);
}

bool AlertDialog::answer(int i) {
    if (answered_) return false;
    answered_ = true;
    if (bar_) bar_->setEnabled(false);
    // The callback is queued on the layer, not on the card or the dim layer, so the stopAllActions
    // calls in close leave it to run.
    if (hasAction(i)) runAction(CallFunc::create(actions_[i]));
    return true;
}

void AlertDialog::close() {
    if (closing_) return;
    closing_ = true;
    if (bar_) bar_->setEnabled(false);
    if (overlay_) {
        // Ends the one-second opening fade, which could otherwise still be raising the opacity
        // while this one lowers it.
        overlay_->stopAllActions();
        overlay_->runAction(FadeTo::create(kOverlayFadeOut, 0));
    }
    if (base_) {
        base_->stopAllActions();
        base_->runAction(Spawn::create(FadeOut::create(kPopTime), EaseBackIn::create(ScaleTo::create(kPopTime, kPopScale))));
    }
    // The wait equals the 0.4 s dim fade and outlasts the 0.25 s card animation, so neither is cut
    // off by the removal.
    runAction(Sequence::create(DelayTime::create(kRemoveAfter), RemoveSelf::create()));
}

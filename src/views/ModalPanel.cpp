/*
 * Runs the life of a modal paper panel: init() builds dim, panel and close button and starts them
 * moving in, and CloseSelf() moves them out and removes the layer. Subclasses add their contents
 * through buildContents(), which init() calls halfway. The constructor loads the sprite sheet, so
 * its frames are ready before init() asks for them.
 */
#include "views/ModalPanel.h"

#include "audio/AudioManager.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "ui/EventListenerGesture.h"
#include "ui/MenuItemUtils.h"
#include "views/Modal.h"

using namespace engine;

ModalPanel::ModalPanel() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

ModalPanel::~ModalPanel() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    // Empties the whole texture cache, not just this sheet's entry, so images used afterwards may
    // have to be loaded again.
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool ModalPanel::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    const float cx = size_.width / 2, cy = size_.height / 2;

    listener_ = modal::blockTouches(this);

    dim_ = addChild(modal::createDim(size_), kZDim);

    auto panel = modal::createPanel({kPanelWidth, kPanelHeight}, {0.5f, 0.5f});
    // Starts 1024 above its resting place, which the MoveTo below brings it down to.
    panel->setPosition(cx, cy + kDropHeight);
    panel_ = addChild(std::move(panel), kZPanel);
    auto bg = Sprite::createWithSpriteFrameName(kBackground);
    bg->setPosition(kPanelWidth / 2, kPanelHeight / 2);
    panel_->addChild(std::move(bg));
    // Comes after the background, so the contents are drawn over it. Gesture, menu and close
    // button do not exist yet: an override that asks for them gets null.
    buildContents(panel_);
    gesture_ = EventListenerGesture::createForScreen();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(gesture_, panel_);

    auto close = MenuItemUtils::createBtn(kCloseImage);
    close->setCallback([this](Node*) { CloseSelf(); });
    close->setCascadeOpacityEnabled(true);
    close->setPosition(cx, kButtonStartY);
    close->setOpacity(0);
    // The menu belongs to the layer, not the panel, so the button moves in screen coordinates and
    // does not drop with the paper.
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    closeButton_ = menu->addItem(std::move(close));
    markBackButton(closeButton_);
    menu_ = addChild(std::move(menu), kZMenu);

    dim_->runAction(FadeTo::create(kDimFadeIn, kDimOpacity));
    panel_->runAction(Spawn::create(FadeIn::create(kPanelFadeIn),
                                    EaseElasticOut::create(MoveTo::create(kPanelDrop, {cx, cy}), kPanelPeriod)));
    closeButton_->runAction(Spawn::create(
        EaseElasticOut::create(MoveTo::create(kButtonRise, {cx, kButtonY}), kButtonPeriod), FadeIn::create(kButtonRise)));
    return true;
}

void ModalPanel::CloseSelf() {
    // The button stays pressable for a moment while it slides away.
    if (closing_) return;
    closing_ = true;
    playEffect(kCloseSound);
    closeButton_->setEnabled(false);

    const float cx = size_.width / 2, cy = size_.height / 2;
    // A press during the opening would otherwise leave two actions pulling at the same opacity or
    // position. The closing moves start from wherever the nodes are now.
    dim_->stopAllActions();
    panel_->stopAllActions();
    closeButton_->stopAllActions();
    dim_->runAction(FadeTo::create(kCloseDim, 0));
    panel_->runAction(Spawn::create(EaseInOut::create(MoveTo::create(kClosePanelMove, {cx, cy + kDropHeight})),
                                    FadeOut::create(kClosePanelFade)));
    closeButton_->runAction(
        Spawn::create(MoveTo::create(kCloseButtonFade, {cx, kButtonStartY}), FadeOut::create(kCloseButtonFade)));
    // The longest closing fades take 0.3 s, the same as kRemoveAfter; lengthen one and this delay
    // has to grow too, or the layer vanishes mid-fade. Touches stay blocked until then.
    runAction(Sequence::create(DelayTime::create(kRemoveAfter), RemoveSelf::create()));
}

/*
 * Shows a pause overlay in two steps: init() darkens the screen and blocks touches, then
 * createView() brings in the title and resume buttons. Each button leads to one answer,
 * doneBtnTitle() or CloseSelf(), and both check answered_, so the first one taken shuts out the
 * other. Resume fades the overlay and removes it, while title leaves it standing and hands over to
 * the delegate.
 */
#include "views/PauseView.h"

#include "audio/AudioManager.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "ui/MenuItemUtils.h"
#include "views/Modal.h"

using namespace engine;

const Color3B Pause::kTitleTint{255, 0, 160};
const Color3B Pause::kResumeTint{0, 195, 255};

namespace {
}  // namespace

std::unique_ptr<Pause> Pause::create() {
    auto p = std::make_unique<Pause>();
    if (!p->init()) return nullptr;
    return p;
}

Pause::Pause() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

// Gives back the frames loaded by the constructor, then clears every cached texture, not just
// those of this sheet.
Pause::~Pause() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool Pause::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getWinSize();
    setContentSize(size_);
    // Has to come first: it creates cover_, which the next line animates. The container stays
    // transparent until createView() fades it in.
    CreateBase();
    cover_->runAction(FadeTo::create(kCoverFadeIn, kCoverOpacity));

    blocker_ = modal::blockTouches(this);
    return true;
}

void Pause::CreateBase() {
    if (container_) return;
    const float w = size_.width, h = size_.height;
    auto container = Node::create();
    container->setContentSize({kWidth, kHeight});
    container->setAnchorPoint({0.5f, 0.5f});
    container->setPosition(w / 2, h / 2);
    container->setOpacity(0);
    container->setCascadeOpacityEnabled(true);
    container_ = addChild(std::move(container), kZContainer);

    cover_ = addChild(modal::createDim(size_), kZCover);
}

void Pause::createView(int) {
    // One set of buttons per overlay: a repeated call returns before the sound is played.
    if (menu_) return;
    playEffect("SE_BTN_NORMAL_001");

    auto title = MenuItemUtils::createDef("Common_Pause_Btn_TITLE.png", kTitleTint);
    title->setCallback([this](Node*) { doneBtnTitle(); });
    auto resume = MenuItemUtils::createDef("Common_Pause_Btn_RESUME.png", kResumeTint);
    resume->setCallback([this](Node*) {
        CloseSelf();
        playEffect("SE_FAILURE");
    });

    const float midY = kHeight / 2;
    // Places a button at its start and sends it to its goal with an elastic ease while it fades to
    // full opacity.
    auto fly = [](MenuItemSprite* b, Vec2 from, Vec2 to) {
        b->setScale(0.5f);
        b->setOpacity(kButtonStartOpacity);
        b->setPosition(from);
        b->runAction(Spawn::create(EaseElasticOut::create(MoveTo::create(kFlyTime, to), kFlyPeriod),
                                   FadeTo::create(kButtonFadeIn, 255)));
    };
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    // The menu takes ownership of both buttons; title_ and resume_ are plain pointers that
    // CloseSelf() resets once the nodes are gone.
    title_ = menu->addItem(std::move(title));
    resume_ = menu->addItem(std::move(resume));
    markMainButton(title_);
    markBackButton(resume_);
    menu_ = container_->addChild(std::move(menu));
    // The buttons come in from opposite sides at mid-height and end in one column at x = 289, the
    // title button 608 - 416 = 192 above resume.
    fly(title_, {0, midY}, {289, 608});
    fly(resume_, {kWidth, midY}, {289, 416});

    // The container passes its opacity on, so what is seen of a button is its own fade multiplied
    // by this one.
    container_->runAction(FadeTo::create(kContainerFadeIn, 255));
}

void Pause::doneBtnTitle() {
    // The scene change takes 2 s: a second press must not start another.
    if (answered_) return;
    answered_ = true;
    // Setting answered_ also makes CloseSelf() return at once, so the overlay stays up and keeps
    // blocking touches during the change.
    if (menu_) menu_->setEnabled(false);
    if (delegate_) delegate_->goTitle();
    playEffect("CV_MAASONDENE");
}

void Pause::CloseSelf() {
    if (answered_ || closing_) return;
    answered_ = closing_ = true;
    if (menu_) menu_->setEnabled(false);
    // Ends an opening fade still under way, so that it cannot work against the fade to 0.
    container_->stopAllActions();
    container_->runAction(FadeTo::create(kContainerFadeOut, 0));
    cover_->stopAllActions();
    cover_->runAction(FadeTo::create(kCoverFadeOut, 0));
    // The timer runs on the layer because its callback deletes the children. Their pointers are
    // cleared straight after, and removeFromParent() comes last since it can destroy this object.
    runAction(Sequence::create(DelayTime::create(kRemoveAfter), CallFunc::create([this] {
                                   removeAllChildren();
                                   container_ = nullptr;
                                   cover_ = nullptr;
                                   menu_ = nullptr;
                                   title_ = resume_ = nullptr;
                                   removeFromParent();
                               })));
}

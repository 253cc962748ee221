/*
 * Shows a modal prompt with an agree and a decline button over a dimmed screen. init() prepares
 * the dim and an empty dialog at scale 0, so only the dim shows until setMode() fills the dialog
 * and pops it open. Both buttons end in CloseSelf(), and the closing_ flag it sets makes later
 * presses do nothing. The layer removes itself when the closing fade has run its time.
 */
#include "views/ReviewView.h"

#include "data/RootData.h"
#include "engine/Log.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "platform/Links.h"
#include "platform/NativeBridge.h"
#include "views/Modal.h"

using namespace engine;

const Color3B Review::kReviewColour{255, 0, 128};
const Color3B Review::kDeclineColour{24, 180, 255};

namespace {
constexpr const char* kFont = "OmePlus-mid_min.ttf";
constexpr const char* kPlainText = "みなさまからの応援レビューが\nアプデ＆制作の励みになります！";
constexpr const char* kClosingText = "今、レビューすると…！？\nみなさまからの応援レビューが\nアプデ＆制作の励みになります！";
constexpr uint8_t kPressedOpacity = 128;
constexpr float kPressedScale = 0.95f;
}  // namespace

std::unique_ptr<Review> Review::create() {
    auto r = std::make_unique<Review>();
    if (!r->init()) return nullptr;
    return r;
}

// The sheet has to be loaded before init(), which already takes the dialog's background from it by
// frame name.
Review::Review() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

Review::~Review() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    // This clears the shared texture cache, not just this sheet's picture. The body runs before
    // the base class is destroyed, so the child nodes still exist at this point.
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

const char* Review::textForMode(int mode) { return mode == 2 ? kClosingText : kPlainText; }

bool Review::init() {
    if (!Layer::init()) return false;
    const Size size = Director::getInstance()->getVisibleSize();
    setContentSize(size);

    // The layer owns the dim; dim_ only points at it, as the other node members do at theirs.
    dim_ = addChild(modal::createDim(size));
    dim_->runAction(FadeTo::create(kDimFadeIn, kDimOpacity));

    auto base = Node::create();
    base->setContentSize({kBaseWidth, kBaseHeight});
    base->setAnchorPoint({0.5f, 0.5f});
    base->setPosition(size.width / 2, size.height / 2);
    base->setCascadeOpacityEnabled(true);
    base_ = addChild(std::move(base), 1);

    // The prompt is modal: nothing below it takes a touch.
    modal::blockTouches(this);

    auto dialog = Sprite::createWithSpriteFrameName("Common_Review_Bg.png");
    dialog->setCascadeOpacityEnabled(true);
    dialog->setPosition(kBaseWidth / 2, kBaseHeight / 2);
    // Scale 0 hides the dialog until the pop at the end of setMode() takes it to 1.
    dialog->setScale(0);
    dialog_ = base_->addChild(std::move(dialog), 1);
    return true;
}

// Called once per button state, because the normal and the pressed image must be separate nodes.
std::unique_ptr<Node> Review::buttonImage(const char* base, const char* caption, const Color3B& tint,
                                          bool pressed) const {
    auto b = Sprite::createWithSpriteFrameName(base);
    b->setCascadeOpacityEnabled(true);
    b->setColor(tint);
    const Size s = b->getContentSize();
    auto text = Sprite::createWithSpriteFrameName(caption);
    text->setPosition(s.width / 2, s.height / 2);
    b->addChild(std::move(text));
    if (pressed) {
        b->setOpacity(kPressedOpacity);
        // The item lays its images out from its lower left: shrink about the centre.
        b->setScale(kPressedScale);
        // For a picture 200 wide, 0.95 leaves 190, and the shift of 200 * 0.05 / 2 = 5 puts equal
        // gaps left and right.
        b->setPosition(s.width * (1 - kPressedScale) / 2, s.height * (1 - kPressedScale) / 2);
    }
    return b;
}

// Needs init() to have run, since everything is placed from the dialog's size. menu_ is set near
// the end and doubles as the mark that the dialog is built.
void Review::setMode(int mode) {
    // Built once: a second call is logged and ignored.
    if (menu_) {
        log("review: the dialog is already built (mode %d)", mode_);
        return;
    }
    // Mode 3 or -1 becomes 0 before it is stored, so agreeing then sets no flag.
    if (mode < 0 || mode >= kModes) {
        log("review: unknown mode %d, shown as mode 0", mode);
        mode = 0;
    }
    mode_ = mode;

    const Size d = dialog_->getContentSize();
    const float W = d.width, H = d.height;

    auto read = Sprite::createWithSpriteFrameName("Common_Img_Read_Review.png");
    read->setScale(0.5f);
    read->setPosition(W / 2 - 2, 136);
    dialog_->addChild(std::move(read));

    auto plate = LayerColor::create(Color4B{255, 255, 255, 255}, 512, 120);
    plate->setIgnoreAnchorPointForPosition(false);
    plate->setAnchorPoint({0.5f, 0.5f});
    plate->setPosition(W / 2, H / 2 - 72);
    plate->setOpacity(163);
    dialog_->addChild(std::move(plate), 10);

    auto text = Label::createWithTTF(textForMode(mode_), kFont, 44, Size::ZERO, TextHAlignment::CENTER);
    text->setScale(0.5f);
    text->setLineHeight(66);
    text->setTextColor(Color4B{0, 0, 0, 255});
    text->setPosition(W / 2, H / 2 - 80);
    dialog_->addChild(std::move(text), 16);

    auto review = MenuItemSprite::create(
        buttonImage("Common_Btn_1of2_LEFT.png", "Common_Btn_Str_Review.png", kReviewColour, false),
        buttonImage("Common_Btn_1of2_LEFT.png", "Common_Btn_Str_Review.png", kReviewColour, true),
        [this](Node*) { pressReview(); });
    review->setScale(0.5f);
    review->setPosition(165, 81);
    auto decline = MenuItemSprite::create(
        buttonImage("Common_Btn_1of2_RIGHT.png", "Common_Btn_Str_Kotowaru.png", kDeclineColour, false),
        buttonImage("Common_Btn_1of2_RIGHT.png", "Common_Btn_Str_Kotowaru.png", kDeclineColour, true),
        [this](Node*) { pressDecline(); });
    decline->setScale(0.5f);
    decline->setPosition(413, 81);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    menu->setCascadeOpacityEnabled(true);
    review->setCascadeOpacityEnabled(true);
    decline->setCascadeOpacityEnabled(true);
    // The move leaves the local pointer null, so the item's settings come before it and later code
    // uses the returned pointer.
    reviewButton_ = menu->addItem(std::move(review));
    declineButton_ = menu->addItem(std::move(decline));
    // Enter never leaves the game: the prompt comes by itself after a settlement, when the
    // player may still be pressing Enter through the closing alert.
    markMainButton(declineButton_);
    markBackButton(declineButton_);
    menu_ = dialog_->addChild(std::move(menu), 11);

    dialog_->runAction(EaseElasticOut::create(ScaleTo::create(kPopTime, 1.0f), kPopPeriod));
}

// The closing_ test must precede CloseSelf(), which sets the flag itself. The layer is still alive
// afterwards because its removal is only scheduled.
void Review::pressReview() {
    if (closing_) return;
    CloseSelf();
    RootData* root = RootData::getIns();
    // The flag is set before the page opens, so it is already in place when the player comes back
    // to the app. Mode 0 sets neither.
    if (mode_ == 1) root->setNoSaveReview(true);
    else if (mode_ == 2) root->setNoSaveHeitenReview(true);
    NativeBridge::openURL(platform::links::kStorePage);
}

void Review::pressDecline() {
    if (closing_) return;
    CloseSelf();
}

void Review::CloseSelf() {
    if (closing_) return;
    closing_ = true;
    // menu_ is still null when the prompt is closed before setMode() was called.
    if (menu_) menu_->setEnabled(false);
    // A pop or dim fade still running would keep changing the same scale and opacity as the
    // closing actions.
    dialog_->stopAllActions();
    dim_->stopAllActions();
    dialog_->runAction(
        Spawn::create(EaseBackIn::create(ScaleTo::create(kCloseTime, 0.0f)), FadeTo::create(kCloseTime, 0)));
    dim_->runAction(FadeTo::create(kCloseTime, 0));
    // The delay equals the length of the closing actions, so the layer goes when they are done. It
    // runs on the layer itself, whose actions were not stopped above.
    runAction(Sequence::create(DelayTime::create(kCloseTime), CallFunc::create([this] { removeFromParent(); })));
}

/*
 * Shows a modal panel over the title screen and takes it away again. The static open plays the
 * sounds and hands the view to the title node; init builds the dim layer, the panel and the close
 * button, then starts their opening animations. CloseSelf, reached from the button, informs the
 * delegate, replaces those animations with closing ones and lets the view remove itself. The
 * closing steps share one clock, so their delays and durations have to be changed together.
 */
#include "views/TradeShop.h"

#include "audio/AudioManager.h"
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
#include "ui/MenuItemUtils.h"
#include "views/Modal.h"

using namespace engine;

namespace {
constexpr const char* kFont = "OmePlus-mid_min.ttf";
constexpr float kSlotY = 384;
constexpr float kHintY = 232;
constexpr float kDimFade = 0.3f;
constexpr float kPanelFade = 0.8f;
constexpr float kPanelMoveAfter = 0.1f;
constexpr float kPanelMove = 0.8f;
constexpr float kPanelPeriod = 1.0f;
constexpr float kPanelMoveFade = 0.6f;
constexpr float kButtonAfter = 0.8f;
constexpr float kButtonFade = 0.5f;
constexpr float kButtonMove = 0.4f;
constexpr float kButtonPeriod = 0.8f;
constexpr float kCloseAfter = 0.3f;
constexpr float kCloseMove = 0.8f;
constexpr float kButtonBack = 0.3f;
constexpr float kDimOutAfter = 0.5f;
constexpr float kDimOut = 0.5f;
// Once the panel is down: removed any earlier, it would vanish at a third of its way.
constexpr float kRemoveAfter = kCloseAfter + kCloseMove;
}  // namespace

TradeShop* TradeShop::open(Node* title, TradeShopDelegate* delegate) {
    if (!title) return nullptr;
    playEffect("SE_BTN_NORMAL_002");
    playEffect("CV_TIK_PLAY");
    auto shop = create(delegate);
    if (!shop) return nullptr;
    return title->addChild(std::move(shop), kZOnTitle);
}

// The delegate is set before init runs; a failed init destroys the half-built view and yields
// null.
std::unique_ptr<TradeShop> TradeShop::create(TradeShopDelegate* delegate) {
    auto s = std::make_unique<TradeShop>();
    s->setDelegate(delegate);
    if (!s->init()) return nullptr;
    return s;
}

// Loading here puts the frames in the cache before init looks them up by name.
TradeShop::TradeShop() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

// The texture purge covers the whole cache, not just this sheet.
TradeShop::~TradeShop() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool TradeShop::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    const float cx = size_.width / 2, cy = size_.height / 2;

    listener_ = modal::blockTouches(this);

    dim_ = addChild(modal::createDim(size_));

    // Starts centred on the bottom edge of the view; the opening move lifts it to the middle.
    auto panel = modal::createPanel({kPanelWidth, kPanelHeight}, {0.5f, 0.5f});
    panel->setPosition(cx, 0);
    panel_ = addChild(std::move(panel));
    const float px = kPanelWidth / 2;

    auto bg = Sprite::createWithSpriteFrameName(kBackground);
    bg->setPosition(px, kPanelHeight / 2);
    panel_->addChild(std::move(bg));

    // The lineup's one place, empty: the background draws its frame, nothing is on offer.
    auto slot = Node::create();
    slot->setContentSize({kSlotSize, kSlotSize});
    slot->setAnchorPoint({0.5f, 0.5f});
    slot->setPosition(px, kSlotY);
    slot->setName("ITEM_SLOT");
    panel_->addChild(std::move(slot));

    // Laid out at size 40 and drawn at half scale, so it appears as size 20.
    auto hint = Label::createWithTTF(kHint, kFont, 40, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER);
    hint->setTextColor(Color4B{128, 128, 128, 255});
    hint->setScale(0.5f);
    hint->setPosition(px, kHintY);
    panel_->addChild(std::move(hint));

    auto close = MenuItemUtils::createBtn(kCloseImage);
    close->setCallback([this](Node*) { CloseSelf(); });
    close->setCascadeOpacityEnabled(true);
    close->setPosition(cx, cy + kButtonStartY);
    close->setOpacity(0);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    closeButton_ = menu->addItem(std::move(close));
    markBackButton(closeButton_);
    menu_ = addChild(std::move(menu));

    dim_->runAction(FadeTo::create(kDimFade, kDimOpacity));
    // The whole opening lasts 0.9 s: the move starts after 0.1 s and takes 0.8 s.
    panel_->runAction(Spawn::create(
        FadeIn::create(kPanelFade),
        Sequence::create(DelayTime::create(kPanelMoveAfter),
                         Spawn::create(EaseElasticOut::create(MoveTo::create(kPanelMove, {cx, cy}), kPanelPeriod),
                                       FadeIn::create(kPanelMoveFade)))));
    // Runs in sequence, so the button reaches its place 0.8 + 0.5 + 0.4 = 1.7 s after opening,
    // well after the panel.
    closeButton_->runAction(Sequence::create(
        DelayTime::create(kButtonAfter), FadeIn::create(kButtonFade),
        EaseElasticOut::create(MoveTo::create(kButtonMove, {cx, cy + kButtonY}), kButtonPeriod)));
    return true;
}

void TradeShop::CloseSelf() {
    if (closing_) return;
    closing_ = true;
    closeButton_->setEnabled(false);
    // Members are still used after this call, so the delegate must not destroy the view inside it.
    if (delegate_) delegate_->didCloseTradeShop();

    const float cx = size_.width / 2, cy = size_.height / 2;
    // Closing may begin while the opening still runs; leftover moves and fades would fight the new
    // ones over position and opacity.
    panel_->stopAllActions();
    closeButton_->stopAllActions();
    dim_->stopAllActions();
    panel_->runAction(Sequence::create(
        DelayTime::create(kCloseAfter),
        Spawn::create(EaseBackIn::create(MoveTo::create(kCloseMove, {cx, 0})), FadeOut::create(kCloseMove))));
    // Takes 0.3 s, so the button is hidden just as the panel starts down.
    closeButton_->runAction(
        Sequence::create(EaseBackIn::create(MoveTo::create(kButtonBack, {cx, cy + kButtonStartY})), Hide::create()));
    // Fully faded at 0.5 + 0.5 = 1.0 s, 0.1 s before the view goes.
    dim_->runAction(Sequence::create(DelayTime::create(kDimOutAfter), FadeTo::create(kDimOut, 0)));
    // Runs on the view itself, and the title owns the view, so the pointer returned by open must
    // not be used after this fires.
    runAction(Sequence::create(DelayTime::create(kRemoveAfter), RemoveSelf::create()));
}

/*
 * Grants the login bonus when it is due and announces it in a panel that opens in timed steps.
 * init() builds the parts, most of them invisible, then starts one sequence on the view that calls
 * showBar(), showHeadings() and showTexts() in turn. The last step enables the close button, whose
 * callback is CloseSelf(). That cancels whatever is still running, fades the parts out, removes
 * the view and only then informs the delegate.
 */
#include "views/LoginView.h"

#include "audio/AudioManager.h"
#include "data/LoginBonus.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "ui/MenuItemUtils.h"
#include "views/Modal.h"

using namespace engine;

namespace {
constexpr const char* kFont = "OmePlus-mid_min.ttf";
constexpr const char* kTitleFont = "Virgo-Regular.ttf";
constexpr float kTextScale = 0.5f;  // texts drawn at twice the size
constexpr float kBarWidth = 768;
constexpr float kBarHeight = 144;
constexpr float kBarY = 512;
constexpr float kButtonY = 360;  // under the bar, in the panel
constexpr float kButtonScale = 0.8f;
constexpr float kLitDim = 0.3f;
constexpr float kBarGrow = 0.6f;
constexpr float kHeadingsShow = 0.04f;
constexpr float kHeadingsMove = 0.6f;
constexpr float kHeadingsPeriod = 0.5f;
constexpr float kTextsFade = 0.2f;

// Makes an invisible label at half scale, so a font size of 40 shows as 20. Whoever adds it must
// fade it in later, as showHeadings() and showTexts() do.
std::unique_ptr<Label> text(const char* s, const char* font, float size, const Color4B& colour, const char* name) {
    auto l = Label::createWithTTF(s, font, size, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER);
    l->setTextColor(colour);
    l->setScale(kTextScale);
    l->setOpacity(0);
    l->setName(name);
    return l;
}
}  // namespace

LoginView* LoginView::checkLogin(Node* title, LoginDelegate* delegate) {
    // The title is tested first, so without one the bonus is not granted.
    if (!title || !LoginBonus::grantIfDue()) return nullptr;
    auto view = create(delegate);
    if (!view) return nullptr;
    return title->addChild(std::move(view), kZOnTitle);
}

std::unique_ptr<LoginView> LoginView::create(LoginDelegate* delegate) {
    auto v = std::make_unique<LoginView>();
    v->setDelegate(delegate);
    if (!v->init()) return nullptr;
    return v;
}

bool LoginView::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);
    const float cx = size_.width / 2, cy = size_.height / 2;

    listener_ = modal::blockTouches(this);

    dim_ = addChild(modal::createDim(size_));

    auto panel = modal::createPanel({kPanelWidth, kPanelHeight}, {0.5f, 0.5f});
    // Drops in from above, as the title's other panels do.
    panel->setPosition(cx, cy + kPanelHeight);
    // The panel starts one full panel height, 1024 points, above the centre; the movement at the
    // end of init() brings it down.
    panel_ = addChild(std::move(panel));
    const float px = kPanelWidth / 2;

    auto plate = Sprite::createWithSpriteFrameName(kPlateImage);
    plate->setPosition(px, kPlateFromY);
    plate->setOpacity(0);
    plate_ = panel_->addChild(std::move(plate), 2);

    auto h1 = text("本日のスペシャルボーナス", kFont, 40, Color4B{255, 255, 255, 255}, "Label1_LV");
    h1->setPosition(px, 576);
    heading1_ = panel_->addChild(std::move(h1), 2);
    auto h2 = text("LOGIN BONUS", kTitleFont, 80, Color4B{255, 255, 255, 255}, "Label2_LV");
    h2->setPosition(px, 544);
    heading2_ = panel_->addChild(std::move(h2), 2);

    // The bar is wider than the panel: 768 against 578, so it sticks out by 95 points on either
    // side.
    auto bar = LayerColor::create(Color4B{255, 255, 255, 255}, kBarWidth, kBarHeight);
    bar->setName("BG_LV");
    // A layer sits by its lower-left corner; this centres it on (289, 512).
    bar->setPosition(px - kBarWidth / 2, kBarY - kBarHeight / 2);
    // Starts with no width; showBar() stretches it to full scale.
    bar->setScaleX(0);
    bar_ = panel_->addChild(std::move(bar), 1);
    auto band = Sprite::createWithSpriteFrameName(kBandImage);
    band->setAnchorPoint({0, 0});
    band_ = bar_->addChild(std::move(band));
    auto t1 = text("「オートターボ x 500回」", kFont, 56, Color4B{0, 0, 0, 255}, "text_LV");
    t1->setPosition(kBarWidth / 2, 88);
    text1_ = bar_->addChild(std::move(t1));
    auto t2 = text("上記、ログインボーナスを受け取りました", kFont, 40, Color4B{0, 0, 0, 255}, "text_LV2");
    t2->setPosition(kBarWidth / 2, 52);
    text2_ = bar_->addChild(std::move(t2));

    auto close = MenuItemUtils::createBtn(kCloseImage);
    close->setCallback([this](Node*) { CloseSelf(); });
    close->setCascadeOpacityEnabled(true);
    close->setScale(kButtonScale);
    close->setPosition(px, kButtonY);
    close->setOpacity(0);
    // Zero opacity only hides the button, so it is disabled as well until showTexts() brings it
    // in.
    close->setEnabled(false);
    auto menu = Menu::create();
    menu->setPosition(0, 0);
    closeButton_ = menu->addItem(std::move(close));
    markBackButton(closeButton_);
    markMainButton(closeButton_);
    menu_ = panel_->addChild(std::move(menu), 3);

    dim_->runAction(FadeTo::create(kDimFadeIn, kDimOpacity));
    panel_->runAction(Spawn::create(FadeIn::create(kPanelFadeIn),
                                    EaseElasticOut::create(MoveTo::create(kPanelMove, {cx, cy}), kPanelPeriod)));
    // The three times count from the opening, so each delay is the difference to the step before:
    // 1.2 s, then 0.5 s, then 0.6 s, which puts the steps at 1.2, 1.7 and 2.3 s. The constants
    // must stay in rising order. The sequence runs on the view itself, which lets CloseSelf()
    // cancel the steps still to come.
    runAction(Sequence::create(DelayTime::create(kBarAt), CallFunc::create([this] { showBar(); }),
                               DelayTime::create(kHeadingsAt - kBarAt), CallFunc::create([this] { showHeadings(); }),
                               DelayTime::create(kTextsAt - kHeadingsAt), CallFunc::create([this] { showTexts(); })));
    return true;
}

void LoginView::showBar() {
    playEffect(kSound);
    // The first fade of the dim layer ends at 0.8 s, before this one starts at 1.2 s, so the two
    // do not pull at the opacity together.
    dim_->runAction(FadeTo::create(kLitDim, kDimOpacityLit));
    bar_->runAction(EaseSineIn::create(ScaleTo::create(kBarGrow, 1.0f)));
}

// Fades the headings and their plate in almost at once while they rise: the first heading from 576
// to 628, the second from 544 to 600, the plate from 560 to 614, midway between them. This starts
// at 1.7 s, while the bar is still growing until 1.8 s.
void LoginView::showHeadings() {
    const float px = kPanelWidth / 2;
    heading1_->runAction(Spawn::create(FadeIn::create(kHeadingsShow),
                                       EaseElasticOut::create(MoveTo::create(kHeadingsMove, {px, 628}), kHeadingsPeriod)));
    heading2_->runAction(Spawn::create(FadeIn::create(kHeadingsShow),
                                       EaseElasticOut::create(MoveTo::create(kHeadingsMove, {px, 600}), kHeadingsPeriod)));
    plate_->runAction(Spawn::create(FadeIn::create(kHeadingsShow),
                                    EaseElasticOut::create(MoveTo::create(kHeadingsMove, {px, kPlateY}), kHeadingsPeriod)));
}

void LoginView::showTexts() {
    text1_->runAction(FadeIn::create(kTextsFade));
    text2_->runAction(FadeIn::create(kTextsFade));
    closeButton_->runAction(FadeIn::create(kTextsFade));
    // The bar, its band and the headings step back to 178 of 255, about 70 percent, while the
    // texts and the button come up to full opacity.
    bar_->runAction(FadeTo::create(kTextsFade, kFaded));
    band_->runAction(FadeTo::create(kTextsFade, kFaded));
    heading1_->runAction(FadeTo::create(kTextsFade, kFaded));
    heading2_->runAction(FadeTo::create(kTextsFade, kFaded));
    // Takes effect as the fade begins, so the button can be pressed before it is fully visible.
    closeButton_->setEnabled(true);
}

void LoginView::CloseSelf() {
    // A second call would start another closing sequence; this keeps the removal and LoginClosed()
    // to one run.
    if (closing_) return;
    closing_ = true;
    closeButton_->setEnabled(false);
    // Nothing of the opening may come back once the fade has begun.
    stopAllActions();
    for (Node* n : {static_cast<Node*>(dim_), static_cast<Node*>(heading1_), static_cast<Node*>(heading2_),
                    static_cast<Node*>(bar_), static_cast<Node*>(band_), static_cast<Node*>(plate_),
                    static_cast<Node*>(text1_), static_cast<Node*>(text2_),
                    static_cast<Node*>(closeButton_)}) {
        // A fade left over from the opening would work against the fade-out. The panel itself is
        // not in the list, as its parts are faded one by one.
        n->stopAllActions();
        n->runAction(FadeTo::create(kCloseFade, 0));
    }
    runAction(Sequence::create(DelayTime::create(kCloseFade), CallFunc::create([this] {
                                   // Removing the view may destroy it, so the delegate is copied
                                   // to a local first and no member is used after
                                   // removeFromParent(). The delegate must live at least until
                                   // this call.
                                   LoginDelegate* d = delegate_;
                                   delegate_ = nullptr;
                                   removeFromParent();
                                   if (d) d->LoginClosed();
                               })));
}

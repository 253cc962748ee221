/*
 * Shows six on/off toggles on a panel over a dimmed screen and reports the choice to a delegate.
 * Creation builds the panel and starts its opening at once; the owner then sets the two flags and
 * hands in the modes, which also decides the lock plate. Toggle presses update the mode array, and
 * both buttons end in CloseSelf, which refuses while all six are off. Closing reports twice: the
 * modes when the slide starts, and the start flag when it ends, just before the view removes
 * itself.
 */
#include "views/BasicModeView.h"

#include <string>

#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "machine/Visit.h"
#include "ui/MenuItemUtils.h"
#include "views/Modal.h"

using namespace engine;

const Color3B BasicModeView::kOffColour{128, 128, 128};
const Color3B BasicModeView::kOnColour{0, 177, 255};

namespace {
constexpr const char* kButtonBase = "BasicMode_Btn_M_Base.png";
constexpr const char* kCloseCaption = "BasicMode_Btn_M_CLOSE.png";
constexpr const char* kStartCaption = "BasicMode_Btn_M_START.png";
constexpr const char* kToggleBase = "BasicMode_Btn_S_Base.png";
}  // namespace

std::unique_ptr<BasicModeView> BasicModeView::create(BasicModeViewDelegate* delegate) {
    auto v = std::make_unique<BasicModeView>();
    v->setDelegate(delegate);
    if (!v->init()) return nullptr;
    return v;
}

BasicModeView::BasicModeView() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

BasicModeView::~BasicModeView() {
    Director::getInstance()->getTextureCache()->removeAllTextures();
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
}

bool BasicModeView::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);

    // Added before the panel, so that the panel is drawn over the dimmed screen.
    dim_ = addChild(modal::createDim(size_));

    auto panel = modal::createPanel({kPanelWidth, kPanelHeight}, {0.5f, 0});
    panel_ = addChild(std::move(panel));

    CreateBase();
    return true;
}

void BasicModeView::CreateBase() {
    // The panel's contents are built before its animation starts, so they rise together with it.
    CreateLeverPanel();

    const float w = size_.width;
    panel_->setPosition(w / 2, -512);
    panel_->runAction(Spawn::create(EaseElasticOut::create(MoveTo::create(kOpenTime, {w / 2, 0}), kOpenPeriod),
                                    FadeTo::create(kOpenFade, 255)));
    dim_->runAction(FadeTo::create(kDimFadeIn, kDimOpacity));

    // Nothing under the panel can be pressed while it is open.
    modal::blockTouches(this);
}

// Builds a new node on each call, because the normal and the pressed state of a button each need
// their own image. The tint is set on the base alone, while the opacity set last also reaches the
// caption through cascading.
std::unique_ptr<Node> BasicModeView::buttonImage(const char* caption, bool tinted, uint8_t opacity) const {
    auto base = Sprite::createWithSpriteFrameName(kButtonBase);
    base->setCascadeOpacityEnabled(true);
    if (tinted) base->setColor(kOnColour);
    const Size s = base->getContentSize();
    auto text = Sprite::createWithSpriteFrameName(caption);
    text->setPosition(s.width / 2, s.height / 2);
    base->addChild(std::move(text));
    base->setOpacity(opacity);
    return base;
}

void BasicModeView::CreateLeverPanel() {
    auto plate = Sprite::createWithSpriteFrameName("BasicMode_Base.png");
    plate->setAnchorPoint({0.5f, 0});
    plate->setPosition(kRowX, 120);
    panel_->addChild(std::move(plate), kZBase);

    auto close = MenuItemSprite::create(buttonImage(kCloseCaption, false, 255),
                                        buttonImage(kCloseCaption, false, kPressedOpacity),
                                        [this](Node*) { pressClose(); });
    // With the row centre at 289 and a shift of 128, the close button sits at x = 161 and the
    // start button at x = 417.
    close->setPosition(kRowX - kButtonShift, kButtonY);
    auto start = MenuItemSprite::create(buttonImage(kStartCaption, true, 255),
                                        buttonImage(kStartCaption, true, kPressedOpacity),
                                        [this](Node*) { pressStart(); });
    start->setPosition(kRowX + kButtonShift, kButtonY);
    auto buttons = Menu::create();
    // With the menu at the origin, the item positions above count as panel coordinates.
    buttons->setPosition(0, 0);
    closeButton_ = buttons->addItem(std::move(close));
    startButton_ = buttons->addItem(std::move(start));
    markBackButton(closeButton_);
    markMainButton(startButton_);
    buttonMenu_ = panel_->addChild(std::move(buttons), kZMenu);

    auto row = Menu::create();
    for (int k = 0; k < 6; ++k) {
        const std::string number = "BasicMode_Num_" + std::to_string(k + 1) + ".png";
        // The off image is passed first and the on image second, so index 0 means off and index 1
        // means on. setModeAry and changeActive rely on that order.
        auto off = MenuItemUtils::createInner(kToggleBase, number, "", kOffColour, kOffColour, kOffColour);
        auto on = MenuItemUtils::createInner(kToggleBase, number, "", kOnColour, kOnColour, kOnColour);
        auto toggle = MenuItemToggle::createWithCallback(
            [this, k](Node* sender) { changeActive(k, dynamic_cast<MenuItemToggle*>(sender)); }, std::move(off),
            std::move(on));
        toggle->setCascadeOpacityEnabled(true);
        // Starts switched on, in step with modeAry_, which begins with all six true.
        toggle->setSelectedIndex(1);
        toggles_[k] = row->addItem(std::move(toggle), 0, k);
    }
    row->alignItemsHorizontallyWithPadding(kTogglePadding);
    row->setPosition(kRowX, kRowY);
    toggleMenu_ = panel_->addChild(std::move(row), kZMenu);
}

// Copies the modes to the toggles and then rebuilds the lock from the current flags. Changing a
// flag alone does nothing visible until this runs again. Not being allowed to choose takes
// precedence: with canSelects false and isContinue true, the plate is kLockNoChoice. Since
// canSelects starts as false, an owner that never sets it gets locked toggles.
void BasicModeView::setModeAry(const ModeAry& modes) {
    modeAry_ = modes;
    for (int k = 0; k < 6; ++k) {
        toggles_[k]->setSelectedIndex(modeAry_[k] ? 1 : 0);
        // Undoes the lock of an earlier call first; the early return below then leaves the toggles
        // usable.
        toggles_[k]->setEnabled(true);
    }
    if (lock_) {
        lock_->removeFromParent();
        lock_ = nullptr;
    }

    const char* lock = nullptr;
    if (!canSelects) lock = kLockNoChoice;
    else if (isContinue) lock = kLockInVisit;
    else return;

    auto plate = Sprite::createWithSpriteFrameName(lock);
    plate->setPosition(kRowX, kRowY);
    plate->setScale(1.005f, 1.08f);
    lock_ = panel_->addChild(std::move(plate), kZLock);
    // Only the toggles are disabled. The close and start buttons keep working, so a locked choice
    // can still be confirmed.
    for (MenuItemToggle* t : toggles_) t->setEnabled(false);
}

void BasicModeView::changeActive(int k, MenuItemToggle* toggle) {
    if (k < 0 || k >= 6 || !toggle) return;
    modeAry_[k] = toggle->getSelectedIndex() != 0;
}

// Sets the flag before closing, because CloseSelf passes it on at the end of the slide. With all
// six off the flag stays false and the panel stays open; after a press on close, a late press on
// start cannot turn it into a start.
void BasicModeView::pressStart() {
    bool anyOn = false;
    for (bool m : modeAry_) anyOn |= m;
    // The start flag only counts for a close that goes through.
    if (anyOn && !closing_) start_ = true;
    CloseSelf();
}

void BasicModeView::pressClose() { CloseSelf(); }

void BasicModeView::CloseSelf() {
    bool anyOn = false;
    for (bool m : modeAry_) anyOn |= m;
    if (!anyOn) return;
    // A second press while sliding out would report (and start the game) twice.
    if (closing_) return;
    closing_ = true;
    buttonMenu_->setEnabled(false);
    toggleMenu_->setEnabled(false);

    // The modes are handed over before the slide begins, so the delegate has them 0.4 s before it
    // hears that the panel has closed.
    if (delegate_) delegate_->closeBasicMode(modeAry_);

    const float w = size_.width, h = size_.height;
    // The opening move lasts 0.6 s, so a quick press can come while it runs; left alone, it would
    // compete with the slide out for the panel's position.
    panel_->stopAllActions();
    dim_->stopAllActions();
    panel_->runAction(Spawn::create(EaseBackIn::create(MoveTo::create(kCloseTime, {w / 2, -h / 2})),
                                    FadeTo::create(kCloseTime, 0)));
    dim_->runAction(FadeTo::create(kDimFadeOut, 0));
    runAction(Sequence::create(DelayTime::create(kCloseTime), CallFunc::create([this] {
                                   // The delegate is called before the removal because removing
                                   // the view may destroy it, and both delegate_ and start_ are
                                   // read from it here.
                                   if (delegate_) delegate_->cloisedBasicMode(start_);
                                   removeFromParent();
                               })));
}

// Forwards the draw to Visit, so the rule for choosing a setting is kept in one place.
int BasicModeView::SelectSettei(const ModeAry& modes) { return machine::Visit::SelectSettei(modes); }

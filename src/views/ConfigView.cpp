/*
 * Builds a sliding panel from one sprite sheet and carries its presses into member copies or the
 * shared stores. Config::init copies vibration, god-eye and lever speed out of Vol and RootData,
 * then CreateBase builds the widgets around those copies and starts the opening slide. Presses on
 * these three change the copies, while a volume press goes straight to Vol, from which VolPanel
 * redraws its bars. CloseSelf shuts out further presses through closing_, writes the copies back
 * and takes the layer off its parent once the slide ends. The node tree owns the widgets, so the
 * members pointing at them are plain pointers.
 */
#include "views/ConfigView.h"

#include <string>

#include "audio/AudioManager.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/Log.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/DrawNode.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "platform/NativeBridge.h"
#include "ui/MenuItemUtils.h"
#include "views/Modal.h"

using namespace engine;

const Color3B Config::kOnColour{0, 177, 255};
const Color3B Config::kOtherColour{220, 220, 220};
const Color3B Config::kLockedColour{80, 80, 80};

namespace {
constexpr const char* kSpeedBase = "Config_Btn_S_Base.png";
constexpr const char* kSpeedLock = "Config_Btn_S_LOCK.png";
constexpr const char* kToggleBase = "Config__Btn_SS_Base.png";
constexpr const char* kFont = "kokumr_min.ttf";
constexpr uint8_t kPressedOpacity = 128;
constexpr uint8_t kOtherOpacity = 128;
constexpr uint8_t kLockedOpacity = 128;
constexpr uint8_t kLockOpacity = 200;
constexpr uint8_t kShadeAlpha = 183;

// A colour layer placed by its anchor, as the other panel pieces are.
std::unique_ptr<LayerColor> shade(float w, float h, Vec2 anchor, Vec2 at) {
    auto l = LayerColor::create(Color4B{0, 0, 0, kShadeAlpha}, w, h);
    // With the anchor honoured, the position names the anchor point; otherwise it would name the
    // lower-left corner and the shades in CreateBase would shift.
    l->setIgnoreAnchorPointForPosition(false);
    l->setAnchorPoint(anchor);
    l->setPosition(at);
    return l;
}
}  // namespace

// --- VolPanel -------------------------------------------------------------------------------

std::unique_ptr<VolPanel> VolPanel::create() {
    auto p = std::make_unique<VolPanel>();
    if (!p->init()) return nullptr;
    return p;
}

bool VolPanel::init() {
    // A plain layer: a transparent colour layer as the base would pass its zero opacity on
    // to every bar through the cascade.
    setContentSize({kWidth, kHeight});
    setCascadeOpacityEnabled(true);
    setDrawPrimitives();
    return true;
}

// Throws away every child and builds the line, captions and bars again from Vol, so no pointer to
// one of them may be kept across a call. init and each volume press come through here.
void VolPanel::setDrawPrimitives() {
    removeAllChildren();

    auto line = DrawNode::create();
    // drawSegment takes a radius, hence half of the 1.5 line width.
    line->drawSegment({kWidth / 2, 5}, {kWidth / 2, 54}, 1.5f / 2, Color4F{1, 1, 1, 0.2f});
    addChild(std::move(line));

    // The caption's box is padded below its text: centred where it stands, the text rides
    // clear of the meters under it.
    auto caption = [this](const char* text, float x) {
        auto l = Label::createWithTTF(text, kFont, 30, kCaptionBox, TextHAlignment::CENTER, TextVAlignment::TOP);
        l->setScale(0.5f);
        // The height is 0.74 * 60 = 44.4. The box, 25 points high at half scale, reaches down to
        // 31.9, but its lowest 6.5 points are empty, so the text ends near 38.4, just above the
        // bars' top at 20 + 18 = 38.
        l->setPosition(x, 0.74f * kHeight);
        addChild(std::move(l), 1);
    };
    caption("SE.volume", 145);
    caption("BGM.volume", 431);

    // Draws one meter of ten bars from x0. With step 3, bars 0 to 2 are opaque and bars 3 to 9 are
    // faint; 0 or less leaves all ten faint, 10 or more lights them all.
    auto bars = [this](float x0, int step) {
        for (int i = 0; i < kSteps; ++i) {
            auto bar = LayerColor::create(Color4B{255, 255, 255, 255}, 10, 18);
            bar->setPosition(x0 + kBarStep * static_cast<float>(i), kBarY);
            bar->setOpacity(i < step ? 255 : kBarOffOpacity);
            addChild(std::move(bar));
        }
    };
    Vol* vol = Vol::getIns();
    bars(kSeBarX, vol->getVolSE());
    bars(kBgmBarX, vol->getVolBGM());
}

// --- Config ---------------------------------------------------------------------------------

std::unique_ptr<Config> Config::create(ConfigDelegate* delegate) {
    auto c = std::make_unique<Config>();
    c->setDelegate(delegate);
    if (!c->init()) return nullptr;
    return c;
}

// Loaded before init runs, because the widgets look their frames up by name in this cache.
Config::Config() { SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet); }

Config::~Config() {
    SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
    // This empties the shared texture cache as a whole, not just the entry of this sheet.
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool Config::init() {
    if (!Layer::init()) return false;
    size_ = Director::getInstance()->getVisibleSize();
    setContentSize(size_);

    // From here on these are working copies: the press handlers change them and CloseSelf writes
    // them back.
    vive_ = Vol::getIns()->getVolVive();
    RootData* root = RootData::getIns();
    godEye_ = root->getGodEye_Mode();
    leverIte_ = root->getLeverIte();
    levels_ = root->getLeverLevels();

    // A damaged file may name a speed that does not exist or is locked: fall back to the
    // default auto-turbo speed, or the single game when even that is locked.
    if (leverIte_ < 0 || leverIte_ >= kSpeeds || levels_[leverIte_] == 0) {
        // For example, a stored 4 with level 0 becomes 5 if speed 5 is unlocked, else 0. The
        // replacement is what CloseSelf later stores, even if no speed is pressed.
        const int fallback = levels_[kSpeeds - 1] != 0 ? kSpeeds - 1 : 0;
        log("config: lever speed %d is not available, %d shown", leverIte_, fallback);
        leverIte_ = fallback;
    }

    auto panel = modal::createPanel({kPanelWidth, kPanelHeight}, {0.5f, 0});
    panel_ = addChild(std::move(panel));

    // Added to the layer and not to the panel, so it stays in place while the panel slides; the
    // negative z-order puts it behind. CreateBase needs both pointers set.
    dim_ = addChild(modal::createDim(size_), -1);

    CreateBase();
    return true;
}

Menu* Config::addMenu() {
    auto m = Menu::create();
    // At the origin, item positions are panel coordinates. CreateLeverPanel moves its own menu
    // afterwards.
    m->setPosition(0, 0);
    return panel_->addChild(std::move(m), kZMenu);
}

// Returns a base sprite with the inner picture at its centre. The tint goes on the base alone,
// while the opacity cascades to the inner picture as well.
std::unique_ptr<Node> Config::framed(const char* base, const char* inner, const Color3B& tint,
                                     uint8_t opacity) const {
    auto b = Sprite::createWithSpriteFrameName(base);
    b->setCascadeOpacityEnabled(true);
    b->setColor(tint);
    const Size s = b->getContentSize();
    auto in = Sprite::createWithSpriteFrameName(inner);
    in->setPosition(s.width / 2, s.height / 2);
    b->addChild(std::move(in));
    b->setOpacity(opacity);
    return b;
}

void Config::CreateBase() {
    playEffect("SE_BTN_NORMAL_POP");

    panel_->addChild(shade(kPanelWidth, 56, {0.5f, 0}, {kMidX, 372}));
    // Hangs from its top edge, covering y 368 down to -112; the strip above it covers 372 to 428,
    // which leaves a gap of 4 points.
    panel_->addChild(shade(kPanelWidth, 480, {0.5f, 1}, {kMidX, 368}));

    auto vol = VolPanel::create();
    vol->setPosition(0, 370);
    volPanel_ = panel_->addChild(std::move(vol), kZBase);

    // Volume buttons: minus and plus for the effects on the left, for the music on the right.
    struct VolumeSpec {
        VolumeButton which;
        const char* frame;
        float x;
    };
    // With kMidX at 289 the buttons stand at x 48, 248, 330 and 530, one on either side of each
    // meter, whose bars span 84 to 220 and 366 to 502.
    const VolumeSpec volumeSpecs[] = {{kSeMinus, "Config_Btn_Vol_Minus.png", kMidX - 241},
                                      {kSePlus, "Config_Btn_Vol_Plus.png", kMidX - 41},
                                      {kBgmMinus, "Config_Btn_Vol_Minus.png", kMidX + 41},
                                      {kBgmPlus, "Config_Btn_Vol_Plus.png", kMidX + 241}};
    buttonMenu_ = addMenu();
    for (const VolumeSpec& v : volumeSpecs) {
        auto normal = Sprite::createWithSpriteFrameName(v.frame);
        normal->setColor(kOnColour);
        auto pressed = Sprite::createWithSpriteFrameName(v.frame);
        pressed->setColor(kOnColour);
        pressed->setOpacity(kPressedOpacity);
        // Copied so that the callback holds the value itself; v refers to a local table that is
        // gone by the time of a press.
        const VolumeButton which = v.which;
        auto item = MenuItemSprite::create(std::move(normal), std::move(pressed),
                                           [this, which](Node*) { pressVolume(which); });
        item->setScale(0.25f);
        item->setPosition(v.x, kVolumeY);
        volumes_[v.which] = buttonMenu_->addItem(std::move(item));
    }

    auto close = MenuItemSprite::create(framed("Config_Btn_M_Base.png", "Config_Btn_M_CLOSE.png", Color3B::WHITE, 255),
                                        framed("Config_Btn_M_Base.png", "Config_Btn_M_CLOSE.png", Color3B::WHITE,
                                               kPressedOpacity),
                                        [this](Node*) { pressClose(); });
    close->setScale(0.5f);
    close->setPosition(kMidX, kCloseY);
    close_ = buttonMenu_->addItem(std::move(close));
    markBackButton(close_);

    auto picture = Sprite::createWithSpriteFrameName("Config_Base.png");
    picture->setAnchorPoint({0.5f, 0});
    picture->setScale(0.5f);
    picture->setPosition(kMidX, 114);
    panel_->addChild(std::move(picture), kZBase);

    toggleMenu_ = addMenu();
    CreateVive();
    CreateEye();
    CreateLeverPanel();

    const float w = size_.width;
    panel_->setPosition(w / 2, -512);
    // Move and fade run together: the fade is done after 0.3 s, halfway through the 0.6 s slide.
    panel_->runAction(Spawn::create(EaseElasticOut::create(MoveTo::create(kOpenTime, {w / 2, 0}), kOpenPeriod),
                                    FadeTo::create(kOpenFade, 255)));
    dim_->runAction(FadeTo::create(kDimFadeIn, kDimOpacity));

    // Nothing under the panel can be pressed while it is open.
    blocker_ = modal::blockTouches(this);

    // Level 0 means locked, and a disabled button shows its lock picture. This must follow
    // CreateLeverPanel, which fills speeds_.
    for (int i = 0; i < kSpeeds; ++i) speeds_[i]->setEnabled(levels_[i] != 0);
    changeActive(leverIte_);
}

// Makes a new node at each call, since a node can hang under one parent only and every button
// state needs its own.
std::unique_ptr<Node> Config::speedImage(int index, const Color3B& tint, uint8_t opacity, bool locked) const {
    const std::string number = std::string(kSpeedNumbers[index]) + ".png";
    auto b = framed(kSpeedBase, number.c_str(), tint, opacity);
    if (locked) {
        auto lock = Sprite::createWithSpriteFrameName(kSpeedLock);
        const Size s = b->getContentSize();
        lock->setPosition(s.width / 2, s.height / 2);
        lock->setOpacity(kLockOpacity);
        b->addChild(std::move(lock));
    }
    return b;
}

void Config::CreateLeverPanel() {
    speedMenu_ = addMenu();
    Menu* row = speedMenu_;
    for (int i = 0; i < kSpeeds; ++i) {
        auto item = MenuItemUtils::createBtn(kSpeedBase);
        item->setNormalImage(speedImage(i, kOtherColour, kOtherOpacity, false));
        item->setSelectedImage(speedImage(i, kOnColour, kPressedOpacity, false));
        // Each of the six gets a locked picture; whether it shows depends on the enabling done at
        // the end of CreateBase.
        item->setDisabledImage(speedImage(i, kLockedColour, kLockedOpacity, true));
        item->setCallback([this, i](Node*) { pressSpeed(i); });
        item->setScale(0.5f);
        speeds_[i] = row->addItem(std::move(item), 0, i);
    }
    // Spacing is worked out from the items present, so all six must be added and scaled first.
    // Moving the menu then places the row as a whole.
    row->alignItemsHorizontallyWithPadding(kSpeedPadding);
    row->setPosition(kMidX, kSpeedRowY);
}

void Config::CreateEye() {
    auto off = MenuItemSprite::create(framed(kToggleBase, "Config_Num_EYE.png", Color3B::WHITE, 128),
                                      framed(kToggleBase, "Config_Num_EYE.png", Color3B::WHITE, kPressedOpacity));
    auto on = MenuItemSprite::create(framed(kToggleBase, "Config_Num_EYE.png", kOnColour, 255),
                                     framed(kToggleBase, "Config_Num_EYE.png", Color3B::WHITE, kPressedOpacity));
    // The order off, on makes index 0 off and 1 on, which pressEye relies on when it sets the
    // index from godEye_.
    auto toggle = MenuItemToggle::createWithCallback([this](Node*) { pressEye(); }, std::move(off), std::move(on));
    toggle->setSelectedIndex(godEye_ ? 1 : 0);
    toggle->setScale(0.5f);
    toggle->setPosition(kEyeX, kCloseY);
    eyeToggle_ = toggleMenu_->addItem(std::move(toggle));
}

void Config::CreateVive() {
    auto off = MenuItemSprite::create(framed(kToggleBase, "Config_Num_VIVE_OFF.png", Color3B::WHITE, 128),
                                      framed(kToggleBase, "Config_Num_VIVE_OFF.png", Color3B::WHITE, kPressedOpacity));
    auto on = MenuItemSprite::create(framed(kToggleBase, "Config_Num_VIVE_ON.png", kOnColour, 255),
                                     framed(kToggleBase, "Config_Num_VIVE_ON.png", Color3B::WHITE, kPressedOpacity));
    // Same order as for the eye: 0 is off and 1 is on, matching pressVive.
    auto toggle = MenuItemToggle::createWithCallback([this](Node*) { pressVive(); }, std::move(off), std::move(on));
    toggle->setSelectedIndex(vive_ ? 1 : 0);
    toggle->setScale(0.5f);
    toggle->setPosition(kViveX, kCloseY);
    viveToggle_ = toggleMenu_->addItem(std::move(toggle));
}

// Replaces just the normal pictures; the pressed and disabled ones stay as built. Index 2 gives
// button 2 the blue tint at full opacity and the other five the grey at half. An index out of
// range changes nothing, but a locked one is not refused here: init and pressSpeed check that
// first.
void Config::changeActive(int index) {
    if (index < 0 || index >= kSpeeds) return;
    leverIte_ = index;
    for (int i = 0; i < kSpeeds; ++i) {
        if (!speeds_[i]) continue;
        const bool chosen = i == leverIte_;
        speeds_[i]->setNormalImage(
            speedImage(i, chosen ? kOnColour : kOtherColour, chosen ? 255 : kOtherOpacity, false));
    }
}

// Asks Vol for one step up or down without checking the range here. The meters are then redrawn
// from what Vol reports, not from the number requested.
void Config::pressVolume(VolumeButton which) {
    if (closing_) return;
    playEffect("SE_BTN_NORMAL_001");
    Vol* vol = Vol::getIns();
    switch (which) {
        case kSeMinus: vol->setVolSE(vol->getVolSE() - 1); break;
        case kSePlus: vol->setVolSE(vol->getVolSE() + 1); break;
        case kBgmMinus: vol->setVolBGM(vol->getVolBGM() - 1); break;
        case kBgmPlus: vol->setVolBGM(vol->getVolBGM() + 1); break;
    }
    if (volPanel_) volPanel_->setDrawPrimitives();
}

void Config::pressVive() {
    if (closing_) return;
    playEffect("SE_BTN_NORMAL_001");
    vive_ = !vive_;
    // The index is set from the flag, so the picture agrees with vive_ whatever the widget did by
    // itself on the touch.
    if (viveToggle_) viveToggle_->setSelectedIndex(vive_ ? 1 : 0);
    if (vive_) NativeBridge::Vibrate(kVibrateMs);
}

void Config::pressEye() {
    if (closing_) return;
    playEffect("SE_BTN_NORMAL_001");
    godEye_ = !godEye_;
    if (eyeToggle_) eyeToggle_->setSelectedIndex(godEye_ ? 1 : 0);
    // The delegate hears the new value now, while RootData keeps the old one until CloseSelf.
    if (delegate_) delegate_->updateChange(godEye_);
}

void Config::pressSpeed(int index) {
    // The lock is tested here too, because this handler is public and can be called without going
    // through a disabled button.
    if (closing_ || index < 0 || index >= kSpeeds || levels_[index] == 0) return;
    playEffect("SE_BTN_NORMAL_001");
    changeActive(index);
}

// Adds the closing sound; a direct call to CloseSelf closes silently.
void Config::pressClose() {
    if (closing_) return;
    playEffect("SE_BTN_NORMAL_POP_CLOSE");
    CloseSelf();
}

void Config::CloseSelf() {
    // A second press while sliding out would write and report twice.
    if (closing_) return;
    // Set before anything else, as every press handler returns early once it is true.
    closing_ = true;
    for (Menu* m : {buttonMenu_, speedMenu_, toggleMenu_})
        if (m) m->setEnabled(false);

    Vol::getIns()->setVolVive(vive_);
    RootData* root = RootData::getIns();
    root->setLeverIte(leverIte_);
    root->setGodEye_Mode(godEye_);

    const float w = size_.width, h = size_.height;
    // Closing within the first 0.6 s would otherwise leave the opening move running against the
    // closing one.
    panel_->stopAllActions();
    dim_->stopAllActions();
    panel_->runAction(Spawn::create(EaseBackIn::create(MoveTo::create(kCloseTime, {w / 2, -h / 2})),
                                    FadeTo::create(kCloseTime, 0)));
    dim_->runAction(FadeTo::create(kDimFadeOut, 0));
    // Runs on the layer itself and waits the same 0.4 s as the slide, by when the dimming, at 0.3
    // s, is over. Removal may destroy this object, so nothing may follow it in the callback.
    runAction(Sequence::create(DelayTime::create(kCloseTime), CallFunc::create([this] { removeFromParent(); })));

    // Comes after the stores are written, so that the owner saves the new values. The panel is
    // still sliding out at this moment.
    if (delegate_) delegate_->saveConfig();
}

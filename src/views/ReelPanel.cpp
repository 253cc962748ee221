#include "views/ReelPanel.h"

#include <utility>

#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/base/Director.h"
#include "engine/node/ClippingNode.h"
#include "engine/node/DrawNode.h"
#include "engine/node/Sprite.h"

using namespace engine;

namespace {

// Tags of the actions a later call must replace rather than run alongside.
constexpr int kStripFadeTag = 0x5EE1;
constexpr int kSymbolMoveTag = 0x5EE2;

// Blurred spin pictures, bottom (i = 0) to top; the last two repeat the first two so the
// strip can jump back by seven pictures without a seam.
constexpr const char* kSideStrip[ReelPanel::kStripPictures] = {
    "Image_Reel_SEVEN_Blur.png", "Image_Reel_BLANK_Blur.png", "Image_Reel_REP_Blur.png",
    "Image_Reel_BELL_Blur.png",  "Image_Reel_SUI_Blur.png",   "Image_Reel_CHE_RED_Blur.png",
    "Image_Reel_BAR_Blur.png",   "Image_Reel_SEVEN_Blur.png", "Image_Reel_BLANK_Blur.png",
};
constexpr const char* kCentreStrip[ReelPanel::kStripPictures] = {
    "Image_Reel_BAR_Blur.png",  "Image_Reel_CHE_BLUE_Blur.png", "Image_Reel_SUI_Blur.png",
    "Image_Reel_BELL_Blur.png", "Image_Reel_REP_Blur.png",      "Image_Reel_BLANK_Blur.png",
    "Image_Reel_SEVEN_Blur.png", "Image_Reel_BAR_Blur.png",     "Image_Reel_CHE_BLUE_Blur.png",
};

// Stop symbols per role: role, left, centre, right.
struct RoleSymbols {
    std::string_view role;
    const char* reels[ReelPanel::kReelCount];
};
constexpr RoleSymbols kRoleSymbols[] = {
    {"BIG", {"SEVEN", "SEVEN", "SEVEN"}},
    {"REG", {"SEVEN", "SEVEN", "BAR"}},
    {"Bell", {"BELL", "BELL", "BELL"}},
    {"Rep", {"REP", "REP", "REP"}},
    {"Sui", {"SUI", "SUI", "SUI"}},
    {"CheN", {"CHE_RED", "BLANK", "BLANK"}},
    {"CheK", {"CHE_RED", "BLANK", "CHE_BLUE"}},
    {"CheC", {"CHE_RED", "CHE_BLUE", "CHE_RED"}},
    {"Rea", {"SEVEN", "BAR", "SEVEN"}},
    // "Nil" pays like a bell in the bonus games, so it shows bells.
    {"Nil", {"BELL", "BELL", "BELL"}},
};

bool validReel(int reel) { return reel >= 0 && reel < ReelPanel::kReelCount; }

}  // namespace

std::unique_ptr<ReelPanel> ReelPanel::create() {
    auto panel = std::make_unique<ReelPanel>();
    if (!panel->init()) return nullptr;
    return panel;
}

ReelPanel::ReelPanel() = default;

ReelPanel::~ReelPanel() {
    // The strips loop for ever; nothing of them may call back once the panel goes.
    for (Sprite* strip : strips_)
        if (strip) strip->stopAllActions();
    delegate_ = nullptr;
}

bool ReelPanel::init() {
    if (!Layer::init()) return false;
    const Size visible = Director::getInstance()->getVisibleSize();
    setContentSize(visible);
    setCascadeOpacityEnabled(true);
    // Placed by its centre, like the scene places it.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    const Vec2 centre{visible.width / 2, visible.height / 2};
    setPosition(centre);

    createWindow();
    createSymbols();
    createStrips();

    setOpacity(0);
    runAction(Sequence::create(MoveTo::create(0.01f, {centre.x, centre.y - 80}),
                               Spawn::create(MoveTo::create(0.4f, centre), FadeIn::create(0.4f))));
    return true;
}

void ReelPanel::createWindow() {
    const float w = getContentSize().width;
    const Vec2 lo{w / 2 - kWindowWidth / 2, kWindowBottom};
    const Vec2 hi{lo.x + kWindowWidth, lo.y + kWindowHeight};
    // The stencil's fill only shapes the clip; it is never drawn.
    auto stencil = DrawNode::create();
    const Vec2 rect[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    stencil->drawPolygon(rect, 4, Color4F{1, 1, 1, 1}, 1, Color4F{1, 1, 0, 1});
    auto window = ClippingNode::create(std::move(stencil));
    window->setName("WINDOW");
    window->setCascadeOpacityEnabled(true);
    window_ = addChild(std::move(window), kWindowZ);
}

void ReelPanel::createSymbols() {
    for (int reel = 0; reel < kReelCount; ++reel) {
        auto symbol = Sprite::createWithSpriteFrameName("Image_Reel_SEVEN.png");
        symbol->setPosition(reelX(reel), symbolRestY());
        symbol->setOpacity(0);
        symbol->setName("SYMBOL_" + std::to_string(reel));
        symbols_[reel] = window_->addChild(std::move(symbol), kSymbolZ);
    }
}

void ReelPanel::createStrips() {
    for (int reel = 0; reel < kReelCount; ++reel) {
        const char* const* pictures = reel == 1 ? kCentreStrip : kSideStrip;
        auto strip = Sprite::create();
        strip->setContentSize({kStripWidth, kStripHeight});
        strip->setCascadeOpacityEnabled(true);
        strip->setOpacity(kStripOpacity);
        const Vec2 home{reelX(reel), kStripCentreY};
        strip->setPosition(home);
        strip->setName("STRIP_" + std::to_string(reel));
        for (int i = 0; i < kStripPictures; ++i) {
            auto picture = Sprite::createWithSpriteFrameName(pictures[i]);
            picture->setScale(0.9f);
            picture->setPosition(kStripWidth / 2, 49 + kStripPitch * i);
            strip->addChild(std::move(picture));
        }
        Sprite* s = window_->addChild(std::move(strip));
        // Down by seven pictures, then straight back: the strip seems to run for ever.
        s->runAction(RepeatForever::create(
            Sequence::create(MoveBy::create(kStripLoopTime, {0, -kStripLoop}), Place::create(home))));
        strips_[reel] = s;
    }
}

float ReelPanel::reelX(int reel) const { return getContentSize().width / 2 + kReelSpacing * (reel - 1); }

float ReelPanel::symbolRestY() const { return getContentSize().height / 2 + kSymbolRestOffset; }

Sprite* ReelPanel::getStopSymbol(int reel) const { return validReel(reel) ? symbols_[reel] : nullptr; }

Sprite* ReelPanel::getSpinStrip(int reel) const { return validReel(reel) ? strips_[reel] : nullptr; }

std::string ReelPanel::symbolFrameFor(std::string_view role, int reel) {
    if (!validReel(reel)) return {};
    for (const RoleSymbols& row : kRoleSymbols)
        if (row.role == role) return std::string("Image_Reel_") + row.reels[reel] + ".png";
    return {};
}

void ReelPanel::setRole(std::string_view role) {
    role_ = std::string(role);
    for (int reel = 0; reel < kReelCount; ++reel) {
        const std::string frame = symbolFrameFor(role, reel);
        if (frame.empty()) return;  // not a role of the table: the pictures stay
        symbols_[reel]->setSpriteFrame(frame);
    }
}

void ReelPanel::Stop(int reel) {
    if (!validReel(reel)) return;
    Bound(reel);
    Sprite* strip = strips_[reel];
    strip->stopActionByTag(kStripFadeTag);
    strip->runAction(FadeTo::create(0.2f, 0))->setTag(kStripFadeTag);
}

void ReelPanel::Bound(int reel) {
    for (int r = 0; r < kReelCount; ++r) {
        if (validReel(reel) && r != reel) continue;
        Sprite* symbol = symbols_[r];
        // A drop or reset still running would add its remaining distance to this drop.
        symbol->stopActionByTag(kSymbolMoveTag);
        symbol->setPosition(reelX(r), symbolRestY());
        symbol->setOpacity(255);
        symbol->runAction(EaseElasticOut::create(MoveBy::create(kDropTime, {0, -kDropDistance}), kDropPeriod))
            ->setTag(kSymbolMoveTag);
    }
}

void ReelPanel::QuicklyINOUT() {
    for (Sprite* strip : strips_) {
        strip->stopActionByTag(kStripFadeTag);
        strip->setOpacity(255);
        strip->runAction(FadeTo::create(0.08f, 0))->setTag(kStripFadeTag);
    }
}

void ReelPanel::resumeReel() {
    for (Sprite* strip : strips_) {
        strip->stopActionByTag(kStripFadeTag);
        strip->runAction(FadeTo::create(0.4f, 255))->setTag(kStripFadeTag);
    }
}

void ReelPanel::ReelReset() {
    // Relative moves stack, so a drop still bouncing ends 100 below where it would rest.
    // 100 px leaves the top edge of a full-height symbol picture inside the window, over the
    // spinning strip: once down, the symbol is hidden until its next drop.
    for (Sprite* symbol : symbols_) {
        symbol->runAction(Sequence::create(MoveBy::create(kResetTime, {0, -kResetDistance}),
                                           CallFuncN::create([](Node* n) { n->setOpacity(0); })))
            ->setTag(kSymbolMoveTag);
    }
    runAction(Sequence::create(DelayTime::create(kResetTime), CallFunc::create([this] {
                                   if (delegate_) delegate_->didResetReel();
                               })));
}

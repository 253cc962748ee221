/*
 * Builds a two-button question about ending the visit and routes the answer. setContents hands
 * over the texts and callbacks, showEndAlert puts up the base and then the menu, and the buttons
 * from makeButtons lead to pressSettle or pressDecline. Both presses go through answer() before
 * they close the dialog; settling then also tells the delegate.
 */
#include "views/EndAlert.h"

#include "engine/event/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "engine/widget/MenuItem.h"

using namespace engine;

const Color3B EndAlert::kSettleTint{24, 180, 255};
const Color3B EndAlert::kDeclineTint{133, 133, 133};

namespace {

// A tinted base with its caption centred on it; the caption keeps its own colours.
std::unique_ptr<Node> pair(const char* base, const char* caption, const Color3B& tint, uint8_t opacity) {
    auto b = Sprite::createWithSpriteFrameName(base);
    b->setColor(tint);
    // Lets the opacity set below reach the caption too; without it a pressed button would dim its
    // base to 128 under a fully opaque caption.
    b->setCascadeOpacityEnabled(true);
    const Size s = b->getContentSize();
    auto c = Sprite::createWithSpriteFrameName(caption);
    c->setPosition(s.width / 2, s.height / 2);
    b->addChild(std::move(c));
    b->setOpacity(opacity);
    return b;
}

std::unique_ptr<MenuItemSprite> pairButton(const char* base, const char* caption, const Color3B& tint,
                                           MenuCallback cb) {
    return MenuItemSprite::create(pair(base, caption, tint, 255), pair(base, caption, tint, EndAlert::kPressedOpacity),
                                  std::move(cb));
}

}  // namespace

std::unique_ptr<EndAlert> EndAlert::create() {
    auto a = std::make_unique<EndAlert>();
    if (!a->init()) return nullptr;
    return a;
}

void EndAlert::setContents(const std::string& message, const std::string& yes, const std::string& no,
                           std::function<void()> settle, std::function<void()> decline) {
    setTexts(message, yes, no);
    setActions({std::move(settle), std::move(decline)});
}

void EndAlert::showEndAlert() {
    createBase();
    createMenu();
}

std::vector<std::unique_ptr<MenuItemSprite>> EndAlert::makeButtons() {
    std::vector<std::unique_ptr<MenuItemSprite>> v;
    v.push_back(pairButton("Common_Btn_1of2_LEFT.png", "Common_Btn_Str_Seisan.png", kSettleTint,
                           [this](Node*) { pressSettle(); }));
    v.push_back(pairButton("Common_Btn_1of2_RIGHT.png", "Common_Btn_Str_Kotowaru.png", kDeclineTint,
                           [this](Node*) { pressDecline(); }));
    // The marks go by position, 0 for settle and 1 for decline as in the Button enum, so the
    // pushes above must keep that order.
    markMainButton(v[0].get());
    markBackButton(v[1].get());
    return v;
}

void EndAlert::pressSettle() {
    // When answer() refuses, the press ends here: no close and no EndGame.
    if (!answer(kSettle)) return;
    close();
    if (delegate_) delegate_->EndGame();
}

void EndAlert::pressDecline() {
    if (!answer(kDecline)) return;
    close();
}

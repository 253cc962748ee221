/*
 * Fills the shared card dialog with three picture buttons and turns a press into a queued callback
 * and, for settling or taking a break, a call to the delegate. Texts must be set before the dialog
 * is shown, because the message label is built then. The press handlers go through answer first,
 * so only the first press has an effect.
 */
#include "views/AlertExit.h"

#include "engine/event/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "engine/widget/MenuItem.h"

using namespace engine;

namespace {

std::unique_ptr<MenuItemSprite> imageButton(const char* frame, uint8_t pressedOpacity, MenuCallback cb) {
    // The pressed look is a second sprite of the same frame at lower opacity; the two states need
    // separate nodes.
    auto pressed = Sprite::createWithSpriteFrameName(frame);
    pressed->setOpacity(pressedOpacity);
    return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frame), std::move(pressed), std::move(cb));
}

}  // namespace

std::unique_ptr<AlertExit> AlertExit::create() {
    auto a = std::make_unique<AlertExit>();
    if (!a->init()) return nullptr;
    return a;
}

void AlertExit::setContents(const std::string& message, const std::string& yes, const std::string& no,
                            std::function<void()> settle, std::function<void()> close, std::function<void()> rest) {
    setTexts(message, yes, no);
    // The order must match the Button enum, because answer uses its value as the index: kSettle is
    // 0, kClose 1 and kBreak 2.
    setActions({std::move(settle), std::move(close), std::move(rest)});
}

void AlertExit::showAlertExit() {
    // Comes first because createMenu returns at once when there is no card.
    createBase();
    createMenu();
}

std::vector<std::unique_ptr<MenuItemSprite>> AlertExit::makeButtons() {
    std::vector<std::unique_ptr<MenuItemSprite>> v;
    v.push_back(imageButton("Common_Exit_Btn_SEISAN.png", kPressedOpacity, [this](Node*) { pressSettle(); }));
    v.push_back(imageButton("Common_Exit_Btn_CLOSE.png", kPressedOpacity, [this](Node*) { pressClose(); }));
    v.push_back(imageButton("Common_Exit_Btn_BREAK.png", kPressedOpacity, [this](Node*) { pressBreak(); }));
    // Enter takes a break: settling ends the visit for good, too much for a stray key.
    markMainButton(v[2].get());
    markBackButton(v[1].get());
    return v;
}

void AlertExit::pressSettle() {
    if (!answer(kSettle)) return;
    close();
    // The delegate is told right away and given 0.2 s to wait, while this dialog takes 0.4 s to
    // disappear.
    if (delegate_) delegate_->swipeClose(kSettleDelay);
}

void AlertExit::pressClose() {
    if (!answer(kClose)) return;
    close();
}

void AlertExit::pressBreak() {
    if (!answer(kBreak)) return;
    close();
    // The overload without a delay is what tells the delegate this was a break and not a
    // settlement.
    if (delegate_) delegate_->swipeClose();
}

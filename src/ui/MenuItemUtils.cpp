/*
 * Builds menu buttons whose normal, pressed and disabled looks are separate sprites handed over to
 * one MenuItemSprite. The single-image builders load the same picture three times and fade two of
 * the copies, while createInner stacks frames into one tinted sprite per state. Where the pressed
 * look changes size, the item is made first and its selected image is then scaled and shifted in
 * place. Nothing is kept between calls, and the caller owns the returned item.
 */
#include "ui/MenuItemUtils.h"

#include "engine/node/Sprite.h"

using engine::Color3B;
using engine::MenuItemSprite;
using engine::Sprite;

namespace {

bool isWhite(const Color3B& c) { return c.r == 255 && c.g == 255 && c.b == 255; }

// Takes the sprite and hands it back, so a faded copy can be made inside an argument list. The
// sprite must not be null.
std::unique_ptr<Sprite> withOpacity(std::unique_ptr<Sprite> s, uint8_t opacity) {
    s->setOpacity(opacity);
    return s;
}

// The item lays its images out from its lower left; a scaled pressed image is moved so
// that it stays centred on the normal one.
void scaleAboutCentre(engine::Node* image, float scale, float shift) {
    if (!image) return;
    const engine::Size& s = image->getContentSize();
    image->setScale(scale);
    // The shift has to be half the growth with its sign turned. At scale 1.2 and shift -0.1 a
    // 100-point image spans -10 to 110, and at 0.96 and 0.02 it spans 2 to 98; both keep their
    // middle at 50.
    image->setPosition(image->getPosition() + engine::Vec2{shift * s.width, shift * s.height});
}

// Base frame with the inner frame (and an optional mark) centred on it, tinted as a whole.
std::unique_ptr<Sprite> layered(const std::string& base, const std::string& inner, const std::string& mark,
                                const Color3B& colour, uint8_t opacity) {
    auto b = Sprite::createWithSpriteFrameName(base);
    // Both flags are needed for the colour and opacity set on the base below to reach the inner
    // frame and the mark, which are its children.
    b->setCascadeOpacityEnabled(true);
    b->setCascadeColorEnabled(true);
    const engine::Size& size = b->getContentSize();
    const engine::Vec2 centre{size.width / 2, size.height / 2};
    auto in = Sprite::createWithSpriteFrameName(inner);
    in->setPosition(centre);
    b->addChild(std::move(in));
    if (!mark.empty()) {
        auto m = Sprite::createWithSpriteFrameName(mark);
        m->setPosition(centre);
        b->addChild(std::move(m));
    }
    b->setColor(colour);
    b->setOpacity(opacity);
    return b;
}

}  // namespace

std::unique_ptr<MenuItemSprite> MenuItemUtils::createBtn(const std::string& frameName) {
    return MenuItemSprite::create(Sprite::createWithSpriteFrameName(frameName),
                                  withOpacity(Sprite::createWithSpriteFrameName(frameName), kSelectedOpacity),
                                  withOpacity(Sprite::createWithSpriteFrameName(frameName), kDisabledOpacity));
}

std::unique_ptr<MenuItemSprite> MenuItemUtils::createDef(const std::string& frameName, const Color3B& tint) {
    auto normal = Sprite::createWithSpriteFrameName(frameName);
    auto selected = withOpacity(Sprite::createWithSpriteFrameName(frameName), kSelectedOpacity);
    auto disabled = withOpacity(Sprite::createWithSpriteFrameName(frameName), kDisabledOpacity);
    // White leaves the sprites' colour untouched; another tint goes on each of the three, as they
    // share no state.
    if (!isWhite(tint)) {
        normal->setColor(tint);
        selected->setColor(tint);
        disabled->setColor(tint);
    }
    auto item = MenuItemSprite::create(std::move(normal), std::move(selected), std::move(disabled));
    scaleAboutCentre(item->getSelectedImage(), kDefSelectedScale, kDefSelectedShift);
    return item;
}

std::unique_ptr<MenuItemSprite> MenuItemUtils::create(const std::string& imageFile) {
    auto item = MenuItemSprite::create(Sprite::create(imageFile),
                                       withOpacity(Sprite::create(imageFile), kSelectedOpacity),
                                       withOpacity(Sprite::create(imageFile), kDisabledOpacity));
    scaleAboutCentre(item->getSelectedImage(), kFileSelectedScale, kFileSelectedShift);
    return item;
}

std::unique_ptr<MenuItemSprite> MenuItemUtils::createInner(const std::string& baseFrame, const std::string& innerFrame,
                                                           const std::string& markFrame, const Color3B& normalColour,
                                                           const Color3B& selectedColour,
                                                           const Color3B& disabledColour) {
    // Each state gets its own stack because the item takes ownership of what it is given. Only the
    // disabled stack is passed markFrame.
    return MenuItemSprite::create(layered(baseFrame, innerFrame, "", normalColour, 255),
                                  layered(baseFrame, innerFrame, "", selectedColour, kInnerSelectedOpacity),
                                  layered(baseFrame, innerFrame, markFrame, disabledColour, kInnerDisabledOpacity));
}

/*
 * Shows a texture, or a rectangle of one, as a single quad. The create and init functions look up
 * a texture or frame, and every path that changes the picture ends in applyRect, which sets the
 * rectangle, rotation, content size and quad origin together. At draw time getQuad turns that
 * state into four vertices and draw passes them to the renderer. A failed lookup leaves the
 * sprite's state as it was, and the factories return the sprite even then.
 */
#include "engine/node/Sprite.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

std::unique_ptr<Sprite> Sprite::create() { return std::make_unique<Sprite>(); }

std::unique_ptr<Sprite> Sprite::create(const std::string& file) {
    auto s = std::make_unique<Sprite>();
    s->initWithFile(file);
    return s;
}

std::unique_ptr<Sprite> Sprite::create(const std::string& file, const Rect& rect) {
    auto s = std::make_unique<Sprite>();
    // The rectangle has to come after the load, because setTexture resets it to the whole texture.
    if (s->initWithFile(file)) s->setTextureRect(rect);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrameName(const std::string& name) {
    auto s = std::make_unique<Sprite>();
    s->initWithSpriteFrameName(name);
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithSpriteFrame(SpriteFramePtr frame) {
    auto s = std::make_unique<Sprite>();
    s->initWithSpriteFrame(std::move(frame));
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture) {
    auto s = std::make_unique<Sprite>();
    if (texture) {
        // The size is read before the next line moves the texture away.
        Rect r(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
        s->initWithTexture(std::move(texture), r);
    }
    return s;
}

std::unique_ptr<Sprite> Sprite::createWithTexture(TexturePtr texture, const Rect& rect, bool rotated) {
    auto s = std::make_unique<Sprite>();
    s->initWithTexture(std::move(texture), rect, rotated);
    return s;
}

bool Sprite::initWithFile(const std::string& file) {
    TexturePtr t = Director::getInstance()->getTextureCache()->addImage(file);
    if (!t) return false;
    setTexture(std::move(t));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFramePtr f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) return false;
    return initWithSpriteFrame(std::move(f));
}

bool Sprite::initWithSpriteFrame(SpriteFramePtr frame) {
    if (!frame) return false;
    setSpriteFrame(std::move(frame));
    return true;
}

bool Sprite::initWithTexture(TexturePtr texture, const Rect& rect, bool rotated) {
    texture_ = std::move(texture);
    // Without this, getSpriteFrame would go on returning the frame of the previous picture.
    frame_.reset();
    applyRect(rect, rotated, rect.size, {0, 0});
    return texture_ != nullptr;
}

void Sprite::setTexture(const std::string& file) {
    TexturePtr t = Director::getInstance()->getTextureCache()->addImage(file);
    if (t) setTexture(std::move(t));
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    frame_.reset();
    // A null texture keeps the old rectangle and content size; draw then stops at its texture
    // check.
    if (texture_) {
        Rect r(0, 0, static_cast<float>(texture_->getPixelsWide()), static_cast<float>(texture_->getPixelsHigh()));
        applyRect(r, false, r.size, {0, 0});
    }
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFramePtr f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (f) setSpriteFrame(std::move(f));
}

void Sprite::setSpriteFrame(SpriteFramePtr frame) {
    if (!frame) return;
    texture_ = frame->getTexture();
    applyRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize(), frame->getOffset());
    // The move comes last because the lines above still read through frame.
    frame_ = std::move(frame);
}

SpriteFramePtr Sprite::getSpriteFrame() const {
    if (frame_) return frame_;
    // With no stored frame, one is built from the current rectangle, with a zero offset and the
    // content size as the original size.
    return SpriteFrame::create(texture_, rect_, rectRotated_, {0, 0}, getContentSize());
}

void Sprite::setTextureRect(const Rect& rect) { applyRect(rect, false, rect.size, {0, 0}); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmed) {
    applyRect(rect, rotated, untrimmed, {0, 0});
}

void Sprite::applyRect(const Rect& rect, bool rotated, const Size& untrimmed, Vec2 offset) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmed);
    // Centres the trimmed rectangle in the untrimmed box, then shifts it by the offset. A 60x40
    // rectangle in a 100x80 box with offset (5, -10) starts at (20 + 5, 20 - 10) = (25, 10).
    quadOrigin_ = {(untrimmed.width - rect.size.width) * 0.5f + offset.x,
                   (untrimmed.height - rect.size.height) * 0.5f + offset.y};
}

void Sprite::getQuad(const AffineTransform& world, Vertex out[4], Color4B color) const {
    const Size& cs = getContentSize();
    float x0 = quadOrigin_.x, y0 = quadOrigin_.y;
    float w = rect_.size.width, h = rect_.size.height;
    // A flipped trimmed frame keeps its trim on the mirrored side.
    if (flippedX_) x0 = cs.width - x0 - w;
    // In a box 80 high, a quad 40 high starting at 10 moves to 80 - 10 - 40 = 30.
    if (flippedY_) y0 = cs.height - y0 - h;
    float x1 = x0 + w, y1 = y0 + h;

    float tw = texture_ ? static_cast<float>(texture_->getPixelsWide()) : 1.0f;
    float th = texture_ ? static_cast<float>(texture_->getPixelsHigh()) : 1.0f;
    // Keeps the divisions below from dividing by zero.
    if (tw <= 0) tw = 1;
    if (th <= 0) th = 1;
    Vec2 bl, br, tl, tr;
    if (!rectRotated_) {
        float l = rect_.origin.x / tw, r = (rect_.origin.x + w) / tw;
        // Texture rows count downwards while node y counts upwards, so the bottom corners take the
        // larger v.
        float t = rect_.origin.y / th, b = (rect_.origin.y + h) / th;
        bl = {l, b}; br = {r, b}; tl = {l, t}; tr = {r, t};
    } else {
        // Packed turned 90 degrees clockwise: the region is h wide and w high.
        float l = rect_.origin.x / tw, r = (rect_.origin.x + h) / tw;
        // The rectangle keeps its upright size, so w and h trade places here: a 60x40 rectangle at
        // (10, 20) covers x 10 to 50 and y 20 to 80 of the texture. The sprite's left edge lies
        // along the top of that region.
        float t = rect_.origin.y / th, b = (rect_.origin.y + w) / th;
        bl = {l, t}; br = {l, b}; tl = {r, t}; tr = {r, b};
    }
    // Only the texture corners are swapped. The positions keep their order, so a flip does not
    // reverse the winding of the triangles.
    if (flippedX_) { std::swap(bl, br); std::swap(tl, tr); }
    if (flippedY_) { std::swap(bl, tl); std::swap(br, tr); }

    out[0] = {world.apply({x0, y0}), color, bl};
    out[1] = {world.apply({x1, y0}), color, br};
    out[2] = {world.apply({x0, y1}), color, tl};
    out[3] = {world.apply({x1, y1}), color, tr};
}

void Sprite::draw(const RenderState& st) {
    if (!texture_ || !st.renderer) return;
    // Zero opacity hides the sprite only when the source is multiplied by its alpha; with another
    // source factor the quad can still change the target, so it is drawn.
    if (st.opacity == 0 && blend_.src == BlendFactor::SRC_ALPHA) return;
    if (rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Vertex v[4];
    getQuad(st.world, v, {st.color.r, st.color.g, st.color.b, st.opacity});
    // Two triangles sharing the bottom-right to top-left diagonal, both wound the same way. The
    // indices rely on getQuad's corner order.
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    st.renderer->drawTriangles(texture_.get(), v, 4, idx, 6, blend_);
}

}  // namespace engine

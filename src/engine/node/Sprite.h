#pragma once
// A textured quad: an image file, a sprite-sheet frame, or a rectangle of a texture.
// A missing image or frame logs one line and leaves an empty sprite that draws nothing.
#include <memory>
#include <string>

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class Sprite : public Node {
public:
    static std::unique_ptr<Sprite> create();  // empty: draws nothing, size set by the caller
    static std::unique_ptr<Sprite> create(const std::string& imageFile);
    static std::unique_ptr<Sprite> create(const std::string& imageFile, const Rect& rect);
    static std::unique_ptr<Sprite> createWithSpriteFrameName(const std::string& frameName);
    static std::unique_ptr<Sprite> createWithSpriteFrame(SpriteFramePtr frame);
    static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture);
    static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture, const Rect& rect, bool rotated = false);

    Sprite();
    bool initWithFile(const std::string& imageFile);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFramePtr frame);
    bool initWithTexture(TexturePtr texture, const Rect& rect, bool rotated = false);

    // Replaces the picture (keeps position, anchor, scale, colour, opacity).
    void setTexture(const std::string& imageFile);
    void setTexture(TexturePtr texture);  // the whole texture
    const TexturePtr& getTexture() const { return texture_; }
    void setSpriteFrame(const std::string& frameName);
    void setSpriteFrame(SpriteFramePtr frame);
    SpriteFramePtr getSpriteFrame() const;
    bool isFrameDisplayed(const SpriteFramePtr& frame) const { return frame && frame == frame_; }

    // The part of the texture shown, in texture pixels; the content size follows it.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // Where the quad sits inside the content box (trimmed frames).
    Vec2 getOffsetPosition() const { return quadOrigin_; }

    void setFlippedX(bool f) { flippedX_ = f; }
    void setFlippedY(bool f) { flippedY_ = f; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // The four corners in design space as the next frame would draw them
    // (bottom-left, bottom-right, top-left, top-right).
    void getQuad(const AffineTransform& world, Vertex out[4], Color4B color) const;

    void draw(const RenderState& state) override;

private:
    void applyRect(const Rect& rect, bool rotated, const Size& untrimmedSize, Vec2 offset);

    TexturePtr texture_;
    SpriteFramePtr frame_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 quadOrigin_;
    bool flippedX_ = false, flippedY_ = false;
    BlendFunc blend_;
};

}  // namespace engine

#pragma once
// A rectangle of a texture, as a sprite sheet describes it. Rect is in texture pixels and
// has the frame's own (unrotated) size; a rotated frame lies turned 90 degrees clockwise in
// the texture. Offset moves a trimmed frame's centre from the centre of its original size.
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteFrame {
public:
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, const Rect& rect);
    static std::shared_ptr<SpriteFrame> create(TexturePtr texture, const Rect& rect, bool rotated, Vec2 offset,
                                               Size originalSize);

    const TexturePtr& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    TexturePtr texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};
using SpriteFramePtr = std::shared_ptr<SpriteFrame>;

}  // namespace engine

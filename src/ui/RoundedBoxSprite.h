#pragma once
// An image clipped to a rectangle with rounded corners.
#include <memory>
#include <string>
#include <vector>

#include "engine/node/ClippingNode.h"
#include "engine/node/Sprite.h"

class RoundedBoxSprite : public engine::Sprite {
public:
    // How far the Bézier handles of a corner sit from its corner point, per unit of radius.
    static constexpr float kHandleRatio = 0.44777155f;

    static std::unique_ptr<RoundedBoxSprite> create() { return std::make_unique<RoundedBoxSprite>(); }

    // Builds the box: the image cropped to (0, 0, size) inside a rounded mask at z-order 1.
    void setParam2(const engine::Size& size, float radius, int segments, const std::string& imageFile);

    // A clipping node whose stencil is the rounded rectangle, centred on its origin.
    static std::unique_ptr<engine::ClippingNode> createRoundedRectMaskNode(const engine::Size& size, float radius,
                                                                           int segments);
    // The outline of that stencil: 4 × segments points plus the first again, centred.
    static std::vector<engine::Vec2> roundedRectOutline(const engine::Size& size, float radius, int segments);
    // Writes `segments` points of one corner curve starting at out[first].
    static void appendCubicBezier(int first, std::vector<engine::Vec2>& out, engine::Vec2 from,
                                  engine::Vec2 control1, engine::Vec2 control2, engine::Vec2 to, int segments);

    engine::ClippingNode* getMask() const { return mask_; }
    engine::Sprite* getImage() const { return image_; }

private:
    engine::ClippingNode* mask_ = nullptr;
    engine::Sprite* image_ = nullptr;
};

/*
 * Clips an image to a rounded rectangle by using a polygon as a stencil. setParam2 crops the
 * image, asks createRoundedRectMaskNode for the clipping node and puts the image inside it. The
 * polygon comes from roundedRectOutline, which samples one cubic curve per corner and moves the
 * result so that the rectangle's middle is the origin.
 */
#include "ui/RoundedBoxSprite.h"

#include <algorithm>

#include "engine/node/DrawNode.h"

using engine::Vec2;

// Writes by index and does not grow the vector, so out must already hold first + segments points.
// The end point itself is not written: with 16 segments, t runs from 0 to 15/16.
void RoundedBoxSprite::appendCubicBezier(int first, std::vector<Vec2>& out, Vec2 from, Vec2 control1,
                                         Vec2 control2, Vec2 to, int segments) {
    // t is summed in float, step by step, so the points match the ones the artwork was made with.
    float t = 0.0f;
    const float step = 1.0f / static_cast<float>(segments);
    for (int i = 0; i < segments; ++i) {
        const float u = 1.0f - t;
        // The four cubic Bézier weights, which add up to 1 for each t; at t = 0 only `from`
        // counts.
        const float a = u * u * u;
        const float b = 3.0f * u * u * t;
        const float c = 3.0f * u * t * t;
        const float d = t * t * t;
        out[static_cast<size_t>(first + i)] = Vec2{a * from.x + b * control1.x + c * control2.x + d * to.x,
                                                   a * from.y + b * control1.y + c * control2.y + d * to.y};
        t += step;
    }
}

std::vector<Vec2> RoundedBoxSprite::roundedRectOutline(const engine::Size& size, float radius, int segments) {
    // No segments would divide by zero; one point per corner is the least that still closes.
    const int n = std::max(segments, 1);
    const float w = size.width, h = size.height, r = radius;
    // Distance of both handles from the corner point. Each handle is thus about 0.552 of the
    // radius away from its curve end, the usual cubic fit to a quarter circle. The corners keep
    // clear of each other only while the radius is at most half the shorter side.
    const float k = r * kHandleRatio;
    std::vector<Vec2> pts(static_cast<size_t>(4 * n + 1));
    appendCubicBezier(0 * n, pts, {0, r}, {0, k}, {k, 0}, {r, 0}, n);                  // bottom-left
    appendCubicBezier(1 * n, pts, {w - r, 0}, {w - k, 0}, {w, k}, {w, r}, n);          // bottom-right
    appendCubicBezier(2 * n, pts, {w, h - r}, {w, h - k}, {w - k, h}, {w - r, h}, n);  // top-right
    appendCubicBezier(3 * n, pts, {r, h}, {k, h}, {0, h - k}, {0, h - r}, n);          // top-left
    // Closes the outline; 16 segments give 64 curve points and this one, 65 in all.
    pts[static_cast<size_t>(4 * n)] = pts[0];
    // Moves the lower-left origin to the middle: for a 256 by 256 box, (0, 56.25) becomes (-128,
    // -71.75).
    for (auto& p : pts) p = Vec2{p.x - w / 2, p.y - h / 2};
    return pts;
}

std::unique_ptr<engine::ClippingNode> RoundedBoxSprite::createRoundedRectMaskNode(const engine::Size& size,
                                                                                  float radius, int segments) {
    auto stencil = engine::DrawNode::create();
    const auto pts = roundedRectOutline(size, radius, segments);
    stencil->drawPolygon(pts, engine::Color4F::WHITE, 0.0f, engine::Color4F{0, 0, 0, 0});
    return engine::ClippingNode::create(std::move(stencil));
}

// Call it once per box, since each call adds another mask child. Opacity cascades on the box, the
// mask and the image, so fading the box fades the picture too.
void RoundedBoxSprite::setParam2(const engine::Size& size, float radius, int segments, const std::string& imageFile) {
    auto image = engine::Sprite::create(imageFile);
    image->setTextureRect(engine::Rect{0, 0, size.width, size.height});
    image->setCascadeOpacityEnabled(true);
    setCascadeOpacityEnabled(true);
    auto mask = createRoundedRectMaskNode(size, radius, segments);
    mask->setCascadeOpacityEnabled(true);
    image_ = mask->addChild(std::move(image));
    mask_ = addChild(std::move(mask), 1);
}

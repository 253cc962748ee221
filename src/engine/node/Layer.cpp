/*
 * Builds the rectangular nodes that start at the visible size, and draws the coloured kinds as two
 * triangles. The constructor takes the visible size, then initWithColor sets the final size and
 * colour. The fill's alpha is kept as node opacity, so drawing reads colour and opacity from the
 * RenderState it is given, where parent cascades and scene fades are already applied. The gradient
 * adds two end colours and a direction, and uses the node's own colour and opacity only as a tint
 * and fade over them.
 */
#include "engine/node/Layer.h"

#include <cmath>

#include "engine/base/Director.h"
#include "engine/node/Scene.h"

namespace engine {

std::unique_ptr<Scene> Scene::create() { return std::make_unique<Scene>(); }

Scene::Scene() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
}

std::unique_ptr<Layer> Layer::create() { return std::make_unique<Layer>(); }

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getVisibleSize());
}

std::unique_ptr<LayerColor> LayerColor::create() {
    auto l = std::make_unique<LayerColor>();
    Size s = Director::getInstance()->getVisibleSize();
    // Alpha 0 becomes node opacity 0, so draw returns early until the opacity is raised.
    l->initWithColor({0, 0, 0, 0}, s.width, s.height);
    return l;
}

std::unique_ptr<LayerColor> LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getVisibleSize();
    return create(color, s.width, s.height);
}

std::unique_ptr<LayerColor> LayerColor::create(const Color4B& color, float w, float h) {
    auto l = std::make_unique<LayerColor>();
    l->initWithColor(color, w, h);
    return l;
}

bool LayerColor::initWithColor(const Color4B& color, float w, float h) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({w, h});
    return true;
}

void LayerColor::draw(const RenderState& st) {
    if (!st.renderer || st.opacity == 0) return;
    const Size& s = getContentSize();
    Color4B c{st.color.r, st.color.g, st.color.b, st.opacity};
    Vertex v[4] = {{st.world.apply({0, 0}), c, {0, 1}},
                   {st.world.apply({s.width, 0}), c, {1, 1}},
                   {st.world.apply({0, s.height}), c, {0, 0}},
                   {st.world.apply({s.width, s.height}), c, {1, 0}}};
    // The corners run lower left, lower right, upper left, upper right; the two triangles share
    // the edge between corners 1 and 2.
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    st.renderer->drawTriangles(nullptr, v, 4, idx, 6, blend_);
}

std::unique_ptr<LayerGradient> LayerGradient::create() {
    auto l = std::make_unique<LayerGradient>();
    l->initWithColor({0, 0, 0, 255}, {0, 0, 0, 255}, {0, -1});
    return l;
}

std::unique_ptr<LayerGradient> LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, {0, -1});
}

std::unique_ptr<LayerGradient> LayerGradient::create(const Color4B& start, const Color4B& end, Vec2 v) {
    auto l = std::make_unique<LayerGradient>();
    l->initWithColor(start, end, v);
    return l;
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, Vec2 v) {
    start_ = start;
    end_ = end;
    direction_ = v;
    Size s = Director::getInstance()->getVisibleSize();
    // White at full opacity is the neutral tint: draw multiplies the gradient by node colour and
    // opacity, so the end colours come out unchanged until those are altered.
    LayerColor::initWithColor({255, 255, 255, 255}, s.width, s.height);
    return true;
}

void LayerGradient::draw(const RenderState& st) {
    if (!st.renderer || st.opacity == 0) return;
    const Size& s = getContentSize();
    // Each corner's colour is the start/end mix at its projection on the direction,
    // the direction scaled so the corners span the whole range.
    float len = direction_.length();
    Vec2 u = len > 0 ? direction_ / len : Vec2(0, -1);
    Vec2 corners[4] = {{0, 0}, {s.width, 0}, {0, s.height}, {s.width, s.height}};
    Vec2 centre{s.width / 2, s.height / 2};
    // Half the rectangle's extent along u. For 200 by 100 and u (0, -1), h is 50; a top corner
    // projects to -50, giving proj -1 and f 0 (start), a bottom corner gives f 1 (end).
    float h = 0.5f * (std::fabs(u.x) * s.width + std::fabs(u.y) * s.height);
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 d = corners[i] - centre;
        // An empty rectangle has h 0, and its corners then take the middle of the two colours.
        float proj = h > 0 ? (d.x * u.x + d.y * u.y) / h : 0;  // -1 start side .. 1 end side
        float f = (proj + 1) * 0.5f;
        auto lerp = [&](uint8_t a, uint8_t b) { return static_cast<float>(a) + (static_cast<float>(b) - a) * f; };
        float r = lerp(start_.r, end_.r) * st.color.r / 255.0f;
        float g = lerp(start_.g, end_.g) * st.color.g / 255.0f;
        float b = lerp(start_.b, end_.b) * st.color.b / 255.0f;
        float a = lerp(start_.a, end_.a) * st.opacity / 255.0f;
        v[i].pos = st.world.apply(corners[i]);
        // Adding 0.5 before the cast rounds to nearest, since the cast alone cuts the fraction
        // off.
        v[i].color = {static_cast<uint8_t>(r + 0.5f), static_cast<uint8_t>(g + 0.5f), static_cast<uint8_t>(b + 0.5f),
                      static_cast<uint8_t>(a + 0.5f)};
        v[i].uv = {corners[i].x / (s.width > 0 ? s.width : 1), 1 - corners[i].y / (s.height > 0 ? s.height : 1)};
    }
    static const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    st.renderer->drawTriangles(nullptr, v, 4, idx, 6, blend_);
}

}  // namespace engine

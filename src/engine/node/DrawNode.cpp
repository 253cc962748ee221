/*
 * Collects shapes as one indexed triangle list in node space and submits it as a single untextured
 * draw call. Filled shapes become triangle fans, while outlines become one thin quad per edge.
 * Shapes accumulate across frames until clear is called; only their transformed and tinted copy is
 * rebuilt on each draw.
 */
#include "engine/node/DrawNode.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxVertices = 65535;  // 16-bit indices
}

std::unique_ptr<DrawNode> DrawNode::create() { return std::make_unique<DrawNode>(); }

DrawNode::DrawNode() = default;

void DrawNode::clear() {
    verts_.clear();
    indices_.clear();
    filled_.clear();
}

void DrawNode::addTriangleFan(const Vec2* p, int count, const Color4F& color) {
    if (count < 3) return;
    // Checked before anything is appended, so a shape that does not fit leaves the buffers
    // untouched and the casts to 16 bits below cannot wrap.
    if (verts_.size() + static_cast<size_t>(count) > kMaxVertices) {
        log("DrawNode: more than %zu vertices, shape dropped", kMaxVertices);
        return;
    }
    Color4B c = toColor4B(color);
    auto base = static_cast<uint16_t>(verts_.size());
    for (int i = 0; i < count; ++i) verts_.push_back({p[i], c});
    // Each triangle shares the first point, so n points give n - 2 triangles: a quad starting at
    // base 0 yields 0,1,2 and 0,2,3. This is why the outline must be convex or star-shaped about
    // that point.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(base);
        indices_.push_back(static_cast<uint16_t>(base + i));
        indices_.push_back(static_cast<uint16_t>(base + i + 1));
    }
}

void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& color) {
    Vec2 q[4] = {a, b, c, d};
    addTriangleFan(q, 4, color);
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color) {
    Vec2 d = to - from;
    float len = d.length();
    if (len <= 0 || radius <= 0) return;
    // The direction turned by 90 degrees and scaled to radius. From (0,0) to (10,0) with radius 2,
    // n is (0,2) and the corners are (0,-2), (10,-2), (10,2) and (0,2). The length test above also
    // prevents a division by zero.
    Vec2 n{-d.y / len * radius, d.x / len * radius};
    addQuad(from - n, to - n, to + n, from + n, color);
}

void DrawNode::drawLine(Vec2 from, Vec2 to, const Color4F& color) {
    drawSegment(from, to, lineWidth_ * 0.5f, color);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!verts || count < 2) return;
    if (count >= 3 && fill.a > 0) {
        addTriangleFan(verts, count, fill);
        // Only visible fills are remembered, so a polygon with zero fill alpha cannot serve as a
        // stencil.
        filled_.emplace_back(verts, verts + count);
    }
    if (borderWidth > 0 && border.a > 0) {
        // The modulo closes the outline back to the first point. Each edge quad is centred on its
        // edge, so half the border lies outside the polygon.
        for (int i = 0; i < count; ++i) drawSegment(verts[i], verts[(i + 1) % count], borderWidth * 0.5f, border);
    }
}

void DrawNode::drawSolidPoly(const Vec2* verts, int count, const Color4F& color) {
    drawPolygon(verts, count, color, 0, color);
}

void DrawNode::drawPoly(const Vec2* verts, int count, bool closed, const Color4F& color) {
    if (!verts) return;
    for (int i = 0; i + 1 < count; ++i) drawLine(verts[i], verts[i + 1], color);
    // With two points the closing line would only retrace the first one.
    if (closed && count > 2) drawLine(verts[count - 1], verts[0], color);
}

void DrawNode::drawRect(Vec2 o, Vec2 d, const Color4F& color) {
    Vec2 p[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
    drawPoly(p, 4, true, color);
}

void DrawNode::drawSolidRect(Vec2 o, Vec2 d, const Color4F& color) {
    Vec2 p[4] = {o, {d.x, o.y}, d, {o.x, d.y}};
    drawSolidPoly(p, 4, color);
}

void DrawNode::drawSolidCircle(Vec2 c, float radius, int segments, const Color4F& color) {
    if (segments < 3 || radius <= 0) return;
    std::vector<Vec2> p(static_cast<size_t>(segments));
    for (int i = 0; i < segments; ++i) {
        // Angles start at the positive x axis; four segments give corners at 0, 90, 180 and 270
        // degrees. The corners lie on the circle, so the edges run slightly inside it.
        float a = 2.0f * 3.14159265358979323846f * static_cast<float>(i) / static_cast<float>(segments);
        p[static_cast<size_t>(i)] = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
    }
    drawSolidPoly(p.data(), segments, color);
}

void DrawNode::drawDot(Vec2 pos, float radius, const Color4F& color) { drawSolidCircle(pos, radius, 24, color); }

void DrawNode::draw(const RenderState& st) {
    if (!st.renderer || indices_.empty() || st.opacity == 0) return;
    scratch_.resize(verts_.size());
    for (size_t i = 0; i < verts_.size(); ++i) {
        const V& v = verts_[i];
        scratch_[i].pos = st.world.apply(v.pos);
        // Adding 127 rounds the product to the nearest value instead of truncating: 100 * 150 /
        // 255 is 58.8 and becomes 59, and a factor of 255 leaves a channel unchanged.
        scratch_[i].color = {static_cast<uint8_t>((v.color.r * st.color.r + 127) / 255),
                             static_cast<uint8_t>((v.color.g * st.color.g + 127) / 255),
                             static_cast<uint8_t>((v.color.b * st.color.b + 127) / 255),
                             static_cast<uint8_t>((v.color.a * st.opacity + 127) / 255)};
        scratch_[i].uv = {0, 0};
    }
    st.renderer->drawTriangles(nullptr, scratch_.data(), static_cast<int>(scratch_.size()), indices_.data(),
                               static_cast<int>(indices_.size()), blend_);
}

}  // namespace engine

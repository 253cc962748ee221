#pragma once
// Vector shapes in node space: segments with a width, lines, filled polygons, rectangles,
// dots. Filled shapes are kept as polygons too, so a clipping node can use them as its stencil.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/node/Node.h"
#include "engine/render/Renderer.h"

namespace engine {

class DrawNode : public Node {
public:
    static std::unique_ptr<DrawNode> create();
    DrawNode();

    // A thick line with round-free square caps; radius is half the width.
    void drawSegment(Vec2 from, Vec2 to, float radius, const Color4F& color);
    // A thin line of the current line width (1 point by default).
    void drawLine(Vec2 from, Vec2 to, const Color4F& color);
    void setLineWidth(float w) { lineWidth_ = w; }
    float getLineWidth() const { return lineWidth_; }
    // Filled polygon (convex or star-shaped about its first point) with an optional border.
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& verts, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor) {
        drawPolygon(verts.data(), static_cast<int>(verts.size()), fillColor, borderWidth, borderColor);
    }
    void drawSolidPoly(const Vec2* verts, int count, const Color4F& color);
    void drawPoly(const Vec2* verts, int count, bool closed, const Color4F& color);  // outline only
    void drawRect(Vec2 origin, Vec2 destination, const Color4F& color);             // outline
    void drawSolidRect(Vec2 origin, Vec2 destination, const Color4F& color);
    void drawDot(Vec2 pos, float radius, const Color4F& color);
    void drawSolidCircle(Vec2 center, float radius, int segments, const Color4F& color);
    void clear();

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Filled outlines in node space, in the order drawn (stencils).
    const std::vector<std::vector<Vec2>>& getFilledPolygons() const { return filled_; }
    size_t getVertexCount() const { return verts_.size(); }
    size_t getTriangleCount() const { return indices_.size() / 3; }

    void draw(const RenderState& state) override;

private:
    void addTriangleFan(const Vec2* verts, int count, const Color4F& color);
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& color);

    struct V {
        Vec2 pos;
        Color4B color;
    };
    std::vector<V> verts_;
    std::vector<uint16_t> indices_;
    std::vector<std::vector<Vec2>> filled_;
    float lineWidth_ = 1;
    BlendFunc blend_;
    // Scratch for draw() so a frame allocates nothing.
    std::vector<Vertex> scratch_;
};

}  // namespace engine

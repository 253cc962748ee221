/*
 * Records draw calls instead of rasterising them. Between beginFrame and endFrame the calls append
 * commands to current_; endFrame then publishes that list as last_, which the queries read, so a
 * frame still being built is not visible to them.
 */
#include "engine/headless/RecordingRenderer.h"

#include <algorithm>

namespace engine {

Rect DrawCommand::bounds() const {
    const std::vector<Vec2>* pts = nullptr;
    std::vector<Vec2> tmp;
    if (kind == Kind::PUSH_CLIP) {
        pts = &clipPolygon;
    } else {
        tmp.reserve(vertices.size());
        for (const Vertex& v : vertices) tmp.push_back(v.pos);
        pts = &tmp;
    }
    // With vertex keeping switched off, triangle commands have no points and give the default
    // rectangle here, as pops do.
    if (pts->empty()) return {};
    float x0 = (*pts)[0].x, x1 = x0, y0 = (*pts)[0].y, y1 = y0;
    for (Vec2 p : *pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RecordingRenderer::beginFrame(Size visibleSize, Color4B) {
    current_.clear();
    size_ = visibleSize;
    depth_ = 0;
}

void RecordingRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount,
                                      const uint16_t* indices, int indexCount, BlendFunc blend) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::TRIANGLES;
    c.texture = texture;
    // The path is copied because the texture pointer is not owned; findByTexture can then match
    // without dereferencing it.
    if (texture) c.texturePath = texture->getPath();
    if (keep_) {
        c.vertices.assign(vertices, vertices + vertexCount);
        c.indices.assign(indices, indices + indexCount);
    }
    c.blend = blend;
    c.clipDepth = depth_;
    current_.push_back(std::move(c));
}

void RecordingRenderer::pushClip(const std::vector<Vec2>& polygon) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::PUSH_CLIP;
    c.clipPolygon = polygon;
    // A push stores the depth before raising it and a pop the depth after lowering it, so a
    // matching pair carries the same number: push 0, triangles inside 1, pop 0.
    c.clipDepth = depth_++;
    current_.push_back(std::move(c));
}

void RecordingRenderer::popClip() {
    DrawCommand c;
    c.kind = DrawCommand::Kind::POP_CLIP;
    c.clipDepth = depth_ > 0 ? --depth_ : 0;
    current_.push_back(std::move(c));
}

void RecordingRenderer::endFrame() {
    // Pointers returned by findByTexture refer to elements of last_, so they are valid only until
    // the next endFrame.
    std::swap(last_, current_);
    current_.clear();
    lastSize_ = size_;
    ++frames_;
}

std::vector<const DrawCommand*> RecordingRenderer::findByTexture(const std::string& s) const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : last_) {
        if (c.kind != DrawCommand::Kind::TRIANGLES || c.texturePath.empty()) continue;
        const std::string& p = c.texturePath;
        if (p == s || (p.size() >= s.size() && p.compare(p.size() - s.size(), s.size(), s) == 0)) out.push_back(&c);
    }
    return out;
}

size_t RecordingRenderer::triangleCommandCount() const {
    return static_cast<size_t>(std::count_if(last_.begin(), last_.end(),
                                             [](const DrawCommand& c) { return c.kind == DrawCommand::Kind::TRIANGLES; }));
}

}  // namespace engine

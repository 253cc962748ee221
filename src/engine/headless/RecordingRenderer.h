#pragma once
// A renderer that keeps what a frame would draw, for tests and scripted runs.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

struct DrawCommand {
    enum class Kind { TRIANGLES, PUSH_CLIP, POP_CLIP };
    Kind kind = Kind::TRIANGLES;
    const Texture* texture = nullptr;
    std::string texturePath;       // the texture's path ("text:<string>" for headless labels)
    std::vector<Vertex> vertices;  // design coordinates
    std::vector<uint16_t> indices;
    BlendFunc blend;
    std::vector<Vec2> clipPolygon;  // PUSH_CLIP
    int clipDepth = 0;              // clips in force when drawn
    // The axis-aligned box around the vertices (or the clip polygon).
    Rect bounds() const;
};

class RecordingRenderer : public Renderer {
public:
    void beginFrame(Size visibleSize, Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount, BlendFunc blend) override;
    void pushClip(const std::vector<Vec2>& polygon) override;
    void popClip() override;
    void endFrame() override;

    // The last complete frame.
    const std::vector<DrawCommand>& lastFrame() const { return last_; }
    Size lastVisibleSize() const { return lastSize_; }
    int frameCount() const { return frames_; }
    // Commands of the last frame drawing the texture with this path (or ending with it).
    std::vector<const DrawCommand*> findByTexture(const std::string& pathOrSuffix) const;
    size_t triangleCommandCount() const;
    // Keep vertex data (off: only counts, for the benchmark).
    void setKeepVertices(bool on) { keep_ = on; }

private:
    std::vector<DrawCommand> current_, last_;
    Size size_, lastSize_;
    int depth_ = 0;
    int frames_ = 0;
    bool keep_ = true;
};

}  // namespace engine

#pragma once
// The drawing backend on WebGL 2.
//  - design space (points, y up, 0..visible size) -> canvas pixels, as on the desktop
//  - textured, tinted triangles, batched while texture and blend stay the same
//  - every blend function as the GL factors it names; the factors that take the source
//    colour as it is (ONE, ONE_MINUS_DST_COLOR) get it premultiplied, as the desktop does
//  - clip polygons cut the geometry itself (engine/render/PolygonClip.h), so clipped
//    sprites lose exactly the pixels they lose on the desktop
//  - PNGs through stb_image, labels drawn by the browser (WebText.h), screenshots through
//    stb_image_write
#include <memory>
#include <string>
#include <vector>

#include "engine/render/LabelCache.h"
#include "engine/render/PolygonClip.h"
#include "engine/render/Renderer.h"

namespace engine::web {

class WebTexture : public Texture {
public:
    WebTexture(unsigned id, int w, int h) : id_(id), w_(w), h_(h) {}
    ~WebTexture() override;
    int getPixelsWide() const override { return w_; }
    int getPixelsHigh() const override { return h_; }
    unsigned glId() const { return id_; }

private:
    unsigned id_;
    int w_, h_;
};

class WebGraphics : public GraphicsBackend, public Renderer {
public:
    // Draws into the current WebGL 2 context (the runner makes it).
    WebGraphics();
    ~WebGraphics() override;
    WebGraphics(const WebGraphics&) = delete;
    WebGraphics& operator=(const WebGraphics&) = delete;

    bool isReady() const { return program_ != 0; }

    // GraphicsBackend
    TexturePtr loadTexture(const std::string& fullPath) override;
    TextImage renderText(const TextRequest& request) override;
    Renderer* renderer() override { return this; }
    bool captureFrame(const std::string& fullPath) override;

    // Renderer
    void beginFrame(Size visibleSize, Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount, BlendFunc blend) override;
    void pushClip(const std::vector<Vec2>& polygon) override;
    void popClip() override;
    void endFrame() override;

    // The canvas's size in pixels (the runner sets it when the page resizes).
    void setOutputSize(int w, int h) {
        outW_ = w;
        outH_ = h;
    }
    // Moves the whole frame by this many design points (the shake where nothing vibrates).
    void setFrameOffset(Vec2 offset) { frameOffset_ = offset; }

private:
    struct GlVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    void flush();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    int uSize_ = -1, uPremul_ = -1, uTex_ = -1;

    int outW_ = 768, outH_ = 1024;
    float sx_ = 1, sy_ = 1, visibleH_ = 1024;
    Vec2 frameOffset_;

    // The batch being gathered.
    unsigned batchTex_ = 0;
    BlendFunc batchBlend_;
    bool batchPremul_ = false;
    std::vector<GlVertex> verts_;
    std::vector<uint16_t> indices_;

    std::vector<ClipRegion> clips_;
    std::vector<ClipVertex> clipOut_;

    LabelCache labels_;
};

}  // namespace engine::web

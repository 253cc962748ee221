#pragma once
// The drawing backend on SDL_Renderer.
//  - design space (points, y up, 0..visible size) -> output pixels, same scale both ways
//  - textured, tinted triangles through SDL_RenderGeometryRaw
//  - blend functions as SDL blend modes: custom ones where the renderer takes them,
//    the nearest standard mode where it does not (the software renderer)
//  - clip polygons cut the geometry itself (PolygonClip.h), nested by intersection
//  - textures through SDL2_image, labels through TextRenderer with a small cache; decoded
//    images are kept (DecodedImages), and the sheets decoded ahead a frame at a time
//  - a window's frame is presented by present(), after the director's frame, so a
//    capture asked for in that frame still reads the finished back buffer
//  - a whole-frame offset for the shake that stands in for vibration
//  - deferred drawing (headless): frames are recorded, and only a frame that is read back
//    is rasterised, so scripted runs go much faster than real time with the same pixels
#include <SDL.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/LabelCache.h"
#include "engine/render/PolygonClip.h"
#include "engine/sdl/DecodedImages.h"
#include "engine/sdl/TextRenderer.h"

namespace engine::sdl {

// Textures outlive nothing: when the renderer goes, they are marked dead and their
// owners (caches, nodes) hold harmless shells.
struct RendererLink {
    SDL_Renderer* renderer = nullptr;
    bool deferDestroy = false;             // frames are recorded: textures go at the next frame
    std::vector<SDL_Texture*> graveyard;
};

class SdlTexture : public Texture {
public:
    SdlTexture(std::shared_ptr<RendererLink> link, SDL_Texture* tex, int w, int h);
    ~SdlTexture() override;
    int getPixelsWide() const override { return w_; }
    int getPixelsHigh() const override { return h_; }
    SDL_Texture* sdl() const { return link_->renderer ? tex_ : nullptr; }

private:
    friend class SdlGraphics;
    std::shared_ptr<RendererLink> link_;
    SDL_Texture* tex_;
    int w_, h_;
    SDL_Texture* premul_ = nullptr;  // made on first use by a blend that needs it
    bool premulFailed_ = false;
};

class SdlGraphics : public GraphicsBackend, public Renderer {
public:
    // Draws with `renderer` (not owned; it must outlive this object). forWindow: the
    // renderer draws to a window and present() shows each frame; otherwise frames stay in
    // the renderer's own surface (offscreen).
    // aheadBudget: bytes of the textures made ahead (premultiplied twins included); every
    // sheet and image of the game, with twins, takes about 150 MiB.
    SdlGraphics(SDL_Renderer* renderer, bool forWindow, size_t aheadBudget = 192u << 20);
    ~SdlGraphics() override;
    SdlGraphics(const SdlGraphics&) = delete;
    SdlGraphics& operator=(const SdlGraphics&) = delete;

    // GraphicsBackend
    TexturePtr loadTexture(const std::string& fullPath) override;
    TextImage renderText(const TextRequest& request) override;
    Renderer* renderer() override { return this; }

    // Renderer
    void beginFrame(Size visibleSize, Color4B clear) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount, BlendFunc blend) override;
    void pushClip(const std::vector<Vec2>& polygon) override;
    void popClip() override;
    void endFrame() override;

    // The last frame drawn, as PNG with alpha.
    bool captureFrame(const std::string& fullPath) override;
    // A surface copy of the last frame drawn (ARGB8888), or null; the caller frees it.
    SDL_Surface* readFrame();
    // Shows the frame drawn last (windows; the runner calls it after each director frame).
    void present();
    // Pixels per design point of label textures; 0 follows the output (at least 1).
    void setTextScale(float scale) { textScale_ = scale; }
    // Record frames and rasterise one only when it is read back (offscreen runs).
    void setDeferredDrawing(bool deferred);
    bool isDeferredDrawing() const { return deferred_; }
    // Where the visible area is drawn in the output, in pixels; outside it stays black.
    // An empty rectangle (the default) is the whole output.
    void setViewport(SDL_Rect viewport) { viewport_ = viewport; }
    SDL_Rect viewport() const;
    // Moves the whole frame by this many design points (the vibration shake).
    void setFrameOffset(Vec2 offset) { frameOffset_ = offset; }

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    bool supportsCustomBlend() const { return customBlend_; }
    TextRenderer& text() { return text_; }

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
    };
    const Stats& lastFrameStats() const { return lastStats_; }
    // Running totals since the backend was made: where the time of a slow frame went.
    struct Work {
        int texts = 0;           // text images rendered (cache misses)
        double textMs = 0;
        int images = 0;          // image files decoded into textures
        double imageMs = 0;
    };
    const Work& work() const { return work_; }

    // Decoded images are kept, so loading a sheet again costs no decode; the sheets below
    // `folder` are queued to be decoded ahead, one per decodeAhead() (the runner calls it
    // once a frame), and each is made a texture at once (with its premultiplied twin where
    // blends want one), kept for the run: a screen that opens finds its sheets uploaded.
    // False when nothing was left to decode.
    void queueSheetsAhead(const std::string& folder) { decoded_.queueSheetsUnder(folder); }
    bool decodeAhead();
    const DecodedImages& decodedImages() const { return decoded_; }
    // Textures made ahead, and their bytes (both twins).
    size_t texturesAhead() const { return ahead_.size(); }
    size_t textureBytesAhead() const { return aheadBytes_; }

private:
    SDL_BlendMode blendMode(BlendFunc blend);
    SDL_Texture* premultiplied(const SdlTexture* tex);
    // A texture of `s` with its colours multiplied by its alpha; null when it cannot be made.
    SDL_Texture* premultipliedTexture(SDL_Surface* s);
    void uploadAhead(const std::string& path);
    void submit(SDL_Texture* tex, SDL_BlendMode mode, const uint16_t* indices, int indexCount);
    void clearOutput();
    void rasterize();

    SDL_Renderer* renderer_;
    std::shared_ptr<RendererLink> link_;
    TextRenderer text_;
    bool customBlend_ = false;
    bool forWindow_ = false;
    bool framePending_ = false;
    bool deferred_ = false;
    bool rasterized_ = false;
    Color4B clear_{0, 0, 0, 255};
    float textScale_ = 0;
    Vec2 frameOffset_;

    // design -> pixel mapping of the current frame
    float sx_ = 1, sy_ = 1, visibleH_ = 1024;
    int outW_ = 0, outH_ = 0;
    SDL_Rect viewport_{0, 0, 0, 0};
    SDL_Rect frameViewport_{0, 0, 0, 0};  // the viewport of the frame being drawn

    std::vector<ClipRegion> clips_;  // each already intersected with the ones below
    std::vector<ClipVertex> clipIn_, clipOut_;
    std::vector<SDL_FPoint> xy_;
    std::vector<SDL_Color> colors_;
    std::vector<SDL_FPoint> uv_;

    // The recorded frame (deferred drawing).
    struct Command {
        SDL_Texture* texture;
        SDL_BlendMode mode;
        size_t firstVertex, vertexCount, firstIndex, indexCount;
    };
    std::vector<Command> commands_;
    std::vector<SDL_FPoint> frameXY_, frameUV_;
    std::vector<SDL_Color> frameColors_;
    std::vector<uint16_t> frameIndices_;

    LabelCache labels_;

    std::map<std::pair<int, int>, SDL_BlendMode> blendModes_;
    Stats stats_, lastStats_;
    Work work_;
    DecodedImages decoded_;
    std::unordered_map<std::string, std::shared_ptr<SdlTexture>> ahead_;
    size_t aheadBudget_;
    size_t aheadBytes_ = 0;
};

}  // namespace engine::sdl

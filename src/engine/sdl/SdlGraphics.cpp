/*
 * Draws triangle meshes, images and text through an SDL_Renderer. beginFrame() fixes the viewport
 * and the scale from design units to pixels; drawTriangles() clips and converts a mesh into the
 * scratch arrays, and submit() draws these at once or, in deferred mode, appends them to frame
 * arrays that rasterize() replays. Images come from decoded_, some of them uploaded ahead of use
 * within a byte budget. Textures share a RendererLink with this object, which tells them whether
 * the renderer still exists and whether their destruction must wait for the next beginFrame().
 */
#include "engine/sdl/SdlGraphics.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

SDL_BlendFactor toSdl(BlendFactor f) {
    switch (f) {
        case BlendFactor::ZERO: return SDL_BLENDFACTOR_ZERO;
        case BlendFactor::ONE: return SDL_BLENDFACTOR_ONE;
        case BlendFactor::SRC_ALPHA: return SDL_BLENDFACTOR_SRC_ALPHA;
        case BlendFactor::ONE_MINUS_SRC_ALPHA: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DST_COLOR: return SDL_BLENDFACTOR_DST_COLOR;
        case BlendFactor::ONE_MINUS_DST_COLOR: return SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR;
    }
    return SDL_BLENDFACTOR_ONE;
}

// The standard mode closest to a blend function, for renderers without custom modes.
SDL_BlendMode nearestStandard(BlendFunc b) {
    using F = BlendFactor;
    // The order of the tests decides: DST_COLOR with ONE is taken as MOD before the additive test
    // sees it.
    if (b.src == F::ONE && b.dst == F::ZERO) return SDL_BLENDMODE_NONE;
    if (b.src == F::DST_COLOR) return SDL_BLENDMODE_MOD;
    if (b.dst == F::ONE) return SDL_BLENDMODE_ADD;  // additive and the clouds' screen blend
    return SDL_BLENDMODE_BLEND;
}

// Factors that take the source colour as it is want a premultiplied texture, since our
// textures keep straight alpha (otherwise transparent texels would add their colour).
bool wantsPremultiplied(BlendFunc b) { return b.src == BlendFactor::ONE || b.src == BlendFactor::ONE_MINUS_DST_COLOR; }

SDL_Texture* textureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) return nullptr;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------

SdlTexture::SdlTexture(std::shared_ptr<RendererLink> link, SDL_Texture* tex, int w, int h)
    : link_(std::move(link)), tex_(tex), w_(w), h_(h) {}

SdlTexture::~SdlTexture() {
    // After the renderer is gone SDL has already freed every texture it made. While frames
    // are recorded, a texture may still be named by the frame: it goes at the next frame.
    for (SDL_Texture* t : {tex_, premul_}) {
        // The link is shared, so this test still works when the texture outlives SdlGraphics.
        if (!link_->renderer || !t) continue;
        if (link_->deferDestroy) link_->graveyard.push_back(t);
        else SDL_DestroyTexture(t);
    }
}

// ---------------------------------------------------------------------------------------

SdlGraphics::SdlGraphics(SDL_Renderer* renderer, bool forWindow, size_t aheadBudget)
    : renderer_(renderer), link_(std::make_shared<RendererLink>()), forWindow_(forWindow), aheadBudget_(aheadBudget) {
    link_->renderer = renderer;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    // Custom blend modes are a per-renderer feature: ask once with the clouds' mode.
    if (SDL_Texture* probe = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
        SDL_BlendMode screen = SDL_ComposeCustomBlendMode(
            SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
            SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
        // Textured and untextured draws both use these modes, so the renderer must accept the mode
        // for a texture and as its draw mode. The draw mode is then put back to ordinary blending.
        customBlend_ = SDL_SetTextureBlendMode(probe, screen) == 0 && SDL_SetRenderDrawBlendMode(renderer, screen) == 0;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_DestroyTexture(probe);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    engine::trace("renderer: %s%s", info.name ? info.name : "?",
                customBlend_ ? "" : " (no custom blend modes: the clouds use additive blending)");
}

SdlGraphics::~SdlGraphics() {
    // The caches go first, because in deferred mode their textures land in the graveyard, which is
    // emptied next. Clearing the link's renderer comes last and turns later texture destructors
    // into no-ops.
    labels_.clear();
    ahead_.clear();  // while the renderer is still ours to free them in
    for (SDL_Texture* t : link_->graveyard) SDL_DestroyTexture(t);
    link_->graveyard.clear();
    link_->renderer = nullptr;  // textures still held elsewhere become empty shells
}

TexturePtr SdlGraphics::loadTexture(const std::string& fullPath) {
    if (auto it = ahead_.find(fullPath); it != ahead_.end()) return it->second;  // made ahead: no work
    const auto t0 = std::chrono::steady_clock::now();
    // Adds to the counts in its destructor, so each return below is timed, the failed loads
    // included.
    struct Account {
        Work& work;
        std::chrono::steady_clock::time_point t0;
        ~Account() {
            ++work.images;
            work.imageMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
    } account{work_, t0};
    // The surface belongs to decoded_ and is not freed here; premultiplied() may ask for it again
    // by path.
    SDL_Surface* s = decoded_.get(fullPath);
    if (!s) {
        engine::log("image '%s' cannot be read: %s", fullPath.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Texture* t = textureFromSurface(renderer_, s);
    int w = s->w, h = s->h;
    if (!t) {
        engine::log("image '%s' cannot become a texture: %s", fullPath.c_str(), SDL_GetError());
        return nullptr;
    }
    auto tex = std::make_shared<SdlTexture>(link_, t, w, h);
    tex->setPath(fullPath);
    return tex;
}

// Makes a second texture whose colours are already multiplied by alpha. It works on a copy, since
// the kept surface must stay straight. Alpha is read from the top byte, so the pixels have to be
// 32-bit ARGB. A null surface gives nullptr.
SDL_Texture* SdlGraphics::premultipliedTexture(SDL_Surface* kept) {
    SDL_Surface* s = kept ? SDL_DuplicateSurface(kept) : nullptr;
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = row[x], a = p >> 24;
            if (a == 255) continue;
            // Integer division rounds down: red 200 at alpha 128 becomes 25600 / 255 = 100. At
            // alpha 0 all three colours become 0, so such a texel adds nothing.
            uint32_t r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255, b = (p & 0xFF) * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    SDL_UnlockSurface(s);
    SDL_Texture* t = textureFromSurface(renderer_, s);
    SDL_FreeSurface(s);
    return t;
}

// Returns the premultiplied twin, or the straight texture when no twin can be made. premulFailed_
// remembers the failure, so the conversion is not tried again at each draw. A texture without a
// path has no kept image and takes this fallback at once.
SDL_Texture* SdlGraphics::premultiplied(const SdlTexture* tex) {
    if (!tex || !tex->sdl()) return nullptr;
    if (tex->premul_ || tex->premulFailed_) return tex->premul_ ? tex->premul_ : tex->sdl();
    // Not made ahead: from the kept image, once for this texture.
    auto* t = const_cast<SdlTexture*>(tex);
    t->premul_ = tex->getPath().empty() ? nullptr : premultipliedTexture(decoded_.get(tex->getPath()));
    if (!t->premul_) t->premulFailed_ = true;
    return t->premul_ ? t->premul_ : tex->sdl();
}

bool SdlGraphics::decodeAhead() {
    // Full: what is made ahead would only crowd out what the screens load themselves.
    if (aheadBytes_ >= aheadBudget_) {
        decoded_.clearQueue();
        return false;
    }
    std::string path;
    if (!decoded_.decodeAhead(&path)) return false;
    // One image per call, so the caller can spread the work out; true means that a decode was done
    // and another call may find more.
    uploadAhead(path);
    return true;
}

void SdlGraphics::uploadAhead(const std::string& path) {
    if (ahead_.count(path)) return;
    SDL_Surface* s = decoded_.get(path);
    if (!s) return;
    SDL_Texture* t = textureFromSurface(renderer_, s);
    if (!t) return;  // the screen makes it itself, and says why it cannot
    auto tex = std::make_shared<SdlTexture>(link_, t, s->w, s->h);
    tex->setPath(path);
    // Counts pixel bytes: a pitch of 4096 over 1024 rows is 4 MiB, and 8 MiB once the
    // premultiplied twin exists.
    size_t bytes = static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h);
    // Only blends with custom factors draw premultiplied (the software renderer has none).
    if (customBlend_) {
        tex->premul_ = premultipliedTexture(s);
        if (tex->premul_) bytes *= 2;
        else tex->premulFailed_ = true;
    }
    ahead_[path] = std::move(tex);
    aheadBytes_ += bytes;
    // The surface is not needed for drawing any more: premultiplied() finds either premul_ or
    // premulFailed_ set, and without custom blend modes drawTriangles() does not call it.
    decoded_.release(path);  // the textures hold it now
}

TextImage SdlGraphics::renderText(const TextRequest& req) {
    // A positive textScale_ overrides the scale derived from the current frame. The scale is part
    // of the key, so after a resize the text is rendered again and not stretched from an old
    // label.
    const float scale = textScale_ > 0 ? textScale_ : LabelCache::labelScale(sy_);
    const std::string key = LabelCache::keyFor(req, scale);
    TextImage image;
    if (labels_.find(key, &image)) return image;
    const auto t0 = std::chrono::steady_clock::now();
    TextRenderer::Result r = text_.render(req, scale);
    image.size = r.size;
    if (r.surface) {
        SDL_Texture* t = textureFromSurface(renderer_, r.surface);
        if (t) image.texture = std::make_shared<SdlTexture>(link_, t, r.surface->w, r.surface->h);
        SDL_FreeSurface(r.surface);
    }
    // Stored even when no texture came out; the size is still valid for layout. Only requests that
    // miss the cache reach the counters below.
    labels_.insert(key, image);
    ++work_.texts;
    work_.textMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return image;
}

SDL_BlendMode SdlGraphics::blendMode(BlendFunc b) {
    if (b == BlendFunc::ALPHA_NON_PREMULTIPLIED) return SDL_BLENDMODE_BLEND;
    if (!customBlend_) return nearestStandard(b);
    // The mode depends on nothing but the two factors, so each pair is composed once and then
    // reused.
    auto key = std::make_pair(static_cast<int>(b.src), static_cast<int>(b.dst));
    if (auto it = blendModes_.find(key); it != blendModes_.end()) return it->second;
    SDL_BlendMode m = SDL_ComposeCustomBlendMode(toSdl(b.src), toSdl(b.dst), SDL_BLENDOPERATION_ADD, toSdl(b.src),
                                                 toSdl(b.dst), SDL_BLENDOPERATION_ADD);
    blendModes_[key] = m;
    return m;
}

SDL_Rect SdlGraphics::viewport() const {
    // A viewport without a positive width and height stands for the whole output.
    if (viewport_.w > 0 && viewport_.h > 0) return viewport_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {0, 0, w, h};
}

void SdlGraphics::beginFrame(Size visible, Color4B clear) {
    SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    frameViewport_ = viewport();
    // An empty visible size falls back to 768 by 1024, which also keeps the divisions below from
    // dividing by zero. A 1536 by 2048 viewport then gives a scale of 2 on both axes.
    float vw = visible.width > 0 ? visible.width : 768, vh = visible.height > 0 ? visible.height : 1024;
    sx_ = static_cast<float>(frameViewport_.w) / vw;
    sy_ = static_cast<float>(frameViewport_.h) / vh;
    visibleH_ = vh;
    clips_.clear();
    stats_ = {};
    clear_ = clear;
    for (SDL_Texture* t : link_->graveyard) SDL_DestroyTexture(t);
    link_->graveyard.clear();
    // Deferred mode only empties the lists here. The clear waits for rasterize(), which is why the
    // colour, output size and viewport were stored above.
    if (deferred_) {
        frameXY_.clear();
        frameColors_.clear();
        frameUV_.clear();
        frameIndices_.clear();
        commands_.clear();
        rasterized_ = false;
        return;
    }
    clearOutput();
}

void SdlGraphics::clearOutput() {
    // The previous frame may have left its clip rectangle set. Blending is turned off so that the
    // fill replaces pixels; otherwise a translucent clear colour would mix with the black beneath
    // it.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Rect& v = frameViewport_;
    const bool whole = v.x <= 0 && v.y <= 0 && v.w >= outW_ && v.h >= outH_;
    if (!whole) {
        // Beside the design area: black, whatever the scene clears to.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        // SDL_RenderClear covers the whole target, so it paints the borders, and the scene's own
        // colour is then filled into the viewport rectangle alone.
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
    if (whole) SDL_RenderClear(renderer_);
    else SDL_RenderFillRect(renderer_, &v);
    // Nothing of the scene spills out of its area.
    if (!whole) SDL_RenderSetClipRect(renderer_, &v);
}

void SdlGraphics::setDeferredDrawing(bool deferred) {
    // Both flags change together: recorded commands hold raw SDL_Texture pointers, so while
    // commands are recorded a dropped texture must not be destroyed at once.
    deferred_ = deferred;
    link_->deferDestroy = deferred;
    rasterized_ = false;
}

// Takes the mesh from the scratch arrays, which must not be empty, since their first element is
// addressed. Null indices mean that each three vertices in turn form a triangle.
void SdlGraphics::submit(SDL_Texture* tex, SDL_BlendMode mode, const uint16_t* indices, int indexCount) {
    const int n = static_cast<int>(xy_.size());
    if (!deferred_) {
        if (tex) SDL_SetTextureBlendMode(tex, mode);
        else SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_RenderGeometryRaw(renderer_, tex, &xy_[0].x, sizeof(SDL_FPoint), colors_.data(), sizeof(SDL_Color),
                              tex ? &uv_[0].x : nullptr, sizeof(SDL_FPoint), n, indices, indexCount, indices ? 2 : 0);
        return;
    }
    // Indices stay relative to their own mesh, and firstVertex supplies the offset. A mesh
    // recorded after 300 vertices still uses 0, 1, 2, and rasterize() passes the address of vertex
    // 300. So 16-bit indices suffice however large the frame grows.
    Command c{tex, mode, frameXY_.size(), static_cast<size_t>(n), frameIndices_.size(),
              static_cast<size_t>(indices ? indexCount : 0)};
    frameXY_.insert(frameXY_.end(), xy_.begin(), xy_.end());
    frameColors_.insert(frameColors_.end(), colors_.begin(), colors_.end());
    // Texture coordinates are stored for untextured meshes too, so that one firstVertex fits all
    // three arrays.
    frameUV_.insert(frameUV_.end(), uv_.begin(), uv_.end());
    if (indices) frameIndices_.insert(frameIndices_.end(), indices, indices + indexCount);
    commands_.push_back(c);
}

void SdlGraphics::rasterize() {
    // Replays a recorded frame once; further calls before the next beginFrame() do nothing, and
    // neither does a call in immediate mode.
    if (!deferred_ || rasterized_) return;
    clearOutput();
    for (const Command& c : commands_) {
        // The blend mode is a property of the texture, and one texture may appear in several
        // commands with different modes, so it is set before each draw.
        if (c.texture) SDL_SetTextureBlendMode(c.texture, c.mode);
        else SDL_SetRenderDrawBlendMode(renderer_, c.mode);
        SDL_RenderGeometryRaw(renderer_, c.texture, &frameXY_[c.firstVertex].x, sizeof(SDL_FPoint),
                              &frameColors_[c.firstVertex], sizeof(SDL_Color),
                              c.texture ? &frameUV_[c.firstVertex].x : nullptr, sizeof(SDL_FPoint),
                              static_cast<int>(c.vertexCount), c.indexCount ? &frameIndices_[c.firstIndex] : nullptr,
                              static_cast<int>(c.indexCount), c.indexCount ? 2 : 0);
    }
    // SDL batches its draws; the flush hands them to the driver here and not at some later call.
    SDL_RenderFlush(renderer_);
    rasterized_ = true;
}

void SdlGraphics::drawTriangles(const Texture* texture, const Vertex* v, int vertexCount, const uint16_t* indices,
                                int indexCount, BlendFunc blend) {
    if (!v || vertexCount <= 0) return;
    const auto* tex = dynamic_cast<const SdlTexture*>(texture);
    if (texture && (!tex || !tex->sdl())) return;  // a texture of another backend, or dead

    // Decides two things that belong together: which texture is drawn, and whether emit()
    // multiplies the vertex colours by their alpha.
    const bool premul = tex && customBlend_ && wantsPremultiplied(blend);
    SDL_Texture* sdlTex = tex ? (premul ? premultiplied(tex) : tex->sdl()) : nullptr;
    const SDL_BlendMode mode = blendMode(blend);

    xy_.clear();
    colors_.clear();
    uv_.clear();
    const float ox = frameOffset_.x, oy = frameOffset_.y;
    auto emit = [&](float x, float y, float r, float g, float b, float a, float u, float w) {
        // Design coordinates grow upwards and pixels downwards, so y is flipped. With a visible
        // height of 1024 and a scale of 2, y = 1000 becomes (1024 - 1000) * 2 = 48 pixels below
        // the viewport's top.
        xy_.push_back({(x + ox) * sx_ + static_cast<float>(frameViewport_.x),
                       (visibleH_ - (y + oy)) * sy_ + static_cast<float>(frameViewport_.y)});
        if (premul) {
            // The tint has to be premultiplied like the texels, or a fade would not darken the
            // colour: white at alpha 51 becomes 51 in each channel.
            r = r * a / 255.0f;
            g = g * a / 255.0f;
            b = b * a / 255.0f;
        }
        auto c8 = [](float c) { return static_cast<Uint8>(std::clamp(std::lround(c), 0L, 255L)); };
        colors_.push_back({c8(r), c8(g), c8(b), c8(a)});
        uv_.push_back({u, w});
    };

    int triangles = 0;
    if (clips_.empty()) {
        for (int i = 0; i < vertexCount; ++i) {
            const Vertex& s = v[i];
            emit(s.pos.x, s.pos.y, s.color.r, s.color.g, s.color.b, s.color.a, s.uv.x, s.uv.y);
        }
        if (indices && indexCount > 0) {
            for (int i = 0; i < indexCount; ++i)
                if (indices[i] >= vertexCount) return;  // a broken mesh draws nothing
            submit(sdlTex, mode, indices, indexCount);
            triangles = indexCount / 3;
        } else {
            submit(sdlTex, mode, nullptr, 0);
            triangles = vertexCount / 3;
        }
    } else {
        // The top region alone is enough, because pushClip() stores each one already cut by those
        // below it. An empty region hides the mesh, and the early returns leave the statistics
        // untouched.
        const ClipRegion& region = clips_.back();
        if (region.empty()) return;
        clipOut_.clear();
        clipMesh(v, vertexCount, indices, indexCount, region, clipOut_);
        if (clipOut_.empty()) return;
        for (const ClipVertex& c : clipOut_) emit(c.x, c.y, c.r, c.g, c.b, c.a, c.u, c.v);
        // The clipped result is a plain list with three vertices to a triangle, so the original
        // indices no longer apply.
        submit(sdlTex, mode, nullptr, 0);
        triangles = static_cast<int>(clipOut_.size() / 3);
    }
    ++stats_.drawCalls;
    stats_.triangles += triangles;
}

void SdlGraphics::pushClip(const std::vector<Vec2>& polygon) {
    ClipRegion region = makeClipRegion(polygon);
    // Nested clips can only shrink the visible area, and popping one brings back the outer region
    // unchanged.
    if (!clips_.empty()) region = intersectRegions(clips_.back(), region);
    clips_.push_back(std::move(region));
}

void SdlGraphics::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

SDL_Surface* SdlGraphics::readFrame() {
    // Brings a recorded frame onto the target first. The read has to happen before present(), as
    // SDL leaves the back buffer undefined afterwards. The caller owns the returned surface and
    // frees it; nullptr means that nothing could be read.
    rasterize();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        engine::log("the frame cannot be read back: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlGraphics::captureFrame(const std::string& path) {
    SDL_Surface* s = readFrame();
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) engine::log("screenshot '%s' cannot be written: %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

void SdlGraphics::present() {
    // Each finished frame is shown at most once, since after a present the back buffer no longer
    // reliably holds it. In deferred mode rasterize() must have run before, as it is not called
    // here.
    if (!forWindow_ || !framePending_) return;
    SDL_RenderPresent(renderer_);
    framePending_ = false;
}

void SdlGraphics::endFrame() {
    clips_.clear();
    framePending_ = true;
    // Keeps the finished frame's counts readable after beginFrame() resets stats_.
    lastStats_ = stats_;
}

}  // namespace engine::sdl

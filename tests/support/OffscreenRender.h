#pragma once
// The real SDL renderer drawing offscreen, for the picture tests: a software renderer on a
// surface of the design size behind SdlGraphics, a pixel probe, and the pictures written
// for a look to PALMORA_BINARY_DIR/test-output/<folder>/.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Director.h"
#include "engine/sdl/SdlGraphics.h"

namespace testsupport {

struct Rgba {
    int r, g, b, a;
};

class OffscreenRender {
public:
    OffscreenRender() = default;
    OffscreenRender(const OffscreenRender&) = delete;
    OffscreenRender& operator=(const OffscreenRender&) = delete;
    ~OffscreenRender() {
        if (gfx_) close();
    }

    // `folder` names the pictures' folder; without PALMORA_BINARY_DIR they go below
    // `fallbackRoot`. False (SDL_GetError() says why) when no renderer could be made.
    bool open(const std::string& folder, const std::string& fallbackRoot) {
        const char* bin = std::getenv("PALMORA_BINARY_DIR");
        pictures_ = std::filesystem::path(bin && *bin ? bin : fallbackRoot) / "test-output" / folder;
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!renderer_) return false;
        gfx_ = std::make_unique<engine::sdl::SdlGraphics>(renderer_, false);
        return true;
    }
    // Resets the director first: it drops every texture before the renderer goes.
    void close() {
        engine::Director::reset();
        gfx_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        renderer_ = nullptr;
        surface_ = nullptr;
    }

    engine::sdl::SdlGraphics* graphics() const { return gfx_.get(); }

    // A pixel of the last frame at a design point (y up).
    Rgba at(float x, float y) const {
        SDL_Surface* s = gfx_->readFrame();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        const int px = static_cast<int>(x), py = s->h - 1 - static_cast<int>(y);
        const uint32_t p = static_cast<uint32_t*>(s->pixels)[py * (s->pitch / 4) + px];
        SDL_FreeSurface(s);
        return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
    }

    std::string picturePath(const std::string& name) const {
        std::filesystem::create_directories(pictures_);
        return (pictures_ / name).string();
    }
    // Writes the last frame as the picture `name`.
    void capture(const std::string& name) const {
        const std::string path = picturePath(name);
        EXPECT_TRUE(gfx_->captureFrame(path)) << path;
    }

private:
    std::filesystem::path pictures_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<engine::sdl::SdlGraphics> gfx_;
};

}  // namespace testsupport

#pragma once
// The two SDL renderers the frame benchmarks draw with at 768 x 1024: the software one on a
// surface (what headless runs use), and the accelerated one of a hidden window when a
// display is there (run under xvfb-run). Each skips the benchmark when it cannot be made.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace benchframe {

using Draw = std::function<void(SDL_Renderer*)>;

inline void withSoftwareRenderer(benchmark::State& state, const Draw& draw) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    draw(renderer);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// The benchmark's label names the renderer. A hidden window unless told (a shown one pays
// what a player's window does: the compositor, page faults on new textures).
inline void withWindowRenderer(benchmark::State& state, const Draw& draw, Uint32 windowFlags = SDL_WINDOW_HIDDEN) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("Palmora bench", 0, 0, 768, 1024, windowFlags);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!renderer) {
        state.SkipWithError("no accelerated renderer");
    } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        state.SetLabel(info.name);
        draw(renderer);
        SDL_DestroyRenderer(renderer);
    }
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace benchframe

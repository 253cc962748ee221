// One frame of the demonstration scene at 768 x 1024 through the real SDL renderer, drawn
// offscreen: the software renderer on a surface (what headless runs use), and, when a
// display is there (DISPLAY set, e.g. under xvfb-run), the window's accelerated renderer
// on a hidden window, presented each frame.
//
// Idle CPU at 45 fps is a separate measurement of the running program, e.g.
//   xvfb-run -s "-screen 0 1280x1024x24" build/palmora --demo --seconds 10 &
//   then utime+stime from /proc/PID/stat over the run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "FrameRenderers.h"
#include "engine/Engine.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/sdl/SdlGraphics.h"

#include "app/DemoApp.h"
#include "app/DemoImages.h"

namespace {

using engine::Director;

void runFrames(benchmark::State& state, SDL_Renderer* renderer, bool forWindow, bool deferred = false) {
    engine::SilentAudioPlayer audio;
    engine::setAudioPlayer(&audio);
    {
        engine::sdl::SdlGraphics graphics(renderer, forWindow);
        graphics.setDeferredDrawing(deferred);
        DemoImages images;
        Director* d = Director::getInstance();
        d->setGraphicsBackend(&graphics);
        d->setFrameSize(768, 1024);
        d->runWithScene(demo::createFirstScene(images));
        d->mainLoop(1.0f / 45);  // first frame: textures and labels are made here
        d->mainLoop(1.0f / 45);
        for (auto _ : state) {
            d->mainLoop(1.0f / 45);
            graphics.present();
        }
        // The scene cross-fades after 2 s of frames; keep every iteration on scene one.
        state.counters["triangles"] = graphics.lastFrameStats().triangles;
        state.counters["draw_calls"] = graphics.lastFrameStats().drawCalls;
        Director::reset();
    }
    engine::setAudioPlayer(nullptr);
}

void BM_DemoFrameSoftware(benchmark::State& state) {
    benchframe::withSoftwareRenderer(state, [&](SDL_Renderer* r) { runFrames(state, r, false); });
}
BENCHMARK(BM_DemoFrameSoftware)->Unit(benchmark::kMillisecond)->Iterations(80);

// What a headless scripted run pays for a frame that is not captured: it is recorded only.
void BM_DemoFrameHeadlessRecorded(benchmark::State& state) {
    benchframe::withSoftwareRenderer(state, [&](SDL_Renderer* r) { runFrames(state, r, false, true); });
}
BENCHMARK(BM_DemoFrameHeadlessRecorded)->Unit(benchmark::kMicrosecond)->Iterations(80);

void BM_DemoFrameWindowRenderer(benchmark::State& state) {
    benchframe::withWindowRenderer(state, [&](SDL_Renderer* r) { runFrames(state, r, true); });
}
BENCHMARK(BM_DemoFrameWindowRenderer)->Unit(benchmark::kMillisecond)->Iterations(80);

}  // namespace

BENCHMARK_MAIN();

// The worst frame while each screen opens, drawn by the real SDL software renderer with
// real text (SDL_ttf), on the fixture data of tools/screens (a visit in progress, 20
// missions cleared); BM_OpenScreenWindow/* the same in a GL window (run under xvfb-run:
// Mesa's GL draws there, and each frame is presented, so uploads and drawing are paid). Each iteration starts cold: a new graphics backend (no texture or
// text cache), the stores read again, the title or play scene built and settled, then
// the screen is opened by a tap where a player taps (handled in the first timed frame)
// and 1.5 s of frames are timed.
// The reported time is the worst frame of the opening (manual time); "worst_ms" is the
// worst of all iterations, "median_ms" the middle frame of the timed ones (what the open
// screen costs to draw, once it has opened), "over_33ms" the frames above 33 ms (a dropped frame at 45 fps
// with headroom for the window's own work). "idle_*" are the settled scenes with nothing
// opening: the floor the openings stand on. PALMORA_BENCH_UNPREPARED=1 runs the same
// without the sheets decoded ahead and without the labels' frame budget.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FrameRenderers.h"
#include "audio/AudioManager.h"
#include "data/HistoryData.h"
#include "data/testing/DataTesting.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Label.h"
#include "engine/node/Scene.h"
#include "engine/sdl/SdlGraphics.h"
#include "machine/Visit.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"
#include "scenes/GameScene.h"
#include "scenes/TitleScene.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;

enum class Start { Title, TitleWithLogin, Play };

struct Screen {
    const char* name;
    Start start;
    std::vector<Vec2> taps;  // the last one opens the screen; earlier ones lead to it
    bool idle = false;       // nothing opens: the frames of the settled scene, for reference
};

// Where a player taps (design points, y up), as in tools/screens/screens.script.
const Screen kScreens[] = {
    {"idle_title", Start::Title, {}, true},
    {"idle_play", Start::Play, {}, true},
    {"title", Start::Title, {}},
    {"login_bonus", Start::TitleWithLogin, {}},
    {"mission_list", Start::Title, {{240, 307}}},
    {"history", Start::Title, {{528, 307}}},
    {"prize_trade", Start::Title, {{384, 362}}},
    {"config", Start::Title, {{338, 176}}},
    {"help", Start::Title, {{614, 176}}},
    {"review", Start::Title, {{246, 176}}},
    {"selection", Start::Title, {{384, 432}}},
    {"play", Start::Play, {}},
    {"results_panel", Start::Play, {{384, 800}}},
    {"config_in_play", Start::Play, {{384, 800}, {236, 292}}},
    {"exit_dialog", Start::Play, {{384, 800}, {532, 292}}},
    {"settlement", Start::Play, {{384, 800}, {532, 292}, {200, 304}}},
};

bool unprepared() {
    const char* v = std::getenv("PALMORA_BENCH_UNPREPARED");
    return v && *v == '1';
}

std::string fixtureDir() {
    const char* src = std::getenv("PALMORA_SOURCE_DIR");
    return std::string(src && *src ? src : PALMORA_BENCH_SOURCE_DIR) + "/tools/screens/data";
}

class Stage {
public:
    Stage(SDL_Renderer* renderer, Start start, bool window) {
        char tmpl[] = "/tmp/palmora-bench-screens-XXXXXX";
        dir_ = mkdtemp(tmpl);
        for (const auto& e : fs::directory_iterator(fixtureDir())) fs::copy_file(e.path(), fs::path(dir_) / e.path().filename());
        DataTesting::resetAll(dir_);
        if (start != Start::TitleWithLogin) HistoryData::getIns()->setLoginDay(static_cast<int>(std::time(nullptr)));
        auto* files = engine::FileUtils::getInstance();
        const char* res = std::getenv("PALMORA_RESOURCES");
        files->setResourceRoot(res && *res ? res : PALMORA_BENCH_RESOURCES);
        engine::setAudioPlayer(&audio_);
        files->setSearchPaths({});
        AudioManager::getInstance()->readAudioListFile(GameApp::kAudioList);
        files->setSearchPaths(std::vector<std::string>(std::begin(GameApp::kSearchPaths), std::end(GameApp::kSearchPaths)));
        platform::Random::get().seed(3);
        driver_ = std::make_unique<engine::HeadlessDriver>();
        graphics_ = std::make_unique<engine::sdl::SdlGraphics>(renderer, window);
        engine::Director::getInstance()->setGraphicsBackend(graphics_.get());
        // As the runner does during the splash: the sheets decoded ahead, one a frame.
        // PALMORA_BENCH_UNPREPARED=1 measures without that and without the text budget.
        if (unprepared()) {
            engine::Label::setFrameTextBudget(0);
        } else {
            graphics_->queueSheetsAhead(files->getResourceRoot() + "/img");
            while (graphics_->decodeAhead()) {
            }
            // What the frames did ahead is not what they cost once the screen opens.
            if (window) SDL_RenderFlush(renderer);
        }
        if (start == Start::Play) machine::Visit::resume();
        start_ = start;
    }
    ~Stage() {
        driver_.reset();
        engine::Director::reset();
        graphics_.reset();
        AudioManager::deleteInstance();
        engine::setAudioPlayer(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The scene the screen opens from, built and settled (not timed); the play screen and
    // the login bonus open with their scene, so they return at once.
    void enter() {
        driver_->runWithScene(makeScene());
        frames(start_ == Start::Play ? 68 : 90);
    }
    // The scene built and its first frame drawn, timed together as when a tap replaces
    // the running scene. Returns the milliseconds.
    double enterTimed() {
        const engine::sdl::SdlGraphics::Work before = graphics_->work();
        const auto t0 = std::chrono::steady_clock::now();
        driver_->runWithScene(makeScene());
        driver_->step(1.0f / 45);
        graphics_->present();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        note(before, ms);
        return ms;
    }
    bool opensWithScene(const Screen& s) const { return s.taps.empty(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // One frame: the game's update and draw, then the present. Returns its milliseconds
    // and keeps what its text and image work cost.
    // With a tap, the touch is handled at the start of the frame, as the runner does.
    double frame(const Vec2* tapAt = nullptr) {
        const engine::sdl::SdlGraphics::Work before = graphics_->work();
        const auto t0 = std::chrono::steady_clock::now();
        if (tapAt) tap(*tapAt);
        driver_->step(1.0f / 45);
        graphics_->present();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        note(before, ms);
        return ms;
    }
    // The worst frame so far: its text images (count, ms) and image files (count, ms).
    struct Worst {
        double ms = 0, textMs = 0, imageMs = 0;
        int texts = 0, images = 0;
    };
    const Worst& worst() const { return worst_; }
    void tap(Vec2 p) {
        driver_->touchDown(p, 1);
        driver_->touchUp(p, 1);
    }

    void resetWorst() { worst_ = {}; }

private:
    void note(const engine::sdl::SdlGraphics::Work& before, double ms) {
        if (ms <= worst_.ms) return;
        const auto& now = graphics_->work();
        worst_ = {ms, now.textMs - before.textMs, now.imageMs - before.imageMs, now.texts - before.texts,
                  now.images - before.images};
    }
    std::unique_ptr<engine::Scene> makeScene() {
        return start_ == Start::Play ? GameScene::createScene() : TitleScene::createScene();
    }

    std::string dir_;
    Start start_ = Start::Title;
    engine::SilentAudioPlayer audio_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::unique_ptr<engine::sdl::SdlGraphics> graphics_;
    Worst worst_;
};

void openScreen(benchmark::State& state, const Screen& screen, SDL_Renderer* renderer, bool window) {
    Stage::Worst worstAll;
    int over = 0;
    std::vector<double> all;  // every timed frame: the median says what the open screen costs
    for (auto _ : state) {
        double worst = 0;
        {
            Stage stage(renderer, screen.start, window);
            if (screen.idle) {
                stage.enter();
                stage.resetWorst();
            } else if (stage.opensWithScene(screen)) {
                worst = stage.enterTimed();
                if (worst > 33) ++over;
            } else {
                stage.enter();
                for (size_t i = 0; i + 1 < screen.taps.size(); ++i) {
                    stage.tap(screen.taps[i]);
                    stage.frames(45);
                }
                stage.resetWorst();
                const double ms = stage.frame(&screen.taps.back());
                worst = std::max(worst, ms);
                if (ms > 33) ++over;
            }
            for (int i = 0; i < 68; ++i) {
                const double ms = stage.frame();
                all.push_back(ms);
                worst = std::max(worst, ms);
                if (ms > 33) ++over;
            }
            if (stage.worst().ms > worstAll.ms) worstAll = stage.worst();
        }
        state.SetIterationTime(worst / 1000.0);
    }
    state.counters["worst_ms"] = worstAll.ms;
    if (!all.empty()) {
        std::nth_element(all.begin(), all.begin() + all.size() / 2, all.end());
        state.counters["median_ms"] = all[all.size() / 2];
    }
    state.counters["its_text_ms"] = worstAll.textMs;
    state.counters["its_texts"] = worstAll.texts;
    state.counters["its_image_ms"] = worstAll.imageMs;
    state.counters["its_images"] = worstAll.images;
    state.counters["over_33ms"] = benchmark::Counter(over, benchmark::Counter::kAvgIterations);
}

void BM_OpenScreen(benchmark::State& state, const Screen& screen) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 768, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    openScreen(state, screen, renderer, false);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A shown window at the design size, as the game's own (the runner's flags).
void BM_OpenScreenWindow(benchmark::State& state, const Screen& screen) {
    benchframe::withWindowRenderer(
        state, [&](SDL_Renderer* renderer) { openScreen(state, screen, renderer, true); }, SDL_WINDOW_SHOWN);
}

const bool kRegistered = [] {
    for (const Screen& s : kScreens)
        benchmark::RegisterBenchmark((std::string("BM_OpenScreen/") + s.name).c_str(),
                                     [&s](benchmark::State& st) { BM_OpenScreen(st, s); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    for (const Screen& s : kScreens)
        benchmark::RegisterBenchmark((std::string("BM_OpenScreenWindow/") + s.name).c_str(),
                                     [&s](benchmark::State& st) { BM_OpenScreenWindow(st, s); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();

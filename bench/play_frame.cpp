// One frame of the play scene during a bonus (lamps flashing, beams turning, reels
// spinning) drawn by the real SDL renderer offscreen at 768 x 1024: the software renderer
// headless runs use, and the window's accelerated renderer when a display is there
// (run under xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/AudioManager.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/testing/DataTesting.h"
#include "FrameRenderers.h"
#include "engine/audio/SilentAudioPlayer.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/sdl/SdlGraphics.h"
#include "machine/Visit.h"
#include "platform/Random.h"
#include "scenes/GameScene.h"
#include "views/BonusView.h"
#include "views/InputPanel.h"
#include "views/Lever.h"
#include "views/ReelPanel.h"

namespace {

using engine::Vec2;

Vec2 worldOf(const engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// Builds the play scene on a fresh visit and brings it into a bonus game whose reels spin.
class BonusInProgress {
public:
    explicit BonusInProgress(engine::GraphicsBackend* gfx) {
        char tmpl[] = "/tmp/palmora-bench-XXXXXX";
        dir_ = mkdtemp(tmpl);
        DataTesting::resetAll(dir_);
        auto* files = engine::FileUtils::getInstance();
        const char* res = std::getenv("PALMORA_RESOURCES");
        files->setResourceRoot(res && *res ? res : PALMORA_BENCH_RESOURCES);
        engine::setAudioPlayer(&audio_);
        AudioManager::getInstance()->readAudioListFile("audio.json");
        files->setSearchPaths({"img", "img/common", "img/01_Title", "img/Slot", "img/Slot/Lever", "img/Icon",
                               "fonts/", "img/Indicator_Parts"});
        platform::Random::get().seed(11);
        machine::Visit::startNew(4);
        machine::Visit::resume();
        driver_ = std::make_unique<engine::HeadlessDriver>();
        engine::Director::getInstance()->setGraphicsBackend(gfx);
        driver_->runWithScene(GameScene::createScene());
        driver_->step(0);
        scene_ = dynamic_cast<GameScene*>(driver_->runningScene()->getChildren().at(0));
        // A ceiling of 0 wins a BIG on the next game.
        PlayingData::getIns()->setTenzyo(0);
        RootData::getIns()->setLeverIte(0);
        const Vec2 lever = worldOf(scene_->getLever()->getBase());
        driver_->touchDown(lever, 1);
        driver_->advance(0.05f);
        driver_->touchUp(lever, 1);
        lineUp();
        // Into the bonus games: the jingle, then games with the reels turning.
        for (float t = 0; t < 12 && !spinning(); t += 0.05f) driver_->advance(0.05f);
    }
    ~BonusInProgress() {
        driver_.reset();
        engine::Director::reset();
        AudioManager::deleteInstance();
        engine::setAudioPlayer(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return scene_ && scene_->getBonusView(); }
    void frame() {
        driver_->step(1.0f / 45);
        // Keep the bonus going: hand-stopped games are stopped, a finished one is topped up.
        if (InputPanel* p = scene_->getInputPanel(); p && p->isAcceptingPresses())
            for (int r = 0; r < 3; ++r) driver_->tap(worldOf(p->getButton(r)), 2);
        if (PlayingData::getIns()->getBonusG() < 5) PlayingData::getIns()->setBonusG(60);
    }

private:
    void lineUp() {
        for (float t = 0; t < 3; t += 0.05f) {
            if (InputPanel* p = scene_->getInputPanel(); p && p->isAcceptingPresses()) {
                for (int r = 0; r < 3; ++r) driver_->tap(worldOf(p->getButton(r)), 2);
                return;
            }
            driver_->advance(0.05f);
        }
    }
    bool spinning() const { return scene_->getReelPanel() && scene_->getPlayState() != machine::PlayState::LineUp; }

    std::string dir_;
    engine::SilentAudioPlayer audio_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    GameScene* scene_ = nullptr;
};

void runFrames(benchmark::State& state, SDL_Renderer* renderer, bool forWindow) {
    auto graphics = std::make_unique<engine::sdl::SdlGraphics>(renderer, forWindow);
    {
        BonusInProgress play(graphics.get());
        if (!play.ok()) {
            state.SkipWithError("the bonus did not start");
            return;
        }
        for (auto _ : state) {
            play.frame();
            graphics->present();
        }
        state.counters["triangles"] = graphics->lastFrameStats().triangles;
        state.counters["draw_calls"] = graphics->lastFrameStats().drawCalls;
    }
}

void BM_PlayBonusFrameSoftware(benchmark::State& state) {
    benchframe::withSoftwareRenderer(state, [&](SDL_Renderer* r) { runFrames(state, r, false); });
}
BENCHMARK(BM_PlayBonusFrameSoftware)->Unit(benchmark::kMillisecond)->Iterations(90);

void BM_PlayBonusFrameWindowRenderer(benchmark::State& state) {
    benchframe::withWindowRenderer(state, [&](SDL_Renderer* r) { runFrames(state, r, true); });
}
BENCHMARK(BM_PlayBonusFrameWindowRenderer)->Unit(benchmark::kMillisecond)->Iterations(90);

}  // namespace

BENCHMARK_MAIN();

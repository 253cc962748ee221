// One frame of the engine: update (actions, timers) and the draw list through the
// recording renderer, for a scene of 500 sprites and 50 labels that all run actions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/headless/HeadlessDriver.h"

namespace {

std::string makeImage() {
    auto dir = std::filesystem::temp_directory_path() / "palmora-bench-engine";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "Sprite.png").string();
    std::ofstream out(path, std::ios::binary);
    // A PNG header is all the null backend reads: 64 x 64.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0,    0,   0,   64,  0,    0,    0,    64,   8, 6, 0, 0,  0,   0,   0,   0, 0};
    out.write(reinterpret_cast<const char*>(png), sizeof png);
    return path;
}

void BM_EngineFrame(benchmark::State& state) {
    using namespace engine;
    std::string image = makeImage();
    HeadlessDriver driver;
    auto scene = Scene::create();
    Node* root = scene->addChild(Node::create());
    root->setCascadeOpacityEnabled(true);
    for (int i = 0; i < 500; ++i) {
        auto s = Sprite::create(image);
        s->setPosition(static_cast<float>(i % 25) * 30, static_cast<float>(i / 25) * 50);
        s->setScale(0.5f + static_cast<float>(i % 3) * 0.25f);
        s->runAction(RepeatForever::create(
            Sequence::create(EaseElasticOut::create(MoveBy::create(0.4f, {0, -40}), 0.64f), MoveBy::create(0.4f, {0, 40}))));
        s->runAction(RepeatForever::create(RotateBy::create(4.0f, 360)));
        root->addChild(std::move(s), i % 7);
    }
    for (int i = 0; i < 50; ++i) {
        auto l = Label::createWithTTF("LAST:" + std::to_string(i) + "G", "fonts/Virgo-Regular.otf", 48);
        l->setPosition(static_cast<float>(i % 10) * 70, 900 - static_cast<float>(i / 10) * 60);
        l->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.5f, 32), FadeTo::create(0.5f, 255))));
        Label* raw = root->addChild(std::move(l), 10);
        // One label in ten changes its text every tick, like the data counter.
        if (i % 10 == 0)
            raw->schedule([raw, n = 0](float) mutable { raw->setString(std::to_string(++n)); }, 0.02f, "count");
    }
    driver.runWithScene(std::move(scene));
    driver.advanceFrames(2);
    const float dt = 1.0f / 45;
    for (auto _ : state) {
        driver.step(dt);
        benchmark::DoNotOptimize(driver.lastFrame().data());
    }
    state.counters["draws"] = static_cast<double>(driver.lastFrame().size());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

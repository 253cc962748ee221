#pragma once
// Small helpers for the engine tests: a headless fixture with a scratch resource folder,
// fake PNG files (a header is all the null backend reads), a probe node that counts what
// happens to it, and a log catcher.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/headless/HeadlessDriver.h"

namespace enginetest {

inline void writePng(const std::string& path, int w, int h) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    out.write(reinterpret_cast<const char*>(sig), 8);
    auto be = [&](uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
                              static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
        out.write(reinterpret_cast<const char*>(b), 4);
    };
    be(13);
    out.write("IHDR", 4);
    be(static_cast<uint32_t>(w));
    be(static_cast<uint32_t>(h));
    const unsigned char rest[5] = {8, 6, 0, 0, 0};
    out.write(reinterpret_cast<const char*>(rest), 5);
    be(0);  // crc, unchecked
}

inline void writeText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Counts lifecycle events; `alive` tells whether any probe is still around.
struct ProbeStats {
    int entered = 0, exited = 0, destroyed = 0, updates = 0;
};

class Probe : public engine::Node {
public:
    explicit Probe(ProbeStats* stats) : stats_(stats) {}
    ~Probe() override { ++stats_->destroyed; }
    void onEnter() override {
        Node::onEnter();
        ++stats_->entered;
    }
    void onExit() override {
        ++stats_->exited;
        Node::onExit();
    }
    void update(float) override { ++stats_->updates; }

private:
    ProbeStats* stats_;
};

class LogCatcher {
public:
    LogCatcher() {
        engine::setLogSink([this](const std::string& line, bool missing) { lines.push_back({line, missing}); });
    }
    ~LogCatcher() { engine::setLogSink({}); }
    int missingCount() const {
        int n = 0;
        for (auto& l : lines) n += l.second ? 1 : 0;
        return n;
    }
    bool contains(const std::string& s) const {
        for (auto& l : lines)
            if (l.first.find(s) != std::string::npos) return true;
        return false;
    }
    std::vector<std::pair<std::string, bool>> lines;
};

// A headless director with a scratch folder on the resource search path.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "palmora-engine-XXXXXX").string();
        if (char* made = ::mkdtemp(tmpl.data())) dir_ = std::string(made) + "/";
        auto* fu = engine::FileUtils::getInstance();
        savedPaths_ = fu->getSearchPaths();
        fu->addSearchPath(dir_, true);
    }
    ~EngineTest() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string file(const std::string& name) const { return dir_ + name; }
    engine::Director* director() const { return engine::Director::getInstance(); }

    // A running scene to put nodes in.
    engine::Scene* stage() {
        if (!scene_) {
            auto s = engine::Scene::create();
            scene_ = s.get();
            driver.runWithScene(std::move(s));
        }
        return scene_;
    }

    // Probe counters live in the fixture: probes left in the scene die with the driver.
    ProbeStats& newStats() { return stats_.emplace_back(); }

    std::string dir_;
    std::vector<std::string> savedPaths_;
    std::deque<ProbeStats> stats_;
    engine::HeadlessDriver driver;
    engine::Scene* scene_ = nullptr;
};

}  // namespace enginetest

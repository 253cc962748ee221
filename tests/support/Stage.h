#pragma once
// The common ground of the headless stages: fresh stores, the search paths put back after
// each test, log lines caught (every test expects no missing-asset line), a fresh audio
// manager whose sounds a fake player catches, and the driver that runs the frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/base/Director.h"
#include "engine/node/Layer.h"
#include "engine/node/Node.h"
#include "engine/node/Scene.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "scenes/GameApp.h"
#include "support/FreshStores.h"

namespace testsupport {

// The application's search paths.
inline void useGameSearchPaths() {
    engine::FileUtils::getInstance()->setSearchPaths(
        std::vector<std::string>(std::begin(GameApp::kSearchPaths), std::end(GameApp::kSearchPaths)));
}

// Reads the audio list as the application does: before the search paths are added.
inline void readAudioListThenUseGamePaths() {
    engine::FileUtils::getInstance()->setSearchPaths({});
    AudioManager::getInstance()->readAudioListFile(GameApp::kAudioList);
    useGameSearchPaths();
}

// Where a node's position is on the screen.
inline engine::Vec2 worldOf(const engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// Whether n is in the tree below root; compares addresses only, so n may be long gone.
inline bool inTree(const engine::Node* root, const engine::Node* n) {
    if (root == n) return true;
    for (const auto& c : root->getChildren())
        if (inTree(c, n)) return true;
    return false;
}

// The audio keys played, in order: a file name without folder and extension is its key.
inline std::vector<std::string> soundKeys(const FakeAudioPlayer& player) {
    std::vector<std::string> keys;
    for (const auto& p : player.plays) {
        const std::string name = p.path.substr(p.path.find_last_of('/') + 1);
        keys.push_back(name.substr(0, name.find('.')));
    }
    return keys;
}

class StageTest : public FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::setLogSink([this](const std::string& line, bool missing) {
            (missing ? missing_ : logLines).push_back(line);
        });
        AudioManager::deleteInstance();
    }
    void TearDown() override {
        driver.reset();
        AudioManager::deleteInstance();
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        EXPECT_TRUE(missing_.empty()) << missing_.front();
        FreshStoresTest::TearDown();
    }

    static engine::Vec2 worldOf(const engine::Node* n) { return testsupport::worldOf(n); }

    // Audio keys played since the last clearSounds(), in order.
    std::vector<std::string> sounds() const { return soundKeys(player); }
    bool played(const std::string& key) const {
        const auto k = sounds();
        return std::find(k.begin(), k.end(), key) != k.end();
    }
    int countOf(const std::string& key) const {
        const auto k = sounds();
        return static_cast<int>(std::count(k.begin(), k.end(), key));
    }
    float lastVolume() const { return player.plays.empty() ? -1.0f : player.plays.back().volume; }
    void clearSounds() { player.plays.clear(); }

    FakeAudioPlayer player;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::vector<std::string> logLines;  // the lines other than missing assets
    std::vector<std::string> missing_;
    std::vector<std::string> savedPaths_;
};

// A running scene with an empty host layer for the overlays to open on.
class HostStageTest : public StageTest {
protected:
    void runHostScene() {
        auto scene = engine::Scene::create();
        scene_ = scene.get();
        host_ = scene->addChild(engine::Layer::create());
        driver->runWithScene(std::move(scene));
    }
    // A full-screen button under the overlays, counting its presses.
    void addButtonBelow() {
        auto item = engine::MenuItem::create([this](engine::Node*) { ++belowPresses; });
        item->setContentSize(visible());
        item->setPosition(visible().width / 2, visible().height / 2);
        auto menu = engine::Menu::create();
        menu->setPosition(0, 0);
        menu->addItem(std::move(item));
        host_->addChild(std::move(menu));
    }

    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }
    void press(const engine::Node* n) { driver->tap(worldOf(n)); }
    bool onStage(const engine::Node* n) const { return inTree(scene_, n); }

    engine::Scene* scene_ = nullptr;
    engine::Node* host_ = nullptr;
    int belowPresses = 0;
};

}  // namespace testsupport

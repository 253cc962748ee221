#pragma once
// A headless stage for the settings, help and review overlays: fresh stores, the audio
// list read and sounds caught, the game's search paths, a host layer in a running scene
// with a full-screen button below the overlays, and the platform bridge's vibrations and
// opened links recorded instead of performed. Every test expects no missing-asset line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Layer.h"
#include "engine/node/Scene.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "platform/NativeBridge.h"
#include "support/FreshStores.h"

namespace configtest {

class OverlayStage : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({});
        engine::setLogSink([this](const std::string& line, bool missing) {
            (missing ? missing_ : logLines).push_back(line);
        });
        AudioManager::deleteInstance();
        AudioManager::getInstance()->readAudioListFile("audio.json");
        files->setSearchPaths({"img", "img/common", "img/01_Title", "img/Slot", "img/Slot/Lever", "img/Icon",
                               "fonts/", "img/Indicator_Parts"});
        NativeBridge::setVibrateHandler([this](int ms) { vibrations.push_back(ms); });
        NativeBridge::setLauncher([this](const std::vector<std::string>& argv) {
            if (!argv.empty()) opened.push_back(argv.back());
            return true;
        });
        driver = std::make_unique<engine::HeadlessDriver>();
        auto scene = engine::Scene::create();
        scene_ = scene.get();
        host_ = scene->addChild(engine::Layer::create());
        driver->runWithScene(std::move(scene));
        addButtonBelow();
        driver->step(0);
    }
    void TearDown() override {
        driver.reset();
        AudioManager::deleteInstance();
        NativeBridge::setVibrateHandler({});
        NativeBridge::setLauncher({});
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        EXPECT_TRUE(missing_.empty()) << missing_.front();
        FreshStoresTest::TearDown();
    }

    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }
    static engine::Vec2 worldOf(const engine::Node* n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    void press(const engine::Node* n) { driver->tap(worldOf(n)); }
    // Whether n is in the running tree; compares addresses only, so n may be long gone.
    bool onStage(const engine::Node* n) const { return inTree(scene_, n); }
    static bool inTree(const engine::Node* root, const engine::Node* n) {
        if (root == n) return true;
        for (const auto& c : root->getChildren())
            if (inTree(c, n)) return true;
        return false;
    }

    // Audio keys played since the last clearSounds(), in order, with their volumes.
    std::vector<std::string> sounds() const {
        std::vector<std::string> keys;
        for (const auto& p : player.plays) {
            std::string name = p.path.substr(p.path.find_last_of('/') + 1);
            keys.push_back(name.substr(0, name.find('.')));
        }
        return keys;
    }
    int countOf(const std::string& key) const {
        const auto k = sounds();
        return static_cast<int>(std::count(k.begin(), k.end(), key));
    }
    float lastVolume() const { return player.plays.empty() ? -1.0f : player.plays.back().volume; }
    void clearSounds() { player.plays.clear(); }

    FakeAudioPlayer player;
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::Scene* scene_ = nullptr;
    engine::Node* host_ = nullptr;
    int belowPresses = 0;
    std::vector<int> vibrations;
    std::vector<std::string> opened;
    std::vector<std::string> logLines;

private:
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

    std::vector<std::string> missing_;
    std::vector<std::string> savedPaths_;
};

}  // namespace configtest

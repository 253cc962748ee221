#pragma once
// A headless title-like stage for the title's overlays (mission list and popups, history,
// login bonus, prize trade): fresh stores, the audio list read and sounds caught, the
// game's search paths, the common sheet loaded, and a host layer standing in for the title
// in a running scene. Every test expects no missing-asset line.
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
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "support/FreshStores.h"

namespace overlaytest {

class OverlayTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        auto* files = engine::FileUtils::getInstance();
        savedPaths_ = files->getSearchPaths();
        files->setSearchPaths({});
        engine::setLogSink([this](const std::string& line, bool missing) {
            if (missing) missing_.push_back(line);
        });
        AudioManager::deleteInstance();
        AudioManager::getInstance()->readAudioListFile("audio.json");
        files->setSearchPaths({"img", "img/common", "img/01_Title", "img/Slot", "img/Slot/Lever", "img/Icon",
                               "fonts/", "img/Indicator_Parts"});
        driver = std::make_unique<engine::HeadlessDriver>();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("00_Common.plist");
        auto scene = engine::Scene::create();
        scene_ = scene.get();
        auto host = engine::Layer::create();
        host_ = scene->addChild(std::move(host));
        driver->runWithScene(std::move(scene));
        driver->step(0);
    }
    void TearDown() override {
        driver.reset();
        AudioManager::deleteInstance();
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        EXPECT_TRUE(missing_.empty()) << missing_.front();
        FreshStoresTest::TearDown();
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

    // Audio keys played since the last clearSounds(), in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> keys;
        for (const auto& p : player.plays) {
            std::string name = p.path.substr(p.path.find_last_of('/') + 1);
            keys.push_back(name.substr(0, name.find('.')));
        }
        return keys;
    }
    int count(const std::string& key) const {
        const auto k = sounds();
        return static_cast<int>(std::count(k.begin(), k.end(), key));
    }
    void clearSounds() { player.plays.clear(); }

    FakeAudioPlayer player;
    std::unique_ptr<engine::HeadlessDriver> driver;
    engine::Scene* scene_ = nullptr;
    engine::Node* host_ = nullptr;
    int belowPresses = 0;
    std::vector<std::string> missing_;
    std::vector<std::string> savedPaths_;
};

}  // namespace overlaytest

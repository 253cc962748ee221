#pragma once
// The game from launch, headless: fresh stores in a temporary directory, the game's
// resources, sounds caught by a fake player, a seeded random source, and GameApp started
// as the runner starts it. Every test expects no missing-asset line.
// On the way to the title today's login bonus counts as collected unless a test sets
// loginDue, so the login view does not cover the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "data/HistoryData.h"
#include "data/MissionPopDelegate.h"
#include "engine/Log.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "platform/Random.h"
#include "scenes/GameApp.h"
#include "scenes/GameScene.h"
#include "scenes/SplashScene.h"
#include "scenes/TitleScene.h"
#include "support/FreshStores.h"

namespace titletest {

class TitleTest : public testsupport::FreshStoresTest {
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
        platform::Random::get().seed(11);
        driver = std::make_unique<engine::HeadlessDriver>();
    }
    void TearDown() override {
        app.reset();
        driver.reset();
        AudioManager::deleteInstance();
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        EXPECT_TRUE(missing_.empty()) << missing_.front();
        FreshStoresTest::TearDown();
    }

    // Launches the application and runs the first frame.
    void launch() {
        app = std::make_unique<GameApp>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        driver->step(0);
    }
    // Launches and waits out the splash.
    void launchToTitle() {
        launch();
        if (!loginDue) HistoryData::getIns()->setLoginDay(static_cast<int>(engine::Clock::unixTime()));
        driver->advance(SplashScene::kShowTime + 0.05f);
        ASSERT_NE(title(), nullptr);
    }

    // The main layer of the scene shown (the destination while a transition plays).
    engine::Node* mainLayer() const {
        engine::Scene* s = driver->runningScene();
        return s && s->getChildrenCount() > 0 ? s->getChildren().front() : nullptr;
    }
    TitleScene* title() const { return dynamic_cast<TitleScene*>(mainLayer()); }
    GameScene* game() const { return dynamic_cast<GameScene*>(mainLayer()); }
    bool inTransition() const {
        engine::Scene* s = engine::Director::getInstance()->getRunningScene();
        return s && s->isTransition();
    }

    static engine::Vec2 worldOf(const engine::Node* n) {
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    void press(const engine::Node* n) { driver->tap(worldOf(n), 3); }

    // Audio keys played since the last clearSounds(), in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> keys;
        for (const auto& p : player.plays) {
            std::string name = p.path.substr(p.path.find_last_of('/') + 1);
            keys.push_back(name.substr(0, name.find('.')));
        }
        return keys;
    }
    bool played(const std::string& key) const {
        const auto k = sounds();
        return std::find(k.begin(), k.end(), key) != k.end();
    }
    void clearSounds() { player.plays.clear(); }

    bool loginDue = false;
    FakeAudioPlayer player;
    std::unique_ptr<engine::HeadlessDriver> driver;
    std::unique_ptr<GameApp> app;
    std::vector<std::string> missing_;
    std::vector<std::string> savedPaths_;
};

}  // namespace titletest

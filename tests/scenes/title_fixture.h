#pragma once
// The game from launch, headless: fresh stores in a temporary directory, the game's
// resources, sounds caught by a fake player, a seeded random source, and GameApp started
// as the runner starts it. Every test expects no missing-asset line.
// On the way to the title today's login bonus counts as collected unless a test sets
// loginDue, so the login view does not cover the title.
#include <gtest/gtest.h>

#include <memory>

#include "data/HistoryData.h"
#include "data/MissionPopDelegate.h"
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
#include "support/Stage.h"

namespace titletest {

class TitleTest : public testsupport::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({});  // the application adds its own
        platform::Random::get().seed(11);
        driver = std::make_unique<engine::HeadlessDriver>();
    }
    void TearDown() override {
        app.reset();
        StageTest::TearDown();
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

    void press(const engine::Node* n) { driver->tap(worldOf(n), 3); }

    bool loginDue = false;
    std::unique_ptr<GameApp> app;
};

}  // namespace titletest

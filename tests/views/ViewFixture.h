#pragma once
// A headless stage for the play-screen views: fresh stores, the game's resources on the
// search paths the application adds, the play scene's sheets loaded, a running scene, and
// a count of missing-asset lines (every test expects none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/FreshStores.h"
#include "support/Stage.h"

namespace viewtest {

inline const char* const kPlaySheets[] = {
    "00_Common.plist",      "02_Game.plist",         "04_Radiation-0.plist",    "04_Radiation-1.plist",
    "04_Bonus_002.plist",   "06_InputDevice.plist",  "04_Bonus_Hibiscus.plist",
};

inline void addGameSearchPaths() { testsupport::useGameSearchPaths(); }

inline void loadPlaySheets() {
    for (const char* sheet : kPlaySheets)
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) << sheet;
}

// Frame of the sprite sheet of that name (null when the sheets are not loaded).
inline engine::SpriteFramePtr frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->findFrame(name);
}

class ViewTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        addGameSearchPaths();
        engine::setLogSink([this](const std::string& line, bool missing) {
            if (missing) missing_.push_back(line);
        });
        loadPlaySheets();
        auto scene = engine::Scene::create();
        scene_ = scene.get();
        driver.runWithScene(std::move(scene));
        driver.step(0);
    }
    void TearDown() override {
        engine::setLogSink({});
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        EXPECT_TRUE(missing_.empty()) << missing_.front();
        FreshStoresTest::TearDown();
    }

    engine::Size visible() const { return engine::Director::getInstance()->getVisibleSize(); }

    // A node at the bottom of the scene that counts in touchesBelow the touches reaching it.
    void watchTouchesBelow() {
        auto probe = engine::EventListenerTouchOneByOne::create();
        probe->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touchesBelow;
            return true;
        };
        engine::Node* under = scene_->addChild(engine::Node::create(), 0);
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(probe, under);
    }

    engine::HeadlessDriver driver;
    engine::Scene* scene_ = nullptr;
    int touchesBelow = 0;
    std::vector<std::string> missing_;
    std::vector<std::string> savedPaths_;
};

}  // namespace viewtest

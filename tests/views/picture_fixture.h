#pragma once
// Views drawn by the real SDL renderer offscreen: the renderer behind the director, the
// pictures written to test-output/views/ for a look, the search paths put back after.
// The overlay stage adds what the title's overlays need: the audio list read, the
// application's search paths and the common sheet; it expects no new missing-asset line.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/AudioManager.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/FreshStores.h"
#include "support/OffscreenRender.h"
#include "support/Stage.h"

namespace viewtest {

class PictureTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        ASSERT_TRUE(screen_.open("views", dir_.path())) << SDL_GetError();
        engine::Director::getInstance()->setGraphicsBackend(screen_.graphics());
        savedPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setSearchPaths(savedPaths_);
        screen_.close();
        FreshStoresTest::TearDown();
    }
    testsupport::Rgba at(float x, float y) { return screen_.at(x, y); }
    void capture(const std::string& name) { screen_.capture(name); }

    engine::HeadlessDriver driver;  // manual clock; its null backend is replaced by SDL above
    testsupport::OffscreenRender screen_;
    std::vector<std::string> savedPaths_;
};

class OverlayPictureStage : public PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (HasFatalFailure()) return;
        missingBefore_ = engine::missingAssetCount();
        AudioManager::deleteInstance();
        testsupport::readAudioListThenUseGamePaths();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("00_Common.plist");
    }
    void TearDown() override {
        EXPECT_EQ(engine::missingAssetCount(), missingBefore_);
        AudioManager::deleteInstance();
        PictureTest::TearDown();
    }

    int missingBefore_ = 0;
};

}  // namespace viewtest

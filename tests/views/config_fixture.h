#pragma once
// A headless stage for the settings, help and review overlays: fresh stores, the audio
// list read and sounds caught, the game's search paths, a host layer in a running scene
// with a full-screen button below the overlays, and the platform bridge's vibrations and
// opened links recorded instead of performed. Every test expects no missing-asset line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/NativeBridge.h"
#include "support/Stage.h"

namespace configtest {

class OverlayStage : public testsupport::HostStageTest {
protected:
    void SetUp() override {
        HostStageTest::SetUp();
        testsupport::readAudioListThenUseGamePaths();
        NativeBridge::setVibrateHandler([this](int ms) { vibrations.push_back(ms); });
        NativeBridge::setLauncher([this](const std::vector<std::string>& argv) {
            if (!argv.empty()) opened.push_back(argv.back());
            return true;
        });
        driver = std::make_unique<engine::HeadlessDriver>();
        runHostScene();
        addButtonBelow();
        driver->step(0);
    }
    void TearDown() override {
        driver.reset();
        NativeBridge::setVibrateHandler({});
        NativeBridge::setLauncher({});
        HostStageTest::TearDown();
    }

    std::vector<int> vibrations;
    std::vector<std::string> opened;
};

}  // namespace configtest

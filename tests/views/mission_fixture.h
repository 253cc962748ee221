#pragma once
// A headless title-like stage for the title's overlays (mission list and popups, history,
// login bonus, prize trade): fresh stores, the audio list read and sounds caught, the
// game's search paths, the common sheet loaded, and a host layer standing in for the title
// in a running scene. Every test expects no missing-asset line.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/SpriteFrameCache.h"
#include "support/Stage.h"

namespace overlaytest {

// The lines of a label's text.
inline std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class OverlayTest : public testsupport::HostStageTest {
protected:
    void SetUp() override {
        HostStageTest::SetUp();
        testsupport::readAudioListThenUseGamePaths();
        driver = std::make_unique<engine::HeadlessDriver>();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("00_Common.plist");
        runHostScene();
        driver->step(0);
    }
};

}  // namespace overlaytest

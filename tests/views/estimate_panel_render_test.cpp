// The setting estimate drawn by the real SDL renderer offscreen: a bar stands as tall as its
// probability, a setting left out of the selection has none, and a picture is written for a
// look (PALMORA_BINARY_DIR/test-output/views/).
#include <gtest/gtest.h>

#include "ViewFixture.h"
#include "engine/node/Layer.h"
#include "picture_fixture.h"
#include "views/EstimatePanel.h"

using namespace engine;

namespace {

using testsupport::Rgba;

class EstimatePanelPicture : public viewtest::PictureTest {
protected:
    void SetUp() override {
        PictureTest::SetUp();
        if (HasFatalFailure()) return;
        viewtest::addGameSearchPaths();
    }
};

TEST_F(EstimatePanelPicture, BarsStandAsTallAsTheirProbability) {
    auto scene = Scene::create();
    Scene* s = scene.get();
    driver.runWithScene(std::move(scene));
    s->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    auto panel = EstimatePanel::create();
    constexpr float kLeft = 104, kBottom = 400;
    panel->setPosition(kLeft, kBottom);
    EstimatePanel* p = s->addChild(std::move(panel), 10);
    // Settings 3 and 6 only; a day that looks like setting 6.
    p->show({10400, 5200, 81, 64, 24}, {false, false, true, false, false, true});
    // Labels are drawn within a time budget per frame: a few frames show them all.
    for (int i = 0; i < 5; ++i) driver.step(0);
    capture("estimate-panel.png");

    const machine::SettingEstimate& e = p->getEstimate();
    ASSERT_GT(e.probability[5], 0.5);
    for (int setting : {1, 3, 6}) {
        const LayerGradient* bar = p->getBar(setting);
        const float x = kLeft + bar->getPositionX() + EstimatePanel::kBarWidth / 2;
        const float top = kBottom + EstimatePanel::kBarBase + static_cast<float>(e.probability[setting - 1]) * EstimatePanel::kBarMax;
        const Rgba below = at(x, top - 3), above = at(x, top + 1.5f);
        if (e.probability[setting - 1] > 0.1) {
            // Inside the bar: its bright colour; just above it: the panel's dark purple.
            EXPECT_GT(below.r + below.g + below.b, 300) << setting;
        }
        EXPECT_LT(above.r + above.g + above.b, 120) << setting;
    }
    // The high settings' bar is pink, the low ones' blue.
    const Rgba six = at(kLeft + p->getBar(6)->getPositionX() + EstimatePanel::kBarWidth / 2, kBottom + EstimatePanel::kBarBase + 4);
    EXPECT_GT(six.r, six.b);
}

}  // namespace

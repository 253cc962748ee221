// The showcase builds without its art and its buttons do what their captions say.
#include "ui/UiKitDemo.h"

#include <gtest/gtest.h>

#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/widget/Menu.h"
#include "ui/NormalIndicator.h"
#include "ui/RoundedBoxSprite.h"

namespace {

// Puts the showcase into a scene, finds its menu and box by type, and works the buttons through
// activate rather than by touch. The toggler at index 5 must enable the item at index 4, and the
// trigger at index 6 must bring up one named overlay that a second press reuses. The order of the
// menu items is therefore fixed by this test.
TEST(UiKitDemoTest, BuildsAndTriggersTheOverlay) {
    engine::HeadlessDriver driver;
    auto scene = engine::Scene::create();
    engine::Scene* s = scene.get();
    uikit::addUiKitDemo(s);
    driver.runWithScene(std::move(scene));
    driver.advance(0.1f);

    engine::Menu* menu = nullptr;
    int boxes = 0;
    for (engine::Node* n : s->getChildren()) {
        if (auto* m = dynamic_cast<engine::Menu*>(n)) menu = m;
        if (dynamic_cast<RoundedBoxSprite*>(n)) ++boxes;
    }
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(boxes, 1);
    auto items = menu->getChildren();
    ASSERT_EQ(items.size(), 7u);
    auto* disabled = dynamic_cast<engine::MenuItem*>(items[4]);
    auto* toggler = dynamic_cast<engine::MenuItem*>(items[5]);
    auto* trigger = dynamic_cast<engine::MenuItem*>(items[6]);
    // A cast gives null for a child of another type, so this also guards the calls below.
    ASSERT_TRUE(disabled && toggler && trigger);
    EXPECT_FALSE(disabled->isEnabled());
    toggler->activate();
    EXPECT_TRUE(disabled->isEnabled());

    trigger->activate();
    auto* overlay = dynamic_cast<NormalIndicator*>(s->getChildByName("SAVE_INDICATOR"));
    ASSERT_NE(overlay, nullptr);
    trigger->activate();  // shown again, not added twice
    int overlays = 0;
    for (engine::Node* n : s->getChildren()) overlays += dynamic_cast<NormalIndicator*>(n) ? 1 : 0;
    EXPECT_EQ(overlays, 1);
    // Long enough for the overlay to fade in, hold and fade out with the scene still running.
    driver.advance(3.0f);
}

}  // namespace

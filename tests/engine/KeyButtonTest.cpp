// Esc and Enter: the front-most marked back (main) button gets a tap at its centre through
// the touch path, so hidden buttons are skipped and whatever swallows touches above it
// swallows the key too.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class KeyButtonTest : public EngineTest {
protected:
    ~KeyButtonTest() override { director()->getEventDispatcher()->removeAllEventListeners(); }

    // A 100 x 100 button at (x, 0) that logs the taps that land on it.
    Node* button(const std::string& name, float x, int z) {
        auto n = Node::create();
        n->setContentSize({100, 100});
        n->setPosition(x, 0);
        Node* raw = stage()->addChild(std::move(n), z, name);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [raw](Touch* t, Event*) {
            return raw->getBoundingBox().containsPoint(raw->getParent()->convertToNodeSpace(t->getLocation()));
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name); };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, raw);
        return raw;
    }
    void press(KeyCode k) {
        driver.keyDown(k);
        driver.advanceFrames(1);
    }
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(KeyButtonTest, EscapeAndEnterPressTheFrontMostMarkedButton) {
    markBackButton(button("screen-back", 0, 1));
    Node* dialogBack = button("dialog-back", 200, 5);
    Node* dialogMain = button("dialog-main", 400, 5);
    markBackButton(dialogBack);
    markMainButton(dialogMain);
    button("unmarked", 600, 9);

    press(KeyCode::KEY_BACK);
    press(KeyCode::KEY_ESCAPE);
    press(KeyCode::KEY_ENTER);
    EXPECT_EQ(log, (Log{"dialog-back", "dialog-back", "dialog-main"}));

    // The dialog goes: the screen's own back button is the front-most again.
    dialogBack->removeFromParent();
    dialogMain->setVisible(false);
    log.clear();
    press(KeyCode::KEY_BACK);
    press(KeyCode::KEY_ENTER);
    EXPECT_EQ(log, (Log{"screen-back"}));
}

TEST_F(KeyButtonTest, WhatSwallowsTouchesOverTheButtonSwallowsTheKey) {
    markBackButton(button("back", 0, 1));
    Node* cover = button("cover", 0, 7);  // an overlay over the button, say a saving notice
    press(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"cover"}));
    cover->removeFromParent();
    log.clear();
    press(KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"back"}));
}

TEST_F(KeyButtonTest, NoMarkedButtonNoTapAndAKeyboardListenerMayTakeTheKey) {
    button("plain", 0, 1);
    press(KeyCode::KEY_BACK);
    EXPECT_TRUE(log.empty());

    markBackButton(stage()->getChildByName("plain"));
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode, Event* e) { e->stopPropagation(); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, stage());
    press(KeyCode::KEY_BACK);
    EXPECT_TRUE(log.empty());
}

}  // namespace

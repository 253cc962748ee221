// The keys' focus: the arrows move it to the nearest button that way among the buttons of
// the screen on top, Enter presses it through the touch path, a ring marks it from the
// first key to the next finger, and a screen closed over another gives its focus back.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "engine/event/EventDispatcher.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class KeyFocusTest : public EngineTest {
protected:
    KeyFocusTest() {
        focus().hide();  // the director outlives a test
        focus().setRingMaker([this](Node*, const Rect&) {
            ++ringsMade;
            return Node::create();
        });
    }
    ~KeyFocusTest() override {
        focus().setRingMaker({});
        focus().hide();
        director()->getEventDispatcher()->removeAllEventListeners();
    }
    KeyFocus& focus() { return director()->getEventDispatcher()->getKeyFocus(); }

    // A menu on `parent` with 60 x 40 items centred at the given points, each logging its
    // name when pressed.
    std::vector<MenuItem*> menu(Node* parent, std::vector<std::pair<std::string, Vec2>> items, int z = 0) {
        auto m = Menu::create();
        m->setPosition(0, 0);
        std::vector<MenuItem*> out;
        for (const auto& entry : items) {
            const std::string name = entry.first;
            const Vec2 at = entry.second;
            auto item = MenuItem::create([this, name](Node*) { log.push_back(name); });
            item->setContentSize({60, 40});
            item->setAnchorPoint({0.5f, 0.5f});
            item->setPosition(at);
            item->setName(name);
            out.push_back(m->addItem(std::move(item)));
        }
        parent->addChild(std::move(m), z);
        return out;
    }
    // An overlay that takes every touch, as the game's modal screens do.
    Node* overlay(int z) {
        auto o = Node::create();
        o->setContentSize({768, 1024});
        Node* raw = stage()->addChild(std::move(o), z);
        auto block = EventListenerTouchOneByOne::create();
        block->setSwallowTouches(true);
        block->onTouchBegan = [](Touch*, Event*) { return true; };
        director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(block, raw);
        markFocusScope(raw);
        return raw;
    }
    void press(KeyCode k) {
        driver.keyDown(k);
        driver.keyUp(k);
        driver.advanceFrames(1);
    }
    std::string focused() {
        Node* n = focus().current();
        return n ? n->getName() : "";
    }
    static bool ringOn(const Node* n) { return n->getChildByName(KeyFocus::kRingName) != nullptr; }

    std::vector<std::string> log;
    int ringsMade = 0;
};

using Log = std::vector<std::string>;

TEST_F(KeyFocusTest, ArrowsGoToTheNearestButtonThatWayAndEnterPressesIt) {
    // The title's shape: a wide button on top, a medal under it, two buttons either side
    // below, and a row.
    auto items = menu(stage(), {{"start", {384, 432}},
                                {"prize", {384, 362}},
                                {"mission", {240, 307}},
                                {"history", {528, 307}},
                                {"dock1", {246, 176}},
                                {"dock2", {338, 176}},
                                {"dock3", {430, 176}}});
    markMainButton(items[0]);

    press(KeyCode::KEY_DOWN_ARROW);  // the first arrow only shows where the focus is
    EXPECT_EQ(focused(), "start");
    EXPECT_TRUE(ringOn(items[0]));
    const struct {
        KeyCode key;
        const char* to;
    } steps[] = {
        {KeyCode::KEY_DOWN_ARROW, "prize"},  {KeyCode::KEY_LEFT_ARROW, "mission"},
        {KeyCode::KEY_RIGHT_ARROW, "history"}, {KeyCode::KEY_DOWN_ARROW, "dock3"},
        {KeyCode::KEY_LEFT_ARROW, "dock2"},  {KeyCode::KEY_LEFT_ARROW, "dock1"},
        {KeyCode::KEY_LEFT_ARROW, "dock1"},  // nothing further: it stays
        {KeyCode::KEY_UP_ARROW, "mission"},  {KeyCode::KEY_UP_ARROW, "start"},
    };
    for (const auto& s : steps) {
        press(s.key);
        EXPECT_EQ(focused(), s.to);
    }
    // One ring, on the focused button only.
    int rings = 0;
    for (MenuItem* i : items) rings += ringOn(i);
    EXPECT_EQ(rings, 1);
    EXPECT_TRUE(ringOn(items[0]));
    EXPECT_TRUE(log.empty());

    press(KeyCode::KEY_LEFT_ARROW);
    press(KeyCode::KEY_ENTER);
    EXPECT_EQ(log, Log{"mission"});
}

TEST_F(KeyFocusTest, EnterBeforeAnyFocusPressesTheMainButtonOrOnlyShowsTheFocus) {
    auto items = menu(stage(), {{"post", {384, 300}}, {"other", {200, 300}}});
    press(KeyCode::KEY_ENTER);  // no main button: nothing the player did not see is pressed
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(focus().isShown());
    EXPECT_EQ(focused(), "other");  // the first in reading order
    press(KeyCode::KEY_ENTER);
    EXPECT_EQ(log, Log{"other"});

    // With a main button, the first Enter presses it.
    focus().hide();
    log.clear();
    auto more = menu(stage(), {{"main", {600, 300}}});
    markMainButton(more[0]);
    Node* overlayNode = overlay(5);
    auto dialog = menu(overlayNode, {{"ok", {384, 500}}, {"cancel", {500, 500}}});
    markMainButton(dialog[1]);
    press(KeyCode::KEY_ENTER);
    EXPECT_EQ(log, Log{"cancel"});  // the overlay's, not the screen's under it
}

TEST_F(KeyFocusTest, AnOverlayKeepsTheFocusAndGivesItBackWhenItGoes) {
    auto screen = menu(stage(), {{"left", {200, 300}}, {"right", {500, 300}}});
    markMainButton(screen[0]);
    press(KeyCode::KEY_RIGHT_ARROW);
    press(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focused(), "right");

    Node* o = overlay(5);
    auto dialog = menu(o, {{"yes", {300, 500}}, {"no", {460, 500}}});
    markMainButton(dialog[1]);
    driver.advanceFrames(1);
    EXPECT_EQ(focused(), "no");
    EXPECT_TRUE(ringOn(dialog[1]));
    EXPECT_FALSE(ringOn(screen[1]));
    press(KeyCode::KEY_RIGHT_ARROW);  // nothing of the screen below is reachable
    EXPECT_EQ(focused(), "no");
    press(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(focused(), "yes");
    EXPECT_TRUE(focus().isCovered(screen[0]));
    EXPECT_FALSE(focus().isCovered(dialog[0]));

    o->removeFromParent();
    driver.advanceFrames(1);
    EXPECT_EQ(focused(), "right");
    EXPECT_TRUE(ringOn(screen[1]));
    EXPECT_FALSE(focus().isCovered(screen[0]));
}

TEST_F(KeyFocusTest, AFingerHidesTheRingAndDisabledOrHiddenButtonsAreSkipped) {
    auto items = menu(stage(), {{"a", {100, 300}}, {"b", {300, 300}}, {"c", {500, 300}}, {"d", {700, 300}}});
    markMainButton(items[0]);
    items[1]->setEnabled(false);
    items[2]->setVisible(false);
    press(KeyCode::KEY_RIGHT_ARROW);
    press(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(focused(), "d");
    EXPECT_TRUE(ringOn(items[3]));

    driver.touchDown({10, 10}, 0);
    driver.touchUp({10, 10}, 0);
    EXPECT_FALSE(focus().isShown());
    EXPECT_FALSE(ringOn(items[3]));
    // The next key shows it again where it was, without moving.
    press(KeyCode::KEY_LEFT_ARROW);
    EXPECT_EQ(focused(), "d");
    EXPECT_TRUE(ringOn(items[3]));
}

}  // namespace

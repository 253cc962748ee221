// Menus, toggles, the paged view and the scroll view, driven by touches.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Drives the widgets as a player would: touches go in at screen positions, and the tests read the
// widget's state and what its callback recorded. Widgets are put on the stage before any touch,
// and the stage owns them, so tests work with plain pointers. Where a widget moves by itself after
// the finger lifts, the test lets time pass before it checks the resting place.
class WidgetTest : public EngineTest {
protected:
    WidgetTest() {
        // Both images have the same size, so an item keeps its size when it changes image.
        enginetest::writePng(file("Btn.png"), 100, 40);
        enginetest::writePng(file("BtnOn.png"), 100, 40);
    }
    // A button at (x, y) in a menu at the origin that counts its presses.
    MenuItemSprite* button(Menu* menu, float x, float y, int* presses) {
        // The callback keeps a bare pointer to the counter, so the counter must live as long as
        // presses can arrive. The returned item belongs to the menu.
        auto item = MenuItemSprite::create(Sprite::create("Btn.png"), Sprite::create("BtnOn.png"),
                                           [presses](Node*) { ++*presses; });
        item->setPosition(x, y);
        return menu->addChild(std::move(item));
    }
};

TEST_F(WidgetTest, MenuItemShowsItsSelectedImageWhilePressedAndCallsBackOnRelease) {
    Menu* menu = stage()->addChild(Menu::create());
    int presses = 0;
    MenuItemSprite* b = button(menu, 200, 200, &presses);
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    driver.touchDown({210, 205});
    EXPECT_TRUE(b->isSelected());
    EXPECT_TRUE(b->getSelectedImage()->isVisible());
    EXPECT_FALSE(b->getNormalImage()->isVisible());
    // Touching down selects the item, but the callback waits for the release.
    EXPECT_EQ(presses, 0);
    driver.touchUp({210, 205});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(b->getNormalImage()->isVisible());
}

TEST_F(WidgetTest, SlidingOffTheItemCancelsThePress) {
    Menu* menu = stage()->addChild(Menu::create());
    int presses = 0;
    MenuItemSprite* b = button(menu, 200, 200, &presses);
    driver.touchDown({200, 200});
    driver.touchMove({400, 400});
    // The item is deselected during the move already, so the release finds nothing to activate.
    EXPECT_FALSE(b->isSelected());
    driver.touchUp({400, 400});
    EXPECT_EQ(presses, 0);
}

TEST_F(WidgetTest, DisabledItemsAndMenusTakeNoPresses) {
    Menu* menu = stage()->addChild(Menu::create());
    int a = 0, b = 0;
    MenuItemSprite* first = button(menu, 100, 100, &a);
    button(menu, 300, 100, &b);
    // Turns off one item first and later the whole menu, to show that each switch works by itself;
    // the second item is otherwise enabled throughout.
    first->setEnabled(false);
    driver.tap({100, 100});
    EXPECT_EQ(a, 0);
    menu->setEnabled(false);
    driver.tap({300, 100});
    EXPECT_EQ(b, 0);
    menu->setEnabled(true);
    driver.tap({300, 100});
    EXPECT_EQ(b, 1);
}

TEST_F(WidgetTest, MenuSwallowsTheTouchItClaims) {
    int below = 0;
    Node* under = stage()->addChild(Node::create(), 0);
    auto l = EventListenerTouchOneByOne::create();
    // Claims every touch wherever it falls, so the counter shows exactly which touches get past
    // the menu in front.
    l->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, under);
    Menu* menu = stage()->addChild(Menu::create(), 1);
    int presses = 0;
    button(menu, 200, 200, &presses);
    driver.tap({200, 200});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(below, 0);
    driver.tap({600, 600});  // no item there: the menu lets it pass
    EXPECT_EQ(below, 1);
}

TEST_F(WidgetTest, AButtonThatClosesItsDialogIsSafe) {
    Node* dialog = stage()->addChild(Node::create());
    Menu* menu = dialog->addChild(Menu::create());
    // The callback takes away the dialog, and with it the menu and the item that is calling.
    // Nothing that runs after the callback, during the rest of the tap, may count on them still
    // being there.
    auto item = MenuItemImage::create("Btn.png", "BtnOn.png", [dialog](Node*) { dialog->removeFromParent(); });
    item->setPosition(200, 200);
    menu->addChild(std::move(item));
    driver.tap({200, 200});
    driver.advanceFrames(1);
    EXPECT_EQ(stage()->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, ToggleCyclesItsSubItems) {
    Menu* menu = stage()->addChild(Menu::create());
    std::vector<unsigned> seen;
    // The index moves on before the callback runs, so the first tap reports 1 and the second wraps
    // round to 0.
    auto toggle = MenuItemToggle::createWithCallback(
        [&](Node* sender) { seen.push_back(static_cast<MenuItemToggle*>(sender)->getSelectedIndex()); },
        MenuItemImage::create("Btn.png", "BtnOn.png"), MenuItemImage::create("BtnOn.png", "Btn.png"));
    toggle->setPosition(300, 300);
    MenuItemToggle* t = menu->addChild(std::move(toggle));
    EXPECT_EQ(t->getSubItemCount(), 2u);
    driver.tap({300, 300});
    driver.tap({300, 300});
    EXPECT_EQ(seen, (std::vector<unsigned>{1, 0}));
    // Setting the index from code changes which sub-item is visible in the same way as a tap.
    t->setSelectedIndex(1);
    EXPECT_TRUE(t->getSubItem(1)->isVisible());
    EXPECT_FALSE(t->getSubItem(0)->isVisible());
}

// The page is 768 wide. A swipe of 300 to the left turns it, one of 50 does not, and a long swipe
// to the right goes back.
TEST_F(WidgetTest, PageViewTurnsOnASwipeAndShowsItsDots) {
    PageView* pv = stage()->addChild(PageView::create());
    pv->setContentSize({768, 1024});
    for (int i = 0; i < 6; ++i) pv->addPage(Layer::create());
    pv->setIndicatorEnabled(true);
    pv->setIndicatorIndexNodesScale(0.5f);
    pv->setIndicatorSpaceBetweenIndexNodes(0);
    pv->setIndicatorPosition({384, 102});
    std::vector<long> turns;
    pv->addEventListener([&](PageView* v, PageView::EventType) { turns.push_back(v->getCurrentPageIndex()); });
    driver.drag({600, 500}, {300, 500});
    // Gives the page time to slide into place; the check on its world position needs it at rest.
    driver.advance(0.5f);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    // One swipe gives one turn event, and the index is already the new one when the listener reads
    // it.
    EXPECT_EQ(turns, std::vector<long>{1});
    EXPECT_NEAR(pv->getPage(1)->convertToWorldSpace({0, 0}).x, 0, 1e-3);
    driver.drag({300, 500}, {350, 500});  // too short: stays
    driver.advance(0.5f);
    EXPECT_EQ(pv->getCurrentPageIndex(), 1);
    driver.drag({100, 500}, {700, 500});
    driver.drag({100, 500}, {700, 500});  // already at the first page: stays there
    driver.advance(0.5f);
    EXPECT_EQ(pv->getCurrentPageIndex(), 0);
    // The indicator draws one filled shape for each of the six pages.
    EXPECT_EQ(pv->getIndicator()->getFilledPolygons().size(), 6u);
    EXPECT_EQ(pv->getIndicator()->getPosition(), Vec2(384, 102));
}

// With a view 512 high and content 3216 high, the container's y runs from 512 - 3216 = -2704,
// where the top shows, to 0, where the bottom does.
TEST_F(WidgetTest, ScrollViewDragsWithinItsContentAndBouncesBack) {
    ScrollView* sv = stage()->addChild(ScrollView::create());
    sv->setContentSize({578, 512});
    sv->setPosition(8, 268);
    sv->setBounceEnabled(true);
    // With inertia off, the content stops with the finger, so the position after a drag can be
    // checked exactly.
    sv->setInertiaScrollEnabled(false);
    auto content = LayerColor::create({0, 0, 0, 32}, 562, 3216);
    Node* c = sv->addChild(std::move(content));
    sv->setInnerContainerSize(c->getContentSize());
    // A child given to the scroll view ends up in its inner container, which is the part that
    // moves.
    EXPECT_EQ(c->getParent(), sv->getInnerContainer());
    // The top is shown first.
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 512 - 3216);
    driver.drag({300, 400}, {300, 600}, 4);  // finger up: content moves up
    // The finger went up by 200, so y goes from -2704 to -2504.
    EXPECT_NEAR(sv->getInnerContainerPosition().y, 512 - 3216 + 200, 1e-3);
    // The finger comes down by 300, but just 200 are left before the limit at -2704; the remainder
    // is the stretch.
    driver.drag({300, 600}, {300, 300}, 4);  // past the top: stretches, then springs back
    EXPECT_LT(sv->getInnerContainerPosition().y, 512 - 3216);
    driver.advance(0.5f);
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 512 - 3216);
    // Drawing is clipped to the view.
    driver.advanceFrames(1);
    ASSERT_FALSE(driver.lastFrame().empty());
    // The clip has to come before the content it applies to. It spans the view's own height, from
    // 268 to 268 + 512 = 780.
    EXPECT_EQ(driver.lastFrame().front().kind, DrawCommand::Kind::PUSH_CLIP);
    Rect clip = driver.lastFrame().front().bounds();
    EXPECT_FLOAT_EQ(clip.getMinY(), 268);
    EXPECT_FLOAT_EQ(clip.getMaxY(), 780);
}

TEST_F(WidgetTest, DriverDumpsTheTree) {
    auto* l = stage()->addChild(Label::createWithTTF("LAST:70G", "Virgo.otf", 48), 3, "GAMES");
    // A fully transparent label is still listed in the dump, together with its opacity.
    l->setOpacity(0);
    std::string dump = driver.dumpTree();
    EXPECT_NE(dump.find("Label 'GAMES'"), std::string::npos);
    EXPECT_NE(dump.find("\"LAST:70G\""), std::string::npos);
    EXPECT_NE(dump.find("op=0"), std::string::npos);
}

}  // namespace

// The setting selection panel on its own: movements, toggles, locks, closing and the draw.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/node/Layer.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/Menu.h"
#include "engine/widget/MenuItem.h"
#include "title_fixture.h"
#include "views/BasicModeView.h"

using engine::Vec2;
using Modes = BasicModeView::ModeAry;

namespace {

// Records what the panel reports.
struct Probe : BasicModeViewDelegate {
    // Reports are appended rather than overwritten, so a missing or repeated call shows in the
    // sizes. The toggles arrive here at the press; the flag in closed follows when the panel has
    // slid out, true for start and false for close.
    std::vector<Modes> stored;
    std::vector<bool> closed;
    void closeBasicMode(const Modes& m) override { stored.push_back(m); }
    void cloisedBasicMode(bool start) override { closed.push_back(start); }
};

class SelectionTest : public titletest::TitleTest {
protected:
    // The panel is tested without launching GameApp, so the search paths the application would add
    // are set here; the base fixture has just emptied them, and the panel's frames could not be
    // found otherwise.
    void SetUp() override {
        TitleTest::SetUp();
        std::vector<std::string> paths;
        for (const char* p : GameApp::kSearchPaths) paths.emplace_back(p);
        engine::FileUtils::getInstance()->setSearchPaths(paths);
        auto scene = engine::Scene::create();
        // The scene owns the layer and base is a plain pointer to it, which stays good when the
        // scene is moved into the driver.
        base = scene->addChild(engine::Layer::create());
        driver->runWithScene(std::move(scene));
        driver->step(0);
    }
    // A panel configured as the title configures it.
    BasicModeView* open(bool canSelects, bool isContinue, const Modes& modes = {true, true, true, true, true, true}) {
        auto v = BasicModeView::create(&probe);
        // The panel gets its three values before it is attached, so its first frame already runs
        // with them.
        v->setisContinue(isContinue);
        v->setcanSelects(canSelects);
        v->setModeAry(modes);
        view = base->addChild(std::move(v), 1024);
        handle = view->getHandle();
        driver->step(0);
        return view;
    }
    // Still on the title: not destroyed, not detached.
    bool isOpen() const {
        // The lookup goes through the handle because the view pointer may dangle once the panel
        // has removed itself; a destroyed node gives null.
        engine::Node* v = engine::NodeRegistry::lookup(handle);
        return v && v->getParent() == base;
    }
    // An empty result means no lock, and "?" means a lock with some other frame, which matches
    // none of the expected names and so fails the test.
    static std::string frameName(const engine::Sprite* s) {
        if (!s) return "";
        for (const char* n : {BasicModeView::kLockNoChoice, BasicModeView::kLockInVisit})
            if (s->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->findFrame(n))) return n;
        return "?";
    }

    Probe probe;
    engine::Node* base = nullptr;
    BasicModeView* view = nullptr;
    engine::NodeHandle handle;
};

}  // namespace

TEST_F(SelectionTest, TheLockFollowsItsPrecedence) {
    struct Case {
        bool canSelects, isContinue;
        const char* lock;  // "" for none
    };
    const Case cases[] = {
        {false, false, BasicModeView::kLockNoChoice},
        {false, true, BasicModeView::kLockNoChoice},  // not being allowed to choose wins
        {true, true, BasicModeView::kLockInVisit},
        {true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "canSelects " << c.canSelects << ", isContinue " << c.isContinue);
        // Indexes 1 and 4 are off in each case, to show that a lock disables the toggles without
        // changing what they display.
        BasicModeView* v = open(c.canSelects, c.isContinue, {true, false, true, true, false, true});
        EXPECT_EQ(frameName(v->getLock()), c.lock);
        const bool locked = *c.lock != '\0';
        if (locked) {
            EXPECT_EQ(v->getLock()->getPosition(), (Vec2{289, 269}));
            EXPECT_EQ(v->getLock()->getLocalZOrder(), 1024);
            EXPECT_FLOAT_EQ(v->getLock()->getScaleX(), 1.005f);
            EXPECT_FLOAT_EQ(v->getLock()->getScaleY(), 1.08f);
        }
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(v->getToggle(k)->isEnabled(), !locked) << k;
            // Sub-item 0 is the off state and 1 the on state, so settings 2 and 5 show 0 and the
            // others 1.
            EXPECT_EQ(v->getToggle(k)->getSelectedIndex(), k == 1 || k == 4 ? 0u : 1u) << k;
        }
        // A locked toggle does not change when pressed.
        driver->advance(0.7f);
        press(v->getToggle(0));
        // Toggle 0 starts on. A locked one keeps true and a free one turns false, so the expected
        // value equals locked in both cases.
        EXPECT_EQ(v->getModeAry()[0], locked);
        // The panel is taken away before the next case, or its successor would open beside it and
        // share the touches.
        v->removeFromParent();
        driver->step(0);
    }
}

TEST_F(SelectionTest, ThePanelRisesOverADimmedScreenAndTakesEveryTouch) {
    BasicModeView* v = open(true, false);
    EXPECT_EQ(v->getPanel()->getPosition(), (Vec2{384, -512}));
    EXPECT_EQ(v->getPanel()->getOpacity(), 0);
    EXPECT_EQ(v->getDim()->getOpacity(), 0);
    EXPECT_EQ(v->getPanel()->getContentSize(), (engine::Size{578, 1024}));
    // The times add up: the panel is opaque at 0.32, the dim reaches 127, about half of 255, by
    // 0.42, and the panel stands at y 0 by 0.62.
    driver->advance(0.32f);
    EXPECT_EQ(v->getPanel()->getOpacity(), 255);
    driver->advance(0.1f);
    EXPECT_EQ(v->getDim()->getOpacity(), 127);
    driver->advance(0.2f);
    EXPECT_NEAR(v->getPanel()->getPosition().y, 0, 0.01);

    // A button under the panel gets nothing.
    int pressed = 0;
    auto under = engine::MenuItemSprite::create(engine::Sprite::createWithSpriteFrameName("BasicMode_Btn_M_Base.png"),
                                                nullptr, [&pressed](engine::Node*) { ++pressed; });
    under->setPosition(384, 900);
    auto menu = engine::Menu::create();
    menu->addItem(std::move(under));
    // Order 11 is that of the title's own menu, below the panel's 1024, so the tap at the button's
    // position has to be taken by the panel.
    base->addChild(std::move(menu), 11);
    driver->step(0);
    driver->tap({384, 900});
    EXPECT_EQ(pressed, 0);
}

TEST_F(SelectionTest, OnAWideWindowTheDimCoversTheWholeScreenAndThePanelStaysCentred) {
    // The window is widened before the panel opens, so the panel is laid out for the new width;
    // its centre then moves from 384 to 512.
    engine::Director::getInstance()->setFrameSize(1024, 1024);
    BasicModeView* v = open(true, false);
    const engine::Rect dim = v->getDim()->getBoundingBox();
    // The horizontal bounds are inequalities because the dim may reach past the screen's edges,
    // but must not leave a strip uncovered.
    EXPECT_LE(dim.getMinX(), 0);
    EXPECT_GE(dim.getMaxX(), 1024);
    EXPECT_EQ(dim.size.height, 1024);
    driver->advance(0.7f);
    EXPECT_NEAR(v->getPanel()->getPosition().x, 512, 0.01);
}

TEST_F(SelectionTest, TogglesAreTwoTintedStatesAndFollowPresses) {
    BasicModeView* v = open(true, false);
    driver->advance(0.7f);
    engine::MenuItemToggle* t = v->getToggle(2);
    ASSERT_EQ(t->getSubItemCount(), 2u);
    struct State {
        unsigned index;
        engine::Color3B colour;
    };
    for (const State& s : {State{0, {128, 128, 128}}, State{1, {0, 177, 255}}}) {
        auto* item = static_cast<engine::MenuItemSprite*>(t->getSubItem(s.index));
        // The disabled image is tinted as well, so a locked toggle still shows whether its setting
        // is on.
        for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()})
            EXPECT_EQ(image->getColor(), s.colour) << s.index;
        EXPECT_EQ(item->getDisabledImage()->getChildrenCount(), 1u);  // the number, no mark
    }
    // Without cascading opacity the images inside the toggle would not follow a fade applied to
    // it.
    EXPECT_TRUE(t->isCascadeOpacityEnabled());

    clearSounds();
    press(t);
    EXPECT_EQ(t->getSelectedIndex(), 0u);
    EXPECT_EQ(v->getModeAry(), (Modes{true, true, false, true, true, true}));
    press(t);
    EXPECT_EQ(v->getModeAry(), (Modes{true, true, true, true, true, true}));
    EXPECT_TRUE(sounds().empty());

    // One row, 11 apart, centred on (289, 269).
    const float width = t->getContentSize().width;
    for (int k = 0; k < 6; ++k) {
        // The toggle's position is relative to its menu, so it is taken to world space and then
        // into the panel; the result does not depend on where the menu itself sits.
        const Vec2 at = v->getToggle(k)->getParent()->convertToWorldSpace(v->getToggle(k)->getPosition());
        const Vec2 panel = v->getPanel()->convertToNodeSpace(at);
        // 2.5 is the middle of the indexes 0 to 5. Index 0 thus lies two and a half steps left of
        // 289 and index 5 as far right, a step being one toggle's width plus the gap of 11.
        EXPECT_NEAR(panel.x, 289 + (k - 2.5f) * (width + 11), 0.01) << k;
        EXPECT_NEAR(panel.y, 269, 0.01) << k;
    }
}

TEST_F(SelectionTest, WithEverySettingOffNeitherButtonActsUntilOneIsOnAgain) {
    BasicModeView* v = open(true, false);
    driver->advance(0.7f);
    for (int k = 0; k < 6; ++k) press(v->getToggle(k));
    press(v->getStartButton());
    press(v->getCloseButton());
    // One second is longer than a close takes, so a close that had begun in spite of the refusal
    // would have reported by now.
    driver->advance(1.0f);
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(probe.stored.empty());
    EXPECT_TRUE(probe.closed.empty());
    EXPECT_FALSE(v->getStartFlag());

    // Turning one back on brings the buttons back; the refused start press does not count.
    press(v->getToggle(3));
    press(v->getCloseButton());
    ASSERT_EQ(probe.stored.size(), 1u);
    EXPECT_EQ(probe.stored[0], (Modes{false, false, false, true, false, false}));
    driver->advance(BasicModeView::kCloseTime + 0.05f);
    // The report must say false: a start flag left over from the refused press would turn this
    // close into a start.
    EXPECT_EQ(probe.closed, std::vector<bool>({false}));
}

TEST_F(SelectionTest, ClosingSlidesOutThenReportsAndRemovesItself) {
    struct Case {
        bool start;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.start ? "start" : "close");
        // The panel keeps a pointer to the fixture's probe, so the records are emptied by
        // assignment and the object stays at the same address.
        probe = Probe{};
        BasicModeView* v = open(true, false, {false, true, false, false, false, true});
        driver->advance(0.7f);
        press(c.start ? v->getStartButton() : v->getCloseButton());
        // The toggles are handed over at once, on close as on start.
        ASSERT_EQ(probe.stored.size(), 1u);
        EXPECT_EQ(probe.stored[0], (Modes{false, true, false, false, false, true}));
        // A second press while it slides out changes nothing.
        press(c.start ? v->getStartButton() : v->getCloseButton());
        EXPECT_EQ(probe.stored.size(), 1u);
        // At 0.32 seconds the dim is gone but the panel is still attached and has not reported; by
        // 0.42 it has done both, reporting and removing itself.
        driver->advance(0.32f);
        EXPECT_EQ(v->getDim()->getOpacity(), 0);
        EXPECT_TRUE(probe.closed.empty());
        EXPECT_TRUE(isOpen());
        driver->advance(0.1f);
        EXPECT_EQ(probe.closed, std::vector<bool>({c.start}));
        EXPECT_FALSE(isOpen());
        // The panel is gone, so the fixture's pointer to it is cleared; v is not touched after
        // this either.
        view = nullptr;
        driver->step(0);
    }
}

TEST_F(SelectionTest, ThePanelLaysOutItsPlateAndButtons) {
    BasicModeView* v = open(true, false);
    // 289 is half the panel's width of 578, so the buttons stand evenly about its middle, close at
    // x 161 and start at x 417.
    EXPECT_EQ(v->getCloseButton()->getPosition(), (Vec2{289 - 128, 176}));
    EXPECT_EQ(v->getStartButton()->getPosition(), (Vec2{289 + 128, 176}));
    EXPECT_EQ(v->getButtonMenu()->getLocalZOrder(), 16);
    EXPECT_EQ(v->getToggleMenu()->getLocalZOrder(), 16);
    auto* start = static_cast<engine::MenuItemSprite*>(v->getStartButton());
    EXPECT_EQ(start->getNormalImage()->getColor(), (engine::Color3B{0, 177, 255}));
    EXPECT_EQ(start->getSelectedImage()->getOpacity(), 128);
    auto* close = static_cast<engine::MenuItemSprite*>(v->getCloseButton());
    EXPECT_EQ(close->getNormalImage()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(close->getSelectedImage()->getOpacity(), 128);
}

// No stage is needed here, as SelectSettei() is called without a panel; the fixed seed makes the
// counts the same on each run.
TEST(SelectSettei, DrawsOnlyAmongTheSettingsSwitchedOn) {
    platform::Random::get().seed(5);
    struct Case {
        Modes modes;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{false, false, false, false, false, true}, {6}},
        {{true, false, false, false, false, true}, {1, 6}},
        {{false, true, false, true, false, false}, {2, 4}},
        // Six off is refused by the panel; a damaged save holding it draws from all six.
        {{false, false, false, false, false, false}, {1, 2, 3, 4, 5, 6}},
    };
    constexpr int kDraws = 3000;
    for (const Case& c : cases) {
        // The map keeps its keys sorted, so got comes out in ascending order and can be compared
        // directly with the expected list.
        std::map<int, int> seen;
        for (int i = 0; i < kDraws; ++i) ++seen[BasicModeView::SelectSettei(c.modes)];
        std::vector<int> got;
        for (auto [s, n] : seen) got.push_back(s);
        EXPECT_EQ(got, c.expected);
        // Each setting about equally often.
        const double share = 1.0 / static_cast<double>(c.expected.size());
        // With two settings on, the share is 0.5, so 1350 to 1650 of the 3000 draws pass; with six
        // it is about 0.167, or roughly 350 to 650.
        for (auto [s, n] : seen) EXPECT_NEAR(n / double(kDraws), share, 0.05) << "setting " << s;
    }
}

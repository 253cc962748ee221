// Button factories: images, pressed and disabled looks, and how a press shows.
#include "ui/MenuItemUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/files/FileUtils.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/node/Scene.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/Menu.h"

using engine::Color3B;
using engine::Node;

namespace {

bool sameColour(const Color3B& a, const Color3B& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Most tests take their images from the sprite frame cache, filled here with frames of known size;
// the create test reads a file instead, found under a temporary resource root.
class MenuItemUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* cache = engine::SpriteFrameCache::getInstance();
        // The first entry spells out std::tuple so that the element type can be deduced; the
        // others convert to it.
        for (auto [name, w, h] : {std::tuple{"Btn.png", 100, 60}, {"Base.png", 80, 40}, {"Inner.png", 20, 10},
                                  {"Lock.png", 16, 16}}) {
            auto tex = std::make_shared<engine::NullTexture>(w, h);
            cache->addSpriteFrame(engine::SpriteFrame::create(tex, engine::Rect(0, 0, w, h)), name);
        }
        auto* fu = engine::FileUtils::getInstance();
        // FileUtils is shared by the whole process, so the old root is kept for TearDown to put
        // back. Otherwise later tests would look for files in a deleted directory.
        savedRoot_ = fu->getResourceRoot();
        // The process id keeps test programs running side by side from deleting each other's
        // files.
        dir_ = std::filesystem::temp_directory_path() / ("palmora_menu_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        writePngHeader(dir_ / "Button.png", 50, 40);
        fu->setResourceRoot(dir_.string());
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::FileUtils::getInstance()->setResourceRoot(savedRoot_);
        std::error_code ec;
        // The error_code form does not throw, so a failed clean-up cannot fail the test.
        std::filesystem::remove_all(dir_, ec);
    }
    // Just enough of a PNG for the size to be read.
    static void writePngHeader(const std::filesystem::path& p, uint32_t w, uint32_t h) {
        // Both sizes are stored highest byte first: a width of 50 becomes 0, 0, 0, 50.
        const unsigned char bytes[24] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                         static_cast<unsigned char>(w >> 24), static_cast<unsigned char>(w >> 16),
                                         static_cast<unsigned char>(w >> 8), static_cast<unsigned char>(w),
                                         static_cast<unsigned char>(h >> 24), static_cast<unsigned char>(h >> 16),
                                         static_cast<unsigned char>(h >> 8), static_cast<unsigned char>(h)};
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before anything reads it.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }

    engine::HeadlessDriver driver;
    std::filesystem::path dir_;
    std::string savedRoot_;
};

TEST_F(MenuItemUtilsTest, CreateBtnFadesThePressedAndDisabledImages) {
    auto item = MenuItemUtils::createBtn("Btn.png");
    Node* images[] = {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()};
    // Normal, pressed, disabled: full, half of 255 rounded down, and a fifth. createInner differs,
    // with 128 for pressed and 220 for disabled.
    const uint8_t opacity[] = {255, 127, 51};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(images[i], nullptr);
        EXPECT_EQ(images[i]->getOpacity(), opacity[i]);
        EXPECT_FLOAT_EQ(images[i]->getScale(), 1.0f);
        EXPECT_TRUE(sameColour(images[i]->getColor(), Color3B::WHITE));
        EXPECT_FLOAT_EQ(images[i]->getContentSize().width, 100);
    }
    EXPECT_FLOAT_EQ(item->getContentSize().width, 100);
    EXPECT_FLOAT_EQ(item->getContentSize().height, 60);
}

TEST_F(MenuItemUtilsTest, CreateDefGrowsAboutTheCentreAndTintsOnlyWhenNotWhite) {
    for (const Color3B tint : {Color3B::WHITE, Color3B{255, 0, 0}}) {
        auto item = MenuItemUtils::createDef("Btn.png", tint);
        Node* sel = item->getSelectedImage();
        // At 1.2 the 100 × 60 image becomes 120 × 72. Moving it back by half the gain, 10 and 6,
        // keeps the centre in place, so scale and position have to change together.
        EXPECT_FLOAT_EQ(sel->getScale(), 1.2f);
        EXPECT_FLOAT_EQ(sel->getPosition().x, -10);  // -0.1 × 100
        EXPECT_FLOAT_EQ(sel->getPosition().y, -6);   // -0.1 × 60
        EXPECT_EQ(sel->getOpacity(), 127);
        EXPECT_EQ(item->getDisabledImage()->getOpacity(), 51);
        EXPECT_FLOAT_EQ(item->getDisabledImage()->getScale(), 1.0f);
        for (Node* n : {item->getNormalImage(), sel, item->getDisabledImage()})
            EXPECT_TRUE(sameColour(n->getColor(), tint));
    }
}

TEST_F(MenuItemUtilsTest, CreateFromFileShrinksAboutTheCentre) {
    auto item = MenuItemUtils::create("Button.png");
    // The width comes from the header written in SetUp.
    EXPECT_FLOAT_EQ(item->getContentSize().width, 50);
    Node* sel = item->getSelectedImage();
    // The opposite of createDef: 50 × 40 shrinks to 48 × 38.4, and half the loss, 1 and 0.8, is
    // added to the position.
    EXPECT_FLOAT_EQ(sel->getScale(), 0.96f);
    EXPECT_FLOAT_EQ(sel->getPosition().x, 1.0f);  // +0.02 × 50
    EXPECT_FLOAT_EQ(sel->getPosition().y, 0.8f);  // +0.02 × 40
    EXPECT_EQ(sel->getOpacity(), 127);
    EXPECT_EQ(item->getDisabledImage()->getOpacity(), 51);
}

TEST_F(MenuItemUtilsTest, CreateInnerLayersTintsAndMark) {
    const Color3B normal{0, 177, 255}, selected{10, 20, 30}, disabled{128, 128, 128};
    // The second round names no mark image.
    for (const char* mark : {"Lock.png", ""}) {
        SCOPED_TRACE(mark);
        auto item = MenuItemUtils::createInner("Base.png", "Inner.png", mark, normal, selected, disabled);
        struct Expect {
            Node* image;
            Color3B colour;
            uint8_t opacity;
            size_t children;
        };
        const bool hasMark = *mark != 0;
        // The inner image is a child of the base in all three states. The mark is added to the
        // disabled image alone, which then has two children.
        const Expect cases[] = {{item->getNormalImage(), normal, 255, 1},
                                {item->getSelectedImage(), selected, 128, 1},
                                {item->getDisabledImage(), disabled, 220, hasMark ? 2u : 1u}};
        for (const auto& c : cases) {
            EXPECT_TRUE(sameColour(c.image->getColor(), c.colour));
            EXPECT_EQ(c.image->getOpacity(), c.opacity);
            // Opacity and colour are set on the base; without cascading, the inner image and the
            // mark would keep their own look.
            EXPECT_TRUE(c.image->isCascadeOpacityEnabled());
            EXPECT_TRUE(c.image->isCascadeColorEnabled());
            ASSERT_EQ(c.image->getChildrenCount(), c.children);
            for (Node* child : c.image->getChildren()) {
                // Child positions are relative to the base, so the centre is half its size, (40,
                // 20), whatever the size of the child.
                EXPECT_FLOAT_EQ(child->getPosition().x, 40);  // centred on the 80 × 40 base
                EXPECT_FLOAT_EQ(child->getPosition().y, 20);
            }
        }
    }
}

TEST_F(MenuItemUtilsTest, PressShowsTheSelectedImageAndDisabledShowsItsOwn) {
    auto scene = engine::Scene::create();
    auto menu = engine::Menu::create();
    auto item = MenuItemUtils::createBtn("Btn.png");
    item->setPosition(200, 300);
    int presses = 0;
    item->setCallback([&](Node*) { ++presses; });
    // The menu takes over the item, so the callback and position are set before the move and the
    // test goes on with the returned pointer. The same goes for the menu and the scene below.
    engine::MenuItemSprite* button = menu->addItem(std::move(item));
    scene->addChild(std::move(menu));
    driver.runWithScene(std::move(scene));
    driver.step(1.0f / 45);

    // The touch is at the item's position. While it is held the pressed image replaces the normal
    // one, and the lift swaps them back.
    driver.touchDown({200, 300});
    EXPECT_TRUE(button->getSelectedImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    driver.touchUp({200, 300});
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_EQ(presses, 1);

    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
    EXPECT_FALSE(button->getNormalImage()->isVisible());
    // The count stays at 1 and the disabled image stays up: a tap on a disabled button neither
    // calls back nor shows the pressed look.
    driver.tap({200, 300});
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->getDisabledImage()->isVisible());
}

}  // namespace

// What nodes hand the renderer: sprite quads with the nested transform, tint and opacity;
// label images rendered once per change; gradients; clipping; drawing nodes.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class RenderTest : public EngineTest {
protected:
    // Runs before each test body, since every test gets a fresh fixture. The 40 x 20 size is what
    // the offsets, content sizes and texture coordinates below are worked out from.
    RenderTest() { enginetest::writePng(file("img/Box.png"), 40, 20); }
    // Finds the single command drawn with a texture. The count is checked without stopping the
    // test, so a miss returns an empty static command to keep the reference valid. Fetch the
    // command again after advancing frames, because the recorder's contents change with the frame.
    const DrawCommand& only(const std::string& texture) {
        auto found = driver.recorder().findByTexture(texture);
        EXPECT_EQ(found.size(), 1u) << texture;
        static DrawCommand none;
        return found.empty() ? none : *found.front();
    }
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(RenderTest, SpriteQuadFollowsTheWholeTransform) {
    Node* parent = stage()->addChild(Node::create());
    parent->setPosition(100, 100);
    parent->setScale(2);
    auto* s = parent->addChild(Sprite::create("img/Box.png"));
    EXPECT_EQ(s->getContentSize(), Size(40, 20));
    s->setPosition(10, 0);
    s->setRotation(90);
    driver.advanceFrames(1);
    const DrawCommand& c = only("img/Box.png");
    // Asserted because the lines below index the vertices, which must not happen on a shorter
    // list.
    ASSERT_EQ(c.vertices.size(), 4u);
    // Bottom-left corner (-20,-10 from the anchor) turned clockwise, doubled, moved.
    expectNear(c.vertices[0].pos, {100 + 2 * (10 - 10), 100 + 2 * 20});
    // The top-right corner is (20, 10) from the anchor. Turned 90 degrees clockwise it is (10,
    // -20), the sprite's position makes it (20, -20), and the parent's scale and position give
    // (140, 60).
    expectNear(c.vertices[3].pos, {100 + 2 * (10 + 10), 100 - 2 * 20});
    // The v coordinate grows downward in the image, so the bottom-left vertex gets v = 1.
    expectNear(c.vertices[0].uv, {0, 1});
    expectNear(c.vertices[3].uv, {1, 0});
}

TEST_F(RenderTest, MovesReadBackBeforeTheFrameStillReachTheDrawing) {
    auto* s = stage()->addChild(Sprite::create("img/Box.png"));
    driver.advanceFrames(1);
    s->setPosition(300, 300);
    EXPECT_FLOAT_EQ(s->getBoundingBox().getMinX(), 280);  // computes the local transform early
    driver.advanceFrames(1);
    // The sprite is 40 wide with its anchor in the middle, so its left edge is 300 - 20. If the
    // early read marked the node as up to date for the renderer as well, the old position would be
    // drawn.
    EXPECT_FLOAT_EQ(only("img/Box.png").bounds().getMinX(), 280);
}

TEST_F(RenderTest, SpriteTintOpacityFlipAndBlend) {
    auto* s = stage()->addChild(Sprite::create("img/Box.png"));
    s->setColor({255, 0, 128});
    s->setOpacity(100);
    s->setFlippedX(true);
    s->setBlendFunc({BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE});
    driver.advanceFrames(1);
    const DrawCommand& c = only("img/Box.png");
    // The colour is passed on as set, not multiplied by opacity: red stays 255 while alpha is 100.
    EXPECT_EQ(c.vertices[0].color, (Color4B{255, 0, 128, 100}));
    expectNear(c.vertices[0].uv, {1, 1});  // flipped: the left corner shows the right texel
    EXPECT_EQ(c.blend, (BlendFunc{BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE}));
}

TEST_F(RenderTest, HiddenAndTransparentNodesDrawNothing) {
    auto* a = stage()->addChild(Sprite::create("img/Box.png"));
    auto* holder = stage()->addChild(Node::create());
    holder->addChild(Sprite::create("img/Box.png"));
    // The child is itself visible and opaque. It must vanish because its parent is hidden, a
    // different route from the zero opacity tested on the other sprite.
    holder->setVisible(false);
    a->setOpacity(0);
    driver.advanceFrames(1);
    EXPECT_TRUE(driver.recorder().findByTexture("img/Box.png").empty());
}

TEST_F(RenderTest, CascadedOpacityReachesTheVertices) {
    Node* parent = stage()->addChild(Node::create());
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    auto* s = parent->addChild(Sprite::create("img/Box.png"));
    s->setOpacity(128);
    driver.advanceFrames(1);
    // Parent and child multiply to 128 * 128 / 255, about 64, and the result must reach the vertex
    // alpha.
    EXPECT_EQ(only("img/Box.png").vertices[0].color.a, 64);
}

TEST_F(RenderTest, TextureRectShowsPartOfTheImage) {
    // The rectangle is in image pixels counted from the top left, covering x 10 to 30 and y 5 to
    // 15. The bottom-left vertex therefore takes u = 10 / 40 and v = 15 / 20.
    auto* s = stage()->addChild(Sprite::create("img/Box.png", Rect(10, 5, 20, 10)));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    driver.advanceFrames(1);
    const DrawCommand& c = only("img/Box.png");
    expectNear(c.vertices[0].uv, {10.0f / 40, 15.0f / 20});
    expectNear(c.vertices[3].uv, {30.0f / 40, 5.0f / 20});
}

TEST_F(RenderTest, MissingImageLogsOnceAndDrawsNothing) {
    enginetest::LogCatcher logs;
    auto* s = stage()->addChild(Sprite::create("img/Nope.png"));
    // A second sprite with the same missing path must not add a second log entry.
    stage()->addChild(Sprite::create("img/Nope.png"));
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    driver.advanceFrames(1);
    EXPECT_EQ(logs.missingCount(), 1);
    EXPECT_TRUE(logs.contains("img/Nope.png"));
    EXPECT_EQ(driver.recorder().triangleCommandCount(), 0u);
}

TEST_F(RenderTest, LabelRendersOncePerChangeAndDrawsItsImage) {
    auto* l = stage()->addChild(Label::createWithTTF("8", "fonts/DSEG7.ttf", 40));
    l->setTextColor({255, 0, 0, 255});
    l->setPosition(100, 100);
    driver.advanceFrames(3);
    // Three frames passed, but the unchanged text was rendered only for the first.
    EXPECT_EQ(l->getRenderCount(), 1);
    Size one = l->getContentSize();
    EXPECT_GT(one.width, 0);
    const DrawCommand& c = only("text:8");
    EXPECT_EQ(c.vertices[0].color, (Color4B{255, 0, 0, 255}));
    l->setString("8");
    driver.advanceFrames(1);
    EXPECT_EQ(l->getRenderCount(), 1);  // same text: nothing to do
    l->setString("10400");
    // Asking for the size forces the new text to render now, without waiting for a frame.
    EXPECT_GT(l->getContentSize().width, one.width);  // size follows at once
    driver.advanceFrames(2);
    // One render for "8" and one for "10400". The one forced by the size query counts, and the
    // following frames reuse its image.
    EXPECT_EQ(l->getRenderCount(), 2);
    EXPECT_EQ(l->getString(), "10400");
}

TEST_F(RenderTest, LabelAnchorAndAlignmentInAFixedBox) {
    auto* l = stage()->addChild(
        Label::createWithTTF("ab", "f.ttf", 20, Size(200, 100), TextHAlignment::RIGHT, TextVAlignment::BOTTOM));
    l->setAnchorPoint({0, 0});
    driver.advanceFrames(1);
    const DrawCommand& c = only("text:ab");
    Rect b = c.bounds();
    // With the anchor at (0, 0) the box covers x 0 to 200 and y 0 to 100. Right and bottom
    // alignment push the smaller text image against x = 200 and y = 0.
    EXPECT_NEAR(b.getMaxX(), 200, 1e-3);
    EXPECT_NEAR(b.getMinY(), 0, 1e-3);
}

TEST_F(RenderTest, GradientGoesFromTopToBottom) {
    stage()->addChild(LayerGradient::create({255, 0, 0, 25}, {0, 0, 0, 255}));
    driver.advanceFrames(1);
    ASSERT_EQ(driver.lastFrame().size(), 1u);
    const auto& v = driver.lastFrame()[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // vertices: bottom-left, bottom-right, top-left, top-right
    EXPECT_EQ(v[2].color, (Color4B{255, 0, 0, 25}));
    // Alpha changes along with the colour, from 25 at the top to 255 at the bottom.
    EXPECT_EQ(v[0].color, (Color4B{0, 0, 0, 255}));
}

TEST_F(RenderTest, ClippingNodePushesItsStencilInWorldCoordinates) {
    auto stencil = DrawNode::create();
    Vec2 rect[4] = {{0, 0}, {576, 0}, {576, 112}, {0, 112}};
    stencil->drawPolygon(rect, 4, Color4F::WHITE, 1, Color4F::YELLOW);
    auto clip = ClippingNode::create(std::move(stencil));
    clip->setPosition(96, 320);
    // The move leaves clip empty, so later calls go through the returned pointer.
    auto* c = stage()->addChild(std::move(clip), 8000);
    c->addChild(Sprite::create("img/Box.png"), 128);
    driver.advanceFrames(1);
    const auto& f = driver.lastFrame();
    // One push, the sprite and one pop. The pop must come after the children, or the clip would
    // not cover them.
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].kind, DrawCommand::Kind::PUSH_CLIP);
    Rect b = f[0].bounds();
    EXPECT_FLOAT_EQ(b.getMinX(), 96);
    EXPECT_FLOAT_EQ(b.getMinY(), 320);
    // The stencil's own x range of 0 to 576 is shifted by the node's 96, giving 672. The border of
    // width 1 does not widen the clip.
    EXPECT_FLOAT_EQ(b.getMaxX(), 672);
    EXPECT_EQ(f[1].clipDepth, 1);  // the stencil itself is not drawn
    EXPECT_EQ(f[2].kind, DrawCommand::Kind::POP_CLIP);
}

TEST_F(RenderTest, DrawNodeShapes) {
    auto* d = stage()->addChild(DrawNode::create());
    d->drawSegment({0, 0}, {100, 0}, 0.2f, {1, 1, 1, 0.8f});
    d->drawSolidRect({0, 0}, {10, 10}, Color4F::WHITE);
    d->drawDot({5, 5}, 3, Color4F::BLACK);
    EXPECT_EQ(d->getFilledPolygons().size(), 2u);  // the rectangle and the dot
    d->setPosition(10, 20);
    driver.advanceFrames(1);
    // All three shapes are sent as a single command.
    ASSERT_EQ(driver.lastFrame().size(), 1u);
    Rect b = driver.lastFrame()[0].bounds();
    EXPECT_NEAR(b.getMinX(), 10, 1e-3);
    // The segment ends at 100 and the node is moved by 10. The tolerance is far below the 0.2 line
    // width, so the line must not stick out past its end points.
    EXPECT_NEAR(b.getMaxX(), 110, 1e-3);
    // The segment was added first and owns the first vertex: 0.8 * 255 = 204.
    EXPECT_EQ(driver.lastFrame()[0].vertices[0].color.a, 204);
    d->clear();
    driver.advanceFrames(1);
    // A cleared node sends no command at all, not an empty one.
    EXPECT_TRUE(driver.lastFrame().empty());
}

}  // namespace

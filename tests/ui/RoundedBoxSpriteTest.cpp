// The rounded-rectangle mask outline.
#include "ui/RoundedBoxSprite.h"

#include <gtest/gtest.h>

using engine::Size;
using engine::Vec2;

namespace {

// Checks the points of a rounded rectangle as geometry: count, closure, symmetry, corner curve,
// and their use as a mask's stencil. The outline runs through the bottom-left, bottom-right,
// top-right and top-left corners, n points for each, and ends on a copy of its first point. A
// corner's own end point is left out, since the next index already holds the next corner's start.
// So n = 16 gives 4 × 16 + 1 = 65 points.
TEST(RoundedBoxSpriteTest, OutlineHasFourNPlusOnePointsAndCloses) {
    for (int n : {1, 2, 3, 16, 50}) {
        SCOPED_TRACE(n);
        const auto pts = RoundedBoxSprite::roundedRectOutline(Size{256, 128}, 20, n);
        ASSERT_EQ(pts.size(), static_cast<size_t>(4 * n + 1));
        EXPECT_EQ(pts.back().x, pts.front().x);
        EXPECT_EQ(pts.back().y, pts.front().y);
        // Each corner starts on its control point, centred on the origin.
        EXPECT_FLOAT_EQ(pts[0].x, -128);
        EXPECT_FLOAT_EQ(pts[0].y, -64 + 20);
        EXPECT_FLOAT_EQ(pts[n].x, 128 - 20);
        EXPECT_FLOAT_EQ(pts[n].y, -64);
        EXPECT_FLOAT_EQ(pts[2 * n].x, 128);
        EXPECT_FLOAT_EQ(pts[2 * n].y, 64 - 20);
        EXPECT_FLOAT_EQ(pts[3 * n].x, -128 + 20);
        EXPECT_FLOAT_EQ(pts[3 * n].y, 64);
    }
}

TEST(RoundedBoxSpriteTest, OutlineIsSymmetric) {
    const int n = 16;
    const auto p = RoundedBoxSprite::roundedRectOutline(Size{256, 256}, 56.25f, n);
    for (int i = 0; i < 2 * n; ++i) {
        // Half a turn maps the bottom corners onto the top ones, point for point.
        EXPECT_NEAR(p[2 * n + i].x, -p[i].x, 1e-3) << i;
        EXPECT_NEAR(p[2 * n + i].y, -p[i].y, 1e-3) << i;
    }
    // Starts at 1 because p[n - 0] is the bottom-right corner's first point, not the bottom-left
    // one's last; with n = 16, p[17] mirrors p[15].
    for (int i = 1; i < n; ++i) {
        // The bottom-right corner mirrors the bottom-left one, run backwards.
        EXPECT_NEAR(p[n + i].x, -p[n - i].x, 1e-3) << i;
        EXPECT_NEAR(p[n + i].y, p[n - i].y, 1e-3) << i;
    }
    for (const auto& q : p) {
        EXPECT_LE(std::abs(q.x), 128.0f);
        EXPECT_LE(std::abs(q.y), 128.0f);
    }
}

TEST(RoundedBoxSpriteTest, CornerUsesTheHandleConstant) {
    // Midpoint of the bottom-left curve: x = 3/8 k + 1/8 r with k = r × 0.44777155.
    const float r = 40;
    const auto p = RoundedBoxSprite::roundedRectOutline(Size{100, 100}, r, 2);
    const float k = r * 0.44777155f;
    // Adding 50 moves the origin to the box's lower-left corner. k is about 17.91, so both
    // coordinates come to 6.72 + 5 = 11.72.
    EXPECT_NEAR(p[1].x + 50, 0.375f * k + 0.125f * r, 1e-5);
    EXPECT_NEAR(p[1].y + 50, 0.375f * k + 0.125f * r, 1e-5);
}

TEST(RoundedBoxSpriteTest, NoSegmentsStillGivesAClosedOutline) {
    const auto pts = RoundedBoxSprite::roundedRectOutline(Size{10, 10}, 2, 0);
    // 4n + 1 would give 1 here; the expected 5 is the count for one segment per corner.
    EXPECT_EQ(pts.size(), 5u);
}

TEST(RoundedBoxSpriteTest, MaskStencilIsTheOutline) {
    auto mask = RoundedBoxSprite::createRoundedRectMaskNode(Size{64, 32}, 8, 4);
    auto* stencil = dynamic_cast<engine::DrawNode*>(mask->getStencil());
    ASSERT_NE(stencil, nullptr);
    ASSERT_EQ(stencil->getFilledPolygons().size(), 1u);
    const auto& poly = stencil->getFilledPolygons()[0];
    const auto expected = RoundedBoxSprite::roundedRectOutline(Size{64, 32}, 8, 4);
    // The sizes must agree first, or the loop could index past expected.
    ASSERT_EQ(poly.size(), expected.size());
    for (size_t i = 0; i < poly.size(); ++i) {
        EXPECT_EQ(poly[i].x, expected[i].x);
        EXPECT_EQ(poly[i].y, expected[i].y);
    }
}

}  // namespace

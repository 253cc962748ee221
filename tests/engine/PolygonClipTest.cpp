/*
 * Cuts triangles to polygon outlines and checks what remains visible. Most cases turn an outline
 * into a ClipRegion, cut a fixed square with it and add up the areas of the resulting triangles.
 * The checks therefore depend on coverage and not on how a concave outline is split or in which
 * order its pieces come. Pieces that overlap would count twice and gaps would be missing, so both
 * show up as a wrong area.
 */
#include "engine/render/PolygonClip.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/RoundedBoxSprite.h"

using engine::Vec2;
using namespace engine;

namespace {

ClipVertex cv(float x, float y, float u = 0, float v = 0) { return {x, y, 255, 255, 255, 255, u, v}; }

// Every three vertices form one triangle. Areas are made positive one by one so that opposite
// windings cannot cancel out. Testing i + 2 against the size also copes with an empty list, where
// size() - 2 would wrap around.
float areaOf(const std::vector<ClipVertex>& tris) {
    float a = 0;
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        a += std::fabs(signedArea({{tris[i].x, tris[i].y}, {tris[i + 1].x, tris[i + 1].y}, {tris[i + 2].x, tris[i + 2].y}}));
    return a;
}

// A 100 x 100 square as two triangles, cut to the region: the visible area.
float squareAreaIn(const ClipRegion& region) {
    // Both calls add to the same list. The two triangles share the diagonal and cover the square
    // exactly once.
    std::vector<ClipVertex> out;
    clipTriangle(cv(0, 0), cv(100, 0), cv(100, 100), region, out);
    clipTriangle(cv(0, 0), cv(100, 100), cv(0, 100), region, out);
    return areaOf(out);
}

}  // namespace

TEST(PolygonClip, RegionsOfCommonShapes) {
    // Winding must not matter, so the same window is listed in both directions with 60 * 40
    // visible. The L loses one 50 x 50 quarter, leaving 10000 - 2500 = 7500, and the U loses a
    // notch 40 wide and 70 deep. Repeated and collinear points must leave the 40 x 40 area at
    // 1600.
    const struct {
        const char* name;
        std::vector<Vec2> polygon;
        float visible;  // of the 100 x 100 square
    } cases[] = {
        {"window inside", {{20, 20}, {80, 20}, {80, 60}, {20, 60}}, 60 * 40},
        {"clockwise window", {{20, 20}, {20, 60}, {80, 60}, {80, 20}}, 60 * 40},
        {"window across the edge", {{50, 50}, {150, 50}, {150, 150}, {50, 150}}, 50 * 50},
        {"L shape (concave)", {{0, 0}, {100, 0}, {100, 50}, {50, 50}, {50, 100}, {0, 100}}, 7500},
        {"U shape (concave)", {{0, 0}, {100, 0}, {100, 100}, {70, 100}, {70, 30}, {30, 30}, {30, 100}, {0, 100}},
         10000 - 40 * 70},
        {"star", {{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35}, {39, 35}},
         std::fabs(signedArea({{50, 0}, {61, 35}, {98, 35}, {68, 57}, {79, 91}, {50, 70}, {21, 91}, {32, 57}, {2, 35},
                                {39, 35}}))},
        {"outside", {{200, 200}, {300, 200}, {300, 300}}, 0},
        {"closed outline with a repeated point", {{0, 0}, {40, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}, 1600},
        {"collinear points on an edge", {{0, 0}, {20, 0}, {40, 0}, {40, 40}, {0, 40}}, 1600},
    };
    for (const auto& c : cases) {
        ClipRegion r = makeClipRegion(c.polygon);
        EXPECT_NEAR(squareAreaIn(r), c.visible, 0.5f) << c.name;
    }
}

TEST(PolygonClip, DegenerateStencilsShowNothing) {
    // No points, one point, a line and three points on a line all enclose nothing. The region must
    // come out empty, which hides everything.
    for (const auto& poly : std::vector<std::vector<Vec2>>{{}, {{1, 1}}, {{0, 0}, {10, 10}}, {{0, 0}, {5, 5}, {10, 10}}})
        EXPECT_TRUE(makeClipRegion(poly).empty());
}

TEST(PolygonClip, RoundedBoxCutsItsCorners) {
    auto outline = RoundedBoxSprite::roundedRectOutline({100, 100}, 25, 16);
    // The outline is centred on the origin, so it is moved by half its size to lie over the test
    // square.
    for (auto& p : outline) p = p + Vec2{50, 50};
    ClipRegion r = makeClipRegion(outline);
    ASSERT_EQ(r.size(), 1u);  // convex: one piece, no seams
    // Exactly the outline's own area, well short of the full square.
    const float expected = std::fabs(signedArea(outline));
    // Four round corners of radius 25 remove about (4 - pi) * 625 = 536 from the square, so a
    // bound of 400 leaves some room.
    EXPECT_LT(expected, 100 * 100 - 400);
    EXPECT_NEAR(squareAreaIn(r), expected, 0.5f);
}

TEST(PolygonClip, NestedClipsIntersect) {
    ClipRegion a = makeClipRegion({{0, 0}, {60, 0}, {60, 100}, {0, 100}});
    ClipRegion b = makeClipRegion({{40, 0}, {100, 0}, {100, 100}, {40, 100}});
    // The two regions share only x from 40 to 60, a strip 20 wide and 100 high.
    EXPECT_NEAR(squareAreaIn(intersectRegions(a, b)), 20 * 100, 0.5f);
    ClipRegion far = makeClipRegion({{500, 500}, {600, 500}, {600, 600}});
    EXPECT_TRUE(intersectRegions(a, far).empty());
}

TEST(PolygonClip, CutEdgesInterpolateTextureAndColour) {
    ClipRegion r = makeClipRegion({{0, 0}, {50, 0}, {50, 100}, {0, 100}});
    std::vector<ClipVertex> out;
    ClipVertex a = cv(0, 0, 0, 0), b = cv(100, 0, 1, 0), c = cv(0, 100, 0, 1);
    // Red now falls from 255 at a to 0 at b while u rises from 0 to 1, so the cut at x = 50 must
    // give 127.5 and 0.5.
    b.r = 0;
    clipTriangle(a, b, c, r, out);
    bool sawCut = false;
    for (const ClipVertex& v : out) {
        EXPECT_LE(v.x, 50.0001f);
        if (std::fabs(v.x - 50) < 1e-3f && std::fabs(v.y) < 1e-3f) {
            sawCut = true;
            EXPECT_NEAR(v.u, 0.5f, 1e-4f);
            EXPECT_NEAR(v.r, 127.5f, 1e-2f);
        }
    }
    // Without this the test would pass when no output vertex lies at the cut.
    EXPECT_TRUE(sawCut);
}

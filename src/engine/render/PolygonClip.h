#pragma once
// Exact clipping of textured triangles to a polygon, done on the geometry itself, so every
// backend cuts the same pixels. SDL_Renderer has no stencil buffer, and its software
// renderer has no custom blend modes to mask with, so a clip polygon is split into convex
// pieces and every triangle is cut against them (Sutherland-Hodgman). Colour and texture coordinates are
// interpolated along cut edges, so a cut sprite looks exactly like a stencilled one.
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"

namespace engine {

// A vertex while it is being clipped: colour as floats so cuts interpolate smoothly.
struct ClipVertex {
    float x = 0, y = 0;
    float r = 0, g = 0, b = 0, a = 0;
    float u = 0, v = 0;
};

// A convex polygon, counter-clockwise, with its bounding box for quick rejection.
struct ConvexPiece {
    std::vector<Vec2> points;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// A clip region: the union of disjoint convex pieces. Empty means nothing shows.
using ClipRegion = std::vector<ConvexPiece>;

// Splits a simple polygon (either winding, convex or not) into convex pieces.
// Duplicate and collinear points are dropped; a degenerate polygon gives no pieces.
ClipRegion makeClipRegion(const std::vector<Vec2>& polygon);

// The intersection of two regions (nested clips).
ClipRegion intersectRegions(const ClipRegion& a, const ClipRegion& b);

// Cuts one triangle to the region and appends the visible part as triangles.
void clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                  const ClipRegion& region, std::vector<ClipVertex>& out);

// Cuts a mesh (indexed, or every three vertices a triangle) to the region and appends the
// visible part as triangles; a triangle naming a vertex past the end is left out.
void clipMesh(const Vertex* vertices, int vertexCount, const uint16_t* indices, int indexCount,
              const ClipRegion& region, std::vector<ClipVertex>& out);

// Area of a polygon, positive when counter-clockwise.
float signedArea(const std::vector<Vec2>& polygon);

}  // namespace engine

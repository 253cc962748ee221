/*
 * Cuts triangles to a polygon in two stages. makeClipRegion cleans the outline, turns it
 * counter-clockwise and splits it into convex pieces, and intersectRegions combines two such
 * regions. clipMesh then feeds each triangle to clipTriangle, which cuts it against the pieces and
 * appends the result as a plain triangle list. Both stages share clipConvex, which works on bare
 * points or full vertices depending on the interpolation function it is given, and which needs
 * counter-clockwise pieces.
 */
#include "engine/render/PolygonClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kEps = 1e-5f;

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. For (0,0), (2,0), (0,3) it is 6.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Needs at least one point, since the box starts from pts[0].
ConvexPiece makePiece(std::vector<Vec2> pts) {
    ConvexPiece p;
    p.minX = p.maxX = pts[0].x;
    p.minY = p.maxY = pts[0].y;
    for (const Vec2& v : pts) {
        p.minX = std::min(p.minX, v.x);
        p.maxX = std::max(p.maxX, v.x);
        p.minY = std::min(p.minY, v.y);
        p.maxY = std::max(p.maxY, v.y);
    }
    p.points = std::move(pts);
    return p;
}

// Drops repeated points and points on a straight line through their neighbours.
std::vector<Vec2> cleaned(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (const Vec2& v : in) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        if (!pts.empty() && std::fabs(pts.back().x - v.x) < kEps && std::fabs(pts.back().y - v.y) < kEps) continue;
        pts.push_back(v);
    }
    // An outline that repeats its first point at the end would otherwise keep a zero-length
    // closing edge.
    while (pts.size() > 1 && std::fabs(pts.front().x - pts.back().x) < kEps &&
           std::fabs(pts.front().y - pts.back().y) < kEps)
        pts.pop_back();
    // Removing a point gives its neighbours new neighbours, so passes repeat until one removes
    // nothing.
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const Vec2& prev = pts[(i + pts.size() - 1) % pts.size()];
            const Vec2& next = pts[(i + 1) % pts.size()];
            float len = (next - prev).length();
            // The cross product equals the point's distance from the line times len, so scaling by
            // len makes this a distance tolerance on long spans.
            if (std::fabs(cross(prev, pts[i], next)) <= kEps * std::max(1.0f, len)) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                // Tests the point that slid into this slot. At i = 0 the unsigned value wraps, and
                // the loop's ++i brings it back to 0.
                --i;
            }
        }
    }
    return pts;
}

bool isConvexCcw(const std::vector<Vec2>& pts) {
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i)
        if (cross(pts[i], pts[(i + 1) % n], pts[(i + 2) % n]) < -kEps) return false;
    return true;
}

// Inside or on the edge: a vertex touching an ear's diagonal must block that ear, or the
// rest of the outline would fold over itself.
bool pointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    auto same = [](Vec2 u, Vec2 v) { return std::fabs(u.x - v.x) < kEps && std::fabs(u.y - v.y) < kEps; };
    // A point that coincides with a corner of the ear does not block it.
    if (same(p, a) || same(p, b) || same(p, c)) return false;
    return cross(a, b, p) >= -kEps && cross(b, c, p) >= -kEps && cross(c, a, p) >= -kEps;
}

// Ear clipping of a counter-clockwise simple polygon.
std::vector<std::vector<Vec2>> triangulate(std::vector<Vec2> pts) {
    std::vector<std::vector<Vec2>> tris;
    // Each round removes one vertex or leaves the loop, so this bound is only a backstop.
    size_t guard = pts.size() * pts.size() + 8;
    while (pts.size() > 3 && guard-- > 0) {
        const size_t n = pts.size();
        bool found = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            if (cross(a, b, c) <= kEps) continue;  // reflex corner
            bool blocked = false;
            for (size_t j = 0; j < n && !blocked; ++j) {
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                blocked = pointInTriangle(pts[j], a, b, c);
            }
            if (blocked) continue;
            tris.push_back({a, b, c});
            pts.erase(pts.begin() + static_cast<long>(i));
            found = true;
            break;
        }
        if (!found) break;  // self-intersecting outline: keep what was cut so far
    }
    // The last three points form a triangle themselves, unless they are flat or wound the wrong
    // way.
    if (pts.size() == 3 && cross(pts[0], pts[1], pts[2]) > kEps) tris.push_back(pts);
    return tris;
}

// Cuts poly by one edge of piece after another, keeping what lies on or left of each edge. The
// output of one edge is the input of the next, and poly may have either winding.
template <typename V, typename Lerp>
std::vector<V> clipConvex(const std::vector<V>& poly, const std::vector<Vec2>& piece, Lerp lerp) {
    std::vector<V> cur = poly, next;
    const size_t n = piece.size();
    for (size_t e = 0; e < n && !cur.empty(); ++e) {
        Vec2 p = piece[e], q = piece[(e + 1) % n];
        next.clear();
        const size_t m = cur.size();
        for (size_t i = 0; i < m; ++i) {
            const V& s = cur[i];
            const V& t = cur[(i + 1) % m];
            float ds = cross(p, q, {s.x, s.y});
            float dt = cross(p, q, {t.x, t.y});
            if (ds >= 0) next.push_back(s);
            // The edge from s to t crosses the line, so ds and dt differ in sign and the divisor
            // is not zero. With ds = 3 and dt = -1 the cut lies at 3 / 4 of the way to t.
            if ((ds >= 0) != (dt >= 0)) next.push_back(lerp(s, t, ds / (ds - dt)));
        }
        std::swap(cur, next);
    }
    if (cur.size() < 3) cur.clear();
    return cur;
}

Vec2 lerpPoint(const Vec2& a, const Vec2& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

ClipVertex lerpVertex(const ClipVertex& a, const ClipVertex& b, float t) {
    auto l = [t](float x, float y) { return x + (y - x) * t; };
    return {l(a.x, b.x), l(a.y, b.y), l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a), l(a.u, b.u), l(a.v, b.v)};
}

bool insidePiece(const ClipVertex& v, const ConvexPiece& piece) {
    const size_t n = piece.points.size();
    for (size_t e = 0; e < n; ++e)
        if (cross(piece.points[e], piece.points[(e + 1) % n], {v.x, v.y}) < 0) return false;
    return true;
}

}  // namespace

float signedArea(const std::vector<Vec2>& polygon) {
    // Summed in double because large products of coordinates nearly cancel for a small polygon far
    // from the origin.
    double area = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return static_cast<float>(area * 0.5);
}

ClipRegion makeClipRegion(const std::vector<Vec2>& polygon) {
    std::vector<Vec2> pts = cleaned(polygon);
    if (pts.size() < 3) return {};
    float area = signedArea(pts);
    if (std::fabs(area) < kEps) return {};
    // The convexity test, the ear clipping and the later cuts all take the left side of an edge as
    // the inside.
    if (area < 0) std::reverse(pts.begin(), pts.end());
    ClipRegion region;
    if (isConvexCcw(pts)) {
        region.push_back(makePiece(std::move(pts)));
        return region;
    }
    for (auto& tri : triangulate(std::move(pts))) region.push_back(makePiece(std::move(tri)));
    return region;
}

ClipRegion intersectRegions(const ClipRegion& a, const ClipRegion& b) {
    ClipRegion out;
    for (const ConvexPiece& pa : a) {
        for (const ConvexPiece& pb : b) {
            // Boxes that merely touch pass this test; the area check below drops the empty cut
            // they give.
            if (pa.maxX < pb.minX || pb.maxX < pa.minX || pa.maxY < pb.minY || pb.maxY < pa.minY) continue;
            std::vector<Vec2> cut = clipConvex(pa.points, pb.points, lerpPoint);
            if (cut.size() >= 3 && signedArea(cut) > kEps) out.push_back(makePiece(std::move(cut)));
        }
    }
    return out;
}

void clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, const ClipRegion& region,
                  std::vector<ClipVertex>& out) {
    const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Winding of the triangle does not matter to the cut, but fans must keep it.
    for (const ConvexPiece& piece : region) {
        if (maxX < piece.minX || piece.maxX < minX || maxY < piece.minY || piece.maxY < minY) continue;
        if (insidePiece(a, piece) && insidePiece(b, piece) && insidePiece(c, piece)) {
            out.push_back(a);
            out.push_back(b);
            out.push_back(c);
            return;  // pieces do not overlap: nothing of it lies in another one
        }
        std::vector<ClipVertex> cut = clipConvex(std::vector<ClipVertex>{a, b, c}, piece.points, lerpVertex);
        // The cut is convex, so a fan from its first vertex covers it: five vertices give three
        // triangles. An empty cut adds nothing.
        for (size_t i = 1; i + 1 < cut.size(); ++i) {
            out.push_back(cut[0]);
            out.push_back(cut[i]);
            out.push_back(cut[i + 1]);
        }
    }
}

void clipMesh(const Vertex* v, int vertexCount, const uint16_t* indices, int indexCount, const ClipRegion& region,
              std::vector<ClipVertex>& out) {
    auto toClip = [](const Vertex& s) {
        return ClipVertex{s.pos.x, s.pos.y, float(s.color.r), float(s.color.g), float(s.color.b), float(s.color.a),
                          s.uv.x, s.uv.y};
    };
    const int count = indices && indexCount > 0 ? indexCount : vertexCount;
    // One or two entries left over at the end form no triangle and are ignored.
    for (int i = 0; i + 2 < count; i += 3) {
        int i0 = indices ? indices[i] : i, i1 = indices ? indices[i + 1] : i + 1, i2 = indices ? indices[i + 2] : i + 2;
        if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) continue;
        clipTriangle(toClip(v[i0]), toClip(v[i1]), toClip(v[i2]), region, out);
    }
}

}  // namespace engine

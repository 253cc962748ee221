// Machine parts: reel symbols, hibiscus and butterfly lamps, lever, stop buttons,
// data counter, bonus light beams and the pull tab of the results panel.
#include <cmath>

#include "assetgen/Art.h"
#include "assetgen/Canvas.h"

namespace art {

namespace {

const RGBA kNavy = hex(0x0b1640);
const RGBA kDeep = hex(0x0a2a7a);

// --- reel symbols ----------------------------------------------------------------------------
void seven(cairo_t* cr, double cx, double cy, double s) {
    // Text size, outline widths and shadow offsets are multiplied by s one by one because the
    // matrix below moves and shears but does not scale. bell and replay scale the matrix instead
    // and use bare numbers.
    TextStyle st;
    st.font = {"DejaVu Sans", true, 104 * s, 0};
    st.fill = {{0, hex(0xff8a8a)}, {0.45, hex(0xff1a2a)}, {1, hex(0x9a0010)}};
    st.outline = hex(0xffffff);
    st.outlineWidth = 3.2 * s;
    st.outline2 = hex(0x0a1a5a);
    st.outline2Width = 6.5 * s;
    st.shadow = hex(0x000000, 0.35);
    st.shadowDx = 2 * s;
    st.shadowDy = 3 * s;
    cairo_save(cr);
    // The origin moves to the symbol's centre before the shear, so the lean pivots there. Sheared
    // about the canvas origin, the digit would slide sideways by an amount depending on cy.
    cairo_translate(cr, cx, cy);
    // The matrix gives x' = x - 0.12y. With y pointing down, a point 50 above the centre moves 6
    // to the right and one 50 below moves 6 to the left, which makes the digit lean forward.
    cairo_matrix_t skew{1, 0, -0.12, 1, 0, 0};
    cairo_transform(cr, &skew);
    drawText(cr, st, "7", 0, 2 * s);
    cairo_restore(cr);
}

void barSymbol(cairo_t* cr, double cx, double cy, double s) {
    double w = 132 * s, h = 50 * s;
    // The chrome plate is 4 * s larger than the black one on each side and is filled first, so
    // what remains visible of it is a rim. At s = 1 that is 140 x 58 behind 132 x 50, with the
    // corner radius raised from 7 to 10 to suit.
    roundRect(cr, cx - w / 2 - 4 * s, cy - h / 2 - 4 * s, w + 8 * s, h + 8 * s, 10 * s);
    setChrome(cr, cy - h / 2, cy + h / 2);
    cairo_fill(cr);
    roundRect(cr, cx - w / 2, cy - h / 2, w, h, 7 * s);
    setLinear(cr, 0, cy - h / 2, 0, cy + h / 2, {{0, hex(0x22304a)}, {0.5, hex(0x05070f)}, {1, hex(0x1a2438)}});
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 44 * s, -1 * s};
    // The stops at 0.5 and 0.55 sit close together on purpose: the abrupt step from pale to mid
    // blue halfway down reads as a horizon reflected in polished metal.
    st.fill = {{0, hex(0xffffff)}, {0.5, hex(0xdfe8ff)}, {0.55, hex(0x9fb4e8)}, {1, hex(0xffffff)}};
    st.outline = hex(0x4060c0);
    st.outlineWidth = 1.2 * s;
    drawText(cr, st, "BAR", cx, cy + 1 * s);
}

// Works in its own units around the origin. The scale by s also applies to line widths, so the
// numbers inside must not be multiplied by s again.
void bell(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    auto shape = [](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 0, -40);
        cairo_curve_to(c, 22, -40, 26, -18, 27, 2);
        cairo_curve_to(c, 28, 18, 40, 22, 42, 30);
        cairo_line_to(c, -42, 30);
        cairo_curve_to(c, -40, 22, -28, 18, -27, 2);
        cairo_curve_to(c, -26, -18, -22, -40, 0, -40);
        cairo_close_path(c);
    };
    // The clapper spans y 24 to 42 and is painted first. The body and then the rim band, which
    // ends at 33, cover its upper half, so just the lower half hangs out.
    circle(cr, 0, 33, 9);
    setGold(cr, 24, 42);
    cairo_fill(cr);
    shape(cr);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.0);
    cairo_set_line_width(cr, 5);
    // The path is kept so the gradient fill can follow on the same outline. The fill hides the
    // inner half of the 5-unit stroke and leaves a 2.5-unit dark edge outside the bell.
    cairo_stroke_preserve(cr);
    setLinear(cr, -42, 0, 42, 0,
              {{0, hex(0xb06a00)}, {0.25, hex(0xffe066)}, {0.4, hex(0xfff6c8)}, {0.6, hex(0xffc21a)}, {1, hex(0x8a4a00)}});
    cairo_fill(cr);
    // rim band and shine
    roundRect(cr, -43, 24, 86, 9, 4);
    setGold(cr, 24, 33);
    cairo_fill(cr);
    ellipse(cr, -11, -14, 5, 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
    circle(cr, 0, -44, 5);
    setGold(cr, -49, -39);
    cairo_fill(cr);
    cairo_restore(cr);
}

void replay(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // blue circular arrow badge
    circle(cr, 0, -8, 34);
    setRadial2(cr, -10, -20, 2, 0, -8, 36, {{0, hex(0x9fe8ff)}, {0.5, hex(0x1a8cff)}, {1, hex(0x0a2a9a)}});
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 7);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    // The angles run from -36 to 261 degrees, clockwise on screen because y points down. That is a
    // 297 degree sweep, and the 63 degree gap at the upper right makes room for the arrowhead.
    cairo_arc(cr, 0, -8, 19, -M_PI * 0.2, M_PI * 1.45);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
    // Recomputes the start point of the arc, about (15.4, -19.2), and hangs the arrowhead on it.
    // Radius 19, centre y -8 and the angle -0.2 pi must change in both places together.
    double ax = 19 * std::cos(-M_PI * 0.2), ay = -8 + 19 * std::sin(-M_PI * 0.2);
    cairo_move_to(cr, ax + 9, ay - 9);
    cairo_line_to(cr, ax + 3, ay + 10);
    cairo_line_to(cr, ax - 12, ay - 3);
    cairo_close_path(cr);
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 19, 1};
    st.fill = {{0, hex(0x1040d0)}};
    st.outline = hex(0xffffff);
    st.outlineWidth = 2.4;
    drawText(cr, st, "REPLAY", 0, 38);
    cairo_restore(cr);
}

void watermelon(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    // The 14-unit drop is multiplied by s because the translation comes before the scale. The tilt
    // of -0.18 radians, about 10 degrees anticlockwise, is then applied to the whole slice.
    cairo_translate(cr, cx, cy + 14 * s);
    cairo_scale(cr, s, s);
    cairo_rotate(cr, -0.18);
    // rind, white, flesh
    cairo_new_path(cr);
    // With y pointing down, an arc from 0 to pi is the lower half of the disc, and closing it
    // draws the flat cut edge on top. Three such halves with radii 54, 47 and 43 share one centre
    // and are painted from the outside in, leaving 7 units of green and 4 of white.
    cairo_arc(cr, 0, -12, 54, 0, M_PI);
    cairo_close_path(cr);
    setLinear(cr, 0, -12, 0, 42, {{0, hex(0x2ad04a)}, {1, hex(0x0a6a1a)}});
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -12, 47, 0, M_PI);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.93, 1, 0.85);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 0, -12, 43, 0, M_PI);
    cairo_close_path(cr);
    setRadial(cr, 0, -12, 4, 44, {{0, hex(0xff6a7a)}, {0.8, hex(0xf01030)}, {1, hex(0xc00020)}});
    cairo_fill(cr);
    // stripes on the rind
    cairo_set_source_rgba(cr, 0.02, 0.3, 0.05, 0.8);
    cairo_set_line_width(cr, 3);
    // Running i from 1 to 5 puts stripes at 30, 60, 90, 120 and 150 degrees. The ends at 0 and 180
    // are left out because a stripe there would lie along the cut edge. Radii 48 to 54 keep the
    // stripes on the green band, outside the white at 47.
    for (int i = 1; i < 6; ++i) {
        double a = M_PI * i / 6;
        cairo_move_to(cr, 48 * std::cos(a), -12 + 48 * std::sin(a));
        cairo_line_to(cr, 54 * std::cos(a), -12 + 54 * std::sin(a));
    }
    cairo_stroke(cr);
    // seeds
    const double seeds[][2] = {{-22, 2}, {-8, 12}, {8, 12}, {22, 2}, {0, -1}, {-14, 22}, {14, 22}};
    for (auto& p : seeds) {
        ellipse(cr, p[0], p[1], 2.6, 4.4);
        cairo_set_source_rgb(cr, 0.08, 0.04, 0.04);
        cairo_fill(cr);
    }
    // The outer half disc is built again because the earlier fill consumed its path. Stroking it
    // last lays the dark contour over the outer ends of the stripes.
    cairo_new_path(cr);
    cairo_arc(cr, 0, -12, 54, 0, M_PI);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.05, 0.25, 0.05);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void cherries(cairo_t* cr, double cx, double cy, double s, bool blue) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // stems and leaf
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.2, 0.45, 0.1);
    // Both stems finish at (8, -40), which is also the point the leaf grows from. Their lower ends
    // lie about 8 units from the cherry centres, well inside the radius of 19, so the fruit
    // painted later hides them.
    cairo_move_to(cr, -18, 14);
    cairo_curve_to(cr, -14, -10, 0, -30, 8, -40);
    cairo_move_to(cr, 22, 18);
    cairo_curve_to(cr, 20, -6, 14, -28, 8, -40);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 8, -40);
    cairo_curve_to(cr, 20, -52, 40, -48, 46, -38);
    cairo_curve_to(cr, 34, -30, 16, -32, 8, -40);
    setLinear(cr, 8, -48, 46, -34, {{0, hex(0x4ae04a)}, {1, hex(0x0e7a22)}});
    cairo_fill(cr);
    // The blue flag changes these three fruit colours and nothing else; stems, leaf and highlights
    // are the same for both kinds.
    RGBA hi = blue ? hex(0xa8ecff) : hex(0xff9a9a);
    RGBA mid = blue ? hex(0x1a8cff) : hex(0xf0102a);
    RGBA lo = blue ? hex(0x081a8a) : hex(0x7a0010);
    const double balls[][2] = {{-20, 22}, {22, 26}};
    for (auto& b : balls) {
        circle(cr, b[0], b[1], 19);
        // The bright inner circle is shifted up and left by (7, 8), the same offset as the white
        // glint below, so shading and glint agree on where the light comes from.
        setRadial2(cr, b[0] - 7, b[1] - 8, 1, b[0], b[1], 20, {{0, hi}, {0.45, mid}, {1, lo}});
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.1, 0.0, 0.05, 0.8);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
        ellipse(cr, b[0] - 7, b[1] - 8, 5, 3.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Marks an empty position with a faint print instead of a symbol. Both paints are nearly
// transparent: where the disc overlaps the petals, the combined cover is 1 - 0.88 * 0.85, about
// 0.25, so the paper shading still shows through.
void blankMark(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    hibiscusPetals(cr, cx, cy, 30 * s, -90);
    cairo_set_source_rgba(cr, 0.1, 0.45, 0.75, 0.12);
    cairo_fill(cr);
    circle(cr, cx, cy, 5 * s);
    cairo_set_source_rgba(cr, 0.1, 0.45, 0.75, 0.15);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Sends a symbol to its painter; the sharp and the blurred reel images both come through here, so
// a new symbol needs just one case. There is no default: a value without a case draws nothing and
// leaves bare paper.
void drawSymbol(cairo_t* cr, Symbol sym, double cx, double cy, double s) {
    switch (sym) {
    case Symbol::SEVEN: seven(cr, cx, cy, s); break;
    case Symbol::BAR: barSymbol(cr, cx, cy, s); break;
    case Symbol::BELL: bell(cr, cx, cy, s); break;
    case Symbol::REP: replay(cr, cx, cy, s); break;
    case Symbol::SUI: watermelon(cr, cx, cy, s); break;
    case Symbol::CHE_RED: cherries(cr, cx, cy, s, false); break;
    case Symbol::CHE_BLUE: cherries(cr, cx, cy, s, true); break;
    case Symbol::BLANK: blankMark(cr, cx, cy, s); break;
    }
}

// Paints the whole w x h area opaque, so it has to run before the symbol. The cylinder variant
// darkens towards top and bottom to look curved. The flat one shades across the width and stays
// constant along the height, so no dark band cuts through the reel's direction of travel.
void reelPaper(cairo_t* cr, int w, int h, bool cylinder) {
    cairo_rectangle(cr, 0, 0, w, h);
    if (cylinder)
        setLinear(cr, 0, 0, 0, h,
                  {{0, hex(0x8a8478)}, {0.16, hex(0xe9e4d8)}, {0.5, hex(0xfffdf6)}, {0.84, hex(0xe9e4d8)}, {1, hex(0x8a8478)}});
    else
        setLinear(cr, 0, 0, w, 0, {{0, hex(0xd8d2c4)}, {0.1, hex(0xf7f3ea)}, {0.9, hex(0xf7f3ea)}, {1, hex(0xd8d2c4)}});
    cairo_fill(cr);
    // thin side edges of the reel band
    cairo_rectangle(cr, 0, 0, 3, h);
    cairo_rectangle(cr, w - 3, 0, 3, h);
    cairo_set_source_rgba(cr, 0.25, 0.22, 0.2, 0.45);
    cairo_fill(cr);
}

}  // namespace

void reelSymbol(cairo_t* cr, int w, int h, Symbol s) {
    reelPaper(cr, w, h, true);
    // The painters are laid out for a cell 112 units high. A 112 px cell gives s = 1, and a 224 px
    // cell gives s = 2 with a BAR plate 264 px wide. Width does not enter the scale, so a narrow
    // cell would cut wide symbols off at the sides.
    drawSymbol(cr, s, w / 2.0, h / 2.0, h / 112.0);
    // glass reflection over the reel window
    cairo_rectangle(cr, 0, 0, w, h * 0.42);
    setLinear(cr, 0, 0, 0, h * 0.42, {{0, {1, 1, 1, 0.28}}, {1, {1, 1, 1, 0}}});
    cairo_fill(cr);
}

void reelSymbolBlur(cairo_t* cr, int w, int h, Symbol s) {
    reelPaper(cr, w, h, false);
    // The layer has 20 spare pixels above and below, so the blur can also draw on symbol parts
    // near or beyond the cell edge.
    Surface sym(w, h + 40);
    {
        // The inner block ends the context's lifetime before the blur reads the surface. The scale
        // still uses h, not h + 40, so the blurred symbol has the same size as the sharp one.
        Ctx c(sym);
        drawSymbol(c, s, w / 2.0, (h + 40) / 2.0, h / 112.0);
    }
    Surface blurred = motionBlurVertical(sym, 34);
    // Shifting by -20 cancels the spare margin. For h = 112 the symbol is drawn at y = 76 in the
    // layer and lands at 56, the middle of the cell, where reelSymbol puts it. Paper and streaks
    // are not part of the blur.
    paintSurface(cr, blurred, 0, -20, 1.0, 0.95);
    // speed streaks
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    // Streaks start at 15, 32, 49, 66 and 83 percent of the width, so for w = 200 at x = 30, 64,
    // 98, 132 and 166. They are collected into one path and filled once after the loop.
    for (int i = 0; i < 5; ++i) {
        double x = w * (0.15 + 0.17 * i);
        cairo_rectangle(cr, x, 0, 2, h);
    }
    cairo_fill(cr);
}

// --- hibiscus lamp -----------------------------------------------------------------------------
namespace {

// Centre and radius are in canvas pixels; rot is in degrees and is converted to radians where it
// is used.
struct Bloom {
    double cx, cy, r, rot;
};
// One shared placement for leaves, veins, petals and stamen, so the unlit print in the housing and
// the lit layers coincide. It does not scale with w and h: x = 128 is the middle of a canvas 256
// px wide, and another size needs new numbers here.
const Bloom kBloom{128, 108, 74, -14};

// Adds three leaf outlines to the current path and paints nothing; the caller picks the colour and
// fills. The leaves start at the bloom's centre, so petals painted afterwards hide where they
// meet.
void leavesPath(cairo_t* cr) {
    // Restoring the matrix at the end does not undo the outline: cairo transforms points as they
    // are added, and the path is not part of the saved state. Angles are in degrees and grow
    // clockwise. The leaf with length 108 at 148 degrees ends near (36, 165), to the lower left.
    auto leaf = [&](double x, double y, double len, double ang, double width) {
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, ang * M_PI / 180);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, len * 0.3, -width, len * 0.75, -width * 0.9, len, 0);
        cairo_curve_to(cr, len * 0.75, width * 0.9, len * 0.3, width, 0, 0);
        cairo_close_path(cr);
        cairo_restore(cr);
    };
    leaf(kBloom.cx, kBloom.cy, 108, 148, 30);
    leaf(kBloom.cx, kBloom.cy, 100, 28, 28);
    leaf(kBloom.cx, kBloom.cy, 92, 88, 24);
}
void leafVeins(cairo_t* cr, const RGBA& c) {
    cairo_save(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 2);
    // These angles repeat the ones in leavesPath, and the lengths are its 108, 100 and 92 less 8,
    // 6 and 6, so the veins stop short of the tips. Change a leaf there and its entry here has to
    // follow.
    const double angs[] = {148, 28, 88};
    const double lens[] = {100, 94, 86};
    for (int i = 0; i < 3; ++i) {
        double a = angs[i] * M_PI / 180;
        cairo_move_to(cr, kBloom.cx, kBloom.cy);
        cairo_line_to(cr, kBloom.cx + std::cos(a) * lens[i], kBloom.cy + std::sin(a) * lens[i]);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}
void petalsPath(cairo_t* cr) { hibiscusPetals(cr, kBloom.cx, kBloom.cy, kBloom.r, kBloom.rot); }
void stamen(cairo_t* cr, const RGBA& stem, const RGBA& tip) {
    cairo_save(cr);
    // The stalk points 40 degrees anticlockwise of the bloom's rotation, at -54 degrees, which
    // means up and to the right. With a length of 52 its end lies near (158.6, 65.9).
    double a = (kBloom.rot - 40) * M_PI / 180;
    double ex = kBloom.cx + std::cos(a) * 52, ey = kBloom.cy + std::sin(a) * 52;
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColor(cr, stem);
    cairo_move_to(cr, kBloom.cx, kBloom.cy);
    cairo_curve_to(cr, kBloom.cx + 10, kBloom.cy - 20, ex - 10, ey + 8, ex, ey);
    cairo_stroke(cr);
    setColor(cr, tip);
    for (int i = 0; i < 6; ++i) {
        // Subtracting 2.5 centres the six dots on the stalk's direction: the offsets run from
        // -0.875 to +0.875 radians, fanning out 8 px from the end.
        double b = a + (i - 2.5) * 0.35;
        circle(cr, ex + std::cos(b) * 8, ey + std::sin(b) * 8, 3.6);
    }
    circle(cr, ex, ey, 4.5);
    cairo_fill(cr);
    cairo_restore(cr);
}
// Draws three lines for each of five directions 72 degrees apart, the outer two 14 degrees to
// either side. They run from 14 px out to 0.78 of the radius, about 58 px, so they leave the
// centre and the petal rims free.
void petalShading(cairo_t* cr, const RGBA& vein) {
    cairo_save(cr);
    setColor(cr, vein);
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 5; ++i) {
        for (int k = -1; k <= 1; ++k) {
            double a = (kBloom.rot + i * 72 + k * 14) * M_PI / 180;
            cairo_move_to(cr, kBloom.cx + std::cos(a) * 14, kBloom.cy + std::sin(a) * 14);
            cairo_line_to(cr, kBloom.cx + std::cos(a) * kBloom.r * 0.78, kBloom.cy + std::sin(a) * kBloom.r * 0.78);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

// Paints one part per call. Housing is the body of the lamp; the other parts draw no bezel or
// glass, so they work as light layers placed over a housing of the same size.
void hibiscusLamp(cairo_t* cr, int w, int h, LampPart part) {
    const double fx = 4, fy = 4, fw = w - 8, fh = h - 8, fr = 46;
    switch (part) {
    case LampPart::Housing: {
        // chrome bezel and smoked glass with the unlit bloom printed in it
        roundRect(cr, fx, fy, fw, fh, fr);
        // The fill after this relies on the outline still being current once the shadow is drawn.
        // The 4 px inset of fx and fy leaves some room around the bezel for that shadow.
        pathShadow(cr, w, h, 0, 3, 4, hex(0x000000, 0.6));
        setChrome(cr, fy, fy + fh);
        cairo_fill(cr);
        // The glass is inset by 9 px and its corner radius drops by the same 9, from 46 to 37,
        // which keeps the chrome rim equally thick around the corners.
        roundRect(cr, fx + 9, fy + 9, fw - 18, fh - 18, fr - 9);
        setRadial2(cr, w * 0.4, h * 0.35, 10, w / 2, h / 2, w * 0.7,
                   {{0, hex(0x1a2a5a)}, {0.6, hex(0x0a1030)}, {1, hex(0x03040e)}});
        cairo_fill(cr);
        // Leaves and veins go first, then petals, then stamen: the petals have to cover the point
        // where leaves and veins meet. The lit parts keep the same order.
        leavesPath(cr);
        setColor(cr, hex(0x0f3320));
        cairo_fill(cr);
        leafVeins(cr, hex(0x061a10));
        petalsPath(cr);
        setRadial(cr, kBloom.cx, kBloom.cy, 4, kBloom.r, {{0, hex(0x5a1a2a)}, {1, hex(0x3a0a18)}});
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x24040c));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        petalShading(cr, hex(0x200610, 0.8));
        stamen(cr, hex(0x4a3a20), hex(0x5a4a20));
        // glass reflections
        cairo_save(cr);
        // The clip repeats the outline of the glass, because the curved reflection below reaches
        // out to fx and w and would otherwise spill onto the chrome. The restore afterwards lifts
        // the clip.
        roundRect(cr, fx + 9, fy + 9, fw - 18, fh - 18, fr - 9);
        cairo_clip(cr);
        cairo_new_path(cr);
        cairo_move_to(cr, fx, fy + fh * 0.45);
        cairo_curve_to(cr, w * 0.3, h * 0.25, w * 0.65, h * 0.12, w, fy);
        cairo_line_to(cr, fx, fy);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.09);
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    case LampPart::Leaf: {
        // The glow is painted before the leaves, so they cover its middle and the light shows
        // around their edges. The callback draws its white shape on the context it is handed, not
        // on cr.
        glow(cr, w, h, 12, hex(0x30ff70, 0.9), [](cairo_t* c) {
            leavesPath(c);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_fill(c);
        });
        leavesPath(cr);
        setRadial(cr, kBloom.cx, kBloom.cy, 10, 110, {{0, hex(0xeaffb0)}, {0.4, hex(0x5cff6a)}, {1, hex(0x10c040)}});
        cairo_fill(cr);
        leafVeins(cr, hex(0xf0fff0, 0.9));
        break;
    }
    case LampPart::Petal: {
        glow(cr, w, h, 14, hex(0xff1a50, 0.95), [](cairo_t* c) {
            petalsPath(c);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_fill(c);
        });
        petalsPath(cr);
        setRadial(cr, kBloom.cx, kBloom.cy, 2, kBloom.r,
                  {{0, hex(0xfff4c0)}, {0.18, hex(0xffe0e8)}, {0.35, hex(0xff6a8a)}, {0.8, hex(0xff1040)}, {1, hex(0xd0002a)}});
        // The path is kept for the pale contour. petalShading and stamen build their own paths and
        // must come after this fill, or it would cover them.
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xffc0d0, 0.9));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        petalShading(cr, hex(0xffffff, 0.35));
        stamen(cr, hex(0xfff080), hex(0xffe020));
        break;
    }
    case LampPart::Rainbow: {
        // a pale, tint-ready lamp: the tint decides its colour
        glow(cr, w, h, 14, hex(0xffffff, 0.9), [](cairo_t* c) {
            leavesPath(c);
            petalsPath(c);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_fill(c);
        });
        leavesPath(cr);
        // Everything in this case is a neutral grey, so a multiplying tint sets the hue and the
        // greys just keep the relief. The leaves at 0xd8 come out at about 85 percent of the
        // tint's brightness, the petal centre at full strength.
        setColor(cr, hex(0xd8d8d8));
        cairo_fill(cr);
        leafVeins(cr, hex(0xffffff));
        petalsPath(cr);
        setRadial(cr, kBloom.cx, kBloom.cy, 2, kBloom.r, {{0, hex(0xffffff)}, {0.6, hex(0xf4f4f4)}, {1, hex(0xc8c8c8)}});
        cairo_fill(cr);
        petalShading(cr, hex(0xffffff, 0.8));
        stamen(cr, hex(0xffffff), hex(0xffffff));
        break;
    }
    }
}

// --- butterfly lamps ---------------------------------------------------------------------------------
void butterflyLamp(cairo_t* cr, int w, int h, bool right, bool lit) {
    cairo_save(cr);
    if (right) {
        // Maps x to w - x, so with w = 200 a point at 30 lands at 170. The butterfly itself is
        // symmetric about w / 2, so in effect the flip reverses the tilt applied further down.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    double cx = w * 0.5, cy = h * 0.52;
    // Adds four outlines, an upper and a lower wing per side, without painting. It takes the
    // target context as a parameter because the glow and the direct drawing use different ones.
    // The offsets are fixed pixels; w and h move the centre but do not resize the wings.
    auto wings = [cx, cy](cairo_t* c) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_sub_path(c);
            cairo_move_to(c, cx, cy - 4);
            cairo_curve_to(c, cx + side * 20, cy - 62, cx + side * 74, cy - 66, cx + side * 76, cy - 34);
            cairo_curve_to(c, cx + side * 78, cy - 10, cx + side * 44, cy + 2, cx, cy + 2);
            cairo_close_path(c);
            cairo_new_sub_path(c);
            cairo_move_to(c, cx, cy + 2);
            cairo_curve_to(c, cx + side * 46, cy + 4, cx + side * 62, cy + 30, cx + side * 50, cy + 50);
            cairo_curve_to(c, cx + side * 36, cy + 64, cx + side * 12, cy + 40, cx, cy + 8);
            cairo_close_path(c);
        }
    };
    // lean the butterfly outwards, as if flying away from the machine's centre
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.22);
    cairo_translate(cr, -cx, -cy);
    if (lit) {
        glow(cr, w, h, 10, hex(0xc0f0ff, 1.0), [&](cairo_t* c) {
            wings(c);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_fill(c);
        });
        wings(cr);
        setRadial(cr, cx, cy, 4, 80, {{0, hex(0xffffff)}, {0.5, hex(0xf4f0ff)}, {1, hex(0xd8e8ff)}});
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    } else {
        wings(cr);
        setRadial(cr, cx, cy, 4, 80, {{0, hex(0x3a2a5a)}, {1, hex(0x151030)}});
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6a6a8a, 0.9));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // wing eyes and veins
    RGBA eye = lit ? hex(0xb0d8ff) : hex(0x2a2048);
    RGBA vein = lit ? hex(0x9ab0e0, 0.8) : hex(0x0a0818, 0.9);
    for (int side = -1; side <= 1; side += 2) {
        // Both wing spots use the eye colour set between them. The veins are stroked afterwards in
        // their own colour, so they run across the spots.
        circle(cr, cx + side * 50, cy - 30, 11);
        setColor(cr, eye);
        cairo_fill(cr);
        circle(cr, cx + side * 38, cy + 30, 7);
        cairo_fill(cr);
        setColor(cr, vein);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + side * 66, cy - 44);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + side * 70, cy - 18);
        cairo_move_to(cr, cx, cy + 4);
        cairo_line_to(cr, cx + side * 46, cy + 44);
        cairo_stroke(cr);
    }
    // body and antennae
    ellipse(cr, cx, cy + 6, 5, 26);
    setColor(cr, lit ? hex(0xffffff) : hex(0x1a1428));
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_move_to(cr, cx - 1, cy - 18);
    cairo_curve_to(cr, cx - 6, cy - 34, cx - 14, cy - 42, cx - 18, cy - 48);
    cairo_move_to(cr, cx + 1, cy - 18);
    cairo_curve_to(cr, cx + 6, cy - 34, cx + 14, cy - 42, cx + 18, cy - 48);
    cairo_stroke(cr);
    circle(cr, cx - 18, cy - 48, 3);
    circle(cr, cx + 18, cy - 48, 3);
    cairo_fill(cr);
    cairo_restore(cr);
}

// --- lever -----------------------------------------------------------------------------------------
void leverBase(cairo_t* cr, int w, int h) {
    double x = 16, y = 16, bw = w - 32, bh = h - 32;
    roundRect(cr, x, y, bw, bh, 70);
    pathShadow(cr, w, h, 0, 6, 8, hex(0x000000, 0.7));
    setChrome(cr, y, y + bh);
    cairo_fill(cr);
    roundRect(cr, x + 14, y + 14, bw - 28, bh - 28, 58);
    // The gradient is stretched over the outer plate although the panel starts 14 px further in,
    // so the first and last colours are not quite reached.
    setLinear(cr, 0, y, 0, y + bh, {{0, hex(0x1f4cc0)}, {0.5, kDeep}, {1, hex(0x06123a)}});
    cairo_fill(cr);
    // slot the knob rides in: from the rest point down to the pressed point
    double cx = w / 2.0, rest = h / 2.0, pressed = rest + 206;
    // The slot runs 70 px past both stops, 206 + 140 = 346 px in total. Its lower end is at h / 2
    // + 276, so it fits the blue panel only if h is at least 612. A different travel means
    // changing 206 above.
    roundRect(cr, cx - 26, rest - 70, 52, pressed - rest + 140, 26);
    setLinear(cr, cx - 26, 0, cx + 26, 0, {{0, hex(0x000000)}, {0.5, hex(0x1a1a24)}, {1, hex(0x000000)}});
    cairo_fill_preserve(cr);
    setChrome(cr, rest - 70, pressed + 70, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // guide chevrons beside the slot
    for (int i = 0; i < 3; ++i) {
        // The rows lie 40, 92 and 144 px below the rest point, within the 206 px of travel.
        // Opacity rises from 0.35 through 0.55 to 0.75, so the arrows get stronger in the
        // direction of the pull.
        double yy = rest + 40 + i * 52;
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * 62 - 14, yy - 10);
            cairo_line_to(cr, cx + side * 62, yy + 6);
            cairo_line_to(cr, cx + side * 62 + 14, yy - 10);
        }
        cairo_set_source_rgba(cr, 0.5, 0.85, 1, 0.35 + 0.2 * i);
        cairo_set_line_width(cr, 7);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    TextStyle st;
    st.font = {"DejaVu Sans", true, 40, 6};
    st.fill = {{0, hex(0xe8f4ff)}, {1, hex(0x8ab8ff)}};
    st.outline = hex(0x04102a);
    st.outlineWidth = 3;
    drawText(cr, st, "LEVER", cx, y + 60);
}

void leverKnob(cairo_t* cr, int w, int h) {
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.42;
    // The collar is 6 px larger than the ball and sits 6 px lower. The two touch at the top and 12
    // px of chrome show at the bottom, as if the ball were seen slightly from above.
    circle(cr, cx, cy + 6, r + 6);
    pathShadow(cr, w, h, 0, 6, 7, hex(0x000000, 0.6));
    setChrome(cr, cy - r, cy + r);
    cairo_fill(cr);
    circle(cr, cx, cy, r);
    // The inner circle sits up and to the left, which places the highlight there. The outer one is
    // 5 percent larger than the ball, so the darkest stop falls just beyond the visible edge.
    setRadial2(cr, cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05,
               {{0, hex(0xffd0d0)}, {0.25, hex(0xff3a3a)}, {0.7, hex(0xc00010)}, {1, hex(0x500008)}});
    cairo_fill(cr);
    ellipse(cr, cx - r * 0.3, cy - r * 0.45, r * 0.35, r * 0.2);
    // The fade covers exactly the ellipse's height, from 0.65 r to 0.25 r above the centre, so the
    // shine dissolves before its lower rim could show.
    setLinear(cr, 0, cy - r * 0.65, 0, cy - r * 0.25, {{0, {1, 1, 1, 0.85}}, {1, {1, 1, 1, 0.0}}});
    cairo_fill(cr);
    circle(cr, cx + r * 0.42, cy + r * 0.45, r * 0.12);
    cairo_set_source_rgba(cr, 1, 0.7, 0.7, 0.35);
    cairo_fill(cr);
}

// --- stop buttons ------------------------------------------------------------------------------------
void stopButtonBar(cairo_t* cr, int w, int h) {
    double x = 8, y = 8, bw = w - 16, bh = h - 16;
    roundRect(cr, x, y, bw, bh, 90);
    pathShadow(cr, w, h, 0, 8, 10, hex(0x000000, 0.7));
    setChrome(cr, y, y + bh);
    cairo_fill(cr);
    roundRect(cr, x + 14, y + 14, bw - 28, bh - 28, 78);
    setLinear(cr, 0, y, 0, y + bh, {{0, hex(0x2a5ad8)}, {0.45, hex(0x0b2a86)}, {1, hex(0x040c30)}});
    cairo_fill(cr);
    // sockets at the three button places (centre and centre +- 322)
    const double xs[] = {w / 2.0 - 322, w / 2.0, w / 2.0 + 322};
    for (double sx : xs) {
        circle(cr, sx, h / 2.0, 150);
        // Dark at the top and lighter at the bottom, the reverse of the raised panel around it,
        // which makes the socket look sunken.
        setLinear(cr, 0, h / 2.0 - 150, 0, h / 2.0 + 150, {{0, hex(0x01030a)}, {1, hex(0x24345a)}});
        cairo_fill(cr);
        circle(cr, sx, h / 2.0, 150);
        setChrome(cr, h / 2.0 - 150, h / 2.0 + 150, 0.85);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    // rivets at the ends
    for (int side = -1; side <= 1; side += 2) {
        // The rivets sit 60 px from the left and right canvas edges. They clear the outer sockets,
        // which reach 475 px from the middle with their rim, only when w is above 1098.
        circle(cr, w / 2.0 + side * (w / 2.0 - 60), h / 2.0, 14);
        setChrome(cr, h / 2.0 - 14, h / 2.0 + 14);
        cairo_fill(cr);
    }
}

void stopButton(cairo_t* cr, int w, int h, bool lit) {
    // Lit and unlit share one geometry and differ in glow and colours, so the two images can be
    // swapped without the button appearing to move.
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.44;
    if (lit) {
        glow(cr, w, h, 12, hex(0x40c8ff, 0.95), [&](cairo_t* c) {
            circle(c, cx, cy, r);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_fill(c);
        });
    }
    circle(cr, cx, cy, r);
    setChrome(cr, cy - r, cy + r);
    cairo_fill(cr);
    // The chrome ring is a fixed 12 px, while the button itself grows with w.
    double ir = r - 12;
    circle(cr, cx, cy, ir);
    if (lit)
        setRadial2(cr, cx - ir * 0.3, cy - ir * 0.35, ir * 0.05, cx, cy, ir,
                   {{0, hex(0xffffff)}, {0.3, hex(0x9ae8ff)}, {0.75, hex(0x10a0ff)}, {1, hex(0x0050c0)}});
    else
        setRadial2(cr, cx - ir * 0.3, cy - ir * 0.35, ir * 0.05, cx, cy, ir,
                   {{0, hex(0x5a6478)}, {0.5, hex(0x2a3040)}, {1, hex(0x10141c)}});
    cairo_fill(cr);
    ellipse(cr, cx, cy - ir * 0.45, ir * 0.62, ir * 0.32);
    // The gloss ellipse reaches from 0.77 to 0.13 of ir above the centre and the fade from 0.8 to
    // 0.1, so the highlight has almost vanished at its lower rim.
    setLinear(cr, 0, cy - ir * 0.8, 0, cy - ir * 0.1, {{0, {1, 1, 1, lit ? 0.8 : 0.3}}, {1, {1, 1, 1, 0}}});
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 46, 2};
    st.fill = {{0, lit ? hex(0xffffff) : hex(0x8a90a0)}};
    st.outline = lit ? hex(0x0040a0) : hex(0x10141c);
    st.outlineWidth = 3;
    drawText(cr, st, "STOP", cx, cy + 10);
}

// --- data counter ---------------------------------------------------------------------------------------
void counterBackground(cairo_t* cr, int w, int h) {
    // The labels sit on top at fixed places; this panel gives each a cell.
    roundRect(cr, 0, 0, w, h, 12);
    setChrome(cr, 0, h, 0.9);
    cairo_fill(cr);
    roundRect(cr, 4, 4, w - 8, h - 8, 9);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x181c24)}, {0.5, hex(0x07090d)}, {1, hex(0x101318)}});
    cairo_fill(cr);
    // LED dot texture
    cairo_set_source_rgba(cr, 1, 1, 1, 0.035);
    // The dots are 1.6 px squares on a 4 px grid. They are gathered into one path and filled in a
    // single call after both loops.
    for (int y = 8; y < h - 6; y += 4)
        for (int x = 8; x < w - 6; x += 4) cairo_rectangle(cr, x, y, 1.6, 1.6);
    cairo_fill(cr);
    auto cell = [&](double x, double y, double cw, double ch, const RGBA& edge) {
        roundRect(cr, x, y, cw, ch, 6);
        setColor(cr, hex(0x000000, 0.7));
        cairo_fill_preserve(cr);
        setColor(cr, edge);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    // y below is measured from the top (label positions are given from the bottom)
    auto top = [h](double yUp) { return h - yUp; };
    // centre display: games since last bonus and the clock
    cell(w / 2.0 - 84, top(118), 168, 104, hex(0x3a4a66));
    setLinear(cr, 0, top(118), 0, top(14), {{0, hex(0x200008, 0.6)}, {1, hex(0x000000, 0)}});
    roundRect(cr, w / 2.0 - 82, top(116), 164, 100, 5);
    cairo_fill(cr);
    // BIG and REG blocks: open at the top, where the visit's games and the combined rate
    // run along the counter's upper edge; an edge there would cut through those figures.
    auto openCell = [&](double x, double y, double cw, double ch, const RGBA& edge) {
        const double fade = 24, r = 6;
        cairo_rectangle(cr, x, y, cw, ch);
        // This fade and the one for the sides both span the first 24 px, so backing and border
        // appear together.
        setLinear(cr, 0, y, 0, y + fade, {{0, hex(0x000000, 0)}, {1, hex(0x000000, 0.7)}});
        cairo_fill(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + ch - r);
        // The negative direction turns the short way from the left side down to the bottom edge, a
        // quarter circle. A plain cairo_arc with these angles would go the long way round, 270
        // degrees. The path is left unclosed, which keeps the top free of a line.
        cairo_arc_negative(cr, x + r, y + ch - r, r, M_PI, M_PI / 2);
        cairo_line_to(cr, x + cw - r, y + ch);
        cairo_arc_negative(cr, x + cw - r, y + ch - r, r, M_PI / 2, 0);
        cairo_line_to(cr, x + cw, y);
        // the sides fade out towards the top
        setLinear(cr, 0, y, 0, y + fade, {{0, withAlpha(edge, 0)}, {1, edge}});
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    // Measured from the bottom, these blocks cover 136 to 70 and the two rows below 70 to 46 and
    // 46 to 22, so the column stacks without gaps. The columns end 192 px from either side and
    // stay clear of the centre cell when w is at least 552.
    openCell(8, top(136), 184, 66, hex(0x6a1048));
    openCell(w - 192, top(136), 184, 66, hex(0x6a5a10));
    // lower rows: auto turbo, medals, hidden figures
    cell(8, top(70), 184, 24, hex(0x204a24));
    cell(w - 192, top(70), 184, 24, hex(0x2a3240));
    cell(8, top(46), 184, 24, hex(0x1a1e28));
    cell(w - 192, top(46), 184, 24, hex(0x1a1e28));
    TextStyle st;
    st.font = {"DejaVu Sans", true, 11, 1};
    // One style object serves the labels in turn, and font, alignment and fill carry over until
    // changed. Left alignment lets the row labels start at a given x, ALL needs right alignment to
    // end at w - 10, and START is centred. Reordering the calls changes how they look.
    st.align = Align::Left;
    st.fill = {{0, hex(0x6af08a, 0.85)}};
    drawText(cr, st, "TURBO", 14, top(58.5));
    st.fill = {{0, hex(0xc8d4e8, 0.8)}};
    drawText(cr, st, "MEDAL", w - 186.0, top(58.5));
    st.fill = {{0, hex(0x8a96b0, 0.5)}};
    drawText(cr, st, "TENJO", 14, top(34));
    drawText(cr, st, "INFO", w - 186.0, top(34));
    st.font = {"DejaVu Sans", true, 10, 1};
    st.fill = {{0, hex(0xa0b4d8, 0.7)}};
    drawText(cr, st, "TOTAL", 10, top(137));
    st.align = Align::Right;
    drawText(cr, st, "ALL", w - 10.0, top(137));
    st.align = Align::Center;
    st.fill = {{0, hex(0x8a96b0, 0.6)}};
    drawText(cr, st, "START", w / 2.0, top(112));
    // gloss over the glass
    roundRect(cr, 4, 4, w - 8, h * 0.42, 9);
    setLinear(cr, 0, 4, 0, h * 0.42, {{0, {1, 1, 1, 0.12}}, {1, {1, 1, 1, 0}}});
    cairo_fill(cr);
}

// --- bonus beams -------------------------------------------------------------------------------------------
void bonusBeam(cairo_t* cr, int w, int h, bool back) {
    double cx = w / 2.0, cy = h / 2.0, R = std::min(w, h) / 2.0 - 2;
    int rays = back ? 18 : 12;
    // Rays are wider than their spacing, so neighbours overlap and blend. The front ones measure
    // 0.14 * 360 = 50.4 degrees at 30 degree steps, the back ones 32.4 degrees at 20 degree steps.
    double width = back ? 0.09 : 0.14;  // fraction of the turn per ray
    for (int i = 0; i < rays; ++i) {
        // The back set is turned by half a step, 10 degrees, so its rays do not start from the
        // same direction as the front set.
        double a = 2 * M_PI * i / rays + (back ? M_PI / rays : 0);
        double da = M_PI * 2 * width / 2;
        cairo_new_path(cr);
        // Starting at the centre makes cairo_arc join it to the arc's first point, and closing the
        // path completes the wedge.
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, R, a - da, a + da);
        cairo_close_path(cr);
        // The two colours alternate with i. Both ray counts, 18 and 12, are even, so the last ray
        // differs from the first and the pattern closes without two equal neighbours.
        RGBA c = back ? (i % 2 ? hex(0x40e0ff) : hex(0xa060ff)) : (i % 2 ? hex(0xffe040) : hex(0xff4aa0));
        // The wedges overlap most at the centre, so they start transparent there and peak at a
        // tenth of the radius; otherwise their light would pile up. Alpha is back to zero at R,
        // which leaves no visible rim.
        setRadial(cr, cx, cy, 0, R, {{0, withAlpha(c, 0.0)}, {0.1, withAlpha(c, 0.5)}, {0.5, withAlpha(c, 0.18)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
    }
    circle(cr, cx, cy, R * 0.4);
    setRadial(cr, cx, cy, 0, R * 0.4, {{0, hex(0xffffff, 0.45)}, {1, hex(0xffffff, 0)}});
    cairo_fill(cr);
}

// --- results panel pull tab and handle ----------------------------------------------------------------------
void swipeTabDown(cairo_t* cr, int w, int h) {
    // A bezel that frames the data counter (which covers its middle) with a grip tongue below.
    double tongueTop = h - 92;
    roundRect(cr, 0, 0, w, tongueTop + 10, 24);
    setChrome(cr, 0, tongueTop, 0.95);
    cairo_fill(cr);
    // The opening leaves 10 px of chrome at the sides, 30 at the top and 20 at the bottom, since
    // the frame ends at tongueTop + 10 and the opening at tongueTop - 10.
    roundRect(cr, 10, 30, w - 20, tongueTop - 40, 16);
    setColor(cr, hex(0x050810));
    cairo_fill(cr);
    // tongue
    double tw = 420, tx = (w - tw) / 2;
    cairo_new_path(cr);
    // The tongue starts 4 px above tongueTop, while the frame runs 10 px below it; the overlap
    // keeps the joint closed. It is 500 px wide at the top and 320 along its flat end, which stays
    // 4 px off the canvas edge to fit half of the 5 px stroke.
    cairo_move_to(cr, tx - 40, tongueTop - 4);
    cairo_curve_to(cr, tx, tongueTop - 4, tx, h - 4, tx + 50, h - 4);
    cairo_line_to(cr, tx + tw - 50, h - 4);
    cairo_curve_to(cr, tx + tw, h - 4, tx + tw, tongueTop - 4, tx + tw + 40, tongueTop - 4);
    cairo_close_path(cr);
    setLinear(cr, 0, tongueTop, 0, h, {{0, hex(0x2a8cff)}, {1, hex(0x0a3aa0)}});
    cairo_fill_preserve(cr);
    setChrome(cr, tongueTop, h, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 30, 4};
    st.fill = {{0, hex(0xffffff)}};
    st.outline = hex(0x062060);
    st.outlineWidth = 2.5;
    drawText(cr, st, "▼  DATA  ▼", w / 2.0, tongueTop + 46);
}

void swipeHandleUp(cairo_t* cr, int w, int h) {
    // Seen above the counter when the panel is open: the top 92 px is the grip.
    double tw = 420, tx = (w - tw) / 2, grip = 92;
    // The plate starts 10 px inside the grip zone, and the tongue, painted later, reaches 4 px
    // into the plate, so no gap opens between them. Tongue width and the height of 92 match
    // swipeTabDown, mirrored top to bottom; change them in both.
    roundRect(cr, 0, grip - 10, w, h - grip + 10, 20);
    setChrome(cr, grip, h, 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, tx - 40, grip + 4);
    cairo_curve_to(cr, tx, grip + 4, tx, 4, tx + 50, 4);
    cairo_line_to(cr, tx + tw - 50, 4);
    cairo_curve_to(cr, tx + tw, 4, tx + tw, grip + 4, tx + tw + 40, grip + 4);
    cairo_close_path(cr);
    setLinear(cr, 0, 0, 0, grip, {{0, hex(0xff4aa0)}, {1, hex(0xb0106a)}});
    cairo_fill_preserve(cr);
    setChrome(cr, 0, grip, 0.9);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 30, 4};
    st.fill = {{0, hex(0xffffff)}};
    st.outline = hex(0x50062a);
    st.outlineWidth = 2.5;
    drawText(cr, st, "▲  CLOSE  ▲", w / 2.0, grip / 2.0 + 4);
}

}  // namespace art

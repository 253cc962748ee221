// Backgrounds, clouds, logos, splash pictures, the app icon and the title buttons.
#include <cmath>
#include <cstdint>

#include "assetgen/Art.h"
#include "assetgen/Canvas.h"

namespace art {

namespace {

// Fixed-seed generator for scattered details (stars, bulbs): same picture every run.
struct Lcg {
    // This is the whole state, so equal seeds give equal sequences, and an added or moved next()
    // call changes every value drawn after it.
    uint32_t s;
    double next() {
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so the bottom 8 are dropped.
        // The other 24, divided by 2^24, give a value from 0 up to but not including 1.
        return (s >> 8) / double(1 << 24);
    }
};

// Draws the cable as one cubic curve, then computes points on that same curve to hang the bulbs
// from. Since i starts at 1 and stops before bulbs, both ends stay bare: 12 gives 11 bulbs, and 1
// or less gives just the cable.
void stringLights(cairo_t* cr, double x0, double y0, double x1, double y1, double sag, int bulbs, uint32_t seed) {
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.1, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x0, y0);
    // The curve drops by three quarters of sag at its middle: from y 30 to 96 with sag 50, that
    // point lies at 63 + 37.5 = 100.5.
    cairo_curve_to(cr, x0 + (x1 - x0) / 3, y0 + sag, x0 + 2 * (x1 - x0) / 3, y1 + sag, x1, y1);
    cairo_stroke(cr);
    const uint32_t colours[] = {0xff3a6a, 0xffe04a, 0x40e0ff, 0x7aff6a, 0xff9a2a, 0xd070ff};
    Lcg r{seed};
    for (int i = 1; i < bulbs; ++i) {
        double t = double(i) / bulbs, u = 1 - t;
        // Bezier formula with the same control points as the cairo_curve_to call above; change one
        // alone and the bulbs leave the cable. With control points at even thirds x reduces to x0
        // + t * (x1 - x0), so the bulbs are evenly spaced across.
        double x = u * u * u * x0 + 3 * u * u * t * (x0 + (x1 - x0) / 3) + 3 * u * t * t * (x0 + 2 * (x1 - x0) / 3) + t * t * t * x1;
        double y = u * u * u * y0 + 3 * u * u * t * (y0 + sag) + 3 * u * t * t * (y1 + sag) + t * t * t * y1;
        // next() stays below 1, so the index runs from 0 to 5. With seed 7 the first value is
        // about 0.239; times 6 that is 1.43, which picks entry 1, 0xffe04a.
        RGBA c = hex(colours[int(r.next() * 6) % 6]);
        circle(cr, x, y + 5, 14);
        setRadial(cr, x, y + 5, 0, 14, {{0, withAlpha(c, 0.6)}, {1, withAlpha(c, 0)}});
        cairo_fill(cr);
        circle(cr, x, y + 5, 3.6);
        setColor(cr, mix(c, hex(0xffffff), 0.5));
        cairo_fill(cr);
    }
}

}  // namespace

// The hall at night with the machine cabinet standing in the middle (the play screen's
// backdrop; the title shows it faded over the daylight picture).
void hallBackground(cairo_t* cr, int w, int h) {
    double cx = w / 2.0;
    cairo_rectangle(cr, 0, 0, w, h);
    // The stops at 0.74 and 0.75 are so close that the gradient breaks into a sharp horizon there.
    // The sea strips further down start from the same h * 0.75.
    setLinear(cr, 0, 0, 0, h,
              {{0, hex(0x07031e)}, {0.35, hex(0x1c0a4a)}, {0.62, hex(0x5a1670)}, {0.74, hex(0xc2346e)}, {0.75, hex(0x22104a)}, {1, hex(0x0a0620)}});
    cairo_fill(cr);
    Lcg r{0x5eed};
    for (int i = 0; i < 160; ++i) {
        // A star takes four values in fixed order: x, y, radius (0.6 to 2.2) and then the alpha
        // below. Another draw inside the loop would rearrange the sky.
        double x = r.next() * w, y = r.next() * h * 0.6, s = 0.6 + r.next() * 1.6;
        circle(cr, x, y, s);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.3 + 0.6 * r.next());
        cairo_fill(cr);
    }
    // moon and its glow (kept near the cabinet: narrow screens show only a strip beside it)
    circle(cr, 168, 150, 90);
    setRadial(cr, 168, 150, 8, 90, {{0, hex(0xfff6d0, 0.5)}, {1, hex(0xfff6d0, 0)}});
    cairo_fill(cr);
    circle(cr, 168, 150, 32);
    setRadial2(cr, 158, 140, 3, 168, 150, 34, {{0, hex(0xfffdf0)}, {1, hex(0xf0d890)}});
    cairo_fill(cr);
    // sea under the horizon with a moon road
    for (int i = 0; i < 14; ++i) {
        // The gaps grow with the square of i, which suggests distance. Each strip starts 3 px
        // further in and is 6 px narrower than the last, so all stay centred on x = 165, under the
        // moon.
        double y = h * 0.75 + 6 + i * i * 1.6;
        cairo_rectangle(cr, 120 + i * 3, y, 90 - i * 6, 2 + i * 0.2);
    }
    // The first two strips overlap slightly (2 px tall, 1.6 px apart). Filling them as one path
    // keeps the overlap from turning brighter.
    cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.35);
    cairo_fill(cr);
    // palms at both sides
    palmTree(cr, 40, h * 0.8, 440, 0.5, hex(0x05020f));
    palmTree(cr, 160, h * 0.8, 330, 0.15, hex(0x08041a));
    palmTree(cr, w - 40, h * 0.8, 450, -0.5, hex(0x05020f));
    palmTree(cr, w - 160, h * 0.8, 320, -0.15, hex(0x08041a));
    // The inner ends lie 300 px from the centre, 6 px inside the cabinet's outer edge at 288 + 18
    // = 306. The cabinet is painted later and hides them. Different seeds give the two strings
    // different bulb colours.
    stringLights(cr, -10, 30, cx - 300, 96, 50, 12, 7);
    stringLights(cr, cx + 300, 96, w + 10, 30, 50, 12, 9);
    // neon blooms on the hall walls
    const double neon[][3] = {{170, 420, 0xff3a9a}, {w - 170.0, 420, 0x30d0ff}, {150, 620, 0xffd040}, {w - 150.0, 620, 0xff6a3a}};
    for (auto& n : neon) {
        // The colour shares an array of doubles with the coordinates. A double holds any 24-bit
        // integer exactly, so the cast back loses nothing.
        RGBA c = hex(uint32_t(n[2]));
        // The bloom is traced twice: a 6 px line inside the callback supplies the shape for the
        // glow, then a crisp 2.5 px line goes over it. The callback has to draw on g, not on cr.
        glow(cr, w, h, 10, withAlpha(c, 0.9), [&](cairo_t* g) {
            hibiscusPetals(g, n[0], n[1], 26, -90);
            cairo_set_source_rgb(g, 1, 1, 1);
            cairo_set_line_width(g, 6);
            cairo_stroke(g);
        });
        hibiscusPetals(cr, n[0], n[1], 26, -90);
        setColor(cr, mix(c, hex(0xffffff), 0.6));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    // floor with reflections
    cairo_rectangle(cr, 0, h * 0.82, w, h * 0.18);
    setLinear(cr, 0, h * 0.82, 0, h, {{0, hex(0x1a0a3a)}, {1, hex(0x05020f)}});
    cairo_fill(cr);

    // --- the machine cabinet: 576 wide, deep blue with chrome rails ---
    double mx = cx - 288, mw = 576;
    cairo_rectangle(cr, mx - 18, 0, mw + 36, h);
    // The shadow is made from the current path, and the fill below uses that path again, so no new
    // path may be started in between.
    pathShadow(cr, w, h, 0, 0, 18, hex(0x000000, 0.8));
    // Of these 612 px only the outer 18 on either side stay visible, because the next rectangle
    // covers the middle. 18 / 612 is about 0.03, the point where the chrome stops end.
    setLinear(cr, mx - 18, 0, mx + mw + 18, 0,
              {{0, hex(0x5c6678)}, {0.015, hex(0xf4f7fb)}, {0.03, hex(0x8a94a6)}, {0.04, hex(0x0a1a4a)},
               {0.96, hex(0x0a1a4a)}, {0.97, hex(0x8a94a6)}, {0.985, hex(0xf4f7fb)}, {1, hex(0x5c6678)}});
    cairo_fill(cr);
    cairo_rectangle(cr, mx, 0, mw, h);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x0c2a80)}, {0.5, hex(0x0a1e60)}, {1, hex(0x061238)}});
    cairo_fill(cr);
    // counter bay (under the data counter): dark glass
    roundRect(cr, mx + 8, 100, mw - 16, 172, 18);
    setLinear(cr, 0, 100, 0, 272, {{0, hex(0x16245a)}, {0.5, hex(0x0a1236)}, {1, hex(0x050a20)}});
    cairo_fill(cr);
    roundRect(cr, mx + 14, 106, mw - 28, 60, 14);
    setLinear(cr, 0, 106, 0, 166, {{0, hex(0xffffff, 0.12)}, {1, hex(0xffffff, 0)}});
    cairo_fill(cr);
    // lamp panel artwork: sunset sea behind the two lamp housings
    double py = 288, ph = 300;
    roundRect(cr, mx + 14, py, mw - 28, ph, 26);
    // The clip keeps sun, palms and rays inside the rounded panel; the preserve variant leaves the
    // path in place for the fill. The clip must be lifted before chromeFrame, which reaches
    // outside the panel.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setLinear(cr, 0, py, 0, py + ph,
              {{0, hex(0x2a0a6a)}, {0.5, hex(0xb02a7a)}, {0.7, hex(0xff8a4a)}, {0.71, hex(0x1a6ad0)}, {1, hex(0x082a7a)}});
    cairo_fill(cr);
    circle(cr, cx, py + ph * 0.7, 70);
    setRadial(cr, cx, py + ph * 0.7, 0, 70, {{0, hex(0xfff6c0)}, {1, hex(0xffa040, 0.8)}});
    cairo_fill(cr);
    for (int i = 0; i < 8; ++i) {
        cairo_rectangle(cr, cx - 80 + i * 8, py + ph * 0.74 + i * 9, 160 - i * 16, 3);
    }
    cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.5);
    cairo_fill(cr);
    palmTree(cr, mx + 40, py + ph + 10, 240, 0.6, hex(0x0a0420, 0.9));
    palmTree(cr, mx + mw - 40, py + ph + 10, 230, -0.6, hex(0x0a0420, 0.9));
    // light rays from the centre
    for (int i = 0; i < 12; ++i) {
        // Angles run from 1.05 to 1.875 pi. Cairo's y axis points down, so the negative sine in
        // that range sends the rays upwards. Their length of 500 overshoots the panel and the clip
        // trims them.
        double a = M_PI * (1.05 + i * 0.075);
        cairo_move_to(cr, cx, py + ph * 0.7);
        cairo_line_to(cr, cx + std::cos(a) * 500, py + ph * 0.7 + std::sin(a) * 500);
        cairo_line_to(cr, cx + std::cos(a + 0.03) * 500, py + ph * 0.7 + std::sin(a + 0.03) * 500);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 0.85, 0.6, 0.08);
    cairo_fill(cr);
    cairo_restore(cr);
    chromeFrame(cr, mx + 8, py - 6, mw - 16, ph + 12, 30, 8);
    // reel window: three dark reels behind glass
    double ry = 592, rh = 112;
    roundRect(cr, mx + 2, ry - 12, mw - 4, rh + 24, 14);
    setChrome(cr, ry - 12, ry + rh + 12);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Reels are 176 wide but 184 apart, so 8 px of the chrome behind them shows as a divider.
        double rx = cx - 276 + i * 184;
        cairo_rectangle(cr, rx, ry, 176, rh);
        setLinear(cr, 0, ry, 0, ry + rh, {{0, hex(0x05060c)}, {0.5, hex(0x1a1e2c)}, {1, hex(0x05060c)}});
        cairo_fill(cr);
    }
    cairo_rectangle(cr, mx + 6, ry, mw - 12, rh * 0.4);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
    // lower panel: waves and the name plate
    double ly = 730;
    // This panel takes whatever height is left below 730, so h has to be well above 750 for it to
    // have a usable size.
    roundRect(cr, mx + 14, ly, mw - 28, h - ly - 20, 26);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setLinear(cr, 0, ly, 0, h, {{0, hex(0x1a8ad8)}, {1, hex(0x06307a)}});
    cairo_fill(cr);
    for (int k = 0; k < 5; ++k) {
        double wy = ly + 40 + k * 52;
        // Each wave is a closed area from its crest line down to h. The translucent layers pile
        // up, so the panel gets lighter towards the bottom, and k in the sine shifts the crests
        // between layers.
        cairo_move_to(cr, mx, wy);
        for (int i = 0; i <= 24; ++i) cairo_line_to(cr, mx + i * mw / 24.0, wy + 10 * std::sin(i * 0.9 + k));
        cairo_line_to(cr, mx + mw, h);
        cairo_line_to(cr, mx, h);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.05 + 0.015 * k);
        cairo_fill(cr);
    }
    for (int i = 0; i < 6; ++i) {
        double fx = mx + 60 + i * 92, fy = ly + 60 + (i % 2) * 110;
        hibiscusPetals(cr, fx, fy, 26, i * 30);
        cairo_set_source_rgba(cr, 1, 0.3, 0.5, 0.35);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    chromeFrame(cr, mx + 8, ly - 6, mw - 16, h - ly - 8, 30, 8);
}

void cloud(cairo_t* cr, int w, int h) {
    Surface layer(w, h);
    {
        // The inner block ends this context before blur works on the layer's pixels. The puffs go
        // to a separate layer so that the blur touches them and not what is already on cr.
        Ctx c(layer);
        Lcg r{0xc10d};
        for (int band = 0; band < 3; ++band) {
            double by = h * (0.3 + band * 0.22);
            for (int i = 0; i < 9; ++i) {
                double x = r.next() * w, y = by + (r.next() - 0.5) * h * 0.15;
                double rx = 70 + r.next() * 110, ry = rx * (0.28 + r.next() * 0.12);
                double a = 0.1 + 0.16 * r.next();
                // drawn twice, one period apart, so the strip tiles seamlessly
                for (int k = -1; k <= 1; ++k) {
                    // For example, a puff at x = 20 with rx = 100 spills over the left edge; its
                    // copy at x + w supplies the missing part at the right edge.
                    ellipse(c, x + k * w, y, rx, ry);
                    cairo_set_source_rgba(c, 0.85, 0.88, 1.0, a);
                    cairo_fill(c);
                    ellipse(c, x + k * w + rx * 0.4, y - ry * 0.5, rx * 0.55, ry * 0.8);
                    cairo_set_source_rgba(c, 1, 0.95, 1.0, a * 0.8);
                    cairo_fill(c);
                }
            }
        }
    }
    blur(layer, 16);
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
}

void logo(cairo_t* cr, int w, int h, bool flat) {
    double px = h * (flat ? 0.78 : 0.5);
    TextStyle st;
    st.font = {"DejaVu Sans", true, px, px * 0.02};
    if (flat) {
        // the header shows it small, dimmed and tinted: the silhouette is what counts
        st.fill = {{0, hex(0xffffff)}};
        st.outline = hex(0xffffff);
        st.outlineWidth = px * 0.04;
        drawTextFit(cr, st, "PALMORA", w / 2.0, h / 2.0, w * 0.96);
        return;
    }
    double ty = h * 0.37;
    // a setting sun with rays behind the lettering
    for (int i = 0; i < 14; ++i) {
        double a = M_PI * (1.0 + i / 13.0);
        cairo_move_to(cr, w / 2.0, ty + px * 0.1);
        // With the current point at the centre, cairo_arc first adds a straight line to the arc's
        // start, so closing the path gives a wedge. The 14 wedges fan from pi to 2 pi, the upper
        // half circle.
        cairo_arc(cr, w / 2.0, ty + px * 0.1, h * 0.62, a - 0.05, a + 0.05);
        cairo_close_path(cr);
    }
    setRadial(cr, w / 2.0, ty, h * 0.1, h * 0.62, {{0, hex(0xfff0a0, 0.7)}, {1, hex(0xff80c0, 0)}});
    cairo_fill(cr);
    circle(cr, w / 2.0, ty + px * 0.1, h * 0.3);
    setRadial(cr, w / 2.0, ty, 0, h * 0.3, {{0, hex(0xfff6c0, 0.95)}, {0.7, hex(0xffa040, 0.6)}, {1, hex(0xff6a8a, 0)}});
    cairo_fill(cr);
    st.fill = {{0, hex(0xfff6a0)}, {0.35, hex(0xffc020)}, {0.65, hex(0xff6a2a)}, {1, hex(0xff1a7a)}};
    st.outline = hex(0xffffff);
    // Stroke widths, offsets and glow are fractions of px, which itself comes from h, so the
    // lettering keeps its proportions at any picture height.
    st.outlineWidth = px * 0.06;
    st.outline2 = hex(0x0a1a5a);
    st.outline2Width = px * 0.13;
    st.shadow = hex(0x000000, 0.45);
    st.shadowDx = px * 0.03;
    st.shadowDy = px * 0.06;
    st.glow = hex(0xffe080, 0.6);
    st.glowRadius = px * 0.15;
    drawTextFit(cr, st, "PALMORA", w / 2.0, ty, w * 0.92);
    // hibiscus accent over the first letter
    double fx = w * 0.1, fy = ty - px * 0.42;
    hibiscusPetals(cr, fx, fy, px * 0.3, -30);
    setRadial(cr, fx, fy, 2, px * 0.3, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xe0103a)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x7a0018));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // ribbon with the subtitle
    double rw = w * 0.62, rh = h * 0.16, rx = (w - rw) / 2, ry = h * 0.63;
    roundRect(cr, rx, ry, rw, rh, rh / 2);
    setLinear(cr, 0, ry, 0, ry + rh, {{0, hex(0x3ab0ff)}, {1, hex(0x0a4ac0)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    TextStyle sub;
    sub.font = sans(rh * 0.58, true);
    sub.fill = {{0, hex(0xffffff)}};
    sub.outline = hex(0x062060);
    sub.outlineWidth = 3;
    drawTextFit(cr, sub, "沖スロ シミュレーター", w / 2.0, ry + rh / 2, rw * 0.9);
    sparkle(cr, w * 0.18, h * 0.12, h * 0.06, hex(0xffffff));
    sparkle(cr, w * 0.78, h * 0.66, h * 0.05, hex(0xfff0a0));
}

void splashBackground(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // Two pairs of close stops make hard edges: 0.62/0.63 is the horizon and 0.80/0.81 the
    // shoreline. The waves (0.66 to 0.765) and the scattered blooms (from 0.84) are placed to fall
    // on sea and sand.
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x5ac8ff)}, {0.45, hex(0xbfeaff)}, {0.62, hex(0xfff6e0)}, {0.63, hex(0x3ad8e0)},
                               {0.8, hex(0x1aa8d0)}, {0.81, hex(0xfff0c8)}, {1, hex(0xf8e0b0)}});
    cairo_fill(cr);
    circle(cr, w * 0.78, h * 0.18, 160);
    setRadial(cr, w * 0.78, h * 0.18, 10, 160, {{0, hex(0xffffff, 0.95)}, {0.3, hex(0xfff8d0, 0.6)}, {1, hex(0xffffff, 0)}});
    cairo_fill(cr);
    // soft waves on the sea
    for (int k = 0; k < 4; ++k) {
        double y = h * (0.66 + k * 0.035);
        cairo_move_to(cr, 0, y);
        for (int i = 0; i <= 32; ++i) cairo_line_to(cr, i * w / 32.0, y + 4 * std::sin(i * 1.3 + k * 2));
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    palmTree(cr, w * 0.06, h * 0.86, h * 0.5, 0.5, hex(0x1a6a4a, 0.85));
    palmTree(cr, w * 0.94, h * 0.88, h * 0.44, -0.5, hex(0x1a6a4a, 0.85));
    Lcg r{0xf10};
    for (int i = 0; i < 10; ++i) {
        double x = r.next() * w, y = h * 0.84 + r.next() * h * 0.14;
        hibiscusPetals(cr, x, y, 14 + r.next() * 14, r.next() * 360);
        cairo_set_source_rgba(cr, 1, 0.3 + r.next() * 0.4, 0.5, 0.7);
        cairo_fill(cr);
    }
}

void splashLogo(cairo_t* cr, int w, int h) {
    double cy = h * 0.38;
    hibiscusPetals(cr, w / 2.0, cy, h * 0.3, -90);
    setRadial(cr, w / 2.0, cy, 2, h * 0.3, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xe0103a)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8a0020));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    circle(cr, w / 2.0, cy, h * 0.04);
    setColor(cr, hex(0xffe020));
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, h * 0.2, h * 0.03};
    st.fill = {{0, hex(0x0a3a9a)}};
    drawText(cr, st, "PALMORA", w / 2.0, h * 0.8);
    st.font = {"DejaVu Sans", false, h * 0.07, h * 0.02};
    st.fill = {{0, hex(0x3a6ab0)}};
    drawText(cr, st, "ISLAND SLOT SIMULATOR", w / 2.0, h * 0.94);
}

void appIcon(cairo_t* cr, int w, int h) {
    cairo_rectangle(cr, 0, 0, w, h);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x1a6aff)}, {1, hex(0x08207a)}});
    cairo_fill(cr);
    for (int i = 0; i < 16; ++i) {
        double a = 2 * M_PI * i / 16;
        cairo_move_to(cr, w / 2.0, h * 0.46);
        // A wedge is pi / 16 wide and the next starts pi / 8 on, so light and plain sectors
        // alternate. On a square icon the radius w reaches past the corners, the farthest being
        // about 0.74 w away.
        cairo_arc(cr, w / 2.0, h * 0.46, w, a, a + M_PI / 16);
        cairo_close_path(cr);
    }
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
    hibiscusPetals(cr, w / 2.0, h * 0.44, w * 0.34, -90);
    setRadial(cr, w / 2.0, h * 0.44, 2, w * 0.34, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xe0103a)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, w * 0.3, 0};
    st.fill = {{0, hex(0xffffff)}, {1, hex(0xffe080)}};
    st.outline = hex(0x0a1a5a);
    st.outlineWidth = 6;
    drawText(cr, st, "7", w / 2.0, h * 0.46);
    st.font = {"DejaVu Sans", true, w * 0.13, w * 0.01};
    st.fill = {{0, hex(0xffffff)}};
    st.outlineWidth = 3;
    drawText(cr, st, "PALMORA", w / 2.0, h * 0.86);
}

void titleStart(cairo_t* cr, int w, int h) {
    ButtonLook look;
    look.top = hex(0xff7ab8);
    look.bottom = hex(0xd0105a);
    look.rim = 5;
    roundRect(cr, 4, 8, w - 8, h - 12, (h - 12) / 2.0);
    pathShadow(cr, w, h, 0, 3, 4, hex(0x000000, 0.5));
    // Drops the shadow's outline, which would otherwise still be the current path when
    // glossyButton starts. That outline sits 4 px lower than the button, so the shadow shows
    // beneath it.
    cairo_new_path(cr);
    glossyButton(cr, 4, 4, w - 8, h - 12, look);
    TextStyle st;
    st.font = {"DejaVu Sans", true, h * 0.44, h * 0.05};
    st.fill = {{0, hex(0xffffff)}, {1, hex(0xfff0c0)}};
    st.outline = hex(0x6a0030);
    st.outlineWidth = 4;
    drawText(cr, st, "START", w / 2.0, h / 2.0 - 4);
    sparkle(cr, w * 0.12, h * 0.32, 12, hex(0xffffff));
    sparkle(cr, w * 0.9, h * 0.62, 9, hex(0xffffff));
}

void titleSmall(cairo_t* cr, int w, int h, const Caption& c, uint32_t colour, int icon) {
    RGBA base = hex(colour);
    ButtonLook look;
    look.top = mix(base, hex(0xffffff), 0.35);
    look.bottom = mix(base, hex(0x000000), 0.3);
    look.rim = 4;
    roundRect(cr, 3, 6, w - 6, h - 9, (h - 9) / 2.0);
    pathShadow(cr, w, h, 0, 2, 3, hex(0x000000, 0.5));
    cairo_new_path(cr);
    glossyButton(cr, 3, 3, w - 6, h - 9, look);
    double ix = h * 0.55, iy = h / 2.0 - 1;
    if (icon == 0) {
        star(cr, ix, iy, h * 0.24, h * 0.1, 5);
        setGold(cr, iy - h * 0.24, iy + h * 0.24);
        cairo_fill(cr);
    } else {
        cairo_set_source_rgb(cr, 1, 1, 1);
        // Subtracting a bar's own height from the shared baseline iy + 0.16 h makes the three
        // bars, 0.12, 0.22 and 0.32 h tall, stand on one line.
        for (int i = 0; i < 3; ++i) cairo_rectangle(cr, ix - h * 0.18 + i * h * 0.13, iy + h * 0.16 - h * (0.12 + i * 0.1), h * 0.09, h * (0.12 + i * 0.1));
        cairo_fill(cr);
    }
    TextStyle st;
    st.font = {"DejaVu Sans", true, h * 0.3, 1};
    st.fill = {{0, hex(0xffffff)}};
    st.outline = hex(0x101840);
    st.outlineWidth = 2.5;
    // Shifting the centre right by 0.22 h and limiting the width to w - 1.1 h keeps the text
    // between 0.77 h and w - 0.33 h, which leaves the left end to the icon.
    drawTextFit(cr, st, c.main, w / 2.0 + h * 0.22, h / 2.0 - h * 0.1, w - h * 1.1);
    st.font = sans(h * 0.18, true);
    st.outlineWidth = 1.5;
    drawTextFit(cr, st, c.sub, w / 2.0 + h * 0.22, h / 2.0 + h * 0.2, w - h * 1.1);
}

}  // namespace art

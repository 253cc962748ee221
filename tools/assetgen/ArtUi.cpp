// Panels, buttons, captions and small icons of the menus and dialogs.
// Tinted images (bases the code colours at run time) are drawn white to light grey so
// the tint decides their colour; their captions are separate images or dark text.
#include <cmath>

#include "assetgen/Art.h"
#include "assetgen/Canvas.h"

namespace art {

namespace {

// Outline and shadow sizes are fractions of px, so a caption keeps its look at different sizes: at
// 40 px the light style gets a 3.6 px outline and a shadow 2 px down. The dark style leaves the
// shadow fields as TextStyle sets them. Callers change the returned copy freely, as drawCaption
// does for its second line.
TextStyle captionStyle(double px, bool dark) {
    TextStyle st;
    st.font = sans(px, true);
    if (dark) {
        st.fill = {{0, hex(0x1a2240)}};
        st.outline = hex(0xffffff, 0.9);
        st.outlineWidth = px * 0.06;
    } else {
        st.fill = {{0, hex(0xffffff)}, {1, hex(0xe6f0ff)}};
        st.outline = hex(0x0a1438, 0.9);
        st.outlineWidth = px * 0.09;
        st.shadow = hex(0x000000, 0.35);
        st.shadowDy = px * 0.05;
    }
    return st;
}

void drawCaption(cairo_t* cr, double cx, double cy, double w, double h, const Caption& c, bool dark) {
    // Without a second line the main one is larger and sits exactly on the centre, so an empty
    // string here changes the layout and does not merely leave a gap.
    if (c.sub.empty()) {
        drawTextFit(cr, captionStyle(h * 0.5, dark), c.main, cx, cy, w * 0.84);
        return;
    }
    drawTextFit(cr, captionStyle(h * 0.4, dark), c.main, cx, cy - h * 0.12, w * 0.84);
    TextStyle sub = captionStyle(h * 0.2, dark);
    // At this small size the full outline would crowd the strokes. For h = 100 a light second line
    // goes from 1.8 px of outline to 1.44, and the zero alpha removes its shadow.
    sub.outlineWidth *= 0.8;
    sub.shadow.a = 0;
    drawTextFit(cr, sub, c.sub, cx, cy + h * 0.27, w * 0.8);
}

}  // namespace

// Paints a finished button in three layers: shadow, glossy body, caption. The colours are fixed
// here, unlike whiteBase, which is left white for tinting. The shadow shape lies 2 px lower than
// the body, so a dark edge shows below it.
void pillButton(cairo_t* cr, int w, int h, uint32_t top, uint32_t bottom, const Caption& c, bool darkText) {
    ButtonLook look;
    look.top = hex(top);
    look.bottom = hex(bottom);
    // The rim grows with the height but never drops below 3 px; the fraction takes over above h =
    // 60.
    look.rim = std::max(3.0, h * 0.05);
    roundRect(cr, 2, 4, w - 4, h - 6, (h - 6) / 2.0);
    pathShadow(cr, w, h, 0, 2, 3, hex(0x000000, 0.45));
    // The path is still set after pathShadow (dialogCard fills it straight afterwards), so it is
    // dropped here. Otherwise the shadow shape would be joined to the next one drawn.
    cairo_new_path(cr);
    glossyButton(cr, 2, 2, w - 4, h - 6, look);
    drawCaption(cr, w / 2.0, h / 2.0 - 1, w, h, c, darkText);
}

// Draws the neutral body that run-time tinting colours; the greys become the shading of the tinted
// result. A negative radius asks for fully round ends, while zero is a real value and gives square
// corners. With h = 100 the body is 92 px high and the automatic radius is 46.
void whiteBase(cairo_t* cr, int w, int h, double radius) {
    double r = radius < 0 ? (h - 8) / 2.0 : radius;
    roundRect(cr, 3, 5, w - 6, h - 8, r);
    pathShadow(cr, w, h, 0, 2, 3, hex(0x000000, 0.4));
    cairo_new_path(cr);
    roundRect(cr, 3, 3, w - 6, h - 8, r);
    setLinear(cr, 0, 3, 0, h - 5, {{0, hex(0xffffff)}, {0.5, hex(0xf2f2f2)}, {1, hex(0xc8c8c8)}});
    // The path is kept so that the grey border below follows exactly the same outline as the fill.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x9a9a9a));
    cairo_set_line_width(cr, std::max(2.0, h * 0.03));
    cairo_stroke(cr);
    // The gloss covers the upper part of the body, inset at the sides by 0.08 h. Its corner radius
    // shrinks by the same amount to run parallel to the outline, and is held at zero because a
    // small radius would otherwise turn negative.
    roundRect(cr, 3 + h * 0.08, 3 + h * 0.06, w - 6 - h * 0.16, (h - 8) * 0.44, std::max(0.0, r - h * 0.08));
    setLinear(cr, 0, 3, 0, h * 0.5, {{0, {1, 1, 1, 0.9}}, {1, {1, 1, 1, 0.1}}});
    cairo_fill(cr);
}

// Leaves a transparent margin of pad px on the four sides by moving the origin and handing
// whiteBase a smaller size. An automatic radius therefore follows the reduced height: h = 100 with
// pad = 10 gives a radius of 36. The pad has to leave whiteBase more than 8 px of height, and the
// save and restore keep the shift from reaching later drawing.
void paddedBase(cairo_t* cr, int w, int h, double radius, int pad) {
    cairo_save(cr);
    cairo_translate(cr, pad, pad);
    whiteBase(cr, w - 2 * pad, h - 2 * pad, radius);
    cairo_restore(cr);
}

// Uses the same layout as pillButton's caption, so a caption made at the size of its base lines up
// with it. It paints no background.
void captionOnly(cairo_t* cr, int w, int h, const Caption& c, bool dark) {
    drawCaption(cr, w / 2.0, h / 2.0, w, h, c, dark);
}

// Here the caller picks the text size, whereas drawCaption derives it from the height. The light
// style is fixed, and the text is held to 94% of the width.
void textPlate(cairo_t* cr, int w, int h, const std::string& text, double px) {
    TextStyle st = captionStyle(px, false);
    drawTextFit(cr, st, text, w / 2.0, h / 2.0, w * 0.94);
}

// --- dialog card --------------------------------------------------------------------------------
void dialogCard(cairo_t* cr, int w, int h) {
    double m = 6;
    roundRect(cr, m, m + 4, w - 2 * m, h - 2 * m, 34);
    pathShadow(cr, w, h, 0, 4, 6, hex(0x000000, 0.55));
    setChrome(cr, m, h - m);
    cairo_fill(cr);
    roundRect(cr, m + 8, m + 8, w - 2 * m - 16, h - 2 * m - 16, 28);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0xfffdf6)}, {1, hex(0xe8f2fa)}});
    cairo_fill(cr);
    // illustrated header: sunset sea with palms and the mascot
    double hx = m + 8, hy = m + 8, hw = w - 2 * m - 16, hh = 262;
    cairo_save(cr);
    roundRect(cr, hx, hy, hw, hh + 40, 28);
    // The clip joins a rounded shape with a plain rectangle over its lower part. Only the upper
    // corners of the scene are rounded, to match the card; the lower edge runs straight to the
    // sides.
    cairo_rectangle(cr, hx, hy + hh - 10, hw, 60);
    cairo_clip(cr);
    cairo_rectangle(cr, hx, hy, hw, hh);
    // The stops at 0.72 and 0.73 lie almost together, which makes a sharp horizon instead of a
    // blend. The sun is centred at the same 0.72, so a change to the horizon has to be made in
    // both places.
    setLinear(cr, 0, hy, 0, hy + hh,
              {{0, hex(0x1a1a6a)}, {0.45, hex(0x8a2a8a)}, {0.72, hex(0xff7a5a)}, {0.73, hex(0x1a8ad0)}, {1, hex(0x0a4a9a)}});
    cairo_fill(cr);
    circle(cr, w / 2.0, hy + hh * 0.72, 54);
    setRadial(cr, w / 2.0, hy + hh * 0.72, 0, 54, {{0, hex(0xfff4b0)}, {1, hex(0xffb040, 0.9)}});
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 0.9, 0.6, 0.5);
    for (int i = 0; i < 5; ++i) {
        double y = hy + hh * 0.76 + i * 10;
        // Bars of sunlight on the water, narrowing by 16 px a step: 120, 104, 88, 72 and 56 px
        // wide. Moving the left edge by 8 px a step keeps them centred under the sun.
        cairo_rectangle(cr, w / 2.0 - 60 + i * 8, y, 120 - i * 16, 3);
    }
    cairo_fill(cr);
    // The trunks start 4 px below the scene's lower edge. The wavy strip reaches 8 px below it and
    // covers their ends.
    palmTree(cr, hx + 60, hy + hh + 4, 210, 0.5, hex(0x080418));
    palmTree(cr, hx + hw - 50, hy + hh + 4, 180, -0.6, hex(0x080418));
    for (int i = 0; i < 3; ++i) {
        double sx = hx + 140 + i * 130, sy = hy + 30 + (i % 2) * 26;
        sparkle(cr, sx, sy, 8, hex(0xffffff, 0.8));
    }
    cairo_restore(cr);
    // wavy lower edge of the header
    cairo_new_path(cr);
    cairo_move_to(cr, hx, hy + hh - 6);
    for (int i = 0; i <= 12; ++i) {
        double x = hx + hw * i / 12.0;
        // The sine is sampled at quarter turns, giving 0, 1, 0, -1, so the edge is a zigzag of
        // straight pieces swinging 6 px either way. Twelve steps make three whole waves and end at
        // the starting height.
        cairo_line_to(cr, x, hy + hh - 6 + 6 * std::sin(i * M_PI / 2));
    }
    cairo_line_to(cr, hx + hw, hy + hh + 8);
    cairo_line_to(cr, hx, hy + hh + 8);
    cairo_close_path(cr);
    // This is the card's own top colour, so the strip reads as the card rising into the picture.
    // Change it together with the first stop of the card's gradient.
    setColor(cr, hex(0xfffdf6));
    cairo_fill(cr);
    // Drawn after the restore, so the header's clip does not cut the figure off.
    mascot(cr, w / 2.0, hy + 150, 0.95, Pose::Wave, Light::On);
    // corner blooms
    const double corners[][2] = {{hx + 26, hh + 40}, {hx + hw - 26, hh + 40}};
    for (auto& p : corners) {
        // hibiscusPetals leaves a path for the caller to colour and fill. The x position doubles
        // as its last argument, so the two blooms get different values without another column in
        // the table.
        hibiscusPetals(cr, p[0], p[1], 22, p[0]);
        setRadial(cr, p[0], p[1], 2, 22, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xe0103a)}});
        cairo_fill(cr);
    }
}

// Five gold stars followed by a line of text, both measured in h. With h = 100 the star centres
// run from 60 to 372 and the last star ends at 414; the text starts at 430 and may reach w - 10.
// The picture must therefore be wider than 4.4 times its height.
void readReview(cairo_t* cr, int w, int h) {
    for (int i = 0; i < 5; ++i) {
        double cx = h * 0.6 + i * h * 0.78;
        star(cr, cx, h / 2.0, h * 0.42, h * 0.18, 5);
        setGold(cr, h * 0.1, h * 0.9);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x8a5000));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    TextStyle st;
    st.font = sans(h * 0.5, true);
    st.align = Align::Left;
    st.fill = {{0, hex(0xff2a7a)}};
    st.outline = hex(0xffffff);
    st.outlineWidth = 3;
    drawTextFit(cr, st, "レビューで応援してね！", h * 4.3, h / 2.0, w - h * 4.4);
}

// --- modal panel, trade counter --------------------------------------------------------------------
void modalBackground(cairo_t* cr, int w, int h) {
    // A thin rim: the mission numbers sit 16 points from the panel's edge.
    double x = 1, y = 44, pw = w - 2, ph = h - 88, rim = 4;
    roundRect(cr, x, y, pw, ph, 30);
    pathShadow(cr, w, h, 0, 6, 8, hex(0x000000, 0.6));
    setChrome(cr, y, y + ph);
    cairo_fill(cr);
    roundRect(cr, x + rim, y + rim, pw - 2 * rim, ph - 2 * rim, 26);
    setLinear(cr, 0, y, 0, y + ph, {{0, hex(0x142a6a, 0.97)}, {0.5, hex(0x0a1440, 0.96)}, {1, hex(0x060a24, 0.97)}});
    cairo_fill(cr);
    // palm fronds in the upper corners
    cairo_save(cr);
    // The clip runs from 48 to 142, and the band drawn later covers 98 to 174. The rounded lower
    // corners of the clip and the cut trunks are thus hidden, and the fronds show just above the
    // band.
    roundRect(cr, x + rim, y + rim, pw - 2 * rim, 94, 26);
    cairo_clip(cr);
    palmTree(cr, x + 30, y + 130, 120, 0.8, hex(0x1a3a8a, 0.7));
    palmTree(cr, x + pw - 30, y + 130, 110, -0.8, hex(0x1a3a8a, 0.7));
    cairo_restore(cr);
    // header band behind the title label (label centre 136 from the top)
    double by = 98, bh = 76;
    cairo_rectangle(cr, x + rim, by, pw - 2 * rim, bh);
    setLinear(cr, x, 0, x + pw, 0, {{0, hex(0xff2a8a)}, {0.5, hex(0x8a2ad0)}, {1, hex(0x1a8cff)}});
    cairo_fill(cr);
    // Both rules lie within the band, 98 to 101 and 171 to 174, so they do not add to its height.
    cairo_rectangle(cr, x + rim, by, pw - 2 * rim, 3);
    cairo_rectangle(cr, x + rim, by + bh - 3, pw - 2 * rim, 3);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
    const double fl[][2] = {{x + 46, by + bh / 2}, {x + pw - 46, by + bh / 2}};
    for (auto& p : fl) {
        hibiscusPetals(cr, p[0], p[1], 26, p[0]);
        setRadial(cr, p[0], p[1], 2, 26, {{0, hex(0xfff0a0)}, {0.3, hex(0xffffff)}, {1, hex(0xffc0e0)}});
        cairo_fill(cr);
    }
    // The mission list's window is its own picture (modalListWindow): the history screen
    // shares this panel and its rows would run across the window's rules.
}

void modalListWindow(cairo_t* cr, int w, int h) {
    // Rim to rim, ruled just outside the list (268..780 of the panel) above and below, so
    // the text over the list (achievement, hint) and the rows never meet a line.
    const double inset = 5;
    cairo_rectangle(cr, inset, 3, w - 2 * inset, h - 6);
    setColor(cr, hex(0x000000, 0.45));
    cairo_fill(cr);
    // The rules fill rows 1 to 3 and h - 3 to h - 1, just outside the dark area, which spans 3 to
    // h - 3. They touch it without overlapping, so the translucent colours do not add up along the
    // edges.
    for (double ry : {1.0, double(h - 3)}) {
        cairo_rectangle(cr, inset, ry, w - 2 * inset, 2);
        setLinear(cr, inset, 0, w - inset, 0,
                  {{0, hex(0x4a7ad8, 0.2)}, {0.15, hex(0x6a9aff, 0.9)}, {0.85, hex(0x6a9aff, 0.9)}, {1, hex(0x4a7ad8, 0.2)}});
        cairo_fill(cr);
    }
}

// The awning and titles are placed from the top of the panel, while the slot, shelf and medals
// hang from sy, measured from the bottom. A change of height moves the two groups apart or
// together without shifting anything inside a group.
void tradeBackground(cairo_t* cr, int w, int h) {
    double x = 6, y = 60, pw = w - 12, ph = h - 120;
    roundRect(cr, x, y, pw, ph, 30);
    pathShadow(cr, w, h, 0, 6, 8, hex(0x000000, 0.6));
    setChrome(cr, y, y + ph);
    cairo_fill(cr);
    roundRect(cr, x + 8, y + 8, pw - 16, ph - 16, 24);
    setLinear(cr, 0, y, 0, y + ph, {{0, hex(0xfff8ea)}, {1, hex(0xf0e2c8)}});
    cairo_fill(cr);
    // awning
    cairo_save(cr);
    roundRect(cr, x + 8, y + 8, pw - 16, ph - 16, 24);
    // Clipping to the inner card rounds the outer corners of the first and last stripes.
    cairo_clip(cr);
    for (int i = 0; i < 9; ++i) {
        double sx = x + 8 + i * (pw - 16) / 9.0;
        cairo_rectangle(cr, sx, y + 8, (pw - 16) / 9.0, 120);
        // An odd number of stripes puts the same red at both ends and keeps the awning
        // symmetrical.
        setColor(cr, i % 2 ? hex(0xffffff) : hex(0xff3a6a));
        cairo_fill(cr);
        cairo_new_path(cr);
        // With y pointing down, the arc from 0 to pi bulges downwards. Its radius is half a
        // stripe, so neighbouring scallops meet exactly; it reuses the stripe's colour, which is
        // still the source.
        cairo_arc(cr, sx + (pw - 16) / 18.0, y + 128, (pw - 16) / 18.0, 0, M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    TextStyle st;
    st.font = sans(50, true);
    st.fill = {{0, hex(0xfff6c0)}, {1, hex(0xffb020)}};
    st.outline = hex(0x6a1a00);
    st.outlineWidth = 5;
    st.outline2 = hex(0xffffff);
    st.outline2Width = 9;
    drawText(cr, st, "景品交換所", w / 2.0, y + 196);
    st.font = {"DejaVu Sans", true, 22, 5};
    st.fill = {{0, hex(0x8a4a10)}};
    // The style object is carried on from the title, so both outlines have to be switched off
    // here. They stay off for the SOLD OUT text as well.
    st.outlineWidth = 0;
    st.outline2Width = 0;
    drawText(cr, st, "PRIZE EXCHANGE", w / 2.0, y + 246);
    // shelf and spotlight for the one item slot (centre 384 from the bottom)
    double sy = h - 384;
    circle(cr, w / 2.0, sy, 130);
    setRadial(cr, w / 2.0, sy, 10, 130, {{0, hex(0xffffff, 0.95)}, {1, hex(0xfff0c0, 0)}});
    cairo_fill(cr);
    // The slot is a 148 px square centred on sy and ends at sy + 74, which leaves 12 px of air
    // above the shelf at sy + 86.
    roundRect(cr, w / 2.0 - 74, sy - 74, 148, 148, 18);
    setColor(cr, hex(0xffffff, 0.6));
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.6, 0.45, 0.2, 0.7);
    cairo_set_line_width(cr, 3);
    double dash[] = {10, 8};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    // The dash pattern belongs to the drawing context, so it would break up later strokes if it
    // were left on.
    cairo_set_dash(cr, nullptr, 0, 0);
    roundRect(cr, x + 40, sy + 86, pw - 80, 22, 6);
    setLinear(cr, 0, sy + 86, 0, sy + 108, {{0, hex(0xc08040)}, {1, hex(0x7a4a1a)}});
    cairo_fill(cr);
    st.font = sans(30, true);
    st.fill = {{0, hex(0xb08a60)}};
    // The words are painted into the background and show whenever nothing is laid over the slot.
    // The width limit of 120 px leaves 14 px free on either side.
    drawTextFit(cr, st, "SOLD OUT", w / 2.0, sy, 148 - 28);  // inside the dashed slot
    // the Keihin medals on display at the sides
    Surface medal(160, 160);
    {
        Ctx c(medal);
        keihin(c, 160, 160);
    }
    paintSurface(cr, medal, x + 40, sy - 200, 0.7);
    // A medal of 160 px at scale 0.7 is 112 px wide. Subtracting that plus 40 mirrors the left
    // medal's margin, so the number has to follow the size and the scale.
    paintSurface(cr, medal, x + pw - 40 - 112, sy - 200, 0.7);
}

// --- setting selection ------------------------------------------------------------------------------------
void basicModeBase(cairo_t* cr, int w, int h) {
    roundRect(cr, 4, 4, w - 8, h - 8, 26);
    pathShadow(cr, w, h, 0, 4, 6, hex(0x000000, 0.6));
    setChrome(cr, 4, h - 4);
    cairo_fill(cr);
    roundRect(cr, 11, 11, w - 22, h - 22, 20);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x1e58d0)}, {0.35, hex(0x0c2a86)}, {1, hex(0x050d36)}});
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 34, 6};
    st.fill = {{0, hex(0xffffff)}, {1, hex(0x9ad0ff)}};
    st.outline = hex(0x04102a);
    st.outlineWidth = 3;
    drawText(cr, st, "SETTING", w / 2.0, 52);
    st.font = sans(26, true);
    st.fill = {{0, hex(0xffe07a)}};
    st.outlineWidth = 2;
    drawText(cr, st, "設定選択", w / 2.0, 92);
    st.font = sans(19, false);
    st.fill = {{0, hex(0xd8e8ff)}};
    st.outlineWidth = 0;
    drawText(cr, st, "ONにした設定の中から、台の設定が抽選されます", w / 2.0, 140);
    // recess for the toggle row (centre 149 from the bottom)
    roundRect(cr, 18, h - 149 - 52, w - 36, 104, 16);
    setColor(cr, hex(0x000000, 0.45));
    cairo_fill(cr);
    st.font = {"DejaVu Sans", true, 12, 2};
    st.fill = {{0, hex(0x8ab0e8, 0.8)}};
    drawText(cr, st, "1  ·  2  ·  3  ·  4  ·  5  ·  6", w / 2.0, h - 149 - 62);
}

// The digit is sized from the height alone and drawText takes no width, so this suits a single
// digit. Dark fill with a pale outline keeps it legible whatever colour the base is tinted.
void basicModeNumber(cairo_t* cr, int w, int h, int n) {
    TextStyle st;
    st.font = {"DejaVu Sans", true, h * 0.82, 0};
    st.fill = {{0, hex(0x0a1230)}};
    st.outline = hex(0xffffff, 0.85);
    st.outlineWidth = 2;
    drawText(cr, st, std::to_string(n), w / 2.0, h / 2.0);
}

// The padlock has a fixed place at the left and the text gets the rest. Centring at w / 2 + 26
// with a width limit of w - 110 keeps the text between 81 and w - 29. The plate must be wider than
// 110 px for the limit to stay positive.
void lockPlate(cairo_t* cr, int w, int h, const std::string& text) {
    roundRect(cr, 2, 2, w - 4, h - 4, 14);
    setColor(cr, hex(0x05081a, 0.8));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffd040, 0.9));
    cairo_set_line_width(cr, 2.5);
    double dash[] = {12, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    padlock(cr, 44, h / 2.0, h * 0.66, hex(0xffd040), hex(0xd8dde6));
    TextStyle st;
    st.font = sans(h * 0.34, true);
    st.fill = {{0, hex(0xffffff)}};
    st.outline = hex(0x000000);
    st.outlineWidth = 2;
    drawTextFit(cr, st, text, w / 2.0 + 26, h / 2.0, w - 110);
}

// --- config -----------------------------------------------------------------------------------------------
void configBase(cairo_t* cr, int w, int h) {
    roundRect(cr, 8, 8, w - 16, h - 16, 40);
    setChrome(cr, 8, h - 8);
    cairo_fill(cr);
    roundRect(cr, 20, 20, w - 40, h - 40, 30);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x1a4ab8, 0.96)}, {0.5, hex(0x0a2270, 0.96)}, {1, hex(0x050d36, 0.96)}});
    cairo_fill(cr);
    // header strip
    roundRect(cr, 20, 20, w - 40, 84, 30);
    setLinear(cr, 0, 20, 0, 104, {{0, hex(0x46a0ff)}, {1, hex(0x1a5ad8)}});
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 44, 8};
    st.fill = {{0, hex(0xffffff)}};
    st.outline = hex(0x04164a);
    st.outlineWidth = 4;
    drawText(cr, st, "AUTO LEVER", w / 2.0 - 120, 62);
    st.font = sans(36, true);
    st.fill = {{0, hex(0xffe07a)}};
    drawText(cr, st, "オートレバー", w / 2.0 + 230, 62);
    // recess for the six speed buttons (centre 190 from the top, in this 2x picture), as
    // wide as the panel allows: the row of buttons is 564 points wide on a 578 panel
    roundRect(cr, 24, 190 - 98, w - 48, 196, 24);
    setColor(cr, hex(0x000000, 0.4));
    cairo_fill(cr);
    // labels under the bottom row
    st.font = sans(24, true);
    st.fill = {{0, hex(0xb8d0ff)}};
    st.outlineWidth = 2;
    drawText(cr, st, "神の目表示", 140, h - 40);
    // Mirrors the left label: both centres lie 140 px from their own side.
    drawText(cr, st, "バイブ", w - 140.0, h - 40);
}

void configSpeedNumber(cairo_t* cr, int w, int h, const std::string& big, const std::string& small) {
    TextStyle st;
    // size() counts bytes, not characters: "100" gets 0.6 h and "1000" gets 0.42 h. A single
    // Japanese character takes three bytes in UTF-8, so two of them already choose the smaller
    // size.
    st.font = {"DejaVu Sans", true, h * (big.size() > 3 ? 0.42 : 0.6), 0};
    st.fill = {{0, hex(0xffffff)}, {1, hex(0xdfe8ff)}};
    st.outline = hex(0x061238);
    st.outlineWidth = 4;
    drawTextFit(cr, st, big, w / 2.0, h * 0.42, w * 0.74);  // within the padded button body
    st.font = {"DejaVu Sans", true, h * 0.2, 2};
    // The small line keeps the fill and outline colour set for the large one; only its font and
    // outline width change.
    st.outlineWidth = 2.5;
    drawTextFit(cr, st, small, w / 2.0, h * 0.82, w * 0.74);
}

void configLock(cairo_t* cr, int w, int h) {
    padlock(cr, w / 2.0, h / 2.0, h * 0.86, hex(0xffd040), hex(0xe8ecf2));
}

void volumeButton(cairo_t* cr, int w, int h, bool plus) {
    // white disc with the sign cut out: the tint colours the disc, the panel shows through the sign
    circle(cr, w / 2.0, h / 2.0, w * 0.46);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    // The clear operator erases what the fill covers down to full transparency, so the surface
    // needs an alpha channel. Painting the sign in some colour instead would let the tint colour
    // it too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    double t = w * 0.12, l = w * 0.52;
    cairo_rectangle(cr, (w - l) / 2, (h - t) / 2, l, t);
    // Swapping t and l turns the bar upright. The two bars overlap in the middle, and the winding
    // rule keeps that square part of the cut; the even-odd rule would leave it white.
    if (plus) cairo_rectangle(cr, (w - t) / 2, (h - l) / 2, t, l);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    // Without this, later drawing on the same context would erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// --- results panel ------------------------------------------------------------------------------------------
namespace {
// Builds a path and does not paint it. Sixteen arcs alternate between r and 0.78 r, which gives
// eight teeth, and cairo joins consecutive arcs with straight lines that form the flanks. The
// caller must fill with the even-odd rule for the inner circle to become a hole, then set the rule
// back.
void gear(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 16; ++i) {
        double a0 = 2 * M_PI * i / 16;
        double rr = (i % 2) ? r * 0.78 : r;
        cairo_arc(cr, cx, cy, rr, a0, a0 + 2 * M_PI / 16);
    }
    cairo_close_path(cr);
    circle(cr, cx, cy, r * 0.36);
}
// Unlike gear, this paints by itself in whatever colour is current, so the caller sets the source
// first. The round joins and caps it sets stay on the context afterwards. The arrow starts inside
// the frame and crosses its right side at 0.2 r.
void doorIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_width(cr, r * 0.16);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_rectangle(cr, cx - r * 0.7, cy - r * 0.85, r * 0.9, r * 1.7);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.05, cy);
    cairo_line_to(cr, cx + r * 0.95, cy);
    cairo_move_to(cr, cx + r * 0.6, cy - r * 0.35);
    cairo_line_to(cr, cx + r * 0.95, cy);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.35);
    cairo_stroke(cr);
}
// Paints in the current colour, like doorIcon. The discs come after the lines and are wider than
// them, so the line ends are hidden whatever cap style is in force.
void shareIcon(cairo_t* cr, double cx, double cy, double r) {
    cairo_set_line_width(cr, r * 0.16);
    cairo_move_to(cr, cx - r * 0.55, cy);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.55);
    cairo_move_to(cr, cx - r * 0.55, cy);
    cairo_line_to(cr, cx + r * 0.5, cy + r * 0.55);
    cairo_stroke(cr);
    circle(cr, cx - r * 0.55, cy, r * 0.28);
    circle(cr, cx + r * 0.5, cy - r * 0.55, r * 0.28);
    circle(cr, cx + r * 0.5, cy + r * 0.55, r * 0.28);
    cairo_fill(cr);
}
}  // namespace

// icon 0 draws the gear, 1 the door, and other values the share sign. One colour is enough, since
// the gradient is mixed from it towards white and black. The main line keeps its raised place even
// when the second line is empty, unlike in drawCaption.
void swipeButton(cairo_t* cr, int w, int h, int icon, const Caption& c, uint32_t colour) {
    RGBA base = hex(colour);
    ButtonLook look;
    look.top = mix(base, hex(0xffffff), 0.35);
    look.bottom = mix(base, hex(0x000000), 0.35);
    look.radius = h * 0.3;
    look.rim = 5;
    roundRect(cr, 4, 8, w - 8, h - 12, h * 0.3);
    pathShadow(cr, w, h, 0, 3, 4, hex(0x000000, 0.5));
    cairo_new_path(cr);
    glossyButton(cr, 4, 4, w - 8, h - 12, look);
    // With h = 100 the icon is centred at 62 with radius 30, so it ends near 92. The text area,
    // centred 0.3 h right of the middle and w - 1.4 h wide, runs from 100 to w - 40 and stays
    // clear of it.
    double ix = h * 0.62, iy = h / 2.0 - 2, ir = h * 0.3;
    cairo_set_source_rgb(cr, 1, 1, 1);
    if (icon == 0) {
        gear(cr, ix, iy, ir);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (icon == 1) {
        doorIcon(cr, ix, iy, ir);
    } else {
        shareIcon(cr, ix, iy, ir);
    }
    TextStyle st = captionStyle(h * 0.3, false);
    drawTextFit(cr, st, c.main, w / 2.0 + h * 0.3, h / 2.0 - h * 0.12, w - h * 1.4);
    st = captionStyle(h * 0.19, false);
    st.shadow.a = 0;
    drawTextFit(cr, st, c.sub, w / 2.0 + h * 0.3, h / 2.0 + h * 0.22, w - h * 1.4);
}

// The tab is round at the top and square at the bottom, where its side edges run to the last row
// of the picture. The lower border is drawn on that row, so half of its width falls outside. left
// picks blue, otherwise pink.
void swipeTab(cairo_t* cr, int w, int h, const Caption& c, bool left) {
    double r = h * 0.45;
    cairo_new_path(cr);
    cairo_move_to(cr, 2, h);
    cairo_line_to(cr, 2, r);
    cairo_arc(cr, 2 + r, r + 2, r, M_PI, 1.5 * M_PI);
    cairo_line_to(cr, w - 2 - r, 2);
    cairo_arc(cr, w - 2 - r, r + 2, r, 1.5 * M_PI, 2 * M_PI);
    cairo_line_to(cr, w - 2, h);
    cairo_close_path(cr);
    RGBA a = left ? hex(0x2a8cff) : hex(0xff3a9a);
    setLinear(cr, 0, 0, 0, h, {{0, mix(a, hex(0xffffff), 0.3)}, {1, mix(a, hex(0x000000), 0.3)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffffff, 0.85));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle st = captionStyle(h * 0.42, false);
    // Both parts become one string so that they are fitted to the width together and share one
    // size.
    std::string text = c.main + "  " + c.sub;
    drawTextFit(cr, st, text, w / 2.0, h / 2.0 + 2, w * 0.86);
}

// Makes two pictures that belong together: with cover false the plate, with cover true the seal
// laid over it. Both take the same square from the same formulas, so the seal hides the plate
// exactly; change the outline in both branches or the plate will show at the edge.
void maskSeal(cairo_t* cr, int w, int h, bool cover) {
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.46;
    if (!cover) {
        // the plate the setting number sits on
        roundRect(cr, cx - r, cy - r, 2 * r, 2 * r, r * 0.3);
        setChrome(cr, cy - r, cy + r);
        cairo_fill(cr);
        roundRect(cr, cx - r + 10, cy - r + 10, 2 * r - 20, 2 * r - 20, r * 0.25);
        setRadial(cr, cx, cy - 10, 10, r, {{0, hex(0x2a3a8a)}, {1, hex(0x070c2a)}});
        cairo_fill(cr);
        TextStyle st;
        st.font = sans(30, true);
        st.fill = {{0, hex(0xffe07a)}};
        // The label sits near the lower edge, which leaves the middle free for the number.
        drawText(cr, st, "設定", cx, cy + r - 34);
        return;
    }
    // the scratch-off seal that hides it
    roundRect(cr, cx - r, cy - r, 2 * r, 2 * r, r * 0.3);
    pathShadow(cr, w, h, 0, 4, 5, hex(0x000000, 0.55));
    setGold(cr, cy - r, cy + r);
    cairo_fill(cr);
    roundRect(cr, cx - r + 12, cy - r + 12, 2 * r - 24, 2 * r - 24, r * 0.24);
    setLinear(cr, cx - r, cy - r, cx + r, cy + r,
              {{0, hex(0xfff0b0)}, {0.3, hex(0xe8b030)}, {0.5, hex(0xfff6d0)}, {0.7, hex(0xd89a20)}, {1, hex(0xffe08a)}});
    cairo_fill(cr);
    cairo_save(cr);
    roundRect(cr, cx - r + 12, cy - r + 12, 2 * r - 24, 2 * r - 24, r * 0.24);
    cairo_clip(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 6);
    // The stripes run at 45 degrees, 40 px apart, starting from 240 px left of the seal to 280 px
    // right of its left edge. That covers a seal of about 240 px; for a much wider one the range
    // must grow, or the lower left corner stays bare.
    for (int i = -6; i < 8; ++i) {
        cairo_move_to(cr, cx - r + i * 40, cy - r);
        cairo_line_to(cr, cx - r + i * 40 + 2 * r, cy + r);
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    TextStyle st;
    st.font = sans(46, true);
    st.fill = {{0, hex(0x7a3a00)}};
    st.outline = hex(0xfff6d0);
    st.outlineWidth = 3;
    drawText(cr, st, "設定確認", cx, cy - 30);
    st.font = {"DejaVu Sans", true, 56, 4};
    st.fill = {{0, hex(0xff2a6a)}};
    st.outline = hex(0xffffff);
    st.outlineWidth = 4;
    drawText(cr, st, "TAP!", cx, cy + 46);
}

void keihin(cairo_t* cr, int w, int h) {
    // The medal keeps clear of the texts about its frame: the title's prize count just below
    // the frame's centre, and on the results page the 収支 line over the row of medals and
    // the prize line under it. So it rides a little above the centre, with margins all round.
    double cx = w / 2.0, r = std::min(w, h) * 0.265, cy = h * 0.4125;
    circle(cr, cx, cy + 2, r);
    pathShadow(cr, w, h, 0, 2, 3, hex(0x000000, 0.5));
    setGold(cr, cy - r, cy + r);
    cairo_fill(cr);
    circle(cr, cx, cy, r * 0.82);
    // The inner circle of the gradient is shifted up and to the left, which places the bright spot
    // there and makes the face look domed.
    setRadial2(cr, cx - r * 0.3, cy - r * 0.3, 2, cx, cy, r * 0.85,
               {{0, hex(0xfff8d0)}, {0.5, hex(0xffc830)}, {1, hex(0xc07a08)}});
    cairo_fill(cr);
    // reeded edge
    cairo_set_source_rgba(cr, 0.5, 0.3, 0.0, 0.5);
    // The lower limit of 1 px keeps the ridges visible on small medals; the fraction takes over
    // once r passes about 33.
    cairo_set_line_width(cr, std::max(1.0, r * 0.03));
    for (int i = 0; i < 48; ++i) {
        double a = 2 * M_PI * i / 48;
        // The ridges run from 0.86 r to 0.96 r, inside the ring left between the face at 0.82 r
        // and the rim.
        cairo_move_to(cr, cx + std::cos(a) * r * 0.86, cy + std::sin(a) * r * 0.86);
        cairo_line_to(cr, cx + std::cos(a) * r * 0.96, cy + std::sin(a) * r * 0.96);
    }
    cairo_stroke(cr);
    hibiscusPetals(cr, cx, cy - r * 0.08, r * 0.5, -90);
    setRadial(cr, cx, cy - r * 0.08, 1, r * 0.5, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xd0002a)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x7a2000, 0.8));
    cairo_set_line_width(cr, std::max(1.0, r * 0.025));
    cairo_stroke(cr);
    TextStyle st;
    st.font = sans(r * 0.3, true);
    st.fill = {{0, hex(0x7a3a00)}};
    st.outline = hex(0xfff6d0);
    st.outlineWidth = r * 0.03;
    drawText(cr, st, "景品", cx, cy + r * 0.6);
    ellipse(cr, cx - r * 0.35, cy - r * 0.5, r * 0.3, r * 0.14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
}

// Draws a coloured disc, then a white sign chosen by kind, then a gloss over both. kind must be 0
// to 5, because it indexes the colour table before the switch is reached; the default branch
// serves 5.
void dockIcon(cairo_t* cr, int w, int h, int kind) {
    double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) * 0.46;
    const uint32_t colours[] = {0x1aa0f0, 0xffb020, 0x6a7a9a, 0x20b060, 0xa050e0, 0xff4a8a};
    RGBA c = hex(colours[kind]);
    circle(cr, cx, cy, r);
    setLinear(cr, 0, cy - r, 0, cy + r, {{0, mix(c, hex(0xffffff), 0.35)}, {1, mix(c, hex(0x000000), 0.3)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xffffff, 0.9));
    cairo_set_line_width(cr, r * 0.07);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    double g = r * 0.5;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    switch (kind) {
    case 0: {  // posting: speech bubble
        roundRect(cr, cx - g, cy - g * 0.75, 2 * g, g * 1.3, g * 0.45);
        cairo_move_to(cr, cx - g * 0.4, cy + g * 0.5);
        cairo_line_to(cr, cx - g * 0.7, cy + g * 0.95);
        cairo_line_to(cr, cx + g * 0.05, cy + g * 0.5);
        cairo_fill(cr);
        // The three dots take the disc's base colour, so they look like holes in the white bubble.
        setColor(cr, c);
        for (int i = -1; i <= 1; ++i) circle(cr, cx + i * g * 0.5, cy - g * 0.1, g * 0.13);
        cairo_fill(cr);
        break;
    }
    case 1:  // review: star
        star(cr, cx, cy + g * 0.05, g * 1.05, g * 0.45, 5);
        cairo_fill(cr);
        break;
    case 2:  // config: gear
        gear(cr, cx, cy, g);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        break;
    case 3: {  // site: globe
        cairo_set_line_width(cr, r * 0.09);
        circle(cr, cx, cy, g);
        cairo_stroke(cr);
        ellipse(cr, cx, cy, g * 0.42, g);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - g, cy);
        cairo_line_to(cr, cx + g, cy);
        // At half the radius above or below the centre, a circle is 0.866 g wide to either side.
        // Ending the lines at 0.85 g makes them meet the globe's outline without poking through.
        cairo_move_to(cr, cx - g * 0.85, cy - g * 0.5);
        cairo_line_to(cr, cx + g * 0.85, cy - g * 0.5);
        cairo_move_to(cr, cx - g * 0.85, cy + g * 0.5);
        cairo_line_to(cr, cx + g * 0.85, cy + g * 0.5);
        cairo_stroke(cr);
        break;
    }
    case 4:  // apps: grid
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j) roundRect(cr, cx - g + i * g * 1.1, cy - g + j * g * 1.1, g * 0.9, g * 0.9, g * 0.22);
        cairo_fill(cr);
        break;
    default: {  // help: question mark
        TextStyle st;
        st.font = {"DejaVu Sans", true, r * 1.3, 0};
        st.fill = {{0, hex(0xffffff)}};
        drawText(cr, st, "?", cx, cy + r * 0.03);
        break;
    }
    }
    ellipse(cr, cx, cy - r * 0.55, r * 0.6, r * 0.28);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_fill(cr);
}

// The background colour repeats after four entries, so n = 4 looks like n = 0. n must not be
// negative, since the remainder would then be negative too and index before the table.
void creditIcon(cairo_t* cr, int w, int h, int n) {
    const uint32_t bg[] = {0x2a8cff, 0xff4a8a, 0x20b060, 0xffb020};
    double cx = w / 2.0, cy = h / 2.0, r = w * 0.46;
    circle(cr, cx, cy, r);
    setLinear(cr, 0, 0, 0, h, {{0, mix(hex(bg[n % 4]), hex(0xffffff), 0.4)}, {1, hex(bg[n % 4])}});
    cairo_fill(cr);
    cairo_save(cr);
    circle(cr, cx, cy, r);
    cairo_clip(cr);
    // simple portrait silhouette
    circle(cr, cx, cy - r * 0.18, r * 0.36);
    // The shoulders are an ellipse that reaches down to 1.5 r, well past the disc; the clip cuts
    // it to the round edge.
    ellipse(cr, cx, cy + r * 0.9, r * 0.72, r * 0.6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.92);
    cairo_fill(cr);
    cairo_restore(cr);
    // The border is stroked after the restore, because the clip would have removed its outer half.
    circle(cr, cx, cy, r);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void creditLink(cairo_t* cr, int w, int h) {
    // The empty second line makes drawCaption use its single-line layout, with larger, centred
    // text.
    pillButton(cr, w, h, 0x5ab8ff, 0x1a78e0, {"LINK", ""});
}

}  // namespace art

// --- login bonus ------------------------------------------------------------------------------------------
namespace art {

void loginBand(cairo_t* cr, int w, int h) {
    // Laid over the white bar of the login bonus: it is full width before its two lines
    // fade in, so the bar carries its own ornament (rules, blooms, two turbo emblems)
    // and is never a blank white band. The middle stays white for the black lines.
    for (double y : {6.0, double(h - 10)}) {
        cairo_rectangle(cr, 0, y, w, 4);
        setLinear(cr, 0, 0, w, 0, {{0, hex(0xff7a2a, 0)}, {0.2, hex(0xffa020)}, {0.5, hex(0xffd040)},
                                   {0.8, hex(0xffa020)}, {1, hex(0xff7a2a, 0)}});
        cairo_fill(cr);
    }
    // Centre x, centre y and radius in fixed pixels, not scaled with w and h. The x values pair up
    // to sums near 770, so the pattern is balanced for a picture about that wide and has to be
    // redone for another width.
    const double blooms[][3] = {{28, 30, 20}, {172, 116, 16}, {600, 28, 16}, {742, 112, 20}, {196, 26, 11}, {572, 118, 11}};
    for (auto& b : blooms) {
        hibiscusPetals(cr, b[0], b[1], b[2], b[0]);
        setColor(cr, hex(0xff4a8a, 0.22));
        cairo_fill(cr);
    }
    // The emblems stay inside the middle 576 of the bar: the narrowest screen shows no more.
    for (double cx : {w / 2.0 - 236, w / 2.0 + 236}) {
        const double cy = h / 2.0, r = 40;
        circle(cr, cx, cy, r + 4);
        setGold(cr, cy - r, cy + r);
        cairo_fill(cr);
        circle(cr, cx, cy, r);
        setRadial2(cr, cx - 14, cy - 16, 2, cx, cy, r,
                   {{0, hex(0x6ad0ff)}, {0.6, hex(0x0a7ae0)}, {1, hex(0x0a3aa0)}});
        cairo_fill(cr);
        TextStyle st;
        st.font = {"DejaVu Sans", true, 17, 1};
        st.fill = {{0, hex(0xffffff)}};
        st.outline = hex(0x04205a);
        st.outlineWidth = 2;
        drawText(cr, st, "AUTO", cx, cy - 13);
        drawText(cr, st, "TURBO", cx, cy + 5);
        st.font = {"DejaVu Sans", true, 13, 0};
        st.fill = {{0, hex(0xffe07a)}};
        drawText(cr, st, "x500", cx, cy + 24);
    }
}

// The fill is nearly opaque so that white text stays readable over a bright background. The
// border's gradient runs sideways and is strongest in the middle, while the fill's runs downwards.
void loginHeadingPlate(cairo_t* cr, int w, int h) {
    // Behind white headings that come to rest over whatever the screen shows there (the
    // title's orange logo): the login bonus's two headings, a mission popup's number.
    roundRect(cr, 3, 3, w - 6, h - 6, (h - 6) / 2.0);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0x0a1a4a, 0.9)}, {1, hex(0x050d2a, 0.9)}});
    cairo_fill_preserve(cr);
    setLinear(cr, 0, 0, w, 0, {{0, hex(0xffa020, 0.3)}, {0.5, hex(0xffd040, 0.95)}, {1, hex(0xffa020, 0.3)}});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}


void focusRing(cairo_t* cr, int w, int h) {
    // Cut in nine (40 px corners, straight 16 px edges between them) and stretched around
    // the focused button: every curve and the sparkle stay inside the corners.
    const double inset = 14, r = 22;
    // Takes the context as a parameter because glow passes its own to the callback. It is called
    // again before each stroke, since cairo_stroke clears the path.
    auto ring = [&](cairo_t* c) { roundRect(c, inset, inset, w - 2 * inset, h - 2 * inset, r); };
    glow(cr, w, h, 6, hex(0xffb020, 0.9), [&](cairo_t* c) {
        ring(c);
        cairo_set_line_width(c, 8);
        cairo_stroke(c);
    });
    ring(cr);
    setColor(cr, hex(0x5a2a00, 0.85));
    // Three strokes on one line, from wide to narrow: the 6 px gold leaves 1.5 px of brown on
    // either side, and the 1.5 px white runs down its middle. In another order the wider strokes
    // would cover the narrower ones.
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
    ring(cr);
    setLinear(cr, 0, inset, 0, h - inset, {{0, hex(0xfff6b0)}, {0.5, hex(0xffc030)}, {1, hex(0xff7a1a)}});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    ring(cr);
    setColor(cr, hex(0xffffff, 0.9));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Centred 20 px from the top and right edges with a size of 11, it stays within the 40 px
    // corner and is not stretched with the edges.
    sparkle(cr, w - inset - 6, inset + 6, 11, hex(0xfff8d0));
}

}  // namespace art

// The mascot: a round little island lion-dog with a hibiscus in its mane, drawn in
// unit space (about 200 units tall, centred on the origin) and placed by the callers.
#include <cmath>

#include "assetgen/Art.h"
#include "assetgen/Canvas.h"

namespace art {

namespace {

// The arm hangs straight down at 0 degrees, and positive angles turn it clockwise on screen. So 18
// swings the left arm outwards and -18 the right one. sx picks the side and also shifts the
// shoulder: 1.15 puts it at x = 39.1 instead of 34. len stretches the arm but leaves its width and
// the hand's size alone.
void arm(cairo_t* cr, double sx, double angDeg, const RGBA& fur, const RGBA& line, double len = 1.0) {
    cairo_save(cr);
    cairo_translate(cr, sx * 34, 18);
    cairo_rotate(cr, angDeg * M_PI / 180);
    ellipse(cr, 0, 22 * len, 11, 25 * len);
    setColor(cr, fur);
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The hand is painted after the arm so that it covers the arm's outline at the wrist.
    circle(cr, 0, 44 * len, 11);
    setColor(cr, hex(0xfff0d8));
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Builds the figure back to front, with later parts covering earlier ones, so the order of the
// blocks decides what is in front. It changes line join, cap and width without saving them; mascot
// gives it a context of its own.
void figure(cairo_t* cr, Pose pose) {
    const RGBA fur = hex(0xffb43a), furDark = hex(0xe07a10), mane = hex(0xff7a1a), line = hex(0x5a2a08);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // tail
    cairo_new_path(cr);
    cairo_move_to(cr, 30, 62);
    cairo_curve_to(cr, 70, 70, 78, 30, 58, 26);
    cairo_curve_to(cr, 46, 24, 48, 42, 58, 40);
    setColor(cr, line);
    cairo_set_line_width(cr, 13);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The same curve is stroked twice, 13 units wide in the dark colour and then 8 in the mane
    // colour, which leaves a 2.5-unit outline on both sides.
    cairo_stroke_preserve(cr);
    setColor(cr, mane);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    // feet
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, s * 20, 92, 17, 10);
        setColor(cr, hex(0xfff0d8));
        cairo_fill_preserve(cr);
        setColor(cr, line);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // raised arms go behind the head
    double la = 18, ra = -18;
    double raisedLen = 1.5;
    if (pose == Pose::Wave) ra = -150;
    if (pose == Pose::Banzai) {
        la = 162;
        ra = -162;
        raisedLen = 1.9;
    }
    // body with an aloha shirt
    cairo_new_path(cr);
    cairo_move_to(cr, -36, 14);
    cairo_curve_to(cr, -46, 50, -40, 86, -20, 88);
    cairo_line_to(cr, 20, 88);
    cairo_curve_to(cr, 40, 86, 46, 50, 36, 14);
    cairo_close_path(cr);
    setLinear(cr, 0, 14, 0, 88, {{0, hex(0x2a9cff)}, {1, hex(0x0a4ac8)}});
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_save(cr);
    // Repeats the shirt outline because the stroke consumed it. As a clip it cuts off flowers that
    // cross the hem or sides, so these curves must stay equal to the ones above.
    cairo_move_to(cr, -36, 14);
    cairo_curve_to(cr, -46, 50, -40, 86, -20, 88);
    cairo_line_to(cr, 20, 88);
    cairo_curve_to(cr, 40, 86, 46, 50, 36, 14);
    cairo_close_path(cr);
    cairo_clip(cr);
    const double prints[][2] = {{-22, 40}, {14, 34}, {-6, 66}, {26, 70}, {-30, 74}};
    for (auto& p : prints) {
        // The flower's x position doubles as its rotation, which turns the five prints differently
        // without another table.
        hibiscusPetals(cr, p[0], p[1], 9, p[0]);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
        circle(cr, p[0], p[1], 2);
        setColor(cr, hex(0xffd020));
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // arms at the sides
    if (pose != Pose::Banzai) arm(cr, -1, la, fur, line);
    if (pose == Pose::Stand) arm(cr, 1, ra, fur, line);
    // mane
    for (int i = 0; i < 14; ++i) {
        double a = 2 * M_PI * i / 14;
        circle(cr, 62 * std::cos(a), -42 + 58 * std::sin(a), 17);
    }
    setColor(cr, line);
    cairo_fill(cr);
    for (int i = 0; i < 14; ++i) {
        double a = 2 * M_PI * i / 14;
        circle(cr, 60 * std::cos(a), -42 + 56 * std::sin(a), 14.5);
    }
    setRadial(cr, 0, -42, 30, 78, {{0, hex(0xffa040)}, {1, mane}});
    cairo_fill(cr);
    // ears
    for (int s = -1; s <= 1; s += 2) {
        ellipse(cr, s * 44, -88, 14, 16);
        setColor(cr, furDark);
        cairo_fill_preserve(cr);
        setColor(cr, line);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        ellipse(cr, s * 44, -86, 7, 9);
        setColor(cr, hex(0xffb0a0));
        cairo_fill(cr);
    }
    // head
    ellipse(cr, 0, -42, 52, 48);
    setRadial2(cr, -16, -62, 6, 0, -42, 56, {{0, hex(0xffe6a0)}, {0.6, fur}, {1, furDark}});
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    // muzzle
    ellipse(cr, 0, -26, 26, 18);
    setColor(cr, hex(0xfff3dc));
    cairo_fill(cr);
    // eyes
    for (int s = -1; s <= 1; s += 2) {
        double ex = s * 20, ey = -50;
        ellipse(cr, ex, ey, 10, 13);
        setColor(cr, hex(0x1a0e20));
        cairo_fill(cr);
        ellipse(cr, ex, ey + 4, 7, 6);
        setColor(cr, hex(0x2a6ad8));
        cairo_fill(cr);
        // The glints use the same offset in both eyes instead of being mirrored, so the light
        // appears to come from one side.
        circle(cr, ex - 3, ey - 5, 4);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        circle(cr, ex + 4, ey + 3, 1.8);
        cairo_fill(cr);
        // brows
        cairo_new_path(cr);
        // The 3-unit lift goes to the left end of the left brow and the right end of the right
        // one, so both rise outwards and look friendly.
        cairo_move_to(cr, ex - 8, ey - 19 - (s < 0 ? 3 : 0));
        cairo_line_to(cr, ex + 8, ey - 19 - (s > 0 ? 3 : 0));
        setColor(cr, line);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // cheeks
        ellipse(cr, s * 34, -30, 9, 5.5);
        setColor(cr, hex(0xff6a8a, 0.55));
        cairo_fill(cr);
    }
    // nose and open smile
    ellipse(cr, 0, -34, 6, 4.2);
    setColor(cr, hex(0x3a1a10));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, -13, -25);
    cairo_curve_to(cr, -10, -8, 10, -8, 13, -25);
    cairo_close_path(cr);
    setColor(cr, hex(0xa0102a));
    cairo_fill_preserve(cr);
    setColor(cr, line);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    ellipse(cr, 0, -15, 6, 3.5);
    setColor(cr, hex(0xff7a90));
    cairo_fill(cr);
    // lei
    for (int i = 0; i < 9; ++i) {
        // The nine flowers hang along an arc from 21.6 to 158.4 degrees, the lower part of a flat
        // ellipse. The middle one, i = 4, sits lowest at (0, 20).
        double a = M_PI * (0.12 + 0.76 * i / 8.0);
        double x = 30 * std::cos(a), y = 10 + 10 * std::sin(a);
        RGBA c = (i % 3 == 0) ? hex(0xff3a6a) : (i % 3 == 1) ? hex(0xffe04a) : hex(0xff8ad0);
        hibiscusPetals(cr, x, y, 8, i * 40);
        setColor(cr, c);
        cairo_fill(cr);
    }
    // raised arms in front, beside the head
    if (pose == Pose::Banzai) arm(cr, -1.15, la, fur, line, raisedLen);
    if (pose != Pose::Stand) arm(cr, 1.15, ra, fur, line, raisedLen);
    // hibiscus in the mane
    hibiscusPetals(cr, 40, -84, 20, -30);
    setRadial(cr, 40, -84, 2, 20, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xe0103a)}});
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8a0020));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    circle(cr, 40, -84, 3);
    setColor(cr, hex(0xffe020));
    cairo_fill(cr);
}

}  // namespace

void mascot(cairo_t* cr, double cx, double cy, double scale, Pose pose, Light light) {
    cairo_surface_t* target = cairo_get_target(cr);
    // The layer takes its size from the target, which therefore has to be an image surface; for
    // other kinds cairo reports 0.
    int w = cairo_image_surface_get_width(target), h = cairo_image_surface_get_height(target);
    // Draw into a layer so the unlit tint and the lit halo apply to the figure only.
    Surface layer(w, h);
    {
        Ctx c(layer);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // Copying the caller's matrix puts the figure at the same pixels in the layer as a direct
        // drawing would, even if the caller has moved or scaled cr.
        cairo_set_matrix(c, &m);
        cairo_translate(c, cx, cy);
        cairo_scale(c, scale, scale);
        figure(c, pose);
        if (light == Light::Off) {
            cairo_identity_matrix(c);
            // ATOP tints just those pixels the figure already covers and leaves the rest of the
            // layer transparent. At 0.86 alpha, 14 percent of the original colour remains.
            cairo_set_operator(c, CAIRO_OPERATOR_ATOP);
            cairo_set_source_rgba(c, 0.04, 0.05, 0.16, 0.86);
            cairo_paint(c);
        }
    }
    cairo_save(cr);
    // The layer already contains the caller's transform, so it is painted back pixel for pixel.
    // Without the reset the transform would apply twice.
    cairo_identity_matrix(cr);
    if (light == Light::On) {
        // The halo is blurred in a copy, because the sharp layer is still needed for the final
        // paint.
        Surface halo(w, h);
        {
            Ctx c(halo);
            cairo_set_source_surface(c, layer.get(), 0, 0);
            cairo_paint(c);
        }
        // The blur grows with the figure but does not drop below 6, so small mascots still get a
        // visible halo.
        blur(halo, 10 * std::max(0.6, scale));
        cairo_set_source_rgba(cr, 1.0, 0.85, 0.55, 1.0);
        cairo_mask_surface(cr, halo.get(), 0, 0);
        // Masking a second time strengthens the soft edge: where the halo's alpha is 0.5, two
        // passes give 0.75.
        cairo_mask_surface(cr, halo.get(), 0, 0);
    }
    cairo_set_source_surface(cr, layer.get(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void charaInGame(cairo_t* cr, int w, int h, bool lit) {
    // The smaller ratio wins, so the figure fits both ways: at 380 x 215 the ratios are 2 and 1,
    // and s becomes 1. The further factor of 0.92 leaves a margin for the halo.
    double s = std::min(w / 190.0, h / 215.0);
    if (lit) {
        circle(cr, w / 2.0, h / 2.0, w * 0.5);
        setRadial(cr, w / 2.0, h / 2.0, 0, w * 0.5, {{0, hex(0xfff0a0, 0.55)}, {1, hex(0xff60a0, 0)}});
        cairo_fill(cr);
    }
    mascot(cr, w / 2.0, h / 2.0 + 6 * s, s * 0.92, lit ? Pose::Wave : Pose::Stand, lit ? Light::On : Light::Off);
}

// The title shows this centred a little right of the logo's middle: the mascot waves from
// behind the top right of the lettering, so only its upper half rises above the logo.
void charaTitle(cairo_t* cr, int w, int h) {
    // The position follows the canvas, but the scale of 1.3, the glow radius of 170 and the
    // sparkle offsets are fixed pixels and need adjusting if the canvas size changes.
    double mx = w * 0.66, my = h * 0.245, s = 1.3;
    circle(cr, mx, my, 170);
    setRadial(cr, mx, my, 0, 170, {{0, hex(0xfff6c0, 0.75)}, {1, hex(0xffd0e0, 0)}});
    cairo_fill(cr);
    mascot(cr, mx, my, s, Pose::Wave, Light::On);
    sparkle(cr, mx - 150, my - 90, 20, hex(0xffffff));
    sparkle(cr, mx + 120, my - 110, 14, hex(0xfff0a0));
    sparkle(cr, mx - 120, my + 60, 10, hex(0xffffff));
}

void charaBanzai(cairo_t* cr, int w, int h) {
    // Fits a 200 x 250 box by the tighter side. The 22 * s shift moves the figure down, since its
    // mane reaches further above the origin than its feet do below it.
    double s = std::min(w / 200.0, h / 250.0);
    mascot(cr, w / 2.0, h / 2.0 + 22 * s, s, Pose::Banzai, Light::On);
    sparkle(cr, w * 0.14, h * 0.12, 18, hex(0xffffff));
    sparkle(cr, w * 0.86, h * 0.1, 14, hex(0xfff080));
}

}  // namespace art

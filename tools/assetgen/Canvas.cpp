/*
 * Drawing toolkit on top of Cairo and Pango: it owns image surfaces, sets colour and gradient
 * sources, builds paths, lays out styled text, blurs pixels and composes these into ready-made
 * ornaments. Path helpers only append to the current path and source helpers only set the source,
 * so the caller decides when to fill or stroke. Soft effects draw a shape on a temporary surface
 * of the target's size, blur its pixels there and use the result as a mask for one colour. Code
 * that touches pixels directly must flush the surface first and mark it dirty afterwards.
 */
#include "assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace art {

// Takes 0xRRGGBB and scales each byte to 0..1, so 0xff8000 gives r 1.0, g about 0.502 and b 0.
// Alpha is passed separately.
RGBA hex(uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
// Blends all four channels, alpha included, linearly from x at t = 0 to y at t = 1. t is not
// clamped, so values outside 0..1 extrapolate.
RGBA mix(const RGBA& x, const RGBA& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
RGBA withAlpha(const RGBA& c, double a) { return {c.r, c.g, c.b, a}; }

// --- Surface ------------------------------------------------------------------------------
Surface::Surface(int w, int h) : w_(std::max(1, w)), h_(std::max(1, h)) {
    s_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_);
}
Surface::~Surface() {
    if (s_) cairo_surface_destroy(s_);
}
// Ownership of the Cairo surface moves over; the null left behind keeps the source's destructor
// from releasing it a second time.
Surface::Surface(Surface&& o) noexcept : s_(o.s_), w_(o.w_), h_(o.h_) { o.s_ = nullptr; }
Surface& Surface::operator=(Surface&& o) noexcept {
    if (this != &o) {
        if (s_) cairo_surface_destroy(s_);
        s_ = o.s_;
        w_ = o.w_;
        h_ = o.h_;
        o.s_ = nullptr;
    }
    return *this;
}

// Cairo delivers the PNG in chunks, and each is appended to the vector passed as the closure.
static cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int len) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + len);
    return CAIRO_STATUS_SUCCESS;
}
std::vector<unsigned char> Surface::png() const {
    std::vector<unsigned char> out;
    cairo_surface_flush(s_);
    cairo_surface_write_to_png_stream(s_, appendBytes, &out);
    return out;
}

Ctx::Ctx(Surface& s) : cr_(cairo_create(s.get())) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_BEST);
}
Ctx::~Ctx() { cairo_destroy(cr_); }

// --- sources -------------------------------------------------------------------------------
void setColor(cairo_t* cr, const RGBA& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

static void addStops(cairo_pattern_t* p, std::initializer_list<Stop> stops) {
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.c.a);
}
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    addStops(p, stops);
    // The context takes its own reference to the pattern, so ours can be dropped straight away.
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops) {
    setRadial2(cr, cx, cy, r0, cx, cy, r1, stops);
}
// The start circle may have a different centre from the end circle, which moves the highlight off
// the middle; setRadial is the case where both centres agree.
void setRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<Stop> stops) {
    cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
    addStops(p, stops);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}
// Vertical gradient from y0 to y1 whose dark stop at 0.5 jumps to a light one at 0.56, which reads
// as a reflected horizon. k scales brightness and is capped at 1.0 per channel, so large values
// wash out towards white.
void setChrome(cairo_t* cr, double y0, double y1, double k) {
    auto g = [k](uint32_t c) {
        RGBA v = hex(c);
        v.r = std::min(1.0, v.r * k);
        v.g = std::min(1.0, v.g * k);
        v.b = std::min(1.0, v.b * k);
        return v;
    };
    setLinear(cr, 0, y0, 0, y1,
              {{0.0, g(0xfdfeff)}, {0.18, g(0xc9d2de)}, {0.42, g(0x7d8899)}, {0.5, g(0x4a5466)},
               {0.56, g(0xb8c2d0)}, {0.8, g(0xeef2f8)}, {1.0, g(0x8a94a6)}});
}
void setGold(cairo_t* cr, double y0, double y1) {
    setLinear(cr, 0, y0, 0, y1,
              {{0.0, hex(0xfff6c0)}, {0.25, hex(0xffd24a)}, {0.5, hex(0xb77a0c)}, {0.56, hex(0xe8a82a)},
               {0.8, hex(0xffe68a)}, {1.0, hex(0x9a6208)}});
}

// --- paths --------------------------------------------------------------------------------------
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The radius cannot exceed half the shorter side: a 40 by 20 box asked for 15 gets 10 and
    // becomes a pill. Without the limit the corner arcs would overlap.
    r = std::min({r, w / 2, h / 2});
    // Starts a separate outline, so no line is drawn from an earlier current point and several
    // shapes can share one path, as the ring in chromeFrame does.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}
// Adds a unit circle under a scaled matrix. The matrix is restored before the caller strokes, so
// the line keeps an even width, while the path survives because cairo_save does not cover it. rx
// and ry must not be zero, since Cairo rejects a matrix that cannot be inverted.
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}
void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
}
// Walks 2n corners, alternating outer and inner radius. For n = 5 each step is 36 degrees; y
// points down, so rotDeg = -90 puts the first tip at the top.
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int n, double rotDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * n; ++i) {
        double a = (rotDeg + i * 180.0 / n) * M_PI / 180.0;
        double r = (i % 2) ? rIn : rOut;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}
void hibiscusPetals(cairo_t* cr, double cx, double cy, double r, double rotDeg) {
    cairo_new_sub_path(cr);
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        // Petals are 72 degrees apart but span only 68 at their base, so a short line across the 4
        // degree gap joins each one to the next.
        double a0 = (rotDeg + i * 72.0 - 34) * M_PI / 180.0;
        double a1 = (rotDeg + i * 72.0 + 34) * M_PI / 180.0;
        double am = (rotDeg + i * 72.0) * M_PI / 180.0;
        double rin = r * 0.18;
        double x0 = cx + rin * std::cos(a0), y0 = cy + rin * std::sin(a0);
        if (i == 0) cairo_move_to(cr, x0, y0);
        else cairo_line_to(cr, x0, y0);
        // broad, slightly ruffled petal tip
        double c1 = r * 1.05, c2 = r * 1.02;
        cairo_curve_to(cr, cx + c1 * std::cos(a0 - 0.12), cy + c1 * std::sin(a0 - 0.12),
                       cx + r * std::cos(am - 0.42), cy + r * std::sin(am - 0.42),
                       cx + r * 0.97 * std::cos(am - 0.12), cy + r * 0.97 * std::sin(am - 0.12));
        cairo_curve_to(cr, cx + r * 1.04 * std::cos(am), cy + r * 1.04 * std::sin(am),
                       cx + r * 1.0 * std::cos(am + 0.1), cy + r * 1.0 * std::sin(am + 0.1),
                       cx + r * 0.96 * std::cos(am + 0.2), cy + r * 0.96 * std::sin(am + 0.2));
        // The third curve runs from the tip back to the inner radius on the petal's far side,
        // where the next petal's connecting line begins.
        cairo_curve_to(cr, cx + r * std::cos(am + 0.45), cy + r * std::sin(am + 0.45),
                       cx + c2 * std::cos(a1 + 0.12), cy + c2 * std::sin(a1 + 0.12),
                       cx + rin * std::cos(a1), cy + rin * std::sin(a1));
    }
    cairo_close_path(cr);
}
// Starts at the bottom point, goes up the left lobe to the notch at cy - 0.35 s, then mirrors the
// same control points down the right side.
void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s * 0.9);
    cairo_curve_to(cr, cx - s * 1.3, cy + s * 0.1, cx - s * 0.9, cy - s * 0.9, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.9, cy - s * 0.9, cx + s * 1.3, cy + s * 0.1, cx, cy + s * 0.9);
    cairo_close_path(cr);
}

// --- text -----------------------------------------------------------------------------------
Font sans(double px, bool bold) { return {"Noto Sans CJK JP", bold, px, 0}; }
// These helpers only name a family. Pango substitutes another font if that family is not
// installed, which changes widths and shapes without an error.
Font round(double px) { return {"MotoyaLMaru", false, px, 0}; }
Font serif(double px, bool bold) { return {"Noto Serif CJK JP", bold, px, 0}; }
Font digital(double px) { return {"DSEG7 Classic", true, px, 0}; }
Font latin(double px, bool bold) { return {"DejaVu Sans", bold, px, 0}; }

// Builds the layout shared by measuring and drawing, so both see identical metrics. The caller
// owns the result and must release it with g_object_unref.
static PangoLayout* makeLayout(cairo_t* cr, const TextStyle& st, const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Fixed resolution and no hinting so output does not depend on the display setup.
    PangoContext* pc = pango_layout_get_context(layout);
    pango_cairo_context_set_resolution(pc, 96);
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pc, fo);
    cairo_font_options_destroy(fo);
    // The layout caches what it derived from its context, so it has to be told that the resolution
    // and font options changed.
    pango_layout_context_changed(layout);

    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.font.family.c_str());
    pango_font_description_set_weight(fd, st.font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in pixels rather than points, given in Pango units: 20 px is passed as
    // 20 * 1024 = 20480.
    pango_font_description_set_absolute_size(fd, st.font.px * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    if (st.font.letterSpacing != 0) {
        PangoAttrList* attrs = pango_attr_list_new();
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(st.font.letterSpacing * PANGO_SCALE)));
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
    }
    if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, float(st.lineSpacing));
    pango_layout_set_alignment(layout, st.align == Align::Left    ? PANGO_ALIGN_LEFT
                                       : st.align == Align::Right ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

void measureText(const TextStyle& st, const std::string& text, double* w, double* h) {
    // Pango needs a Cairo context to lay text out; nothing is drawn on this small surface, so its
    // size does not matter.
    Surface tmp(4, 4);
    Ctx cr(tmp);
    PangoLayout* layout = makeLayout(cr, st, text);
    PangoRectangle ink, logical;
    // The logical box includes line height and advance widths, not just inked pixels, and leaves
    // out outlines, glow and shadow. Either result pointer may be null.
    pango_layout_get_extents(layout, &ink, &logical);
    if (w) *w = logical.width / double(PANGO_SCALE);
    if (h) *h = logical.height / double(PANGO_SCALE);
    g_object_unref(layout);
}

// Paints from back to front: glow, shadow, outer outline, inner outline, fill. x is the left edge,
// centre or right edge according to the alignment, and y is the vertical middle of the logical
// box. With a width of 100 and x = 200, centred text starts at 150. The context's current path is
// lost, because cairo_save does not keep it.
void drawText(cairo_t* cr, const TextStyle& st, const std::string& text, double x, double y) {
    PangoLayout* layout = makeLayout(cr, st, text);
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    double lw = logical.width / double(PANGO_SCALE), lh = logical.height / double(PANGO_SCALE);
    double lx = logical.x / double(PANGO_SCALE), ly = logical.y / double(PANGO_SCALE);
    double ox = st.align == Align::Left ? x : st.align == Align::Right ? x - lw : x - lw / 2;
    double oy = y - lh / 2;
    ox -= lx;
    oy -= ly;

    // Rebuilds the glyph outlines for each layer, since stroking and filling consume the path. It
    // takes the context as a parameter so that the glow can use it on its temporary surface.
    auto path = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, ox, oy);
        pango_cairo_layout_path(c, layout);
    };
    cairo_surface_t* target = cairo_get_target(cr);
    // The glow surface needs the target's pixel size, so cr has to draw on an image surface.
    int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);

    cairo_save(cr);
    if (st.glow.a > 0 && st.glowRadius > 0) {
        glow(cr, tw, th, st.glowRadius, st.glow, [&](cairo_t* c) {
            path(c);
            // Two units wider than the widest outline stroke, so the glow starts one unit outside
            // it.
            cairo_set_line_width(c, std::max(st.outlineWidth, st.outline2Width) * 2 + 2);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
            cairo_set_source_rgb(c, 1, 1, 1);
            cairo_stroke_preserve(c);
            cairo_fill(c);
        });
    }
    if (st.shadow.a > 0) {
        cairo_save(cr);
        cairo_translate(cr, st.shadowDx, st.shadowDy);
        path(cr);
        setColor(cr, st.shadow);
        // The shadow is stroked as wide as the outlines, so its silhouette matches the finished
        // text and not just the bare glyphs.
        double sw = std::max(st.outlineWidth, st.outline2Width) * 2;
        if (sw > 0) {
            cairo_set_line_width(cr, sw);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // Round joins avoid the long spikes that mitred strokes form at sharp glyph corners.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    if (st.outline2.a > 0 && st.outline2Width > 0) {
        path(cr);
        setColor(cr, st.outline2);
        // A stroke is centred on the glyph edge, so the width is doubled to get the wanted part
        // outside. The inner outline is painted over this one: with widths 6 and 4, a ring of 2
        // stays visible.
        cairo_set_line_width(cr, st.outline2Width * 2);
        cairo_stroke(cr);
    }
    if (st.outline.a > 0 && st.outlineWidth > 0) {
        path(cr);
        setColor(cr, st.outline);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_stroke(cr);
    }
    path(cr);
    // No stops means white, and a single stop is a solid colour whose position is ignored.
    if (st.fill.size() <= 1) {
        setColor(cr, st.fill.empty() ? RGBA{1, 1, 1, 1} : st.fill[0].c);
    } else {
        // The gradient spans the inked area, not the logical box, so its end colours land on
        // visible glyphs instead of empty line space. Several lines of text share one gradient.
        double iy = oy + ink.y / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, iy, 0, iy + ih);
        for (const auto& s : st.fill) cairo_pattern_add_color_stop_rgba(p, s.at, s.c.r, s.c.g, s.c.b, s.c.a);
        cairo_set_source(cr, p);
        cairo_pattern_destroy(p);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(layout);
}

// Text 250 wide with maxW 200 drops from 40 px to 32 px; narrower text is never enlarged. Only the
// font size changes, while outlines, shadow and letter spacing keep their values. The style is a
// copy, so the caller's stays as it was.
void drawTextFit(cairo_t* cr, TextStyle st, const std::string& text, double x, double y, double maxW) {
    double w = 0;
    measureText(st, text, &w, nullptr);
    if (w > maxW && w > 0) st.font.px *= maxW / w;
    drawText(cr, st, text, x, y);
}

// --- effects -----------------------------------------------------------------------------------
// One box pass over rows (horizontal) or columns (vertical) of premultiplied ARGB.
static void boxPass(uint8_t* data, int w, int h, int stride, int r, bool vertical) {
    if (r <= 0) return;
    int n = vertical ? h : w;
    int lines = vertical ? w : h;
    // Holds the original row or column, because the results overwrite the pixels that later
    // windows still have to read.
    std::vector<uint32_t> line(size_t(n) * 4);
    for (int l = 0; l < lines; ++l) {
        auto px = [&](int i) -> uint8_t* {
            return vertical ? data + size_t(i) * stride + size_t(l) * 4 : data + size_t(l) * stride + size_t(i) * 4;
        };
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c) line[size_t(i) * 4 + c] = px(i)[c];
        uint32_t sum[4] = {0, 0, 0, 0};
        int win = 2 * r + 1;
        // Fills the window for pixel 0. Positions beyond either end repeat the edge pixel, so the
        // divisor is the same everywhere and borders do not fade.
        for (int i = -r; i <= r; ++i) {
            int k = std::clamp(i, 0, n - 1);
            for (int c = 0; c < 4; ++c) sum[c] += line[size_t(k) * 4 + c];
        }
        for (int i = 0; i < n; ++i) {
            uint8_t* p = px(i);
            // Adding half the window rounds to nearest: with r = 1 and values 0, 0, 255, the
            // middle pixel becomes (255 + 1) / 3 = 85.
            for (int c = 0; c < 4; ++c) p[c] = uint8_t((sum[c] + win / 2) / win);
            int out = std::clamp(i - r, 0, n - 1), in = std::clamp(i + r + 1, 0, n - 1);
            // Sliding the window costs one addition and one subtraction whatever the radius. The
            // unsigned difference may wrap, but the sum still comes out right modulo 2^32.
            for (int c = 0; c < 4; ++c) sum[c] += line[size_t(in) * 4 + c] - line[size_t(out) * 4 + c];
        }
    }
}

void blur(Surface& s, double radius) {
    if (radius < 0.5) return;
    cairo_surface_flush(s.get());
    uint8_t* d = cairo_image_surface_get_data(s.get());
    int stride = cairo_image_surface_get_stride(s.get());
    // Three box passes in each direction approximate a Gaussian. A radius of 10 gives r = 6, so
    // colour spreads at most 18 pixels along each axis.
    int r = std::max(1, int(std::lround(radius * 0.58)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(d, s.width(), s.height(), stride, r, false);
        boxPass(d, s.width(), s.height(), stride, r, true);
    }
    cairo_surface_mark_dirty(s.get());
}

// w and h are the target's size in pixels. fn draws under cr's own matrix, so it can use the same
// coordinates as on cr, but radius counts pixels and does not scale with that matrix. Only the
// opacity of what fn draws matters; the colour comes from c.
void glowImpl(cairo_t* cr, int w, int h, double radius, const RGBA& c, void (*fn)(cairo_t*, void*), void* arg) {
    Surface tmp(w, h);
    {
        Ctx t(tmp);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_set_matrix(t, &m);
        fn(t, arg);
    }
    blur(tmp, radius);
    cairo_save(cr);
    // The mask already holds transformed pixels, so it is laid down one to one without applying
    // the matrix again.
    cairo_identity_matrix(cr);
    setColor(cr, c);
    cairo_mask_surface(cr, tmp.get(), 0, 0);
    cairo_restore(cr);
}

// Draws a blurred shadow of the current path and then puts the path back, so the caller can fill
// or stroke it next. dx, dy and radius are in pixels, unaffected by the matrix.
void pathShadow(cairo_t* cr, int w, int h, double dx, double dy, double radius, const RGBA& c) {
    cairo_path_t* p = cairo_copy_path(cr);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    Surface tmp(w, h);
    {
        Ctx t(tmp);
        cairo_set_matrix(t, &m);
        cairo_append_path(t, p);
        cairo_set_source_rgb(t, 1, 1, 1);
        cairo_fill(t);
    }
    blur(tmp, radius);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    setColor(cr, c);
    cairo_mask_surface(cr, tmp.get(), dx, dy);
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, p);
    cairo_path_destroy(p);
}

void paintSurface(cairo_t* cr, const Surface& s, double x, double y, double scale, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The source is tied to the matrix in force when it is set, so the translate and scale must
    // come first. The filter belongs to that source and has to be set after it.
    cairo_set_source_surface(cr, s.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

Surface motionBlurVertical(const Surface& src, int length) {
    Surface out(src.width(), src.height());
    {
        Ctx cr(out);
        cairo_set_source_surface(cr, src.get(), 0, 0);
        cairo_paint(cr);
    }
    cairo_surface_flush(out.get());
    uint8_t* d = cairo_image_surface_get_data(out.get());
    int stride = cairo_image_surface_get_stride(out.get());
    // Each pass reaches length / 4 rows up and down. A length of 20 gives r = 5, and two passes
    // spread a pixel over 21 rows, strongest in the middle. The extra horizontal pass of radius 1
    // only softens the sides.
    int r = std::max(1, length / 4);
    for (int pass = 0; pass < 2; ++pass) boxPass(d, out.width(), out.height(), stride, r, true);
    boxPass(d, out.width(), out.height(), stride, 1, false);
    cairo_surface_mark_dirty(out.get());
    return out;
}

// --- composite pieces ---------------------------------------------------------------------------
void glossyButton(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look) {
    // A negative radius asks for fully rounded ends. The path must be empty on entry, because
    // roundRect adds to whatever is there and the first fill would paint it too.
    double r = look.radius < 0 ? h / 2 : look.radius;
    cairo_save(cr);
    if (look.rim > 0) {
        roundRect(cr, x, y, w, h, r);
        setColor(cr, look.rimDark);
        cairo_fill(cr);
        roundRect(cr, x + 1.5, y + 1.5, w - 3, h - 3, std::max(0.0, r - 1.5));
        setChrome(cr, y, y + h);
        cairo_fill(cr);
    }
    // The body starts inside the 1.5 dark line and the chrome band: a rim of 4 insets it by 5.5.
    // The corner radius shrinks by the same amount, which keeps the curves concentric.
    double in = look.rim > 0 ? look.rim + 1.5 : 0;
    double ir = std::max(0.0, r - in);
    roundRect(cr, x + in, y + in, w - 2 * in, h - 2 * in, ir);
    setLinear(cr, 0, y + in, 0, y + h - in, {{0, look.top}, {1, look.bottom}});
    cairo_fill(cr);
    if (look.gloss) {
        // upper gloss band
        roundRect(cr, x + in + 3, y + in + 2, w - 2 * in - 6, (h - 2 * in) * 0.46, std::max(0.0, ir - 3));
        setLinear(cr, 0, y + in, 0, y + in + (h - 2 * in) * 0.5,
                  {{0, {1, 1, 1, 0.75}}, {1, {1, 1, 1, 0.08}}});
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void chromeFrame(cairo_t* cr, double x, double y, double w, double h, double r, double t) {
    cairo_save(cr);
    // Both rectangles run in the same direction, so the default winding rule would fill the
    // middle; even-odd leaves only the ring of thickness t.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRect(cr, x, y, w, h, r);
    roundRect(cr, x + t, y + t, w - 2 * t, h - 2 * t, std::max(0.0, r - t));
    setChrome(cr, y, y + h);
    cairo_fill(cr);
    // fine dark lines on both edges give the bevel its depth
    cairo_set_line_width(cr, 1.2);
    // Shifting by half the 1.2 line width keeps the stroke within the frame's outer edge; the
    // inner line is likewise shifted onto the ring.
    roundRect(cr, x + 0.6, y + 0.6, w - 1.2, h - 1.2, r);
    setColor(cr, hex(0x1a2238, 0.85));
    cairo_stroke(cr);
    roundRect(cr, x + t - 0.6, y + t - 0.6, w - 2 * t + 1.2, h - 2 * t + 1.2, std::max(0.0, r - t));
    setColor(cr, hex(0x10182a, 0.9));
    cairo_stroke(cr);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, const RGBA& c) {
    cairo_save(cr);
    // Only the halo takes the colour of c. The star above it is white and uses just c's alpha.
    setRadial(cr, cx, cy, 0, r * 0.9, {{0, withAlpha(c, 0.9 * c.a)}, {1, withAlpha(c, 0)}});
    circle(cr, cx, cy, r * 0.9);
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit close to the centre, which pulls each side inwards and leaves four
    // thin points.
    cairo_curve_to(cr, cx + r * 0.08, cy - r * 0.08, cx + r * 0.08, cy - r * 0.08, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.08, cy + r * 0.08, cx + r * 0.08, cy + r * 0.08, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.08, cy + r * 0.08, cx - r * 0.08, cy + r * 0.08, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.08, cy - r * 0.08, cx - r * 0.08, cy - r * 0.08, cx, cy - r);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, c.a);
    cairo_fill(cr);
    cairo_restore(cr);
}

void palmTree(cairo_t* cr, double x, double baseY, double h, double lean, const RGBA& c) {
    cairo_save(cr);
    setColor(cr, c);
    // lean moves the crown sideways and leaves the foot in place: h = 200 and lean = 0.5 shift it
    // by 35. The trunk narrows from 0.07 h at the base to 0.024 h at the top.
    double topX = x + lean * h * 0.35, topY = baseY - h;
    // trunk: a tapered curve
    cairo_new_path(cr);
    cairo_move_to(cr, x - h * 0.035, baseY);
    cairo_curve_to(cr, x - h * 0.02, baseY - h * 0.5, topX - h * 0.03 + lean * h * 0.05, topY + h * 0.3,
                   topX - h * 0.012, topY);
    cairo_line_to(cr, topX + h * 0.012, topY);
    cairo_curve_to(cr, topX + h * 0.03 + lean * h * 0.05, topY + h * 0.3, x + h * 0.02, baseY - h * 0.5,
                   x + h * 0.035, baseY);
    cairo_close_path(cr);
    cairo_fill(cr);
    // fronds: curved leaves hanging from the crown
    const double angles[] = {-170, -140, -110, -75, -40, -10, 20, 160, 195};
    for (int i = 0; i < 9; ++i) {
        double a = (angles[i] + lean * 10) * M_PI / 180;
        // The remainder cycles through 0, 1 and 2, so neighbouring fronds differ in length: 0.42
        // h, 0.50 h, 0.58 h and again.
        double len = h * (0.42 + 0.08 * ((i * 7) % 3));
        // Vertical reach is flattened to 0.55 and 0.35 of the length is added downwards, which
        // makes the tips droop.
        double ex = topX + std::cos(a) * len, ey = topY + std::sin(a) * len * 0.55 + len * 0.35;
        double mx = topX + std::cos(a) * len * 0.5, my = topY + std::sin(a) * len * 0.5 - len * 0.12;
        cairo_new_path(cr);
        cairo_move_to(cr, topX, topY);
        cairo_curve_to(cr, mx, my - h * 0.03, ex - std::cos(a) * len * 0.2, ey - h * 0.03, ex, ey);
        cairo_curve_to(cr, ex - std::cos(a) * len * 0.25, ey - h * 0.005, mx, my + h * 0.035, topX, topY + h * 0.01);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    circle(cr, topX, topY + h * 0.01, h * 0.03);
    cairo_fill(cr);
    cairo_restore(cr);
}

void padlock(cairo_t* cr, double cx, double cy, double h, const RGBA& body, const RGBA& shackle) {
    cairo_save(cr);
    double bw = h * 0.8, bh = h * 0.56;
    // Body and shackle space add up to h: for h = 100 the body is 56 tall, starts at cy - 6 and
    // ends at cy + 50.
    double bx = cx - bw / 2, by = cy - h / 2 + h * 0.44;
    cairo_set_line_width(cr, h * 0.11);
    setColor(cr, shackle);
    cairo_new_path(cr);
    cairo_arc(cr, cx, by, bw * 0.32, M_PI, 2 * M_PI);
    // The legs reach slightly below the body's top edge; the body is painted afterwards and hides
    // their ends.
    cairo_line_to(cr, cx + bw * 0.32, by + h * 0.05);
    cairo_move_to(cr, cx - bw * 0.32, by);
    cairo_line_to(cr, cx - bw * 0.32, by + h * 0.05);
    cairo_stroke(cr);
    roundRect(cr, bx, by, bw, bh, h * 0.1);
    setColor(cr, body);
    cairo_fill(cr);
    // key hole
    circle(cr, cx, by + bh * 0.42, h * 0.07);
    // Circle and slot share one path and one fill, so the translucent black does not darken twice
    // where they overlap.
    cairo_move_to(cr, cx - h * 0.035, by + bh * 0.45);
    cairo_line_to(cr, cx + h * 0.035, by + bh * 0.45);
    cairo_line_to(cr, cx + h * 0.05, by + bh * 0.8);
    cairo_line_to(cr, cx - h * 0.05, by + bh * 0.8);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace art

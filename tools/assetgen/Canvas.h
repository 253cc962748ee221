#pragma once
// Drawing toolkit over cairo and pango: surfaces, colours, gradients, shapes, text with
// outlines and glows, and a blur used for light effects. Every helper draws vectors;
// the only per-pixel work is the blur and the tint of a finished layer.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace art {

struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
};
// 0xRRGGBB with an optional alpha.
RGBA hex(uint32_t rgb, double a = 1.0);
RGBA mix(const RGBA& x, const RGBA& y, double t);
RGBA withAlpha(const RGBA& c, double a);

struct Stop {
    double at;
    RGBA c;
};

// An owned ARGB32 surface (premultiplied, cairo's layout).
class Surface {
public:
    Surface(int w, int h);
    ~Surface();
    Surface(Surface&& o) noexcept;
    Surface& operator=(Surface&& o) noexcept;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_surface_t* get() const { return s_; }
    // PNG bytes through cairo's encoder (no timestamps: same pixels, same bytes).
    std::vector<unsigned char> png() const;

private:
    cairo_surface_t* s_ = nullptr;
    int w_ = 0, h_ = 0;
};

// A cairo context bound to a surface for the lifetime of the object.
class Ctx {
public:
    explicit Ctx(Surface& s);
    ~Ctx();
    Ctx(const Ctx&) = delete;
    Ctx& operator=(const Ctx&) = delete;
    operator cairo_t*() const { return cr_; }
    cairo_t* get() const { return cr_; }

private:
    cairo_t* cr_;
};

// --- paint sources -------------------------------------------------------------------
void setColor(cairo_t* cr, const RGBA& c);
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<Stop> stops);
void setRadial(cairo_t* cr, double cx, double cy, double r0, double r1, std::initializer_list<Stop> stops);
void setRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<Stop> stops);
// Brushed-metal chrome running top to bottom over [y0, y1].
void setChrome(cairo_t* cr, double y0, double y1, double brightness = 1.0);
void setGold(cairo_t* cr, double y0, double y1);

// --- paths ----------------------------------------------------------------------------
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void circle(cairo_t* cr, double cx, double cy, double r);
void star(cairo_t* cr, double cx, double cy, double rOut, double rIn, int points, double rotDeg = -90);
// A hibiscus bloom: five wavy petals around (cx, cy).
void hibiscusPetals(cairo_t* cr, double cx, double cy, double r, double rotDeg);
void heart(cairo_t* cr, double cx, double cy, double s);

// --- text -----------------------------------------------------------------------------
struct Font {
    std::string family = "Noto Sans CJK JP";
    bool bold = true;
    double px = 32;
    double letterSpacing = 0;  // in px
};
Font sans(double px, bool bold = true);
Font round(double px);       // rounded Japanese face
Font serif(double px, bool bold = true);
Font digital(double px);     // seven-segment digits
Font latin(double px, bool bold = true);

enum class Align { Left, Center, Right };

struct TextStyle {
    Font font;
    Align align = Align::Center;
    std::vector<Stop> fill{{0, {1, 1, 1, 1}}};  // one stop: flat colour; more: vertical gradient
    RGBA outline{0, 0, 0, 0};
    double outlineWidth = 0;
    RGBA outline2{0, 0, 0, 0};  // a second, wider outline behind the first
    double outline2Width = 0;
    RGBA shadow{0, 0, 0, 0};
    double shadowDx = 0, shadowDy = 0;
    RGBA glow{0, 0, 0, 0};
    double glowRadius = 0;
    double lineSpacing = 1.0;  // multiple of the font's own line height
};

// Text size before drawing (ink-independent logical box).
void measureText(const TextStyle& st, const std::string& text, double* w, double* h);
// Draws text whose box is centred vertically on y and aligned horizontally on x.
void drawText(cairo_t* cr, const TextStyle& st, const std::string& text, double x, double y);
// Shrinks the font until the text fits maxW, then draws it.
void drawTextFit(cairo_t* cr, TextStyle st, const std::string& text, double x, double y, double maxW);

// --- effects --------------------------------------------------------------------------
// Three-pass box blur approximating a gaussian of the given radius.
void blur(Surface& s, double radius);
// Draws `shape` into a scratch layer, blurs it and composites it with the colour:
// the halo behind lamps, neon and lit parts.
template <class F>
void glow(cairo_t* cr, int w, int h, double radius, const RGBA& c, F&& shape);
void glowImpl(cairo_t* cr, int w, int h, double radius, const RGBA& c, void (*fn)(cairo_t*, void*), void* arg);

// Paints a soft drop shadow of the current path (path is preserved).
void pathShadow(cairo_t* cr, int w, int h, double dx, double dy, double radius, const RGBA& c);

// Copies a surface onto the context at (x, y) with a scale.
void paintSurface(cairo_t* cr, const Surface& s, double x, double y, double scale = 1.0, double alpha = 1.0);
// Vertical motion blur of a whole surface (spinning reel symbols).
Surface motionBlurVertical(const Surface& src, int length);

template <class F>
void glow(cairo_t* cr, int w, int h, double radius, const RGBA& c, F&& shape) {
    struct Thunk {
        static void call(cairo_t* c, void* a) { (*static_cast<F*>(a))(c); }
    };
    glowImpl(cr, w, h, radius, c, &Thunk::call, &shape);
}

// --- composite pieces used by many images --------------------------------------------
// Glossy rounded button body: base gradient, chrome rim and a top highlight.
struct ButtonLook {
    RGBA top = hex(0xffffff), bottom = hex(0xd8dde6);
    double rim = 3;             // chrome rim width, 0 for none
    double radius = -1;         // -1: pill
    bool gloss = true;
    RGBA rimDark = hex(0x2a3550);
};
void glossyButton(cairo_t* cr, double x, double y, double w, double h, const ButtonLook& look);
// A chrome bezel ring around a rounded rectangle.
void chromeFrame(cairo_t* cr, double x, double y, double w, double h, double r, double thick);
// Small sparkle (four-point star with glow core).
void sparkle(cairo_t* cr, double cx, double cy, double r, const RGBA& c);
// Palm tree silhouette standing at (x, baseY), height h, leaning by lean (-1..1).
void palmTree(cairo_t* cr, double x, double baseY, double h, double lean, const RGBA& c);
// Padlock icon centred at (cx, cy) of height h.
void padlock(cairo_t* cr, double cx, double cy, double h, const RGBA& body, const RGBA& shackle);

}  // namespace art

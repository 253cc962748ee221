// The SDL drawing backend on an offscreen software renderer: the mapping from design
// points to pixels, clipping, tint, text and capture, read back pixel by pixel.
#include "engine/sdl/SdlGraphics.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/sdl/FontTable.h"
#include "engine/sdl/TextRenderer.h"
#include "ui/RoundedBoxSprite.h"

using namespace engine;
using engine::sdl::SdlGraphics;

namespace {

struct Rgba {
    int r, g, b, a;
};

// Reads one ARGB8888 pixel, with alpha in the top byte: 0xFF0A141E gives r 10, g 20, b 30, a 255.
// The pitch is in bytes, hence the division by 4 to step rows of 32-bit pixels. The surface must
// have that format and the coordinates must lie inside it, as neither is checked. Here y counts
// down from the top, unlike design points.
Rgba pixel(SDL_Surface* s, int x, int y) {
    const uint32_t p = static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255), int(p >> 24)};
}

// Lets SDL's software renderer draw straight into a 200 x 200 surface in memory, so a test can
// look at the resulting pixels without a window.
class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        gfx_ = std::make_unique<SdlGraphics>(renderer_, false);
    }
    void TearDown() override {
        // Torn down in reverse order of creation: the graphics object uses the renderer, and the
        // renderer draws into the surface.
        gfx_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // A quad from (x0, y0) to (x1, y1) in design points.
    void quad(float x0, float y0, float x1, float y1, Color4B c, const Texture* tex = nullptr,
              BlendFunc blend = BlendFunc::ALPHA_NON_PREMULTIPLIED) {
        // Corners run lower left, lower right, upper left, upper right. The second texture
        // coordinate is 1 at the bottom because points count upwards while image rows count
        // downwards. The two triangles share the diagonal from corner 1 to corner 2.
        Vertex v[4] = {{{x0, y0}, c, {0, 1}}, {{x1, y0}, c, {1, 1}}, {{x0, y1}, c, {0, 0}}, {{x1, y1}, c, {1, 0}}};
        const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
        gfx_->drawTriangles(tex, v, 4, idx, 6, blend);
    }
    Rgba at(int x, int y) { return pixel(surface_, x, y); }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlGraphics> gfx_;
};

// Makes a new temporary directory for each call and returns the path of the image in it. The
// caller has to remove both the file and the directory, which it finds by cutting the path at the
// last slash.
std::string writeWhitePng(int w, int h) {
    char templ[] = "/tmp/palmora-gfx-XXXXXX";
    std::string dir = mkdtemp(templ);
    std::string path = dir + "/white.png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

}  // namespace

TEST_F(Offscreen, DesignPointsMapToPixelsWithYUpAndTheFixedHeight) {
    // 100 x 100 points on 200 x 200 pixels: two pixels a point, origin at the lower left.
    gfx_->beginFrame({100, 100}, {0, 0, 0, 255});
    // At two pixels a point and with y flipped, point (x, y) lands on pixel (2x, 200 - 2y). This
    // quad therefore fills columns 0 to 99 and rows 150 to 199, and the checks below sit a few
    // pixels either side of those edges.
    quad(0, 0, 50, 25, {255, 0, 0, 255});
    gfx_->endFrame();
    EXPECT_GT(at(10, 190).r, 250);  // lower left
    EXPECT_EQ(at(10, 10).r, 0);     // upper left stays clear
    EXPECT_GT(at(98, 152).r, 250);  // just inside (49, 24) points
    EXPECT_EQ(at(102, 190).r, 0);   // just past x = 50 points
    EXPECT_EQ(at(10, 146).r, 0);    // just above y = 25 points
}

TEST_F(Offscreen, RoundedClipCutsTheCornersAndKeepsTheEdges) {
    gfx_->beginFrame({200, 200}, {0, 0, 0, 255});
    auto outline = RoundedBoxSprite::roundedRectOutline({160, 160}, 45, 16);
    // The shift centres the outline on the surface, so the box spans 20 to 180 on both axes. Pixel
    // (24, 24) is inside that square and stays black only if the corner is really rounded off.
    for (auto& p : outline) p = p + Vec2{100, 100};
    gfx_->pushClip(outline);
    quad(0, 0, 200, 200, {255, 255, 255, 255});
    gfx_->popClip();
    // This quad lies wholly outside the outline, so its blue can appear only if popClip has lifted
    // the clip.
    quad(0, 0, 10, 10, {0, 0, 255, 255});  // after the clip: drawn everywhere again
    gfx_->endFrame();
    EXPECT_EQ(at(24, 24).r, 0);      // corner of the box: outside the rounded outline
    EXPECT_EQ(at(175, 175).r, 0);
    EXPECT_GT(at(100, 100).r, 250);  // centre
    EXPECT_GT(at(22, 100).r, 250);   // middle of the left edge
    EXPECT_EQ(at(15, 100).r, 0);     // left of the box
    EXPECT_GT(at(5, 195).b, 250);    // the quad after popClip
}

TEST_F(Offscreen, NestedClipsShowOnlyTheirIntersection) {
    gfx_->beginFrame({200, 200}, {0, 0, 0, 255});
    gfx_->pushClip({{0, 0}, {120, 0}, {120, 200}, {0, 200}});
    // The first clip covers x from 0 to 120 and this one 80 to 200, which leaves 80 to 120. Of the
    // columns checked, 60 is in the first alone, 100 in both and 140 in the second alone, so a
    // clip that replaced the outer one would show at 140.
    gfx_->pushClip({{80, 0}, {200, 0}, {200, 200}, {80, 200}});
    quad(0, 0, 200, 200, {0, 255, 0, 255});
    gfx_->popClip();
    gfx_->popClip();
    gfx_->endFrame();
    EXPECT_EQ(at(60, 100).g, 0);
    EXPECT_GT(at(100, 100).g, 250);
    EXPECT_EQ(at(140, 100).g, 0);
}

TEST_F(Offscreen, TexturesAreTintedByTheirVerticesAndCaptured) {
    const std::string png = writeWhitePng(8, 8);
    TexturePtr tex = gfx_->loadTexture(png);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->getPixelsWide(), 8);
    gfx_->beginFrame({200, 200}, {0, 0, 0, 255});
    // A white texel times the vertex colour gives the vertex colour itself, so green should read
    // about 80.
    quad(0, 0, 100, 200, {255, 80, 0, 255}, tex.get());
    // Alpha 128 over black leaves 255 * 128 / 255 = 128 in each channel; the tolerance allows for
    // rounding in the blend.
    quad(100, 0, 200, 200, {255, 255, 255, 128}, tex.get());  // half opacity over black
    gfx_->endFrame();
    Rgba tinted = at(50, 100), half = at(150, 100);
    EXPECT_GT(tinted.r, 250);
    EXPECT_NEAR(tinted.g, 80, 3);
    EXPECT_LT(tinted.b, 3);
    EXPECT_NEAR(half.r, 128, 4);

    // The capture goes next to the texture's file, so one rmdir cleans up once both files are
    // deleted.
    const std::string shot = png.substr(0, png.rfind('/')) + "/shot.png";
    ASSERT_TRUE(gfx_->captureFrame(shot));
    SDL_Surface* back = IMG_Load(shot.c_str());
    ASSERT_NE(back, nullptr);
    // IMG_Load chooses a pixel format to suit the file, while pixel() understands ARGB8888 alone.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(argb->w, 200);
    EXPECT_NEAR(pixel(argb, 50, 100).g, 80, 3);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(back);
    unlink(shot.c_str());
    unlink(png.c_str());
    rmdir(png.substr(0, png.rfind('/')).c_str());
}

// Draws one scene twice, directly and deferred, and compares the two pictures. The deferred frame
// must keep whatever it needs of a texture until it is rasterised, even when the last handle
// outside the graphics object has gone.
TEST_F(Offscreen, DeferredFramesGiveTheSamePixelsWhenReadBack) {
    const std::string png = writeWhitePng(8, 8);
    // Takes the texture by value, so this copy of the handle is dropped on return and the caller
    // decides how long the texture is held.
    auto draw = [&](TexturePtr tex) {
        gfx_->beginFrame({200, 200}, {10, 20, 30, 255});
        gfx_->pushClip({{20, 20}, {180, 20}, {100, 180}});
        quad(0, 0, 200, 200, {255, 120, 0, 255}, tex.get());
        gfx_->popClip();
        // Overlaps the lower left tip of the clipped triangle with a half-transparent blue, so
        // drawing in the wrong order or blending differently would change pixels there.
        quad(0, 0, 40, 40, {0, 0, 255, 128});
        gfx_->endFrame();
    };
    draw(gfx_->loadTexture(png));
    SDL_Surface* direct = gfx_->readFrame();
    // Wipes the first picture, so the check for an undrawn frame means something and the second
    // picture cannot be left over from the first.
    SDL_FillRect(surface_, nullptr, 0);

    gfx_->setDeferredDrawing(true);
    TexturePtr tex = gfx_->loadTexture(png);
    draw(tex);
    tex.reset();  // the sprite went at the end of the frame; its picture is still in the frame
    EXPECT_EQ(at(100, 100).r, 0);                // nothing rasterised yet...
    SDL_Surface* deferred = gfx_->readFrame();  // ...until the frame is read back
    ASSERT_TRUE(direct && deferred);
    int differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            Rgba a = pixel(direct, x, y), b = pixel(deferred, x, y);
            // Adds 1 for each pixel whose colour differs in any channel; alpha is not compared.
            differing += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(pixel(deferred, 100, 100).r, 250);
    EXPECT_EQ(pixel(deferred, 5, 5).r, 10);  // the clear colour outside the clip
    SDL_FreeSurface(direct);
    SDL_FreeSurface(deferred);
    gfx_->beginFrame({200, 200}, {0, 0, 0, 255});  // the old picture goes now
    gfx_->endFrame();
    unlink(png.c_str());
    rmdir(png.substr(0, png.rfind('/')).c_str());
}

// Two kinds of failure give the same null result: a path that does not exist, and a file that
// opens but holds no image.
TEST_F(Offscreen, UnreadableImagesGiveNoTexture) {
    EXPECT_EQ(gfx_->loadTexture("/nonexistent/nothing.png"), nullptr);
    char templ[] = "/tmp/palmora-bad-XXXXXX";
    int fd = mkstemp(templ);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "not a png", 9), 9);
    close(fd);
    EXPECT_EQ(gfx_->loadTexture(templ), nullptr);
    unlink(templ);
}

// The same request must return the same texture object, and a change of font size alone must give
// another.
TEST_F(Offscreen, LabelsAreCachedPerTextFontAndSize) {
    TextRequest req;
    req.text = "沖スロ 123";
    req.fontFile = "OmePlus-mid_min.ttf";
    req.fontSize = 30;
    TextImage a = gfx_->renderText(req);
    ASSERT_TRUE(a.texture);
    EXPECT_GT(a.size.width, 60);
    EXPECT_GT(a.size.height, 25);
    TextImage b = gfx_->renderText(req);
    EXPECT_EQ(a.texture.get(), b.texture.get());
    req.fontSize = 31;
    // Comparing addresses is sound because `a` still holds its texture, so the new one cannot
    // reuse that address.
    EXPECT_NE(gfx_->renderText(req).texture.get(), a.texture.get());
    // Empty text gives a null texture and zero width, so callers must be ready for an image
    // without a texture.
    req.text = "";
    TextImage empty = gfx_->renderText(req);
    EXPECT_FALSE(empty.texture);
    EXPECT_EQ(empty.size.width, 0);
}

// --- fonts ------------------------------------------------------------------------------

TEST(FontTable, GameFontNamesResolveToFacesOfTheirRole) {
    // The first face depends on the text as well as the font name: Virgo gives a seven-segment
    // face for "1234" but an ordinary one for "MISSION", and for "1/71.0" because of its slash. A
    // folder in front of the name, or .otf in place of .ttf, makes no difference.
    sdl::FontTable table;
    const struct {
        const char* font;
        const char* text;
        const char* family;  // of the first face
    } cases[] = {
        {"fonts/Virgo-Regular.ttf", "1234", "DSEG7 Classic"},
        {"Virgo-Regular.otf", "12:34", "DSEG7 Classic"},
        {"fonts/Virgo-Regular.otf", "MISSION", "DejaVu Sans"},
        {"fonts/Virgo-Regular.otf", "1/71.0", "DejaVu Sans"},
        {"OmePlus-mid_min.ttf", "沖スロ", "Noto Sans CJK JP"},
        {"fonts/OmePlus-mid_min.ttf", "沖スロ", "Noto Sans CJK JP"},
        {"logotypejp_mp_b_1.1.ttf", "はい", "Noto Sans CJK JP"},
        {"kokumr_min.ttf", "SE.volume", "MotoyaLMaru"},
        {"fonts/kokumr_min.ttf", "PALMORA", "MotoyaLMaru"},
        {"fonts/arial.ttf", "1 / 6", "Liberation Sans"},
    };
    for (const auto& c : cases) {
        const auto& faces = table.facesFor(c.font, c.text);
        ASSERT_FALSE(faces.empty()) << c.font;
        EXPECT_EQ(faces.front().family, c.family) << c.font << " " << c.text;
        // The Japanese face may stand anywhere in the list, since it serves as a fallback for
        // characters the first face lacks.
        bool cjk = false;
        for (const auto& f : faces) cjk |= f.family == "Noto Sans CJK JP";
        EXPECT_TRUE(cjk) << c.font << ": no Japanese fallback";
    }
}

TEST(FontTable, AnUnknownFontIsReportedOnceAndFallsBack) {
    sdl::FontTable table;
    const int before = missingAssetCount();
    const auto& faces = table.facesFor("fonts/NoSuchFace-Bold.ttf", "abc");
    ASSERT_FALSE(faces.empty());
    EXPECT_EQ(faces.front().family, "Noto Sans CJK JP");
    // Another text with the same unknown font must not add a second report: the count goes by
    // font, not by request.
    table.facesFor("fonts/NoSuchFace-Bold.ttf", "123");
    EXPECT_EQ(missingAssetCount(), before + 1);
}

// roleKey drops the folder and the last extension and puts the rest in lower case, so "1.1.ttf"
// keeps its "1.1". A counter text is made of digits and number punctuation and needs at least one
// digit; a letter or a slash rules it out, and so does having separators alone.
TEST(FontTable, RoleKeysAndCounterTexts) {
    EXPECT_EQ(sdl::FontTable::roleKey("fonts/Virgo-Regular.ttf"), "virgo-regular");
    EXPECT_EQ(sdl::FontTable::roleKey("logotypejp_mp_b_1.1.ttf"), "logotypejp_mp_b_1.1");
    EXPECT_EQ(sdl::FontTable::roleKey("Arial"), "arial");
    EXPECT_TRUE(sdl::FontTable::isCounterText("1,234"));
    EXPECT_TRUE(sdl::FontTable::isCounterText("-12.5%"));
    EXPECT_FALSE(sdl::FontTable::isCounterText("No.001"));
    EXPECT_FALSE(sdl::FontTable::isCounterText("1/204.8"));
    EXPECT_FALSE(sdl::FontTable::isCounterText(""));
    EXPECT_FALSE(sdl::FontTable::isCounterText(" : "));
}

TEST(TextRenderer, JapaneseGetsRealGlyphsInEveryGameFont) {
    sdl::TextRenderer text;
    const std::string jp = "沖スロ好きに大好評！";  // ten characters
    for (const char* font : {"fonts/Virgo-Regular.ttf", "OmePlus-mid_min.ttf", "logotypejp_mp_b_1.1.ttf",
                             "kokumr_min.ttf", "fonts/arial.ttf", "fonts/Virgo-Regular.otf"}) {
        TextRequest req;
        req.text = jp;
        req.fontFile = font;
        req.fontSize = 32;
        auto r = text.render(req, 1.0f);
        ASSERT_NE(r.surface, nullptr) << font;
        EXPECT_EQ(r.glyphsMissing, 0) << font;
        EXPECT_EQ(r.glyphsDrawn, 10) << font;
        // Ink, and glyphs that are more than boxes: count inked pixels per row band.
        int inked = 0;
        for (int y = 0; y < r.surface->h; ++y)
            for (int x = 0; x < r.surface->w; ++x) inked += pixel(r.surface, x, y).a > 128;
        // The share of pixels more than half opaque. The lower bound catches blank output, the
        // upper one glyphs filled in as solid blocks.
        const double coverage = static_cast<double>(inked) / (r.surface->w * r.surface->h);
        EXPECT_GT(coverage, 0.05) << font;
        EXPECT_LT(coverage, 0.6) << font;
        // The corner pixel is white even where it is transparent, so the picture can be tinted by
        // its vertex colours alone.
        EXPECT_EQ(pixel(r.surface, 0, 0).r, 255);  // white glyphs, only alpha varies
        SDL_FreeSurface(r.surface);
    }
}

TEST(TextRenderer, LinesAlignmentAndWrapping) {
    sdl::TextRenderer text;
    TextRequest req;
    req.fontFile = "OmePlus-mid_min.ttf";
    req.fontSize = 20;
    req.text = "あいう\nえ";
    req.lineHeight = 40;
    auto two = text.render(req, 1.0f);
    ASSERT_NE(two.surface, nullptr);
    EXPECT_NEAR(two.size.height, 80, 0.5f);
    // Three full-width characters at size 20 come to about 60 points; the longer line sets the
    // width.
    EXPECT_NEAR(two.size.width, 60, 3);
    // Right alignment puts the short second line's ink at the right edge.
    req.hAlign = 2;
    auto right = text.render(req, 1.0f);
    int minX = right.surface->w;
    // Rows 40 to 79 hold the second line alone. Its single character is about 20 wide, so flush
    // right in 60 it starts near 40, while left-aligned ink would start near 0.
    for (int y = 40; y < 80; ++y)
        for (int x = 0; x < right.surface->w; ++x)
            if (pixel(right.surface, x, y).a > 128) minX = std::min(minX, x);
    EXPECT_GT(minX, 30);
    // A maximum width wraps between Japanese characters.
    req.hAlign = 0;
    req.text = "あいうえおかきくけこ";
    // Three characters of 20 fit into 70, so ten characters break into lines of 3, 3, 3 and 1:
    // four lines of 40 points.
    req.maxWidth = 70;
    auto wrapped = text.render(req, 1.0f);
    EXPECT_LE(wrapped.size.width, 70);
    EXPECT_NEAR(wrapped.size.height, 4 * 40, 0.5f);
    // Doubling the pixel scale keeps the size in points.
    auto crisp = text.render(req, 2.0f);
    EXPECT_NEAR(crisp.size.height, wrapped.size.height, 1);
    EXPECT_EQ(crisp.surface->h, 2 * wrapped.surface->h);
    for (auto* s : {two.surface, right.surface, wrapped.surface, crisp.surface}) SDL_FreeSurface(s);
}

TEST(TextRenderer, BrokenUtf8DoesNotEndTheText) {
    // The literal is split because b and c are hex digits and would otherwise be read as part of
    // the escape before them. The stray 0xFF becomes one replacement character and the cut-off
    // sequence E3 81 becomes one code point as well, which makes five: a, U+FFFD, b, one for the
    // cut sequence, c.
    auto cps = sdl::decodeUtf8(std::string("a\xff" "b\xe3\x81") + "c");
    ASSERT_EQ(cps.size(), 5u);
    EXPECT_EQ(cps[0], U'a');
    EXPECT_EQ(cps[1], 0xFFFDu);
    EXPECT_EQ(cps[2], U'b');
    EXPECT_EQ(cps[4], U'c');
    EXPECT_EQ(sdl::encodeUtf8(sdl::decodeUtf8("沖スロ"), 0, 3), "沖スロ");
}

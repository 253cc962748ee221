// Review pictures for the contact sheets: the title, play and bonus screens put together
// from the generated pieces at the places and scales the screens use (768 x 1024,
// positions given with y upwards as the layouts state them).
#include "assetgen/Mockup.h"

#include <cmath>

#include "assetgen/Canvas.h"

namespace assetgen {

namespace {

constexpr int W = 768, H = 1024;

// Draws named pieces on one Cairo context, taking positions with y upwards and turning them into
// Cairo's downward y. The op field stays in force for every later put(), so a screen that switches
// it must set it back to OVER.
struct Placer {
    cairo_t* cr;
    const std::map<std::string, const art::Surface*>& pics;
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    // The anchor (ax, ay) is a fraction of the picture, with ay counted from its bottom edge, and
    // that point lands on (x, yUp). With yUp = 912 and ay = 1 the origin moves to 1024 - 912 = 112
    // and the offset is 0, so the top edge sits 112 pixels below the top of the screen.
    void put(const std::string& name, double x, double yUp, double scale = 1, double opacity = 1, double ax = 0.5,
             double ay = 0.5, bool flip = false, const art::RGBA* tint = nullptr) {
        auto it = pics.find(name);
        // A name that is not in the map is skipped without a word, so the screen is still drawn
        // from the pieces that exist.
        if (it == pics.end()) return;
        const art::Surface& s = *it->second;
        cairo_save(cr);
        cairo_translate(cr, x, H - yUp);
        // The mirror is applied before the anchor offset, so a flipped picture turns about its
        // anchor and, with ax = 0.5, stays where it was.
        cairo_scale(cr, flip ? -scale : scale, scale);
        cairo_translate(cr, -ax * s.width(), -(1 - ay) * s.height());
        if (tint) {
            // multiply tint as the engine does: colour times the picture, alpha kept
            cairo_push_group(cr);
            cairo_set_source_surface(cr, s.get(), 0, 0);
            cairo_paint(cr);
            // Multiplying paints the colour over the empty parts of the group as well, so the
            // DEST_IN pass below is needed to cut the result back to the picture's own alpha.
            cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
            art::setColor(cr, *tint);
            cairo_paint(cr);
            cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
            cairo_set_source_surface(cr, s.get(), 0, 0);
            cairo_paint(cr);
            cairo_pop_group_to_source(cr);
        } else {
            cairo_set_source_surface(cr, s.get(), 0, 0);
        }
        // The operator is set only after the group is popped, so the tint's own operators do not
        // reach the final paint.
        cairo_set_operator(cr, op);
        cairo_paint_with_alpha(cr, opacity);
        cairo_restore(cr);
    }
    // (x, yUp) is the lower left corner, while Cairo wants the upper one. The bar at yUp = 932
    // with h = 92 gives 1024 - 932 - 92 = 0, the top of the screen.
    void rect(double x, double yUp, double w, double h, const art::RGBA& c) {
        cairo_rectangle(cr, x, H - yUp - h, w, h);
        art::setColor(cr, c);
        cairo_fill(cr);
    }
    void text(const std::string& t, double x, double yUp, double px, const art::RGBA& c, bool digital = false,
              art::Align a = art::Align::Center) {
        art::TextStyle st;
        st.font = digital ? art::digital(px) : art::sans(px, true);
        st.fill = {{0, c}};
        st.align = a;
        drawText(cr, st, t, x, H - yUp);
    }
};

// Paints back to front over the whole canvas, so the order of the calls is the stacking order.
// bonusScreen() uses the result as its backdrop.
void playScreen(Placer& p) {
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, 0, 0, W, H);
    art::setLinear(cr, 0, H, 0, 0, {{0, art::hex(0xff0000, 0.1)}, {1, art::hex(0x000000, 1)}});
    cairo_fill(cr);
    p.put("Title_Image_Bg.png", W / 2.0, H / 2.0);
    p.op = CAIRO_OPERATOR_SCREEN;  // the clouds' blend: one minus destination colour, one
    p.put("Common_Cloud.png", W / 2.0, H / 2.0, 1, 0.98);
    p.op = CAIRO_OPERATOR_OVER;
    // With ay = 1 the picture hangs by its top edge from the lower side of the 92 pixel bar.
    p.put("Swipe_Trigger_Image_DOWN.png", W / 2.0, H - 92, 0.5, 1, 0.5, 1);
    p.put("Hibiscus_Bg.png", W / 2.0 - 156, H / 2.0 + 24);
    p.put("Hibiscus_Bg.png", W / 2.0 + 156, H / 2.0 + 24, 1, 1, 0.5, 0.5, true);
    p.put("Lever_Bg.png", W / 2.0, H * 0.28, 0.5);
    p.put("Lever.png", W / 2.0, H * 0.28, 0.5);
    p.rect(W / 2.0 - 288, H - 92, 576, 92, art::hex(0x0084ff));
    art::RGBA black = art::hex(0x000000);
    // A black tint leaves only the logo's shape, which at half opacity darkens the blue bar
    // beneath it.
    p.put("Common_Logo_PALMORA.png", W / 2.0, H - 46, 0.4, 0.5, 0.5, 0.5, false, &black);
    // counter with sample figures
    double cx = W / 2.0 - 283, cy = H - 112 - 148;
    p.put("Counter_Bg.png", W / 2.0, H - 112, 1, 1, 0.5, 1);
    // Label positions count from the point (101, 764), and font sizes are reduced by 0.78. The
    // large "128" at (281, 73) therefore lands at (382, 837) with a size of about 45.
    auto lab = [&](const std::string& t, double x, double y, double px, uint32_t c, bool dig, art::Align a) {
        p.text(t, cx + x, cy + y, px * 0.78, art::hex(c), dig, a);
    };
    lab("128", 281, 73, 58, 0xffffff, true, art::Align::Center);
    lab("12:34", 281, 35.5, 20, 0x00eaef, true, art::Align::Center);
    // The sample figures agree with each other: 1024 over 3 + 2 gives 204.80, over 3 gives 341.3
    // and over 2 gives 512.0. Change them together.
    lab("1024G", 56, 139, 22, 0xdddddd, false, art::Align::Left);
    lab("1/204.80", 526, 139, 22, 0xdddddd, false, art::Align::Right);
    lab("3", 11, 102, 52, 0xff00a4, true, art::Align::Left);
    lab("2", 552, 102, 52, 0xffe000, true, art::Align::Right);
    lab("BIG", 99, 108, 21, 0xff00a4, false, art::Align::Left);
    lab("REG", 467, 108, 21, 0xffe000, false, art::Align::Right);
    lab("1/341.3", 99, 90, 20, 0xff00a4, false, art::Align::Left);
    lab("1/512.0", 467, 90, 20, 0xffe000, false, art::Align::Right);
    lab("500", 187, 59.5, 19, 0x00ff00, false, art::Align::Right);
    lab("+1250", 550, 59.5, 19, 0xffffff, false, art::Align::Right);
}

void bonusScreen(Placer& p) {
    playScreen(p);
    // Dims the finished play screen to about a third of its brightness; what follows is drawn over
    // the dimming and keeps its full strength.
    p.rect(0, 0, W, H, art::hex(0x000000, 163 / 255.0));
    p.put("Image_Bonus_Bg_bkup.png", W / 2.0, H / 2.0, 2.4, 0.5);
    p.put("Image_Bonus_Bg.png", W / 2.0, H / 2.0, 2.4, 0.5);
    p.put("Chou_LEFT_OFF.png", W / 2.0 - 200, H / 2.0 + 196, 0.8);
    p.put("Chou_RIGHT.png", W / 2.0 + 200, H / 2.0 + 196, 0.8);
    p.put("Game_Img_Chara_ON_02.png", W / 2.0, H / 2.0 + 48, 1, 0.95);
    for (int side = -1; side <= 1; side += 2) {
        bool flip = side > 0;
        // Same places as in playScreen(), so these cover the dimmed flowers exactly; the
        // right-hand set is mirrored.
        p.put("Hibiscus_Bg.png", W / 2.0 + side * 156, H / 2.0 + 24, 1, 1, 0.5, 0.5, flip);
        p.put("Hibiscus_Leaf.png", W / 2.0 + side * 156, H / 2.0 + 24, 1, 1, 0.5, 0.5, flip);
        p.put("Hibiscus_Petal.png", W / 2.0 + side * 156, H / 2.0 + 24, 1, 1, 0.5, 0.5, flip);
    }
    // reels: left stopped on SEVEN, the others spinning
    cairo_save(p.cr);
    // The reel window spans 320 to 432 in upward y, which is 592 to 704 in Cairo's. The clip lasts
    // until the restore below, so the reels must be drawn between the two.
    cairo_rectangle(p.cr, W / 2.0 - 288, H - 320 - 112, 576, 112);
    cairo_clip(p.cr);
    p.put("Image_Reel_SEVEN.png", W / 2.0 - 184, 320 + 56);
    const char* strip[] = {"Image_Reel_BAR_Blur.png", "Image_Reel_CHE_BLUE_Blur.png", "Image_Reel_SUI_Blur.png"};
    // Adding r shifts the strip, so the two spinning reels never show the same symbol side by
    // side. The centres lie at 300, 398 and 496; the first and last are outside the window and the
    // clip trims them.
    for (int r = 1; r <= 2; ++r)
        for (int i = 0; i < 3; ++i) p.put(strip[(i + r) % 3], W / 2.0 - 184 + r * 184, 300 + i * 98, 0.9, 200 / 255.0);
    cairo_restore(p.cr);
    p.put("Stop_Btn_Bg.png", W / 2.0, H / 2.0 - 312, 0.5);
    p.put("Stop_Btn_NO.png", W / 2.0 - 161, H / 2.0 - 312, 0.5);
    p.put("Stop_Btn_YES.png", W / 2.0, H / 2.0 - 312, 0.5);
    p.put("Stop_Btn_YES.png", W / 2.0 + 161, H / 2.0 - 312, 0.5);
    art::TextStyle st;
    st.font = art::digital(27);
    st.fill = {{0, art::hex(0xffffff)}};
    // These calls go past Placer::text(), so the upward positions are turned over by hand: 512 -
    // 216 = 296 upwards becomes 728 downwards.
    drawText(p.cr, st, "LAST:68G", W / 2.0, H - (H / 2.0 - 216));
    st.font = art::digital(56);
    drawText(p.cr, st, "24", W / 2.0, H - 248);
    st.font = art::latin(24, true);
    drawText(p.cr, st, "GET", W / 2.0, H - 210);
}

// Starts from opaque white because the next two pictures are laid on partly transparent and let it
// lighten them.
void titleScreen(Placer& p) {
    cairo_set_source_rgb(p.cr, 1, 1, 1);
    cairo_paint(p.cr);
    p.put("Def.png", W / 2.0, H / 2.0, 1, 0.8);
    p.put("Title_Image_Bg.png", W / 2.0, H / 2.0, 1, 0.6);
    p.op = CAIRO_OPERATOR_SCREEN;
    // With ay = 0 the cloud's bottom edge rests on the middle of the screen and the picture
    // extends upwards from there.
    p.put("Common_Cloud.png", W / 2.0, H / 2.0, 1, 0.98, 0.5, 0);
    p.op = CAIRO_OPERATOR_OVER;
    p.put("Title_Image_Chara.png", W / 2.0 + 40, H / 2.0);
    p.put("Title_Image_Logo.png", W / 2.0, 0.55 * H, 0.5);
    p.put("Title_Btn_Start.png", W / 2.0, 0.422 * H);
    p.put("Title_Btn_Btm_01.png", W / 2.0 - 144, 0.3 * H);
    p.put("Title_Btn_Btm_03.png", W / 2.0 + 144, 0.3 * H);
    p.put("Keihin.png", W / 2.0, H / 2.0 - 150, 0.56);
    p.text("12", W / 2.0, H / 2.0 - 188, 24, art::hex(0xffffff, 0.8));
    const char* dock[] = {"Dock_Twitter.png", "Dock_Review.png", "Dock_Config.png", "Dock_Site.png", "Dock_Apps.png", "Dock_Help.png"};
    // Icon centres run from 154 to 614 in steps of 92; the last picture is drawn at half scale.
    for (int i = 0; i < 6; ++i) p.put(dock[i], W / 2.0 - 266 + 36 + 92 * i, 140 + 36, i == 5 ? 0.5 : 1);
}

}  // namespace

// Renders each screen on a fresh surface and returns them with their file names, in table order.
// The pointers in the map must be non-null and stay valid during the call.
std::vector<std::pair<std::string, art::Surface>> mockups(const std::map<std::string, const art::Surface*>& pics) {
    std::vector<std::pair<std::string, art::Surface>> out;
    const std::pair<const char*, void (*)(Placer&)> screens[] = {
        {"Mock_Title.png", titleScreen}, {"Mock_Play.png", playScreen}, {"Mock_Bonus.png", bonusScreen}};
    for (auto [name, fn] : screens) {
        art::Surface s(W, H);
        {
            // The inner block ends the drawing context before the surface is moved into the
            // result.
            art::Ctx cr(s);
            Placer p{cr, pics};
            fn(p);
        }
        out.emplace_back(name, std::move(s));
    }
    return out;
}

}  // namespace assetgen

// The help pictures: each explains one thing in Japanese with small drawings of the
// machine parts it talks about, reusing the game's own pictures.
#include <cmath>
#include <functional>

#include "assetgen/Art.h"
#include "assetgen/Canvas.h"

namespace art {

namespace {

using Painter = std::function<void(cairo_t*, int, int)>;

// Renders a game picture and places it scaled with its centre at (cx, cy).
void inset(cairo_t* cr, int w, int h, const Painter& p, double cx, double cy, double scale) {
    // The picture is drawn at its native size first and only then scaled, so its painter needs to
    // know nothing about the page. A 220 x 220 knob at scale 0.33 comes out 72.6 pixels wide, and
    // centred on x = 110 its left edge is at 73.7.
    Surface s(w, h);
    {
        // The inner block destroys the context before the surface is used as a source below.
        Ctx c(s);
        p(c, w, h);
    }
    paintSurface(cr, s, cx - w * scale / 2, cy - h * scale / 2, scale);
}

// Paints the band in the top 84 pixels, so page content has to start below that. The one colour
// argument also supplies the number's fill and, mixed with black, the title's outline.
void header(cairo_t* cr, int w, const std::string& number, const std::string& title, uint32_t colour) {
    roundRect(cr, 0, 0, w, 84, 20);
    RGBA c = hex(colour);
    setLinear(cr, 0, 0, 0, 84, {{0, mix(c, hex(0xffffff), 0.3)}, {1, c}});
    cairo_fill(cr);
    circle(cr, 46, 42, 28);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 30, 0};
    st.fill = {{0, c}};
    drawText(cr, st, number, 46, 43);
    st.font = sans(34, true);
    st.align = Align::Left;
    st.fill = {{0, hex(0xffffff)}};
    st.outline = mix(c, hex(0x000000), 0.5);
    st.outlineWidth = 2.5;
    // The title starts at 88 and gets a width of w - 100, which ends it 12 pixels short of the
    // band's right edge.
    drawTextFit(cr, st, title, 88, 42, w - 100);
}

// A bullet line of body text; returns the y after it.
double body(cairo_t* cr, double x, double y, double maxW, const std::string& text, uint32_t colour = 0x1a2240,
            double px = 21) {
    TextStyle st;
    st.font = sans(px, false);
    st.align = Align::Left;
    st.fill = {{0, hex(colour)}};
    st.lineSpacing = 1.1;
    double tw = 0, th = 0;
    measureText(st, text, &tw, &th);
    // Text that is too wide shrinks in proportion: 480 pixels in a space of 400 takes a 21 px font
    // to 17.5. It is measured again because the smaller font also changes the height used below.
    if (tw > maxW) {
        st.font.px *= maxW / tw;
        measureText(st, text, &tw, &th);
    }
    // The caller passes the top of the block, while the text is placed by its vertical middle,
    // hence the half height. The returned y adds a gap of 10, and the pages chain their paragraphs
    // through it.
    drawText(cr, st, text, x, y + th / 2);
    return y + th + 10;
}

// The dot marks the (x1, y1) end, so callers pass the explained spot first and the end next to the
// text second. One colour serves both the stroke and the fill.
void callout(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t colour) {
    setColor(cr, hex(colour));
    cairo_set_line_width(cr, 2.5);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_stroke(cr);
    circle(cr, x1, y1, 5);
    cairo_fill(cr);
}

// Here y is the vertical middle, unlike in body, where it is the top. The text is measured first
// because the pill is sized to it, with 10 pixels of room on either side; radius 15 on a height of
// 30 gives fully round ends.
void badge(cairo_t* cr, double x, double y, const std::string& text, uint32_t colour) {
    TextStyle st;
    st.font = sans(18, true);
    st.align = Align::Left;
    st.fill = {{0, hex(0xffffff)}};
    double tw = 0, th = 0;
    measureText(st, text, &tw, &th);
    roundRect(cr, x, y - 15, tw + 20, 30, 15);
    setColor(cr, hex(colour));
    cairo_fill(cr);
    drawText(cr, st, text, x + 10, y);
}

// The upper half is laid out at fixed heights: the strip spans 100 to 324, the buttons are centred
// on 384 and the text starts at 452. Moving one means checking the others.
void pagePlay(cairo_t* cr, int w, int h) {
    header(cr, w, "1", "遊び方  レバーとストップ", 0x1a78e0);
    // machine strip: lever with arrow
    roundRect(cr, 20, 100, w - 40, 224, 18);
    setLinear(cr, 0, 100, 0, 324, {{0, hex(0x12307a)}, {1, hex(0x06123a)}});
    cairo_fill(cr);
    inset(cr, 400, 620, leverBase, 110, 212, 0.33);
    // The knob goes on after the base so that it covers it; both share x = 110 and the knob's
    // centre is 34 pixels higher.
    inset(cr, 220, 220, leverKnob, 110, 178, 0.33);
    setColor(cr, hex(0xffe040));
    cairo_set_line_width(cr, 6);
    // The cap stays set on the context, so it rounds the arrowhead strokes below too.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 180, 160);
    cairo_line_to(cr, 180, 250);
    cairo_stroke(cr);
    // The stroke above cleared the path, so the head is a new one. Its tip at 254 reaches just
    // past the shaft's end at 250.
    cairo_move_to(cr, 166, 232);
    cairo_line_to(cr, 180, 254);
    cairo_line_to(cr, 194, 232);
    cairo_stroke(cr);
    TextStyle st;
    st.font = sans(22, true);
    st.align = Align::Left;
    st.fill = {{0, hex(0xffffff)}};
    drawText(cr, st, "レバーを押している間", 208, 152);
    drawText(cr, st, "ゲームが自動で進みます", 208, 184);
    st.fill = {{0, hex(0xffe07a)}};
    drawText(cr, st, "指を離すとストップ", 208, 226);
    st.font = sans(17, false);
    st.fill = {{0, hex(0xb8d0ff)}};
    drawText(cr, st, "1回の長さは設定の", 208, 266);
    drawText(cr, st, "オートレバーで変更", 208, 290);
    // stop buttons
    inset(cr, 1344, 368, stopButtonBar, w / 2.0, 384, 0.3);
    // The lambdas supply the lit flag, which a Painter has no place for. The offset 96.6 is 322
    // pixels of the full-size bar at scale 0.3, so it must change with the scale. The middle
    // button is unlit to show the contrast the text below refers to.
    inset(cr, 280, 280, [](cairo_t* c, int ww, int hh) { stopButton(c, ww, hh, true); }, w / 2.0 - 96.6, 384, 0.3);
    inset(cr, 280, 280, [](cairo_t* c, int ww, int hh) { stopButton(c, ww, hh, false); }, w / 2.0, 384, 0.3);
    inset(cr, 280, 280, [](cairo_t* c, int ww, int hh) { stopButton(c, ww, hh, true); }, w / 2.0 + 96.6, 384, 0.3);
    double y = 452;
    y = body(cr, 30, y, w - 60, "● ボーナスに当選するとリールが登場！");
    y = body(cr, 30, y, w - 60, "● 光っているストップボタンを押して\n   リールを止め、図柄を揃えましょう");
    y = body(cr, 30, y, w - 60, "● 1ゲーム3枚。メダルがなくなると\n   自動で50枚(1000円)貸し出されます");
    // The badge is placed by its middle and is 30 high, so y + 18 puts its top 3 pixels below the
    // end of the text block.
    badge(cr, 30, y + 18, "BIG 70G", 0xff1a8a);
    badge(cr, 150, y + 18, "REG 30G", 0xe0a000);
}

// Draws the game's counter background with sample figures on a surface of its own at full size,
// then places it reduced, so the text coordinates are those of the 566 x 148 picture.
void pageCounter(cairo_t* cr, int w, int h) {
    header(cr, w, "2", "データカウンターの見方", 0x10a060);
    Surface counter(566, 148);
    {
        Ctx c(counter);
        counterBackground(c, 566, 148);
        TextStyle st;
        st.font = digital(44);
        st.fill = {{0, hex(0xffffff)}};
        // The heights are written as distances from the bottom edge and subtracted from 148,
        // because cairo's y grows downwards: 148 - 73 is 75 from the top.
        drawText(c, st, "128", 281, 148 - 73);
        st.font = digital(16);
        st.fill = {{0, hex(0x00eaef)}};
        drawText(c, st, "12:34", 281, 148 - 35);
        st.font = digital(38);
        st.fill = {{0, hex(0xff00a4)}};
        st.align = Align::Left;
        drawText(c, st, "3", 14, 148 - 102);
        st.fill = {{0, hex(0xffe000)}};
        st.align = Align::Right;
        // With right alignment x is the text's right edge, so 552 mirrors the 14 on the left side
        // (566 - 14), as 467 below mirrors 99.
        drawText(c, st, "2", 552, 148 - 102);
        st.font = latin(16);
        st.fill = {{0, hex(0xff00a4)}};
        st.align = Align::Left;
        // The samples agree with each other: 1000 games with 3 BIG give 1/333.3, with 2 REG
        // 1/500.0, and with all 5 together 1/200.00. Change them as a set.
        drawText(c, st, "BIG  1/333.3", 99, 148 - 102);
        st.fill = {{0, hex(0xffe000)}};
        st.align = Align::Right;
        drawText(c, st, "REG  1/500.0", 467, 148 - 102);
        st.font = latin(15);
        st.fill = {{0, hex(0x00ff00)}};
        // The style is shared by all these calls, so this figure is still right-aligned from the
        // REG line above.
        drawText(c, st, "500", 187, 148 - 59.5);
        st.fill = {{0, hex(0xffffff)}};
        drawText(c, st, "+1250", 550, 148 - 59.5);
        st.font = latin(16);
        st.align = Align::Left;
        drawText(c, st, "1000G", 56, 148 - 138);
        st.align = Align::Right;
        drawText(c, st, "1/200.00", 526, 148 - 138);
    }
    // At 0.8 the counter is 452.8 wide and 118.4 high, so it ends at about y = 238. The callouts
    // run from inside it down to 270, just above the first paragraph at 300.
    paintSurface(cr, counter, (w - 566 * 0.8) / 2, 120, 0.8);
    const uint32_t k = 0xff3a6a;
    callout(cr, w / 2.0, 178, w / 2.0, 270, k);
    callout(cr, w / 2.0 - 160, 158, 70, 270, k);
    callout(cr, w / 2.0 + 160, 158, w - 70.0, 270, k);
    double y = 300;
    y = body(cr, 30, y, w - 60, "● 中央の大きな数字\n   前回ボーナスからのゲーム数");
    // The closing figure follows from the other two: 13 hours are 46800 seconds, and at 4.5
    // seconds a game that makes 10400 games.
    y = body(cr, 30, y, w - 60, "● 時計  10:00開店、1ゲーム4.5秒で進み\n   23:00(10400G)で閉店します");
    y = body(cr, 30, y, w - 60, "● 左右  BIG・REGの回数と確率\n   上段は総ゲーム数と合成確率");
    y = body(cr, 30, y, w - 60, "● 下段  オートターボ残りと差枚数");
    y = body(cr, 30, y, w - 60, "● 上の▼タブを下にスワイプすると\n   グラフと小役の確率が見られます", 0x1a78e0);
}

void pageBonus(cairo_t* cr, int w, int h) {
    header(cr, w, "3", "ボーナスとランプ", 0xe0106a);
    roundRect(cr, 20, 100, w - 40, 196, 18);
    setLinear(cr, 0, 100, 0, 296, {{0, hex(0x12082a)}, {1, hex(0x05030f)}});
    cairo_fill(cr);
    // Draws one lamp on its own surface, so that the mirroring cannot affect the rest of the page.
    auto lamp = [&](double cx, bool lit, bool mirror) {
        Surface s(250, 230);
        {
            Ctx c(s);
            if (mirror) {
                // Together these map x to 250 - x. The translation has to come first, since
                // flipping alone would send the drawing to negative x, outside the surface.
                cairo_translate(c, 250, 0);
                cairo_scale(c, -1, 1);
            }
            // The housing is drawn in both states, and the lit lamp adds leaf and petal on top of
            // it.
            hibiscusLamp(c, 250, 230, LampPart::Housing);
            if (lit) {
                hibiscusLamp(c, 250, 230, LampPart::Leaf);
                hibiscusLamp(c, 250, 230, LampPart::Petal);
            }
        }
        paintSurface(cr, s, cx - 256 * 0.56 / 2, 110, 0.56);
    };
    lamp(w * 0.28, false, false);
    lamp(w * 0.72, true, true);
    TextStyle st;
    st.font = sans(18, true);
    st.fill = {{0, hex(0xa0a8c0)}};
    drawText(cr, st, "消灯", w * 0.28, 274);
    st.fill = {{0, hex(0xff6a9a)}};
    drawText(cr, st, "点灯＝ボーナス確定！", w * 0.72, 274);
    double y = 312;
    y = body(cr, 30, y, w - 60, "● ハイビスカスが光ればボーナス確定\n   光り方は6パターン、虹色はプレミアム！");
    // The dark disc, the butterfly and the paragraph share one row, so y moves on only after the
    // text. The disc ends at x = 98 and the text begins at 110; its width of w - 140 keeps the
    // usual margin of 30 on the right.
    circle(cr, 64, y + 34, 34);
    setColor(cr, hex(0x1a1038));
    cairo_fill(cr);
    inset(cr, 170, 140, [](cairo_t* c, int ww, int hh) { butterflyLamp(c, ww, hh, false, true); }, 64, y + 34, 0.4);
    y = body(cr, 110, y + 6, w - 140, "蝶が羽ばたけば…\n超ラッキー！？", 0x6a2ad0);
    y += 6;
    y = body(cr, 30, y, w - 60, "● ストップボタンで 7・7・7 を揃えると BIG\n   7・7・BAR で REG が始まります");
    y = body(cr, 30, y, w - 60, "● ボーナス中のチャンス目では手で止めて\n   ストック獲得のチャンス！");
    // Each symbol is about 77 pixels wide at this scale, so steps of 80 leave a narrow gap between
    // them.
    inset(cr, 176, 112, [](cairo_t* c, int ww, int hh) { reelSymbol(c, ww, hh, Symbol::SEVEN); }, w / 2.0 - 80, y + 26, 0.44);
    inset(cr, 176, 112, [](cairo_t* c, int ww, int hh) { reelSymbol(c, ww, hh, Symbol::SEVEN); }, w / 2.0, y + 26, 0.44);
    inset(cr, 176, 112, [](cairo_t* c, int ww, int hh) { reelSymbol(c, ww, hh, Symbol::SEVEN); }, w / 2.0 + 80, y + 26, 0.44);
}

void pageMission(cairo_t* cr, int w, int h) {
    header(cr, w, "4", "ミッションとオートレバー", 0xe08a00);
    // a sample mission popup bar
    roundRect(cr, 20, 110, w - 40, 70, 12);
    setColor(cr, hex(0xffffff));
    // Keeps the path after filling so that the border stroke below can follow the same outline.
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xe0b040));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle st;
    st.font = {"DejaVu Sans", true, 26, 0};
    st.align = Align::Left;
    st.fill = {{0, hex(0x1a78e0)}};
    drawText(cr, st, "No.001", 36, 145);
    st.font = sans(20, true);
    st.fill = {{0, hex(0x303040)}};
    drawText(cr, st, "ミッション達成！", 150, 145);
    // The figure is 96 pixels high around y = 140, so it sticks out of the 70 pixel bar above and
    // below. It is drawn last to lie over it.
    inset(cr, 240, 300, charaBanzai, w - 70.0, 140, 0.32);
    double y = 200;
    y = body(cr, 30, y, w - 60, "● 特定の条件をクリアするとミッション達成\n   全100種類、★の数だけ景品がもらえます");
    // the auto lever speeds
    const char* speeds[] = {"1", "3", "5", "10", "100"};
    for (int i = 0; i < 5; ++i) {
        // Tiles are 72 wide with 12 between them, so the fifth starts at 376 and ends at 448.
        double bx = 40 + i * 84, by = y + 10;
        roundRect(cr, bx, by, 72, 60, 12);
        setColor(cr, i == 0 ? hex(0x00b1ff) : hex(0x50586a));
        cairo_fill(cr);
        // The font has to be set again on each pass because the GAME caption below leaves the
        // small one in the shared style.
        st.font = {"DejaVu Sans", true, 26, 0};
        st.align = Align::Center;
        st.fill = {{0, hex(0xffffff)}};
        drawText(cr, st, speeds[i], bx + 36, by + 26);
        st.font = {"DejaVu Sans", true, 11, 1};
        drawText(cr, st, "GAME", bx + 36, by + 48);
        // Only the first speed has no padlock and a blue tile; the other four show as locked,
        // which the next paragraph explains.
        if (i > 0) padlock(cr, bx + 60, by + 10, 22, hex(0xffd040), hex(0xe0e4ea));
    }
    // Covers the 10 above the tiles, their height of 60 and a gap of 20.
    y += 90;
    y = body(cr, 30, y, w - 60, "● ミッション達成数やレビューで\n   オートレバー 3・5・10・100G が解放！");
    y = body(cr, 30, y, w - 60, "● 1日1回ログインボーナスで\n   オートターボ500回をプレゼント");
    y = body(cr, 30, y, w - 60, "● オートターボはレバー1回で\n   残り回数ぶん一気に回します");
    inset(cr, 160, 160, keihin, 70, y + 44, 0.5);
    // Picture and text stand side by side, the picture ending at x = 110 and the text starting at
    // 120. The returned y is dropped because nothing follows.
    body(cr, 120, y + 14, w - 150, "景品は差枚数500枚ごとにも獲得\nタイトル画面で確認できます", 0x8a5a00, 19);
}

}  // namespace

void helpOutline(cairo_t* cr, int w, int h) {
    // a frame around the page card: chrome edge, corner blooms; the middle stays clear
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Both rectangles belong to one path, and under the even-odd rule the inner one becomes a
    // hole, leaving a ring 14 pixels wide from 2 to 16.
    roundRect(cr, 2, 2, w - 4, h - 4, 30);
    roundRect(cr, 16, 16, w - 32, h - 32, 20);
    setChrome(cr, 2, h - 2);
    cairo_fill(cr);
    // The fill rule is context state, so it is set back before the blooms are filled.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // An inset of 9 runs the blue line along the middle of the ring.
    roundRect(cr, 9, 9, w - 18, h - 18, 25);
    setColor(cr, hex(0x1a78e0));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    const double corners[][2] = {{22, 22}, {w - 22.0, 22}, {22, h - 22.0}, {w - 22.0, h - 22.0}};
    for (auto& p : corners) {
        // Each bloom sits 22 pixels in from both edges with a size of 22, the same radius at which
        // its gradient ends.
        hibiscusPetals(cr, p[0], p[1], 22, p[0] + p[1]);
        setRadial(cr, p[0], p[1], 2, 22, {{0, hex(0xfff0a0)}, {0.3, hex(0xff6a8a)}, {1, hex(0xe0103a)}});
        cairo_fill(cr);
    }
}

// The card is painted first because the pages draw straight onto it and leave their background to
// this function.
void helpPage(cairo_t* cr, int w, int h, int n) {
    roundRect(cr, 0, 0, w, h, 20);
    setLinear(cr, 0, 0, 0, h, {{0, hex(0xffffff)}, {1, hex(0xeef6ff)}});
    cairo_fill(cr);
    switch (n) {
    case 1: pagePlay(cr, w, h); break;
    case 2: pageCounter(cr, w, h); break;
    case 3: pageBonus(cr, w, h); break;
    // Page 4 comes through here, and so does any number outside 1 to 3, so an unexpected n still
    // gives a complete picture.
    default: pageMission(cr, w, h); break;
    }
}

}  // namespace art

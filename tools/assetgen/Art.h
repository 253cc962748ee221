#pragma once
// Drawing functions of every game image. Each draws one picture into a w x h canvas
// (cairo coordinates: y grows downwards). Grouped by file: machine parts, the mascot,
// UI panels and buttons, scene backgrounds and logos, help pictures.
#include <cairo.h>

#include <string>

namespace art {

// --- machine (ArtMachine.cpp) ---
enum class Symbol { SEVEN, BAR, BELL, REP, SUI, CHE_RED, CHE_BLUE, BLANK };
void reelSymbol(cairo_t* cr, int w, int h, Symbol s);
void reelSymbolBlur(cairo_t* cr, int w, int h, Symbol s);
enum class LampPart { Housing, Leaf, Petal, Rainbow };
void hibiscusLamp(cairo_t* cr, int w, int h, LampPart part);
void butterflyLamp(cairo_t* cr, int w, int h, bool right, bool lit);
void leverBase(cairo_t* cr, int w, int h);
void leverKnob(cairo_t* cr, int w, int h);
void stopButtonBar(cairo_t* cr, int w, int h);
void stopButton(cairo_t* cr, int w, int h, bool lit);
void counterBackground(cairo_t* cr, int w, int h);
void bonusBeam(cairo_t* cr, int w, int h, bool back);
void swipeTabDown(cairo_t* cr, int w, int h);
void swipeHandleUp(cairo_t* cr, int w, int h);

// --- mascot (ArtMascot.cpp) ---
enum class Pose { Stand, Wave, Banzai };
enum class Light { Off, On };
void mascot(cairo_t* cr, double cx, double cy, double scale, Pose pose, Light light);
void charaInGame(cairo_t* cr, int w, int h, bool lit);
void charaTitle(cairo_t* cr, int w, int h);
void charaBanzai(cairo_t* cr, int w, int h);

// --- UI (ArtUi.cpp) ---
// A caption button: body colour, main text and an optional small sub text.
struct Caption {
    std::string main;
    std::string sub;
};
void pillButton(cairo_t* cr, int w, int h, uint32_t top, uint32_t bottom, const Caption& c, bool darkText = false);
void whiteBase(cairo_t* cr, int w, int h, double radius);  // tintable body
// The same body with `pad` pixels of clear margin: a button whose frame is fixed by its
// row's spacing can still stand clear of its neighbours and of the panel's edge.
void paddedBase(cairo_t* cr, int w, int h, double radius, int pad);
void captionOnly(cairo_t* cr, int w, int h, const Caption& c, bool dark);
void textPlate(cairo_t* cr, int w, int h, const std::string& text, double px);
void dialogCard(cairo_t* cr, int w, int h);
void readReview(cairo_t* cr, int w, int h);
void modalBackground(cairo_t* cr, int w, int h);
void modalListWindow(cairo_t* cr, int w, int h);
void tradeBackground(cairo_t* cr, int w, int h);
void basicModeBase(cairo_t* cr, int w, int h);
void basicModeNumber(cairo_t* cr, int w, int h, int n);
void lockPlate(cairo_t* cr, int w, int h, const std::string& text);
void configBase(cairo_t* cr, int w, int h);
void configSpeedNumber(cairo_t* cr, int w, int h, const std::string& big, const std::string& small);
void configLock(cairo_t* cr, int w, int h);
void volumeButton(cairo_t* cr, int w, int h, bool plus);
void swipeButton(cairo_t* cr, int w, int h, int icon, const Caption& c, uint32_t colour);
void swipeTab(cairo_t* cr, int w, int h, const Caption& c, bool left);
void maskSeal(cairo_t* cr, int w, int h, bool cover);
void keihin(cairo_t* cr, int w, int h);
// The ring round the button the keys have focused on (cut in nine by the game).
void focusRing(cairo_t* cr, int w, int h);
void loginBand(cairo_t* cr, int w, int h);
void loginHeadingPlate(cairo_t* cr, int w, int h);
void dockIcon(cairo_t* cr, int w, int h, int kind);
void creditIcon(cairo_t* cr, int w, int h, int n);
void creditLink(cairo_t* cr, int w, int h);

// --- scenes (ArtScene.cpp) ---
void hallBackground(cairo_t* cr, int w, int h);
void cloud(cairo_t* cr, int w, int h);
void logo(cairo_t* cr, int w, int h, bool flat);
void splashBackground(cairo_t* cr, int w, int h);
void splashLogo(cairo_t* cr, int w, int h);
void appIcon(cairo_t* cr, int w, int h);
void titleStart(cairo_t* cr, int w, int h);
void titleSmall(cairo_t* cr, int w, int h, const Caption& c, uint32_t colour, int icon);

// --- help (ArtHelp.cpp) ---
void helpOutline(cairo_t* cr, int w, int h);
void helpPage(cairo_t* cr, int w, int h, int n);

}  // namespace art

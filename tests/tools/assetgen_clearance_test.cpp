// Where a picture shares its place with a text the screens put over or beside it, the
// picture leaves that part clear: the margins that keep our art off the game's texts.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "assetgen_resources.h"

using namespace assetgen_test;

namespace {

struct Clear {
    const char* file;
    int x0, y0, x1, y1;  // pixel rectangle, top-left origin, end exclusive
    const char* why;
};

const Clear kClear[] = {
    {"Keihin.png", 0, 116, 160, 160, "the title's prize count below the medal; the results page's prize line"},
    {"Keihin.png", 0, 0, 160, 22, "the results page's 収支 line above its row of medals"},
    {"Chara_Banzai.png", 0, 0, 14, 300, "the mission popup's text drifting up to the character's left"},
    {"Config_Btn_S_Base.png", 0, 0, 12, 168, "a speed button's left margin (the row is as wide as the panel)"},
    {"Config_Btn_S_Base.png", 156, 0, 168, 168, "a speed button's right margin"},
    {"Config__Btn_SS_Base.png", 0, 0, 3, 120, "a toggle's left margin (the god-eye toggle is 12 from the edge)"},
};

TEST(AssetgenClearance, PicturesLeaveClearTheMarginsTextsAndNeighboursNeed) {
    for (const Clear& c : kClear) {
        auto path = locate(c.file);
        ASSERT_TRUE(path) << c.file;
        SDL_Surface* raw = IMG_Load(path->c_str());
        ASSERT_NE(raw, nullptr) << c.file << ": " << IMG_GetError();
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        ASSERT_NE(s, nullptr);
        int maxAlpha = 0;
        for (int y = c.y0; y < c.y1 && y < s->h; ++y)
            for (int x = c.x0; x < c.x1 && x < s->w; ++x)
                maxAlpha = std::max<int>(maxAlpha, static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 24);
        // A faint shadow may reach in; nothing that reads as drawn.
        EXPECT_LE(maxAlpha, 24) << c.file << " (" << c.why << ")";
        SDL_FreeSurface(s);
    }
}

// The medal fills the middle of its frame between those margins.
TEST(AssetgenClearance, ThePrizeMedalFillsTheMiddleOfItsFrame) {
    auto path = locate("Keihin.png");
    ASSERT_TRUE(path);
    SDL_Surface* raw = IMG_Load(path->c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(s, nullptr);
    const auto alphaAt = [s](int x, int y) { return static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] >> 24; };
    EXPECT_EQ(alphaAt(80, 66), 255u);  // the medal's centre
    EXPECT_EQ(alphaAt(80, 30), 255u);
    EXPECT_EQ(alphaAt(80, 100), 255u);
    SDL_FreeSurface(s);
}

}  // namespace

#pragma once
// Labels through SDL2_ttf. A text is cut into runs by the first face of its chain that
// has each character's glyph, so a Japanese word inside a Latin face still gets real
// glyphs. Lines break at '\n' and, with a maximum width, between words or between any two
// Japanese characters. The result is white glyphs on transparent, tinted by the vertices.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/sdl/FontTable.h"

namespace engine::sdl {

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    struct Result {
        SDL_Surface* surface = nullptr;  // ARGB8888, owned by the caller; null for empty text
        Size size;                       // in design points
        int glyphsDrawn = 0;             // characters that found a real glyph
        int glyphsMissing = 0;           // characters no installed face has
    };
    // pixelScale: pixels per design point of the texture (crisper text on big windows).
    Result render(const TextRequest& request, float pixelScale);

    FontTable& fonts() { return table_; }

private:
    TTF_Font* open(const FontFace& face, int pixelSize);
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    FontTable table_;
    bool ready_ = false;
};

// UTF-8 to code points; a broken sequence becomes U+FFFD instead of ending the text.
std::vector<char32_t> decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::vector<char32_t>& cps, size_t from, size_t to);

}  // namespace engine::sdl

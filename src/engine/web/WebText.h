#pragma once
// Labels drawn by the browser: Canvas 2D into a texture, with the desktop's font roles
// (engine/render/FontRoles.h) as CSS font families. The counter's faces are web fonts the
// page loads before the game starts; Japanese comes from the system's CJK fonts through a
// fallback list that every phone and desktop meets, so no glyph shows as a box.
// Lines break at '\n' and, with a maximum width, between words or between any two Japanese
// characters, as on the desktop. White glyphs on transparent, tinted by the vertices.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine::web {

struct RenderedText {
    std::vector<unsigned char> rgba;  // straight alpha, rows top to bottom; empty for no text
    int width = 0, height = 0;        // pixels
    Size size;                        // design points
};

// pixelScale: pixels per design point of the texture.
RenderedText renderTextInBrowser(const TextRequest& request, float pixelScale);

// The CSS font-family list for a game font and a text ("'DSEG7 Classic', ..., sans-serif"),
// and whether its first face is bold.
std::string cssFontFamilies(const std::string& gameFont, const std::string& text, bool* bold);

}  // namespace engine::web

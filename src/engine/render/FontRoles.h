#pragma once
// The game names font files it does not ship ("fonts/Virgo-Regular.ttf", "kokumr_min.ttf").
// Each name stands for a role: a seven-segment face for counter digits, a condensed bold
// for the counter's words, a rounded face, CJK sans faces for Japanese. This table is the
// one list of roles; each backend finds the faces it names in its own way (fontconfig on
// the desktop, web fonts and CSS families in the browser).
#include <string>
#include <vector>

namespace engine {

// A face as "Family:style=Style" ("Noto Sans CJK JP:style=Bold"); the style may be left out.
struct FontRole {
    const char* key;
    std::vector<const char*> faces;         // best first
    std::vector<const char*> counterFaces;  // used instead for digit-only texts, if any
};

// The role of a game font's key, or null when the game names a font no role covers.
const FontRole* findFontRole(const std::string& key);
// Ends every chain: Japanese first, then a wide Latin and symbol face.
const std::vector<const char*>& fallbackFontFaces();

// "fonts/Virgo-Regular.ttf" -> "virgo-regular".
std::string fontRoleKey(const std::string& gameFont);
// True when the text is only digits and the signs a digital counter shows.
bool isCounterText(const std::string& text);

// "DejaVu Sans:style=Condensed Bold" -> family "DejaVu Sans", style "Condensed Bold".
void splitFacePattern(const std::string& pattern, std::string* family, std::string* style);

}  // namespace engine

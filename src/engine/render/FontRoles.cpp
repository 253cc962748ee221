#include "engine/render/FontRoles.h"

#include <cctype>
#include <cstring>

namespace engine {

namespace {

const std::vector<FontRole>& roles() {
    static const std::vector<FontRole> table = {
        // The counter's face: figures on a seven-segment display; words and rates in a
        // condensed bold sans, which stays legible at the counter's small sizes.
        {"virgo-regular", {"DejaVu Sans:style=Condensed Bold", "Liberation Sans:style=Bold"},
         {"DSEG7 Classic:style=Bold", "DSEG14 Classic:style=Bold"}},
        // The body face of every Japanese text.
        {"omeplus-mid_min", {"Noto Sans CJK JP:style=Regular"}, {}},
        // The bold heading face of the dialogs.
        {"logotypejp_mp_b_1.1", {"Noto Sans CJK JP:style=Bold"}, {}},
        // A rounded face; a mincho stands in when the rounded one is missing.
        {"kokumr_min", {"MotoyaLMaru", "IPAMincho"}, {}},
        {"arial", {"Liberation Sans:style=Regular", "DejaVu Sans"}, {}},
    };
    return table;
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

const FontRole* findFontRole(const std::string& key) {
    for (const FontRole& r : roles())
        if (key == r.key) return &r;
    return nullptr;
}

const std::vector<const char*>& fallbackFontFaces() {
    static const std::vector<const char*> faces = {"Noto Sans CJK JP:style=Regular", "IPAMincho", "DejaVu Sans"};
    return faces;
}

std::string fontRoleKey(const std::string& gameFont) {
    std::string base = gameFont;
    if (auto slash = base.find_last_of('/'); slash != std::string::npos) base = base.substr(slash + 1);
    std::string l = lower(base);
    for (const char* ext : {".ttf", ".otf", ".ttc"}) {
        std::string e(ext);
        if (l.size() > e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0) {
            l.resize(l.size() - e.size());
            break;
        }
    }
    return l;
}

bool isCounterText(const std::string& text) {
    bool digit = false;
    for (unsigned char c : text) {
        if (std::isdigit(c)) digit = true;
        else if (!std::strchr(" .,:-+%", c)) return false;  // a rate's '/' has no segment glyph
    }
    return digit;
}

void splitFacePattern(const std::string& pattern, std::string* family, std::string* style) {
    const size_t colon = pattern.find(':');
    *family = pattern.substr(0, colon);
    style->clear();
    if (colon == std::string::npos) return;
    const std::string rest = pattern.substr(colon + 1);
    if (rest.compare(0, 6, "style=") == 0) *style = rest.substr(6);
}

}  // namespace engine

#include "engine/web/WebText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/FontRoles.h"

extern "C" {
// library_web.js: lays the text out and draws it; returns malloc'd RGBA (out: width, height).
unsigned char* palmora_web_draw_text(const char* text, const char* font, float sizePx, int bold, int hAlign,
                                     float lineHeightPx, float maxWidthPx, int* out);
}

namespace engine::web {

namespace {

// Faces a phone or a desktop browser has in place of the ones the desktop finds through
// fontconfig; the role's own family comes first (a web font, or installed on Linux).
const char* platformStandIns(const std::string& family) {
    if (family == "Noto Sans CJK JP")
        return "'Noto Sans JP', 'Hiragino Sans', 'Hiragino Kaku Gothic ProN', 'Yu Gothic', 'YuGothic', 'Meiryo', "
               "'Source Han Sans JP', 'Droid Sans Japanese', 'Droid Sans Fallback'";
    if (family == "MotoyaLMaru") return "'Hiragino Maru Gothic ProN', 'Rounded M+ 1c', 'Kosugi Maru'";
    if (family == "IPAMincho") return "'Hiragino Mincho ProN', 'Yu Mincho', 'YuMincho', 'Noto Serif CJK JP', 'Noto Serif JP'";
    if (family == "Liberation Sans") return "'Arial', 'Helvetica'";
    if (family == "DejaVu Sans") return "'Verdana'";
    return nullptr;
}

// The web font's family: the page declares the condensed face under a name of its own.
std::string webFamily(const std::string& family, const std::string& style) {
    if (style.find("Condensed") != std::string::npos) return family + " Condensed";
    return family;
}

}  // namespace

std::string cssFontFamilies(const std::string& gameFont, const std::string& text, bool* bold) {
    std::vector<const char*> patterns;
    if (const FontRole* role = findFontRole(fontRoleKey(gameFont))) {
        // Counter faces apply only if the text qualifies and the role has some; otherwise the
        // ordinary faces serve.
        const auto& faces = isCounterText(text) && !role->counterFaces.empty() ? role->counterFaces : role->faces;
        patterns.insert(patterns.end(), faces.begin(), faces.end());
    }
    const auto& fallbacks = fallbackFontFaces();
    patterns.insert(patterns.end(), fallbacks.begin(), fallbacks.end());

    std::string css;
    std::vector<std::string> seen;
    *bold = false;
    auto add = [&](const std::string& name) {
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) return;
        seen.push_back(name);
        if (!css.empty()) css += ", ";
        css += name;
    };
    for (size_t i = 0; i < patterns.size(); ++i) {
        std::string family, style;
        splitFacePattern(patterns[i], &family, &style);
        // One weight covers the whole list, so the first face alone decides it.
        if (i == 0) *bold = style.find("Bold") != std::string::npos;
        add("'" + webFamily(family, style) + "'");
        // Looked up by the plain family, without the "Condensed" suffix.
        if (const char* more = platformStandIns(family)) add(more);
    }
    add("sans-serif");
    return css;
}

RenderedText renderTextInBrowser(const TextRequest& req, float pixelScale) {
    RenderedText result;
    bool bold = false;
    const std::string font = cssFontFamilies(req.fontFile, req.text, &bold);
    // Design points to pixels: size 24 at scale 2 is 48. The clamp keeps the size within 1 to 2000
    // pixels.
    const float px = std::clamp(req.fontSize * pixelScale, 1.0f, 2000.0f);
    int out[2] = {0, 0};
    unsigned char* rgba = palmora_web_draw_text(req.text.c_str(), font.c_str(), px, bold ? 1 : 0, req.hAlign,
                                                req.lineHeight > 0 ? req.lineHeight * pixelScale : 0,
                                                req.maxWidth > 0 ? req.maxWidth * pixelScale : 0, out);
    result.width = out[0];
    result.height = out[1];
    // Back to design points: 96 pixels at scale 2 are 48. pixelScale must be above 0.
    result.size = {static_cast<float>(out[0]) / pixelScale, static_cast<float>(out[1]) / pixelScale};
    if (rgba) {
        // Four bytes per pixel, so 100 by 20 pixels copy 8000 bytes; the malloc'd buffer is then
        // ours to free.
        result.rgba.assign(rgba, rgba + static_cast<size_t>(out[0]) * out[1] * 4);
        std::free(rgba);
    }
    // With nothing drawn, the label still reports the height of a line.
    if (result.height == 0) result.size.height = req.lineHeight > 0 ? req.lineHeight : req.fontSize;
    return result;
}

}  // namespace engine::web

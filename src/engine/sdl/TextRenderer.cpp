/*
 * Turns a text request into one SDL surface of white glyphs. The UTF-8 text is decoded to code
 * points, each code point is given the first face of the chain that has its glyph, the code points
 * are wrapped into lines, and each line is cut into runs of one face that are measured and then
 * blitted on a shared baseline. Opened fonts stay in a cache keyed by file, face index and pixel
 * size until the renderer is destroyed. A picture too large for a texture is laid out a second
 * time at a smaller scale.
 */
#include "engine/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Log.h"

namespace engine::sdl {

namespace {

constexpr int kMaxTextureSide = 4096;

// Space, tab and the full-width space U+3000. '\n' is left out because it ends a line by itself
// and must not be trimmed like a blank.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Characters a Japanese line must not start with.
bool noBreakBefore(char32_t c) {
    static const char32_t kList[] = U"、。，．・：；？！ー）」』】〕〉》｝…‥ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ!),.:;?";
    // The loop also visits the literal's closing zero; the test on k keeps a zero code point from
    // matching it.
    for (char32_t k : kList)
        if (k && k == c) return true;
    return false;
}

}  // namespace

std::vector<char32_t> decodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length: 0xE3 >> 4 is 14, so three bytes. A stray continuation
        // byte such as 0x81 fits no pattern, gives 0 and is replaced alone.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A sequence cut off by the end of the string must not be read past it.
        const int avail = static_cast<int>(std::min<size_t>(static_cast<size_t>(len), s.size() - i));
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        int good = 1;  // the lead byte and the continuation bytes that fit
        for (int k = 1; k < avail && good == k; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) break;
            cp = (cp << 6) | (cc & 0x3F);
            ++good;
        }
        // Only the bytes that fitted are skipped, so the byte that broke the sequence is decoded
        // afresh: E3 81 41 gives U+FFFD and then 'A'.
        if (good != len || cp > 0x10FFFF) {
            out.push_back(0xFFFD);  // one replacement for the broken sequence
            i += good;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Encodes the half-open range [from, to), which must lie inside cps; an empty range gives an empty
// string. U+3042 takes the three-byte branch and becomes E3 81 82.
std::string encodeUtf8(const std::vector<char32_t>& cps, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        char32_t c = cps[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TextRenderer::TextRenderer() {
    ready_ = TTF_Init() == 0;
    if (!ready_) engine::log("SDL_ttf could not start (%s); labels stay empty", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed while SDL_ttf is still running, so this comes before TTF_Quit. Files
    // that failed to open are in the map as null.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

// A failed open is cached too, so a bad file is tried and logged once per pixel size, not at every
// label. The cache owns the font; callers must not close it.
TTF_Font* TextRenderer::open(const FontFace& face, int pixelSize) {
    auto key = std::make_tuple(face.file, face.index, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font) engine::log("font file '%s' cannot be opened: %s", face.file.c_str(), TTF_GetError());
    else TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

TextRenderer::Result TextRenderer::render(const TextRequest& req, float pixelScale) {
    Result result;
    if (!ready_) return result;
    const std::vector<char32_t> cps = decodeUtf8(req.text);
    const std::vector<FontFace>& chain = table_.facesFor(req.fontFile, req.text);

    for (int attempt = 0; attempt < 2; ++attempt) {
        // The font is opened at the texture's pixel size: 20 points at scale 1.5 open at 30
        // pixels. The clamp keeps tiny or huge requests between 1 and 2000.
        const int px = std::clamp(static_cast<int>(std::lround(req.fontSize * pixelScale)), 1, 2000);
        std::vector<TTF_Font*> faces;
        for (const FontFace& f : chain)
            if (TTF_Font* font = open(f, px)) faces.push_back(font);
        if (faces.empty()) {
            result.size = {0, req.lineHeight > 0 ? req.lineHeight : req.fontSize};
            return result;
        }

        // Which face draws each character.
        std::vector<int> faceOf(cps.size(), 0);
        std::vector<bool> used(faces.size(), false);
        int missing = 0, drawn = 0;
        for (size_t i = 0; i < cps.size(); ++i) {
            char32_t c = cps[i];
            if (c == U'\n') continue;
            int prev = i > 0 ? faceOf[i - 1] : 0;
            // A blank stays with the face before it when that face has one, so "a b" remains a
            // single run. Tabs are looked up as spaces, as they are also measured and drawn.
            if (isSpace(c) && TTF_GlyphIsProvided32(faces[prev], c == U'\t' ? U' ' : c)) {
                faceOf[i] = prev;
                continue;
            }
            int chosen = -1;
            for (size_t f = 0; f < faces.size() && chosen < 0; ++f)
                if (TTF_GlyphIsProvided32(faces[f], c)) chosen = static_cast<int>(f);
            if (chosen < 0) {
                ++missing;
                chosen = static_cast<int>(faces.size()) - 1;
            } else if (!isSpace(c)) {
                ++drawn;
            }
            faceOf[i] = chosen;
            used[chosen] = true;
        }
        // The first face counts even when no character uses it, so empty text still gets a line
        // height.
        used[0] = true;
        int ascent = 0, descent = 0;
        // Only faces in use set the height, so an unused fallback with tall metrics does not
        // spread the lines. TTF_FontDescent is negative below the baseline, hence the minus.
        for (size_t f = 0; f < faces.size(); ++f) {
            if (!used[f]) continue;
            ascent = std::max(ascent, TTF_FontAscent(faces[f]));
            descent = std::max(descent, -TTF_FontDescent(faces[f]));
        }
        const int fontHeight = ascent + descent;
        const int lineBox = req.lineHeight > 0 ? std::max(1, static_cast<int>(std::lround(req.lineHeight * pixelScale)))
                                               : std::max(TTF_FontLineSkip(faces[0]), fontHeight);

        // Advance of one character without kerning, used only to choose breaks; the final widths
        // come from measuring whole runs. A character without metrics counts as 0.
        auto advance = [&](size_t i) {
            int minx, maxx, miny, maxy, adv = 0;
            char32_t c = cps[i] == U'\t' ? U' ' : cps[i];
            if (TTF_GlyphMetrics32(faces[faceOf[i]], c, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
            return adv;
        };

        // Lines as ranges of code points.
        std::vector<std::pair<size_t, size_t>> lines;
        const int maxPx = req.maxWidth > 0 ? static_cast<int>(req.maxWidth * pixelScale) : 0;
        size_t start = 0;
        auto pushLine = [&](size_t from, size_t to) { lines.emplace_back(from, to); };
        // Runs one step past the end so that the last paragraph is closed without a '\n'. "ab\n"
        // therefore gives two lines, the second empty.
        for (size_t i = 0; i <= cps.size(); ++i) {
            if (i == cps.size() || cps[i] == U'\n') {
                if (maxPx <= 0) {
                    pushLine(start, i);
                } else {
                    size_t ls = start;
                    while (ls < i) {
                        int width = 0;
                        size_t lastBreak = ls, k = ls;
                        for (; k < i; ++k) {
                            // A line may break before k after a blank, or beside a CJK character
                            // unless cps[k] must not start a line.
                            if (k > ls && (isSpace(cps[k - 1]) ||
                                           ((isCjk(cps[k - 1]) || isCjk(cps[k])) && !noBreakBefore(cps[k]))))
                                lastBreak = k;
                            width += advance(k);
                            // The first character is accepted even when it is wider than the
                            // limit; otherwise the line would be empty and the loop would never
                            // move on.
                            if (width > maxPx && k > ls) break;
                        }
                        if (k >= i) {
                            pushLine(ls, i);
                            break;
                        }
                        // Without a break point the word is cut where it overflows. With advances
                        // of 10 and a limit of 45, "ab cdef" overflows at 'd'; the last break is
                        // before 'c', so the lines are "ab" and "cdef", the blank between them
                        // dropped.
                        size_t cut = lastBreak > ls ? lastBreak : k;
                        size_t end = cut;
                        while (end > ls && isSpace(cps[end - 1])) --end;
                        pushLine(ls, end);
                        ls = cut;
                        while (ls < i && isSpace(cps[ls])) ++ls;
                    }
                    // The loop above does nothing for an empty paragraph, which still needs its
                    // blank line.
                    if (start == i) pushLine(start, i);
                }
                start = i + 1;
            }
        }
        if (lines.empty()) lines.emplace_back(0, 0);

        // Runs of one face, measured with kerning.
        struct Run {
            int face;
            std::string text;
            int width;
        };
        std::vector<std::vector<Run>> runs(lines.size());
        std::vector<int> widths(lines.size(), 0);
        int maxWidth = 0;
        for (size_t l = 0; l < lines.size(); ++l) {
            auto [from, to] = lines[l];
            size_t s = from;
            while (s < to) {
                size_t e = s + 1;
                while (e < to && faceOf[e] == faceOf[s]) ++e;
                std::string utf8 = encodeUtf8(cps, s, e);
                for (char& ch : utf8)
                    if (ch == '\t') ch = ' ';
                int w = 0, h = 0;
                TTF_SizeUTF8(faces[faceOf[s]], utf8.c_str(), &w, &h);
                runs[l].push_back({faceOf[s], std::move(utf8), w});
                widths[l] += w;
                s = e;
            }
            maxWidth = std::max(maxWidth, widths[l]);
        }
        const int height = lineBox * static_cast<int>(lines.size());
        // Everything depends on the pixel size, so the whole layout is repeated. A width of 8192
        // multiplies the scale by 4096 / 8194, just under a half; the extra 2 leaves room for
        // rounding. The second pass is not shrunk again.
        if ((maxWidth > kMaxTextureSide || height > kMaxTextureSide) && attempt == 0) {
            pixelScale *= static_cast<float>(kMaxTextureSide) / static_cast<float>(std::max(maxWidth, height) + 2);
            continue;
        }
        // Divides by the scale really used, so a shrunken texture still reports its size in design
        // points.
        result.size = {static_cast<float>(maxWidth) / pixelScale, static_cast<float>(height) / pixelScale};
        result.glyphsDrawn = drawn;
        result.glyphsMissing = missing;
        // Empty text ends here with a height but no surface.
        if (maxWidth <= 0 || height <= 0) return result;

        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, maxWidth, height, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) return result;
        SDL_FillRect(out, nullptr, 0);
        const SDL_Color white{255, 255, 255, 255};
        for (size_t l = 0; l < lines.size(); ++l) {
            int x = req.hAlign == 1 ? (maxWidth - widths[l]) / 2 : req.hAlign == 2 ? maxWidth - widths[l] : 0;
            int baseline = static_cast<int>(l) * lineBox + (lineBox - fontHeight) / 2 + ascent;
            for (const Run& run : runs[l]) {
                TTF_Font* font = faces[run.face];
                if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.text.c_str(), white)) {
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    // A rendered run has its baseline one ascent below its top, so subtracting
                    // each face's own ascent lines up mixed faces.
                    SDL_Rect dst{x, baseline - TTF_FontAscent(font), glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, out, &dst);
                    SDL_FreeSurface(glyphs);
                }
                x += run.width;
            }
        }
        // Blending onto transparent darkens the edges; the glyphs are white, only alpha counts.
        SDL_LockSurface(out);
        // Rows are stepped by pitch, which may exceed width times 4. The mask sets red, green and
        // blue to 255 and leaves the top byte, the alpha, alone.
        for (int y = 0; y < out->h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + y * out->pitch);
            for (int xx = 0; xx < out->w; ++xx) row[xx] |= 0x00FFFFFFu;
        }
        SDL_UnlockSurface(out);
        result.surface = out;
        return result;
    }
    return result;
}

}  // namespace engine::sdl

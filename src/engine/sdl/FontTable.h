#pragma once
// The faces of the game's font roles (engine/render/FontRoles.h), found through fontconfig.
// Every chain ends in CJK and Latin fallbacks, so no character is left without a glyph.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::sdl {

struct FontFace {
    std::string file;
    int index = 0;        // face inside a collection (.ttc)
    std::string family;   // as fontconfig names it, for logs and tests
    bool operator==(const FontFace& o) const { return file == o.file && index == o.index; }
};

class FontTable {
public:
    FontTable();
    ~FontTable();
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;

    // The faces to try, in order, for `text` in the game's font `gameFont`.
    // The first is the face of the role; later ones supply glyphs it lacks.
    const std::vector<FontFace>& facesFor(const std::string& gameFont, const std::string& text);

    // "fonts/Virgo-Regular.ttf" -> "virgo-regular".
    static std::string roleKey(const std::string& gameFont);
    // True when the text is only digits and the signs a digital counter shows.
    static bool isCounterText(const std::string& text);

    // A fontconfig pattern ("Noto Sans CJK JP:style=Bold") to an installed face whose
    // family really is the one asked for; nothing when it is not installed.
    std::optional<FontFace> match(const std::string& pattern);

private:
    std::vector<FontFace> buildChain(const std::string& gameFont, bool counter);
    std::map<std::string, std::optional<FontFace>> matches_;
    std::map<std::string, std::vector<FontFace>> chains_;
};

}  // namespace engine::sdl

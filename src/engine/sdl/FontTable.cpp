/*
 * Maps the font names the game uses to an ordered list of installed font faces. facesFor caches
 * one list per font and kind of text; buildChain fills it from a shipped file, the substitutes of
 * the font's role and the general fallbacks, in that order. match asks fontconfig for each pattern
 * and remembers the answer.
 */
#include "engine/sdl/FontTable.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/FontRoles.h"

namespace engine::sdl {

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char is required: tolower is undefined for negative values, which bytes
    // of UTF-8 text can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Makes family names comparable despite spacing and case: "Noto Sans-CJK JP" becomes
// "notosanscjkjp".
std::string squeezed(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '-' && c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool looksLikeFontFile(const std::string& path) {
    std::string l = lower(path);
    auto ends = [&](const char* ext) {
        std::string e(ext);
        // The length test guards the subtraction, which would wrap around for a path shorter than
        // the extension.
        return l.size() >= e.size() && l.compare(l.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".ttf") || ends(".otf") || ends(".ttc");
}

}  // namespace

FontTable::FontTable() { FcInit(); }
FontTable::~FontTable() = default;

std::string FontTable::roleKey(const std::string& gameFont) { return fontRoleKey(gameFont); }

bool FontTable::isCounterText(const std::string& text) { return engine::isCounterText(text); }

std::optional<FontFace> FontTable::match(const std::string& pattern) {
    // Failed matches are cached too, as an empty optional, so a font that is not installed is
    // searched for once.
    if (auto it = matches_.find(pattern); it != matches_.end()) return it->second;
    std::optional<FontFace> result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (pat) {
        // fontconfig needs both substitution steps applied to a pattern before FcFontMatch.
        FcConfigSubstitute(nullptr, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, pat, &res);
        if (found) {
            // fontconfig always answers with something; take it only if it is the family asked for.
            std::string wanted = squeezed(pattern.substr(0, pattern.find(':')));
            FcChar8* fam = nullptr;
            bool same = false;
            std::string family;
            // A font can list several family names, for instance in different languages, so all
            // are compared. The wanted name is the part before the first colon: "Noto Sans:bold"
            // compares as "notosans".
            for (int i = 0; FcPatternGetString(found, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
                std::string f = reinterpret_cast<const char*>(fam);
                if (i == 0) family = f;
                if (squeezed(f) == wanted) {
                    same = true;
                    family = f;
                }
            }
            FcChar8* file = nullptr;
            int index = 0;
            if (same && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch) {
                // Selects the face inside a collection file; it stays 0 if the pattern has no
                // index.
                FcPatternGetInteger(found, FC_INDEX, 0, &index);
                // Built before the pattern is destroyed, because the strings fontconfig returned
                // belong to it.
                result = FontFace{reinterpret_cast<const char*>(file), index, family};
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pat);
    }
    matches_[pattern] = result;
    return result;
}

std::vector<FontFace> FontTable::buildChain(const std::string& gameFont, bool counter) {
    std::vector<FontFace> chain;
    auto add = [&](const FontFace& f) {
        // A face already in the chain keeps its earlier, higher place.
        if (std::find(chain.begin(), chain.end(), f) == chain.end()) chain.push_back(f);
    };
    auto addPattern = [&](const char* pattern) {
        if (auto f = match(pattern)) add(*f);
    };

    // A font shipped with the resources wins over any substitute.
    std::string shipped = gameFont.empty() ? "" : FileUtils::getInstance()->fullPathForFilename(gameFont);
    if (!shipped.empty() && looksLikeFontFile(shipped)) add(FontFace{shipped, 0, roleKey(gameFont)});

    const std::string key = roleKey(gameFont);
    const FontRole* role = findFontRole(key);
    if (role) {
        // Counter faces replace the role's normal ones rather than adding to them, and only when
        // the role defines some.
        const auto& faces = counter && !role->counterFaces.empty() ? role->counterFaces : role->faces;
        for (const char* p : faces) addPattern(p);
    }
    static std::set<std::string> warned;
    // Has to run before the fallbacks are added: an empty chain here means neither a shipped file
    // nor a substitute was found. The static set limits the message to one per font name.
    if (chain.empty() && !key.empty() && warned.insert(gameFont).second) {
        if (role)
            engine::log("font '%s': none of its substitutes is installed; using the fallback faces", gameFont.c_str());
        else
            engine::logMissing("missing font '%s' (not in the resources, no entry in the font table); using "
                               "Noto Sans CJK JP",
                               gameFont.c_str());
    }
    for (const char* p : fallbackFontFaces()) addPattern(p);
    if (chain.empty()) engine::log("no usable font is installed (install fonts-noto-cjk); texts stay empty");
    return chain;
}

const std::vector<FontFace>& FontTable::facesFor(const std::string& gameFont, const std::string& text) {
    bool counter = isCounterText(text);
    // The suffix keeps two chains per font, since counter text may use different faces.
    std::string cacheKey = gameFont + (counter ? "\x01" : "\x02");
    auto it = chains_.find(cacheKey);
    if (it == chains_.end()) it = chains_.emplace(cacheKey, buildChain(gameFont, counter)).first;
    return it->second;
}

}  // namespace engine::sdl

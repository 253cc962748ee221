/*
 * Checks that font keys lead to roles in the font table and that face patterns split into a family
 * and a style.
 */
#include "engine/render/FontRoles.h"

#include <gtest/gtest.h>

#include <string>

// Both backends read the same table: a role's faces are named as "Family:style=Style".
TEST(FontRoles, GameFontsFindTheirRolesAndFacePatternsSplit) {
    const engine::FontRole* counter = engine::findFontRole(engine::fontRoleKey("fonts/Virgo-Regular.ttf"));
    ASSERT_NE(counter, nullptr);
    ASSERT_FALSE(counter->counterFaces.empty());
    EXPECT_EQ(engine::findFontRole("no-such-font"), nullptr);
    EXPECT_FALSE(engine::fallbackFontFaces().empty());

    struct Case {
        const char* pattern;
        const char* family;
        const char* style;
    };
    // The style is what follows "style=". A pattern without one, or with only another property
    // such as lang=ja, gives an empty style, and the property is not left in the family.
    const Case cases[] = {
        {"DejaVu Sans:style=Condensed Bold", "DejaVu Sans", "Condensed Bold"},
        {"MotoyaLMaru", "MotoyaLMaru", ""},
        {"Noto Sans CJK JP:lang=ja", "Noto Sans CJK JP", ""},
    };
    for (const Case& c : cases) {
        // Both start as "x" so that a split which leaves an output untouched, instead of clearing
        // it, is noticed.
        std::string family = "x", style = "x";
        engine::splitFacePattern(c.pattern, &family, &style);
        EXPECT_EQ(family, c.family) << c.pattern;
        EXPECT_EQ(style, c.style) << c.pattern;
    }
    // Every face the table names splits into a non-empty family.
    for (const char* key : {"virgo-regular", "omeplus-mid_min", "logotypejp_mp_b_1.1", "kokumr_min", "arial"}) {
        const engine::FontRole* role = engine::findFontRole(key);
        // Asserted because the loop below dereferences the role.
        ASSERT_NE(role, nullptr) << key;
        for (const char* face : role->faces) {
            std::string family, style;
            engine::splitFacePattern(face, &family, &style);
            EXPECT_FALSE(family.empty()) << face;
        }
    }
}

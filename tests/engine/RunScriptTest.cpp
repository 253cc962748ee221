/*
 * Checks the parsing of command-line options and of timed input scripts. Both parsers return their
 * values together with an error text, which is empty on success and has to be looked at before the
 * values are used. A script is read line by line into steps that are then ordered by time, and one
 * broken line discards them all. Key names go through a separate lookup that returns success and
 * writes the code through a pointer.
 */
#include "engine/base/RunScript.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::KeyCode;
using engine::parseRunOptions;
using engine::parseScript;
using engine::ScriptStep;
using Kind = engine::ScriptStep::Kind;

TEST(RunOptions, FlagsAndValues) {
    // Values are accepted both as the next argument and after an equals sign. The seed is 2^64 -
    // 1, which would be lost if it were read as a signed number or a double.
    auto o = parseRunOptions({"--data-dir", "/tmp/d", "--headless", "--seconds", "2.5", "--script=s.txt",
                              "--window", "600x800", "--demo", "--fullscreen", "--strict-assets",
                              "--seed", "18446744073709551615"});
    EXPECT_EQ(o.error, "");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(o.seconds, 2.5);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_EQ(o.windowWidth, 600);
    EXPECT_EQ(o.windowHeight, 800);
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_TRUE(o.strictAssets);
    EXPECT_TRUE(o.seeded);
    EXPECT_EQ(o.seed, 18446744073709551615ull);

    auto none = parseRunOptions({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.headless);
    // A negative time means the option was not given. A negative value from the user is refused in
    // the next test, so the two cannot be confused.
    EXPECT_LT(none.seconds, 0);
    EXPECT_FALSE(none.seeded);
    EXPECT_TRUE(parseRunOptions({"--help"}).help);
}

TEST(RunOptions, MistakesAreReportedNotGuessed) {
    // Covers values that are missing, empty, malformed or out of range, unknown options, stray
    // words, and a value given to a plain flag. The long seed is 2^64, one more than fits.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds"},         {"--seconds", "soon"}, {"--seconds", "-1"},   {"--window", "800"},
        {"--window", "0x10"},  {"--window", "axb"},   {"--data-dir", ""},    {"--frobnicate"},
        {"--headless=yes"},    {"extra"},             {"--window", "1.5x900"},
        {"--seed", "-1"},      {"--seed", "12x"},     {"--seed", "18446744073709551616"}, {"--seed", ""},
    };
    for (const auto& args : bad) EXPECT_NE(parseRunOptions(args).error, "") << args[0];
}

TEST(RunScript, StepsOfEveryKind) {
    auto s = parseScript(
        "# a comment\n"
        "at 0.5 down 100 200\n"
        "move 110.5 210   # same time as the step before\n"
        "at 0.75 up 120 220\n"
        "\n"
        "at 1 key SPACE down\n"
        "at 1 key key_a up\n"
        "at 2 shot out/a.png\n"
        "at 3 quit\n");
    ASSERT_EQ(s.error, "");
    // Nine lines give seven steps, as the comment and the blank line add none.
    ASSERT_EQ(s.steps.size(), 7u);
    EXPECT_EQ(s.steps[0].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(s.steps[0].at, 0.5);
    EXPECT_EQ(s.steps[0].pos, (engine::Vec2{100, 200}));
    EXPECT_EQ(s.steps[1].kind, Kind::Move);
    // The move line has no time of its own and takes 0.5 from the step before it.
    EXPECT_DOUBLE_EQ(s.steps[1].at, 0.5);
    EXPECT_EQ(s.steps[1].pos, (engine::Vec2{110.5f, 210}));
    EXPECT_EQ(s.steps[2].kind, Kind::Up);
    EXPECT_EQ(s.steps[3].kind, Kind::Key);
    EXPECT_EQ(s.steps[3].key, KeyCode::KEY_SPACE);
    EXPECT_TRUE(s.steps[3].pressed);
    EXPECT_EQ(s.steps[4].key, KeyCode::KEY_A);
    EXPECT_FALSE(s.steps[4].pressed);
    EXPECT_EQ(s.steps[5].kind, Kind::Shot);
    EXPECT_EQ(s.steps[5].file, "out/a.png");
    EXPECT_EQ(s.steps[6].kind, Kind::Quit);
    EXPECT_DOUBLE_EQ(s.endTime(), 3);
    // Line numbers start at 1 and count comments and blank lines too, so a step can be traced to
    // its place in the file.
    EXPECT_EQ(s.steps[6].line, 9);
}

TEST(RunScript, StepsRunInTimeOrderKeepingFileOrderForTies) {
    // The file's times are 2, 1, 2, 1. Sorting must be stable: otherwise the release could come
    // before the press, or the quit before the shot.
    auto s = parseScript("at 2 shot b.png\nat 1 down 1 1\nat 2 quit\nat 1 up 1 1\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.steps.size(), 4u);
    EXPECT_EQ(s.steps[0].kind, Kind::Down);
    EXPECT_EQ(s.steps[1].kind, Kind::Up);
    EXPECT_EQ(s.steps[2].kind, Kind::Shot);
    EXPECT_EQ(s.steps[3].kind, Kind::Quit);
}

TEST(RunScript, ABrokenLineNamesItsNumberAndDropsTheScript) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"at 1 down 10\n", "line 1:"},
        {"at 1 down 10 20\nat x up 1 2\n", "line 2:"},
        {"at -1 quit\n", "line 1:"},
        {"\n\nat 1 jump 3 4\n", "line 3:"},
        {"at 1 key SPACE sideways\n", "line 1:"},
        {"at 1 key NOSUCHKEY down\n", "line 1:"},
        {"at 1 shot\n", "line 1:"},
        {"at 1 quit now\n", "line 1:"},
        {"at 2\n", "line 1:"},
        {"at 1 pad TURBO down\n", "line 1:"},
        {"at 1 pad A\n", "line 1:"},
    };
    for (const auto& c : cases) {
        auto s = parseScript(c.text);
        EXPECT_EQ(s.error.rfind(c.where, 0), 0u) << c.text << " -> " << s.error;
        // Good lines before the broken one are dropped too, as in the second case, so half a
        // script never runs.
        EXPECT_TRUE(s.steps.empty());
    }
}

TEST(RunScript, PadStepsNameTheButtonInUpperCase) {
    auto s = parseScript("at 1 pad rt down\nat 2 pad Start up\n");
    ASSERT_TRUE(s.error.empty()) << s.error;
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].kind, Kind::Pad);
    // Pad steps carry the button name in the same field that holds a shot's path, changed to upper
    // case.
    EXPECT_EQ(s.steps[0].file, "RT");
    EXPECT_TRUE(s.steps[0].pressed);
    EXPECT_EQ(s.steps[1].file, "START");
    EXPECT_FALSE(s.steps[1].pressed);
}

TEST(RunScript, KeyNames) {
    // Case is ignored, the KEY_ prefix may be left out, and LEFT is accepted for LEFT_ARROW.
    const struct {
        const char* name;
        KeyCode code;
    } cases[] = {
        {"SPACE", KeyCode::KEY_SPACE}, {"key_enter", KeyCode::KEY_ENTER}, {"back", KeyCode::KEY_BACK},
        {"ESCAPE", KeyCode::KEY_ESCAPE}, {"z", KeyCode::KEY_Z},          {"7", KeyCode::KEY_7},
        {"F12", KeyCode::KEY_F12},     {"LEFT", KeyCode::KEY_LEFT_ARROW}, {"DOWN_ARROW", KeyCode::KEY_DOWN_ARROW},
    };
    for (const auto& c : cases) {
        // Starting from KEY_NONE exposes a lookup that reports success without writing a code.
        KeyCode k = KeyCode::KEY_NONE;
        EXPECT_TRUE(engine::keyCodeFromName(c.name, &k)) << c.name;
        EXPECT_EQ(k, c.code) << c.name;
    }
    KeyCode k;
    // F0 and F13 fall outside the accepted function keys, AB is not a single letter, and a bare
    // prefix names nothing.
    for (const char* bad : {"", "F13", "F0", "AB", "KEY_"}) EXPECT_FALSE(engine::keyCodeFromName(bad, &k)) << bad;
}

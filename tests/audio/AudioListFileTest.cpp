// The audio list file and the key -> file name rule.
#include <cfloat>
#include <string>

#include "audio/AudioFixture.h"

using AT = AudioManager::AudioType;

namespace {

// Covers the two accepted forms, a plain name and an array of a name with up to two numbers, next
// to values of the wrong type. BGM_DUP appears twice on purpose: the later entry wins.
const char* kList = R"({
  "BGM": {
    "BGM_001": "sound/bgm_001",
    "BGM_BIG": ["sound/big.wav", 1.5, 42],
    "BGM_REG": ["sound/reg.wav", 2],
    "BGM_ONE": ["sound/one.wav"],
    "BGM_BAD": 7,
    "BGM_BADARRAY": [3, 1.0],
    "BGM_DUP": "first.wav",
    "BGM_DUP": "sound/second.wav"
  },
  "SE": {
    "SE_BTN": "sound/btn.ogg",
    "SE_NUM": 12,
    "SE_NOEXT": "sound/ghost",
    "SE_GONE": "sound/gone.mp3"
  }
})";

}  // namespace

class AudioListFileTest : public AudioFixture {};

TEST_F(AudioListFileTest, ReadsBothValueFormsAndSkipsOtherTypes) {
    put("audio.json", kList);
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    EXPECT_EQ(am->getAudioListFile(), "audio.json");

    // BGM_BAD and BGM_BADARRAY are missing here: a number is no name, and neither is an array that
    // starts with one. The entries around them still load.
    const std::map<std::string, std::string> bgm{{"BGM_001", "sound/bgm_001"}, {"BGM_BIG", "sound/big.wav"},
                                                 {"BGM_REG", "sound/reg.wav"}, {"BGM_ONE", "sound/one.wav"},
                                                 {"BGM_DUP", "sound/second.wav"}};
    EXPECT_EQ(am->getBgmList(), bgm);
    // Only array entries get loop parameters, with 0 for each number left out; plain names like
    // BGM_001 have none.
    const std::map<std::string, AudioManager::BgmLoopParams> loops{
        {"BGM_BIG", {1.5f, 42.0f}}, {"BGM_REG", {2.0f, 0.0f}}, {"BGM_ONE", {0.0f, 0.0f}}};
    EXPECT_EQ(am->getBgmLoopParams(), loops);
    const std::map<std::string, std::string> se{
        {"SE_BTN", "sound/btn.ogg"}, {"SE_NOEXT", "sound/ghost"}, {"SE_GONE", "sound/gone.mp3"}};
    EXPECT_EQ(am->getSeList(), se);
}

TEST_F(AudioListFileTest, SecondFileReplacesBothListsEntirely) {
    put("audio.json", kList);
    // Has no BGM section at all, so an absent section must empty its list instead of leaving the
    // previous one.
    put("other.json", R"({"SE": {"SE_NEW": "new.wav"}})");
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    ASSERT_TRUE(am->readAudioListFile("other.json"));
    EXPECT_TRUE(am->getBgmList().empty());
    EXPECT_TRUE(am->getBgmLoopParams().empty());
    EXPECT_EQ(am->getSeList(), (std::map<std::string, std::string>{{"SE_NEW", "new.wav"}}));
    EXPECT_EQ(am->getAudioListFile(), "other.json");
}

TEST_F(AudioListFileTest, LoopParamsOutOfFloatRangeAreClamped) {
    // 1e300 fits a double but not a float, so it parses and is then limited to the largest float
    // of the same sign.
    put("audio.json", R"({"BGM": {"B": ["b.wav", 1e300, -1e300]}})");
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    const auto& p = am->getBgmLoopParams().at("B");
    EXPECT_EQ(p.first, FLT_MAX);
    EXPECT_EQ(p.second, -FLT_MAX);
}

TEST_F(AudioListFileTest, BrokenFilesChangeNothing) {
    put("audio.json", kList);
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    // Plain `auto` makes copies, so these three keep the old contents even if a failed read were
    // to alter the manager's own lists.
    const auto bgm = am->getBgmList();
    const auto loops = am->getBgmLoopParams();
    const auto se = am->getSeList();

    // Deep enough to exhaust the stack of a parser that calls itself once for each bracket.
    const std::string deep(200000, '[');
    struct Case {
        const char* name;
        std::string content;
    };
    // Each entry must be refused as a whole, even where a usable part comes first. 1e400 is too
    // big even for a double, unlike the 1e300 that gets clamped. The nul case gives its length of
    // 11 because the string would otherwise end at the nul.
    const Case cases[] = {
        {"empty", ""},
        {"whitespace", "  \n"},
        {"truncated", std::string(kList).substr(0, 60)},
        {"root array", R"([{"BGM": {"A": "a.wav"}}])"},
        {"root string", R"("BGM")"},
        {"root number", "12"},
        {"root null", "null"},
        {"trailing garbage", R"({"SE": {}} x)"},
        {"two roots", R"({} {})"},
        {"deeply nested array", deep},
        {"deeply nested inside object", R"({"BGM": )" + deep},
        {"number too big", R"({"BGM": {"A": ["a.wav", 1e400]}})"},
        {"bad utf-8", "{\"SE\": {\"A\": \"\xff\xfe\"}}"},
        {"nul byte", std::string("{\"SE\": {\0}}", 11)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put("broken.json", c.content);
        EXPECT_FALSE(am->readAudioListFile("broken.json"));
        EXPECT_EQ(am->getAudioListFile(), "audio.json");
        EXPECT_EQ(am->getBgmList(), bgm);
        EXPECT_EQ(am->getBgmLoopParams(), loops);
        EXPECT_EQ(am->getSeList(), se);
    }
    EXPECT_FALSE(am->readAudioListFile("no_such_file.json"));
    EXPECT_EQ(am->getSeList(), se);
}

TEST_F(AudioListFileTest, DeeplyNestedValueInsideAValidDocumentIsSkipped) {
    // The brackets balance this time, so the document is valid. The value is merely of the wrong
    // type: A is skipped, and the SE section after it must still be read.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    put("audio.json", R"({"BGM": {"A": )" + deep + R"(}, "SE": {"S": "s.wav"}})");
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    EXPECT_TRUE(am->getBgmList().empty());
    EXPECT_EQ(am->getSeList().size(), 1u);
}

TEST_F(AudioListFileTest, HugeListIsRead) {
    std::string text = R"({"SE": {)";
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        if (i) text += ',';
        text += "\"K" + std::to_string(i) + "\": \"f" + std::to_string(i) + ".wav\"";
    }
    text += "}}";
    put("audio.json", text);
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    EXPECT_EQ(am->getSeList().size(), static_cast<size_t>(n));
    // The last key is checked as well as the count, to show that the end of the long text arrived
    // intact.
    EXPECT_EQ(am->getSeList().at("K199999"), "f199999.wav");
}

TEST_F(AudioListFileTest, FileNameRule) {
    put("audio.json", kList);
    put("sound/bgm_001.wav");
    put("sound/big.wav");
    put("sound/btn.ogg");
    put("sound/ghost.mp3");  // not the Linux extension: never tried
    put("plain.wav");
    put("CV_HELP.wav");
    ASSERT_TRUE(am->readAudioListFile("audio.json"));

    struct Case {
        AT type;
        const char* key;
        const char* expected;
    };
    // The list turns the key into a name first, and a name without an extension is then tried with
    // ".wav". SE_NOEXT becomes "sound/ghost"; "sound/ghost.wav" doesn't exist, so the name comes
    // back as listed. BGM_001 asked as SE isn't in that list, so the key itself is taken as the
    // name.
    const Case cases[] = {
        {AT::BGM, "BGM_001", "sound/bgm_001.wav"},   // listed without extension: ".wav" found
        {AT::BGM, "BGM_BIG", "sound/big.wav"},       // listed with extension, exists
        {AT::BGM, "BGM_REG", ""},                    // listed with extension, missing
        {AT::SE, "SE_BTN", "sound/btn.ogg"},         // any extension is fine when given
        {AT::SE, "SE_NOEXT", "sound/ghost"},         // nothing found: the bare name
        {AT::SE, "SE_GONE", ""},
        {AT::SE, "plain.wav", "plain.wav"},          // not listed: the key is the file name
        {AT::SE, "CV_HELP", "CV_HELP.wav"},          // not listed, no extension
        {AT::SE, "BGM_001", "BGM_001"},              // lists are per type
        {AT::BGM, "bgm_001", "bgm_001"},             // keys are case-sensitive
        {AT::SE, "missing.wav", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(am->getFileName(c.type, c.key), c.expected);
    }
}

TEST_F(AudioListFileTest, NoListFileNoTranslation) {
    put("audio.json", kList);
    put("sound/bgm_001.wav");
    // The file is on disk but hasn't been read yet, so the key is treated as a file name and comes
    // back unchanged.
    EXPECT_EQ(am->getFileName(AT::BGM, "BGM_001"), "BGM_001");
    ASSERT_TRUE(am->readAudioListFile("audio.json"));
    EXPECT_EQ(am->getFileName(AT::BGM, "BGM_001"), "sound/bgm_001.wav");
    // The same key must stop being translated after this call, without another list being read.
    am->setAudioListFile("");
    EXPECT_EQ(am->getFileName(AT::BGM, "BGM_001"), "BGM_001");
}

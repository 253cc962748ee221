// The audio list names every key the game plays, each file is a WAV at the common rate
// that never reaches full scale, the jingles last exactly what the bonus waits for,
// and the whole resource tree stays small.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <set>

#include "assetgen_resources.h"

using namespace assetgen_test;

namespace {

// Checks the generated sound resources by going from a key to its file and from there to its
// samples. The two key lists drive the loops: fileOf turns a group and key into a path through the
// JSON document that audioList parses once and keeps, and readClip or parseWav then works on the
// file's bytes. A failed lookup or unreadable file comes back as an empty path or a zeroed Clip,
// so it surfaces as a failed expectation in the test that asked. The last test walks the directory
// tree and reads no audio.
const std::vector<std::string> kMusic = {"BGM_001", "BGM_002", "BGM_BIG", "BGM_REG"};
const std::vector<std::string> kEffects = {
    "SINGLE_BIG",     "SINGLE_REG",     "SINGLE_BONUSEND",  "SE_BTN_NORMAL_001", "SE_BTN_NORMAL_002",
    "SE_BTN_NORMAL_POP", "SE_BTN_NORMAL_POP_CLOSE", "SE_PAPER_OPEN", "SE_PAPER_CLOSE", "SE_SUCCESS",
    "SE_FAILURE",     "SE_LOGIN",       "SE_FLASH_001",     "SE_FLASH_002",      "SE_FLASH_003",
    "SE_FLASH_004",   "SE_FLASH_DEF",   "SE_REEL_STOP_1ST", "SE_REEL_STOP_3RD",  "SE_REEL_STOP_DEF",
    "SE_REEL_STOP_PAY", "SE_UI_LEFT",   "SE_UI_RIGHT",      "SE_SETTEI_OPEN",    "SWIPE_OPEN",
    "SWIPE_CLOSE",    "CV_HELP",        "CV_THANK",         "CV_TIK_PLAY",       "CV_TIK_REP",
    "CV_REVIEW",      "CV_CHORUCKY",    "CV_AROHA",         "CV_CHANCE",         "CV_NAKAKARA",
    "CV_HIDARIKARA",  "CV_MIGIKARA",    "CV_1KAKU",         "CV_MAASONDENE",     "CV_ZKARE",
    "CV_MOUICCHAUNO", "CV_OKAERIDESUKA", "CV_DOUSAREMASUKA", "CV_HEITEN"};

rapidjson::Document& audioList() {
    static rapidjson::Document doc = [] {
        auto bytes = readBytes(resourceRoot() / "audio.json");
        rapidjson::Document d;
        // A missing or broken file leaves the document null, which the IsObject checks in fileOf
        // and in the first test catch.
        d.Parse(std::string(bytes.begin(), bytes.end()).c_str());
        return d;
    }();
    return doc;
}

// The file a key plays on Linux: the listed name, plus ".wav" when it has no extension.
std::filesystem::path fileOf(const char* group, const std::string& key) {
    auto& doc = audioList();
    // The HasMember checks must come before the indexing, because RapidJSON asserts when
    // operator[] is given a name that is not there.
    if (!doc.IsObject() || !doc.HasMember(group) || !doc[group].HasMember(key.c_str())) return {};
    const auto& v = doc[group][key.c_str()];
    // An entry is either a plain file name or an array whose first item is the name, the form that
    // has room for loop times after it.
    std::string name = v.IsString() ? v.GetString() : (v.IsArray() && v.Size() > 0 && v[0].IsString()) ? v[0].GetString() : "";
    if (name.empty()) return {};
    if (name.find('.') == std::string::npos) name += ".wav";
    return resourceRoot() / name;
}

struct Clip {
    Wav wav;
    int peak = 0;
};

Clip readClip(const std::filesystem::path& p) {
    Clip c;
    auto b = readBytes(p);
    auto w = parseWav(b);
    if (!w) return c;
    c.wav = *w;
    // Stopping at i + 1 keeps both bytes of a sample inside the data, so an odd last byte is
    // dropped. Widening to int before abs matters too: -32768 gives 32768, which int16_t cannot
    // hold.
    for (size_t i = w->dataOffset; i + 1 < w->dataOffset + w->dataBytes; i += 2)
        c.peak = std::max(c.peak, std::abs(int(int16_t(le16(b.data() + i)))));
    return c;
}

}  // namespace

TEST(AssetgenAudio, ListHoldsEveryKeyInItsGroup) {
    ASSERT_TRUE(audioList().IsObject()) << "audio.json missing or not an object";
    for (const auto& k : kMusic) EXPECT_FALSE(fileOf("BGM", k).empty()) << k << " not in the BGM group";
    for (const auto& k : kEffects) EXPECT_FALSE(fileOf("SE", k).empty()) << k << " not in the SE group";
}

TEST(AssetgenAudio, EveryFileIsAQuietEnoughWav) {
    auto check = [](const char* group, const std::string& key) {
        auto p = fileOf(group, key);
        // This assertion returns from the lambda only, so a missing file ends the check of its own
        // key and the loops go on to the next.
        ASSERT_TRUE(std::filesystem::is_regular_file(p)) << key << ": " << p << " missing";
        Clip c = readClip(p);
        EXPECT_EQ(c.wav.format, 1) << key;
        EXPECT_EQ(c.wav.bits, 16) << key;
        EXPECT_EQ(c.wav.rate, 44100) << key;
        EXPECT_GT(c.wav.seconds(), 0.03) << key;
        EXPECT_GT(c.peak, 3000) << key << " is (nearly) silent";
        // The largest peak accepted is 32766; a clip that touches either end of the range gives
        // 32767 or 32768 and fails.
        EXPECT_LT(c.peak, 32767) << key << " reaches full scale";
    };
    for (const auto& k : kMusic) check("BGM", k);
    for (const auto& k : kEffects) check("SE", k);
}

TEST(AssetgenAudio, JinglesLastWhatTheLineupWaits) {
    const struct {
        const char* key;
        double seconds;
    } cases[] = {{"SINGLE_BIG", 7.3}, {"SINGLE_REG", 3.8}};
    for (const auto& c : cases) {
        Clip clip = readClip(fileOf("SE", c.key));
        // The tolerance is one sample: 7.3 s at 44100 Hz is 321930 samples.
        EXPECT_NEAR(clip.wav.seconds(), c.seconds, 1.0 / 44100) << c.key;
    }
}

TEST(AssetgenAudio, MusicLoopsAreLongEnoughAndJoinWithoutAJump) {
    for (const auto& k : kMusic) {
        auto p = fileOf("BGM", k);
        auto b = readBytes(p);
        auto w = parseWav(b);
        ASSERT_TRUE(w.has_value()) << k;
        if (k == "BGM_001") {
            EXPECT_GE(w->seconds(), 20.0);
            EXPECT_LE(w->seconds(), 40.0);
        } else {
            EXPECT_GE(w->seconds(), 10.0) << k;
        }
        // the step from the last sample to the first must look like any other step
        size_t n = w->dataBytes / 2;
        auto at = [&](size_t i) { return int(int16_t(le16(b.data() + w->dataOffset + 2 * i))); };
        double sum = 0;
        for (size_t i = 1; i < n; ++i) sum += std::abs(at(i) - at(i - 1));
        double mean = sum / double(n - 1);
        // The limit grows with the music's own average step, and the flat 200 leaves room when
        // that is tiny: a mean of 100 allows a jump below 1000.
        EXPECT_LT(std::abs(at(0) - at(n - 1)), 8 * mean + 200) << k << " clicks at the loop point";
    }
}

TEST(AssetgenResources, TreeStaysUnderFortyMegabytes) {
    uintmax_t total = 0;
    // is_regular_file follows links, so the second test is what keeps a linked file from being
    // counted as well as its target.
    for (const auto& e : std::filesystem::recursive_directory_iterator(resourceRoot()))
        if (e.is_regular_file() && !e.is_symlink()) total += e.file_size();
    // The lower bound of 1 MiB keeps an almost empty tree from passing as a small one.
    EXPECT_GT(total, 1u << 20);
    EXPECT_LT(total, 40u << 20);
}

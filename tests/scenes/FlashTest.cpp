// The lamp announcement lotteries: patterns per mode, the butterfly lamps, the flash sound.
#include "machine/Flash.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/MissionData.h"
#include "data/Vol.h"
#include "machine/FlashSE.h"
#include "platform/Random.h"
#include "support/FreshStores.h"

using machine::Flash;
using machine::FlashSE;

namespace {

// Checks the lotteries behind the lamps: which patterns a mode can draw and how often, when the
// butterflies light, and which sound and mission a draw gives. The lotteries take their numbers
// from one shared random source, so the tests seed it first to get repeatable results. Frequencies
// are measured over many draws, while the sound table is checked directly through choose() and
// then through PlaySE() with a recording sink.
TEST(FlashPatternTest, EachModeDrawsOnlyItsPatterns) {
    struct Case {
        int mode;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {0, {0, 1}}, {1, {0, 1}}, {2, {0, 1}}, {3, {0, 1}},
        {4, {0, 1, 4}}, {5, {0, 1, 2, 4}}, {6, {0, 1, 2, 3, 4, 5}}, {7, {0, 1, 2, 3, 4, 5}},
        {-1, {0, 1}}, {12, {0, 1}},  // a damaged mode reads as the start mode
    };
    platform::Random::get().seed(11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::set<int> seen;
        // The sets must match exactly, so a forbidden pattern fails and so does an allowed one
        // that never turns up. The rare patterns are why so many draws are made.
        for (int i = 0; i < 20000; ++i) seen.insert(Flash::getPattern(c.mode));
        EXPECT_EQ(seen, c.allowed);
    }
}

// Percentages become parts of 65536, so one percent is 655.36: 97.7 gives 64028.67, stored as
// 64029. The first index is the mode, the second the pattern; a weight of 0 shuts a pattern out.
TEST(FlashPatternTest, WeightsAreWholeNumbersOfTheTable) {
    EXPECT_EQ(Flash::weights(0)[0], 64029u);  // 97.7 x 655.36, rounded
    EXPECT_EQ(Flash::weights(6)[5], 1966u);   // 3 x 655.36
    EXPECT_EQ(Flash::weights(7)[3], 1049u);   // 1.6 x 655.36
    EXPECT_EQ(Flash::weights(3)[2], 0u);
}

TEST(FlashPatternTest, ChancesFollowTheWeights) {
    platform::Random::get().seed(5);
    const int n = 100000;
    int rainbow = 0, rhythm = 0;
    for (int i = 0; i < n; ++i) {
        const int p = Flash::getPattern(6);
        rainbow += p == 5;
        rhythm += p == 1;
    }
    // In 100000 draws about 3000 rainbows are expected, and the tolerance allows 400 either way,
    // far beyond normal scatter.
    EXPECT_NEAR(rainbow / double(n), 3.0 / 100.0, 0.004);
    EXPECT_NEAR(rhythm / double(n), 2.4 / 100.0, 0.004);
}

TEST(FlashButterflyTest, OnlyModeSevenLightsTheButterflies) {
    for (int mode = -1; mode <= 8; ++mode) {
        if (mode == 7) continue;
        platform::Random::get().seed(3);
        // Peeks at the next number on a copy, leaving the shared source where it was. If
        // ChoLampFlash drew a number in these modes, the comparison below would see a later one.
        const uint32_t next = platform::Random(platform::Random::get()).next();
        EXPECT_FALSE(Flash::ChoLampFlash(mode)) << mode;
        EXPECT_EQ(platform::Random::get().next(), next) << "mode " << mode << " drew a number";
    }
    platform::Random::get().seed(9);
    int lit = 0;
    const int n = 100000;
    for (int i = 0; i < n; ++i) lit += Flash::ChoLampFlash(7);
    EXPECT_NEAR(lit / double(n), 3211.0 / 65536.0, 0.003);
}

// The draw is taken modulo 50: 50 acts as 0, and 104 leaves 4, the silent result that still has a
// mission.
TEST(FlashSoundTest, TableOfTheDraw) {
    struct Case {
        uint32_t r;
        const char* sound;
        int mission;
    };
    const Case cases[] = {
        {0, "SE_FLASH_001", 86}, {1, "SE_FLASH_002", 87}, {2, "SE_FLASH_003", 88}, {3, "SE_FLASH_004", 89},
        {4, "", 90},             {5, "SE_FLASH_DEF", 85}, {49, "SE_FLASH_DEF", 85}, {50, "SE_FLASH_001", 86},
        {104, "", 90},
    };
    for (const Case& c : cases) {
        const FlashSE::Choice got = FlashSE::choose(c.r);
        EXPECT_EQ(got.sound, c.sound) << c.r;
        EXPECT_EQ(got.mission, c.mission) << c.r;
    }
}

class FlashSoundPlayTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        // The sink captures this fixture, so TearDown must remove it before the object goes. Keys
        // and volumes are filled together and share an index.
        FlashSE::setSoundSink([this](std::string_view key, float volume) {
            keys.emplace_back(key);
            volumes.push_back(volume);
        });
    }
    void TearDown() override {
        FlashSE::setSoundSink({});
        FreshStoresTest::TearDown();
    }
    // A seed whose first draw falls on the value (mod 50).
    static uint64_t seedFor(uint32_t value) {
        // The value must be below kDraws, or the search never ends. It uses its own generator, so
        // the shared source is untouched until the test seeds it.
        for (uint64_t s = 1;; ++s) {
            platform::Random r;
            r.seed(s);
            if (r.next() % FlashSE::kDraws == value) return s;
        }
    }
    std::vector<std::string> keys;
    std::vector<float> volumes;
};

TEST_F(FlashSoundPlayTest, PlaysTheDrawnSoundAtTheEffectVolumeAndClearsItsMission) {
    Vol::getIns()->setVolSE(7);
    platform::Random::get().seed(seedFor(2));
    FlashSE::PlaySE();
    ASSERT_EQ(keys, std::vector<std::string>{"SE_FLASH_003"});
    EXPECT_FLOAT_EQ(volumes[0], 0.7f);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(88));
}

TEST_F(FlashSoundPlayTest, SilenceStillClearsItsMission) {
    platform::Random::get().seed(seedFor(4));
    FlashSE::PlaySE();
    EXPECT_TRUE(keys.empty());
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(90));
}

// Draw 10 lies in the default sound's range, so a sound is chosen but has nowhere to go; its
// mission must be cleared all the same.
TEST_F(FlashSoundPlayTest, WithoutASinkOnlyTheMissionIsCleared) {
    FlashSE::setSoundSink({});
    platform::Random::get().seed(seedFor(10));
    FlashSE::PlaySE();
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(85));
}

}  // namespace

// The game's own audio list against the generated resources: every key the game plays
// resolves to a sound file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "audio/AudioManager.h"
#include "audio/FakeAudioPlayer.h"
#include "engine/files/FileUtils.h"

namespace {

// Needs PALMORA_RESOURCES to name a directory that holds audio.json; without it the test is
// skipped, not failed.
TEST(AudioResourcesTest, EveryGameKeyResolves) {
    const char* res = std::getenv("PALMORA_RESOURCES");
    if (!res || !std::filesystem::exists(std::filesystem::path(res) / "audio.json"))
        GTEST_SKIP() << "generated resources not found";
    auto* fu = engine::FileUtils::getInstance();
    // Root and search paths belong to the shared FileUtils, so both are kept here and put back at
    // the end.
    const std::string savedRoot = fu->getResourceRoot();
    const auto savedPaths = fu->getSearchPaths();
    fu->setResourceRoot(res);
    fu->setSearchPaths({});
    FakeAudioPlayer player;
    // Discards a manager left by an earlier test, so the list is read into a new one while the
    // fake player is installed.
    AudioManager::deleteInstance();
    AudioManager* am = AudioManager::getInstance();
    ASSERT_TRUE(am->readAudioListFile("audio.json"));

    using AT = AudioManager::AudioType;
    for (const char* key : {"BGM_001", "BGM_002", "BGM_BIG", "BGM_REG"}) {
        // Adds the key to any failure message. With EXPECT inside the loop, one run reports all
        // the unresolved keys.
        SCOPED_TRACE(key);
        const std::string f = am->getFileName(AT::BGM, key);
        EXPECT_TRUE(fu->isFileExist(f)) << f;
    }
    const char* se[] = {
        "SINGLE_BIG", "SINGLE_REG", "SINGLE_BONUSEND", "SE_BTN_NORMAL_001", "SE_BTN_NORMAL_002",
        "SE_BTN_NORMAL_POP", "SE_BTN_NORMAL_POP_CLOSE", "SE_PAPER_OPEN", "SE_PAPER_CLOSE", "SE_SUCCESS",
        "SE_FAILURE", "SE_LOGIN", "SE_FLASH_001", "SE_FLASH_002", "SE_FLASH_003", "SE_FLASH_004", "SE_FLASH_DEF",
        "SE_REEL_STOP_1ST", "SE_REEL_STOP_3RD", "SE_REEL_STOP_DEF", "SE_REEL_STOP_PAY", "SE_UI_LEFT",
        "SE_UI_RIGHT", "SE_SETTEI_OPEN", "SWIPE_OPEN", "SWIPE_CLOSE", "CV_HELP", "CV_THANK", "CV_TIK_PLAY",
        "CV_TIK_REP", "CV_REVIEW", "CV_CHORUCKY", "CV_AROHA", "CV_CHANCE", "CV_NAKAKARA", "CV_HIDARIKARA",
        "CV_MIGIKARA", "CV_1KAKU", "CV_MAASONDENE", "CV_ZKARE", "CV_MOUICCHAUNO", "CV_OKAERIDESUKA",
        "CV_DOUSAREMASUKA", "CV_HEITEN"};
    for (const char* key : se) {
        SCOPED_TRACE(key);
        // The type selects the list section: the same lookup as above, but among the effects.
        const std::string f = am->getFileName(AT::SE, key);
        EXPECT_TRUE(fu->isFileExist(f)) << f;
    }

    // The start-up music fades in and is not restarted by a second request.
    const int id = am->playBgm("BGM_001", 1.0f, true, 0.5f);
    // Without a play, plays.at(0) below would throw instead of failing cleanly.
    ASSERT_NE(id, -1);
    // No update has run, so the one-second fade is still at its start.
    EXPECT_FLOAT_EQ(player.plays.at(0).volume, 0.0f);
    EXPECT_EQ(am->playBgm("BGM_001", 1.0f, true, 0.5f), id);

    // The manager goes first, while the fake is still installed; the fake's destructor puts the
    // previous player back only at the end of the scope.
    AudioManager::deleteInstance();
    fu->setResourceRoot(savedRoot);
    fu->setSearchPaths(savedPaths);
}

}  // namespace

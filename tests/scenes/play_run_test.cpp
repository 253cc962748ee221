// End to end: the palmora program plays one BIG from launch (tests/scenes/play.script on a
// save whose first game wins), lining it up with the keys and stopping the hand-stopped
// games, with a picture at each step and not one missing asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/CoinLog.h"
#include "data/PlayingData.h"
#include "data/testing/DataTesting.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "support/FreshStores.h"
#include "support/ProgramRun.h"

TEST(PlayRun, ABonusIsWonLinedUpAndPlayedOutFromLaunch) {
    testsupport::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string data = tmp.path() + "data/";
    std::filesystem::create_directories(data);
    const char* src = std::getenv("PALMORA_SOURCE_DIR");
    std::filesystem::copy(std::string(src ? src : ".") + "/tests/scenes/play-data/File_Playing_Data.plist", data);

    const testsupport::ProgramRun run = testsupport::runPalmora(tmp.path(), data, "tests/scenes/play.script", {"--seed", "3"});
    ASSERT_EQ(run.exit, 0) << run.log;
    for (const char* name : {"01-start", "02-announcement", "03-lineup", "04-lineup-two-stopped", "05-bonus-start",
                             "06-bonus-game", "07-bonus-game", "08-bonus-end", "09-after-bonus"}) {
        int w = 0, h = 0;
        EXPECT_TRUE(engine::NullGraphicsBackend::readPngSize(tmp.path() + "play-shots/" + name + ".png", w, h))
            << name << "\n" << run.log;
    }

    // The bonus was played out and saved at its end: one BIG, no bonus game left, and the
    // books hold.
    DataTesting::resetAll(data);
    PlayingData* p = PlayingData::getIns();
    EXPECT_EQ(p->getBig(), 1);
    EXPECT_EQ(p->getBonusG(), 0);
    EXPECT_GT(p->getTotal_Num(), 30);
    EXPECT_EQ(p->getMedal(), p->getPayOut() - 3 * p->getTotal_Num());
    EXPECT_EQ(CoinLog::getIns()->getLog().size(), 1u + p->getTotal_Num() / 50);
    DataTesting::clear();
}

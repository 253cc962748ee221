// End to end: the palmora program plays a little, takes a break through the exit dialog,
// resumes the same visit from the title and settles it (tests/scenes/results_run.script),
// with a picture at each step and not one missing asset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/testing/DataTesting.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "support/FreshStores.h"
#include "support/ProgramRun.h"

TEST(ResultsRun, ABreakKeepsTheVisitAndTheSettlementBooksIt) {
    testsupport::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string data = tmp.path() + "data/";
    std::filesystem::create_directories(data);

    const testsupport::ProgramRun run =
        testsupport::runPalmora(tmp.path(), data, "tests/scenes/results_run.script", {"--seed", "5"});
    ASSERT_EQ(run.exit, 0) << run.log;
    for (const char* name : {"01-panel", "02-exit-dialog", "03-title-after-break", "04-resumed", "05-settlement",
                             "06-seal", "07-leave-dialog", "08-title"}) {
        int w = 0, h = 0;
        EXPECT_TRUE(engine::NullGraphicsBackend::readPngSize(tmp.path() + "results-shots/" + name + ".png", w, h))
            << name << "\n" << run.log;
    }

    DataTesting::resetAll(data);
    // One visit only: the break did not open a second one, and the settled one was booked.
    EXPECT_EQ(HistoryData::getIns()->getAllKadou(), 1);
    const int games = HistoryData::getIns()->getAllGame();
    EXPECT_GT(games, 0);
    EXPECT_LT(HistoryData::getIns()->getTotalShushi(), 0);  // played without a bonus: behind
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi() % 20, 0);
    EXPECT_LE(HistoryData::getIns()->getMinSamai() * 20, HistoryData::getIns()->getTotalShushi());
    // And cleared.
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
    EXPECT_EQ(PlayingData::getIns()->getTotal_Num(), 0);
    EXPECT_EQ(CoinLog::getIns()->getLog(), std::vector<int>{0});
    DataTesting::clear();
}

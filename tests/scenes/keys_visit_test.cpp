// A whole visit by keyboard alone and by game controller alone, end to end: the palmora
// program runs tests/scenes/keys_visit.script (or pad_visit.script) on the screens' fixture
// data with a ceiling of 0, so the first pull wins a BIG. Each run must line the bonus up,
// play it out, settle the visit and come back to the title through every title screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/testing/DataTesting.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "support/FreshStores.h"
#include "support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Books {
    int settei = 0, allBig = 0, kadou = 0, keihin = 0;
};

Books readBooks(const std::string& dataDir) {
    DataTesting::resetAll(dataDir);
    Books b{PlayingData::getIns()->getSettei(), HistoryData::getIns()->getAllBig(),
            HistoryData::getIns()->getAllKadou(), RootData::getIns()->getKeihin()};
    DataTesting::clear();
    return b;
}

void playWholeVisit(const std::string& script) {
    testsupport::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string data = tmp.path() + "data/", run = tmp.path() + "run/";
    fs::create_directories(data);
    fs::create_directories(run);
    const fs::path src = PALMORA_TEST_SOURCE_DIR;
    for (const char* dir : {"tools/screens/data", "tools/screens/bonus-data"})
        for (const auto& f : fs::directory_iterator(src / dir))
            fs::copy_file(f.path(), fs::path(data) / f.path().filename(), fs::copy_options::overwrite_existing);
    const Books before = readBooks(data);
    ASSERT_NE(before.settei, 0) << "the fixture holds a visit in progress";

    const testsupport::ProgramRun r = testsupport::runPalmora(run, data, script, {"--seed", "3"});
    ASSERT_EQ(r.exit, 0) << r.log;

    const Books after = readBooks(data);
    EXPECT_EQ(after.allBig, before.allBig + 1) << "the ceiling's BIG was lined up and played";
    EXPECT_EQ(after.settei, 0) << "the visit was settled";
    EXPECT_GT(after.keihin, before.keihin) << "the settlement booked the visit's prizes";
    EXPECT_EQ(after.kadou, before.kadou) << "a resumed visit is not a new day";
    for (const char* shot : {"07-settlement", "09-title", "10-missions", "11-history", "12-trade", "13-config",
                             "14-help", "16-title-again"}) {
        int w = 0, h = 0;
        EXPECT_TRUE(engine::NullGraphicsBackend::readPngSize(run + shot + ".png", w, h)) << shot << "\n" << r.log;
    }
}

}  // namespace

TEST(KeysVisit, TheKeyboardAlonePlaysAWholeVisitAndEveryTitleScreen) { playWholeVisit("tests/scenes/keys_visit.script"); }

TEST(KeysVisit, AGameControllerAlonePlaysAWholeVisitAndEveryTitleScreen) {
    playWholeVisit("tests/scenes/pad_visit.script");
}

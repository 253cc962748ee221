// End to end: the palmora program from launch to the machine, run twice on one data
// directory from tests/scenes/title.script. The window closes with the visit open; the
// second run finds it again from the title's start, with its setting and counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/testing/DataTesting.h"
#include "engine/headless/NullGraphicsBackend.h"
#include "support/FreshStores.h"
#include "support/ProgramRun.h"

namespace {

using testsupport::ProgramRun;

ProgramRun runPalmora(const std::string& cwd, const std::string& dataDir) {
    return testsupport::runPalmora(cwd, dataDir, "tests/scenes/title.script");
}

struct Visit {
    int settei = 0, total = 0, medal = 0, kadou = 0, allGame = 0;
};

Visit readVisit(const std::string& dataDir) {
    DataTesting::resetAll(dataDir);
    Visit v{PlayingData::getIns()->getSettei(), PlayingData::getIns()->getTotal_Num(),
            PlayingData::getIns()->getMedal(), HistoryData::getIns()->getAllKadou(),
            HistoryData::getIns()->getAllGame()};
    DataTesting::clear();
    return v;
}

void expectShots(const std::string& dir, const ProgramRun& run) {
    for (const char* name : {"splash", "title", "selection", "play", "played"}) {
        int w = 0, h = 0;
        EXPECT_TRUE(engine::NullGraphicsBackend::readPngSize(dir + "shots/" + name + ".png", w, h))
            << name << "\n" << run.log;
        EXPECT_EQ(w, 768) << name;
        EXPECT_EQ(h, 1024) << name;
    }
}

}  // namespace

TEST(TitleRun, ClosedWithAVisitOpenAndStartedAgainTheSameVisitGoesOn) {
    testsupport::TempDir tmp;
    ASSERT_FALSE(tmp.path().empty());
    const std::string data = tmp.path() + "data/";
    const std::string first = tmp.path() + "first/", second = tmp.path() + "second/";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);

    const ProgramRun a = runPalmora(first, data);
    ASSERT_EQ(a.exit, 0) << a.log;
    expectShots(first, a);
    const Visit v1 = readVisit(data);
    EXPECT_GE(v1.settei, 1);
    EXPECT_LE(v1.settei, 6);
    EXPECT_GE(v1.total, 1);  // at least the first pull played
    EXPECT_EQ(v1.kadou, 1);
    EXPECT_EQ(v1.allGame, v1.total);

    const ProgramRun b = runPalmora(second, data);
    ASSERT_EQ(b.exit, 0) << b.log;
    expectShots(second, b);
    const Visit v2 = readVisit(data);
    EXPECT_EQ(v2.settei, v1.settei);
    EXPECT_EQ(v2.kadou, 1) << "a resumed visit is not a new day";
    EXPECT_GT(v2.total, v1.total) << "the counts go on from the first run";
}

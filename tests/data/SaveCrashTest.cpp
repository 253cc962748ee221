// Ends a child process at every write, rename and unlink of a visit's first save, a
// bonus-end save and a settlement, starts the stores again, and checks the five files
// as a set: each save point is there whole or not at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "engine/files/SaveSet.h"
#include "support/FreshStores.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

const char* const kFive[] = {"File_Coin_Data.plist", "File_History_Data.plist", "File_Mission_Data.plist",
                             "File_Playing_Data.plist", "File_Root_Data.plist"};
constexpr const char* kSeed = "20240611";

int runChild(const std::string& dir, const std::string& step, long failAt) {
    std::string cmd;
    if (failAt > 0) cmd = "PALMORA_FAIL_AT=" + std::to_string(failAt) + " ";
    cmd += std::string("'") + PALMORA_SAVE_CRASH_CHILD + "' '" + dir + "' " + step + " " + kSeed + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Files snapshot(const std::string& dir) {
    Files out;
    for (const char* f : kFive)
        if (testsupport::fileExists(dir + f)) out[f] = testsupport::readText(dir + f);
    return out;
}

void restore(const std::string& dir, const Files& files) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, text] : files) testsupport::writeText(dir + name, text);
}

std::vector<std::string> leftovers(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (engine::files::isTempName(name) || name == engine::files::kJournalName) out.push_back(name);
    }
    return out;
}

struct Books {
    int allGame, totalNum, settei, medal, payOut, keihin, totalShushi;
    std::vector<int> coinLog;
};

Books load(const std::string& dir) {
    DataTesting::resetAll(dir);  // a fresh start: recovery runs on the first store
    auto* pd = PlayingData::getIns();
    auto* h = HistoryData::getIns();
    MissionData::getIns();
    Books b{h->getAllGame(), pd->getTotal_Num(), pd->getSettei(), pd->getMedal(), pd->getPayOut(),
            RootData::getIns()->getKeihin(), h->getTotalShushi(), CoinLog::getIns()->getLog()};
    DataTesting::clear();
    return b;
}

class SaveCrashTest : public testsupport::FreshStoresTest {};

TEST_F(SaveCrashTest, EveryInjectedPointLeavesTheFilesConsistentAsASet) {
    const std::string work = dir_.path() + "work/";
    const std::string ref = dir_.path() + "ref/";
    fs::create_directories(ref);
    Files before;  // the five files before the step (none before the first)
    int points = 0;
    for (const std::string step : {"first", "bonus", "settle"}) {
        SCOPED_TRACE(step);
        restore(ref, before);
        ASSERT_EQ(runChild(ref, step, 0), 0);
        const Files after = snapshot(ref);
        ASSERT_EQ(after.size(), 5u);
        const Books pre = before.empty() ? Books{} : load((restore(work, before), work));
        const Books post = load(ref);
        ASSERT_NE(snapshot(ref), before);

        for (long n = 1;; ++n) {
            restore(work, before);
            const int code = runChild(work, step, n);
            if (code == 0) break;  // past the step's last point
            ASSERT_EQ(code, engine::files::kFailExitCode) << "point " << n;
            ++points;
            SCOPED_TRACE("killed at point " + std::to_string(n));
            const Books b = load(work);
            const Files now = snapshot(work);
            EXPECT_TRUE(leftovers(work).empty());
            ASSERT_EQ(now.size(), 5u) << "a save file is missing";
            // Whole or nothing: the files are the set before the step, or the set after it.
            // A kill before a first store's file exists leaves first-run files in their place.
            const bool asBefore = before.empty() ? b.totalNum == 0 && b.allGame == 0 : now == before;
            const bool done = now == after;
            EXPECT_TRUE(asBefore || done);
            // The books across the files.
            const bool settled = step == std::string("settle") && b.settei == 0;
            EXPECT_EQ(b.allGame, b.totalNum + (settled ? pre.totalNum : 0));
            EXPECT_EQ(b.medal, b.payOut - 3 * b.totalNum);
            // Prizes (settlement, missions) and the money total: wholly booked or not at all.
            EXPECT_EQ(b.keihin, done ? post.keihin : pre.keihin);
            EXPECT_EQ(b.totalShushi, done ? post.totalShushi : pre.totalShushi);
            if (step == std::string("settle")) EXPECT_EQ(settled, done);
            if (settled) EXPECT_EQ(b.coinLog, std::vector<int>{0});
            if (!settled && step == std::string("settle")) EXPECT_EQ(b.coinLog, pre.coinLog);
        }
        before = after;
    }
    EXPECT_GT(points, 30);
}

}  // namespace

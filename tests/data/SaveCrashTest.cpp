// Ends a child process at every write, rename and unlink of a visit's first save, a
// bonus-end save and a settlement, starts the stores again, and checks the five files
// as a set: each save point is there whole or not at all.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

// cwd: the working directory to start it in (dir may then be relative to it).
int runChild(const std::string& dir, const std::string& step, long failAt, const std::string& cwd = {}) {
    std::string cmd;
    if (!cwd.empty()) cmd = "cd '" + cwd + "' && ";
    if (failAt > 0) cmd += "PALMORA_FAIL_AT=" + std::to_string(failAt) + " ";
    cmd += std::string("'") + PALMORA_SAVE_CRASH_CHILD + "' '" + dir + "' " + step + " " + kSeed + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Starts the child playing visits for ever on dir, its log in errFile; returns its pid.
pid_t startDay(const std::string& dir, const std::string& seed, const std::string& errFile) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) ::dup2(fd, 2);
        ::execl(PALMORA_SAVE_CRASH_CHILD, PALMORA_SAVE_CRASH_CHILD, dir.c_str(), "day", seed.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

void killNow(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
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

TEST_F(SaveCrashTest, TwoCopiesPlayingAtOnceNeverMixTheirSets) {
    const std::string data = dir_.path() + "shared/", err = dir_.path() + "second.log";
    restore(data, {});
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t first = startDay(data, std::to_string(100 + round), dir_.path() + "first.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const pid_t second = startDay(data, std::to_string(200 + round), err);
        std::this_thread::sleep_for(std::chrono::milliseconds(400 + 150 * round));
        killNow(first);
        killNow(second);
        EXPECT_EQ(runChild(data, "check", 0), 0);
        EXPECT_NE(testsupport::readText(err).find("already open"), std::string::npos) << testsupport::readText(err);
    }
}

TEST_F(SaveCrashTest, SetKilledPastItsCommitPointIsFinishedFromAnotherWorkingDirectory) {
    // The game started from folder a with a relative data folder, killed once its journal
    // was written; the next start comes from folder b.
    const std::string a = dir_.path() + "a/", b = dir_.path() + "b/", data = a + "data/";
    fs::create_directories(b);
    restore(data, {});
    ASSERT_EQ(runChild("data", "first", 0, a), 0);
    const Files after = snapshot(data);
    int finished = 0;
    for (long n = 1;; ++n) {
        restore(data, {});
        const int code = runChild("data", "first", n, a);
        if (code == 0) break;
        ASSERT_EQ(code, engine::files::kFailExitCode) << "point " << n;
        if (!fs::exists(data + engine::files::kJournalName)) continue;
        SCOPED_TRACE("killed at point " + std::to_string(n));
        ++finished;
        EXPECT_EQ(runChild("../a/data", "check", 0, b), 0);
        EXPECT_EQ(snapshot(data), after);
        EXPECT_TRUE(leftovers(data).empty());
    }
    EXPECT_GT(finished, 0);
}

}  // namespace

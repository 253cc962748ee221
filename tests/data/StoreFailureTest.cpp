// What every store does with a damaged file or a directory it cannot write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/TrickData.h"
#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

using testsupport::fileExists;
using testsupport::readText;
using testsupport::writeText;

// One row for each store, so that the tests can put them all through the same steps.
struct StoreCase {
    const char* file;
    // A top-level key that the store's own first-run file contains. A file that parses but lacks
    // it is handled as damaged.
    const char* probeKey;
    std::function<void()> open;             // first getIns()
    std::function<bool()> holdsFirstRun;    // fields equal the first-run values
};

// The table is built on the first call and then shared. Its lambdas call getIns() each time they
// run and keep no pointer, because the tests drop and rebuild the instances between rounds.
const std::vector<StoreCase>& stores() {
    static const std::vector<StoreCase> cases = {
        {"File_Playing_Data.plist", "Settei", [] { PlayingData::getIns(); },
         [] {
             auto* p = PlayingData::getIns();
             // Tenzyo is the telling field here: it starts at 999, so a store that merely read
             // zeros from an empty map would fail.
             return p->getTenzyo() == 999 && p->getSettei() == 0 && p->getMedal() == 0 && !p->getstayBonus();
         }},
        {"File_Root_Data.plist", "data_0", [] { RootData::getIns(); },
         [] {
             auto* r = RootData::getIns();
             // The lever settings and the mode flags are non-zero on a first run, so zeros read by
             // mistake would show here too.
             return r->getLeverIte() == 5 && r->getLeverLevels() == RootData::LeverLevels{1, 0, 0, 0, 0, 1} &&
                    r->getModeAry() == RootData::ModeAry{true, true, true, true, true, true};
         }},
        {"File_History_Data.plist", "data_0", [] { HistoryData::getIns(); },
         [] { return HistoryData::getIns()->getAllGame() == 0 && HistoryData::getIns()->getLoginDay() == 0; }},
        {"File_Mission_Data.plist", "000", [] { MissionData::getIns(); },
         [] { return MissionData::getIns()->getAchievement() == 0; }},
        {"File_Trick_Data.plist", "YOYAKU", [] { TrickData::getIns(); },
         [] {
             auto* t = TrickData::getIns();
             // A flag whose key is missing loads as false, so four true flags mean real first-run
             // values.
             return t->getYoyaku() && t->getTW001() && t->getTW002() && t->getTW003();
         }},
        {"File_Coin_Data.plist", "000", [] { CoinLog::getIns(); },
         [] { return CoinLog::getIns()->getLog() == std::vector<int>{0}; }},
    };
    return cases;
}

// Adds a log recorder to the fresh stores, so that tests can check how often the stores report
// something.
class StoreFailureTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        // The base goes first, so lines logged during its set-up are not counted.
        FreshStoresTest::SetUp();
        engine::setLogSink([this](const std::string& line, bool) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it must be taken out before the fixture is
        // destroyed. Doing it first also keeps the base's tear-down out of the record.
        engine::setLogSink({});
        FreshStoresTest::TearDown();
    }
    std::vector<std::string> logLines;
};

TEST_F(StoreFailureTest, UnreadableFileIsKeptAsideAndReplacedByFirstRunContent) {
    // Three sorts of damage: text that is no XML, a file cut off inside an element, and a
    // well-formed list whose top level is an array.
    const std::string damaged[] = {
        "this is not a property list \x01\x02",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>Settei</key><integer>4",  // torn
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>",                  // no dictionary
    };
    for (const auto& s : stores()) {
        for (const auto& text : damaged) {
            SCOPED_TRACE(std::string(s.file) + " with: " + text.substr(0, 30));
            // Without this, open() would find the instance of the previous round and not look at
            // the damaged file.
            DataTesting::clear();
            logLines.clear();
            const std::string path = file(s.file);
            // An existing .corrupt file makes the next copy take a numbered name, so the one from
            // the last round must go or this text would not be found under the plain name.
            std::filesystem::remove(path + ".corrupt");
            writeText(path, text);
            s.open();
            EXPECT_TRUE(s.holdsFirstRun());
            EXPECT_EQ(readText(path + ".corrupt"), text);
            engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(path);
            // The path itself must hold a readable file again, not just the memory, so that the
            // next start is an ordinary one.
            EXPECT_TRUE(m.count(s.probeKey));
            // One damaged file gives exactly one log line: it is neither passed over in silence
            // nor reported twice.
            EXPECT_EQ(logLines.size(), 1u);
        }
    }
}

TEST_F(StoreFailureTest, FileWithoutProbeKeyIsKeptAsideToo) {
    for (const auto& s : stores()) {
        SCOPED_TRACE(s.file);
        DataTesting::clear();
        const std::string path = file(s.file);
        // This file parses without error. What gives it away is that it holds none of the probe
        // keys.
        engine::ValueMap foreign{{"something", engine::Value(12)}};
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(foreign, path));
        s.open();
        EXPECT_TRUE(s.holdsFirstRun());
        // Compares parsed values and not text, since the file was made from a map in the first
        // place.
        EXPECT_EQ(engine::FileUtils::getInstance()->getValueMapFromFile(path + ".corrupt"), foreign);
    }
}

TEST_F(StoreFailureTest, HealthyFileLeavesNoCorruptCopyAndFirstStartLogsNothing) {
    for (const auto& s : stores()) {
        SCOPED_TRACE(s.file);
        s.open();
        // Ends the first start, so the second open() has to read the file that the first one left
        // behind.
        DataTesting::dropInstances();
        s.open();
        EXPECT_FALSE(fileExists(file(s.file) + ".corrupt"));
    }
    // Checked after the loop, so it covers both starts of every store in the table.
    EXPECT_TRUE(logLines.empty());
}

// A writable directory that cannot be written (here a plain file stands where it should be):
// the stores start from first-run values in memory rather than reading zeros.
TEST_F(StoreFailureTest, UnwritableDirectoryKeepsFirstRunValuesInMemory) {
    // No folder can be made beneath a plain file, not even by root, so unlike permission bits this
    // blocks writing for whichever user runs the test.
    writeText(file("blocker"), "x");
    engine::FileUtils::getInstance()->setWritablePath(file("blocker") + "/data");
    for (const auto& s : stores()) {
        SCOPED_TRACE(s.file);
        s.open();
        EXPECT_TRUE(s.holdsFirstRun());
    }
}

// Relative directories (a relative PALMORA_DATA_DIR or resource root) still find their files.
TEST_F(StoreFailureTest, RelativeDirectoriesFindTheirFiles) {
    // The working directory belongs to the whole process. The destructor restores it even when an
    // ASSERT leaves the test early, and cwd is noted at the declaration, before anything changes
    // it.
    struct RestoreCwd {
        std::filesystem::path cwd = std::filesystem::current_path();
        ~RestoreCwd() { std::filesystem::current_path(cwd); }
    } restoreCwd;
    const char* res = std::getenv("PALMORA_RESOURCES");
    // Stops here when the variable is unset, because building a std::string from a null pointer is
    // undefined.
    ASSERT_NE(res, nullptr);
    std::filesystem::create_directories(file("res"));
    std::filesystem::copy_file(std::string(res) + "/Mission.plist", file("res/Mission.plist"));
    // From here on "rel-data" and "res" mean folders inside the test's own directory. The copy
    // comes before this step, since the path in the variable may be relative as well and would
    // then no longer resolve.
    std::filesystem::current_path(dir_.path());
    auto* fu = engine::FileUtils::getInstance();
    const std::string savedRoot = fu->getResourceRoot();
    fu->setWritablePath("rel-data");
    fu->setResourceRoot("res");
    // The stores must be opened anew to pick up the directories just set.
    DataTesting::clear();

    PlayingData::getIns()->setSettei(3);
    PlayingData::getIns()->Save();
    DataTesting::dropInstances();
    // The instance was dropped after saving, so the 3 can come only from the file under rel-data.
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 3);
    EXPECT_FALSE(MissionData::getIns()->getMissionList(1).empty());

    // FileUtils is shared by the tests of this process, and a leftover "res" would send later ones
    // to a folder that is not there.
    fu->setResourceRoot(savedRoot);
}

}  // namespace

// palmora-sim's command line: bad arguments, and a run against real save files.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "engine/files/FileUtils.h"
#include "sim_run.h"
#include "support/FreshStores.h"

namespace {

// Runs the simulator through simtest::runSim and checks its exit status and what it prints; the
// later tests also read or prepare the save files in its data folder. Each test makes its own
// temporary folder, so they can run in any order. Status 2 is expected for arguments or a data
// folder that are refused, 1 for saves that failed, and 0 for a run that finished.
TEST(SimCli, BadArgumentsNameTheFlagAndExitWith2) {
    testsupport::TempDir dir;
    // The flag is the one the message must name, which need not come first: with --data-dir and
    // --threads 2 it is --threads.
    struct Case {
        std::vector<std::string> args;
        std::string flag;
    };
    const Case cases[] = {
        {{"--setting", "7"}, "--setting"},
        {{"--setting", "two"}, "--setting"},
        {{"--setting"}, "--setting"},
        {{"--visits", "0"}, "--visits"},
        {{"--visits", "12x"}, "--visits"},
        {{"--threads", "0"}, "--threads"},
        {{"--seed", "-4"}, "--seed"},
        {{"--games", "500"}, "--games"},  // days close at 10400: only with --no-closing
        {{"--no-closing", "--visits", "3"}, "--visits"},
        {{"--json=yes"}, "--json"},
        {{"--data-dir", dir.path(), "--threads", "2"}, "--threads"},
        {{"--frobnicate"}, "--frobnicate"},
    };
    for (const Case& c : cases) {
        const simtest::Run run = simtest::runSim(c.args);
        EXPECT_EQ(run.status, 2) << c.flag << ": " << run.err;
        // Complaints belong on standard error, so a program reading the results gets nothing from
        // a refused run.
        EXPECT_TRUE(run.out.empty()) << c.flag;
        EXPECT_NE(run.err.find(c.flag), std::string::npos) << run.err;
        // Exactly one newline means the complaint is a single line with no usage text after it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    const simtest::Run help = simtest::runSim({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--no-closing"), std::string::npos);
}

TEST(SimCli, DataDirLeavesARealHistoryBehind) {
    testsupport::TempDir dir;
    const simtest::Run run = simtest::runSim(
        {"--setting", "2", "--visits", "3", "--seed", "8", "--data-dir", dir.path(), "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document d;
    d.Parse(run.out.c_str());
    ASSERT_FALSE(d.HasParseError()) << run.out;
    // The printed total is kept to be compared with the saved history, so the report and the files
    // have to agree.
    const int64_t games = d["settings"][0]["games"].GetInt64();

    engine::FileUtils& fu = *engine::FileUtils::getInstance();
    bool ok = false;
    const auto history = fu.getValueMapFromFile(dir.file("File_History_Data.plist"), &ok);
    ASSERT_TRUE(ok);
    const auto& record = history.at("data_0").asValueMap();
    // One for each of the visits asked for with --visits 3.
    EXPECT_EQ(record.at("ALLLKADOU").asInt(), 3);
    EXPECT_EQ(record.at("ALLGAME").asInt64(), games);
    EXPECT_GT(record.at("ALLBIG").asInt(), 0);
    const auto playing = fu.getValueMapFromFile(dir.file("File_Playing_Data.plist"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(playing.at("Settei").asInt(), 0);  // every day was settled
    EXPECT_EQ(playing.at("Tenzyo").asInt(), 999);
    const auto missions = fu.getValueMapFromFile(dir.file("File_Mission_Data.plist"), &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(missions.at("000").asBool());  // 1000 lifetime games
    EXPECT_TRUE(missions.at("020").asBool());  // mission 21: 3 visits
    EXPECT_TRUE(testsupport::fileExists(dir.file("File_Root_Data.plist")));
    EXPECT_TRUE(testsupport::fileExists(dir.file("File_Coin_Data.plist")));

    // A second run goes on from the same files.
    ASSERT_EQ(simtest::runSim({"--setting", "2", "--visits", "1", "--seed", "9", "--data-dir", dir.path()}).status, 0);
    const auto again = fu.getValueMapFromFile(dir.file("File_History_Data.plist"), &ok);
    // The 3 visits of the first run plus 1 from the second: the count was carried on, not started
    // again.
    EXPECT_EQ(again.at("data_0").asValueMap().at("ALLLKADOU").asInt(), 4);
}

TEST(SimCli, DataDirWithAVisitInProgressIsRefused) {
    testsupport::TempDir dir;
    // A settled day leaves Settei at 0, as the test above shows, so the 3 here marks a visit still
    // open, and the message has to repeat that number.
    engine::ValueMap playing{{"Settei", engine::Value(3)}, {"Tenzyo", engine::Value(999)}};
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(playing, dir.file("File_Playing_Data.plist")));
    const simtest::Run run = simtest::runSim({"--visits", "1", "--data-dir", dir.path()});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--data-dir"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("setting 3"), std::string::npos) << run.err;
}

// Saves that cannot reach the disk (here the history is a link into a folder that is not
// there, as a full or vanished disk would leave it): the run says so and fails.
TEST(SimCli, DataDirWhoseSavesFailExitsNonZeroWithOneLine) {
    testsupport::TempDir dir;
    // A link can be made without its target existing. Writing through it then fails, because
    // opening a file does not create the missing folder.
    std::filesystem::create_symlink(dir.file("gone/File_History_Data.plist"), dir.file("File_History_Data.plist"));
    const simtest::Run run = simtest::runSim({"--setting", "2", "--visits", "1", "--seed", "3", "--data-dir", dir.path()});
    // Status 1 and not 2: the arguments were accepted and the failure came from saving.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("saves to '" + dir.path() + "' failed"), std::string::npos) << run.err;
}

}  // namespace

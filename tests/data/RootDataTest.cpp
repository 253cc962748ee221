/*
 * Checks the store for lever unlocks, the six setting switches, prizes and a few single values,
 * and above all when each change reaches the disk. The plist holds three nested records: data_0
 * for single values, data_1 for levers and data_2 for the switches. Plain setters wait in memory,
 * while setLeverKaiho and addAutoTurbo save at once. Loading fills in what is absent and mends a
 * selection with all six switches off.
 */
#include "data/RootData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

class RootDataTest : public testsupport::FreshStoresTest {};

// Bypasses the store, so the tests can tell what was written from what is only in memory.
engine::ValueMap readFile(const std::string& path) {
    return engine::FileUtils::getInstance()->getValueMapFromFile(path);
}

TEST_F(RootDataTest, FirstStartValuesAndFile) {
    RootData* r = RootData::getIns();
    EXPECT_EQ(r->getLeverIte(), 5);
    EXPECT_EQ(r->getAutoTurbo(), 0);
    EXPECT_FALSE(r->getGodEye_Mode());
    EXPECT_EQ(r->getKeihin(), 0);
    EXPECT_FALSE(r->getCanBasicMode());
    // Index 0 stands for lever kind 1, so kinds 1 and 6 are unlocked from the start.
    EXPECT_EQ(r->getLeverLevels(), (RootData::LeverLevels{1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r->getModeAry(), (RootData::ModeAry{true, true, true, true, true, true}));
    EXPECT_FALSE(r->getStock());

    engine::ValueMap m = readFile(file("File_Root_Data.plist"));
    ASSERT_EQ(m.size(), 3u);
    const auto& d0 = m["data_0"].asValueMap();
    EXPECT_EQ(d0.size(), 5u);
    EXPECT_EQ(d0.at("ITE").asInt(), 5);
    EXPECT_EQ(d0.at("DAIKEY").getType(), engine::Value::Type::Boolean);
    // Levers are stored as integers and switches as booleans. at() throws on an absent key, so the
    // key names are checked along with the types.
    EXPECT_EQ(m["data_1"].asValueMap().at("LEVER06").getType(), engine::Value::Type::Integer);
    EXPECT_EQ(m["data_2"].asValueMap().at("MODE03").getType(), engine::Value::Type::Boolean);
}

TEST_F(RootDataTest, SaveAndReload) {
    RootData* r = RootData::getIns();
    r->setLeverIte(2);
    r->setAutoTurbo(1234);
    r->setGodEye_Mode(true);
    r->setKeihin(42);
    r->setCanBasicMode(true);
    r->setModeAry({false, true, false, true, false, true});
    r->setLeverKaiho(4);
    r->Save();
    reload();
    RootData* q = RootData::getIns();
    EXPECT_EQ(q->getLeverIte(), 2);
    EXPECT_EQ(q->getAutoTurbo(), 1234);
    EXPECT_TRUE(q->getGodEye_Mode());
    EXPECT_EQ(q->getKeihin(), 42);
    EXPECT_TRUE(q->getCanBasicMode());
    EXPECT_EQ(q->getModeAry(), (RootData::ModeAry{false, true, false, true, false, true}));
    // setLeverKaiho(4) shows up at index 3, beside the two levers that are open from the start.
    EXPECT_EQ(q->getLeverLevels(), (RootData::LeverLevels{1, 0, 0, 1, 0, 1}));
    // The announcement queue and the review flags live in memory only.
    EXPECT_FALSE(q->getStock());
    EXPECT_FALSE(q->getNoSaveReview());
}

TEST_F(RootDataTest, MissingEntriesAndRecordsReadAsZero) {
    RootData* r = RootData::getIns();
    r->setKeihin(9);
    r->setAutoTurbo(30);
    r->Save();
    engine::ValueMap m = readFile(r->getFilePath());
    // asValueMap gives access to the nested map itself, so the erase changes m and reaches the
    // file with the write below.
    m["data_0"].asValueMap().erase("KEIHIN");
    m.erase("data_2");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, r->getFilePath()));
    reload();
    RootData* q = RootData::getIns();
    EXPECT_EQ(q->getKeihin(), 0);
    // The rest of data_0 survives the loss of one entry, so the default is applied entry by entry.
    EXPECT_EQ(q->getAutoTurbo(), 30);
    EXPECT_EQ(q->getLeverLevels(), (RootData::LeverLevels{1, 0, 0, 0, 0, 1}));
    // No setting record leaves no setting to draw from; all six are enabled instead.
    EXPECT_EQ(q->getModeAry(), (RootData::ModeAry{true, true, true, true, true, true}));
}

// The selection cannot store six settings off; a file holding them is mended at load,
// says so once, and keeps everything else it holds.
TEST_F(RootDataTest, SixSettingsOffInTheFileLoadAsAllSixOn) {
    RootData* r = RootData::getIns();
    r->setKeihin(12);
    r->setAutoTurbo(700);
    r->setLeverIte(0);
    r->setGodEye_Mode(true);
    r->setLeverKaiho(3);
    // The setter takes all six off and Save writes them so; the mending happens at load.
    r->setModeAry({false, false, false, false, false, false});
    r->Save();
    // The exact text is kept to show later that loading left the file untouched.
    const std::string saved = testsupport::readText(r->getFilePath());

    std::vector<std::string> lines;
    // Installed before the reload so that it catches what the next load logs.
    engine::setLogSink([&lines](const std::string& line, bool) { lines.push_back(line); });
    reload();
    RootData* q = RootData::getIns();
    // The sink holds a reference to the local lines, so it must be removed before that vector goes
    // out of scope.
    engine::setLogSink({});
    EXPECT_EQ(q->getModeAry(), (RootData::ModeAry{true, true, true, true, true, true}));
    EXPECT_EQ(q->getKeihin(), 12);
    EXPECT_EQ(q->getAutoTurbo(), 700);
    EXPECT_EQ(q->getLeverIte(), 0);
    EXPECT_TRUE(q->getGodEye_Mode());
    // Kind 3, unlocked before the save, is still open: mending the switches does not reset the
    // levers.
    EXPECT_EQ(q->getLeverLevels(), (RootData::LeverLevels{1, 0, 1, 0, 0, 1}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("File_Root_Data.plist"), std::string::npos) << lines[0];
    // Loading alone writes nothing; the next save point stores the mended flags.
    EXPECT_EQ(testsupport::readText(q->getFilePath()), saved);
    // Six switches off is not treated as a damaged file, so no copy is set aside.
    EXPECT_FALSE(testsupport::fileExists(q->getFilePath() + ".corrupt"));

    // One setting on is a choice the player made and stays as it is.
    q->setModeAry({false, false, false, false, true, false});
    // Stores the new selection over the six-off one still on disk, so the next load has nothing to
    // mend.
    q->Save();
    reload();
    EXPECT_EQ(RootData::getIns()->getModeAry(), (RootData::ModeAry{false, false, false, false, true, false}));
}

TEST_F(RootDataTest, LeverUnlockQueuesOnceAndSaves) {
    RootData* r = RootData::getIns();
    // Of these six calls only the first has an effect. The second repeats it, kinds 1 and 6 are
    // open from the start, and 0 and 7 fall outside the range 1 to 6.
    r->setLeverKaiho(3);
    r->setLeverKaiho(3);
    r->setLeverKaiho(1);  // unlocked from the start
    r->setLeverKaiho(6);
    r->setLeverKaiho(0);  // no such kind
    r->setLeverKaiho(7);
    // No Save was called here, so the 1 on disk was written by setLeverKaiho itself.
    EXPECT_EQ(readFile(r->getFilePath())["data_1"].asValueMap().at("LEVER03").asInt(), 1);
    ASSERT_TRUE(r->getStock());
    EXPECT_EQ(r->getFirstStock(), 3);
    // One erase empties the queue, so the other five calls queued nothing.
    r->eraseStock();
    EXPECT_FALSE(r->getStock());
    r->eraseStock();  // harmless on an empty queue
}

TEST_F(RootDataTest, AddAutoTurboSavesAtOnceOtherSettersWait) {
    RootData* r = RootData::getIns();
    r->setKeihin(5);
    r->addKeihin(2);
    r->setAutoTurbo(10);
    // Adds 500 to the 10 already set and writes the store, which takes the pending prize count of
    // 5 + 2 = 7 to disk with it.
    r->addAutoTurbo(500);
    EXPECT_EQ(r->getAutoTurbo(), 510);
    // Comes after that write and is lost in the reload, which brings back the first-start value of
    // 5.
    r->setLeverIte(0);
    reload();
    RootData* q = RootData::getIns();
    EXPECT_EQ(q->getAutoTurbo(), 510);
    EXPECT_EQ(q->getKeihin(), 7);    // written along with addAutoTurbo's save
    EXPECT_EQ(q->getLeverIte(), 5);  // set after the last save
}

}  // namespace

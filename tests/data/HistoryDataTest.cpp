/*
 * Checks the lifetime statistics store: its first file, the round trip through disk, the setters
 * that keep extremes and the login stamp. The tests change the store through its singleton, then
 * either read the file directly or reload the stores and ask a new instance. The file holds one
 * record, data_0, with a named integer for each statistic.
 */
#include "data/HistoryData.h"

#include <gtest/gtest.h>

#include <ctime>

#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

class HistoryDataTest : public testsupport::FreshStoresTest {};

engine::ValueMap record0(const std::string& path) {
    // Returned by value, since the map read from the file is a temporary that is gone after this
    // line.
    return engine::FileUtils::getInstance()->getValueMapFromFile(path)["data_0"].asValueMap();
}

TEST_F(HistoryDataTest, FirstStartWritesTwelveZeros) {
    HistoryData* h = HistoryData::getIns();
    EXPECT_EQ(h->getLoginDay(), 0);
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(file("File_History_Data.plist"));
    ASSERT_EQ(m.size(), 1u);
    const auto& r = m["data_0"].asValueMap();
    EXPECT_EQ(r.size(), 12u);
    EXPECT_TRUE(r.count("ALLLKADOU"));  // three L's
    for (const auto& [k, v] : r) {
        // The type is checked as well as the value, so that an entry of another type that merely
        // converts to 0 does not pass.
        EXPECT_EQ(v.getType(), engine::Value::Type::Integer) << k;
        EXPECT_EQ(v.asInt(), 0) << k;
    }
}

TEST_F(HistoryDataTest, SaveAndReload) {
    HistoryData* h = HistoryData::getIns();
    h->addAllKadou();
    h->addAllGame(10400);
    h->addAllBig();
    h->addAllBig();
    h->addAllReg();
    h->addOneRenchan();
    h->setMaxRenchan(6);
    h->addRenchanWithin32();
    h->setMaxSamai(3500);
    h->setMinSamai(-1200);
    // Added to a total of 0, so the negative sum also shows that signs survive the file.
    h->addTotalShushi(-24000);
    h->setAllLoginDays(8);
    h->setLoginDay(1700000000);
    h->Save();
    reload();
    // Fetched again after the reload; the pointer taken before it is no longer used.
    HistoryData* q = HistoryData::getIns();
    EXPECT_EQ(q->getAllKadou(), 1);
    EXPECT_EQ(q->getAllGame(), 10400);
    EXPECT_EQ(q->getAllBig(), 2);
    EXPECT_EQ(q->getAllReg(), 1);
    EXPECT_EQ(q->getOneRenchan(), 1);
    EXPECT_EQ(q->getMaxRenchan(), 6);
    EXPECT_EQ(q->getRenchanWithin32(), 1);
    EXPECT_EQ(q->getMaxSamai(), 3500);
    EXPECT_EQ(q->getMinSamai(), -1200);
    EXPECT_EQ(q->getTotalShushi(), -24000);
    EXPECT_EQ(q->getAllLoginDays(), 8);
    EXPECT_EQ(q->getLoginDay(), 1700000000);
}

TEST_F(HistoryDataTest, MissingEntryReadsZeroAndKeepsTheRest) {
    HistoryData* h = HistoryData::getIns();
    h->addTotalShushi(5000);
    h->addAllGame(77);
    h->Save();
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(h->getFilePath());
    // Removes one key from an otherwise valid record, imitating a file that lacks this statistic.
    m["data_0"].asValueMap().erase("TOTALSHUSHI");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, h->getFilePath()));
    reload();
    // The saved 5000 falls back to 0 while the 77 games beside it are still read.
    EXPECT_EQ(HistoryData::getIns()->getTotalShushi(), 0);
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 77);
}

TEST_F(HistoryDataTest, KeepTheExtremeSetters) {
    // Each row pairs a setter with its getter through member pointers, so one loop can run all the
    // cases.
    struct Case { const char* name; void (HistoryData::*set)(int); int (HistoryData::*get)() const;
                  std::vector<int> args; int expect; };
    const Case cases[] = {
        {"MaxSamai below 0", &HistoryData::setMaxSamai, &HistoryData::getMaxSamai, {-20}, 0},
        {"MinSamai above 0", &HistoryData::setMinSamai, &HistoryData::getMinSamai, {35}, 0},
        {"MinSamai keeps lower", &HistoryData::setMinSamai, &HistoryData::getMinSamai, {-700, -300}, -700},
        {"MaxSamai keeps higher", &HistoryData::setMaxSamai, &HistoryData::getMaxSamai, {800, 400}, 800},
        {"MaxRenchan keeps higher", &HistoryData::setMaxRenchan, &HistoryData::getMaxRenchan, {3, 2}, 3},
    };
    for (const auto& c : cases) {
        // Brings the extremes back to 0, which is also the first value compared against: -20 does
        // not beat a maximum of 0, and 35 does not undercut a minimum of 0.
        HistoryData::getIns()->Reset();
        // Arguments are applied in order: -700 replaces 0, then -300 is refused because it is
        // higher.
        for (int a : c.args) (HistoryData::getIns()->*c.set)(a);
        EXPECT_EQ((HistoryData::getIns()->*c.get)(), c.expect) << c.name;
    }
}

TEST_F(HistoryDataTest, SaveLoginDayCountsStampsAndWrites) {
    HistoryData* h = HistoryData::getIns();
    h->saveLoginDay();
    // Read from the file with no Save call in between, so saveLoginDay must write by itself.
    EXPECT_EQ(record0(h->getFilePath())["ALLLOGINDAYS"].asInt(), 1);
    // The clock is read on both sides of the call, so the stamp can be checked as a range even if
    // a second passes in between.
    const auto before = static_cast<int>(std::time(nullptr));
    h->saveLoginDay();
    const auto after = static_cast<int>(std::time(nullptr));
    EXPECT_EQ(h->getAllLoginDays(), 2);
    EXPECT_GE(h->getLoginDay(), before);
    EXPECT_LE(h->getLoginDay(), after);
    // Read again, because the earlier record was a copy from before the second login.
    auto r = record0(h->getFilePath());
    EXPECT_EQ(r["ALLLOGINDAYS"].asInt(), 2);
    EXPECT_EQ(r["LOGINDAY"].asInt(), h->getLoginDay());
}

}  // namespace

/*
 * Checks how mission flags are stored, cleared and paid for. Calls number the missions from 1 to
 * 100, while the file uses three-digit keys from 000 to 099. Clearing a mission sets its flag,
 * adds the STAR value from the catalogue to the prizes in RootData and queues the number for
 * announcement. The flags come back after Save and a reload, but the queue does not.
 */
#include "data/MissionData.h"

#include <gtest/gtest.h>

#include <set>

#include "data/RootData.h"
#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

class MissionDataTest : public testsupport::FreshStoresTest {};

TEST_F(MissionDataTest, FirstStartWritesHundredFalseFlags) {
    MissionData* m = MissionData::getIns();
    EXPECT_EQ(m->getAchievement(), 0);
    // No Save comes before this read, so the file must have been written by starting the store.
    engine::ValueMap f = engine::FileUtils::getInstance()->getValueMapFromFile(file("File_Mission_Data.plist"));
    ASSERT_EQ(f.size(), 100u);
    EXPECT_TRUE(f.count("000"));
    EXPECT_TRUE(f.count("099"));
    for (const auto& [k, v] : f) {
        // The type is checked as well as the value, so a flag written as some other type cannot
        // pass for false.
        EXPECT_EQ(v.getType(), engine::Value::Type::Boolean) << k;
        EXPECT_FALSE(v.asBool()) << k;
    }
}

TEST_F(MissionDataTest, ClearFlagsRoundTripAndPendingStaysInMemory) {
    MissionData* m = MissionData::getIns();
    // Both ends of the range and one number in between.
    for (int n : {1, 47, 100}) m->setClearNum(n);
    m->Save();
    reload();
    MissionData* q = MissionData::getIns();
    for (int n = 1; n <= 100; ++n) EXPECT_EQ(q->isMissonNum(n), n == 1 || n == 47 || n == 100) << n;
    EXPECT_EQ(q->getAchievement(), 3);
    EXPECT_FALSE(q->getStock());
    engine::ValueMap f = engine::FileUtils::getInstance()->getValueMapFromFile(q->getFilePath());
    // The key is the mission number less one: mission 47 is stored under 046 and mission 100 under
    // 099.
    EXPECT_TRUE(f["046"].asBool());
    EXPECT_TRUE(f["099"].asBool());
}

TEST_F(MissionDataTest, ShortFileLoadsMissingFlagsAsFalse) {
    engine::ValueMap f{{"000", engine::Value(true)}, {"001", engine::Value(true)}};
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(f, file("File_Mission_Data.plist")));
    MissionData* m = MissionData::getIns();
    EXPECT_TRUE(m->isMissonNum(1));
    EXPECT_TRUE(m->isMissonNum(2));
    EXPECT_FALSE(m->isMissonNum(100));
    // A flag missing from the file can still be set; the count is the two loaded flags plus this
    // one.
    m->setClearNum(100);
    EXPECT_EQ(m->getAchievement(), 3);
}

TEST_F(MissionDataTest, ClearingTwicePaysAndQueuesOnce) {
    MissionData* m = MissionData::getIns();
    const int star = m->getMissionList(5)["STAR"].asInt();
    // With a star value of 0, paying once and paying twice would look the same and the test would
    // prove nothing.
    ASSERT_GT(star, 0) << "Mission.plist not found on the resource path";
    m->setClearNum(5);
    m->setClearNum(5);
    EXPECT_EQ(RootData::getIns()->getKeihin(), star);
    ASSERT_TRUE(m->getStock());
    EXPECT_EQ(m->getFirstStock(), 5);
    // A single erase has to empty the queue, which shows that the second clear added no entry.
    m->eraseStock();
    EXPECT_FALSE(m->getStock());
}

TEST_F(MissionDataTest, OutOfRangeNumbersAreIgnored) {
    MissionData* m = MissionData::getIns();
    // 0 and 101 lie directly outside the valid range and would map to keys before 000 and after
    // 099.
    for (int n : {0, -1, 101}) {
        m->setClearNum(n);
        EXPECT_FALSE(m->isMissonNum(n));
    }
    EXPECT_EQ(m->getAchievement(), 0);
    EXPECT_FALSE(m->getStock());
}

TEST_F(MissionDataTest, CatalogueHasAHundredTitledEntries) {
    MissionData* m = MissionData::getIns();
    // A set drops duplicates, so it reaches 100 entries only if all titles differ.
    std::set<std::string> titles;
    for (int n = 1; n <= 100; ++n) {
        engine::ValueMap e = m->getMissionList(n);
        const std::string title = e["TITLE"].asString();
        const int star = e["STAR"].asInt();
        EXPECT_FALSE(title.empty()) << n;
        EXPECT_GE(star, 1) << n;
        EXPECT_LE(star, 5) << n;
        titles.insert(title);
    }
    EXPECT_EQ(titles.size(), 100u) << "titles should tell the missions apart";
    EXPECT_TRUE(m->getMissionList(101).empty());
}

TEST_F(MissionDataTest, MissingCatalogueMeansNoPrizeAndEmptyTitle) {
    // The root is changed before the stores are cleared, so the MissionData started next finds no
    // catalogue.
    engine::FileUtils::getInstance()->setResourceRoot(file("no-resources"));
    DataTesting::clear();
    MissionData* m = MissionData::getIns();
    EXPECT_TRUE(m->getMissionList(5).empty());
    EXPECT_EQ(m->getMissionList(5)["TITLE"].asString(), "");
    m->setClearNum(5);
    // The clear still counts without a catalogue; only the prize falls to 0.
    EXPECT_TRUE(m->isMissonNum(5));
    EXPECT_EQ(RootData::getIns()->getKeihin(), 0);
}

}  // namespace

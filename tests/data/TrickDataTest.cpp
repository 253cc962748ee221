/*
 * Checks the four reward flags of the trick store against its file. A first start must open all
 * four and write them out as booleans, while a saved change must come back after a reload. The
 * fixture adds nothing to its base; the tests rely on reload() between writing and reading, so
 * that values come from disk and not from the old instance.
 */
#include "data/TrickData.h"

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

class TrickDataTest : public testsupport::FreshStoresTest {};

TEST_F(TrickDataTest, FirstStartAllRewardsOpen) {
    TrickData* t = TrickData::getIns();
    EXPECT_TRUE(t->getYoyaku());
    EXPECT_TRUE(t->getTW001());
    EXPECT_TRUE(t->getTW002());
    EXPECT_TRUE(t->getTW003());
    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(file("File_Trick_Data.plist"));
    EXPECT_EQ(m.size(), 4u);
    for (const char* k : {"YOYAKU", "TW001", "TW002", "TW003"}) {
        // The type is checked apart from the value, so a number 1 in the file would not pass for
        // true.
        EXPECT_EQ(m[k].getType(), engine::Value::Type::Boolean) << k;
        EXPECT_TRUE(m[k].asBool()) << k;
    }
}

TEST_F(TrickDataTest, SaveReloadAndMissingKey) {
    TrickData* t = TrickData::getIns();
    t->setTW001(false);
    t->setTW003(false);
    t->Save();
    reload();
    TrickData* q = TrickData::getIns();
    EXPECT_TRUE(q->getYoyaku());
    EXPECT_FALSE(q->getTW001());
    EXPECT_TRUE(q->getTW002());
    EXPECT_FALSE(q->getTW003());

    engine::ValueMap m = engine::FileUtils::getInstance()->getValueMapFromFile(q->getFilePath());
    // The file still has YOYAKU, so it counts as healthy and loads as it is. The missing flag then
    // reads as false, not as the true of a first start.
    m.erase("TW002");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, q->getFilePath()));
    reload();
    EXPECT_FALSE(TrickData::getIns()->getTW002());
    EXPECT_TRUE(TrickData::getIns()->getYoyaku());
}

}  // namespace

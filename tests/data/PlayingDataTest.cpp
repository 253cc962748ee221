/*
 * Checks the store that holds the state of a visit: its first values, its file format and the
 * rules its setters and counters apply. Changes stay in memory until Save or Reset writes them to
 * one plist, and a reload followed by getIns reads them back. Some fields do more than keep what
 * they are given: the setting locks, the medal extremes stay on their own side of zero, and the
 * chain maximum follows the running chain.
 */
#include "data/PlayingData.h"

#include <gtest/gtest.h>

#include "engine/files/FileUtils.h"
#include "support/FreshStores.h"

namespace {

using testsupport::FreshStoresTest;

class PlayingDataTest : public FreshStoresTest {};

// Reads the plist directly, past the store, so a test sees what is on disk and not what is in
// memory.
engine::ValueMap readFile(const std::string& path) {
    return engine::FileUtils::getInstance()->getValueMapFromFile(path);
}

TEST_F(PlayingDataTest, FirstStartWritesClearedStoreWithNoCeiling) {
    PlayingData* p = PlayingData::getIns();
    EXPECT_EQ(p->getTenzyo(), 999);
    EXPECT_EQ(p->getSettei(), 0);
    EXPECT_EQ(p->getMedalShoji(), 0);
    EXPECT_FALSE(p->getstayBonus());

    engine::ValueMap m = readFile(file("File_Playing_Data.plist"));
    // 26 integers and the one boolean, stayBonus. Debug is not among them.
    EXPECT_EQ(m.size(), 27u);
    for (const auto& [key, v] : m) {
        if (key == "stayBonus") {
            EXPECT_EQ(v.getType(), engine::Value::Type::Boolean);
            EXPECT_FALSE(v.asBool());
        } else {
            // Tenzyo is the one number that does not start at 0; its cleared value is 999, the
            // same as in memory.
            EXPECT_EQ(v.getType(), engine::Value::Type::Integer) << key;
            EXPECT_EQ(v.asInt(), key == "Tenzyo" ? 999 : 0) << key;
        }
    }
}

TEST_F(PlayingDataTest, SaveAndReloadRestoresEveryFieldAndClearsDebug) {
    PlayingData* p = PlayingData::getIns();
    // Distinct values, so a key mixed up between two fields shows.
    int v = 1;
    // Each setter that takes v steps it once, so the getters below must follow the same order:
    // Tenzyo gets 1, Nil 9, Medal -14, MedalMIN -22 and Stock 24. Settei, Mode and the booleans
    // take fixed values and do not step it.
    p->setTenzyo(v++); p->setBell(v++); p->setRep(v++); p->setSui(v++); p->setCheN(v++);
    p->setCheK(v++); p->setCheC(v++); p->setRea(v++); p->setNil(v++); p->setSettei(4);
    p->setTotal_Num(v++); p->setMode(7); p->setGame(v++); p->setBig(v++); p->setReg(v++);
    p->setMedal(-v++); p->setToshigaku(v++); p->setMedalShoji(v++); p->setPayOut(v++);
    p->setRenchan(v++); p->setRenchanMAX(v++); p->setWithin32G(v++); p->setMedalMAX(v++);
    // The value has to be negative, because setMedalMIN does not take one above zero. -v++ negates
    // the old v and then steps it.
    p->setMedalMIN(-v++); p->setstayBonus(true); p->setBonusG(v++); p->setStock(v++);
    p->setDebug(true);
    p->Save();
    // Load runs on the same instance, so Debug going false is the work of Load and not of a fresh
    // start.
    p->Load();
    EXPECT_FALSE(p->getDebug());

    reload();
    PlayingData* q = PlayingData::getIns();
    // Restarts the count so that the getters replay the sequence of the setters.
    v = 1;
    EXPECT_EQ(q->getTenzyo(), v++); EXPECT_EQ(q->getBell(), v++); EXPECT_EQ(q->getRep(), v++);
    EXPECT_EQ(q->getSui(), v++); EXPECT_EQ(q->getCheN(), v++); EXPECT_EQ(q->getCheK(), v++);
    EXPECT_EQ(q->getCheC(), v++); EXPECT_EQ(q->getRea(), v++); EXPECT_EQ(q->getNil(), v++);
    EXPECT_EQ(q->getSettei(), 4);
    EXPECT_EQ(q->getTotal_Num(), v++); EXPECT_EQ(q->getMode(), 7); EXPECT_EQ(q->getGame(), v++);
    EXPECT_EQ(q->getBig(), v++); EXPECT_EQ(q->getReg(), v++); EXPECT_EQ(q->getMedal(), -v++);
    EXPECT_EQ(q->getToshigaku(), v++); EXPECT_EQ(q->getMedalShoji(), v++); EXPECT_EQ(q->getPayOut(), v++);
    EXPECT_EQ(q->getRenchan(), v++); EXPECT_EQ(q->getRenchanMAX(), v++); EXPECT_EQ(q->getWithin32G(), v++);
    EXPECT_EQ(q->getMedalMAX(), v++); EXPECT_EQ(q->getMedalMIN(), -v++); EXPECT_TRUE(q->getstayBonus());
    EXPECT_EQ(q->getBonusG(), v++); EXPECT_EQ(q->getStock(), v++);
    EXPECT_FALSE(q->getDebug());
}

TEST_F(PlayingDataTest, MissingKeyReadsAsZero) {
    PlayingData* p = PlayingData::getIns();
    p->setMedal(250);
    p->setstayBonus(true);
    p->setBig(3);
    p->Save();
    engine::ValueMap m = readFile(p->getFilePath());
    // Only these two keys go missing. Both held values other than zero and false, so the defaults
    // read back cannot be the saved ones.
    m.erase("Medal");
    m.erase("stayBonus");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeValueMapToFile(m, p->getFilePath()));
    reload();
    PlayingData* q = PlayingData::getIns();
    EXPECT_EQ(q->getMedal(), 0);
    EXPECT_FALSE(q->getstayBonus());
    EXPECT_EQ(q->getBig(), 3);
    // Tenzyo is still in the file, so this 999 is the saved value and not a fallback for a missing
    // key.
    EXPECT_EQ(q->getTenzyo(), 999);
}

TEST_F(PlayingDataTest, SettingLock) {
    PlayingData* p = PlayingData::getIns();
    struct Step { int arg; int expect; };
    // Once a setting is held, another one is refused until 0 opens the lock: 4 is taken, 2 is
    // ignored, 0 clears, 2 is taken, and 6 is ignored.
    const Step steps[] = {{4, 4}, {2, 4}, {0, 0}, {2, 2}, {6, 2}};
    for (const auto& s : steps) {
        p->setSettei(s.arg);
        EXPECT_EQ(p->getSettei(), s.expect) << "after setSettei(" << s.arg << ")";
    }
}

TEST_F(PlayingDataTest, MedalExtremesKeepTheirSide) {
    PlayingData* p = PlayingData::getIns();
    // Values on the wrong side of zero are dropped, so both extremes stay at 0.
    p->setMedalMAX(-5);
    p->setMedalMIN(120);
    EXPECT_EQ(p->getMedalMAX(), 0);
    EXPECT_EQ(p->getMedalMIN(), 0);
    p->setMedalMAX(300);
    // An extreme only moves outwards: 200 does not lower the maximum of 300, and -300 does not
    // raise the minimum of -700.
    p->setMedalMAX(200);
    p->setMedalMIN(-700);
    p->setMedalMIN(-300);
    EXPECT_EQ(p->getMedalMAX(), 300);
    EXPECT_EQ(p->getMedalMIN(), -700);
}

TEST_F(PlayingDataTest, ChainCounting) {
    PlayingData* p = PlayingData::getIns();
    p->addRenchan();
    p->addRenchan();
    p->addRenchan();
    EXPECT_EQ(p->getRenchan(), 3);
    EXPECT_EQ(p->getRenchanMAX(), 3);
    // Ends the running chain but keeps its maximum, so the next addRenchan counts 1 while the
    // maximum stays at 3.
    p->ResetRenchan();
    p->addRenchan();
    EXPECT_EQ(p->getRenchan(), 1);
    EXPECT_EQ(p->getRenchanMAX(), 3);
}

TEST_F(PlayingDataTest, CountingOperations) {
    PlayingData* p = PlayingData::getIns();
    p->addGame(); p->addBig(); p->addReg(); p->addToshigaku(); p->addWithin32G(); p->addStock();
    // Each take undoes part of an add or set: stock goes 2 to 1, and BonusG 30 to 29. The next
    // line brings MedalShoji from 50 to 47.
    p->addStock(); p->takeStock(); p->setBonusG(30); p->takeBonusG();
    p->addMedalShoji(50); p->takeMedalShoji(3);
    EXPECT_EQ(p->getGame(), 1);
    EXPECT_EQ(p->getBig(), 1);
    EXPECT_EQ(p->getReg(), 1);
    EXPECT_EQ(p->getToshigaku(), 1);
    EXPECT_EQ(p->getWithin32G(), 1);
    EXPECT_EQ(p->getStock(), 1);
    EXPECT_EQ(p->getBonusG(), 29);
    EXPECT_EQ(p->getMedalShoji(), 47);
}

TEST_F(PlayingDataTest, RevealOfferedFrom3200Games) {
    PlayingData* p = PlayingData::getIns();
    // One game below the limit and then exactly on it, since 3200 itself already counts.
    p->setTotal_Num(3199);
    EXPECT_FALSE(p->getTime());
    p->setTotal_Num(3200);
    EXPECT_TRUE(p->getTime());
}

TEST_F(PlayingDataTest, ResetClearsTheVisitAndSaves) {
    PlayingData* p = PlayingData::getIns();
    p->setSettei(3);
    p->setMedal(900);
    p->setTenzyo(32);
    // Puts non-default values on disk first. Without this, the file checks below would pass on the
    // first-start file even if Reset wrote nothing.
    p->Save();
    p->Reset();
    // Reset gets past the setting lock, and with 0 held a new setting can be chosen.
    EXPECT_EQ(p->getSettei(), 0);
    EXPECT_EQ(p->getMedal(), 0);
    EXPECT_EQ(p->getTenzyo(), 999);
    engine::ValueMap m = readFile(p->getFilePath());
    EXPECT_EQ(m["Settei"].asInt(), 0);
    EXPECT_EQ(m["Tenzyo"].asInt(), 999);
}

// Changes wait in memory: nothing but Save (or Reset) writes the file.
TEST_F(PlayingDataTest, CountingDoesNotSave) {
    PlayingData* p = PlayingData::getIns();
    p->addGame();
    p->setMedal(77);
    // Neither change was saved, so the reload must find the zeros of the first-start file.
    reload();
    EXPECT_EQ(PlayingData::getIns()->getGame(), 0);
    EXPECT_EQ(PlayingData::getIns()->getMedal(), 0);
}

}  // namespace

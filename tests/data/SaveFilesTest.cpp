// The save files on a damaged, unreadable, linked or half-saved disk.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/SaveHealth.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SaveSet.h"
#include "support/FreshStores.h"

namespace {

namespace fs = std::filesystem;
using testsupport::fileExists;
using testsupport::readText;
using testsupport::writeText;

// The stores are singletons behind getIns(), so the tests drive them through the disk: they put a
// file in the fixture's folder, call reload(), and let the next getIns() read what is there.
class SaveFilesTest : public testsupport::FreshStoresTest {
protected:
    // Shorthand for the shared FileUtils, used where a test reads a file past the stores.
    engine::FileUtils& fu() { return *engine::FileUtils::getInstance(); }
    // Wraps ready-made key and value elements in a one-dictionary property list. The body is
    // pasted in as it stands, so it must already be valid XML with its special characters escaped.
    std::string plist(const std::string& body) {
        return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    }
};

TEST_F(SaveFilesTest, EachDamagedFileKeepsItsOwnNumberedCopy) {
    const std::string path = file("File_History_Data.plist");
    const char* damage[] = {"first damage", "second damage", "third damage"};
    for (const char* d : damage) {
        // The open store has to go before the damage is written. With the instance of the last
        // round still in place, getIns() would hand it back and the new text would not be read.
        reload();
        writeText(path, d);
        HistoryData::getIns();
    }
    // The first copy takes the plain .corrupt name and later ones count up from .1, so three
    // rounds of damage end in three files and no copy overwrites an older one.
    EXPECT_EQ(readText(path + ".corrupt"), "first damage");
    EXPECT_EQ(readText(path + ".corrupt.1"), "second damage");
    EXPECT_EQ(readText(path + ".corrupt.2"), "third damage");
}

TEST_F(SaveFilesTest, FileThatCannotBeReadIsLeftAsItIsAndNotSavedOver) {
    // A directory stands where the file is (the same for a file without read permission,
    // which a test run as root cannot make).
    const std::string history = file("File_History_Data.plist");
    fs::create_directories(history + "/kept");
    HistoryData* h = HistoryData::getIns();
    EXPECT_EQ(h->getAllGame(), 0);  // first-run values in memory
    h->addAllGame(5);
    h->Save();
    { datastore::SavePoint set; h->Save(); PlayingData::getIns()->Save(); }
    EXPECT_TRUE(fs::is_directory(history + "/kept"));
    EXPECT_FALSE(fs::exists(history + ".corrupt"));
    EXPECT_EQ(datastore::saveHealth().unreadable, std::vector<std::string>{"File_History_Data.plist"});
    // The save point held the history: none of it landed, or the set would disagree with
    // itself once the history reads again.
    EXPECT_TRUE(datastore::saveHealth().failing);
    EXPECT_FALSE(fileExists(file("File_Playing_Data.plist")));
    { datastore::SavePoint set; PlayingData::getIns()->Save(); }  // one without it lands
    EXPECT_FALSE(datastore::saveHealth().failing);
    EXPECT_TRUE(fileExists(file("File_Playing_Data.plist")));

    if (::geteuid() != 0) {
        reload();
        fs::remove_all(history);
        writeText(history, "held");
        fs::permissions(history, fs::perms::none);
        HistoryData::getIns()->Save();
        fs::permissions(history, fs::perms::owner_all);
        EXPECT_EQ(readText(history), "held");
    }
}

TEST_F(SaveFilesTest, LinkedSaveIsWrittenThroughItsLink) {
    fs::create_directories(file("elsewhere"));
    const std::string target = file("elsewhere/playing.plist");
    writeText(target, plist("<key>Settei</key><integer>4</integer><key>Tenzyo</key><integer>999</integer>"));
    // A relative link target is resolved from the folder that holds the link, not from the
    // process's working directory.
    fs::create_symlink("elsewhere/playing.plist", file("File_Playing_Data.plist"));
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 4);
    PlayingData::getIns()->setTotal_Num(77);
    // This save goes out alone and the next one inside a save point, so both ways of writing meet
    // the link. Total_Num 77 marks the first and Game 12 the second.
    PlayingData::getIns()->Save();
    { datastore::SavePoint set; PlayingData::getIns()->setGame(12); PlayingData::getIns()->Save(); }
    // Renaming a new file over the path would have turned the link into a plain file and left the
    // old target behind.
    EXPECT_TRUE(fs::is_symlink(file("File_Playing_Data.plist")));
    reload();
    EXPECT_EQ(PlayingData::getIns()->getTotal_Num(), 77);
    EXPECT_EQ(PlayingData::getIns()->getGame(), 12);
    bool ok = false;
    // Reads the target by its own name, so the value must have landed behind the link. at() throws
    // when the key is missing, which fails the test as well.
    EXPECT_EQ(fu().getValueMapFromFile(target, &ok).at("Game").asInt(), 12);
}

TEST_F(SaveFilesTest, SetWithAFileThatCannotBeWrittenPutsNoneInPlace) {
    // Puts a total of 3 games on disk as the state that the failed set must leave alone.
    HistoryData::getIns()->addAllGame(3);
    HistoryData::getIns()->Save();
    // The play data is a link into a folder that is gone: its write fails.
    fs::create_symlink(file("gone/playing.plist"), file("File_Playing_Data.plist"));
    // The play store is opened before the snapshot, so whatever its opening does to the disk is
    // already part of it.
    PlayingData::getIns();
    const std::string before = readText(file("File_History_Data.plist"));
    {
        // The two saves inside these braces belong to one set, which is settled when the save
        // point leaves scope. That is why the checks stand after the closing brace.
        datastore::SavePoint set;
        HistoryData::getIns()->addAllGame(10);
        HistoryData::getIns()->Save();
        PlayingData::getIns()->Save();
    }
    // History could have been written by itself, but its partner in the set could not, so the file
    // must stay the same byte for byte.
    EXPECT_EQ(readText(file("File_History_Data.plist")), before);
    EXPECT_TRUE(datastore::saveHealth().failing);
    // An abandoned set must also take its temporary files with it. The iterator looks at this
    // folder without going into subfolders.
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_FALSE(engine::files::isTempName(e.path().filename().string())) << e.path();

    fs::create_directories(file("gone"));  // the disk is back: the next save point lands whole
    { datastore::SavePoint set; HistoryData::getIns()->Save(); PlayingData::getIns()->Save(); }
    EXPECT_FALSE(datastore::saveHealth().failing);
    reload();
    // 3 games were saved first and 10 more stayed in memory when the set failed. Nothing is added
    // again before the retry, so 13 shows that the failed save lost nothing.
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 13);
}

TEST_F(SaveFilesTest, StartUpFinishesARecordedSetAndDiscardsAnUnrecordedOne) {
    const std::string coin = file("File_Coin_Data.plist"), root = file("File_Root_Data.plist");
    // The log starts with two entries, 0 and -50, so that the shorter staged file below can be
    // told apart from it.
    writeText(coin, plist("<key>000</key><integer>0</integer><key>001</key><integer>-50</integer>"));
    // Both stores are opened once first, so that rootBefore is taken after start-up has done its
    // own writing.
    CoinLog::getIns();
    RootData::getIns();
    const std::string rootBefore = readText(root);
    reload();
    // Killed after its journal was written: the set is put in place on the next start.
    writeText(coin + ".tmp.999.0", plist("<key>000</key><integer>0</integer>"));
    writeText(root + ".tmp.999.1", "not even read");  // a stray from an unrecorded set
    // A W line gives the temporary file and its destination, separated by tabs, and END closes the
    // record. The staged file is written before the journal that names it.
    writeText(file(engine::files::kJournalName),
              "PALMORA-SAVE-SET 1\nW\t" + coin + ".tmp.999.0\t" + coin + "\nEND\n");
    // The staged file has just the entry 0, so a log without -50 proves that it took the place of
    // the old file.
    EXPECT_EQ(CoinLog::getIns()->getLog(), std::vector<int>{0});
    EXPECT_EQ(readText(root), rootBefore);
    // With the journal and both temporary files gone, a later start finds nothing to redo.
    EXPECT_FALSE(fs::exists(file(engine::files::kJournalName)));
    EXPECT_FALSE(fs::exists(root + ".tmp.999.1"));
    EXPECT_FALSE(fs::exists(coin + ".tmp.999.0"));

    // A journal pointing outside its files is not acted on.
    reload();
    writeText(file("victim"), "keep");
    writeText(file(engine::files::kJournalName), "PALMORA-SAVE-SET 1\nR\t\t" + file("../victim") + "\nEND\n");
    writeText(file("x.tmp.1.1"), "y");
    // The W line names a temporary file that exists, but its destination belongs to no store in
    // this test. Had the journal been followed, victim would read "y".
    writeText(file(engine::files::kJournalName),
              "PALMORA-SAVE-SET 1\nW\t" + file("x.tmp.1.1") + "\t" + file("victim") + "\nEND\n");
    // Opening a store is what sets off the start-up handling of the journal.
    CoinLog::getIns();
    EXPECT_EQ(readText(file("victim")), "keep");
}

TEST_F(SaveFilesTest, CountersAFileCanPushToTheLimitSaturate) {
    // ALLGAME already stands at INT_MAX. TOTALSHUSHI is 648 above INT_MIN, so taking off 5000
    // would pass the limit. The real 1e300 fits no int and must be capped on loading, before
    // addAllKadou() adds to it.
    writeText(file("File_History_Data.plist"),
              plist("<key>data_0</key><dict><key>ALLGAME</key><integer>2147483647</integer>"
                    "<key>TOTALSHUSHI</key><integer>-2147483000</integer><key>ALLLKADOU</key><real>1e300</real></dict>"));
    // Three kinds of bad number: not a number at all, a real far below the int range, and an
    // integer too wide for an int.
    writeText(file("File_Playing_Data.plist"),
              plist("<key>Settei</key><real>nan</real><key>Medal</key><real>-1e300</real>"
                    "<key>Total_Num</key><integer>99999999999</integer>"));
    HistoryData* h = HistoryData::getIns();
    h->addAllGame(1);
    h->addTotalShushi(-5000);
    h->addAllKadou();
    EXPECT_EQ(h->getAllGame(), INT_MAX);
    EXPECT_EQ(h->getTotalShushi(), INT_MIN);
    EXPECT_EQ(h->getAllKadou(), INT_MAX);
    PlayingData* pd = PlayingData::getIns();
    EXPECT_EQ(pd->getSettei(), 0);  // NaN reads as missing
    // Visit figures stay where a day's books (pay added, 20 yen a medal) cannot overflow.
    EXPECT_LT(static_cast<int64_t>(pd->getTotal_Num()) * 20, INT_MAX);
    // The cast to 64 bits keeps the test's own product from overflowing. The lowest figure that
    // passes is -107374182, which times 20 gives -2147483640, just inside INT_MIN.
    EXPECT_GT(static_cast<int64_t>(pd->getMedal()) * 20, INT_MIN);
}

}  // namespace

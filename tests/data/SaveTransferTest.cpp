// The saves as one file: written, read back into another folder, and refused whole when
// anything about it is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/HistoryData.h"
#include "data/PlayingData.h"
#include "data/SaveTransfer.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SaveSet.h"
#include "support/FreshStores.h"

namespace {

namespace fs = std::filesystem;
using datastore::exportSaves;
using datastore::importSaves;
using testsupport::readText;
using testsupport::writeText;

// playSome puts known figures on disk, and the refusal tests then compare two folder() snapshots,
// so a file added or removed shows up as well as a changed byte.
class SaveTransferTest : public testsupport::FreshStoresTest {
protected:
    // A visit in progress: 3 games and a BIG at setting 4, 1200 games over all visits.
    void playSome(int games) {
        PlayingData* p = PlayingData::getIns();
        p->setSettei(4);
        // The BIG comes after the games and leaves their count alone: playSome(3) is read back
        // later as 3 games and 1 BIG.
        for (int i = 0; i < games; ++i) p->addGame();
        p->addBig();
        HistoryData::getIns()->addAllGame(1200);
        // The save point closes when the function returns, so both stores have landed together
        // before the caller exports or snapshots the folder.
        datastore::SavePoint set;
        p->Save();
        HistoryData::getIns()->Save();
    }
    std::map<std::string, std::string> folder(const std::string& dir) {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out[e.path().filename()] = readText(e.path());
        return out;
    }
};

TEST_F(SaveTransferTest, AnExportImportedElsewhereResumesTheSameVisitAndKeepsTheReplacedSaves) {
    playSome(3);
    // This local hides the fixture's file() for the rest of the test, which is why paths below
    // come from other.file().
    const std::string file = exportSaves(dir_.path(), "9.9");
    EXPECT_EQ(file.rfind("PALMORA-SAVES 1\napp 9.9\n", 0), 0u);

    // Another folder with its own, different play: the import replaces it.
    testsupport::TempDir other;
    DataTesting::resetAll(other.path());
    PlayingData::getIns()->addGame();
    PlayingData::getIns()->Save();
    // Taken before the import replaces the file, as this is what the backup must hold.
    const std::string replaced = readText(other.file("File_Playing_Data.plist"));
    std::string error;
    ASSERT_TRUE(importSaves(other.path(), file, "9.9", &error)) << error;

    // Drops the stores in memory, so the figures below come from the imported files.
    reload();
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 4);
    EXPECT_EQ(PlayingData::getIns()->getGame(), 3);
    EXPECT_EQ(PlayingData::getIns()->getBig(), 1);
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 1200);
    // Every store the file carries is there byte for byte; the old ones are in the backup.
    for (const auto& f : datastore::parseTransfer(file).files)
        EXPECT_EQ(readText(other.file(f.name)), f.contents) << f.name;
    // The backup is itself in the transfer format, so the same parser reads it.
    const auto backup = datastore::parseTransfer(readText(other.file(datastore::kSaveBackupName)));
    ASSERT_TRUE(backup.ok) << backup.error;
    bool found = false;
    // Name and contents must match in the same entry; the entry's place in the backup does not
    // matter.
    for (const auto& f : backup.files) found |= f.name == "File_Playing_Data.plist" && f.contents == replaced;
    EXPECT_TRUE(found);
}

TEST_F(SaveTransferTest, AFaultyFileIsRefusedWholeAndNothingIsTouched) {
    playSome(7);
    const std::string good = exportSaves(dir_.path(), "9.9");
    const size_t body = good.find("<?xml");
    ASSERT_NE(body, std::string::npos);
    std::string flipped = good;
    // Flips the lowest bit of one byte inside the first store. The length and layout stay as they
    // were, so only a check of the bytes can notice.
    flipped[body + 10] ^= 0x01;
    std::string newer = good;
    // The 15 characters replaced are "PALMORA-SAVES 1", so only the version digit changes. The
    // player must be told of a newer version, not of damage.
    newer.replace(0, 15, "PALMORA-SAVES 2");
    // formatTransfer wraps the bad text in a well-formed file, so the refusal has to come from
    // looking at the store inside.
    const std::string badPlist = datastore::formatTransfer({{"File_Playing_Data.plist", "not a plist"}}, "9.9");
    // This one parses as a plist, but its dictionary is empty: being readable XML is not enough
    // for a store to be accepted.
    const std::string noProbe = datastore::formatTransfer(
        {{"File_Playing_Data.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"}}, "9.9");
    const std::string stranger = datastore::formatTransfer({{"../../etc/passwd", "x"}}, "9.9");
    // Copied out of the parse result, which is gone at the end of this statement.
    const datastore::TransferFile one = datastore::parseTransfer(good).files.front();
    const std::string twice = datastore::formatTransfer({one, one}, "9.9");
    const struct {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"empty", "", "not a PALMORA save"},
        {"another file", "<?xml version=\"1.0\"?>", "not a PALMORA save"},
        {"cut in a store", good.substr(0, body + 40), "damaged"},
        {"cut before the checksum", good.substr(0, good.rfind("end ")), "damaged"},
        {"last byte gone", good.substr(0, good.size() - 1), "damaged"},
        {"one bit changed", flipped, "damaged"},
        {"a newer format", newer, "newer PALMORA"},
        {"a store that is not a plist", badPlist, "cannot be read"},
        {"a store without its key", noProbe, "cannot be read"},
        {"a name that is no store", stranger, "damaged"},
        {"a store twice", twice, "damaged"},
        {"no stores", datastore::formatTransfer({}, "9.9"), "no saves"},
    };
    // Taken once for all the cases, so anything a refused import leaves behind, a backup included,
    // also fails the cases after it.
    const auto before = folder(dir_.path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so an earlier message cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(importSaves(dir_.path(), c.text, "9.9", &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(folder(dir_.path()), before);
    }
}

TEST_F(SaveTransferTest, ACopyThatDoesNotOwnTheSavesImportsNothing) {
    playSome(2);
    const std::string file = exportSaves(dir_.path(), "9.9");
    // Moves the saves on from the export, 3 games against 2, so an import that went through would
    // change the folder.
    PlayingData::getIns()->addGame();
    PlayingData::getIns()->Save();
    const auto before = folder(dir_.path());
    engine::files::setSavesOwned(false, "another tab plays");
    std::string error;
    EXPECT_FALSE(importSaves(dir_.path(), file, "9.9", &error));
    // Ownership is held outside the fixture, so it is given back here for whatever runs next.
    engine::files::setSavesOwned(true);
    EXPECT_NE(error.find("another tab plays"), std::string::npos) << error;
    EXPECT_EQ(folder(dir_.path()), before);
}

TEST_F(SaveTransferTest, StoresTheFileDoesNotCarryStartFresh) {
    playSome(5);
    const std::string onlyHistory = datastore::formatTransfer(
        {{"File_History_Data.plist", readText(file("File_History_Data.plist"))}}, "9.9");
    std::string error;
    // An import replaces the whole set and does not merge: the play data is missing from the file,
    // so its store is removed and setting 4 reads as 0 afterwards.
    ASSERT_TRUE(importSaves(dir_.path(), onlyHistory, "9.9", &error)) << error;
    EXPECT_FALSE(fs::exists(file("File_Playing_Data.plist")));
    reload();
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 1200);
}

}  // namespace

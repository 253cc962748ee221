// A save folder shared with a second copy of the game, or turned against the game by a
// hand or a player's machine: journals that point elsewhere, links, pipes, huge files,
// files that cannot be read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/LoginBonus.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/SaveHealth.h"
#include "engine/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/files/SaveFolderLock.h"
#include "machine/GameCycle.h"
#include "engine/files/SaveSet.h"
#include "support/FreshStores.h"

namespace {

namespace fs = std::filesystem;
using engine::files::kJournalName;
using testsupport::fileExists;
using testsupport::readText;
using testsupport::writeText;
using Files = std::map<std::string, std::string>;

const char* const kFive[] = {"File_Coin_Data.plist", "File_History_Data.plist", "File_Mission_Data.plist",
                             "File_Playing_Data.plist", "File_Root_Data.plist"};

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + body + "</dict></plist>";
}

// Every plain file in dir with its bytes.
Files contents(const std::string& dir) {
    Files out;
    for (const auto& e : fs::directory_iterator(dir))
        if (fs::is_regular_file(e.symlink_status())) out[e.path().filename().string()] = readText(e.path().string());
    return out;
}

// Another process's hold on the folder. flock locks belong to an open file, so the lock
// taken through a second open here is what another copy of the game holds.
class OtherCopy {
public:
    explicit OtherCopy(const std::string& dir)
        : fd_(::open((dir + engine::files::kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {}
    ~OtherCopy() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool hold() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }

private:
    int fd_;
};

// The game's own save point of the five main stores.
void saveFive() { machine::GameCycle::saveStores(); }

// What start-up's first store does to the folder: recovery, then its own file.
void startUp() { CoinLog::getIns(); }

class SaveFolderTest : public testsupport::FreshStoresTest {
protected:
    engine::FileUtils& fu() { return *engine::FileUtils::getInstance(); }
};

TEST_F(SaveFolderTest, SecondCopyPlaysWithoutTouchingTheOwnersFiles) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a browser's tabs share the saves through the page's own lock";
#endif
    // The owner mid-save: its file, its live temporary and journal, and a file it would
    // keep aside as damaged.
    const std::string playing = file("File_Playing_Data.plist");
    writeText(playing, plist("<key>Settei</key><integer>3</integer>"));
    writeText(playing + ".tmp.4242.7", plist("<key>Settei</key><integer>5</integer>"));
    writeText(file(kJournalName),
              "PALMORA-SAVE-SET 2\nW\tFile_Playing_Data.plist.tmp.4242.7\tFile_Playing_Data.plist\nEND\n");
    writeText(file("File_History_Data.plist"), "half a file");
    OtherCopy owner(dir_.path());
    ASSERT_TRUE(owner.hold());
    const Files before = contents(dir_.path());

    EXPECT_EQ(PlayingData::getIns()->getSettei(), 3);  // it plays on what is there
    EXPECT_FALSE(engine::files::savesOwned());
    EXPECT_FALSE(engine::files::savesNotOwnedReason().empty());
    PlayingData::getIns()->setGame(9);
    saveFive();
    RootData::getIns()->addAutoTurbo(100);  // a save outside a save point
    EXPECT_FALSE(LoginBonus::grantIfDue()); // nothing granted that is not booked
    EXPECT_EQ(RootData::getIns()->getAutoTurbo(), 100);
    EXPECT_FALSE(fu().writeStringToFile("x", file("notes.txt")));
    EXPECT_FALSE(fu().removeFile(playing));
    EXPECT_TRUE(fu().writeStringToFile("picture", file("screenshot.png")));  // a picture to share is no save

    Files after = contents(dir_.path());
    after.erase("screenshot.png");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(datastore::saveHealth().failing);
}

TEST_F(SaveFolderTest, SecondStartDuringASaveLeavesTheOwnersSetWhole) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "a browser starts no second process";
#else
    HistoryData::getIns()->addAllGame(7);
    PlayingData::getIns()->setGame(21);
    std::string second;
    {
        datastore::SavePoint set;
        HistoryData::getIns()->Save();
        PlayingData::getIns()->Save();
        // Another copy starts while the set's temporaries wait for the commit.
        const std::string cmd = std::string("'") + PALMORA_SAVE_CRASH_CHILD + "' '" + dir_.path() + "' check 0 2>&1";
        FILE* p = ::popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) second += buf;
        ::pclose(p);
    }
    EXPECT_NE(second.find("already open"), std::string::npos) << second;
    EXPECT_FALSE(datastore::saveHealth().failing);
    reload();
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 7);
    EXPECT_EQ(PlayingData::getIns()->getGame(), 21);
#endif
}

TEST_F(SaveFolderTest, RenameThatFailsInsideACommitFailsTheSavePoint) {
    saveFive();
    ASSERT_FALSE(datastore::saveHealth().failing);
    {
        datastore::SavePoint set;
        HistoryData::getIns()->addAllGame(1);
        HistoryData::getIns()->Save();
        PlayingData::getIns()->Save();
        // Its temporary vanishes before the commit (what another copy's start-up used to do).
        for (const auto& e : fs::directory_iterator(dir_.path())) {
            const std::string name = e.path().filename().string();
            if (engine::files::isTempName(name) && name.rfind("File_Playing_Data.plist", 0) == 0) fs::remove(e.path());
        }
    }
    EXPECT_TRUE(datastore::saveHealth().failing);
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_FALSE(engine::files::isTempName(e.path().filename().string())) << e.path();
}

TEST_F(SaveFolderTest, JournalThatCannotBeWrittenFailsTheSetAndIsSaid) {
    // The journal's folder is gone (as good as a full disk for the journal alone).
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& line, bool) { lines.push_back(line); });
    engine::files::beginSet(file("gone/"));
    EXPECT_TRUE(engine::files::stageWrite("data", file("File_Vol.plist")));
    EXPECT_FALSE(engine::files::endSet());
    engine::setLogSink({});
    bool said = false;
    for (const auto& l : lines) said |= l.find("journal") != std::string::npos;
    EXPECT_TRUE(said);
    EXPECT_FALSE(fs::exists(file("File_Vol.plist")));
    for (const auto& e : fs::directory_iterator(dir_.path()))
        EXPECT_FALSE(engine::files::isTempName(e.path().filename().string())) << e.path();
}

TEST_F(SaveFolderTest, JournalActsOnlyOnTheStoresOwnFiles) {
    const std::string base = dir_.path(), data = base + "data/", out = base + "out/";
    const std::string victim = out + "victim", secret = out + "secret";
    struct Case {
        const char* what;
        std::function<std::string()> journal;  // makes what it needs and returns the journal
    };
    // Version 1 journals name absolute paths, which version 2 still reads.
    auto v1 = [](const std::string& temp, const std::string& target) {
        return "PALMORA-SAVE-SET 1\n" + std::string(temp.empty() ? "R" : "W") + "\t" + temp + "\t" + target + "\nEND\n";
    };
    const Case cases[] = {
        {"a rename over a file outside",
         [&] {
             writeText(victim + ".tmp.1.1", "evil");
             return v1(victim + ".tmp.1.1", victim);
         }},
        {"a rename over a file outside, by a path up and out",
         [&] {
             writeText(victim + ".tmp.1.1", "evil");
             return std::string("PALMORA-SAVE-SET 2\nW\t../out/victim.tmp.1.1\t../out/victim\nEND\n");
         }},
        {"a rename going up through the folder",
         [&] {
             writeText(victim + ".tmp.1.1", "evil");
             return v1(data + "../out/victim.tmp.1.1", data + "../out/victim");
         }},
        {"a removal outside", [&] { return v1("", data + "../out/victim"); }},
        {"a store's temporary that is a link to a file outside",
         [&] {
             fs::create_symlink(secret, data + "File_Playing_Data.plist.tmp.1.1");
             return v1(data + "File_Playing_Data.plist.tmp.1.1", data + "File_Playing_Data.plist");
         }},
        {"a store's name given another file's temporary",
         [&] {
             writeText(data + "notes.txt.tmp.1.1", plist("<key>Settei</key><integer>6</integer>"));
             return v1(data + "notes.txt.tmp.1.1", data + "File_Playing_Data.plist");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::remove_all(out);
        fs::create_directories(data);
        fs::create_directories(out);
        writeText(victim, "keep");
        writeText(secret, plist("<key>Settei</key><integer>2</integer>"));
        DataTesting::resetAll(data);
        writeText(data + kJournalName, c.journal());
        startUp();
        PlayingData::getIns()->Save();
        EXPECT_FALSE(fs::exists(data + kJournalName));
        EXPECT_EQ(readText(victim), "keep");
        EXPECT_EQ(readText(secret), plist("<key>Settei</key><integer>2</integer>"));
        EXPECT_FALSE(fs::is_symlink(data + "File_Playing_Data.plist"));
        EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
    }
}

TEST_F(SaveFolderTest, StrayTemporariesGoOnlyUnderTheStoresOwnNames) {
    const std::string out = dir_.path() + "out/";
    fs::create_directories(out);
    writeText(out + "playing.plist", plist("<key>Settei</key><integer>4</integer>"));
    fs::create_symlink(out + "playing.plist", file("File_Playing_Data.plist"));
    const char* ours[] = {"File_Coin_Data.plist.tmp.12.0", "File_Save_Set.journal.tmp.12.1"};
    const char* others[] = {"holiday.jpg.tmp.3.3", "File_Coin_Data.plist.bak.tmp.1.1"};
    for (const char* n : ours) writeText(file(n), "left behind");
    for (const char* n : others) writeText(file(n), "not ours");
    writeText(out + "playing.plist.tmp.12.2", "left behind");
    writeText(out + "notes.txt.tmp.12.3", "not ours");
    startUp();
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 4);
    for (const char* n : ours) EXPECT_FALSE(fs::exists(file(n))) << n;
    for (const char* n : others) EXPECT_TRUE(fs::exists(file(n))) << n;
    EXPECT_FALSE(fs::exists(out + "playing.plist.tmp.12.2"));
    EXPECT_TRUE(fs::exists(out + "notes.txt.tmp.12.3"));
}

TEST_F(SaveFolderTest, PipesAndHugeFilesAreDamagedNotWaitedOnOrRead) {
    const std::string playing = file("File_Playing_Data.plist");
    const std::string probe = plist("<key>Settei</key><integer>5</integer>");
    struct Case {
        const char* what;
        std::function<void()> make;
        bool keptAside;  // the store file is kept as .corrupt and starts afresh
    };
    const Case cases[] = {
#if !defined(__EMSCRIPTEN__)  // no pipes in a browser's file system
        {"a pipe for a journal", [&] { ASSERT_EQ(::mkfifo(file(kJournalName).c_str(), 0644), 0); }, false},
#endif
        {"a journal padded far beyond any real one",
         [&] {
             writeText(playing + ".tmp.1.1", probe);
             writeText(file(kJournalName),
                       "PALMORA-SAVE-SET 2\nW\tFile_Playing_Data.plist.tmp.1.1\tFile_Playing_Data.plist\nEND\n" +
                           std::string(200000, '\n'));
         },
         false},
#if !defined(__EMSCRIPTEN__)
        {"a pipe for a save", [&] { ASSERT_EQ(::mkfifo(playing.c_str(), 0644), 0); }, true},
#endif
        {"a save padded far beyond any real one",
         [&] { writeText(playing, probe + std::string(datastore::kMaxSaveBytes, ' ')); }, true},
        {"a sparse save of 2 GB",
         [&] {
             writeText(playing, probe);
             fs::resize_file(playing, uintmax_t{2} << 30);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        DataTesting::resetAll(dir_.path());
        c.make();
        ::alarm(20);  // a start-up that waits on a pipe ends the test rather than hanging it
        startUp();
        ::alarm(0);
        EXPECT_FALSE(fs::exists(file(kJournalName)));
        EXPECT_EQ(PlayingData::getIns()->getSettei(), 0);
        EXPECT_EQ(fs::exists(playing + ".corrupt"), c.keptAside);
    }
}

TEST_F(SaveFolderTest, StoreThatCannotBeReadFailsEverySavePointItIsIn) {
    // The login bonus's save point holds the history and the progression data only.
    const std::pair<const char*, bool> cases[] = {
        {"File_History_Data.plist", false}, {"File_Root_Data.plist", false}, {"File_Coin_Data.plist", true}};
    for (const auto& [held, bonusBooked] : cases) {
        SCOPED_TRACE(held);
        fs::remove_all(dir_.path());
        fs::create_directories(dir_.path());
        DataTesting::resetAll(dir_.path());
        HistoryData::getIns()->setLoginDay(1);  // long ago: the bonus is due
        saveFive();
        reload();
        fs::remove(file(held));
        fs::create_directories(file(held) + "/in-the-way");  // there, but no file to read
        const Files before = contents(dir_.path());

        PlayingData::getIns()->setGame(50);
        CoinLog::getIns()->setLog(-40);
        saveFive();
        EXPECT_EQ(contents(dir_.path()), before) << "nothing of the save point landed";
        EXPECT_TRUE(datastore::saveHealth().failing);
        EXPECT_EQ(LoginBonus::grantIfDue(), bonusBooked);
        EXPECT_EQ(RootData::getIns()->getAutoTurbo(), bonusBooked ? LoginBonus::kAutoTurboGrant : 0);
        EXPECT_EQ(HistoryData::getIns()->getAllLoginDays(), bonusBooked ? 1 : 0);

        // Readable again: the bonus is granted once in all.
        fs::remove_all(file(held));
        reload();
        EXPECT_EQ(LoginBonus::grantIfDue(), !bonusBooked);
        reload();
        EXPECT_FALSE(LoginBonus::grantIfDue());
        EXPECT_EQ(RootData::getIns()->getAutoTurbo(), LoginBonus::kAutoTurboGrant);
    }
}

}  // namespace

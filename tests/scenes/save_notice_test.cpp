// The game tells the player when saving goes wrong: the first failed save of the session,
// saving working again, and a save file that cannot be read (which is then left alone).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

#include "engine/node/Label.h"
#include "engine/files/SaveFolderLock.h"
#include "engine/files/SaveSet.h"
#include "ui/SaveNotice.h"
#include "views/LoginView.h"
#include "title_fixture.h"

namespace {

using titletest::TitleTest;
namespace fs = std::filesystem;

class SaveNoticeTest : public TitleTest {
protected:
    // The notice over the running screen, by its text; empty when none is up.
    std::string noticeText() const {
        engine::Node* n = driver->find("SaveNotice");
        if (!n) return {};
        std::string text;
        std::function<void(engine::Node*)> visit = [&](engine::Node* node) {
            if (auto* l = dynamic_cast<engine::Label*>(node)) text += l->getString();
            for (const auto& c : node->getChildren()) visit(c);
        };
        visit(n);
        return text;
    }
    bool says(const char* words) const { return noticeText().find(words) != std::string::npos; }
};

TEST_F(SaveNoticeTest, FirstFailedSaveOfTheSessionAndSavingAgainAreShownOnce) {
    // A plain file where the data folder should be: nothing can be written.
    const std::string blocker = file("blocker");
    testsupport::writeText(blocker, "x");
    engine::FileUtils::getInstance()->setWritablePath(blocker + "/data");
    launch();
    driver->advance(0.1f);
    EXPECT_TRUE(says("データを保存できませんでした")) << noticeText();

    driver->advance(SplashScene::kShowTime + 0.8f);  // the title replaced the splash
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(says("データを保存できませんでした")) << "carried over to the title";
    // Cut short by the change of screen, it stays its whole time on the new one.
    driver->advance(SaveNotice::kShowSeconds - 1.0f);
    EXPECT_TRUE(says("データを保存できませんでした")) << "still up on the title";
    driver->advance(1.5f);
    EXPECT_EQ(driver->find("SaveNotice"), nullptr);  // gone, and the game plays on
    driver->enterBackground();                        // fails again: not shown again
    driver->enterForeground();
    driver->advance(0.1f);
    EXPECT_EQ(driver->find("SaveNotice"), nullptr);

    fs::remove(blocker);
    fs::create_directories(blocker + "/data");
    driver->enterBackground();
    driver->enterForeground();
    driver->advance(0.1f);
    EXPECT_TRUE(says("データを保存できるようになりました")) << noticeText();
    EXPECT_TRUE(testsupport::fileExists(blocker + "/data/File_History_Data.plist"));
    driver->advance(5.0f);
    EXPECT_EQ(driver->find("SaveNotice"), nullptr);
}

TEST_F(SaveNoticeTest, UnreadableSaveIsToldAndLeftAsItIs) {
    // Something that is there but cannot be read as a file.
    const std::string history = file("File_History_Data.plist");
    fs::create_directories(history + "/inside");
    launch();
    HistoryData::getIns();  // as the title's login check loads it
    driver->advance(0.1f);
    EXPECT_TRUE(says("保存データを読み込めませんでした")) << noticeText();
    driver->enterBackground();
    driver->enterForeground();
    EXPECT_TRUE(fs::is_directory(history + "/inside"));
    EXPECT_FALSE(fs::exists(history + ".corrupt"));
    // The save points that hold the history put nothing in place; the player was told
    // once, and no failure notice follows each of them.
    EXPECT_TRUE(says("読めるようになるまで、遊んだ内容は保存されません")) << noticeText();
    driver->advance(SplashScene::kShowTime + SaveNotice::kShowSeconds + 1.0f);
    driver->enterBackground();
    driver->enterForeground();
    driver->advance(0.1f);
    EXPECT_EQ(driver->find("SaveNotice"), nullptr) << noticeText();
    EXPECT_FALSE(testsupport::fileExists(file("File_Playing_Data.plist")));
}

TEST_F(SaveNoticeTest, SecondCopyIsToldItPlaysWithoutSaving) {
    // Another copy of the game holds the folder (a lock taken through another open file).
    const int other = ::open(file(engine::files::kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    loginDue = true;
    launch();
    driver->advance(0.1f);
    EXPECT_TRUE(says("別のウィンドウで開かれています")) << noticeText();
    EXPECT_TRUE(says("データは保存されません")) << noticeText();
    bool logged = false;
    for (const auto& l : logLines) logged |= l.find("already open") != std::string::npos;
    EXPECT_TRUE(logged);

    driver->advance(SplashScene::kShowTime + 0.1f);
    ASSERT_NE(title(), nullptr);
    EXPECT_TRUE(says("別のウィンドウで開かれています")) << "carried over to the title";
    bool login = false;
    for (const auto& c : title()->getChildren()) login |= dynamic_cast<LoginView*>(c) != nullptr;
    EXPECT_FALSE(login) << "a login bonus this copy cannot book";
    driver->advance(SaveNotice::kShowSeconds + 1.0f);
    driver->enterBackground();  // its saves fail: that was said, it is not said again
    driver->enterForeground();
    driver->advance(0.1f);
    EXPECT_EQ(driver->find("SaveNotice"), nullptr) << noticeText();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{engine::files::kLockName});
    ::close(other);
}

TEST_F(SaveNoticeTest, SavesTakenOverByAnotherCopyAndTakenBackAreEachTold) {
    launchToTitle();
    driver->advance(SaveNotice::kShowSeconds + 1.0f);
    ASSERT_EQ(driver->find("SaveNotice"), nullptr);
    engine::files::setSavesOwned(false, "別のタブがデータを使っています");
    driver->advance(0.1f);
    EXPECT_TRUE(says("別のタブがデータを使っています")) << noticeText();
    driver->advance(SaveNotice::kShowSeconds + 1.0f);
    engine::files::setSavesOwned(true);
    driver->advance(0.1f);
    EXPECT_TRUE(says("データを保存できるようになりました")) << noticeText();
}

}  // namespace

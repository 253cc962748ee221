// Launch, splash, background and foreground of the application.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "data/Vol.h"
#include "engine/base/Clock.h"
#include "engine/event/EventDispatcher.h"
#include "engine/node/Sprite.h"
#include "machine/Visit.h"
#include "title_fixture.h"

namespace fs = std::filesystem;
using titletest::TitleTest;

namespace {

// The order matters: the background test walks this array and expects write times that do not go
// backwards. The sound settings have a store of their own that is not listed, so the launch test
// can save a volume and still expect none of these files.
const char* const kStoreFiles[] = {"File_Coin_Data.plist", "File_History_Data.plist", "File_Mission_Data.plist",
                                   "File_Playing_Data.plist", "File_Root_Data.plist"};

// A resource root that mirrors the game's, with a second audio list in "img": the one
// read is the root's only if the list is read before the search paths are added.
class DecoyResources {
public:
    // Mirrors `real` with symlinks, so nothing is copied. "img" is skipped in the first loop and
    // rebuilt as a directory of its own, because a link to the whole folder would put the extra
    // audio list into the game's resources.
    explicit DecoyResources(const std::string& real) {
        root_ = dir_.path() + "res/";
        fs::create_directories(root_ + "img");
        for (const auto& e : fs::directory_iterator(real)) {
            if (e.path().filename() == "img") continue;
            fs::create_symlink(e.path(), root_ + e.path().filename().string());
        }
        for (const auto& e : fs::directory_iterator(real + "/img"))
            fs::create_symlink(e.path(), root_ + "img/" + e.path().filename().string());
        // This list maps the key BGM_001 to the file of BGM_002. Reading the wrong list therefore
        // shows in the path that was played, while the key would look right either way.
        testsupport::writeText(root_ + "img/audio.json",
                               R"({"BGM": {"BGM_001": ["sound/bgm/BGM_002", 0.0, 25.6]}, "SE": {}})");
    }
    const std::string& root() const { return root_; }

private:
    // Owns the tree: the links go with it when the object is destroyed, so the object has to
    // outlive every lookup below root(). Removing the tree removes the links and not what they
    // point to.
    testsupport::TempDir dir_;
    std::string root_;
};

}  // namespace

TEST_F(TitleTest, LaunchSetsTheDisplayReadsTheListPlaysTheMusicAddsThePathsAndRunsTheSplash) {
    const char* real = std::getenv("PALMORA_RESOURCES");
    ASSERT_TRUE(real && *real);
    DecoyResources decoy(real);
    // Replaces the root chosen in SetUp, and has to come before launch(), which reads the audio
    // list.
    engine::FileUtils::getInstance()->setResourceRoot(decoy.root());

    // The music volume comes from the stored sound settings.
    Vol::getIns()->setVolBGM(3);
    Vol::getIns()->Save();
    // Dropping the instances makes the launch load the volume from the file just saved instead of
    // finding it in memory.
    reload();

    engine::Director* d = engine::Director::getInstance();
    // Values that differ from the expected ones, so the checks after the launch pass only if the
    // launch sets the size and the interval itself.
    d->setDesignResolutionSize(1000, 1000);
    d->setAnimationInterval(1.0 / 60.0);
    launch();

    EXPECT_EQ(d->getDesignResolutionSize().width, 768);
    EXPECT_EQ(d->getDesignResolutionSize().height, 1024);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 45.0);

    ASSERT_EQ(player.plays.size(), 1u);
    EXPECT_NE(player.plays[0].path.find("sound/bgm/BGM_001"), std::string::npos) << player.plays[0].path;
    EXPECT_TRUE(player.plays[0].loop);
    // Stored step 3 gives a volume of 0.3. This is the target of the fade, not the volume at this
    // moment.
    EXPECT_EQ(AudioManager::getInstance()->getFade().to, 0.3f);
    EXPECT_EQ(AudioManager::getInstance()->getFade().duration, 1.0f);
    EXPECT_EQ(AudioManager::getInstance()->getBgmKey(), "BGM_001");

    const std::vector<std::string> paths = {"img/",           "img/common/", "img/01_Title/", "img/Slot/",
                                            "img/Slot/Lever/", "img/Icon/",   "fonts/",        "img/Indicator_Parts/"};
    // Compares the whole list, order included. That works because SetUp empties the search paths
    // first.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), paths);

    EXPECT_NE(dynamic_cast<SplashScene*>(mainLayer()), nullptr);
    // Only the sound settings have been loaded; every other store waits for its first use.
    for (const char* f : kStoreFiles) EXPECT_FALSE(testsupport::fileExists(file(f))) << f;
}

TEST_F(TitleTest, TheMusicStartsAtTheStoredStepFadingInOverOneSecond) {
    Vol::getIns()->setVolBGM(3);
    Vol::getIns()->Save();
    reload();
    launch();
    // 1 s fade-in towards 0.3.
    driver->advance(1.2f);
    const int id = AudioManager::getInstance()->getBgmId();
    // Checked before indexing, since operator[] on a map would insert a default clip for an
    // unknown id.
    ASSERT_TRUE(player.clips.count(id));
    EXPECT_NEAR(player.clips[id].volume, 0.3f, 1e-4);
}

TEST_F(TitleTest, TheSplashShowsItsCardThenTheTitleComesAtOnceAfterThreeSeconds) {
    launch();
    auto* card = driver->find<engine::Sprite>("SPLASH_CARD");
    ASSERT_NE(card, nullptr);
    struct Moment {
        float at;
        int opacity;
    };
    // Fade in 0.7 s, hold 1.5 s, fade out 0.8 s.
    const Moment moments[] = {{0.35f, 128}, {0.7f, 255}, {2.2f, 255}, {2.6f, 128}, {2.95f, 16}};
    // The moments count from the start of the splash, while advance() takes a step, so the loop
    // passes differences: 0.35, 0.35, 1.5, 0.4 and 0.35 s.
    float now = 0;
    for (const Moment& m : moments) {
        driver->advance(m.at - now);
        now = m.at;
        // At 2.6 s the fade out is 0.4 of 0.8 s along, which leaves half of 255; at 2.95 s, 0.05 s
        // remains, about 16. The tolerance of 12 is wider than the change within 1/45 s, about 8
        // in the fade in.
        EXPECT_NEAR(card->getOpacity(), m.opacity, 12) << "at " << m.at;
        EXPECT_NE(dynamic_cast<SplashScene*>(mainLayer()), nullptr) << "at " << m.at;
    }
    driver->advance(3.0f - now + 0.05f);
    EXPECT_NE(title(), nullptr);
    // The title replaces the splash directly, so no transition scene is running 0.05 s after the
    // change.
    EXPECT_FALSE(inTransition());
}

// The splash holds its full 3 s from its own start, however late the window came up: the
// card starts from clear and the title waits for the whole time.
class SplashAfterALateLaunch : public TitleTest, public ::testing::WithParamInterface<double> {};

TEST_P(SplashAfterALateLaunch, TheTitleComesThreeSecondsAfterTheSplash) {
    // The parameter is how many seconds ago the launch is said to have happened. It has to be set
    // before launch() for the splash to start that late.
    engine::Clock::setLaunchTime(engine::Clock::monotonicSeconds() - GetParam());
    launch();
    auto* card = driver->find<engine::Sprite>("SPLASH_CARD");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getOpacity(), 0);
    // Checks at 2.95 s and 3.05 s enclose the change of scene within a tenth of a second.
    driver->advance(3.0f - 0.05f);
    EXPECT_NE(dynamic_cast<SplashScene*>(mainLayer()), nullptr);
    driver->advance(0.1f);
    EXPECT_NE(title(), nullptr);
}

// From no delay up to 5 s, which is longer than the splash itself lasts.
INSTANTIATE_TEST_SUITE_P(Launches, SplashAfterALateLaunch, ::testing::Values(0.0, 0.35, 2.6, 5.0));

TEST_F(TitleTest, GoingToTheBackgroundStopsTheLoopPausesTheMusicAndSavesTheFiveStores) {
    launchToTitle();
    machine::Visit::startNew(2);
    PlayingData::getIns()->setTotal_Num(321);
    HistoryData::getIns()->setAllGame(4321);
    CoinLog::getIns()->setLog(150);
    // Set before mission 5 is cleared: the last check expects the mission's STAR on top of these
    // 77.
    RootData::getIns()->setKeihin(77);
    MissionData::getIns()->setClearNum(5);

    driver->enterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    const int bgm = AudioManager::getInstance()->getBgmId();
    ASSERT_TRUE(player.clips.count(bgm));
    // The clip is still there under the same id, paused and not stopped, so the music can go on
    // from where it was.
    EXPECT_EQ(player.clips[bgm].state, engine::AudioPlayer::State::PAUSED);

    // Written in this order: coin log, history, missions, play data, progression.
    fs::file_time_type previous = fs::file_time_type::min();
    for (const char* f : kStoreFiles) {
        ASSERT_TRUE(testsupport::fileExists(file(f))) << f;
        const auto t = fs::last_write_time(file(f));
        // Equal times are accepted, because two quick writes can get the same time stamp.
        EXPECT_GE(t, previous) << f;
        previous = t;
    }
    // From here the values come from the files, not from the instances that were changed above.
    reload();
    EXPECT_EQ(PlayingData::getIns()->getTotal_Num(), 321);
    EXPECT_EQ(PlayingData::getIns()->getSettei(), 2);
    EXPECT_EQ(HistoryData::getIns()->getAllGame(), 4321);
    EXPECT_EQ(CoinLog::getIns()->getLog().back(), 150);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(5));
    EXPECT_EQ(RootData::getIns()->getKeihin(), 77 + MissionData::getIns()->getMissionList(5)["STAR"].asInt());
}

TEST_F(TitleTest, ComingBackRestartsTheLoopAndMusicSendsTheEventAndRunsTheTitleChecksOneSecondLater) {
    launchToTitle();
    int events = 0;
    // The listener refers to the local `events`, so it is removed at the end of the test, before
    // that variable goes away.
    auto counter = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GameApp::kComeToForeground, [&events](engine::EventCustom*) { ++events; });
    RootData::getIns()->setNoSaveReview(true);
    RootData::getIns()->setNoSaveHeitenReview(true);

    driver->enterBackground();
    driver->enterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    const int bgm = AudioManager::getInstance()->getBgmId();
    EXPECT_EQ(player.clips[bgm].state, engine::AudioPlayer::State::PLAYING);
    EXPECT_EQ(events, 1);

    // 0.9 s and then 1.1 s after the return lie on either side of the one-second delay.
    driver->advance(0.9f);
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(96));
    driver->advance(0.2f);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(96));
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(97));
    // The checks use the flags up: both are cleared once the missions are booked.
    EXPECT_FALSE(RootData::getIns()->getNoSaveReview());
    EXPECT_FALSE(RootData::getIns()->getNoSaveHeitenReview());
    EXPECT_EQ(RootData::getIns()->getLeverLevels()[1], 1);  // lever kind 2 unlocked
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(counter);
}

TEST_F(TitleTest, ComingBackDuringTheSplashRunsNoChecks) {
    launch();
    RootData::getIns()->setNoSaveReview(true);
    driver->enterBackground();
    driver->enterForeground();
    // Past the one-second delay but well inside the 3 s splash, so the splash is still the scene
    // shown. The flag stays set as well as the mission staying open.
    driver->advance(1.5f);
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(96));
    EXPECT_TRUE(RootData::getIns()->getNoSaveReview());
}

TEST_F(TitleTest, ComingBackDuringPlayRunsThePlaySceneChecks) {
    launchToTitle();
    title()->startGame();
    // Waits out the change to the play scene, so that the return from the background finds the
    // game and not the title.
    driver->advance(TitleScene::kToGame + 0.1f);
    ASSERT_NE(game(), nullptr);
    RootData::getIns()->setNoSaveReview(true);
    driver->enterBackground();
    driver->enterForeground();
    driver->advance(1.1f);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(96));
}

// Missions cleared while no popup view exists wait in the queue; a popup view handed in
// later shows them one at a time on the running scene.
TEST_F(TitleTest, MissionPopupsGoOnTheRunningSceneOneAtATime) {
    launchToTitle();
    app->setMissionPopupFactory({});  // the launch hands in the real popups
    MissionData::getIns()->setClearNum(1);
    MissionData::getIns()->setClearNum(2);
    ::MissionChecker::pop();
    EXPECT_TRUE(MissionData::getIns()->getStock());

    std::vector<int> shown;
    MissionPopDelegate* reportTo = nullptr;
    GameApp::MissionPopupFactory f;
    // The callbacks write to locals of this test by reference, while the app lives on until
    // TearDown. That is why the factory is emptied again on the last line.
    f.mission = [&](int num, const engine::ValueMap&, MissionPopDelegate* d) {
        shown.push_back(num);
        reportTo = d;
        auto n = engine::Node::create();
        n->setName("MISSION_POP");
        return n;
    };
    f.lever = [](int, MissionPopDelegate*) { return engine::Node::create(); };
    app->setMissionPopupFactory(std::move(f));

    ::MissionChecker::pop();
    ::MissionChecker::pop();
    driver->step(0);
    // Two pops showed one popup: mission 2 waits while mission 1 is active.
    EXPECT_EQ(shown, std::vector<int>({1}));
    EXPECT_TRUE(app->getActiveMission());
    EXPECT_TRUE(played("SE_SUCCESS"));
    engine::Node* pop = driver->find("MISSION_POP");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->getParent(), driver->runningScene());
    EXPECT_EQ(pop->getLocalZOrder(), GameApp::kZMissionPop);

    ASSERT_EQ(reportTo, app.get());
    pop->removeFromParent();
    // Reporting the close brings up the next mission within the same call, without another pop()
    // or frame, so `shown` already holds 2 afterwards. The old popup is taken off the scene first.
    reportTo->closeMissionPop();
    EXPECT_EQ(shown, std::vector<int>({1, 2}));
    app->setMissionPopupFactory({});
}

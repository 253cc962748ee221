// A bonus through the play scene: the lineup with its stop rules and sounds, the jingle
// wait, automatic and hand-stopped bonus games, the end with its fades and saves, a bonus
// left in progress at start, and the scene's own overlays and keys.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "PlayFixture.h"
#include "data/MissionData.h"
#include "data/Vol.h"
#include "platform/NativeBridge.h"
#include "engine/node/Label.h"
#include "engine/node/Layer.h"
#include "engine/render/SpriteFrameCache.h"
#include "ui/NormalIndicator.h"
#include "views/BonusView.h"
#include "views/Counter.h"
#include "views/ReelPanel.h"

using namespace engine;
using machine::PlayState;
using machine::tagTypeBonus;

namespace {

class BonusPlayTest : public playtest::PlayTest {
protected:
    std::string storeFile(const char* name) const { return engine::FileUtils::getInstance()->getWritablePath() + name; }
    // The order matters: the save check walks this list and expects no file to be older than the
    // one before it.
    static constexpr const char* kFiveStores[] = {"File_Coin_Data.plist", "File_History_Data.plist",
                                                  "File_Mission_Data.plist", "File_Playing_Data.plist",
                                                  "File_Root_Data.plist"};
};

// The stop sound follows how many reels have stopped, not which: the first two presses share one
// sound and the third has its own.
TEST_F(BonusPlayTest, LineupStopsEachReelOnceWithItsSounds) {
    openVisit();
    winBig();
    ASSERT_TRUE(waitForButtons());
    clearSounds();

    driver->tap(buttonPoint(0), 2);
    EXPECT_TRUE(scene->isReelStopped(0));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"SE_REEL_STOP_DEF", "SE_REEL_STOP_1ST"}));
    // A second press on a stopped reel is ignored.
    clearSounds();
    driver->tap(buttonPoint(0), 2);
    EXPECT_TRUE(sounds().empty());
    driver->tap(buttonPoint(1), 2);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"SE_REEL_STOP_DEF", "SE_REEL_STOP_1ST"}));
    clearSounds();
    driver->tap(buttonPoint(2), 2);
    // More sounds may follow the bonus start, so only the first three are fixed.
    ASSERT_GE(sounds().size(), 3u);
    EXPECT_EQ(sounds()[0], "SE_REEL_STOP_DEF");
    EXPECT_EQ(sounds()[1], "SE_REEL_STOP_3RD");
    EXPECT_EQ(sounds()[2], "SINGLE_BIG");  // the lineup is complete: the bonus starts

    // The flags are cleared for the next stop sequence; the buttons go.
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(scene->isReelStopped(r));
    // The panel gives up the name INPUT as soon as the lineup is complete and sinks away under
    // INPUT_LEAVING, so a lookup never returns a panel that is going.
    EXPECT_EQ(scene->getChildByName("INPUT"), nullptr);
    driver->advance(0.6f);
    EXPECT_EQ(scene->getChildByName("INPUT_LEAVING"), nullptr);
}

TEST_F(BonusPlayTest, KeysStopTheReels) {
    openVisit();
    winBig();
    ASSERT_TRUE(waitForButtons());
    // Z, the down arrow and C stand for the left, middle and right reel.
    driver->keyDown(KeyCode::KEY_Z);
    driver->keyUp(KeyCode::KEY_Z);
    driver->keyDown(KeyCode::KEY_DOWN_ARROW);
    driver->keyUp(KeyCode::KEY_DOWN_ARROW);
    EXPECT_TRUE(scene->isReelStopped(0));
    EXPECT_TRUE(scene->isReelStopped(1));
    EXPECT_FALSE(scene->isReelStopped(2));
    driver->keyDown(KeyCode::KEY_C);
    driver->keyUp(KeyCode::KEY_C);
    driver->step(0);  // the bonus start runs on the scene's next frame
    EXPECT_TRUE(played("SINGLE_BIG"));
}

TEST_F(BonusPlayTest, RightReelFirstAtABigSometimesCallsOut) {
    // Over many lineups the voice comes about one time in three, and only for the right
    // reel stopped first.
    int voices = 0, lineups = 0;
    for (uint64_t s = 1; s <= 24; ++s) {
        // Each round starts from empty stores, otherwise mission 78 from an earlier round would
        // satisfy the check below. Seeding follows, so a round depends only on its own seed.
        DataTesting::resetAll(dir_.path());
        platform::Random::get().seed(s);
        openVisit();
        winBig();
        ASSERT_TRUE(waitForButtons());
        clearSounds();
        // The right reel goes first, which is the order that can bring the voice.
        stopAllReels({2, 0, 1});
        ++lineups;
        const auto k = sounds();
        const auto n = std::count(k.begin(), k.end(), "CV_1KAKU");
        if (n) {
            ++voices;
            // The voice must come third, after both sounds of the first stop and before the other
            // reels are heard.
            EXPECT_EQ(k[0], "SE_REEL_STOP_DEF");
            EXPECT_EQ(k[1], "SE_REEL_STOP_1ST");
            EXPECT_EQ(k[2], "CV_1KAKU");
            EXPECT_TRUE(MissionData::getIns()->isMissonNum(78));
        }
        EXPECT_LE(n, 1);
    }
    // Both bounds are strict, so a voice that never or always came would fail. At one time in
    // three, 24 silent rounds would have a chance of about 0.00006, and the seeds are fixed.
    EXPECT_GT(voices, 0);
    EXPECT_LT(voices, lineups);
}

TEST_F(BonusPlayTest, BigPlaysSeventyGamesAndEndsWithFadesAndSaves) {
    openVisit();
    winBig();
    stopAllReels();
    BonusView* view = scene->getBonusView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getGameLabel()->getString(), "LAST:70G");
    EXPECT_EQ(view->getBeamBack()->getOpacity(), 127);

    // The jingle's 7.3 s: the first game waits for it, then the music starts.
    clearSounds();
    // 7.2 s is just short of the jingle, so the total still holds only the game that won the
    // bonus.
    driver->advance(7.2f);
    EXPECT_EQ(total(), 1);
    // Either of two tunes may accompany a BIG, so the test accepts both.
    EXPECT_FALSE(played("BGM_BIG") || played("BGM_002"));
    // This brings the time to 7.4 s, past the jingle and the reset at 7.36 s.
    driver->advance(0.2f);
    EXPECT_TRUE(played("BGM_BIG") || played("BGM_002"));
    EXPECT_EQ(total(), 2);  // the reset took 0.06 s, the first bonus game is under way

    // The files are removed so that finding them later proves a save after this point, not one
    // left from earlier.
    for (const char* f : kFiveStores) std::filesystem::remove(storeFile(f));
    const int medalsBefore = pd().getMedal();
    const int byHand = playBonusOut();
    // Without a hand-stopped game the run would cover only the automatic ones, so a seed that
    // gives none fails here.
    EXPECT_GT(byHand, 0) << "the seed gave no hand-stopped game";

    // The winning game and the 70 bonus games make 71.
    EXPECT_EQ(total(), 71);
    EXPECT_EQ(pd().getBonusG(), 0);
    EXPECT_FALSE(pd().getstayBonus());
    EXPECT_EQ(scene->getPlayState(), PlayState::BonusEnd);
    EXPECT_EQ(scene->getBonusView(), nullptr);
    EXPECT_EQ(scene->getChildByName("REEL"), nullptr);
    EXPECT_TRUE(played("SINGLE_BONUSEND"));
    EXPECT_TRUE(played("BGM_001"));
    EXPECT_NE(pd().getMedal(), medalsBefore);

    // Saved at the end of the bonus, in the order of every save point.
    struct stat st{};
    // The first file is compared with time zero and so passes; each later one is compared with the
    // file before it.
    timespec last{};
    for (const char* f : kFiveStores) {
        SCOPED_TRACE(f);
        ASSERT_EQ(::stat(storeFile(f).c_str(), &st), 0);
        // Seconds decide first and nanoseconds only break a tie. Equal times are allowed, since
        // quick writes can share one timestamp.
        const bool inOrder = st.st_mtim.tv_sec > last.tv_sec ||
                             (st.st_mtim.tv_sec == last.tv_sec && st.st_mtim.tv_nsec >= last.tv_nsec);
        EXPECT_TRUE(inOrder);
        last = st.st_mtim;
    }
    // The saving overlay and the counter after the views have gone.
    ASSERT_NE(scene->getIndicator(), nullptr);
    EXPECT_EQ(scene->getIndicator()->getLocalZOrder(), GameScene::kZIndicator);
    // The count of games since the last bonus starts again at 0 when the bonus ends.
    EXPECT_EQ(scene->getCounter()->getLabel(Counter::GAME)->getString(), "0");

    // Normal play goes on after the bonus.
    RootData::getIns()->setLeverIte(0);
    // Half a second more than the overlay needs, or the lever press below would be swallowed.
    driver->advance(2.5f);  // the overlay takes touches for 2 s
    holdLever(0.1f);
    EXPECT_EQ(total(), 72);
}

TEST_F(BonusPlayTest, TheViewsFadeOutBeforeTheyGo) {
    openVisit();
    winBig();
    stopAllReels();
    // Only the last game is left: the end comes right after the jingle.
    pd().setBonusG(1);
    // The jingle, the reset of 0.06 s and a margin of 0.1 s, which puts the last game under way.
    driver->advance(7.3f + 0.06f + 0.1f);
    // Both pointers are kept to read the opacities during the fade, and are not used after the
    // views have gone.
    ReelPanel* reel = scene->getReelPanel();
    BonusView* view = scene->getBonusView();
    // Play advances in steps of 0.05 s for at most 3 s, so a bonus that never ends fails below
    // instead of hanging. The taps are there because the last game may wait for stops by hand.
    for (float t = 0; t < 3 && scene->getPlayState() != PlayState::BonusEnd; t += 0.05f) {
        for (int r = 0; r < 3; ++r)
            if (InputPanel* p = scene->getInputPanel(); p && p->isAcceptingPresses()) driver->tap(buttonPoint(r), 2);
        driver->advance(0.05f);
    }
    ASSERT_EQ(scene->getPlayState(), PlayState::BonusEnd);
    ASSERT_NE(scene->getBonusView(), nullptr);
    driver->advance(1.0f);
    // Halfway through a fade of 2.0 s the opacity is near 127. The range also covers the up to
    // 0.05 s by which the end may have come before the loop noticed it.
    EXPECT_GT(view->getOpacity(), 100);
    EXPECT_LT(view->getOpacity(), 155);
    // At 1.0 s the reel stands near 121 and the view near 127, so the shorter fade already shows.
    EXPECT_LT(reel->getOpacity(), view->getOpacity());  // 1.9 s against 2.0 s
    // The saving overlay must wait until the views are gone.
    EXPECT_EQ(scene->getIndicator(), nullptr);
    // 2.1 s in all, just past the longer fade.
    driver->advance(1.1f);
    EXPECT_EQ(scene->getBonusView(), nullptr);
    EXPECT_NE(scene->getIndicator(), nullptr);
}

TEST_F(BonusPlayTest, RegWaitsForItsShorterJingle) {
    openVisit();
    // Booked as the cycle books a REG.
    pd().addReg();
    // The bonus is booked by hand and no lever game is played, which is why the total ends at 30
    // and not 31.
    pd().setBonusG(30);
    scene->BonusReady(tagTypeBonus::REG);
    EXPECT_EQ(scene->getReelPanel()->getRole(), "REG");
    stopAllReels();
    EXPECT_TRUE(played("SINGLE_REG"));
    clearSounds();
    // The two checks at 3.7 s and 3.9 s enclose the end of the REG jingle.
    driver->advance(3.7f);
    EXPECT_FALSE(played("BGM_REG") || played("BGM_002"));
    driver->advance(0.2f);
    EXPECT_TRUE(played("BGM_REG") || played("BGM_002"));
    playBonusOut();
    EXPECT_EQ(pd().getBonusG(), 0);
    EXPECT_EQ(total(), 30);
}

TEST_F(BonusPlayTest, ANewStopPanelIsFoundWhileTheOldOneLeaves) {
    openVisit();
    winBig();
    ASSERT_TRUE(waitForButtons());
    // Kept only to compare addresses; the old panel may be gone before the test ends, so it must
    // not be used through this pointer.
    InputPanel* old = scene->getInputPanel();
    for (int r = 0; r < 3; ++r) driver->tap(buttonPoint(r), 2);
    // The next panel comes up while the old one still sinks away.
    scene->ShowInputPanel();
    ASSERT_NE(scene->getInputPanel(), old);
    // The lookup by name has to agree with the scene's own pointer, although two panels are on
    // screen.
    EXPECT_EQ(scene->getChildByName("INPUT"), scene->getInputPanel());
    ASSERT_TRUE(waitForButtons());
    driver->tap(buttonPoint(1), 2);
    // Only the reel pressed on the new panel is stopped: the flags of the finished lineup did not
    // carry over.
    EXPECT_TRUE(scene->isReelStopped(1));
    EXPECT_FALSE(scene->isReelStopped(0));
    EXPECT_FALSE(scene->isReelStopped(2));
}

TEST_F(BonusPlayTest, ABonusLeftInProgressIsCountedOutAtStart) {
    machine::Visit::startNew(2);
    pd().setTotal_Num(500);
    pd().setGame(0);
    // These values stand for a visit saved in the middle of a bonus. They must be set before the
    // scene starts, because counting out happens on the way in.
    pd().setBonusG(30);
    pd().setstayBonus(true);
    startScene();
    EXPECT_EQ(pd().getBonusG(), 0);
    // The 30 open games are added to the total at once: 500 + 30 = 530.
    EXPECT_EQ(total(), 530);
    EXPECT_FALSE(pd().getstayBonus());
    // The scene arrives in the state after a bonus without ever raising the bonus view.
    EXPECT_EQ(scene->getPlayState(), PlayState::BonusEnd);
    EXPECT_EQ(scene->getBonusView(), nullptr);
    EXPECT_EQ(scene->getCounter()->getLabel(Counter::GAME)->getString(), "0");
    EXPECT_EQ(scene->getCounter()->getLabel(Counter::TOTAL_GAMES)->getString(), "530G");
}

// A BIG left ten games in: its 60 remaining games are paid at start, and every figure of
// the counter follows, the rates included.
TEST_F(BonusPlayTest, ABonusCountedOutAtStartLeavesTheCounterOnThePlayData) {
    machine::Visit::startNew(4);
    pd().setTotal_Num(10);
    pd().setGame(0);
    // The BIG has to be booked as well, or the counter would show no BIG and the rates would have
    // nothing to count.
    pd().addBig();
    // With 10 games already in the total, the 60 remaining ones bring it to 70.
    pd().setBonusG(60);
    pd().setstayBonus(true);
    startScene();
    ASSERT_EQ(total(), 70);
    const Counter* c = scene->getCounter();
    struct Shown {
        Counter::LabelId label;
        std::string text;
    };
    // Rates read as bonuses over games for each bonus: one BIG in 70 games is 1/70.0. With no REG
    // the full 70 games stand behind a 0. The combined rate shows two decimals. Medals, tenzyo and
    // mode depend on the draws, so they are compared with the play data and not with fixed text.
    const Shown shown[] = {
        {Counter::GAME, "0"},
        {Counter::TOTAL_GAMES, "70G"},
        {Counter::BIG_COUNT, "1"},
        {Counter::BIG_AVE, "1/70.0"},
        {Counter::REG_AVE, "0/70.0"},
        {Counter::AVE_TOTAL, "1/70.00"},
        {Counter::MEDAL, std::to_string(pd().getMedal())},
        {Counter::TENZYO, std::to_string(pd().getTenzyo())},
        {Counter::SETTEI_MODE, Counter::setteiModeText(4, pd().getMode())},  // a stock may redraw it
    };
    for (const Shown& s : shown) EXPECT_EQ(c->getLabel(s.label)->getString(), s.text) << s.label;
}

TEST_F(BonusPlayTest, NoBonusInProgressLeavesTheStartAlone) {
    machine::Visit::startNew(2);
    pd().setTotal_Num(500);
    // The bonus flag was not set, so starting must add no games and must not pass through the end
    // of a bonus.
    startScene();
    EXPECT_EQ(total(), 500);
    EXPECT_EQ(scene->getPlayState(), PlayState::Idle);
}

class PlaySceneTest : public playtest::PlayTest {};

TEST_F(PlaySceneTest, LayoutNamesAndDepths) {
    openVisit();
    const Size v = Director::getInstance()->getVisibleSize();
    Node* tab = scene->getChildByName("TAB");
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->getLocalZOrder(), GameScene::kZMachine);
    EXPECT_FLOAT_EQ(tab->getScale(), 0.5f);
    // Top edges are measured down from the top of the visible area, 92 for the tab and 112 for the
    // counter, so the layout holds at other screen heights.
    EXPECT_FLOAT_EQ(tab->getBoundingBox().getMaxY(), v.height - 92);
    Node* counter = scene->getChildByName("COUNTER");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getLocalZOrder(), GameScene::kZCounter);
    EXPECT_FLOAT_EQ(counter->getBoundingBox().getMaxY(), v.height - 112);
    EXPECT_FLOAT_EQ(counter->getBoundingBox().getMidX(), v.width / 2);
    EXPECT_EQ(scene->getLever()->getLocalZOrder(), GameScene::kZMachine);

    // The reel, the stop panel and the bonus view are looked up only once a bonus has been won.
    winBig();
    Node* reel = scene->getChildByName("REEL");
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(reel->getLocalZOrder(), GameScene::kZReel);
    Node* input = scene->getChildByName("INPUT");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getLocalZOrder(), GameScene::kZInput);
    EXPECT_EQ(input->getPosition(), Vec2(v.width / 2, v.height / 2 - 312));
    EXPECT_EQ(scene->getBonusView()->getLocalZOrder(), GameScene::kZBonusView);
}

TEST_F(PlaySceneTest, AWonBonusVibratesOnlyWhenVibrationIsOn) {
    std::vector<int> vibrations;
    NativeBridge::setVibrateHandler([&vibrations](int ms) { vibrations.push_back(ms); });
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The reset comes before the vibration switch is set, because it would otherwise undo it;
        // the switch in turn must be set before the bonus is won.
        DataTesting::resetAll(dir_.path());
        vibrations.clear();
        Vol::getIns()->setVolVive(on);
        openVisit();
        winBig();
        // Without this check the silent case would also pass if no bonus had been won.
        ASSERT_EQ(scene->getPlayState(), PlayState::LineUp);
        EXPECT_EQ(vibrations, on ? std::vector<int>{400} : std::vector<int>{});
    }
    // The handler refers to the local vector, so it is removed before the vector goes.
    NativeBridge::setVibrateHandler({});
}

TEST_F(PlaySceneTest, TappingTheTabLogsAndOpensTheResultsPanel) {
    openVisit();
    std::vector<std::string> lines;
    // The sink is replaced only for the tap; it writes to a local vector and must not outlive this
    // test.
    engine::setLogSink([&lines](const std::string& line, bool) { lines.push_back(line); });
    const Vec2 tab = worldOf(scene->getTab());
    // Press, one frame, then release at the same point make a tap; the point lies 10 below the
    // tab's position.
    driver->touchDown({tab.x, tab.y - 10}, 3);
    driver->step(1.0f / 45);
    driver->touchUp({tab.x, tab.y - 10}, 3);
    driver->step(0);
    // Puts back a sink that gathers the lines flagged as missing in the fixture's own list.
    engine::setLogSink([this](const std::string& line, bool missing) {
        if (missing) missing_.push_back(line);
    });
    EXPECT_NE(std::find(lines.begin(), lines.end(), "onTap called."), lines.end());
    // The tab is hidden, not removed, while the results panel is open.
    EXPECT_EQ(scene->getTab()->getOpacity(), 0);
    EXPECT_NE(scene->getChildByName("SWIPEVIEW"), nullptr);
}

TEST_F(PlaySceneTest, CloudsUseScreenBlendAndDrift) {
    openVisit();
    std::vector<Sprite*> clouds;
    // The clouds are told apart from other sprites by their blend. It adds the source scaled by
    // one minus what is behind it: 0.5 over 0.5 gives 0.75, so a cloud can lighten but not darken.
    for (Node* n : scene->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->getBlendFunc() == BlendFunc{BlendFactor::ONE_MINUS_DST_COLOR, BlendFactor::ONE})
            clouds.push_back(s);
    ASSERT_EQ(clouds.size(), 2u);
    const float x0 = clouds[0]->getPositionX();
    EXPECT_EQ(clouds[0]->getOpacity(), 250);
    driver->advance(30.0f);
    // 30 s of a drift of 1024 px in 300 s is 102.4 px; the tolerance takes up the rounding of
    // frame steps.
    EXPECT_NEAR(clouds[0]->getPositionX() - x0, 102.4f, 0.5f);  // 1024 px in 300 s
}

TEST_F(PlaySceneTest, ComingBackRecordsTheReviewMissions) {
    openVisit();
    RootData::getIns()->setNoSaveReview(true);
    scene->onApplicationWillEnterForeground();
    // The checks at 0.9 s and 1.1 s show that the mission is recorded about a second after coming
    // back, not at once.
    driver->advance(0.9f);
    EXPECT_FALSE(MissionData::getIns()->isMissonNum(96));
    driver->advance(0.2f);
    EXPECT_TRUE(MissionData::getIns()->isMissonNum(96));
    // The flag is used up by this, so a later return does not find it still set.
    EXPECT_FALSE(RootData::getIns()->getNoSaveReview());
}

TEST_F(PlaySceneTest, LeavingTheSceneUnloadsItsSheets) {
    openVisit();
    // The sheet must be loaded first, or the null checks at the end would prove nothing.
    ASSERT_NE(SpriteFrameCache::getInstance()->findFrame("Hibiscus_Bg.png"), nullptr);
    driver->runWithScene(Scene::create());
    // The new scene gets two frames to take over before the cache is looked at.
    driver->step(0);
    driver->step(0);
    EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame("Hibiscus_Bg.png"), nullptr);
    EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame("Lever.png"), nullptr);
}

}  // namespace

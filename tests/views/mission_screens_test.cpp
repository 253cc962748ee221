// The mission list, the popups that announce cleared missions and unlocked levers one at a
// time, and the modal panel the list shares with the history screen.
#include <gtest/gtest.h>

#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/MissionPopDelegate.h"
#include "data/RootData.h"
#include "engine/node/Label.h"
#include "engine/node/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widget/ScrollView.h"
#include "mission_fixture.h"
#include "ui/EventListenerGesture.h"
#include "views/HistoryView.h"
#include "views/MissionPop.h"
#include "views/MissionView.h"

using namespace engine;

namespace {

using overlaytest::splitLines;

// Plays the mission list, its popups and the history screen on a headless stage, where animations
// move only as a test advances the driver. Missions and levers unlocked in the shared data wait
// with the announcer, which shows them through a presenter as popups on the scene, the next one
// coming when the last has run out. Tests therefore step one popup lifetime at a time and look at
// which popups the scene holds. The list and the history screen are both modal panels, so opening,
// gestures and closing are checked through that common type. Anything queued while preparing a
// test has to be drained first, or it would show up among the popups being counted.
struct CountingDelegate : MissionPopDelegate {
    int closed = 0;
    void closeMissionPop() override { ++closed; }
};

class MissionScreensTest : public overlaytest::OverlayTest {
protected:
    // The announcer is a singleton and outlives the test, while the presenter is a member of this
    // fixture. It is taken out first, so the announcer is not left pointing at a destroyed object.
    void TearDown() override {
        MissionAnnouncer::getIns()->setPresenter(nullptr);
        OverlayTest::TearDown();
    }
    // The popups on the scene, in the order they were added.
    std::vector<MissionPop*> popups() const {
        std::vector<MissionPop*> out;
        // Only direct children of the scene are searched, which is where popups are placed. The
        // list itself hangs under the host and is not looked into.
        for (Node* c : scene_->getChildren())
            if (auto* p = dynamic_cast<MissionPop*>(c)) out.push_back(p);
        return out;
    }
    // Marks the range from..to, both ends included, as cleared, then empties the queue of
    // announcements. Without the second step these missions would pop up on their own and mix with
    // the ones a test wants to see.
    void clearMissions(int from, int to) {
        for (int n = from; n <= to; ++n) MissionData::getIns()->setClearNum(n);
        while (MissionData::getIns()->getStock()) MissionData::getIns()->eraseStock();
    }
    MissionPopPresenter presenter;
};

TEST_F(MissionScreensTest, PopupLooksFollowMissionOrLever) {
    struct Case {
        const char* what;
        bool lever;
        Color3B bar;
        uint8_t numberOpacity;
        Color4B text;
        uint8_t textOpacity;
        std::string shown;
    };
    const Case cases[] = {
        {"mission", false, {255, 255, 255}, 255, {0, 0, 0, 255}, 178, "総ゲーム数1000G達成"},
        {"lever", true, {255, 0, 0}, 0, {255, 255, 255, 255}, 255, "オートレバー５解放！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lever's kind is not the number in its text: kind 3 announces the lever "５".
        auto pop = c.lever ? MissionPop::createLever(3, nullptr)
                           : MissionPop::createMission(1, MissionData::getIns()->getMissionList(1), nullptr);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(pop->isLever(), c.lever);
        EXPECT_EQ(pop->getText(), c.shown);
        EXPECT_EQ(pop->getBar()->getColor(), c.bar);
        // Nothing has been advanced yet, so this is the starting pose: a bar of no width and an
        // invisible character.
        EXPECT_FLOAT_EQ(pop->getBar()->getScaleX(), 0);
        // A lever has no mission number. Its label still exists and reads "No.000", but is fully
        // transparent.
        EXPECT_EQ(pop->getNumberLabel()->getOpacity(), c.numberOpacity);
        EXPECT_EQ(pop->getNumberLabel()->getString(), c.lever ? "No.000" : "No.001");
        EXPECT_EQ(pop->getTextLabel()->getTextColor(), c.text);
        EXPECT_EQ(pop->getTextLabel()->getOpacity(), c.textOpacity);
        EXPECT_EQ(pop->getTextLabel()->getString(), c.shown);
        EXPECT_EQ(pop->getChara()->getOpacity(), 0);
    }
}

TEST_F(MissionScreensTest, LeverTextsAndEntryFields) {
    const std::pair<int, const char*> texts[] = {
        {2, "オートレバー３解放！"}, {3, "オートレバー５解放！"}, {4, "オートレバー10解放！"}, {5, "オートレバー100解放！"}};
    for (auto [kind, text] : texts) {
        auto pop = MissionPop::create();
        // A number is set first, so the 0 expected below proves that choosing a lever kind clears
        // it and does not just find the default.
        pop->setNum(7);
        pop->setLeverNum(kind);
        EXPECT_EQ(pop->getNum(), 0);
        EXPECT_EQ(pop->getLeverNum(), kind);
        EXPECT_EQ(pop->getText(), text);
    }
    // Kinds without a text of their own leave the text as it was.
    auto pop = MissionPop::create();
    pop->setDic({{"TITLE", Value("名前")}, {"STAR", Value(4)}});
    EXPECT_EQ(pop->getStar(), 4);
    // Kind 6 has no announcement, so the title given by the entry must survive the call.
    pop->setLeverNum(6);
    EXPECT_EQ(pop->getText(), "名前");
    // A missing entry gives an empty name and no stars.
    pop->setDic({});
    EXPECT_EQ(pop->getText(), "");
    EXPECT_EQ(pop->getStar(), 0);
}

TEST_F(MissionScreensTest, PopupRunsFourSecondsThenReportsOnceAndGoes) {
    CountingDelegate d;
    MissionPop* pop = scene_->addChild(MissionPop::createMission(5, MissionData::getIns()->getMissionList(5), &d),
                                       MissionPopPresenter::kZPop);
    const float cx = visible().width / 2;
    // Taken before any time passes, because the text drifts during the show and the later check
    // needs its starting point.
    const float textX = pop->getTextLabel()->getPositionX();
    driver->advance(0.25f);
    EXPECT_FLOAT_EQ(pop->getBar()->getScaleX(), 1);
    EXPECT_GT(pop->getChara()->getOpacity(), 0);
    driver->advance(1.75f);  // 2.0 s: the bar has turned away
    EXPECT_EQ(pop->getBar()->getOpacity(), 0);
    EXPECT_FLOAT_EQ(pop->getBar()->getRotation(), 120);
    EXPECT_FLOAT_EQ(pop->getBar()->getScaleX(), 2);
    driver->advance(1.9f);  // 3.9 s
    EXPECT_EQ(d.closed, 0);
    EXPECT_TRUE(onStage(pop));
    // Over the show the two labels move apart by 80 points each: the title to the right, the
    // number to the left from its start 120 points left of centre.
    EXPECT_FLOAT_EQ(pop->getTextLabel()->getPositionX(), textX + 80);
    EXPECT_FLOAT_EQ(pop->getNumberLabel()->getPositionX(), cx - 120 - 80);
    // The steps add up to 4.05 s (0.25 + 1.75 + 1.9 + 0.15), just past the four seconds. At 3.9 s
    // the delegate had not been told yet.
    driver->advance(0.15f);
    EXPECT_EQ(d.closed, 1);
    EXPECT_FALSE(onStage(pop));
    // A further second without the popup: the delegate must not be called again.
    driver->advance(1.0f);
    EXPECT_EQ(d.closed, 1);
}

// Long titles (the catalogue's longest run to 19 characters) stay inside the band and clear
// of the cheering character for as long as it shows, however far the text has drifted.
TEST_F(MissionScreensTest, ALongTitleFitsTheBandAndKeepsClearOfTheCharacter) {
    const struct {
        const char* title;
        bool twoLines;
    } cases[] = {
        {"総ゲーム数1000G達成", false},
        {"ログインボーナス10日達成", false},
        {"32G以内の当選で15連チャン達成", true},
        {"右リール第一停止で「1確」ボイスを聞く", true},
        {"ボーナス中に中段チェリーを引くボーナス中に中段チェリーを引く", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ValueMap entry{{"TITLE", Value(c.title)}, {"STAR", Value(1)}};
        MissionPop* pop = scene_->addChild(MissionPop::createMission(7, entry, nullptr), MissionPopPresenter::kZPop);
        Label* text = pop->getTextLabel();
        EXPECT_EQ(text->getString().find('\n') != std::string::npos, c.twoLines) << text->getString();
        std::string joined = text->getString();
        // With the line break taken out the text must equal the title, so wrapping may add a break
        // but not drop or shorten anything.
        std::erase(joined, '\n');
        EXPECT_EQ(joined, c.title);  // nothing cut off
        // The band is centred on the screen, so its lower edge lies half its height under the
        // middle.
        const float bandBottom = visible().height / 2 - MissionPop::kBarHeight / 2;
        // Sampled every 0.1 s, since a text that fits at the start could still drift into the
        // character or out of the band later.
        for (float t = 0; t < 4.0f; t += 0.1f) {
            const Rect box = text->getBoundingBox();
            EXPECT_GE(box.getMinY(), bandBottom) << t;
            EXPECT_LE(box.getMaxY(), bandBottom + MissionPop::kBarHeight) << t;
            // The character's picture is clear for its first 14 px (7 points at its scale).
            if (pop->getChara()->getOpacity() >= 128)
                EXPECT_LE(box.getMaxX(), pop->getChara()->getBoundingBox().getMinX() + 7) << t;
            driver->advance(0.1f);
            // The popup removes itself at the end of its life. Stopping here keeps the next round
            // from measuring one that is gone.
            if (!onStage(pop)) break;
        }
        // The summed steps may end just before the popup does. A leftover is removed, so each
        // title is tested with the scene to itself.
        if (onStage(pop)) pop->removeFromParent();
    }
}

// Needs no stage, as the split works on the text alone. The first title has fifteen characters and
// no break falls exactly in the middle, so it becomes seven and eight.
TEST(MissionPopLines, TwoLinesOfAboutOneWidthBrokenWhereJapaneseAllows) {
    const struct {
        const char* text;
        const char* lines;
    } cases[] = {
        {"ボーナス中に中段チェリーを引く", "ボーナス中に中\n段チェリーを引く"},
        // Never before the prolonged sound mark: "ボー" stays whole.
        {"ログインボーナス15日達成", "ログインボー\nナス15日達成"},
        // Nor after an opening bracket.
        {"リール「1確」", "リール\n「1確」"},
        {"ABCDEFGH", "ABCD\nEFGH"},
    };
    for (const auto& c : cases) EXPECT_EQ(MissionPop::splitInTwo(c.text), c.lines) << c.text;
}

TEST_F(MissionScreensTest, AnnouncesMissionsOneAtATimeThenLevers) {
    MissionAnnouncer::getIns()->setPresenter(&presenter);
    // A late first check clears 1..4 together; a lever unlocked meanwhile waits its turn.
    HistoryData::getIns()->setAllGame(12000);
    MissionChecker::CheckTotalGame();
    RootData::getIns()->setLeverKaiho(3);
    MissionChecker::pop();
    MissionChecker::pop();  // while one shows, nothing more

    std::vector<std::string> shown;
    // Five popups are expected. The limit of eight only ends the loop if they never stop coming,
    // and the comparison afterwards then reports the surplus.
    for (int i = 0; i < 8 && !popups().empty(); ++i) {
        ASSERT_EQ(popups().size(), 1u);
        MissionPop* pop = popups().front();
        shown.push_back(pop->isLever() ? "lever " + std::to_string(pop->getLeverNum())
                                       : "No." + std::to_string(pop->getNum()));
        // One lifetime plus a margin: the popup closes, its report makes the announcer show the
        // next, and the following round finds that one on the scene.
        driver->advance(MissionPop::kLifetime + 0.05f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"No.1", "No.2", "No.3", "No.4", "lever 3"}));
    EXPECT_EQ(countOf("SE_SUCCESS"), 4);  // the lever comes without a sound
    EXPECT_FALSE(MissionAnnouncer::getIns()->getActiveMission());
}

TEST_F(MissionScreensTest, ListShowsNumbersStarsAndOnlyClearedNames) {
    // A single cleared mission, so exactly one name may be shown and the share is 1 of 100, or 1%.
    clearMissions(2, 2);
    auto list = Mission::create();
    ASSERT_NE(list, nullptr);
    // The blocks of a column join up into one line per mission, each block right under
    // the one before.
    auto column = [](const std::vector<Label*>& blocks) {
        std::vector<std::string> all;
        float nextTop = blocks.empty() ? 0 : blocks.front()->getPositionY();
        for (Label* b : blocks) {
            // A non-fatal check, because gtest's fatal ones can only stand in a function returning
            // void and this lambda returns the lines.
            EXPECT_FLOAT_EQ(b->getPositionY(), nextTop);
            const auto part = splitLines(b->getString());
            all.insert(all.end(), part.begin(), part.end());
            // Blocks may hold different numbers of lines, so the next start is derived from this
            // block's own count: a block of 25 lines puts it 25 line heights lower.
            nextTop -= Mission::kLineHeight * static_cast<float>(part.size());
        }
        return all;
    };
    const auto numbers = column(list->getNumbers());
    const auto stars = column(list->getStars());
    const auto names = column(list->getNames());
    EXPECT_EQ(list->getNumbers().front()->getPositionY(), 3208);
    EXPECT_EQ(list->getStars().front()->getPositionY(), 3204);
    // Fatal, as the loop reads entry n - 1 for missions 1 to 100 and a shorter column would be
    // read past its end.
    ASSERT_EQ(numbers.size(), 100u);
    ASSERT_EQ(stars.size(), 100u);
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(numbers.front(), "001 :");
    EXPECT_EQ(numbers.back(), "100 :");
    MissionData* m = MissionData::getIns();
    for (int n = 1; n <= 100; ++n) {
        SCOPED_TRACE(n);
        const int star = m->getMissionList(n)["STAR"].asInt();
        std::string expected;
        // The column repeats the mark once for each star of the catalogue's entry, so a STAR of 3
        // reads "★★★".
        for (int i = 0; i < star; ++i) expected += "★";
        EXPECT_EQ(stars[n - 1], expected);
        EXPECT_EQ(names[n - 1], n == 2 ? m->getMissionList(2)["TITLE"].asString() : std::string(Mission::kHidden));
    }
    EXPECT_EQ(list->getAchievementLabel()->getString(), "特定の条件クリアでミッション達成\n達成率：1％");
    EXPECT_EQ(list->getStars().front()->getTextColor(), (Color4B{255, 255, 0, 255}));
    EXPECT_FLOAT_EQ(list->getList()->getInnerContainerSize().height, 3216);
    // The labels sit in a container as tall as the scrolled area, 3216, so the first number at
    // 3208 starts 8 points under its top.
    EXPECT_EQ(list->getNumbers().front()->getParent()->getContentSize(), (Size{562, 3216}));
}

TEST_F(MissionScreensTest, OpeningUnlocksLeversByShareAndAnnouncesOverTheList) {
    struct Case {
        int cleared;
        std::array<int, 6> levers;  // kinds 1..6 after the opening
        bool mission100;
        std::vector<int> leverPops;
    };
    const Case cases[] = {
        {54, {1, 0, 0, 0, 0, 1}, false, {}},
        {55, {1, 0, 1, 0, 0, 1}, false, {3}},
        {77, {1, 0, 1, 1, 0, 1}, false, {3, 4}},
        // Mission 100 now; the fastest lever on the next opening.
        {99, {1, 0, 1, 1, 0, 1}, true, {3, 4}},
    };
    // Kept outside the loop because the last case's folder is still in use by the opening after
    // it. A folder held inside the loop would be gone by then.
    std::vector<std::unique_ptr<testsupport::TempDir>> dirs;  // the lever flags are saved as they unlock
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cleared);
        DataTesting::resetAll(dirs.emplace_back(std::make_unique<testsupport::TempDir>())->path());
        MissionAnnouncer::getIns()->setPresenter(&presenter);
        // Draining the queue here means that whatever pops up below was caused by opening the
        // list, not by this preparation.
        clearMissions(1, c.cleared);
        clearSounds();
        Mission* list = Mission::open(host_);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getLocalZOrder(), Mission::kZOnTitle);
        EXPECT_EQ(sounds().front(), "SE_PAPER_OPEN");
        // Index 0 holds kind 1. Kinds 1 and 6 are already set in the case that unlocks nothing; 55
        // cleared missions add kind 3, and 77 add kinds 3 and 4 in one opening.
        const auto levers = RootData::getIns()->getLeverLevels();
        EXPECT_TRUE(std::equal(levers.begin(), levers.end(), c.levers.begin()));
        EXPECT_EQ(MissionData::getIns()->isMissonNum(100), c.mission100);

        std::vector<int> leverPops;
        int missionPops = 0;
        for (int i = 0; i < 6 && !popups().empty(); ++i) {
            MissionPop* pop = popups().front();
            // Over the list.
            EXPECT_GT(pop->getLocalZOrder(), list->getLocalZOrder());
            // Levers are kept in the order shown, so {3, 4} also checks that the lower kind is
            // announced first. Missions are only counted, as mission 100 is the one that may
            // appear.
            if (pop->isLever()) leverPops.push_back(pop->getLeverNum());
            else ++missionPops;
            driver->advance(MissionPop::kLifetime + 0.05f);
        }
        EXPECT_EQ(leverPops, c.leverPops);
        EXPECT_EQ(missionPops, c.mission100 ? 1 : 0);
        list->CloseSelf();
        driver->advance(0.5f);
    }
    // The opening after mission 100 unlocks lever kind 5.
    MissionAnnouncer::getIns()->setPresenter(&presenter);
    Mission::open(host_);
    // Carries on from the last case, where 99 missions were cleared and the opening added the
    // hundredth. Index 4 is kind 5, which that earlier opening still left at 0.
    EXPECT_EQ(RootData::getIns()->getLeverLevels()[4], 1);
}

TEST_F(MissionScreensTest, ModalPanelOpensSwallowsAndClosesOnce) {
    // The button gives swallowed touches something to miss: without it, belowPresses could not
    // tell a blocked tap from one that hit nothing.
    addButtonBelow();
    Mission* list = Mission::open(host_);
    const float cx = visible().width / 2, cy = visible().height / 2;
    // Before any time passes the panel waits 1024 points above its place, transparent, and the
    // close button lies just under the lower edge of the screen. Both then move in from opposite
    // sides.
    EXPECT_FLOAT_EQ(list->getPanel()->getPositionY(), cy + 1024);
    EXPECT_EQ(list->getPanel()->getOpacity(), 0);
    EXPECT_EQ(list->getCloseButton()->getPositionY(), -32);
    driver->advance(1.0f);
    EXPECT_EQ(list->getDim()->getOpacity(), 163);
    EXPECT_EQ(list->getPanel()->getOpacity(), 255);
    EXPECT_NEAR(list->getPanel()->getPositionY(), cy, 0.5f);
    EXPECT_NEAR(list->getCloseButton()->getPositionX(), cx, 0.01f);
    EXPECT_NEAR(list->getCloseButton()->getPositionY(), 168, 0.5f);

    driver->tap({cx, 700});  // on the panel, above the list
    driver->tap({20, 20});   // beside it
    EXPECT_EQ(belowPresses, 0);

    // Removes the opening sound, since the list of sounds is compared as a whole below and must
    // hold the closing one alone.
    clearSounds();
    press(list->getCloseButton());
    EXPECT_TRUE(list->isClosing());
    EXPECT_FALSE(list->getCloseButton()->isEnabled());
    // Asked to close again while already closing. The button is disabled at once, but a direct
    // call must be ignored too.
    list->CloseSelf();
    EXPECT_EQ(sounds(), std::vector<std::string>{"SE_PAPER_CLOSE"});
    // Still there after 0.25 s and gone after 0.35 s, which places the end of the closing
    // animation between the two.
    driver->advance(0.25f);
    EXPECT_TRUE(onStage(list));
    driver->advance(0.1f);
    EXPECT_FALSE(onStage(list));
    driver->step(0);
    // The panel's sheet goes with it.
    EXPECT_EQ(SpriteFrameCache::getInstance()->findFrame("Modalbase_Bg.png"), nullptr);
    // The same point the panel swallowed earlier now reaches the button beneath.
    driver->tap({cx, 700});
    EXPECT_EQ(belowPresses, 1);
}

// Both screens on the modal panel follow gestures with the thresholds of the other screens:
// a touch held under 0.5 s is still a tap, a move of 40 points is not yet a swipe.
TEST_F(MissionScreensTest, TheListAndTheHistoryFollowGesturesWithTheScreenThresholds) {
    using State = EventListenerGesture::GestureState;
    for (bool mission : {true, false}) {
        SCOPED_TRACE(mission ? "mission list" : "history");
        // The cast gives both branches one type. Pointers to two different derived classes have no
        // common type of their own in a conditional expression.
        ModalPanel* screen = mission ? static_cast<ModalPanel*>(Mission::open(host_)) : History::open(host_);
        driver->advance(1.0f);
        const auto& g = screen->getGesture();
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->isRegistered());
        // Gestures are tied to the panel, not to the whole screen.
        EXPECT_EQ(g->getAssociatedNode(), screen->getPanel());
        EXPECT_FLOAT_EQ(g->getLongTapThreshouldSeconds(), 0.5f);
        EXPECT_FLOAT_EQ(g->getSwipeThreshouldDistance(), 40.0f);

        const Vec2 at{visible().width / 2, 860};  // on the panel, above the list
        driver->touchDown(at);
        EXPECT_TRUE(g->isTracking());
        // 0.3 s is under the 0.5 s limit, so the touch is tracked but not yet classified.
        driver->advance(0.3f);
        EXPECT_EQ(g->getGestureState(), State::NONE);
        driver->touchMove(at + Vec2{0, -40});
        EXPECT_EQ(g->getGestureState(), State::NONE);
        // The distance must exceed the limit: 40 points leave the state at NONE and 41 make it a
        // swipe.
        driver->touchMove(at + Vec2{0, -41});
        EXPECT_EQ(g->getGestureState(), State::SWIPE);
        driver->touchUp(at + Vec2{0, -41});
        EXPECT_FALSE(g->isTracking());
        // A fresh touch that does not move. After 0.6 s, past the 0.5 s limit, it becomes a long
        // tap while the finger is still down.
        driver->touchDown(at);
        driver->advance(0.6f);
        EXPECT_EQ(g->getGestureState(), State::LONG_TAP);
        driver->touchUp(at);
        // Neither the swipe nor the long tap may close the screen, so it is closed explicitly
        // before the next one opens.
        EXPECT_FALSE(screen->isClosing());

        screen->CloseSelf();
        driver->advance(0.5f);
        EXPECT_FALSE(onStage(screen));
    }
}

TEST_F(MissionScreensTest, ListScrollsByDragging) {
    Mission* list = Mission::open(host_);
    driver->advance(1.0f);
    ScrollView* scroll = list->getList();
    const float top = scroll->getInnerContainerPosition().y;
    // The list's position is given in its parent's space while touches are in world space, so its
    // middle is converted first; otherwise the drag could start beside the list.
    const Vec2 mid = scroll->getParent()->convertToWorldSpace(
        scroll->getPosition() + Vec2{Mission::kListWidth / 2, Mission::kListHeight / 2});
    // Pulling upwards raises the content and brings later missions into view. Only 100 of the 300
    // points are required, so the exact travel is left open.
    driver->drag(mid, mid + Vec2{0, 300}, 10);
    driver->advance(1.0f);
    EXPECT_GT(scroll->getInnerContainerPosition().y, top + 100);
    EXPECT_FALSE(list->isClosing());
}

TEST_F(MissionScreensTest, TheArrowsScrollTheListWithinItsEnds) {
    Mission* list = Mission::open(host_);
    driver->advance(1.0f);
    ScrollView* scroll = list->getList();
    // The content's y is negative while the first missions show and climbs to 0 at the end of the
    // list, so scrolling down means a growing y.
    const float top = scroll->getInnerContainerPosition().y;
    auto key = [this](engine::KeyCode k) {
        driver->keyDown(k);
        driver->keyUp(k);
        driver->step(0);
    };
    key(engine::KeyCode::KEY_UP_ARROW);  // already at the top
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, top);
    key(engine::KeyCode::KEY_DOWN_ARROW);
    const float once = scroll->getInnerContainerPosition().y;
    EXPECT_GT(once, top + 100);
    // More presses than the list needs, so the surplus ones must stop at exactly 0 and not run
    // beyond the last mission.
    for (int i = 0; i < 20; ++i) key(engine::KeyCode::KEY_DOWN_ARROW);
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, 0);  // the last missions, no further
    // One press back up from the end must take effect straight away: the presses spent at the end
    // are not saved up.
    key(engine::KeyCode::KEY_UP_ARROW);
    EXPECT_LT(scroll->getInnerContainerPosition().y, 0);
    EXPECT_FALSE(list->isClosing());
}

}  // namespace

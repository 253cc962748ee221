/*
 * Drives the mission announcements through a presenter that records each popup instead of drawing
 * it. MissionChecker::pop asks for the next announcement, the presenter receives it together with
 * a delegate, and closing through that delegate brings up the next one until the mission and lever
 * queues are empty. The stores and the announcer are shared singletons, so the fixture installs
 * its presenter before a test pops anything.
 */
#include "data/MissionPopDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/RootData.h"
#include "support/FreshStores.h"

namespace {

// Records what would have been put on screen; the test plays the popup's part.
class RecordingPresenter : public MissionPopupPresenter {
public:
    void showMissionPop(int num, const engine::ValueMap& entry, MissionPopDelegate* d) override {
        // A missing TITLE is recorded as an empty string, so titles gains one entry per mission
        // popup. Lever popups add to shown only.
        shown.push_back("M" + std::to_string(num));
        titles.push_back(entry.count("TITLE") ? entry.at("TITLE").asString() : "");
        delegate = d;
    }
    void showLeverPop(int kind, MissionPopDelegate* d) override {
        shown.push_back("L" + std::to_string(kind));
        delegate = d;
    }
    void finish() {  // the popup's closeSelf()
        // The member is cleared before the call because closeMissionPop may show the next popup at
        // once, which stores a new delegate here. Clearing it afterwards would wipe that one out.
        MissionPopDelegate* d = delegate;
        delegate = nullptr;
        ASSERT_NE(d, nullptr);
        d->closeMissionPop();
    }
    std::vector<std::string> shown;
    std::vector<std::string> titles;
    MissionPopDelegate* delegate = nullptr;
};

class MissionAnnouncerTest : public testsupport::FreshStoresTest {
protected:
    void SetUp() override {
        FreshStoresTest::SetUp();
        MissionAnnouncer::getIns()->setPresenter(&presenter);
    }
    RecordingPresenter presenter;
};

using Shown = std::vector<std::string>;

TEST_F(MissionAnnouncerTest, OnePopupAtATimeOldestFirstMissionsBeforeLevers) {
    HistoryData::getIns()->setAllGame(12000);
    // The lever is queued before the missions, yet L3 has to come out last. 12000 games clears
    // missions 1 to 4.
    RootData::getIns()->setLeverKaiho(3);
    MissionChecker::CheckTotalGame();
    MissionChecker::pop();
    EXPECT_EQ(presenter.shown, Shown{"M1"});
    MissionChecker::pop();  // a popup is on screen: nothing more
    EXPECT_EQ(presenter.shown, Shown{"M1"});
    EXPECT_TRUE(MissionAnnouncer::getIns()->getActiveMission());
    // Three closes bring M2, M3 and M4; the fourth finds no mission left and moves on to L3.
    for (int i = 0; i < 4; ++i) presenter.finish();
    EXPECT_EQ(presenter.shown, (Shown{"M1", "M2", "M3", "M4", "L3"}));
    presenter.finish();
    EXPECT_FALSE(MissionAnnouncer::getIns()->getActiveMission());
    EXPECT_FALSE(MissionData::getIns()->getStock());
    EXPECT_FALSE(RootData::getIns()->getStock());
    EXPECT_EQ(presenter.titles.front(), MissionData::getIns()->getMissionList(1)["TITLE"].asString());
}

TEST_F(MissionAnnouncerTest, ActiveMissionResetUnblocksAPopupLostWithItsScene) {
    MissionData::getIns()->setClearNum(77);
    MissionData::getIns()->setClearNum(90);
    MissionChecker::pop();
    EXPECT_EQ(presenter.shown, Shown{"M77"});
    presenter.delegate = nullptr;  // the scene went away with its popup
    MissionChecker::pop();
    EXPECT_EQ(presenter.shown, Shown{"M77"});
    // M77 has already left the queue, so the pop after the reset goes on to M90 and does not
    // repeat it.
    MissionChecker::ActiveMissionReset();
    MissionChecker::pop();
    EXPECT_EQ(presenter.shown, (Shown{"M77", "M90"}));
}

TEST_F(MissionAnnouncerTest, NothingPendingShowsNothing) {
    MissionChecker::pop();
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(MissionAnnouncer::getIns()->getActiveMission());
}

TEST_F(MissionAnnouncerTest, WithoutPresenterTheQueueWaits) {
    MissionAnnouncer::getIns()->setPresenter(nullptr);
    MissionData::getIns()->setClearNum(98);
    MissionChecker::pop();
    // pop must leave mission 98 queued while no presenter is set, or the later pop would have
    // nothing to show.
    EXPECT_TRUE(MissionData::getIns()->getStock());
    MissionAnnouncer::getIns()->setPresenter(&presenter);
    MissionChecker::pop();
    EXPECT_EQ(presenter.shown, Shown{"M98"});
}

// A popup that reports back while it is being started must not show the same item twice.
TEST_F(MissionAnnouncerTest, PopupClosingAtOnceMovesOn) {
    struct Instant : MissionPopupPresenter {
        void showMissionPop(int num, const engine::ValueMap&, MissionPopDelegate* d) override {
            // The number is recorded before closing, because the close re-enters the announcer
            // while this call is still running. Recording it afterwards could reverse the order.
            shown.push_back(num);
            d->closeMissionPop();
        }
        void showLeverPop(int, MissionPopDelegate* d) override { d->closeMissionPop(); }
        std::vector<int> shown;
    } instant;
    MissionAnnouncer::getIns()->setPresenter(&instant);
    // Cleared as 3 then 1, so the expected order is that of clearing, not of mission number.
    MissionData::getIns()->setClearNum(3);
    MissionData::getIns()->setClearNum(1);
    MissionChecker::pop();
    EXPECT_EQ(instant.shown, (std::vector<int>{3, 1}));
    EXPECT_FALSE(MissionAnnouncer::getIns()->getActiveMission());
}

}  // namespace

/*
 * Sets figures in the game's stores by hand, runs one mission check on them, and compares the
 * mission flags, the queue of newly cleared missions, or both with an expected list. The stores
 * are shared singletons, so whatever one check leaves behind is seen by the next until
 * DataTesting::clear() runs. Some tests clear before every row, while others build on the earlier
 * steps on purpose. Reading the flags changes nothing, but reading the queue empties it, so each
 * result can be read from there once.
 */
#include "data/MissionChecker.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "support/FreshStores.h"

namespace {

class MissionCheckerTest : public testsupport::FreshStoresTest {};

// Mission numbers start at 1, so the upper bound is inclusive. The list comes out ascending
// whatever order the missions were cleared in; only the queue shows that order.
std::vector<int> cleared() {
    std::vector<int> out;
    for (int n = 1; n <= MissionData::kMissionCount; ++n)
        if (MissionData::getIns()->isMissonNum(n)) out.push_back(n);
    return out;
}

// Drains the queue: the loop ends because eraseStock() removes the entry just read. A second call
// gives an empty list unless something was queued in between.
std::vector<int> pendingInOrder() {
    std::vector<int> out;
    for (MissionData* m = MissionData::getIns(); m->getStock(); m->eraseStock()) out.push_back(m->getFirstStock());
    return out;
}

// Both ends are included: range(68, 75) is eight numbers. With from above to it is empty.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int n = from; n <= to; ++n) v.push_back(n);
    return v;
}

// check is a std::function so that a row can name a static check directly or wrap one that takes
// arguments in a lambda. expect is compared with both the flags and the queue, so it must be
// written in ascending order.
struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> check;
    std::vector<int> expect;
};

PlayingData* play() { return PlayingData::getIns(); }
HistoryData* hist() { return HistoryData::getIns(); }

TEST_F(MissionCheckerTest, ConditionTable) {
    // Many rows sit on either side of a limit: 999 games clear nothing, 1000 clear mission 1. A
    // chain counts only when the bonus came early enough: chain 9 passes at game 20 but not at
    // game 40. The rows for ceiling 999 set no ceiling and rely on a fresh store's value. At 10400
    // games the seal adds 61 and one mission for the setting, 61 + setting: 62 for setting 1, 67
    // for setting 6.
    const Case cases[] = {
        {"no games yet", [] {}, MissionChecker::CheckTotalGame, {}},
        {"999 games", [] { hist()->setAllGame(999); }, MissionChecker::CheckTotalGame, {}},
        {"1000 games", [] { hist()->setAllGame(1000); }, MissionChecker::CheckTotalGame, {1}},
        {"12000 games on the first check", [] { hist()->setAllGame(12000); }, MissionChecker::CheckTotalGame,
         {1, 2, 3, 4}},
        {"a million games", [] { hist()->setAllGame(1000000); }, MissionChecker::CheckTotalGame, range(1, 10)},
        {"4 login days", [] { hist()->setAllLoginDays(4); }, MissionChecker::CheckLogin, {11}},
        {"66 login days", [] { hist()->setAllLoginDays(66); }, MissionChecker::CheckLogin, range(11, 20)},
        {"10 visits", [] { hist()->setAllKadou(10); }, MissionChecker::CheckIN, {21, 22, 23}},
        {"365 visits", [] { hist()->setAllKadou(365); }, MissionChecker::CheckIN, range(21, 29)},
        {"first BIG", [] { hist()->setAllBig(1); }, MissionChecker::CheckBonus, {30}},
        {"60 BIG and 10 REG", [] { hist()->setAllBig(60); hist()->setAllReg(10); }, MissionChecker::CheckBonus,
         {30, 31, 32, 35, 36}},
        {"200 BIG 100 REG", [] { hist()->setAllBig(200); hist()->setAllReg(100); }, MissionChecker::CheckBonus,
         range(30, 39)},
        {"chain 9 at game 40", [] { play()->setRenchanMAX(9); play()->setGame(40); },
         MissionChecker::CheckBonusSeiritsuG, {}},
        {"chain 9 at game 20", [] { play()->setRenchanMAX(9); play()->setGame(20); },
         MissionChecker::CheckBonusSeiritsuG, {40, 41, 42, 43, 44}},
        {"chain 20 at game 32", [] { play()->setRenchanMAX(20); play()->setGame(32); },
         MissionChecker::CheckBonusSeiritsuG, range(40, 46)},
        {"game 1", [] { play()->setGame(1); }, MissionChecker::CheckBonusSeiritsuG, {47}},
        {"game 32 under ceiling 32", [] { play()->setGame(32); play()->setTenzyo(32); },
         MissionChecker::CheckBonusSeiritsuG, {48}},
        {"game 32 under ceiling 999", [] { play()->setGame(32); }, MissionChecker::CheckBonusSeiritsuG, {}},
        {"game 999 under ceiling 999", [] { play()->setGame(999); }, MissionChecker::CheckBonusSeiritsuG, {49}},
        {"game 999 under ceiling 32", [] { play()->setGame(999); play()->setTenzyo(32); },
         MissionChecker::CheckBonusSeiritsuG, {}},
        {"medal +1500", [] { play()->setMedal(1500); }, MissionChecker::CheckSamai, {50}},
        {"medal -1500", [] { play()->setMedal(-1500); }, MissionChecker::CheckSamai, {55}},
        {"medal +999", [] { play()->setMedal(999); }, MissionChecker::CheckSamai, {}},
        {"medal -999", [] { play()->setMedal(-999); }, MissionChecker::CheckSamai, {}},
        {"medal +10000", [] { play()->setMedal(10000); }, MissionChecker::CheckSamai, range(50, 54)},
        {"medal -5000", [] { play()->setMedal(-5000); }, MissionChecker::CheckSamai, range(55, 59)},
        {"seal at 3200 games", [] {}, [] { MissionChecker::CheckHeiten(4, 3200); }, {60}},
        {"seal at 10399 games", [] {}, [] { MissionChecker::CheckHeiten(6, 10399); }, {60}},
        {"seal at closing, setting 1", [] {}, [] { MissionChecker::CheckHeiten(1, 10400); }, {60, 61, 62}},
        {"seal at closing, setting 6", [] {}, [] { MissionChecker::CheckHeiten(6, 10400); }, {60, 61, 67}},
        {"bonus on Bell", [] {}, [] { MissionChecker::CheckWhyBonus("Bell"); }, {68}},
        {"bonus on Rea", [] {}, [] { MissionChecker::CheckWhyBonus("Rea"); }, {74}},
        {"bonus on Nil", [] {}, [] { MissionChecker::CheckWhyBonus(std::string("Nil")); }, {75}},
        {"bonus from stock", [] {}, [] { MissionChecker::CheckWhyBonus("STOCK"); }, {}},
        {"bonus on a role name in another case", [] {}, [] { MissionChecker::CheckWhyBonus("bell"); }, {}},
    };
    for (const auto& c : cases) {
        // Without this, flags from earlier rows would stay set: the 1000-game row would still show
        // mission 1 in the login rows.
        DataTesting::clear();
        SCOPED_TRACE(c.name);
        c.arrange();
        c.check();
        EXPECT_EQ(cleared(), c.expect);
        // A mission queued twice shows up only here, since a flag looks the same however often it
        // is set.
        EXPECT_EQ(pendingInOrder(), c.expect) << "queued once each, in increasing order";
    }
}

// Nothing is cleared between the calls, so the flags add up to one set. The test proves that the
// eight names cover 68 to 75 together, not which name gives which number; the table above pins
// Bell, Rea and Nil.
TEST_F(MissionCheckerTest, EveryRoleHasItsMission) {
    const char* roles[] = {"Bell", "Rep", "Sui", "CheN", "CheK", "CheC", "Rea", "Nil"};
    for (const char* r : roles) MissionChecker::CheckWhyBonus(r);
    EXPECT_EQ(cleared(), range(68, 75));
}

TEST_F(MissionCheckerTest, ChecksAreIdempotent) {
    hist()->setAllGame(5000);
    MissionChecker::CheckTotalGame();
    // Taken after the first check, so the comparison covers only what the second one adds.
    const int prizes = RootData::getIns()->getKeihin();
    MissionChecker::CheckTotalGame();
    EXPECT_EQ(RootData::getIns()->getKeihin(), prizes);
    // Read once, after both checks: a repeat by the second would give 1, 2, 3, 1, 2, 3.
    EXPECT_EQ(pendingInOrder(), (std::vector<int>{1, 2, 3}));
}

// The check after every game remembers where the figures would next clear a mission; what
// it skips must be exactly what the two checks would have found nothing for, also when the
// flags change behind its back.
TEST_F(MissionCheckerTest, AfterGameCheckClearsWhatTheChecksWould) {
    struct Step {
        const char* name;
        std::function<void()> before;  // what happens to the flags between two games
        int allGame, medal;
        std::vector<int> expect;  // newly cleared, in the order queued
    };
    auto none = [] {};
    // The rows run in sequence on the same stores, so their order matters. The drop to INT_MIN
    // yields only 56 to 59 because 55 was cleared by the loss of 1000. That value is also the one
    // int whose negation overflows, so a check that simply flips the sign would fail on it.
    const Step steps[] = {
        {"a fresh store", none, 0, 0, {}},
        {"just short of both rows", none, 999, 999, {}},
        {"1000 games, a loss of 999", none, 1000, -999, {1}},
        {"a loss of 1000", none, 1000, -1000, {55}},
        {"the same figures again", none, 1000, -1000, {}},
        {"flags lost, figures unchanged", [] { MissionData::getIns()->Reset(); }, 1000, -1000, {1, 55}},
        {"mission 2 cleared elsewhere", [] { MissionData::getIns()->setClearNum(2); }, 1000, -1000, {}},
        {"3000 games with 2 cleared", none, 3000, -1000, {}},
        {"5000 games", none, 5000, -1000, {3}},
        {"a gain of 10000 in one step", none, 5000, 10000, range(50, 54)},
        {"the lowest balance int holds", none, 5000, INT_MIN, range(56, 59)},
        {"lifetime games saturated", none, INT_MAX, INT_MIN, range(4, 10)},
        {"everything cleared stays quiet", none, INT_MAX, INT_MAX, {}},
        {"all stores fresh again", [] { DataTesting::clear(); }, 1000, 1000, {1, 50}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.before();
        pendingInOrder();  // what `before` queued is not the check's
        // Set after `before`, because the last row's clear() would wipe figures set earlier.
        hist()->setAllGame(step.allGame);
        play()->setMedal(step.medal);
        MissionChecker::CheckAfterGame(*hist(), *play());
        // The queue is compared rather than the flags, which pile up from step to step. When both
        // figures clear something, the game missions come first, as in {1, 55}.
        EXPECT_EQ(pendingInOrder(), step.expect);
    }
}

void clearFirst(int count) {
    for (int n = 1; n <= count; ++n) MissionData::getIns()->setClearNum(n);
}

TEST_F(MissionCheckerTest, AchievementUnlocks) {
    struct Row { int clearedCount; RootData::LeverLevels levers; bool mission100; };
    // The 99 row must stay last, since the code after the loop goes on from the stores it leaves.
    const Row rows[] = {
        {54, {1, 0, 0, 0, 0, 1}, false},
        {55, {1, 0, 1, 0, 0, 1}, false},
        {77, {1, 0, 1, 1, 0, 1}, false},
        {99, {1, 0, 1, 1, 0, 1}, true},  // mission 100 now, its lever on the next opening
    };
    for (const auto& r : rows) {
        // Levers unlocked by one row would otherwise still be there in the next.
        DataTesting::clear();
        SCOPED_TRACE(r.clearedCount);
        clearFirst(r.clearedCount);
        MissionChecker::CheckAchievement();
        EXPECT_EQ(RootData::getIns()->getLeverLevels(), r.levers);
        EXPECT_EQ(MissionData::getIns()->isMissonNum(100), r.mission100);
    }
    // Continues from the 99 row: the next opening unlocks the 100-game lever.
    MissionChecker::CheckAchievement();
    // Mission 100 itself brought the count from 99 to 100, so this second call finds enough for
    // the lever at index 4.
    EXPECT_EQ(RootData::getIns()->getLeverLevels(), (RootData::LeverLevels{1, 0, 1, 1, 1, 1}));
}

TEST_F(MissionCheckerTest, ReviewMissionsConsumeTheirFlags) {
    RootData* root = RootData::getIns();
    MissionChecker::CheckReview();
    EXPECT_TRUE(cleared().empty());

    root->setNoSaveReview(true);
    MissionChecker::CheckReview();
    EXPECT_EQ(cleared(), std::vector<int>{96});
    EXPECT_FALSE(root->getNoSaveReview());
    // Mission 96 alone does not unlock the lever at index 1; it opens below, once 97 is cleared
    // too.
    EXPECT_EQ(root->getLeverLevels()[1], 0);

    root->setNoSaveHeitenReview(true);
    MissionChecker::CheckReview();
    // 96 is still listed although its flag was used up: consuming the flag does not undo the
    // mission.
    EXPECT_EQ(cleared(), (std::vector<int>{96, 97}));
    EXPECT_FALSE(root->getNoSaveHeitenReview());
    EXPECT_EQ(root->getLeverLevels()[1], 1);
    // An assertion that stops the test, so the first entry is not read from an empty queue. This
    // is RootData's own queue, not the mission queue that pendingInOrder() drains.
    ASSERT_TRUE(root->getStock());
    EXPECT_EQ(root->getFirstStock(), 2);
}

}  // namespace

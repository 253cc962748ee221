#pragma once
// The mission checks the play code calls at fixed moments. Each clears every mission whose
// condition holds; clearing is idempotent, so a check may run any number of times.
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/MissionPopDelegate.h"
#include "data/PlayingData.h"

namespace mission_rows {

// Threshold rows: mission First + i is cleared once the figure reaches thresholds[i].
inline constexpr int kTotalGameFirst = 1;
inline constexpr std::array kTotalGame = {1000, 3000, 5000, 10000, 30000, 50000, 100000, 300000, 500000, 1000000};
inline constexpr int kLoginFirst = 11;
inline constexpr std::array kLoginDays = {3, 5, 7, 10, 15, 25, 30, 44, 55, 66};
inline constexpr int kKadouFirst = 21;
inline constexpr std::array kKadou = {3, 5, 10, 15, 30, 50, 100, 200, 365};
inline constexpr int kBigFirst = 30;
inline constexpr std::array kAllBig = {1, 20, 60, 100, 200};
inline constexpr int kRegFirst = 35;
inline constexpr std::array kAllReg = {1, 10, 30, 50, 100};
inline constexpr int kRenchanFirst = 40;
inline constexpr std::array kRenchanMax = {1, 3, 5, 7, 9, 15, 20};
inline constexpr int kPlusFirst = 50;
inline constexpr std::array kPlusMedal = {1000, 3000, 5000, 7000, 10000};
inline constexpr int kMinusFirst = 55;
inline constexpr std::array kMinusMedal = {1000, 2000, 3000, 4000, 5000};  // as losses

template <size_t N>
constexpr bool ascending(const std::array<int, N>& a) {
    for (size_t i = 1; i < N; ++i)
        if (a[i] <= a[i - 1]) return false;
    return true;
}
static_assert(ascending(kTotalGame) && ascending(kLoginDays) && ascending(kKadou) && ascending(kAllBig) &&
              ascending(kAllReg) && ascending(kRenchanMax) && ascending(kPlusMedal) && ascending(kMinusMedal));

// What a row found the last time it looked: the flag word it read and the lowest figure
// that would clear one more of its missions under those flags. That figure depends on the
// word alone, so while the word is unchanged a figure below it has nothing to clear.
template <int First, size_t N>
struct RowMemo {
    static inline uint64_t word = 0;
    static inline int64_t next = INT64_MIN;  // nothing seen yet: always look
};

// The lowest figure that would clear one more of the row's missions under its flags as they
// stand (INT64_MAX once all are cleared). The thresholds rise, so only the first mission not
// yet cleared counts: when its threshold is not reached, no later one is either.
template <int First, size_t N>
int64_t nextThreshold(const MissionData& missions, const std::array<int, N>& thresholds) {
    const int k = missions.clearedPrefix<First, static_cast<int>(N)>();
    return k < static_cast<int>(N) ? thresholds[k] : INT64_MAX;
}

// Clears the row's missions whose threshold the value reaches, in order, and remembers
// what the row needs next.
template <int First, size_t N>
[[gnu::noinline]] void clearReachedAndRemember(const std::array<int, N>& thresholds, int value) {
    using Memo = RowMemo<First, N>;
    constexpr int n = static_cast<int>(N);
    MissionData& missions = *MissionData::getIns();
    for (int i = missions.clearedPrefix<First, n>(); i < n && value >= thresholds[i]; ++i)
        missions.setClearNum(First + i);
    Memo::word = missions.flagWord(First);
    Memo::next = nextThreshold<First>(missions, thresholds);
}

// The check itself: almost every game ends at the remembered figure.
template <int First, size_t N>
void clearReached(const std::array<int, N>& thresholds, int value) {
    using Memo = RowMemo<First, N>;
    if (MissionData::getIns()->flagWord(First) == Memo::word && value < Memo::next) [[likely]]
        return;
    clearReachedAndRemember<First>(thresholds, value);
}

// The checks after every game (lifetime games, then the medal balance) as one test: the
// flag word their missions share, and the lifetime games and balances under which none of
// them has anything to clear for that word. Like a row's memo it is a function of the word
// alone, so it holds whatever instance of the store, and whoever cleared a mission.
static_assert((kTotalGameFirst - 1) / 64 == (kMinusFirst + kMinusMedal.size() - 1) / 64 &&
                  (kPlusFirst - 1) / 64 == (kTotalGameFirst - 1) / 64,
              "the missions checked after every game lie in one flag word");
struct AfterGameMemo {
    static inline uint64_t word = 0;
    // Nothing seen yet: every figure looks.
    static inline int allGameNext = INT_MIN;  // lifetime games from which one more clears
    // The balances medalLow .. medalLow + medalSpan clear nothing.
    static inline int medalLow = 0;
    static inline unsigned medalSpan = 0;
};

}  // namespace mission_rows

class MissionChecker {
public:
    // 1-10: lifetime games (after every game, so inline like CheckSamai)
    static void CheckTotalGame() {
        using namespace mission_rows;
        clearReached<kTotalGameFirst>(kTotalGame, HistoryData::getIns()->getAllGame());
    }
    static void CheckLogin();           // 11-20: login-bonus days
    static void CheckIN();              // 21-29: visits
    static void CheckBonus();           // 30-39: lifetime BIG and REG counts
    static void CheckBonusSeiritsuG();  // 40-49: chain and game count of the bonus just won
    // 50-59: the visit's medal balance
    static void CheckSamai() {
        using namespace mission_rows;
        const int medal = PlayingData::getIns()->getMedal();
        clearReached<kPlusFirst>(kPlusMedal, medal);
        clearReached<kMinusFirst>(kMinusMedal, medal == INT_MIN ? INT_MAX : -medal);
    }
    // After every game: CheckTotalGame, then CheckSamai, with the figures of these stores.
    // Almost every game changes neither the flags nor a figure past a threshold, which is
    // answered inline.
    static void CheckAfterGame(const HistoryData& history, const PlayingData& play) {
        using Memo = mission_rows::AfterGameMemo;
        // medalLow <= medal <= medalLow + medalSpan as one unsigned compare.
        const auto medalAbove = static_cast<unsigned>(play.getMedal()) - static_cast<unsigned>(Memo::medalLow);
        if (MissionData::getIns()->flagWord(mission_rows::kTotalGameFirst) == Memo::word &&
            history.getAllGame() < Memo::allGameNext && medalAbove <= Memo::medalSpan) [[likely]]
            return;
        lookAfterGame();
    }
    static void CheckHeiten(int setting, int totalGames);  // 60-67: setting revealed
    static void CheckWhyBonus(std::string_view role);     // 68-75: role of the winning game

    // Opening the mission screen: levers for 55/77/100 cleared, mission 100 at 99 cleared.
    // The share is taken once, so lever kind 5 follows on the opening after mission 100.
    static void CheckAchievement();
    // Back in the foreground: the review missions 96 and 97 (and lever kind 2).
    static void CheckReview();

    // Announce the next pending item. Called after every game; without a presenter (the
    // simulator, the tests) nothing can be shown, which is answered inline.
    static void pop() {
        MissionAnnouncer* announcer = MissionAnnouncer::getIns();
        if (announcer->getPresenter()) announcer->MissionChecker();
    }
    static void ActiveMissionReset();   // a popup that vanished with its scene blocks nothing

private:
    [[gnu::noinline]] static void lookAfterGame();
};

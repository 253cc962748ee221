/*
 * Clears missions from the figures in HistoryData and PlayingData and from values the caller
 * passes in, and unlocks some levers in RootData. Counted figures go through the header's
 * threshold rows; other conditions are compared directly and rely on setClearNum ignoring a
 * mission already cleared. That call does not save, so a MissionData::Save() must follow for the
 * flags to last.
 */
#include "data/MissionChecker.h"

#include <array>
#include <climits>

#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/MissionPopDelegate.h"
#include "data/PlayingData.h"
#include "data/RootData.h"

using namespace mission_rows;

namespace {

// The chain missions only count a bonus that came this quickly.
constexpr int kRenchanGameLimit = 32;
constexpr int kFirstGameMission = 47;
constexpr int kCeiling32Mission = 48;
constexpr int kCeiling999Mission = 49;

constexpr int kHeitenMission = 60;
constexpr int kHeitenClosedMission = 61;
constexpr int kHeitenSettingFirst = 62;  // 62..67 for settings 1..6
constexpr int kClosingGames = 10400;

// Role of the winning game -> mission (68..75). "STOCK" is not here on purpose.
constexpr std::array<std::string_view, 8> kWhyBonusRoles = {"Bell", "Rep", "Sui", "CheN", "CheK", "CheC", "Rea", "Nil"};
constexpr int kWhyBonusFirst = 68;

constexpr int kLever3Share = 55;
constexpr int kLever4Share = 77;
constexpr int kAllButLastShare = 99;
constexpr int kAllShare = 100;
constexpr int kAllMission = 100;
constexpr int kReviewMission = 96;
constexpr int kHeitenReviewMission = 97;
constexpr int kHeitenReviewLever = 2;

}  // namespace

void MissionChecker::CheckLogin() {
    clearReached<kLoginFirst>(kLoginDays, HistoryData::getIns()->getAllLoginDays());
}

void MissionChecker::CheckIN() { clearReached<kKadouFirst>(kKadou, HistoryData::getIns()->getAllKadou()); }

void MissionChecker::CheckBonus() {
    HistoryData* h = HistoryData::getIns();
    clearReached<kBigFirst>(kAllBig, h->getAllBig());
    clearReached<kRegFirst>(kAllReg, h->getAllReg());
}

void MissionChecker::CheckBonusSeiritsuG() {
    PlayingData* p = PlayingData::getIns();
    MissionData* missions = MissionData::getIns();
    const int game = p->getGame();
    const int tenzyo = p->getTenzyo();
    if (game <= kRenchanGameLimit) clearReached<kRenchanFirst>(kRenchanMax, p->getRenchanMAX());
    if (game == 1) missions->setClearNum(kFirstGameMission);
    // Both must match: a win in game 32 under another ceiling value does not clear 48.
    if (game == 32 && tenzyo == 32) missions->setClearNum(kCeiling32Mission);
    if (game == 999 && tenzyo == 999) missions->setClearNum(kCeiling999Mission);
}

void MissionChecker::lookAfterGame() {
    CheckTotalGame();
    CheckSamai();
    // What the next games need, for the flags as these checks left them.
    using Memo = AfterGameMemo;
    // Read after both checks, since they may clear missions: a flag word taken earlier would no
    // longer match, and the next game would have to look again.
    const MissionData& missions = *MissionData::getIns();
    const int64_t games = nextThreshold<kTotalGameFirst>(missions, kTotalGame);
    const int64_t plus = nextThreshold<kPlusFirst>(missions, kPlusMedal);
    const int64_t minus = nextThreshold<kMinusFirst>(missions, kMinusMedal);  // as a loss
    Memo::word = missions.flagWord(kTotalGameFirst);
    Memo::allGameNext = games <= INT_MAX ? static_cast<int>(games) : INT_MAX;
    // With neither row begun, plus and minus are 1000, so high is 999, low -999 and the span 1998.
    // A balance of -1000 wraps to 4294967295 above low and fails the inline compare.
    const int high = plus <= INT_MAX ? static_cast<int>(plus - 1) : INT_MAX;
    const int low = minus <= INT_MAX ? static_cast<int>(1 - minus) : INT_MIN;  // low < 0 < high
    Memo::medalLow = low;
    // Unsigned because with both rows cleared the range runs from INT_MIN to INT_MAX, a width that
    // overflows int.
    Memo::medalSpan = static_cast<unsigned>(high) - static_cast<unsigned>(low);
}

void MissionChecker::CheckHeiten(int setting, int totalGames) {
    MissionData* missions = MissionData::getIns();
    missions->setClearNum(kHeitenMission);
    if (totalGames < kClosingGames) return;
    missions->setClearNum(kHeitenClosedMission);
    // Setting 3 clears 64. Without the range test 0 would clear 61 and 7 would clear 68, a role
    // mission.
    if (setting >= 1 && setting <= 6) missions->setClearNum(kHeitenSettingFirst + setting - 1);
}

void MissionChecker::CheckWhyBonus(std::string_view role) {
    // The position picks the mission, so the order of the names matters: "Sui" at 2 gives 70. An
    // unlisted role clears nothing.
    for (size_t i = 0; i < kWhyBonusRoles.size(); ++i)
        if (role == kWhyBonusRoles[i]) MissionData::getIns()->setClearNum(kWhyBonusFirst + static_cast<int>(i));
}

void MissionChecker::CheckAchievement() {
    MissionData* missions = MissionData::getIns();
    RootData* root = RootData::getIns();
    const int a = missions->getAchievement();
    if (a >= kLever3Share) root->setLeverKaiho(3);
    if (a >= kLever4Share) root->setLeverKaiho(4);
    if (a == kAllButLastShare) missions->setClearNum(kAllMission);
    if (a >= kAllShare) root->setLeverKaiho(5);
}

void MissionChecker::CheckReview() {
    RootData* root = RootData::getIns();
    MissionData* missions = MissionData::getIns();
    // Each request flag is lowered once handled, so the next call skips it until it is raised
    // again.
    if (root->getNoSaveReview()) {
        missions->setClearNum(kReviewMission);
        root->setNoSaveReview(false);
    }
    if (root->getNoSaveHeitenReview()) {
        missions->setClearNum(kHeitenReviewMission);
        root->setLeverKaiho(kHeitenReviewLever);
        root->setNoSaveHeitenReview(false);
    }
}


// Only the popup flag drops; the pending queues stay as they are.
void MissionChecker::ActiveMissionReset() { MissionAnnouncer::getIns()->setActiveMission(false); }

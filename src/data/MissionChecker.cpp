#include "data/MissionChecker.h"

#include <array>
#include <climits>

#include "data/HistoryData.h"
#include "data/MissionData.h"
#include "data/MissionPopDelegate.h"
#include "data/PlayingData.h"
#include "data/RootData.h"

namespace {

// Threshold rows: mission firstMission + i is cleared once the figure reaches thresholds[i].
constexpr int kTotalGameFirst = 1;
constexpr std::array kTotalGame = {1000, 3000, 5000, 10000, 30000, 50000, 100000, 300000, 500000, 1000000};
constexpr int kLoginFirst = 11;
constexpr std::array kLoginDays = {3, 5, 7, 10, 15, 25, 30, 44, 55, 66};
constexpr int kKadouFirst = 21;
constexpr std::array kKadou = {3, 5, 10, 15, 30, 50, 100, 200, 365};
constexpr int kBigFirst = 30;
constexpr std::array kAllBig = {1, 20, 60, 100, 200};
constexpr int kRegFirst = 35;
constexpr std::array kAllReg = {1, 10, 30, 50, 100};
constexpr int kRenchanFirst = 40;
constexpr std::array kRenchanMax = {1, 3, 5, 7, 9, 15, 20};
constexpr int kPlusFirst = 50;
constexpr std::array kPlusMedal = {1000, 3000, 5000, 7000, 10000};
constexpr int kMinusFirst = 55;
constexpr std::array kMinusMedal = {1000, 2000, 3000, 4000, 5000};  // as losses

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

template <size_t N>
constexpr bool ascending(const std::array<int, N>& a) {
    for (size_t i = 1; i < N; ++i)
        if (a[i] <= a[i - 1]) return false;
    return true;
}
static_assert(ascending(kTotalGame) && ascending(kLoginDays) && ascending(kKadou) && ascending(kAllBig) &&
              ascending(kAllReg) && ascending(kRenchanMax) && ascending(kPlusMedal) && ascending(kMinusMedal));

// The rows run every game and are soon all cleared, so a full row is one mask test. The
// thresholds rise, so the first one not reached ends the row.
template <int First, size_t N>
void clearReached(const std::array<int, N>& thresholds, int value) {
    MissionData& missions = *MissionData::getIns();
    if (missions.allCleared<First, static_cast<int>(N)>()) return;
    for (size_t i = 0; i < N && value >= thresholds[i]; ++i) missions.setClearNum(First + static_cast<int>(i));
}

}  // namespace

void MissionChecker::CheckTotalGame() {
    clearReached<kTotalGameFirst>(kTotalGame, HistoryData::getIns()->getAllGame());
}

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
    if (game == 32 && tenzyo == 32) missions->setClearNum(kCeiling32Mission);
    if (game == 999 && tenzyo == 999) missions->setClearNum(kCeiling999Mission);
}

void MissionChecker::CheckSamai() {
    const int medal = PlayingData::getIns()->getMedal();
    clearReached<kPlusFirst>(kPlusMedal, medal);
    clearReached<kMinusFirst>(kMinusMedal, medal == INT_MIN ? INT_MAX : -medal);
}

void MissionChecker::CheckHeiten(int setting, int totalGames) {
    MissionData* missions = MissionData::getIns();
    missions->setClearNum(kHeitenMission);
    if (totalGames < kClosingGames) return;
    missions->setClearNum(kHeitenClosedMission);
    if (setting >= 1 && setting <= 6) missions->setClearNum(kHeitenSettingFirst + setting - 1);
}

void MissionChecker::CheckWhyBonus(std::string_view role) {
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


void MissionChecker::ActiveMissionReset() { MissionAnnouncer::getIns()->setActiveMission(false); }

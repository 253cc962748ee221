#include "machine/GameCycle.h"

#include "data/CoinLog.h"
#include "data/HistoryData.h"
#include "data/MissionChecker.h"
#include "data/MissionData.h"
#include "data/PlayingData.h"
#include "data/RootData.h"
#include "machine/BonusTable.h"
#include "machine/CoinLogic.h"
#include "machine/Logic.h"
#include "machine/MachineData.h"
#include "machine/ModeChange.h"
#include "machine/PerDrawing.h"
#include "machine/Stock.h"
#include "platform/Random.h"

namespace machine {

namespace {
// Missions cleared by the bonus sequence itself.
constexpr int kMissionArohaStart = 76;
constexpr int kMissionFirstKaku = 78;
constexpr int kMissionStockWon = 80;
constexpr int kMissionHidarikara = 81;
constexpr int kMissionNakakara = 82;
constexpr int kMissionMigikara = 83;
constexpr int kMissionChance = 84;

constexpr std::string_view kVoiceChance = "CV_CHANCE";
constexpr std::string_view kVoiceNakakara = "CV_NAKAKARA";
constexpr std::string_view kVoiceMigikara = "CV_MIGIKARA";
constexpr std::string_view kVoiceHidarikara = "CV_HIDARIKARA";

// "Bell", "Rep" and "Nil" bonus games are stopped by hand one time in this many.
constexpr uint32_t kHandStopOneIn = 100;
constexpr uint32_t kFirstKakuOneIn = 3;

bool coinFlip() { return (platform::random32() & 1u) == 0; }
}  // namespace

// Out of sight of the callers: were the empty default visible, GCC would guard the call of
// every game with a compare against it (speculative devirtualization), which costs a
// listener that overrides it, such as the simulator's, more than it saves one that does not.
#if defined(__GNUC__) && !defined(__clang__)
[[gnu::noipa]]
#endif
void GameCycleListener::gamePlayed(GameResult) {}

// A null listener is replaced by the cycle's own silent_, so calls through listener_ need no null
// test. A listener passed in is not owned and must outlive its use here.
GameCycle::GameCycle(GameCycleListener* listener) : listener_(listener ? listener : &silent_) {}

// --- lever and tick ---------------------------------------------------------------------

void GameCycle::didLeverON() {
    leverHeld_ = true;
    autoCount_ = 0;
    listener_->scheduleTicks();
}

void GameCycle::didLeverOFF() {
    if (!leverHeld_) return;
    leverHeld_ = false;
    listener_->unscheduleTicks();
    ready_ = true;
}

void GameCycle::applyStopRule() {
    if (ignoreLeverLimit_) return;
    RootData& root = *RootData::getIns();
    const int ite = root.getLeverIte();
    if (ite >= 0 && ite < kAutoTurboLever) {
        if (autoCount_ >= kLeverGames[ite]) listener_->unscheduleTicks();
    } else if (ite == kAutoTurboLever) {
        if (root.getAutoTurbo() > 0) {
            const int left = root.getAutoTurbo() - 1;
            root.setAutoTurbo(left);
            figures_.autoturbo = left;
        } else {
            listener_->unscheduleTicks();
        }
    }
    // Any other lever setting has no count limit: the run lasts while the lever is held.
}

// Forced inline: each caller passes a constant kind, and the compiler would otherwise keep
// one shared copy called on every game. The visit's own counters take plain arithmetic: a
// loaded visit is kept within +-2^26 and a day is about 10,500 games, so they cannot wrap;
// the lifetime count saturates.
[[gnu::always_inline]] inline void GameCycle::chargeGame(PlayingData& pd, HistoryData& history, bool bonusGame) {
    pd.setMedalShoji(pd.getMedalShoji() - CoinLogic::kBet);
    if (pd.getMedalShoji() < 0) [[unlikely]] {
        pd.setMedalShoji(pd.getMedalShoji() + kPurchase);
        pd.addToshigaku();
    }
    history.addAllGame(1);
    const int medal = pd.getMedal() - CoinLogic::kBet;
    pd.setMedal(medal);
    if (bonusGame) {
        figures_.medal = medal;
    } else {
        const int game = pd.getGame() + 1;
        pd.setGame(game);
        figures_.game = game;
    }
    const int total = pd.getTotal_Num() + 1;
    pd.setTotal_Num(total);
    figures_.total = total;
}

void GameCycle::ChoiceFlag(float) {
    if (!ready_ || playState_ == PlayState::LineUp) return;
    ready_ = false;

    PlayingData& pd = *PlayingData::getIns();
    // Taken before anything below changes Stock.
    const bool hasStock = pd.getStock() > 0;

    // Closing; a held stock is played out first. The ready flag stays clear until the
    // lever is let go.
    if (closing_ && pd.getTotal_Num() > kLastGame - 1 && !hasStock) [[unlikely]] {
        figures_.medal = pd.getMedal();
        listener_->showEndAlert();
        return;
    }

    ++autoCount_;
    applyStopRule();
    ready_ = true;

    HistoryData& history = *HistoryData::getIns();
    chargeGame(pd, history, false);

    const Role drawnRole = MachineData::getIns()->drawRole();
    CoinLogic::Counting(drawnRole, pd);
    figures_.medal = pd.getMedal();
    listener_->gamePlayed({drawnRole, false});

    // A game played while a bonus is shown counts, but wins nothing. A held stock is only
    // taken when it can be won, so such a game cannot swallow it.
    const bool bonusShown = bonusOnScreen_;
    Role role = drawnRole;
    int drawn;
    if (pd.getTenzyo() == 0) {
        drawn = kDrawBIG;  // the role stays as drawn
    } else if (hasStock) {
        if (!bonusShown) {
            role = Role::STOCK;
            pd.takeStock();
        }
        drawn = kDrawBIG;
    } else {
        drawn = Logic::drawing(drawnRole, pd.getSettei(), pd.getMode(), pd.getGame(), pd.getTenzyo());
    }

    if (drawn != kDrawNone && !bonusShown) [[unlikely]] {
        MissionChecker::CheckWhyBonus(roleName(role));

        const tagTypeBonus type = drawn == kDrawBIG ? tagTypeBonus::BIG : tagTypeBonus::REG;
        if (type == tagTypeBonus::BIG) {
            pd.addBig();
            figures_.big = pd.getBig();
            history.addAllBig();
            pd.setBonusG(kBigGames);
        } else {
            pd.addReg();
            figures_.reg = pd.getReg();
            history.addAllReg();
            pd.setBonusG(kRegGames);
        }

        // A bonus paid from stock keeps the mode.
        if (!hasStock) pd.setMode(ModeChange::changeMode(roleName(role)));

        // Game already counts this game.
        const int game = pd.getGame();
        if (game > kChainWindow) {
            history.setMaxRenchan(pd.getRenchan());
            pd.ResetRenchan();
        } else {
            pd.addRenchan();
        }
        if (game <= kEarlyWindow) {
            pd.addWithin32G();
            history.addRenchanWithin32();
        }
        if (game <= 1) history.addOneRenchan();

        MissionChecker::CheckBonusSeiritsuG();
        BonusTable::Lottery();  // for the mode just set
        if (pd.getTenzyo() == 0) pd.addStock();
        pd.setGame(0);

        if (pd.getDebug()) {
            // Skip mode: the bonus is counted out at once, without reels.
            pd.setstayBonus(true);
            ready_ = false;
            AutoCounting(pd.getBonusG());
            FinishedBonus();
        } else {
            BonusReady(type);
        }
    }

    ratesHeld_ = false;  // the rates follow the games again
    MissionChecker::CheckAfterGame(history, pd);
    MissionChecker::pop();
}

// --- bonus play -------------------------------------------------------------------------

void GameCycle::BonusReady(tagTypeBonus type) {
    PlayingData::getIns()->setstayBonus(true);
    // This stops the ticks but leaves ready_ set; the LineUp state below is what holds back the
    // next game, and it stays through BonusIN until the first BonusLOOP001.
    didLeverOFF();
    playState_ = PlayState::LineUp;
    listener_->bonusReady(type);
}

BonusStart GameCycle::BonusIN() {
    PlayingData& pd = *PlayingData::getIns();
    BonusStart start;
    // Only a damaged save could hold another count here; nearer to 30 reads as a REG.
    start.type = pd.getBonusG() <= kRegGames ? tagTypeBonus::REG : tagTypeBonus::BIG;
    start.name = bonusName(start.type);
    start.wait = start.type == tagTypeBonus::BIG ? kJingleBig : kJingleReg;

    // Rateof runs even with no stock held. Swapping the two tests would change how often it is
    // called and so could shift later random draws.
    if (PerDrawing::Rateof(kArohaStartPercent) && pd.getStock() > 0) {
        MissionData::getIns()->setClearNum(kMissionArohaStart);
        arohaShown_ = true;
        start.aroha = true;
    }
    listener_->bonusStarts(start, pd.getBonusG());
    MissionChecker::CheckBonus();
    MissionChecker::pop();
    return start;
}

void GameCycle::BonusLOOP001() {
    listener_->bonusGameBegins();
    playState_ = PlayState::Idle;

    PlayingData& pd = *PlayingData::getIns();
    holdRates();
    chargeGame(pd, *HistoryData::getIns(), true);

    const Role r = MachineData::getIns()->drawRole();
    const std::string_view role = roleName(r);
    CoinLogic::Counting(r, pd);
    bonusRole_ = role;
    listener_->gamePlayed({r, true});
    listener_->bonusGameRole(role);

    const bool stockWon = Stock::StockLottery(r, pd) == 1;

    if (stockWon) {
        playState_ = PlayState::StockGame;
    } else if (r == Role::Bell || r == Role::Rep || r == Role::Nil) {
        playState_ = platform::random32() % kHandStopOneIn == 0 ? PlayState::ChanceGame : PlayState::Idle;
    } else {
        playState_ = PlayState::ChanceGame;
    }

    MissionData& missions = *MissionData::getIns();
    switch (playState_) {
        case PlayState::StockGame: {
            std::string_view voice = kVoiceChance;
            int mission = kMissionChance;
            if (r == Role::CheC) {
                if (coinFlip()) {
                    voice = kVoiceNakakara;
                    mission = kMissionNakakara;
                }
            } else if (r == Role::CheK || r == Role::Rea) {
                if (coinFlip()) {
                    voice = kVoiceHidarikara;
                    mission = kMissionHidarikara;
                } else {
                    voice = kVoiceMigikara;
                    mission = kMissionMigikara;
                }
            }
            listener_->bonusHandStop(PlayState::StockGame, voice);
            missions.setClearNum(mission);
            MissionChecker::pop();
            break;
        }
        case PlayState::ChanceGame:
            listener_->bonusHandStop(PlayState::ChanceGame, kVoiceChance);
            missions.setClearNum(kMissionChance);
            MissionChecker::pop();
            break;
        default:
            ArohaCheck();
            break;
    }
}

// Call this once per bonus game: the hand-stopped cases fall back to Idle, so a second call would
// take another game off BonusG and schedule BonusLOOP002 again.
void GameCycle::ArohaCheck() {
    switch (playState_) {
        case PlayState::StockGame:
            UpdateInBonus();
            listener_->stockAnnounced();
            arohaShown_ = true;
            // Mission 80 is cleared when the announcement has run, just before BonusLOOP002.
            stockMissionPending_ = true;
            listener_->scheduleBonusLOOP002(kPauseStock);
            playState_ = PlayState::Idle;
            break;
        case PlayState::ChanceGame:
            UpdateInBonus();
            listener_->scheduleBonusLOOP002(kPauseHand);
            playState_ = PlayState::Idle;
            break;
        case PlayState::Idle:
            listener_->bonusAutoStop();
            UpdateInBonus();
            listener_->scheduleBonusLOOP002(kPauseAuto);
            break;
        default:
            break;  // LineUp and BonusEnd end no bonus game
    }
}

void GameCycle::UpdateInBonus() {
    PlayingData& pd = *PlayingData::getIns();
    figures_.medal = pd.getMedal();
    pd.takeBonusG();
    listener_->bonusCoin(CoinLogic::getPayCoin(bonusRole_));
}

void GameCycle::BonusLOOP002() {
    if (stockMissionPending_) {
        stockMissionPending_ = false;
        MissionData::getIns()->setClearNum(kMissionStockWon);
        MissionChecker::pop();
    }
    // The bonus may have been finished before this timed call arrives; returning keeps it from
    // being closed twice. The pending mission above is settled first so that it is not lost.
    if (playState_ == PlayState::BonusEnd) return;

    PlayingData& pd = *PlayingData::getIns();
    if (pd.getBonusG() >= 1) {
        listener_->reelReset();
        return;
    }
    // The coin is flipped last, so a random number is used only when a stock is held and has not
    // been announced yet.
    if (pd.getStock() > 0 && !arohaShown_ && coinFlip()) listener_->arohaAtEnd();
    FinishedBonus();
}

void GameCycle::FinishedBonus() {
    PlayingData& pd = *PlayingData::getIns();
    playState_ = PlayState::BonusEnd;
    pd.setstayBonus(false);
    ready_ = true;
    arohaShown_ = false;
    figures_.medal = pd.getMedal();

    if (pd.getDebug()) {
        refreshCounter();
        return;
    }
    // A bonus finished without being shown (start-up) waits for the next save point.
    if (!bonusOnScreen_) return;

    listener_->bonusClosing();
    saveStores();
}

void GameCycle::refreshCounter() {
    const PlayingData& pd = *PlayingData::getIns();
    figures_.game = 0;
    ratesHeld_ = false;
    figures_.tenzyo = pd.getTenzyo();
    figures_.mode = pd.getMode();
}

void GameCycle::holdRates() {
    // The rates stay on what they were worked out from until the bonus has gone.
    if (ratesHeld_) return;
    figures_.ratesNow();
    ratesHeld_ = true;
}

CounterFigures GameCycle::figures() const {
    CounterFigures f = figures_;
    if (!ratesHeld_) f.ratesNow();
    return f;
}

void GameCycle::loadFigures() {
    const PlayingData& pd = *PlayingData::getIns();
    CounterFigures f;
    f.game = pd.getGame();
    f.total = pd.getTotal_Num();
    f.tenzyo = pd.getTenzyo();
    f.settei = pd.getSettei();
    f.mode = pd.getMode();
    f.autoturbo = RootData::getIns()->getAutoTurbo();
    f.medal = pd.getMedal();
    f.big = pd.getBig();
    f.reg = pd.getReg();
    figures_ = f;
    ratesHeld_ = false;
}

void GameCycle::AutoCounting(int n) {
    PlayingData& pd = *PlayingData::getIns();
    MachineData& machine = *MachineData::getIns();
    HistoryData& history = *HistoryData::getIns();
    if (n > 0) holdRates();
    for (int i = 0; i < n; ++i) {
        chargeGame(pd, history, true);
        const Role r = machine.drawRole();
        CoinLogic::Counting(r, pd);
        listener_->gamePlayed({r, true});
        Stock::StockLottery(r, pd);
        pd.setBonusG(pd.getBonusG() - 1);
    }
}

void GameCycle::CheckBonus() {
    if (PlayingData::getIns()->getBonusG() <= 0) return;
    AutoCounting(PlayingData::getIns()->getBonusG());
    figures_.game = 0;
    FinishedBonus();
}

bool GameCycle::lineupVoice() {
    // BonusG equals the full BIG count only until the first game is taken off; a REG or a bonus
    // under way returns without a random draw.
    if (PlayingData::getIns()->getBonusG() != kBigGames) return false;
    if (platform::random32() % kFirstKakuOneIn != 0) return false;
    MissionData::getIns()->setClearNum(kMissionFirstKaku);
    return true;
}

void GameCycle::saveStores() {
    // Lives until the function returns, so it spans all five saves and must stay ahead of them.
    datastore::SavePoint set;
    CoinLog::getIns()->Save();
    HistoryData::getIns()->Save();
    MissionData::getIns()->Save();
    PlayingData::getIns()->Save();
    RootData::getIns()->Save();
}

}  // namespace machine

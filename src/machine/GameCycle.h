#pragma once
// The game cycle and the books of a bonus, without any drawing.
//
// The play scene owns one GameCycle and forwards its lever, tick and bonus-step operations
// to it; the cycle reads and writes the stores, keeps the data counter's figures
// (figures(), read by the scene after each step) and tells the scene what else to show
// through GameCycleListener. Every operation keeps the order of steps of the game exactly,
// since that order decides which figures a player sees and which random numbers each
// lottery gets. Tests and the simulator run the cycle with a listener that ignores most of it.
//
//   lever and tick ........ didLeverON, didLeverOFF, ChoiceFlag
//   bonus lineup and play . BonusReady, BonusIN, BonusLOOP001, ArohaCheck, UpdateInBonus,
//                           BonusLOOP002, FinishedBonus
//   without reels ......... AutoCounting, CheckBonus
#include <string_view>

#include "machine/CounterFigures.h"
#include "machine/PlayState.h"
#include "machine/Role.h"

class HistoryData;
class PlayingData;

namespace machine {

// What the bonus start tells the scene.
struct BonusStart {
    tagTypeBonus type = tagTypeBonus::BIG;
    std::string_view name;  // "BIG" or "REG"
    float wait = 0;         // seconds of the jingle before the music and the first game
    bool aroha = false;     // the stock announcement was made: the music is "BGM_002"
};

// One game, as the cycle reports it once it has been charged, drawn and paid.
struct GameResult {
    Role role;       // as drawn (a bonus won from stock is still reported with its drawn role)
    bool bonusGame;  // a bonus game; false for a normal game
};

// What the views and the scene must be told. Every operation has an empty default so a
// listener overrides only what it draws.
class GameCycleListener {
public:
    virtual ~GameCycleListener() = default;

    // The tick: schedule ChoiceFlag every 0.02 s / unschedule it.
    virtual void scheduleTicks() {}
    virtual void unscheduleTicks() {}
    // The machine has closed for the day.
    virtual void showEndAlert() {}

    // The one call of every game, normal or bonus. It comes before any bonus decision, so
    // the play data still holds the mode the game was drawn in and the bonuses before it.
    // (Empty, like the others; defined in GameCycle.cpp.)
    virtual void gamePlayed(GameResult game);

    // A bonus is won and booked; the play state is LineUp. The scene springs the lever back,
    // vibrates, creates the bonus view with its lamp pattern, stops the music, runs the
    // butterfly lamps, shows the stop buttons and reels with the bonus symbols, and plays
    // the flash sound.
    virtual void bonusReady(tagTypeBonus type) {}
    // The bonus starts after its lineup: Aroha on the bonus view when start.aroha, then the
    // game label (setGame(bonusGames), animateGameLabel), the beam and the rotation.
    virtual void bonusStarts(const BonusStart& start, int bonusGames) {}
    // A bonus game begins: the bonus view lights up again (Darkness(false)).
    virtual void bonusGameBegins() {}
    // The bonus game's role, for the reels (setRole).
    virtual void bonusGameRole(std::string_view role) {}
    // The bonus game is stopped by hand (StockGame or ChanceGame): darken the bonus view,
    // show the stop buttons, resume the reels and play the voice.
    virtual void bonusHandStop(PlayState state, std::string_view voice) {}
    // An automatic bonus game lands: all three reels at once, "SE_REEL_STOP_PAY".
    virtual void bonusAutoStop() {}
    // The net medals of the bonus game for the bonus view (addCoin).
    virtual void bonusCoin(int net) {}
    // A bonus game won a stock: music stopped, Aroha on the bonus view, "CV_AROHA",
    // music "BGM_002".
    virtual void stockAnnounced() {}
    // Call BonusLOOP002 after this many seconds (a timed action on the scene).
    virtual void scheduleBonusLOOP002(float seconds) {}
    // Next bonus game: reset the reels (ReelReset); the reels report didResetReel.
    virtual void reelReset() {}
    // The Aroha effect and voice at the end of a bonus.
    virtual void arohaAtEnd() {}
    // A played-out bonus closes: music stopped, "SINGLE_BONUSEND", "BGM_001", the reel
    // and bonus views fade out (then MoveFinished and refreshCounter()).
    virtual void bonusClosing() {}
};

class GameCycle {
public:
    // Games per lever press by RootData::getLeverIte(); kind 5 runs on auto-turbo credits.
    static constexpr int kLeverGames[] = {1, 3, 5, 10, 100};
    static constexpr int kAutoTurboLever = 5;
    static constexpr int kLastGame = 10400;   // a tick finding Total_Num above 10399 closes
    static constexpr int kChainWindow = 100;  // a bonus after more games starts a new chain
    static constexpr int kEarlyWindow = 32;
    static constexpr int kPurchase = 50;      // medals bought when the medals in hand run out
    static constexpr float kArohaStartPercent = 8.69f;
    // Pauses after a bonus game before BonusLOOP002.
    static constexpr float kPauseAuto = 0.32f, kPauseHand = 0.4f, kPauseStock = 2.0f;
    static constexpr float kJingleBig = 7.3f, kJingleReg = 3.8f;

    explicit GameCycle(GameCycleListener* listener = nullptr);
    virtual ~GameCycle() = default;
    GameCycle(const GameCycle&) = delete;
    GameCycle& operator=(const GameCycle&) = delete;

    void setListener(GameCycleListener* listener) { listener_ = listener ? listener : &silent_; }

    // --- the lever and the tick ---
    void didLeverON();
    void didLeverOFF();
    // Plays one game (or closes the machine, or does nothing while a bonus waits).
    void ChoiceFlag(float dt = 0);

    // --- bonus play ---
    void BonusReady(tagTypeBonus type);
    // The lineup is complete: the bonus starts. The scene then plays the jingle, waits,
    // starts the music unless the play state is BonusEnd and resets the reels.
    BonusStart BonusIN();
    // One bonus game: charged, drawn, paid, stock lottery, and how it is stopped.
    void BonusLOOP001();
    // Ends a bonus game by the play state and asks for BonusLOOP002 after its pause.
    void ArohaCheck();
    void UpdateInBonus();
    // Next bonus game (reelReset) or the end of the bonus.
    void BonusLOOP002();
    void FinishedBonus();
    // Plays n bonus games without reels.
    void AutoCounting(int n);
    // Finishes a bonus found in progress (the play scene's start).
    void CheckBonus();
    // The counter figures shown once a bonus has gone: game 0, averages, ceiling, mode.
    void refreshCounter();
    // What the data counter shows now.
    CounterFigures figures() const;
    // The counter's figures taken afresh from the stores, as when the counter is built.
    void loadFigures();
    // The right reel stopped first at a BIG's lineup: the 1-in-3 voice "CV_1KAKU"
    // (mission 78 cleared when it plays).
    bool lineupVoice();

    // --- state ---
    // The scene tells the cycle while its bonus view is up: a game played then wins no
    // bonus, and a bonus played out on screen is saved when it ends.
    void setBonusOnScreen(bool onScreen) { bonusOnScreen_ = onScreen; }
    bool isBonusOnScreen() const { return bonusOnScreen_; }
    PlayState getPlayState() const { return playState_; }
    void setPlayState(PlayState s) { playState_ = s; }
    bool isLeverHeld() const { return leverHeld_; }
    bool isReady() const { return ready_; }
    int getAutoCount() const { return autoCount_; }
    bool getArohaShown() const { return arohaShown_; }
    std::string_view getBonusRole() const { return bonusRole_; }

    // Headless runs (the simulator): play through the auto-lever limits without spending
    // auto-turbo credits, and optionally never close for the day.
    void setIgnoreLeverLimit(bool ignore) { ignoreLeverLimit_ = ignore; }
    void setClosing(bool closing) { closing_ = closing; }

    // The five main stores, in the order of every save point.
    static void saveStores();

private:
    void applyStopRule();
    void chargeGame(PlayingData& pd, HistoryData& history, bool bonusGame);
    // Before bonus games: the counter's rates stop following the games.
    void holdRates();

    GameCycleListener silent_;
    GameCycleListener* listener_;
    CounterFigures figures_;
    // While set, figures_ holds the rates' own figures (a bonus is being played); otherwise
    // the rates are worked out from the games and counts as they stand.
    bool ratesHeld_ = false;

    bool leverHeld_ = false;
    int autoCount_ = 0;
    bool ready_ = true;
    PlayState playState_ = PlayState::Idle;
    std::string_view bonusRole_;
    bool arohaShown_ = false;
    bool stockMissionPending_ = false;
    bool ignoreLeverLimit_ = false;
    bool closing_ = true;
    bool bonusOnScreen_ = false;
};

}  // namespace machine

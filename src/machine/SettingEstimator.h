#pragma once
// The setting estimate (設定推測): how likely each setting 1..6 is, given what the player
// has seen of the visit: its games, bells, and BIG and REG over its normal games.
//
// The bell count has an exact likelihood: a bell is drawn in every game, bonus games
// included, with the role list's own entry count. The bonus counts have none, since modes,
// ceilings and stocks make bonuses come in clusters; their likelihood comes from a table
// of the bonus counts the machine itself produced (palmora-sim --likelihood-table, playing
// the game's own code). Per setting and grid of normal-game counts the table holds the
// moments of BIG and REG, which give a smooth model (K = BIG + REG negative binomial, BIG
// given K beta-binomial), and, where days were seen, how often each (BIG, REG) cell came up,
// as a correction of that model: the estimate is right cell by cell, not only on average.
// Between grid points the two neighbours' likelihoods are mixed; past the cells' reach the
// correction fades out and the model stands alone.
#include <array>
#include <cstddef>
#include <cstdint>

namespace machine {

// What the data counter shows of a visit.
struct SettingEvidence {
    int64_t games = 0;        // every game, bonus games included
    int64_t normalGames = 0;  // games outside a bonus
    int64_t bells = 0;
    int64_t big = 0, reg = 0;

    // The visit in the play data. Normal games are the games less the bonus games played
    // (each BIG books 70, each REG 30; a bonus in progress has BonusG of them still to come).
    static SettingEvidence ofPlayData();

    // Why no visit can have produced these counts (a damaged save, a mistyped command
    // line), or nullptr when one can: negative counts, more normal games or bells than
    // games, bonus games out of step with BIG and REG, more bonuses than normal games.
    const char* impossible() const;
};

struct SettingEstimate {
    bool possible = true;                 // false: the evidence is impossible, the prior stands
    std::array<double, 6> probability{};  // setting 1 first; sums to 1
    double highSetting = 0;               // setting 4 or higher
    double payoutRate = 0;                // expected medals paid per medal bet (機械割)
};

// BIG and REG after a number of normal games, over many visits of one setting.
struct BonusMoments {
    double meanBig = 0, meanReg = 0;
    double varBig = 0, varReg = 0, covBigReg = 0;
};

class SettingEstimator {
public:
    static constexpr int kSettings = 6;
    using Enabled = std::array<bool, kSettings>;  // setting 1 first

    // The likelihoods the estimate rests on. Anything but the defaults is wrong on purpose,
    // kept so that the calibration can show how much it is.
    // Fitted is the table's cells over the moments model; Moments the model alone.
    enum class Bonus { Fitted, Moments, Poisson, Ignored };
    enum class BellGames { All, NormalOnly };
    struct Model {
        Bonus bonus = Bonus::Fitted;
        BellGames bellGames = BellGames::All;
    };

    // The prior is even over the enabled settings (the setting is drawn evenly among them);
    // none enabled means all six, as the draw does. Impossible evidence gives the prior,
    // marked as not possible; nothing is ever infinite or undefined.
    static SettingEstimate estimate(const SettingEvidence& e, const Enabled& enabled, const Model& model);
    static SettingEstimate estimate(const SettingEvidence& e, const Enabled& enabled) {
        return estimate(e, enabled, Model{});
    }

    // Log-likelihoods of one setting, up to a term that is the same for every setting.
    static double bellLogLikelihood(int setting, int64_t games, int64_t bells);
    static double bonusLogLikelihood(int setting, int64_t normalGames, int64_t big, int64_t reg, Bonus bonus);
    // The smooth model's log-probability of BIG and REG for the given moments.
    static double momentsLogLikelihood(const BonusMoments& m, int64_t big, int64_t reg);
    // The table's correction of the model at cell grid point i, in natural log (0 where the
    // table holds no days).
    static double cellCorrection(int setting, int i, int64_t big, int64_t reg);
    static int cellGridSize();
    static size_t cellCount();

    // The chance of a bell in one game at a setting, from the role list's entry count.
    static double bellChance(int setting);

    // --- the table -------------------------------------------------------------------------
    // The payout rate of a day at each setting, and the moments of the bonus counts at the
    // table's grid of normal games (interpolated between, extended past its end).
    static double payoutRate(int setting);
    static int gridSize();
    static int gridGames(int i);
    static BonusMoments gridMoments(int setting, int i);
    static BonusMoments moments(int setting, double normalGames);
    static int tableVisits();
};

}  // namespace machine

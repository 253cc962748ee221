#include "machine/SettingEstimator.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "data/PlayingData.h"
#include "machine/MachineData.h"

namespace machine {

namespace {

#include "machine/SettingTable.inc"

constexpr int kGridSize = static_cast<int>(std::size(settingtable::kGrid));
static_assert(kGridSize >= 2, "the table needs two points to extend past its end");
constexpr int kCellPoints = settingtable::kCellPoints;
static_assert(kCellPoints >= 1 && kCellPoints <= kGridSize, "cells sit at grid points");
// Past the last point with cells, the correction fades out over this many normal games.
constexpr double kCellFade = 1000;

// Far beyond any visit (a day is 10400 games, a save holds 32-bit counts) and far below
// where 70 times a count or double precision in the sums below would give out.
constexpr int64_t kCountLimit = int64_t{1} << 40;
constexpr int kBigGames = 70, kRegGames = 30;

double count(int64_t v) { return std::clamp(static_cast<double>(v), 0.0, static_cast<double>(kCountLimit)); }

double logAddExp(double a, double b) {
    if (a < b) std::swap(a, b);
    if (b == -std::numeric_limits<double>::infinity()) return a;
    return a + std::log1p(std::exp(b - a));
}

BonusMoments at(int setting, int i) {
    const double* m = settingtable::kMoments[setting - 1][i];
    return {m[0], m[1], m[2], m[3], m[4]};
}

BonusMoments mix(const BonusMoments& a, const BonusMoments& b, double t) {
    auto lerp = [t](double x, double y) { return x + (y - x) * t; };
    return {lerp(a.meanBig, b.meanBig), lerp(a.meanReg, b.meanReg), lerp(a.varBig, b.varBig),
            lerp(a.varReg, b.varReg), lerp(a.covBigReg, b.covBigReg)};
}

double logChoose(double n, double k) { return std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1); }
double logBeta(double a, double b) { return std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b); }

double logPoisson(double k, double mean) {
    if (mean <= 0) return k == 0 ? 0 : -std::numeric_limits<double>::infinity();
    return k * std::log(mean) - mean - std::lgamma(k + 1);
}

// Negative binomial with the given mean and variance; Poisson when it is not overdispersed.
double logNegBinomial(double k, double mean, double var) {
    if (mean <= 0 || var <= mean * (1 + 1e-9)) return logPoisson(k, mean);
    const double r = mean * mean / (var - mean);
    return std::lgamma(k + r) - std::lgamma(r) - std::lgamma(k + 1) + r * std::log(r / (r + mean)) +
           k * std::log(mean / (r + mean));
}

// Beta-binomial of k out of n with mean share p and intra-class correlation rho.
double logBetaBinomial(double k, double n, double p, double rho) {
    if (n <= 0) return k == 0 ? 0 : -std::numeric_limits<double>::infinity();
    p = std::clamp(p, 1e-6, 1 - 1e-6);
    if (rho < 1e-9) return logChoose(n, k) + k * std::log(p) + (n - k) * std::log1p(-p);
    const double s = 1 / rho - 1;
    return logChoose(n, k) + logBeta(k + p * s, n - k + (1 - p) * s) - logBeta(p * s, (1 - p) * s);
}

}  // namespace

SettingEvidence SettingEvidence::ofPlayData() {
    const PlayingData& pd = *PlayingData::getIns();
    SettingEvidence e;
    e.games = pd.getTotal_Num();
    e.bells = pd.getBell();
    e.big = pd.getBig();
    e.reg = pd.getReg();
    // Normal games as the counter's figures give them; a damaged save's figures come out as
    // impossible evidence rather than being mended into a plausible visit.
    const int64_t bonusGames = kBigGames * e.big + kRegGames * e.reg - pd.getBonusG();
    e.normalGames = e.games - bonusGames;
    return e;
}

const char* SettingEvidence::impossible() const {
    if (games < 0 || normalGames < 0 || bells < 0 || big < 0 || reg < 0) return "a count is negative";
    if (games > kCountLimit) return "more games than any visit holds";
    if (normalGames > games) return "more normal games than games";
    if (bells > games) return "more bells than games";
    // Each term on its own first, so the sums below stay far from overflowing.
    if (big > normalGames || reg > normalGames || big + reg > normalGames)
        return "more bonuses than normal games (each is won in one)";
    // Each BIG books 70 bonus games and each REG 30; only the last bonus may still be in
    // progress, with at most all of its games to come.
    const int64_t booked = kBigGames * big + kRegGames * reg;
    const int64_t toCome = booked - (games - normalGames);
    const int64_t lastBonus = big > 0 ? kBigGames : reg > 0 ? kRegGames : 0;
    if (toCome < 0) return "more bonus games than BIG and REG give (70 a BIG, 30 a REG)";
    if (toCome > lastBonus) return "fewer bonus games than BIG and REG give (70 a BIG, 30 a REG)";
    return nullptr;
}

double SettingEstimator::bellChance(int setting) {
    return static_cast<double>(MachineData::entryCount(setting, Role::Bell)) / kRoleListSize;
}

double SettingEstimator::payoutRate(int setting) { return settingtable::kPayoutRate[std::clamp(setting, 1, 6) - 1]; }
int SettingEstimator::gridSize() { return kGridSize; }
int SettingEstimator::gridGames(int i) { return settingtable::kGrid[std::clamp(i, 0, kGridSize - 1)]; }
int SettingEstimator::tableVisits() { return settingtable::kVisits; }
int SettingEstimator::cellGridSize() { return kCellPoints; }
size_t SettingEstimator::cellCount() { return std::size(settingtable::kCells); }

BonusMoments SettingEstimator::gridMoments(int setting, int i) {
    return at(std::clamp(setting, 1, 6), std::clamp(i, 0, kGridSize - 1));
}

BonusMoments SettingEstimator::moments(int setting, double n) {
    setting = std::clamp(setting, 1, 6);
    const auto& g = settingtable::kGrid;
    n = std::max(0.0, n);
    if (n <= g[0]) return mix(BonusMoments{}, at(setting, 0), n / g[0]);
    // Past the end the counts go on growing as they did over the last stretch (a visit that
    // long is a renewal process well past its start: means and variances grow in step).
    int i = static_cast<int>(std::upper_bound(std::begin(g), std::end(g), n) - std::begin(g)) - 1;
    i = std::min(i, kGridSize - 2);
    return mix(at(setting, i), at(setting, i + 1), (n - g[i]) / (g[i + 1] - g[i]));
}

double SettingEstimator::bellLogLikelihood(int setting, int64_t games, int64_t bells) {
    const double n = count(games), k = std::min(count(bells), n);
    const double p = bellChance(setting);
    return k * std::log(p) + (n - k) * std::log1p(-p);
}

double SettingEstimator::momentsLogLikelihood(const BonusMoments& m, int64_t big, int64_t reg) {
    const double b = count(big), r = count(reg);
    // Bonuses after no games at all: the means are kept a hair above zero, so the model
    // stays finite (and very small) for any counts.
    constexpr double kFloor = 1e-9;
    const double meanBig = std::max(m.meanBig, kFloor), meanReg = std::max(m.meanReg, kFloor);
    const double meanK = meanBig + meanReg;
    const double varK = std::max(m.varBig + m.varReg + 2 * m.covBigReg, meanK);
    // BIG given K: share p, and the overdispersion that reproduces the variance of BIG.
    const double p = meanBig / meanK;
    double rho = 0;
    if (const double q = p * (1 - p); q > 0) {
        const double within = (m.varBig - p * p * varK) / q;  // E[K] + rho (E[K^2] - E[K])
        const double pairs = varK + meanK * meanK - meanK;
        if (pairs > 0) rho = std::clamp((within - meanK) / pairs, 0.0, 0.5);
    }
    return logNegBinomial(b + r, meanK, varK) + logBetaBinomial(b, b + r, p, rho);
}

double SettingEstimator::cellCorrection(int setting, int i, int64_t big, int64_t reg) {
    if (i < 0 || i >= kCellPoints || big < 0 || reg < 0) return 0;
    const uint32_t first = settingtable::kRowStart[i], rows = settingtable::kRowStart[i + 1] - first;
    if (big >= rows) return 0;
    const settingtable::Row& row = settingtable::kRows[first + big];
    if (reg < row.regFrom || reg >= row.regFrom + row.regCount) return 0;
    const int8_t q = settingtable::kCells[row.cell + (reg - row.regFrom)][std::clamp(setting, 1, 6) - 1];
    return q * settingtable::kCorrectionStep;
}

double SettingEstimator::bonusLogLikelihood(int setting, int64_t normalGames, int64_t big, int64_t reg, Bonus bonus) {
    if (bonus == Bonus::Ignored) return 0;
    const double n = count(normalGames);
    if (bonus == Bonus::Poisson) {
        const BonusMoments m = moments(setting, n);
        constexpr double kFloor = 1e-9;
        return logPoisson(count(big), std::max(m.meanBig, kFloor)) + logPoisson(count(reg), std::max(m.meanReg, kFloor));
    }
    if (bonus == Bonus::Moments) return momentsLogLikelihood(moments(setting, n), big, reg);

    const auto& g = settingtable::kGrid;
    // The likelihood at grid point i: the model at the point's own moments with its cells.
    auto atPoint = [&](int i) {
        if (big + reg > g[i]) return -std::numeric_limits<double>::infinity();
        return momentsLogLikelihood(at(setting, i), big, reg) + cellCorrection(setting, i, big, reg);
    };
    if (n <= g[0]) {
        // Towards no games at all, where nothing but 0 and 0 can have been seen.
        const double t = n / g[0];
        const double none = big == 0 && reg == 0 ? std::log1p(-t) : -std::numeric_limits<double>::infinity();
        return t <= 0 ? (big == 0 && reg == 0 ? 0 : -std::numeric_limits<double>::infinity())
                      : logAddExp(none, std::log(t) + atPoint(0));
    }
    const int last = kCellPoints - 1;
    if (n >= g[last]) {
        const double fade = std::max(0.0, 1 - (n - g[last]) / kCellFade);
        return momentsLogLikelihood(moments(setting, n), big, reg) + fade * cellCorrection(setting, last, big, reg);
    }
    const int i = static_cast<int>(std::upper_bound(std::begin(g), std::begin(g) + kCellPoints, n) - std::begin(g)) - 1;
    const double t = (n - g[i]) / (g[i + 1] - g[i]);
    if (t <= 0) return atPoint(i);
    return logAddExp(std::log1p(-t) + atPoint(i), std::log(t) + atPoint(i + 1));
}

SettingEstimate SettingEstimator::estimate(const SettingEvidence& e, const Enabled& enabled, const Model& model) {
    Enabled on = enabled;
    if (std::none_of(on.begin(), on.end(), [](bool b) { return b; })) on.fill(true);
    const bool possible = e.impossible() == nullptr;

    std::array<double, kSettings> logPost{};
    double best = -std::numeric_limits<double>::infinity();
    for (int s = 1; s <= kSettings; ++s) {
        double l = -std::numeric_limits<double>::infinity();
        if (on[s - 1]) {
            const int64_t bellGames = model.bellGames == BellGames::All ? e.games : e.normalGames;
            l = !possible ? 0
                          : bellLogLikelihood(s, bellGames, e.bells) +
                                bonusLogLikelihood(s, e.normalGames, e.big, e.reg, model.bonus);
            if (std::isnan(l)) l = -std::numeric_limits<double>::infinity();
        }
        logPost[s - 1] = l;
        best = std::max(best, l);
    }

    SettingEstimate out;
    out.possible = possible;
    double total = 0;
    for (int s = 0; s < kSettings; ++s) {
        // Nothing finite (evidence the table's days never showed, at every enabled setting):
        // the prior stands.
        const double w = !on[s] ? 0 : std::isfinite(best) ? std::exp(logPost[s] - best) : 1;
        out.probability[s] = w;
        total += w;
    }
    for (int s = 0; s < kSettings; ++s) {
        out.probability[s] /= total;
        if (s >= 3) out.highSetting += out.probability[s];
        out.payoutRate += out.probability[s] * payoutRate(s + 1);
    }
    return out;
}

}  // namespace machine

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

// Far beyond any visit (a day is 10400 games) and far below where double precision in the
// sums below would give out; a damaged save's counts are held to it.
constexpr double kCountLimit = 1e12;
constexpr int kBigGames = 70, kRegGames = 30;

double count(int64_t v) { return std::clamp(static_cast<double>(v), 0.0, kCountLimit); }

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
    e.games = std::max(0, pd.getTotal_Num());
    e.bells = std::max(0, pd.getBell());
    e.big = std::max(0, pd.getBig());
    e.reg = std::max(0, pd.getReg());
    const int64_t bonusGames = kBigGames * e.big + kRegGames * e.reg - std::max(0, pd.getBonusG());
    e.normalGames = std::max<int64_t>(0, e.games - std::max<int64_t>(0, bonusGames));
    return e;
}

double SettingEstimator::bellChance(int setting) {
    return static_cast<double>(MachineData::entryCount(setting, Role::Bell)) / kRoleListSize;
}

double SettingEstimator::payoutRate(int setting) { return settingtable::kPayoutRate[std::clamp(setting, 1, 6) - 1]; }
int SettingEstimator::gridSize() { return kGridSize; }
int SettingEstimator::gridGames(int i) { return settingtable::kGrid[std::clamp(i, 0, kGridSize - 1)]; }
int SettingEstimator::tableVisits() { return settingtable::kVisits; }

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

double SettingEstimator::bonusLogLikelihood(int setting, int64_t normalGames, int64_t big, int64_t reg, Bonus bonus) {
    if (bonus == Bonus::Ignored) return 0;
    const BonusMoments m = moments(setting, count(normalGames));
    const double b = count(big), r = count(reg);
    // A damaged save may claim bonuses after no games at all: the means are kept a hair above
    // zero, so every setting still gets a finite (and very small) likelihood.
    constexpr double kFloor = 1e-9;
    const double meanBig = std::max(m.meanBig, kFloor), meanReg = std::max(m.meanReg, kFloor);
    if (bonus == Bonus::Poisson) return logPoisson(b, meanBig) + logPoisson(r, meanReg);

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

SettingEstimate SettingEstimator::estimate(const SettingEvidence& e, const Enabled& enabled, const Model& model) {
    Enabled on = enabled;
    if (std::none_of(on.begin(), on.end(), [](bool b) { return b; })) on.fill(true);

    std::array<double, kSettings> logPost{};
    double best = -std::numeric_limits<double>::infinity();
    for (int s = 1; s <= kSettings; ++s) {
        double l = -std::numeric_limits<double>::infinity();
        if (on[s - 1]) {
            const int64_t bellGames = model.bellGames == BellGames::All ? e.games : e.normalGames;
            l = bellLogLikelihood(s, bellGames, e.bells) +
                bonusLogLikelihood(s, e.normalGames, e.big, e.reg, model.bonus);
            if (std::isnan(l)) l = -std::numeric_limits<double>::infinity();
        }
        logPost[s - 1] = l;
        best = std::max(best, l);
    }

    SettingEstimate out;
    double total = 0;
    for (int s = 0; s < kSettings; ++s) {
        // Nothing finite (cannot happen with the clamps above): the prior stands.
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

// The setting estimate, as the results panel computes it when it opens: six settings, each
// a bell term and the bonus terms read from the table.
#include <benchmark/benchmark.h>

#include "machine/SettingEstimator.h"

namespace {

using machine::SettingEstimator;
using machine::SettingEvidence;

// A spread of visits a player can see, so no two calls in a row see the same figures: off
// the table's grid and on it, past the table's cells, bonuses of both kinds.
SettingEvidence visit(int64_t i) {
    const int64_t normal = 30 + (i * 977) % 7500;
    const int64_t big = normal / 95 + i % 5, reg = normal / 260 + i % 3;
    const int64_t games = normal + 70 * big + 30 * reg;
    return {games, normal, games / 140 + i % 7, big, reg};
}

void BM_Estimate(benchmark::State& state) {
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SettingEstimator::estimate(visit(i++), all));
}
BENCHMARK(BM_Estimate);

void BM_EstimateBellsOnly(benchmark::State& state) {
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    const SettingEstimator::Model bells{.bonus = SettingEstimator::Bonus::Ignored};
    int64_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(SettingEstimator::estimate(visit(i++), all, bells));
}
BENCHMARK(BM_EstimateBellsOnly);

// A damaged save's counts: refused before any likelihood is read.
void BM_EstimateDamaged(benchmark::State& state) {
    const SettingEstimator::Enabled all{true, true, true, true, true, true};
    const SettingEvidence e{2147483647, 2147483647, 2147483647, 2147483647, 2147483647};
    for (auto _ : state) benchmark::DoNotOptimize(SettingEstimator::estimate(e, all));
}
BENCHMARK(BM_EstimateDamaged);

}  // namespace

BENCHMARK_MAIN();

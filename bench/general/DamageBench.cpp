// The class index and the cycle damage run once per counted cycle of every channel.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/general/Damage.h"
#include "platform/Profile.h"

namespace {

std::vector<double> turningPoints(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = 300.0 * std::sin(0.37 * static_cast<double>(i)) * (i % 2 ? 1.0 : -0.6);
  return v;
}

void BM_ClassIndex(benchmark::State& state) {
  const auto v = turningPoints(1 << 16);
  for (auto _ : state) {
    unsigned sum = 0;
    for (double x : v) sum += GetClassIndex(nullptr, 64, 400.0, -400.0, 12.5, x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size()));
}
BENCHMARK(BM_ClassIndex);

void BM_CycleDamage(benchmark::State& state) {
  const auto v = turningPoints(1 << 16);
  CMainDamageParams r(kv::Profile("/nonexistent/profile.ini"));
  r.MeanStress = static_cast<std::int16_t>(state.range(0));
  r.TanaTen = 0.3;
  r.ELim = 120.0;
  const std::vector<CMainDamageParams> params{r};
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 1; i < v.size(); ++i)
      sum += CalcCycleDamage(v[i - 1], v[i], 1, MINER_ELEMENTARY, params);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(v.size() - 1));
}
BENCHMARK(BM_CycleDamage)->Arg(0)->Arg(1)->Arg(2);

}  // namespace

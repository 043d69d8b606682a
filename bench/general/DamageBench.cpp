// The class index and the cycle damage run once per counted cycle of every channel. Each is
// timed in the same iteration as a lower bound of the same work: for the class index the
// arithmetic of one class (a division, a floor, a clamp), for the cycle damage a vectorised
// pass over the same turning points (the sum of the ranges), as the counting benchmark divides
// by a memory pass. The ratios are of the fastest iterations of each, on one thread; the
// program prints them with their limits and exits with 1 when one is missed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/general/Damage.h"
#include "platform/Profile.h"
#include "../support/Verdict.h"

namespace {

std::vector<double> turningPoints(std::size_t n) {
  std::vector<double> v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = 300.0 * std::sin(0.37 * static_cast<double>(i)) * (i % 2 ? 1.0 : -0.6);
  return v;
}

std::map<std::string, double> g_ratios;

// Times `own` and `least` in every iteration and keeps the fastest of each.
template <class Own, class Least>
void againstLeast(benchmark::State& state, const std::string& name, Own own, Least least) {
  using Clock = std::chrono::steady_clock;
  double ownBest = 1e30, leastBest = 1e30;
  for (auto _ : state) {
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(least());
    auto t1 = Clock::now();
    benchmark::DoNotOptimize(own());
    auto t2 = Clock::now();
    leastBest = std::min(leastBest, std::chrono::duration<double, std::micro>(t1 - t0).count());
    ownBest = std::min(ownBest, std::chrono::duration<double, std::micro>(t2 - t1).count());
  }
  state.counters["own_us"] = ownBest;
  state.counters["least_us"] = leastBest;
  state.counters["ratio"] = ownBest / leastBest;
  g_ratios[name] = ownBest / leastBest;
}

void BM_ClassIndex(benchmark::State& state) {
  const auto v = turningPoints(1 << 16);
  againstLeast(
      state, "class index",
      [&] {
        unsigned sum = 0;
        for (double x : v) sum += GetClassIndex(nullptr, 64, 400.0, -400.0, 12.5, x);
        return sum;
      },
      [&] {
        unsigned sum = 0;
        for (double x : v) sum += static_cast<unsigned>(std::clamp(std::floor((x + 400.0) / 12.5), 0.0, 63.0));
        return sum;
      });
}
BENCHMARK(BM_ClassIndex)->Iterations(2000);

void BM_CycleDamage(benchmark::State& state) {
  const auto v = turningPoints(1 << 16);
  CMainDamageParams r(kv::Profile("/nonexistent/profile.ini"));
  r.MeanStress = static_cast<std::int16_t>(state.range(0));
  r.TanaTen = 0.3;
  r.ELim = 120.0;
  const std::vector<CMainDamageParams> params{r};
  againstLeast(
      state, "cycle damage, mean-stress mode " + std::to_string(state.range(0)),
      [&] {
        double sum = 0.0;
        for (std::size_t i = 1; i < v.size(); ++i)
          sum += CalcCycleDamage(v[i - 1], v[i], 1, MINER_ELEMENTARY, params);
        return sum;
      },
      [&] {
        // Eight independent sums, so that the pass runs in vector registers.
        double lanes[8] = {};
        const std::size_t whole = (v.size() - 1) / 8 * 8;
        for (std::size_t i = 0; i < whole; i += 8)
          for (std::size_t k = 0; k < 8; ++k) lanes[k] += std::fabs(v[i + k + 1] - v[i + k]);
        double sum = 0.0;
        for (double l : lanes) sum += l;
        for (std::size_t i = whole + 1; i < v.size(); ++i) sum += std::fabs(v[i] - v[i - 1]);
        return sum;
      });
}
BENCHMARK(BM_CycleDamage)->Arg(0)->Arg(1)->Arg(2)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The limits: about a third above the figures of the machine the README names, where a cycle
  // damage costs some 45 (no mean-stress correction) to 70 (mode 2) passes over its range.
  const std::map<std::string, double> limits = {{"class index", 2.0},
                                                {"cycle damage, mean-stress mode 0", 60.0},
                                                {"cycle damage, mean-stress mode 1", 70.0},
                                                {"cycle damage, mean-stress mode 2", 90.0}};
  kvbench::Verdict verdict;
  for (const auto& [name, ratio] : g_ratios) {
    const auto limit = limits.find(name);
    verdict.AtMost(name + " / lower bound", ratio, limit == limits.end() ? 0.0 : limit->second, 1);
  }
  return verdict.ExitCode();
}

// The rainflow counting of one channel from memory against the plainest pass over the same
// samples, a vectorised sum, measured side by side in the same run, so that the ratio of the
// two says how much the counting costs per sample on this machine, whatever its speed.
//
// Three float signals of 10,000,000 samples: a random walk pulled back to zero
// (x = 0.999 x + (u - 0.5)), four sines of periods 2000, 317, 53 and 11 samples with
// amplitudes 1, 0.6, 0.3 and 0.15 plus uniform noise of +-0.1, and uniform white noise. Each is
// counted as the program counts a channel: 64 classes over its range widened by 10 %, a gate
// of one class width, the damage of every closed cycle summed, the loop started at the
// channel's minimum and fed in blocks of doubles converted from the floats. Each signal's last
// count is checked against the plain, slow count the counter's tests take as their reference
// (the same matrix and cycle total, the damage within 1e-9), computed after the timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/counting/RainflowCounter.h"
#include "core/general/MainDamageParams.h"
#include "platform/Profile.h"
#include "../support/FeedLoop.h"
#include "../support/JudgeRatios.h"
#include "support/RainflowReference.h"

namespace {

constexpr std::size_t kSamples = 10'000'000;
constexpr std::uint16_t kClasses = 64;
constexpr std::size_t kBlock = 16384;

enum Signal { kWalk = 0, kSines = 1, kWhite = 2 };

const std::vector<float>& signal(int which) {
  static const std::vector<std::vector<float>> signals = [] {
    std::vector<std::vector<float>> s(3, std::vector<float>(kSamples));
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    double x = 0.0;
    for (std::size_t i = 0; i < kSamples; ++i) {
      x = 0.999 * x + (u(rng) - 0.5);
      s[kWalk][i] = static_cast<float>(x);
    }
    const double twoPi = 8.0 * std::atan(1.0);
    for (std::size_t i = 0; i < kSamples; ++i) {
      const double t = static_cast<double>(i);
      s[kSines][i] = static_cast<float>(
          std::sin(twoPi * t / 2000.0) + 0.6 * std::sin(twoPi * t / 317.0) +
          0.3 * std::sin(twoPi * t / 53.0) + 0.15 * std::sin(twoPi * t / 11.0) +
          0.2 * (u(rng) - 0.5));
    }
    for (std::size_t i = 0; i < kSamples; ++i) s[kWhite][i] = static_cast<float>(u(rng));
    return s;
  }();
  return signals[static_cast<std::size_t>(which)];
}

// The memory pass: eight independent sums, so that the compiler keeps them in vector registers
// and the loop runs at the speed of memory, not of one dependent chain of additions.
double sumOf(const std::vector<float>& v) {
  constexpr std::size_t kLanes = 8;
  double lanes[kLanes] = {};
  const std::size_t whole = v.size() / kLanes * kLanes;
  for (std::size_t i = 0; i < whole; i += kLanes)
    for (std::size_t k = 0; k < kLanes; ++k) lanes[k] += v[i + k];
  double sum = 0.0;
  for (double l : lanes) sum += l;
  for (std::size_t i = whole; i < v.size(); ++i) sum += v[i];
  return sum;
}

// The channel's extremes as a caller counting from memory finds them: the smallest and largest
// value in one vectorised pass, then the first place of the smallest (where the loop starts).
// std::minmax_element compares one value at a time and cost as much as a third of the counting.
struct Extremes {
  float lo = 0.0f, hi = 0.0f;
  std::size_t loAt = 0;
};

#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] Extremes extremesAvx2(const float* v, std::size_t n) {
  __m256 lo0 = _mm256_set1_ps(v[0]), lo1 = lo0, hi0 = lo0, hi1 = lo0;
  std::size_t i = 0;
  for (; i + 16 <= n; i += 16) {
    const __m256 a = _mm256_loadu_ps(v + i), b = _mm256_loadu_ps(v + i + 8);
    lo0 = _mm256_min_ps(lo0, a);
    lo1 = _mm256_min_ps(lo1, b);
    hi0 = _mm256_max_ps(hi0, a);
    hi1 = _mm256_max_ps(hi1, b);
  }
  alignas(32) float l[8], h[8];
  _mm256_store_ps(l, _mm256_min_ps(lo0, lo1));
  _mm256_store_ps(h, _mm256_max_ps(hi0, hi1));
  Extremes e{l[0], h[0], 0};
  for (int k = 1; k < 8; ++k) e.lo = std::min(e.lo, l[k]), e.hi = std::max(e.hi, h[k]);
  for (; i < n; ++i) e.lo = std::min(e.lo, v[i]), e.hi = std::max(e.hi, v[i]);
  const __m256 lo = _mm256_set1_ps(e.lo);
  std::size_t k = 0;
  for (; k + 8 <= n; k += 8) {
    const int hit = _mm256_movemask_ps(_mm256_cmp_ps(_mm256_loadu_ps(v + k), lo, _CMP_EQ_OQ));
    if (hit) return e.loAt = k + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hit))), e;
  }
  while (v[k] != e.lo) ++k;
  e.loAt = k;
  return e;
}
#endif

Extremes extremesOf(const std::vector<float>& v) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (__builtin_cpu_supports("avx2")) return extremesAvx2(v.data(), v.size());
#endif
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  return {*lo, *hi, static_cast<std::size_t>(lo - v.begin())};
}

struct Counted {
  std::uint64_t cycles = 0;
  double damage = 0.0;
  CRainflowCounterSetup setup;  // what it was counted with
};

// One channel counted as the program counts it: round the loop from the minimum.
Counted countOf(const std::vector<float>& v, const CMainDamageParams& damage,
                std::vector<std::uint64_t>& matrix, std::vector<double>& room) {
  const Extremes x = extremesOf(v);
  const double margin = (x.hi - x.lo) * 0.1;
  CRainflowCounterSetup s;
  s.First = 1;
  s.Last = v.size();
  s.ClassCount = kClasses;
  s.Upper = x.hi + margin;
  s.Lower = x.lo - margin;
  s.Width = (s.Upper - s.Lower) / kClasses;
  s.Gate = s.Width;
  s.Damage = &damage;
  std::fill(matrix.begin(), matrix.end(), 0);
  s.Matrix = matrix.data();
  s.Pending = room.data();
  s.PendingCapacity = room.size();
  s.SettleWhenFull = true;
  const auto at = [&](std::uint64_t p) { return static_cast<double>(v[p - 1]); };
  const std::uint64_t minPos = static_cast<std::uint64_t>(x.loAt) + 1;
  const std::uint64_t p0 = CRainflowCounter::FindLoopStart(s.First, s.Last, minPos, at);
  static CRainflowCounter counter;
  counter.Start(s, p0, at(p0));
  std::vector<double> block(kBlock);
  kvbench::FeedRoundTheLoop(counter, v.data(), s.First, s.Last, p0, block);
  counter.SettleDamage();
  return {counter.CycleTotal(), counter.DamageSum(), s};
}

// The count's matrix, cycle total and damage against the reference's of the same samples and
// classes.
bool sameAsReference(const std::vector<float>& v, const Counted& c, const std::vector<std::uint64_t>& matrix) {
  kvtest::Scheme scheme;
  scheme.n = c.setup.ClassCount;
  scheme.upper = c.setup.Upper;
  scheme.lower = c.setup.Lower;
  scheme.width = c.setup.Width;
  scheme.gate = c.setup.Gate;
  scheme.flags = c.setup.MinerFlags;
  scheme.damage = *c.setup.Damage;
  const kvtest::RefOutcome want = kvtest::Reference(std::vector<double>(v.begin(), v.end()), scheme);
  return want.cycles == c.cycles && want.matrix == matrix &&
         std::fabs(want.damage - c.damage) <= 1e-9 * std::fabs(want.damage);
}
std::vector<std::pair<int, bool>> g_checks;  // per signal: its count the reference's

// The thread's own processor time: on a shared machine the wall clock also counts the time
// the thread waited for a processor, which would make either figure of the ratio noise.
double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Each iteration sums the signal, then counts it; the counters give both times (processor
// time of the thread) and their ratio, the figure that holds on any machine.
void BM_CountAgainstSum(benchmark::State& state) {
  const std::vector<float>& v = signal(static_cast<int>(state.range(0)));
  const kv::Profile noProfile("/nonexistent/profile.ini");
  CMainDamageParams damage(noProfile);
  const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
  // An endurance limit inside the amplitudes, so that both slopes are used.
  damage.ELim = (*hi - *lo) / 8.0;
  damage.LC = 1e6;
  damage.k = 5.0;
  damage.ks = 9.0;
  std::vector<std::uint64_t> matrix((kClasses + 1) * (kClasses + 1));
  std::vector<double> room(1024);
  // The fastest of the iterations of each: what the code costs when nothing else on the
  // machine gets in its way.
  double sumTime = 1e30, countTime = 1e30;
  Counted last;
  for (auto _ : state) {
    double t0 = cpuSeconds();
    benchmark::DoNotOptimize(sumOf(v));
    sumTime = std::min(sumTime, cpuSeconds() - t0);
    t0 = cpuSeconds();
    last = countOf(v, damage, matrix, room);
    benchmark::DoNotOptimize(last);
    countTime = std::min(countTime, cpuSeconds() - t0);
  }
  state.counters["sum_ms"] = 1e3 * sumTime;
  state.counters["count_ms"] = 1e3 * countTime;
  state.counters["ratio"] = countTime / sumTime;
  state.counters["cycles"] = static_cast<double>(last.cycles);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kSamples));
  g_checks.emplace_back(static_cast<int>(state.range(0)), sameAsReference(v, last, matrix));
}

BENCHMARK(BM_CountAgainstSum)->ArgName("signal")->Arg(kWalk)->Arg(kSines)->Arg(kWhite)
    ->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(8);

}  // namespace

// Each signal has its own limit: white noise turns at almost every sample and closes the most
// cycles per sample.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  kvbench::RatioCounterReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  kvbench::Verdict verdict;
  static const char* const kNames[] = {"random walk", "sines", "white noise"};
  for (const auto& [which, same] : g_checks)
    verdict.Checked(std::string("count of the ") + kNames[which] + " against the plain reference count", same);
  static const double kLimits[] = {20.0, 20.0, 30.0};
  for (const auto& [name, ratio] : reporter.Ratios()) {
    const std::size_t at = name.find("signal:");
    const int which = at == std::string::npos ? -1 : std::atoi(name.c_str() + at + 7);
    if (which < 0 || which > 2) continue;
    verdict.AtMost(std::string("counting from memory / vectorised sum, ") + kNames[which], ratio, kLimits[which], 1);
  }
  return verdict.ExitCode();
}

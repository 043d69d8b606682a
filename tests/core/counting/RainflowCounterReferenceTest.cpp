// The counter against a plain, slow counting of the same loop (support/RainflowReference.h):
// turning points found sample by sample, the four-point rule on a stack, every class index by
// the class-index routine and every damage by the damage routine. On random signals of every
// kind (walks, white noise, sines, integer steps with plateaus) and fed in uneven blocks,
// from doubles and from turning points, the counter must give the same matrix and cycle count
// and the same damage sum within 1e-12 relative.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/counting/RainflowCounter.h"
#include "core/general/Damage.h"
#include "core/general/MainDamageParams.h"
#include "platform/Format.h"
#include "support/RainflowReference.h"

namespace {

using kvtest::RefOutcome;
using kvtest::Reference;
using kvtest::Scheme;

// The counter fed from the samples (in blocks of a few sizes) round the loop from its start.
RefOutcome Counted(const std::vector<double>& x, const Scheme& s, std::size_t block,
                std::size_t room, bool logLimits = false) {
  RefOutcome o;
  o.matrix.assign((s.n + 1u) * (s.n + 1u), 0);
  CRainflowCounterSetup setup;
  setup.First = 1;
  setup.Last = x.size();
  setup.ClassCount = s.n;
  setup.Upper = s.upper;
  setup.Lower = s.lower;
  setup.Width = s.width;
  setup.Gate = s.gate;
  setup.MinerFlags = s.flags;
  setup.Damage = &s.damage;
  setup.Matrix = o.matrix.data();
  std::vector<double> pending(room);
  setup.Pending = room ? pending.data() : nullptr;
  setup.PendingCapacity = room;
  setup.SettleWhenFull = true;
  if (logLimits) {
    setup.Log = &o.log;
    setup.LogLimits = true;
  }
  const auto at = [&](std::uint64_t p) { return x[p - 1]; };
  const std::uint64_t minPos =
      static_cast<std::uint64_t>(std::min_element(x.begin(), x.end()) - x.begin()) + 1;
  const std::uint64_t p0 = CRainflowCounter::FindLoopStart(1, x.size(), minPos, at);
  auto k = std::make_unique<CRainflowCounter>();
  k->Start(setup, p0, at(p0));
  for (int guard = 0; !k->Done() && guard < 1000000; ++guard) {
    const std::uint64_t pos = k->NextPosition();
    const std::size_t n = std::min<std::size_t>(block, x.size() - (pos - 1));
    k->Feed(x.data() + (pos - 1), n, pos);
  }
  EXPECT_EQ(k->GetState(), CRainflowCounter::Finished);
  k->SettleDamage();
  o.cycles = k->CycleTotal();
  o.damage = k->DamageSum();
  return o;
}

Scheme SchemeFor(const std::vector<double>& x, double gateClasses) {
  const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
  Scheme s;
  const double m = (*hi - *lo) * 0.1;
  s.upper = *hi + m;
  s.lower = *lo - m;
  s.width = (s.upper - s.lower) / s.n;
  s.gate = s.width * gateClasses;
  s.damage.ELim = (*hi - *lo) / 6.0;
  s.damage.LC = 1e6;
  s.damage.k = 5.0;
  s.damage.ks = 9.0;
  s.damage.MeanStress = 0;
  return s;
}

TEST(RainflowCounterAgainstReference, SameMatrixCyclesAndDamageOnRandomSignals) {
  std::mt19937_64 rng(2024);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::uniform_int_distribution<int> steps(-3, 3);
  const double twoPi = 8.0 * std::atan(1.0);
  struct Kind {
    const char* name;
    std::vector<double> x;
  };
  std::vector<Kind> kinds;
  for (std::size_t len : {2u, 3u, 7u, 1000u, 60000u}) {
    std::vector<double> walk, white, sines, plateaus;
    double w = 0.0, v = 0.0;
    for (std::size_t i = 0; i < len; ++i) {
      w = 0.999 * w + (u(rng) - 0.5);
      walk.push_back(static_cast<float>(w));
      white.push_back(u(rng));
      const double t = static_cast<double>(i);
      sines.push_back(std::sin(twoPi * t / 2000.0) + 0.6 * std::sin(twoPi * t / 317.0) +
                      0.3 * std::sin(twoPi * t / 53.0) + 0.15 * std::sin(twoPi * t / 11.0) +
                      0.2 * (u(rng) - 0.5));
      v += steps(rng);
      plateaus.push_back(v);
    }
    kinds.push_back({"walk", walk});
    kinds.push_back({"white", white});
    kinds.push_back({"sines", sines});
    kinds.push_back({"plateaus", plateaus});
  }
  // One search that takes nearly the whole loop (a rise over all but a few samples), where the
  // counter has to count the search's steps sample by sample near its limit.
  for (std::size_t len : {1500u, 9000u}) {
    std::vector<double> peak;
    for (std::size_t i = 0; i < len; ++i)
      peak.push_back(i + 7 < len ? static_cast<double>(i) + 0.25 * u(rng)
                                 : -100.0 * static_cast<double>(i + 8 - len));
    kinds.push_back({"one long rise", peak});
  }
  // Values at the class edges: every class lookup falls exactly on a boundary or next to it.
  Scheme edges;
  edges.n = 10;
  edges.lower = -1.0;
  edges.upper = 1.0;
  edges.width = 0.2;
  edges.gate = 0.0;
  edges.damage.ELim = 0.3;
  edges.damage.LC = 1e6;
  edges.damage.k = 5.0;
  edges.damage.ks = 9.0;
  std::vector<double> onEdges;
  for (int i = 0; i < 20000; ++i) {
    double e = -1.1 + 0.1 * static_cast<double>(i % 23) * (i % 2 ? 1 : -1);
    if (i % 3 == 0) e = std::nextafter(e, 2.0);
    if (i % 5 == 0) e = std::nextafter(e, -2.0);
    onEdges.push_back(e);
  }

  for (const Kind& k : kinds) {
    if (k.x.size() < 2) continue;
    const auto [lo, hi] = std::minmax_element(k.x.begin(), k.x.end());
    if (!(*lo < *hi)) continue;
    for (double gate : {0.0, 1.0}) {
      const Scheme s = SchemeFor(k.x, gate);
      const RefOutcome want = Reference(k.x, s);
      for (std::size_t block : {std::size_t{1}, std::size_t{5}, std::size_t{4096}}) {
        for (std::size_t room : {std::size_t{0}, std::size_t{1024}}) {
          SCOPED_TRACE(::testing::Message() << k.name << " of " << k.x.size() << ", gate "
                                            << gate << ", block " << block << ", room " << room);
          const RefOutcome got = Counted(k.x, s, block, room);
          EXPECT_EQ(got.cycles, want.cycles);
          EXPECT_TRUE(got.matrix == want.matrix);
          EXPECT_NEAR(got.damage, want.damage, 1e-12 * std::fabs(want.damage));
        }
      }
    }
  }
  const RefOutcome want = Reference(onEdges, edges);
  EXPECT_GT(want.cycles, 1000u);
  for (std::size_t block : {std::size_t{3}, std::size_t{4096}}) {
    const RefOutcome got = Counted(onEdges, edges, block, 1024);
    EXPECT_EQ(got.cycles, want.cycles);
    EXPECT_TRUE(got.matrix == want.matrix);
    EXPECT_NEAR(got.damage, want.damage, 1e-12 * want.damage);
  }
}

// The lines for values beyond the classes come in the order the stack closes its cycles, also
// where most of a signal lies within the classes and its pieces are counted straight: classes
// that cut off the top and bottom of walks and white noise by a few per cent, so that some
// stretches stay inside them and others keep leaving them.
TEST(RainflowCounterAgainstReference, LinesForValuesBeyondTheClassesInTheStacksOrder) {
  std::mt19937_64 rng(77);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int kind = 0; kind < 3; ++kind) {
    std::vector<double> x;
    double w = 0.0;
    for (std::size_t i = 0; i < 60000; ++i) {
      w = kind == 0 ? 0.999 * w + (u(rng) - 0.5) : kind == 1 ? u(rng) : std::sin(i / 700.0) + 0.3 * u(rng);
      x.push_back(static_cast<float>(w));
    }
    for (double cut : {0.02, 0.1}) {
      Scheme s = SchemeFor(x, 1.0);
      const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
      s.upper = *hi - cut * (*hi - *lo);
      s.lower = *lo + cut * (*hi - *lo);
      s.width = (s.upper - s.lower) / s.n;
      s.gate = s.width;
      const RefOutcome want = Reference(x, s);
      ASSERT_FALSE(want.log.empty());
      for (std::size_t block : {std::size_t{5}, std::size_t{4096}}) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind << ", cut " << cut << ", block " << block);
        const RefOutcome got = Counted(x, s, block, 1024, true);
        EXPECT_EQ(got.cycles, want.cycles);
        EXPECT_TRUE(got.matrix == want.matrix);
        EXPECT_TRUE(got.log == want.log) << "the lines differ in order or number";
      }
    }
  }
}

}  // namespace

// The turning-point follower: its half cycles against a slow reversal finder that evaluates
// the definition on every slice (ASTM E1049-85 peaks and valleys behind a hysteresis gate),
// the start direction on a constant and a small-swing channel, and the VIVI repair gates.
#include "core/counting/Cycles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "RainflowTestSupport.h"

namespace {

using Signal = std::vector<double>;

struct HalfCycle {
  std::uint64_t valleyIndex = 0, peakIndex = 0, secondIndex = 0;
  double valley = 0.0, peak = 0.0;
  bool operator==(const HalfCycle&) const = default;
};

// The extreme that a signal turns from, found from its definition: starting at s, the first
// index j at which x[j] lies more than h beyond the extreme of x[s..j-1] confirms that extreme
// (its first place among equal values). Every candidate j recomputes its slice's extreme.
bool confirmedExtreme(const Signal& x, std::uint64_t s, std::uint64_t end, double h, bool lowest,
                      std::uint64_t& at, std::uint64_t& confirmedBy) {
  for (std::uint64_t j = s + 1; j <= end; ++j) {
    auto first = x.begin() + static_cast<std::ptrdiff_t>(s - 1);
    auto last = x.begin() + static_cast<std::ptrdiff_t>(j - 1);
    auto e = lowest ? std::min_element(first, last) : std::max_element(first, last);
    const double v = x[j - 1];
    if (lowest ? v > *e + h : v < *e - h) {
      at = static_cast<std::uint64_t>(e - x.begin()) + 1;
      confirmedBy = j;
      return true;
    }
  }
  return false;
}

// The reversals after `start` in the given direction, as a chain of half cycles.
std::vector<HalfCycle> referenceHalfCycles(const Signal& x, std::uint64_t start, bool rising,
                                           double h) {
  std::vector<HalfCycle> out;
  const std::uint64_t end = x.size();
  for (;;) {
    std::uint64_t a = 0, j1 = 0, b = 0, j2 = 0;
    if (!confirmedExtreme(x, start, end, h, rising, a, j1)) break;
    if (!confirmedExtreme(x, j1, end, h, !rising, b, j2)) break;
    HalfCycle c;
    const double va = x[a - 1], vb = x[b - 1];
    if (va <= vb)
      c = {a, b, b, va, vb};
    else
      c = {b, a, b, vb, va};
    out.push_back(c);
    start = b;
    rising = !rising;
  }
  return out;
}

std::vector<HalfCycle> followerHalfCycles(const Signal& x, std::uint64_t start, bool rising,
                                          double h) {
  rftest::BlockInput in({x});
  CCycles cycles(&in, h, x.size());
  cycles.SetDirection(1, rising ? CCycles::kRising : CCycles::kFalling);
  std::vector<HalfCycle> out;
  for (;;) {
    HalfCycle c;
    const double range =
        cycles.NextRange(1, h, start, c.secondIndex, c.valleyIndex, c.valley, c.peakIndex, c.peak);
    if (range == 0.0 && c.valleyIndex == 0) break;
    EXPECT_DOUBLE_EQ(range, c.peak - c.valley);
    out.push_back(c);
    start = c.secondIndex;
  }
  return out;
}

Signal randomSignal(std::mt19937& rng, std::size_t n, int kind) {
  Signal x(n);
  std::normal_distribution<double> noise(0.0, 1.0);
  std::uniform_int_distribution<int> level(-3, 3);
  double walk = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    switch (kind) {
      case 0: walk += noise(rng); x[i] = walk; break;                            // random walk
      case 1: x[i] = 10.0 * std::sin(0.07 * i) + 3.0 * noise(rng); break;         // sine + noise
      default: x[i] = level(rng); break;  // few levels: many equal values and plateaus
    }
  }
  return x;
}

}  // namespace

TEST(CyclesTest, HalfCyclesMatchTheReversalsOfTheDefinition) {
  std::mt19937 rng(20261217);
  for (int kind = 0; kind < 3; ++kind) {
    for (double h : {0.0, 0.5, 2.0, 6.0}) {
      const Signal x = randomSignal(rng, 700, kind);
      for (bool rising : {true, false}) {
        const auto expected = referenceHalfCycles(x, 1, rising, h);
        const auto got = followerHalfCycles(x, 1, rising, h);
        ASSERT_EQ(got.size(), expected.size()) << "kind " << kind << " h " << h;
        for (std::size_t i = 0; i < got.size(); ++i)
          ASSERT_EQ(got[i], expected[i]) << "kind " << kind << " h " << h << " cycle " << i;
        if (h < 6.0) {
          EXPECT_GT(expected.size(), 3u);
        }
      }
    }
  }
}

TEST(CyclesTest, NextRangeAtTheEndKeepsTheDirection) {
  const Signal x = {0, 5, 0, 5};  // the last rise is never confirmed by a fall
  rftest::BlockInput in({x});
  CCycles cycles(&in, 1.0, x.size());
  cycles.SetDirection(1, CCycles::kRising);
  std::uint64_t second = 0, vi = 9, pi = 9;
  double v = 9, p = 9;
  EXPECT_DOUBLE_EQ(cycles.NextRange(1, 1.0, 1, second, vi, v, pi, p), 5.0);
  EXPECT_EQ(cycles.Direction(1), CCycles::kFalling);
  EXPECT_DOUBLE_EQ(cycles.NextRange(1, 1.0, second, second, vi, v, pi, p), 5.0);
  EXPECT_EQ(cycles.NextRange(1, 1.0, second, second, vi, v, pi, p), 0.0);
  EXPECT_EQ(second, 4u);
  EXPECT_EQ(vi, 0u);
  EXPECT_EQ(pi, 0u);
  EXPECT_EQ(v, 0.0);
  EXPECT_EQ(p, 0.0);
  EXPECT_EQ(cycles.Direction(1), CCycles::kRising);
  // Without a direction nothing is followed and a walk cannot stand still.
  cycles.SetDirection(1, CCycles::kUnknown);
  EXPECT_EQ(cycles.NextRange(1, 1.0, 1, second, vi, v, pi, p), 0.0);
  EXPECT_EQ(second, 4u);
}

TEST(CyclesTest, FirstTurningPointOfMonotonicAndTurningRanges) {
  struct Case {
    Signal x;
    std::uint64_t start, index;
    std::int16_t direction;
  } cases[] = {
      {{1, 2, 3, 4, 5, 6}, 1, 1, CCycles::kRising},
      {{6, 5, 4, 3, 2, 1}, 1, 1, CCycles::kFalling},
      {{3, 1, 1, 4, 4, 0}, 1, 2, CCycles::kRising},    // the minimum keeps its first place
      {{3, 5, 5, 1, 2, 9}, 1, 3, CCycles::kFalling},   // the maximum takes its last place
      {{9, 3, 5, 5, 1, 2}, 2, 4, CCycles::kFalling},
  };
  for (const Case& c : cases) {
    rftest::BlockInput in({c.x});
    CCycles cycles(&in, 0.0, c.x.size());
    double last = 0;
    std::int16_t dir = 7;
    EXPECT_EQ(cycles.FindFirstTurningPoint(1, c.start, last, dir), c.index);
    EXPECT_EQ(dir, c.direction);
    EXPECT_EQ(cycles.Direction(1), c.direction);
  }
}

TEST(CyclesTest, TurningPairThatIsNeverConfirmedRunsToTheEnd) {
  const Signal x = {0, 1, 2, 3, 4, 5};
  rftest::BlockInput in({x});
  CCycles cycles(&in, 10.0, x.size());
  cycles.SetDirection(1, CCycles::kRising);
  std::uint64_t next = 0, vi = 0, pi = 0;
  double v = 0, p = 0;
  EXPECT_DOUBLE_EQ(cycles.NextTurningPair(1, 10.0, 1, next, vi, v, pi, p), 0.0);
  EXPECT_EQ(pi, 5u);  // the peak search stops before the end index
  EXPECT_EQ(vi, 6u);  // no sample moved the valley: it keeps the end index
  EXPECT_EQ(next, 6u);
}

TEST(CyclesTest, StartDirectionLowersTheHysteresisOnlyAsFarAsNeeded) {
  // A swing of 5 under a hysteresis of 10: 10, 8, 6.4 and 5.12 cannot see it, 4.096 can.
  Signal x(200);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = i < 100 ? 0.05 * i : 5.0 - 0.05 * (i - 100);
  rftest::BlockInput in({x});
  CCycles cycles(&in, 10.0, x.size());
  EXPECT_EQ(cycles.FindStartDirection(1, 1000), 1u);
  EXPECT_EQ(cycles.Direction(1), CCycles::kRising);
  EXPECT_NEAR(cycles.Hysteresis(), 4.096, 1e-12);
}

TEST(CyclesTest, StartDirectionOfAConstantChannelEndsAfterOneWalk) {
  const Signal x(50000, 3.0);  // longer than a read window
  rftest::BlockInput in({x});
  CCycles cycles(&in, 1.0, x.size());
  EXPECT_EQ(cycles.FindStartDirection(1, 100), x.size());
  EXPECT_EQ(cycles.Hysteresis(), 0.0);
  EXPECT_EQ(cycles.Direction(1), CCycles::kUnknown);
  EXPECT_LE(in.samplesDelivered, 2 * x.size());
}

TEST(CyclesTest, StartDirectionMovesAFarExtremeToTheStopIndex) {
  // The minimum at sample 2 lies 8 samples before the rise that confirms it.
  const Signal x = {1, 0, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 3};
  rftest::BlockInput in({x});
  CCycles near(&in, 2.0, x.size());
  EXPECT_EQ(near.FindStartDirection(1, 100), 2u);
  CCycles far(&in, 2.0, x.size());
  EXPECT_EQ(far.FindStartDirection(1, 5), 10u);
}

namespace {

// 16 channels of zeros; channel 8 the reference counter, channel 16 the angle.
std::vector<std::vector<double>> viviSteps(std::size_t n) {
  return std::vector<std::vector<double>>(n, std::vector<double>(16, 0.0));
}

}  // namespace

TEST(CyclesTest, AngleGapNeedsAPlausibleReferenceAdvance) {
  auto steps = viviSteps(11);
  // The counter falls by 200 a step: an advance of 2000 counts is under 3000.
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i][7] = 20000 - 200.0 * i;
  CMemoryFormat small(16, steps);
  CCycles a(&small, 0.0, steps.size());
  EXPECT_EQ(a.RepairAngleGap(1, 11), 0);
  EXPECT_TRUE(small.written.empty());

  // 400 a step gives 4000 counts; the angle wrapped once on the way: the gap is rewritten
  // in multiples of 32 from the angle at the gap's start.
  for (std::size_t i = 0; i < steps.size(); ++i) steps[i][7] = 20000 - 400.0 * i;
  steps[0][15] = 20000;
  steps[10][15] = 960;
  CMemoryFormat ok(16, steps);
  CCycles b(&ok, 0.0, steps.size());
  EXPECT_EQ(b.RepairAngleGap(1, 11), 1);
  ASSERT_EQ(ok.written.size(), 11u);
  EXPECT_EQ(ok.written[0][15], 20000.0);
  EXPECT_EQ(ok.written[5][15], 20000.0 + 2016.0);  // 2000 rounded to a multiple of 32
  EXPECT_EQ(ok.written[10][15], 24000.0);
}

TEST(CyclesTest, HalfTurnRepairsFromSixHundredDown) {
  for (double e : {600.0, 600.5}) {
    auto steps = viviSteps(60);
    for (std::size_t i = 0; i < steps.size(); ++i) steps[i][15] = 5000;
    steps[29][15] = e;
    CMemoryFormat in(16, steps);
    CCycles cycles(&in, 0.0, steps.size());
    cycles.RepairHalfTurn(20, 30, 40, 20, 40);
    const bool repaired = e <= 600.0;
    EXPECT_EQ(cycles.LogText().find("Fehler gefunden bei 30 - WERT bei 180 Grad  9.343750") == 0,
              repaired)
        << cycles.LogText();
    EXPECT_EQ(!in.written.empty(), repaired);
  }
}

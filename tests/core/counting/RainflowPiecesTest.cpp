// The counter takes samples and points in pieces of 1,024 and counts a piece whose points all turn
// apart from one that does not (a plateau, a tie, a point inside a run). Whatever the lengths
// around the pieces' edges and however the points are handed in, feeding a channel's turning
// points (with or without further samples among them, as floats or doubles) must give what
// feeding its samples gives: the same matrix, cycles, damage to the bit, stack and log lines for
// values beyond the classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/counting/RainflowCounter.h"
#include "core/general/MainDamageParams.h"

namespace {

struct PiecesOutcome {
  std::vector<std::uint64_t> matrix;
  std::uint64_t cycles = 0;
  double damage = 0.0;
  int top = 0;
  int state = 0;
  std::string log;
};

struct PiecesChannel {
  std::vector<float> x;
  std::uint64_t p0 = 1;  // the loop's start, positions from 1
  CRainflowCounterSetup setup;
};

PiecesChannel PiecesChannelOf(std::vector<float> x, const CMainDamageParams& damage) {
  PiecesChannel c;
  c.x = std::move(x);
  const auto [lo, hi] = std::minmax_element(c.x.begin(), c.x.end());
  const std::uint64_t minPos = static_cast<std::uint64_t>(lo - c.x.begin()) + 1;
  CRainflowCounterSetup& s = c.setup;
  s.First = 1;
  s.Last = c.x.size();
  s.ClassCount = 16;
  // Classes narrower than the values, so that some cycles write their limit lines.
  s.Upper = *hi - 0.05 * (*hi - *lo);
  s.Lower = *lo + 0.05 * (*hi - *lo);
  s.Width = (s.Upper - s.Lower) / s.ClassCount;
  s.Gate = s.Width;
  s.Damage = &damage;
  s.LogLimits = true;
  c.p0 = CRainflowCounter::FindLoopStart(
      s.First, s.Last, minPos, [&](std::uint64_t p) { return static_cast<double>(c.x[p - 1]); });
  return c;
}

PiecesOutcome PiecesFinish(CRainflowCounter& counter, std::vector<std::uint64_t> matrix,
                           std::string log) {
  counter.SettleDamage();
  PiecesOutcome o;
  o.matrix = std::move(matrix);
  o.cycles = counter.CycleTotal();
  o.damage = counter.DamageSum();
  o.top = counter.StackTop();
  o.state = counter.GetState();
  o.log = std::move(log);
  return o;
}

// The samples round the loop in blocks of `block` doubles.
PiecesOutcome PiecesBySamples(const PiecesChannel& c, std::size_t block) {
  std::vector<std::uint64_t> matrix((c.setup.ClassCount + 1u) * (c.setup.ClassCount + 1u));
  std::vector<double> room(1024);
  std::string log;
  CRainflowCounterSetup s = c.setup;
  s.Matrix = matrix.data();
  s.Pending = room.data();
  s.PendingCapacity = room.size();
  s.SettleWhenFull = true;
  s.Log = &log;
  auto counter = std::make_unique<CRainflowCounter>();
  counter->Start(s, c.p0, c.x[c.p0 - 1]);
  std::vector<double> buffer(block);
  for (int round = 0; round < 3 && !counter->Done(); ++round) {
    std::uint64_t pos = counter->NextPosition();
    while (!counter->Done()) {
      const std::uint64_t end = pos <= c.p0 ? c.p0 : s.Last;
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(block, end - pos + 1));
      std::copy(c.x.begin() + static_cast<std::ptrdiff_t>(pos - 1),
                c.x.begin() + static_cast<std::ptrdiff_t>(pos - 1 + n), buffer.begin());
      counter->Feed(buffer.data(), n, pos);
      pos += n;
      if (pos > end) {
        if (end == c.p0) break;
        pos = s.First;
      }
    }
  }
  return PiecesFinish(*counter, std::move(matrix), std::move(log));
}

// The last sample of every run (a plateau at its last sample), the first and last samples, the
// loop's start and every `further`-th sample besides (0: none), round the loop in calls of
// `call` points.
template <typename Value>
PiecesOutcome PiecesByPoints(const PiecesChannel& c, std::size_t further, std::size_t call) {
  std::vector<Value> values;
  std::vector<std::uint32_t> offsets;
  const std::size_t L = c.x.size();
  int direction = 0;
  for (std::size_t i = 0; i < L; ++i) {
    bool keep = i == 0 || i + 1 == L || i + 1 == c.p0 || (further && i % further == further / 2);
    if (i + 1 < L) {
      const int d = c.x[i + 1] > c.x[i] ? 1 : c.x[i + 1] < c.x[i] ? -1 : 0;
      if (d != 0 && d != direction) {
        keep = keep || direction != 0;
        direction = d;
      }
    }
    if (keep) {
      values.push_back(static_cast<Value>(c.x[i]));
      offsets.push_back(static_cast<std::uint32_t>(i + 1));
    }
  }
  const std::size_t start =
      static_cast<std::size_t>(std::find(offsets.begin(), offsets.end(), c.p0) - offsets.begin());
  std::vector<std::uint64_t> matrix((c.setup.ClassCount + 1u) * (c.setup.ClassCount + 1u));
  std::vector<double> room(1024);
  std::string log;
  CRainflowCounterSetup s = c.setup;
  s.Matrix = matrix.data();
  s.Pending = room.data();
  s.PendingCapacity = room.size();
  s.SettleWhenFull = true;
  s.Log = &log;
  auto counter = std::make_unique<CRainflowCounter>();
  counter->Start(s, c.p0, c.x[c.p0 - 1]);
  const auto feed = [&](std::size_t a, std::size_t b) {
    for (; a < b && !counter->Done(); a += std::min(call, b - a))
      counter->FeedPoints(values.data() + a, offsets.data() + a, 0, std::min(call, b - a));
  };
  for (int round = 0; round < 3 && !counter->Done(); ++round) {
    feed(round == 0 ? start + 1 : 0, values.size());
    feed(0, start + 1);
  }
  return PiecesFinish(*counter, std::move(matrix), std::move(log));
}

void ExpectSamePieces(const PiecesOutcome& got, const PiecesOutcome& want) {
  EXPECT_TRUE(got.matrix == want.matrix);
  EXPECT_EQ(got.cycles, want.cycles);
  EXPECT_EQ(got.damage, want.damage);  // the exact sum: the same to the bit
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.state, want.state);
  EXPECT_EQ(got.log, want.log);
}

TEST(RainflowPieces, PointsInAnyCallsCountAsTheSamplesAroundThePieceEdges) {
  std::mt19937_64 rng(65);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  std::uniform_int_distribution<int> step(-2, 2);
  CMainDamageParams damage(nullptr);
  damage.LC = 1e6;
  damage.k = 5.0;
  damage.ks = 9.0;
  damage.MeanStress = 0;
  // White noise turns at about two samples of three: 1,535 samples hold about 1,024 points.
  for (std::size_t L : {1023u, 1024u, 1025u, 1535u, 1537u, 2047u, 2049u, 3073u, 40000u}) {
    std::vector<float> white(L), plateaus(L);
    int level = 0;
    for (std::size_t i = 0; i < L; ++i) {
      white[i] = static_cast<float>(u(rng));
      level += step(rng);
      plateaus[i] = static_cast<float>(level);  // ties and plateaus everywhere
    }
    for (const auto& [name, x] : {std::pair<const char*, std::vector<float>&>{"white", white},
                                  {"plateaus", plateaus}}) {
      const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
      damage.ELim = (*hi - *lo) / 8.0;
      const PiecesChannel c = PiecesChannelOf(x, damage);
      const PiecesOutcome want = PiecesBySamples(c, 16384);
      ASSERT_EQ(want.state, CRainflowCounter::Finished);
      if (L > 2000) {
        EXPECT_GT(want.cycles, 0u);
        EXPECT_FALSE(want.log.empty());
      }
      for (std::size_t block : {1023u, 1025u}) {
        SCOPED_TRACE(::testing::Message() << name << " of " << L << ", samples by " << block);
        ExpectSamePieces(PiecesBySamples(c, block), want);
      }
      for (std::size_t further : {0u, 37u}) {
        for (std::size_t call : {1u, 1023u, 1024u, 1025u, 100000u}) {
          SCOPED_TRACE(::testing::Message() << name << " of " << L << ", further " << further
                                            << ", points by " << call);
          ExpectSamePieces(PiecesByPoints<float>(c, further, call), want);
          if (call == 1025u) ExpectSamePieces(PiecesByPoints<double>(c, further, call), want);
        }
      }
    }
  }
}

}  // namespace

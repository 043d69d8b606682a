// The largest short half cycle per channel, found in shared block passes, against the walk of
// the turning-point follower called value by value as the speed evaluation describes it.
#include "core/counting/MaxAmplitude.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "RainflowTestSupport.h"
#include "core/counting/Cycles.h"

namespace {

// The evaluation of one channel as a loop over CCycles.
CMaxAmpChannel followerWalk(CInputfile& in, int c, const CMaxAmpSearch& s, double h) {
  CMaxAmpChannel r;
  r.hysteresisUsed = h;
  CCycles cycles(&in, h, s.last);
  bool accepted = false;
  do {
    accepted = false;
    std::uint64_t start = cycles.FindStartDirection(c, s.maxLength);
    while (start + 2 < s.last) {
      std::uint64_t second = 0, vi = 0, pi = 0;
      double v = 0, p = 0;
      cycles.NextRange(c, cycles.Hysteresis(), start, second, vi, v, pi, p);
      const std::uint64_t span = vi > pi ? vi - pi : pi - vi;
      if (span < s.maxLength && p - v > r.range) {
        r.found = accepted = true;
        r.range = p - v;
        r.maximum = p;
        r.minimum = v;
        r.position = static_cast<std::uint32_t>((vi + pi) / 2);
      }
      start = second;
    }
    if (!accepted) cycles.SetHysteresis(std::trunc(0.8 * cycles.Hysteresis()));
  } while (cycles.Hysteresis() > 0.0 && !accepted);
  return r;
}

std::vector<std::vector<double>> channels(std::mt19937& rng, std::size_t n) {
  std::normal_distribution<double> noise(0.0, 1.0);
  std::uniform_int_distribution<int> level(-4, 4);
  std::vector<std::vector<double>> x(7, std::vector<double>(n));
  double walk = 0.0;
  for (std::size_t i = 0; i < n; ++i) {
    walk += noise(rng);
    x[0][i] = 1000.0 + 10.0 * std::sin(0.001 * i);                  // speed
    x[1][i] = walk;                                                  // random walk
    x[2][i] = 50.0 * std::sin(0.05 * i) + 5.0 * noise(rng);          // short cycles
    x[3][i] = level(rng);                                            // ties and plateaus
    x[4][i] = 7.5;                                                   // constant
    x[5][i] = 100.0 * std::sin(0.0005 * i) + 0.01 * noise(rng);      // cycles longer than M
    x[6][i] = (i % 400 < 200 ? i % 400 : 400 - i % 400) * 0.1;       // triangle
  }
  return x;
}

// Every result field of one channel the same to the bit, the sign of zero included.
void ExpectSameBits(const CMaxAmpChannel& g, const CMaxAmpChannel& w) {
  EXPECT_EQ(g.found, w.found);
  EXPECT_EQ(g.position, w.position);
  for (auto [a, b] : {std::pair{g.range, w.range}, {g.maximum, w.maximum}, {g.minimum, w.minimum},
                      {g.hysteresisUsed, w.hysteresisUsed}, {g.channelMaximum, w.channelMaximum},
                      {g.channelMinimum, w.channelMinimum}, {g.speed, w.speed}}) {
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::signbit(a), std::signbit(b));
  }
}

// The search of the tests: samples 1 .. last, the speed from channel 1.
CMaxAmpSearch search(std::uint64_t last, std::uint64_t maxLength, double fraction) {
  CMaxAmpSearch s;
  s.first = 1;
  s.last = last;
  s.maxLength = maxLength;
  s.hysteresisFraction = fraction;
  s.speedChannel = 1;
  return s;
}

}  // namespace

TEST(MaxAmplitudeTest, SharedPassesFindWhatTheFollowerFinds) {
  std::mt19937 rng(17122026);
  for (std::uint64_t samples : {3000u, 40000u}) {
    const auto x = channels(rng, samples);
    for (double fraction : {0.2, 0.05}) {
      const CMaxAmpSearch s = search(samples, 500, fraction);
      rftest::BlockInput in(x);
      int cancelled = 0;
      const auto got = FindMaxAmplitudes(in, s, {}, cancelled);
      ASSERT_EQ(got.size(), x.size() + 1);
      EXPECT_FALSE(got[1].found);  // the speed channel has no result
      int found = 0;
      for (int c = 2; c <= static_cast<int>(x.size()); ++c) {
        const auto& ch = x[static_cast<std::size_t>(c - 1)];
        const double h = std::fabs((*std::max_element(ch.begin(), ch.end()) -
                                    *std::min_element(ch.begin(), ch.end())) * fraction);
        rftest::BlockInput single(x);
        const CMaxAmpChannel want = followerWalk(single, c, s, h);
        const CMaxAmpChannel& r = got[static_cast<std::size_t>(c)];
        SCOPED_TRACE(testing::Message() << "samples " << samples << " fraction " << fraction
                                        << " channel " << c);
        EXPECT_EQ(r.found, want.found);
        EXPECT_EQ(r.range, want.range);
        EXPECT_EQ(r.maximum, want.maximum);
        EXPECT_EQ(r.minimum, want.minimum);
        EXPECT_EQ(r.position, want.position);
        EXPECT_EQ(r.hysteresisUsed, h);
        if (r.found) {
          ++found;
          EXPECT_EQ(r.speed, x[0][r.position - 1]);
        }
      }
      EXPECT_GE(found, 3);
      EXPECT_FALSE(got[5].found);  // the constant channel
    }
  }
}

TEST(MaxAmplitudeTest, RippleSignedZerosAndGapsAsTheFollowerFindsThem) {
  // Steep cycles with a ripple (the extreme moves on at almost every sample, the ripple turns
  // it near the peaks), zeros of both signs on plateaus, a staircase whose every step and
  // flat peak repeat a value and whose valleys are zeros of alternating sign, and samples
  // that are no number: the walk must keep the first of equal extremes, with its sign, and
  // pass over a missing sample as the follower does.
  const std::size_t n = 20000;
  std::vector<std::vector<double>> x(10, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    x[0][i] = 2000.0 + std::sin(t * 1e-4);
    x[1][i] = 400.0 * std::sin(t * 0.1) + 30.0 * std::sin(t * 0.37);
    x[2][i] = i % 97 < 40 ? ((i / 3) % 2 == 0 ? -0.0 : 0.0) : 5.0 + (i % 7 == 0 ? 1.0 : 0.0);
    x[3][i] = 60.0 * std::sin(t * 0.07) + 7.0 * std::sin(t * 1.3);
    x[4][i] = 100.0 * std::sin(t * 0.03) + 0.5 * std::sin(t * 2.1);
    if (i % 37 == 5) x[3][i] = std::nan("");
    // Every third sample missing from cycles with a ripple: a gap beside every kind of sample.
    x[9][i] = i % 3 == 2 ? std::nan("") : 50.0 * std::sin(t * 0.02) + 3.0 * std::sin(t * 0.9);
    // The staircase with steps of 2 to 5 samples: the equal samples of a step and of the
    // valley and peak fall on every place of the blocks of samples the walk takes at a time.
    for (std::size_t d = 0; d < 4; ++d) {
      const std::size_t j = (i + 100) % 200, tri = j < 100 ? j : 200 - j,
                        step = std::min<std::size_t>(tri, 96) / (2 + d);
      x[5 + d][i] = step == 0 ? (i % 2 ? -0.0 : 0.0) : 0.1 * static_cast<double>(step);
    }
  }
  for (double fraction : {0.2, 0.03}) {
    const CMaxAmpSearch s = search(n, 300, fraction);
    rftest::BlockInput in(x);
    int cancelled = 0;
    const auto got = FindMaxAmplitudes(in, s, {}, cancelled);
    for (int c = 2; c <= static_cast<int>(x.size()); ++c) {
      const CMaxAmpChannel& r = got[static_cast<std::size_t>(c)];
      rftest::BlockInput single(x);
      const CMaxAmpChannel want = followerWalk(single, c, s, r.hysteresisUsed);
      SCOPED_TRACE(testing::Message() << "fraction " << fraction << " channel " << c);
      EXPECT_TRUE(r.found);
      EXPECT_EQ(r.found, want.found);
      EXPECT_EQ(r.range, want.range);
      EXPECT_EQ(std::signbit(r.maximum), std::signbit(want.maximum));
      EXPECT_EQ(r.maximum, want.maximum);
      EXPECT_EQ(std::signbit(r.minimum), std::signbit(want.minimum));
      EXPECT_EQ(r.minimum, want.minimum);
      EXPECT_EQ(r.position, want.position);
    }
  }
}

TEST(MaxAmplitudeTest, FloatReadsOfAFloatFileGiveTheResultsOfDoubleReads) {
  // A file whose values are floats is read as floats; every result must be the one the double
  // reads give, to the bit: over several blocks, through the passes again of the constant
  // channel and of lowered hysteresis, with zeros of both signs and samples that are no number.
  std::mt19937 rng(19122026);
  const std::size_t n = 40000;
  auto x = channels(rng, n);
  x.emplace_back(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    x[7][i] = i % 89 < 30 ? (i % 2 ? -0.0 : 0.0) : 80.0 * std::sin(t * 0.04) + 4.0 * std::sin(t * 1.7);
    if (i % 41 == 7) x[7][i] = std::nan("");
  }
  for (auto& ch : x)
    for (double& v : ch) v = static_cast<double>(static_cast<float>(v));
  for (double fraction : {0.2, 0.05}) {
    const CMaxAmpSearch s = search(n, 500, fraction);
    rftest::BlockInput doubles(x), floats(x);
    floats.concurrent = floats.floats = true;
    int cancelled = 0;
    const auto want = FindMaxAmplitudes(doubles, s, {}, cancelled);
    const auto got = FindMaxAmplitudes(floats, s, {}, cancelled);
    EXPECT_GT(floats.floatReads.load(), 0);
    EXPECT_EQ(floats.blockReads, 0);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t c = 2; c < got.size(); ++c) {
      SCOPED_TRACE(testing::Message() << "fraction " << fraction << " channel " << c);
      ExpectSameBits(got[c], want[c]);
    }
    EXPECT_TRUE(got[8].found);
  }
}

TEST(MaxAmplitudeTest, VectorFormsOfFloatRowsGiveTheBitsOfThePlainForm) {
  // Float rows are gone through 16 or 8 samples at a time, and with AVX-512 the walks of eight
  // channels side by side; every result must be the plain form's, to the bit: a length that is
  // no multiple of the widths (every block ends short of one), more walks than one group of lanes
  // holds, extremes that are zeros of both signs in any lane, a constant channel, one of zeros
  // only, plateaus, samples that are no number, a channel whose start direction is found in a
  // later block, half cycles too long to count, and a record that ends inside a block.
  const std::size_t n = 3 * 16384 + 21;
  std::mt19937 rng(20122026);
  std::uniform_int_distribution<int> pick(0, 40);
  std::vector<std::vector<double>> x(13, std::vector<double>(n));
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i);
    const int r = pick(rng);
    const double zero = r % 2 ? -0.0 : 0.0;
    x[0][i] = 1500.0 + std::cos(t * 1e-3);
    x[1][i] = r < 2 ? zero : -std::fabs(90.0 * std::sin(t * 0.03)) - 1.0;  // maximum a zero
    x[2][i] = r < 2 ? zero : std::fabs(70.0 * std::sin(t * 0.05)) + 0.5;   // minimum a zero
    x[3][i] = -3.25;                                                       // constant
    x[4][i] = zero;                                                        // zeros only
    x[5][i] = r == 7 ? std::nan("") : 40.0 * std::sin(t * 0.08) + 3.0 * std::sin(t * 1.1);
    x[6][i] = 0.5 * static_cast<double>((i / 5) % 23) - (i % 1000 < 500 ? 0.0 : 4.0);  // plateaus
    x[7][i] = r < 4 ? zero : 200.0 * std::sin(t * 0.011) * std::sin(t * 0.2);
    x[8][i] = i < 5 ? std::nan("") : std::sin(t * 0.3) * (i % 3000 < 1500 ? 1.0 : -1e-3);
    x[9][i] = i < 20000 ? 1.0 : 1.0 + 25.0 * std::sin(t * 0.07);  // starts in the second block
    x[10][i] = 400.0 * std::sin(t * 0.1) + 30.0 * std::sin(t * 0.37);
    x[11][i] = i % 3 == 2 ? std::nan("") : 50.0 * std::sin(t * 0.02) + 3.0 * std::sin(t * 0.9);
    // Swings of one sample, each larger than the one before, up to the record's end: the best
    // is the last half cycle the chain takes before it ends.
    x[12][i] = i + 2000 < n ? std::sin(t * 0.01) : (i % 2 ? 1.0 : -1.0) * static_cast<double>(i + 2000 - n);
  }
  for (auto& ch : x)
    for (double& v : ch) v = static_cast<double>(static_cast<float>(v));
  struct Case {
    double fraction;
    std::uint64_t maxLength, last;
  };
  for (const Case& run : {Case{0.2, 400, n}, Case{0.04, 60, n - 777}, Case{0.1, 150, n}}) {
    CMaxAmpSearch s = search(run.last, run.maxLength, run.fraction);
    std::vector<std::vector<CMaxAmpChannel>> results;
    for (CMaxAmpVectors vectors : {CMaxAmpVectors::Plain, CMaxAmpVectors::Avx2, CMaxAmpVectors::Avx512}) {
      s.vectors = vectors;
      rftest::BlockInput floats(x);
      floats.concurrent = floats.floats = true;
      int cancelled = 0;
      results.push_back(FindMaxAmplitudes(floats, s, {}, cancelled));
    }
    const auto& want = results[0];
    EXPECT_TRUE(want[10].found && want[11].found && want[6].found);
    EXPECT_GE(want[13].position + 3, run.last);
    EXPECT_TRUE(std::signbit(want[2].channelMaximum) || std::signbit(want[3].channelMinimum) ||
                std::signbit(want[5].channelMaximum) || std::signbit(want[8].channelMaximum));
    for (std::size_t form = 1; form < results.size(); ++form)
      for (std::size_t c = 2; c < want.size(); ++c) {
        SCOPED_TRACE(testing::Message() << "fraction " << run.fraction << " form " << form << " channel " << c);
        ExpectSameBits(results[form][c], want[c]);
      }
  }
}

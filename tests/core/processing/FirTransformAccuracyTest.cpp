// The FIR filter's single-precision transforms against a double-precision direct convolution:
// whatever plans the transforms are made with (estimated, or taken from the built-in wisdom),
// a short low pass and a long filter stay within a few float roundings of the exact result.
#include "core/processing/FIRFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using V = std::vector<double>;

// Causal y(t) = sum_k h[k] x(t - k) for t = 0 .. n + L - 2, x being zero outside 0 .. n - 1.
V causalDirect(const V& x, const std::vector<float>& h) {
  const std::size_t n = x.size(), taps = h.size();
  V y(n + taps - 1, 0.0);
  for (std::size_t t = 0; t < y.size(); ++t) {
    const std::size_t from = t + 1 > taps ? t + 1 - taps : 0, to = std::min(t, n - 1);
    double s = 0.0;
    for (std::size_t i = from; i <= to; ++i) s += static_cast<double>(h[t - i]) * x[i];
    y[t] = s;
  }
  return y;
}

}  // namespace

TEST(FirTransformAccuracyTest, ShortAndLongFiltersWithinAFewFloatRoundings) {
  // 3000 samples of noise and a sine under a window that is exactly zero at both ends, so the
  // filter's clamping of the ends adds nothing the direct sums leave out.
  const std::size_t count = 3000;
  std::mt19937 rng(5);
  std::normal_distribution<double> noise;
  V x(count);
  for (std::size_t t = 0; t < count; ++t) {
    const double w = std::sin(std::numbers::pi * static_cast<double>(t) / static_cast<double>(count - 1));
    x[t] = static_cast<float>(w * w * (std::sin(0.05 * static_cast<double>(t)) + 0.3 * noise(rng)));
  }
  x.front() = x.back() = 0.0;
  // The largest error relative to the largest output. Measured with the estimated plans:
  // 255 taps 1.7e-7 causal, 1.7e-7 zero phase; 65,535 taps 3.3e-7 and 1.2e-7 (with the built-in
  // wisdom's plans 1.8e-7, 1.7e-7, 2.6e-7 and 1.3e-7): a few roundings of a float either way.
  // A plan that loses accuracy (or a wrong one) is far beyond the bound.
  constexpr double kMost = 4e-7;
  struct Case {
    int taps;
    bool zeroPhase;
  } cases[] = {{255, false}, {255, true}, {65535, false}, {65535, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.taps) + (c.zeroPhase ? " zero phase" : " causal"));
    // The short filter a designed low pass; the long one random taps, as a low pass that long
    // would leave next to nothing of so few samples.
    std::vector<float> h;
    if (c.taps < 1000) {
      FIRChannel r;
      r.type = FirLowPass;
      r.f1 = 40.0;
      r.f2 = 0.0;
      r.length = c.taps;
      r.window = FirHanning;
      ASSERT_TRUE(DesignFilter(r, 1000.0, false, h));
    } else {
      h.resize(static_cast<std::size_t>(c.taps));
      for (float& v : h) v = static_cast<float>(noise(rng) / std::sqrt(static_cast<double>(c.taps)));
    }
    const V y = causalDirect(x, h);
    V want(count);
    if (c.zeroPhase) {
      // The causal result filtered backwards, at the place of each sample.
      for (std::size_t t = 0; t < count; ++t) {
        double s = 0.0;
        for (std::size_t k = 0; k < h.size(); ++k) s += static_cast<double>(h[k]) * y[t + k];
        want[t] = s;
      }
    } else {
      std::copy(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(count), want.begin());
    }
    std::vector<float> d(x.begin(), x.end());
    double lo = 0, hi = 0;
    FirFilterChannel(d.data(), count, h, FirRanges(1, count), c.zeroPhase, lo, hi);
    double largest = 0.0, error = 0.0;
    for (std::size_t t = 0; t < count; ++t) {
      largest = std::max(largest, std::fabs(want[t]));
      error = std::max(error, std::fabs(static_cast<double>(d[t]) - want[t]));
    }
    ASSERT_GT(largest, 0.1);
    EXPECT_LE(error / largest, kMost);
  }
}

// The turning-point scan at the width the processor gives it against the same samples stepped
// one at a time: the same points, offsets, direction, last sample and flags, for doubles and
// floats stored either way, with plateaus (short and across the groups the vector loops take),
// NaN and infinities, values single precision does not hold, long runs each way (alone and
// with such samples within them), and blocks that start anywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/counting/TurningPointScan.h"

namespace {

template <typename Stored>
struct Scanned {
  std::vector<Stored> values;
  std::vector<std::uint32_t> offsets;
  unsigned up = 0, down = 0, notExact = 0, notFinite = 0;
  double p = 0.0;
  std::uint32_t pp = 0;
};

// The samples in blocks of `block`, from a scan that starts at the first sample with no
// direction; stepped one at a time, or through scanPoints.
template <typename Stored, typename Sample>
Scanned<Stored> scan(const std::vector<Sample>& v, std::size_t block, bool stepped) {
  // Room for the vector stores past the last point.
  std::vector<Stored> tv(v.size() + 32);
  std::vector<std::uint32_t> tp(v.size() + 32);
  rainflow::PointScan<Stored> st{tv.data(), tp.data(), 0, 0u, 0u, 0u, 0u,
                                 static_cast<double>(v[0]), 0u, 0u};
  for (std::size_t b = 0; b < v.size(); b += block) {
    const std::size_t n = std::min(block, v.size() - b);
    st.at = static_cast<std::uint32_t>(b);
    const std::size_t k = b == 0 ? 1 : 0;
    if (stepped)
      for (std::size_t j = k; j < n; ++j) st.Step(static_cast<double>(v[b + j]), j);
    else
      rainflow::scanPoints(st, v.data() + b, k, n);
  }
  Scanned<Stored> r;
  r.values.assign(tv.begin(), tv.begin() + static_cast<std::ptrdiff_t>(st.m));
  r.offsets.assign(tp.begin(), tp.begin() + static_cast<std::ptrdiff_t>(st.m));
  r.up = st.up, r.down = st.down, r.notExact = st.notExact, r.notFinite = st.notFinite;
  r.p = st.p, r.pp = st.pp;
  return r;
}

template <typename Stored, typename Sample>
void expectSameAsStepped(const std::vector<Sample>& v, const std::string& label) {
  for (std::size_t block : {std::size_t{1000}, std::size_t{4096}, std::size_t{77}}) {
    const Scanned<Stored> one = scan<Stored>(v, block, true), all = scan<Stored>(v, block, false);
    const std::string l = label + ", block " + std::to_string(block);
    ASSERT_EQ(all.values.size(), one.values.size()) << l;
    for (std::size_t i = 0; i < one.values.size(); ++i)
      if (!(all.values[i] == one.values[i]) &&
          !(std::isnan(static_cast<double>(all.values[i])) &&
            std::isnan(static_cast<double>(one.values[i]))))
        ADD_FAILURE() << l << ", point " << i;
    EXPECT_EQ(all.offsets, one.offsets) << l;
    EXPECT_EQ(all.up, one.up) << l;
    EXPECT_EQ(all.down, one.down) << l;
    EXPECT_EQ(all.notExact, one.notExact) << l;
    EXPECT_EQ(all.notFinite, one.notFinite) << l;
    EXPECT_EQ(all.pp, one.pp) << l;
    if (!std::isnan(one.p)) {
      EXPECT_EQ(all.p, one.p) << l;
    }
  }
}

TEST(TurningPointScan, EveryWidthFindsThePointsOfTheStepByStepScan) {
  std::mt19937_64 rng(17);
  std::normal_distribution<double> step(0.0, 1.0);
  std::uniform_int_distribution<int> small(-2, 2);
  const std::size_t n = 20000;
  struct Kind {
    std::string name;
    std::vector<double> samples;
  };
  std::vector<Kind> kinds;
  {
    std::vector<double> walk(n), white(n), steps(n), mixed(n);
    double v = 0.0, inc = 0.0, w = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      inc = 0.7 * inc + step(rng);
      v = 0.999 * v + inc;
      walk[i] = static_cast<float>(v);  // exact in single precision
      white[i] = static_cast<float>(step(rng));
      w += small(rng);
      steps[i] = w;  // plateaus of every length
      // Runs that turn at every sample, then plateaus, by turns of a few hundred samples.
      mixed[i] = (i / 300) % 2 ? std::floor(walk[i] / 4.0) : white[i];
    }
    kinds.push_back({"walk", walk});
    kinds.push_back({"white", white});
    kinds.push_back({"integer steps", steps});
    kinds.push_back({"turns and plateaus", mixed});
    std::vector<double> special = white;
    special[5000] = std::numeric_limits<double>::quiet_NaN();
    special[9001] = std::numeric_limits<double>::infinity();
    special[13007] = -std::numeric_limits<double>::infinity();
    special[15000] = special[15001] = special[15002];  // a plateau inside a group
    kinds.push_back({"NaN and infinities", special});
    std::vector<double> inexact = walk;
    inexact[7777] += 1e-9;  // not a float
    kinds.push_back({"a value single precision does not hold", inexact});
    // A smooth load: runs of hundreds of samples each way, which the scan of floats passes
    // over without its moves, turning at every place of a group in turn.
    std::vector<double> smooth(n);
    for (std::size_t i = 0; i < n; ++i)
      smooth[i] = static_cast<float>(400.0 * std::sin(static_cast<double>(i) * 3.14159 / 1003.0) +
                                     3.0 * std::sin(static_cast<double>(i) * 0.0131));
    kinds.push_back({"long runs", smooth});
    // Within such runs: infinities that end them (every turn of the first half, which fall at
    // many places of a group), NaN, a plateau, a step back.
    std::vector<double> odd = smooth;
    for (std::size_t i = 1; i + 1 < n / 2; ++i) {
      if (smooth[i] > smooth[i - 1] && smooth[i] > smooth[i + 1])
        odd[i] = std::numeric_limits<double>::infinity();
      if (smooth[i] < smooth[i - 1] && smooth[i] < smooth[i + 1])
        odd[i] = -std::numeric_limits<double>::infinity();
    }
    odd[n / 2 + 503] = std::numeric_limits<double>::quiet_NaN();
    odd[12004] = odd[12003];
    odd[16009] = odd[16007];
    kinds.push_back({"long runs with infinities, NaN, a plateau and a step back", odd});
    // A single infinity, the last sample of a long run, at each place of a group in turn: the
    // only sample that sets the flag.
    for (std::size_t place = 0; place < 8; ++place) {
      std::vector<double> lone(smooth.begin() + static_cast<std::ptrdiff_t>(place), smooth.end());
      for (std::size_t i = 1; i + 1 < lone.size(); ++i)
        if (lone[i] > lone[i - 1] && lone[i] > lone[i + 1]) {
          lone[i] = std::numeric_limits<double>::infinity();
          break;
        }
      kinds.push_back({"an infinity ending a long run, shifted by " + std::to_string(place), lone});
    }
  }
  for (const Kind& k : kinds) {
    const std::vector<float> floats(k.samples.begin(), k.samples.end());
    expectSameAsStepped<double>(k.samples, k.name + ", doubles as doubles");
    expectSameAsStepped<float>(k.samples, k.name + ", doubles as floats");
    expectSameAsStepped<float>(floats, k.name + ", floats as floats");
    expectSameAsStepped<double>(floats, k.name + ", floats as doubles");
  }
}

}  // namespace

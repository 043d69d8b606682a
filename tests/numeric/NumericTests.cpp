// The numeric layer against vectors computed once with numpy and scipy
// (tests/numeric/make_reference_vectors.py) and against closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/Convolution.h"
#include "numeric/CubicSpline.h"
#include "numeric/FftWisdom.h"
#include "numeric/NormalDistribution.h"
#include "numeric/QuadraticProgram.h"
#include "numeric/RealFft.h"
#include "support/TempDir.h"

namespace {

using Vec = std::vector<double>;

// The file is read at the first call and the table kept for the whole run. A file that cannot be
// opened gives an empty table, and refv then reports each name asked for.
const std::map<std::string, Vec>& reference() {
  static const std::map<std::string, Vec> table = [] {
    std::map<std::string, Vec> t;
    std::ifstream in(kvtest::fixturesDir() / "numeric" / "reference_vectors.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string name;
      // A line holds a name, a count and the numbers. The count sizes the vector before they are
      // read; numbers that are absent leave zeros, and a repeated name keeps its last line.
      std::size_t n = 0;
      s >> name >> n;
      Vec v(n);
      for (auto& x : v) s >> x;
      t[name] = v;
    }
    return t;
  }();
  return table;
}

// An unknown name marks the test as failed but lets it run on with an empty vector. The reference
// stays valid after the call, since both the table and the empty vector are static.
const Vec& refv(const std::string& name) {
  auto it = reference().find(name);
  if (it == reference().end()) {
    ADD_FAILURE() << "no reference vector " << name;
    static const Vec empty;
    return empty;
  }
  return it->second;
}

// Every element within rel times the largest magnitude of the reference.
void expectClose(const Vec& got, const Vec& want, double rel, const std::string& what) {
  // A size mismatch ends this helper, not the calling test. It is checked first because the loop
  // indexes got by the length of want.
  ASSERT_EQ(got.size(), want.size()) << what;
  double scale = 0.0;
  for (double w : want) scale = std::max(scale, std::abs(w));
  // One tolerance holds for the whole vector: with a largest magnitude of 50 and rel 1e-12 it is
  // 5e-11, also for elements whose reference is 0. The floor of 1e-300 keeps it above zero when
  // the whole reference is zero.
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got[i], want[i], rel * std::max(scale, 1e-300)) << what << " [" << i << "]";
}

class FftLength : public ::testing::TestWithParam<int> {};

TEST_P(FftLength, ForwardAndBackwardMatchNumpyInPackedOrder) {
  const int n = GetParam();
  const std::string p = "fft" + std::to_string(n);
  kv::RealFft fft(static_cast<std::size_t>(n));
  expectClose(fft.forward(refv(p + "_in")), refv(p + "_forward"), 1e-12, p + " forward");
  expectClose(fft.backward(refv(p + "_packed")), refv(p + "_backward"), 1e-12, p + " backward");
  // On the object's own arrays (which forward and backward use too): the same values, the
  // block kept for the next one.
  const Vec& x = refv(p + "_in");
  const Vec& packed = refv(p + "_packed");
  // Both results are copied out before the object's arrays are filled by hand, because these calls
  // would overwrite a block already placed there.
  const Vec forward = fft.forward(x), backward = fft.backward(packed);
  std::copy(x.begin(), x.end(), fft.Input());
  double* spectrum = fft.ForwardPacked();
  EXPECT_EQ(Vec(spectrum, spectrum + n), forward) << p;
  EXPECT_EQ(Vec(fft.Input(), fft.Input() + n), x) << p;
  std::copy(packed.begin(), packed.end(), spectrum);
  const double* back = fft.BackwardPacked();
  EXPECT_EQ(Vec(back, back + n), backward) << p;
}

// Lengths 1 and 2 have no complex pair in the packed order; larger even lengths end with a single
// real value, odd ones with a full pair.
INSTANTIATE_TEST_SUITE_P(Lengths, FftLength, ::testing::Values(1, 2, 3, 8, 15, 64, 100));

TEST(RealFft, OnePlanServesManyBlocksAndInPlaceUse) {
  kv::RealFft fft(64);
  const Vec& x = refv("fft64_in");
  Vec first = fft.forward(x);
  Vec other(64, 3.0);
  fft.forward(other);  // a block in between must leave no trace
  Vec again = x;
  // The spectrum overwrites its own input here, and must still equal the result of the separate
  // arrays exactly.
  fft.forward(again.data(), again.data());
  EXPECT_EQ(first, again);
  // Backward is not normalised: the round trip gives n times the block.
  fft.backward(again.data(), again.data());
  for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(again[i], 64.0 * x[i], 1e-11 * 640);
}

TEST(RealFft, CosineOfOneBinGivesHalfTheLengthInItsRealPart) {
  // x_j = cos(2π·3j/16): r3 = 8, everything else 0.
  const std::size_t n = 16;
  Vec x(n);
  for (std::size_t j = 0; j < n; ++j) x[j] = std::cos(2.0 * M_PI * 3.0 * j / n);
  Vec y = kv::RealFft(n).forward(x);
  // The packed order is r0, r1, i1, r2, i2, r3, so the real part of bin k sits at 2k - 1, here 5.
  // Its value is the sum of cos² over 16 samples, 16/2 = 8.
  for (std::size_t i = 0; i < n; ++i) EXPECT_NEAR(y[i], i == 5 ? 8.0 : 0.0, 1e-12) << i;
}

TEST(RealFft, RejectsLengthZeroAndWrongBlockSize) {
  EXPECT_THROW(kv::RealFft(0), std::invalid_argument);
  kv::RealFft fft(8);
  EXPECT_THROW(fft.forward(Vec(7)), std::invalid_argument);
}

// The built-in wisdom is only of use while the program asks FFTW for exactly the problems it
// was timed on: planning with FFTW_WISDOM_ONLY finds a plan only for those. Where the wisdom
// does not apply (another processor or FFTW build) there is nothing to check.
TEST(FftWisdom, EveryLengthItWasMadeForIsPlannedFromIt) {
  if (kv::fftwisdom::ImportDoubleWisdomOnce()) {
    // One pair of buffers, sized for the largest length, serves every smaller one: 2^17 reals and
    // their half spectrum of n/2 + 1 = 2^16 + 1 bins.
    double* time = fftw_alloc_real(std::size_t{1} << 17);
    fftw_complex* freq = fftw_alloc_complex((std::size_t{1} << 16) + 1);
    for (int e = 8; e <= 17; ++e) {
      const std::size_t n = std::size_t{1} << e;
      fftw_plan toFreq = kv::fftwisdom::PlanDoubleForward(n, FFTW_ESTIMATE | FFTW_WISDOM_ONLY, time, freq);
      fftw_plan toTime = kv::fftwisdom::PlanDoubleBackward(n, FFTW_ESTIMATE | FFTW_WISDOM_ONLY, freq, time);
      EXPECT_TRUE(toFreq && toTime) << "double, 2^" << e;
      if (toFreq) fftw_destroy_plan(toFreq);
      if (toTime) fftw_destroy_plan(toTime);
    }
    fftw_free(time);
    fftw_free(freq);
  }
  if (kv::fftwisdom::ImportFloatWisdomOnce())
    for (int e = 12; e <= 19; ++e) {
      // Single precision has its own wisdom, checked from 2^12 to 2^19. PlanFloat hands both plans
      // back through its last two arguments.
      fftwf_plan toFreq = nullptr, toTime = nullptr;
      kv::fftwisdom::PlanFloat(std::size_t{1} << e, FFTW_ESTIMATE | FFTW_WISDOM_ONLY, toFreq, toTime);
      EXPECT_TRUE(toFreq && toTime) << "float, 2^" << e;
      if (toFreq) fftwf_destroy_plan(toFreq);
      if (toTime) fftwf_destroy_plan(toTime);
    }
}

TEST(Convolution, MatchesNumpyConvolve) {
  expectClose(kv::convolve(refv("conv_x"), refv("conv_y")), refv("conv_z"), 1e-12, "convolve");
  // The result has the full length, 1 + 2 - 1 = 2. An empty operand is no error and gives an empty
  // result.
  EXPECT_EQ(kv::convolve({2.0}, {3.0, 4.0}), (Vec{6.0, 8.0}));
  EXPECT_TRUE(kv::convolve({}, {1.0}).empty());
}

TEST(FastFftLength, IsTheNextProductOfSmallPrimes) {
  EXPECT_EQ(kv::fastFftLength(0), 1u);
  EXPECT_EQ(kv::fastFftLength(11), 12u);
  EXPECT_EQ(kv::fastFftLength(47), 48u);
  // 121 = 11² does not qualify, and 122, 123 and 124 contain the primes 61, 41 and 31; 125 is 5³.
  EXPECT_EQ(kv::fastFftLength(121), 125u);
}

struct SplineCase {
  // Ends both the reference vector's name and the test's name, so it must keep to the characters
  // googletest accepts there.
  const char* name;
  kv::SplineEnd left, right;
};

// googletest finds this through the argument's namespace, so it must stay beside SplineCase.
void PrintTo(const SplineCase& c, std::ostream* os) { *os << c.name; }

class SplineEnds : public ::testing::TestWithParam<SplineCase> {};

TEST_P(SplineEnds, MatchesScipyInsideAndBeyondThePoints) {
  const SplineCase& c = GetParam();
  kv::CubicSpline s(refv("spline_x"), refv("spline_y"), c.left, c.right);
  const Vec& t = refv("spline_t");
  Vec got(t.size());
  s.evaluate(t.data(), got.data(), t.size());
  expectClose(got, refv(std::string("spline_") + c.name), 1e-12, c.name);
}

// The clamped slopes differ and the mixed case has another kind of condition at each end, so
// swapped ends would show.
INSTANTIATE_TEST_SUITE_P(
    Conditions, SplineEnds,
    ::testing::Values(
        SplineCase{"notaknot", kv::SplineEnd::notAKnot(), kv::SplineEnd::notAKnot()},
        SplineCase{"natural", kv::SplineEnd::natural(), kv::SplineEnd::natural()},
        SplineCase{"clamped", kv::SplineEnd::firstDerivative(0.5),
                   kv::SplineEnd::firstDerivative(-2.0)},
        SplineCase{"mixed", kv::SplineEnd::secondDerivative(1.5), kv::SplineEnd::notAKnot()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CubicSpline, DefaultIsNotAKnotAndItsDerivativeMatchesScipy) {
  kv::CubicSpline s(refv("spline_x"), refv("spline_y"));
  const Vec& t = refv("spline_t");
  Vec v(t.size()), d(t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    v[i] = s(t[i]);
    d[i] = s.derivative(t[i]);
  }
  expectClose(v, refv("spline_notaknot"), 1e-12, "default");
  expectClose(d, refv("spline_notaknot_d1"), 1e-11, "derivative");
}

TEST(CubicSpline, EverySecondSampleEvaluatedAtEverySample) {
  for (auto [name, end] : {std::pair{"even_notaknot", kv::SplineEnd::notAKnot()},
                           std::pair{"even_natural", kv::SplineEnd::natural()}}) {
    kv::CubicSpline s(refv("even_x"), refv("even_y"), end, end);
    const Vec& t = refv("even_t");
    Vec got(t.size());
    s.evaluate(t.data(), got.data(), t.size());
    expectClose(got, refv(name), 1e-12, name);
  }
}

// With a single inner knot both not-a-knot conditions say the same, which leaves one freedom; the
// parabola through the points settles it.
TEST(CubicSpline, ThreePointsNotAKnotIsTheParabola) {
  kv::CubicSpline s(refv("spline3_x"), refv("spline3_y"));
  const Vec& t = refv("spline3_t");
  Vec got(t.size());
  s.evaluate(t.data(), got.data(), t.size());
  expectClose(got, refv("spline3_notaknot"), 1e-12, "parabola");
}

TEST(CubicSpline, ReproducesACubicAndALine) {
  auto f = [](double x) { return 2.0 - x + 0.5 * x * x - 0.25 * x * x * x; };
  Vec x{0.0, 0.7, 1.1, 2.5, 3.0, 4.2}, y;
  for (double v : x) y.push_back(f(v));
  kv::CubicSpline s(x, y);
  // A single cubic meets all the spline's conditions, so it must come back up to rounding, also
  // outside the points, at -1.0 and 4.92.
  for (double t = -1.0; t <= 5.0; t += 0.37) EXPECT_NEAR(s(t), f(t), 1e-12) << t;
  kv::CubicSpline line({1.0, 3.0}, {2.0, 6.0});
  EXPECT_DOUBLE_EQ(line(2.0), 4.0);
  EXPECT_DOUBLE_EQ(line(5.0), 10.0);
}

TEST(CubicSpline, RejectsTooFewPointsAndAbscissaeThatDoNotRise) {
  EXPECT_THROW(kv::CubicSpline({1.0}, {1.0}), std::invalid_argument);
  EXPECT_THROW(kv::CubicSpline({0.0, 1.0, 1.0}, {1.0, 2.0, 3.0}), std::invalid_argument);
  EXPECT_THROW(kv::CubicSpline({0.0, 1.0}, {1.0}), std::invalid_argument);
}

TEST(NormalDistribution, InverseMatchesScipyPpf) {
  const Vec& p = refv("normal_p");
  const Vec& z = refv("normal_z");
  ASSERT_EQ(p.size(), z.size());
  for (std::size_t i = 0; i < p.size(); ++i) {
    const double got = kv::inverseNormalCdf(p[i]);
    EXPECT_NEAR(got, z[i], 1e-12 * std::max(1.0, std::abs(z[i]))) << "p = " << p[i];
    // Beyond 8, p or 1 - p is below 1e-15, and the tolerance's floor of 1e-17 would say little
    // about so small a p. For p = 0.5 the tolerance is 5e-15.
    if (std::abs(z[i]) < 8) {
      EXPECT_NEAR(kv::normalCdf(got), p[i], 1e-14 * std::max(p[i], 1e-3));
    }
  }
}

TEST(NormalDistribution, BoundsAndOutsideValues) {
  EXPECT_EQ(kv::inverseNormalCdf(0.0), -INFINITY);
  EXPECT_EQ(kv::inverseNormalCdf(1.0), INFINITY);
  // NaN is unequal even to itself, so these cases need isnan rather than EXPECT_EQ.
  EXPECT_TRUE(std::isnan(kv::inverseNormalCdf(-0.1)));
  EXPECT_TRUE(std::isnan(kv::inverseNormalCdf(1.5)));
  EXPECT_TRUE(std::isnan(kv::inverseNormalCdf(NAN)));
}

// min (x0 - 1)^2 + (x1 - 2)^2 = 0.5 x'(2I)x - (2, 4)'x + 5 with 0 <= x and x0 + x1 <= hi.
kv::QuadraticProgram twoByTwo(double rowLower, double rowUpper) {
  kv::QuadraticProgram p;
  p.n = 2;
  // The factor 0.5 in the objective is why h holds 2 and not 1, and b carries the minus sign of
  // the linear term. The constant 5 is left out, as it does not move the minimum.
  p.h = {2, 0, 0, 2};
  p.b = {-2, -4};
  p.lower = {0, 0};
  p.upper = {10, 10};
  p.rows = {1, 1};
  p.rowLower = {rowLower};
  p.rowUpper = {rowUpper};
  return p;
}

TEST(QuadraticProgram, SolvesAndReportsInfeasibleProgrammes) {
  auto free = kv::SolveQuadraticProgram(twoByTwo(-INFINITY, INFINITY));
  ASSERT_EQ(free.status, kv::QpStatus::Solved);
  EXPECT_NEAR(free.x[0], 1.0, 1e-6);
  EXPECT_NEAR(free.x[1], 2.0, 1e-6);
  // The row is active: the projection onto x0 + x1 = 1.
  auto tied = kv::SolveQuadraticProgram(twoByTwo(-INFINITY, 1.0));
  ASSERT_EQ(tied.status, kv::QpStatus::Solved);
  // The free minimum (1, 2) has the sum 3; reaching 1 takes (3 - 1)/2 = 1 off each coordinate,
  // which gives (0, 1), just on the lower bound of x0.
  EXPECT_NEAR(tied.x[0], 0.0, 1e-6);
  EXPECT_NEAR(tied.x[1], 1.0, 1e-6);
  // The box allows at most 20, the row asks for 30: the solver itself finds no point.
  auto beyond = kv::SolveQuadraticProgram(twoByTwo(30.0, INFINITY));
  EXPECT_EQ(beyond.status, kv::QpStatus::Infeasible);
  EXPECT_TRUE(beyond.x.empty());
  // Crossing bounds and inconsistent sizes never reach it.
  auto crossing = twoByTwo(-INFINITY, INFINITY);
  // The lower bound 11 now lies above the upper bound 10.
  crossing.lower[1] = 11;
  EXPECT_EQ(kv::SolveQuadraticProgram(crossing).status, kv::QpStatus::Infeasible);
  // Three entries no longer fit n = 2. The bounds still cross, yet the answer changes to Failed,
  // so the wrong size takes precedence over the crossing.
  crossing.h.pop_back();
  EXPECT_EQ(kv::SolveQuadraticProgram(crossing).status, kv::QpStatus::Failed);
}

}  // namespace

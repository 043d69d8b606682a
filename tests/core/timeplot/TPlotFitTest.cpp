/*
 * Fits curves to small in-memory files and compares the coefficients, or the fitted curve, with
 * values worked out independently. A test picks the powers through Terms, then ApproximateCurve
 * reads x and y from two channels and fills one row of m_approximation, which EvalApproximation
 * reads by the same row index. The chosen powers stay in the document until Terms runs again. The
 * last test takes stiffness and phase from two sines instead.
 */
#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <cmath>
#include <random>

#include "../plots/PlotFakes.h"
#include "core/timeplot/TPlotDoc.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

using plottest::MakeFile;

struct TPlotFit : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  CTPlotDoc doc{&profile};

  // Clears the flags first because one document serves several fits within a test. The degree
  // switches no power on here, so each wanted power must be listed.
  void Terms(int degree, std::initializer_list<int> on) {
    doc.m_nApproxDegree = static_cast<std::int16_t>(degree);
    for (bool& t : doc.m_abApproxTerms) t = false;
    for (int k : on) doc.m_abApproxTerms[k] = true;
  }
};

TEST_F(TPlotFit, StraightLineAndLineThroughTheOrigin) {
  auto f = MakeFile(2, 50, 1.0, [](int c, std::uint64_t k) { return c == 1 ? k * 0.1 : 2 * (k * 0.1) - 0.5; });
  Terms(1, {0, 1});
  doc.ApproximateCurve(1, 50, *f, 1, *f, 2, 3);
  EXPECT_NEAR(doc.m_approximation[3][0], -0.5, 1e-12);
  EXPECT_NEAR(doc.m_approximation[3][1], 2.0, 1e-12);
  for (int k = 2; k < 10; ++k) EXPECT_EQ(doc.m_approximation[3][k], 0.0);
  EXPECT_NEAR(doc.EvalApproximation(10.0, 3), 19.5, 1e-10);

  // Only power 1: the least-squares line through the origin, sum(xy) / sum(x^2).
  Terms(1, {1});
  doc.ApproximateCurve(1, 50, *f, 1, *f, 2, 4);
  double sxy = 0, sxx = 0;
  for (int k = 0; k < 50; ++k) sxy += (k * 0.1) * (2 * (k * 0.1) - 0.5), sxx += (k * 0.1) * (k * 0.1);
  EXPECT_EQ(doc.m_approximation[4][0], 0.0);
  EXPECT_NEAR(doc.m_approximation[4][1], sxy / sxx, 1e-12);
}

// Degree 9 with some powers off, over more samples than one block of the fold, against the
// least-squares solution of the full masked Vandermonde matrix. Coefficients of such a fit
// are ill-determined, so the comparison is of the fitted curves.
TEST_F(TPlotFit, MaskedDegreeNineMatchesTheVandermondeSolution) {
  const std::uint64_t n = 10000;
  std::mt19937 gen(5);
  std::normal_distribution<double> noise(0.0, 0.05);
  std::vector<double> xs(n), ys(n);
  for (std::uint64_t k = 0; k < n; ++k) {
    xs[k] = -300 + 600.0 * k / (n - 1);  // large x: powers up to 9 span 50 decades
    const double u = xs[k] / 300;
    ys[k] = 1 - 2 * u + 0.7 * u * u * u - 0.3 * std::pow(u, 9) + noise(gen);
  }
  auto f = MakeFile(2, n, 1.0, [&](int c, std::uint64_t k) { return c == 1 ? xs[k] : ys[k]; });
  const std::vector<int> on{0, 1, 3, 4, 7, 9};
  Terms(9, {0, 1, 3, 4, 7, 9});
  doc.ApproximateCurve(1, n, *f, 1, *f, 2, 0);
  for (int k : {2, 5, 6, 8}) EXPECT_EQ(doc.m_approximation[0][k], 0.0);

  Eigen::MatrixXd v(n, on.size());
  Eigen::VectorXd y(n);
  for (std::uint64_t k = 0; k < n; ++k) {
    // Powers of x / 300 keep each column within -1 to 1; raw powers would reach 300^9 and spoil
    // the conditioning. ref therefore belongs to the scaled x, and evaluating it needs the same
    // division.
    for (std::size_t c = 0; c < on.size(); ++c) v(k, c) = std::pow(xs[k] / 300, on[c]);
    y(k) = ys[k];
  }
  const Eigen::VectorXd ref = v.jacobiSvd(Eigen::ComputeThinU | Eigen::ComputeThinV).solve(y);
  for (double x = -300; x <= 300; x += 37.5) {
    double want = 0;
    for (std::size_t c = 0; c < on.size(); ++c) want += ref(c) * std::pow(x / 300, on[c]);
    EXPECT_NEAR(doc.EvalApproximation(x, 0), want, 1e-7) << x;
  }
}

TEST_F(TPlotFit, DegenerateSystemsGiveZeros) {
  // With x always 0 the columns of powers 1 to 3 vanish, so the system is singular. The 7 stored
  // beforehand shows that old coefficients are overwritten.
  auto f = MakeFile(2, 20, 1.0, [](int c, std::uint64_t k) { return c == 1 ? 0.0 : k * 1.0; });
  Terms(3, {0, 1, 2, 3});
  doc.m_approximation[1][0] = 7;
  doc.ApproximateCurve(1, 20, *f, 1, *f, 2, 1);
  for (int k = 0; k < 10; ++k) EXPECT_EQ(doc.m_approximation[1][k], 0.0);
  // Fewer distinct x than unknowns: still finite numbers that fit the points.
  auto g = MakeFile(2, 20, 1.0, [](int c, std::uint64_t k) { return c == 1 ? (k % 2 ? 1.0 : 2.0) : (k % 2 ? 3.0 : 5.0); });
  // Four powers are still on, but the file holds only the points (1, 3) and (2, 5). Many cubics
  // pass through both, so the curve is checked there and not its coefficients.
  doc.ApproximateCurve(1, 20, *g, 1, *g, 2, 2);
  EXPECT_NEAR(doc.EvalApproximation(1.0, 2), 3.0, 1e-9);
  EXPECT_NEAR(doc.EvalApproximation(2.0, 2), 5.0, 1e-9);
}

TEST_F(TPlotFit, DampingOfTwoShiftedSines) {
  // A period of 100 samples makes the 1000 samples ten whole periods. Channel 2 leads by 30
  // degrees, with an amplitude ratio of 5 / 2 = 2.5.
  const double w = 2 * M_PI / 100, a = 2.0, b = 5.0, phi = 30 * M_PI / 180;
  auto f = MakeFile(2, 1000, 1.0, [&](int c, std::uint64_t k) {
    return c == 1 ? a * std::sin(w * k) : b * std::sin(w * k + phi);
  });
  doc.AnalyseDamping(1, 1000, *f, 1, *f, 2);
  EXPECT_NEAR(doc.m_fDynamicStiffness, b / a, 1e-3);
  EXPECT_NEAR(doc.m_fDelta, 30.0, 0.2);
}

}  // namespace

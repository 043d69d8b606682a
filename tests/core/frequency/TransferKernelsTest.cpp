// Transfer-function kernels: the H1 estimate of a correlated two-input system, singular lines,
// the pseudo-inverse, the channel reordering round trip, zeroing and the FRF applied to a block.
#include "core/frequency/TransferKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "numeric/RealFft.h"

namespace {

using C = std::complex<double>;
using V = std::vector<double>;

// Packed spectra of `lines` random complex lines (DC and Nyquist real).
V randomPacked(unsigned n, std::mt19937& gen) {
  std::normal_distribution<double> d;
  V v(n);
  for (double& x : v) x = d(gen);
  return v;
}

C line(const V& p, unsigned k) { return k == 0 ? C(p[0], 0.0) : C(p[2 * k - 1], p[2 * k]); }
void setLine(V& p, unsigned k, C v) {
  if (k == 0) {
    p[0] = v.real();
  } else {
    p[2 * k - 1] = v.real();
    p[2 * k] = v.imag();
  }
}

// One response driven by two correlated drives through H = (1 + 0.5i, −0.3 + 0.8i). A transposed
// (conjugated) drive matrix gives other values as soon as the drives are correlated.
TEST(FrfEstimate, RecoversCorrelatedTwoInputSystem) {
  const unsigned n = 32, lines = n / 2;
  const C h1(1.0, 0.5), h2(-0.3, 0.8);
  std::mt19937 gen(4);
  SpectralMatrix gxx(2, 2, lines), gyx(1, 2, lines), h(1, 2, lines);
  for (int block = 0; block < 20; ++block) {
    const V x1 = randomPacked(n, gen), e = randomPacked(n, gen);
    V x2(n, 0.0), y(n, 0.0);
    for (unsigned k = 1; k < lines; ++k) {
      const C a = line(x1, k), b = C(0.6, 0.7) * a + 0.5 * line(e, k);
      setLine(x2, k, b);
      setLine(y, k, h1 * a + h2 * b);
    }
    const double* xs[] = {x1.data(), x2.data()};
    const double* ys[] = {y.data()};
    AccumulateCrossSpectra(xs, 2, xs, 2, gxx, nullptr, n, true);
    AccumulateCrossSpectra(ys, 1, xs, 2, gyx, nullptr, n, true);
  }
  std::vector<unsigned> singular;
  EstimateFrfMatrix(SpectralView(gxx), 2, SpectralView(gyx), 1, SpectralView(h), n, &singular);
  for (unsigned k = 1; k < lines; ++k) {
    EXPECT_NEAR(h.re(0, 0)[k], h1.real(), 1e-4) << k;
    EXPECT_NEAR(h.im(0, 0)[k], h1.imag(), 1e-4) << k;
    EXPECT_NEAR(h.re(0, 1)[k], h2.real(), 1e-4) << k;
    EXPECT_NEAR(h.im(0, 1)[k], h2.imag(), 1e-4) << k;
  }
  // Line 0 of every drive is zero here: flagged and written as 0, never NaN.
  EXPECT_EQ(singular, std::vector<unsigned>{0});
  EXPECT_EQ(h.re(0, 0)[0], 0.0f);
  EXPECT_EQ(h.im(0, 1)[0], 0.0f);
}

TEST(FrfEstimate, SingleInputIsRatioAndZeroDriveIsFlagged) {
  SpectralMatrix gxx(1, 1, 2), gyx(1, 1, 2), h(1, 1, 2);
  gxx.re(0, 0)[0] = 4.0f;
  gyx.re(0, 0)[0] = 2.0f;
  gyx.im(0, 0)[0] = -6.0f;
  gyx.re(0, 0)[1] = 1.0f;  // the drive's line 1 is 0
  std::vector<unsigned> singular;
  EstimateFrfMatrix(SpectralView(gxx), 1, SpectralView(gyx), 1, SpectralView(h), 4, &singular);
  EXPECT_FLOAT_EQ(h.re(0, 0)[0], 0.5f);
  EXPECT_FLOAT_EQ(h.im(0, 0)[0], -1.5f);
  EXPECT_EQ(h.re(0, 0)[1], 0.0f);
  EXPECT_EQ(singular, std::vector<unsigned>{1});
}

TEST(FrfInverse, PseudoInverseOfSquareTallAndZeroMatrices) {
  SpectralMatrix h(2, 1, 3), inv(1, 2, 3);
  // Line 0: a 2x1 column (1, 2i) -> its pseudo-inverse (1, −2i)/5; line 1: zero; line 2: NaN.
  h.re(0, 0)[0] = 1.0f;
  h.im(1, 0)[0] = 2.0f;
  h.re(0, 0)[2] = std::nanf("");
  inv.re(0, 0)[1] = 7.0f;
  std::vector<unsigned> failed;
  EXPECT_TRUE(PseudoInverseFrfMatrix(SpectralView(h), 2, 1, SpectralView(inv), 6, &failed));
  EXPECT_NEAR(inv.re(0, 0)[0], 0.2, 1e-6);
  EXPECT_NEAR(inv.im(0, 1)[0], -0.4, 1e-6);
  EXPECT_NEAR(inv.re(0, 1)[0], 0.0, 1e-6);
  EXPECT_EQ(inv.re(0, 0)[1], 0.0f);
  EXPECT_EQ(inv.re(0, 0)[2], 0.0f);
  EXPECT_EQ(failed, std::vector<unsigned>{2});

  SpectralMatrix one(1, 1, 1), oneInv(1, 1, 1);
  one.re(0, 0)[0] = 3.0f;
  one.im(0, 0)[0] = 4.0f;
  PseudoInverseFrfMatrix(SpectralView(one), 1, 1, SpectralView(oneInv), 2);
  EXPECT_NEAR(oneInv.re(0, 0)[0], 3.0 / 25.0, 1e-7);
  EXPECT_NEAR(oneInv.im(0, 0)[0], -4.0 / 25.0, 1e-7);
  EXPECT_FALSE(PseudoInverseFrfMatrix(SpectralView(), 1, 1, SpectralView(oneInv), 2));
}

TEST(FrfReorder, MoveAndRestoreRoundTrip) {
  SpectralMatrix m(3, 4, 1);
  const SpectralView start(m);
  SpectralView v(m);
  const short rowUsed[] = {0, 1, 1}, colUsed[] = {1, 0, 1, 0};
  MoveUnusedChannelsLast(v, 3, 4, rowUsed, colUsed);
  const unsigned colOrder[] = {0, 2, 1, 3}, rowOrder[] = {1, 2, 0};
  for (unsigned r = 0; r < 3; ++r)
    for (unsigned c = 0; c < 4; ++c) {
      EXPECT_EQ(v.Re(r, c), start.Re(rowOrder[r], colOrder[c])) << r << c;
      EXPECT_EQ(v.Im(r, c), start.Im(rowOrder[r], colOrder[c])) << r << c;
    }
  RestoreUnusedChannels(v, 3, 4, rowUsed, colUsed);
  EXPECT_EQ(v.re, start.re);
  EXPECT_EQ(v.im, start.im);
}

TEST(FrfZero, RowColumnAndEmptyRange) {
  SpectralMatrix m(2, 2, 4);
  std::fill(m.re.data(), m.re.data() + 16, 1.0f);
  ZeroFrequencyRange(SpectralView(m), 2, 2, 1, 0, 3, 2);  // last < first
  EXPECT_EQ(std::count(m.re.data(), m.re.data() + 16, 0.0f), 0);
  ZeroFrequencyRange(SpectralView(m), 2, 2, 1, 0, 1, 2);  // row 1, lines 1..2
  EXPECT_EQ(std::vector<float>(m.re(1, 0), m.re(1, 0) + 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(std::vector<float>(m.re(1, 1), m.re(1, 1) + 4), (std::vector<float>{1, 0, 0, 1}));
  EXPECT_EQ(m.re(0, 1)[1], 1.0f);
  ZeroFrequencyRange(SpectralView(m), 2, 2, 0, 1, 0, 0);  // column 0, line 0
  EXPECT_EQ(m.re(0, 0)[0], 0.0f);
  EXPECT_EQ(m.re(1, 0)[0], 0.0f);
  EXPECT_EQ(m.re(0, 1)[0], 1.0f);
}

TEST(FrfApply, UnitAndDelayFrfsOnCentredBlock) {
  const int F = 32;
  std::mt19937 gen(9);
  const V x = randomPacked(F / 2, gen);
  SpectralMatrix h(2, 1, F / 2);
  for (int k = 0; k < F / 2; ++k) {
    h.re(0, 0)[k] = 1.0f;  // output 0: unit
    // output 1: twice a delay of one sample, e^(−2πik/F)
    h.re(1, 0)[k] = static_cast<float>(2.0 * std::cos(2.0 * M_PI * k / F));
    h.im(1, 0)[k] = static_cast<float>(-2.0 * std::sin(2.0 * M_PI * k / F));
  }
  V frame(F, 0.0);
  std::copy(x.begin(), x.end(), frame.begin() + F / 4);
  // The reference drops the Nyquist component of the padded frame, as the FRF has no such line.
  kv::RealFft fft(F);
  V spectrum = fft.forward(frame);
  spectrum[F - 1] = 0.0;
  V unit = fft.backward(spectrum);
  for (double& v : unit) v /= F;
  V y0(F), y1(F);
  double* ys[] = {y0.data(), y1.data()};
  const double* xs[] = {x.data()};
  ApplyFrfMatrix(SpectralView(h), xs, 2, 1, F, ys);
  for (int i = 0; i < F; ++i) {
    EXPECT_NEAR(y0[i], unit[i], 1e-6) << i;
    // The delay is circular; the half-frame of padding keeps the block inside the frame, but the
    // missing Nyquist line changes sign with the shift.
  }
  double err = 0.0, nyq = 0.0;
  for (int i = 0; i < F; ++i) nyq += (i % 2 ? -1.0 : 1.0) * frame[i];
  for (int i = 0; i < F; ++i) {
    const double want = 2.0 * (frame[(i + F - 1) % F] - (i % 2 ? 1.0 : -1.0) * nyq / F);
    err = std::max(err, std::abs(y1[i] - want));
  }
  EXPECT_LT(err, 1e-5);
}

}  // namespace

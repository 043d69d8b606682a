// Spectral kernels against references written here: an O(N²) DFT for the cross spectra,
// Parseval for the one-sided density, the leakage of a sine between two lines under the taper,
// and the spectrum round trips.
#include "core/frequency/SpectralKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "numeric/RealFft.h"

namespace {

using V = std::vector<double>;
using C = std::complex<double>;

std::vector<C> dft(const V& x) {
  const std::size_t n = x.size();
  std::vector<C> X(n);
  for (std::size_t k = 0; k < n; ++k) {
    C s = 0.0;
    for (std::size_t j = 0; j < n; ++j)
      s += x[j] * std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(j * k % n) / static_cast<double>(n));
    X[k] = s;
  }
  return X;
}

V noise(std::size_t n, unsigned seed, double sigma = 1.0, double mean = 0.0) {
  std::mt19937 gen(seed);
  std::normal_distribution<double> d(mean, sigma);
  V v(n);
  for (double& x : v) x = d(gen);
  return v;
}

V sine(std::size_t n, double bin, double amplitude) {
  V v(n);
  for (std::size_t i = 0; i < n; ++i)
    v[i] = amplitude * std::sin(2.0 * std::numbers::pi * bin * static_cast<double>(i) / static_cast<double>(n));
  return v;
}

// One-sided density of x over blocks of n (no overlap), as the power-spectrum run forms it.
SpectralMatrix density(const V& x, unsigned n, const char* window, double fs) {
  kv::RealFft fft(n);
  DataWindowTable table(DataWindowFromName(window), n);
  SpectralMatrix sums(1, 1, n / 2);
  const unsigned blocks = static_cast<unsigned>(x.size() / n);
  V block(n), spectrum(n);
  for (unsigned b = 0; b < blocks; ++b) {
    std::copy(x.begin() + b * n, x.begin() + (b + 1) * n, block.begin());
    table.apply(block.data());
    fft.forward(block.data(), spectrum.data());
    const double* s = spectrum.data();
    AccumulateCrossSpectra(&s, 1, &s, 1, sums, nullptr, n, true);
  }
  ScaleToOneSidedDensity(sums.re(0, 0), sums.im(0, 0), n / 2, n * static_cast<double>(blocks) * fs / 2.0);
  return sums;
}

TEST(DataWindow, NamesAndPlacement) {
  const unsigned n = 1024;
  for (const char* name : {"Rectangle", "Kaiser", "hanning", ""}) {
    V x(n, 2.0);
    ApplyDataWindow(x.data(), n, name);
    EXPECT_EQ(x, V(n, 2.0)) << name;
  }
  // A time block is tapered: its edges go to zero and its middle keeps the full weight.
  V t(n, 1.0);
  ApplyDataWindow(t.data(), n, "Hanning");
  EXPECT_NEAR(t[0], 0.0, 1e-12);
  EXPECT_NEAR(t[n - 1], 0.0, 1e-12);
  EXPECT_NEAR(t[n / 2], 1.0, 1e-5);
  V h(n, 1.0);
  ApplyDataWindow(h.data(), n, "Hamming");
  EXPECT_NEAR(h[0], 0.08, 1e-12);
  EXPECT_NEAR(h[n / 2], 1.0, 1e-5);
  // A two-sided sequence keeps its origin (sample 0) and loses its middle.
  V c(n, 1.0);
  ApplyCentredDataWindow(c.data(), n, "Hanning");
  EXPECT_NEAR(c[0], 1.0, 1e-5);
  EXPECT_NEAR(c[n / 2], 0.0, 1e-12);
  for (unsigned p = 0; p < n; ++p) EXPECT_DOUBLE_EQ(c[p], t[(p + n / 2) % n]) << p;
}

TEST(DataWindow, RotateHalves) {
  V x{0, 1, 2, 3, 4, 5};
  RotateHalves(x.data(), 6, 2);
  EXPECT_EQ(x, (V{4, 5, 0, 1, 2, 3}));
  RotateHalves(x.data(), 6, 10);  // 10 mod 6 = 4 more: back to the start
  EXPECT_EQ(x, (V{0, 1, 2, 3, 4, 5}));
}

TEST(CrossSpectra, MeanMatchesDirectTransform) {
  const unsigned n = 64;
  const V x = noise(n, 1), y = noise(n, 2, 1.0, 0.5);
  kv::RealFft fft(n);
  const V X = fft.forward(x), Y = fft.forward(y);
  const double* xs[] = {X.data(), Y.data()};
  SpectralMatrix sums(2, 2, n / 2);
  AccumulateCrossSpectra(xs, 2, xs, 2, sums, nullptr, n, true);
  const std::vector<C> Dx = dft(x), Dy = dft(y);
  const std::vector<C>* D[] = {&Dx, &Dy};
  for (unsigned a = 0; a < 2; ++a)
    for (unsigned b = 0; b < 2; ++b)
      for (unsigned k = 0; k < n / 2; ++k) {
        const C want = (*D[a])[k] * std::conj((*D[b])[k]);
        const double tol = 1e-5 * (1.0 + std::abs(want));
        EXPECT_NEAR(sums.re(a, b)[k], want.real(), tol) << a << b << k;
        EXPECT_NEAR(sums.im(a, b)[k], want.imag(), tol) << a << b << k;
      }
  EXPECT_EQ(sums.im(0, 1)[0], 0.0f);
  // A second identical block doubles every sum.
  const float once = sums.re(0, 1)[5];
  AccumulateCrossSpectra(xs, 2, xs, 2, sums, nullptr, n, true);
  EXPECT_FLOAT_EQ(sums.re(0, 1)[5], 2.0f * once);
}

TEST(CrossSpectra, PeakHoldKeepsLargestBlockPerLine) {
  const unsigned n = 8;
  // Packed spectra: DC, (re, im) of lines 1..3, Nyquist.
  V small{1, 1, 0, 0, 2, 0, 0, 100};
  V large{-3, 0, 2, 0, 0, 0, 0, 50};
  V same{1, 0, 1, 0, 0, 0, 0, 0};  // modulus of line 1 equal to `small`'s, other phase
  V zero(n, 0.0);
  SpectralMatrix sums(1, 1, n / 2);
  LineMatrix<double> peak(1, 1, n / 2);
  auto add = [&](const V& v) {
    const double* p = v.data();
    AccumulateCrossSpectra(&p, 1, &p, 1, sums, &peak, n, false);
  };
  add(small);
  add(large);
  add(same);
  add(zero);
  const float* re = sums.re(0, 0);
  EXPECT_FLOAT_EQ(re[0], 9.0f);  // DC of `large`
  EXPECT_FLOAT_EQ(re[1], 4.0f);  // |2|² from `large`
  EXPECT_FLOAT_EQ(re[2], 4.0f);  // `small` only
  EXPECT_FLOAT_EQ(re[3], 0.0f);
  // The tie of line 1 between `small` (1 + 0i)·conj and `same` keeps the earlier block; the
  // Nyquist value is never part of a line.
  add(small);
  EXPECT_FLOAT_EQ(sums.re(0, 0)[1], 4.0f);
  EXPECT_DOUBLE_EQ(peak(0, 0)[3], 0.0);
}

TEST(CrossSpectra, OrderTwinHoldsModuliIncludingNyquist) {
  const unsigned n = 8;
  V a{1, 1, 1, 0, 0, 0, 0, -4};
  V b{-2, 0, 0, 0, 0, 0, 0, 3};
  SpectralMatrix sums(1, 1, n / 2);
  LineMatrix<double> mags(1, 1, n);
  for (const V* v : {&a, &b}) {
    const double* p = v->data();
    AccumulateOrderSpectra(&p, 1, &p, 1, sums, mags, n, false);
  }
  EXPECT_DOUBLE_EQ(mags(0, 0)[0], 4.0);
  EXPECT_DOUBLE_EQ(mags(0, 0)[1], 2.0);
  EXPECT_DOUBLE_EQ(mags(0, 0)[n - 1], 16.0);
  EXPECT_EQ(sums.re(0, 0)[0], 0.0f);  // peak hold leaves the sums alone
  const double* p = a.data();
  AccumulateOrderSpectra(&p, 1, &p, 1, sums, mags, n, true);
  EXPECT_FLOAT_EQ(sums.re(0, 0)[1], 2.0f);
  EXPECT_EQ(sums.im(0, 0)[0], 0.0f);
}

// The one-sided density doubles every line but DC, so the lines add up to the mean square of the
// signal less its Nyquist part (Parseval), whatever the signal's mean.
TEST(OneSidedDensity, ParsevalHoldsWithAnOffset) {
  const unsigned n = 256;
  const double fs = 512.0;
  const V x = noise(n, 7, 1.5, 2.0);
  const SpectralMatrix g = density(x, n, "Rectangle", fs);
  double sum = 0.0;
  for (unsigned k = 0; k < n / 2; ++k) sum += g.re(0, 0)[k] * fs / n;
  double nyquist = 0.0, meanSquare = 0.0;
  for (unsigned j = 0; j < n; ++j) {
    nyquist += (j % 2 ? -1.0 : 1.0) * x[j];
    meanSquare += x[j] * x[j] / n;
  }
  EXPECT_NEAR(sum + nyquist * nyquist / (double(n) * n), meanSquare, 1e-5 * meanSquare);
  // A constant c: its whole power c² lies at DC, the density there is N·c²/fs.
  const SpectralMatrix d = density(V(n, 3.0), n, "Rectangle", fs);
  EXPECT_NEAR(d.re(0, 0)[0], n * 9.0 / fs, 1e-4);
  EXPECT_NEAR(d.re(0, 0)[0] * fs / n, 9.0, 1e-5);
}

TEST(OneSidedDensity, WhiteNoiseLevelWithCorrectedWindow) {
  const unsigned n = 512;
  const double fs = 1000.0, sigma = 0.7;
  const V x = noise(n * 400, 11, sigma);
  for (const char* window : {"Rectangle", "Hanning", "Hamming"}) {
    const SpectralMatrix g = density(x, n, window, fs);
    const int code = DataWindowCode(DataWindowFromName(window));
    double mean = 0.0;
    for (unsigned k = 1; k < n / 2; ++k)
      mean += SpectrumMagnitudeByKind(g.re(0, 0)[k], g.im(0, 0)[k], 1, code, 1.0) / (n / 2 - 1);
    EXPECT_NEAR(mean, 2.0 * sigma * sigma / fs, 0.02 * 2.0 * sigma * sigma / fs) << window;
  }
}

// A sine between two lines: under the taper the leakage far from it drops below −100 dB and the
// corrected band holds its power A²/2; without a taper (or with the window's peak at the block
// edges) the far lines stay high.
TEST(OneSidedDensity, SineBetweenLinesUnderTheTaper) {
  const unsigned n = 1024;
  const double fs = 2048.0, A = 3.0, bin = 20.37;
  const V x = sine(n, bin, A);
  const SpectralMatrix g = density(x, n, "Hanning", fs);
  const float* p = g.re(0, 0);
  const double top = *std::max_element(p, p + n / 2);
  EXPECT_EQ(std::max_element(p, p + n / 2) - p, 20);
  double worst = -400.0;
  for (unsigned k = 120; k < n / 2; ++k) worst = std::max(worst, 10.0 * std::log10(p[k] / top));
  EXPECT_LT(worst, -100.0);
  double band = 0.0;
  for (unsigned k = 10; k <= 31; ++k) band += SpectrumMagnitudeByKind(p[k], 0.0, 1, 1, 1.0) * fs / n;
  EXPECT_NEAR(band, A * A / 2.0, 0.01 * A * A / 2.0);
  // The amplitude display of the same window uses the square root of the power correction.
  EXPECT_NEAR(SpectrumMagnitudeByKind(band / 2.0, 0.0, 3, 1, 1.0) / WindowEnergyFactor(1),
              std::sqrt(band), 1e-12);

  const SpectralMatrix r = density(x, n, "Rectangle", fs);
  EXPECT_GT(10.0 * std::log10(r.re(0, 0)[300] / r.re(0, 0)[20]), -60.0);
  // Weighting by the centred form (edges kept, middle removed) smears the sine instead.
  V centred = x;
  ApplyCentredDataWindow(centred.data(), n, "Hanning");
  kv::RealFft fft(n);
  const V spectrum = fft.forward(centred);
  const double* s = spectrum.data();
  SpectralMatrix c(1, 1, n / 2);
  AccumulateCrossSpectra(&s, 1, &s, 1, c, nullptr, n, true);
  EXPECT_GT(10.0 * std::log10(c.re(0, 0)[300] / top / (n * fs / 2.0)), -100.0);
}

TEST(LineValues, PhaseAndDisplayValue) {
  struct PhaseCase { double re, im, deg; };
  for (const PhaseCase& c : {PhaseCase{-1, 0, -180}, {0, 0, 0}, {2, 0, 0}, {0, 1, 90}, {-1, 1, 135},
                             {1, -1, -45}, {-1, -1, -135}, {0, -3, -90}})
    EXPECT_NEAR(SpectralPhaseDegrees(c.re, c.im), c.deg, 1e-12) << c.re << " " << c.im;

  struct ValueCase { int kind, code; double factor, want; };
  const double hann = 8.0 / 3.0, hamming = 1.0 / (0.54 * 0.54 + 0.46 * 0.46 / 2.0);
  for (const ValueCase& c : {ValueCase{1, 0, 9, 5}, {1, 1, 9, 5 * hann}, {1, 2, 9, 5 * hamming},
                             {2, 0, 2, 10}, {2, 1, -2, 10 * hann}, {3, 0, 9, std::sqrt(10.0)},
                             {3, 1, 9, std::sqrt(10.0 * hann)}, {3, 2, 9, std::sqrt(10.0 * hamming)},
                             {4, 0, 2, std::sqrt(20.0)}, {4, 1, 2, std::sqrt(20.0 * hann)},
                             {5, 1, 1, 0}, {0, 0, 1, 0}})
    EXPECT_NEAR(SpectrumMagnitudeByKind(3, 4, c.kind, c.code, c.factor), c.want, 1e-12)
        << c.kind << " " << c.code;
  EXPECT_NEAR(WindowEnergyFactor(2), 1.586, 5e-4);
}

TEST(SpectrumRoundTrips, WindowSpectrumAndGains) {
  const unsigned n = 16;
  kv::RealFft fft(n);
  const V in = fft.forward(noise(n, 3));
  V out(n);
  WindowSpectrum(in.data(), out.data(), n, "Rectangle", &fft);
  for (unsigned i = 0; i < n; ++i) EXPECT_NEAR(out[i], n * in[i], 1e-9 * n);
  // With a window the result is N times the spectrum of the weighted two-sided sequence.
  WindowSpectrum(in.data(), out.data(), n, "Hanning");
  V t = fft.backward(in);
  ApplyCentredDataWindow(t.data(), n, "Hanning");
  const V want = fft.forward(t);
  for (unsigned i = 0; i < n; ++i) EXPECT_NEAR(out[i], want[i], 1e-9);

  V a{1, 2}, b{3, 4};
  double* ch[] = {a.data(), b.data()};
  const double f[] = {2.0, -1.0};
  ScaleChannels(ch, 2, 2, f);
  EXPECT_EQ(a, (V{2, 4}));
  EXPECT_EQ(b, (V{-3, -4}));
}

TEST(SpectrumRoundTrips, InterpolateByTwo) {
  const unsigned n = 32;
  kv::RealFft fft(n);
  // Rectangle: the input's lines come back on the even lines of the finer grid.
  const V in = fft.forward(noise(n, 5));
  V out(2 * n);
  InterpolateBlockByTwo(in.data(), n, out.data(), "Rectangle");
  EXPECT_NEAR(out[0], in[0], 1e-12);
  for (unsigned k = 1; k < n / 2; ++k) {
    EXPECT_NEAR(out[4 * k - 1], in[2 * k - 1], 1e-12) << k;
    EXPECT_NEAR(out[4 * k], in[2 * k], 1e-12) << k;
  }
  V dc(n, 0.0);
  dc[0] = 2.5;
  InterpolateBlockByTwo(dc.data(), n, out.data(), "Rectangle");
  EXPECT_NEAR(out[0], 2.5, 1e-12);
  for (unsigned k = 1; k < n / 2; ++k) EXPECT_NEAR(std::hypot(out[4 * k - 1], out[4 * k]), 0.0, 1e-12);

  // A short response h = (1, 0.5) sits at the window's peak, so the Hanning lag window keeps it:
  // the finer grid holds its transfer function 1 + 0.5·e^(−iπj/n) at line j.
  V h(n, 0.0);
  h[0] = 1.0;
  h[1] = 0.5;
  const V H = fft.forward(h);
  InterpolateBlockByTwo(H.data(), n, out.data(), "Hanning");
  for (unsigned j = 1; j < n; ++j) {
    const C want = 1.0 + 0.5 * std::polar(1.0, -std::numbers::pi * j / n);
    EXPECT_NEAR(out[2 * j - 1], want.real(), 2e-2) << j;
    EXPECT_NEAR(out[2 * j], want.imag(), 2e-2) << j;
  }
}

}  // namespace

// The frequency plot's conversions: the VDI 2057 weights applied squared to power values (so a
// sine's weighted RMS is its amplitude times W), the K value band, and integration and
// differentiation of every spectrum kind.
#include "core/frequency/SpectrumDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "core/frequency/SpectralKernels.h"

namespace {

using V = std::vector<double>;

TEST(Vdi2057, WeightsByFrequency) {
  struct Case { double f; int filter; double w; };
  for (const Case& c : {Case{0.5, kVdiX, 0}, {1.5, kVdiY, 1}, {10, kVdiX, 0.2}, {80, kVdiX, 2.0 / 80}, {81, kVdiX, 0},
                        {0.9, kVdiZ, 0}, {2, kVdiZ, 0.5 * std::sqrt(2.0)}, {5, kVdiZ, 1}, {16, kVdiZ, 0.5}, {90, kVdiZ, 0},
                        {10, kVdiNone, 0}})
    EXPECT_DOUBLE_EQ(Vdi2057Weight(c.f, c.filter), c.w) << c.f << " " << c.filter;
}

// A sine of amplitude A at 16 Hz as a one-line density (rectangle): its weighted RMS is A/√2·W.
TEST(Vdi2057, WeightedRmsAndKValueOfASine) {
  const double df = 0.5, A = 2.0;
  const std::int64_t count = 400, line = 32;  // 16 Hz
  V re(count, 0.0), im(count, 0.0);
  re[line] = A * A / 2.0 / df;
  V plain = re, plainIm = im;
  const SpectrumBandValues none = ComputeBandValues(plain.data(), plainIm.data(), count, 0, count, 0, df, kVdiNone);
  EXPECT_NEAR(none.rms, A / std::sqrt(2.0), 1e-6);
  EXPECT_EQ(none.k, 0.0);
  const SpectrumBandValues z = ComputeBandValues(re.data(), im.data(), count, 0, count, 0, df, kVdiZ);
  EXPECT_NEAR(z.rms, A / std::sqrt(2.0) * 0.5, 1e-6);  // W(16 Hz) = 8/16
  EXPECT_NEAR(z.k, 20.0 * A / std::sqrt(2.0) * 0.5, 1e-5);
  EXPECT_NEAR(re[line], A * A / 2.0 / df * 0.25, 1e-9);  // the element weighted by W²
  // The window's energy factor corrects the RMS of a Hanning spectrum.
  V h(count, 0.0), hi(count, 0.0);
  h[line] = 1.0;
  EXPECT_NEAR(ComputeBandValues(h.data(), hi.data(), count, 0, count, 1, df, kVdiNone).rms,
              std::sqrt(df) * std::sqrt(8.0 / 3.0), 1e-6);
}

TEST(SpectrumConversion, IntegrationOfEveryKind) {
  const double df = 2.0;
  const double w3 = 2.0 * std::numbers::pi * df * 3;  // line 3
  struct Case { int kind, integration; double value, want; };
  for (const Case& c : {Case{4, kIntegrateOnce, 6.0, 6.0 / w3}, {4, kIntegrateTwice, 6.0, 6.0 / (w3 * w3)},
                        {4, kDifferentiateOnce, 6.0, 6.0 * w3}, {3, kDifferentiateTwice, 6.0, 6.0 * w3 * w3},
                        {1, kIntegrateOnce, 6.0, 6.0 / (w3 * w3)}, {2, kDifferentiateOnce, 6.0, 6.0 * w3 * w3}}) {
    V b1(8, 0.0), b2(8, 0.0);
    b1[3] = c.value;
    SpectrumDisplay d;
    d.displayMode = 4;  // keeps the values, so only the integration acts
    d.kind = c.kind;
    d.integration = c.integration;
    ConvertSpectrum(b1.data(), b2.data(), 8, 0, 8, 0, df, d);
    EXPECT_NEAR(b1[3], c.want, 1e-6 * std::abs(c.want)) << c.kind << " " << c.integration;
  }
  // Line 0: integration divides by 2π·df, differentiation gives 0; a negative real part stays finite.
  V b1{-4.0, 1.0}, b2{0.0, 0.0};
  SpectrumDisplay d;
  d.displayMode = 4;
  d.kind = 1;
  d.integration = kIntegrateOnce;
  d.factor = 2.0f;
  ConvertSpectrum(b1.data(), b2.data(), 2, 0, 2, 0, df, d);
  const double f0 = 2.0 / (2.0 * std::numbers::pi * df);
  EXPECT_NEAR(b1[0], -4.0 * f0 * f0, 1e-5);
  d.integration = kDifferentiateOnce;
  ConvertSpectrum(b1.data(), b2.data(), 2, 0, 2, 0, df, d);
  EXPECT_EQ(b1[0], 0.0);

  // Amplitude mode: the display value by kind and the phase of the unconverted pair.
  V m1{3.0}, m2{4.0};
  SpectrumDisplay a;
  a.kind = 3;
  ConvertSpectrum(m1.data(), m2.data(), 1, 0, 1, 1, df, a);
  EXPECT_NEAR(m1[0], SpectrumMagnitudeByKind(3, 4, 3, 1, df), 1e-12);
  EXPECT_NEAR(m2[0], SpectralPhaseDegrees(3, 4), 1e-12);
}

}  // namespace

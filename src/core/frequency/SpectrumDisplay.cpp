/*
 * Weights a spectrum for whole-body vibration and turns its lines into the values to be plotted.
 * Both entry points clamp the line range first and then overwrite the caller's buffers, so a
 * second call on the same data would weight or convert it again. Line i stands for the frequency
 * i·df throughout.
 */
#include "core/frequency/SpectrumDisplay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/frequency/SpectralKernels.h"

double Vdi2057Weight(double f, int filter) {
  // The filter is compared as a whole value, so a combination such as 3 matches no branch and
  // yields 0. The pieces meet at their limits: 2/f is 1 at 2 Hz, and for z both neighbours of the
  // flat part are 1 at 4 and 8 Hz.
  if (filter == kVdiX || filter == kVdiY) {
    if (f < 1.0 || f > 80.0) return 0.0;
    return f < 2.0 ? 1.0 : 2.0 / f;
  }
  if (filter == kVdiZ) {
    if (f < 1.0 || f > 80.0) return 0.0;
    if (f < 4.0) return 0.5 * std::sqrt(f);
    return f < 8.0 ? 1.0 : 8.0 / f;
  }
  return 0.0;
}

SpectrumBandValues ComputeBandValues(double* re, double* im, std::int64_t count, std::int64_t from, std::int64_t to,
                                     int windowCode, double df, int filter) {
  SpectrumBandValues v;
  if (count <= 0) return v;
  // Needs count of at least 1, hence the return above. A start beyond the end falls back to the
  // last line, and to <= from gives an empty sum of 0.
  from = std::clamp<std::int64_t>(from, 0, count - 1);
  to = std::clamp<std::int64_t>(to, 0, count);
  const bool weighted = filter == kVdiX || filter == kVdiY || filter == kVdiZ;
  // Without this test the weight of 0 returned for no filter would wipe the buffers. The loop
  // covers all lines, not just from .. to, because K sums its own band.
  if (weighted)
    for (std::int64_t i = 0; i < count; ++i) {
      const double w = Vdi2057Weight(df * static_cast<double>(i), filter);
      re[i] *= w * w;
      im[i] *= w * w;
    }
  auto bandSum = [&](std::int64_t a, std::int64_t b) {
    double s = 0.0;
    for (std::int64_t i = a; i < b; ++i) s += df * static_cast<float>(std::hypot(re[i], im[i]));
    return s;
  };
  v.rms = std::sqrt(bandSum(from, to)) * WindowEnergyFactor(windowCode);
  if (weighted && df > 0.0) {
    const std::int64_t a = std::max<std::int64_t>(0, static_cast<std::int64_t>(1.0 / df - 0.5));
    const std::int64_t b = std::min<std::int64_t>(static_cast<std::int64_t>(80.0 / df + 0.5) + 1, count);
    v.k = std::sqrt(bandSum(a, b)) * (filter == kVdiZ ? 20.0 : 28.0);
  }
  return v;
}

void ConvertSpectrum(double* b1, double* b2, std::int64_t count, std::int64_t from, std::int64_t to,
                     int windowCode, double df, const SpectrumDisplay& d) {
  if (count <= 0) return;
  from = std::clamp<std::int64_t>(from, 0, count - 1);
  to = std::clamp<std::int64_t>(to, 0, count);
  if (d.displayMode == 2 || d.displayMode == 8 || d.displayMode == 16)
    for (std::int64_t i = from; i < to; ++i) {
      // Both parts are copied first, since b1 is overwritten before the phase is taken.
      const double re = b1[i], im = b2[i];
      b1[i] = SpectrumMagnitudeByKind(re, im, d.kind, windowCode, df);
      b2[i] = SpectralPhaseDegrees(re, im);
    }
  if (d.integration == kIntegrateNone) return;
  // Integration acts on amplitudes: a power value p (kinds 1 and 2) stands for the amplitude
  // √(2·df·p) or √(2·p), so it takes the square of the amplitude factor. Applied to p directly,
  // which is the same for p >= 0 and keeps the negative real parts of mode 4 finite.
  const bool power = d.kind == 1 || d.kind == 2;
  const double twoPiDf = 2.0 * std::numbers::pi * df;
  for (std::int64_t i = from; i < to; ++i) {
    const double w = twoPiDf * static_cast<double>(i == 0 ? 1 : i);  // line 0 as if at df
    float f = 1.0f;
    switch (d.integration) {
      case kIntegrateOnce: f = static_cast<float>(1.0 / w); break;
      case kIntegrateTwice: f = static_cast<float>(1.0 / (w * w)); break;
      case kDifferentiateOnce: f = static_cast<float>(i == 0 ? 0.0 : w); break;
      case kDifferentiateTwice: f = static_cast<float>(i == 0 ? 0.0 : w * w); break;
      // An unlisted integration value leaves f at 1, so just d.factor acts.
      default: break;
    }
    const double g = static_cast<double>(f) * d.factor;
    b1[i] *= power ? g * g : g;
  }
}

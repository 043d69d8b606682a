/*
 * Accumulates cross spectra from packed real spectra and supplies the windows, scalings and line
 * formulas that go with them. The accumulators add to, or peak-hold into, arrays the caller owns
 * and must zero before the first block. They store raw products, so density scaling belongs after
 * the last block and window correction in the display value. The centred window serves the two
 * round trips at the end, which go back to a sequence, weight it and transform it forward again.
 * Nothing is remembered between calls.
 */
#include "core/frequency/SpectralKernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "numeric/RealFft.h"

DataWindow DataWindowFromName(std::string_view name) {
  if (name == "Hanning") return DataWindow::Hanning;
  if (name == "Hamming") return DataWindow::Hamming;
  return DataWindow::Rectangle;
}

int DataWindowCode(DataWindow w) {
  switch (w) {
    case DataWindow::Hanning: return 1;
    case DataWindow::Hamming: return 2;
    default: return 0;
  }
}

double WindowEnergyFactor(int windowCode) {
  // Mean square of the continuous windows: 3/8 for Hanning, 0.54² + 0.46²/2 for Hamming.
  if (windowCode == 1) return std::sqrt(8.0 / 3.0);
  if (windowCode == 2) return 1.0 / std::sqrt(0.54 * 0.54 + 0.46 * 0.46 / 2.0);
  return 1.0;
}

DataWindowTable::DataWindowTable(DataWindow w, unsigned n, Placement placement) {
  m_weights.assign(n, 1.0);
  // Must be settled before step is computed: n = 1 would divide by zero there and n = 0 would wrap
  // n - 1. The weights are already 1, so weights() stays valid for an identity table.
  m_identity = w == DataWindow::Rectangle || n < 2;
  if (m_identity) return;
  // The rectangle has returned by now, so whatever is not Hanning takes the Hamming coefficients.
  const double a = w == DataWindow::Hanning ? 0.5 : 0.54;
  const double b = 1.0 - a;
  const double step = 2.0 * std::numbers::pi / static_cast<double>(n - 1);
  const unsigned half = n / 2;
  for (unsigned p = 0; p < n; ++p) {
    // Adding n before subtracting half keeps the unsigned value from wrapping. With n = 8, p = 0
    // reads i = 4 and p = 7 reads i = 3, the two largest weights, while p = 4 reads i = 0, the
    // smallest.
    const unsigned i = placement == Placement::Taper ? p : (p + n - half) % n;
    m_weights[p] = a - b * std::cos(step * static_cast<double>(i));
  }
}

void DataWindowTable::apply(double* x) const {
  if (m_identity) return;
  const std::size_t n = m_weights.size();
  for (std::size_t i = 0; i < n; ++i) x[i] *= m_weights[i];
}

int ApplyDataWindow(double* x, unsigned n, std::string_view name) {
  // The table is built anew on each call; for many blocks of one size, a kept DataWindowTable
  // saves the cosines.
  DataWindowTable(DataWindowFromName(name), n).apply(x);
  return 1;
}

int ApplyCentredDataWindow(double* x, unsigned n, std::string_view name) {
  DataWindowTable(DataWindowFromName(name), n, DataWindowTable::Placement::Centred).apply(x);
  return 1;
}

void RotateHalves(double* x, unsigned n, unsigned h) {
  if (n == 0) return;
  // std::rotate brings the middle element to the front. For n = 8 and h = 3 the middle is 5, so
  // old[5] lands at 0 and old[0] at 3; h = 8 gives middle 0 and changes nothing.
  std::rotate(x, x + (n - h % n) % n, x + n);
}

// ---- Cross spectra ----------------------------------------------------------------------------

void AccumulateCrossSpectrumPair(const double* x, const double* y, float* re, float* im,
                                 double* peak, unsigned n, bool mean, unsigned firstLine,
                                 unsigned endLine) {
  const unsigned end = std::min(n / 2, endLine);
  if (firstLine >= end) return;
  // Line k sits at packed positions 2k-1 (real) and 2k (imaginary); line 0 is the DC value.
  const unsigned from = std::max(1u, firstLine);
  if (mean) {
    // Only the range that starts at 0 handles DC. im[0] is left as it was, so it stays 0 if the
    // sums were cleared.
    if (firstLine == 0) re[0] += static_cast<float>(x[0] * y[0]);
    for (unsigned k = from; k < end; ++k) {
      const double xr = x[2 * k - 1], xi = x[2 * k], yr = y[2 * k - 1], yi = y[2 * k];
      // This is x times the conjugate of y: x = 1 + 2i and y = 3 + 4i give 11 + 2i.
      re[k] += static_cast<float>(xr * yr + xi * yi);
      im[k] += static_cast<float>(xi * yr - xr * yi);
    }
    return;
  }
  if (firstLine == 0) {
    const double p = x[0] * y[0];
    const double m = std::abs(p);
    // The strict comparison keeps the earlier block on a tie, and a NaN modulus never replaces a
    // held value. peak has to be cleared together with the sums, or old maxima block new spectra.
    if (m > peak[0]) {
      peak[0] = m;
      re[0] = static_cast<float>(p);
      im[0] = 0.0f;
    }
  }
  for (unsigned k = from; k < end; ++k) {
    const double xr = x[2 * k - 1], xi = x[2 * k], yr = y[2 * k - 1], yi = y[2 * k];
    const double pr = xr * yr + xi * yi, pi = xi * yr - xr * yi;
    const double m = std::hypot(pr, pi);
    if (m > peak[k]) {
      // The modulus is held in double, so later blocks are compared with the unrounded value and
      // not with the float parts.
      peak[k] = m;
      re[k] = static_cast<float>(pr);
      im[k] = static_cast<float>(pi);
    }
  }
}

void AccumulateSplitLines(const double* xr, const double* xi, const double* yr, const double* yi,
                          float* re, float* im, unsigned count) {
  for (unsigned k = 0; k < count; ++k) {
    // Line k is at index k here, without the packed stride. DC needs no special case, because its
    // zero imaginary parts leave just xr·yr.
    re[k] += static_cast<float>(xr[k] * yr[k] + xi[k] * yi[k]);
    im[k] += static_cast<float>(xi[k] * yr[k] - xr[k] * yi[k]);
  }
}

int AccumulateCrossSpectra(const double* const* x, unsigned nA, const double* const* y, unsigned nB,
                           SpectralMatrix& sums, LineMatrix<double>* peak, unsigned n, bool mean) {
  // Peak hold cannot work without its moduli; the call then leaves the sums alone and still
  // returns 1.
  if (!mean && !peak) return 1;
  for (unsigned a = 0; a < nA; ++a)
    for (unsigned b = 0; b < nB; ++b)
      AccumulateCrossSpectrumPair(x[a], y[b], sums.re(a, b), sums.im(a, b),
                                  mean ? nullptr : (*peak)(a, b), n, mean);
  return 1;
}

int AccumulateOrderSpectra(const double* const* x, unsigned nA, const double* const* y, unsigned nB,
                           SpectralMatrix& sums, LineMatrix<double>& mags, unsigned n, bool mean) {
  const unsigned lines = n / 2;
  // Also keeps m[n - 1] below from wrapping when n = 0.
  if (lines == 0) return 1;
  for (unsigned a = 0; a < nA; ++a)
    for (unsigned b = 0; b < nB; ++b) {
      const double* xa = x[a];
      const double* yb = y[b];
      if (mean) {
        AccumulateCrossSpectrumPair(xa, yb, sums.re(a, b), sums.im(a, b), nullptr, n, true);
        continue;
      }
      double* m = mags(a, b);
      // std::max returns its first argument when the comparison fails, so a NaN product leaves the
      // held modulus in place.
      m[0] = std::max(m[0], std::abs(xa[0] * yb[0]));
      for (unsigned k = 1; k < lines; ++k) {
        const double xr = xa[2 * k - 1], xi = xa[2 * k], yr = yb[2 * k - 1], yi = yb[2 * k];
        m[k] = std::max(m[k], std::hypot(xr * yr + xi * yi, xi * yr - xr * yi));
      }
      // For n = 8 the cell gets indices 0 to 3 and 7; indices 4 to 6 are not written.
      m[n - 1] = std::max(m[n - 1], std::abs(xa[n - 1] * yb[n - 1]));
    }
  return 1;
}

void ScaleToOneSidedDensity(float* re, float* im, unsigned lines, double divisor) {
  // A zero divisor, as from a mean over no blocks, leaves the sums unscaled instead of filling
  // them with infinities or NaN.
  if (lines == 0 || divisor == 0.0) return;
  const float d = static_cast<float>(divisor);
  const float d0 = static_cast<float>(2.0 * divisor);
  re[0] /= d0;
  im[0] /= d0;
  for (unsigned k = 1; k < lines; ++k) {
    re[k] /= d;
    im[k] /= d;
  }
}

// ---- Line values ------------------------------------------------------------------------------

double SpectralPhaseDegrees(double re, double im) {
  // atan2 would give +180 or −180 for a negative real value depending on the sign of the zero;
  // this branch makes both −180.
  if (im == 0.0) return re < 0.0 ? -180.0 : 0.0;
  return std::atan2(im, re) * 180.0 / std::numbers::pi;
}

double SpectrumMagnitudeByKind(double re, double im, int kind, int windowCode, double factor) {
  const double energy = WindowEnergyFactor(windowCode);
  const double modulus = std::hypot(re, im);
  switch (kind) {
    case 1: return modulus * energy * energy;
    case 2: return modulus * std::abs(factor) * energy * energy;
    // Amplitude is the root of twice the power, so the energy factor enters once. A modulus of 8
    // with Hanning gives 4 · 1.633 = 6.53 here and 8 · 8/3 = 21.33 for kind 1, and √(2 · 21.33) is
    // again 6.53.
    case 3: return std::sqrt(2.0 * modulus) * energy;
    // A negative factor gives 0 here instead of a NaN root, whereas kind 2 takes its absolute
    // value.
    case 4: return std::sqrt(std::max(0.0, 2.0 * factor * modulus)) * energy;
    default: return 0.0;
  }
}

void ScaleChannels(double* const* x, int count, unsigned n, const double* factors) {
  for (int i = 0; i < count; ++i) {
    double* c = x[i];
    const double f = factors[i];
    for (unsigned k = 0; k < n; ++k) c[k] *= f;
  }
}

// ---- Spectrum round trips ---------------------------------------------------------------------

int WindowSpectrum(const double* in, double* out, unsigned n, std::string_view name, kv::RealFft* fft) {
  if (n == 0) return 1;
  std::optional<kv::RealFft> own;
  // A plan of another size is ignored and a temporary one is used, which lives in own until the
  // function returns.
  if (!fft || fft->size() != n) fft = &own.emplace(n);
  std::vector<double> t(n);
  fft->backward(in, t.data());
  ApplyCentredDataWindow(t.data(), n, name);
  fft->forward(t.data(), out);
  return 1;
}

int InterpolateBlockByTwo(const double* in, unsigned n, double* out, std::string_view name) {
  if (n < 2) {
    // One value is repeated twice; with n = 0 nothing is written and in is not read.
    std::fill(out, out + 2 * n, n == 1 ? in[0] : 0.0);
    return 1;
  }
  std::vector<double> t(n);
  kv::RealFft(n).backward(in, t.data());
  // Undoes the gain of n that a backward and forward pass have together, so line values keep their
  // size.
  for (double& v : t) v /= static_cast<double>(n);
  ApplyCentredDataWindow(t.data(), n, name);
  // The sequence's positive lags stay at the start, its negative lags move to the end of the
  // longer buffer; the zeros in between give the finer line spacing.
  std::vector<double> padded(2 * static_cast<std::size_t>(n), 0.0);
  const unsigned half = n / 2;
  std::copy(t.begin(), t.begin() + half, padded.begin());
  // The target is 2n minus the n - half values copied. For n = 8, t[4..7] goes to 12..15; for n =
  // 5, t[2..4] goes to 7..9, where the n % 2 term is needed.
  std::copy(t.begin() + half, t.end(), padded.begin() + 3 * half + (n % 2));
  kv::RealFft(2 * static_cast<std::size_t>(n)).forward(padded.data(), out);
  return 1;
}

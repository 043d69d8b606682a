#pragma once
// The spectral kernels every frequency-domain feature shares: data windows, the accumulation of
// auto and cross spectra of a set of channels from one block, the phase and the display value of
// one spectral line, per-channel gains, and two spectrum round trips (windowing a spectrum and
// interpolating it to twice the line density).
//
// Layouts (callers outside this folder rely on them):
//   - a packed real spectrum of N values is kv::RealFft's layout: [0] = DC, [2k-1], [2k] = real
//     and imaginary part of line k (k = 1 .. N/2-1), [N-1] = Nyquist (real);
//   - a spectral matrix holds, for row a and column b, N/2 lines of float sums (line k at
//     k·fs/N), real and imaginary parts in two LineMatrix objects.
//
// Window scaling: the sums stay unscaled; whoever shows or integrates a spectrum multiplies
// power values by the window's energy factor squared (8/3 for Hanning) and amplitude values by
// the energy factor itself, so that a sine of amplitude A integrates to A²/2 over its band
// whatever the window.
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

namespace kv {
class RealFft;
}

enum class DataWindow { Rectangle, Hanning, Hamming };

// "Hanning" and "Hamming", compared exactly; "Rectangle", "Kaiser" and every other text give
// the rectangle (no weighting).
DataWindow DataWindowFromName(std::string_view name);
// Window code of the frequency files: 1 = Hanning, 2 = Hamming, 0 = none.
int DataWindowCode(DataWindow w);

// 1 / sqrt(mean w²): the factor that restores the power of a broadband signal after windowing
// (sqrt(8/3) = 1.633 for Hanning, 1.586 for Hamming, 1 without window).
double WindowEnergyFactor(int windowCode);

// The weights of one window for blocks of N samples, computed once and used for every block.
//   Taper:   w(i) = 0.5·(1 − cos(2πi/(N−1))) (Hanning) or 0.54 − 0.46·cos(2πi/(N−1)) (Hamming),
//            the standard form for time blocks: the block edges go to (nearly) zero.
//   Centred: the same window with its peak moved to sample 0, for two-sided sequences whose
//            origin is sample 0 (correlation-like sequences from a backward transform); sample p
//            is weighted by w((p − N/2) mod N).
class DataWindowTable {
 public:
  enum class Placement { Taper, Centred };
  DataWindowTable(DataWindow w, unsigned n, Placement placement = Placement::Taper);
  unsigned size() const { return static_cast<unsigned>(m_weights.size()); }
  bool isIdentity() const { return m_identity; }
  const double* weights() const { return m_weights.data(); }
  void apply(double* x) const;

 private:
  std::vector<double> m_weights;
  bool m_identity = true;
};

// x (N samples of a time block) weighted by the taper named; returns 1.
int ApplyDataWindow(double* x, unsigned n, std::string_view name);
// x (N values of a two-sided sequence with its origin at sample 0) weighted by the centred
// window named; returns 1.
int ApplyCentredDataWindow(double* x, unsigned n, std::string_view name);
// x rotated right by h samples: new[(k + h) mod N] = old[k].
void RotateHalves(double* x, unsigned n, unsigned h);

// Rows x columns cells of `lines` values each, one contiguous array (cell (a, b) starts at
// (a·columns + b)·lines). Spectral sums (float) and peak-hold moduli (double) use it.
template <class T>
class LineMatrix {
 public:
  LineMatrix() = default;
  LineMatrix(unsigned rows, unsigned columns, unsigned lines)
      : m_rows(rows), m_columns(columns), m_lines(lines),
        m_values(static_cast<std::size_t>(rows) * columns * lines, T(0)) {}
  unsigned rows() const { return m_rows; }
  unsigned columns() const { return m_columns; }
  unsigned lines() const { return m_lines; }
  T* operator()(unsigned a, unsigned b) { return m_values.data() + offset(a, b); }
  const T* operator()(unsigned a, unsigned b) const { return m_values.data() + offset(a, b); }
  void clear() { std::fill(m_values.begin(), m_values.end(), T(0)); }
  T* data() { return m_values.data(); }
  const T* data() const { return m_values.data(); }

 private:
  std::size_t offset(unsigned a, unsigned b) const {
    return (static_cast<std::size_t>(a) * m_columns + b) * m_lines;
  }
  unsigned m_rows = 0, m_columns = 0, m_lines = 0;
  std::vector<T> m_values;
};

// Real and imaginary sums of a spectral matrix.
struct SpectralMatrix {
  SpectralMatrix() = default;
  SpectralMatrix(unsigned rows, unsigned columns, unsigned lines)
      : re(rows, columns, lines), im(rows, columns, lines) {}
  void clear() { re.clear(); im.clear(); }
  LineMatrix<float> re, im;
};

// Adds one block's cross spectra X_a·conj(Y_b) of all nA x nB pairs (packed spectra of N values)
// to `sums` (mean) or updates the peak hold (mean false): per line the cross spectrum of the
// block with the largest modulus so far is kept, ties keep the earlier block. Line 0 is the
// product of the DC values; the Nyquist value is never stored. Products are formed in double
// and rounded to float before they are added. `peak` needs N/2 lines per pair and may be null
// in mean mode. Returns 1.
int AccumulateCrossSpectra(const double* const* x, unsigned nA, const double* const* y, unsigned nB,
                           SpectralMatrix& sums, LineMatrix<double>* peak, unsigned n, bool mean);
// The same for one pair on raw line arrays, lines firstLine .. endLine−1 only (where the lines
// are split among workers); endLine beyond N/2 means N/2.
void AccumulateCrossSpectrumPair(const double* x, const double* y, float* re, float* im,
                                 double* peak, unsigned n, bool mean, unsigned firstLine = 0,
                                 unsigned endLine = ~0u);

// The mean of one pair over `count` lines held as split real and imaginary parts (the packed
// lines taken apart beforehand, DC with imaginary part 0): re[k] += x_k·conj(y_k) as above, the
// product in double rounded to float. Written so that it runs on vector units.
void AccumulateSplitLines(const double* xr, const double* xi, const double* yr, const double* yi,
                          float* re, float* im, unsigned count);

// The order-cut twin: mean as above (imaginary sum of line 0 is 0); peak hold keeps moduli
// only, `mags` (N lines per pair) gets at index k < N/2 the larger of its value and |X_k·Y_k*|,
// at index N−1 the larger of its value and |X[N−1]·Y[N−1]|; the sums are not touched then.
int AccumulateOrderSpectra(const double* const* x, unsigned nA, const double* const* y, unsigned nB,
                           SpectralMatrix& sums, LineMatrix<double>& mags, unsigned n, bool mean);

// Divides the one-sided sums of lines 0 .. lines−1 by the density divisor: every line but DC is
// divided by `divisor` (N·B·fs/2 for a mean over B blocks), line 0 by twice it, because a
// one-sided spectrum doubles every line except DC (and Nyquist, which is not stored) — so the
// lines add up to the mean square of the signal (Parseval).
void ScaleToOneSidedDensity(float* re, float* im, unsigned lines, double divisor);

// Phase of one line in degrees, −180 .. 180; (re < 0, 0) gives −180, (0, 0) gives 0.
double SpectralPhaseDegrees(double re, double im);

// Display value of one line. Kinds 1 and 2 are power values (2 with the caller's factor on re
// and im), kinds 3 and 4 amplitude values sqrt(2·power) (4 with the factor inside the root).
// Window codes 1 (Hanning) and 2 (Hamming) correct power by the energy factor squared and
// amplitudes by the energy factor. Other kinds give 0.
double SpectrumMagnitudeByKind(double re, double im, int kind, int windowCode, double factor);

// x[i][k] *= factors[i] for k < n.
void ScaleChannels(double* const* x, int count, unsigned n, const double* factors);

// out = forward FFT of the backward FFT of `in` weighted by the centred window (no scaling, so
// out is N times the spectrum of the windowed sequence). `fft` must have size N; null plans one.
int WindowSpectrum(const double* in, double* out, unsigned n, std::string_view name,
                   kv::RealFft* fft = nullptr);

// A packed spectrum of n values (n even) interpolated onto 2n values with half the line
// spacing: backward FFT / n, centred window (a lag window), zeros inserted in the middle of the
// sequence, forward FFT of 2n values. Lines 2k of the result are the input's line k when the
// window is the rectangle. out holds 2n values. Returns 1.
int InterpolateBlockByTwo(const double* in, unsigned n, double* out, std::string_view name);

/*
 * Estimates frequency response matrices line by line, inverts them and applies them to time
 * signals. The matrices are reached through views holding one pointer per cell, so channels are
 * reordered by moving pointers while the line data stays in place. Estimation and inversion copy
 * one line into a dense matrix, solve it in double and write floats back, with zeros where no
 * solution exists. Applying a matrix transforms each input once, sums the products per output and
 * transforms back, reusing the plan and buffers of a workspace.
 */
#include "core/frequency/TransferKernels.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>

#include "numeric/RealFft.h"

namespace {

using Cplx = std::complex<double>;
using CplxMatrix = Eigen::Matrix<Cplx, Eigen::Dynamic, Eigen::Dynamic>;

// Walks the storage as one flat array, which is enough as the order does not matter; an empty
// matrix counts as finite.
bool allFinite(const CplxMatrix& a) {
  for (Eigen::Index i = 0; i < a.size(); ++i)
    if (!std::isfinite(a.data()[i].real()) || !std::isfinite(a.data()[i].imag())) return false;
  return true;
}

// Moves entry `from` of v to position `to`, shifting the entries between by one.
template <class T>
void moveEntry(std::vector<T>& v, std::size_t from, std::size_t to) {
  // With a b c d, moving 1 to 3 gives a c d b, and moving 3 to 1 brings back the first order.
  // Equal positions fall through both tests.
  if (from < to) std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
  else if (to < from) std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}

// Applies one move of column `from` to column `to` in every row, or of row `from` to row `to`.
void moveColumn(SpectralView& v, int rows, int from, int to) {
  for (int r = 0; r < rows; ++r) {
    for (std::vector<float*>* p : {&v.re, &v.im}) {
      // Rows are v.columns pointers apart, whatever smaller number of columns the caller is
      // working on. The real and imaginary pointers must move alike, or a cell would mix two
      // channels.
      std::vector<float*> row(p->begin() + static_cast<std::ptrdiff_t>(r) * v.columns,
                              p->begin() + static_cast<std::ptrdiff_t>(r + 1) * v.columns);
      moveEntry(row, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
      std::copy(row.begin(), row.end(), p->begin() + static_cast<std::ptrdiff_t>(r) * v.columns);
    }
  }
}

void moveRow(SpectralView& v, int from, int to) {
  for (std::vector<float*>* p : {&v.re, &v.im}) {
    // Whole rows are gathered as units so that one moveEntry shifts them together.
    std::vector<std::vector<float*>> rows(v.rows);
    for (unsigned r = 0; r < v.rows; ++r)
      rows[r].assign(p->begin() + static_cast<std::ptrdiff_t>(r) * v.columns,
                     p->begin() + static_cast<std::ptrdiff_t>(r + 1) * v.columns);
    moveEntry(rows, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
    for (unsigned r = 0; r < v.rows; ++r)
      std::copy(rows[r].begin(), rows[r].end(), p->begin() + static_cast<std::ptrdiff_t>(r) * v.columns);
  }
}

}  // namespace

// The view stores pointers into m's arrays, so m must outlive it and must not be reassigned
// meanwhile. Reordering the view later leaves m's own cell order unchanged.
SpectralView::SpectralView(SpectralMatrix& m) : SpectralView(m.re.rows(), m.re.columns()) {
  for (unsigned r = 0; r < rows; ++r)
    for (unsigned c = 0; c < columns; ++c) {
      Re(r, c) = m.re(r, c);
      Im(r, c) = m.im(r, c);
    }
}

int EstimateFrfMatrix(const SpectralView& gxx, unsigned n, const SpectralView& gyx, unsigned m,
                      const SpectralView& h, unsigned N, std::vector<unsigned>* singularLines) {
  // Returns with h untouched, not zeroed.
  if (N < 2 || n == 0) return 1;
  CplxMatrix a(n, n), b(m, n);
  for (unsigned k = 0; k < N / 2; ++k) {
    for (unsigned r = 0; r < n; ++r)
      for (unsigned c = 0; c < n; ++c) a(r, c) = Cplx(gxx.Re(r, c)[k], gxx.Im(r, c)[k]);
    for (unsigned r = 0; r < m; ++r)
      for (unsigned c = 0; c < n; ++c) b(r, c) = Cplx(gyx.Re(r, c)[k], gyx.Im(r, c)[k]);
    // H·Gxx = Gyx, solved as Gxxᵀ·Hᵀ = Gyxᵀ; the full-pivot LU tells a singular Gxx apart.
    Eigen::FullPivLU<CplxMatrix> lu(a.transpose());
    CplxMatrix hk;
    // The finite checks come first, so the invertibility of a factorisation of NaN or infinite
    // values is not consulted. Two fully coherent inputs, such as Gxx = [1 1; 1 1], are singular
    // and fail here.
    bool ok = allFinite(a) && allFinite(b) && lu.isInvertible();
    if (ok) {
      hk = lu.solve(b.transpose()).transpose();
      // A nearly singular Gxx can still overflow in the solution, so the result is checked as
      // well.
      ok = allFinite(hk);
    }
    // Lines are appended; the list is not cleared first, so a reused one keeps its earlier
    // entries.
    if (!ok && singularLines) singularLines->push_back(k);
    for (unsigned r = 0; r < m; ++r)
      for (unsigned c = 0; c < n; ++c) {
        // A failed line is written as zeros, so h holds no leftovers from an earlier call. With
        // one input, Gxx = 4 and Gyx = 2 give H = 0.5.
        h.Re(r, c)[k] = ok ? static_cast<float>(hk(r, c).real()) : 0.0f;
        h.Im(r, c)[k] = ok ? static_cast<float>(hk(r, c).imag()) : 0.0f;
      }
  }
  return 1;
}

bool PseudoInverseFrfMatrix(const SpectralView& h, int m, int n, const SpectralView& inv, unsigned N,
                            std::vector<unsigned>* failedLines) {
  // Empty views are the one case that reports false; sizes without work return true and write
  // nothing.
  if (h.re.empty() || h.im.empty() || inv.re.empty() || inv.im.empty()) return false;
  if (N < 2 || n <= 0 || m <= 0) return true;
  // An absolute limit, not relative to the largest singular value, so the scale of H decides which
  // directions are kept.
  constexpr double kTolerance = 1e-5;
  CplxMatrix a(m, n);
  for (unsigned k = 0; k < N / 2; ++k) {
    for (int r = 0; r < m; ++r)
      for (int c = 0; c < n; ++c)
        a(r, c) = Cplx(h.Re(static_cast<unsigned>(r), static_cast<unsigned>(c))[k],
                       h.Im(static_cast<unsigned>(r), static_cast<unsigned>(c))[k]);
    // Starting from zero makes a non-finite line come out as zeros. The result is n x m, the
    // transposed shape of h.
    CplxMatrix p = CplxMatrix::Zero(n, m);
    if (allFinite(a)) {
      Eigen::JacobiSVD<CplxMatrix> svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
      const auto& s = svd.singularValues();
      // Adds v·(1/s)·uᴴ for each singular value kept: s = 2 contributes with weight 0.5, while s =
      // 1e-6 is dropped instead of being blown up to 1e6.
      for (Eigen::Index i = 0; i < s.size(); ++i)
        if (s(i) > kTolerance) p += svd.matrixV().col(i) * (1.0 / s(i)) * svd.matrixU().col(i).adjoint();
    } else if (failedLines) {
      // Only non-finite input is listed; a line whose singular values are all dropped gives a zero
      // inverse without an entry.
      failedLines->push_back(k);
    }
    for (int r = 0; r < n; ++r)
      for (int c = 0; c < m; ++c) {
        inv.Re(static_cast<unsigned>(r), static_cast<unsigned>(c))[k] = static_cast<float>(p(r, c).real());
        inv.Im(static_cast<unsigned>(r), static_cast<unsigned>(c))[k] = static_cast<float>(p(r, c).imag());
      }
  }
  return true;
}

void MoveUnusedChannelsLast(SpectralView& v, int rows, int cols, const short* rowUsed, const short* colUsed) {
  // Each unused column (by its original index) goes to the end; the columns already moved sit
  // behind the ones still to be looked at, so the original index c is at c − moved.
  int moved = 0;
  // With four columns and 1 and 2 unused, the order becomes 0 2 3 1 and then 0 3 1 2. Used and
  // unused columns both keep their relative order, which the restoring function relies on.
  for (int c = 0; c < cols; ++c)
    if (!colUsed[c]) moveColumn(v, rows, c - moved++, cols - 1);
  moved = 0;
  for (int r = 0; r < rows; ++r)
    if (!rowUsed[r]) moveRow(v, r - moved++, rows - 1);
}

void RestoreUnusedChannels(SpectralView& v, int rows, int cols, const short* rowUsed, const short* colUsed) {
  // Counts down to the number of used columns, which is the position of the first unused one.
  int start = cols;
  for (int c = 0; c < cols; ++c)
    if (!colUsed[c]) --start;
  // Has to run in ascending order with the same flags and sizes as the move. From 0 3 1 2, start =
  // 2 goes to 1, giving 0 1 3 2, then start = 3 goes to 2, giving 0 1 2 3. Each move only shifts
  // entries up to start, so the next unused column is still at start + 1.
  for (int c = 0; c < cols; ++c)
    if (!colUsed[c]) moveColumn(v, rows, start++, c);
  start = rows;
  for (int r = 0; r < rows; ++r)
    if (!rowUsed[r]) --start;
  for (int r = 0; r < rows; ++r)
    if (!rowUsed[r]) moveRow(v, start++, r);
}

void ZeroFrequencyRange(const SpectralView& v, int columns, int rows, int index, int mode, int first, int last) {
  // The upper ends are not checked: last must be below the number of lines and index within the
  // view.
  if (last < first || first < 0 || index < 0) return;
  auto zero = [&](unsigned r, unsigned c) {
    // last is inclusive, hence the + 1: first = 2 and last = 4 clear three lines.
    std::fill(v.Re(r, c) + first, v.Re(r, c) + last + 1, 0.0f);
    std::fill(v.Im(r, c) + first, v.Im(r, c) + last + 1, 0.0f);
  };
  // Mode 0 clears row index across the columns, mode 1 column index across the rows; other modes
  // change nothing.
  if (mode == 0)
    for (int i = 0; i < columns; ++i) zero(static_cast<unsigned>(index), static_cast<unsigned>(i));
  else if (mode == 1)
    for (int i = 0; i < rows; ++i) zero(static_cast<unsigned>(i), static_cast<unsigned>(index));
}

// Defined here because kv::RealFft is a complete type in this file, which a std::unique_ptr to it
// needs when it destroys its object.
FrfWorkspace::FrfWorkspace() = default;
FrfWorkspace::~FrfWorkspace() = default;

int ApplyFrfMatrix(const SpectralView& h, const double* const* x, int m, int n, int F, double* const* y) {
  // Plans a transform and allocates buffers on each call; repeated blocks are cheaper with a kept
  // workspace.
  FrfWorkspace work;
  return ApplyFrfMatrix(h, x, m, n, F, y, work);
}

int ApplyFrfMatrix(const SpectralView& h, const double* const* x, int m, int n, int F, double* const* y,
                   FrfWorkspace& work) {
  if (F < 4 || m <= 0 || n <= 0) return 1;
  const std::size_t frame = static_cast<std::size_t>(F);
  const std::size_t half = frame / 2, lines = frame / 2;
  if (work.frame != F || !work.fft) {
    work.fft = std::make_unique<kv::RealFft>(frame);
    work.frame = F;
    // Forces the buffers below to be resized, since their length depends on the frame even when n
    // is unchanged.
    work.inputs = 0;
  }
  if (work.inputs != n) {
    work.re.assign(static_cast<std::size_t>(n) * lines, 0.0);
    work.im.assign(static_cast<std::size_t>(n) * lines, 0.0);
    work.sumRe.assign(lines, 0.0);
    work.sumIm.assign(lines, 0.0);
    work.inputs = n;
  }
  kv::RealFft& fft = *work.fft;
  // Applied on the way in, so the unscaled backward transform returns the original level.
  const double scale = 1.0 / static_cast<double>(frame);
  const std::size_t lead = frame / 4;
  double* packed = nullptr;  // the transform's own spectrum array, edited in place for the way back
  for (int j = 0; j < n; ++j) {
    double* in = fft.Input();
    std::fill(in, in + frame, 0.0);
    // Each input supplies F/2 samples, set in the middle of the frame. For F = 8 they occupy 2 to
    // 5, with two zeros on either side as room for the response to spread before and after the
    // block.
    std::copy(x[j], x[j] + half, in + lead);
    const double* s = packed = fft.ForwardPacked();
    double* re = work.re.data() + static_cast<std::size_t>(j) * lines;
    double* im = work.im.data() + static_cast<std::size_t>(j) * lines;
    re[0] = s[0] * scale;
    im[0] = 0.0;
    for (std::size_t i = 1; i < lines; ++i) {
      // The next forward transform reuses the spectrum array, so this channel's lines are copied
      // out first.
      re[i] = s[2 * i - 1] * scale;
      im[i] = s[2 * i] * scale;
    }
  }
  double* sr = work.sumRe.data();
  double* si = work.sumIm.data();
  for (int r = 0; r < m; ++r) {
    std::fill(sr, sr + lines, 0.0);
    std::fill(si, si + lines, 0.0);
    for (int c = 0; c < n; ++c) {
      const float* hr = h.Re(static_cast<unsigned>(r), static_cast<unsigned>(c));
      const float* hi = h.Im(static_cast<unsigned>(r), static_cast<unsigned>(c));
      const double* xr = work.re.data() + static_cast<std::size_t>(c) * lines;
      const double* xi = work.im.data() + static_cast<std::size_t>(c) * lines;
      // Line 0 carries no imaginary part (xi[0] = 0), so only the real part of H acts there.
      for (std::size_t i = 0; i < lines; ++i) {
        const double a = hr[i], b = hi[i];
        // A plain complex product without conjugate: H = 2 + i and X = 3 + 4i add 2 + 11i. h must
        // hold at least F/2 lines with the line spacing of this frame.
        sr[i] += a * xr[i] - b * xi[i];
        si[i] += a * xi[i] + b * xr[i];
      }
    }
    // The spectrum array stays the transform's own between calls, so each output is packed there.
    double* out = packed;
    // si[0] can be non-zero when H has an imaginary part at DC, but the packed layout has no place
    // for it and it is dropped. packed is set by now, because n > 0 was checked above.
    out[0] = sr[0];
    for (std::size_t i = 1; i < lines; ++i) {
      out[2 * i - 1] = sr[i];
      out[2 * i] = si[i];
    }
    out[frame - 1] = 0.0;  // the Nyquist term
    const double* back = fft.BackwardPacked();
    // Copied out before the next output reuses the array. y[r] needs room for F samples and is
    // overwritten, not added to.
    std::copy(back, back + frame, y[r]);
  }
  return 1;
}

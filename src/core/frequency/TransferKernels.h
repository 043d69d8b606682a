#pragma once
// Transfer-function kernels: complex spectral matrices worked one frequency line at a time —
// the multi-input multi-output FRF estimate from auto and cross spectra, its pseudo-inverse, the
// reordering that moves unused channels out of the way and back, zeroing a frequency range of
// one row or column, and applying an FRF matrix to blocks of input signals.
//
// FRF matrices: rows are outputs (responses), columns inputs (drives). A SpectralView is a
// matrix of pointers to the line arrays of a SpectralMatrix (or of any float line arrays), so
// the reordering moves pointers, never line data.
//
// A line whose matrix cannot be inverted (singular, or holding values that are not finite) is
// written as zeros and reported, so that no NaN reaches a drive signal.
#include <memory>
#include <vector>

#include "core/frequency/SpectralKernels.h"

namespace kv {
class RealFft;
}

struct SpectralView {
  SpectralView() = default;
  SpectralView(unsigned rows, unsigned columns)
      : rows(rows), columns(columns), re(static_cast<std::size_t>(rows) * columns, nullptr),
        im(static_cast<std::size_t>(rows) * columns, nullptr) {}
  explicit SpectralView(SpectralMatrix& m);
  float*& Re(unsigned r, unsigned c) { return re[static_cast<std::size_t>(r) * columns + c]; }
  float*& Im(unsigned r, unsigned c) { return im[static_cast<std::size_t>(r) * columns + c]; }
  float* Re(unsigned r, unsigned c) const { return re[static_cast<std::size_t>(r) * columns + c]; }
  float* Im(unsigned r, unsigned c) const { return im[static_cast<std::size_t>(r) * columns + c]; }
  unsigned rows = 0, columns = 0;
  std::vector<float*> re, im;
};

// H (m outputs x n inputs) for lines 0 .. N/2−1 from the drive/drive sums gxx (n x n,
// Σ X_r·conj(X_c)) and the response/drive sums gyx (m x n, Σ Y_r·conj(X_c)): H = Gyx·Gxx⁻¹, the
// H1 estimate (for one input Gyx/Gxx). Lines whose Gxx is singular get H = 0 and are appended
// to `singularLines` when given. Returns 1.
int EstimateFrfMatrix(const SpectralView& gxx, unsigned n, const SpectralView& gyx, unsigned m,
                      const SpectralView& h, unsigned N, std::vector<unsigned>* singularLines = nullptr);

// The generalised inverse (n x m) of H (m x n) for lines 0 .. N/2−1 by the singular value
// decomposition; singular values of 1e-5 and below count as zero (rank-deficient lines get the
// minimum-norm inverse). Lines holding values that are not finite get 0 and are reported.
// False when a view is empty, else true.
bool PseudoInverseFrfMatrix(const SpectralView& h, int m, int n, const SpectralView& inv, unsigned N,
                            std::vector<unsigned>* failedLines = nullptr);

// Used columns first and used rows first, each in their previous relative order, the unused ones
// after them in theirs (0 = unused); RestoreUnusedChannels undoes it for the same flags.
void MoveUnusedChannelsLast(SpectralView& v, int rows, int cols, const short* rowUsed, const short* colUsed);
void RestoreUnusedChannels(SpectralView& v, int rows, int cols, const short* rowUsed, const short* colUsed);

// Mode 0: row `index` (all `columns` columns), mode 1: column `index` (all `rows` rows) set to 0
// over lines first .. last. Other modes, or last < first, change nothing.
void ZeroFrequencyRange(const SpectralView& v, int columns, int rows, int index, int mode, int first, int last);

// y[0 .. m−1] (F samples each) = the response of H (m x n, F/2 lines) to the inputs x[0 .. n−1]
// (F/2 samples each) placed in the middle of zero-padded frames of F samples (from sample F/4);
// unit gain round trip. Returns 1.
int ApplyFrfMatrix(const SpectralView& h, const double* const* x, int m, int n, int F, double* const* y);

// What ApplyFrfMatrix needs for one frame length, kept between calls: a drive correction applies
// the matrix to every block of a long recording, and planning the transform and allocating the
// spectra per block would cost more than the block's arithmetic.
struct FrfWorkspace {
  FrfWorkspace();
  ~FrfWorkspace();
  FrfWorkspace(const FrfWorkspace&) = delete;
  FrfWorkspace& operator=(const FrfWorkspace&) = delete;
  int frame = 0, inputs = 0;
  std::unique_ptr<kv::RealFft> fft;
  std::vector<double> re, im;      // inputs x frame/2 lines of the input spectra
  std::vector<double> sumRe, sumIm;  // one output's spectrum
};

// The same as above over a workspace that is (re)sized on first use and on a change of F or n.
int ApplyFrfMatrix(const SpectralView& h, const double* const* x, int m, int n, int F, double* const* y,
                   FrfWorkspace& work);

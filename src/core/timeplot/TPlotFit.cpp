// The approximation polynomial of an XY curve and the damping figures of two channels.
//
// The fit is a least-squares problem over the Vandermonde matrix of the chosen powers. Solving
// its normal equations squares the condition number, which for powers up to 9 of values in
// the thousands loses every digit; instead the rows are folded block by block into the
// triangular factor of a QR decomposition (each block stacked under the factor so far), with
// the x values scaled into [-1, 1] first. Memory stays at one block whatever the sample count.
#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/ProgressDlg.h"

namespace {

constexpr std::uint64_t kFitBlock = 4096;

}  // namespace

void CTPlotDoc::ApproximateCurve(std::uint64_t first, std::uint64_t last, CInputfile& xFile,
                                 int xChannel, CInputfile& yFile, int yChannel, int slot) {
  if (slot < 0 || slot >= 256) throw std::invalid_argument("approximation slot out of range");
  double* row = m_approximation[slot];
  std::fill(row, row + 10, 0.0);
  const int degree = std::clamp<int>(m_nApproxDegree, 0, 9);
  std::vector<int> powers;
  for (int k = 0; k <= degree; ++k)
    if (m_abApproxTerms[k]) powers.push_back(k);
  const int n = static_cast<int>(powers.size());
  if (n == 0 || first < 1 || last < first) return;

  std::unique_ptr<CProgressDlg> progress;
  if (m_progress) {
    progress = std::make_unique<CProgressDlg>(*m_progress, 35579);
    progress->Create();
  }
  const std::uint64_t count = last - first + 1;
  std::vector<double> xs(kFitBlock), ys(kFitBlock);
  const auto readBlock = [&](std::uint64_t at, std::uint64_t want) -> std::uint64_t {
    const std::uint64_t gx = xFile.ReadChannelPhysical(xChannel, at, want, xs.data());
    const std::uint64_t gy = yFile.ReadChannelPhysical(yChannel, at, want, ys.data());
    return std::min(gx, gy);
  };

  // First pass: the scale of x and the power sums of the normal matrix, whose zero entries
  // tell an empty system (the sums are exact zeros only when x is).
  double scale = 0;
  std::vector<double> sums(2 * 9 + 1, 0.0);
  for (std::uint64_t at = first; at <= last;) {
    const std::uint64_t got = readBlock(at, std::min(kFitBlock, last - at + 1));
    if (got == 0) break;
    for (std::uint64_t k = 0; k < got; ++k) {
      scale = std::max(scale, std::fabs(xs[k]));
      double p = 1;
      for (int e = 0; e <= 2 * degree; ++e, p *= xs[k]) sums[static_cast<std::size_t>(e)] += p;
    }
    at += got;
  }
  int zeros = 0;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c)
      if (sums[static_cast<std::size_t>(powers[r] + powers[c])] == 0) ++zeros;
  if (zeros > n / 2) return;
  if (scale == 0) scale = 1;

  // Second pass: R and Q^T y of the scaled, masked Vandermonde matrix, block by block.
  Eigen::MatrixXd r = Eigen::MatrixXd::Zero(n, n);
  Eigen::VectorXd qty = Eigen::VectorXd::Zero(n);
  int percent = 0;
  for (std::uint64_t at = first; at <= last;) {
    const std::uint64_t got = readBlock(at, std::min(kFitBlock, last - at + 1));
    if (got == 0) break;
    const Eigen::Index m = static_cast<Eigen::Index>(got);
    Eigen::MatrixXd a(n + m, n);
    Eigen::VectorXd b(n + m);
    a.topRows(n) = r;
    b.head(n) = qty;
    for (Eigen::Index k = 0; k < m; ++k) {
      const double x = xs[static_cast<std::size_t>(k)] / scale;
      for (int c = 0; c < n; ++c) a(n + k, c) = std::pow(x, powers[c]);
      b(n + k) = ys[static_cast<std::size_t>(k)];
    }
    Eigen::HouseholderQR<Eigen::MatrixXd> qr(a);
    // Q is applied as its reflections, never formed: it would be (n + m) squared.
    Eigen::VectorXd full = b;
    full.applyOnTheLeft(qr.householderQ().adjoint());
    r = qr.matrixQR().topRows(n).triangularView<Eigen::Upper>();
    qty = full.head(n);
    at += got;
    const int now = static_cast<int>((at - first) * 100 / count);
    if (progress && now > percent) progress->SetPos(percent = now);
  }
  // A rank-deficient factor (fewer distinct x than unknowns) still gives a solution.
  const Eigen::VectorXd c = r.colPivHouseholderQr().solve(qty);
  for (int k = 0; k < n; ++k) {
    const double v = c(k) / std::pow(scale, powers[k]);
    row[powers[k]] = std::isfinite(v) ? v : 0.0;
  }
}

void CTPlotDoc::AnalyseDamping(std::uint64_t first, std::uint64_t last, CInputfile& xFile,
                               int xChannel, CInputfile& yFile, int yChannel) {
  const PhaseAndRatio r = ComputePhaseAndRatio(first, last, xFile, xChannel, yFile, yChannel);
  m_fDynamicStiffness = static_cast<float>(r.ratio);
  m_fDelta = static_cast<float>(r.phase);
}

#include "core/processing/FirConvolver.h"

namespace {

std::size_t blockLength(std::size_t taps, std::uint64_t expected) {
  // Four times the taps keeps the transforms' share per sample low; a short signal needs no
  // more than itself plus the taps.
  std::uint64_t want = std::max<std::uint64_t>(4 * static_cast<std::uint64_t>(taps), 4096);
  want = std::min<std::uint64_t>(want, expected + taps);
  want = std::max<std::uint64_t>(want, 2 * static_cast<std::uint64_t>(taps));
  return kv::fastFftLength(static_cast<std::size_t>(want));
}

}  // namespace

FirConvolver::FirConvolver(const float* h, std::size_t taps, std::uint64_t expected)
    : m_taps(std::max<std::size_t>(taps, 1)), m_fft(blockLength(m_taps, expected)) {
  const std::size_t m = m_fft.size();
  m_in.assign(m, 0.0);
  m_work.assign(m, 0.0);
  std::vector<double> t(m, 0.0);
  for (std::size_t k = 0; k < taps; ++k) t[k] = h[k];
  m_spectrum.assign(m, 0.0);
  m_fft.forward(t.data(), m_spectrum.data());
  for (double& v : m_spectrum) v /= static_cast<double>(m);
}

void FirConvolver::Multiply(double* x) const {
  // Packed order: r0, then (r_k, i_k) pairs, and r_{M/2} last for an even M.
  const std::size_t m = m_fft.size();
  const double* h = m_spectrum.data();
  x[0] *= h[0];
  std::size_t k = 1;
  for (; k + 1 < m; k += 2) {
    const double a = x[k], b = x[k + 1], c = h[k], d = h[k + 1];
    x[k] = a * c - b * d;
    x[k + 1] = a * d + b * c;
  }
  if (k < m) x[k] *= h[k];
}

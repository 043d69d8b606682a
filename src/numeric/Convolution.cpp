/*
 * Convolves two sequences by padding both with zeros to a common length, multiplying their spectra
 * and transforming back.
 */
#include "numeric/Convolution.h"

#include "numeric/RealFft.h"

namespace kv {

std::vector<double> convolve(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.empty() || y.empty()) return {};
  const std::size_t nz = x.size() + y.size() - 1;
  // The length must cover the whole result, or its tail would wrap round onto the start: 3 and 4
  // values need 6.
  const std::size_t n = fastFftLength(nz);
  RealFft fft(n);
  std::vector<double> a(n, 0.0), b(n, 0.0);
  std::copy(x.begin(), x.end(), a.begin());
  std::copy(y.begin(), y.end(), b.begin());
  fft.forward(a.data(), a.data());
  fft.forward(b.data(), b.data());
  // Product of the two spectra in the packed order: r0 alone, then (r, i) pairs, then r_{n/2}.
  a[0] *= b[0];
  // For n = 6 this covers indices 1 to 4 and leaves 5 as the lone real term; for n = 5 the pairs
  // use up everything.
  for (std::size_t k = 1; 2 * k < n; ++k) {
    const double ar = a[2 * k - 1], ai = a[2 * k];
    const double br = b[2 * k - 1], bi = b[2 * k];
    a[2 * k - 1] = ar * br - ai * bi;
    a[2 * k] = ar * bi + ai * br;
  }
  if (n % 2 == 0 && n > 1) a[n - 1] *= b[n - 1];
  fft.backward(a.data(), a.data());
  std::vector<double> z(nz);
  // The forward and backward transforms together multiply by n.
  const double scale = 1.0 / static_cast<double>(n);
  for (std::size_t k = 0; k < nz; ++k) z[k] = a[k] * scale;
  return z;
}

}  // namespace kv

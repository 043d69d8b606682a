#pragma once
// Long FIR filters as FFT convolution in overlap-save form: the spectrum of the taps is made
// once, then every block of M - L + 1 new inputs costs one forward and one backward transform
// of M values. Inputs are fetched and outputs emitted in increasing order, and input i is
// always fetched before output i is emitted, so a caller may write output i over input i.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "numeric/RealFft.h"

class FirConvolver {
 public:
  // `expected`: about how many inputs one run will take (bounds the block length).
  FirConvolver(const float* h, std::size_t taps, std::uint64_t expected);

  std::size_t Taps() const { return m_taps; }
  std::size_t BlockLength() const { return m_fft.size(); }

  // Y(i) = sum_k h[k] X(i - k) for i = L - 1 .. count - 1. fetch(i0, n, dst) delivers
  // X(i0 .. i0 + n - 1); emit(i0, n, y) receives Y(i0 .. i0 + n - 1).
  template <class Fetch, class Emit>
  void Run(std::uint64_t count, Fetch&& fetch, Emit&& emit) {
    const std::size_t L = m_taps, M = m_fft.size(), B = M - L + 1;
    if (count < L) return;
    double* in = m_in.data();
    double* work = m_work.data();
    if (L > 1) fetch(0, L - 1, in);
    for (std::uint64_t next = L - 1; next < count;) {
      const std::size_t b = static_cast<std::size_t>(std::min<std::uint64_t>(B, count - next));
      fetch(next, b, in + L - 1);
      std::fill(in + L - 1 + b, in + M, 0.0);
      m_fft.forward(in, work);
      Multiply(work);
      m_fft.backward(work, work);
      emit(next, b, static_cast<const double*>(work + L - 1));
      // The inputs the next block's first outputs still need.
      if (L > 1) std::memmove(in, in + b, (L - 1) * sizeof(double));
      next += b;
    }
  }

 private:
  void Multiply(double* x) const;

  std::size_t m_taps;
  kv::RealFft m_fft;
  std::vector<double> m_spectrum;  // of the taps, scaled by 1/M
  std::vector<double> m_in, m_work;
};

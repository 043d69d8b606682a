#pragma once
// Real discrete Fourier transform of one block length, in the packed order the program's
// spectral code was written for:
//
//   forward:  out = r0, r1, i1, r2, i2, ..., with r_k + i·i_k = sum_j x_j exp(-2πi jk/n);
//             for an even n the last value is r_{n/2} (its imaginary part is 0 and not stored).
//   backward: the inverse with exp(+2πi jk/n) and no 1/n factor, so backward(forward(x)) = n·x.
//
// A RealFft plans its transforms once and is then used for every block of that length, which is
// how long recordings are transformed. One object is not to be used by two threads at once; two
// objects may run in parallel.
#include <cstddef>
#include <memory>
#include <vector>

namespace kv {

class RealFft {
 public:
  explicit RealFft(std::size_t n);
  ~RealFft();
  RealFft(const RealFft&) = delete;
  RealFft& operator=(const RealFft&) = delete;
  RealFft(RealFft&&) noexcept;
  RealFft& operator=(RealFft&&) noexcept;

  std::size_t size() const { return m_n; }

  // `in` and `out` hold size() values each; they may be the same array.
  void forward(const double* in, double* out);
  void backward(const double* in, double* out);

  std::vector<double> forward(const std::vector<double>& in);
  std::vector<double> backward(const std::vector<double>& in);

  // The same transforms on the object's own arrays, for blocks transformed, edited and
  // transformed back one after the other (no copies in and out): the block is written into
  // Input() (size() values, kept by ForwardPacked, so that the next block may reuse part of
  // it); ForwardPacked returns its spectrum in packed order (size() values, to be edited in
  // place); BackwardPacked transforms that spectrum back (using its values up) and returns the
  // size() values.
  double* Input();
  double* ForwardPacked();
  const double* BackwardPacked();
  // ForwardPacked of the size() values at `in`, which stay as they are: blocks that overlap
  // in a longer array are transformed where they lie, without a copy into Input(). The same
  // plan, so the same values as ForwardPacked (an array aligned unlike Input() is copied).
  double* ForwardPackedFrom(const double* in);

 private:
  struct Plans;
  std::size_t m_n;
  std::unique_ptr<Plans> m_plans;
};

// The length FFTW transforms fastest among those of at least n (a product of 2, 3, 5 and 7).
std::size_t fastFftLength(std::size_t n);

}  // namespace kv

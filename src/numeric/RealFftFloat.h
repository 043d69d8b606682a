#pragma once
// Real discrete Fourier transform in single precision, for long FFT convolutions where the
// samples are floats anyway and the transforms are most of the work: half the memory traffic
// and twice the vector width of the double transform. The spectrum is in FFTW's own order,
// n / 2 + 1 complex values (bin k = sum_j x_j exp(-2πi jk/n)); backward has no 1/n factor.
//
// The plans are made once; forward and backward then run on any arrays from FloatFftBuffer, and
// one object may be used by several threads at once (each with its own arrays), so the workers
// of a run share one pair of plans.
#include <complex>
#include <cstddef>
#include <memory>

namespace kv {

// Arrays aligned as the transforms' vector code wants them (the plans were made for such).
template <class T>
class FloatFftBuffer {
 public:
  FloatFftBuffer() = default;
  explicit FloatFftBuffer(std::size_t n);
  T* data() { return m_p.get(); }
  const T* data() const { return m_p.get(); }
  T& operator[](std::size_t i) { return m_p.get()[i]; }
  const T& operator[](std::size_t i) const { return m_p.get()[i]; }
  std::size_t size() const { return m_n; }

 private:
  struct Free {
    void operator()(T* p) const;
  };
  std::unique_ptr<T, Free> m_p;
  std::size_t m_n = 0;
};

extern template class FloatFftBuffer<float>;
extern template class FloatFftBuffer<std::complex<float>>;

class RealFftFloat {
 public:
  explicit RealFftFloat(std::size_t n);
  ~RealFftFloat();
  RealFftFloat(const RealFftFloat&) = delete;
  RealFftFloat& operator=(const RealFftFloat&) = delete;

  std::size_t size() const { return m_n; }
  std::size_t bins() const { return m_n / 2 + 1; }

  // in: size() values, kept; out: bins() values.
  void forward(const float* in, std::complex<float>* out) const;
  // True when `in` has the alignment the plans were made for (FloatFftBuffer's), so that
  // forward may read it where it lies: any other array must be copied into such a buffer.
  static bool Aligned(const float* in);
  // In place: the bins() values are replaced by the size() real values, which start at the
  // returned address (the array itself).
  float* backward(std::complex<float>* inout) const;

 private:
  struct Plans;
  std::size_t m_n;
  std::unique_ptr<Plans> m_plans;
};

}  // namespace kv

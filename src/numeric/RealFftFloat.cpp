#include "numeric/RealFftFloat.h"

#include "numeric/FftWisdom.h"

#include <fftw3.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <stdexcept>

namespace kv {

namespace {
// FFTW's single-precision planner keeps global state; only the execute functions may run in
// several threads at once.
std::mutex& floatPlannerMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

template <class T>
FloatFftBuffer<T>::FloatFftBuffer(std::size_t n) : m_n(n) {
  if (n == 0) return;
  m_p.reset(static_cast<T*>(fftwf_malloc(sizeof(T) * n)));
  if (!m_p) throw std::bad_alloc();
}

template <class T>
void FloatFftBuffer<T>::Free::operator()(T* p) const {
  fftwf_free(p);
}

template class FloatFftBuffer<float>;
template class FloatFftBuffer<std::complex<float>>;

struct RealFftFloat::Plans {
  fftwf_plan toFreq = nullptr;
  fftwf_plan toTime = nullptr;
  ~Plans() {
    std::lock_guard<std::mutex> lock(floatPlannerMutex());
    if (toFreq) fftwf_destroy_plan(toFreq);
    if (toTime) fftwf_destroy_plan(toTime);
  }
};

RealFftFloat::RealFftFloat(std::size_t n) : m_n(n), m_plans(std::make_unique<Plans>()) {
  if (n < 2 || n > static_cast<std::size_t>(INT32_MAX)) throw std::invalid_argument("FFT length out of range");
  // Planned on arrays of the alignment FloatFftBuffer gives, so that any such arrays can be
  // passed later. FFTW_ESTIMATE: measuring would take seconds for the long lengths, and its
  // plans would change from run to run with the machine's load. The built-in wisdom, where it
  // applies, gives the measured plans of the FIR filter's lengths instead (the same on every
  // run); other lengths are estimated as before.
  std::lock_guard<std::mutex> lock(floatPlannerMutex());
  fftwisdom::ImportFloatWisdomOnce();
  fftwisdom::PlanFloat(n, FFTW_ESTIMATE, m_plans->toFreq, m_plans->toTime);
  if (!m_plans->toFreq || !m_plans->toTime) throw std::runtime_error("FFT plan could not be made");
}

RealFftFloat::~RealFftFloat() = default;

void RealFftFloat::forward(const float* in, std::complex<float>* out) const {
  // The r2c plan keeps its input (FFTW's default for it), so the cast is safe.
  fftwf_execute_dft_r2c(m_plans->toFreq, const_cast<float*>(in), reinterpret_cast<fftwf_complex*>(out));
}

bool RealFftFloat::Aligned(const float* in) {
  // FloatFftBuffer's arrays come from fftwf_malloc, which gives FFTW's own alignment (0 here).
  static const int planned = [] {
    FloatFftBuffer<float> probe(4);
    return fftwf_alignment_of(probe.data());
  }();
  return fftwf_alignment_of(const_cast<float*>(in)) == planned;
}

float* RealFftFloat::backward(std::complex<float>* inout) const {
  auto* c = reinterpret_cast<fftwf_complex*>(inout);
  fftwf_execute_dft_c2r(m_plans->toTime, c, reinterpret_cast<float*>(c));
  return reinterpret_cast<float*>(inout);
}

}  // namespace kv

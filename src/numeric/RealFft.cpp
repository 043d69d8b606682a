#include "numeric/RealFft.h"

#include "numeric/FftWisdom.h"

#include <fftw3.h>

#include <cstring>
#include <new>
#include <mutex>
#include <stdexcept>

namespace kv {

namespace {
// FFTW's planner keeps global state; only fftw_execute may run in several threads at once.
std::mutex& plannerMutex() {
  static std::mutex m;
  return m;
}
}  // namespace

// FFTW's real-to-complex transforms, about three times as fast as its half-complex (r2r) ones
// for the block lengths used here. Their complex order r0, i0 (= 0), r1, i1, ..., r_{n/2},
// i_{n/2} (= 0) is the packed order with i0 and the last imaginary part dropped.
struct RealFft::Plans {
  double* time = nullptr;
  double* freq = nullptr;  // n / 2 + 1 complex values
  double* result = nullptr;  // BackwardPacked's values
  fftw_plan toFreq = nullptr;
  fftw_plan toTime = nullptr;  // made at the first backward transform: many objects never need it
  std::size_t n = 0;

  explicit Plans(std::size_t length) : n(length) {
    std::lock_guard<std::mutex> lock(plannerMutex());
    time = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    freq = static_cast<double*>(fftw_malloc(sizeof(double) * 2 * (n / 2 + 1)));
    if (!time || !freq) {
      release();
      throw std::bad_alloc();
    }
    // FFTW_ESTIMATE, and the built-in wisdom's timed plans for the band filter's lengths
    // where it applies: the same plan, and so the same bits, on every run.
    fftwisdom::ImportDoubleWisdomOnce();
    toFreq = fftwisdom::PlanDoubleForward(n, FFTW_ESTIMATE, time, reinterpret_cast<fftw_complex*>(freq));
    if (!toFreq) {
      release();
      throw std::runtime_error("FFT plan could not be made");
    }
  }
  fftw_plan backward() {
    if (!toTime) {
      std::lock_guard<std::mutex> lock(plannerMutex());
      toTime = fftwisdom::PlanDoubleBackward(n, FFTW_ESTIMATE, reinterpret_cast<fftw_complex*>(freq), time);
      if (!toTime) throw std::runtime_error("FFT plan could not be made");
    }
    return toTime;
  }
  ~Plans() {
    std::lock_guard<std::mutex> lock(plannerMutex());
    release();
  }
  void release() {
    if (toFreq) fftw_destroy_plan(toFreq);
    if (toTime) fftw_destroy_plan(toTime);
    fftw_free(time);
    fftw_free(freq);
    fftw_free(result);
    toFreq = toTime = nullptr;
    time = freq = result = nullptr;
  }
};

RealFft::RealFft(std::size_t n) : m_n(n) {
  if (n == 0 || n > static_cast<std::size_t>(INT32_MAX))
    throw std::invalid_argument("FFT length out of range");
  m_plans = std::make_unique<Plans>(n);
}

RealFft::~RealFft() = default;
RealFft::RealFft(RealFft&&) noexcept = default;
RealFft& RealFft::operator=(RealFft&&) noexcept = default;

void RealFft::forward(const double* in, double* out) {
  const std::size_t n = m_n;
  std::memcpy(m_plans->time, in, n * sizeof(double));
  fftw_execute(m_plans->toFreq);
  const double* c = m_plans->freq;
  out[0] = c[0];
  if (n > 1) std::memcpy(out + 1, c + 2, (n - 1) * sizeof(double));
}

void RealFft::backward(const double* in, double* out) {
  const std::size_t n = m_n;
  double* c = m_plans->freq;
  c[0] = in[0];
  c[1] = 0.0;
  if (n > 1) std::memcpy(c + 2, in + 1, (n - 1) * sizeof(double));
  if (n % 2 == 0) c[n + 1] = 0.0;
  fftw_execute(m_plans->backward());
  std::memcpy(out, m_plans->time, n * sizeof(double));
}

std::vector<double> RealFft::forward(const std::vector<double>& in) {
  if (in.size() != m_n) throw std::invalid_argument("FFT input of the wrong length");
  std::vector<double> out(m_n);
  forward(in.data(), out.data());
  return out;
}

std::vector<double> RealFft::backward(const std::vector<double>& in) {
  if (in.size() != m_n) throw std::invalid_argument("FFT input of the wrong length");
  std::vector<double> out(m_n);
  backward(in.data(), out.data());
  return out;
}

double* RealFft::Input() { return m_plans->time; }

// FFTW's complex order is the packed order one value further on, with r0 where FFTW keeps
// i0 (always 0): the packed spectrum is the complex array from its second value on.
double* RealFft::ForwardPacked() {
  fftw_execute(m_plans->toFreq);
  double* c = m_plans->freq;
  c[1] = c[0];
  return c + 1;
}

double* RealFft::ForwardPackedFrom(const double* in) {
  double* c = m_plans->freq;
  // A real-to-complex plan keeps its input (FFTW_PRESERVE_INPUT is its default); another
  // array is only allowed with the alignment the plan was made for.
  if (fftw_alignment_of(const_cast<double*>(in)) == fftw_alignment_of(m_plans->time))
    fftw_execute_dft_r2c(m_plans->toFreq, const_cast<double*>(in), reinterpret_cast<fftw_complex*>(c));
  else {
    std::memcpy(m_plans->time, in, m_n * sizeof(double));
    fftw_execute(m_plans->toFreq);
  }
  c[1] = c[0];
  return c + 1;
}

const double* RealFft::BackwardPacked() {
  const std::size_t n = m_n;
  double* c = m_plans->freq;
  c[0] = c[1];
  c[1] = 0.0;
  if (n % 2 == 0) c[n + 1] = 0.0;
  if (!m_plans->result) {
    m_plans->result = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    if (!m_plans->result) throw std::bad_alloc();
  }
  // The plan's own output array has the same alignment (both from fftw_malloc).
  fftw_execute_dft_c2r(m_plans->backward(), reinterpret_cast<fftw_complex*>(c), m_plans->result);
  return m_plans->result;
}

std::size_t fastFftLength(std::size_t n) {
  if (n <= 1) return 1;
  for (std::size_t m = n;; ++m) {
    std::size_t r = m;
    for (std::size_t p : {2u, 3u, 5u, 7u})
      while (r % p == 0) r /= p;
    if (r == 1) return m;
  }
}

}  // namespace kv

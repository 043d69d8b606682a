#include "numeric/RealFft.h"

#include <fftw3.h>

#include <cstring>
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

struct RealFft::Plans {
  double* time = nullptr;  // FFTW's half-complex order: r0, r1, ..., r_{n/2}, i_{(n-1)/2}, ..., i1
  double* freq = nullptr;
  fftw_plan toFreq = nullptr;
  fftw_plan toTime = nullptr;

  explicit Plans(std::size_t n) {
    std::lock_guard<std::mutex> lock(plannerMutex());
    time = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    freq = static_cast<double*>(fftw_malloc(sizeof(double) * n));
    if (!time || !freq) {
      release();
      throw std::bad_alloc();
    }
    const int len = static_cast<int>(n);
    toFreq = fftw_plan_r2r_1d(len, time, freq, FFTW_R2HC, FFTW_ESTIMATE);
    toTime = fftw_plan_r2r_1d(len, freq, time, FFTW_HC2R, FFTW_ESTIMATE);
    if (!toFreq || !toTime) {
      release();
      throw std::runtime_error("FFT plan could not be made");
    }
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
    toFreq = toTime = nullptr;
    time = freq = nullptr;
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
  const double* hc = m_plans->freq;
  out[0] = hc[0];
  for (std::size_t k = 1; 2 * k < n; ++k) {
    out[2 * k - 1] = hc[k];
    out[2 * k] = hc[n - k];
  }
  if (n % 2 == 0 && n > 1) out[n - 1] = hc[n / 2];
}

void RealFft::backward(const double* in, double* out) {
  const std::size_t n = m_n;
  double* hc = m_plans->freq;
  hc[0] = in[0];
  for (std::size_t k = 1; 2 * k < n; ++k) {
    hc[k] = in[2 * k - 1];
    hc[n - k] = in[2 * k];
  }
  if (n % 2 == 0 && n > 1) hc[n / 2] = in[n - 1];
  fftw_execute(m_plans->toTime);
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

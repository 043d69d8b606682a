#include "core/processing/FirConvolver.h"

#include "numeric/RealFft.h"
#include "platform/Parallel.h"
#include "platform/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KV_FIR_MULTIPLY_AVX512 1
#endif

namespace {

std::size_t powerOfTwoAtLeast(std::uint64_t n) {
  std::uint64_t m = 1;
  while (m < n) m <<= 1;
  return static_cast<std::size_t>(m);
}

// The block length for a convolution spanning `span` inputs. Four spans keep the transforms'
// share per output low; beyond 2^19 values (2 MB of floats) the transforms leave the caches and
// get slower per value than the larger advance saves. A short signal needs no more than itself
// plus the span.
std::size_t blockLength(std::size_t span, std::uint64_t expected) {
  constexpr std::uint64_t kCacheLimit = std::uint64_t{1} << 19;
  std::uint64_t want = std::max<std::uint64_t>(4 * static_cast<std::uint64_t>(span), 4096);
  want = std::min(want, std::max(kCacheLimit, 2 * static_cast<std::uint64_t>(span)));
  want = std::min<std::uint64_t>(want, expected + span);
  want = std::max<std::uint64_t>(want, 2 * static_cast<std::uint64_t>(span));
  return powerOfTwoAtLeast(want);
}

}  // namespace

std::size_t FirKernel::BlockLengthFor(std::size_t taps, bool zeroPhase, std::uint64_t expected) {
  return blockLength(SpanFor(taps, zeroPhase), expected);
}

FirKernel::FirKernel(const float* h, std::size_t taps, bool zeroPhase, std::uint64_t expected)
    : FirKernel(h, taps, zeroPhase, expected, Later{}) {
  // The float transforms' plans and the taps' spectrum (in double precision, rounded once to
  // float at the end) are made side by side: for the long filters both take a while.
  kv::parallelFor(2, [&](std::size_t part) {
    if (part == 0) MakePlans();
    else MakeSpectrum();
  });
  // A part that failed throws its error here, so that no such kernel is ever made.
  Fft();
  m_spectrumMade.Wait();
}

FirKernel::FirKernel(const float* h, std::size_t taps, bool zeroPhase, std::uint64_t expected, Later)
    : m_taps(std::max<std::size_t>(taps, 1)),
      m_span(zeroPhase ? 2 * m_taps - 1 : m_taps),
      m_block(blockLength(m_span, expected)),
      m_zeroPhase(zeroPhase),
      m_h(h, h + taps) {}

void FirKernel::MakePlans() {
  m_plans.Run([&] { m_fft = std::make_unique<kv::RealFftFloat>(m_block); });
}

void FirKernel::MakeSpectrum() {
  m_spectrumMade.Run([&] {
    const std::size_t m = m_block, bins = Bins(), taps = m_h.size();
    if (m_zeroPhase) m_real = kv::FloatFftBuffer<float>(bins);
    else m_spectrum = kv::FloatFftBuffer<std::complex<float>>(bins);
    kv::RealFft fft(m);
    double* t = fft.Input();
    for (std::size_t k = 0; k < m; ++k) t[k] = k < taps ? m_h[k] : 0.0;
    const double* packed = fft.ForwardPacked();
    const double scale = 1.0 / static_cast<double>(m);
    // Packed order: r0, (r_k, i_k) for 0 < k < m/2, r_{m/2} (m is even).
    auto bin = [&](std::size_t k) -> std::complex<double> {
      if (k == 0) return {packed[0], 0.0};
      if (2 * k == m) return {packed[m - 1], 0.0};
      return {packed[2 * k - 1], packed[2 * k]};
    };
    if (m_zeroPhase) {
      for (std::size_t k = 0; k < bins; ++k) m_real[k] = static_cast<float>(std::norm(bin(k)) * scale);
    } else {
      for (std::size_t k = 0; k < bins; ++k) {
        const std::complex<double> v = bin(k) * scale;
        m_spectrum[k] = {static_cast<float>(v.real()), static_cast<float>(v.imag())};
      }
    }
    m_h = std::vector<float>();
  });
}

namespace {

// x[k] times the real g[k] for k < bins, as float pairs.
void scaleBinsScalar(float* a, const float* g, std::size_t from, std::size_t bins) {
  for (std::size_t k = from; k < bins; ++k) {
    a[2 * k] *= g[k];
    a[2 * k + 1] *= g[k];
  }
}

#ifdef KV_FIR_MULTIPLY_AVX512
// Eight bins at a time, each factor taken twice (real and imaginary part): the same products
// as the pairs one by one.
__attribute__((target("avx512f"))) void scaleBinsAvx512(float* a, const float* g, std::size_t bins) {
  const __m512i twice = _mm512_set_epi32(7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0);
  std::size_t k = 0;
  for (; k + 8 <= bins; k += 8) {
    const __m512 w = _mm512_permutexvar_ps(twice, _mm512_castps256_ps512(_mm256_loadu_ps(g + k)));
    _mm512_storeu_ps(a + 2 * k, _mm512_mul_ps(_mm512_loadu_ps(a + 2 * k), w));
  }
  scaleBinsScalar(a, g, k, bins);
}
#endif

}  // namespace

void FirKernel::Multiply(std::complex<float>* x) const {
  // As plain float pairs: std::complex's product checks for infinities per value and does not
  // vectorise.
  m_spectrumMade.Wait();
  float* a = reinterpret_cast<float*>(x);
  const std::size_t bins = Bins();
  if (m_zeroPhase) {
    const float* g = m_real.data();
#ifdef KV_FIR_MULTIPLY_AVX512
    if (kv::ProcessorHasAvx512()) return scaleBinsAvx512(a, g, bins);
#endif
    scaleBinsScalar(a, g, 0, bins);
    return;
  }
  const float* s = reinterpret_cast<const float*>(m_spectrum.data());
  for (std::size_t k = 0; k < bins; ++k) {
    const float ar = a[2 * k], ai = a[2 * k + 1], hr = s[2 * k], hi = s[2 * k + 1];
    a[2 * k] = ar * hr - ai * hi;
    a[2 * k + 1] = ar * hi + ai * hr;
  }
}

FirKernelShelf& FirKernelShelf::instance() {
  static FirKernelShelf* shelf = new FirKernelShelf;
  return *shelf;
}

std::shared_ptr<const FirKernel> FirKernelShelf::take(const std::vector<float>& taps, bool zeroPhase, std::size_t block) {
  std::lock_guard lock(m_mutex);
  for (const Entry& e : m_entries)
    if (e.kernel->ZeroPhase() == zeroPhase && e.kernel->BlockLength() == block && e.taps == taps) return e.kernel;
  return nullptr;
}

void FirKernelShelf::keep(const std::vector<float>& taps, std::shared_ptr<const FirKernel> kernel) {
  // A spectrum, the float plans' tables and the taps: some three block lengths of floats.
  constexpr std::size_t kMostBytes = std::size_t{64} << 20, kMostKernels = 8;
  if (!kernel || !kernel->Made()) return;
  const std::size_t bytes = (3 * kernel->BlockLength() + taps.size()) * sizeof(float);
  if (bytes > kMostBytes) return;
  std::vector<Entry> dropped;  // freed outside the lock
  std::lock_guard lock(m_mutex);
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
    if (it->kernel->ZeroPhase() == kernel->ZeroPhase() && it->kernel->BlockLength() == kernel->BlockLength() &&
        it->taps == taps) {
      dropped.push_back(std::move(*it));
      m_entries.erase(it);
      break;
    }
  std::size_t total = bytes;
  for (const Entry& e : m_entries) total += e.bytes;
  while (!m_entries.empty() && (total > kMostBytes || m_entries.size() + 1 > kMostKernels)) {
    total -= m_entries.front().bytes;
    dropped.push_back(std::move(m_entries.front()));
    m_entries.erase(m_entries.begin());
  }
  m_entries.push_back({taps, std::move(kernel), bytes});
}

void FirKernelShelf::clear() {
  std::vector<Entry> dropped;  // freed outside the lock
  std::lock_guard lock(m_mutex);
  dropped.swap(m_entries);
}

void FirScratch::Fit(const FirKernel& kernel) {
  if (m_in.size() < kernel.BlockLength()) m_in.allocate(kernel.BlockLength());
  if (m_freq.size() < kernel.Bins()) m_freq.allocate(kernel.Bins());
}

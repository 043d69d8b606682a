#include "core/processing/Resampler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <numeric>
// Built where the AVX2 clones are (VectorClones.h): GCC on x86-64, where the attribute of the
// AVX-512 filter keeps the products rounded before they are added.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__) && !defined(KOLVAR_PLAIN_KERNELS)
#define KV_RESAMPLER_AVX512 1
#endif

#include "core/dataio/InputFactory.h"
#include "core/dataio/VectorClones.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "core/processing/Transpose4.h"
#include "platform/Format.h"
#include "platform/JobBehind.h"
#include "platform/LargeMemory.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"
#include "platform/CpuFeatures.h"

namespace {
constexpr double kPi = 3.141592654359;
constexpr double kTwoPi = 6.283185308718;
// Far beyond any pair of measured rates at two decimals; a larger filter is refused rather
// than allocated.
constexpr std::uint64_t kMaxCoefficients = 16u << 20;
using Lanes = kv::Double4;
// A group of eight channels in one vector, where the processor has AVX-512.
using Lanes8 = double __attribute__((vector_size(64)));

// The channels of a group side by side: row j holds sample j of w[0..W-1], in one pass over
// the rows.
// Float samples become the doubles they stand for exactly.
template <int W, class S>
inline __attribute__((always_inline)) void interleaveBody(const S* const* w, std::uint64_t span,
                                                          double* __restrict side) {
  const S* __restrict x[W];
  for (int l = 0; l < W; ++l) x[l] = w[l];
  for (std::uint64_t j = 0; j < span; ++j)
#pragma GCC unroll 8
    for (int l = 0; l < W; ++l) side[j * W + static_cast<std::uint64_t>(l)] = static_cast<double>(x[l][j]);
}

// Four consecutive outputs of one channel, as doubles or rounded to floats as a cast rounds
// each of them.
inline __attribute__((always_inline)) void store4(double* to, const Lanes& v) { std::memcpy(to, &v, sizeof v); }
inline __attribute__((always_inline)) void store4(float* to, const Lanes& v) {
  using Floats = float __attribute__((vector_size(16)));
  const Floats f = __builtin_convertvector(v, Floats);
  std::memcpy(to, &f, sizeof f);
}

// The filter of a group of W = 4 * V channels whose samples lie side by side (sample j of lane l
// at side[j * W + l], sample index lo at j = 0): output k is the sum over the taps t of sample
// pos[k] - t times coefficient t of phase row phase[k], added in tap order, and goes to y[l][k]. Four
// outputs at a time, so that their sums overlap in the processor (one sum alone waits for each
// addition before the next); with eight channels a group, each coefficient read serves two
// vectors, and the eight sums hide the latency of the additions that four leave waiting. The
// four sums of a vector are turned round in registers and stored as four outputs of each of
// its channels, so that the sums never go through memory.
//
// The four outputs lie at most a few samples apart, so most samples are taps of all four: the
// samples from the last output's position back are read once for the four (each adds the
// sample at its own tap), and only the first taps of the later outputs and the last taps of the
// earlier ones are read for each alone. Every sum still adds the same products in tap order.
// Read once per tap and output, the samples and coefficients took more loads than the two
// load units serve in the time of the multiplications and additions.
// One value in every lane. For eight lanes as a shuffle of the first: from eight equal elements
// GCC builds the vector with eight masked single-lane moves.
inline __attribute__((always_inline)) void splat(Lanes& v, double x) {
#if defined(__clang__)
  v = __builtin_shufflevector(Lanes{x}, Lanes{x}, 0, 0, 0, 0);
#else
  using Index = std::int64_t __attribute__((vector_size(32)));
  v = __builtin_shuffle(Lanes{x}, Index{});
#endif
}
inline __attribute__((always_inline)) void splat(Lanes8& v, double x) {
#if defined(__clang__)
  v = __builtin_shufflevector(Lanes8{x}, Lanes8{x}, 0, 0, 0, 0, 0, 0, 0, 0);
#else
  using Index = std::int64_t __attribute__((vector_size(64)));
  v = __builtin_shuffle(Lanes8{x}, Index{});
#endif
}

// The sums of four consecutive outputs (s[j] lane l: output j of channel l) turned round in
// registers and stored as four outputs of each channel from y[l] + k on.
template <class T>
inline __attribute__((always_inline)) void storeTile(const Lanes* s, T* const* y, std::uint64_t k) {
  Lanes out[4];
  kv::transpose4(s, out);
#pragma GCC unroll 4
  for (int l = 0; l < 4; ++l) store4(y[l] + k, out[l]);
}
template <class T>
inline __attribute__((always_inline)) void storeTile(const Lanes8* s, T* const* y, std::uint64_t k) {
  Lanes halves[2][4];
  for (int j = 0; j < 4; ++j) {
    std::memcpy(&halves[0][j], &s[j], sizeof(Lanes));
    std::memcpy(&halves[1][j], reinterpret_cast<const char*>(&s[j]) + sizeof(Lanes), sizeof(Lanes));
  }
  storeTile(halves[0], y, k);
  storeTile(halves[1], y + 4, k);
}

template <class Vec, int V, class T>
inline __attribute__((always_inline)) void filterBody(const double* side, std::int64_t lo, const std::uint64_t* pos,
                                                      const std::uint64_t* phase, std::uint64_t len,
                                                      const double* phases, std::uint64_t taps, T* const* to) {
  constexpr std::uint64_t N = sizeof(Vec) / sizeof(double), W = N * V;
  T* y[W];
  for (std::uint64_t l = 0; l < W; ++l) y[l] = to[l];
  auto at = [&](std::uint64_t k) { return side + (static_cast<std::int64_t>(pos[k]) - lo) * static_cast<std::int64_t>(W); };
  std::uint64_t k = 0;
  for (; k + 4 <= len; k += 4) {
    const double* x[4] = {at(k), at(k + 1), at(k + 2), at(k + 3)};
    const double* h[4] = {phases + phase[k] * taps, phases + phase[k + 1] * taps,
                          phases + phase[k + 2] * taps, phases + phase[k + 3] * taps};
    Vec s[V][4] = {};
    // Output j's taps below d[j] reach past the first output's position; from there on, tap
    // d[j] + u of output j is the sample u before the first output's, for as long as the last
    // output still has taps.
    const std::uint64_t d[4] = {0, pos[k + 1] - pos[k], pos[k + 2] - pos[k], pos[k + 3] - pos[k]};
    const std::uint64_t shared = d[3] < taps ? taps - d[3] : 0;
    // Tap t of output j alone.
    auto one = [&](int j, std::uint64_t t) __attribute__((always_inline)) {
      Vec c;
      splat(c, h[j][t]);
#pragma GCC unroll 2
      for (int v = 0; v < V; ++v) {
        Vec a;
        std::memcpy(&a, x[j] - W * t + N * static_cast<std::uint64_t>(v), sizeof a);
        s[v][j] += a * c;
      }
    };
#pragma GCC unroll 4
    for (int j = 1; j < 4; ++j)
      for (std::uint64_t t = 0; t < std::min(d[j], taps); ++t) one(j, t);
    const double* hs[4] = {h[0], h[1] + d[1], h[2] + d[2], h[3] + d[3]};
    for (std::uint64_t u = 0; u < shared; ++u) {
      Vec a[V];
#pragma GCC unroll 2
      for (int v = 0; v < V; ++v) std::memcpy(&a[v], x[0] - W * u + N * static_cast<std::uint64_t>(v), sizeof a[v]);
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j) {
        Vec c;
        splat(c, hs[j][u]);
#pragma GCC unroll 2
        for (int v = 0; v < V; ++v) s[v][j] += a[v] * c;
      }
    }
#pragma GCC unroll 4
    for (int j = 0; j < 3; ++j)
      for (std::uint64_t t = std::min(d[j], taps) + shared; t < taps; ++t) one(j, t);
#pragma GCC unroll 2
    for (int v = 0; v < V; ++v) storeTile(s[v], y + N * static_cast<std::uint64_t>(v), k);
  }
  for (; k < len; ++k) {
    const double* x = at(k);
    const double* h = phases + phase[k] * taps;
    Vec s[V] = {};
    for (std::uint64_t t = 0; t < taps; ++t) {
      Vec c;
      splat(c, h[t]);
#pragma GCC unroll 2
      for (int v = 0; v < V; ++v) {
        Vec a;
        std::memcpy(&a, x - W * t + N * static_cast<std::uint64_t>(v), sizeof a);
        s[v] += a * c;
      }
    }
    for (int v = 0; v < V; ++v)
      for (std::uint64_t l = 0; l < N; ++l) y[N * static_cast<std::uint64_t>(v) + l][k] = static_cast<T>(s[v][l]);
  }
}

// The two steps of a piece for a group of four and of eight channels, each built for the
// vector units the processor has.
KV_VECTOR_CLONES void Interleave4(const double* const* w, std::uint64_t span, double* side) {
  interleaveBody<4>(w, span, side);
}
KV_VECTOR_CLONES void Interleave8(const double* const* w, std::uint64_t span, double* side) {
  interleaveBody<8>(w, span, side);
}
KV_VECTOR_CLONES void Interleave4(const float* const* w, std::uint64_t span, double* side) {
  interleaveBody<4>(w, span, side);
}
KV_VECTOR_CLONES void Interleave8(const float* const* w, std::uint64_t span, double* side) {
  interleaveBody<8>(w, span, side);
}
KV_VECTOR_CLONES void Filter4(const double* side, std::int64_t lo, const std::uint64_t* pos, const std::uint64_t* phase,
                              std::uint64_t len, const double* phases, std::uint64_t taps, float* const* f,
                              double* const* d) {
  if (f) filterBody<Lanes, 1>(side, lo, pos, phase, len, phases, taps, f);
  else filterBody<Lanes, 1>(side, lo, pos, phase, len, phases, taps, d);
}
KV_VECTOR_CLONES void Filter8(const double* side, std::int64_t lo, const std::uint64_t* pos, const std::uint64_t* phase,
                              std::uint64_t len, const double* phases, std::uint64_t taps, float* const* f,
                              double* const* d) {
  if (f) filterBody<Lanes, 2>(side, lo, pos, phase, len, phases, taps, f);
  else filterBody<Lanes, 2>(side, lo, pos, phase, len, phases, taps, d);
}
#ifdef KV_RESAMPLER_AVX512
// The group of eight in one vector: half the instructions of two vectors of four, the same
// multiplications and additions. Each product is rounded before it is added, as in the other
// builds: this target would otherwise let the compiler fuse them, which changes the sums.
__attribute__((target("avx2,avx512f"), optimize("fp-contract=off"))) void Filter8Avx512(
    const double* side, std::int64_t lo, const std::uint64_t* pos, const std::uint64_t* phase, std::uint64_t len,
    const double* phases, std::uint64_t taps, float* const* f, double* const* d) {
  if (f) filterBody<Lanes8, 1>(side, lo, pos, phase, len, phases, taps, f);
  else filterBody<Lanes8, 1>(side, lo, pos, phase, len, phases, taps, d);
}
#endif

// A group's filter of one piece: w[l] is lane l's window from the piece's first sample on, its
// outputs go to f[l] as floats or else to d[l].
template <class S>
void FilterPiece(int width, const S* const* w, std::uint64_t span, double* side, std::int64_t from,
                 const std::uint64_t* pos, const std::uint64_t* phase, std::uint64_t len, const double* phases,
                 std::uint64_t taps, float* const* f, double* const* d) {
  if (width == 8) {
    Interleave8(w, span, side);
#ifdef KV_RESAMPLER_AVX512
    if (kv::ProcessorHasAvx512()) return Filter8Avx512(side, from, pos, phase, len, phases, taps, f, d);
#endif
    Filter8(side, from, pos, phase, len, phases, taps, f, d);
  } else {
    Interleave4(w, span, side);
    Filter4(side, from, pos, phase, len, phases, taps, f, d);
  }
}

}  // namespace

double CResampler::RoundToDecimals(double x, int decimals) {
  const double f = std::pow(10.0, decimals);
  return x >= 0 ? std::floor(x * f + 0.5) / f : std::ceil(x * f - 0.5) / f;
}

std::uint64_t CResampler::Gcd64(std::uint64_t a, std::uint64_t b) {
  while (b) {
    const std::uint64_t t = a % b;
    a = b;
    b = t;
  }
  return a;
}

std::uint64_t CResampler::RateLcm(double a, double b, int decimals) {
  const double f = std::pow(10.0, decimals);
  const double fa = std::floor(a * f + 0.5), fb = std::floor(b * f + 0.5);
  if (!(fa >= 1.0 && fb >= 1.0 && fa < 2147483648.0 && fb < 2147483648.0)) return 0;
  const std::uint64_t la = static_cast<std::uint64_t>(fa), lb = static_cast<std::uint64_t>(fb);
  const std::uint64_t l = la / Gcd64(la, lb) * lb;
  return static_cast<std::uint64_t>(RoundToDecimals(static_cast<double>(l) / f, decimals));
}

std::uint64_t CResampler::Init(double& actualRate, int, std::uint64_t samples, double a, double b,
                               int decimals, int lengthFactor, CAbort* progress) {
  m_decimals = decimals;
  m_h.clear();
  m_outputCount = 0;
  const double f = std::pow(10.0, decimals);
  const double fa = std::floor(a * f + 0.5), fb = std::floor(b * f + 0.5);
  if (!(fa >= 1.0 && fb >= 1.0 && fa < 2147483648.0 && fb < 2147483648.0) || lengthFactor < 1)
    return 0;
  const std::uint64_t la = static_cast<std::uint64_t>(fa), lb = static_cast<std::uint64_t>(fb);
  const std::uint64_t g = Gcd64(la, lb);
  // The factors come straight from the rounded rates, so a common multiple that is no whole
  // number of hertz still gives the requested ratio.
  const std::uint64_t l = lb / g, m = la / g;
  m_lcm = RateLcm(a, b, decimals);
  m_source = RoundToDecimals(a, decimals);
  m_target = RoundToDecimals(b, decimals);
  const std::uint64_t p = std::max(l, m);
  const std::uint64_t k = l * (p / l + 1) * static_cast<std::uint64_t>(lengthFactor) + 1;
  if (k > kMaxCoefficients) return 0;
  m_l = static_cast<int>(l);
  m_m = static_cast<int>(m);
  m_p = static_cast<int>(p);
  const std::uint64_t count = static_cast<std::uint64_t>(
      RoundToDecimals(static_cast<double>(l) * static_cast<double>(samples) / static_cast<double>(m), 0));
  actualRate = a * static_cast<double>(l) / static_cast<double>(m);
  const std::uint64_t q = (k - 1) / 2;
  const double r = kPi / static_cast<double>(p);
  m_h.resize(k);
  for (std::uint64_t i = 0; i < k; ++i) {
    const double x = static_cast<double>(i), qd = static_cast<double>(q);
    const double w = 0.42 - 0.5 * std::cos(kPi * x / qd) + 0.08 * std::cos(kTwoPi * x / qd);
    const double d = x - qd;
    m_h[i] = i == q ? w * r * static_cast<double>(l) / kPi
                    : w * std::sin(r * d) * static_cast<double>(l) / (d * kPi);
    if (progress && (i % 256 == 0 || i + 1 == k) &&
        progress->SetPercent(static_cast<int>(i * 100 / (k - 1))))
      return 0;
  }
  m_outputCount = count;
  return count;
}

void CResampler::Hold::Emit(std::vector<double>& emitted) {
  if (m_run == 0) return;
  const double exact = static_cast<double>(m_run) * m_l / m_m;
  std::uint64_t k = m_run * static_cast<std::uint64_t>(m_l) / static_cast<std::uint64_t>(m_m);
  m_carry += exact - static_cast<double>(k);
  if (m_carry > 0) {
    m_carry -= 1.0;
    ++k;
  }
  for (std::uint64_t j = 0; j < k && m_written < m_outputs; ++j, ++m_written) emitted.push_back(m_level);
}

void CResampler::Hold::Feed(const double* x, std::uint64_t count, bool last,
                            std::vector<double>& emitted) {
  for (std::uint64_t i = 0; i < count; ++i) {
    if (m_run == 0) {
      m_level = x[i];
      m_run = 1;
    } else if (x[i] == m_level) {
      ++m_run;
    } else {
      Emit(emitted);
      m_level = x[i];
      m_run = 1;
    }
  }
  if (last) {
    // The final run counts like every other, so a change near the end is kept; positions that
    // no run reaches hold the last level.
    Emit(emitted);
    m_run = 0;
    while (m_written < m_outputs) emitted.push_back(m_level), ++m_written;
  }
}

bool CResampler::Process(CInputfile& in, CInputfile& out, std::uint64_t first, std::uint64_t last,
                         const std::vector<int>& list, const std::vector<int>& digital,
                         CAbort* progress) {
  const int n = static_cast<int>(list.size()) - 1;
  const int inChannels = in.GetChannelCount();
  const std::uint64_t taps = static_cast<std::uint64_t>(TapsPerPhase());
  const std::uint64_t q = (m_h.size() - 1) / 2;
  const std::uint64_t L = static_cast<std::uint64_t>(m_l), M = static_cast<std::uint64_t>(m_m);
  const std::uint64_t count = m_outputCount;
  constexpr std::uint64_t kOut = 16384;
  const std::uint64_t block = std::max<std::uint64_t>(1, std::min(kOut, count));
  const std::uint64_t window = block * M / L + taps + 2;

  auto isDigital = [&](int i) {
    return static_cast<std::size_t>(i) < digital.size() && digital[static_cast<std::size_t>(i)] != 0;
  };
  std::vector<int> filtered;
  for (int i = 1; i <= n; ++i)
    if (!isDigital(i)) filtered.push_back(i);

  // The input samples of a block's window, two sets: the next block's window is read on a
  // second thread while this block is filtered. An input whose floats are its values exactly
  // is read as floats, widened where its groups are laid side by side: half the memory for the
  // reading thread to fill and for the workers to fetch from it, and no widening on the
  // reading thread.
  const bool floatIn = ReadsExactFloats(in);
  BlockBuffers raws[2] = {BlockBuffers(inChannels, floatIn ? 1 : window), BlockBuffers(inChannels, floatIn ? 1 : window)};
  kv::LargeArray<float> floatRaws[2];
  std::vector<float*> floatRaw[2];
  if (floatIn)
    for (int k = 0; k < 2; ++k) {
      floatRaws[k].allocate(static_cast<std::size_t>(std::max(inChannels, 1)) * window);
      for (int c = 0; c < inChannels; ++c) floatRaw[k].push_back(floatRaws[k].data() + static_cast<std::size_t>(c) * window);
    }
  // Two output sets: one block is written while the next is computed into the other.
  BlockBuffers ys[2] = {BlockBuffers(n, block), BlockBuffers(n, block)};
  // An output whose channels all store floats takes its blocks as floats, converted by the
  // workers as they finish their parts (the conversion the writing thread would do, with the
  // same result), so the writing thread only writes.
  const bool floats = TakesFloatBlocks(out);
  // Kept from run to run with the other large arrays (LargeArray): pages fresh from the system
  // cost several times their first writes.
  kv::LargeArray<float> narrow[2];
  std::vector<float*> narrowAt[2];
  if (floats)
    for (int k = 0; k < 2; ++k) {
      narrow[k].allocate(static_cast<std::size_t>(n) * block);
      for (int i = 0; i < n; ++i) narrowAt[k].push_back(narrow[k].data() + static_cast<std::size_t>(i) * block);
    }
  StepWriter writer(out, block);
  std::vector<std::uint64_t> positions[2] = {std::vector<std::uint64_t>(block), std::vector<std::uint64_t>(block)};
  std::vector<std::uint64_t> phases_[2] = {std::vector<std::uint64_t>(block), std::vector<std::uint64_t>(block)};
  std::vector<double*> ats[2] = {std::vector<double*>(static_cast<std::size_t>(inChannels)),
                                 std::vector<double*>(static_cast<std::size_t>(inChannels))};
  std::vector<float*> floatAts[2] = {std::vector<float*>(static_cast<std::size_t>(inChannels)),
                                     std::vector<float*>(static_cast<std::size_t>(inChannels))};
  std::int64_t windowLo[2] = {0, 0};
  // Digital channels: their held levels, produced as the output advances.
  std::vector<Hold> holds;
  std::vector<std::deque<double>> held(static_cast<std::size_t>(n) + 1);
  std::vector<std::uint64_t> cursor(static_cast<std::size_t>(n) + 1, first);
  for (int i = 1; i <= n; ++i) holds.emplace_back(m_l, m_m, count);
  std::vector<double> chunk(8192), emitted;
  bool anyDigital = false;
  for (int i = 1; i <= n; ++i) anyDigital = anyDigital || isDigital(i);

  // The coefficients of each phase side by side (phase j, tap t: h[j + t * L]), so that an
  // output reads its taps from consecutive memory; the phases in the order the outputs take
  // them (row r: the phase of output r, which recurs every L outputs), so that consecutive
  // outputs read consecutive rows and the table streams through the cache instead of being
  // read at a row M phases away each time (the table of hundreds of phases is larger than the
  // processor's first cache). The outputs name their row, not their phase.
  std::vector<double> phases(static_cast<std::size_t>(L * taps));
  for (std::uint64_t r = 0, j = q % L; r < L; ++r, j = (j + M) % L)
    for (std::uint64_t t = 0; t < taps; ++t) phases[r * taps + t] = m_h[j + t * L];

  // The filtered channels eight at a time, the last ones four at a time when no more than four
  // are left (a group of eight with empty lanes would compute them for nothing).
  constexpr std::size_t kWidest = 8;
  const std::size_t groups = (filtered.size() + kWidest - 1) / kWidest;
  auto groupWidth = [&](std::size_t g) {
    return g + 1 == groups && filtered.size() - g * kWidest <= 4 ? 4 : static_cast<int>(kWidest);
  };
  // As many parts of each group's outputs as make the items a multiple of the workers, so that
  // all finish together (fewer groups than workers leaves some idle otherwise), and four items
  // a worker, so that a worker the reading or writing thread holds up leaves its share to the
  // others instead of making them wait for its last item.
  const std::size_t workers = std::max<std::size_t>(1, kv::workerCount());
  const std::size_t parts = groups ? 4 * workers / std::gcd(groups, 4 * workers) : 1;
  // Each part goes in pieces of kPiece outputs: the samples of a piece laid side by side stay
  // in the worker's cache between the two steps.
  constexpr std::uint64_t kPiece = 2048;
  const std::uint64_t pieceWindow = std::min(window, kPiece * M / L + taps + 2);
  // Each side starts on a cache line (the region on a page, and every side is a whole number
  // of rows of eight doubles): a row of a group of eight is then one line, and no vector load
  // of the filter straddles two, as it did at the heap's 16 bytes past a line.
  kv::LargeArray<double> lanes(groups * parts * kWidest * static_cast<std::size_t>(pieceWindow));
  const std::vector<double> zeros(static_cast<std::size_t>(window), 0.0);
  const std::vector<float> floatZeros(floatIn ? static_cast<std::size_t>(window) : 0, 0.0f);
  // Room for a part's sums of a lane without a channel.
  std::vector<std::vector<float>> spareFloats(groups * parts);
  std::vector<std::vector<double>> spareDoubles(groups * parts);

  std::uint64_t p = first + q / L, phi = q % L, row = 0;
  // The positions and phases of the block of `len` outputs from `done` on, and the read of its
  // window into set `slot` (on the reading thread). The window reaches taps - 1 samples before
  // the block's first position; indices outside the range read the range's first or last
  // sample.
  kv::JobBehind reader;
  auto startBlock = [&](std::size_t slot, std::uint64_t len) {
    // Each step adds M to the phase, carrying whole multiples of L into the position; the
    // multiples of M itself are split off once, so no step divides. Where the block ends and
    // the next one starts follows from its length at once, so that the tables are filled on
    // the reading thread while the workers filter the block before (filled here, they held
    // the workers up every block).
    const std::uint64_t whole = M / L, part = M % L;
    const std::uint64_t p0 = p, phi0 = phi, row0 = row;
    const std::uint64_t lastPos = p0 + (len - 1) * whole + (phi0 + (len - 1) * part) / L;
    p = p0 + len * whole + (phi0 + len * part) / L;
    phi = (phi0 + len * part) % L;
    row = (row0 + len) % L;
    const std::int64_t lo = static_cast<std::int64_t>(p0) - static_cast<std::int64_t>(taps) + 1;
    const std::int64_t hi = static_cast<std::int64_t>(lastPos);
    windowLo[slot] = lo;
    reader.Run([&, slot, len, lo, hi, whole, part, p0, phi0, row0] {
      std::uint64_t* pos = positions[slot].data();
      std::uint64_t* phase = phases_[slot].data();
      // Kept in locals, L too: the stores into the tables could otherwise be the position or
      // the factor itself, to be read again after each store. The carry without a branch:
      // its pattern repeats only every L outputs, too seldom for the processor to foresee.
      const std::uint64_t l = L;
      std::uint64_t cur = p0, ph = phi0, r = row0;
      for (std::uint64_t o = 0; o < len; ++o) {
        pos[o] = cur, phase[o] = r;
        ph += part;
        const std::uint64_t carry = ph >= l;
        ph -= l & (0 - carry);
        cur += whole + carry;
        r = r + 1 == l ? 0 : r + 1;
      }
      const std::int64_t a = std::clamp<std::int64_t>(lo, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last));
      const std::int64_t b = std::clamp<std::int64_t>(hi, static_cast<std::int64_t>(first), static_cast<std::int64_t>(last));
      const std::uint64_t width = static_cast<std::uint64_t>(hi - lo + 1);
      const std::uint64_t offset = static_cast<std::uint64_t>(a - lo);
      auto readWindow = [&](auto* const* raw, auto& at, auto&& read) {
        for (int c = 1; c <= inChannels; ++c) at[static_cast<std::size_t>(c - 1)] = raw[c - 1] + offset;
        const std::uint64_t got = read(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b - a + 1), at.data());
        for (int c = 1; c <= inChannels; ++c) {
          auto* w = raw[c - 1];
          const auto head = got ? w[offset] : 0, tail = got ? w[offset + got - 1] : 0;
          std::fill(w, w + offset, head);
          std::fill(w + offset + got, w + width, tail);
        }
      };
      if (floatIn)
        readWindow(floatRaw[slot].data(), floatAts[slot],
                   [&](std::uint64_t s, std::uint64_t k, float* const* to) { return in.ReadBlockPhysicalFloat(s, k, to); });
      else
        readWindow(raws[slot].ptrs(), ats[slot],
                   [&](std::uint64_t s, std::uint64_t k, double* const* to) { return in.ReadBlockPhysical(s, k, to); });
    });
  };
  if (count > 0) startBlock(0, std::min(block, count));
  for (std::uint64_t done = 0, bi = 0; done < count; ++bi) {
    BlockBuffers& y = ys[bi % 2];
    const std::size_t slot = bi % 2;
    const std::uint64_t len = std::min(block, count - done);
    reader.Finish();
    const std::uint64_t* pos = positions[slot].data();
    const std::uint64_t* phase = phases_[slot].data();
    const std::int64_t lo = windowLo[slot];
    BlockBuffers& raw = raws[slot];
    // The digital channels read the file themselves, before the next window is read.
    for (int i = 1; anyDigital && i <= n; ++i) {
      if (!isDigital(i)) continue;
      const int c = list[static_cast<std::size_t>(i)];
      auto& queue = held[static_cast<std::size_t>(i)];
      auto& next = cursor[static_cast<std::size_t>(i)];
      while (queue.size() < len) {
        const std::uint64_t want = next <= last ? std::min<std::uint64_t>(chunk.size(), last - next + 1) : 0;
        const std::uint64_t read = want && c >= 1 && c <= inChannels ? in.ReadChannelPhysical(c, next, want, chunk.data()) : 0;
        next += want;
        emitted.clear();
        holds[static_cast<std::size_t>(i - 1)].Feed(chunk.data(), read, read < want || next > last, emitted);
        queue.insert(queue.end(), emitted.begin(), emitted.end());
        if (read < want || want == 0) break;
      }
      for (std::uint64_t k = 0; k < len; ++k) {
        y[i][k] = queue.empty() ? 0.0 : queue.front();
        if (!queue.empty()) queue.pop_front();
      }
    }
    if (done + len < count) startBlock(1 - slot, std::min(block, count - done - len));
    const std::uint64_t partLength = (len / parts + 1) & ~std::uint64_t{1};
    // The filtered channels in groups: their samples side by side, so that one vector
    // operation adds a tap to four sums (each channel's sum still adds its taps in order).
    // The outputs of each group go in parts, so that all workers have work when there are
    // fewer groups than workers; each part lays out the samples its outputs read itself, so
    // that a block needs one run of the workers. Every output's sum is the same whichever
    // part computes it.
    std::vector<std::array<int, kWidest>> use(groups, std::array<int, kWidest>{});
    for (std::size_t idx = 0; idx < filtered.size(); ++idx) {
      const int i = filtered[idx];
      const int c = list[static_cast<std::size_t>(i)];
      if (c < 1 || c > inChannels)
        std::fill(y[i], y[i] + len, 0.0);
      else
        use[idx / kWidest][idx % kWidest] = i;
    }
    kv::parallelFor(groups * parts, [&](std::size_t item) {
      const std::size_t gi = item / parts, part = item % parts;
      const std::uint64_t k0 = std::min<std::uint64_t>(len, part * partLength);
      const std::uint64_t k1 = part + 1 == parts ? len : std::min<std::uint64_t>(len, k0 + partLength);
      if (k0 >= k1) return;
      // A lane without a channel reads zeros; its sums go to a scratch row nobody reads.
      const int width = groupWidth(gi);
      const double* w[kWidest];
      const float* wf[kWidest];
      float* f[kWidest];
      double* d[kWidest];
      for (std::size_t lane = 0; lane < static_cast<std::size_t>(width); ++lane) {
        const int i = use[gi][lane];
        if (!i && floats) spareFloats[item].resize(static_cast<std::size_t>(block));
        if (!i && !floats) spareDoubles[item].resize(static_cast<std::size_t>(block));
      }
      double* side = lanes.data() + item * kWidest * pieceWindow;
      for (std::uint64_t c0 = k0; c0 < k1; c0 += kPiece) {
        const std::uint64_t c1 = std::min(k1, c0 + kPiece);
        // The samples from taps - 1 before the piece's first position to its last.
        const std::int64_t from = static_cast<std::int64_t>(pos[c0]) - static_cast<std::int64_t>(taps) + 1;
        const std::uint64_t skip = static_cast<std::uint64_t>(from - lo);
        const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(pos[c1 - 1]) - from + 1);
        for (std::size_t lane = 0; lane < static_cast<std::size_t>(width); ++lane) {
          const int i = use[gi][lane];
          const int c = i ? list[static_cast<std::size_t>(i)] : 0;
          if (floatIn) wf[lane] = c ? floatRaw[slot][static_cast<std::size_t>(c - 1)] + skip : floatZeros.data();
          else w[lane] = c ? raw[c] + skip : zeros.data();
          f[lane] = !floats ? nullptr : i ? narrowAt[slot][static_cast<std::size_t>(i - 1)] + c0 : spareFloats[item].data();
          d[lane] = floats ? nullptr : i ? y[i] + c0 : spareDoubles[item].data();
        }
        if (floatIn)
          FilterPiece(width, wf, span, side, from, pos + c0, phase + c0, c1 - c0, phases.data(), taps,
                      floats ? f : nullptr, d);
        else
          FilterPiece(width, w, span, side, from, pos + c0, phase + c0, c1 - c0, phases.data(), taps,
                      floats ? f : nullptr, d);
      }
    });
    if (floats) {
      // The channels filled above (held levels, missing inputs).
      std::vector<char> filled(static_cast<std::size_t>(n) + 1, 1);
      for (const auto& g : use)
        for (int i : g) filled[static_cast<std::size_t>(i)] = 0;
      for (int i = 1; i <= n; ++i)
        if (filled[static_cast<std::size_t>(i)])
          std::transform(y[i], y[i] + len, narrowAt[slot][static_cast<std::size_t>(i - 1)],
                         [](double v) { return static_cast<float>(v); });
      writer.WriteBehindFloat(done + 1, len, narrowAt[slot].data());
    } else {
      writer.WriteBehind(done + 1, len, y.ptrs());
    }
    done += len;
    m_written = done;
    if (progress && progress->SetPercent(static_cast<int>((done + 1) * 100 / count))) {
      reader.Finish();
      writer.Finish();
      return false;
    }
  }
  writer.Finish();
  return true;
}

// ---- The command ------------------------------------------------------------------------------

CResampling::CResampling(CKolvarDoc& doc, kv::UserReport& report)
    : CProcessingCommand(doc, "_R", report) {
  m_rate = ProfileRate();
}

double CResampling::ProfileRate() {
  const double r = kv::strtodC(kv::Profile::user().getString("Last_used", "Frequency", "204.8").c_str(), nullptr);
  return r == 0.0 ? 204.8 : r;
}

std::string CResampling::Suffix() const {
  return "_R" + kv::format("%i", static_cast<int>(m_rate));
}

std::vector<int> CResampling::SelectionList(int channels) const {
  std::vector<int> list{0};
  for (std::size_t j = 1; j < m_doc.m_channels.size(); ++j) list.push_back(static_cast<int>(m_doc.m_channels[j]));
  if (list.size() == 1)
    for (int c = 1; c <= channels; ++c) list.push_back(c);
  return list;
}

int CResampling::ChannelCount() const {
  return static_cast<int>(SelectionList(m_channelCount).size()) - 1;
}

std::vector<std::string> CResampling::ChannelNames() const {
  std::vector<std::string> names;
  const std::vector<int> list = SelectionList(m_channelCount);
  for (std::size_t i = 1; i < list.size(); ++i) {
    const int c = list[i];
    names.push_back(c >= 1 && static_cast<std::size_t>(c) < m_channels.size()
                        ? m_channels[static_cast<std::size_t>(c)].name
                        : std::to_string(c));
  }
  return names;
}

void CResampling::SetDigitalChoice(const std::vector<int>& marks) {
  const int n = ChannelCount();
  m_digital.assign(static_cast<std::size_t>(n) + 1, 0);
  bool any = false;
  for (int i = 1; i <= n && static_cast<std::size_t>(i) < marks.size(); ++i) {
    m_digital[static_cast<std::size_t>(i)] = marks[static_cast<std::size_t>(i)] > 0 ? 1 : 0;
    any |= marks[static_cast<std::size_t>(i)] > 0;
  }
  if (!any) m_digitalSignals = 0;
}

bool CResampling::RunResampling(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  const std::string suffix = Suffix();
  m_reportNames.clear(), m_reportOld.clear(), m_reportNew.clear();
  bool result = true;
  CFilename lastInput, lastOutput;
  std::size_t remaining = m_doc.m_files.size();
  bool digital = m_digitalSignals != 0 &&
                 std::any_of(m_digital.begin(), m_digital.end(), [](int d) { return d != 0; });
  for (const CInputfileinfo& r : m_doc.m_files) {
    progress.SetTaskCount(static_cast<int>(remaining--));
    progress.RestartText("Kolvar-Lab Resampling", 0x0000FF);
    std::unique_ptr<CInputfile> in = OpenRecord(r);
    if (!in) return false;
    CFilename name = MakeOutputFileName(r.FileName, in->GetFileType(), in->GetFileType(), r.FileName,
                                        suffix, 0, 0);
    m_reportNames.push_back(name);
    std::unique_ptr<CInputfile> out = CreateOutput(name, in->GetFileType());
    if (!out) return false;
    std::uint64_t first = 0, last = 0;
    RecordRange(r, in->GetSampleCount(), first, last);
    const std::uint64_t samples = last >= first ? last - first + 1 : 0;
    const double source = r.SampleRate;
    m_reportOld.push_back(kv::format("%.1f", source));
    m_reportNew.push_back(kv::format("%.1f", m_rate));
    progress.SetTaskLabelId(4224);
    const std::vector<int> list = SelectionList(in->GetChannelCount());
    const int n = static_cast<int>(list.size()) - 1;
    double actual = 0.0;
    const std::uint64_t count = samples ? m_engine.Init(actual, n, samples, source, m_rate, kDecimals,
                                                        kLengthFactor, &progress)
                                        : 0;
    if (count == 0) {
      out->Close();
      return false;
    }
    out->InitNewFile(0, HeaderTemplate(*in), n, count, in->GetFileType(), in->GetFileType(),
                     in->Header().dataType);
    CopyChannel(*out, 0, *in, 1);
    CopyChannels(*out, *in, &list);
    out->SetSampleRate(m_rateFixed ? m_rate : actual, -1);
    out->SetOperation(GetProgramTitle() + " Resample");
    out->AddParentFile(in->GetMainPath());
    out->PrepareLayout();
    out->WriteHeader(0, 0);
    out->AllocateBuffers(nullptr, 0, 0);
    progress.RestartText(" ", 0x808000);
    progress.SetTaskLabel("Resampling");
    std::vector<int> marks(static_cast<std::size_t>(n) + 1, 0);
    if (digital)
      for (int i = 1; i <= n && static_cast<std::size_t>(i) < m_digital.size(); ++i) marks[static_cast<std::size_t>(i)] = m_digital[static_cast<std::size_t>(i)];
    result = m_engine.Process(*in, *out, first, last, list, marks, &progress);
    if (!result) {
      RewriteSampleCount(*out, m_engine.Written());
    } else {
      out->PrepareLayout();
      out->WriteHeader(0, 0);
    }
    CloseFiles(*in, *out);
    lastInput = m_folder + r.FileName;
    lastOutput = m_folder + name;
    if (!result) break;
  }
  if (result && m_host) {
    if (m_doc.m_files.size() == 1) {
      if (!ShowInputWithResult(lastOutput)) m_host->OpenDocumentFile(lastOutput);
    } else
      OpenProcessingResults(*m_host, &m_doc, suffix, m_doc.m_files, "time", CFilename(), "", 0, "", 1,
                            m_report, DefaultFileProbe());
  }
  kv::Profile::user().writeString("Last_used", "Frequency", kv::format("%.1f", m_rate));
  return result;
}

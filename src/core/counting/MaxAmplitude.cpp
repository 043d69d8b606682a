#include "core/counting/MaxAmplitude.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include "platform/CpuFeatures.h"
#define KV_MAXAMP_WIDE 1
#endif

#include "core/counting/Cycles.h"
#include "core/dataio/Inputfile.h"

namespace {

// Blocks small enough that a block of every channel stays in the cache from its conversion
// to its walk (measured faster than 65536 by about a seventh).
constexpr std::uint64_t kBlock = 16384;

// Extremes of v[0..count) joined into mx and mn, in four lanes (two pairs) that are joined at
// the end; a lane takes a value only when it is greater (smaller), as the plain comparison does.
// Floats are widened as they are loaded, into the same lanes, so that of two equal extremes
// (zeros of both signs) the same one is kept as from the doubles.
template <typename T>
void joinExtremes(const T* v, std::uint64_t count, double& mx, double& mn) {
  typedef double Pair __attribute__((vector_size(16)));
  Pair a0 = {mx, mx}, a1 = a0, b0 = {mn, mn}, b1 = b0;
  std::uint64_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const Pair v0 = {static_cast<double>(v[k]), static_cast<double>(v[k + 1])};
    const Pair v1 = {static_cast<double>(v[k + 2]), static_cast<double>(v[k + 3])};
    a0 = v0 > a0 ? v0 : a0;
    a1 = v1 > a1 ? v1 : a1;
    b0 = v0 < b0 ? v0 : b0;
    b1 = v1 < b1 ? v1 : b1;
  }
  double a[4] = {a0[0], a0[1], a1[0], a1[1]}, b[4] = {b0[0], b0[1], b1[0], b1[1]};
  for (; k < count; ++k) {
    const double w = v[k];
    a[0] = std::max(a[0], w), b[0] = std::min(b[0], w);
  }
  mx = std::max(std::max(a[0], a[1]), std::max(a[2], a[3]));
  mn = std::min(std::min(b[0], b[1]), std::min(b[2], b[3]));
}

#ifdef KV_MAXAMP_WIDE
// The AVX-512 intrinsics' unused pass-through operands make GCC warn of uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

// joinExtremes of floats, 16 (AVX-512) or 8 (AVX2) at a time without widening. A maximum or
// minimum other than zero has one form, whichever lane holds it; only a zero keeps the sign of
// the lane the four-lane form would keep, so a block whose extreme is a zero is joined by that
// form again. No number is never taken: max(v, a) keeps a when v is none.
[[gnu::target("avx2,avx512f")]] void joinExtremesAvx512(const float* v, std::uint64_t count, double& mx,
                                                        double& mn) {
  const float inf = std::numeric_limits<float>::infinity();
  __m512 a0 = _mm512_set1_ps(-inf), a1 = a0, b0 = _mm512_set1_ps(inf), b1 = b0;
  std::uint64_t k = 0;
  for (; k + 32 <= count; k += 32) {
    const __m512 v0 = _mm512_loadu_ps(v + k), v1 = _mm512_loadu_ps(v + k + 16);
    a0 = _mm512_max_ps(v0, a0), a1 = _mm512_max_ps(v1, a1);
    b0 = _mm512_min_ps(v0, b0), b1 = _mm512_min_ps(v1, b1);
  }
  alignas(64) float a[16], b[16];
  _mm512_store_ps(a, _mm512_max_ps(a0, a1));
  _mm512_store_ps(b, _mm512_min_ps(b0, b1));
  float top = a[0], bottom = b[0];
  for (int j = 1; j < 16; ++j) top = a[j] > top ? a[j] : top, bottom = b[j] < bottom ? b[j] : bottom;
  for (; k < count; ++k) top = v[k] > top ? v[k] : top, bottom = v[k] < bottom ? v[k] : bottom;
  if (top == 0.0f || bottom == 0.0f) return joinExtremes(v, count, mx, mn);
  if (top > mx) mx = top;
  if (bottom < mn) mn = bottom;
}

[[gnu::target("avx2")]] void joinExtremesAvx2(const float* v, std::uint64_t count, double& mx, double& mn) {
  const float inf = std::numeric_limits<float>::infinity();
  __m256 a0 = _mm256_set1_ps(-inf), a1 = a0, b0 = _mm256_set1_ps(inf), b1 = b0;
  std::uint64_t k = 0;
  for (; k + 16 <= count; k += 16) {
    const __m256 v0 = _mm256_loadu_ps(v + k), v1 = _mm256_loadu_ps(v + k + 8);
    a0 = _mm256_max_ps(v0, a0), a1 = _mm256_max_ps(v1, a1);
    b0 = _mm256_min_ps(v0, b0), b1 = _mm256_min_ps(v1, b1);
  }
  alignas(32) float a[8], b[8];
  _mm256_store_ps(a, _mm256_max_ps(a0, a1));
  _mm256_store_ps(b, _mm256_min_ps(b0, b1));
  float top = a[0], bottom = b[0];
  for (int j = 1; j < 8; ++j) top = a[j] > top ? a[j] : top, bottom = b[j] < bottom ? b[j] : bottom;
  for (; k < count; ++k) top = v[k] > top ? v[k] : top, bottom = v[k] < bottom ? v[k] : bottom;
  if (top == 0.0f || bottom == 0.0f) return joinExtremes(v, count, mx, mn);
  if (top > mx) mx = top;
  if (bottom < mn) mn = bottom;
}
#pragma GCC diagnostic pop
#endif

// The follow of one extreme: from e (at sample i) the running maximum (Max) or minimum of
// x[k..count) is taken along until a sample lies more than h beyond it the other way; returns
// that sample's position (e and i the extreme before it), or count. As the follower: the
// threshold is the extreme minus (plus) h, the first of equal extremes is kept, and a NaN
// sample neither confirms nor moves the extreme.
//
// Four samples at a time when they hold no confirmation for certain: none lies more than h
// below (above) the greatest (least) extreme the four could reach, so the extreme is just the
// first of the four that equals their maximum (minimum), if that is beyond e. Within a half
// cycle that is almost every four samples, and four samples then cost a few vector
// instructions and two well-predicted branches instead of two or three branches each (the walk
// was most of the evaluation's time). Following the extreme without branches, by a max and a
// conditional move per sample, was slower still: it chains every sample to the one before.
#if defined(__SSE2__)
// Two samples as doubles; floats widen exactly.
inline __m128d load2(const double* p) { return _mm_loadu_pd(p); }
inline __m128d load2(const float* p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
#endif

template <bool Max, typename T>
std::size_t follow(const T* x, std::uint64_t first, std::size_t k, std::size_t count, double h,
                   double& extreme, std::uint64_t& index) {
  double e = extreme;
  std::uint64_t i = index;
  auto scalar = [&](std::size_t end) {
    for (; k < end; ++k) {
      const double v = x[k];
      if (Max ? v < e - h : v > e + h) return true;
      if (Max ? v > e : v < e) e = v, i = first + k;
    }
    return false;
  };
  bool confirmed = false;
#if defined(__SSE2__)
  while (!confirmed && k + 4 <= count) {
    const __m128d a = load2(x + k), b = load2(x + k + 2);
    // Lane by lane a > b ? a : b (maxpd) or a < b ? a : b (minpd), then the two lanes: the
    // extreme of the four, unless one is no number (the test below then fails).
    const __m128d two = Max ? _mm_max_pd(a, b) : _mm_min_pd(a, b);
    const __m128d one = Max ? _mm_max_sd(two, _mm_unpackhi_pd(two, two)) : _mm_min_sd(two, _mm_unpackhi_pd(two, two));
    const double best = _mm_cvtsd_f64(one);
    const double reach = Max ? (best > e ? best : e) : (best < e ? best : e);
    // Every sample on the extreme's side of the threshold, in ordered comparisons: a sample
    // that is no number fails them.
    const __m128d limit = _mm_set1_pd(Max ? reach - h : reach + h);
    const int quiet = Max ? _mm_movemask_pd(_mm_and_pd(_mm_cmpge_pd(a, limit), _mm_cmpge_pd(b, limit)))
                          : _mm_movemask_pd(_mm_and_pd(_mm_cmple_pd(a, limit), _mm_cmple_pd(b, limit)));
    if (quiet != 3) {
      confirmed = scalar(k + 4);
      continue;
    }
    if (Max ? best > e : best < e) {
      const __m128d target = _mm_set1_pd(best);
      const int bits = _mm_movemask_pd(_mm_cmpeq_pd(a, target)) | (_mm_movemask_pd(_mm_cmpeq_pd(b, target)) << 2);
      const unsigned j = static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(bits)));
      e = x[k + j];
      i = first + k + j;
    }
    k += 4;
  }
#endif
  if (!confirmed) scalar(count);
  extreme = e;
  index = i;
  return k;
}

// The widest vector units the processor has, at most `limit`.
CMaxAmpVectors widestVectors(CMaxAmpVectors limit) {
#ifdef KV_MAXAMP_WIDE
  if (limit == CMaxAmpVectors::Avx512 && kv::ProcessorHasAvx512()) return CMaxAmpVectors::Avx512;
  if (limit != CMaxAmpVectors::Plain && kv::ProcessorHasAvx2()) return CMaxAmpVectors::Avx2;
#endif
  (void)limit;
  return CMaxAmpVectors::Plain;
}

template <typename T>
void joinRow(CMaxAmpVectors vectors, const T* v, std::uint64_t count, double& mx, double& mn) {
#ifdef KV_MAXAMP_WIDE
  if constexpr (std::is_same_v<T, float>) {
    if (vectors == CMaxAmpVectors::Avx512) return joinExtremesAvx512(v, count, mx, mn);
    if (vectors == CMaxAmpVectors::Avx2) return joinExtremesAvx2(v, count, mx, mn);
  }
#endif
  (void)vectors;
  joinExtremes(v, count, mx, mn);
}

// One block of every channel that a pass reads: a row per channel (allocated once), handed to
// the read through pointers that are null for the channels the pass leaves out.
template <typename T>
struct BlockRows {
  explicit BlockRows(int n)
      : rows(static_cast<std::size_t>(n), std::vector<T>(static_cast<std::size_t>(kBlock))),
        ptrs(static_cast<std::size_t>(n), nullptr) {}
  void clear() { std::fill(ptrs.begin(), ptrs.end(), nullptr); }
  void want(int c) { ptrs[static_cast<std::size_t>(c - 1)] = rows[static_cast<std::size_t>(c - 1)].data(); }
  const T* row(int c) const { return rows[static_cast<std::size_t>(c - 1)].data(); }
  std::vector<std::vector<T>> rows;
  std::vector<T*> ptrs;
};

#ifdef KV_MAXAMP_WIDE
// Eight walks that follow an extreme, side by side in the lanes of AVX-512 registers: the
// state of each lane (see Walk) with the followed extreme kept oriented, negated while it is a
// minimum, so that every lane follows a maximum: v < e - h confirms, v > e moves it; negation is
// exact and the threshold -(e + h) is -e - h to the bit, so the comparisons are the follower's.
struct WalkLanes {
  alignas(64) double e[8], p[8], h[8], range[8], maximum[8], minimum[8];
  alignas(64) std::uint64_t ie[8], ip[8], from[8], position[8], sign[8];
  unsigned active = 0, second = 0, found = 0, accepted = 0;  // one bit per lane
};
#endif

// One channel's walk: the start direction from sample 1, then half cycle after half cycle,
// exactly as CCycles::FindStartDirection and a chain of CCycles::NextRange calls find them.
// A chain never reads back: the next half cycle's first extreme is the previous one's second,
// confirmed by the very sample that confirmed that one, so the walk continues from there.
class Walk {
 public:
  enum Phase { Start, FirstExtreme, SecondExtreme, Idle, Done };

  Walk(double h, const CMaxAmpSearch& s)
      : m_h(h),
        m_m(s.maxLength),
        m_last(s.last),
        m_startEnd(std::min<std::uint64_t>(s.last, std::numeric_limits<std::uint32_t>::max())) {}

  Phase phase() const { return m_phase; }
  bool active() const { return m_phase == Start || m_phase == FirstExtreme || m_phase == SecondExtreme; }
  const CMaxAmpChannel& best() const { return m_best; }

  // Samples first..first+count-1 of the pass. The follows run in loops of their own, with
  // the confirming threshold kept beside the extreme, so the common phases cost a compare or
  // two per sample.
  template <typename T>
  void Feed(const T* x, std::uint64_t first, std::size_t count) {
    for (std::size_t k = 0; k < count;) {
      switch (m_phase) {
        case Start: step(first + k, x[k]); ++k; break;
        case FirstExtreme: k = followFirst(x, first, k, count); break;
        case SecondExtreme: k = followSecond(x, first, k, count); break;
        default: return;
      }
    }
  }

#ifdef KV_MAXAMP_WIDE
  // The steps of the start direction's search from the block's start (first) on, up to the
  // sample after the one it ends at (or count); the follows that come after go side by side.
  template <typename T>
  std::size_t FeedStart(const T* x, std::uint64_t first, std::size_t count) {
    std::size_t k = 0;
    for (; k < count && m_phase == Start; ++k) step(first + k, x[k]);
    return k;
  }

  // The walk, following an extreme, as lane j from sample `from` on; false when it follows none.
  bool ToLane(WalkLanes& l, int j, std::uint64_t from) const {
    if (m_phase != FirstExtreme && m_phase != SecondExtreme) return false;
    const bool second = m_phase == SecondExtreme, max = second ? m_rising : !m_rising;
    const double e = second ? m_e2 : m_e1;
    l.sign[j] = max ? 0 : kSign;
    l.e[j] = max ? e : -e;
    l.ie[j] = second ? m_i2 : m_i1;
    l.p[j] = m_e1;
    l.ip[j] = m_i1;
    l.h[j] = m_h;
    l.from[j] = from;
    l.range[j] = m_best.range;
    l.maximum[j] = m_best.maximum;
    l.minimum[j] = m_best.minimum;
    l.position[j] = m_best.position;
    const unsigned bit = 1u << j;
    l.active |= bit;
    l.second |= second ? bit : 0u;
    l.found |= m_best.found ? bit : 0u;
    l.accepted |= m_acceptedNow ? bit : 0u;
    return true;
  }

  // The walk back from lane j, which ToLane filled.
  void FromLane(const WalkLanes& l, int j) {
    const unsigned bit = 1u << j;
    m_best.found = (l.found & bit) != 0;
    m_best.range = l.range[j];
    m_best.maximum = l.maximum[j];
    m_best.minimum = l.minimum[j];
    m_best.position = static_cast<std::uint32_t>(l.position[j]);
    m_acceptedNow = (l.accepted & bit) != 0;
    if (!(l.active & bit)) {
      m_phase = Idle;
      return;
    }
    const bool max = l.sign[j] == 0;
    const double e = max ? l.e[j] : -l.e[j];
    if (l.second & bit) {
      m_phase = SecondExtreme;
      m_rising = max;
      m_e1 = l.p[j], m_i1 = l.ip[j];
      m_e2 = e, m_i2 = l.ie[j];
    } else {
      m_phase = FirstExtreme;
      m_rising = !max;
      m_e1 = e, m_i1 = l.ie[j];
    }
  }

  static constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
#endif

  // The pass has ended; true when the channel needs another pass from sample 1.
  bool EndPass(bool cancelled) {
    if (m_phase == Done) return false;
    if (m_phase == Start) {
      // No swing beyond h: as the follower, walk again only with a hysteresis that can find
      // one.
      m_h = LowerHysteresis(m_h, m_max - m_min);
      if (m_h > 0.0 && !cancelled) return true;
    }
    // The chain is over. Without a qualifying half cycle the walk starts again with a
    // hysteresis of 0.8 times the last one, cut to a whole number.
    if (!m_acceptedNow) {
      m_h = std::trunc(0.8 * m_h);
      if (m_h > 0.0 && !cancelled) {
        m_phase = Start;
        return true;
      }
    }
    m_phase = Done;
    return false;
  }

 private:
  void step(std::uint64_t i, double v) {
    switch (m_phase) {
      case Start:
        if (i == 1) {
          m_min = m_max = v;
          m_minAt = m_maxAt = 1;
          return;
        }
        if (i > m_startEnd) return;
        if (v > m_min + m_h) {
          begin(true, i - m_minAt > m_m ? i : m_minAt, i, v, m_min);
        } else if (v < m_max - m_h) {
          begin(false, i - m_maxAt > m_m ? i : m_maxAt, i, v, m_max);
        } else {
          if (v < m_min) m_min = v, m_minAt = i;
          if (v > m_max) m_max = v, m_maxAt = i;
        }
        return;
      default:
        return;
    }
  }

  template <typename T>
  std::size_t followFirst(const T* x, std::uint64_t first, std::size_t k, std::size_t count) {
    const std::size_t at = m_rising ? follow<false>(x, first, k, count, m_h, m_e1, m_i1)
                                    : follow<true>(x, first, k, count, m_h, m_e1, m_i1);
    return at < count ? toSecond(m_e1, m_i1, first + at, x[at], at) : at;
  }

  std::size_t toSecond(double e1, std::uint64_t i1, std::uint64_t i, double v, std::size_t k) {
    m_e1 = e1, m_i1 = i1;
    m_e2 = v, m_i2 = i;
    m_phase = SecondExtreme;
    return k + 1;
  }

  template <typename T>
  std::size_t followSecond(const T* x, std::uint64_t first, std::size_t k, std::size_t count) {
    const std::size_t at = m_rising ? follow<true>(x, first, k, count, m_h, m_e2, m_i2)
                                    : follow<false>(x, first, k, count, m_h, m_e2, m_i2);
    if (at == count) return at;
    complete(first + at, x[at]);
    return at + 1;
  }

  // The start direction is known at sample i; the chain starts at `start`.
  void begin(bool rising, std::uint64_t start, std::uint64_t i, double v, double extreme) {
    m_acceptedNow = false;
    m_rising = rising;
    if (start + 2 >= m_last) {
      m_phase = Idle;
      return;
    }
    if (start == i) {
      m_e1 = v, m_i1 = i;
      m_phase = FirstExtreme;
    } else {
      // From the start extreme the first follow ends at this very sample.
      m_e1 = extreme, m_i1 = start;
      m_e2 = v, m_i2 = i;
      m_phase = SecondExtreme;
    }
  }

  void complete(std::uint64_t i, double v) {
    const bool lowFirst = m_e1 <= m_e2;
    const double valley = lowFirst ? m_e1 : m_e2, peak = lowFirst ? m_e2 : m_e1;
    const std::uint64_t valleyAt = lowFirst ? m_i1 : m_i2, peakAt = lowFirst ? m_i2 : m_i1;
    const std::uint64_t span = valleyAt > peakAt ? valleyAt - peakAt : peakAt - valleyAt;
    if (span < m_m && peak - valley > m_best.range) {
      m_best.found = true;
      m_best.range = peak - valley;
      m_best.maximum = peak;
      m_best.minimum = valley;
      m_best.position = static_cast<std::uint32_t>((valleyAt + peakAt) / 2);
      m_acceptedNow = true;
    }
    m_rising = !m_rising;
    if (m_i2 + 2 >= m_last) {
      m_phase = Idle;
      return;
    }
    m_e1 = m_e2, m_i1 = m_i2;
    m_e2 = v, m_i2 = i;
  }

  Phase m_phase = Start;
  double m_h;
  std::uint64_t m_m, m_last, m_startEnd;
  double m_min = 0.0, m_max = 0.0;
  std::uint64_t m_minAt = 1, m_maxAt = 1;
  bool m_rising = true;
  double m_e1 = 0.0, m_e2 = 0.0;
  std::uint64_t m_i1 = 0, m_i2 = 0;
  bool m_acceptedNow = false;
  CMaxAmpChannel m_best;
};

#ifdef KV_MAXAMP_WIDE
// GCC warns of the unused pass-through operands of the AVX-512 intrinsics, and of the vector
// results of the kernel's own lambdas, which are always inlined into it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wpsabi"
// The walks of eight lanes through samples first..first+count-1 of their rows, sample by
// sample for all lanes at once. The follow of one channel ends at a place its branch cannot
// foresee, once per half cycle of some 30 to 60 samples on the long recordings this is run on,
// and a test of 8 or 16 samples of one channel at a time (AVX2, AVX-512) decided it later still
// and was measured no faster than four at a time. Across the lanes the end of a follow is a
// mask, and what it changes is done by masked moves at every sample, whichever lanes it
// holds: the finished half cycle is kept aside (pp, ipp to p, ip) and weighed against the
// lane's best once per eight samples, or at once should the lane finish another before. Only
// the record's last two samples, where a chain can end (Walk::complete's i2 + 2 >= last), take
// the complete step. Measured: the evaluation a sixth to a fifth faster than with the
// four-sample follow.
[[gnu::target("avx2,avx512f")]] void walkLanes(WalkLanes& l, const float* const* rows, std::uint64_t first,
                                              std::size_t count, std::uint64_t maxLength, std::uint64_t last) {
  __m512d e = _mm512_load_pd(l.e), p = _mm512_load_pd(l.p), h = _mm512_load_pd(l.h), pp = p;
  __m512d range = _mm512_load_pd(l.range), maximum = _mm512_load_pd(l.maximum), minimum = _mm512_load_pd(l.minimum);
  __m512i ie = _mm512_load_si512(l.ie), ip = _mm512_load_si512(l.ip), from = _mm512_load_si512(l.from), ipp = ip;
  __m512i position = _mm512_load_si512(l.position), sign = _mm512_load_si512(l.sign);
  __mmask8 active = static_cast<__mmask8>(l.active), second = static_cast<__mmask8>(l.second);
  __mmask8 found = static_cast<__mmask8>(l.found), accepted = static_cast<__mmask8>(l.accepted), pending = 0;
  const __m512i signBit = _mm512_set1_epi64(static_cast<long long>(Walk::kSign));
  const __m512i lengths = _mm512_set1_epi64(static_cast<long long>(maxLength));
  const auto flip = [](__m512d v, __m512i s) __attribute__((always_inline, target("avx2,avx512f"))) {
    return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(v), s));
  };
  // The confirming threshold e - h, taken along with e by the same maximum (the rounding of
  // x - h never decreases as x grows, so max(ov - h, t) is max(ov, e) - h to the bit).
  __m512d t = _mm512_sub_pd(e, h);
  // The half cycles kept aside in lanes `which`, weighed as Walk::complete weighs them: the
  // extremes of an accepted one differ (its range exceeds the best, which is never below 0),
  // so its peak and valley are their maximum and minimum, and range, span and position do not
  // depend on which came first.
  const auto weigh = [&](__mmask8 which) __attribute__((always_inline, target("avx2,avx512f"))) {
    const __m512d r = _mm512_abs_pd(_mm512_sub_pd(p, pp));
    const __m512i span = _mm512_abs_epi64(_mm512_sub_epi64(ip, ipp));
    const __mmask8 take = which & _mm512_cmp_epu64_mask(span, lengths, _MM_CMPINT_LT) & _mm512_cmp_pd_mask(r, range, _CMP_GT_OQ);
    range = _mm512_mask_mov_pd(range, take, r);
    maximum = _mm512_mask_max_pd(maximum, take, p, pp);
    minimum = _mm512_mask_min_pd(minimum, take, p, pp);
    position = _mm512_mask_mov_epi64(position, take, _mm512_srli_epi64(_mm512_add_epi64(ip, ipp), 1));
    found |= take;
    accepted |= take;
    pending &= static_cast<__mmask8>(~which);
  };
  // One sample of every lane; `chainsEnd` where a finished half cycle may end its chain.
  const auto step = [&](__m256 x, std::uint64_t i, bool chainsEnd) __attribute__((always_inline, target("avx2,avx512f"))) {
    const __m512d v = _mm512_cvtps_pd(x);
    const __m512i iv = _mm512_set1_epi64(static_cast<long long>(i));
    const __mmask8 live = active & _mm512_cmp_epu64_mask(iv, from, _MM_CMPINT_NLT);
    const __m512d ov = flip(v, sign);
    // A confirming sample lies below e - h <= e, so it never moves the extreme.
    __mmask8 ends = _mm512_mask_cmp_pd_mask(live, ov, t, _CMP_LT_OQ);
    ie = _mm512_mask_mov_epi64(ie, _mm512_mask_cmp_pd_mask(live, ov, e, _CMP_GT_OQ), iv);
    e = _mm512_mask_max_pd(e, live, ov, e);
    t = _mm512_mask_max_pd(t, live, _mm512_sub_pd(ov, h), t);
    if (ends & pending) weigh(ends & pending);
    // The finished half cycle: from p (at ip) to the followed extreme.
    pp = _mm512_mask_mov_pd(pp, ends, p);
    ipp = _mm512_mask_mov_epi64(ipp, ends, ip);
    p = _mm512_mask_mov_pd(p, ends, flip(e, sign));
    ip = _mm512_mask_mov_epi64(ip, ends, ie);
    pending |= ends & second;
    if (chainsEnd) {
      const __mmask8 done = ends & second;
      weigh(done);
      const __mmask8 idle = done & _mm512_cmp_epu64_mask(_mm512_add_epi64(ie, _mm512_set1_epi64(2)),
                                                         _mm512_set1_epi64(static_cast<long long>(last)), _MM_CMPINT_NLT);
      active &= static_cast<__mmask8>(~idle);
      ends &= static_cast<__mmask8>(~idle);
    }
    // The confirming sample is the first extreme followed the other way.
    second |= ends;
    sign = _mm512_mask_xor_epi64(sign, ends, sign, signBit);
    const __m512d nv = flip(v, sign);
    e = _mm512_mask_mov_pd(e, ends, nv);
    ie = _mm512_mask_mov_epi64(ie, ends, iv);
    t = _mm512_mask_sub_pd(t, ends, nv, h);
  };
  // Samples from `calm` on may end a chain.
  const std::size_t calm = last < first + 1 ? 0 : std::min<std::uint64_t>(count, last - 1 - first);
  std::size_t k = 0;
  for (; k + 8 <= calm && active; k += 8) {
    // Eight samples of each lane, turned into eight samples of all lanes.
    __m256 r[8];
    for (int j = 0; j < 8; ++j) r[j] = _mm256_loadu_ps(rows[j] + k);
    const __m256 t0 = _mm256_unpacklo_ps(r[0], r[1]), t1 = _mm256_unpackhi_ps(r[0], r[1]);
    const __m256 t2 = _mm256_unpacklo_ps(r[2], r[3]), t3 = _mm256_unpackhi_ps(r[2], r[3]);
    const __m256 t4 = _mm256_unpacklo_ps(r[4], r[5]), t5 = _mm256_unpackhi_ps(r[4], r[5]);
    const __m256 t6 = _mm256_unpacklo_ps(r[6], r[7]), t7 = _mm256_unpackhi_ps(r[6], r[7]);
    const __m256 u0 = _mm256_shuffle_ps(t0, t2, 0x44), u1 = _mm256_shuffle_ps(t0, t2, 0xEE);
    const __m256 u2 = _mm256_shuffle_ps(t1, t3, 0x44), u3 = _mm256_shuffle_ps(t1, t3, 0xEE);
    const __m256 u4 = _mm256_shuffle_ps(t4, t6, 0x44), u5 = _mm256_shuffle_ps(t4, t6, 0xEE);
    const __m256 u6 = _mm256_shuffle_ps(t5, t7, 0x44), u7 = _mm256_shuffle_ps(t5, t7, 0xEE);
    const std::uint64_t i = first + k;
    step(_mm256_permute2f128_ps(u0, u4, 0x20), i, false);
    step(_mm256_permute2f128_ps(u1, u5, 0x20), i + 1, false);
    step(_mm256_permute2f128_ps(u2, u6, 0x20), i + 2, false);
    step(_mm256_permute2f128_ps(u3, u7, 0x20), i + 3, false);
    step(_mm256_permute2f128_ps(u0, u4, 0x31), i + 4, false);
    step(_mm256_permute2f128_ps(u1, u5, 0x31), i + 5, false);
    step(_mm256_permute2f128_ps(u2, u6, 0x31), i + 6, false);
    step(_mm256_permute2f128_ps(u3, u7, 0x31), i + 7, false);
    weigh(pending);
  }
  for (; k < count && active; ++k) {
    alignas(32) float x[8];
    for (int j = 0; j < 8; ++j) x[j] = rows[j][k];
    step(_mm256_load_ps(x), first + k, k >= calm);
  }
  weigh(pending);
  _mm512_store_pd(l.e, e), _mm512_store_pd(l.p, p);
  _mm512_store_pd(l.range, range), _mm512_store_pd(l.maximum, maximum), _mm512_store_pd(l.minimum, minimum);
  _mm512_store_si512(l.ie, ie), _mm512_store_si512(l.ip, ip), _mm512_store_si512(l.position, position);
  _mm512_store_si512(l.sign, sign);
  l.active = active, l.second = second, l.found = found, l.accepted = accepted;
}
#pragma GCC diagnostic pop
#endif

}  // namespace

std::vector<CMaxAmpChannel> FindMaxAmplitudes(
    CInputfile& in, const CMaxAmpSearch& search,
    const std::function<int(std::uint64_t, std::uint64_t)>& progress, int& cancelled) {
  cancelled = 0;
  const int n = in.GetChannelCount();
  std::vector<CMaxAmpChannel> out(static_cast<std::size_t>(std::max(n, 0)) + 1);
  if (n < 1 || search.last < 1) return out;
  const std::uint64_t first = std::max<std::uint64_t>(search.first, 1);
  std::vector<int> walked;
  for (int c = 1; c <= n; ++c)
    if (c != search.speedChannel) walked.push_back(c);
  // A file whose values are the floats it stores is read as floats: each widens to exactly
  // the double a double read gives, and the passes move half the bytes (both passes of the
  // evaluation are mostly reading and going once through what was read).
  const bool floats = in.ReadsFloatBlocksConcurrently();
  const CMaxAmpVectors vectors = widestVectors(search.vectors);
  BlockRows<double> x(floats ? 0 : n);
  BlockRows<float> xf(floats ? n : 0);
  std::vector<unsigned char> scratch;
  const auto setRows = [&](const auto& channels) {
    x.clear(), xf.clear();
    for (int c : channels) (floats ? xf.want(c) : x.want(c));
  };
  const auto read = [&](std::uint64_t at, std::uint64_t count) {
    return floats ? in.ReadBlockPhysicalFloatAt(at, count, xf.ptrs.data(), scratch)
                  : in.ReadBlockPhysical(at, count, x.ptrs.data());
  };
  // f(row of channel c) with the row's own element type.
  const auto onRow = [&](int c, const auto& f) { floats ? f(xf.row(c)) : f(x.row(c)); };
  setRows(walked);

  // Work counted for the progress: the extremes pass, then each walk pass over 1..last.
  const std::uint64_t range = search.last >= first ? search.last - first + 1 : 0;
  std::uint64_t done = 0, total = range + search.last;
  auto report = [&](std::uint64_t len) {
    done += len;
    if (!cancelled && progress) cancelled = progress(std::min(done, total), total);
  };

  // The channels' extremes over the record's range set each walk's hysteresis.
  std::vector<double> mx(out.size(), -std::numeric_limits<double>::infinity());
  std::vector<double> mn(out.size(), std::numeric_limits<double>::infinity());
  for (std::uint64_t at = first; at <= search.last && !cancelled;) {
    const std::uint64_t got = read(at, std::min(kBlock, search.last - at + 1));
    if (got == 0) break;
    for (int c : walked) onRow(c, [&](const auto* v) { joinRow(vectors, v, got, mx[c], mn[c]); });
    at += got;
    report(got);
  }
  std::vector<Walk> walks;
  for (int c : walked) {
    CMaxAmpChannel& r = out[static_cast<std::size_t>(c)];
    r.channelMaximum = std::isfinite(mx[c]) ? mx[c] : 0.0;
    r.channelMinimum = std::isfinite(mn[c]) ? mn[c] : 0.0;
    r.hysteresisUsed = std::fabs((r.channelMaximum - r.channelMinimum) * search.hysteresisFraction);
    walks.emplace_back(r.hysteresisUsed, search);
  }

  // Float rows with AVX-512: the follows of eight walks at a time go side by side (walkLanes),
  // each walk's search of its start direction on its own before.
  const bool sideBySide = floats && vectors == CMaxAmpVectors::Avx512;
  const auto walkSideBySide = [&](const std::vector<std::size_t>& ws, std::uint64_t at, std::size_t got) {
#ifdef KV_MAXAMP_WIDE
    for (std::size_t g = 0; g < ws.size(); g += 8) {
      WalkLanes lanes;
      const float* rows[8];
      unsigned exported = 0;
      for (std::size_t j = 0; j < 8; ++j) {
        if (g + j >= ws.size()) {
          rows[j] = rows[0];  // a lane without a walk reads a row it leaves alone
          continue;
        }
        Walk& w = walks[ws[g + j]];
        rows[j] = xf.row(walked[ws[g + j]]);
        const std::size_t k = w.FeedStart(rows[j], at, got);
        if (k < got && w.ToLane(lanes, static_cast<int>(j), at + k)) exported |= 1u << j;
      }
      if (exported) walkLanes(lanes, rows, at, got, search.maxLength, search.last);
      for (std::size_t j = 0; j < 8; ++j)
        if (exported & (1u << j)) walks[ws[g + j]].FromLane(lanes, static_cast<int>(j));
    }
#else
    (void)ws, (void)at, (void)got;
#endif
  };

  // Passes from sample 1 until every walk is done; a pass reads only the channels walking in
  // it and ends early once none of them walks any more.
  std::vector<std::size_t> active(walks.size());
  for (std::size_t w = 0; w < walks.size(); ++w) active[w] = w;
  while (!active.empty()) {
    std::vector<int> channels;
    for (std::size_t w : active) channels.push_back(walked[w]);
    setRows(channels);
    for (std::uint64_t at = 1; at <= search.last && !cancelled;) {
      const std::uint64_t got = read(at, std::min(kBlock, search.last - at + 1));
      if (got == 0) break;
      if (sideBySide)
        walkSideBySide(active, at, static_cast<std::size_t>(got));
      else
        for (std::size_t w : active)
          onRow(walked[w], [&](const auto* v) { walks[w].Feed(v, at, static_cast<std::size_t>(got)); });
      at += got;
      report(got);
      if (std::none_of(active.begin(), active.end(), [&](std::size_t w) { return walks[w].active(); }))
        break;
    }
    std::vector<std::size_t> again;
    for (std::size_t w : active)
      if (walks[w].EndPass(cancelled != 0)) again.push_back(w);
    if (!again.empty()) total += search.last;
    active.swap(again);
  }
  for (std::size_t w = 0; w < walks.size(); ++w) {
    CMaxAmpChannel& r = out[static_cast<std::size_t>(walked[w])];
    const CMaxAmpChannel& b = walks[w].best();
    r.found = b.found;
    r.range = b.range;
    r.maximum = b.maximum;
    r.minimum = b.minimum;
    r.position = b.position;
    if (r.found && search.speedChannel >= 1 && search.speedChannel <= n)
      r.speed = in.ReadValuePhysical(r.position, search.speedChannel);
  }
  return out;
}

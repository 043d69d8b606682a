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

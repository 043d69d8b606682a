#include "core/counting/Verweildauer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif
#include <new>
#include <stdexcept>

#include "core/counting/BlockPipeline.h"
#include "core/counting/EvaluationSettings.h"
#include "core/counting/FestFile.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/MainClassInfo.h"
#include "core/general/ReportFile.h"
#include "core/services/OfficeConversions.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// Samples read per block.
constexpr std::uint64_t kBlock = 4096;
// Blocks whose sums are kept before they are added up in order.
constexpr std::size_t kGroup = 512;
// The most memory the count arrays of the further workers may take.
constexpr double kWorkerCountBytes = 256.0 * 1024 * 1024;
constexpr double kSquareUnit = 1e31;

int truncatedInt(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}

// The class limits as the division takes them.
struct ClassEdges {
  std::uint16_t n;
  double bottom, top, lower, h, width;
};
ClassEdges EdgesOf(std::uint16_t n, double upper, double lower, double width) {
  const double h = width / 2.0;
  return ClassEdges{n, lower + h, upper - h, lower, h, width};
}
// The class of v as the division gives it (GetClassIndex's class): below the range 0 (NaN
// too), above it n. It never falls as v grows: each step of it keeps the order of its values.
inline std::uint32_t DivisionClass(const ClassEdges& e, double v) {
  if (v >= e.bottom && v <= e.top) {
    const double index = (v - e.lower + e.h) / e.width;
    return index >= e.n ? e.n : static_cast<std::uint32_t>(index);
  }
  return v > e.top ? e.n : 0;
}

// The class index of every value as GetClassIndex gives it, without its log lines. False when
// a value is NaN or the class width is not positive (GetClassIndex then reports the fault).
bool ClassIndices(const double* x, std::uint64_t count, std::uint16_t n, double upper,
                  double lower, double width, std::uint32_t* out) {
  if (!(width > 0.0)) return false;
  const double h = width / 2.0;
  const double top = upper - h, bottom = lower + h;
  const double inverse = 1.0 / width;
  const double nn = n;
  constexpr double kNear = 1e-7;
  bool nan = false;
  // A multiplication by the inverse width instead of the division; a value whose quotient lies
  // close to a class edge is marked in the top bit of its index, and there the division
  // decides, so the classes are those of the division.
  constexpr std::uint32_t kMark = 0x80000000u;
  std::uint32_t near = 0;
  std::uint64_t k = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  {  // two values at a time, without a branch (the loop below gives the same classes elsewhere)
    const __m128d lo = _mm_set1_pd(lower), hh = _mm_set1_pd(h), inv = _mm_set1_pd(inverse);
    const __m128d zero = _mm_setzero_pd(), top2 = _mm_set1_pd(nn);
    const __m128d b2 = _mm_set1_pd(bottom), t2 = _mm_set1_pd(top);
    const __m128d nearLow = _mm_set1_pd(kNear), nearHigh = _mm_set1_pd(1.0 - kNear);
    const __m128i n2 = _mm_set1_epi32(n), mark = _mm_set1_epi32(static_cast<int>(kMark));
    __m128d bad = _mm_setzero_pd();
    __m128i closeAny = _mm_setzero_si128();
    for (; k + 2 <= count; k += 2) {
      const __m128d v = _mm_loadu_pd(x + k);
      const __m128d ord = _mm_cmpord_pd(v, v);
      bad = _mm_or_pd(bad, _mm_cmpunord_pd(v, v));
      __m128d q = _mm_mul_pd(_mm_add_pd(_mm_sub_pd(v, lo), hh), inv);
      q = _mm_and_pd(q, ord);
      q = _mm_min_pd(_mm_max_pd(q, zero), top2);
      const __m128i c = _mm_cvttpd_epi32(q);
      const __m128d frac = _mm_sub_pd(q, _mm_cvtepi32_pd(c));
      const __m128d ge = _mm_cmpge_pd(v, b2);
      const __m128d gt = _mm_cmpgt_pd(v, t2);
      const __m128d inside = _mm_and_pd(ge, _mm_cmple_pd(v, t2));
      const __m128d close = _mm_and_pd(
          inside, _mm_or_pd(_mm_cmplt_pd(frac, nearLow), _mm_cmpgt_pd(frac, nearHigh)));
      // The 64-bit lane masks as 32-bit ones in the low half.
      const __m128i ge32 = _mm_shuffle_epi32(_mm_castpd_si128(ge), _MM_SHUFFLE(2, 0, 2, 0));
      const __m128i gt32 = _mm_shuffle_epi32(_mm_castpd_si128(gt), _MM_SHUFFLE(2, 0, 2, 0));
      const __m128i close32 =
          _mm_shuffle_epi32(_mm_castpd_si128(close), _MM_SHUFFLE(2, 0, 2, 0));
      __m128i cls = _mm_and_si128(c, ge32);
      cls = _mm_or_si128(_mm_andnot_si128(gt32, cls), _mm_and_si128(gt32, n2));
      cls = _mm_or_si128(cls, _mm_and_si128(close32, mark));
      closeAny = _mm_or_si128(closeAny, close32);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), cls);
    }
    nan = _mm_movemask_pd(bad) != 0;
    near = static_cast<std::uint32_t>(_mm_movemask_epi8(closeAny) != 0);
  }
#endif
  for (; k < count; ++k) {
    const double v = x[k];
    nan |= v != v;
    double q = v == v ? (v - lower + h) * inverse : 0.0;
    q = std::min(std::max(q, 0.0), nn);
    const std::int32_t c = static_cast<std::int32_t>(q);  // 0 .. n fits
    const double frac = q - static_cast<double>(c);
    const std::uint32_t inside = static_cast<std::uint32_t>(v >= bottom) &
                                 static_cast<std::uint32_t>(v <= top);
    const std::uint32_t close = inside & (static_cast<std::uint32_t>(frac < kNear) |
                                          static_cast<std::uint32_t>(frac > 1.0 - kNear));
    near |= close;
    std::int32_t cls = c & -static_cast<std::int32_t>(v >= bottom);
    cls += (static_cast<std::int32_t>(n) - cls) & -static_cast<std::int32_t>(v > top);
    out[k] = static_cast<std::uint32_t>(cls) | (close << 31);
  }
  if (near) {
    // Only values inside the range are marked.
    const ClassEdges edges = EdgesOf(n, upper, lower, width);
    for (std::uint64_t k = 0; k < count; ++k)
      if (out[k] & kMark) out[k] = DivisionClass(edges, x[k]);
  }
  return !nan;
}

// The sum and the split sum of squares of one sub-block of a channel (one axis).
struct SubBlockSums {
  double sum = 0.0, squares = 0.0;
  std::uint32_t overflow = 0;
};

// Samples per sub-block of the sums: they are taken per sub-block and added in order, so this
// size is part of the mean's and RMS's last bits and stays fixed.
constexpr std::uint64_t kSumBlock = 4096;
static_assert(kBlock % kSumBlock == 0, "a block holds whole sub-blocks of the sums");

// Four interleaved partial sums (sample k + j to lane j, the rest to lane 0), the split sum of
// squares keeping its unit count per lane, the lanes added as (0 + 1) + (2 + 3). A lane rarely
// passes the unit, so the check costs one well-predicted branch per four samples.
void sumsPlain(const double* x, std::uint64_t count, SubBlockSums& r) {
  typedef double Pair __attribute__((vector_size(16)));
  Pair sa = {0, 0}, sb = {0, 0}, qa = {0, 0}, qb = {0, 0};
  std::uint32_t o[4] = {0, 0, 0, 0};
  std::uint64_t k = 0;
  for (; k + 4 <= count; k += 4) {
    Pair va, vb;
    std::memcpy(&va, x + k, sizeof va);
    std::memcpy(&vb, x + k + 2, sizeof vb);
    sa += va;
    sb += vb;
    qa += va * va;
    qb += vb * vb;
    const auto over = (qa > kSquareUnit) | (qb > kSquareUnit);
    if (over[0] | over[1]) {
      for (int j = 0; j < 4; ++j) {
        double l = j < 2 ? qa[j] : qb[j - 2];
        if (l > kSquareUnit) {
          ++o[j];
          l -= kSquareUnit;
          if (j < 2) qa[j] = l; else qb[j - 2] = l;
        }
      }
    }
  }
  double s[4] = {sa[0], sa[1], sb[0], sb[1]}, q[4] = {qa[0], qa[1], qb[0], qb[1]};
  for (; k < count; ++k) {
    s[0] += x[k];
    q[0] += x[k] * x[k];
    if (q[0] > kSquareUnit) {
      ++o[0];
      q[0] -= kSquareUnit;
    }
  }
  r.sum = (s[0] + s[1]) + (s[2] + s[3]);
  r.squares = (q[0] + q[1]) + (q[2] + q[3]);
  r.overflow = o[0] + o[1] + o[2] + o[3];
}

// Per class c a span of values [lo, hi] that all have class c: the class a little inside its
// edges (the outer classes open to infinity), its two ends classed by the division, so that by
// the order every value between them is of class c. Entry n + 1 is empty. A class whose ends
// do not both come out as c gets an empty span. Only for class counts up to kSpanClasses, so
// that the table stays small beside the samples.
struct ClassSpan {
  double lo, hi;
};
constexpr unsigned kSpanClasses = 4096;
std::vector<ClassSpan> ClassSpans(const ClassEdges& e) {
  constexpr double kEmpty = HUGE_VAL, kInside = 1e-4;
  std::vector<ClassSpan> spans(static_cast<std::size_t>(e.n) + 2, ClassSpan{kEmpty, -kEmpty});
  if (!(e.width > 0.0) || !std::isfinite(e.lower) || !std::isfinite(e.top)) return spans;
  for (unsigned c = 0; c <= e.n; ++c) {
    const double lo = c == 0 ? -HUGE_VAL : e.lower + (c - 0.5 + kInside) * e.width;
    const double hi = c == e.n ? HUGE_VAL : e.lower + (c + 0.5 - kInside) * e.width;
    if (lo <= hi && DivisionClass(e, lo) == c && DivisionClass(e, hi) == c) spans[c] = ClassSpan{lo, hi};
  }
  return spans;
}

#if KV_AVX2_KERNELS
// One group of four values of ClassIndicesAvx2: the indices stored, the lanes to class again
// returned. The index is the whole part of the quotient limited to 0 .. n, which is the class
// of a value inside the range and, away from the range's edges, 0 below and n above it.
// Wherever the quotient lies within kNear of a whole number (inside the range, at the range's
// edges, or, very rarely, anywhere outside it) the value is classed again exactly; elsewhere
// the product by the inverse width and the division have the same whole part.
// With Scaled the quotient is v / width + (h - lower) / width, one product and one sum
// instead of three steps: its error is a few units in the last place of the larger of the two
// terms, which ClassIndicesAvx2 only allows where that stays far below kNear (a range near
// zero against its class width); elsewhere the difference from the lower limit comes first.
struct ClassLanes {
  __m256d lo, hh, inv, shift, zero, top4, nearLow, absMask;
};
template <bool Scaled>
__attribute__((target("avx2"), always_inline)) inline __m256d ClassQuotient(const ClassLanes& c,
                                                                          __m256d v) {
  if (Scaled) return _mm256_add_pd(_mm256_mul_pd(v, c.inv), c.shift);
  return _mm256_mul_pd(_mm256_add_pd(_mm256_sub_pd(v, c.lo), c.hh), c.inv);
}
// The lanes whose quotient lies within kNear of a whole number. NaN (of a NaN value, or
// inf - inf) compares false: such values are not classed again.
__attribute__((target("avx2"), always_inline)) inline __m256d CloseLanes(const ClassLanes& c,
                                                                       __m256d p) {
  const __m256d off = _mm256_sub_pd(p, _mm256_round_pd(p, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC));
  return _mm256_cmp_pd(_mm256_and_pd(off, c.absMask), c.nearLow, _CMP_LT_OQ);
}
template <bool Scaled>
__attribute__((target("avx2"), always_inline)) inline __m256d ClassGroup(const ClassLanes& c,
                                                                       __m256d v,
                                                                       std::uint32_t* out) {
  const __m256d p = ClassQuotient<Scaled>(c, v);
  const __m256d close = CloseLanes(c, p);
  // A NaN quotient becomes 0 in the maximum, which keeps its second operand.
  const __m256d q = _mm256_min_pd(_mm256_max_pd(p, c.zero), c.top4);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvttpd_epi32(q));
  return close;
}

// The close values among x[0 .. 31] (value j close where bit j of `close` is set, as
// ClassGroup gave the lanes) as the division classes them: below the range 0 (NaN too), above
// it n. Only they are classed again: every other value's index from the product is already the
// division's (see ClassGroup), and the edges of classes fall on the steps of quantised values,
// so a run often holds one close value among many.
void ReclassClose(const ClassEdges& e, const double* x, std::uint32_t close, std::uint32_t* out) {
  for (std::uint32_t m = close; m; m &= m - 1) {
    const std::uint64_t j = static_cast<std::uint64_t>(__builtin_ctz(m));
    out[j] = DivisionClass(e, x[j]);
  }
}

// The squares' step of one group with its test for a lane past the unit, as sumsAvx2 takes it.
__attribute__((target("avx2"), always_inline)) inline void SquaresGroup(__m256d v, __m256d unit,
                                                                      __m256d& sq,
                                                                      std::uint32_t* o) {
  sq = _mm256_add_pd(sq, _mm256_mul_pd(v, v));
  const __m256d over = _mm256_cmp_pd(sq, unit, _CMP_GT_OQ);
  if (_mm256_movemask_pd(over)) {
    const int m = _mm256_movemask_pd(over);
    for (int j = 0; j < 4; ++j) o[j] += (m >> j) & 1;
    sq = _mm256_sub_pd(sq, _mm256_and_pd(over, unit));
  }
}

// Four values at a time, the classes of the division: a run of values with one whose quotient
// lies close to a whole number (see ClassGroup) is classed again value by value.
// With WithSums the sums of the values (one sub-block at most) are taken in the same pass, in
// the lanes of sumsPlain: value k + j to lane j, the rest to lane 0.
// Values go in runs of kRun groups of four. Within a run neither the test for a value close to
// an edge nor the one for a lane of squares past the unit runs per group: the first is
// gathered over the run, and a lane of squares only grows (squares are not negative and
// rounding keeps the order), so a lane past the unit (or NaN) at the end of a run is the only
// sign that it passed the unit within it; such a run's squares are taken again from its start
// with the test per group. Both give exactly what the tests per group give.
// With Spans the values go by eights within a run: eight that all lie in the span of the class
// of the last value classed before (see ClassSpans) are of that class and are not worked out
// (a signal that stays in a class for a while, as measured signals do, takes that way for
// most of its samples); the others are classed as above. `spanHits` counts the eights that
// took the span.
template <bool WithSums, bool Scaled, bool Spans>
__attribute__((target("avx2"))) bool ClassIndicesAvx2(const double* x, std::uint64_t count,
                                                      std::uint16_t n, double upper, double lower,
                                                      double width, std::uint32_t* out,
                                                      SubBlockSums* sums, const ClassSpan* spans,
                                                      std::uint32_t* spanHits) {
  const __m256d unit = _mm256_set1_pd(kSquareUnit);
  __m256d s = _mm256_setzero_pd(), sq = _mm256_setzero_pd();
  std::uint32_t o[4] = {0, 0, 0, 0};
  const double h = width / 2.0;
  const double inverse = 1.0 / width;
  constexpr double kNear = 1e-7;
  ClassLanes lanes;
  lanes.lo = _mm256_set1_pd(lower);
  lanes.hh = _mm256_set1_pd(h);
  lanes.inv = _mm256_set1_pd(inverse);
  lanes.shift = _mm256_set1_pd((h - lower) * inverse);
  lanes.zero = _mm256_setzero_pd();
  lanes.top4 = _mm256_set1_pd(static_cast<double>(n));
  lanes.nearLow = _mm256_set1_pd(kNear);
  lanes.absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7FFFFFFFFFFFFFFF));
  const ClassEdges edges = EdgesOf(n, upper, lower, width);
  constexpr std::uint64_t kRun = 8;
  __m256d bad = _mm256_setzero_pd();
  // The span of the class of the last value classed: none before the first.
  std::uint32_t last = static_cast<std::uint32_t>(n) + 1;
  __m256d spanLo = _mm256_set1_pd(HUGE_VAL), spanHi = _mm256_set1_pd(-HUGE_VAL);
  std::uint32_t hits = 0;
  std::uint64_t k = 0;
  for (; k + 4 * kRun <= count; k += 4 * kRun) {
    _mm_prefetch(reinterpret_cast<const char*>(x + k + 64), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(x + k + 72), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(x + k + 80), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(x + k + 88), _MM_HINT_T0);
    const __m256d sqStart = sq;
    std::uint32_t close = 0;  // bit j: value k + j
    for (std::uint64_t g = 0; g < kRun; g += 2) {
      const __m256d v0 = _mm256_loadu_pd(x + k + 4 * g), v1 = _mm256_loadu_pd(x + k + 4 * g + 4);
      if (WithSums) {
        s = _mm256_add_pd(s, v0);
        sq = _mm256_add_pd(sq, _mm256_mul_pd(v0, v0));
        s = _mm256_add_pd(s, v1);
        sq = _mm256_add_pd(sq, _mm256_mul_pd(v1, v1));
      } else {
        // With the sums a NaN shows in them; see below.
        bad = _mm256_or_pd(bad, _mm256_or_pd(_mm256_cmp_pd(v0, v0, _CMP_UNORD_Q), _mm256_cmp_pd(v1, v1, _CMP_UNORD_Q)));
      }
      if (Spans) {
        // A NaN may drop out of the minimum or maximum and be given the class: it fails the
        // whole sub-block (above and below), whose classes are then not taken.
        const __m256d inside = _mm256_and_pd(_mm256_cmp_pd(_mm256_min_pd(v0, v1), spanLo, _CMP_GE_OQ),
                                             _mm256_cmp_pd(_mm256_max_pd(v0, v1), spanHi, _CMP_LE_OQ));
        if (_mm256_movemask_pd(inside) == 0xF) {
          _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + k + 4 * g), _mm256_set1_epi32(static_cast<int>(last)));
          ++hits;
          continue;
        }
      }
      close |= static_cast<std::uint32_t>(_mm256_movemask_pd(ClassGroup<Scaled>(lanes, v0, out + k + 4 * g)))
               << (4 * g);
      close |= static_cast<std::uint32_t>(_mm256_movemask_pd(ClassGroup<Scaled>(lanes, v1, out + k + 4 * g + 4)))
               << (4 * g + 4);
      if (Spans) {
        // Not yet classed again when it is close: then its span may be the neighbour's, which
        // only costs the eights that follow their shortcut.
        last = out[k + 4 * g + 7];
        spanLo = _mm256_set1_pd(spans[last].lo);
        spanHi = _mm256_set1_pd(spans[last].hi);
      }
    }
    if (WithSums && _mm256_movemask_pd(_mm256_cmp_pd(sq, unit, _CMP_NLE_UQ))) {
      sq = sqStart;
      for (std::uint64_t g = 0; g < kRun; ++g) SquaresGroup(_mm256_loadu_pd(x + k + 4 * g), unit, sq, o);
    }
    if (close) ReclassClose(edges, x + k, close, out + k);
  }
  for (; k + 4 <= count; k += 4) {
    const __m256d v = _mm256_loadu_pd(x + k);
    if (WithSums) {
      s = _mm256_add_pd(s, v);
      SquaresGroup(v, unit, sq, o);
    } else {
      bad = _mm256_or_pd(bad, _mm256_cmp_pd(v, v, _CMP_UNORD_Q));
    }
    if (const int close = _mm256_movemask_pd(ClassGroup<Scaled>(lanes, v, out + k)))
      ReclassClose(edges, x + k, static_cast<std::uint32_t>(close), out + k);
  }
  if (WithSums) {
    double sl[4], ql[4];
    _mm256_storeu_pd(sl, s);
    _mm256_storeu_pd(ql, sq);
    for (std::uint64_t j = k; j < count; ++j) {
      sl[0] += x[j];
      ql[0] += x[j] * x[j];
      if (ql[0] > kSquareUnit) {
        ++o[0];
        ql[0] -= kSquareUnit;
      }
    }
    sums->sum = (sl[0] + sl[1]) + (sl[2] + sl[3]);
    sums->squares = (ql[0] + ql[1]) + (ql[2] + ql[3]);
    sums->overflow = o[0] + o[1] + o[2] + o[3];
    // A NaN makes its lane's sum NaN (as does inf - inf, which the search then rules out).
    if (_mm256_movemask_pd(_mm256_cmp_pd(s, s, _CMP_UNORD_Q)))
      for (std::uint64_t j = 0; j < k; ++j)
        if (x[j] != x[j]) bad = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
  }
  const bool nan = _mm256_movemask_pd(bad) != 0;
  // The rest as the two-at-a-time form does it.
  const bool restOk = ClassIndices(x + k, count - k, n, upper, lower, width, out + k);
  if (Spans) *spanHits += hits;
  return !nan && restOk;
}

// The quotient in one product and one sum is taken where the limits lie within 2^20 class
// widths of zero. For a value whose quotient lies within one of the range, both terms are then
// below 2^20 and the quotient is within 2^-30 of the exact one, as the division's is: a value
// not marked close has the division's whole part, and the close ones are classed again by the
// division. Values farther out have quotients far beyond 0 or n, which the limits keep.
template <bool WithSums, bool Spans>
__attribute__((target("avx2"))) bool ClassIndicesAvx2Of(const double* x, std::uint64_t count,
                                                        std::uint16_t n, double upper, double lower,
                                                        double width, std::uint32_t* out,
                                                        SubBlockSums* sums, const ClassSpan* spans,
                                                        std::uint32_t* spanHits) {
  if (!(width > 0.0)) {
    if (WithSums) sumsPlain(x, count, *sums);
    return false;
  }
  constexpr double kScaledLimit = 1048576.0;
  const double reach = std::max(std::fabs(lower), std::fabs(upper)) / width + n + 2.0;
  if (reach < kScaledLimit)
    return ClassIndicesAvx2<WithSums, true, Spans>(x, count, n, upper, lower, width, out, sums, spans, spanHits);
  return ClassIndicesAvx2<WithSums, false, Spans>(x, count, n, upper, lower, width, out, sums, spans, spanHits);
}
#endif

// The class indices of one sub-block, with the sums when `sums` is given. `spans` (may be
// null) lets the vector form take eights of one class at once (ClassIndicesAvx2); the eights
// that did are added to `spanHits`.
bool ClassIndicesOfSubBlock(const double* x, std::uint64_t count, std::uint16_t n, double upper,
                            double lower, double width, std::uint32_t* out, SubBlockSums* sums,
                            const ClassSpan* spans, std::uint32_t& spanHits) {
#if KV_AVX2_KERNELS
  if (ProcessorHasAvx2()) {
    if (sums)
      return spans ? ClassIndicesAvx2Of<true, true>(x, count, n, upper, lower, width, out, sums, spans, &spanHits)
                   : ClassIndicesAvx2Of<true, false>(x, count, n, upper, lower, width, out, sums, spans, &spanHits);
    return spans ? ClassIndicesAvx2Of<false, true>(x, count, n, upper, lower, width, out, sums, spans, &spanHits)
                 : ClassIndicesAvx2Of<false, false>(x, count, n, upper, lower, width, out, sums, spans, &spanHits);
  }
#endif
  (void)spans;
  (void)spanHits;
  if (sums) sumsPlain(x, count, *sums);
  return ClassIndices(x, count, n, upper, lower, width, out);
}

#if KV_AVX2_KERNELS
// The same lanes in one AVX2 register (no fused multiply-add: squares are rounded before they
// are added, as above).
__attribute__((target("avx2"))) void sumsAvx2(const double* x, std::uint64_t count,
                                              SubBlockSums& r) {
  const __m256d unit = _mm256_set1_pd(kSquareUnit);
  __m256d s = _mm256_setzero_pd(), q = _mm256_setzero_pd();
  std::uint32_t o[4] = {0, 0, 0, 0};
  std::uint64_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d v = _mm256_loadu_pd(x + k);
    s = _mm256_add_pd(s, v);
    q = _mm256_add_pd(q, _mm256_mul_pd(v, v));
    const __m256d over = _mm256_cmp_pd(q, unit, _CMP_GT_OQ);
    if (_mm256_movemask_pd(over)) {
      const int m = _mm256_movemask_pd(over);
      for (int j = 0; j < 4; ++j) o[j] += (m >> j) & 1;
      q = _mm256_sub_pd(q, _mm256_and_pd(over, unit));
    }
  }
  double sl[4], ql[4];
  _mm256_storeu_pd(sl, s);
  _mm256_storeu_pd(ql, q);
  for (; k < count; ++k) {
    sl[0] += x[k];
    ql[0] += x[k] * x[k];
    if (ql[0] > kSquareUnit) {
      ++o[0];
      ql[0] -= kSquareUnit;
    }
  }
  r.sum = (sl[0] + sl[1]) + (sl[2] + sl[3]);
  r.squares = (ql[0] + ql[1]) + (ql[2] + ql[3]);
  r.overflow = o[0] + o[1] + o[2] + o[3];
}
#endif

void sumsOfSubBlock(const double* x, std::uint64_t count, SubBlockSums& r) {
#if KV_AVX2_KERNELS
  if (ProcessorHasAvx2()) return sumsAvx2(x, count, r);
#endif
  sumsPlain(x, count, r);
}

// One-axis counts through eight interleaved copies of the array, so that a run of samples in
// one class does not wait for the previous increment of the same cell: copy 0 is the count
// array itself, copies 1 .. 7 lie in `spread` and are added to it at the end.
constexpr std::uint64_t kCopies = 8;
struct CountCopies {
  std::uint64_t* c[kCopies];
  CountCopies(std::uint64_t* counts, std::uint64_t* spread, std::uint64_t K) {
    std::fill(spread, spread + (kCopies - 1) * K, 0);
    c[0] = counts;
    for (std::uint64_t j = 1; j < kCopies; ++j) c[j] = spread + (j - 1) * K;
  }
  // Eight samples, sample j to copy j.
  __attribute__((always_inline)) void addEight(const std::uint32_t* at) const {
    for (std::uint64_t j = 0; j < kCopies; ++j) c[j][at[j]] += 1;
  }
  void addRestAndMerge(const std::uint32_t* at, std::uint64_t count, std::uint64_t K) const {
    for (std::uint64_t k = 0; k < count; ++k) c[0][at[k]] += 1;
    for (std::uint64_t j = 1; j < kCopies; ++j)
      for (std::uint64_t i = 0; i < K; ++i) c[0][i] += c[j][i];
  }
};

void CountOneAxisPlain(const std::uint32_t* k1, std::uint64_t count, std::uint64_t* counts,
                       std::uint64_t* spread, std::uint64_t K) {
  const CountCopies copies(counts, spread, K);
  std::uint64_t k = 0;
  for (; k + kCopies <= count; k += kCopies) copies.addEight(k1 + k);
  copies.addRestAndMerge(k1 + k, count - k, K);
}

#if KV_AVX2_KERNELS
// Eight samples of at most two classes, the first's and the last's, are two increments: a
// signal that stays in a class for a while, as measured signals do, gives hardly any others.
// The first's go to copies 0 and 1 by turns, the last's to copies 2 and 3, so that no
// increment waits for the one before of the same cell (the next group's first class is mostly
// this one's last). Whole groups in the class the group before ended in are only counted in a
// register, and added (to copy 4) when the run ends: one comparison per eight samples.
__attribute__((target("avx2"))) void CountOneAxisAvx2(const std::uint32_t* k1, std::uint64_t count,
                                                      std::uint64_t* counts, std::uint64_t* spread,
                                                      std::uint64_t K) {
  const CountCopies copies(counts, spread, K);
  std::uint64_t k = 0;
  std::uint32_t runClass = 0;
  std::uint64_t run = 0;
  __m256i runClasses = _mm256_set1_epi32(-1);  // no class is all ones: no run before the first group
  for (std::uint64_t turn = 0; k + kCopies <= count; k += kCopies) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(k1 + k));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(v, runClasses)) == -1) {
      run += kCopies;
      continue;
    }
    if (run) {
      copies.c[4][runClass] += run;
      run = 0;
    }
    const std::uint32_t a = k1[k], b = k1[k + kCopies - 1];
    // Both classes spread over the register straight from memory (a load each, no move out of
    // an integer register).
    const __m256i allA = _mm256_castps_si256(_mm256_broadcast_ss(reinterpret_cast<const float*>(k1 + k)));
    const __m256i allB =
        _mm256_castps_si256(_mm256_broadcast_ss(reinterpret_cast<const float*>(k1 + k + kCopies - 1)));
    const unsigned ofA = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, allA))));
    const unsigned ofB = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, allB))));
    if ((ofA | ofB) == 0xFFu) {
      // With a == b both masks are full: eight to a, none to b.
      const std::uint64_t n = static_cast<std::uint64_t>(__builtin_popcount(ofA));
      copies.c[turn][a] += n;
      copies.c[2 + turn][b] += kCopies - n;
    } else {
      copies.addEight(k1 + k);
    }
    turn ^= 1;
    runClass = b;
    runClasses = allB;
  }
  if (run) copies.c[4][runClass] += run;
  copies.addRestAndMerge(k1 + k, count - k, K);
}
#endif

void CountOneAxis(const std::uint32_t* k1, std::uint64_t count, std::uint64_t* counts,
                  std::uint64_t* spread, std::uint64_t K) {
#if KV_AVX2_KERNELS
  if (ProcessorHasAvx2()) return CountOneAxisAvx2(k1, count, counts, spread, K);
#endif
  CountOneAxisPlain(k1, count, counts, spread, K);
}

}  // namespace

void CheckCountingRange(CReportFile* log, unsigned, double upper, double lower, double,
                        double value) {
  if (!log) return;
  if (value > upper)
    log->WriteText(kv::format("Overflow counting (nValue=%d)\n", truncatedInt(value)));
  else if (value < lower)
    log->WriteText(kv::format("Underflow counting (nValue=%d)\n", truncatedInt(value)));
}

CVerweildauer::CVerweildauer(unsigned n, const std::vector<CMainClassInfo>& classes,
                             CInputfile* file, CInputfile* resultFile,
                             const CChannelCombinationLists& lists, std::string objectText,
                             std::string operatorText, std::string titleText, int option,
                             const CEvaluationSettings* settings)
    : m_n(n),
      m_classes(classes),
      m_file(file),
      m_resultFile(resultFile),
      m_lists(lists),
      m_objectText(std::move(objectText)),
      m_operatorText(std::move(operatorText)),
      m_titleText(std::move(titleText)),
      m_option(option),
      m_settings(settings) {
  m_dim = lists.Axis[2].size() >= 2 ? 3 : lists.Axis[1].size() >= 2 ? 2 : 1;
  try {
    const double cells = std::pow(static_cast<double>(n) + 1.0, m_dim) + 0.02;
    // Beyond a terabyte per array no machine of ours holds the counts; refusing here keeps
    // the allocator from being asked for absurd sizes.
    if (!(cells * sizeof(std::uint64_t) <= 1099511627776.0)) throw std::bad_alloc();
    m_cells = static_cast<std::size_t>(cells);
    const std::size_t L1 = m_lists.Axis[0].size();
    m_counts.reserve(combinations());
    for (std::size_t i = 1; i < L1; ++i) m_counts.emplace_back(m_cells, 0);
    if (m_dim == 1) {
      // Indexed by list position, so sized by the list (a channel may be listed more often
      // than the file has channels).
      m_sum.assign(L1 + 1, 0.0);
      m_squares.assign(L1 + 1, 0.0);
      m_overflow.assign(L1 + 1, 0);
    }
    m_initialised = true;
  } catch (const std::bad_alloc&) {
    m_counts.clear();
    m_counts.shrink_to_fit();
    kv::userReport().show(kv::LoadString(35461), kv::LoadString(35423), kv::MsgIcon::Error);
  } catch (const std::length_error&) {
    m_counts.clear();
    m_counts.shrink_to_fit();
    kv::userReport().show(kv::LoadString(35461), kv::LoadString(35423), kv::MsgIcon::Error);
  }
}

CVerweildauer::~CVerweildauer() = default;

std::size_t CVerweildauer::combinations() const {
  return m_lists.Axis[0].empty() ? 0 : m_lists.Axis[0].size() - 1;
}

void CVerweildauer::checkListIndex(int listIndex) const {
  if (listIndex < 1 || static_cast<std::size_t>(listIndex) > combinations())
    throw std::invalid_argument(kv::format("list index %d outside the channel lists", listIndex));
}

double CVerweildauer::GetMeanValue(int listIndex) {
  if (m_dim != 1) return 0.0;
  checkListIndex(listIndex);
  return m_sum[static_cast<std::size_t>(listIndex)] / static_cast<double>(m_count);
}

double CVerweildauer::GetRmsValue(int listIndex) {
  if (m_dim != 1) return 0.0;
  checkListIndex(listIndex);
  const std::size_t i = static_cast<std::size_t>(listIndex);
  return std::sqrt((m_overflow[i] * kSquareUnit + m_squares[i]) / static_cast<double>(m_count));
}

void CVerweildauer::GetResult(int listIndex, void*& out) {
  if (listIndex < 1 || static_cast<std::size_t>(listIndex) > m_counts.size())
    throw std::invalid_argument(kv::format("list index %d outside the count arrays", listIndex));
  out = m_counts[static_cast<std::size_t>(listIndex) - 1].data();
}

int CVerweildauer::ProcessChannel(const CEvaluationArgs& args) {
  const std::uint64_t s = args.First;
  const std::uint64_t e = args.Last;
  m_first = s;
  m_last = e;
  m_count = e >= s ? e - s + 1 : 0;
  m_log = args.Log;
  if (!m_initialised) return 1;

  const std::size_t L1 = m_lists.Axis[0].size();
  const int channelCount = m_file->GetChannelCount();
  const int d = m_dim;
  const std::uint16_t n = static_cast<std::uint16_t>(m_n);

  // Class geometry per combination and axis, checked before anything is read.
  struct Geometry {
    unsigned ch[3];
    double lower[3], upper[3], width[3];
    std::vector<ClassSpan> spans[3];  // empty: not taken (many classes)
  };
  std::vector<Geometry> geo(L1);
  for (std::size_t i = 1; i < L1; ++i)
    for (int a = 0; a < d; ++a) {
      if (i >= m_lists.Axis[a].size())
        throw std::invalid_argument(kv::format("axis %d has no channel at list index %zu", a + 1, i));
      const unsigned c = m_lists.Axis[a][i];
      if (c < 1 || c > static_cast<unsigned>(channelCount) || c > m_classes.size())
        throw std::invalid_argument(kv::format("channel %u is not in the file", c));
      const CMainClassInfo& ci = m_classes[c - 1];
      geo[i].ch[a] = c;
      geo[i].width[a] = (ci.Upper - ci.Lower) / m_n;
      geo[i].lower[a] = ci.Lower;
      geo[i].upper[a] = m_n * geo[i].width[a] + ci.Lower;
      if (m_n <= kSpanClasses)
        geo[i].spans[a] = ClassSpans(EdgesOf(n, geo[i].upper[a], geo[i].lower[a], geo[i].width[a]));
    }

  CAbort* D = args.Progress;
  if (D) {
    D->SetStatusText("");
    D->Restart(35513, 0xFF00);
    D->BeginFilePair(m_file->GetMainPath(), CFilename(" "));
  }

  CBlockRunSetup setup;
  setup.first = s;
  setup.last = e;
  setup.blockSize = kBlock;
  setup.groupBlocks = kGroup;
  setup.channels.assign(static_cast<std::size_t>(channelCount), false);
  for (std::size_t i = 1; i < L1; ++i)
    for (int a = 0; a < d; ++a) setup.channels[geo[i].ch[a] - 1] = true;

  CReportFile* log = args.Log;
  // The log lines follow the samples, so a logged run stays on one worker.
  const bool logging = log && log->IsLogging();
  const std::uint64_t K = static_cast<std::uint64_t>(m_n) + 1;
  const std::size_t combos = L1 > 0 ? L1 - 1 : 0;
  const std::uint64_t blocks = m_count / kBlock + (m_count % kBlock != 0);
  unsigned workers = logging ? 1u
                             : static_cast<unsigned>(std::max<std::uint64_t>(
                                   1, std::min<std::uint64_t>(kv::workerCount(), blocks)));
  // Every further worker counts into arrays of its own, added up at the end (counts do not
  // depend on the order); their memory is bounded, a run with fewer workers gives the same.
  const double perWorker = static_cast<double>(combos) * static_cast<double>(m_cells) * 8.0;
  while (workers > 1 && perWorker * (workers - 1) > kWorkerCountBytes) --workers;
  // Each array of a further worker sits a cache line away from its neighbours, so that the
  // workers' increments of the outer cells never share a line.
  constexpr std::size_t kPad = 8;
  std::vector<std::vector<std::vector<std::uint64_t>>> ownCounts;
  try {
    ownCounts.resize(workers > 0 ? workers - 1 : 0);
    for (auto& w : ownCounts) w.assign(combos, std::vector<std::uint64_t>(m_cells + 2 * kPad, 0));
  } catch (const std::bad_alloc&) {
    ownCounts.clear();
    workers = 1;
  }
  setup.workers = workers;

  // A channel whose values seldom stay in a class for eight samples (noise over many classes)
  // would only pay for the test of the spans: after a sub-block in which fewer than one eight
  // in kSpanShare took them, the next kSpanPause sub-blocks of that channel go without.
  constexpr std::uint32_t kSpanShare = 4, kSpanPause = 16;
  struct Scratch {
    std::vector<std::uint32_t> classes[3];
    std::vector<std::uint64_t> spread;
    std::vector<std::uint32_t> spanPause;  // per combination and axis: sub-blocks to go without
  };
  std::vector<Scratch> scratch(workers);
  for (auto& w : scratch) {
    for (int a = 0; a < d; ++a) w.classes[a].resize(kBlock + 2 * kPad);
    w.spread.resize(d == 1 ? (kCopies - 1) * K + kPad : 0);
    w.spanPause.assign(L1 * 3, 0);
  }
  constexpr std::uint64_t kSubs = kBlock / kSumBlock;
  std::vector<SubBlockSums> sums(d == 1 ? kGroup * combos * kSubs : 0);

  auto work = [&](const CBlockView& v) {
    Scratch& w = scratch[v.worker];
    const std::uint64_t want = v.count;
    for (std::size_t i = 1; i < L1; ++i) {
      const Geometry& g = geo[i];
      const double* x[3] = {v.data[g.ch[0] - 1], d > 1 ? v.data[g.ch[1] - 1] : nullptr,
                            d > 2 ? v.data[g.ch[2] - 1] : nullptr};
      std::uint64_t* counts =
          v.worker == 0 ? m_counts[i - 1].data() : ownCounts[v.worker - 1][i - 1].data() + kPad;
      SubBlockSums* sub = d == 1 ? &sums[(v.slot * combos + (i - 1)) * kSubs] : nullptr;
      if (!logging) {
        // Class indices of the whole block per axis (one axis: with the sums in the same
        // pass), then one increment per sample.
        for (int a = 0; a < d; ++a)
          for (std::uint64_t j = 0; j * kSumBlock < want; ++j) {
            const std::uint64_t at = j * kSumBlock, len = std::min(kSumBlock, want - at);
            const double* xa = x[a] + at;
            std::uint32_t* ca = w.classes[a].data() + at;
            std::uint32_t& pause = w.spanPause[i * 3 + static_cast<std::size_t>(a)];
            const ClassSpan* spans = pause == 0 && !g.spans[a].empty() ? g.spans[a].data() : nullptr;
            std::uint32_t hits = 0;
            const bool ok = ClassIndicesOfSubBlock(xa, len, n, g.upper[a], g.lower[a], g.width[a], ca,
                                                   d == 1 ? &sub[j] : nullptr, spans, hits);
            if (!spans && pause > 0)
              --pause;
            else if (spans && hits * 8 * kSpanShare < len)
              pause = kSpanPause;
            if (!ok)
              for (std::uint64_t k = 0; k < len; ++k)  // it throws for what it cannot class
                ca[k] = GetClassIndex(nullptr, n, g.upper[a], g.lower[a], g.width[a], xa[k]);
          }
        if (d == 1) {
          CountOneAxis(w.classes[0].data(), want, counts, w.spread.data(), K);
        } else {
          const std::uint32_t* k1 = w.classes[0].data();
          const std::uint32_t* k2 = w.classes[1].data();
          const std::uint32_t* k3 = w.classes[2].data();
          for (std::uint64_t k = 0; k < want; ++k) {
            std::uint64_t cell = d > 2 ? k3[k] : 0;
            cell = K * cell + k2[k];
            cell = K * cell + k1[k];
            counts[cell] += 1;
          }
        }
        continue;
      }
      if (d == 1)
        for (std::uint64_t j = 0; j * kSumBlock < want; ++j)
          sumsOfSubBlock(x[0] + j * kSumBlock, std::min(kSumBlock, want - j * kSumBlock), sub[j]);
      for (std::uint64_t k = 0; k < want; ++k) {
        std::uint64_t cell = 0;
        unsigned cls[3] = {0, 0, 0};
        bool placed = true;
        for (int a = d - 1; a >= 0; --a) {
          const double val = x[a][k];
          CheckCountingRange(log, m_n, g.upper[a], g.lower[a], g.width[a], val);
          const unsigned ka = GetClassIndex(log, n, g.upper[a], g.lower[a], g.width[a], val);
          cls[a] = ka;
          if (ka > m_n) placed = false;
          cell = K * cell + ka;
        }
        if (placed) {
          counts[cell] += 1;
        } else if (log->IsOpen()) {
          std::string text = kv::LoadString(35423);
          for (int a = 0; a < d; ++a)
            if (cls[a] >= m_n)
              text += kv::format(" #%u Point %llu\n", g.ch[a],
                                 static_cast<unsigned long long>(v.first + k));
          log->WriteText(text);
        }
      }
    }
  };
  // The sums of every sub-block in order, with whole units moved to the overflow count at
  // once: one unit at a time never ended for an infinite sum and took ages for huge ones. Sums
  // too large to count in units stay as they are.
  auto fold = [&](std::uint64_t from, std::uint64_t to) {
    if (d != 1) return;
    for (std::uint64_t b = from; b < to; ++b) {
      const std::uint64_t count = std::min<std::uint64_t>(kBlock, m_count - b * kBlock);
      const std::size_t slot = static_cast<std::size_t>(b - from);
      for (std::size_t i = 1; i < L1; ++i)
        for (std::uint64_t j = 0; j * kSumBlock < count; ++j) {
          const SubBlockSums& p = sums[(slot * combos + (i - 1)) * kSubs + j];
          m_sum[i] += p.sum;
          m_squares[i] += p.squares;
          m_overflow[i] += p.overflow;
          if (m_squares[i] > kSquareUnit && std::isfinite(m_squares[i])) {
            const double units = std::floor(m_squares[i] / kSquareUnit);
            if (units < 4.0e9 - m_overflow[i]) {
              m_overflow[i] += static_cast<std::uint32_t>(units);
              m_squares[i] -= units * kSquareUnit;
            }
          }
        }
    }
  };
  auto progress = [&](std::uint64_t done) {
    return D && D->SetPercent(static_cast<int>(done * 100 / m_count)) != 0;
  };
  const bool cancelled =
      m_count > 0 &&
      RunBlocks(*m_file, setup, work, fold, D ? progress : std::function<bool(std::uint64_t)>());
  for (const auto& w : ownCounts)
    for (std::size_t c = 0; c < combos; ++c) {
      std::uint64_t* into = m_counts[c].data();
      const std::uint64_t* from = w[c].data() + kPad;
      for (std::size_t k = 0; k < m_cells; ++k) into[k] += from[k];
    }
  return cancelled ? 1 : 0;
}

// ---- Result files ------------------------------------------------------------------------------

int CVerweildauer::writeFiles(const std::string& path, int flags, CReportFile* log,
                              const char* suffix, std::uint64_t sampleCount,
                              const CEvaluationSettings* settings,
                              const std::vector<const std::uint64_t*>& arrays,
                              const std::vector<CVerweilInfo>* info, std::string* tabPath) {
  const int type = 500 + m_dim;
  const int n = static_cast<int>(m_n);
  std::unique_ptr<CFestFile> files[2];
  const int wanted[2] = {flags & 0x20, flags & 0x40};
  for (int f = 0; f < 2; ++f) {
    if (!wanted[f]) continue;
    files[f] = std::make_unique<CFestFile>(CFilename(path), f == 0 ? FEST_MODE_FIXED : FEST_MODE_TAB,
                                           type, n, m_objectText, m_operatorText, sampleCount);
    if (!files[f]->OpenForWrite()) {
      if (log) log->WriteText(kv::LoadString(35427));
      return 1;  // the file objects leave nothing behind
    }
  }
  for (auto& f : files)
    if (f) f->WriteHeader(suffix);

  const std::size_t L1 = m_lists.Axis[0].size();
  for (std::size_t i = 1; i < L1; ++i) {
    unsigned c[3] = {0, 0, 0};
    for (int a = 0; a < m_dim; ++a) {
      if (i >= m_lists.Axis[a].size())
        throw std::invalid_argument(kv::format("axis %d has no channel at list index %zu", a + 1, i));
      c[a] = m_lists.Axis[a][i];
      if (c[a] < 1 || c[a] > m_classes.size())
        throw std::invalid_argument(kv::format("channel %u has no class record", c[a]));
    }
    if (i - 1 >= arrays.size() || !arrays[i - 1])
      throw std::invalid_argument(kv::format("no count array for list index %zu", i));
    const CFestFile::Matrix A(arrays[i - 1], m_cells);
    double mean = 0.0, rms = 0.0;
    if (m_dim == 1) {
      if (info) {
        if (i >= info->size())
          throw std::invalid_argument(kv::format("no mean and RMS for list index %zu", i));
        mean = (*info)[i].m_first;
        rms = (*info)[i].m_second;
      } else {
        mean = GetMeanValue(static_cast<int>(i));
        rms = GetRmsValue(static_cast<int>(i));
      }
    }
    for (auto& f : files) {
      if (!f) continue;
      const int ch1 = static_cast<int>(c[0]), ch2 = static_cast<int>(c[1]),
                ch3 = static_cast<int>(c[2]);
      if (m_dim == 3)
        f->WriteTimeAtLevel3D(A, *m_file, ch1, ch2, ch3, m_classes[c[0] - 1], m_classes[c[1] - 1],
                              m_classes[c[2] - 1], settings);
      else if (m_dim == 2)
        f->WriteTimeAtLevel2D(A, *m_file, ch1, ch2, m_classes[c[0] - 1], m_classes[c[1] - 1],
                              settings);
      else
        f->WriteTimeAtLevel(A, *m_file, ch1, m_classes[c[0] - 1], mean, rms, settings);
    }
  }
  if (files[0]) files[0]->Close();
  if (files[1]) {
    if (tabPath) *tabPath = files[1]->GetPath();
    files[1]->Close();
  }
  return 0;
}

void CVerweildauer::WriteResults(std::string path, int flags) {
  std::vector<const std::uint64_t*> arrays;
  for (const auto& a : m_counts) arrays.push_back(a.data());
  std::string tabPath;
  m_resultsFailed = false;
  if (writeFiles(path, flags, m_log, ".RMS", m_count, m_settings, arrays, nullptr, &tabPath) != 0) {
    m_resultsFailed = true;
    return;
  }
  if (!tabPath.empty()) {
    const CFilename p(tabPath);
    std::string sheet = p;
    const std::size_t sep = sheet.find_last_of("\\/");
    if (sep != std::string::npos) sheet.erase(0, sep + 1);
    const std::size_t dot = sheet.rfind('.');
    if (dot != std::string::npos) sheet.resize(dot);
    if (ConvertTextToExcel(p, sheet, 0).empty()) m_resultsFailed = true;  // told there
  }
}

int CVerweildauer::WriteFestFile(CAbort* progress, CReportFile* log, std::string, std::string,
                                 int flags, const std::vector<const std::uint64_t*>& arrays,
                                 std::uint64_t sampleCount,
                                 const std::vector<CVerweilInfo>* info) {
  if (!m_resultFile) throw std::invalid_argument("no counting-result file to write into");
  if (m_dim == 1 && !info) throw std::invalid_argument("no mean and RMS for one-axis counts");
  if (writeFiles(m_resultFile->GetMainPath(), flags, log, ".VW", sampleCount, nullptr, arrays,
                 info, nullptr) != 0)
    return 1;
  const std::size_t L1 = m_lists.Axis[0].size();
  for (std::size_t i = 1; i < L1; ++i) {
    m_resultFile->WriteCountMatrix(static_cast<int>(i), 0, nullptr, nullptr, arrays[i - 1]);
    const int percent = static_cast<int>((i + 2) * 100 / (L1 - 1));
    if (progress && progress->SetPercent(percent)) return 1;
  }
  return 0;
}

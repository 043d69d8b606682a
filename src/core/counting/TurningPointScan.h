#pragma once
// The branch-free turning-point scan shared by the counting run's first pass and the counter's
// own feeding: a block of samples reduced to the last sample of every rising or falling run.
#include "platform/CpuFeatures.h"
#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace rainflow {

// The turning-point loop of one block: the sample before a change of direction ends its run
// (the first sample always counts); a plateau keeps the direction before it. The direction is
// kept as two flags and the decision taken with bit operations: the data decide every second
// step or so on a noisy signal, and a branch there would be mispredicted as often. Samples that
// are not finite, and for float points samples not exact in single precision, are noted as
// flags too.
template <typename Stored>
struct PointScan {
  Stored* tv;
  std::uint32_t* tp;
  std::size_t m;
  unsigned up, down, notExact, notFinite;
  double p;
  std::uint32_t pp;
  std::uint32_t at;  // offset of the block's first sample

  [[gnu::always_inline]] inline void Step(double x, std::size_t k) {
    const unsigned rise = x > p, fall = x < p;
    tv[m] = static_cast<Stored>(p);
    tp[m] = pp;
    m += (rise & ~up) | (fall & ~down);
    up = rise | (up & ~fall);
    down = fall | (down & ~rise);
    if constexpr (sizeof(Stored) < sizeof(double))
      notExact |= static_cast<double>(static_cast<Stored>(x)) != x ? 1u : 0u;
    notFinite |= x - x == 0.0 ? 0u : 1u;
    p = x;
    pp = at + static_cast<std::uint32_t>(k);
  }
};

#if defined(__x86_64__) && defined(__GNUC__)
#define KV_RAINFLOW_AVX2 1

// The scans count their marks with popcnt, which every such processor has; asked all the same.
inline bool haveAvx2() {
  static const bool yes = kv::ProcessorHasAvx2() && __builtin_cpu_supports("popcnt");
  return yes;
}

inline bool haveAvx512() {
  static const bool yes = kv::ProcessorHasAvx512() && __builtin_cpu_supports("popcnt");
  return yes;
}

// Byte shuffles that move the 32-bit lanes named by a 4-bit mask to the front, in order.
struct LaneCompress {
  alignas(16) std::uint8_t bytes[16][16];
  constexpr LaneCompress() : bytes() {
    for (int mask = 0; mask < 16; ++mask) {
      int to = 0;
      for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1 << lane))) continue;
        for (int b = 0; b < 4; ++b)
          bytes[mask][to * 4 + b] = static_cast<std::uint8_t>(lane * 4 + b);
        ++to;
      }
      for (int rest = to * 4; rest < 16; ++rest) bytes[mask][rest] = 0x80;
    }
  }
};
constexpr LaneCompress kLaneCompress;

// 64-bit lanes named by a 4-bit mask moved to the front, in order, as the 32-bit lane indices
// of a permutation.
struct LaneCompress64 {
  alignas(32) std::uint32_t index[16][8];
  constexpr LaneCompress64() : index() {
    for (int mask = 0; mask < 16; ++mask) {
      int to = 0;
      for (int lane = 0; lane < 4; ++lane) {
        if (!(mask & (1 << lane))) continue;
        index[mask][to * 2] = static_cast<std::uint32_t>(lane * 2);
        index[mask][to * 2 + 1] = static_cast<std::uint32_t>(lane * 2 + 1);
        ++to;
      }
      for (int rest = to * 2; rest < 8; ++rest) index[mask][rest] = 0;
    }
  }
};
constexpr LaneCompress64 kLaneCompress64;

// Four samples as doubles: float samples widen exactly, so every comparison and store below
// is the one the doubles of the same samples give.
[[gnu::target("avx2")]] inline __m256d loadFour(const double* v) { return _mm256_loadu_pd(v); }
[[gnu::target("avx2")]] inline __m256d loadFour(const float* v) {
  return _mm256_cvtps_pd(_mm_loadu_ps(v));
}

// From float sample k on, after groups of eight that held no point, the groups whose samples
// each step on the way the last step went (`rising` or falling), which hold none either: the
// first sample after them. A smooth load's long runs pass here with a comparison a group,
// without the moves and stores of a group with points (whose stores beyond the last point
// nobody reads). NaN fails either comparison, so it ends the groups here; an infinity is
// noted (`notFinite`). Out of line, so that the scan's own loop keeps its registers.
struct RunEnd {
  std::size_t k;
  unsigned notFinite;
};
[[gnu::target("avx2"), gnu::noinline]] inline RunEnd runGoesOnTo(const float* v, std::size_t k,
                                                              std::size_t count, bool rising) {
  __m256 bad = _mm256_setzero_ps();
  for (; k + 8 <= count; k += 8) {
    const __m256 cur = _mm256_loadu_ps(v + k);
    const __m256 before = _mm256_loadu_ps(v + k - 1);
    const __m256 on = rising ? _mm256_cmp_ps(cur, before, _CMP_GT_OQ)
                             : _mm256_cmp_ps(before, cur, _CMP_GT_OQ);
    if (_mm256_movemask_ps(on) != 0xFF) break;
    bad = _mm256_or_ps(bad, _mm256_cmp_ps(_mm256_sub_ps(cur, cur), _mm256_setzero_ps(), _CMP_NEQ_UQ));
  }
  return RunEnd{k, static_cast<unsigned>(_mm256_movemask_ps(bad))};
}

// Four samples at a time where none of them continues a plateau (or is NaN): then a sample
// ends a run exactly where the sign of its step differs from the one before, and the points
// of the four are moved together and stored at once. Other groups go sample by sample, with
// the same result. Points kept in single precision also note whether a sample is not exact in
// it. Samples come as doubles or as floats (a float file read as it stores them).
template <typename Stored, typename Sample>
[[gnu::target("avx2,popcnt")]] inline void scanPointsAvx2(PointScan<Stored>& out, const Sample* v,
                                                          std::size_t k, std::size_t count) {
  constexpr bool kNarrow = sizeof(Stored) < sizeof(double);
  // A copy of the caller's scan: the vector stores may alias anything, and would otherwise have
  // its count and flags stored and loaded again around every group.
  PointScan<Stored> st = out;
  for (; k < count && (k == 0 || (st.up | st.down) == 0); ++k) st.Step(v[k], k);
  const __m256d zero = _mm256_setzero_pd();
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
  unsigned notExact = 0, notFinite = 0;
  // Floats kept as floats: eight at a time where none of them continues a plateau, compared as
  // the floats they are (as their doubles compare), each half of them moved by its table; else
  // four as below.
  constexpr bool kEight = std::is_same_v<Stored, float> && std::is_same_v<Sample, float>;
  unsigned notFinite8 = 0;
  unsigned quiet = 0;  // groups of eight in a row without a point
  for (; k + 4 <= count; k += 4) {
    if constexpr (kEight) {
      if (k + 8 <= count) {
        const __m256 cur = _mm256_loadu_ps(v + k);
        const __m256 before = _mm256_loadu_ps(v + k - 1);  // v[k - 1] is st.p
        const unsigned rise =
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(cur, before, _CMP_GT_OQ)));
        const unsigned fall =
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_cmp_ps(cur, before, _CMP_LT_OQ)));
        if ((rise | fall) == 0xFFu) {
          const unsigned turn = (rise ^ ((rise << 1) | st.up)) & 0xFFu;
          const unsigned low = turn & 0xFu, high = turn >> 4;
          const __m128i lowShuffle =
              _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneCompress.bytes[low]));
          const __m128i highShuffle =
              _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneCompress.bytes[high]));
          const std::size_t lowCount = static_cast<std::size_t>(__builtin_popcount(low));
          const __m128i values = _mm256_castsi256_si128(_mm256_castps_si256(before));
          const __m128i values4 = _mm256_extracti128_si256(_mm256_castps_si256(before), 1);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(st.tv + st.m),
                           _mm_shuffle_epi8(values, lowShuffle));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(st.tv + st.m + lowCount),
                           _mm_shuffle_epi8(values4, highShuffle));
          const __m128i offsets = _mm_add_epi32(
              _mm_set1_epi32(static_cast<int>(st.at + static_cast<std::uint32_t>(k) - 1u)), lanes);
          const __m128i offsets4 = _mm_add_epi32(offsets, _mm_set1_epi32(4));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(st.tp + st.m),
                           _mm_shuffle_epi8(offsets, lowShuffle));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(st.tp + st.m + lowCount),
                           _mm_shuffle_epi8(offsets4, highShuffle));
          st.m += lowCount + static_cast<std::size_t>(__builtin_popcount(high));
          notFinite8 |= static_cast<unsigned>(_mm256_movemask_ps(
              _mm256_cmp_ps(_mm256_sub_ps(cur, cur), _mm256_setzero_ps(), _CMP_NEQ_UQ)));
          st.up = rise >> 7;
          st.down = st.up ^ 1u;
          st.p = v[k + 7];
          st.pp = st.at + static_cast<std::uint32_t>(k + 7);
          // Four groups in a row without a point: a long run, whose groups after these pass
          // with a comparison each (runGoesOnTo). A noisy load seldom has one (a walk whose
          // steps are correlated has two such groups in a row about once in a hundred, and
          // took 15 % longer to scan when two sent it there), so it pays for the count alone.
          quiet = (quiet + 1) & (0u - static_cast<unsigned>(turn == 0));
          if (__builtin_expect(quiet >= 4, 0)) {
            quiet = 0;
            const RunEnd end = runGoesOnTo(v, k + 8, count, st.up != 0);
            const std::size_t to = end.k;
            notFinite8 |= end.notFinite;
            if (to > k + 8) {
              st.p = v[to - 1];
              st.pp = st.at + static_cast<std::uint32_t>(to - 1);
            }
            k = to - 4;  // and four more by the loop
            continue;
          }
          k += 4;  // and four more by the loop
          continue;
        }
      }
    }
    const __m256d cur = loadFour(v + k);
    const __m256d before = loadFour(v + k - 1);  // v[k - 1] is st.p
    const unsigned rise =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(cur, before, _CMP_GT_OQ)));
    const unsigned fall =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(cur, before, _CMP_LT_OQ)));
    if ((rise | fall) != 0xFu) {
      for (std::size_t j = k; j < k + 4; ++j) st.Step(v[j], j);
      continue;
    }
    const unsigned turn = (rise ^ ((rise << 1) | st.up)) & 0xFu;
    const __m128i shuffle =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kLaneCompress.bytes[turn]));
    if constexpr (kNarrow) {
      const __m128 values = _mm256_cvtpd_ps(before);
      _mm_storeu_ps(st.tv + st.m,
                    _mm_castsi128_ps(_mm_shuffle_epi8(_mm_castps_si128(values), shuffle)));
      notExact |= static_cast<unsigned>(_mm256_movemask_pd(
          _mm256_cmp_pd(_mm256_cvtps_pd(_mm256_cvtpd_ps(cur)), cur, _CMP_NEQ_UQ)));
    } else {
      const __m256i permute =
          _mm256_load_si256(reinterpret_cast<const __m256i*>(kLaneCompress64.index[turn]));
      _mm256_storeu_pd(st.tv + st.m, _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(
                                         _mm256_castpd_si256(before), permute)));
    }
    const __m128i offsets = _mm_add_epi32(
        _mm_set1_epi32(static_cast<int>(st.at + static_cast<std::uint32_t>(k) - 1u)), lanes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(st.tp + st.m), _mm_shuffle_epi8(offsets, shuffle));
    st.m += static_cast<std::size_t>(__builtin_popcount(turn));
    notFinite |= static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(cur, cur), zero, _CMP_NEQ_UQ)));
    st.up = rise >> 3;
    st.down = st.up ^ 1u;
    st.p = v[k + 3];
    st.pp = st.at + static_cast<std::uint32_t>(k + 3);
  }
  for (; k < count; ++k) st.Step(v[k], k);
  st.notExact |= notExact ? 1u : 0u;
  st.notFinite |= (notFinite | notFinite8) ? 1u : 0u;
  out = st;
}

// Eight samples as doubles, as loadFour takes four. The conversions are taken in their masked
// forms with every lane set: the same values, without the unmasked forms' undefined source,
// which this compiler's headers warn about.
[[gnu::target("avx512f")]] inline __m512d widenEight(__m256 x) {
  return _mm512_maskz_cvtps_pd(0xFF, x);
}
[[gnu::target("avx512f")]] inline __m256 narrowEight(__m512d x) {
  return _mm512_maskz_cvtpd_ps(0xFF, x);
}
[[gnu::target("avx512f")]] inline __m512d loadEight(const double* v) { return _mm512_loadu_pd(v); }
[[gnu::target("avx512f")]] inline __m512d loadEight(const float* v) {
  return widenEight(_mm256_loadu_ps(v));
}

// scanPointsAvx2 eight samples at a time: the same groups of samples that neither continue a
// plateau nor are NaN, moved together by the vector unit's own compress rather than a table,
// and the same sample by sample elsewhere, so the same points, in either precision.
template <typename Stored, typename Sample>
[[gnu::target("avx512f,avx512vl,popcnt")]] inline void scanPointsAvx512(PointScan<Stored>& out,
                                                                        const Sample* v,
                                                                        std::size_t k,
                                                                        std::size_t count) {
  PointScan<Stored> st = out;  // as in scanPointsAvx2
  // Float samples are exact in single precision: only doubles kept as floats are checked.
  constexpr bool kCheckExact = sizeof(Stored) < sizeof(double) && sizeof(Sample) == sizeof(double);
  for (; k < count && (k == 0 || (st.up | st.down) == 0); ++k) st.Step(v[k], k);
  const __m512d zero = _mm512_setzero_pd();
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  unsigned notExact = 0, notFinite = 0;
  // Floats kept as floats: sixteen at a time where none of them continues a plateau, compared
  // as the floats they are (as their doubles compare), else eight as below.
  constexpr bool kSixteen = std::is_same_v<Stored, float> && std::is_same_v<Sample, float>;
  const __m512i lanes16 =
      _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  unsigned notFinite16 = 0;
  for (; k + 8 <= count; k += 8) {
    if constexpr (kSixteen) {
      if (k + 16 <= count) {
        const __m512 cur = _mm512_loadu_ps(v + k);
        const __m512 before = _mm512_loadu_ps(v + k - 1);  // v[k - 1] is st.p
        const unsigned rise = _mm512_cmp_ps_mask(cur, before, _CMP_GT_OQ);
        const unsigned fall = _mm512_cmp_ps_mask(cur, before, _CMP_LT_OQ);
        if ((rise | fall) == 0xFFFFu) {
          const __mmask16 turn = static_cast<__mmask16>((rise ^ ((rise << 1) | st.up)) & 0xFFFFu);
          _mm512_storeu_ps(st.tv + st.m, _mm512_maskz_compress_ps(turn, before));
          const __m512i offsets = _mm512_add_epi32(
              _mm512_set1_epi32(static_cast<int>(st.at + static_cast<std::uint32_t>(k) - 1u)),
              lanes16);
          _mm512_storeu_si512(st.tp + st.m, _mm512_maskz_compress_epi32(turn, offsets));
          st.m += static_cast<std::size_t>(__builtin_popcount(turn));
          notFinite16 |= _mm512_cmp_ps_mask(_mm512_sub_ps(cur, cur), _mm512_setzero_ps(),
                                            _CMP_NEQ_UQ);
          st.up = rise >> 15;
          st.down = st.up ^ 1u;
          st.p = v[k + 15];
          st.pp = st.at + static_cast<std::uint32_t>(k + 15);
          k += 8;  // and eight more by the loop
          continue;
        }
      }
    }
    const __m512d cur = loadEight(v + k);
    const __m512d before = loadEight(v + k - 1);  // v[k - 1] is st.p
    const unsigned rise = _mm512_cmp_pd_mask(cur, before, _CMP_GT_OQ);
    const unsigned fall = _mm512_cmp_pd_mask(cur, before, _CMP_LT_OQ);
    if ((rise | fall) != 0xFFu) {
      for (std::size_t j = k; j < k + 8; ++j) st.Step(v[j], j);
      continue;
    }
    const __mmask8 turn = static_cast<__mmask8>((rise ^ ((rise << 1) | st.up)) & 0xFFu);
    if constexpr (sizeof(Stored) < sizeof(double)) {
      _mm256_storeu_ps(st.tv + st.m, _mm256_maskz_compress_ps(turn, narrowEight(before)));
      if constexpr (kCheckExact)
        notExact |= _mm512_cmp_pd_mask(widenEight(narrowEight(cur)), cur, _CMP_NEQ_UQ);
    } else {
      _mm512_storeu_pd(st.tv + st.m, _mm512_maskz_compress_pd(turn, before));
    }
    const __m256i offsets = _mm256_add_epi32(
        _mm256_set1_epi32(static_cast<int>(st.at + static_cast<std::uint32_t>(k) - 1u)), lanes);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(st.tp + st.m),
                        _mm256_maskz_compress_epi32(turn, offsets));
    st.m += static_cast<std::size_t>(__builtin_popcount(turn));
    notFinite |= _mm512_cmp_pd_mask(_mm512_sub_pd(cur, cur), zero, _CMP_NEQ_UQ);
    st.up = rise >> 7;
    st.down = st.up ^ 1u;
    st.p = v[k + 7];
    st.pp = st.at + static_cast<std::uint32_t>(k + 7);
  }
  for (; k < count; ++k) st.Step(v[k], k);
  st.notExact |= notExact ? 1u : 0u;
  st.notFinite |= (notFinite | notFinite16) ? 1u : 0u;
  out = st;
}
#endif

// Samples k to count of a block through the scan: four at a time where the processor has AVX2,
// eight at a time where it has AVX-512.
template <typename Stored, typename Sample>
inline void scanPoints(PointScan<Stored>& st, const Sample* v, std::size_t k, std::size_t count) {
#ifdef KV_RAINFLOW_AVX2
  if (haveAvx512()) {
    scanPointsAvx512(st, v, k, count);
    return;
  }
  if (haveAvx2()) {
    scanPointsAvx2(st, v, k, count);
    return;
  }
#endif
  for (; k < count; ++k) st.Step(v[k], k);
}

}  // namespace rainflow

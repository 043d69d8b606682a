#include "core/counting/RainflowCounter.h"

#include <cmath>

#include "core/counting/TurningPointScan.h"
#include "core/general/Damage.h"
#include "core/general/MainDamageParams.h"
#include "platform/Format.h"

namespace {
// Every sample or point fed is one step of the search.
struct OneStep {
  std::uint64_t operator()(std::size_t) const { return 1; }
};

// What a piece counted straight needs for a moment (see countRunEnds), the thread's own rather
// than every counter's, so that counters fed by turns on one thread share what is in its
// caches: the points of a piece of points as doubles, after the sample fed last, and the cycles
// the piece closes in order, each of which closes two slots of the stack or of the piece, whose
// points take fewer slots than the stack has.
constexpr std::size_t kPieceCycles = CRainflowCounter::kStackSize / 2 + 16;
constexpr std::size_t kPiecePoints = 1024;
struct PieceRoom {
  double values[kPiecePoints + 8];
  // The piece's pairs left to the stack once the cycles between neighbours are closed (see
  // closeNeighbours), by turns for each pass, with room for the eight lanes stored past the
  // last.
  double kept[2][kPiecePoints + 16];
  double x[kPieceCycles + 8];
  double y[kPieceCycles + 8];
  // The cycles at or above the gate among them, in the same order (see countCycles4), with
  // room for the four lanes stored past the last.
  double gx[kPieceCycles + 4];
  double gy[kPieceCycles + 4];
};
thread_local PieceRoom t_piece;

// The steps of the points of a piece of points: 0 for the sample fed last, then 1, 2, ...
struct Steps {
  std::uint32_t at[kPiecePoints + 2];
  constexpr Steps() : at() {
    for (std::uint32_t i = 0; i < kPiecePoints + 2; ++i) at[i] = i;
  }
};
constexpr Steps kSteps;

#ifdef KV_RAINFLOW_AVX2
// The four-point rule between neighbours over a run of turning points p[0..n) at once: every
// pair (p[j], p[j + 1]) that its neighbours p[j - 1] and p[j + 2] enclose, as closeOnStack
// and CountSegment take it (a peak-valley pair inside a valley strictly below its valley and a
// peak strictly above its peak; a valley-peak pair inside a peak at least as high and a valley
// at least as low), is closed: noted as the cycle (p[j], p[j + 1]) in cx, cy from nc on, and
// left out of the points kept, in order, in `kept`; returns how many are kept. Two such pairs
// never share a point, and closing one leaves the other enclosed (see CountSegment), so all
// of them close at once; they are cycles the stack would close once the points are pushed,
// and the stack closes the rest from what is kept: the same cycles, fewer of its steps, each
// of which is a branch the data decide. The first and the last point are always kept.
// Whether every value of v[0..n) lies within [lower, upper], where a closed cycle writes no
// log line for leaving the classes.
bool allWithin(const double* v, std::size_t n, double lower, double upper) {
  bool within = true;
  for (std::size_t j = 0; j < n; ++j) within &= (v[j] >= lower) & (v[j] <= upper);
  return within;
}

// The pairs from p[j] on one at a time, after the vector loops below: the same rule.
template <bool kOffsets>
inline std::size_t closeNeighboursTail(const double* p, const std::uint32_t* po, std::size_t n,
                                       std::size_t j, std::size_t m, unsigned closedBefore,
                                       double* kept, std::uint32_t* keptOffsets, double* cx,
                                       double* cy, std::size_t& nc) {
  for (; j < n; ++j) {
    unsigned closes = 0;
    if (j + 2 < n) {
      const double a = p[j - 1], b = p[j], c = p[j + 1], d = p[j + 2];
      closes = (b > c ? a < c && b < d : a >= c && b >= d) ? 1u : 0u;
    }
    if (!(closes | closedBefore)) {
      if constexpr (kOffsets) keptOffsets[m] = po[j];
      kept[m++] = p[j];
    }
    if (closes) {
      cx[nc] = p[j];
      cy[nc] = p[j + 1];
      ++nc;
    }
    closedBefore = closes;
  }
  return m;
}

// With kOffsets, the offsets po of the points go along: those of the points kept into
// keptOffsets, with room for eight stored past the last.
template <bool kOffsets>
[[gnu::target("avx512f,avx512vl,popcnt")]] std::size_t closeNeighbours512(
    const double* p, const std::uint32_t* po, std::size_t n, double* kept,
    std::uint32_t* keptOffsets, double* cx, double* cy, std::size_t& cycles) {
  // The count of cycles in a register: the vector stores may alias anything.
  std::size_t nc = cycles;
  kept[0] = p[0];
  if constexpr (kOffsets) keptOffsets[0] = po[0];
  std::size_t m = 1, j = 1;
  unsigned closedBefore = 0;  // whether p[j - 1] closed with p[j]
  // Eight pairs from p[j] on, with their neighbours up to p[j + 9].
  for (; j + 10 <= n; j += 8) {
    const __m512d a = _mm512_loadu_pd(p + j - 1), b = _mm512_loadu_pd(p + j);
    const __m512d c = _mm512_loadu_pd(p + j + 1), d = _mm512_loadu_pd(p + j + 2);
    const unsigned peak = _mm512_cmp_pd_mask(b, c, _CMP_GT_OQ);
    const unsigned inValleys =
        _mm512_cmp_pd_mask(a, c, _CMP_LT_OQ) & _mm512_cmp_pd_mask(b, d, _CMP_LT_OQ);
    const unsigned inPeaks =
        _mm512_cmp_pd_mask(a, c, _CMP_GE_OQ) & _mm512_cmp_pd_mask(b, d, _CMP_GE_OQ);
    const unsigned closes = ((peak & inValleys) | (~peak & inPeaks)) & 0xFFu;
    const __mmask8 keep = static_cast<__mmask8>(~(closes | (closes << 1) | closedBefore));
    closedBefore = closes >> 7;
    _mm512_storeu_pd(kept + m, _mm512_maskz_compress_pd(keep, b));
    if constexpr (kOffsets)
      _mm256_storeu_si256(
          reinterpret_cast<__m256i*>(keptOffsets + m),
          _mm256_maskz_compress_epi32(keep, _mm256_loadu_si256(
                                                reinterpret_cast<const __m256i*>(po + j))));
    m += static_cast<std::size_t>(__builtin_popcount(keep));
    _mm512_storeu_pd(cx + nc, _mm512_maskz_compress_pd(static_cast<__mmask8>(closes), b));
    _mm512_storeu_pd(cy + nc, _mm512_maskz_compress_pd(static_cast<__mmask8>(closes), c));
    nc += static_cast<std::size_t>(__builtin_popcount(closes));
  }
  m = closeNeighboursTail<kOffsets>(p, po, n, j, m, closedBefore, kept, keptOffsets, cx, cy, nc);
  cycles = nc;
  return m;
}

[[gnu::target("avx2"), gnu::always_inline]] inline unsigned laneMask(__m256d x) {
  return static_cast<unsigned>(_mm256_movemask_pd(x));
}
// The lanes named by `lanes` moved to the front, in order.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d compressLanes(__m256d x,
                                                                          unsigned lanes) {
  const __m256i permute = _mm256_load_si256(
      reinterpret_cast<const __m256i*>(rainflow::kLaneCompress64.index[lanes]));
  return _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(x), permute));
}

// The same four pairs at a time on AVX2, the lanes moved to the front by the tables of the
// turning-point scan instead of a compress of the vector unit's own.
template <bool kOffsets>
[[gnu::target("avx2,popcnt")]] std::size_t closeNeighbours256(
    const double* p, const std::uint32_t* po, std::size_t n, double* kept,
    std::uint32_t* keptOffsets, double* cx, double* cy, std::size_t& cycles) {
  std::size_t nc = cycles;
  kept[0] = p[0];
  if constexpr (kOffsets) keptOffsets[0] = po[0];
  std::size_t m = 1, j = 1;
  unsigned closedBefore = 0;
  // Four pairs from p[j] on, with their neighbours up to p[j + 5].
  for (; j + 6 <= n; j += 4) {
    const __m256d a = _mm256_loadu_pd(p + j - 1), b = _mm256_loadu_pd(p + j);
    const __m256d c = _mm256_loadu_pd(p + j + 1), d = _mm256_loadu_pd(p + j + 2);
    const unsigned peak = laneMask(_mm256_cmp_pd(b, c, _CMP_GT_OQ));
    const unsigned inValleys =
        laneMask(_mm256_cmp_pd(a, c, _CMP_LT_OQ)) & laneMask(_mm256_cmp_pd(b, d, _CMP_LT_OQ));
    const unsigned inPeaks =
        laneMask(_mm256_cmp_pd(a, c, _CMP_GE_OQ)) & laneMask(_mm256_cmp_pd(b, d, _CMP_GE_OQ));
    const unsigned closes = ((peak & inValleys) | (~peak & inPeaks)) & 0xFu;
    const unsigned keep = ~(closes | (closes << 1) | closedBefore) & 0xFu;
    closedBefore = closes >> 3;
    _mm256_storeu_pd(kept + m, compressLanes(b, keep));
    if constexpr (kOffsets) {
      const __m128i shuffle =
          _mm_load_si128(reinterpret_cast<const __m128i*>(rainflow::kLaneCompress.bytes[keep]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(keptOffsets + m),
                       _mm_shuffle_epi8(
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(po + j)), shuffle));
    }
    m += static_cast<std::size_t>(__builtin_popcount(keep));
    _mm256_storeu_pd(cx + nc, compressLanes(b, closes));
    _mm256_storeu_pd(cy + nc, compressLanes(c, closes));
    nc += static_cast<std::size_t>(__builtin_popcount(closes));
  }
  m = closeNeighboursTail<kOffsets>(p, po, n, j, m, closedBefore, kept, keptOffsets, cx, cy, nc);
  cycles = nc;
  return m;
}

// Eight lanes where the processor has AVX-512, else four; the callers ask for AVX2 first.
template <bool kOffsets>
std::size_t closeNeighbours(const double* p, const std::uint32_t* po, std::size_t n, double* kept,
                            std::uint32_t* keptOffsets, double* cx, double* cy,
                            std::size_t& cycles) {
  if (rainflow::haveAvx512())
    return closeNeighbours512<kOffsets>(p, po, n, kept, keptOffsets, cx, cy, cycles);
  return closeNeighbours256<kOffsets>(p, po, n, kept, keptOffsets, cx, cy, cycles);
}
#endif
}  // namespace

void CRainflowCounter::Start(const CRainflowCounterSetup& setup, std::uint64_t p0, double v0) {
  m_s = setup;
  m_first = setup.First;
  m_last = setup.Last;
  m_L = m_last - m_first + 1;
  m_p0 = p0;
  m_state = Running;
  m_searchStatus = 0;
  m_firstSearch = true;
  m_maybeNotFinite = !std::isfinite(v0);
  m_cycles = 0;
  m_damage = rainflow::ExactSum();
  m_half = setup.Width / 2.0;
  m_top = setup.Upper - m_half;
  m_bottom = setup.Lower + m_half;
  m_widthOk = setup.Width > 0.0;
  m_inverseWidth = m_widthOk ? 1.0 / setup.Width : 0.0;
  // Below an index of n + 1, the product is within (n + 2) * 4.5e-16 of the quotient.
  m_edge = (setup.ClassCount + 2.0) * 1e-15;
  m_plainCount = !setup.Log && !setup.Markers;
  m_cyclesLater = !setup.Markers && !(setup.Log && setup.LogCycles);
  m_logLimits = setup.Log && setup.LogLimits;
  m_fixedLimit = setup.Damage && setup.Damage->MeanStress == 0;
  if (m_fixedLimit) {
    m_minerFlags = NormalizeMinerFlags(setup.MinerFlags);
    m_SD = setup.Damage->ELim;
    m_ND = setup.Damage->LC;
    m_kk = setup.Damage->k;
    m_ks = setup.Damage->ks;
  }
  m_pending = 0;
  m_converted = 0;
  m_overflow.clear();
  m_pendingAt =
      m_fixedLimit && setup.Pending && setup.PendingCapacity > 0 ? setup.Pending : nullptr;
  m_k = 0;
  m_W = 0;
  m_values[0] = v0;
  m_positions[0] = p0;
  // The first search may fall one step further than the others: it has to come back to P0.
  m_q = p0;
  m_d = 0;
  m_limit = m_L + 1;
  m_rising = true;
  m_prevV = v0;
  m_prevP = p0;
  m_nextPos = p0 == m_last ? m_first : p0 + 1;
}

inline void CRainflowCounter::pendDamage(double X, double Y) {
  if (m_pending < m_s.PendingCapacity && std::isfinite(X) && std::isfinite(Y)) [[likely]] {
    m_pendingAt[m_pending++] = std::fabs(X - Y) / 2.0;
    return;
  }
  pendBeyondRoom(X, Y);
}

// Every closed cycle is damaged; only those at or above the gate are counted, and on a noisy
// signal that is the few: the count is kept out of the loop.
inline void CRainflowCounter::closePair(int slotX, int slotY, int code) {
  const double X = m_values[slotX];
  const double Y = m_values[slotY];
  if (std::fabs(X - Y) >= m_s.Gate) {
    if (m_plainCount) {
      const std::uint16_t f = classOf(X);
      const std::uint16_t t = classOf(Y);
      if (f != t) {
        ++m_cycles;
        ++m_s.Matrix[f + static_cast<std::size_t>(t) * (m_s.ClassCount + 1u)];
      }
    } else {
      countPair(slotX, slotY, code, X, Y);
    }
  }
  // The gate decides what is counted, not what is damaged.
  if (m_s.Damage) {
    if (m_pendingAt)
      pendDamage(X, Y);
    else
      m_damage.Add(cycleDamage(X, Y));
  }
}

// The four-point rule on the stack after a new peak and valley. Positions are only kept on the
// stack while the marker file wants them. Returns the new top, or -1 on a stack overflow.
template <bool kPositions>
int CRainflowCounter::closeOnStack(double peakV, std::uint64_t peakP, double valleyV,
                                   std::uint64_t valleyP) {
  int k = m_k;
  m_values[k + 3] = peakV;
  m_values[k + 4] = valleyV;
  if constexpr (kPositions) {
    m_positions[k + 3] = peakP;
    m_positions[k + 4] = valleyP;
  }
  for (;;) {
    double* s = m_values + k;
    std::uint64_t* p = m_positions + k;
    if (s[0] < s[2]) {
      if (s[1] < s[3]) {
        closePair(k + 1, k + 2, 23);
        s[1] = s[3];
        s[2] = s[4];
        if constexpr (kPositions) {
          p[1] = p[3];
          p[2] = p[4];
        }
      } else if (s[2] >= s[4]) {
        closePair(k + 2, k + 3, 34);
        s[2] = s[4];
        if constexpr (kPositions) p[2] = p[4];
      } else {
        k += 2;
        if (k + 5 >= kStackSize) {
          m_k = k;
          m_state = Overflow;
          return -1;
        }
        break;
      }
    } else {
      closePair(k, k + 1, 12);
      s[0] = s[2];
      s[1] = s[3];
      s[2] = s[4];
      if constexpr (kPositions) {
        p[0] = p[2];
        p[1] = p[3];
        p[2] = p[4];
      }
    }
    if (k == 0) break;
    k -= 2;
  }
  m_k = k;
  return k;
}


std::size_t CRainflowCounter::Feed(const double* v, std::size_t count, std::uint64_t pos) {
#ifdef KV_RAINFLOW_AVX2
  if (rainflow::haveAvx2()) return feedByPoints(v, count, pos);
#endif
  m_maybeNotFinite = true;
  return feedSamples(v, count, pos);
}

std::size_t CRainflowCounter::feedSamples(const double* v, std::size_t count, std::uint64_t pos) {
  return feed(v, count, [pos](std::size_t i) { return pos + i; }, OneStep{});
}

// Most samples lie inside a rising or falling run, and on a noisy signal whether the next one
// turns is a coin toss, which a branch per sample gets wrong half the time. So each piece is
// first reduced to its turning points (and its last sample) by the branch-free scan, and only
// those are fed: the same turning points in the same order, so the same cycles, matrix and
// damage. The steps of a search are counted in samples as before, from the points' offsets; a
// piece in which a search could reach its limit, or that holds a sample that is not a finite
// number, is fed sample by sample, where those are told apart.
std::size_t CRainflowCounter::feedByPoints(const double* v, std::size_t count, std::uint64_t pos) {
  std::size_t done = 0;
  while (done < count && m_state == Running) {
    const std::size_t n = count - done < kPointPiece ? count - done : kPointPiece;
    const double* piece = v + done;
    if (m_d + n > m_L) {
      m_maybeNotFinite = true;
      done += feedSamples(piece, n, pos + done);
      continue;
    }
    // Offset 0 is the last sample fed before the piece, offset j + 1 the piece's sample j.
    std::uint32_t* offsets = m_pointOffsets + 1;
    m_pointOffsets[0] = 0;
    rainflow::PointScan<double> st{m_pointValues, offsets, 0, m_rising ? 1u : 0u,
                                   m_rising ? 0u : 1u, 0u, 0u, m_prevV, 0u, 1u};
    rainflow::scanPoints(st, piece, 0, n);
    if (st.notFinite) {
      m_maybeNotFinite = true;
      done += feedSamples(piece, n, pos + done);
      continue;
    }
    m_pointValues[st.m] = piece[n - 1];
    offsets[st.m] = static_cast<std::uint32_t>(n);
    std::size_t points = st.m + 1;
    if (countPiece(m_pointValues, offsets, points, pos + done - 1)) {
      done += n;
      continue;
    }
    // The sample before the piece ends its run where the piece's first sample turns: the
    // counter holds it already.
    std::size_t skip = offsets[0] == 0 ? 1 : 0;
    const double* pv = m_pointValues + skip;
    const std::uint32_t* po = offsets + skip;  // po[-1] is 0 or the sample before the piece
    points -= skip;
    const std::uint64_t base = pos + done - 1;
    const std::size_t used =
        feed(pv, points, [po, base](std::size_t i) { return base + po[i]; },
             [po](std::size_t i) { return static_cast<std::uint64_t>(po[i] - po[i - 1]); });
    if (m_state == Running) {
      done += n;
    } else {
      done += used > 0 ? po[used - 1] : 0;
    }
  }
  return done;
}

// A piece of a count without markers or log lines per cycle whose points can neither end the loop
// nor fill the stack, nor take a search to its limit (the caller has seen to that): all that
// is left of the search is to take its run ends in turn as peaks and valleys and close them on
// the stack. Done so, without the search's bookkeeping per point, it closes the same cycles in
// the same order. `pv` and `po` are the scan's points with their offsets from `base` (the
// position before the piece; offset 0 is the sample fed last, which is not always at `base`
// once the loop has passed its last position), the last point the piece's last sample.
// Returns false, having changed nothing, for any other piece.
// What every piece counted straight needs of the count: its first search done, no markers or
// log lines per cycle, only finite values so far, classOf's own arithmetic throughout
// (countCycles4), and the vector unit countRunEnds works in.
bool CRainflowCounter::canCountStraight() const {
#ifdef KV_RAINFLOW_AVX2
  return !m_firstSearch && m_cyclesLater && !m_maybeNotFinite && m_state == Running && m_widthOk &&
         std::isfinite(m_inverseWidth);
#else
  return false;
#endif
}

bool CRainflowCounter::countPiece(const double* pv, const std::uint32_t* po, std::size_t points,
                                  std::uint64_t base) {
  if (!canCountStraight()) return false;
  const std::uint64_t end = base + po[points - 1];
  // A valley at the loop's start or at the search's own start ends the loop; so does the walk
  // reaching the length of the loop, which it cannot pass within the piece when its last
  // sample does not reach it (the valleys' walks add up to the walk to the last of them).
  const auto inPiece = [&](std::uint64_t p) { return p == m_prevP || (p > base && p <= end); };
  if (inPiece(m_p0) || inPiece(m_q)) return false;
  if (m_W + walked(end, m_q) >= m_L) return false;
  // Every peak and valley pushes at most one slot.
  if (static_cast<std::size_t>(m_k) + points + 8 >= static_cast<std::size_t>(kStackSize))
    return false;
  const std::uint64_t prevP = m_prevP;
  countRunEnds(pv, po, points,
               [prevP, base, po](std::size_t j) { return po[j] == 0 ? prevP : base + po[j]; });
  return true;
}

template <typename PositionOf>
void CRainflowCounter::countRunEnds(const double* pv, const std::uint32_t* po, std::size_t points,
                                    PositionOf positionOf) {
  if (!m_s.Damage)
    countRunEnds<0>(pv, po, points, positionOf);
  else if (m_pendingAt)
    countRunEnds<1>(pv, po, points, positionOf);
  else
    countRunEnds<2>(pv, po, points, positionOf);
}

namespace {
// A piece of points as doubles into out[0, n) (out[-1] holds the sample fed last), with
// whether a point is not finite and whether one of them but the last does not turn (the steps
// into it and out of it not of opposite signs, none zero) or an offset does not rise: the same
// products and comparisons eight at a time where the processor has AVX-512.
// From point `widened` on, and for the turns from point `turned` on.
template <typename Value>
void widenPlain(const Value* v, const std::uint32_t* offsets, std::size_t n, double* out,
                std::size_t widened, std::size_t turned, unsigned& notFinite,
                unsigned& notTurning) {
  for (std::size_t i = widened; i < n; ++i) {
    out[i] = static_cast<double>(v[i]);
    notFinite |= out[i] - out[i] == 0.0 ? 0u : 1u;
  }
  for (std::size_t i = turned; i + 1 < n; ++i) {
    notTurning |= (out[i] - out[i - 1]) * (out[i + 1] - out[i]) < 0.0 ? 0u : 1u;
    notTurning |= offsets[i + 1] > offsets[i] ? 0u : 1u;
  }
}

#ifdef KV_RAINFLOW_AVX2
template <typename Value>
[[gnu::target("avx512f,avx512vl")]] void widenAvx512(const Value* v, const std::uint32_t* offsets,
                                                     std::size_t n, double* out,
                                                     unsigned& notFinite, unsigned& notTurning) {
  const __m512d zero = _mm512_setzero_pd();
  unsigned nf = 0, nt = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m512d x = rainflow::loadEight(v + i);
    _mm512_storeu_pd(out + i, x);
    nf |= _mm512_cmp_pd_mask(_mm512_sub_pd(x, x), zero, _CMP_NEQ_UQ);
  }
  const std::size_t widened = i;
  for (; i < n; ++i) out[i] = static_cast<double>(v[i]);
  // Points j .. j + 7 with their neighbours up to j + 8.
  std::size_t j = 0;
  for (; j + 9 <= n; j += 8) {
    const __m512d a = _mm512_loadu_pd(out + j - 1), b = _mm512_loadu_pd(out + j);
    const __m512d c = _mm512_loadu_pd(out + j + 1);
    const __m512d turn = _mm512_mul_pd(_mm512_sub_pd(b, a), _mm512_sub_pd(c, b));
    nt |= ~static_cast<unsigned>(_mm512_cmp_pd_mask(turn, zero, _CMP_LT_OQ)) & 0xFFu;
    const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + j));
    const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + j + 1));
    nt |= ~static_cast<unsigned>(_mm256_cmpgt_epu32_mask(next, o)) & 0xFFu;
  }
  widenPlain(v, offsets, n, out, widened, j, nf, nt);
  notFinite |= nf ? 1u : 0u;
  notTurning |= nt ? 1u : 0u;
}
#endif

// The same four at a time on AVX2, which has no unsigned comparison: the offsets are compared
// as signed numbers with their top bits flipped.
template <typename Value>
[[gnu::target("avx2")]] void widenAvx2(const Value* v, const std::uint32_t* offsets,
                                       std::size_t n, double* out, unsigned& notFinite,
                                       unsigned& notTurning) {
  const __m256d zero = _mm256_setzero_pd();
  const __m128i top = _mm_set1_epi32(static_cast<int>(0x80000000u));
  unsigned nf = 0, nt = 0;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d x = rainflow::loadFour(v + i);
    _mm256_storeu_pd(out + i, x);
    nf |= static_cast<unsigned>(
        _mm256_movemask_pd(_mm256_cmp_pd(_mm256_sub_pd(x, x), zero, _CMP_NEQ_UQ)));
  }
  const std::size_t widened = i;
  for (; i < n; ++i) out[i] = static_cast<double>(v[i]);
  // Points j .. j + 3 with their neighbours up to j + 4.
  std::size_t j = 0;
  for (; j + 5 <= n; j += 4) {
    const __m256d a = _mm256_loadu_pd(out + j - 1), b = _mm256_loadu_pd(out + j);
    const __m256d c = _mm256_loadu_pd(out + j + 1);
    const __m256d turn = _mm256_mul_pd(_mm256_sub_pd(b, a), _mm256_sub_pd(c, b));
    nt |= ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(turn, zero, _CMP_LT_OQ))) & 0xFu;
    const __m128i o = _mm_xor_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets + j)), top);
    const __m128i next = _mm_xor_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(offsets + j + 1)), top);
    nt |= ~static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(next, o)))) &
          0xFu;
  }
  widenPlain(v, offsets, n, out, widened, j, nf, nt);
  notFinite |= nf ? 1u : 0u;
  notTurning |= nt ? 1u : 0u;
}

template <typename Value>
void widenPiece(const Value* v, const std::uint32_t* offsets, std::size_t n, double* out,
                unsigned& notFinite, unsigned& notTurning) {
#ifdef KV_RAINFLOW_AVX2
  if (rainflow::haveAvx512()) {
    widenAvx512(v, offsets, n, out, notFinite, notTurning);
    return;
  }
  if (rainflow::haveAvx2()) {
    widenAvx2(v, offsets, n, out, notFinite, notTurning);
    return;
  }
#endif
  widenPlain(v, offsets, n, out, 0, 0, notFinite, notTurning);
}
}  // namespace

// FeedPoints by pieces of up to kPointPiece points: one whose points all turn, one after the
// other, is counted as countPiece counts a piece of samples (its steps are points), any other
// by the search.
template <typename Value>
std::size_t CRainflowCounter::feedPointPieces(const Value* v, const std::uint32_t* offsets,
                                              std::uint64_t base, std::size_t count) {
  const auto positionAt = [offsets, base](std::size_t i) { return base + offsets[i]; };
  if (m_maybeNotFinite) return feed(v, count, positionAt, OneStep{});
  // Fed in one go, a value that is not finite may end the count with an exception (its damage)
  // before the search's sample fed last and its steps are stored: from the first piece holding
  // one on, the points are fed in one go, and should that throw, those are put back to what
  // they were when the points were handed in, as they were left then.
  const double prevV = m_prevV;
  const std::uint64_t prevP = m_prevP, d = m_d, nextPos = m_nextPos;
  std::size_t done = 0;
  while (done < count && m_state == Running) {
    const std::size_t n = count - done < kPointPiece ? count - done : kPointPiece;
    const Value* pv = v + done;
    const std::uint32_t* po = offsets + done;
    // The piece as doubles after the sample fed last (out[-1]), for countPointPiece.
    static_assert(kPiecePoints >= kPointPiece, "a piece of points fits the thread's room");
    double* const out = t_piece.values + 1;
    out[-1] = m_prevV;
    unsigned notFinite = 0, notTurning = 0;
    widenPiece(pv, po, n, out, notFinite, notTurning);
    if (notFinite) {
      m_maybeNotFinite = true;
      try {
        return done + feed(pv, count - done, [po, base](std::size_t i) { return base + po[i]; },
                           OneStep{});
      } catch (...) {
        m_prevV = prevV;
        m_prevP = prevP;
        m_d = d;
        m_nextPos = nextPos;
        throw;
      }
    }
    if (!countPointPiece(out, po, base, n, notTurning == 0)) {
      done += feed(pv, n, [po, base](std::size_t i) { return base + po[i]; }, OneStep{});
      continue;
    }
    done += n;
  }
  return done;
}

// A piece of finite points for countRunEnds: the sample fed last first where it ends its run
// (the first point goes the other way), then the points, which must each turn and stand in
// ascending positions (`turns`, see widenPiece); the preconditions of countPiece besides.
// `out` holds the points as doubles, out[-1] the sample fed last. Returns false, having changed
// nothing, where any of that fails.
bool CRainflowCounter::countPointPiece(double* out, const std::uint32_t* offsets,
                                       std::uint64_t base, std::size_t n, bool turns) {
  if (!turns || !canCountStraight()) return false;
  if (m_d + n > m_L) return false;
  if (static_cast<std::size_t>(m_k) + n + 9 >= static_cast<std::size_t>(kStackSize)) return false;
  const std::uint64_t from = base + offsets[0], end = base + offsets[n - 1];
  const auto inPiece = [&](std::uint64_t p) { return p == m_prevP || (p >= from && p <= end); };
  if (inPiece(m_p0) || inPiece(m_q)) return false;
  if (m_W + walked(end, m_q) >= m_L) return false;
  // The walk from the search's start past the sample fed last to the piece passes the last
  // position at most once.
  if (walked(m_prevP, m_q) + walked(from, m_prevP) != walked(from, m_q)) return false;
  const double first = out[0];
  const bool prevEnds = m_rising ? first < m_prevV : first > m_prevV;
  if (!prevEnds && !(m_rising ? first > m_prevV : first < m_prevV)) return false;
  const std::size_t at = prevEnds ? 1 : 0;
  const std::uint32_t* const steps = prevEnds ? kSteps.at : kSteps.at + 1;
  const std::uint64_t prevP = m_prevP;
  countRunEnds(out - at, steps, at + n, [prevP, base, offsets, steps](std::size_t j) {
    return steps[j] == 0 ? prevP : base + offsets[steps[j] - 1];
  });
  return true;
}


// closeOnStack on the run ends of a piece (every value on the stack and in the piece finite):
// the same rule, but which of its four cases applies is taken as data, not as branches, since
// on a noisy signal each of them is a coin toss; only whether the loop goes on is a branch. The
// top three slots of the level the rule looks at are kept in registers. The closed cycles are
// noted in order and entered afterwards (countCycles).
template <int kDamage, typename PositionOf>
void CRainflowCounter::countRunEnds(const double* pv, const std::uint32_t* po,
                                    std::size_t points, PositionOf positionOf) {
#ifdef KV_RAINFLOW_AVX2
  double* const st = m_values;
  int k = m_k;
  double* const cx = t_piece.x;
  double* const cy = t_piece.y;
  std::size_t nc = 0;
  // In the low lanes of SSE registers: the comparisons give masks, the choices are bit
  // operations on them, and the values never leave the vector unit.
  const auto pick = [](__m128d m, __m128d a, __m128d b) {
    return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
  };
  // The top three slots are also kept in registers from one peak and valley to the next: the
  // rule's first look at a new pair needs no load of what the last one stored.
  __m128d r0 = _mm_load_sd(st + k), r1 = _mm_load_sd(st + k + 1), r2 = _mm_load_sd(st + k + 2);
  const auto push = [&](double peakV, double valleyV) {
    __m128d s0 = r0, s1 = r1, t0 = r2, t1 = _mm_set_sd(peakV);
    const __m128d t2 = _mm_set_sd(valleyV);
    for (;;) {
      // s0, s1, t0, t1, t2: s[0] to s[4] of closeOnStack.
      const __m128d c02 = _mm_cmplt_sd(s0, t0), c13 = _mm_cmplt_sd(s1, t1);
      const __m128d c24 = _mm_cmpge_sd(t0, t2);
      if (_mm_movemask_pd(_mm_andnot_pd(_mm_or_pd(c13, c24), c02)) & 1) {
        _mm_store_sd(st + k + 2, t0);
        _mm_store_sd(st + k + 3, t1);
        _mm_store_sd(st + k + 4, t2);
        k += 2;
        r0 = t0;
        r1 = t1;
        r2 = t2;
        return;
      }
      // Not c02: the pair s0, s1 closes (12); c13: s1, t0 (23); else t0, t1 (34).
      _mm_store_sd(cx + nc, pick(c02, pick(c13, s1, t0), s0));
      _mm_store_sd(cy + nc, pick(c02, pick(c13, t0, t1), s1));
      ++nc;
      const __m128d n0 = pick(c02, s0, t0);
      t1 = pick(_mm_andnot_pd(c13, c02), s1, t1);
      t0 = n0;
      if (k == 0) {
        _mm_store_sd(st, t0);
        _mm_store_sd(st + 1, t1);
        _mm_store_sd(st + 2, t2);
        r0 = t0;
        r1 = t1;
        r2 = t2;
        return;
      }
      k -= 2;
      s0 = _mm_load_sd(st + k);
      s1 = _mm_load_sd(st + k + 1);
    }
  };
  const std::size_t ends = points - 1;  // the last point is the piece's last sample
  std::size_t i = 0;
  std::size_t lastValley = points;  // none
  bool rising = m_rising;
  if (!rising && ends > 0) {
    push(m_peakV, pv[0]);
    lastValley = 0;
    i = 1;
    rising = true;
  }
  if (i + 2 <= ends) {
    // The pairs to push, fewer once those closed between neighbours are taken out; the order
    // of cycles beyond the classes in the log is that of the stack alone.
    const std::size_t pushed = (ends - i) / 2 * 2;
    const double* q = pv + i;
    std::size_t left = pushed;
    // The pass closes cycles before the stack would, so log lines for leaving the classes
    // would come in another order: with those lines kept it is taken only where no cycle of
    // this piece can write one, as the piece's points and the whole stack lie within the
    // classes (the stack's k + 3 slots; its top three are in registers and in memory alike).
    const bool noLimitLines = !m_logLimits || (allWithin(pv, points, m_s.Lower, m_s.Upper) &&
                                               allWithin(st, static_cast<std::size_t>(k) + 3,
                                                         m_s.Lower, m_s.Upper));
    if (noLimitLines && rainflow::haveAvx2()) {
      // A pass closes about half of what is left on a noisy signal; after the second, the next
      // would cost about what it saves.
      for (int pass = 0; pass < 2; ++pass) {
        double* const into = t_piece.kept[pass & 1];
        left = closeNeighbours<false>(q, nullptr, left, into, nullptr, cx, cy, nc);
        q = into;
      }
    }
    for (std::size_t j = 0; j + 2 <= left; j += 2) push(q[j], q[j + 1]);
    i += pushed;
    lastValley = i - 1;
  }
  if (i < ends) {
    m_peakV = pv[i];
    m_peakP = positionOf(i);
    rising = false;
  }
  m_k = k;
  const std::uint32_t n = po[points - 1];
  if (lastValley < points) {
    const std::uint64_t valleyP = positionOf(lastValley);
    m_W += walked(valleyP, m_q);
    m_q = valleyP;
    m_d = n - po[lastValley];
  } else {
    m_d += n;
  }
  m_rising = rising;
  m_prevV = pv[points - 1];
  m_prevP = positionOf(points - 1);
  m_nextPos = m_prevP == m_last ? m_first : m_prevP + 1;
  countCycles<kDamage>(cx, cy, nc);
#else
  (void)pv, (void)po, (void)points, (void)positionOf;  // canCountStraight never lets a piece here
#endif
}

// closePair for the cycles countRunEnds noted, all of finite values: the matrix and the room's
// amplitudes four cycles at a time, with classOf's arithmetic in every lane.
template <int kDamage>
void CRainflowCounter::countCycles(const double* cx, const double* cy, std::size_t nc) {
  std::size_t i = 0;
#ifdef KV_RAINFLOW_AVX2
  i = countCycles4(cx, cy, nc, m_s.Matrix, m_cycles, m_logLimits);
#endif
  for (std::size_t j = i; j < nc; ++j) {
    enterCycle(cx[j], cy[j], m_s.Matrix, m_cycles, m_logLimits);
    if constexpr (kDamage == 2) m_damage.Add(cycleDamage(cx[j], cy[j]));
  }
  if constexpr (kDamage == 2) {
    for (std::size_t j = 0; j < i; ++j) m_damage.Add(cycleDamage(cx[j], cy[j]));
  } else if constexpr (kDamage == 1) {
    // pendDamage of each cycle in turn: the room filled, and what to do once it is full.
    const std::size_t capacity = m_s.PendingCapacity;
    double* const room = m_pendingAt;
    std::size_t j = 0;
    while (j < nc) {
      if (m_pending >= capacity) {
        pendBeyondRoom(cx[j], cy[j]);
        ++j;
        continue;
      }
      const std::size_t take = nc - j < capacity - m_pending ? nc - j : capacity - m_pending;
      double* to = room + m_pending;
      for (std::size_t q = 0; q < take; ++q) to[q] = std::fabs(cx[j + q] - cy[j + q]) / 2.0;
      m_pending += take;
      j += take;
    }
  }
}

#ifdef KV_RAINFLOW_AVX2
namespace {
// classOf's limits in four lanes.
struct ClassLimits4 {
  __m256d top, bottom, lower, half, inverse, width, edge, beforeEdge, classes;
};

// classOf in four lanes, for finite values: the same operations, so the same index.
[[gnu::target("avx2"), gnu::always_inline]] inline __m128i classOf4(const ClassLimits4& c,
                                                                     __m256d x) {
  const __m256d above = _mm256_cmp_pd(x, c.top, _CMP_GT_OQ);
  const __m256d below = _mm256_cmp_pd(x, c.bottom, _CMP_LT_OQ);
  const __m256d b = _mm256_add_pd(_mm256_sub_pd(x, c.lower), c.half);
  __m256d index = _mm256_mul_pd(b, c.inverse);
  const __m256d whole = _mm256_cvtepi32_pd(_mm256_cvttpd_epi32(index));
  const __m256d part = _mm256_sub_pd(index, whole);
  const __m256d clear = _mm256_or_pd(_mm256_and_pd(_mm256_cmp_pd(part, c.edge, _CMP_GT_OQ),
                                                   _mm256_cmp_pd(part, c.beforeEdge, _CMP_LT_OQ)),
                                     _mm256_or_pd(above, below));
  if (_mm256_movemask_pd(clear) != 0xF)
    index = _mm256_blendv_pd(_mm256_div_pd(b, c.width), index, clear);
  index = _mm256_blendv_pd(index, c.classes, _mm256_cmp_pd(index, c.classes, _CMP_GE_OQ));
  index = _mm256_blendv_pd(index, _mm256_setzero_pd(), below);
  index = _mm256_blendv_pd(index, c.classes, above);
  return _mm256_cvttpd_epi32(index);
}
}  // namespace

[[gnu::target("avx2,popcnt")]] std::size_t CRainflowCounter::countCycles4(
    const double* cx, const double* cy, std::size_t nc, std::uint64_t* matrix,
    std::uint64_t& cycleTotal, bool limitLines) const {
  if (!rainflow::haveAvx2()) return 0;
  const ClassLimits4 limits{_mm256_set1_pd(m_top),          _mm256_set1_pd(m_bottom),
                            _mm256_set1_pd(m_s.Lower),      _mm256_set1_pd(m_half),
                            _mm256_set1_pd(m_inverseWidth), _mm256_set1_pd(m_s.Width),
                            _mm256_set1_pd(m_edge),         _mm256_set1_pd(1.0 - m_edge),
                            _mm256_set1_pd(static_cast<double>(m_s.ClassCount))};
  const __m256d gate = _mm256_set1_pd(m_s.Gate);
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256d upper = _mm256_set1_pd(m_s.Upper), lower = _mm256_set1_pd(m_s.Lower);
  const __m128i side = _mm_set1_epi32(static_cast<int>(m_s.ClassCount + 1u));
  // Most closed cycles of a noisy signal are below the gate: those at or above it are moved
  // together first, in order, so that the class lookups are only taken for cycles that can
  // count.
  double* const gx = t_piece.gx;
  double* const gy = t_piece.gy;
  std::size_t ng = 0;
  std::size_t i = 0;
  for (; i + 4 <= nc; i += 4) {
    const __m256d X = _mm256_loadu_pd(cx + i);
    const __m256d Y = _mm256_loadu_pd(cy + i);
    const __m256d range = _mm256_andnot_pd(sign, _mm256_sub_pd(X, Y));
    const unsigned gated =
        static_cast<unsigned>(_mm256_movemask_pd(_mm256_cmp_pd(range, gate, _CMP_GE_OQ)));
    const __m256i permute = _mm256_load_si256(
        reinterpret_cast<const __m256i*>(rainflow::kLaneCompress64.index[gated]));
    _mm256_storeu_pd(gx + ng, _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(
                                  _mm256_castpd_si256(X), permute)));
    _mm256_storeu_pd(gy + ng, _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(
                                  _mm256_castpd_si256(Y), permute)));
    ng += static_cast<unsigned>(__builtin_popcount(gated));
  }
  // The lanes past the last gated cycle are looked up too and counted nowhere: finite values.
  _mm256_storeu_pd(gx + ng, lower);
  _mm256_storeu_pd(gy + ng, lower);
  std::uint64_t cycles = 0;
  for (std::size_t g = 0; g < ng; g += 4) {
    const __m256d X = _mm256_loadu_pd(gx + g);
    const __m256d Y = _mm256_loadu_pd(gy + g);
    const unsigned valid = ng - g >= 4 ? 0xFu : (1u << (ng - g)) - 1u;
    if (limitLines) {
      // The lines of a cycle beyond the classes before the next cycle's, as countPair writes
      // them.
      const __m256d beyond = _mm256_or_pd(
          _mm256_or_pd(_mm256_cmp_pd(X, upper, _CMP_GT_OQ), _mm256_cmp_pd(X, lower, _CMP_LT_OQ)),
          _mm256_or_pd(_mm256_cmp_pd(Y, upper, _CMP_GT_OQ), _mm256_cmp_pd(Y, lower, _CMP_LT_OQ)));
      if (static_cast<unsigned>(_mm256_movemask_pd(beyond)) & valid)
        for (unsigned lane = 0; lane < 4; ++lane)
          if (valid & (1u << lane)) logLimits(gx[g + lane], gy[g + lane]);
    }
    const __m128i f = classOf4(limits, X), t = classOf4(limits, Y);
    const unsigned same =
        static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(f, t))));
    const unsigned counted = valid & ~same;
    alignas(16) std::uint32_t cell[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cell), _mm_add_epi32(f, _mm_mullo_epi32(t, side)));
    // A cycle not counted adds nothing to its cell: no branch on the data.
    matrix[cell[0]] += counted & 1u;
    matrix[cell[1]] += (counted >> 1) & 1u;
    matrix[cell[2]] += (counted >> 2) & 1u;
    matrix[cell[3]] += counted >> 3;
    cycles += static_cast<unsigned>(__builtin_popcount(counted));
  }
  cycleTotal += cycles;
  return i;
}
#endif

// closePair's count of one closed cycle of finite values into a matrix and its total, with its
// lines for values beyond the classes where those are kept.
inline void CRainflowCounter::enterCycle(double X, double Y, std::uint64_t* matrix,
                                         std::uint64_t& cycleTotal, bool limitLines) const {
  if (!(std::fabs(X - Y) >= m_s.Gate)) return;
  if (limitLines) logLimits(X, Y);
  const std::uint16_t f = classOf(X);
  const std::uint16_t t = classOf(Y);
  if (f != t) {
    ++cycleTotal;
    ++matrix[f + static_cast<std::size_t>(t) * (m_s.ClassCount + 1u)];
  }
}

std::size_t CRainflowCounter::FeedPoints(const double* v, const std::uint64_t* positions,
                                         std::size_t count) {
  m_maybeNotFinite = true;
  return feed(v, count, [positions](std::size_t i) { return positions[i]; }, OneStep{});
}

std::size_t CRainflowCounter::FeedPoints(const float* v, const std::uint32_t* offsets,
                                         std::uint64_t base, std::size_t count) {
  return feedPointPieces(v, offsets, base, count);
}

std::size_t CRainflowCounter::FeedPoints(const double* v, const std::uint32_t* offsets,
                                         std::uint64_t base, std::size_t count) {
  return feedPointPieces(v, offsets, base, count);
}

template <typename Value, typename PositionAt, typename StepAt>
std::size_t CRainflowCounter::feed(const Value* v, std::size_t count, PositionAt positionAt,
                                   StepAt stepAt) {
  std::size_t i = 0;
  double prev = m_prevV;
  std::uint64_t prevP = m_prevP;
  std::uint64_t d = m_d;
  const std::uint64_t riseLimit = m_L;
  while (i < count && m_state == Running) {
    if (m_rising) {
      while (i < count && v[i] >= prev) {
        prev = v[i];
        prevP = positionAt(i);
        d += stepAt(i);
        ++i;
        if (d > riseLimit) {
          m_searchStatus = -1;
          m_state = m_firstSearch ? FirstSearchFailed : SearchFailed;
          break;
        }
      }
      if (m_state != Running || i == count) break;
      m_peakV = prev;
      m_peakP = prevP;
      m_rising = false;
    }
    const std::uint64_t fallLimit = m_limit;
    while (i < count && v[i] <= prev) {
      prev = v[i];
      prevP = positionAt(i);
      d += stepAt(i);
      ++i;
      if (d > fallLimit) {
        m_searchStatus = -2;
        m_state = m_firstSearch ? FirstSearchFailed : SearchFailed;
        break;
      }
    }
    if (m_state != Running || i == count) break;
    // v[i] rises above the last sample of the fall: that sample is the valley.
    searchDone(m_peakV, m_peakP, prev, prevP);
    // The next search starts at the valley just found.
    d = 0;
    m_rising = true;
  }
  m_prevV = prev;
  m_prevP = prevP;
  m_d = d;
  if (i > 0) {
    const std::uint64_t lastPos = positionAt(i - 1);
    m_nextPos = lastPos == m_last ? m_first : lastPos + 1;
  }
  return i;
}

inline void CRainflowCounter::searchDone(double peakV, std::uint64_t peakP, double valleyV,
                                         std::uint64_t valleyP) {
  if (peakP == m_q) {
    m_searchStatus = -3;
    m_state = m_firstSearch ? FirstSearchFailed : SearchFailed;
    return;
  }
  const std::uint64_t q = m_q;
  m_q = valleyP;
  m_limit = m_L;
  if (m_firstSearch) {
    m_firstSearch = false;
    m_values[1] = peakV;
    m_positions[1] = peakP;
    m_values[2] = valleyV;
    m_positions[2] = valleyP;
    if (valleyP > m_p0) {
      m_W = valleyP - m_p0;
    } else if (valleyP < m_p0) {
      m_W = valleyP - m_p0 + (m_last - m_first);
    } else {
      // The whole loop holds a single peak.
      m_W = m_last - m_first;
      finish();
    }
    return;
  }
  const int k = m_s.Markers ? closeOnStack<true>(peakV, peakP, valleyV, valleyP)
                            : closeOnStack<false>(peakV, peakP, valleyV, valleyP);
  if (k < 0) return;
  m_k = k;
  // Walked distance: a search that wraps past the last position adds last - first for it.
  m_W += walked(valleyP, q);
  // A search that comes back to its own start has been once round the loop.
  if (m_W >= m_L || valleyP == m_p0 || valleyP == q) finish();
}

void CRainflowCounter::finish() {
  closePair(m_k, m_k + 1, 12);
  m_state = Finished;
}

void CRainflowCounter::countPair(int slotX, int slotY, int code, double X, double Y) {
  const std::uint16_t n = m_s.ClassCount;
  std::string* log = m_s.Log;
  if (log && m_s.LogLimits) logLimits(X, Y);
  const std::uint16_t f = classOf(X);
  const std::uint16_t t = classOf(Y);
  if (f != t) {
    ++m_cycles;
    ++m_s.Matrix[f + static_cast<std::size_t>(t) * (n + 1u)];
  }
  if (log && m_s.LogCycles) {
    *log += kv::format("%4f\t%4f\t%4f\t%4f\t%4f\t\n", static_cast<double>(code), X, Y,
                       static_cast<double>(f), static_cast<double>(t));
  }
  if (m_s.Markers) {
    std::vector<std::uint8_t>& marks = *m_s.Markers;
    const std::uint64_t px = m_positions[slotX], py = m_positions[slotY];
    if (px < marks.size()) marks[px] = 1;
    if (py < marks.size()) marks[py] = 1;
  }
}

void CRainflowCounter::logLimits(double X, double Y) const {
  std::string* log = m_s.Log;
  for (double x : {X, Y}) {
    if (x > m_s.Upper) *log += kv::format("Overflow counting (dValue=%f)\n", x);
    if (x < m_s.Lower) *log += kv::format("Underflow counting (dValue=%f)\n", x);
  }
}

void CRainflowCounter::pendBeyondRoom(double X, double Y) {
  // A turning point that is not a finite number has no damage: refused here as it is when
  // cycles are damaged as they close.
  if (!std::isfinite(X) || !std::isfinite(Y)) {
    m_damage.Add(cycleDamage(X, Y));
    return;
  }
  if (m_s.SettleWhenFull) {
    SettleDamage();
    m_pendingAt[m_pending++] = std::fabs(X - Y) / 2.0;
    return;
  }
  m_overflow.push_back(std::fabs(X - Y) / 2.0);
}

#ifdef KV_RAINFLOW_AVX2
namespace {
// SlopePower's products for a whole exponent, four values at a time: the same products in the
// same order, so the same bits in every lane.
[[gnu::target("avx2")]] inline __m256d slopePower4(__m256d r, unsigned e) {
  __m256d result = r, base = r;
  bool first = true;
  while (e) {
    if (e & 1u) {
      result = first ? base : _mm256_mul_pd(result, base);
      first = false;
    }
    e >>= 1;
    if (e) base = _mm256_mul_pd(base, base);
  }
  return result;
}

// amplitudeDamage over an array, four amplitudes at a time, for slopes that SlopePower takes as
// products; the values below four at the end are left to the caller.
[[gnu::target("avx2")]] std::size_t amplitudeDamages4(double* a, std::size_t n, double SD,
                                                      double ND, unsigned k, unsigned ks,
                                                      bool elementary, bool original) {
  const __m256d sd = _mm256_set1_pd(SD), nd = _mm256_set1_pd(ND), one = _mm256_set1_pd(1.0);
  const __m256d zero = _mm256_setzero_pd();
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m256d sa = _mm256_loadu_pd(a + i);
    const __m256d r = _mm256_div_pd(sd, sa);
    // Above the limit (or with the elementary rule) slope k, else slope ks.
    const __m256d steep =
        elementary ? _mm256_castsi256_pd(_mm256_set1_epi64x(-1)) : _mm256_cmp_pd(sa, sd, _CMP_GT_OQ);
    const __m256d p = _mm256_blendv_pd(slopePower4(r, ks), slopePower4(r, k), steep);
    __m256d d = _mm256_div_pd(one, _mm256_mul_pd(nd, p));
    if (original) d = _mm256_and_pd(d, steep);
    d = _mm256_andnot_pd(_mm256_cmp_pd(sa, zero, _CMP_EQ_OQ), d);
    _mm256_storeu_pd(a + i, d);
  }
  return i;
}

bool isSlopeOfProducts(double k) {
  return k >= 1.0 && k <= 16.0 && k == static_cast<double>(static_cast<int>(k));
}
}  // namespace
#endif

// The pow of each cycle is most of the damage's work; where the slopes are whole numbers it is
// taken four cycles at a time, to the same bits as one by one.
void CRainflowCounter::convertAmplitudes(double* a, std::size_t n) const {
  std::size_t i = 0;
#ifdef KV_RAINFLOW_AVX2
  if (isSlopeOfProducts(m_kk) && isSlopeOfProducts(m_ks) && rainflow::haveAvx2())
    i = amplitudeDamages4(a, n, m_SD, m_ND, static_cast<unsigned>(m_kk),
                          static_cast<unsigned>(m_ks), (m_minerFlags & MINER_ELEMENTARY) != 0,
                          (m_minerFlags & MINER_ORIGINAL) != 0);
#endif
  for (; i < n; ++i) a[i] = amplitudeDamage(a[i]);
}

void CRainflowCounter::ConvertPending(std::size_t from, std::size_t to) const {
  if (to > from) convertAmplitudes(m_s.Pending + from, to - from);
}

void CRainflowCounter::SettleDamage() {
  const double* a = m_s.Pending;
  if (m_pending > m_converted) convertAmplitudes(m_s.Pending + m_converted, m_pending - m_converted);
  m_damage.AddAll(a, m_pending);
  for (double Sa : m_overflow) m_damage.Add(amplitudeDamage(Sa));
  m_pending = 0;
  m_converted = 0;
  m_overflow.clear();
}

namespace {
// The points of the stretch counted last on this thread that were not closed yet, in order:
// they could be every point of a stretch but are mostly a few hundred. The room is the
// thread's own and serves its next stretch again, rather than fresh memory of the stretch's
// size, cleared and faulted in, for every stretch kept until the channel is done.
struct OpenPoints {
  std::vector<double> values;
  std::vector<std::uint32_t> offsets;
  void reserve(std::size_t count) {
    if (values.size() >= count) return;
    values.resize(count);
    offsets.resize(count);
  }
};
thread_local OpenPoints t_open;

// The four-point rule over a stretch's points one at a time, on the open points sv, so[0, t):
// `close(b, c)` for every pair it closes; returns the most points held open at once. A point
// that does not turn (a run goes on through it, or a plateau ends after it) gives way to the
// next, as in the counter's search; a channel's points all turn, so this only keeps the rules
// from seeing anything else.
template <typename Value, typename Close>
std::size_t stretchRule(const Value* v, const std::uint32_t* offsets, std::size_t count,
                        double* sv, std::uint32_t* so, std::size_t& open, Close close) {
  std::size_t t = open, deepest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(v[i]);
    if (t >= 2) {
      const double y = sv[t - 2], z = sv[t - 1];
      if (!((z > y && z > x) || (z < y && z < x))) --t;
    } else if (t == 1 && sv[0] == x) {
      t = 0;  // the plateau the stretch starts on
    }
    sv[t] = x;
    so[t] = offsets[i];
    ++t;
    while (t >= 4) {
      const double a = sv[t - 4], b = sv[t - 3], c = sv[t - 2], d = sv[t - 1];
      // The rules of closeOnStack: a peak-valley pair closes inside a valley strictly below its
      // valley and a peak strictly above its peak; a valley-peak pair inside a peak at least as
      // high and a valley at least as low.
      const bool enclosed = b > c ? (a < c && b < d) : (a >= c && b >= d);
      if (!enclosed) break;
      close(b, c);
      sv[t - 3] = d;
      so[t - 3] = so[t - 1];
      t -= 2;
    }
    deepest = t > deepest ? t : deepest;
  }
  open = t;
  return deepest;
}

#ifdef KV_RAINFLOW_AVX2
// Whether every point of v[0, n) is finite and turns: lies strictly above both its neighbours
// or strictly below both (the first and the last have one).
template <typename Value>
[[gnu::target("avx2")]] bool turnsAtEveryPoint(const Value* v, std::size_t n) {
  unsigned bad = n >= 2 && v[0] == v[1] ? 1u : 0u;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(v[i]);
    bad |= x - x == 0.0 ? 0u : 1u;
  }
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const double a = static_cast<double>(v[i - 1]), b = static_cast<double>(v[i]),
                 c = static_cast<double>(v[i + 1]);
    bad |= ((b > a) & (b > c)) | ((b < a) & (b < c)) ? 0u : 1u;
  }
  return bad == 0;
}

// A stretch counted straight, a piece of points at a time (see countSegmentStraight): the
// thread's own room, as the open points are.
struct StretchPieces {
  double values[kPiecePoints + 8];
  double kept[2][kPiecePoints + 16];
  std::uint32_t keptOffsets[2][kPiecePoints + 16];
  std::vector<double> x, y;  // the cycles a piece closes
};
thread_local StretchPieces t_stretch;

// Neighbour passes over each piece of a stretch before its points go to the rule; every pass
// also widens the bounds of the stretch's depth by two (see countSegmentStraight).
constexpr int kStretchPasses = 2;
// Stretches shorter than this go point by point: the pieces' set-up would cost more.
constexpr std::size_t kStraightStretch = 16;
#endif
}  // namespace

template <typename Value>
void CRainflowCounter::CountSegment(const Value* v, const std::uint32_t* offsets,
                                    std::size_t count, CRainflowSegment& out) const {
  const std::size_t side = m_s.ClassCount + 1u;
  out.Matrix.assign(side * side, 0);
  out.Cycles = 0;
  out.DeepestAtLeast = out.DeepestAtMost = 0;
#ifdef KV_RAINFLOW_AVX2
  // The straight road needs what countCycles4 and the neighbour pass need: classOf's own
  // arithmetic, finite points that all turn, and the vector unit.
  if (count >= kStraightStretch && m_widthOk && std::isfinite(m_inverseWidth) &&
      rainflow::haveAvx2() && turnsAtEveryPoint(v, count)) {
    countSegmentStraight(v, offsets, count, out);
    return;
  }
#endif
  t_open.reserve(count);
  double* sv = t_open.values.data();
  std::uint32_t* so = t_open.offsets.data();
  std::uint64_t* matrix = out.Matrix.data();
  std::uint64_t cycles = 0;
  // Damage as the counter takes it in batches: amplitudes, converted a batch at a time.
  constexpr std::size_t kBatch = 1024;
  double amplitudes[kBatch];
  std::size_t waiting = 0;
  rainflow::ExactSum sum;
  const bool damaged = m_s.Damage != nullptr;
  const bool batched = damaged && m_fixedLimit;
  const auto settle = [&] {
    convertAmplitudes(amplitudes, waiting);
    sum.AddAll(amplitudes, waiting);
    waiting = 0;
  };
  std::size_t t = 0;
  const std::size_t deepest = stretchRule(v, offsets, count, sv, so, t, [&](double b, double c) {
    if (std::fabs(b - c) >= m_s.Gate) {
      const std::uint16_t f = classOf(b);
      const std::uint16_t to = classOf(c);
      if (f != to) {
        ++cycles;
        ++matrix[f + static_cast<std::size_t>(to) * side];
      }
    }
    if (batched) {
      amplitudes[waiting++] = std::fabs(b - c) / 2.0;
      if (waiting == kBatch) settle();
    } else if (damaged) {
      sum.Add(cycleDamage(b, c));
    }
  });
  if (waiting) settle();
  out.Values.assign(sv, sv + t);
  out.Offsets.assign(so, so + t);
  out.Cycles = cycles;
  out.Damage = sum;
  out.DeepestAtLeast = out.DeepestAtMost = deepest;
}

template <typename Value>
std::size_t CRainflowCounter::StretchDepth(const Value* v, const std::uint32_t* offsets,
                                           std::size_t count) {
  t_open.reserve(count);
  std::size_t t = 0;
  return stretchRule(v, offsets, count, t_open.values.data(), t_open.offsets.data(), t,
                     [](double, double) {});
}

#ifdef KV_RAINFLOW_AVX2
// CountSegment of finite points that all turn, as countRunEnds counts a piece: each piece of
// the stretch first loses the pairs its neighbours enclose (closeNeighbours), then the rule
// takes what is left, point by point. The same cycles close, in another order, and the same
// points are left open (see CountSegment in the header), so the matrix, total and exact damage
// are the same to the bit.
//
// The depth is seen only at the points the rule takes, where it is the depth point by point:
// a pair a pass closes held at most two points more than the rule held at the last point
// before it that the pass kept (the pair's first point closes nothing below the point before
// it, its second nothing at all), so point by point the stretch held at most two more per
// pass than the rule saw.
template <typename Value>
void CRainflowCounter::countSegmentStraight(const Value* v, const std::uint32_t* offsets,
                                            std::size_t count, CRainflowSegment& out) const {
  StretchPieces& room = t_stretch;
  t_open.reserve(count + 1);
  // A piece closes at most every second point of the stretch, with room for the passes'
  // stores of eight lanes past the last cycle.
  const std::size_t cycleRoom = count / 2 + 16;
  if (room.x.size() < cycleRoom) {
    room.x.resize(cycleRoom);
    room.y.resize(cycleRoom);
  }
  double* const sv = t_open.values.data();
  std::uint32_t* const so = t_open.offsets.data();
  double* const cx = room.x.data();
  double* const cy = room.y.data();
  std::uint64_t* const matrix = out.Matrix.data();
  std::uint64_t cycles = 0;
  rainflow::ExactSum sum;
  std::size_t t = 0, deepest = 0;
  for (std::size_t at = 0; at < count; at += kPiecePoints) {
    const std::size_t n = count - at < kPiecePoints ? count - at : kPiecePoints;
    const double* p;
    if constexpr (sizeof(Value) == sizeof(double)) {
      p = v + at;
    } else {
      for (std::size_t i = 0; i < n; ++i) room.values[i] = static_cast<double>(v[at + i]);
      p = room.values;
    }
    const std::uint32_t* po = offsets + at;
    std::size_t nc = 0, left = n;
    for (int pass = 0; pass < kStretchPasses; ++pass) {
      left = closeNeighbours<true>(p, po, left, room.kept[pass & 1], room.keptOffsets[pass & 1],
                                   cx, cy, nc);
      p = room.kept[pass & 1];
      po = room.keptOffsets[pass & 1];
    }
    for (std::size_t j = 0; j < left; ++j) {
      sv[t] = p[j];
      so[t] = po[j];
      ++t;
      while (t >= 4) {
        const double a = sv[t - 4], b = sv[t - 3], c = sv[t - 2], d = sv[t - 1];
        const bool enclosed = b > c ? (a < c && b < d) : (a >= c && b >= d);
        if (!enclosed) break;
        cx[nc] = b;
        cy[nc] = c;
        ++nc;
        sv[t - 3] = d;
        so[t - 3] = so[t - 1];
        t -= 2;
      }
      deepest = t > deepest ? t : deepest;
    }
    countStretchCycles(cx, cy, nc, matrix, cycles, sum);
  }
  out.Values.assign(sv, sv + t);
  out.Offsets.assign(so, so + t);
  out.Cycles = cycles;
  out.Damage = sum;
  out.DeepestAtLeast = deepest;
  out.DeepestAtMost = deepest + 2 * kStretchPasses;
}

// The cycles of a piece of a stretch into its matrix, total and damage, as CountSegment takes
// each; cx and cy are used up (the damage is taken in their place).
void CRainflowCounter::countStretchCycles(double* cx, double* cy, std::size_t nc,
                                          std::uint64_t* matrix, std::uint64_t& cycleTotal,
                                          rainflow::ExactSum& damage) const {
  // countCycles4 moves up to kPieceCycles gated cycles into the thread's room at a time.
  constexpr std::size_t kChunk = 2048;
  static_assert(kChunk <= kPieceCycles, "a chunk's gated cycles fit the thread's room");
  for (std::size_t done = 0; done < nc; done += kChunk) {
    const std::size_t chunk = nc - done < kChunk ? nc - done : kChunk;
    std::size_t i = countCycles4(cx + done, cy + done, chunk, matrix, cycleTotal, false);
    for (; i < chunk; ++i) enterCycle(cx[done + i], cy[done + i], matrix, cycleTotal, false);
  }
  if (!m_s.Damage) return;
  if (!m_fixedLimit) {
    for (std::size_t i = 0; i < nc; ++i) damage.Add(cycleDamage(cx[i], cy[i]));
    return;
  }
  for (std::size_t i = 0; i < nc; ++i) cx[i] = std::fabs(cx[i] - cy[i]) / 2.0;
  convertAmplitudes(cx, nc);
  damage.AddAll(cx, nc);
}
#endif

template void CRainflowCounter::CountSegment<float>(const float*, const std::uint32_t*,
                                                    std::size_t, CRainflowSegment&) const;
template void CRainflowCounter::CountSegment<double>(const double*, const std::uint32_t*,
                                                     std::size_t, CRainflowSegment&) const;
template std::size_t CRainflowCounter::StretchDepth<float>(const float*, const std::uint32_t*,
                                                           std::size_t);
template std::size_t CRainflowCounter::StretchDepth<double>(const double*, const std::uint32_t*,
                                                            std::size_t);

void CRainflowCounter::AddSegment(const CRainflowSegment& segment) {
  const std::size_t cells = segment.Matrix.size();
  for (std::size_t i = 0; i < cells; ++i) m_s.Matrix[i] += segment.Matrix[i];
  m_cycles += segment.Cycles;
  m_damage.Merge(segment.Damage);
}

// GetClassIndex with its limits taken once per channel: the same operations in the same order,
// so the same index; what it refuses (NaN, a class width that is not positive) goes to it.
//
// The quotient is taken as a product with the reciprocal of the width, which differs from it by
// a few units in the last place at most; only where that could put it on the other side of a
// whole number does the division decide.
inline std::uint16_t CRainflowCounter::classOf(double x) const {
  const std::uint16_t n = m_s.ClassCount;
  if (x > m_top) return n;
  if (x < m_bottom) return 0;
  if (!m_widthOk || x != x) return GetClassIndex(nullptr, n, m_s.Upper, m_s.Lower, m_s.Width, x);
  const double b = x - m_s.Lower + m_half;
  double index = b * m_inverseWidth;
  const double whole = static_cast<double>(static_cast<std::uint32_t>(index));
  if (!(index - whole > m_edge && index - whole < 1.0 - m_edge)) index = b / m_s.Width;
  return index >= n ? n : static_cast<std::uint16_t>(index);
}

// The same arithmetic as CalcCycleDamage, in the same order, so every cycle's damage is the
// same to the last bit; only the per-channel constants are taken from the start.
double CRainflowCounter::cycleDamage(double X, double Y) const {
  if (!m_fixedLimit || !std::isfinite(X) || !std::isfinite(Y))
    return CalcCycleDamage(X, Y, m_s.MinerFlags, *m_s.Damage);
  return amplitudeDamage(std::fabs(X - Y) / 2.0);
}

double CRainflowCounter::amplitudeDamage(double Sa) const {
  if (Sa == 0.0) return 0.0;
  if (Sa > m_SD || (m_minerFlags & MINER_ELEMENTARY))
    return 1.0 / (m_ND * SlopePower(m_SD / Sa, m_kk));
  if (m_minerFlags & MINER_ORIGINAL) return 0.0;
  return 1.0 / (m_ND * SlopePower(m_SD / Sa, m_ks));
}

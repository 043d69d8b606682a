// LURAN files: reading samples through the read window, writing steps, and the statistics the
// float channels keep in their records.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <unistd.h>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "core/dataio/PageStart.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RawBlock.h"
#include "core/dataio/StepMove.h"
#include "core/dataio/VectorClones.h"
#include "core/general/ProgressDlg.h"
#include "platform/AtomicFile.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/CpuFeatures.h"

namespace {

constexpr std::uint64_t kEmptyWindow = 4294967295ULL;
constexpr std::uint64_t kWindowBudget = 524288;
// A run of block reads, each going on where the window before ended, reads windows of this
// many bytes: the system copies a read of 1 MiB out of the page cache about a fifth faster per
// byte than one of half that.
constexpr std::uint64_t kRunBudget = 1048576;
// The block writer encodes up to this many bytes, and at most this many steps (a caller's
// progress and cancel come once per buffer), while the buffer before is written.
constexpr std::uint64_t kWriteBudget = 1048576;
constexpr std::uint64_t kWriteSteps = 32768;

std::uint64_t availableMemory() {
  long pages = ::sysconf(_SC_AVPHYS_PAGES);
  long size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return kWindowBudget * 3;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

template <typename T>
T load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <typename T>
void store(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

std::int64_t truncateToInt64(double v) {
  if (!(v == v)) return 0;
  return static_cast<std::int64_t>(std::clamp(v, -9.2e18, 9.2e18));
}

std::int32_t truncateToInt32(double v) {
  if (!(v == v)) return 0;
  return static_cast<std::int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Plain signed 16-bit steps of n channels (step j, channel c at row[j * n + c]) to physical
// values, out[c][j]. Tiles of 256 steps stay in the first-level cache while the channels are
// picked out of them.
void convertPlainSteps(const std::int16_t* rows, std::size_t steps, int n, const double* scales,
                       const double* offsets, double* const* out, std::size_t at) {
  constexpr std::size_t kTile = 256;
  for (std::size_t t0 = 0; t0 < steps; t0 += kTile) {
    const std::size_t tn = std::min(kTile, steps - t0);
    const std::int16_t* tile = rows + t0 * static_cast<std::size_t>(n);
    for (int c = 0; c < n; ++c) {
      double* __restrict dst = out[c] + at + t0;
      const double sc = scales[c], of = offsets[c];
      const std::int16_t* p = tile + c;
      for (std::size_t j = 0; j < tn; ++j) dst[j] = static_cast<double>(p[j * static_cast<std::size_t>(n)]) * sc + of;
    }
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with AVX2: blocks of four steps by four channels are converted and transposed in
// registers, so every store writes four values of one channel. A separate multiply and add,
// never a fused one: the values must be the plain loop's to the last bit on every processor.
__attribute__((target("avx2"))) void convertPlainStepsAvx2(
    const std::int16_t* rows, std::size_t steps, int n, const double* scales,
    const double* offsets, double* const* out, std::size_t at) {
  const std::size_t N = static_cast<std::size_t>(n);
  const std::size_t steps4 = steps & ~std::size_t{3};
  const int n4 = n & ~3;
  for (int c = 0; c < n4; c += 4) {
    const __m256d sc = _mm256_loadu_pd(scales + c);
    const __m256d of = _mm256_loadu_pd(offsets + c);
    double* d0 = out[c] + at;
    double* d1 = out[c + 1] + at;
    double* d2 = out[c + 2] + at;
    double* d3 = out[c + 3] + at;
    for (std::size_t j = 0; j < steps4; j += 4) {
      const std::int16_t* p = rows + j * N + static_cast<std::size_t>(c);
#define KV_ROW(k)                                                                              \
  _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_loadl_epi64(           \
                                 reinterpret_cast<const __m128i*>(p + (k) * N)))),             \
                             sc),                                                              \
                of)
      const __m256d r0 = KV_ROW(0), r1 = KV_ROW(1), r2 = KV_ROW(2), r3 = KV_ROW(3);
#undef KV_ROW
      const __m256d t0 = _mm256_unpacklo_pd(r0, r1);  // c0: s0 s1 | c2: s0 s1
      const __m256d t1 = _mm256_unpackhi_pd(r0, r1);  // c1: s0 s1 | c3: s0 s1
      const __m256d t2 = _mm256_unpacklo_pd(r2, r3);
      const __m256d t3 = _mm256_unpackhi_pd(r2, r3);
      _mm256_storeu_pd(d0 + j, _mm256_permute2f128_pd(t0, t2, 0x20));
      _mm256_storeu_pd(d1 + j, _mm256_permute2f128_pd(t1, t3, 0x20));
      _mm256_storeu_pd(d2 + j, _mm256_permute2f128_pd(t0, t2, 0x31));
      _mm256_storeu_pd(d3 + j, _mm256_permute2f128_pd(t1, t3, 0x31));
    }
  }
  // The channels and steps that do not fill a block of four.
  for (int c = 0; c < n; ++c) {
    const std::size_t from = c < n4 ? steps4 : 0;
    double* dst = out[c] + at;
    for (std::size_t j = from; j < steps; ++j)
      dst[j] = static_cast<double>(rows[j * N + static_cast<std::size_t>(c)]) * scales[c] + offsets[c];
  }
}

// One pass of the float kernel below: four channels of a group of eight, eight steps at a time.
// A register holds the group's eight 16-bit values of step k in its low lane and of step k + 4
// in its high lane; two rounds of unpacking bring four steps of one channel next to each other
// in each lane, and unpacking those with zeros below turns every value v into the 32-bit
// integer v * 65536, exactly, ready for the conversion. `high` takes channels 4 to 7.
template <bool High>
__attribute__((target("avx2"))) inline void convertFourChannelsFloatAvx2(
    const std::int16_t* rows, std::size_t N, std::size_t from, std::size_t to, float* const* d,
    const float (*scales)[8], const float (*offsets)[8]) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256 s0 = _mm256_load_ps(scales[0]), s1 = _mm256_load_ps(scales[1]);
  const __m256 s2 = _mm256_load_ps(scales[2]), s3 = _mm256_load_ps(scales[3]);
  const __m256 o0 = _mm256_load_ps(offsets[0]), o1 = _mm256_load_ps(offsets[1]);
  const __m256 o2 = _mm256_load_ps(offsets[2]), o3 = _mm256_load_ps(offsets[3]);
  for (std::size_t j = from; j < to; j += 8) {
    const std::int16_t* p = rows + j * N;
#define KV_STEPS(k)                                                                \
  _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + ((k) + 4) * N),         \
                      reinterpret_cast<const __m128i*>(p + (k) * N))
    const __m256i r0 = KV_STEPS(0), r1 = KV_STEPS(1), r2 = KV_STEPS(2), r3 = KV_STEPS(3);
#undef KV_STEPS
    // Steps 0 and 1 (2 and 3) of four channels side by side, then channels 0 and 1 (2 and 3)
    // with their four steps.
    const __m256i a0 = High ? _mm256_unpackhi_epi16(r0, r1) : _mm256_unpacklo_epi16(r0, r1);
    const __m256i a1 = High ? _mm256_unpackhi_epi16(r2, r3) : _mm256_unpacklo_epi16(r2, r3);
    const __m256i b0 = _mm256_unpacklo_epi32(a0, a1), b1 = _mm256_unpackhi_epi32(a0, a1);
#define KV_STORE(i, half, b)                                                                        \
  _mm256_storeu_ps(d[i] + j, _mm256_add_ps(_mm256_mul_ps(_mm256_cvtepi32_ps(half(zero, b)), s##i), o##i))
    KV_STORE(0, _mm256_unpacklo_epi16, b0);
    KV_STORE(1, _mm256_unpackhi_epi16, b0);
    KV_STORE(2, _mm256_unpacklo_epi16, b1);
    KV_STORE(3, _mm256_unpackhi_epi16, b1);
#undef KV_STORE
  }
}

// Plain 16-bit steps to floats in single precision (float(raw) * float(scale) + float(offset)),
// the same operations as the plain loop's, so the floats do not depend on where a block starts.
//
// The values come out of the unpacking as raw * 65536 and are multiplied by scale / 65536
// (`wide`, exact: the caller checks that the division by the power of two is), so the product
// is the same real number as raw * scale and rounds to the same float. Four output streams at a
// time: callers' channel buffers of one size lie a multiple of 4 KiB (and a little) apart, so
// the same step of eight or sixteen channels falls into the same few first-level cache sets,
// and lines get evicted before they are full. The tile's steps stay in the first-level cache
// for the second pass over a group of eight.
__attribute__((target("avx2"))) void convertPlainStepsFloatAvx2(
    const std::int16_t* rows, std::size_t steps, int n, const float* scales, const float* wide,
    const float* offsets, float* const* out, std::size_t at) {
  const std::size_t N = static_cast<std::size_t>(n);
  const std::size_t steps8 = steps & ~std::size_t{7};
  const int n8 = n & ~7;
  // Tiles of about 8 KiB of steps.
  const std::size_t tileSteps = std::max<std::size_t>(64, (std::size_t{4096} / N) & ~std::size_t{7});
  for (std::size_t tile = 0; tile < steps8; tile += tileSteps) {
    const std::size_t tEnd = std::min(steps8, tile + tileSteps);
    for (int c = 0; c < n8; c += 8) {
      alignas(32) float sc[8][8], of[8][8];
      float* d[8];
      for (int i = 0; i < 8; ++i) {
        std::fill_n(sc[i], 8, wide[c + i]);
        std::fill_n(of[i], 8, offsets[c + i]);
        d[i] = out[c + i] + at;
      }
      convertFourChannelsFloatAvx2<false>(rows + c, N, tile, tEnd, d, sc, of);
      convertFourChannelsFloatAvx2<true>(rows + c, N, tile, tEnd, d + 4, sc + 4, of + 4);
    }
  }
  // The channels and steps that do not fill a block of eight.
  for (int c = 0; c < n; ++c) {
    const std::size_t from = c < n8 ? steps8 : 0;
    float* dst = out[c] + at;
    for (std::size_t j = from; j < steps; ++j)
      dst[j] = static_cast<float>(rows[j * N + static_cast<std::size_t>(c)]) * scales[c] + offsets[c];
  }
}


// The same with AVX-512 (its 16-bit word forms), where the processor has them and the steps
// hold a multiple of sixteen channels. Two passes over tiles of 256 steps of sixteen channels
// (a unit): word permutes across pairs of registers turn sixteen steps of the sixteen channels
// into eight registers of two channels' sixteen steps, kept in a stage of 8 KiB; each channel's
// row of the stage is then widened, converted and stored as one run of whole 64-byte stores.
// The outputs are written one channel at a time because the callers' buffers of one size lie a
// multiple of 4 KiB (and a little) apart, and stores that take turns over many of them evict
// each other's lines from the first-level cache before they are full; the two passes run
// interleaved, the permutes of the next unit between the channels of this one, so that the
// window's loads overlap the stores. The values are float(raw) * scale + offset, rounded after
// each operation, as in the plain loop.
namespace word_transpose {

// Indices for _mm512_permutex2var_epi16 (0-31 the first source's words, 32-63 the second's).
// Level 1 takes two registers of two steps of sixteen channels each and gives eight channels
// (half h) of the four steps; level 2 two of those (four steps each) and gives four channels of
// eight steps; level 3 two channels of sixteen steps. In each, a channel's steps are in order,
// one channel after the other.
struct Indices {
  alignas(64) std::uint16_t level[3][2][32];
};

constexpr Indices makeIndices() {
  Indices t{};
  for (int h = 0; h < 2; ++h)
    for (int c = 0; c < 8; ++c)
      for (int s = 0; s < 4; ++s)
        t.level[0][h][c * 4 + s] = static_cast<std::uint16_t>((s < 2 ? 0 : 32) + 16 * (s % 2) + c + 8 * h);
  for (int level = 1; level < 3; ++level) {
    const int channels = 8 >> level, steps = 4 << level;  // per output
    for (int h = 0; h < 2; ++h)
      for (int c = 0; c < channels; ++c)
        for (int s = 0; s < steps; ++s)
          t.level[level][h][c * steps + s] = static_cast<std::uint16_t>(
              (s < steps / 2 ? 0 : 32) + (c + channels * h) * (steps / 2) + s % (steps / 2));
  }
  return t;
}

constexpr Indices kIndices = makeIndices();
constexpr std::size_t kTile = 256;
// A unit's stage: per pair of channels and group of sixteen steps, the pair's two rows.
using Stage = std::int16_t[8][kTile / 16][32];

}  // namespace word_transpose

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined vector, which its
// own flow analysis then reports as used uninitialised once they are inlined here.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// Sixteen steps of sixteen channels from `p` (steps N words apart) into the stage's group g.
template <bool Packed>
__attribute__((target("avx2,avx512f,avx512bw"), always_inline)) inline void transposeSixteenSteps(
    const std::int16_t* p, std::size_t N, word_transpose::Stage& stage, std::size_t g) {
  using word_transpose::kIndices;
  const auto load = [&](int k) __attribute__((always_inline, target("avx2,avx512f,avx512bw"))) {
    // Steps 2k and 2k + 1: one load where the steps hold just the sixteen channels.
    if constexpr (Packed) return _mm512_loadu_si512(p + 2 * k * N);
    return _mm512_inserti64x4(
        _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2 * k * N))),
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + (2 * k + 1) * N)), 1);
  };
  const __m512i l00 = _mm512_load_si512(kIndices.level[0][0]), l01 = _mm512_load_si512(kIndices.level[0][1]);
  const __m512i l10 = _mm512_load_si512(kIndices.level[1][0]), l11 = _mm512_load_si512(kIndices.level[1][1]);
  const __m512i l20 = _mm512_load_si512(kIndices.level[2][0]), l21 = _mm512_load_si512(kIndices.level[2][1]);
  const __m512i r0 = load(0), r1 = load(1), r2 = load(2), r3 = load(3);
  const __m512i r4 = load(4), r5 = load(5), r6 = load(6), r7 = load(7);
  // aMH: steps 4M to 4M + 3 of channels 8H to 8H + 7.
  const __m512i a00 = _mm512_permutex2var_epi16(r0, l00, r1), a01 = _mm512_permutex2var_epi16(r0, l01, r1);
  const __m512i a10 = _mm512_permutex2var_epi16(r2, l00, r3), a11 = _mm512_permutex2var_epi16(r2, l01, r3);
  const __m512i a20 = _mm512_permutex2var_epi16(r4, l00, r5), a21 = _mm512_permutex2var_epi16(r4, l01, r5);
  const __m512i a30 = _mm512_permutex2var_epi16(r6, l00, r7), a31 = _mm512_permutex2var_epi16(r6, l01, r7);
  // bMHK: steps 8M to 8M + 7 of channels 8H + 4K to 8H + 4K + 3.
  const __m512i b000 = _mm512_permutex2var_epi16(a00, l10, a10), b001 = _mm512_permutex2var_epi16(a00, l11, a10);
  const __m512i b010 = _mm512_permutex2var_epi16(a01, l10, a11), b011 = _mm512_permutex2var_epi16(a01, l11, a11);
  const __m512i b100 = _mm512_permutex2var_epi16(a20, l10, a30), b101 = _mm512_permutex2var_epi16(a20, l11, a30);
  const __m512i b110 = _mm512_permutex2var_epi16(a21, l10, a31), b111 = _mm512_permutex2var_epi16(a21, l11, a31);
  // The sixteen steps of channel pair 4H + 2K + L.
  const auto pair = [&](int q, __m512i x, __m512i y, __m512i index) __attribute__((always_inline, target("avx2,avx512f,avx512bw"))) {
    _mm512_store_si512(stage[q][g], _mm512_permutex2var_epi16(x, index, y));
  };
  pair(0, b000, b100, l20), pair(1, b000, b100, l21), pair(2, b001, b101, l20), pair(3, b001, b101, l21);
  pair(4, b010, b110, l20), pair(5, b010, b110, l21), pair(6, b011, b111, l20), pair(7, b011, b111, l21);
}

template <bool Packed>
__attribute__((target("avx2,avx512f,avx512bw"), optimize("fp-contract=off"))) void convertPlainStepsFloatAvx512(
    const std::int16_t* rows, std::size_t steps, int n, const float* scales, const float* offsets,
    float* const* out, std::size_t at) {
  using word_transpose::kTile;
  const std::size_t N = static_cast<std::size_t>(n);
  const std::size_t steps16 = steps & ~std::size_t{15};
  const std::size_t groupsOfChannels = N / 16;
  const std::size_t units = (steps16 + kTile - 1) / kTile * groupsOfChannels;
  alignas(64) word_transpose::Stage stages[2];
  // Unit u: tile u / groupsOfChannels, channels 16 * (u % groupsOfChannels) on.
  const auto tileSteps = [&](std::size_t u) { return std::min(kTile, steps16 - u / groupsOfChannels * kTile); };
  const auto unitRows = [&](std::size_t u) { return rows + u / groupsOfChannels * kTile * N + u % groupsOfChannels * 16; };
  if (units > 0)
    for (std::size_t g = 0; g < tileSteps(0) / 16; ++g) transposeSixteenSteps<Packed>(unitRows(0) + g * 16 * N, N, stages[0], g);
  for (std::size_t u = 0; u < units; ++u) {
    const std::size_t groups = tileSteps(u) / 16;
    const std::size_t nextGroups = u + 1 < units ? tileSteps(u + 1) / 16 : 0;
    const std::int16_t* next = u + 1 < units ? unitRows(u + 1) : nullptr;
    const word_transpose::Stage& stage = stages[u % 2];
    const std::size_t from = u / groupsOfChannels * kTile;
    for (std::size_t i = 0; i < 16; ++i) {
      // Group i of the next unit (a tile has at most sixteen groups of sixteen steps).
      if (i < nextGroups) transposeSixteenSteps<Packed>(next + i * 16 * N, N, stages[(u + 1) % 2], i);
      const std::size_t c = u % groupsOfChannels * 16 + i;
      const __m512 sc = _mm512_set1_ps(scales[c]), of = _mm512_set1_ps(offsets[c]);
      float* dst = out[c] + at + from;
      for (std::size_t g = 0; g < groups; ++g) {
        const __m256i raw = _mm256_load_si256(reinterpret_cast<const __m256i*>(stage[i / 2][g] + 16 * (i % 2)));
        const __m512 v = _mm512_cvtepi32_ps(_mm512_cvtepi16_epi32(raw));
        _mm512_storeu_ps(dst + 16 * g, _mm512_add_ps(_mm512_mul_ps(v, sc), of));
      }
    }
  }
  // The steps that do not fill a group of sixteen.
  for (int c = 0; c < n; ++c) {
    float* dst = out[c] + at;
    for (std::size_t j = steps16; j < steps; ++j)
      dst[j] = static_cast<float>(rows[j * N + static_cast<std::size_t>(c)]) * scales[c] + offsets[c];
  }
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

// Per channel the smallest and largest raw value of `steps` plain 16-bit steps of N channels,
// folded into lo[c] and hi[c].
void rawExtremesPlain(const std::int16_t* rows, std::size_t steps, std::size_t N, std::int16_t* lo,
                      std::int16_t* hi) {
  for (std::size_t j = 0; j < steps; ++j, rows += N)
    for (std::size_t c = 0; c < N; ++c) {
      lo[c] = std::min(lo[c], rows[c]);
      hi[c] = std::max(hi[c], rows[c]);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen channels per register, down every step; the last sixteen channels overlap the group
// before when N is no multiple of sixteen (an extreme taken twice is the same extreme).
__attribute__((target("avx2"))) void rawExtremesAvx2(const std::int16_t* rows, std::size_t steps,
                                                     std::size_t N, std::int16_t* lo,
                                                     std::int16_t* hi) {
  for (std::size_t c0 = 0; c0 < N; c0 += 16) {
    const std::size_t c = std::min(c0, N - 16);
    auto* l = reinterpret_cast<__m256i*>(lo + c);
    auto* h = reinterpret_cast<__m256i*>(hi + c);
    __m256i l0 = _mm256_loadu_si256(l), h0 = _mm256_loadu_si256(h);
    __m256i l1 = l0, h1 = h0;
    const std::int16_t* p = rows + c;
    std::size_t j = 0;
    for (; j + 2 <= steps; j += 2, p += 2 * N) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + N));
      l0 = _mm256_min_epi16(l0, a);
      h0 = _mm256_max_epi16(h0, a);
      l1 = _mm256_min_epi16(l1, b);
      h1 = _mm256_max_epi16(h1, b);
    }
    if (j < steps) {
      const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      l0 = _mm256_min_epi16(l0, a);
      h0 = _mm256_max_epi16(h0, a);
    }
    _mm256_storeu_si256(l, _mm256_min_epi16(l0, l1));
    _mm256_storeu_si256(h, _mm256_max_epi16(h0, h1));
  }
}
#endif

void rawExtremes(const std::int16_t* rows, std::size_t steps, std::size_t N, std::int16_t* lo,
                 std::int16_t* hi) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (N >= 16 && kv::ProcessorHasAvx2()) return rawExtremesAvx2(rows, steps, N, lo, hi);
#endif
  rawExtremesPlain(rows, steps, N, lo, hi);
}

// `wide` holds scale / 65536 for the AVX2 kernel, or is null when that division is not exact
// for some channel (a scale below about 1e-33), which then takes the plain loop; the AVX-512
// kernel multiplies by the scale itself.
void convertPlainStepsFloat(const std::int16_t* rows, std::size_t steps, int n, const float* scales,
                            const float* wide, const float* offsets, float* const* out,
                            std::size_t at) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (n % 16 == 0 && kv::ProcessorHasAvx512Bw())
    return n == 16 ? convertPlainStepsFloatAvx512<true>(rows, steps, n, scales, offsets, out, at)
                   : convertPlainStepsFloatAvx512<false>(rows, steps, n, scales, offsets, out, at);
  if (wide && kv::ProcessorHasAvx2()) return convertPlainStepsFloatAvx2(rows, steps, n, scales, wide, offsets, out, at);
#endif
  const std::size_t N = static_cast<std::size_t>(n);
  for (int c = 0; c < n; ++c) {
    float* dst = out[c] + at;
    for (std::size_t j = 0; j < steps; ++j)
      dst[j] = static_cast<float>(rows[j * N + static_cast<std::size_t>(c)]) * scales[c] + offsets[c];
  }
}

}  // namespace

void CLuran::ResetFrameCache() {
  m_firstHeld = kEmptyWindow;
  m_held = 0;
  m_windowBytes = 0;
  m_cacheA[0] = -1;
  m_cacheA[1] = 0;
}

void CLuran::AllocateBuffers(const double* gains, int rescale, int value) {
  m_headerArg = value;
  m_largest = LargestSampleCount();
  ResetFrameCache();
  const int n = m_header.channelCount;
  m_step.assign(static_cast<std::size_t>(n) + 1, 0.0);
  const std::uint64_t budget = std::min(availableMemory() / 3, kWindowBudget);
  const std::uint64_t divisor = m_header.dataType == 2 ? m_bytesPerStep : m_bytesPerStep + 1;
  const std::uint64_t q = divisor > 0 ? budget / divisor : 0;
  // Without a data file there is nothing to hold; the step size, outside input, then sizes no
  // window.
  m_capacity = m_dataFile.IsOpen()
                   ? std::min<std::uint64_t>(std::max<std::uint64_t>(m_header.sampleCount, 1),
                                             q > 1 ? q - 1 : 1)
                   : 0;
  const std::uint64_t runSteps = m_bytesPerStep > 0 ? std::min(availableMemory() / 3, kRunBudget) / m_bytesPerStep : 0;
  m_runCapacity = m_capacity == 0 ? 0
                                  : std::max(m_capacity, std::min<std::uint64_t>(std::max<std::uint64_t>(m_header.sampleCount, 1), runSteps));
  m_samples.reset();
  if (m_header.dataType != 1 && m_header.dataType != 256 && m_header.dataType != 2) m_header.dataType = -1;
  allocateWindow(m_capacity);
  if (m_samples) std::memset(m_samples->Data(), 0, m_samples->Count() * m_samples->ElementSize());
  m_rescale = rescale != 0;
  m_ratio.assign(static_cast<std::size_t>(n) + 1, 1.0);
  m_savedPreLoad.assign(static_cast<std::size_t>(n) + 1, 0.0);
  if (m_rescale && gains) {
    for (int k = 1; k <= n; ++k) {
      const DS_Typ& d = *Channel(k);
      const double gain = DS_IsScaledInteger(d.storageCode) ? d.fullScale / 20.0 : d.fullScale;
      m_ratio[k] = gains[k] != 0.0 ? gain / gains[k] : 1.0;
      m_savedPreLoad[k] = d.preLoad;
      SetChannelGain(k, gains[k], 0.0);
    }
  }
  AllocateWorkArrays();
  m_phys.assign(static_cast<std::size_t>(n) + 1, 0.0);
}

void CLuran::FreeBuffers() {
  ResetFrameCache();
  m_runWindow.release();
  m_phys.clear();
  m_writeStep.clear();
  m_writeBlocks = {};
  m_writeRaw = {};
  m_writeMoved = {};
  m_writeWords = {};
  m_sourcePieces = {};
  CInputfile::FreeBuffers();
}

std::uint64_t CLuran::clampIndex(std::uint64_t s) const {
  if (s > m_largest) s = m_largest;
  if (s == 0) s = 1;
  return s;
}

// A window buffer of `steps` steps, with room to start them at a page (see PageStart.h), of the
// file's element type (none for a type the file cannot hold).
void CLuran::allocateWindow(std::uint64_t steps) {
  const std::uint64_t bytes = steps * m_bytesPerStep + kv::kPageSize;
  if (m_header.dataType == 1 || m_header.dataType == 256)
    m_samples = std::make_unique<MESSWERTE_INT16>(static_cast<std::size_t>((bytes + 1) / 2 + 1));
  else if (m_header.dataType == 2)
    m_samples = std::make_unique<MESSWERTE_FLOAT>(static_cast<std::size_t>((bytes + 3) / 4 + 1));
}

const std::uint8_t* CLuran::fillWindow(std::uint64_t& s, bool run) {
  s = clampIndex(s);
  if (!m_samples || m_bytesPerStep == 0 || m_capacity == 0) return nullptr;
  if (m_firstHeld != kEmptyWindow && s >= m_firstHeld && s < m_firstHeld + m_held)
    return m_windowBase + (s - m_firstHeld) * m_bytesPerStep;
  // A block read that goes on where the window ended takes the wider window. It lies in whole
  // huge pages, which the system maps with one entry each where it can: its copy out of the
  // page cache into 1 MiB of ordinary pages takes about a tenth longer, one walk of the page
  // tables per 4 KiB. The memory is kept for the next file.
  const bool wide = run && m_firstHeld != kEmptyWindow && s == m_firstHeld + m_held && m_runCapacity > m_capacity;
  const std::uint64_t steps = wide ? m_runCapacity : m_capacity;
  const std::size_t want = static_cast<std::size_t>(steps * m_bytesPerStep);
  std::uint8_t* base;
  std::size_t lead = 0;
  if (wide) {
    if (m_runWindow.size() < want) m_runWindow.allocate(want);
    base = m_runWindow.data();
  } else {
    auto* data = static_cast<std::uint8_t*>(m_samples->Data());
    lead = kv::PageLead(data, m_samples->ElementSize());
    base = data + lead * m_samples->ElementSize();
  }
  std::size_t got = 0;
  if (m_dataFile.IsOpen()) {
    // A run of windows goes on where the file is, without a call of its own to seek there (the
    // position is unknown while a read that may fail runs).
    const std::uint64_t pos = m_dataOffset + (s - 1) * m_bytesPerStep;
    if (pos != m_dataPos) m_dataFile.Seek(static_cast<std::int64_t>(pos), CFile::begin);
    m_dataPos = ~0ULL;
    got = wide ? m_dataFile.Read(base, want) : m_samples->ReadFrom(m_dataFile, want, lead);
    m_dataPos = pos + got;
  }
  // Steps beyond the end of a short data file read as zeros, not as what a former window held.
  if (got < want) std::memset(base + got, 0, want - got);
  m_windowBytes = got;
  m_firstHeld = s;
  m_held = steps;
  m_windowBase = base;
  return base;
}

double CLuran::decode(int k, const std::uint8_t* step) const {
  const DS_Typ& d = m_header.channels[static_cast<std::size_t>(k)];
  double raw;
  switch (d.storageCode) {
    case DS_STORE_INT16: {
      const std::uint8_t* p = step + 2 * static_cast<std::size_t>(d.positionInStep);
      if (d.isSigned) {
        const std::int16_t v = load<std::int16_t>(p);
        const std::int16_t m = static_cast<std::int16_t>(d.bitMask & 0xFFFF);
        raw = static_cast<double>(static_cast<std::int16_t>(v & m) >> d.bitShift);
      } else {
        const std::uint16_t v = load<std::uint16_t>(p);
        const std::uint16_t m = static_cast<std::uint16_t>(d.bitMask & 0xFFFF);
        raw = static_cast<double>(static_cast<std::uint16_t>(v & m) >> d.bitShift);
      }
      break;
    }
    case DS_STORE_FLOAT32:
      return load<float>(step + 4 * static_cast<std::size_t>(d.positionInStep));
    case DS_STORE_INT32: {
      const std::uint32_t v = load<std::uint32_t>(step + 2 * static_cast<std::size_t>(d.positionInStep));
      raw = static_cast<double>(static_cast<std::int32_t>(v & static_cast<std::uint32_t>(d.bitMask)));
      break;
    }
    case DS_STORE_UINT32: {
      const std::uint32_t v = load<std::uint32_t>(step + 2 * static_cast<std::size_t>(d.positionInStep));
      raw = static_cast<double>(v & static_cast<std::uint32_t>(d.bitMask));
      break;
    }
    default: return std::nan("");
  }
  if (m_rescale && static_cast<std::size_t>(k) < m_ratio.size()) {
    const double mid = static_cast<double>(d.RawCentre());
    raw = std::trunc(mid + (raw - mid) * m_ratio[k] + 0.5);
  }
  return raw;
}

double* CLuran::ReadStep(std::uint64_t index, double** out, int) {
  const int n = m_header.channelCount;
  if (m_step.size() < static_cast<std::size_t>(n) + 1) m_step.assign(static_cast<std::size_t>(n) + 1, 0.0);
  const std::uint8_t* step = fillWindow(index);
  if (step) {
    for (int i = 1; i <= n; ++i) {
      const double v = decode(m_channelOrder[static_cast<std::size_t>(i)], step);
      if (!std::isnan(v)) m_step[i] = v;
    }
  }
  if (out) *out = m_step.data();
  return m_step.data();
}

double* CLuran::ReadStepPhysical(std::uint64_t index, double* values, int) {
  return PhysicalStep(index, m_phys, values, 0);
}

double CLuran::ReadValue(std::uint64_t index, int slot, int) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= m_channelOrder.size() || slot > m_header.channelCount)
    throw std::invalid_argument("channel outside the channel order");
  const int k = m_channelOrder[static_cast<std::size_t>(slot)];
  if (k < 1 || k > m_header.channelCount) return 0.0;
  const std::uint8_t* step = fillWindow(index);
  if (!step) return 0.0;
  const double v = decode(k, step);
  return std::isnan(v) ? 0.0 : v;
}

template <typename Convert>
std::uint64_t CLuran::walkWindows(std::uint64_t first, std::uint64_t count, Convert convert) {
  std::uint64_t done = 0;
  while (done < count) {
    std::uint64_t s = first + done;
    const std::uint8_t* base = fillWindow(s, true);
    if (!base) break;
    const std::size_t steps =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_firstHeld + m_held - s, count - done));
    convert(base, steps, static_cast<std::size_t>(done));
    done += steps;
  }
  return done;
}

std::uint64_t CLuran::ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                        double* const* out) {
  if (m_largest == 0) m_largest = LargestSampleCount();
  const std::uint64_t total = m_largest;
  count = BlockCount(first, count, total, out);
  if (count == 0 || !m_samples) return 0;
  const StepLayout layout = stepLayout(out);
  return walkWindows(first, count, [&](const std::uint8_t* base, std::size_t steps, std::size_t done) {
    convertSteps(layout, base, steps, out, done);
  });
}

std::uint64_t CLuran::ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                             float* const* out) {
  if (m_largest == 0) m_largest = LargestSampleCount();
  count = BlockCount(first, count, m_largest, out);
  if (count == 0 || !m_samples) return 0;
  const StepLayout layout = stepLayout(out);
  if (!layout.plain) return CInputfile::ReadBlockPhysicalFloat(first, count, out);
  const int n = m_header.channelCount;
  std::vector<float> scales(layout.scales.begin(), layout.scales.end());
  std::vector<float> offsets(layout.offsets.begin(), layout.offsets.end());
  std::vector<float> wide(scales.size());
  bool exact = true;
  for (std::size_t c = 0; c < scales.size(); ++c) {
    wide[c] = scales[c] * 0x1p-16f;
    exact = exact && (std::isnan(scales[c]) || wide[c] * 0x1p16f == scales[c]);
  }
  return walkWindows(first, count, [&](const std::uint8_t* base, std::size_t steps, std::size_t done) {
    // The window holds 16-bit elements, so its steps can be taken as such.
    convertPlainStepsFloat(reinterpret_cast<const std::int16_t*>(base), steps, n, scales.data(),
                           exact ? wide.data() : nullptr, offsets.data(), out, done);
  });
}

bool CLuran::ReadsBlocksConcurrently() const {
  return m_samples && m_capacity > 0 && m_dataFile.IsOpen() && !m_rescale;
}

// The steps of the block lie one after the other in the data file: one positional read into the
// caller's memory, converted as the window is.
std::uint64_t CLuran::ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count,
                                          double* const* out,
                                          std::vector<unsigned char>& scratch) const {
  count = BlockCount(first, count, LargestSampleCount(), out);
  if (count == 0 || m_bytesPerStep == 0) return 0;
  const std::size_t bytes = static_cast<std::size_t>(count * m_bytesPerStep);
  // Whole 16-bit elements, as the window holds them, from a page on (see PageStart.h).
  if (scratch.size() < bytes + 2 + kv::kPageSize) scratch.resize(bytes + 2 + kv::kPageSize);
  std::uint8_t* const rows = scratch.data() + kv::PageLead(scratch.data(), 1);
  const std::size_t got = m_dataFile.ReadAt(rows, bytes, m_dataOffset + (first - 1) * m_bytesPerStep);
  // Steps beyond the end of the data file read as zeros, as through the window.
  if (got < bytes) std::memset(rows + got, 0, bytes - got);
  convertSteps(stepLayout(out), rows, static_cast<std::size_t>(count), out, 0);
  return count;
}

bool CLuran::plainSteps() const {
  const int n = m_header.channelCount;
  bool plain = !m_rescale && m_bytesPerStep == 2 * static_cast<std::uint64_t>(n);
  for (int c = 1; c <= n && plain; ++c) {
    const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
    plain = m_channelOrder[static_cast<std::size_t>(c)] == c && d.positionInStep == c - 1 &&
            d.storageCode == DS_STORE_INT16 && d.isSigned && d.bitShift == 0 &&
            (d.bitMask & 0xFFFF) == 0xFFFF;
  }
  return plain;
}

template <typename T>
CLuran::StepLayout CLuran::stepLayout(T* const* out) const {
  const int n = m_header.channelCount;
  StepLayout layout;
  // The common layout of 16-bit files gets a loop of its own.
  layout.plain = plainSteps();
  layout.scales.resize(static_cast<std::size_t>(n));
  layout.offsets.resize(static_cast<std::size_t>(n));
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
    layout.plain = layout.plain && out[c - 1];
    layout.scales[c - 1] = d.scale;
    layout.offsets[c - 1] = d.offset;
  }
  return layout;
}

std::int64_t CLuran::ReadBlockExtremes(std::uint64_t first, std::uint64_t count, double* minima,
                                       double* maxima) const {
  const int n = m_header.channelCount;
  if (n <= 0 || !ReadsBlocksConcurrently() || !plainSteps()) return -1;
  // raw * scale + offset, rounded twice, never decreases with raw for a positive finite scale
  // and a finite offset, and never increases for a negative one; equal values of different raw
  // values are the same bits (a zero sum of a nonzero product is +0), so the first extreme
  // value of the scan and the mapped raw extreme agree to the bit.
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
    if (!std::isfinite(d.scale) || d.scale == 0.0 || !std::isfinite(d.offset)) return -1;
  }
  count = BlockCount(first, count, LargestSampleCount(), minima);
  if (count == 0 || !maxima) return 0;
  const std::size_t N = static_cast<std::size_t>(n);
  // Pieces that stay in the second-level cache between the read and the scan.
  const std::uint64_t pieceSteps = std::max<std::uint64_t>(1, kWindowBudget / 2 / (2 * N));
  const std::size_t pieces = static_cast<std::size_t>((count + pieceSteps - 1) / pieceSteps);
  std::vector<std::int16_t> lows(pieces * N, INT16_MAX), highs(pieces * N, INT16_MIN);
  kv::parallelFor(pieces, [&](std::size_t p) {
    const std::uint64_t from = first + p * pieceSteps;
    const std::size_t steps = static_cast<std::size_t>(std::min(pieceSteps, first + count - from));
    const std::size_t bytes = steps * 2 * N;
    thread_local std::vector<std::int16_t> scratch;
    if (scratch.size() < bytes / 2 + kv::kPageSize / 2) scratch.resize(bytes / 2 + kv::kPageSize / 2);
    std::int16_t* rows = scratch.data() + kv::PageLead(scratch.data(), sizeof(std::int16_t));
    const std::size_t got = m_dataFile.ReadAt(rows, bytes, m_dataOffset + (from - 1) * m_bytesPerStep);
    // Steps beyond the end of the data file read as zeros, as through the window.
    if (got < bytes) std::memset(reinterpret_cast<std::uint8_t*>(rows) + got, 0, bytes - got);
    rawExtremes(rows, steps, N, lows.data() + p * N, highs.data() + p * N);
  });
  for (std::size_t c = 0; c < N; ++c) {
    std::int16_t lo = INT16_MAX, hi = INT16_MIN;
    for (std::size_t p = 0; p < pieces; ++p) {
      lo = std::min(lo, lows[p * N + c]);
      hi = std::max(hi, highs[p * N + c]);
    }
    const DS_Typ& d = m_header.channels[c + 1];
    const double atLow = static_cast<double>(lo) * d.scale + d.offset;
    const double atHigh = static_cast<double>(hi) * d.scale + d.offset;
    minima[c] = d.scale > 0.0 ? atLow : atHigh;
    maxima[c] = d.scale > 0.0 ? atHigh : atLow;
  }
  return static_cast<std::int64_t>(count);
}

void CLuran::convertSteps(const StepLayout& layout, const std::uint8_t* base, std::size_t steps,
                          double* const* out, std::size_t at) const {
  const int n = m_header.channelCount;
  const std::size_t B = static_cast<std::size_t>(m_bytesPerStep);
  if (layout.plain) {
    // The buffers hold 16-bit elements, so their steps can be taken as such.
    const auto* rows = reinterpret_cast<const std::int16_t*>(base);
#if defined(__x86_64__) && defined(__GNUC__)
    if (kv::ProcessorHasAvx2())
      convertPlainStepsAvx2(rows, steps, n, layout.scales.data(), layout.offsets.data(), out, at);
    else
#endif
      convertPlainSteps(rows, steps, n, layout.scales.data(), layout.offsets.data(), out, at);
    return;
  }
  for (int c = 1; c <= n; ++c) {
    double* dst = out[c - 1];
    if (!dst) continue;
    dst += at;
    const int k = m_channelOrder[static_cast<std::size_t>(c)];
    const DS_Typ& d = m_header.channels[static_cast<std::size_t>(k)];
    const DS_Typ& dc = m_header.channels[static_cast<std::size_t>(c)];
    const double scale = dc.scale, offset = dc.offset;
    const bool scaled = DS_IsScaledInteger(dc.storageCode);
    if (!m_rescale && d.storageCode == DS_STORE_INT16 && d.isSigned && d.bitShift == 0 &&
        (d.bitMask & 0xFFFF) == 0xFFFF && scaled) {
      const std::uint8_t* p = base + 2 * static_cast<std::size_t>(d.positionInStep);
      for (std::size_t j = 0; j < steps; ++j, p += B)
        dst[j] = static_cast<double>(load<std::int16_t>(p)) * scale + offset;
    } else if (d.storageCode == DS_STORE_FLOAT32 && !scaled) {
      const std::uint8_t* p = base + 4 * static_cast<std::size_t>(d.positionInStep);
      for (std::size_t j = 0; j < steps; ++j, p += B) dst[j] = load<float>(p);
    } else {
      const std::uint8_t* p = base;
      for (std::size_t j = 0; j < steps; ++j, p += B) {
        double raw = decode(k, p);
        if (std::isnan(raw)) raw = 0.0;
        dst[j] = RawToPhysical(c, raw, 2);
      }
    }
  }
}

void CLuran::encodeStep(const double* values, int useOrder, std::uint8_t* step) const {
  const std::size_t B = static_cast<std::size_t>(m_bytesPerStep);
  const int n = m_header.channelCount;
  for (int c = 1; c <= n; ++c) {
    const int k = useOrder ? m_channelOrder[static_cast<std::size_t>(c)] : c;
    if (k < 1 || k > n) continue;
    const DS_Typ& dc = m_header.channels[static_cast<std::size_t>(c)];
    const DS_Typ& dk = m_header.channels[static_cast<std::size_t>(k)];
    const double v = values[k];
    switch (dc.storageCode) {
      case DS_STORE_INT16: {
        const std::size_t at = 2 * static_cast<std::size_t>(dk.positionInStep);
        if (at + 2 > B) break;
        const std::uint32_t word = static_cast<std::uint32_t>(truncateToInt32(v)) << (dk.bitShift & 31);
        store<std::uint16_t>(step + at, static_cast<std::uint16_t>(word));
        break;
      }
      case DS_STORE_FLOAT32: {
        const std::size_t at = 4 * static_cast<std::size_t>(dk.positionInStep);
        if (at + 4 > B) break;
        store<float>(step + at, static_cast<float>(v));
        break;
      }
      case DS_STORE_INT32:
      case DS_STORE_UINT32: {
        const std::size_t at = 2 * static_cast<std::size_t>(dk.positionInStep);
        if (at + 4 > B) break;
        const std::uint64_t word = static_cast<std::uint64_t>(truncateToInt64(v)) << (dk.bitShift & 63);
        store<std::uint32_t>(step + at, static_cast<std::uint32_t>(word));
        break;
      }
      default: break;
    }
  }
}

void CLuran::writeSteps(std::uint64_t index, const std::uint8_t* bytes, std::uint64_t steps) {
  const std::uint64_t pos = m_dataOffset + (index - 1) * m_bytesPerStep;
  if (pos != m_dataPos) m_dataFile.Seek(static_cast<std::int64_t>(pos), CFile::begin);
  // A write that fails may have moved the position by part of its bytes.
  m_dataPos = ~0ULL;
  m_dataFile.Write(bytes, static_cast<std::size_t>(steps * m_bytesPerStep));
  m_dataPos = pos + steps * m_bytesPerStep;
  // A window that holds a step written no longer shows the file.
  if (m_firstHeld != kEmptyWindow && index < m_firstHeld + m_held && index + steps > m_firstHeld)
    ResetFrameCache();
}

bool CLuran::WriteStep(std::uint64_t index, const double* values, int useOrder, int) {
  if (!m_dataFile.IsOpen() || m_bytesPerStep == 0 || index == 0) return false;
  const std::size_t B = static_cast<std::size_t>(m_bytesPerStep);
  if (m_writeStep.size() != B) m_writeStep.assign(B, 0);
  encodeStep(values, useOrder, m_writeStep.data());
  writeSteps(index, m_writeStep.data(), 1);
  return true;
}

namespace {

// The 16-bit words of raw values as encodeStep stores them: truncated toward zero (NaN as 0),
// shifted past the mask's low bits, the low 16 bits kept.
KV_VECTOR_CLONES
void sixteenBitWords(const double* __restrict raw, std::uint16_t* __restrict words,
                     std::size_t count, int shift) {
  for (std::size_t j = 0; j < count; ++j) {
    double v = raw[j] == raw[j] ? raw[j] : 0.0;
    v = v < -2147483648.0 ? -2147483648.0 : v;
    v = 2147483647.0 < v ? 2147483647.0 : v;
    words[j] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << shift);
  }
}

// The words of values moved to their nearest steps, in one pass. Moving a value to the middle
// of its nearest step and truncating its raw value gives that step, so the step is taken
// straight (one division instead of two); the limits, NaN and the 32-bit bounds as
// sixteenBitWords applies them.
KV_VECTOR_CLONES
void nearestSixteenBitWordsPlain(const double* __restrict values, std::uint16_t* __restrict words,
                                 std::size_t count, double scale, double offset, double lower,
                                 double upper, int shift) {
  for (std::size_t j = 0; j < count; ++j) {
    const double r = std::rint((values[j] - offset) / scale);
    const double a = r < lower ? lower : r;
    double v = upper < a ? upper : a;
    v = v == v ? v : 0.0;
    v = v < -2147483648.0 ? -2147483648.0 : v;
    v = 2147483647.0 < v ? 2147483647.0 : v;
    words[j] = static_cast<std::uint16_t>(static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) << shift);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same operations eight values at a time. The compiler's vector form of the loop above
// spent most of its time moving the 32-bit words between lanes; here the limits are minimum
// and maximum with the operands in the order of the selections above (so a NaN stays NaN
// until it becomes 0), and the low halves of the shifted words are packed at once.
__attribute__((target("avx2"))) void nearestSixteenBitWordsAvx2(
    const double* __restrict values, std::uint16_t* __restrict words, std::size_t count,
    double scale, double offset, double lower, double upper, int shift) {
  const __m256d off = _mm256_set1_pd(offset), sc = _mm256_set1_pd(scale);
  const __m256d lo = _mm256_set1_pd(lower), hi = _mm256_set1_pd(upper);
  const __m256d intLo = _mm256_set1_pd(-2147483648.0), intHi = _mm256_set1_pd(2147483647.0);
  const __m128i low16 = _mm_set1_epi32(0xFFFF);
  const __m128i by = _mm_cvtsi32_si128(shift);
  auto four = [&](const double* x) __attribute__((always_inline, target("avx2"))) {
    const __m256d r = _mm256_round_pd(_mm256_div_pd(_mm256_sub_pd(_mm256_loadu_pd(x), off), sc),
                                      _MM_FROUND_CUR_DIRECTION);
    // max(a, b) is a > b ? a : b and min(a, b) a < b ? a : b, operands as in the plain loop.
    __m256d v = _mm256_min_pd(hi, _mm256_max_pd(lo, r));
    v = _mm256_and_pd(v, _mm256_cmp_pd(v, v, _CMP_EQ_OQ));
    v = _mm256_min_pd(intHi, _mm256_max_pd(intLo, v));
    return _mm_and_si128(_mm_sll_epi32(_mm256_cvttpd_epi32(v), by), low16);
  };
  std::size_t j = 0;
  for (; j + 8 <= count; j += 8) {
    const __m128i a = four(values + j), b = four(values + j + 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + j), _mm_packus_epi32(a, b));
  }
  nearestSixteenBitWordsPlain(values + j, words + j, count - j, scale, offset, lower, upper, shift);
}

// GCC 12's AVX-512 intrinsics start some results from a deliberately undefined vector, which its
// own flow analysis then reports as used uninitialised once they are inlined here.
#if !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// The same with AVX-512, where the processor has it: eight values per operation, the limits in
// the same order and NaN as 0 through a mask. The words are below 65,536 once masked, so
// narrowing them by truncation keeps what the saturating pack keeps.
__attribute__((target("avx2,avx512f,avx512vl"))) void nearestSixteenBitWordsAvx512(
    const double* __restrict values, std::uint16_t* __restrict words, std::size_t count,
    double scale, double offset, double lower, double upper, int shift) {
  const __m512d off = _mm512_set1_pd(offset), sc = _mm512_set1_pd(scale);
  const __m512d lo = _mm512_set1_pd(lower), hi = _mm512_set1_pd(upper);
  const __m512d intLo = _mm512_set1_pd(-2147483648.0), intHi = _mm512_set1_pd(2147483647.0);
  const __m256i low16 = _mm256_set1_epi32(0xFFFF);
  const __m128i by = _mm_cvtsi32_si128(shift);
  auto eight = [&](const double* x) __attribute__((always_inline, target("avx2,avx512f,avx512vl"))) {
    const __m512d r = _mm512_roundscale_pd(_mm512_div_pd(_mm512_sub_pd(_mm512_loadu_pd(x), off), sc),
                                           _MM_FROUND_CUR_DIRECTION);
    __m512d v = _mm512_min_pd(hi, _mm512_max_pd(lo, r));
    v = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(v, v, _CMP_EQ_OQ), v);
    v = _mm512_min_pd(intHi, _mm512_max_pd(intLo, v));
    return _mm256_and_si256(_mm256_sll_epi32(_mm512_cvttpd_epi32(v), by), low16);
  };
  std::size_t j = 0;
  for (; j + 16 <= count; j += 16) {
    const __m512i both = _mm512_inserti64x4(_mm512_castsi256_si512(eight(values + j)), eight(values + j + 8), 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(words + j), _mm512_cvtepi32_epi16(both));
  }
  nearestSixteenBitWordsPlain(values + j, words + j, count - j, scale, offset, lower, upper, shift);
}
#if !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

void nearestSixteenBitWords(const double* __restrict values, std::uint16_t* __restrict words,
                            std::size_t count, double scale, double offset, double lower,
                            double upper, int shift) {
#if defined(__x86_64__) && defined(__GNUC__)
  if (kv::ProcessorHasAvx512())
    return nearestSixteenBitWordsAvx512(values, words, count, scale, offset, lower, upper, shift);
  if (kv::ProcessorHasAvx2())
    return nearestSixteenBitWordsAvx2(values, words, count, scale, offset, lower, upper, shift);
#endif
  nearestSixteenBitWordsPlain(values, words, count, scale, offset, lower, upper, shift);
}

// A channel's words or values into their place in consecutive steps `stride` bytes apart.
// Stored as bytes, which may alias anything, they would make the compiler reload every other
// operand per value inside the encoding loop; here the operands are its own.
void storeWords(std::uint8_t* __restrict p, std::size_t stride, const std::uint16_t* __restrict words,
                std::size_t count) {
  for (std::size_t j = 0; j < count; ++j, p += stride) store<std::uint16_t>(p, words[j]);
}

// Four channels' words (rows of `len` one after the other in g) as one 64-bit value per step,
// the first channel in the low bits. SSE2, which every x86-64 processor has, interleaves eight
// steps at a time: two rounds of unpacking instead of four loads, three shifts and three ors
// per step.
void storeFourWords(std::uint8_t* __restrict p, std::size_t stride, const std::uint16_t* __restrict g,
                    std::size_t len) {
  std::size_t j = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  for (; j + 8 <= len; j += 8, p += 8 * stride) {
    const auto row = [&](std::size_t k) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + k * len + j));
    };
    const __m128i w0 = row(0), w1 = row(1), w2 = row(2), w3 = row(3);
    const __m128i a = _mm_unpacklo_epi16(w0, w1), b = _mm_unpackhi_epi16(w0, w1);
    const __m128i c = _mm_unpacklo_epi16(w2, w3), d = _mm_unpackhi_epi16(w2, w3);
    const __m128i steps[4] = {_mm_unpacklo_epi32(a, c), _mm_unpackhi_epi32(a, c),
                              _mm_unpacklo_epi32(b, d), _mm_unpackhi_epi32(b, d)};
    // The step places lie anywhere (a step of some channels before and after); the high half
    // goes through a type of byte alignment, as _mm_storeh_pd would store through a double and
    // so may assume eight.
    typedef double UnalignedDouble __attribute__((aligned(1), may_alias));
    for (int k = 0; k < 4; ++k) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(p + (2 * k) * stride), steps[k]);
      *reinterpret_cast<UnalignedDouble*>(p + (2 * k + 1) * stride) = _mm_castsi128_pd(steps[k])[1];
    }
  }
#endif
  for (; j < len; ++j, p += stride)
    store<std::uint64_t>(p, std::uint64_t{g[j]} | std::uint64_t{g[len + j]} << 16 |
                                std::uint64_t{g[2 * len + j]} << 32 | std::uint64_t{g[3 * len + j]} << 48);
}

void storeFloats(std::uint8_t* __restrict p, std::size_t stride, const double* __restrict raw,
                 std::size_t count) {
  for (std::size_t j = 0; j < count; ++j, p += stride) store<float>(p, static_cast<float>(raw[j]));
}

void storeWideWords(std::uint8_t* __restrict p, std::size_t stride, const double* __restrict raw,
                    std::size_t count, int shift) {
  for (std::size_t j = 0; j < count; ++j, p += stride) {
    const std::uint64_t word = static_cast<std::uint64_t>(truncateToInt64(raw[j])) << shift;
    store<std::uint32_t>(p, static_cast<std::uint32_t>(word));
  }
}

}  // namespace

// Steps are encoded into one buffer of about the read window's size and written at once; inside
// it each channel's values are converted in one loop and stored at the channel's place in every
// step, channel after channel as encodeStep stores them, so channels that share bytes leave the
// same bytes. Bytes of a step that no channel stores stay 0.
template <typename T>
std::uint64_t CLuran::writeBlock(std::uint64_t first, std::uint64_t count, const T* const* in,
                                 std::uint64_t start, const StepSource* source,
                                 const StepProgress* progress) {
  if (!m_dataFile.IsOpen() || m_bytesPerStep == 0 || first == 0 || count == 0) return 0;
  const int n = m_header.channelCount;
  const std::size_t B = static_cast<std::size_t>(m_bytesPerStep);
  const std::uint64_t perWrite = std::clamp<std::uint64_t>(kWriteBudget / B, 1, kWriteSteps);
  const std::size_t held = static_cast<std::size_t>(std::min(perWrite, count));
  const bool move = std::is_same_v<T, double> && m_nearestStepMove;
  // Where each channel goes, and whether the channels cover every byte of a step.
  struct Place {
    std::size_t at = 0;
    int kind = 0;  // 0: not stored, 1: 16-bit, 2: float, 3: 32-bit
  };
  std::vector<Place> places(static_cast<std::size_t>(std::max(0, n)) + 1);
  std::vector<bool> covered(B, false);
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
    if (d.positionInStep < 0) continue;
    Place& pl = places[static_cast<std::size_t>(c)];
    const std::size_t pos = static_cast<std::size_t>(d.positionInStep);
    std::size_t size = 0;
    switch (d.storageCode) {
      case DS_STORE_INT16:
        pl = {2 * pos, 1};
        size = 2;
        break;
      case DS_STORE_FLOAT32:
        pl = {4 * pos, 2};
        size = 4;
        break;
      case DS_STORE_INT32:
      case DS_STORE_UINT32:
        pl = {2 * pos, 3};
        size = 4;
        break;
      default: break;
    }
    if (pl.kind == 0 || pl.at + size > B) {
      pl.kind = 0;
      continue;
    }
    std::fill(covered.begin() + static_cast<std::ptrdiff_t>(pl.at),
              covered.begin() + static_cast<std::ptrdiff_t>(pl.at + size), true);
  }
  const bool gaps = std::find(covered.begin(), covered.end(), false) != covered.end();
  std::vector<kv::dataio::RawConversion> conv(static_cast<std::size_t>(std::max(0, n)) + 1);
  for (int c = 1; c <= n; ++c) conv[static_cast<std::size_t>(c)] = kv::dataio::RawConversion::of(*this, c);

  // Windows of perWrite steps are encoded in pieces on all workers and written in their order
  // by whichever worker finds the next one complete, while the others go on with the pieces of
  // the windows after it: one run of the workers for the whole block, no worker waits for a
  // window to be written, and none is woken per window (on a busy host waking a sleeping worker
  // took about as long as encoding its part of a window). A ring of windows holds the encoded
  // steps until they are written.
  constexpr std::size_t kPieceSteps = 2048;
  const std::uint64_t windows = (count + perWrite - 1) / perWrite;
  const std::size_t piecesPerWindow = (held + kPieceSteps - 1) / kPieceSteps;
  const std::size_t workers = std::max<std::size_t>(1, kv::workerCount());
  const std::size_t ring = static_cast<std::size_t>(
      std::min<std::uint64_t>(windows, std::clamp<std::size_t>(workers + 2, 3, 16)));
  if (m_writeBlocks.size() < ring) m_writeBlocks.resize(ring);
  for (std::size_t k = 0; k < ring; ++k)
    if (m_writeBlocks[k].size() < held * B) m_writeBlocks[k].resize(held * B);
  // Each worker's own work memory: a piece's raw values, words and moved values, and with a
  // source the memory it fills, which stays in that worker's cache from piece to piece.
  const std::size_t pieceScratch = std::min(kPieceSteps, held);
  if (m_writeRaw.size() < workers * pieceScratch) m_writeRaw.resize(workers * pieceScratch);
  if (m_writeWords.size() < workers * pieceScratch) m_writeWords.resize(workers * pieceScratch);
  if (move && m_writeMoved.size() < workers * pieceScratch)
    m_writeMoved.resize(workers * pieceScratch);
  if (source && m_sourcePieces.size() < workers) m_sourcePieces.resize(workers);

  std::vector<std::atomic<std::size_t>> finished(ring);  // pieces encoded of the slot's window
  std::vector<std::size_t> pieceGot(ring * piecesPerWindow, 0);
  std::vector<kv::dataio::OverflowScan> pieceOverflow(ring * piecesPerWindow);
  std::atomic<std::uint64_t> nextPiece{0};
  std::atomic<std::uint64_t> writtenWindows{0}, writtenSteps{0};
  // With a progress, a window is written only once the caller was told of the ones before, so
  // that a stop leaves exactly the steps it was told of.
  std::atomic<std::uint64_t> toldWindows{0};
  std::uint64_t toldSteps = 0;
  std::atomic<bool> stop{false};
  std::mutex writing, failure;
  std::exception_ptr error;
  kv::dataio::OverflowScan overflow;
  const bool telling = progress && *progress;
  const std::thread::id caller = std::this_thread::get_id();

  const auto windowSteps = [&](std::uint64_t w) {
    return std::min<std::uint64_t>(perWrite, count - w * perWrite);
  };
  const auto piecesIn = [&](std::uint64_t w) {
    return static_cast<std::size_t>((windowSteps(w) + kPieceSteps - 1) / kPieceSteps);
  };
  const auto writable = [&](std::uint64_t w) {
    return !stop.load(std::memory_order_acquire) && w < windows &&
           finished[w % ring].load(std::memory_order_acquire) == piecesIn(w) &&
           (!telling || w <= toldWindows.load(std::memory_order_acquire));
  };
  // Writes the complete windows that are next in turn; a worker that finds another one writing
  // leaves them to it, which looks again after it let go.
  const auto writeReady = [&] {
    for (;;) {
      std::unique_lock<std::mutex> role(writing, std::try_to_lock);
      if (!role.owns_lock()) return;
      for (std::uint64_t w = writtenWindows.load(std::memory_order_relaxed); writable(w); ++w) {
        const std::size_t slot = w % ring;
        std::size_t steps = static_cast<std::size_t>(windowSteps(w));
        // A piece the source delivered short ends the writing after its last delivered step.
        bool shortPiece = false;
        std::size_t usedPieces = piecesIn(w);
        if (source) {
          for (std::size_t piece = 0; piece < usedPieces; ++piece) {
            const std::size_t a = piece * kPieceSteps;
            if (pieceGot[slot * piecesPerWindow + piece] < std::min(kPieceSteps, steps - a)) {
              steps = a + pieceGot[slot * piecesPerWindow + piece];
              usedPieces = piece + 1;
              shortPiece = true;
              break;
            }
          }
        }
        for (std::size_t piece = 0; piece < usedPieces; ++piece) {
          const kv::dataio::OverflowScan& o = pieceOverflow[slot * piecesPerWindow + piece];
          if (o.Any()) overflow.Note(o.Channel(), o.Step());
        }
        if (steps > 0) writeSteps(first + w * perWrite, m_writeBlocks[slot].data(), steps);
        writtenSteps.store(writtenSteps.load(std::memory_order_relaxed) + steps,
                           std::memory_order_release);
        finished[slot].store(0, std::memory_order_relaxed);
        writtenWindows.store(w + 1, std::memory_order_release);
        if (shortPiece) stop.store(true, std::memory_order_release);
      }
      role.unlock();
      if (!writable(writtenWindows.load(std::memory_order_acquire))) return;
    }
  };
  // On the calling thread only: the caller is told of the steps written, and may stop the run.
  const auto tell = [&] {
    if (!telling || std::this_thread::get_id() != caller || stop.load(std::memory_order_acquire))
      return;
    const std::uint64_t w = writtenWindows.load(std::memory_order_acquire);
    if (w <= toldWindows.load(std::memory_order_relaxed)) return;
    toldSteps = writtenSteps.load(std::memory_order_acquire);
    if (!(*progress)(toldSteps)) {
      stop.store(true, std::memory_order_release);
      return;
    }
    toldWindows.store(w, std::memory_order_release);
    writeReady();
  };
  const auto serve = [&] {
    writeReady();
    tell();
  };
  const auto wait = [&] {
    serve();
    std::this_thread::yield();
  };

  const auto encodePiece = [&](std::size_t worker, std::uint64_t w, std::size_t q) {
    const std::size_t slot = w % ring;
    const std::uint64_t at0 = w * perWrite;  // the window's first step, from 0
    const std::size_t steps = static_cast<std::size_t>(windowSteps(w));
    std::uint8_t* block = m_writeBlocks[slot].data();
    const std::size_t a = q * kPieceSteps;
    std::size_t len = std::min(kPieceSteps, steps - a);
    double* moved = move ? m_writeMoved.data() + worker * pieceScratch : nullptr;
    double* raw = m_writeRaw.data() + worker * pieceScratch;
    std::uint16_t* words = m_writeWords.data() + worker * pieceScratch;
    kv::dataio::OverflowScan& pieceOver = pieceOverflow[slot * piecesPerWindow + q];
    pieceOver = {};
    if (gaps) std::memset(block + a * B, 0, len * B);
    std::vector<const double*> sourced;
    if constexpr (std::is_same_v<T, double>) {
      if (source) {
        sourced.assign(static_cast<std::size_t>(n), nullptr);
        const std::uint64_t got =
            (*source)(first + at0 + a, len, sourced.data(), m_sourcePieces[worker]);
        len = static_cast<std::size_t>(std::min<std::uint64_t>(got, len));
        pieceGot[slot * piecesPerWindow + q] = len;
      }
    }
    // Words of up to four straight channels at consecutive places, stored as one 64-bit
    // value per step once all four are there: a quarter of the stores into the window. A
    // group is stored before any other channel is, so every byte is stored in the same order.
    thread_local std::vector<std::uint16_t> grouped;
    std::size_t groupAt = 0;
    int inGroup = 0;
    auto storeGroup = [&] {
      std::uint8_t* p = block + a * B + groupAt;
      const std::uint16_t* g = grouped.data();
      if (inGroup == 4) {
        storeFourWords(p, B, g, len);
      } else {
        for (int i = 0; i < inGroup; ++i) storeWords(p + 2 * i, B, g + i * len, len);
      }
      inGroup = 0;
    };
    for (int c = 1; c <= n; ++c) {
      const kv::dataio::RawConversion& rc = conv[static_cast<std::size_t>(c)];
      const T* v = in ? in[c - 1] + start + at0 + a : nullptr;
      if constexpr (std::is_same_v<T, double>)
        if (source) v = sourced[static_cast<std::size_t>(c) - 1];
      if (!v || len == 0) continue;
      if constexpr (std::is_same_v<T, double>) {
        const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
        const bool moves = move && DS_IsScaledInteger(d.storageCode) && d.scale != 0.0 && std::isfinite(d.scale);
        // The common case of a moved 16-bit channel goes from values to words in one pass.
        if (moves && !m_trackOverflow && places[static_cast<std::size_t>(c)].kind == 1 && rc.scaled &&
            rc.scale == d.scale && rc.offset == d.offset) {
          const std::size_t at = places[static_cast<std::size_t>(c)].at;
          if (inGroup > 0 && at != groupAt + 2 * static_cast<std::size_t>(inGroup)) storeGroup();
          if (inGroup == 0) {
            groupAt = at;
            if (grouped.size() < 4 * len) grouped.resize(4 * len);
          }
          nearestSixteenBitWords(v, grouped.data() + static_cast<std::size_t>(inGroup) * len, len, d.scale,
                                 d.offset, rc.lower, rc.upper, d.bitShift & 31);
          if (++inGroup == 4) storeGroup();
          continue;
        }
      }
      if (inGroup > 0) storeGroup();
      if constexpr (std::is_same_v<T, double>) {
        const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
        if (move && DS_IsScaledInteger(d.storageCode) && d.scale != 0.0 && std::isfinite(d.scale)) {
          MoveValuesToNearestStep(v, moved, len, d.scale, d.offset);
          v = moved;
        }
      }
      if (m_trackOverflow) {
        const std::size_t j = rc.lastOverflow(v, len);
        if (j < len) pieceOver.Note(c, at0 + a + j);
      }
      const Place& pl = places[static_cast<std::size_t>(c)];
      if (pl.kind == 0) continue;
      const DS_Typ& d = m_header.channels[static_cast<std::size_t>(c)];
      const double* r = rc.Raw(v, raw, len);
      std::uint8_t* p = block + a * B + pl.at;
      if (pl.kind == 1) {
        sixteenBitWords(r, words, len, d.bitShift & 31);
        storeWords(p, B, words, len);
      } else if (pl.kind == 2) {
        storeFloats(p, B, r, len);
      } else {
        storeWideWords(p, B, r, len, d.bitShift & 63);
      }
    }
    if (inGroup > 0) storeGroup();
  };

  // Every worker takes the next piece in turn until none is left, then helps to write. There
  // are no more items than workers and each stays until the end, so the pool's workers hold
  // all items but one and the calling thread always runs one: it is there to tell the caller.
  // A small block wakes no more workers than it has pieces.
  const std::size_t items =
      static_cast<std::size_t>(std::min<std::uint64_t>(workers, windows * piecesPerWindow));
  kv::parallelFor(items, [&](std::size_t worker) {
    try {
      for (;;) {
        if (stop.load(std::memory_order_acquire)) break;
        const std::uint64_t p = nextPiece.fetch_add(1, std::memory_order_relaxed);
        const std::uint64_t w = p / piecesPerWindow;
        if (w >= windows) break;
        const std::size_t q = static_cast<std::size_t>(p % piecesPerWindow);
        if (q >= piecesIn(w)) continue;
        // The window's slot is free once the window a ring before it is written.
        while (w >= writtenWindows.load(std::memory_order_acquire) + ring &&
               !stop.load(std::memory_order_acquire))
          wait();
        if (stop.load(std::memory_order_acquire)) break;
        encodePiece(worker, w, q);
        finished[w % ring].fetch_add(1, std::memory_order_acq_rel);
        serve();
      }
      // Nobody leaves before the last window is written: a worker that left could take another
      // item, and the calling thread, which alone tells the caller, might then have none.
      while (!stop.load(std::memory_order_acquire) &&
             writtenWindows.load(std::memory_order_acquire) < windows)
        wait();
    } catch (...) {
      {
        const std::lock_guard<std::mutex> hold(failure);
        if (!error) error = std::current_exception();
      }
      stop.store(true, std::memory_order_release);
    }
  });
  if (error) std::rethrow_exception(error);
  // The last window's steps, which the caller has not been told of yet.
  const std::uint64_t done = writtenSteps.load(std::memory_order_acquire);
  if (telling && !stop.load(std::memory_order_acquire) && done > toldSteps) (*progress)(done);
  if (overflow.Any()) {
    m_overflow = true;
    m_overflowChannel = overflow.Channel();
  }
  return done;
}

std::uint64_t CLuran::WriteStepsFrom(std::uint64_t first, std::uint64_t count, const StepSource& source,
                                     const StepProgress& progress) {
  const std::uint64_t written = writeBlock<double>(first, count, nullptr, 0, &source, &progress);
  Flush();
  return written;
}

void CLuran::WriteSteps(std::uint64_t first, std::uint64_t count, const double* const* in,
                        std::uint64_t start) {
  writeBlock(first, count, in, start);
  Flush();
}

void CLuran::WriteStepsFloat(std::uint64_t first, std::uint64_t count, const float* const* in,
                             std::uint64_t start) {
  writeBlock(first, count, in, start);
}

void CLuran::CalcStatistics(double* maxima, double* minima, double* means, int rewrite,
                            std::uint64_t first, std::uint64_t last) {
  ResetFrameCache();
  AllocateBuffers(nullptr, 0, 0);
  // The header is read again, and checked against the data file again: a file that no longer
  // matches its header is not scanned.
  if (!ReadHeader(0)) {
    FreeBuffers();
    return;
  }
  AllocateBuffers(nullptr, 0, 0);  // the header read may have changed the layout
  CProgressDlg dialog(progressSink());
  dialog.Create();
  progressSink().setCaption("Calculate statistics");
  dialog.SetRange(0, 100);
  const int n = m_header.channelCount;
  StatisticsRange(first, last, std::min(LargestSampleCount(), HeldSteps()));
  std::vector<double> mx(static_cast<std::size_t>(n) + 1, 0.0), mn(mx), sum(mx);
  // A range that starts after the first sample goes on from the caller's values.
  const bool continued = first > 1;
  for (int c = 1; c <= n && continued; ++c) {
    if (maxima) mx[c] = maxima[c];
    if (minima) mn[c] = minima[c];
  }
  // Every step of every kind of file is scanned, so integer files get their true extremes and
  // mean as well.
  const std::uint64_t count = last >= first ? last - first + 1 : 0;
  if (count > 0) {
    constexpr std::uint64_t kBlock = 16384;
    std::vector<std::vector<double>> block(static_cast<std::size_t>(n), std::vector<double>(kBlock));
    std::vector<double*> outs(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) outs[c] = block[c].data();
    int shown = -1;
    for (std::uint64_t s = first; s <= last;) {
      const int percent = static_cast<int>(100 * (s - first) / count);
      if (percent > shown) {
        shown = percent;
        dialog.SetPos(percent);
      }
      const std::uint64_t got = ReadBlockPhysical(s, std::min(kBlock, last - s + 1), outs.data());
      if (got == 0) break;
      for (int c = 1; c <= n; ++c) {
        const double* v = outs[c - 1];
        const bool start = s == first && !continued;
        double hi = start ? v[0] : mx[c], lo = start ? v[0] : mn[c], acc = 0.0;
        for (std::uint64_t j = 0; j < got; ++j) {
          hi = std::max(hi, v[j]);
          lo = std::min(lo, v[j]);
          acc += v[j];
        }
        mx[c] = hi;
        mn[c] = lo;
        sum[c] += acc;
      }
      s += got;
    }
  }
  for (int c = 1; c <= n; ++c) {
    double mean = count > 0 ? sum[c] / static_cast<double>(count) : 0.0;
    if (continued && means) mean += means[c];
    if (maxima) maxima[c] = mx[c];
    if (minima) minima[c] = mn[c];
    if (means) means[c] = mean;
    if (Channel(c)->storageCode == DS_STORE_FLOAT32) SetChannelStatistics(c, mn[c], mx[c], mean);
  }
  FreeBuffers();
  if (rewrite) {
    // The header is replaced as a whole, so a failure leaves the old one.
    CFile::Close();
    if (!kv::writeFileAtomically(m_path.ToPath(), HeaderBytes())) ReportOpenError(m_path, CFileException::genericException);
    CFileException error;
    if (CFile::Open(m_path, CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, &error))
      ReadHeader(0);
    else
      ReportOpenError(m_path, error.m_cause);
  }
}

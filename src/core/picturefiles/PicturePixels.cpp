#include "core/picturefiles/PicturePixels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/CpuFeatures.h"
#include "platform/Parallel.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KV_PICTURE_AVX2 1
#endif

namespace {

// Byte 0 of a pixel is red, byte 1 green, byte 2 blue.
constexpr unsigned kBitOfByte[3] = {kChannelRed, kChannelGreen, kChannelBlue};

bool Cancelled(const std::atomic<bool>* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

// Splits rows into blocks that the worker pool takes one at a time; fn(first, last) returns
// false to stop the run.
template <class Fn>
bool ForRowBlocks(int rows, std::size_t bytesPerRow, const std::atomic<bool>* cancel, Fn fn) {
  if (rows <= 0) return true;
  // About 256 KiB of output per block, and enough blocks for every worker.
  int perBlock = static_cast<int>(std::max<std::size_t>(1, (256 * 1024) / std::max<std::size_t>(1, bytesPerRow)));
  const int minBlocks = static_cast<int>(kv::workerCount()) * 4;
  perBlock = std::max(1, std::min(perBlock, (rows + minBlocks - 1) / minBlocks));
  const int blocks = (rows + perBlock - 1) / perBlock;
  std::atomic<bool> stopped{false};
  kv::parallelFor(static_cast<std::size_t>(blocks), [&](std::size_t b) {
    if (stopped.load(std::memory_order_relaxed)) return;
    const int first = static_cast<int>(b) * perBlock;
    const int last = std::min(rows, first + perBlock);
    if (!fn(first, last)) stopped.store(true, std::memory_order_relaxed);
  });
  return !stopped.load() && !Cancelled(cancel);
}

void KeepUnprocessed(const std::uint8_t* s, std::uint8_t* d, int width, unsigned mask) {
  if ((mask & kChannelsAll) == kChannelsAll) return;
  for (int c = 0; c < 3; ++c) {
    if (mask & kBitOfByte[c]) continue;
    for (int x = 0; x < width; ++x) d[3 * x + c] = s[3 * x + c];
  }
}

// Two samples at equal distance from the centre, which share their weight; b is a row of zeros
// where only one of the two lies inside the picture.
struct TapPair {
  const std::uint8_t* a;
  const std::uint8_t* b;
  std::int32_t w;
};

// acc[i] = w0 c[i] + sum over the pairs of w (a[i] + b[i]) for i in [from, n). The sums are
// exact integers, so the order of the terms does not matter.
__attribute__((target_clones("avx2", "default"))) void AccumulatePairsPlain(
    const std::uint8_t* c, std::int32_t w0, const TapPair* pairs, int count, std::int32_t* acc,
    int from, int n) {
  for (int i = from; i < n; ++i) acc[i] = w0 * c[i];
  for (int p = 0; p < count; ++p) {
    const TapPair& t = pairs[p];
    for (int i = from; i < n; ++i) acc[i] += t.w * (static_cast<std::int32_t>(t.a[i]) + t.b[i]);
  }
}

#ifdef KV_PICTURE_AVX2
// The same sums, sixteen outputs at a time with every tap kept in registers: two taps' 16-bit
// pair sums interleaved and multiplied by their two weights in one vpmaddwd, which adds the two
// products per output. The accumulation over a whole row in memory, one tap after another, was
// bound by the loads and stores of the accumulators (72 KB for a 6000-pixel row, beyond the
// first-level cache). Needs every weight below 2^15 (pair sums are at most 510).
__attribute__((target("avx2"))) inline __m256i Widen16(const std::uint8_t* r) {
  return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r)));
}
__attribute__((target("avx2"))) inline __m256i PairSum(const TapPair& t, int i) {
  return _mm256_add_epi16(Widen16(t.a + i), Widen16(t.b + i));
}
// Two 16-bit weights in every 32-bit lane, `lo` in the lower half.
__attribute__((target("avx2"))) inline __m256i WeightPair(std::int32_t lo, std::int32_t hi) {
  return _mm256_set1_epi32(
      static_cast<std::int32_t>((static_cast<std::uint32_t>(hi) << 16) | static_cast<std::uint16_t>(lo)));
}

__attribute__((target("avx2"))) void AccumulatePairsAvx2(const std::uint8_t* c, std::int32_t w0,
                                                         const TapPair* pairs, int count,
                                                         std::int32_t* acc, int n) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    // Lanes of `low`: outputs 0-3 and 8-11; of `high`: 4-7 and 12-15 (the unpacks work within
    // each 128-bit half).
    __m256i first = Widen16(c + i), second = zero;
    __m256i w = WeightPair(w0, 0);
    int p = 0;
    if (count > 0) {
      second = PairSum(pairs[0], i);
      w = WeightPair(w0, pairs[0].w);
      p = 1;
    }
    __m256i low = _mm256_madd_epi16(_mm256_unpacklo_epi16(first, second), w);
    __m256i high = _mm256_madd_epi16(_mm256_unpackhi_epi16(first, second), w);
    for (; p + 2 <= count; p += 2) {
      first = PairSum(pairs[p], i);
      second = PairSum(pairs[p + 1], i);
      w = WeightPair(pairs[p].w, pairs[p + 1].w);
      low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(first, second), w));
      high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(first, second), w));
    }
    if (p < count) {
      first = PairSum(pairs[p], i);
      w = WeightPair(pairs[p].w, 0);
      low = _mm256_add_epi32(low, _mm256_madd_epi16(_mm256_unpacklo_epi16(first, zero), w));
      high = _mm256_add_epi32(high, _mm256_madd_epi16(_mm256_unpackhi_epi16(first, zero), w));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i), _mm256_permute2x128_si256(low, high, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(acc + i + 8), _mm256_permute2x128_si256(low, high, 0x31));
  }
  if (i < n) AccumulatePairsPlain(c, w0, pairs, count, acc, i, n);
}
#endif

void AccumulatePairs(const std::uint8_t* c, std::int32_t w0, const TapPair* pairs, int count,
                     std::int32_t* acc, int n, bool weightsFit16) {
#ifdef KV_PICTURE_AVX2
  if (weightsFit16 && kv::ProcessorHasAvx2()) return AccumulatePairsAvx2(c, w0, pairs, count, acc, n);
#endif
  (void)weightsFit16;
  AccumulatePairsPlain(c, w0, pairs, count, acc, 0, n);
}

// Whether every weight fits the 16-bit products of the vector kernel.
bool WeightsFit16(const CGaussKernel& k) {
  return std::all_of(k.weights.begin(), k.weights.end(), [](int w) { return w >= 0 && w < 32768; });
}

// d[i] = floor(acc[i] / divisor). acc is below 2^31 and the divisor below 2^20: with the
// half added, the double product lies well inside the interval of the right quotient.
__attribute__((target_clones("avx2", "default"))) void DivideRow(const std::int32_t* acc,
                                                                 std::uint8_t* d, int n,
                                                                 double inverse) {
  for (int i = 0; i < n; ++i)
    d[i] = static_cast<std::uint8_t>(static_cast<int>((acc[i] + 0.5) * inverse));
}

// The samples near the ends of a line, where fewer than 2h + 1 samples exist: the divisor is
// the sum of the weights used.
void EdgeSample(const std::uint8_t* line, std::ptrdiff_t step, int count, int k, const CGaussKernel& kn,
                std::uint8_t* out) {
  const int lo = std::max(0, k - kn.half), hi = std::min(count - 1, k + kn.half);
  long long acc = 0, div = 0;
  for (int j = lo; j <= hi; ++j) {
    const int w = kn.weights[static_cast<std::size_t>(std::abs(j - k))];
    acc += static_cast<long long>(w) * line[j * step];
    div += w;
  }
  *out = static_cast<std::uint8_t>(div > 0 ? acc / div : line[k * step]);
}

void HorizontalRow(const std::uint8_t* s, std::uint8_t* d, int width, const CGaussKernel& k,
                   std::int32_t* acc, double inverse, std::vector<TapPair>& pairs, bool weightsFit16) {
  const int h = k.half;
  const int interiorFirst = h, interiorLast = width - 1 - h;  // pixels with all taps
  if (interiorLast >= interiorFirst) {
    const int n = (interiorLast - interiorFirst + 1) * 3;
    const std::uint8_t* centre = s + 3 * interiorFirst;
    pairs.clear();
    for (int t = 1; t <= h; ++t) pairs.push_back({centre - 3 * t, centre + 3 * t, k.weights[static_cast<std::size_t>(t)]});
    AccumulatePairs(centre, k.weights[0], pairs.data(), h, acc, n, weightsFit16);
    DivideRow(acc, d + 3 * interiorFirst, n, inverse);
  }
  for (int x = 0; x < width; ++x) {
    if (x >= interiorFirst && x <= interiorLast) {
      x = interiorLast;
      continue;
    }
    for (int c = 0; c < 3; ++c) EdgeSample(s + c, 3, width, x, k, d + 3 * x + c);
  }
}

__attribute__((target_clones("avx2", "default"))) void UnsharpRow(const std::uint8_t* s,
                                                                  std::uint8_t* b, int n, int f) {
  for (int i = 0; i < n; ++i) {
    const int v = (s[i] * (f + 10000) - b[i] * f) / 10000;
    b[i] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
  }
}

}  // namespace

bool BuildGaussKernel(float radius, CGaussKernel& kernel, int maxSize) {
  kernel = {};
  const int n = static_cast<int>(std::floor(5.0f * radius + 1.0f));
  if (n > maxSize) return false;
  kernel.length = std::max(1, n | 1);
  kernel.half = kernel.length / 2;
  kernel.weights.assign(static_cast<std::size_t>(kernel.half) + 1, 0);
  if (kernel.length < 2) {
    kernel.weights[0] = 1;
    kernel.sum = 1;
    return true;
  }
  const float b = 2.0f * radius * radius;
  const double h2 = double(kernel.half) * kernel.half;
  for (int i = 0; i <= kernel.half; ++i) {
    // exp(-i^2/b) x exp(h^2/b) in one exponent, so that the outermost weight is exactly 1.
    kernel.weights[static_cast<std::size_t>(i)] =
        static_cast<int>(std::floor(std::exp((h2 - double(i) * i) / b)));
    kernel.sum += kernel.weights[static_cast<std::size_t>(i)] * (i == 0 ? 1 : 2);
  }
  return true;
}

bool ConvolvePass(const CConstPixelView& src, const CPixelView& dst, const CGaussKernel& k,
                  unsigned mask, bool horizontal, const std::atomic<bool>* cancel) {
  if (src.width != dst.width || src.height != dst.height) return false;
  const int width = src.width, height = src.height;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  if (k.length < 2) {
    return ForRowBlocks(height, rowBytes, cancel, [&](int first, int last) {
      for (int y = first; y < last; ++y) {
        std::memcpy(dst.row(y), src.row(y), rowBytes);
        if (Cancelled(cancel)) return false;
      }
      return true;
    });
  }
  const double inverse = 1.0 / static_cast<double>(k.sum);
  const bool fit16 = WeightsFit16(k);
  if (horizontal) {
    return ForRowBlocks(height, rowBytes, cancel, [&](int first, int last) {
      std::vector<std::int32_t> acc(rowBytes);
      std::vector<TapPair> pairs;
      for (int y = first; y < last; ++y) {
        HorizontalRow(src.row(y), dst.row(y), width, k, acc.data(), inverse, pairs, fit16);
        KeepUnprocessed(src.row(y), dst.row(y), width, mask);
        if (Cancelled(cancel)) return false;
      }
      return true;
    });
  }
  return ForRowBlocks(height, rowBytes, cancel, [&](int first, int last) {
    std::vector<std::int32_t> acc(rowBytes);
    std::vector<std::uint8_t> zeros;
    std::vector<TapPair> pairs;
    for (int y = first; y < last; ++y) {
      const int lo = std::max(0, y - k.half), hi = std::min(height - 1, y + k.half);
      // The rows at equal distance share a weight; near an edge the missing one reads zeros
      // and its weight stays out of the divisor.
      pairs.clear();
      long long div = k.weights[0];
      for (int t = 1; t <= k.half; ++t) {
        const int w = k.weights[static_cast<std::size_t>(t)];
        const bool above = y - t >= lo, below = y + t <= hi;
        if (!above && !below) continue;
        if (!(above && below) && zeros.empty()) zeros.assign(rowBytes, 0);
        pairs.push_back({above ? src.row(y - t) : zeros.data(), below ? src.row(y + t) : zeros.data(), w});
        div += (above ? w : 0) + (below ? w : 0);
      }
      AccumulatePairs(src.row(y), k.weights[0], pairs.data(), static_cast<int>(pairs.size()), acc.data(),
                      static_cast<int>(rowBytes), fit16);
      DivideRow(acc.data(), dst.row(y), static_cast<int>(rowBytes),
                div == k.sum ? inverse : 1.0 / static_cast<double>(div));
      KeepUnprocessed(src.row(y), dst.row(y), width, mask);
      if (Cancelled(cancel)) return false;
    }
    return true;
  });
}

bool BlurPixels(const CConstPixelView& src, const CPixelView& dst, float radius, unsigned mask,
                const std::atomic<bool>* cancel) {
  CGaussKernel k;
  if (!BuildGaussKernel(radius, k)) return false;
  CPixelBuffer between(src.width, src.height);
  if (!ConvolvePass(src, between.view(), k, mask, true, cancel)) return false;
  return ConvolvePass(std::as_const(between).view(), dst, k, mask, false, cancel);
}

bool UnsharpMaskPixels(const CConstPixelView& src, const CPixelView& dst, float radius,
                       float depth, unsigned mask, const std::atomic<bool>* cancel) {
  if (!BlurPixels(src, dst, radius, mask, cancel)) return false;
  const int f = static_cast<int>(std::floor(depth * 10000.0f));
  const std::size_t rowBytes = static_cast<std::size_t>(src.width) * 3;
  return ForRowBlocks(src.height, rowBytes, cancel, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      UnsharpRow(src.row(y), dst.row(y), static_cast<int>(rowBytes), f);
      KeepUnprocessed(src.row(y), dst.row(y), src.width, mask);
      if (Cancelled(cancel)) return false;
    }
    return true;
  });
}

namespace {

constexpr int kFractionBits = 12;

struct ColourTables {
  std::int32_t t[3][3][256];  // [input channel][output channel][value]
  std::int32_t offset[3];
  std::uint8_t gamma[256];
  bool useGamma = false;
};

// One row into 3 bytes per pixel, or into 32-bit words 0xFFRRGGBB.
__attribute__((target_clones("avx2", "default"))) void ColourRow(const ColourTables& c,
                                                                 const std::uint8_t* s,
                                                                 std::uint8_t* d, int width,
                                                                 bool words) {
  for (int x = 0; x < width; ++x) {
    const int r = s[3 * x], g = s[3 * x + 1], b = s[3 * x + 2];
    std::uint32_t v[3];
    for (int j = 0; j < 3; ++j) {
      const int sum = (c.t[0][j][r] + c.t[1][j][g] + c.t[2][j][b] + c.offset[j]) >> kFractionBits;
      v[j] = c.gamma[std::clamp(sum, 0, 255)];
    }
    if (words) {
      const std::uint32_t w = 0xFF000000u | (v[0] << 16) | (v[1] << 8) | v[2];
      std::memcpy(d + 4 * x, &w, 4);
    } else {
      d[3 * x] = static_cast<std::uint8_t>(v[0]);
      d[3 * x + 1] = static_cast<std::uint8_t>(v[1]);
      d[3 * x + 2] = static_cast<std::uint8_t>(v[2]);
    }
  }
}

}  // namespace

void ApplyColorMatrix(const CColorMatrix& matrix, float gamma, const CConstPixelView& src,
                      const CPixelView& dst, PixelOut out) {
  if (src.width != dst.width || src.height != dst.height) return;
  // The matrix becomes nine tables of fixed-point products, so a pixel costs table look-ups
  // and additions; values are rounded to the nearest level.
  auto tables = std::make_unique<ColourTables>();
  ColourTables& c = *tables;
  const double one = double(1 << kFractionBits);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int v = 0; v < 256; ++v)
        c.t[i][j][v] = static_cast<std::int32_t>(std::lround(v * double(matrix.m[i][j]) * one));
  for (int j = 0; j < 3; ++j)
    c.offset[j] = static_cast<std::int32_t>(
                      std::lround((double(matrix.m[4][j]) + matrix.m[3][j]) * 255.0 * one)) +
                  (1 << (kFractionBits - 1));
  c.useGamma = gamma != 1.0f;
  for (int v = 0; v < 256; ++v)
    c.gamma[v] = c.useGamma ? static_cast<std::uint8_t>(std::lround(
                                  255.0 * std::pow(v / 255.0, static_cast<double>(gamma))))
                            : static_cast<std::uint8_t>(v);
  const std::size_t rowBytes = static_cast<std::size_t>(src.width) * (out == PixelOut::Rgb24 ? 3 : 4);
  ForRowBlocks(src.height, rowBytes, nullptr, [&](int first, int last) {
    for (int y = first; y < last; ++y) {
      ColourRow(c, src.row(y), dst.row(y), src.width, out == PixelOut::Xrgb32);
    }
    return true;
  });
}

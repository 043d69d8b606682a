#include "core/matrix/SmallProduct.h"

#include <algorithm>

#include "platform/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KV_SMALL_PRODUCT_AVX2 1
#endif

namespace {

// Up to this many rows of D are summed at once, each in registers.
constexpr int kRowBlock = 6;

// One output at a time; contraction into fused operations is turned off where the target has
// them, so that each product is rounded before it is added.
__attribute__((optimize("fp-contract=off"))) void ProductPlain(const double* a, int rows, int depth, const double* x,
                                                               std::ptrdiff_t xs, double* d, std::ptrdiff_t ds,
                                                               std::ptrdiff_t from, std::ptrdiff_t columns) {
  for (int j = 0; j < rows; ++j)
    for (std::ptrdiff_t i = from; i < columns; ++i) {
      double acc = 0.0;
      for (int k = 0; k < depth; ++k) {
        const double p = a[j * depth + k] * x[k * xs + i];
        acc = acc + p;
      }
      d[j * ds + i] = acc;
    }
}

#ifdef KV_SMALL_PRODUCT_AVX2
// J rows of D over eight columns at a time: 2 J sums in registers, the weights broadcast once
// per depth step for both groups of four. Contraction is off here too, should the build's own
// target have fused operations.
template <int J>
__attribute__((target("avx2"), optimize("fp-contract=off"))) std::ptrdiff_t RowsAvx2(const double* a, int depth, const double* x,
                                                        std::ptrdiff_t xs, double* d, std::ptrdiff_t ds,
                                                        std::ptrdiff_t columns) {
  std::ptrdiff_t i = 0;
  for (; i + 8 <= columns; i += 8) {
    __m256d lo[J], hi[J];
    for (int j = 0; j < J; ++j) lo[j] = hi[j] = _mm256_setzero_pd();
    for (int k = 0; k < depth; ++k) {
      const __m256d x0 = _mm256_loadu_pd(x + k * xs + i), x1 = _mm256_loadu_pd(x + k * xs + i + 4);
      for (int j = 0; j < J; ++j) {
        const __m256d w = _mm256_broadcast_sd(a + j * depth + k);
        lo[j] = _mm256_add_pd(lo[j], _mm256_mul_pd(w, x0));
        hi[j] = _mm256_add_pd(hi[j], _mm256_mul_pd(w, x1));
      }
    }
    for (int j = 0; j < J; ++j) {
      _mm256_storeu_pd(d + j * ds + i, lo[j]);
      _mm256_storeu_pd(d + j * ds + i + 4, hi[j]);
    }
  }
  return i;
}

void ProductAvx2(const double* a, int rows, int depth, const double* x, std::ptrdiff_t xs, double* d,
                 std::ptrdiff_t ds, std::ptrdiff_t columns) {
  for (int j0 = 0; j0 < rows; j0 += kRowBlock) {
    const int J = std::min(kRowBlock, rows - j0);
    const double* aj = a + j0 * depth;
    double* dj = d + j0 * ds;
    std::ptrdiff_t done = 0;
    switch (J) {
      case 1: done = RowsAvx2<1>(aj, depth, x, xs, dj, ds, columns); break;
      case 2: done = RowsAvx2<2>(aj, depth, x, xs, dj, ds, columns); break;
      case 3: done = RowsAvx2<3>(aj, depth, x, xs, dj, ds, columns); break;
      case 4: done = RowsAvx2<4>(aj, depth, x, xs, dj, ds, columns); break;
      case 5: done = RowsAvx2<5>(aj, depth, x, xs, dj, ds, columns); break;
      default: done = RowsAvx2<kRowBlock>(aj, depth, x, xs, dj, ds, columns); break;
    }
    ProductPlain(aj, J, depth, x, xs, dj, ds, done, columns);
  }
}
#endif

}  // namespace

void SmallProduct(const double* a, int rows, int depth, const double* x, std::ptrdiff_t xStride, double* d,
                  std::ptrdiff_t dStride, std::ptrdiff_t columns) {
#ifdef KV_SMALL_PRODUCT_AVX2
  if (kv::ProcessorHasAvx2()) return ProductAvx2(a, rows, depth, x, xStride, d, dStride, columns);
#endif
  ProductPlain(a, rows, depth, x, xStride, d, dStride, 0, columns);
}

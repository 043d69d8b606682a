/*
 * Sums the cells of a folded from-to matrix into one value per range or per class, folding into a
 * local copy first when asked.
 */
#include "core/counting/MatrixCounts.h"

#include <algorithm>
#include <cstddef>
#include <vector>

int ConvertMatrixToCounts(int code, int n, int symmetry, const std::uint64_t* matrix,
                          double* out, double scale) {
  if (n < 1 || (code != COUNTS_RANGE && code != COUNTS_LEVEL_CROSSING)) return 1;
  const std::size_t cells = (static_cast<std::size_t>(n) + 1) * (static_cast<std::size_t>(n) + 1);
  std::vector<std::uint64_t> folded;
  const std::uint64_t* f = matrix;
  if (symmetry == -1) {
    folded.assign(cells, 0);
    FoldMatrixSymmetric(-1, matrix, folded.data(), n);
    f = folded.data();
  }
  auto F = [&](int a, int b) { return static_cast<double>(f[a + static_cast<std::size_t>(n) * b]); };
  std::fill(out, out + n + 1, 0.0);
  if (code == COUNTS_RANGE) {
    for (int r = 1; r <= n; ++r) {
      double s = 0.0;
      for (int a = 0; a + r <= n; ++a) s += F(a, a + r);
      out[r] = s * scale;
    }
  } else {
    const int h = n / 2;
    for (int k = 0; k < n; ++k) {
      double s = 0.0;
      // Below the middle class a cycle whose upper end is class k counts as crossing k, from the
      // middle up it does not. With n = 4 a cycle 0-1 adds to out[0] and out[1], a cycle 2-3 only
      // to out[2].
      if (k < h) {
        for (int a = 0; a <= k; ++a)
          for (int b = k; b <= n; ++b) s += F(a, b);
        s -= F(k, k);
      } else {
        for (int a = 0; a <= k; ++a)
          for (int b = k + 1; b <= n; ++b) s += F(a, b);
      }
      out[k] = s * scale;
    }
  }
  return 1;
}

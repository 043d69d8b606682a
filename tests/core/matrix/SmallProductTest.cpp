// The equivalent forces' product of the small matrices with the long strips of samples
// against the matrix library's product, which the run took before: the same bits for column
// counts that are multiples of four (the run's pieces), for the shapes of the run's two
// products, row and depth counts around the kernel's blocks and the library's unrolling,
// column counts around the kernel's groups of eight, and values whose sums cancel, overflow
// or carry NaN and -0.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "core/matrix/SmallProduct.h"

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Strided = Eigen::Map<RowMajor, 0, Eigen::OuterStride<>>;

TEST(SmallProduct, SameBitsAsTheMatrixLibrarysProduct) {
  struct Shape {
    int rows, depth;
  } shapes[] = {{6, 32}, {32, 6}, {1, 1}, {5, 3}, {7, 40}, {13, 2}, {12, 12}, {3, 9}, {33, 17}, {2, 64}};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-60.0, 60.0);
  for (const Shape& sh : shapes)
    for (std::ptrdiff_t columns : {4, 8, 12, 20, 36, 4096}) {
      const std::ptrdiff_t stride = columns + 5;
      RowMajor a(sh.rows, sh.depth);
      for (Eigen::Index i = 0; i < a.size(); ++i) a.data()[i] = u(rng) * (i % 4 == 0 ? 1e-9 : 1.0);
      std::vector<double> x(static_cast<std::size_t>(sh.depth * stride));
      for (double& v : x) v = u(rng);
      // Sums that cancel to zero of either sign, one past the largest double and a NaN.
      x[0] = 0.0;
      {
        for (int k = 0; k < sh.depth; ++k) x[static_cast<std::size_t>(k * stride + 1)] = -0.0;
        x[2] = std::numeric_limits<double>::max();
        x[3] = std::numeric_limits<double>::quiet_NaN();
      }
      std::vector<double> mine(static_cast<std::size_t>(sh.rows * stride), 1.0), theirs = mine;
      SmallProduct(a.data(), sh.rows, sh.depth, x.data(), stride, mine.data(), stride, columns);
      const Strided xm(x.data(), sh.depth, columns, Eigen::OuterStride<>(stride));
      Strided dm(theirs.data(), sh.rows, columns, Eigen::OuterStride<>(stride));
      dm.noalias() = a * xm;
      EXPECT_EQ(std::memcmp(mine.data(), theirs.data(), mine.size() * sizeof(double)), 0)
          << sh.rows << " x " << sh.depth << ", " << columns << " columns";
    }
}

}  // namespace

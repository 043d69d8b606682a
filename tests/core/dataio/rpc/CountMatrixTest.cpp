// Count matrix and spectrum operations against hand-counted results.
#include <gtest/gtest.h>

#include <vector>

#include "core/dataio/CountMatrix.h"

// Small matrices with few occupied cells go through folding, spectrum building, cumulation,
// counting and row deletion, so each expected result can be worked out by hand. A matrix of n
// classes has (n + 1) * (n + 1) cells. Square matrices are indexed with rows of n + 1 cells but
// folded ones with rows of n, and mixing the two strides reads the wrong cells.
TEST(CountMatrix, FoldKeepsBothDirectionsAndDropsTheCorner) {
  const int n = 2;
  std::vector<std::uint64_t> square(9, 1), folded(9, 99);
  // Both directions add up: (1, 0) at 2, (2, 0) at 4 and (2, 1) at 5 become 2, while (0, 0) and
  // (1, 1) stay 1. The corner (2, 2) at 6 is dropped. The preset 99 shows that every cell is
  // written.
  FoldMatrixSymmetric(-1, square.data(), folded.data(), n);
  // (hi, lo) at hi * n + lo
  EXPECT_EQ(folded, (std::vector<std::uint64_t>{1, 0, 2, 1, 2, 2, 0, 0, 0}));
  FoldMatrixSymmetric(0, square.data(), folded.data(), n);
  EXPECT_EQ(folded, std::vector<std::uint64_t>(9, 0));
  std::vector<double> sd(9, 1.0), fd(9);
  FoldMatrixSymmetricDouble(-1, sd.data(), fd.data(), n);
  EXPECT_EQ(fd[2 * n + 1], 2.0);
}

TEST(CountMatrix, RangeSpectrumFromFoldedAndRotatedInput) {
  const int n = 6;
  std::vector<double> folded((n + 1) * (n + 1), 0.0), rotated = folded, out(n + 1);
  // Classes 5 and 2 are 3 apart, so the count belongs in out[3]. The rotated form holds the same
  // cycle at 1 * 6 + 3 = 9.
  folded[5 * n + 2] = 1.0;
  rotated[(n - 5) * n + (n - 1 - 2)] = 1.0;
  BuildSpectrumFromMatrix(SPEC_RANGE, n, 1, folded.data(), out.data(), 0, 1.0, 0, 0, nullptr);
  EXPECT_EQ(out, (std::vector<double>{0, 0, 0, 1, 0, 0, 0}));
  // With the flag set, the counts are summed from the largest range down to class 1.
  BuildSpectrumFromMatrix(SPEC_RANGE, n, 1, folded.data(), out.data(), 1, 1.0, 0, 0, nullptr);
  EXPECT_EQ(out, (std::vector<double>{0, 1, 1, 1, 0, 0, 0}));
  // This kind ignores the same flag and leaves the single count where it is.
  BuildSpectrumFromMatrix(SPEC_RANGE_PLAIN, n, 0, rotated.data(), out.data(), 1, 1.0, 0, 0, nullptr);
  EXPECT_EQ(out, (std::vector<double>{0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(BuildSpectrumFromMatrix(SPEC_REVOLUTIONS, n, 1, folded.data(), out.data(), 0, 1.0, 1, 2, nullptr), 0);
  const double in[] = {1, 2, 3, 4, 5, 6, 7};
  BuildSpectrumFromMatrix(SPEC_SCALED, n, 1, in, out.data(), 1, 2.0, 0, 0, nullptr);
  EXPECT_EQ(out[6], 14.0);
  EXPECT_EQ(out[0], 56.0);
}

TEST(CountMatrix, LevelCrossingsOfOneCycleByHand) {
  // n = 4, a cycle between classes 3 and 0 (folded (3, 0)) crosses the levels between
  // classes 0-1, 1-2 and 2-3: out[0], out[1], out[2].
  const int n = 4;
  std::vector<std::uint64_t> square(25, 0);
  square[0 + 3 * 5] = 1;
  std::vector<double> out(n + 1);
  BuildSpectrumFromMatrix64(SPEC_LEVEL_CROSSING, n, -1, square.data(), out.data(), 1.0);
  EXPECT_EQ(out, (std::vector<double>{1, 1, 1, 0, 0}));
}

TEST(CountMatrix, CumulateIncrementAndDelete) {
  const double v[] = {1, 2, 3};
  double out[3];
  EXPECT_EQ(CumulateSpectrum(2, v, out, true), 6.0);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{1, 3, 6}));
  // Summing from the back gives 3, 3 + 2, 3 + 2 + 1; the returned total is the same.
  EXPECT_EQ(CumulateSpectrum(2, v, out, false), 6.0);
  EXPECT_EQ(std::vector<double>(out, out + 3), (std::vector<double>{6, 5, 3}));

  std::vector<std::uint32_t> m(9, 0);
  IncrementTransitionCell(2, 1, 1, m.data());
  EXPECT_EQ(m, std::vector<std::uint32_t>(9, 0));
  // From 2 to 0 is row 0, column 2: cell 0 * 3 + 2.
  IncrementTransitionCell(2, 2, 0, m.data());
  EXPECT_EQ(m[2], 1u);
  IncrementTransitionCell(2, 0, 2, nullptr);

  std::vector<double> a = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 3 x 4
  // Row 1 and column 2 go, and the six remaining values move together at the front.
  DeleteMatrixRowColumn(a.data(), 3, 4, 1, 2);
  EXPECT_EQ(std::vector<double>(a.begin(), a.begin() + 6), (std::vector<double>{1, 2, 4, 9, 10, 12}));
}

/*
 * Checks cycle counting on small hand-made matrices whose results can be worked out by hand. The
 * range and level-crossing tests go through one helper that converts a matrix to n + 1 class
 * counts, while folding and month names are called directly.
 */
#include "core/counting/MatrixCounts.h"
#include "core/general/FileUtilities.h"

#include <gtest/gtest.h>

#include <vector>

#include "CountingTestSupport.h"

namespace {

std::vector<double> counts(int code, int n, const std::vector<std::uint64_t>& m) {
  // Prefilled with -1, which no expected vector contains, so a class the conversion leaves
  // unwritten fails the comparison.
  std::vector<double> out(n + 1, -1.0);
  EXPECT_EQ(ConvertMatrixToCounts(code, n, -1, m.data(), out.data()), 1);
  return out;
}

TEST(MatrixCounts, RangeCountsBothDirectionsOfACycleTogether) {
  const auto m = cttest::matrix(8, {{2, 5, 1}, {5, 2, 1}, {2, 6, 1}, {5, 6, 1}});
  // Range is |from - to|: 2 to 5 and 5 to 2 add up to 2 at index 3, 2 to 6 gives index 4, 5 to 6
  // index 1.
  EXPECT_EQ(counts(COUNTS_RANGE, 8, m), (std::vector<double>{0, 1, 0, 2, 1, 0, 0, 0, 0}));
}

TEST(MatrixCounts, LevelCrossingUsesTheLowerRuleBelowHalfAndTheUpperFromHalfOn) {
  struct Case {
    std::vector<std::uint64_t> m;
    std::vector<double> expected;
  } cases[] = {
      // 2 <-> 6 with n = 8 (h = 4): 2 and 3 by a <= k <= b, 4 and 5 by a <= k < b, not 6.
      {cttest::matrix(8, {{2, 6, 1}}), {0, 0, 1, 1, 1, 1, 0, 0, 0}},
      {cttest::matrix(8, {{6, 5, 1}}), {0, 0, 0, 0, 0, 1, 0, 0, 0}},
      {cttest::matrix(8, {{0, 8, 3}}), {3, 3, 3, 3, 3, 3, 3, 3, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(counts(COUNTS_LEVEL_CROSSING, 8, c.m), c.expected);
}

TEST(MatrixCounts, FoldUsesStrideNAndOnlyModeMinusOne) {
  const int n = 4;
  const auto m = cttest::matrix(n, {{3, 1, 2}, {1, 3, 5}, {0, 4, 7}});
  std::vector<std::uint64_t> f(25, 0);
  FoldMatrixSymmetric(-1, m.data(), f.data(), n);
  // The opposite cycles 3 to 1 and 1 to 3 merge as 2 + 5 = 7, at index 13 because rows are 4
  // apart, although the buffer holds 5 * 5 cells.
  EXPECT_EQ(f[1 + 4 * 3], 7u);
  EXPECT_EQ(f[0 + 4 * 4], 7u);
  std::vector<std::uint64_t> g(25, 0);
  FoldMatrixSymmetric(0, m.data(), g.data(), n);
  EXPECT_EQ(g, std::vector<std::uint64_t>(25, 0));
}

TEST(MatrixCounts, MonthAbbreviations) {
  EXPECT_EQ(GetMonthAbbrev(1), "JAN");
  EXPECT_EQ(GetMonthAbbrev(12), "DEC");
  EXPECT_EQ(GetMonthAbbrev(0x103), "MAR");  // only the low byte counts
  EXPECT_EQ(GetMonthAbbrev(13), "   ");
}

}  // namespace

/*
 * Checks the lists of cycles (from class, to class, count) that are filled from a square count
 * matrix or entry by entry. Each test fills a list, then reads it by a first call and next calls
 * until the return is no longer 0, and compares order and counts. The plain class keeps both
 * directions of a cycle apart, while the staircase class adds them up and breaks ties in range by
 * the class sum. Further tests cover class values, counts above 32 bits and the stored bytes.
 */
#include "core/counting/RainflowKollektiv.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "CountingTestSupport.h"

namespace {

using Entry = std::tuple<int, int, std::uint64_t>;

// A return of 0 means an entry was delivered; a list whose first call returns -1 gives an empty
// vector.
std::vector<Entry> walk(CRainflowKollektiv& c) {
  std::vector<Entry> out;
  int f = 0, t = 0;
  std::uint64_t n = 0;
  for (int r = c.GetFirst(f, t, n); r == 0; r = c.GetNext(f, t, n)) out.emplace_back(f, t, n);
  return out;
}

// Ranges 3, 3, 3, 3 and 1; (2, 5) and (5, 2) are one cycle counted in both directions.
const std::vector<std::uint64_t> kMatrix = cttest::matrix(
    8, {{0, 3, 1}, {1, 4, 2}, {2, 5, 3}, {5, 2, 4}, {6, 7, 1}});

TEST(RainflowKollektiv, KeepsEveryCellByFallingRangeLatestFirstAmongEquals) {
  CRainflowKollektiv c;
  c.FillFromMatrix(kMatrix.data(), 8, 0.0, 8.0);
  // Filled (0,3), (1,4), (2,5), (5,2), (6,7); each new entry of range 3 goes before the others.
  const std::vector<Entry> expected = {{5, 2, 4}, {2, 5, 3}, {1, 4, 2}, {0, 3, 1}, {6, 7, 1}};
  EXPECT_EQ(walk(c), expected);
  EXPECT_EQ(c.GetCount(), 5u);
}

TEST(RainflowKollektiv, StaircaseOrdersByRangeThenSumAndMergesBothDirections) {
  CTreppenkollektiv c;
  c.FillFromMatrix(kMatrix.data(), 8, 0.0, 8.0);
  // Among the entries of range 3 the sums 7, 5 and 3 set the order; (5, 2) adds its 4 to the 3 of
  // (2, 5).
  const std::vector<Entry> expected = {{2, 5, 7}, {1, 4, 2}, {0, 3, 1}, {6, 7, 1}};
  EXPECT_EQ(walk(c), expected);
}

TEST(RainflowKollektiv, LargerRangeGoesToTheHeadInBothClasses) {
  CRainflowKollektiv plain;
  CTreppenkollektiv stair;
  // The cast gives both list elements one type, without which the loop's list type could not be
  // deduced.
  for (CRainflowKollektiv* c : {&plain, static_cast<CRainflowKollektiv*>(&stair)}) {
    c->AddEntry(3, 4, 1);
    c->AddEntry(1, 3, 1);
    c->AddEntry(0, 8, 1);
    EXPECT_EQ(walk(*c), (std::vector<Entry>{{0, 8, 1}, {1, 3, 1}, {3, 4, 1}}));
  }
}

TEST(RainflowKollektiv, EmptyMatrixGivesAnEmptyWalkAndLeavesOutputsAlone) {
  const auto m = cttest::matrix(4, {});
  CTreppenkollektiv c;
  c.FillFromMatrix(m.data(), 4, -1.0, 1.0);
  int f = 77, t = 88;
  std::uint64_t n = 99;
  EXPECT_EQ(c.GetFirst(f, t, n), -1);
  EXPECT_EQ(std::make_tuple(f, t, n), std::make_tuple(77, 88, std::uint64_t{99}));
  double a = 1.5, b = 2.5;
  EXPECT_EQ(c.GetFirstValues(a, b, n), -1);
  EXPECT_EQ(a, 1.5);
}

TEST(RainflowKollektiv, CountsAbove32BitsSurviveFillMergeAndWalk) {
  const std::uint64_t big = (std::uint64_t{1} << 32) + 5;
  const auto m = cttest::matrix(4, {{1, 3, big}, {3, 1, 0xFFFFFFFFu}});
  CTreppenkollektiv c;
  c.FillFromMatrix(m.data(), 4, 0.0, 4.0);
  // (2^32 + 5) + (2^32 - 1) = 2^33 + 4; cut to 32 bits, only 4 would remain.
  EXPECT_EQ(walk(c), (std::vector<Entry>{{1, 3, (std::uint64_t{1} << 33) + 4}}));
}

TEST(RainflowKollektiv, ValuesAreClassIndexTimesWidthPlusLowerLimit) {
  const auto m = cttest::matrix(64, {{10, 40, 2}, {63, 1, 1}});
  CRainflowKollektiv c;
  // The class width is 200 / 64 = 3.125, so class 63 stands for 96.875 and class 1 for -96.875.
  c.FillFromMatrix(m.data(), 64, -100.0, 100.0);
  double a = 0, b = 0;
  std::uint64_t n = 0;
  ASSERT_EQ(c.GetFirstValues(a, b, n), 0);  // range 62 first
  EXPECT_DOUBLE_EQ(a, -100.0 + 3.125 * 63);
  EXPECT_DOUBLE_EQ(b, -100.0 + 3.125 * 1);
  ASSERT_EQ(c.GetNextValues(a, b, n), 0);
  EXPECT_DOUBLE_EQ(a, -100.0 + 3.125 * 10);
  EXPECT_DOUBLE_EQ(b, -100.0 + 3.125 * 40);
  EXPECT_EQ(n, 2u);
  EXPECT_EQ(c.GetNextValues(a, b, n), -1);
}

TEST(RainflowKollektiv, ArchiveFormIsCountThenSixteenBytesPerEntry) {
  CRainflowKollektiv c;
  c.AddEntry(2, 5, (std::uint64_t{1} << 32) + 3);
  std::string bytes;
  c.Store(bytes);
  // The length 18 (2 + 4 + 4 + 8) is given because the literal holds zero bytes, at the first of
  // which the string would otherwise end. Low bytes come first.
  const std::string expected("\x01\x00"
                             "\x02\x00\x00\x00" "\x05\x00\x00\x00"
                             "\x03\x00\x00\x00\x01\x00\x00\x00", 18);
  EXPECT_EQ(bytes, expected);

  CRainflowKollektiv back;
  std::size_t pos = 0;
  ASSERT_TRUE(back.Load(bytes, pos));
  EXPECT_EQ(pos, bytes.size());
  EXPECT_EQ(walk(back), walk(c));

  CRainflowKollektiv cut;
  pos = 0;
  // Ten bytes end after the two class indices, before the count.
  EXPECT_FALSE(cut.Load(std::string_view(bytes).substr(0, 10), pos));
}

}  // namespace

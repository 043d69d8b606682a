// The ticking order and the layout of the check-box matrix selectors.
#include <gtest/gtest.h>

#include "core/tables/CheckMatrix.h"

namespace {

// Each entry packs two one-based numbers: the second index plus one in the high 16 bits and the
// first index plus one in the low 16. Clicking (0, 2) therefore stores 3 << 16 | 1. Place returns
// a one-based position, and 0 for a box that has no entry, so removing the middle entry moves (0,
// 0) from place 3 to place 2.
TEST(TickOrder, UntickingRemovesTheEntryAndThePlacesCloseUp) {
  std::vector<std::uint32_t> order;
  CTickOrder::Clicked(order, 0, 2, true);
  CTickOrder::Clicked(order, 1, 0, true);
  CTickOrder::Clicked(order, 0, 0, true);
  EXPECT_EQ(order, (std::vector<std::uint32_t>{3u << 16 | 1u, 1u << 16 | 2u, 1u << 16 | 1u}));
  CTickOrder::Clicked(order, 1, 0, false);
  EXPECT_EQ(CTickOrder::Place(order, 0, 2), 1);
  EXPECT_EQ(CTickOrder::Place(order, 0, 0), 2);
  EXPECT_EQ(CTickOrder::Place(order, 1, 0), 0);
  // The list {2, 1} gives the number of boxes for each first index; the old order is replaced, not
  // extended.
  CTickOrder::SelectAll(order, {2, 1});
  EXPECT_EQ(order, (std::vector<std::uint32_t>{1u << 16 | 1u, 2u << 16 | 1u, 1u << 16 | 2u}));
  EXPECT_EQ(CTickOrder::CountTicked({{0, 1}, {1, 1, 0}}), 3);
}

TEST(CheckMatrixLayout, WidthsRowsScrollStepsAndSeparators) {
  struct Case {
    const char* what;
    CCheckMatrixLayout l;
    int needed, rowHeight, columnWidth;
    bool scrolls;
    int step;
  } cases[] = {
      {"narrow: five OK widths", CCheckMatrixLayout::ForChannels(60, 14, 4, false, 80, 1280), 450, 25, 26, false, 0},
      {"order shown", CCheckMatrixLayout::ForChannels(60, 30, 20, true, 80, 1280), 60 + 700 + 25, 30, 35, false, 0},
      // 100 + 26 * 60 + 25 = 1685 on 1280 - 80: overflow 485, 485 / 19 = 25, + 1
      {"wide", CCheckMatrixLayout::ForChannels(100, 14, 60, false, 80, 1280), 1685, 25, 26, true, 26},
      // 1217 against 1200: 17 / 19 is 0, so 2
      {"just over", CCheckMatrixLayout::ForChannels(100, 14, 1080 / 26 + 1, false, 80, 1280), 100 + 26 * 42 + 25, 25, 26,
       true, 2},
      {"matrix", CCheckMatrixLayout::ForMatrix(30, 14, 12, 100, 80, 1280), 30 + 2000 + 25, 20, 20, true, 855 / 20 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.l.neededWidth, c.needed);
    EXPECT_EQ(c.l.rowHeight, c.rowHeight);
    EXPECT_EQ(c.l.columnWidth, c.columnWidth);
    EXPECT_EQ(c.l.scrolls, c.scrolls);
    EXPECT_EQ(c.l.scrollStep, c.step);
  }
  // A separator falls after every fifth line, but none after the last one. 100 columns give 99 / 5
  // = 19 and 12 rows give 11 / 5 = 2, so 21 in all.
  EXPECT_EQ(cases[4].l.separators, 99 / 5 + 11 / 5);
  EXPECT_EQ(CCheckMatrixLayout::ForMatrix(30, 14, 5, 5, 80, 1280).separators, 0);
  EXPECT_EQ(cases[2].l.OffsetAt(1), 0);
  // Positions count from 1. At position 20 the 19 steps of 26 make 494, which covers the overflow
  // of 485.
  EXPECT_EQ(cases[2].l.OffsetAt(20), 19 * 26);
}

}  // namespace

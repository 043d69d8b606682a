// Cell positions, hit tests, visibility, scroll bars and their steps, printed pages and the
// title-tip rule.
#include <gtest/gtest.h>

#include "RecordingGrid.h"

namespace {

// 2 heading columns of 20 and 30, data columns of 40; 1 heading row of 15, data rows of 10;
// a client area of 245 x 110, so that row 10 and column 6 are only partly visible.
struct Shaped : CGrid {
  explicit Shaped(int rows = 51, int cols = 12) : CGrid(rows, cols, 1, 2) {
    SetColumnWidth(0, 20);
    SetColumnWidth(1, 30);
    for (int c = 2; c < cols; ++c) SetColumnWidth(c, 40);
    SetRowHeight(0, 15);
    SetClientSize(245, 110);
  }
};

TEST(GridGeometry, HitTestsAndRectanglesOfFixedAndScrolledCells) {
  Shaped g;
  struct Case {
    CGridPoint p;
    bool fixed;
    CCellID cell;
  } cases[] = {
      {{49, 0}, true, {0, 1}},  // FW - 1: the last heading column
      {{49, 0}, false, {-1, -1}},
      {{50, 15}, true, {1, 2}},
      {{89, 24}, true, {1, 2}},
      {{90, 25}, true, {2, 3}},
      {{-1, 20}, true, {1, -1}},
      {{10000, 20}, true, {1, -1}},
      {{0, 14}, true, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(g.GetCellFromPt(c.p, c.fixed), c.cell);
  }
  CGridRect r;
  ASSERT_TRUE(g.GetCellRect(2, 3, r));
  EXPECT_EQ(r, (CGridRect{90, 25, 129, 34}));
  CGridRect range;
  ASSERT_TRUE(g.GetCellRangeRect(CCellRange(2, 3, 2, 3), range));
  EXPECT_EQ(range, r);

  // Two columns to the right: column 2 and 3 are scrolled out to the left.
  g.OnHScroll(SB_LINERIGHT);
  g.OnHScroll(SB_LINERIGHT);
  EXPECT_EQ(g.GetTopleftNonFixedCell(), CCellID(1, 4));
  EXPECT_FALSE(g.GetCellRect(2, 3, r));
  EXPECT_FALSE(g.IsCellVisible(2, 3));
  EXPECT_TRUE(g.GetCellRect(2, 1, r));  // headings stay
  EXPECT_EQ(g.GetCellFromPt({50, 20}), CCellID(1, 4));
  EXPECT_TRUE(g.IsCellVisible(2, 8));   // partly visible counts
  EXPECT_FALSE(g.IsCellVisible(2, 9));
}

TEST(GridGeometry, VisibleRangesAndScrollBars) {
  Shaped g;
  CGridRect area;
  EXPECT_EQ(g.GetVisibleNonFixedCellRange(&area), CCellRange(1, 2, 10, 6));
  EXPECT_EQ(area, (CGridRect{0, 0, 245, 110}));
  EXPECT_EQ(g.GetUnobstructedNonFixedCellRange(), CCellRange(1, 2, 9, 5));
  EXPECT_EQ(g.GetVScroll(), (CGridScrollBar{0, 95, 499}));
  EXPECT_EQ(g.GetHScroll(), (CGridScrollBar{0, 195, 399}));

  // Line steps move by the row's height; the last reachable position keeps a page in view.
  g.OnVScroll(SB_LINEDOWN);
  EXPECT_EQ(g.GetVScroll().pos, 10);
  g.OnVScroll(SB_BOTTOM);
  EXPECT_EQ(g.GetVScroll().pos, 405);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 42);
  g.OnVScroll(SB_LINEDOWN);  // at the end: nothing
  EXPECT_EQ(g.GetVScroll().pos, 405);
  g.OnVScroll(SB_PAGEUP);
  EXPECT_EQ(g.GetVScroll().pos, 310);
  g.OnVScroll(SB_THUMBTRACK, 123);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 14);  // the first row at or beyond 123
  g.OnVScroll(SB_LINEUP);
  EXPECT_EQ(g.GetVScroll().pos, 113);
  g.OnVScroll(SB_TOP);
  EXPECT_EQ(g.GetVScroll().pos, 0);

  Shaped fits(5, 4);
  EXPECT_EQ(fits.GetVScroll().max, 0);
  EXPECT_EQ(fits.GetHScroll().max, 0);

  // Headings only: the range starts past the last row, and the bars stay as they were.
  Shaped headings(1, 4);
  EXPECT_EQ(headings.GetVisibleNonFixedCellRange(), CCellRange(1, 2, 0, 3));
  EXPECT_EQ(headings.GetVScroll(), CGridScrollBar());

  // One row taller than the scrolling area: no wholly visible range, bars unchanged.
  Shaped tall(2, 3);
  tall.SetRowHeight(1, 500);
  tall.ResetScrollBars();
  EXPECT_FALSE(tall.IsValid(tall.GetUnobstructedNonFixedCellRange()));
  EXPECT_EQ(tall.GetVScroll().max, 0);
}

TEST(GridGeometry, EnsureVisibleBringsFarCellsIntoViewInOneGo) {
  kvtest::RecordingGrid g(100001, 3, 1, 1);
  g.SetClientSize(200, 110);
  g.EnsureVisible(100000, 2);
  EXPECT_TRUE(g.IsCellVisible(100000, 2));
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 99991);
  g.EnsureVisible(1, 1);
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 1);
  g.EnsureVisible(2000000000, 2000000000);  // far beyond the grid: it ends at the last row
  EXPECT_EQ(g.GetTopleftNonFixedCell().row, 99991);
}

TEST(GridGeometry, PrintedPagesKeepRowsWholeAndGiveTallRowsAPageOfTheirOwn) {
  struct Case {
    std::vector<int> heights;
    int page;
    std::vector<std::pair<int, int>> pages;
  } cases[] = {
      {{10, 10, 10}, 100, {{0, 2}}},
      {{40, 40, 40}, 100, {{0, 1}, {2, 2}}},
      {{50, 50, 50}, 100, {{0, 1}, {2, 2}}},
      {{150, 10}, 100, {{0, 0}, {1, 1}}},
      {{10, 150, 10}, 100, {{0, 0}, {1, 1}, {2, 2}}},
      {{}, 100, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(PaginateRows(c.heights, c.page), c.pages);

  CGrid g(4, 2, 1, 0);
  g.SetRowHeight(2, 200);
  EXPECT_EQ(g.GetPrintPages(100), (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
  CGrid headingsOnly(2, 2, 2, 0);
  EXPECT_TRUE(headingsOnly.GetPrintPages(100).empty());
}

TEST(GridGeometry, TitleTipShowsOnlyForClippedTexts) {
  EXPECT_TRUE(TitleTipNeeded(0, 40, 2, 60, 0));
  EXPECT_FALSE(TitleTipNeeded(0, 40, 2, 20, 0));
  EXPECT_FALSE(TitleTipNeeded(0, 40, 2, 34, 0));  // 0 + 4 + 34 is not beyond 38
  EXPECT_TRUE(TitleTipNeeded(0, 40, 2, 35, 0));
}

}  // namespace

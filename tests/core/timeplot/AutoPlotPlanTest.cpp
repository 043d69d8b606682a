// The plan of a page series: scroll positions take the chosen channels by turns, fixed
// positions show their channel on every page, and the last page has its channels in front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/timeplot/AutoPlotPlan.h"

namespace {

std::string planRows(const AutoPlotPlan& p) {
  std::string out;
  for (const std::vector<int>& row : p.table) {
    out += "(";
    for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + std::to_string(row[i]);
    out += ")";
  }
  return out;
}

TEST(AutoPlotPlan, PagesFromScrollAndFixedPositions) {
  struct Case {
    const char* what;
    std::vector<int> selected, positions;
    int plots, last;
    const char* rows;
  };
  const std::vector<Case> cases = {
      {"five channels, two by turns", {1, 2, 3, 4, 5}, {0, 0}, 3, 1, "(1,2)(3,4)(5,0)"},
      {"four channels fill two pages", {1, 2, 3, 4}, {0, 0}, 2, 0, "(1,2)(3,4)"},
      {"first position fixed", {1, 2, 3, 4, 5, 6}, {6, 0, 0}, 3, 2, "(6,1,2)(6,3,4)(6,5,0)"},
      {"middle position fixed", {1, 2, 3, 4, 5, 6, 7}, {0, 4, 0}, 3, 0, "(1,4,2)(3,4,5)(6,4,7)"},
      // The last page's channels move to the front even past a fixed position.
      {"short last page", {1, 2, 3, 4}, {0, 4, 0}, 2, 2, "(1,4,2)(3,4,0)"},
      {"channels in the order chosen", {5, 2, 7}, {0}, 3, 0, "(5)(2)(7)"},
      {"a position without a choice stays empty", {1, 2, 3}, {0, -1}, 3, 0, "(1,0)(2,0)(3,0)"},
      {"no scroll position: no pages", {1, 2}, {1, 2}, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const AutoPlotPlan p = PlanAutoPlot(c.selected, c.positions);
    EXPECT_EQ(p.plots, c.plots);
    EXPECT_EQ(p.LastPlotCount(), c.last);
    EXPECT_EQ(planRows(p), c.rows);
  }
}

TEST(AutoPlotPlan, LabelsAndTheStoredChoice) {
  EXPECT_EQ(AutoPlotChannelLabel(12, "Kraft X"), "#12 Kraft X");
  EXPECT_EQ(AutoPlotChannelOfLabel("#12 Kraft X"), 12);
  EXPECT_EQ(AutoPlotChannelOfLabel("scroll"), 0);
  EXPECT_EQ(AutoPlotChannelsFromText("3 1 4 ", 5), (std::vector<int>{3, 1, 4}));
  // Numbers beyond the file are dropped; anything but a list of numbers is channel 1.
  EXPECT_EQ(AutoPlotChannelsFromText("2 9", 5), (std::vector<int>{2}));
  EXPECT_EQ(AutoPlotChannelsFromText("2 x", 5), (std::vector<int>{1}));
  EXPECT_EQ(AutoPlotChannelsFromText("", 5), (std::vector<int>{1}));
  EXPECT_EQ(AutoPlotChannelsText({3, 1, 4}), "3 1 4 ");
}

}  // namespace

// The page layout, the legend box and the axes, read from the draw list.
#include <gtest/gtest.h>

#include "ChartTestSupport.h"
#include "core/charts/Graph.h"
#include "platform/UserReport.h"

using charttest::FindText;
using charttest::FixedMetrics;
using charttest::OpsOf;
using kvchart::ChartCanvas;
using kvchart::DrawKind;
using kvchart::Rgb;

namespace {

// Gives the series one value in group 0 and one in group 1, so a chart of such series has two bars
// under each label. The caller owns the result and passes it on to AddSeries.
std::unique_ptr<CGraphSeries> TwoSets(const std::string& label, double a, double b) {
  auto s = std::make_unique<CGraphSeries>();
  s->SetLabel(label);
  s->SetData(0, a);
  s->SetData(1, b);
  return s;
}

// The min/max bar chart of five channels.
std::unique_ptr<CGraph> MinMaxChart() {
  auto g = std::make_unique<CGraph>(0);
  g->SetGraphTitle("Min-Max");
  g->SetXAxisLabel("Kanal");
  g->SetYAxisLabel("Extremwert");
  g->SetTickLimits(-300, 300, 50);
  // Group 0 is negative in each row, so the automatic choice falls on quadrant 3 unless the caller
  // fixes another. The limits above, -300 to 300 in steps of 50, give 12 tick intervals.
  const double v[5][2] = {{-150, 202}, {-19, 230}, {-199, 240}, {-99, 140}, {-199, 140}};
  for (int i = 0; i < 5; ++i) g->AddSeries(TwoSets("ch" + std::to_string(i + 1), v[i][0], v[i][1]));
  g->AddDataColor(0, Rgb(0, 192, 0));
  g->AddDataColor(1, Rgb(142, 255, 255));
  g->SetLegend(0, "min");
  g->SetLegend(1, "max");
  return g;
}

// Texts in the value-label column left of the y axis, top to bottom as written.
std::vector<std::string> ValueLabels(const ChartCanvas& dc, const CGraph& g) {
  // Tick labels are told from other texts by font height, zero escapement and a start left of the
  // y axis. The comparison uses fields of g that drawing sets, so g must not be drawn on another
  // canvas between the drawing of dc and this call.
  std::vector<std::string> out;
  for (const auto& op : OpsOf(dc, DrawKind::Text))
    if (op.font.height == g.m_yTickFontSize && op.font.escapement == 0 &&
        op.pts[0].x < g.m_xApexPoint)
      out.push_back(op.text);
  return out;
}

}  // namespace

TEST(ChartLayout, LongTitleShrinksItsFont) {
  FixedMetrics m;
  struct Case {
    int width;
    std::size_t len;
    int height;
  };
  // The title has to fit the canvas width less 5. With characters half as wide as the font is
  // high, 40 of them take 40 * 10 = 400 at height 20 on a canvas of 405, and 40 * 5 = 200 at
  // height 10 on one of 205. Ten characters take 120 at height 24 and fit at once.
  for (const Case c : {Case{405, 40, 20}, Case{405, 10, 24}, Case{205, 40, 10}}) {
    CGraph g(0);
    g.SetGraphTitle(std::string(c.len, 'T'));
    ChartCanvas dc(c.width, 300, m);
    g.DrawGraph(dc);
    const auto* title = FindText(dc, g.m_graphTitle);
    // ASSERT leaves the test on failure, so a title that was not drawn does not lead to a null
    // dereference below.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.height, c.height) << c.width << " " << c.len;
    EXPECT_EQ(title->font.weight, 700);
    EXPECT_EQ(title->pts[0].y, 10);
  }
}

TEST(ChartLayout, ScreenLayoutOfAVerticalChart) {
  FixedMetrics m;
  CGraph g(1);
  g.SetTickLimits(0, 100, 10);
  ChartCanvas dc(605, 420, m);
  g.DrawGraph(dc);
  // The margins come off first, 420 - 20 and 605 - 5. The origin lies 50 above the lower edge, at
  // 350, and the y axis runs from there up to y = 40, which makes 310.
  EXPECT_EQ(g.m_maxHeight, 400);
  EXPECT_EQ(g.m_maxWidth, 600);
  EXPECT_EQ(g.m_xApexPoint, 3 * 6 + 50);  // "100" at font 12
  EXPECT_EQ(g.m_yApexPoint, 350);
  EXPECT_EQ(g.m_yAxisHeight, 310);
  EXPECT_EQ(g.m_xAxisWidth, 600 - 68 - 5);
  // The page is cleared first.
  ASSERT_FALSE(dc.ops().empty());
  // The clearing rectangle has to be the first operation, because a filled rectangle covers
  // whatever was painted before it.
  EXPECT_EQ(dc.ops()[0].kind, DrawKind::Rectangle);
  EXPECT_EQ(dc.ops()[0].brush.colour, Rgb(255, 255, 255));
  EXPECT_EQ(dc.ops()[0].pts[1], (kvchart::ChartPoint{605, 420}));
}

TEST(ChartLayout, LegendBoxOnScreenAndPaper) {
  FixedMetrics m;
  auto g = MinMaxChart();
  // A third group without a legend text or a colour shows an empty, black row.
  g->m_graphSeries[0]->SetData(2, 5);
  // The legend has one row per group counted in m_seriesSize, not one per legend text. The data
  // set added directly to the series above is not counted, so the field is set by hand, to 2 here
  // and to 3 further down.
  g->m_seriesSize = 2;
  ChartCanvas dc(400, 300, m);
  g->DrawGraph(dc);
  const auto rects = OpsOf(dc, DrawKind::Rectangle);
  // Clear, frame, two swatches, then the bars.
  ASSERT_GE(rects.size(), 4u);
  const auto& frame = rects[1];
  const int left = frame.pts[0].x, top = frame.pts[0].y;
  // The height is 18 per row plus 26, so 2 * 18 + 26 = 62. The box ends at x = 390 and therefore
  // starts at 344; it is centred on the drawable height of 280, from 140 - 31 = 109 to 171.
  EXPECT_EQ(frame.pts[1].x - left, 46);
  EXPECT_EQ(frame.pts[1].y - top, 62);
  EXPECT_EQ(frame.pts[1].x, 395 - 5);
  EXPECT_EQ(top, 280 / 2 - 31);
  EXPECT_EQ(g->m_legendWidth, 46);
  // The x axis gives up room for the box and stops 10 short of its left edge, at 334, so that plot
  // and legend do not overlap.
  EXPECT_EQ(g->m_xAxisWidth, left - g->m_xApexPoint - 10);
  for (int row = 0; row < 2; ++row) {
    const auto& swatch = rects[2 + row];
    // Swatches are 12 high at a pitch of 18. With top at 109 the first spans y = 134 to 146 and
    // the second 152 to 164, both from x = 372 to 385.
    EXPECT_EQ(swatch.pts[0], (kvchart::ChartPoint{left + 28, top + 25 + 18 * row}));
    EXPECT_EQ(swatch.pts[1], (kvchart::ChartPoint{390 - 5, top + 25 + 18 * row + 12}));
    EXPECT_EQ(swatch.brush.colour, g->GroupColour(row)) << row;
  }
  // Legend texts are kept at a fixed 23 characters, so the search text needs 20 blanks after the
  // three letters.
  ASSERT_NE(FindText(dc, "min" + std::string(20, ' ')), nullptr);
  ASSERT_NE(FindText(dc, "Legend"), nullptr);

  // Drawing again on a fresh canvas works the box out anew from m_seriesSize. The third swatch
  // then has index 4, behind the clearing, the frame and two swatches.
  g->m_seriesSize = 3;
  ChartCanvas three(400, 300, m);
  g->DrawGraph(three);
  const auto r3 = OpsOf(three, DrawKind::Rectangle);
  EXPECT_EQ(r3[1].pts[1].y - r3[1].pts[0].y, 3 * 18 + 26);
  EXPECT_EQ(r3[4].brush.colour, 0u);  // the third row's swatch

  CGraph p(0);
  p.SetLegend(0, "min");
  p.SetLegend(1, "max");
  p.AddSeries(TwoSets("a", 1, 2));
  // Paper is measured in twips, 1440 to the inch, with y running negative down the page, so 12240
  // by 15840 is 8.5 by 11 inches. The area set here reaches from x = 720 to 10800 and from y =
  // -720 to -6480.
  p.SetPrintArea(-720, -15120, 720, 10800, -720);
  ChartCanvas paper(12240, 15840, m);
  p.PrintGraph(paper);
  // The printed box is centred as well: -3060 and -4140 lie 540 either side of -3600, the middle
  // between -720 and -6480. Its right edge is 100 inside the area's 10800.
  bool found = false;
  for (const auto& op : OpsOf(paper, DrawKind::Rectangle))
    if (op.pts[0].y == -3060 && op.pts[1].y == -4140 && op.pts[1].x == 10700) found = true;
  EXPECT_TRUE(found);
}

TEST(ChartLayout, PrintingTwiceStartsNinetyTwipsLower) {
  FixedMetrics m;
  CGraph g(0);
  g.SetPrintArea(-720, -15120, 720, 10800, -720);
  ChartCanvas dc(12240, 15840, m);
  // PrintGraph stores its result in m_printBottom, here -6480 - 90 = -6570, and the next call
  // continues from that value. Calling SetPrintArea in between sets the bottom afresh.
  EXPECT_EQ(g.PrintGraph(dc), -6570);
  EXPECT_EQ(g.m_printBottom, -6570);
  EXPECT_EQ(g.PrintGraph(dc), -6660);
}

TEST(ChartLayout, QuadrantFollowsTheFirstDataSets) {
  FixedMetrics m;
  struct Case {
    const char* what;
    std::vector<std::vector<std::pair<int, double>>> series;
    int quad;
  };
  // The first data set of each series that has one decides. A negative group there calls for a
  // halved x axis, a negative value for a halved y axis: neither gives 1, the group alone 2, the
  // value alone 3, both 4. Later data sets do not count, as the -20 in the second case shows.
  const std::vector<Case> cases = {
      {"all positive", {{{0, 5}, {1, 6}}, {{0, 7}, {1, 8}}}, 1},
      {"negative later data set", {{{0, 5}, {1, -20}}, {{0, 7}, {1, -8}}}, 1},
      {"negative first value of a later series", {{{0, 5}, {1, 6}}, {{0, -7}, {1, 8}}}, 3},
      {"negative group", {{{-1, 5}}, {{0, 7}}}, 2},
      {"negative group and value", {{{-1, -5}}, {{0, 7}}}, 4},
      {"empty series skipped", {{}, {{0, -7}}}, 3},
  };
  for (const Case& c : cases) {
    CGraph g(0);
    for (const auto& sets : c.series) {
      auto s = std::make_unique<CGraphSeries>();
      for (auto [grp, v] : sets) s->SetData(grp, v);
      g.AddSeries(std::move(s));
    }
    ChartCanvas dc(500, 400, m);
    g.DrawGraph(dc);
    // The quadrant is settled while drawing, so the field is read after DrawGraph and not after
    // AddSeries.
    EXPECT_EQ(g.m_graphQuadType, c.quad) << c.what;
  }

  // Fixed by the caller: the x axis stays at the bottom.
  auto fixed = MinMaxChart();
  // The data ask for quadrant 3, but a quadrant set beforehand wins over the automatic choice.
  fixed->SetGraphQuadType(1);
  ChartCanvas a(500, 400, m);
  fixed->DrawGraph(a);
  EXPECT_EQ(fixed->m_yApexPoint, 380 - 50);
  auto chosen = MinMaxChart();
  ChartCanvas b(500, 400, m);
  chosen->DrawGraph(b);
  // Left to itself, the same data move the origin to the middle of the 290 high axis: 330 - 145 =
  // 185.
  EXPECT_EQ(chosen->m_graphQuadType, 3);
  EXPECT_EQ(chosen->m_yApexPoint, 330 - 290 / 2);
}

TEST(ChartLayout, QuadrantThreeLabelsRunFromTheTop) {
  FixedMetrics m;
  auto g = MinMaxChart();
  ChartCanvas dc(500, 400, m);
  g->DrawGraph(dc);
  // "%2g" pads the tick label of 0 to two characters; the extra label between the halves is "0".
  const std::vector<std::string> expected = {"300", "250", "200", "150", "100", "50", " 0", "0",
                                             "-50", "-100", "-150", "-200", "-250", "-300"};
  // The 12 intervals need 13 labels, and the extra zero makes 14. The comparison also fixes the
  // order of drawing, from the top down.
  EXPECT_EQ(ValueLabels(dc, *g), expected);
  // Thirteen ticks from 5 below the top of the y axis, (H - 10) / 12 apart.
  const int top = g->m_yApexPoint - g->m_yAxisHeight / 2 + 5;
  // With an axis height of 290 the step is 280 / 12 = 23.33, starting at y = 45. The last tick
  // falls on 45 + 280 = 325, again 5 inside the axis.
  const double s = (g->m_yAxisHeight - 10) / 12.0;
  int ticks = 0;
  for (const auto& op : OpsOf(dc, DrawKind::Line))
    if (op.pts[0].x == g->m_xApexPoint - 3 && op.pts[1].x == g->m_xApexPoint + 3) {
      // Each position is computed from the top and truncated once, giving 45, 68, 91 and so on.
      // Adding up truncated steps of 23 would end at 321 instead of 325.
      EXPECT_EQ(op.pts[0].y, static_cast<int>(top + s * ticks));
      ++ticks;
    }
  EXPECT_EQ(ticks, 13);
  // Five categories along the middle axis, their labels under the bottom of the y axis.
  const auto* ch3 = FindText(dc, "ch3");
  ASSERT_NE(ch3, nullptr);
  // The labels stay below the lower end of the axis, at 185 + 145 + 8 = 338, although the category
  // axis itself runs through the middle.
  EXPECT_EQ(ch3->pts[0].y, g->m_yApexPoint + g->m_yAxisHeight / 2 + 8);
}

TEST(ChartLayout, ValueTicksOfQuadrantOne) {
  FixedMetrics m;
  CGraph g(1);
  g.SetTickLimits(0, 100, 10);
  g.SetGridLines(true);
  // Setting the frame by hand and calling DrawAxis directly leaves out the layout step of
  // DrawGraph, so the expected positions depend on these four numbers and the tick limits alone.
  g.m_xApexPoint = 100, g.m_yApexPoint = 300, g.m_xAxisWidth = 300, g.m_yAxisHeight = 210;
  g.AddSeries(TwoSets("abcdefghij", 1, 2));
  ChartCanvas dc(500, 400, m);
  g.DrawAxis(dc);
  std::vector<int> tickYs;
  for (const auto& op : OpsOf(dc, DrawKind::Line))
    if (op.pts[0].x == 97 && op.pts[1].x == 103) tickYs.push_back(op.pts[0].y);
  ASSERT_EQ(tickYs.size(), 10u);
  // The step is (210 - 10) / 10 = 20, so the ticks go from 280 up to 100. The origin has no tick
  // of its own, hence ten and not eleven.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(tickYs[i], 300 - 20 * (i + 1));
  const std::vector<std::string> labels = ValueLabels(dc, g);
  ASSERT_EQ(labels.size(), 10u);
  EXPECT_EQ(labels.front(), "10");
  EXPECT_EQ(labels.back(), "100");
  EXPECT_EQ(g.m_lastYTickPos, 100);
  const auto* top = FindText(dc, "100");
  // The label ends 10 left of the axis, starting at 100 - 18 - 10 = 72, and begins half its font
  // height of 12 above the tick at 100.
  EXPECT_EQ(top->pts[0], (kvchart::ChartPoint{100 - 3 * 6 - 10, 94}));
  // Grid lines in grey across the x axis.
  int grid = 0;
  for (const auto& op : OpsOf(dc, DrawKind::Line))
    if (op.pen.colour == Rgb(128, 128, 128) && op.pts[0].x == 100 && op.pts[1].x == 400) ++grid;
  EXPECT_EQ(grid, 10);
  // A category label of 10 characters at x = 250 starts 40 to the left.
  EXPECT_EQ(FindText(dc, "abcdefghij")->pts[0].x, 250 - 40);
  // The single category takes the whole axis and sits in its middle, 100 + 300 / 2.
  EXPECT_EQ(g.m_lastXTickPos, 250);
}

TEST(ChartLayout, ThreeDimensionalDepth) {
  FixedMetrics m;
  struct Case {
    double ratio;
    int height, depth;
  };
  // The depth is the ratio times the axis height, 0.05 * 400 = 20. DrawAxis then takes it off both
  // axes to make room for the slanted side, so a second call would shrink them again.
  for (const Case c : {Case{0.05, 400, 20}, Case{0.1, 400, 40}}) {
    CGraph g(30);
    g.Set3DDepthRatio(c.ratio);
    g.m_xApexPoint = 60, g.m_yApexPoint = 450, g.m_xAxisWidth = 400, g.m_yAxisHeight = c.height;
    ChartCanvas dc(600, 500, m);
    g.DrawAxis(dc);
    EXPECT_EQ(g.m_depth, c.depth);
    EXPECT_EQ(g.m_yAxisHeight, c.height - c.depth);
    EXPECT_EQ(g.m_xAxisWidth, 400 - c.depth);
  }
  // On paper the depth is 5 percent of the height, 0.05 * 5000 = 250, whatever ratio was set; 0.3
  // would otherwise give 1500.
  for (double ratio : {0.05, 0.3}) {
    CGraph g(30);
    g.Set3DDepthRatio(ratio);
    g.m_xApexPoint = 1000, g.m_yApexPoint = -6000, g.m_xAxisWidth = 8000, g.m_yAxisHeight = 5000;
    ChartCanvas dc(12240, 15840, m);
    g.PrintAxis(dc);
    EXPECT_EQ(g.m_depth, 250);
  }
}

TEST(ChartLayout, ScatterAxisHasNumericTicks) {
  FixedMetrics m;
  CGraph g(3);
  g.SetTickLimits(0, 100, 10);
  g.m_xApexPoint = 50, g.m_yApexPoint = 400, g.m_xAxisWidth = 420, g.m_yAxisHeight = 310;
  ChartCanvas dc(600, 500, m);
  g.DrawAxis(dc);
  std::vector<int> xs;
  for (const auto& op : OpsOf(dc, DrawKind::Line))
    if (op.pts[0].y == 397 && op.pts[1].y == 403 && op.pts[0].x == op.pts[1].x)
      xs.push_back(op.pts[0].x);
  ASSERT_EQ(xs.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(xs[i], 50 + 40 * (i + 1));
  // DrawScatterSeries reads this field to get its scale, so the axis has to be drawn before the
  // points.
  EXPECT_EQ(g.m_lastXTickPos, 450);
  EXPECT_NE(FindText(dc, "100"), nullptr);
}

TEST(ChartLayout, UnknownTypeDrawsTitleAndLegendOnly) {
  FixedMetrics m;
  // The report is declared before the scope and so is destroyed after it, which keeps it alive for
  // as long as the scope refers to it.
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CGraph g(5);
  g.SetGraphTitle("Fünf");
  g.SetLegend(0, "a");
  g.AddSeries(TwoSets("s", 1, 2));
  ChartCanvas dc(400, 300, m);
  g.DrawGraph(dc);
  EXPECT_NE(FindText(dc, "Fünf"), nullptr);
  EXPECT_NE(FindText(dc, "Legend"), nullptr);
  EXPECT_TRUE(OpsOf(dc, DrawKind::Line).empty());
  g.SetPrintArea(-720, -15120, 720, 10800, -720);
  ChartCanvas paper(12240, 15840, m);
  g.PrintGraph(paper);
  EXPECT_TRUE(OpsOf(paper, DrawKind::Line).empty());
  EXPECT_NE(FindText(paper, "Legend"), nullptr);
  // Drawing and printing leave one message each, in the order of the two calls.
  EXPECT_EQ(report.texts(),
            (std::vector<std::string>{"No graph type to display", "No graph type to print"}));
  EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::Ok);
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::None);
}

TEST(ChartLayout, PrintedAxesGrowUpwards) {
  FixedMetrics m;
  CGraph g(0);
  g.SetTickLimits(0, 100, 10);
  g.AddSeries(TwoSets("a", 10, 20));
  g.SetPrintArea(-720, -15120, 720, 10800, -720);
  ChartCanvas dc(12240, 15840, m);
  g.PrintGraph(dc);
  // On paper a larger y is higher up, so the last tick lies above the origin; on screen the sign
  // is the other way round.
  EXPECT_GT(g.m_printLastYTickPos, g.m_yApexPoint);
  EXPECT_EQ(g.m_printLastYTickPos,
            g.m_yApexPoint + static_cast<int>((g.m_yAxisHeight - 100) / 10.0 * 10));
  EXPECT_LT(g.m_yApexPoint + g.m_yAxisHeight, g.m_printTop);
  EXPECT_GT(g.m_yApexPoint, g.m_printBottom);
}

TEST(ChartLayout, HorizontalAlignmentHalvesTheAxesOfItsQuadrant) {
  FixedMetrics m;
  struct Case {
    int quad;
    bool halfX, halfY;
  };
  // Quadrants 2 and 4 halve the horizontal axis, 3 and 4 the vertical one. A halved axis extends
  // half its length to either side of the origin.
  for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}, Case{4, true, true}}) {
    SCOPED_TRACE("quadrant " + std::to_string(c.quad));
    CGraph g(0);
    g.SetGraphAlignment(0);
    g.SetGraphQuadType(c.quad);
    g.SetTickLimits(0, 100, 10);
    g.SetGridLines(true);
    g.SetXAxisLabel("Kanal");
    g.SetYAxisLabel("Wert");
    g.m_xApexPoint = 250, g.m_yApexPoint = 250, g.m_xAxisWidth = 410, g.m_yAxisHeight = 300;
    // The odd number of categories puts the second one exactly in the middle of the vertical axis,
    // on the origin where that axis is halved.
    for (const char* label : {"a", "b", "c"}) g.AddSeries(TwoSets(label, 1, 2));
    ChartCanvas dc(600, 600, m);
    g.DrawAxis(dc);
    const int xA = 250, yA = 250, W = 410, H = 300;
    // Categories up the vertical axis: from its bottom end, the middle of three on the x axis.
    std::vector<int> ys;
    for (const auto& op : OpsOf(dc, DrawKind::Line))
      if (op.pts[0].x == xA - 3 && op.pts[1].x == xA + 3 && op.pts[0].y == op.pts[1].y) ys.push_back(op.pts[0].y);
    // Three slots of 300 / 3 = 100 have their middles at 50, 150 and 250 from the lower end. That
    // end is y = 250, or 400 when halved, which gives 200, 100, 0 or 350, 250, 150.
    const std::vector<int> expectedYs =
        c.halfY ? std::vector<int>{yA + H / 2 - 50, yA, yA + H / 2 - 250} : std::vector<int>{yA - 50, yA - 150, yA - 250};
    EXPECT_EQ(ys, expectedYs);
    // Values along the horizontal axis: a halved one from its left end (eleven ticks), else ten
    // from the origin; the grid lines span the vertical axis as the quadrant draws it.
    std::vector<int> xs;
    int grid = 0;
    for (const auto& op : OpsOf(dc, DrawKind::Line)) {
      if (op.pts[0].y == yA - 3 && op.pts[1].y == yA + 3 && op.pts[0].x == op.pts[1].x) xs.push_back(op.pts[0].x);
      if (op.pen.colour == Rgb(128, 128, 128))
        grid += op.pts[0].y == (c.halfY ? yA + H / 2 : yA) && op.pts[1].y == (c.halfY ? yA - H / 2 : yA - H);
    }
    ASSERT_EQ(xs.size(), c.halfX ? 11u : 10u);
    // Ticks are (410 - 10) / 10 = 40 apart. From the origin they run from 290 to 650; on the
    // halved axis from 50 to 450, with one more tick because the left end is marked too.
    EXPECT_EQ(xs.front(), c.halfX ? xA - W / 2 + 5 : xA + 40);
    EXPECT_EQ(xs.back(), c.halfX ? xA + W / 2 - 5 : xA + 400);
    EXPECT_EQ(grid, c.halfX ? 11 : 10);
    // The titles centred on their axes.
    const auto* x = FindText(dc, "Kanal");
    const auto* y = FindText(dc, "Wert");
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    // The x axis title goes with the categories and so stands along the vertical axis. Its text
    // starts half its length, 5 characters / 2, below the axis centre, which is 250 when halved
    // and 100 otherwise.
    EXPECT_EQ(x->pts[0].y, (c.halfY ? yA : yA - H / 2) + 5 * m.aveCharWidth(x->font) / 2);
    EXPECT_EQ(y->pts[0].x, (c.halfX ? xA : xA + W / 2) - 2 * m.aveCharWidth(y->font));
  }
}

TEST(ChartLayout, ThreeDimensionalHorizontalValuesHaveMinorTicks) {
  FixedMetrics m;
  for (const bool printer : {false, true}) {
    SCOPED_TRACE(printer ? "printer" : "screen");
    CGraph g(30);
    g.SetGraphAlignment(0);
    g.SetTickLimits(0, 100, 10);
    g.SetGridLines(true);
    g.AddSeries(TwoSets("a", 1, 2));
    ChartCanvas dc(printer ? 12240 : 600, printer ? 15840 : 500, m);
    if (printer) {
      g.m_xApexPoint = 1000, g.m_yApexPoint = -6000, g.m_xAxisWidth = 8000, g.m_yAxisHeight = 5000;
      g.PrintAxis(dc);
    } else {
      g.m_xApexPoint = 60, g.m_yApexPoint = 450, g.m_xAxisWidth = 400, g.m_yAxisHeight = 300;
      g.DrawAxis(dc);
    }
    int major = 0, minor = 0;
    for (const auto& op : OpsOf(dc, DrawKind::Line)) {
      // A comparison counts as 0 or 1 when added. The test on x picks lines that start on the axis
      // and lean to the right, as the depth lines do, and leaves out the upright ones.
      major += op.pen.colour == Rgb(128, 128, 128) && op.pts[0].y == g.m_yApexPoint && op.pts[1].x > op.pts[0].x;
      minor += op.pen.colour == Rgb(225, 225, 225) && op.pts[0].y == g.m_yApexPoint && op.pts[1].x > op.pts[0].x;
    }
    EXPECT_EQ(major, 10);
    EXPECT_EQ(minor, 10);
  }
}

// The drawing of each chart type, read from the draw list: the shapes lie where the data say.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"
#include "core/charts/Graph.h"
#include "platform/UserReport.h"

using charttest::FindText;
using charttest::FixedMetrics;
using charttest::OpsOf;
using kvchart::ChartCanvas;
using kvchart::ChartPoint;
using kvchart::DrawKind;
using kvchart::Rgb;

namespace {

// A chart of one series per row, the values of a row as groups 0, 1, ...
void Fill(CGraph& g, const std::vector<std::vector<double>>& rows) {
  // Labels count from s1. An empty row still adds a series, one without data sets, which the tests
  // on odd data rely on.
  int k = 0;
  for (const auto& row : rows) {
    auto s = std::make_unique<CGraphSeries>();
    s->SetLabel("s" + std::to_string(++k));
    for (std::size_t i = 0; i < row.size(); ++i) s->SetData(static_cast<int>(i), row[i]);
    g.AddSeries(std::move(s));
  }
}

// Sets the axis frame by hand, so that a series method can be tested without the layout and axis
// steps that normally fill these fields. It has to come before the drawing call.
void Frame(CGraph& g, int x0, int y0, int W, int H) {
  g.m_xApexPoint = x0, g.m_yApexPoint = y0, g.m_xAxisWidth = W, g.m_yAxisHeight = H;
}

}  // namespace

TEST(ChartBars, QuadrantOneLengthsSkipsAndClipping) {
  FixedMetrics m;
  CGraph g(0);
  g.SetGraphQuadType(1);
  g.SetTickLimits(0, 100, 10);
  // The scale is (310 - 10) / 100 = 3. A positive value below one unit is raised to one unit, so
  // 0.2 is drawn 3 high; 150 is cut at the axis height, to y = 90. The values -1 and -5 draw no
  // bar, while -0.5 gives one of 1 pixel below the axis.
  Fill(g, {{0.2}, {50}, {150}, {-1}, {-5}, {-0.5}});
  g.AddDataColor(0, Rgb(0, 0, 255));
  Frame(g, 50, 400, 600, 310);  // slot 100, bar 60, 3 pixels per unit
  ChartCanvas dc(800, 500, m);
  g.DrawBarSeries(dc);
  const auto bars = OpsOf(dc, DrawKind::Rectangle);
  ASSERT_EQ(bars.size(), 4u);
  struct Expect {
    int k, top;
  };
  // Here k is the number of the series counted from 1. Series 4 and 5 are missing because their
  // bars are skipped, yet they keep their slots, so the last bar stays in slot 6.
  const Expect expected[] = {{1, 397}, {2, 250}, {3, 90}, {6, 401}};
  for (std::size_t i = 0; i < 4; ++i) {
    // The middle of slot k: for k = 2 it is 50 + 200 - 50 = 200, with the bar from 170 to 230.
    const int c = 50 + 100 * expected[i].k - 50;
    EXPECT_EQ(bars[i].pts[0], (ChartPoint{c - 30, expected[i].top})) << expected[i].k;
    EXPECT_EQ(bars[i].pts[1], (ChartPoint{c + 30, 400})) << expected[i].k;
    EXPECT_EQ(bars[i].brush.colour, Rgb(0, 0, 255));
  }
}

TEST(ChartBars, HalfAxisQuadrants) {
  FixedMetrics m;
  CGraph q3(0);
  q3.SetGraphQuadType(3);
  q3.SetTickLimits(0, 100, 10);
  Fill(q3, {{100}, {-100}, {10}, {-5}});
  Frame(q3, 50, 250, 400, 300);
  ChartCanvas dc(600, 500, m);
  q3.DrawBarSeries(dc);
  const auto bars = OpsOf(dc, DrawKind::Rectangle);
  ASSERT_EQ(bars.size(), 4u);
  // The scale is (300 - 10) / 100 = 2.9 per unit. The value 100 would need 290 and is cut at half
  // the axis, 150; 10 gives 29, and -5 gives 14.5, truncated to 14.
  EXPECT_EQ(bars[0].pts[0].y, 250 - 150);
  EXPECT_EQ(bars[1].pts[0].y, 250 + 150);
  EXPECT_EQ(bars[2].pts[0].y, 250 - 29);
  EXPECT_EQ(bars[3].pts[0].y, 250 + 14);  // -5 drawn downwards

  // With a range of -300 to 300 the middle line is 0: a minimum of -150 hangs below it.
  CGraph mm(0);
  mm.SetGraphQuadType(3);
  mm.SetTickLimits(-300, 300, 50);
  Fill(mm, {{-150, 202}, {-400, 400}});
  Frame(mm, 50, 250, 400, 310);  // half a pixel per unit
  ChartCanvas dcm(600, 500, m);
  mm.DrawBarSeries(dcm);
  const auto bm = OpsOf(dcm, DrawKind::Rectangle);
  ASSERT_EQ(bm.size(), 4u);
  // The range of 600 over 310 - 10 pixels makes half a pixel per unit, so -150 hangs 75 down and
  // 202 rises 101. The 200 needed for -400 and 400 is cut to 155. Bars come series by series, with
  // the groups inside.
  EXPECT_EQ(bm[0].pts[0].y, 250 + 75);
  EXPECT_EQ(bm[1].pts[0].y, 250 - 101);
  EXPECT_EQ(bm[2].pts[0].y, 250 + 155);  // clipped to half the axis
  EXPECT_EQ(bm[3].pts[0].y, 250 - 155);

  CGraph q2(0);
  q2.SetGraphQuadType(2);
  q2.SetTickLimits(0, 100, 10);
  Fill(q2, {{10}, {10}, {10}, {10}});
  Frame(q2, 250, 400, 400, 310);
  ChartCanvas dc2(600, 500, m);
  q2.DrawBarSeries(dc2);
  const auto b2 = OpsOf(dc2, DrawKind::Rectangle);
  ASSERT_EQ(b2.size(), 4u);
  const int centres[] = {250 - 200 + 50, 250 - 200 + 150, 250, 250 - 200 + 350};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ((b2[k].pts[0].x + b2[k].pts[1].x) / 2, centres[k]) << k + 1;

  // Without series the half-axis layouts draw no bars.
  for (int quad : {2, 4}) {
    // With no series there is no slot width to divide the axis into, so these layouts have to stop
    // before drawing.
    CGraph empty(0);
    empty.SetGraphQuadType(quad);
    Frame(empty, 250, 400, 400, 310);
    ChartCanvas e(600, 500, m);
    empty.DrawBarSeries(e);
    EXPECT_TRUE(e.ops().empty());
  }
}

TEST(ChartBars, GroupsSideBySideAndMissingColourIsBlack) {
  FixedMetrics m;
  CGraph g(0);
  g.SetGraphQuadType(1);
  g.SetTickLimits(0, 100, 10);
  // One series fills the whole axis. Its three groups share 60 percent of the slot, 300 of 500,
  // and touch each other.
  Fill(g, {{10, 20, 30}});
  g.AddDataColor(0, Rgb(255, 0, 0));
  g.AddDataColor(1, Rgb(0, 255, 0));
  Frame(g, 0, 400, 500, 310);  // slot 500, bar trunc(300 / 3) = 100
  ChartCanvas dc(600, 500, m);
  g.DrawBarSeries(dc);
  const auto bars = OpsOf(dc, DrawKind::Rectangle);
  ASSERT_EQ(bars.size(), 3u);
  // Two colours were added for three groups, so the third lookup finds nothing and returns 0.
  const kvchart::Colour colours[] = {Rgb(255, 0, 0), Rgb(0, 255, 0), 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(bars[i].pts[0].x, 250 - 150 + 100 * i);
    EXPECT_EQ(bars[i].pts[1].x, 250 - 150 + 100 * (i + 1));
    EXPECT_EQ(bars[i].brush.colour, colours[i]);
  }
}

TEST(ChartBars, StackedSegmentsLeaveNoGap) {
  FixedMetrics m;
  CGraph g(20);
  g.SetTickLimits(0, 100, 10);
  // The -1 adds neither a segment nor any height, so two segments remain and the third value sits
  // directly on the first.
  Fill(g, {{10, -1, 20}});
  Frame(g, 0, 400, 500, 310);
  ChartCanvas dc(600, 500, m);
  g.DrawStackedBarSeries(dc);
  const auto segs = OpsOf(dc, DrawKind::Rectangle);
  ASSERT_EQ(segs.size(), 2u);
  // At 3 pixels per unit the first segment covers 30, from 400 to 370. The second starts at that
  // same 370 and covers 60 more, up to 310; a different rounding of the shared edge would open a
  // gap.
  EXPECT_EQ(segs[0].pts[0].y, 370);
  EXPECT_EQ(segs[0].pts[1].y, 400);
  EXPECT_EQ(segs[1].pts[0].y, 310);
  EXPECT_EQ(segs[1].pts[1].y, 370);
  EXPECT_EQ(segs[0].pts[0].x, 250 - 150);
  EXPECT_EQ(segs[0].pts[1].x, 250 + 150);

  // On paper the stack grows upwards.
  ChartCanvas paper(12000, 15000, m);
  // The frame is replaced in the same graph. The scale becomes (3100 - 100) / 100 = 30 twips per
  // unit, so the stack reaches 300 and then 900 above the origin.
  Frame(g, 1000, -6000, 5000, 3100);
  g.PrintStackedBarSeries(paper);
  const auto p = OpsOf(paper, DrawKind::Rectangle);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].pts[1].y, -6000);
  EXPECT_EQ(p[0].pts[0].y, -6000 + 300);
  EXPECT_EQ(p[1].pts[1].y, -6000 + 300);
  EXPECT_EQ(p[1].pts[0].y, -6000 + 900);
}

TEST(ChartBars, PrintedBarsUseOneLayoutUpwards) {
  FixedMetrics m;
  CGraph g(0);
  // Printing pays no heed to this quadrant: the bars rise from the origin as in quadrant 1, and
  // the -1 is left out.
  g.SetGraphQuadType(4);
  g.SetTickLimits(0, 100, 10);
  Fill(g, {{50}, {-1}});
  Frame(g, 1000, -6000, 4000, 2100);  // slot 2000, bar 1200, 20 twips per unit
  ChartCanvas dc(12000, 15000, m);
  g.PrintBarSeries(dc);
  const auto bars = OpsOf(dc, DrawKind::Rectangle);
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0].pts[0], (ChartPoint{1000 + 1000 - 600, -6000 + 1000}));
  EXPECT_EQ(bars[0].pts[1], (ChartPoint{1000 + 1000 + 600, -6000}));
}

TEST(ChartLines, PointsMarkersAndJoins) {
  FixedMetrics m;
  CGraph g(1);
  g.SetTickLimits(0, 100, 10);
  // The groups form the lines and the series the categories, so group 0 runs through 50, 450, 20
  // and group 1 through 10, -1, 30. The -1 has no point, which leaves five markers.
  Fill(g, {{50, 10}, {450, -1}, {20, 30}});
  g.AddDataColor(0, Rgb(255, 0, 0));
  g.AddDataColor(1, Rgb(0, 0, 255));
  Frame(g, 50, 400, 300, 110);  // slot 100, one pixel per unit
  ChartCanvas dc(600, 500, m);
  g.DrawLineSeries(dc);
  const auto marks = OpsOf(dc, DrawKind::Ellipse);
  ASSERT_EQ(marks.size(), 5u);
  // Group 0 comes first, then group 1. The 450 is cut 5 below the upper end of the axis, 110 - 5 =
  // 105, so its centre is at 400 - 105 = 295.
  const ChartPoint centres[] = {{100, 350}, {200, 295}, {300, 380}, {100, 390}, {300, 370}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(marks[i].pts[0], (ChartPoint{centres[i].x - 3, centres[i].y - 3})) << i;
    EXPECT_EQ(marks[i].pts[1], (ChartPoint{centres[i].x + 3, centres[i].y + 3})) << i;
    EXPECT_EQ(marks[i].brush.colour, i < 3 ? Rgb(255, 0, 0) : Rgb(0, 0, 255));
  }
  const auto lines = OpsOf(dc, DrawKind::Line);
  // Group 0: two joins; group 1: category 1 has no incoming line, category 3 joins category 1.
  ASSERT_EQ(lines.size(), 3u);
  // A join starts 2 right of the earlier centre and ends 3 left of the later one, both 1 higher:
  // from (100, 350) to (200, 295) that is (102, 349) to (197, 294).
  EXPECT_EQ(lines[0].pts[0], (ChartPoint{102, 349}));
  EXPECT_EQ(lines[0].pts[1], (ChartPoint{197, 294}));
  EXPECT_EQ(lines[0].pen.width, 2);
  EXPECT_EQ(lines[2].pts[0], (ChartPoint{102, 389}));
  EXPECT_EQ(lines[2].pts[1], (ChartPoint{297, 369}));
  EXPECT_EQ(lines[2].pen.colour, Rgb(0, 0, 255));
}

TEST(ChartLines, FirstDrawnPointStartsTheLine) {
  FixedMetrics m;
  for (int type : {1, 21}) {
    CGraph g(type);
    g.SetTickLimits(0, 100, 10);
    // The leading -1 draws no point, so 20 has to open the line. A join from a position that was
    // never set would make two lines instead of one.
    Fill(g, {{-1}, {20}, {30}});
    Frame(g, 50, 400, 300, 110);
    ChartCanvas dc(600, 500, m);
    if (type == 1)
      g.DrawLineSeries(dc);
    else
      g.DrawXYLineSeries(dc);
    EXPECT_EQ(OpsOf(dc, DrawKind::Line).size(), 1u) << type;
  }
}

TEST(ChartLines, PrintedLineHasItsOwnScaleUpwards) {
  FixedMetrics m;
  CGraph g(1);
  g.SetTickLimits(0, 100, 10);
  // The height is used in full: 50 * 2000 / 100 = 1000. The 0.01 would vanish at this scale and is
  // lifted to one tick, 2000 / 10 = 200.
  Fill(g, {{50}, {0.01}});
  Frame(g, 1000, -6000, 4000, 2000);  // m = 10 * 2000 / 100 = 200, P = 2000
  ChartCanvas dc(12000, 15000, m);
  g.PrintLineSeries(dc);
  const auto marks = OpsOf(dc, DrawKind::Ellipse);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].pts[0], (ChartPoint{1000 + 1000 - 60, -6000 + 1000 - 60}));
  EXPECT_EQ(marks[1].pts[0].y + 60, -6000 + 200);  // one tick's worth for a tiny value
  const auto lines = OpsOf(dc, DrawKind::Line);
  ASSERT_EQ(lines.size(), 1u);
  // Printed joins run from centre to centre, without the small offsets of the screen version, and
  // use a pen of 20 twips.
  EXPECT_EQ(lines[0].pts[0], (ChartPoint{2000, -5000}));
  EXPECT_EQ(lines[0].pen.width, 20);
}

TEST(ChartLines, ScatterTakesItsScaleFromTheLastTicks) {
  FixedMetrics m;
  CGraph g(3);
  g.SetTickLimits(0, 100, 10);
  auto s = std::make_unique<CGraphSeries>();
  // For a scatter chart the group number is the x value, so this data set means the point (25,
  // 50).
  s->SetData(25, 50);
  s->SetData(90, 90);  // only the first data set counts
  g.AddSeries(std::move(s));
  g.AddSeries(std::make_unique<CGraphSeries>());  // no data set: no point
  Frame(g, 50, 400, 420, 310);
  // DrawAxis normally leaves these two positions. They give (450 - 50) / 100 = 4 pixels per unit
  // across and (400 - 100) / 100 = 3 upwards, so the point lies at 50 + 100 and 400 - 150.
  g.m_lastXTickPos = 450;
  g.m_lastYTickPos = 100;
  ChartCanvas dc(600, 500, m);
  g.DrawScatterSeries(dc);
  const auto pts = OpsOf(dc, DrawKind::Ellipse);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].pts[0], (ChartPoint{150 - 3, 400 - 150 - 3}));
  EXPECT_EQ(pts[0].brush.colour, 0u);
}

namespace {

// The diamond point of a flat pie at an angle, piecewise linear in the angle.
ChartPoint Diamond(int angle, int left, int cy, int r) {
  // t counts quarter turns from the left corner, going by way of the bottom. In the first half x
  // grows by r per quarter, then it comes back; y goes down to cy + r at 90 degrees, up to cy - r
  // at 270 and back to cy. So 90 gives (left + r, cy + r) and 180 gives (left + 2r, cy).
  const double t = angle / 90.0;
  const double x = t <= 2 ? left + t * r : left + (4 - t) * r;
  const double y = t <= 1 ? cy + t * r : t <= 3 ? cy + (2 - t) * r : cy + (t - 4) * r;
  return {static_cast<int>(x), static_cast<int>(y)};
}

// A pie chart of one series, r = 100 with the canvas' default font (height 16: w = 26).
void PieData(CGraph& g, std::vector<double> values) {
  // The radius leaves room for three label widths: (378 - 3 * 26) / 3 = 100. A change of font or
  // frame alters it and with it the numbers in the tests that use this helper.
  Fill(g, {values});
  Frame(g, 0, 0, 378, 378);
}

std::vector<std::string> Texts(const ChartCanvas& dc) {
  std::vector<std::string> out;
  for (const auto& op : OpsOf(dc, DrawKind::Text)) out.push_back(op.text);
  return out;
}

}  // namespace

TEST(ChartPies, SlicesEndOnTheDiamond) {
  FixedMetrics m;
  CGraph g(2);
      PieData(g, {25, 25, 50});
  ChartCanvas dc(400, 400, m);
  g.DrawPieSeries(dc);
  const int left = 189 - 100, cy = (378 + 60) / 2;
  const auto pies = OpsOf(dc, DrawKind::Pie);
  ASSERT_EQ(pies.size(), 3u);
  // Each percent is 3.6 degrees, so 25, 25 and 50 end at 90, 180 and 360.
  const int ends[] = {90, 180, 360};
  // The first slice starts one pixel above the left corner, and the last one ends on the same
  // point to close the pie.
  ChartPoint start{left, cy - 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pies[i].pts[0], (ChartPoint{left, cy - 100}));
    EXPECT_EQ(pies[i].pts[1], (ChartPoint{left + 200, cy + 100}));
    EXPECT_EQ(pies[i].pts[2], start) << i;
    const ChartPoint end = ends[i] == 360 ? ChartPoint{left, cy - 1} : Diamond(ends[i], left, cy, 100);
    EXPECT_EQ(pies[i].pts[3], end) << i;
    // Carrying the end over checks that neighbouring slices share their edge exactly.
    start = end;
  }
  EXPECT_EQ(Texts(dc), (std::vector<std::string>{"s1", "25%", "25%", "50%"}));
  // A label line starts halfway between its diamond point and the centre.
  const auto lines = OpsOf(dc, DrawKind::Line);
  ASSERT_EQ(lines.size(), 3u);
  const ChartPoint mid = Diamond(45, left, cy, 100);
  // At 45 degrees the point is (139, 269). Halfway to the centre (189, 219) is (164, 244), and the
  // line ends 50 further out to the left and down, at (89, 319).
  EXPECT_EQ(lines[0].pts[0], (ChartPoint{mid.x + (left + 100 - mid.x) / 2, mid.y + (cy - mid.y) / 2}));
  EXPECT_EQ(lines[0].pts[1], (ChartPoint{mid.x - 50, mid.y + 50}));
}

TEST(ChartPies, NegativeAndZeroValues) {
  FixedMetrics m;
  struct Case {
    std::vector<double> values;
    std::size_t slices;
    std::vector<std::string> texts;
  };
  const std::vector<Case> cases = {
      {{50, -10, 60}, 2, {"s1", "50%", "60%"}},
      {{0, 0, 0}, 0, {"s1"}},
      {{-5, 3}, 0, {"s1"}},           // total below 0
      {{100, -90, 5}, 0, {"s1"}},     // angles past the full turn
  };
  // The 3-D pie draws each slice twice, once for the top and once for the bottom, hence twice the
  // count. Its texts are the same as those of the flat pie.
  for (int type : {2, 32}) {
    for (const Case& c : cases) {
      CGraph g(type);
      PieData(g, c.values);
      ChartCanvas dc(400, 400, m);
      if (type == 2)
        g.DrawPieSeries(dc);
      else
        g.Draw3DPieSeries(dc);
      const std::size_t pies = OpsOf(dc, DrawKind::Pie).size();
      EXPECT_EQ(pies, type == 2 ? c.slices : 2 * c.slices) << type;
      EXPECT_EQ(Texts(dc), c.texts) << type;
      ChartCanvas paper(12000, 15000, m);
      // The printed pie takes its vertical position from m_printTop, which PrintGraph and
      // SetPrintArea are not called here to supply.
      g.m_printTop = -720;
      if (type == 2)
        g.PrintPieSeries(paper);
      else
        g.Print3DPieSeries(paper);
      EXPECT_EQ(OpsOf(paper, DrawKind::Pie).size(), pies) << type;
    }
  }
}

TEST(ChartPies, OverlappingLabelMovesOneLineDown) {
  FixedMetrics m;
  CGraph g(2);
      PieData(g, {1, 1, 98});
  ChartCanvas dc(400, 400, m);
  g.DrawPieSeries(dc);
  const auto texts = OpsOf(dc, DrawKind::Text);
  ASSERT_EQ(texts.size(), 4u);
  // One line is the font height of 16 plus 6. The first two slices are 1 percent each, so their
  // labels would fall almost on the same spot; the first text is the series label, which is why
  // the comparison starts at index 1.
  const int a = 16 + 6;
  EXPECT_EQ(texts[2].pts[0].y, texts[1].pts[0].y + a);
  const auto lines = OpsOf(dc, DrawKind::Line);
  // The label line has to move with its text, or it would point at the neighbour's label.
  EXPECT_EQ(lines[1].pts[1].y, lines[0].pts[1].y + a);
}

TEST(ChartPies, ThreeDimensionalPieOnTheCircle) {
  FixedMetrics m;
  struct Case {
    double ratio;
    int depth;
  };
  // The depth is the ratio times the radius of 100, not times an axis height as on the other 3-D
  // charts.
  for (const Case c : {Case{0.05, 5}, Case{0.1, 10}}) {
    CGraph g(32);
      PieData(g, {10, 20, 70});
    g.Set3DDepthRatio(c.ratio);
    ChartCanvas dc(400, 400, m);
    g.Draw3DPieSeries(dc);
    const int cx = 189, cy = 219, r = 100;
    std::vector<kvchart::DrawOp> top, bottom;
    // Top and bottom slices differ only in their bounding box, which for the bottom is shifted
    // right and down by the depth. Sorting by the box keeps the check independent of the drawing
    // order.
    for (const auto& op : OpsOf(dc, DrawKind::Pie))
      (op.pts[0] == ChartPoint{cx - r, cy - r} ? top : bottom).push_back(op);
    ASSERT_EQ(top.size(), 3u);
    ASSERT_EQ(bottom.size(), 3u);
    EXPECT_EQ(bottom[0].pts[0], (ChartPoint{cx - r + c.depth, cy - r + c.depth}));
    const int ends[] = {36, 108};
    for (int i = 0; i < 2; ++i) {
      // The angle starts at the left and runs by way of the bottom, hence minus the cosine and
      // plus the sine. For 36 degrees this is 189 - 80.9 and 219 + 58.8, truncated to (108, 277).
      const double rad = ends[i] * M_PI / 180;
      EXPECT_EQ(top[i].pts[3], (ChartPoint{static_cast<int>(cx - r * std::cos(rad)),
                                           static_cast<int>(cy + r * std::sin(rad))}))
          << ends[i];
      EXPECT_EQ(bottom[i].pts[3],
                (ChartPoint{static_cast<int>(cx + c.depth - r * std::cos(rad)),
                            static_cast<int>(cy + c.depth + r * std::sin(rad))}));
    }
    // The closing slice ends one pixel above the left end of the circle and not on the computed
    // point, as on the flat pie.
    EXPECT_EQ(top[2].pts[3], (ChartPoint{cx - r, cy - 1}));
  }
}

TEST(ChartPies, BackWallsTakeTheShadeOfTheFirstBackSlice) {
  FixedMetrics m;
  CGraph g(32);
      // Four equal slices end at 90, 180, 270 and 360 degrees, so the last two lie in the upper
      // half, at the back.
      PieData(g, {25, 25, 25, 25});
  const kvchart::Colour colours[] = {Rgb(200, 0, 0), Rgb(0, 200, 0), Rgb(0, 0, 200),
                                     Rgb(200, 200, 0)};
  for (int i = 0; i < 4; ++i) g.AddDataColor(i, colours[i]);
  ChartCanvas dc(400, 400, m);
  g.Draw3DPieSeries(dc);
  std::vector<kvchart::Colour> walls;
  for (const auto& op : OpsOf(dc, DrawKind::Polygon)) walls.push_back(op.brush.colour);
  const kvchart::Colour s1 = kvchart::Shade(colours[0], -35), s2 = kvchart::Shade(colours[1], -35);
  // The walls are darkened by 35 per channel, 200 becoming 165. The colours of slices 3 and 4 do
  // not appear: the shade of slice 2 is carried on to the remaining walls.
  EXPECT_EQ(walls, (std::vector<kvchart::Colour>{s1, s2, s2, s2}));
  const auto polys = OpsOf(dc, DrawKind::Polygon);
  EXPECT_EQ(polys[1].pts.size(), 4u);
  EXPECT_EQ(polys[2].pts.size(), 3u);
}

TEST(ChartBox, QuartileBoxAndMedianLine) {
  FixedMetrics m;
  CGraph g(4);
  g.SetTickLimits(50, 150, 10);  // the value range is not used, only the tick count
  // The -3 counts as 0, and the third series has too few values for quartiles. The sample in the
  // first row is unsorted on purpose, since the statistics have to sort it.
  Fill(g, {{3, 1, 2, -3}, {1, 2, 3, 4, 5, 6}, {7}});
  // With 10 ticks the scale is (310 - 10) / 10 = 30, one unit per tick. The limits of 50 and 150
  // would put these small values off the axis if they were used.
  Frame(g, 0, 400, 300, 310);  // 30 pixels per unit
  ChartCanvas dc(600, 500, m);
  g.DrawBoxWhiskerSeries(dc);
  // Drawing overwrites this field: Fill had left it at 6, and afterwards it holds the 1 of the
  // last series.
  EXPECT_EQ(g.m_seriesSize, 1);  // the last series' count
  const auto rects = OpsOf(dc, DrawKind::Rectangle);
  // A box takes four rectangles: the maximum cap, the minimum cap, the whisker and the box itself.
  // Indices 0 to 3 belong to the first series and 4 to 7 to the second.
  ASSERT_EQ(rects.size(), 8u);  // the one-value series is left out
  // Series 1: sample 0 (from -3), 1, 2, 3: Q1 0.5, median 1.5, Q3 2.5.
  EXPECT_EQ(rects[0].pts[0].y, 400 - 90);   // maximum cap
  EXPECT_EQ(rects[1].pts[0].y, 400);        // minimum cap at 0
  EXPECT_EQ(rects[3].pts[0].y, 400 - 75);   // box from Q3
  EXPECT_EQ(rects[3].pts[1].y, 400 - 15);   // to Q1
  EXPECT_EQ(rects[3].pts[0].x, 50 - 40);
  EXPECT_EQ(rects[3].pts[1].x, 50 + 40);
  const auto lines = OpsOf(dc, DrawKind::Line);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].pts[0].y, 400 - 45);
  EXPECT_EQ(lines[0].pen.colour, Rgb(255, 0, 0));
  // 3.5 * 30 = 105, the mean of the two middle values 3 and 4.
  EXPECT_EQ(lines[1].pts[0].y, 400 - 105);  // 1..6: median 3.5
  EXPECT_EQ(rects[7].pts[0].y, 400 - 150);  // Q3 5
  EXPECT_EQ(rects[7].pts[1].y, 400 - 60);   // Q1 2
}

TEST(Chart3D, BarsWithShadedFaces) {
  FixedMetrics m;
  CGraph g(30);
  g.SetTickLimits(0, 100, 10);
  Fill(g, {{50}, {500}});
  g.AddDataColor(0, Rgb(20, 100, 240));
  // Here the full height counts, 300 / 100 = 3 per unit, so 50 is 150 high. The bar takes 80
  // percent of its slot of 100.
  Frame(g, 0, 400, 200, 300);
  // DrawAxis, which normally sets the depth, is not called, so it is given by hand.
  g.m_depth = 10;
  ChartCanvas dc(600, 500, m);
  g.Draw3DBarSeries(dc);
  const auto fronts = OpsOf(dc, DrawKind::Rectangle);
  const auto faces = OpsOf(dc, DrawKind::Polygon);
  ASSERT_EQ(fronts.size(), 2u);
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(fronts[0].pts[0], (ChartPoint{50 - 40, 250}));
  EXPECT_EQ(fronts[1].pts[0].y, 100);  // clipped to the axis height
  // Each bar adds two polygons, first the side face darkened by 35, then the top face lightened by
  // 35.
  EXPECT_EQ(faces[0].brush.colour, Rgb(0, 65, 205));
  EXPECT_EQ(faces[1].brush.colour, Rgb(55, 135, 255));
  // The upper left corner (10, 250) pushed back by the depth: right by 10 and up by 10.
  EXPECT_EQ(faces[1].pts[3], (ChartPoint{10 + 10, 250 - 10}));
  EXPECT_EQ(faces[3].pts[2], (ChartPoint{190 + 10, 100 - 10}));  // above the clipped top
}

TEST(Chart3D, RibbonFillFollowsRunAndRise) {
  FixedMetrics m;
  struct Case {
    double value;  // h = value at one pixel per unit
    int polygons, lines;
    kvchart::Colour fill;
  };
  const kvchart::Colour c = Rgb(20, 100, 240);
  // The run is 10 pixels, from x = 100 to 110. A rise of 20 exceeds it and takes the shade
  // darkened by 55, one of 5 takes the lighter shade. When the two are equal, no polygon is drawn
  // and a fifth line appears instead.
  for (const Case k : {Case{20, 1, 4, Rgb(0, 45, 185)}, Case{5, 1, 4, Rgb(55, 135, 255)},
                       Case{10, 0, 5, 0}}) {
    CGraph g(31);
    g.SetTickLimits(0, 100, 10);
    Fill(g, {{k.value}});
    g.AddDataColor(0, c);
    Frame(g, 100, 200, 9, 100);  // x = 110 for the one category
    g.m_depth = 0;
    ChartCanvas dc(600, 500, m);
    g.Draw3DLineSeries(dc);
    const auto polys = OpsOf(dc, DrawKind::Polygon);
    EXPECT_EQ(static_cast<int>(polys.size()), k.polygons) << k.value;
    EXPECT_EQ(static_cast<int>(OpsOf(dc, DrawKind::Line).size()), k.lines) << k.value;
    if (!polys.empty()) {
      EXPECT_EQ(polys[0].brush.colour, k.fill) << k.value;
    }
  }

  CGraph g(31);
  g.SetTickLimits(0, 100, 10);
  // One series with four groups makes four ribbons. They share the depth of 40, 10 each, and group
  // 0 lies furthest back.
  Fill(g, {{10, 10, 10, 10}});
  Frame(g, 100, 400, 300, 300);
  g.m_depth = 40;
  // The offset moves the origin right by 5 and up by 7, from (100, 400) to (105, 393).
  g.Set3DLineOffset(5, 7);
  ChartCanvas dc(600, 500, m);
  g.Draw3DLineSeries(dc);
  const auto lines = OpsOf(dc, DrawKind::Line);
  // The checks below index from both ends of the list, so four lines for each of the four ribbons
  // have to be there first.
  ASSERT_GE(lines.size(), 4u * 4);
  // Group 0 at the back (offsets 40 and 30) from the moved origin; group 3 at the front.
  EXPECT_EQ(lines[0].pts[0], (ChartPoint{105 + 40, 393 - 40}));
  EXPECT_EQ(lines[1].pts[0], (ChartPoint{105 + 30, 393 - 30}));
  EXPECT_EQ(lines[lines.size() - 4].pts[0], (ChartPoint{105 + 10, 393 - 10}));
  EXPECT_EQ(lines[lines.size() - 3].pts[0], (ChartPoint{105, 393}));
}

TEST(ChartRobustness, EveryTypeDrawsAndPrintsOddData) {
  FixedMetrics m;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  // No series, a series without data, an empty one before a filled one, a single value, a total of
  // zero, negative values alone, and values far beyond the range of int.
  const std::vector<std::vector<std::vector<double>>> data = {
      {}, {{}}, {{}, {5}}, {{7}}, {{0, 0}}, {{-1, -2}, {}}, {{1e300, -1e300}}};
  for (int type : {0, 1, 2, 3, 4, 20, 21, 30, 31, 32, 320}) {
    for (const auto& rows : data) {
      for (int quad : {1, 2, 3, 4}) {
        CGraph g(type);
        Fill(g, rows);
        g.SetGraphQuadType(quad);
        g.SetLegend(0, "x");
        ChartCanvas dc(300, 200, m);
        g.DrawGraph(dc);
        g.SetPrintArea(-720, -15120, 720, 10800, -720);
        ChartCanvas paper(12000, 15000, m);
        g.PrintGraph(paper);
        // Turned charts go through the same screen and paper calls. The paper canvas is used
        // again, so the second print starts from the bottom the first one left behind.
        for (int align : {0}) {
          g.SetGraphAlignment(align);
          ChartCanvas h(300, 200, m);
          g.DrawGraph(h);
          g.PrintGraph(paper);
        }
      }
    }
    // Equal limits, a tiny window.
    CGraph g(type);
    Fill(g, {{1, 2}, {3, 4}});
    // Equal limits mean zero ticks and a range of zero, both possible divisors. The 3 by 3 canvas
    // is smaller than the margins of 5 and 20, which makes the drawable size negative.
    g.SetTickLimits(5, 5, 1);
    ChartCanvas tiny(3, 3, m);
    g.DrawGraph(tiny);
  }
  // Apart from running through without a crash, the charts must not ask for the message about an
  // unknown type, so the types listed here are all known to both paths.
  EXPECT_TRUE(report.texts().empty());
}

TEST(ChartHorizontal, ValuesRunAlongTheHorizontalAxis) {
  FixedMetrics m;
  CGraph bars(0);
  bars.SetGraphQuadType(1);
  bars.SetGraphAlignment(0);
  bars.SetTickLimits(0, 100, 10);
  Fill(bars, {{50}, {200}});
  Frame(bars, 50, 400, 310, 300);  // slots of 150 upwards from the origin, 3 pixels per unit
  ChartCanvas dc(600, 500, m);
  bars.DrawBarSeries(dc);
  const auto r = OpsOf(dc, DrawKind::Rectangle);
  ASSERT_EQ(r.size(), 2u);
  // The first slot starts at the origin and has its middle 75 above it, at 325. The bar is 60
  // percent of 150 thick, from 280 to 370, and 50 * 3 = 150 long.
  EXPECT_EQ(r[0].pts[0], (ChartPoint{50, 400 + 75 - 150 - 45}));
  EXPECT_EQ(r[0].pts[1], (ChartPoint{50 + 150, 400 + 75 - 150 + 45}));
  EXPECT_EQ(r[1].pts[1].x, 50 + 310);  // clipped to the axis length

  // On paper a positive value too small to show is drawn one value unit from the origin.
  CGraph line(1);
  line.SetGraphAlignment(0);
  line.SetTickLimits(0, 100, 10);
  Fill(line, {{0.01}, {50}});
  Frame(line, 1000, -6000, 2100, 3000);  // 20 twips per unit
  ChartCanvas paper(12000, 15000, m);
  line.PrintLineSeries(paper);
  const auto marks = OpsOf(paper, DrawKind::Ellipse);
  ASSERT_EQ(marks.size(), 2u);
  // The scale is (2100 - 100) / 100 = 20, so 0.01 is lifted to 20 twips, one value unit. The
  // upright printed line lifts it to a whole tick instead. Two slots of 1500 put the centres 750
  // and 2250 above the origin.
  EXPECT_EQ(marks[0].pts[0], (ChartPoint{1020 - 60, -6000 + 750 - 60}));
  EXPECT_EQ(marks[1].pts[0], (ChartPoint{2000 - 60, -6000 + 2250 - 60}));

  // 3-D bars lying down: the front from the origin, the top face darker, the end face lighter.
  CGraph bars3(30);
  bars3.SetGraphAlignment(0);
  bars3.SetTickLimits(0, 100, 10);
  Fill(bars3, {{50}});
  bars3.AddDataColor(0, Rgb(20, 100, 240));
  Frame(bars3, 50, 400, 310, 300);
  bars3.m_depth = 10;
  ChartCanvas dc3(600, 500, m);
  bars3.Draw3DBarSeries(dc3);
  const auto front = OpsOf(dc3, DrawKind::Rectangle);
  const auto faces = OpsOf(dc3, DrawKind::Polygon);
  ASSERT_EQ(front.size(), 1u);
  ASSERT_EQ(faces.size(), 2u);
  // One slot of 300 has its middle at y = 250, and the bar reaches 120 to either side, from 130 to
  // 370.
  EXPECT_EQ(front[0].pts[0], (ChartPoint{50, 400 + 150 - 300 - 120}));
  EXPECT_EQ(front[0].pts[1], (ChartPoint{50 + 150, 400 + 150 - 300 + 120}));
  EXPECT_EQ(faces[0].brush.colour, Rgb(0, 65, 205));
  // The upper left corner (50, 130) pushed back by the depth of 10. As on upright bars, the face
  // at the value end is the lighter one, though here it is the right side and not the top.
  EXPECT_EQ(faces[0].pts[3], (ChartPoint{60, 400 - 150 - 120 - 10}));
  EXPECT_EQ(faces[1].brush.colour, Rgb(55, 135, 255));
}

TEST(ChartPrintTwins, PiesScatterAndBoxesMirroredOnPaper) {
  FixedMetrics m;
  // The flat pie: slices end on the diamond, angles running downwards from 9 o'clock.
  CGraph pie(2);
  Fill(pie, {{25, 25, 50}});
  Frame(pie, 0, 0, 1398, 1398);  // r = (1398 - 3 * 66) / 3 = 400
  // Neither SetPrintArea nor PrintGraph runs here, and the centre below is measured from this
  // value.
  pie.m_printTop = -720;
  ChartCanvas paper(12000, 15000, m);
  pie.PrintPieSeries(paper);
  // The pie is centred in the width of 1398, 699 - 400 = 299, and its middle lies at -1919.
  const int left = 699 - 400, cy = -720 - 699 - 500;
  const auto slices = OpsOf(paper, DrawKind::Pie);
  ASSERT_EQ(slices.size(), 3u);
  // Down is the negative direction on paper, so the first slice starts one twip below the left
  // corner and reaches 90 degrees at cy - 400. The last one ends one twip above the corner, not on
  // the starting point as on screen.
  EXPECT_EQ(slices[0].pts[2], (ChartPoint{left, cy - 1}));
  EXPECT_EQ(slices[0].pts[3], (ChartPoint{left + 400, cy - 400}));
  EXPECT_EQ(slices[1].pts[3], (ChartPoint{left + 800, cy}));
  EXPECT_EQ(slices[2].pts[3], (ChartPoint{left, cy + 1}));
  // The first label lies below-left of the pie: its text one label width left of the line end.
  const auto* first = FindText(paper, "25%");
  ASSERT_NE(first, nullptr);
  const ChartPoint mid{left + 200, cy - 200};  // the diamond at 45 degrees
  // The line runs 200 left and 200 down from its diamond point at (499, -2119); the text starts 66
  // further left, at (233, -2319).
  EXPECT_EQ(first->pts[0], (ChartPoint{mid.x - 200 - 66, mid.y - 200}));

  // The scatter point from the printed last ticks, upwards.
  CGraph scatter(3);
  scatter.SetTickLimits(0, 100, 10);
  // Fill adds one series without data, which is then given its point directly, because Fill can
  // only number groups from 0.
  Fill(scatter, {{}});
  scatter.m_graphSeries[0]->SetData(25, 50);
  Frame(scatter, 1000, -6000, 4200, 3100);
  // These are the printed counterparts of the last tick positions. They give (5000 - 1000) / 100 =
  // 40 twips per unit across and 3000 / 100 = 30 upwards, so (25, 50) lies 1000 right of the
  // origin and 1500 above it.
  scatter.m_printLastXTickPos = 5000;
  scatter.m_printLastYTickPos = -3000;
  ChartCanvas sp(12000, 15000, m);
  scatter.PrintScatterSeries(sp);
  const auto pts = OpsOf(sp, DrawKind::Ellipse);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0].pts[0], (ChartPoint{2000 - 60, -4500 - 60}));

  // The box: 60-twip caps, an 80-twip whisker, values upwards at (H - 100) / ticks per unit.
  CGraph box(4);
  box.SetTickLimits(0, 10, 1);
  Fill(box, {{1, 2, 3}});
  Frame(box, 1000, -6000, 3000, 2100);  // 200 twips a unit
  ChartCanvas bp(12000, 15000, m);
  box.PrintBoxWhiskerSeries(bp);
  const auto rects = OpsOf(bp, DrawKind::Rectangle);
  ASSERT_EQ(rects.size(), 4u);
  // The maximum of 3 is at 3 * 200 = 600, and its cap hangs 60 down from there.
  EXPECT_EQ(rects[0].pts[0].y, -6000 + 600);
  EXPECT_EQ(rects[0].pts[1].y, -6000 + 540);
  EXPECT_EQ(rects[2].pts[0], (ChartPoint{2500 - 40, -6000 + 600}));
  // The whisker ends at 260, the minimum of 1 at 200 plus the 60 of its cap, so it meets the upper
  // edge of that cap.
  EXPECT_EQ(rects[2].pts[1], (ChartPoint{2500 + 40, -6000 + 260}));
  // The median of 1, 2, 3 is 2, at 2 * 200 = 400 above the origin.
  EXPECT_EQ(OpsOf(bp, DrawKind::Line)[0].pts[0].y, -6000 + 400);
}

// The curve control's rules without a window: ranges, mapping, labels, the line walk, the hit
// test and the mouse actions with the parent's veto.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChartTestSupport.h"
#include "core/charts/CurveCtrl.h"

using kvchart::CCurve;
using kvchart::CCurveCtrl;
using kvchart::ChartPoint;
using kvchart::CurvePicture;
using kvchart::NMCURVECTRL;

namespace {

// Labels of a chosen height; every character half that wide.
class LabelMetrics final : public kvchart::ChartFontMetrics {
 public:
  explicit LabelMetrics(int h) : m_h(h) {}
  int textHeight(const kvchart::ChartFont&) const override { return m_h; }
  int aveCharWidth(const kvchart::ChartFont&) const override { return m_h / 2; }
  int maxCharWidth(const kvchart::ChartFont&) const override { return m_h; }
  int textExtent(const kvchart::ChartFont&, std::string_view t) const override {
    return static_cast<int>(t.size()) * (m_h / 2);
  }

 private:
  int m_h;
};

const charttest::FixedMetrics kMetrics;

// A control of 399 × 299 pixels with margins 50 on every side: the client rectangle widened by
// one to the top-left, the plot area runs from (49, 49) to (349, 249), 300 × 200 pixels.
struct Fixture {
  CCurveCtrl c;
  std::vector<NMCURVECTRL> sent;
  int answer = 0;
  Fixture() {
    c.SetMargins({50, 50, 50, 50});
    c.notify = [this](const NMCURVECTRL& nm) {
      sent.push_back(nm);
      return answer;
    };
  }
  CurvePicture paint() { return c.Layout(399, 299, kMetrics); }
};

std::vector<std::string> Texts(const std::vector<kvchart::CurveText>& labels) {
  std::vector<std::string> out;
  for (const auto& l : labels) out.push_back(l.text);
  return out;
}

TEST(CurveCtrl, AutomaticRangesFromThePointsAdded) {
  struct Case {
    std::vector<std::pair<double, double>> points;
    double xlo, xhi, ylo, yhi;
  } cases[] = {
      {{{2, 345}}, 2, 2, 0, 355},        // margin 10 above, 345 - 10 is not below 0
      {{{0, 0}}, 0, 0, -0.1, 0.1},       // "%.0f" of 0 is one digit: margin 0.1
      {{{1, 9.6}}, 1, 1, 0, 10.6},       // 9.6 prints "10": margin 1
      {{{1, 0.3}}, 1, 1, 0, 0.4},        // 0.3 prints "0": margin 0.1
      {{{1, -345}, {4, 20}}, 1, 4, -355, 21},
      {{{5, 3}, {-2, 1}}, -2, 5, 0, 3.1},
  };
  for (const auto& k : cases) {
    CCurveCtrl c;
    ASSERT_EQ(c.AddCurve("a"), 0);
    for (auto [x, y] : k.points) ASSERT_TRUE(c.AddPoint("a", x, y));
    EXPECT_DOUBLE_EQ(c.GetXMin(), k.xlo);
    EXPECT_DOUBLE_EQ(c.GetXMax(), k.xhi);
    EXPECT_NEAR(c.GetYMin(), k.ylo, 1e-6) << k.points[0].second;
    EXPECT_NEAR(c.GetYMax(), k.yhi, 1e-6) << k.points[0].second;
  }
}

TEST(CurveCtrl, CurvesByNameAndPointsInAscendingX) {
  CCurveCtrl c;
  EXPECT_EQ(c.AddCurve(""), -1);
  EXPECT_EQ(c.AddCurve("a"), 0);
  EXPECT_EQ(c.AddCurve("a"), -1);
  EXPECT_EQ(c.AddCurve("A"), 1);  // names compare case-sensitively
  EXPECT_FALSE(c.AddPoint("b", 1, 1000));
  EXPECT_FALSE(c.AddPoint("", 1, 1000));
  EXPECT_EQ(c.GetYMax(), 0);
  EXPECT_EQ(c.GetXMin(), 0);  // x ends 0..1 before the first point
  EXPECT_EQ(c.GetXMax(), 1);
  for (auto [x, y] : {std::pair{5.0, 1.0}, {1.0, 2.0}, {3.0, 3.0}, {3.0, 4.0}}) c.AddPoint("a", x, y);
  const CCurve* a = c.FindCurve("a");
  EXPECT_EQ(a->m_dX, (std::vector<double>{1, 3, 3, 5}));
  EXPECT_EQ(a->m_dY, (std::vector<double>{2, 4, 3, 1}));  // the new 3 goes before the old one
  EXPECT_EQ(c.SetXDivisions(0), 1);
  EXPECT_EQ(c.SetYDivisions(0), 1);
  EXPECT_EQ(c.SetYDivisions(-3), 1);
  EXPECT_EQ(c.SetYDivisions(7), 7);
}

TEST(CurveCtrl, ValueToPointRoundsHalfUpAndRejectsOutside) {
  Fixture f;
  f.c.AddCurve("a");
  f.paint();
  f.c.SetXMin(0), f.c.SetXMax(3), f.c.SetYRange(0, 3);
  struct Case {
    double x, y;
    bool ok;
    ChartPoint p;
  } cases[] = {
      {0, 0, true, {49, 249}},
      {3, 3, true, {349, 49}},
      {1, 1, true, {149, 182}},  // 66.67 + 0.5 truncates to 67
      {0.004, 0, true, {49, 249}},  // 0.4 + 0.5 stays below one pixel
      {0.006, 0, true, {50, 249}},  // 0.6 + 0.5 makes one
      {1, 6, true, {149, -151}},  // above the range is placed above the plot area
      {-0.1, 1, false, {-1, -1}},
      {3.1, 1, false, {-1, -1}},
      {1, -0.1, false, {-1, -1}},
  };
  for (const auto& k : cases) {
    ChartPoint p;
    EXPECT_EQ(f.c.ValueToPoint(k.x, k.y, p), k.ok) << k.x << "," << k.y;
    EXPECT_EQ(p, k.p) << k.x << "," << k.y;
  }
  ChartPoint p;
  f.c.SetYRange(2, 2);
  EXPECT_FALSE(f.c.ValueToPoint(1, 2, p));
  f.c.SetYRange(0, 3), f.c.SetXMin(2), f.c.SetXMax(2);
  EXPECT_TRUE(f.c.ValueToPoint(2, 1, p));
  EXPECT_EQ(p.x, 49);  // equal x ends put the point on the left edge
  double x = 0, y = 0;
  f.c.SetXMin(0), f.c.SetXMax(3);
  EXPECT_TRUE(f.c.PointToValue({149, 149}, x, y));
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1.5);
  EXPECT_FALSE(f.c.PointToValue({349, 149}, x, y));  // right and bottom edges are outside
  EXPECT_FALSE(f.c.PointToValue({149, 249}, x, y));
}

TEST(CurveCtrl, TickLabelsTruncateAndThinOut) {
  // y labels "%.2f" of trunc(v * 100 + 0.5) / 100, x labels "%.1f" of trunc(v * 10) / 10.
  Fixture f;
  f.c.AddCurve("a");
  f.c.AddPoint("a", 0, 0);
  f.c.SetXMin(0.39), f.c.SetXMax(10.39), f.c.SetYRange(-1.234, 8.766);
  CurvePicture pic = f.paint();
  ASSERT_EQ(pic.yLabels.size(), 11u);
  EXPECT_EQ(pic.yLabels.front().text, "-1.22");
  EXPECT_EQ(pic.yLabels.back().text, "8.77");
  EXPECT_EQ(pic.xLabels.front().text, "0.3");
  EXPECT_EQ(pic.xLabels[1].text, "1.3");
  // The lowest y label sits on the bottom grid line, right-aligned 2 pixels left of the plot.
  EXPECT_EQ(pic.yLabels.front().x, 49 - 5 * 5 - 2);
  EXPECT_EQ(pic.yLabels.front().y, 249 - 11 / 2);

  // A plot area 200 high takes eleven labels 16 high; one 150 high every second one.
  for (auto [height, count] : {std::pair{289, 11}, {239, 6}}) {
    CCurveCtrl c;
    c.AddCurve("a");
    c.AddPoint("a", 0, 10);
    c.SetYRange(0, 10);
    const CurvePicture p = c.Layout(400, height, LabelMetrics(16));
    ASSERT_EQ(p.plot.bottom - p.plot.top, height - 89);
    EXPECT_EQ(p.yLabels.size(), static_cast<std::size_t>(count)) << height;
    if (count == 6) {
      EXPECT_EQ(Texts(p.yLabels), (std::vector<std::string>{"0.00", "2.00", "4.00", "6.00", "8.00", "10.00"}));
    }
  }
}

TEST(CurveCtrl, LogarithmicYAxisByDecades) {
  Fixture f;
  f.c.AddCurve("a");
  f.c.AddPoint("a", 0, 5);
  // Decades 0.1 (trunc(log10 0.5 - 1) = -1, toward zero) .. 100: trunc(log10 1000) + 1 = 4.
  f.c.SetYRange(0.5, 50);
  CurvePicture pic = f.paint();
  f.c.DrawYAxisLog(pic, kMetrics);
  EXPECT_EQ(f.c.m_nDecades, 4);
  int horizontal = 0;
  for (const auto& l : pic.gridLines) horizontal += l.from.y == l.to.y;
  EXPECT_EQ(horizontal, 3);
  ASSERT_EQ(pic.yLabels.size(), 5u);
  EXPECT_EQ(pic.yLabels[0].text, "0.10");
  EXPECT_EQ(pic.yLabels[1].text, "5.05");  // 0.1 + 49.5 / 10: the labels step as the linear ones
  EXPECT_EQ(pic.yLabels[4].y, 49 - 11 / 2);
}

TEST(CurveCtrl, NewControlShowsGridCaptionsAndNoLabels) {
  CCurveCtrl c;
  c.SetYDivisions(0);
  CurvePicture pic = c.Layout(300, 200, kMetrics);
  EXPECT_TRUE(pic.yLabels.empty());
  EXPECT_TRUE(pic.xLabels.empty());
  EXPECT_EQ(pic.gridLines.size(), 9u);  // one y division, ten x divisions
  EXPECT_EQ(pic.yCaption.text, "Y");
  EXPECT_EQ(pic.xCaption, "X");
  EXPECT_EQ(pic.gridPenStyle, 2);
  EXPECT_EQ(pic.frame, (kvchart::CurveRect{78, 48, 231, 161}));
  // A range too small for a step leaves the labels out.
  c.AddCurve("a");
  c.SetYRange(1, 1 + 1e-7);
  pic = c.Layout(300, 200, kMetrics);
  EXPECT_TRUE(pic.yLabels.empty());
  EXPECT_FALSE(pic.xLabels.empty());
}

TEST(CurveCtrl, LineWalkClipsAtTheXEnds) {
  Fixture f;
  f.c.AddCurve("a", 255, 0, 1);
  for (auto [x, y] : {std::pair{-1.0, 0.0}, {1.0, 2.0}, {2.0, 2.0}, {4.0, 0.0}, {5.0, 1.0}}) f.c.AddPoint("a", x, y);
  f.c.SetXMin(0), f.c.SetXMax(3), f.c.SetYRange(0, 4);
  CurvePicture pic = f.paint();
  ASSERT_EQ(pic.curves.size(), 1u);
  // Enters at x = 0 on the first segment (y 1), ends at x = 3 on the one leaving (y 1).
  EXPECT_EQ(pic.curves[0].line, (std::vector<ChartPoint>{{49, 199}, {149, 149}, {249, 149}, {349, 199}}));
  EXPECT_TRUE(pic.curves[0].markers.empty());
  f.c.FindCurve("a")->m_bSelected = true;
  pic = f.paint();
  EXPECT_EQ(pic.curves[0].markers, (std::vector<ChartPoint>{{149, 149}, {249, 149}}));
  EXPECT_EQ(pic.curves[0].marker, 4);

  // One point is a filled square of side 2 * ((width + 3) / 2), wherever its position is.
  for (auto [width, side] : {std::pair{1, 4}, {2, 4}, {3, 6}}) {
    CCurveCtrl c;
    c.SetMargins({50, 50, 50, 50});
    c.AddCurve("p", 0, 0, width);
    c.AddPoint("p", 2, 345);
    const CurvePicture p = c.Layout(399, 299, kMetrics);
    ASSERT_TRUE(p.curves[0].square);
    const auto r = p.curves[0].squareRect;
    EXPECT_EQ(r.right - r.left, side);
    EXPECT_EQ((r.left + r.right) / 2, 49);  // the x ends are equal: the left edge
  }
}

TEST(CurveCtrl, HitTestAgainstTheDistanceItMeasures) {
  CCurve c;
  c.m_points = {{100, 100}};
  struct P {
    int dx, dy;
  } around[] = {{3, 0}, {0, -3}, {2, 3}, {-2, -2}, {4, 0}, {0, 4}, {3, 3}, {-4, 0}};
  int k = 0;
  for (const auto& a : around) {
    const bool hit = std::hypot(a.dx, a.dy) < 4;
    EXPECT_EQ(c.HitTest({100 + a.dx, 100 + a.dy}, k), hit) << a.dx << "," << a.dy;
    EXPECT_EQ(k, hit ? 0 : -1);
  }
  // A slanted and a steep segment: hit exactly when the vertical distance from the line
  // through both ends, taken exactly in integers, is below 4.
  for (auto seg : {std::pair{ChartPoint{10, 50}, ChartPoint{110, 20}}, {ChartPoint{10, 10}, ChartPoint{17, 90}}}) {
    c.m_points = {seg.first, seg.second};
    const auto [a, b] = seg;
    for (int px = a.x + 5; px <= b.x - 5; ++px)
      for (int py = 0; py <= 100; ++py) {
        const long long num = static_cast<long long>(a.y) * (b.x - px) + static_cast<long long>(b.y) * (px - a.x) -
                              static_cast<long long>(py) * (b.x - a.x);
        const bool expected = std::llabs(num) < 4LL * (b.x - a.x);
        if (std::hypot(px - a.x, py - a.y) < 4 || std::hypot(px - b.x, py - b.y) < 4) continue;
        ASSERT_EQ(c.HitTest({px, py}, k), expected) << px << "," << py;
        ASSERT_EQ(k, -1);
      }
  }
  // Nearly vertical: between the two rows only.
  c.m_points = {{10, 10}, {12, 60}};
  EXPECT_TRUE(c.HitTest({11, 30}, k));
  EXPECT_FALSE(c.HitTest({11, 70}, k));
  c.m_points.clear();
  EXPECT_FALSE(c.HitTest({0, 0}, k));
}

// Two curves: a rising through (0, 0) .. (3, 3) and b flat at 1, on x 0..3, y 0..4.
void TwoCurves(Fixture& f) {
  f.c.AddCurve("a");
  f.c.AddCurve("b");
  for (double x : {0.0, 1.0, 2.0, 3.0}) f.c.AddPoint("a", x, x), f.c.AddPoint("b", x, 1);
  f.c.FindCurve("a")->m_dY[3] = 7;  // lets the tooltip show a value of its own
  f.c.SetXMin(0), f.c.SetXMax(3), f.c.SetYRange(0, 4);
  f.paint();
}

TEST(CurveCtrl, ClicksSelectAndTheParentMayVeto) {
  Fixture f;
  TwoCurves(f);
  const ChartPoint onA1 = f.c.FindCurve("a")->m_points[1];
  const ChartPoint onB = {199, 199};  // the middle of b's second segment
  struct Step {
    unsigned keys;
    ChartPoint at;
    int answer;
    int code;
    bool aSel, bSel;
  } steps[] = {
      {0, onA1, 0, kvchart::CCN_CURVESELECTED, true, false},
      {kvchart::kCurveShift, onB, 0, kvchart::CCN_CURVESELECTED, true, true},
      {kvchart::kCurveControl, onA1, 0, kvchart::CCN_CURVEDESELECTED, false, true},
      {kvchart::kCurveShift, onB, 1, kvchart::CCN_CURVEDESELECTED, false, true},  // vetoed: stays
      {0, onA1, 0, kvchart::CCN_CURVESELECTED, true, false},  // a plain click leaves one
      {0, onB, 1, kvchart::CCN_CURVESELECTED, false, false},  // vetoed: deselected again
      {0, {300, 80}, 0, kvchart::CCN_SELECTIONCLEARED, false, false},
  };
  for (const auto& s : steps) {
    f.sent.clear();
    f.answer = s.answer;
    if (s.code == kvchart::CCN_SELECTIONCLEARED) f.c.FindCurve("a")->m_bSelected = true;
    f.c.OnLButtonDown(s.keys, s.at);
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].code, s.code);
    EXPECT_EQ(f.sent[0].id, 99999);
    EXPECT_EQ(f.c.FindCurve("a")->m_bSelected, s.aSel);
    EXPECT_EQ(f.c.FindCurve("b")->m_bSelected, s.bSel);
  }
  EXPECT_EQ(f.sent[0].pCurve, nullptr);
  EXPECT_EQ(f.sent[0].nIndex, -1);
  // A point hit reports its values, a segment hit the values at the click.
  f.sent.clear(), f.answer = 0;
  f.c.OnLButtonDown(0, onA1);
  EXPECT_EQ(f.sent[0].nIndex, 0);
  EXPECT_EQ(f.sent[0].dX, 1);
  EXPECT_EQ(f.sent[0].dY, 1);
  f.sent.clear();
  f.c.OnLButtonDown(0, onB);
  EXPECT_EQ(f.sent[0].pCurve, f.c.FindCurve("b"));
  EXPECT_EQ(f.sent[0].nIndex, 1);
  EXPECT_DOUBLE_EQ(f.sent[0].dX, 1.5);
  EXPECT_DOUBLE_EQ(f.sent[0].dY, 1.0);
  // Shift on empty space does nothing.
  f.sent.clear();
  f.c.OnLButtonDown(kvchart::kCurveShift, {300, 80});
  EXPECT_TRUE(f.sent.empty());
  EXPECT_TRUE(f.c.FindCurve("b")->m_bSelected);
}

TEST(CurveCtrl, TooltipOnlyOverPointsOfSelectedCurves) {
  Fixture f;
  TwoCurves(f);
  CCurve* a = f.c.FindCurve("a");
  a->m_dX[3] = 1.26 + 2;  // the values shown are the point's, not its pixel's
  f.c.OnMouseMove(0, a->m_points[3]);
  EXPECT_FALSE(f.c.ToolTipActive());
  a->m_bSelected = true;
  f.c.OnMouseMove(0, a->m_points[3]);
  EXPECT_TRUE(f.c.ToolTipActive());
  EXPECT_EQ(f.c.ToolTipText(), "a[3]: 3.3,7.0");
  f.c.OnLButtonDown(0, {300, 80});
  EXPECT_FALSE(f.c.ToolTipActive());
  // The position text follows the mouse over the plot area, truncated.
  f.c.SetXMin(0), f.c.SetXMax(3), f.c.SetYRange(-1, 3);
  f.c.OnMouseMove(0, {49 + 237, 49 + 190 - 1});  // x 2.37, y ~ -0.79
  CurvePicture pic = f.paint();
  ASSERT_TRUE(pic.position.has_value());
  EXPECT_EQ(pic.position->text, "2.3, -0.7");
  EXPECT_FALSE(pic.crosshair);
  f.c.SetCrosshair(true);
  pic = f.paint();
  EXPECT_TRUE(pic.crosshair);
  EXPECT_EQ(pic.crossV.from, (ChartPoint{286, 49}));
  f.c.OnMouseMove(0, {10, 10});
  EXPECT_FALSE(f.paint().position.has_value());
}

TEST(CurveCtrl, EditModeInsertsDragsAndDeletesUnlessVetoed) {
  Fixture f;
  TwoCurves(f);
  EXPECT_EQ(f.c.SetEditMode(true), 2);  // nothing selected: stays off
  EXPECT_FALSE(f.c.GetEditMode());
  CCurve* b = f.c.FindCurve("b");
  b->m_bSelected = true;
  f.c.SetEditMode(true);
  ASSERT_TRUE(f.c.GetEditMode());

  // Insert on a segment, placed by x; vetoed it is gone again.
  for (int answer : {1, 0}) {
    f.sent.clear(), f.answer = answer;
    f.c.OnLButtonDown(0, {199, 199});
    ASSERT_EQ(f.sent.size(), 1u);
    EXPECT_EQ(f.sent[0].code, kvchart::CCN_POINTINSERTED);
    EXPECT_EQ(f.sent[0].nIndex, 2);
    EXPECT_EQ(b->m_dX.size(), answer ? 4u : 5u);
  }
  EXPECT_DOUBLE_EQ(b->m_dX[2], 1.5);
  EXPECT_DOUBLE_EQ(b->m_dY[2], 1.0);
  // A click within 4 pixels of a segment but beside the plot area has no values to give a new
  // point: refused, without a notification.
  {
    Fixture g;
    g.c.AddCurve("d");
    g.c.AddPoint("d", 0, 0), g.c.AddPoint("d", 3, 0);
    g.c.SetYRange(0, 4);
    g.paint();
    g.c.FindCurve("d")->m_bSelected = true;
    g.c.SetEditMode(true);
    g.c.OnLButtonDown(0, {199, 251});
    EXPECT_TRUE(g.sent.empty());
    EXPECT_EQ(g.c.FindCurve("d")->m_dX.size(), 2u);
    g.c.OnLButtonDown(0, {199, 247});
    EXPECT_EQ(g.c.FindCurve("d")->m_dX.size(), 3u);
  }

  // Drag point 3 of b (x 2): only y moves; vetoed, both values come back.
  f.paint();
  for (int answer : {1, 0}) {
    f.sent.clear(), f.answer = answer;
    const ChartPoint p = b->m_points[3];
    f.c.OnLButtonDown(0, p);
    EXPECT_TRUE(f.c.Dragging());
    EXPECT_TRUE(f.c.SizingCursor());
    f.c.OnMouseMove(0, {p.x + 30, 60});  // y at 60: 4 - 11 / 200 * 4 = 3.78
    EXPECT_DOUBLE_EQ(b->m_dX[3], 2);
    EXPECT_NEAR(b->m_dY[3], 3.78, 1e-9);
    f.c.OnLButtonUp(0, {p.x + 30, 60});
    EXPECT_FALSE(f.c.Dragging());
    ASSERT_EQ(f.sent.back().code, kvchart::CCN_POINTMOVED);
    EXPECT_NEAR(b->m_dY[3], answer ? 1.0 : 3.78, 1e-9);
    f.paint();
  }
  // A drag beyond the range widens it once released.
  f.c.SetYRange(0, 3);
  f.paint();
  f.c.OnLButtonDown(0, b->m_points[0]);
  f.c.OnMouseMove(0, {b->m_points[0].x, 50});
  f.c.OnLButtonUp(0, {b->m_points[0].x, 50});
  EXPECT_GT(f.c.GetYMax(), 3);

  // Right click on a point: vetoed it stays; the last point takes the curve with it.
  f.paint();
  f.answer = 1;
  f.c.OnRButtonDown(0, b->m_points[0]);
  EXPECT_EQ(f.sent.back().code, kvchart::CCN_POINTDELETING);
  EXPECT_EQ(b->m_dX.size(), 5u);
  f.answer = 0;
  f.c.AddCurve("c");
  f.c.AddPoint("c", 2.5, 3.5);
  f.c.SetXMin(0), f.c.SetXMax(3), f.c.SetYRange(0, 4);
  f.paint();
  CCurve* c = f.c.FindCurve("c");
  c->m_bSelected = true;
  f.c.OnRButtonDown(0, c->m_points[0]);
  EXPECT_EQ(f.c.FindCurve("c"), nullptr);
  EXPECT_EQ(f.c.GetCurveCount(), 2);
  f.c.RemoveAllCurves();
  EXPECT_FALSE(f.c.GetEditMode());
}

TEST(CurveCtrl, OperationsOnTheDataRange) {
  CCurveCtrl c;
  EXPECT_TRUE(c.AddCurve("a", {5, 1, 3}, {50, 10, 30}));
  EXPECT_FALSE(c.AddCurve("b", {1, 2}, {1}));
  EXPECT_EQ(c.GetCurveCount(), 2);  // the empty curve stays
  const CCurve* a = c.FindCurve("a");
  EXPECT_EQ(a->m_dX, (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(a->m_dY, (std::vector<double>{10, 30, 50}));
  EXPECT_EQ(c.GetXMin(), 1);
  EXPECT_EQ(c.GetXMax(), 5);
  EXPECT_NEAR(c.GetYMax(), 51, 1e-6);
  EXPECT_TRUE(c.ZoomX(true));
  EXPECT_DOUBLE_EQ(c.GetXMax(), 4);
  EXPECT_TRUE(c.ZoomX(true));
  EXPECT_TRUE(c.ZoomX(true));
  EXPECT_FALSE(c.ZoomX(true));
  EXPECT_EQ(c.m_nZoomStep, 3);
  c.MirrorY(c.FindCurve("a"), 0);
  EXPECT_NEAR(c.GetYMin(), -51, 1e-6);
  EXPECT_NEAR(c.GetYMax(), -9, 1e-6);
  EXPECT_EQ(c.m_nZoomStep, 0);
  EXPECT_TRUE(c.RemoveCurve("b"));
  EXPECT_FALSE(c.RemoveCurve(3));
  EXPECT_EQ(c.GetCurveIndex(a), 0);
}

}  // namespace

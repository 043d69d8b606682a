// Pie charts, flat and 3-D, on the screen and on paper. One pie per series, one slice per
// group with a value above 0; every slice gets its percentage on a short leader line.
#include <algorithm>
#include <cmath>

#include "core/charts/Graph.h"
#include "platform/Format.h"

using namespace kvchart;

namespace {

// Degrees of a cumulative share, as the slices' ends are placed.
int Degrees(long double part, long double total) {
  return Trunc(static_cast<double>(part / total * 100 * 360 / 100));
}

struct PieSlice {
  int group;
  double value;
  int end;     // degrees at the slice's end
  int middle;  // degrees at its middle
};

// The slices of one pie. Nothing is drawn for a pie whose total is not above 0 or whose
// negative values push an angle past the full turn: those angles have no place on the circle.
std::vector<PieSlice> PieSlices(const CGraphSeries& series, int G) {
  long double total = 0;
  for (int g = 0; g < G; ++g) total += series.GetData(g);
  std::vector<PieSlice> slices;
  if (!(total > 0)) return slices;
  long double cum = 0;
  for (int g = 0; g < G; ++g) {
    const double v = series.GetData(g);
    if (!(v > 0)) continue;
    cum += v;
    const PieSlice slice{g, v, Degrees(cum, total), Degrees(cum - v / 2.0L, total)};
    if (slice.end / 90 > 4 || slice.middle / 90 > 3 || slice.end < 0 || slice.middle < 0) return {};
    slices.push_back(slice);
  }
  return slices;
}

std::string Percent(double v, double total) {
  return kv::format("%d%%", Trunc(v * 100 / total));
}

double SeriesTotal(const CGraphSeries& series, int G) {
  long double total = 0;
  for (int g = 0; g < G; ++g) total += series.GetData(g);
  return static_cast<double>(total);
}

// The diamond point at an angle in the pie's square from `left` (y down: sign 1; y up: -1).
ChartPoint DiamondPoint(int angle, int left, int cy, int r, int sign) {
  const int E = angle * r / 90;
  switch (angle / 90) {
    case 0: return {left + E, cy + sign * E};
    case 1: return {left + E, cy + sign * (2 * r - E)};
    case 2: return {left + 4 * r - E, cy + sign * (2 * r - E)};
    case 3: return {left + 4 * r - E, cy + sign * (E - 4 * r)};
    default: return {left, cy - sign};
  }
}

constexpr double kRadiansPerDegree = 0.017453292524216665;

// The circle point at an angle: 0 the left point, 90 the bottom (on paper: y mirrored).
ChartPoint CirclePoint(int X, int Y, int r, int P, int sign) {
  if (P >= 360) return {X - r, Y - sign};
  const int q = P / 90;
  const double a = (P - 90 * q) * kRadiansPerDegree;
  const double sinA = std::sin(a), cosA = std::sin((90 - (P - 90 * q)) * kRadiansPerDegree);
  double cx, sy;  // -r cos P and r sin P, from the angle within its quarter
  switch (q) {
    case 0: cx = -r * cosA; sy = r * sinA; break;
    case 1: cx = r * sinA; sy = r * cosA; break;
    case 2: cx = r * cosA; sy = -r * sinA; break;
    default: cx = -r * sinA; sy = -r * cosA; break;
  }
  return {Trunc(X + cx), Trunc(Y + sign * sy)};
}

// The leader line and text place of a label at point Q of quarter q.
CGraphPieLabel MakeLabel(ChartPoint Q, int q, int cx, int cy, int r, int w, int a, bool printer,
                         const std::string& text) {
  CGraphPieLabel l;
  l.m_lineStartX = Q.x + (cx - Q.x) / 2;
  l.m_lineStartY = Q.y + (cy - Q.y) / 2;
  static const int ox[4] = {-1, 1, 1, -1}, oy[4] = {1, 1, -1, -1};
  const int sign = printer ? -1 : 1;
  l.m_lineEndX = Q.x + ox[q] * (r / 2);
  l.m_lineEndY = Q.y + sign * oy[q] * (r / 2);
  const int gap = printer ? 50 : 5;
  const int xe = l.m_lineEndX, ye = l.m_lineEndY;
  l.m_textX = (q == 0 || q == 3) ? xe - w : xe + gap;
  l.m_textY = q < 2 ? ye : ye - sign * a;
  l.m_quarter = q;
  l.m_pieLabel = text;
  return l;
}

}  // namespace

void CGraph::DrawPieLabels(ChartCanvas& dc, std::vector<CGraphPieLabel>& labels, int w, int a,
                           bool printer) {
  for (std::size_t j = 0; j < labels.size(); ++j) {
    CGraphPieLabel& l = labels[j];
    // Every move takes the label a line further from the one it met, so the pass ends; the
    // bound only guards against arithmetic at the edge of the int range.
    for (int moves = 0; moves < 10000;) {
      bool moved = false;
      for (std::size_t i = 0; i < j; ++i) {
        const CGraphPieLabel& o = labels[i];
        const bool inX = o.m_textX < l.m_textX && l.m_textX < o.m_textX + w;
        const bool inY = printer ? (o.m_textY - a < l.m_textY && l.m_textY < o.m_textY)
                                 : (o.m_textY < l.m_textY && l.m_textY < o.m_textY + a);
        if (!inX || !inY) continue;
        const bool down = printer ? l.m_quarter <= 1 : l.m_quarter < 2;
        const int step = printer ? (down ? -a : a) : (down ? a : -a);
        l.m_textY = o.m_textY + step;
        l.m_lineEndY = o.m_lineEndY + step;
        moved = true;
        ++moves;
        break;
      }
      if (!moved) break;
    }
    dc.line(l.m_lineStartX, l.m_lineStartY, l.m_lineEndX, l.m_lineEndY);
    dc.textOut(l.m_textX, l.m_textY, l.m_pieLabel);
  }
}

namespace {

struct PieFrame {
  int a, w, r, n;
};

// The left edge of pie k (from 1).
int PieLeft(int x0, int W, int n, int k, int r) {
  return n == 1 ? x0 + W / 2 - r : x0 + (W / n) / 2 * (2 * k - 1) - r + 15;
}

}  // namespace

void CGraph::DrawPieSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0) return;
  const int x0 = m_xApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const int a = dc.textHeight() + 6, w = dc.maxCharWidth() + 10;
  const int side = std::min(W, H);
  const int r = (side / n - 3 * w) / 3;
  const int cy = (H + 60) / 2;
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    const int left = PieLeft(x0, W, n, k, r);
    const int cx = left + r;
    dc.textOut(left + r - 4 * TextLength(series.m_seriesLabel), cy + Trunc(1.5 * r) + a + 15,
               series.m_seriesLabel);
    const double total = SeriesTotal(series, G);
    std::vector<CGraphPieLabel> labels;
    ChartPoint start{left, cy};
    for (const PieSlice& slice : PieSlices(series, G)) {
      const ChartPoint end = DiamondPoint(slice.end, left, cy, r, 1);
      const int q = slice.middle / 90;
      labels.push_back(MakeLabel(DiamondPoint(slice.middle, left, cy, r, 1), q, cx, cy, r, w, a,
                                 false, Percent(slice.value, total)));
      if (slice.group == 0) start.y -= 1;
      const Colour colour = GroupColour(slice.group);
      BrushScope brush(dc, ChartBrush{colour});
      PenScope pen(dc, ChartPen{colour, 2});
      dc.pie(left, cy - r, left + 2 * r, cy + r, start.x, start.y, end.x, end.y);
      start = end;
    }
    BrushScope black(dc, ChartBrush{0});
    DrawPieLabels(dc, labels, w, a, false);
  }
}

void CGraph::PrintPieSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0) return;
  const int x0 = m_xApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const int a = dc.textHeight() + 30, w = dc.maxCharWidth() + 50;
  const int side = std::min(W, H);
  const int r = (side / n - 3 * w) / 3;
  const int cy = m_printTop - H / 2 - 500;
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    const int left = PieLeft(x0, W, n, k, r);
    const int cx = left + r;
    {
      ChartFont f;
      f.face = "Arial";
      f.height = m_xTickFontSize * 20;
      f.weight = 700;
      FontScope font(dc, f);
      const int L = TextLength(series.m_seriesLabel);
      dc.textOut(left + r - (L / 2) * (m_xTickFontSize / 2) * 20, cy - r - a - 600,
                 series.m_seriesLabel);
    }
    const double total = SeriesTotal(series, G);
    std::vector<CGraphPieLabel> labels;
    ChartPoint start{left, cy};
    for (const PieSlice& slice : PieSlices(series, G)) {
      const ChartPoint end = DiamondPoint(slice.end, left, cy, r, -1);
      const int q = slice.middle / 90;
      labels.push_back(MakeLabel(DiamondPoint(slice.middle, left, cy, r, -1), q, cx, cy, r, w, a,
                                 true, Percent(slice.value, total)));
      if (slice.group == 0) start.y -= 1;
      const Colour colour = GroupColour(slice.group);
      BrushScope brush(dc, ChartBrush{colour});
      PenScope pen(dc, ChartPen{colour, m_lineWidth});
      dc.pie(left, cy + r, left + 2 * r, cy - r, start.x, start.y, end.x, end.y);
      start = end;
    }
    BrushScope black(dc, ChartBrush{0});
    DrawPieLabels(dc, labels, w, a, true);
  }
}

void CGraph::Draw3DPieSeries(ChartCanvas& dc) { DrawPie3D(dc, false); }

void CGraph::Print3DPieSeries(ChartCanvas& dc) { DrawPie3D(dc, true); }

// The 3-D pie on either device: on the screen y grows down and the bottom face lies right and
// below; on paper y grows up, so every offset from a centre changes sign.
void CGraph::DrawPie3D(ChartCanvas& dc, bool printer) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0) return;
  const int x0 = m_xApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const int sign = printer ? -1 : 1;
  PenScope outline(dc, ChartPen{0, m_lineWidth});
  BrushScope white(dc, ChartBrush{Rgb(255, 255, 255)});
  const int a = dc.textHeight() + 6, w = dc.maxCharWidth() + 10;
  const int side = std::min(W, H);
  const int r = (side / n - 3 * w) / 3;
  const int e = Trunc(r * m_depthRatio);
  const int cy = printer ? m_printTop - H / 2 - e - 500 : (H + 60) / 2;
  // The bottom face: the top face moved by the depth, right and down on either device.
  const int ey = sign * e;
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    const int u = PieLeft(x0, W, n, k, r);
    const int cx = u + r;
    const int L = TextLength(series.m_seriesLabel);
    if (printer)
      dc.textOut(cx - (m_xTickFontSize / 2) * (L / 2) * 20, cy - e - r - a - 600,
                 series.m_seriesLabel);
    else
      dc.textOut(cx - 4 * L, cy + Trunc(1.5 * r) + a + 15, series.m_seriesLabel);
    const std::vector<PieSlice> slices = PieSlices(series, G);
    const double total = SeriesTotal(series, G);
    const int top = cy - r, bottom = cy + r;  // corners of the top face's square

    // Walls between the top face and the bottom face.
    ChartPoint upperStart{u, cy}, lowerStart{u + e, cy + ey};
    int pq = 0;
    Colour back = 0;
    for (const PieSlice& slice : slices) {
      const int q = slice.end / 90;
      const ChartPoint upperEnd = CirclePoint(cx, cy, r, slice.end, sign);
      const ChartPoint lowerEnd = CirclePoint(cx + e, cy + ey, r, slice.end, sign);
      if (slice.group == 0) upperStart.y -= sign, lowerStart.y -= sign;
      const Colour S = Shade(GroupColour(slice.group), -35);
      if (q < 2 || pq < 2) {
        PenScope pen(dc, ChartPen{S, m_lineWidth});
        BrushScope brush(dc, ChartBrush{S});
        dc.polygon({lowerStart, lowerEnd, upperEnd, upperStart});
        dc.pie(u + e, top + ey, u + 2 * r + e, bottom + ey, lowerStart.x, lowerStart.y,
               lowerEnd.x, lowerEnd.y);
      } else {
        PenScope pen(dc, ChartPen{back, m_lineWidth});
        BrushScope brush(dc, ChartBrush{back});
        dc.pie(u + e, top + ey, u + 2 * r + e, bottom + ey, lowerStart.x, lowerStart.y,
               lowerEnd.x, lowerEnd.y);
        dc.polygon({lowerEnd, upperEnd, upperStart});
      }
      if (q > 1 && pq < 2) back = S;
      upperStart = upperEnd;
      lowerStart = lowerEnd;
      pq = q;
    }

    // The top face and the labels.
    std::vector<CGraphPieLabel> labels;
    ChartPoint start{u, cy};
    for (const PieSlice& slice : slices) {
      const ChartPoint end = CirclePoint(cx, cy, r, slice.end, sign);
      const int q = slice.middle / 90;
      labels.push_back(MakeLabel(CirclePoint(cx, cy, r, slice.middle, sign), q, cx, cy, r, w, a,
                                 printer, Percent(slice.value, total)));
      if (slice.group == 0) start.y -= sign;
      const Colour colour = GroupColour(slice.group);
      BrushScope brush(dc, ChartBrush{colour});
      PenScope pen(dc, ChartPen{colour, m_lineWidth});
      dc.pie(u, top, u + 2 * r, bottom, start.x, start.y, end.x, end.y);
      start = end;
    }
    BrushScope black(dc, ChartBrush{0});
    PenScope blackPen(dc, ChartPen{0, m_lineWidth});
    DrawPieLabels(dc, labels, w, a, printer);
  }
}

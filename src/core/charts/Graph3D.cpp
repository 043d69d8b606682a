// 3-D bar, 3-D stacked bar and 3-D line charts, on the screen and on paper: the bars with a
// side and a top face in a darker and a lighter shade of the group colour, the lines as ribbons
// into the depth.
#include <algorithm>
#include <functional>

#include "core/charts/Graph.h"

using namespace kvchart;

namespace {


// The printed charts' integer scale: a length of at least one unit above the minimum.
int IntLength(double v, double minTick, int s) {
  // The product is cut to an integer, so a small positive length can come out as 0; the next line
  // then raises it to s, one whole unit. With s = 40, a value 0.01 above the minimum gives 0.4,
  // cut to 0, and is drawn 40 long. Values at or below the minimum are left as computed.
  int h = Trunc((v - minTick) * s);
  if (v - minTick > 0 && h <= 0) h = s;
  return h;
}

// Pen and brush take the same colour, so the outline merges with the fill and the face shows no
// border of its own.
void Face(ChartCanvas& dc, Colour c, int width, const std::vector<ChartPoint>& pts) {
  PenScope pen(dc, ChartPen{c, width});
  BrushScope brush(dc, ChartBrush{c});
  dc.polygon(pts);
}

// Top and bottom are passed as the caller sees them: t is the smaller number on the screen and the
// larger one on paper, where y grows upwards.
void Front(ChartCanvas& dc, Colour c, int width, int l, int t, int r, int b) {
  PenScope pen(dc, ChartPen{c, width});
  BrushScope brush(dc, ChartBrush{c});
  dc.rectangle(l, t, r, b);
}

// A bar front with its side face (darker) and top face (lighter); y sign: 1 screen, -1 paper.
void VerticalBar(ChartCanvas& dc, Colour c, int width, int L, int T, int R, int B, int d, int up) {
  // With R = 50, T = 20, B = 100, d = 10 and up = 1 the side face runs (50,20), (50,100), (60,90),
  // (60,10): each far corner lies d to the right and d higher on the screen.
  Front(dc, c, width, L, T, R, B);
  Face(dc, Shade(c, -35), width, {{R, T}, {R, B}, {R + d, B - up * d}, {R + d, T - up * d}});
  Face(dc, Shade(c, 35), width, {{L, T}, {R, T}, {R + d, T - up * d}, {L + d, T - up * d}});
}

}  // namespace

// The vertical 3-D bars of both devices: `up` is -1 on the screen, +1 on paper.
void CGraph::VerticalBars3D(ChartCanvas& dc, int slot, int up,
                            const std::function<int(double)>& length) {
  // The caller must have ruled out an empty series list and a group count of 0, since G divides
  // below. The `length` callback carries the one real difference between the devices, how a value
  // becomes a length.
  const int n = SeriesCount(), G = m_seriesSize;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, H = m_yAxisHeight;
  // Four fifths of the slot are shared by the groups and the rest is the gap between clusters. A
  // slot of 100 with 3 groups gives 26 per bar, and the cluster is taken as 3 * 26 = 78 so that
  // its bars touch.
  const int b = Trunc(slot * 0.8 / G);
  const int cluster = G * b;
  for (int k = 1; k <= n; ++k) {
    const int c = x0 + k * slot - slot / 2;
    for (int g = 0; g < G; ++g) {
      const double v = m_graphSeries[k - 1]->GetData(g);
      // A value of -1 or less counts as no data. The bar is left out but its place stays empty,
      // because L is worked out from g and not from the bars drawn.
      if (v <= -1.0) continue;
      const int L = c - cluster / 2 + g * b, R = L + b;
      // A value beyond the top of the scale is cut at the axis height instead of leaving the box.
      const int T = y0 + up * std::min(length(v), H);
      // VerticalBar counts its sign the other way round, 1 for the screen, so the sign is turned
      // here; passing `up` itself would make the faces lean downwards.
      VerticalBar(dc, GroupColour(g), m_lineWidth, L, T, R, y0, m_depth, -up);
    }
  }
}

// For the 3-D types DrawAxis stores m_depth and shortens both axis lengths, and the bars read
// these members, so the axes have to be laid out first for the bars to fit the box.
void CGraph::Draw3DBarSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  // Without this test the slot width would be divided by a zero series count, and the bar width by
  // a zero group count.
  if (n == 0 || G <= 0) return;
  if (m_graphAlignment) {
    const double s = m_yAxisHeight / (m_maxTick - m_minTick);
    VerticalBars3D(dc, m_xAxisWidth / n, -1, [&](double v) { return ValueLength(v, m_minTick, s); });
  } else {
    HorizontalBars3D(dc, false);
  }
}

void CGraph::Print3DBarSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0 || G <= 0) return;
  if (m_graphAlignment) {
    // The printed bars have an integer scale of their own.
    const int s = Trunc(m_yAxisHeight / (m_maxTick - m_minTick));
    // 100 units of the width are kept out of the slots, so the last cluster ends short of the
    // right end of the axis.
    VerticalBars3D(dc, (m_xAxisWidth - 100) / n, 1,
                   [&](double v) { return IntLength(v, m_minTick, s); });
  } else {
    HorizontalBars3D(dc, true);
  }
}

// Horizontal 3-D bars: on the screen group 0 is the lowest bar of its cluster and the top face
// is the darker one; on paper the categories count upwards and the faces lean by the depth less
// the groups still to come.
void CGraph::HorizontalBars3D(ChartCanvas& dc, bool printer) {
  const int n = SeriesCount(), G = m_seriesSize;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const int d = m_depth, up = printer ? 1 : -1;
  // Integer division leaves the remainder of H unused at the far end of the category axis.
  const int slot = H / n;
  const int t = Trunc(slot * 0.8 / G);
  const int cluster = G * t;
  // The allowance of 10 or 200 is the one the 3-D axis code takes off its horizontal value scale,
  // so bar ends and value ticks share one spacing. Changing it here alone would move the bars off
  // their ticks.
  const double s = (W - (printer ? 200 : 10)) / (m_maxTick - m_minTick);
  for (int k = 1; k <= n; ++k) {
    const int c = y0 + up * (k * slot - slot / 2);
    for (int g = 0; g < G; ++g) {
      const double v = m_graphSeries[k - 1]->GetData(g);
      if (v <= -1.0) continue;
      // With c = 200, t = 20 and a cluster of 60, group 0 on the screen spans 230 up to 210 and
      // group 1 spans 210 up to 190. On paper the same numbers give 170 to 190 for group 0.
      const int B = c - up * (cluster / 2 - g * t), T = B + up * t;
      const int R = x0 + std::min(ValueLength(v, m_minTick, s), W);
      // Only the sideways lean changes on paper: with d = 100 and 3 groups it is 97, 98 and 99,
      // while the rise stays at d.
      const int e = printer ? d + g - G : d;
      const Colour col = GroupColour(g);
      Front(dc, col, m_lineWidth, x0, T, R, B);
      Face(dc, Shade(col, -35), m_lineWidth,
           {{x0, T}, {R, T}, {R + e, T + up * d}, {x0 + e, T + up * d}});
      Face(dc, Shade(col, 35), m_lineWidth,
           {{R, T}, {R, B}, {R + e, B + up * d}, {R + e, T + up * d}});
    }
  }
}

namespace {

// The stacked 3-D bars of both devices: up is -1 on the screen, +1 on paper.
void Stacked3D(CGraph& graph, ChartCanvas& dc, bool printer) {
  const int n = graph.SeriesCount(), G = graph.m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = graph.m_xApexPoint, y0 = graph.m_yApexPoint;
  const int W = graph.m_xAxisWidth, H = graph.m_yAxisHeight, d = graph.m_depth;
  const int lw = graph.m_lineWidth;
  const double range = graph.m_maxTick - graph.m_minTick;
  const int up = printer ? 1 : -1;
  const bool vertical = graph.m_graphAlignment != 0;
  const int slot = (vertical ? W : H) / n;
  const int b = Trunc(slot * 0.8);
  const double s = (vertical ? H : W - 10) / range;
  for (int k = 1; k <= n; ++k) {
    const int c = vertical ? x0 + k * slot - slot / 2
                           : (printer ? y0 + k * slot - slot / 2 : y0 + slot / 2 - k * slot);
    // `base` is the end of the last piece drawn and starts again at the axis for each category.
    int base = vertical ? y0 : x0;
    for (int g = 0; g < G; ++g) {
      const double v = graph.m_graphSeries[k - 1]->GetData(g);
      // A skipped group leaves `base` where it is, so the next piece sits directly on the one
      // before.
      if (v <= -1.0) continue;
      const int h = ValueLength(v, graph.m_minTick, s);
      const Colour col = graph.GroupColour(g);
      if (vertical) {
        const int T = base + up * std::min(h, H);
        // Taking b - b / 2 on the right keeps the full width when b is odd: for 15 the bar runs
        // from c - 7 to c + 8.
        const int L = c - b / 2, R = c + b - b / 2;
        // Pieces are drawn from the axis outwards, so each front paints over the top face of the
        // piece below it.
        VerticalBar(dc, col, lw, L, T, R, base, d, -up);
        base = T;
      } else {
        const int end = base + std::min(h, W);
        const int T = printer ? c + b / 2 : c - b / 2;
        const int B = printer ? T - b : c + b - b / 2;
        Front(dc, col, lw, base, T, end, B);
        Face(dc, Shade(col, -35), lw,
             {{base, T}, {end, T}, {end + d, T + up * d}, {base + d, T + up * d}});
        Face(dc, Shade(col, 35), lw, {{end, T}, {end, B}, {end + d, B + up * d}, {end + d, T + up * d}});
        base = end;
      }
    }
  }
}

}  // namespace

void CGraph::Draw3DStackedBarSeries(ChartCanvas& dc) { Stacked3D(*this, dc, false); }

void CGraph::Print3DStackedBarSeries(ChartCanvas& dc) { Stacked3D(*this, dc, true); }

void CGraph::Draw3DLineSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const int d = m_depth;
  const double range = m_maxTick - m_minTick;
  const double s = H / range;
  // Moves a point into the depth, by the same amount to the right and up the screen.
  auto off = [](ChartPoint p, int o) { return ChartPoint{p.x + o, p.y - o}; };
  for (int g = 0; g < G; ++g) {
    // The depth is split into one strip per group. With d = 30 and 3 groups, group 0 lies between
    // 20 and 30 and group 2 between 0 and 10; drawing from group 0 on lets the nearer ribbons
    // cover the farther ones.
    const int back = (d / G) * (G - g), front = (d / G) * (G - 1 - g);
    const Colour col = GroupColour(g);
    // The ribbon starts at a fixed offset from the origin, so even the first value has a segment
    // leading to it.
    ChartPoint prev{x0 + m_xOffset3D, y0 - m_yOffset3D};
    for (int k = 1; k <= n; ++k) {
      const double v = m_graphSeries[k - 1]->GetData(g);
      // `prev` is not moved for a missing value, so the next segment bridges the gap.
      if (v <= -1.0) continue;
      const int x = (W / n + 1) * k + x0;
      int h = ValueLength(v, m_minTick, s);
      // A length greater than y0 would put the point above the top of the canvas; it is replaced
      // by about the axis height plus 5.
      if (h > y0) h = Trunc(range * s) + 5;
      const ChartPoint cur{x, y0 - h};
      {
        PenScope pen(dc, ChartPen{0, 2});
        dc.line(off(prev, back).x, off(prev, back).y, off(cur, back).x, off(cur, back).y);
        dc.line(off(prev, front).x, off(prev, front).y, off(cur, front).x, off(cur, front).y);
        dc.line(off(prev, front).x, off(prev, front).y, off(prev, back).x, off(prev, back).y);
        dc.line(off(cur, front).x, off(cur, front).y, off(cur, back).x, off(cur, back).y);
        const int run = cur.x - prev.x, rise = prev.y - cur.y;
        // At run == rise the segment is parallel to the depth direction, so the ribbon seen
        // edge-on shrinks to a line and has no area to fill.
        if (run == rise)
          dc.line(off(cur, front).x, off(cur, front).y, off(cur, back).x, off(cur, back).y);
      }
      const int run = cur.x - prev.x, rise = prev.y - cur.y;
      if (run != rise) {
        // A segment steeper than 45 degrees shows its dark side.
        const bool steep = (rise < run && run < 0) || (0 < run && run < rise);
        PenScope pen(dc, ChartPen{0, m_lineWidth});
        // A run of 20 with a rise of 50 is steep and gets the dark shade; the same run with a rise
        // of 5, or a fall, gets the light one.
        BrushScope brush(dc, ChartBrush{steep ? Shade(col, -55) : Shade(col, 35)});
        dc.polygon({off(prev, back), off(prev, front), off(cur, front), off(cur, back)});
      }
      prev = cur;
    }
  }
}

void CGraph::Print3DLineSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  // `t` is the thickness of the printed band; in the horizontal layout it is also the rise of the
  // depth edges.
  const int d = m_depth, t = d / 5;
  const double range = m_maxTick - m_minTick;
  const bool vertical = m_graphAlignment != 0;
  const int slot = vertical ? (W - 100) / n : H / n;
  // The vertical layout uses an integer scale through IntLength, as the printed vertical bars do;
  // the horizontal one keeps the fractional `s`.
  const int si = Trunc(H / range);
  const double s = (W - 200) / range;
  for (int g = 0; g < G; ++g) {
    const Colour col = GroupColour(g);
    // The band of a group starts at its first point drawn.
    bool drawn = false;
    ChartPoint last;
    int lastPosition = 0;
    for (int k = 1; k <= n; ++k) {
      const double v = m_graphSeries[k - 1]->GetData(g);
      lastPosition = vertical ? x0 + k * slot - slot / 2 : y0 + k * slot - slot / 2;
      if (v <= -1.0) continue;
      const ChartPoint cur = vertical
                                 ? ChartPoint{lastPosition, y0 + IntLength(v, m_minTick, si)}
                                 : ChartPoint{x0 + ValueLength(v, m_minTick, s), lastPosition};
      // The first point drawn only sets `last`; from the second on, each point adds a piece of
      // band back to the one before, across any missing values.
      if (k > 1 && drawn) {
        const ChartPoint p = last;
        if (vertical) {
          // On paper y - t lies below the line, so the group colour fills the front edge under it
          // and the lighter face goes back into the depth.
          Face(dc, col, m_lineWidth, {p, {p.x, p.y - t}, {cur.x, cur.y - t}, cur});
          Face(dc, Shade(col, 35), m_lineWidth, {p, {p.x + d, p.y + d}, {cur.x + d, cur.y + d}, cur});
        } else {
          Face(dc, col, m_lineWidth, {p, {p.x - t, p.y}, {cur.x - t, cur.y}, cur});
          Face(dc, Shade(col, 35), m_lineWidth, {p, {p.x + d, p.y + t}, {cur.x + d, cur.y + t}, cur});
        }
      }
      last = cur;
      drawn = true;
    }
    // A group without any value has no valid `last`, so it gets no end face either.
    if (!drawn) continue;
    if (vertical) {
      const ChartPoint e{lastPosition, last.y};
      Face(dc, Shade(col, -35), m_lineWidth,
           {e, {e.x + d, e.y + d}, {e.x + d, e.y + d - t}, {e.x, e.y - t}});
    } else {
      const ChartPoint e{last.x, lastPosition};
      Face(dc, Shade(col, -35), m_lineWidth,
           {e, {e.x + d, e.y + t}, {e.x + d - t, e.y + t}, {e.x - t, e.y}});
    }
  }
}

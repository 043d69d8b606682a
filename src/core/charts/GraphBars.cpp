// Bar and stacked bar charts, on the screen and on paper.
#include <algorithm>
#include <cstdlib>

#include "core/charts/Graph.h"

using namespace kvchart;

namespace {


// A length held within `limit` on its own side of the axis.
int HalfClip(int h, int limit) {
  // `limit` must not be negative. With a limit of 100, 150 becomes 100 and -150 becomes -100, so a
  // bar keeps its side of the axis.
  if (std::abs(h) > limit) return h < 0 ? -limit : limit;
  return h;
}

}  // namespace

void CGraph::DrawBarSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  // The slot and bar widths below divide by both counts.
  if (n == 0 || G <= 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const double range = m_maxTick - m_minTick;
  const int q = m_graphQuadType;
  const int middle = n / 2 + 1;
  // Where the value axis runs both ways from the middle, its labels put 0 at the axis line, so
  // the bars are measured from 0 there: a bar from the range minimum would show -150 as +150.
  const bool halfValueAxis = m_graphAlignment ? (q == 3 || q == 4) : (q == 2 || q == 4);
  // With a range of -150 to 150 and base 0, a value of -50 gets a negative length and is drawn on
  // the far side of the axis.
  const double base = halfValueAxis ? 0.0 : m_minTick;

  if (m_graphAlignment) {
    const int slot = W / n;
    // Three fifths of the slot go to the cluster: a slot of 100 with 3 groups gives bars of 20 and
    // a gap of 40.
    const int b = Trunc(slot * 0.6 / G);
    const int cluster = G * b;
    // The same 10 pixels are taken off in DrawAxis, so the bars end level with their value ticks.
    const double s = (H - 10) / range;
    for (int k = 1; k <= n; ++k) {
      const CGraphSeries& series = *m_graphSeries[k - 1];
      int c = x0 + k * slot - slot / 2;
      if ((q == 2 || q == 4) && k == middle) c = x0;
      else if (q == 2 || q == 4) c = x0 - W / 2 + k * slot - slot / 2;
      for (int g = 0; g < G; ++g) {
        const double v = series.GetData(g);
        int top = y0;
        if (q == 1) {
          // Only quadrant 1 treats -1 and below as missing; the other quadrants go on to compute a
          // bar for such values.
          if (v <= -1.0) continue;
          top = y0 - std::min(ValueLength(v, m_minTick, s, true), H);
        } else if (q == 2) {
          int h = ValueLength(v, m_minTick, s, k > n / 2);
          // Left of the middle, a length below 1 is raised to that of one data unit.
          if (k <= n / 2 && h < 1) h = Trunc(s);
          // The middle category stands on the axis and may use the full height; the others are
          // held to half of it.
          top = y0 - std::min(h, k == middle ? H : H / 2);
        } else if (q == 3) {
          // A negative length puts `top` below y0, so the bar hangs from the axis: -40 gives y0 +
          // 40.
          top = y0 - HalfClip(ValueLength(v, base, s, false), H / 2);
        } else {
          top = y0 - HalfClip(ValueLength(v, base, s, k > n / 2), H / 2);
        }
        const int left = c - cluster / 2 + g * b;
        BrushScope brush(dc, ChartBrush{GroupColour(g)});
        dc.rectangle(left, top, left + b, y0);
      }
    }
    return;
  }

  const int slot = H / n;
  const int t = Trunc(slot * 0.6 / G);
  const int cluster = G * t;
  const double s = (W - 10) / range;
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    int c = y0 + slot / 2 - k * slot;
    if (q == 3 || q == 4) c = y0 - H / 2 - slot / 2 + k * slot;
    if (q == 4 && k == middle) c = y0;
    for (int g = 0; g < G; ++g) {
      const int h = ValueLength(series.GetData(g), base, s, true);
      // Where the origin is in the middle, the bar may run left or right but by no more than half
      // the axis; otherwise only its right end is limited.
      const int e = (q == 2 || q == 4) ? HalfClip(h, W / 2) : std::min(h, W);
      // Group 0 has the smallest y and is therefore the uppermost bar of its cluster.
      const int upper = c - cluster / 2 + g * t;
      BrushScope brush(dc, ChartBrush{GroupColour(g)});
      dc.rectangle(x0, upper, x0 + e, upper + t);
    }
  }
}

// Both layouts share one loop: `slot`, `c` and `from` are measured along the category axis, and
// only the rectangle tells x from y.
void CGraph::PrintBarSeries(ChartCanvas& dc) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const double range = m_maxTick - m_minTick;
  const bool vertical = m_graphAlignment != 0;
  const int slot = (vertical ? W : H) / n;
  const int b = Trunc(slot * 0.6 / G);
  const int cluster = G * b;
  const double s = ((vertical ? H : W) - 100) / range;
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    // Categories count away from the origin, upwards in the horizontal layout, because y grows
    // upwards on paper.
    const int c = (vertical ? x0 : y0) + k * slot - slot / 2;
    for (int g = 0; g < G; ++g) {
      const double v = series.GetData(g);
      // Missing values leave a gap in the cluster, as `from` depends on g alone.
      if (v <= -1.0) continue;
      const int h = ValueLength(v, m_minTick, s, true);
      const int from = c - cluster / 2 + g * b;
      BrushScope brush(dc, ChartBrush{GroupColour(g)});
      if (vertical)
        dc.rectangle(from, y0 + std::min(h, H), from + b, y0);
      else
        dc.rectangle(x0, from + b, x0 + std::min(h, W), from);
    }
  }
}

void CGraph::DrawStackedBarSeries(ChartCanvas& dc) { StackedBars(dc, false); }

void CGraph::PrintStackedBarSeries(ChartCanvas& dc) { StackedBars(dc, true); }

// One bar per category, its groups on top of each other; on paper the stack grows upwards and
// the horizontal categories count upwards from the origin.
void CGraph::StackedBars(ChartCanvas& dc, bool printer) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const double range = m_maxTick - m_minTick;
  const bool vertical = m_graphAlignment != 0;
  const int up = printer ? 1 : -1;
  const int slot = (vertical ? W : H) / n;
  // The groups share one bar, so the width is not divided by G.
  const int b = Trunc(slot * 0.6);
  const double s = ((vertical ? H : W) - (printer ? 100 : 10)) / range;
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    // Only horizontal bars on the screen subtract: with slot = 50 the first bar is centred at y0 -
    // 25 and the second at y0 - 75.
    const int c = vertical || printer ? (vertical ? x0 : y0) + k * slot - slot / 2
                                      : y0 + slot / 2 - k * slot;
    // Set back to the axis for each category, then moved to the end of each piece, so the next
    // group starts there.
    int base = vertical ? y0 : x0;
    for (int g = 0; g < G; ++g) {
      const double v = series.GetData(g);
      // Skipping leaves `base` unchanged, so a missing group makes no hole in the stack.
      if (v <= -1.0) continue;
      const int h = ValueLength(v, m_minTick, s);
      BrushScope brush(dc, ChartBrush{GroupColour(g)});
      if (vertical) {
        const int top = base + up * std::min(h, H);
        // The two halves add up to b even when it is odd: 15 gives 7 on the left and 8 on the
        // right.
        dc.rectangle(c - b / 2, top, c + b - b / 2, base);
        base = top;
      } else {
        const int end = base + std::min(h, W);
        if (printer)
          dc.rectangle(base, c + b / 2, end, c + b / 2 - b);
        else
          dc.rectangle(base, c - b / 2, end, c + b - b / 2);
        base = end;
      }
    }
  }
}

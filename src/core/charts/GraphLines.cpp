// Line, X-Y line and scatter charts, on the screen and on paper.
#include <algorithm>

#include "core/charts/Graph.h"

using namespace kvchart;

namespace {


// The last point drawn by one routine call; the first point drawn gets no incoming line.
struct LastPoint {
  int x = 0, y = 0;
  bool drawn = false;
};

}  // namespace

void CGraph::DrawLineSeries(ChartCanvas& dc) { ScreenLines(dc, true); }

void CGraph::DrawXYLineSeries(ChartCanvas& dc) { ScreenLines(dc, false); }

// The line chart joins its markers between their edges with a pen of the chart's line width;
// the X-Y line chart has no markers, no margin at the top of its scale and a pen of width 2.
void CGraph::ScreenLines(ChartCanvas& dc, bool markers) {
  const int n = SeriesCount(), G = m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const double range = m_maxTick - m_minTick;
  const bool vertical = m_graphAlignment != 0;
  const int slot = (vertical ? W : H) / n;
  const double s = (vertical ? H - (markers ? 10 : 0) : W) / range;
  LastPoint last;
  for (int g = 0; g < G; ++g) {
    const Colour colour = GroupColour(g);
    for (int k = 1; k <= n; ++k) {
      const double v = m_graphSeries[k - 1]->GetData(g);
      if (v <= -1.0) continue;
      int x, y;
      int h = ValueLength(v, m_minTick, s);
      if (vertical) {
        x = x0 + k * slot - slot / 2;
        // A point above the drawing area is put just above the top of the axis.
        if (h > y0) h = Trunc(range * s) + 5;
        y = y0 - h;
      } else {
        y = y0 + slot / 2 - k * slot;
        x = x0 + h;
      }
      if (markers) {
        BrushScope brush(dc, ChartBrush{colour});
        if (k > 1 && last.drawn) {
          PenScope pen(dc, ChartPen{colour, m_lineWidth});
          dc.line(last.x + 2, last.y - 1, x - 3, y - 1);
        }
        dc.ellipse(x - 3, y - 3, x + 3, y + 3);
      } else if (k > 1 && last.drawn) {
        PenScope pen(dc, ChartPen{colour, 2});
        dc.line(last.x, last.y, x, y);
      }
      last = {x, y, true};
    }
  }
}

namespace {

// The printed line and X-Y line charts share their points; only markers and pen width differ.
void PrintLines(CGraph& graph, ChartCanvas& dc, bool markers, int penWidth) {
  const int n = graph.SeriesCount(), G = graph.m_seriesSize;
  if (n == 0 || G <= 0) return;
  const int x0 = graph.m_xApexPoint, y0 = graph.m_yApexPoint;
  const int W = graph.m_xAxisWidth, H = graph.m_yAxisHeight;
  const double minTick = graph.m_minTick, maxTick = graph.m_maxTick;
  const double range = maxTick - minTick;
  const bool vertical = graph.m_graphAlignment != 0;
  const int slot = (vertical ? W : H) / n;
  // The printed vertical chart has a scale of its own: the y ticks' spacing times their count.
  const double m = H == range ? graph.m_tickSpace * 15 : graph.m_tickSpace * H / range;
  const int P = Trunc(m * graph.m_numTicks);
  const double s = (W - 100) / range;
  const int Ph = Trunc(range * s);
  LastPoint last;
  for (int g = 0; g < G; ++g) {
    const Colour colour = graph.GroupColour(g);
    for (int k = 1; k <= n; ++k) {
      const double v = graph.m_graphSeries[k - 1]->GetData(g);
      if (v <= -1.0) continue;
      int x, y;
      if (vertical) {
        x = x0 + k * slot - slot / 2;
        int h = Trunc((v - minTick) / maxTick * P);
        if (v - minTick > 0 && h < 1) h = Trunc(m);
        y = y0 + h;
      } else {
        y = y0 + k * slot - slot / 2;
        int h = Trunc((v - minTick) / range * Ph);
        if (v - minTick > 0 && h < 1) h = Trunc(s);
        x = x0 + h;
      }
      BrushScope brush(dc, ChartBrush{colour});
      if (k > 1 && last.drawn) {
        PenScope pen(dc, ChartPen{colour, penWidth});
        dc.line(last.x, last.y, x, y);
      }
      if (markers) dc.ellipse(x - 60, y - 60, x + 60, y + 60);
      last = {x, y, true};
    }
  }
}

}  // namespace

void CGraph::PrintLineSeries(ChartCanvas& dc) { PrintLines(*this, dc, true, 20); }

void CGraph::PrintXYLineSeries(ChartCanvas& dc) { PrintLines(*this, dc, false, 40); }

void CGraph::DrawScatterSeries(ChartCanvas& dc) {
  const int x0 = m_xApexPoint, y0 = m_yApexPoint;
  const double xs = (m_lastXTickPos - x0) / m_maxTick;
  const double ys = (m_graphQuadType <= 2 ? y0 - m_lastYTickPos : m_lastYTickPos - y0) / m_maxTick;
  BrushScope brush(dc, ChartBrush{0});
  for (const auto& series : m_graphSeries) {
    // A series without data sets has no point.
    if (series->GetDataCount() == 0) continue;
    const int x = x0 + Trunc(series->GetFirstGroup() * xs);
    const int y = y0 - Trunc(series->GetFirstValue() * ys);
    dc.ellipse(x - 3, y - 3, x + 3, y + 3);
  }
}

void CGraph::PrintScatterSeries(ChartCanvas& dc) {
  const int x0 = m_xApexPoint, y0 = m_yApexPoint;
  const double xs = (m_printLastXTickPos - x0) / m_maxTick;
  const double ys = (m_printLastYTickPos - y0) / m_maxTick;
  BrushScope brush(dc, ChartBrush{0});
  for (const auto& series : m_graphSeries) {
    if (series->GetDataCount() == 0) continue;
    const int x = x0 + Trunc(series->GetFirstGroup() * xs);
    const int y = y0 + Trunc(series->GetFirstValue() * ys);
    dc.ellipse(x - 60, y - 60, x + 60, y + 60);
  }
}

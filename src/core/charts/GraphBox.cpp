// The box-and-whisker chart: per series the minimum, quartiles, median and maximum of its values.
#include "core/charts/Graph.h"

using namespace kvchart;

namespace {

// The values of a series in group order; one at or below -1 enters as 0.
std::vector<double> BoxSample(const CGraphSeries& series, int c) {
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(c));
  for (int g = 0; g < c; ++g) {
    const double v = series.GetData(g);
    values.push_back(v <= -1.0 ? 0.0 : v);
  }
  return values;
}

}  // namespace

void CGraph::DrawBoxWhiskerSeries(ChartCanvas& dc) {
  const int n = SeriesCount();
  if (n == 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const bool vertical = m_graphAlignment != 0;
  const int slot = (vertical ? W : H) / n;
  const double s = ((vertical ? H : W) - 10.0) / m_numTicks;
  auto p = [s](double v) { return Trunc(v * s); };
  BrushScope black(dc, ChartBrush{0});
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    const int c = series.GetDataCount();
    m_seriesSize = c;
    // A box needs two values at least.
    if (c < 2) continue;
    const BoxStatistics st = ComputeBoxStatistics(BoxSample(series, c));
    const ChartPen median{Rgb(255, 0, 0), m_lineWidth};
    if (vertical) {
      const int ck = slot * k + x0 - slot / 2;
      const int bw = Trunc(slot * 0.8);
      const int left = ck - bw / 2, right = left + bw;
      dc.rectangle(left, y0 - p(st.maximum), left + bw, y0 - p(st.maximum) + 3);
      dc.rectangle(left, y0 - p(st.minimum), right, y0 - p(st.minimum) - 3);
      dc.rectangle(ck - 2, y0 - p(st.maximum), ck + 2, y0 - p(st.minimum) - 3);
      dc.rectangle(left, y0 - p(st.q3), right, y0 - p(st.q1));
      PenScope pen(dc, median);
      dc.line(left, y0 - p(st.median), right, y0 - p(st.median));
    } else {
      const int ck = y0 + slot / 2 - slot * k;
      const int bh = Trunc(slot * 0.8);
      const int top = ck - bh / 2, bottom = top + bh;
      dc.rectangle(x0 + p(st.maximum) - 3, top, x0 + p(st.maximum), bottom);
      dc.rectangle(x0 + p(st.minimum) + 3, top, x0 + p(st.minimum), bottom);
      dc.rectangle(x0 + p(st.minimum) + 3, ck - 2, x0 + p(st.maximum), ck + 2);
      dc.rectangle(x0 + p(st.q3), top, x0 + p(st.q1), bottom);
      PenScope pen(dc, median);
      dc.line(x0 + p(st.median), top, x0 + p(st.median), bottom);
    }
  }
}

void CGraph::PrintBoxWhiskerSeries(ChartCanvas& dc) {
  const int n = SeriesCount();
  if (n == 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const bool vertical = m_graphAlignment != 0;
  const int slot = (vertical ? W : H) / n;
  const double s = (vertical ? H - 100.0 : W - 200.0) / m_numTicks;
  auto p = [s](double v) { return Trunc(v * s); };
  BrushScope black(dc, ChartBrush{0});
  for (int k = 1; k <= n; ++k) {
    const CGraphSeries& series = *m_graphSeries[k - 1];
    const int c = series.GetDataCount();
    m_seriesSize = c;
    if (c < 2) continue;
    const BoxStatistics st = ComputeBoxStatistics(BoxSample(series, c));
    const ChartPen median{Rgb(255, 0, 0), m_lineWidth};
    if (vertical) {
      const int ck = slot * k + x0 - slot / 2;
      const int bw = Trunc(slot * 0.8);
      const int left = ck - bw / 2, right = left + bw;
      dc.rectangle(left, y0 + p(st.maximum), left + bw, y0 + p(st.maximum) - 60);
      dc.rectangle(left, y0 + p(st.minimum), right, y0 + p(st.minimum) + 60);
      dc.rectangle(ck - 40, y0 + p(st.maximum), ck + 40, y0 + p(st.minimum) + 60);
      dc.rectangle(left, y0 + p(st.q3), right, y0 + p(st.q1));
      PenScope pen(dc, median);
      dc.line(left, y0 + p(st.median), right, y0 + p(st.median));
    } else {
      const int ck = y0 + k * slot - slot / 2;
      const int bh = Trunc(slot * 0.8);
      const int top = ck + bh / 2, bottom = top - bh;
      dc.rectangle(x0 + p(st.maximum) - 60, top, x0 + p(st.maximum), bottom);
      dc.rectangle(x0 + p(st.minimum) + 60, top, x0 + p(st.minimum), bottom);
      dc.rectangle(x0 + p(st.minimum) + 60, ck + 40, x0 + p(st.maximum), ck - 40);
      dc.rectangle(x0 + p(st.q3), top, x0 + p(st.q1), bottom);
      PenScope pen(dc, median);
      dc.line(x0 + p(st.median), top, x0 + p(st.median), bottom);
    }
  }
}

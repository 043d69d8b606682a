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

void CGraph::DrawBoxWhiskerSeries(ChartCanvas& dc) { BoxWhisker(dc, false); }

void CGraph::PrintBoxWhiskerSeries(ChartCanvas& dc) { BoxWhisker(dc, true); }

// On paper the values grow upwards, the caps are 60 twips thick instead of 3 pixels and the
// whisker 80 wide instead of 4.
void CGraph::BoxWhisker(ChartCanvas& dc, bool printer) {
  const int n = SeriesCount();
  if (n == 0) return;
  const int x0 = m_xApexPoint, y0 = m_yApexPoint, W = m_xAxisWidth, H = m_yAxisHeight;
  const bool vertical = m_graphAlignment != 0;
  const int up = printer ? 1 : -1;
  const int cap = printer ? 60 : 3, whisker = printer ? 40 : 2;
  const int slot = (vertical ? W : H) / n;
  const double U = vertical ? H - (printer ? 100.0 : 10.0) : W - (printer ? 200.0 : 10.0);
  const double s = U / m_numTicks;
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
      auto Y = [&](double v) { return y0 + up * p(v); };
      const int ck = slot * k + x0 - slot / 2;
      const int bw = Trunc(slot * 0.8);
      const int left = ck - bw / 2, right = left + bw;
      dc.rectangle(left, Y(st.maximum), left + bw, Y(st.maximum) - up * cap);
      dc.rectangle(left, Y(st.minimum), right, Y(st.minimum) + up * cap);
      dc.rectangle(ck - whisker, Y(st.maximum), ck + whisker, Y(st.minimum) + up * cap);
      dc.rectangle(left, Y(st.q3), right, Y(st.q1));
      PenScope pen(dc, median);
      dc.line(left, Y(st.median), right, Y(st.median));
    } else {
      auto X = [&](double v) { return x0 + p(v); };
      const int ck = printer ? y0 + k * slot - slot / 2 : y0 + slot / 2 - slot * k;
      const int bh = Trunc(slot * 0.8);
      const int top = printer ? ck + bh / 2 : ck - bh / 2;
      const int bottom = top - up * bh;
      dc.rectangle(X(st.maximum) - cap, top, X(st.maximum), bottom);
      dc.rectangle(X(st.minimum) + cap, top, X(st.minimum), bottom);
      dc.rectangle(X(st.minimum) + cap, ck + up * whisker, X(st.maximum), ck - up * whisker);
      dc.rectangle(X(st.q3), top, X(st.q1), bottom);
      PenScope pen(dc, median);
      dc.line(X(st.median), top, X(st.median), bottom);
    }
  }
}

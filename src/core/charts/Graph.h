#pragma once
// The business chart: a list of series (categories along the x axis), each holding data sets
// (group, value); groups have a colour and a legend text. One object draws eleven chart types,
// once on the screen in device pixels with y down (DrawGraph) and once on paper in twips with y
// up (PrintGraph), each drawing operation with its own print twin.
//
// Colours and legend entries are found by their position in their list, data sets by their group
// number (first match). m_seriesSize, the number of groups drawn, only grows as series are added.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/charts/ChartCanvas.h"

namespace kv {
class Profile;
}

class CGraphDataSet {
 public:
  void SetGroup(int g) { m_group = g; }
  void SetValue(double v) { m_value = v; }
  int GetGroup() const { return m_group; }
  double GetValue() const { return m_value; }

  int m_group = 0;
  double m_value = 0.0;
};

class CGraphSeries {
 public:
  // Appends a data set; one already held for the group is kept, and found first.
  void SetData(int group, double value);
  // The value of the first data set of the group; 0.0 when there is none.
  double GetData(int group) const;
  int GetDataCount() const { return static_cast<int>(m_dataSets.size()); }
  // Group and value of the first data set; the caller makes sure there is one.
  int GetFirstGroup() const { return m_dataSets.front()->m_group; }
  double GetFirstValue() const { return m_dataSets.front()->m_value; }
  void SetLabel(const std::string& label) { m_seriesLabel = label; }
  std::string GetLabel() const { return m_seriesLabel; }

  std::string m_seriesLabel;
  std::vector<std::unique_ptr<CGraphDataSet>> m_dataSets;
};

class CGraphDataColor {
 public:
  CGraphDataColor(int group, kvchart::Colour color) : m_group(group), m_color(color) {}
  kvchart::Colour GetColor() const { return m_color; }

  int m_group;
  kvchart::Colour m_color;
};

class CGraphLegendSet {
 public:
  void SetLegendText(int group, const std::string& text) {
    m_group = group;
    m_legendText = text;
  }
  // The text made exactly 23 characters long (padded with blanks or cut), stored back.
  std::string GetLegendText();

  int m_group = 0;
  std::string m_legendText;
};

class CGraphLegend {
 public:
  void SetLegendText(int group, const std::string& text);
  // The text at a list position; "" past the end.
  std::string GetLegendText(int position);
  int GetMaxTextLength() const { return m_maxTextLength; }
  void RemoveLegend(int position);
  void RemoveAll() { m_legendEntries.clear(); }
  int GetCount() const { return static_cast<int>(m_legendEntries.size()); }

  int m_maxTextLength = 0;
  std::vector<std::unique_ptr<CGraphLegendSet>> m_legendEntries;
};

class CGraphPieLabel {
 public:
  int m_lineStartX = 0, m_lineStartY = 0, m_lineEndX = 0, m_lineEndY = 0;
  int m_textX = 0, m_textY = 0;
  int m_quarter = 0;
  std::string m_pieLabel;
};

class CGraph {
 public:
  explicit CGraph(int type);
  CGraph() : CGraph(0) { m_quadSetManually = false; }
  CGraph(const CGraph&) = delete;
  CGraph& operator=(const CGraph&) = delete;

  void SetGraphType(int type) { m_graphType = type; }
  void SetGraphTitle(const std::string& t) { m_graphTitle = t; }
  void SetXAxisLabel(const std::string& t);
  void SetYAxisLabel(const std::string& t) { m_yAxisLabel = t; }
  void SetXTickAngle(int degrees) { m_xTickAngle = degrees; }
  int GetXTickAngle() const { return m_xTickAngle; }
  void SetTickLimits(double minTick, double maxTick, double step);
  void SetGraphQuadType(int quad);
  void SetGraphAlignment(int alignment);
  void SetGridLines(bool on) { m_gridLines = on; }
  void SetLineWidth(int w) { m_lineWidth = w; }
  void Set3DDepthRatio(double r) { m_depthRatio = r; }
  void Set3DLineOffset(int dx, int dy) { m_xOffset3D = dx, m_yOffset3D = dy; }
  void SetXTickFontSize(int s) { m_xTickFontSize = s; }
  void SetYTickFontSize(int s) { m_yTickFontSize = s; }
  void SetLegendFontSize(int s) { m_legendFontSize = s; }
  // Twips: a chart four inches high below `top`, unless the page ends earlier.
  void SetPrintArea(int pageTop, int pageBottom, int left, int right, int top);

  void AddSeries(std::unique_ptr<CGraphSeries> series);
  void AddDataColor(int group, kvchart::Colour color);
  kvchart::Colour GetDataColor(int position) const;
  void SetLegend(int group, const std::string& text);
  void RemoveSeries(const std::string& label);
  void RemoveColor(int position);
  void RemoveLegend(int position);
  void RemoveAllSeries() { m_graphSeries.clear(); }
  void RemoveAllColors() { m_dataColors.clear(); }
  void RemoveAllLegends() { m_graphLegend.RemoveAll(); }
  void RemoveAllData();

  // Fills the chart from the channel selection kept under "Last_used"/"Graph_plot": one series
  // per row of `values` (channel c at index c − 1), one group per selected channel with its
  // name as legend text and a default colour. A selected channel without a name or a value is
  // reported and nothing is added; false then.
  bool BuildSeriesFromChannels(const std::vector<std::string>& seriesLabels,
                               const std::vector<std::string>& channelNames,
                               const std::vector<std::vector<double>>& values, int seriesCount,
                               int maxChannels, const kv::Profile& profile);

  // Screen: the canvas is the client rectangle in pixels, y down.
  void DrawGraph(kvchart::ChartCanvas& dc);
  // Paper: twips, y up, into the rectangle of SetPrintArea. Returns the lowered bottom.
  int PrintGraph(kvchart::ChartCanvas& dc);

  void DrawSeries(kvchart::ChartCanvas& dc);
  void PrintSeries(kvchart::ChartCanvas& dc);
  void DrawAxis(kvchart::ChartCanvas& dc);
  void PrintAxis(kvchart::ChartCanvas& dc);
  int DrawLegend(kvchart::ChartCanvas& dc);
  int PrintLegend(kvchart::ChartCanvas& dc);

  void DrawBarSeries(kvchart::ChartCanvas& dc);
  void PrintBarSeries(kvchart::ChartCanvas& dc);
  void DrawStackedBarSeries(kvchart::ChartCanvas& dc);
  void PrintStackedBarSeries(kvchart::ChartCanvas& dc);
  void DrawLineSeries(kvchart::ChartCanvas& dc);
  void PrintLineSeries(kvchart::ChartCanvas& dc);
  void DrawXYLineSeries(kvchart::ChartCanvas& dc);
  void PrintXYLineSeries(kvchart::ChartCanvas& dc);
  void DrawScatterSeries(kvchart::ChartCanvas& dc);
  void PrintScatterSeries(kvchart::ChartCanvas& dc);
  void DrawPieSeries(kvchart::ChartCanvas& dc);
  void PrintPieSeries(kvchart::ChartCanvas& dc);
  void DrawBoxWhiskerSeries(kvchart::ChartCanvas& dc);
  void PrintBoxWhiskerSeries(kvchart::ChartCanvas& dc);
  void Draw3DBarSeries(kvchart::ChartCanvas& dc);
  void Print3DBarSeries(kvchart::ChartCanvas& dc);
  void Draw3DStackedBarSeries(kvchart::ChartCanvas& dc);
  void Print3DStackedBarSeries(kvchart::ChartCanvas& dc);
  void Draw3DLineSeries(kvchart::ChartCanvas& dc);
  void Print3DLineSeries(kvchart::ChartCanvas& dc);
  void Draw3DPieSeries(kvchart::ChartCanvas& dc);
  void Print3DPieSeries(kvchart::ChartCanvas& dc);

  // The group colour: the list entry at position g, black past the end.
  kvchart::Colour GroupColour(int g) const;
  int SeriesCount() const { return static_cast<int>(m_graphSeries.size()); }

  double m_tickSpace = 10.0;
  std::vector<std::unique_ptr<CGraphSeries>> m_graphSeries;
  // The series made by BuildSeriesFromChannels, in order; not owning.
  std::vector<CGraphSeries*> m_seriesArray;
  int m_graphType = 0;
  int m_graphAlignment = 1;
  int m_maxHeight = 0;
  int m_maxWidth = 0;
  std::vector<std::unique_ptr<CGraphDataColor>> m_dataColors;
  std::string m_yAxisLabel;
  std::string m_xAxisLabel;
  int m_yApexPoint = 0;
  int m_xApexPoint = 0;
  int m_yAxisHeight = 0;
  int m_xAxisWidth = 0;
  int m_yTickFontSize = 12;
  int m_xTickFontSize = 12;
  int m_legendFontSize = 12;
  int m_numTicks = 10;
  double m_minTick = 0.0;
  double m_maxTick = 100.0;
  int m_seriesSize = 0;
  CGraphLegend m_graphLegend;
  bool m_graphHasLegend = false;
  int m_legendWidth = 0;
  int m_xTickAngle = 0;
  int m_xAxisLabelLength = 0;
  std::string m_graphTitle;
  bool m_gridLines = false;
  int m_legendMaxText = 0;
  int m_lastYTickPos = 0;
  int m_lastXTickPos = 0;
  int m_depth = 0;
  double m_depthRatio = 0.05;
  int m_graphQuadType = 1;
  bool m_quadSetManually = false;
  int m_xOffset3D = 0;
  int m_yOffset3D = 0;
  static const kvchart::Colour m_defaultColors[24];
  int m_lineWidth = 2;
  int m_printLeft = 0;
  int m_printTop = 0;
  int m_printBottom = 0;
  int m_printRight = 0;
  int m_printLastYTickPos = 0;
  int m_printLastXTickPos = 0;

 private:
  // Shared by the page layout and the axes: the axis-title font height.
  int AxisTitleHeight() const;
  void DrawPie3D(kvchart::ChartCanvas& dc, bool printer);
  void StackedBars(kvchart::ChartCanvas& dc, bool printer);
  void ScreenLines(kvchart::ChartCanvas& dc, bool markers);
  void BoxWhisker(kvchart::ChartCanvas& dc, bool printer);
  void HorizontalTicks(kvchart::ChartCanvas& dc, bool printer, int W, int H);
  void ScatterXTicks(kvchart::ChartCanvas& dc, bool printer, int W, const kvchart::ChartFont& font);
  void HorizontalBars3D(kvchart::ChartCanvas& dc, bool printer);
  void VerticalBars3D(kvchart::ChartCanvas& dc, int slot, int up,
                      const std::function<int(double)>& length);
  void DrawPieLabels(kvchart::ChartCanvas& dc, std::vector<CGraphPieLabel>& labels, int w, int a,
                     bool printer);
};

namespace kvchart {

// Double to int toward zero, as the drawing truncates; out-of-range and undefined values (an
// empty value range divides by zero) are held inside a range every device accepts.
int Trunc(double v);
// The number of y ticks of SetTickLimits.
int TickCount(double minTick, double maxTick, double step);
// "%2g", as the value labels are written.
std::string ValueLabel(double v);
// A text's character count, as the layout measures texts.
inline int TextLength(const std::string& s) { return static_cast<int>(s.size()); }
// A value's length on its axis: trunc((v - from) * s). With the minimum-length rule a value above
// `from` is never shorter than one value unit, trunc(s).
int ValueLength(double v, double from, double s, bool minimumRule = true);

// The statistics of the box-and-whisker chart: the sample sorted by insertion, the quartiles as
// medians of the lower and upper halves without the middle value.
struct BoxStatistics {
  double minimum = 0, q1 = 0, median = 0, q3 = 0, maximum = 0;
};
BoxStatistics ComputeBoxStatistics(std::vector<double> values);

// Shades of the 3-D charts: each component moved by delta and kept within 0..255.
Colour Shade(Colour c, int delta);

}  // namespace kvchart

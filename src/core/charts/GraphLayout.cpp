// The page layout of a chart on the screen and on paper, the legend box and the dispatch to the
// drawing of each chart type.
#include <algorithm>

#include "core/charts/Graph.h"
#include "platform/UserReport.h"

using namespace kvchart;

namespace {

// Lowers a font height in steps of 2 until half of it per character fits the limit.
int FitHeight(int height, int len, int limit) {
  while ((height / 2) * len > limit && height > 2) height -= 2;
  // Height 2 is the floor, so a very long text can still exceed the limit; an empty text keeps the
  // height it came with.
  return height;
}

ChartFont Arial(int height, int weight = 700, int escapement = 0) {
  ChartFont f;
  f.face = "Arial";
  f.height = height;
  f.weight = weight;
  f.escapement = escapement;
  return f;
}

// Gates the axes. The cases match those of DrawSeries and PrintSeries, so a new type has to be
// added in all three places; without it here, its series would be drawn with no axes.
bool KnownType(int type) {
  switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 20: case 21: case 30: case 31: case 32: case 320:
      return true;
    default:
      return false;
  }
}

bool PieType(int type) { return type == 2 || type == 32; }

}  // namespace

// Reads m_maxWidth and m_maxHeight, so both must be set first. A 60-character label with a limit
// of 400 goes from 16 (8 * 60 = 480) through 14 (420) to 12 (360).
int CGraph::AxisTitleHeight() const {
  if (m_maxWidth > m_maxHeight) return FitHeight(16, TextLength(m_yAxisLabel), m_maxHeight);
  return FitHeight(16, TextLength(m_xAxisLabel), m_maxWidth);
}

// Works out the layout in members that the series routines read afterwards, so the steps depend on
// their order: outer size, title, apex and axis lengths, legend, quadrant shift, then axes and
// series.
void CGraph::DrawGraph(ChartCanvas& dc) {
  const int w = dc.width(), h = dc.height();
  {
    BrushScope white(dc, ChartBrush{Rgb(255, 255, 255)});
    dc.rectangle(0, 0, w, h);
  }
  m_maxHeight = h - 20;
  m_maxWidth = w - 5;

  {
    const int len = TextLength(m_graphTitle);
    FontScope title(dc, Arial(FitHeight(24, len, m_maxWidth)));
    dc.textOut(w / 2 - (len / 2) * dc.aveCharWidth(), 10, m_graphTitle);
  }

  if (PieType(m_graphType)) {
    m_xAxisWidth = m_maxWidth - 10;
    m_yAxisHeight = m_maxHeight - 50;
    m_xApexPoint = 5;
    m_yApexPoint = m_maxHeight - 5;
  } else {
    const ChartFont turned = Arial(AxisTitleHeight(), 700, 900);
    const std::string& along = m_graphAlignment ? m_yAxisLabel : m_xAxisLabel;
    // Without a title along the vertical edge no room is kept for one, not even the gap of 10.
    const int reserve = along.empty() ? 0 : dc.metrics().textHeight(turned) + 10;
    const int cw = dc.metrics().aveCharWidth(turned);
    const std::string maxText = ValueLabel(m_maxTick);
    // A scatter chart takes this layout whatever its alignment.
    if (!m_graphAlignment || m_graphType == 3) {
      m_yApexPoint = m_maxHeight - dc.metrics().textHeight(turned) - 15;
      m_yAxisHeight = m_yApexPoint - 40;
      m_xApexPoint = m_xAxisLabelLength * cw + reserve + 5;
    } else {
      // Room for the largest tick label at half the font size per character: 5 characters at size
      // 12 give 5 * 6 + 50 = 80.
      m_xApexPoint = TextLength(maxText) * (m_yTickFontSize / 2) + 50;
      // Turned labels need height according to their length: 10 characters at size 12 take 60 + 15
      // = 75 instead of the fixed 50.
      m_yApexPoint = m_xTickAngle == 0
                         ? m_maxHeight - 50
                         : m_maxHeight - (m_xTickFontSize / 2) * m_xAxisLabelLength - 15;
      m_yAxisHeight = m_yApexPoint - 40;
    }
    m_xAxisWidth = m_maxWidth - m_xApexPoint - 5;
  }

  // The legend returns its left edge, and the axis is cut to end 10 before it. This needs the
  // final left apex, so it comes before the quadrant shift below.
  if (m_graphHasLegend) m_xAxisWidth = DrawLegend(dc) - m_xApexPoint - 10;

  if (m_graphType == 0) {
    if (!m_quadSetManually) {
      // Both minimums start at 0, so only negative data moves the origin. First groups of -2 and 5
      // with positive first values give -2 and 0, hence quadrant type 2.
      int minGroup = 0;
      double minValue = 0.0;
      if (m_seriesSize != 0)
        for (const auto& s : m_graphSeries) {
          // A series without data sets has no first value to look at.
          if (s->GetDataCount() == 0) continue;
          minGroup = std::min(minGroup, s->GetFirstGroup());
          minValue = std::min(minValue, s->GetFirstValue());
        }
      if (minGroup < 0)
        m_graphQuadType = minValue < 0 ? 4 : 2;
      else
        m_graphQuadType = minValue < 0 ? 3 : 1;
    }
    // The origin moves to the middle of the axis while the axis lengths stay as they are.
    if (m_graphQuadType == 2 || m_graphQuadType == 4) m_xApexPoint += m_xAxisWidth / 2;
    if (m_graphQuadType == 3 || m_graphQuadType == 4) m_yApexPoint -= m_yAxisHeight / 2;
  }

  if (KnownType(m_graphType) && !PieType(m_graphType)) DrawAxis(dc);
  DrawSeries(dc);
}

int CGraph::PrintGraph(ChartCanvas& dc) {
  // On paper y grows upwards, so the top is the larger coordinate.
  m_maxHeight = m_printTop - m_printBottom;
  m_maxWidth = m_printRight - m_printLeft;

  int th = 0;
  {
    ChartFont title;
    title.face = "Times New Roman";
    title.height = -480;
    title.weight = 700;
    title.fixedPitch = true;
    FontScope f(dc, title);
    const int len = TextLength(m_graphTitle);
    dc.textOut(m_maxWidth / 2 - (len / 2) * dc.aveCharWidth() + m_printLeft, m_printTop - 50,
               m_graphTitle);
    // Measured while the title font is still selected; the axis height below is reduced by it to
    // stay clear of the title.
    th = dc.textHeight();
  }

  if (PieType(m_graphType)) {
    m_xAxisWidth = m_printRight - m_printLeft - 200;
    m_yAxisHeight = m_maxHeight - th - 600;
    m_xApexPoint = m_printLeft + 500;
    m_yApexPoint = m_printBottom + 500;
  } else {
    const ChartFont turned = Arial(-20 * AxisTitleHeight(), 700, 900);
    const std::string& along = m_graphAlignment ? m_yAxisLabel : m_xAxisLabel;
    const int reserve = along.empty() ? 0 : dc.metrics().textHeight(turned) + 50;
    const int cw = dc.metrics().aveCharWidth(turned);
    const std::string maxText = ValueLabel(m_maxTick);
    if (m_graphAlignment) {
      m_xApexPoint = TextLength(maxText) * cw + reserve + m_printLeft + 100;
      m_yApexPoint = m_xTickAngle == 0 ? m_printBottom + 2 * reserve + 50
                                       : m_printBottom + (m_xAxisLabelLength + 1) * reserve;
    } else {
      m_xApexPoint = m_xAxisLabelLength * cw + reserve + m_printLeft;
      m_yApexPoint = m_printBottom + 2 * reserve + 50;
    }
    m_xAxisWidth = m_maxWidth - m_xApexPoint - 100;
    m_yAxisHeight = (m_printTop - m_yApexPoint) - th - 200;
  }

  if (m_graphHasLegend) m_xAxisWidth = PrintLegend(dc) - m_xApexPoint - 200;

  if (KnownType(m_graphType) && m_graphType != 2) PrintAxis(dc);
  PrintSeries(dc);
  // The lowered bottom is stored as well as returned, so a further call starts from the new value
  // unless it is set again.
  m_printBottom -= 90;
  return m_printBottom;
}

void CGraph::DrawSeries(ChartCanvas& dc) {
  switch (m_graphType) {
    case 0: DrawBarSeries(dc); break;
    case 1: DrawLineSeries(dc); break;
    case 2: DrawPieSeries(dc); break;
    case 3: DrawScatterSeries(dc); break;
    case 4: DrawBoxWhiskerSeries(dc); break;
    case 20: DrawStackedBarSeries(dc); break;
    case 21: DrawXYLineSeries(dc); break;
    case 30: Draw3DBarSeries(dc); break;
    case 31: Draw3DLineSeries(dc); break;
    case 32: Draw3DPieSeries(dc); break;
    case 320: Draw3DStackedBarSeries(dc); break;
    default: kv::userReport().show("No graph type to display", "KOLVAR-Lab"); break;
  }
}

void CGraph::PrintSeries(ChartCanvas& dc) {
  switch (m_graphType) {
    case 0: PrintBarSeries(dc); break;
    case 1: PrintLineSeries(dc); break;
    case 2: PrintPieSeries(dc); break;
    case 3: PrintScatterSeries(dc); break;
    case 4: PrintBoxWhiskerSeries(dc); break;
    case 20: PrintStackedBarSeries(dc); break;
    case 21: PrintXYLineSeries(dc); break;
    case 30: Print3DBarSeries(dc); break;
    case 31: Print3DLineSeries(dc); break;
    case 32: Print3DPieSeries(dc); break;
    case 320: Print3DStackedBarSeries(dc); break;
    default: kv::userReport().show("No graph type to print", "KOLVAR-Lab"); break;
  }
}

// Returns the left edge of the box, from which DrawGraph derives the axis width. There is one row
// per group, not per series.
int CGraph::DrawLegend(ChartCanvas& dc) {
  const int rows = m_seriesSize;
  // Three rows give 18 * 3 + 26 = 80. The last swatch ends 7 above the bottom edge.
  const int boxHeight = 18 * rows + 26;
  const int top = m_maxHeight / 2 - boxHeight / 2;
  const int bottom = top + boxHeight;
  const int right = m_maxWidth - 5;
  const int c = static_cast<int>(m_legendFontSize * 0.66);
  m_legendWidth = m_graphLegend.GetMaxTextLength() * c + 25;
  const int left = right - m_legendWidth;
  dc.rectangle(left, top, right, bottom);
  {
    FontScope heading(dc, Arial(16));
    dc.textOut(left + m_legendWidth / 2 - 3 * dc.aveCharWidth(), top + 3, "Legend");
  }
  int y = top + 25;
  for (int i = 0; i < rows; ++i, y += 18) {
    {
      FontScope entry(dc, Arial(m_legendFontSize));
      dc.textOut(left + 5, y, m_graphLegend.GetLegendText(i));
    }
    // The series routines take their colours from GroupColour with the same group index, which
    // keeps legend and chart in step.
    BrushScope swatch(dc, ChartBrush{GroupColour(i)});
    dc.rectangle((m_legendFontSize / 2) * m_legendMaxText + left + 10, y, right - 5, y + 12);
  }
  return left;
}

int CGraph::PrintLegend(ChartCanvas& dc) {
  ChartFont heading;
  heading.face = "Times New Roman";
  heading.height = -240;
  heading.fixedPitch = true;
  ChartFont entry = heading;
  entry.height = -200;

  const int rows = m_seriesSize;
  FontScope headingScope(dc, heading);
  // Measured in the heading font, before an entry font is selected; the box width rests on it.
  const int c = dc.aveCharWidth();
  const int middle = m_printTop + (m_printBottom - m_printTop) / 2;
  // Half the height of the rows, with an odd count rounded up: 5 rows give 3 * 240 = 720, and a
  // box of 2 * (720 + 300) = 2040.
  const int k = ((rows + 1) / 2) * 240;
  const int top = middle + k + 300;
  const int bottom = middle - k - 300;
  const int right = m_printRight - 100;
  const int left = right - m_graphLegend.GetMaxTextLength() * c - 1000;
  m_legendWidth = right - left;
  dc.rectangle(left, top, right, bottom);
  dc.textOut(left + m_legendWidth / 2 - 360, top - 160, "Legend");
  for (int i = 0; i < rows; ++i) {
    FontScope entryScope(dc, entry);
    const int th = dc.textHeight(), mw = dc.maxCharWidth();
    // Later rows lie lower on the page, so the offset is subtracted.
    const int y = top - th * i;
    dc.textOut(left + 100, y - 500, m_graphLegend.GetLegendText(i));
    BrushScope swatch(dc, ChartBrush{GroupColour(i)});
    dc.rectangle(m_legendMaxText * mw / 2 + left + 50, y - 560, right - 100, y - 680);
  }
  return left;
}

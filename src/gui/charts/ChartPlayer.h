#pragma once
// The chart's draw list played through the painter, and the Qt measures of the chart's fonts.
//
// The list keeps the device-context meaning it was laid out with: on the screen (pixel units)
// rectangles, ellipses and pies leave out their right and bottom edges; on paper (twips) one
// unit is far below a pixel. Fonts given by cell height (positive) are set a little smaller
// than those given by character height, as the cell includes the internal leading.
#include <QFont>

#include "core/charts/ChartCanvas.h"
#include "gui/framework/Painter.h"

class CGraph;
class QPaintDevice;

namespace kvgui {

// Font measures in chart units: `pixelsPerUnit` device pixels make one unit (1 on the screen,
// dpi / 1440 for twips).
class QtChartMetrics final : public kvchart::ChartFontMetrics {
 public:
  explicit QtChartMetrics(double pixelsPerUnit) : m_pixelsPerUnit(pixelsPerUnit) {}
  int textHeight(const kvchart::ChartFont& f) const override;
  int aveCharWidth(const kvchart::ChartFont& f) const override;
  int maxCharWidth(const kvchart::ChartFont& f) const override;
  int textExtent(const kvchart::ChartFont& f, std::string_view text) const override;

 private:
  double m_pixelsPerUnit;
};

// The font height in chart units that the painter gets for a chart font (character height).
int ChartFontCharHeight(const kvchart::ChartFont& f);
// The Qt font of a chart font at `pixelsPerUnit`.
QFont ChartQFont(const kvchart::ChartFont& f, double pixelsPerUnit);

void PlayChart(const std::vector<kvchart::DrawOp>& ops, Painter& painter);

// The chart as on the screen, into a device of width × height pixels (a widget or an image).
void DrawChart(CGraph& graph, QPaintDevice& device);
// The chart as on paper into a printer or an image with the twips mode, logical (0, 0) at the
// top-left of the device, starting with a 10-point Arial. The print area is the caller's
// (CGraph::SetPrintArea); returns what CGraph::PrintGraph returns.
int PrintChart(CGraph& graph, QPaintDevice& device);

}  // namespace kvgui

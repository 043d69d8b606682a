#pragma once
// Painting on the plot sheet (1/100 mm, y negative downwards) for the screen, pictures and the
// printer: the device description the layout needs, fonts from the stored font descriptions,
// text extents in sheet units, and the header texts, annotations and logo of a plot.
#include <QFont>
#include <QPainter>
#include <QSize>

#include <memory>
#include <string>
#include <vector>

#include "core/plots/PlotPageLayout.h"
#include "core/general/BlattInfo.h"
#include "core/general/GraphText3.h"
#include "core/general/NumberText.h"
#include "gui/framework/Painter.h"

class QPaintDevice;

namespace kvgui {

// The device of a drawing; `client` is the view's client area for a screen drawing.
PlotDevice DescribeDevice(const QPaintDevice& device, bool isPrinter, QSize client);

// A font in sheet units from its description: a negative height is the character height, a
// positive one the cell height. The faces the sheets were designed with are drawn with their
// metric twins (Times New Roman -> Liberation Serif, Arial -> Liberation Sans, Courier New ->
// Liberation Mono) so that texts measure the same.
QFont SheetFont(const LogFontDesc& font, double unitsPerPixelY);
QString SheetFace(const std::string& face);

// Text extents of a font on a device, in sheet units.
class QtSheetMeasure : public PlotTextMeasure {
 public:
  QtSheetMeasure(const QFont& font, const QPaintDevice* device, double unitsPerPixelX,
                 double unitsPerPixelY);
  int TextWidth(const std::string& text) const override;
  int TextHeight() const override;

 private:
  QFont m_font;
  const QPaintDevice* m_device;
  double m_sx, m_sy;
};

// The painter of a sheet laid out in `sheet`: its origin at the device's top-left corner.
Painter SheetPainter(QPainter& p, const CBlattInfo& sheet);

// A text with its top-left corner at the sheet point, turned by `angle` tenths of a degree.
void DrawSheetText(Painter& p, const QString& text, const QFont& font, int x, int y, int angle,
                   std::uint32_t colour);

// The header texts from item 1 (or 3 or 4, by the flags) and the annotations; the logo with
// the header texts.
void DrawPlotTexts(Painter& p, const CBlattInfo& sheet,
                   const std::vector<std::unique_ptr<CGraphText3>>& texts, std::uint32_t flags,
                   int orientation);

}  // namespace kvgui

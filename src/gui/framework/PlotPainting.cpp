/*
 * Paints value axes, point markers and rotated text with a Painter. Layout functions and CStandard
 * supply the lines, texts and shapes in logical units, and the code here passes them on in order.
 */
#include "gui/framework/PlotPainting.h"

#include "gui/framework/AxisScale.h"
#include "core/general/Standard.h"

namespace kvgui {

namespace {

void paint(Painter& dc, const AxisLayout& a) {
  for (const AxisLine& l : a.lines) dc.line(l.x1, l.y1, l.x2, l.y2);
  for (const AxisText& t : a.texts) {
    // Alignment is set for each text because the painter keeps it between calls. Titles bring
    // their own height and angle; the others use the current font and font angle.
    dc.setTextAlign(t.align);
    const QString s = QString::fromStdString(t.text);
    if (t.title)
      dc.rotatedText(s, t.height, t.x, t.y, t.angle);
    else
      dc.text(t.x, t.y, s);
  }
  dc.setTextAlign(a.finalAlign);
}

}  // namespace

// The current font's height goes into the layout, so the caller must set the font before this
// call.
void DrawAxisScale(Painter& dc, int x1, int y1, int x2, int y2, double minimum, double maximum,
                   int frameDistance, double labelAngle, const QString& title,
                   const QString& unit) {
  paint(dc, LayoutAxisScale(x1, y1, x2, y2, minimum, maximum, frameDistance, labelAngle,
                            title.toStdString(), unit.toStdString(), dc.charHeight()));
}

void DrawAxisScaleDb(Painter& dc, int x1, int y1, int x2, int y2, double minimum,
                     double maximum, int frameDistance, double labelAngle, const QString& title,
                     int decibelLabels, int valueType, int labelEveryTick) {
  paint(dc, LayoutAxisScaleDb(x1, y1, x2, y2, minimum, maximum, frameDistance, labelAngle,
                              title.toStdString(), decibelLabels, valueType, labelEveryTick,
                              dc.charHeight()));
}

void DrawMarker(Painter& dc, CStandard& standard, int x, int y, unsigned type) {
  // A refused point draws nothing and leaves the current position alone.
  if (!standard.PlaceMarker(x, y)) return;
  for (const MarkerPrimitive& m : CStandard::MarkerShape(type, x, y)) {
    switch (m.kind) {
      case MarkerPrimitive::Line: dc.line(m.x1, m.y1, m.x2, m.y2); break;
      case MarkerPrimitive::Ellipse: dc.ellipse(m.x1, m.y1, m.x2, m.y2); break;
      case MarkerPrimitive::Rectangle: dc.rectangle(m.x1, m.y1, m.x2, m.y2); break;
    }
  }
  // line() does not move the current position, so this lets a following lineTo start at the
  // marker.
  dc.moveTo(x, y);
}

void DrawRotatedText(Painter& dc, const QString& text, int height, int x, int y, double angle) {
  dc.rotatedText(text, height, x, y, angle);
}

}  // namespace kvgui

#pragma once
// Painting of the shared plot elements through the painter: value axes (linear and
// logarithmic), point markers and rotated text. Their geometry comes from core
// (gui/framework/AxisScale.h, core/general/Standard.h); lines use the painter's current pen,
// tick labels its current font.
#include <QString>

#include "gui/framework/Painter.h"

class CStandard;

namespace kvgui {

void DrawAxisScale(Painter& dc, int x1, int y1, int x2, int y2, double minimum, double maximum,
                   int frameDistance, double labelAngle, const QString& title,
                   const QString& unit);
void DrawAxisScaleDb(Painter& dc, int x1, int y1, int x2, int y2, double minimum,
                     double maximum, int frameDistance, double labelAngle, const QString& title,
                     int decibelLabels, int valueType, int labelEveryTick);
// Draws a marker unless the last one of `standard` is within 240 units; the current position
// ends at (x, y).
void DrawMarker(Painter& dc, CStandard& standard, int x, int y, unsigned type);
void DrawRotatedText(Painter& dc, const QString& text, int height, int x, int y, double angle);

}  // namespace kvgui

#pragma once
// Painting of the time plot's curves through the sheet painter: the time curves of the stacked
// and overlay kinds, the three-line envelope, the XY plot and the XY pairs. Each routine sets
// the scales of its curve's range record (so that the readout and the zoom map device points
// back through the same numbers), clips to the curve's panel and draws in sheet units.
#include <QPainter>

#include <cstdint>
#include <functional>

#include "core/timeplot/TPlotDoc.h"

namespace kvgui {

struct CurveStyle {
  int penWidth = 15;
  std::uint32_t markColour = 0xCDCDCD;
  std::function<std::uint32_t(int)> colour;  // colour of curve i
  bool showPoints = false;
  bool connectPoints = true;
};

// Curve i in kinds 1, 2, 4, 8 and the last curve of kind 64.
void DrawTimeCurve(QPainter& q, CTPlotDoc& doc, int i, const CurveStyle& style);
// Curve i of kind 64 but the last: maximum (red), minimum (green) and half range (blue) of the
// stored pairs.
void DrawEnvelopeCurve(QPainter& q, CTPlotDoc& doc, int i, const CurveStyle& style);
// The numbered marks over the plot (with curve 0).
void DrawMarks(QPainter& q, CTPlotDoc& doc, const CurveStyle& style);
// Kind 16: every curve after the first against the first, read from the files, with the fitted
// polynomials when they are on; false when the range is too short to fit.
bool DrawXYCurves(QPainter& q, CTPlotDoc& doc, const CurveStyle& style);
// Kind 32: curves 2q + 1 against 2q; an odd last curve has no partner and is not drawn.
void DrawXYPairCurves(QPainter& q, CTPlotDoc& doc, const CurveStyle& style);

// The device point of sheet point (x, y) under the strip origin `origin`.
QPointF SheetToDevice(const CBlattInfo& sheet, SheetPoint origin, int x, int y);

}  // namespace kvgui

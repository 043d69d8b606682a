#pragma once
// Where the one-dimensional counting plot puts its curves on the plot area: the axis scales of
// a drawing, the point of a (value, class value) pair, and the polylines of each line style and
// of the S-N curve. Plot-area units are 1/100 mm with (0, 0) at the top left corner and y
// negative downwards; the painting draws exactly these polylines on every device.
#include <cstdint>
#include <vector>

#include "core/counting/OneDimCurves.h"

struct OneDimPoint {
  int x = 0, y = 0;
  bool operator==(const OneDimPoint&) const = default;
};
using OneDimPolyline = std::vector<OneDimPoint>;

struct OneDimAxes {
  bool logX = true, logY = false;
  double minX = 0, maxX = 1, minY = 0, maxY = 1;
  double scaleX = 1, scaleLogX = 1, scaleY = 1, scaleLogY = 1;
  int offset = 0;  // vertical offset d of the plot area
};

// The scales for a plot area of `width` x `height` and the given ranges. A linear y scale that
// is not positive (an empty class range) becomes 0.1; a logarithmic axis over a range that has
// no logarithm gets the scale of one decade.
OneDimAxes MakeOneDimAxes(bool logX, bool logY, double minX, double maxX, double minY, double maxY,
                          int width, int height, int offset);

// The plot-area point of value x and class value y. Logarithmic axes take the axis minimum for
// values at or below it; the position is scaled first and then cut to whole units.
OneDimPoint ValueToPoint(const OneDimAxes& a, double x, double y);

// The polylines of one curve in one style. Values below 1e-12 (bars, lines, points) or 1e-8
// (the envelope) stand for zero on a logarithmic value axis.
std::vector<OneDimPolyline> OneDimStylePolylines(const OneDimAxes& a, int style, const OneDimCurve& c);
// Points of the markers of the points style (one per drawn class).
std::vector<OneDimPoint> OneDimMarkerPoints(const OneDimAxes& a, const OneDimCurve& c);

// The S-N curve S(N) = S_D / (N / N_D)^(1/k) of the parameters up to the axis maximum: to N_D
// and then flat for the original rule, on with the slope 2k - 1 for the modified rule, and on
// with the slope k to the axis maximum for the elementary rule.
OneDimPolyline SnCurvePolyline(const OneDimAxes& a, const CMainDamageParams& p, std::uint16_t minerMode);

// The block program as bars: one closed-at-the-axis box per level.
std::vector<OneDimPolyline> BlockProgramPolylines(const OneDimAxes& a, int style, const OneDimCurve& c);

#pragma once
// The geometry of a plot's value axes: where the axis line, the frame edge, the ticks, the grid
// lines, the tick labels and the axis title go, for a linear and for a logarithmic scale.
//
// Everything here is computed in the caller's logical units (0.01 mm, y up, on every sheet of
// the program) and returned as a list of lines and texts, so that the screen, the printer and
// picture files paint the same axis and the layout can be checked without any device.
#include <string>
#include <string_view>
#include <vector>

// Text alignment of an axis text, with the values of the old device-context alignment flags
// that callers and stored layouts use: 0 left/top, 2 right/top, 6 centre/top.
enum AxisTextAlign : int { kAlignLeftTop = 0, kAlignRightTop = 2, kAlignCentreTop = 6 };

struct AxisLine {
  int x1, y1, x2, y2;
  bool operator==(const AxisLine&) const = default;
};

struct AxisText {
  int x = 0, y = 0;
  int align = kAlignLeftTop;
  double angle = 0;       // degrees, counter-clockwise
  int height = 0;         // character height in logical units; 0: the caller's current font
  bool title = false;     // the axis title (drawn in the title font)
  std::string text;
};

struct AxisLayout {
  std::vector<AxisLine> lines;
  std::vector<AxisText> texts;
  // Distances along the axis of the major and minor ticks that were drawn.
  std::vector<int> majorTicks, minorTicks;
  // The text alignment the device is left with (the last one set).
  int finalAlign = kAlignLeftTop;
  // The step of a linear axis (0 for a logarithmic one).
  double step = 0;
};

// A linear axis from (x1, y1) (the minimum) to (x2, y2) (the maximum). frameDistance > 0 adds
// the opposite frame edge and grid lines; labelAngle is the outward direction of ticks and
// labels in degrees; the unit is appended to the labels at the maximum's end. charHeight is the
// height of the caller's current font.
AxisLayout LayoutAxisScale(int x1, int y1, int x2, int y2, double minimum, double maximum,
                           int frameDistance, double labelAngle, std::string_view title,
                           std::string_view unit, int charHeight);

// A logarithmic axis; decibelLabels labels in decibels of valueType, labelEveryTick labels and
// grids the ticks within each decade even over more than two decades.
AxisLayout LayoutAxisScaleDb(int x1, int y1, int x2, int y2, double minimum, double maximum,
                             int frameDistance, double labelAngle, std::string_view title,
                             int decibelLabels, int valueType, int labelEveryTick,
                             int charHeight);

// Decimals, two-digit exponents and decibels of the labels come from NumberText.h.

#pragma once
// CStandard: the small helper object that plot documents, views, dialogs and analyses embed to
// reach the shared utility operations. It keeps the position of the last marker it drew (so
// that markers closer than 240 logical units are not piled up) and a first-file flag.
//
// This half decides and lays out; the painting of a marker lives with the painter adapter of
// the GUI (gui/framework/PlotPainting.h), which calls PlaceMarker and MarkerShape.
#include <cstdint>
#include <string>
#include <vector>

struct MarkerPrimitive {
  enum Kind { Line, Ellipse, Rectangle } kind;
  int x1, y1, x2, y2;  // a line's end points, or the box of an ellipse or rectangle
  bool operator==(const MarkerPrimitive&) const = default;
};

class CStandard {
 public:
  CStandard() = default;
  virtual ~CStandard() = default;

  // True when a marker at (x, y) is to be drawn; then (x, y) becomes the last marker position.
  // A marker within 240 units of the last one in both directions is suppressed.
  bool PlaceMarker(int x, int y);
  // The lines and shapes of marker `type` at (x, y): 0 a stem and a circle, 1 a stem and a
  // square, 2 a plus, 3 a cross, any other a circle; the half size is 120 units.
  static std::vector<MarkerPrimitive> MarkerShape(unsigned type, int x, int y);

  std::int32_t m_option[4] = {0, 0, 1, 1};
  std::int32_t FirstFile = 1;
  std::int32_t MarkerX = 0;
  std::int32_t MarkerY = 0;
  std::string m_text1;
  std::string m_text2;
};

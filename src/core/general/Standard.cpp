/*
 * Decides whether a marker is drawn and lays out its shape as lines and boxes around the point. A
 * suppressed marker does not move the stored position: after one at x = 1000, x = 1200 is
 * suppressed but x = 1300 is drawn, at equal y.
 */
#include "core/general/Standard.h"

#include <cstdlib>

bool CStandard::PlaceMarker(int x, int y) {
  if (std::abs(MarkerX - x) <= 240 && std::abs(MarkerY - y) <= 240) return false;
  MarkerX = x;
  MarkerY = y;
  return true;
}

std::vector<MarkerPrimitive> CStandard::MarkerShape(unsigned type, int x, int y) {
  constexpr int r = 120;
  using P = MarkerPrimitive;
  switch (type) {
    case 0:
      return {{P::Line, x, y, x, y - r}, {P::Ellipse, x - r, y + r, x + r, y - r}};
    case 1:
      return {{P::Line, x, y, x, y - r}, {P::Rectangle, x - r, y + r, x + r, y - r}};
    case 2:
      return {{P::Line, x - r, y, x + r, y}, {P::Line, x, y - r, x, y + r}};
    case 3:
      return {{P::Line, x - r, y - r, x + r, y + r}, {P::Line, x - r, y + r, x + r, y - r}};
    default:
      return {{P::Ellipse, x - r, y + r, x + r, y - r}};
  }
}

#include "gui/framework/CompanyLogoBox.h"

#include <algorithm>

bool PlaceCompanyLogo(int w, int h, int x, int y, bool upright, CompanyLogoPlacement& out) {
  if (w <= 0 || h <= 0) return false;
  out = {};
  out.scale = std::min(7000.0f / static_cast<float>(w), 1300.0f / static_cast<float>(h));
  const int sw = static_cast<int>(w * out.scale);
  const int sh = static_cast<int>(h * out.scale);
  if (upright) {
    out.left = x - sw;
    out.top = y;
    out.width = sw;
    out.height = -sh;
  } else {
    out.p0x = x;
    out.p0y = y + sw;
    out.p1x = x;
    out.p1y = y;
    out.p2x = x - sh;
    out.p2y = y + sw;
  }
  return true;
}

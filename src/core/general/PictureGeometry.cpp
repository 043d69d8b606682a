/*
 * Works out paper, export and print sizes by plain arithmetic, keeping no state between calls. The
 * tenths of a millimetre from GetPaperSize are the unit ImageSizeForPaper expects, and unusable
 * device metrics or resolutions give an empty size.
 */
#include "core/general/PictureGeometry.h"

#include <cmath>

CSizeI GetPaperSize(const CPrinterPaper& paper, int orientation) {
  const bool portrait = orientation == 1;
  CSizeI s;
  if (!paper.known) {
    s = portrait ? CSizeI{2100, 2970} : CSizeI{2970, 2100};
  } else {
    s = {paper.widthTenthMm, paper.lengthTenthMm};
    if (s.cx == 0 || s.cy == 0) {
      if (paper.paperCode == 9) s = portrait ? CSizeI{2100, 2970} : CSizeI{2970, 2100};
      if (s.cy == 0 && paper.paperCode == 8) s = portrait ? CSizeI{2969, 4199} : CSizeI{4199, 2969};
    }
  }
  if (s.cx == 0 || s.cy == 0) s = {2100, 2970};
  return s;
}

CSizeI ImageSizeForPaper(const CSizeI& paper, const CDeviceMetrics& d) {
  if (d.widthPixels <= 0 || d.heightPixels <= 0 || d.widthMm <= 0 || d.heightMm <= 0) return {};
  // A device 320 mm and 1280 pixels wide has 25 hundredths per pixel, so paper of 2100 becomes
  // 2100 * 10 / 25 = 840 pixels.
  const double hundredthsPerPixelX = d.widthMm * 100.0 / d.widthPixels;
  const double hundredthsPerPixelY = d.heightMm * 100.0 / d.heightPixels;
  return {std::llround(paper.cx * 10.0 / hundredthsPerPixelX),
          std::llround(paper.cy * 10.0 / hundredthsPerPixelY)};
}

CSizeI PrintSize300(int widthPixels, int heightPixels, double dpiX, double dpiY) {
  if (dpiX <= 0 || dpiY <= 0) return {};
  // The cast cuts the fraction off: 100 pixels at 96 dpi are 312.5, stored as 312.
  return {static_cast<long long>(widthPixels * 300.0 / dpiX),
          static_cast<long long>(heightPixels * 300.0 / dpiY)};
}

CSizeI FitInto(const CSizeI& size, const CSizeI& area) {
  if (size.cx <= area.cx && size.cy <= area.cy) return size;
  if (size.cx <= 0 || size.cy <= 0) return size;
  CSizeI r;
  // Cross-multiplying compares the aspect ratios without division: 400 x 200 into 100 x 100 gives
  // 20000 < 40000, so the width decides and the result is 100 x 50.
  if (size.cy * area.cx < size.cx * area.cy) {
    r.cx = area.cx;
    r.cy = size.cy * area.cx / size.cx;
  } else {
    r.cy = area.cy;
    r.cx = size.cx * area.cy / size.cy;
  }
  return r;
}

#pragma once
// Sizes of pictures on paper and screen: the default printer's paper size, the pixel size of an
// exported picture, the print size of a picture in 1/300 inch and its fit to a page.

// What the printer tells of its paper; absent fields are 0.
struct CPrinterPaper {
  bool known = false;  // false: no printer settings at all
  int widthTenthMm = 0;
  int lengthTenthMm = 0;
  int paperCode = 0;  // 9 A4, 8 A3
};

struct CSizeI {
  long long cx = 0;
  long long cy = 0;
  bool operator==(const CSizeI& o) const { return cx == o.cx && cy == o.cy; }
};

// The paper's width and height in 1/10 mm for an orientation (1 portrait, anything else
// landscape): the printer's paper width and length; where one is 0, A4 (code 9) or A3
// (code 8) by orientation; without printer settings A4 by orientation; still 0, 2100 x 2970.
CSizeI GetPaperSize(const CPrinterPaper& paper, int orientation);

// A device's size and resolution: millimetres and pixels across and down.
struct CDeviceMetrics {
  int widthMm = 0, heightMm = 0;
  int widthPixels = 0, heightPixels = 0;
};

// The pixel size of a picture of the paper's size on a device: hundredths of a millimetre per
// pixel from the device's size and resolution, then paper width x 10 / that, rounded.
CSizeI ImageSizeForPaper(const CSizeI& paperTenthMm, const CDeviceMetrics& device);

// The print size of a picture in 1/300 inch at a resolution (pixels per inch across and down).
CSizeI PrintSize300(int widthPixels, int heightPixels, double dpiX, double dpiY);

// Scales a size down to fit an area, keeping the aspect ratio; a size that fits stays as it is.
CSizeI FitInto(const CSizeI& size, const CSizeI& area);

// Picture sizes on paper and screen.
#include <gtest/gtest.h>

#include "core/general/PictureGeometry.h"

TEST(PictureGeometry, PaperSizesImageSizesAndPrintSizes) {
  struct Case {
    CPrinterPaper paper;
    int orientation;
    CSizeI size;
  } cases[] = {
      {{false, 0, 0, 0}, 1, {2100, 2970}},       {{false, 0, 0, 0}, 2, {2970, 2100}},
      {{true, 2159, 2794, 1}, 1, {2159, 2794}},  {{true, 0, 0, 9}, 1, {2100, 2970}},
      {{true, 0, 0, 9}, 2, {2970, 2100}},        {{true, 0, 0, 8}, 1, {2969, 4199}},
      {{true, 0, 0, 8}, 2, {4199, 2969}},        {{true, 0, 0, 1}, 2, {2100, 2970}},
  };
  for (const Case& c : cases) EXPECT_EQ(GetPaperSize(c.paper, c.orientation), c.size);

  // A 96 dpi screen: 1920 pixels over 508 mm. A4 portrait is 794 x 1123 pixels.
  const CDeviceMetrics screen{508, 254, 1920, 960};
  EXPECT_EQ(ImageSizeForPaper(GetPaperSize({}, 1), screen), (CSizeI{794, 1123}));
  EXPECT_EQ(ImageSizeForPaper({2100, 2970}, {}), (CSizeI{0, 0}));

  EXPECT_EQ(PrintSize300(3000, 2000, 96, 96), (CSizeI{9375, 6250}));
  EXPECT_EQ(PrintSize300(600, 300, 300, 300), (CSizeI{600, 300}));
  EXPECT_EQ(FitInto({9375, 6250}, {2400, 3300}), (CSizeI{2400, 1600}));
  EXPECT_EQ(FitInto({1000, 6000}, {2400, 3000}), (CSizeI{500, 3000}));
  EXPECT_EQ(FitInto({600, 300}, {2400, 3300}), (CSizeI{600, 300})) << "never enlarged";
}

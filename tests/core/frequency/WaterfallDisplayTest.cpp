// Where the waterfall and Campbell pictures put their spectra: the slanted curves span the plot,
// a first line other than 1 starts every curve at the band's edge, the slant keys, order lines,
// the scale dialog's clamps and the ranges a computation hands to the display.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/frequency/WaterfallDisplay.h"

namespace {

WaterfallDisplay FullRange(unsigned halfBlock) {
  WaterfallDisplay d;
  d.firstLine = 1;
  d.lastLine = static_cast<int>(halfBlock) + 1;
  d.ampMin = 0.0;
  d.ampMax = 2.0;
  return d;
}

TEST(WaterfallDisplay, CurvesOfAllLinesSpanThePlotBehindEachOther) {
  const unsigned lines = 512;
  const std::size_t count = 9;
  const int W = 18000;
  WaterfallDisplay d = FullRange(lines);
  const WaterfallScales s = ComputeWaterfallScales(d, count, lines, W, 20000, 5000);
  EXPECT_EQ(s.dx, 1000.0);  // W / (2 count)
  for (int b : {0, 4, 8}) {
    const WaterfallPoint first = MapWaterfallPoint(s, d, 1, b, 0.0);
    const WaterfallPoint last = MapWaterfallPoint(s, d, static_cast<int>(lines), b, 0.0);
    EXPECT_EQ(first.x, b * 1000);
    // The rearmost curve ends at W, the others one shift earlier per block in front.
    EXPECT_NEAR(last.x, W - (static_cast<int>(count) - 1 - b) * 1000, 1) << b;
    EXPECT_EQ(first.y, 600 + static_cast<int>(b * s.dy));
  }
  // Amplitudes above the range stay in their band.
  EXPECT_EQ(MapWaterfallPoint(s, d, 1, 0, 100.0).y, 5000);

  // From line 5 on, index 4 sits at the band's edge and index 5 one line spacing right of it.
  d.firstLine = 5;
  const WaterfallScales s5 = ComputeWaterfallScales(d, count, lines, W, 20000, 5000);
  const WaterfallPoint p4 = MapWaterfallPoint(s5, d, 4 - d.firstLine + 2, 0, 0.0);
  const WaterfallPoint p5 = MapWaterfallPoint(s5, d, 5 - d.firstLine + 2, 0, 0.0);
  EXPECT_EQ(p4.x, 0);
  EXPECT_NEAR(p5.x, 1.0 / s5.lambda, 1.0);
}

TEST(WaterfallDisplay, ReturnCancelsTheAutomaticSlant) {
  WaterfallDisplay d = FullRange(256);
  ShiftWaterfall(d, 0, 18000, 9);
  EXPECT_EQ(ComputeWaterfallScales(d, 9, 256, 18000, 20000, 5000).dx, 0.0);
  ShiftWaterfall(d, 1, 18000, 9);
  EXPECT_DOUBLE_EQ(ComputeWaterfallScales(d, 9, 256, 18000, 20000, 5000).dx, 200.0);
  ShiftWaterfall(d, -1, 18000, 9);
  ShiftWaterfall(d, -1, 18000, 9);
  EXPECT_DOUBLE_EQ(d.userShift, -1000.0 - 200.0);
  // No lines to show or no room: finite positions all the same.
  d.firstLine = d.lastLine = 10;
  const WaterfallScales none = ComputeWaterfallScales(d, 0, 256, 0, 0, 0);
  EXPECT_TRUE(std::isfinite(none.lambda));
  EXPECT_TRUE(std::isfinite(MapWaterfallPoint(none, d, 3, 0, 1.0).x));
}

TEST(WaterfallDisplay, CampbellPlacesBlocksByTheirXAndDrawsOrders) {
  WaterfallDisplay d = FullRange(512);
  d.mode = 1;
  d.xMin = 1000.0;
  d.xMax = 3000.0;
  const WaterfallScales s = ComputeWaterfallScales(d, 20, 512, 16000, 21200, 0);
  EXPECT_DOUBLE_EQ(s.cs, 20000.0 / 2000.0);
  EXPECT_EQ(MapCampbellPoint(s, d, 1, 1000.0), (WaterfallPoint{0, 600}));
  EXPECT_EQ(MapCampbellPoint(s, d, 1, 3000.0).y, 20600);
  // Order 2 up to 3000 rpm at 1 Hz per line ends at line 102 (101 Hz).
  const WaterfallOrderLine o = ComputeOrderLine(d, 2.0, 1.0);
  EXPECT_EQ(o.toLine, 102);
  EXPECT_DOUBLE_EQ(o.toSpeed, 101 * 60.0 / 2.0);
  EXPECT_EQ(o.labelLine, 101);
  // Passes: the maximum falls in the last pass, small amplitudes in the first.
  EXPECT_EQ(CampbellClass(5.0, 5.0, 200), 199);
  EXPECT_EQ(CampbellClass(0.0, 5.0, 200), 0);
  EXPECT_EQ(CampbellClass(5.0, 5.0, 1), 0);
  EXPECT_EQ(CampbellClass(1.0, 0.0, 200), 0);
  // The twenty-first order is not stored.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(AddWaterfallOrder(d, 1.0f + i));
  EXPECT_FALSE(AddWaterfallOrder(d, 99.0f));
  EXPECT_EQ(d.orders.size(), 20u);
}

TEST(WaterfallDisplay, ScaleDialogValuesAreClampedToTheSpectrum) {
  struct Case {
    double fmin, fmax;
    int first, last;
    double storedMin, storedMax;
  };
  // df = 2 Hz, N = 1024: the spectrum reaches 1024 Hz.
  const Case cases[] = {
      {0.0, 1024.0, 1, 513, 0.0, 1024.0},     // everything
      {10.0, 100.0, 6, 51, 10.0, 100.0},
      {-5.0, 5000.0, 1, 513, 0.0, 1024.0},    // below 0 and above the top
      {2000.0, 1024.0, 512, 513, 1022.0, 1024.0},  // a minimum above the top: one line below it
  };
  for (const Case& c : cases) {
    WaterfallDisplay d = FullRange(512);
    WaterfallScaleInput in;
    in.fmin = c.fmin;
    in.fmax = c.fmax;
    in.ampMax = 3.0;
    in.ampMin = 0.5;
    in.depthDb = 20.0;
    in.keep = true;
    ApplyWaterfallScale(d, in, 2.0, 1024);
    EXPECT_EQ(d.firstLine, c.first) << c.fmin;
    EXPECT_EQ(d.lastLine, c.last) << c.fmax;
    EXPECT_DOUBLE_EQ(d.fmin, c.storedMin);
    EXPECT_DOUBLE_EQ(d.fmax, c.storedMax);
    EXPECT_FALSE(d.autoScale);
    EXPECT_FLOAT_EQ(d.depth, 10.0f);
    EXPECT_EQ(d.ampMax, 3.0);
  }
  // Logarithmic amplitudes: a value that is not whole moves to the decade around it.
  WaterfallDisplay d = FullRange(512);
  d.logarithmic = true;
  WaterfallScaleInput in;
  in.fmax = 100.0;
  in.ampMax = 0.35;
  in.ampMin = 0.0035;
  ApplyWaterfallScale(d, in, 1.0, 1024);
  EXPECT_DOUBLE_EQ(d.logMax, 1.0);
  EXPECT_NEAR(d.logMin, 1e-3, 1e-15);
  EXPECT_TRUE(d.autoScale);
}

}  // namespace

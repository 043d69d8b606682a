/*
 * Checks the axis range rounding, the building of multi-line axis titles and the choice of an
 * image encoder from a file name. The title functions append to the strings they are given, so
 * successive calls on the same strings build on each other. The range and encoder checks run from
 * case tables whose failure output names the input.
 */
#include <gtest/gtest.h>

#include "core/general/AxisTitles.h"

namespace {

TEST(NiceAxisRange, RoundsOutwardsToOneTwoOrFiveTimesAPowerOfTen) {
  struct Case {
    double min, max, lower, upper;
    int steps;
  } cases[] = {
      {-73, 150, -100, 200, 6},  // step 50
      {0, 0.9, 0, 1.0, 10},      // step 0.1
      {10, 20, 10, 24, 7},       // step 2: 2·int(11 / 2), 2·(int(22 / 2) + 1)
      {-20, -10, -24, -10, 7},
      {5, 5, 5, 6, 1},           // equal bounds get a grid from their size
  };
  // The result is the number of steps between the new limits: -100 to 200 in steps of 50 gives 6.
  // A maximum already on the grid can still move outwards, as 20 does to 24.
  for (const Case& c : cases) {
    double lo = 0, hi = 0;
    EXPECT_EQ(NiceAxisRange(c.min, c.max, lo, hi), c.steps) << c.min << " " << c.max;
    EXPECT_NEAR(lo, c.lower, 1e-12) << c.min << " " << c.max;
    EXPECT_NEAR(hi, c.upper, 1e-12) << c.min << " " << c.max;
  }
  double lo = 0, hi = 7.0;
  NiceAxisRange(-40, 0, lo, hi);  // a maximum of 0 leaves the upper limit
  EXPECT_EQ(hi, 7.0);
  EXPECT_EQ(lo, -45.0);  // step 5: 5·(-int(44 / 5) - 1)
}

TEST(AxisTitles, ChannelTitlesAddEachLineOnce) {
  std::string name, unit;
  std::vector<std::string> names;
  AppendChannelTitle("Kraft", "kN", name, unit, &names);
  AppendChannelTitle("Kraft", "kN", name, unit, &names);
  EXPECT_EQ(name, "Kraft");
  EXPECT_EQ(unit, "[kN]");
  AppendChannelTitle("Weg", "mm", name, unit);
  EXPECT_EQ(name, "Kraft\nWeg");
  EXPECT_EQ(unit, "[kN]\n[mm]");
  // The optional list gets an entry for each call that passes it, even when the title line is
  // already there; Weg was appended without it.
  EXPECT_EQ(names, (std::vector<std::string>{"Kraft", "Kraft"}));

  std::string n2, u2;
  MergeAxisTitles("F", "N", "s", "mm", n2, u2);
  MergeAxisTitles("F", "N", "s", "mm", n2, u2);
  EXPECT_EQ(n2, "F - s");
  EXPECT_EQ(u2, "[N] - [mm]");
  MergeAxisTitles("M", "Nm", "phi", "deg", n2, u2);
  EXPECT_EQ(n2, "F - s\nM - phi");
  EXPECT_EQ(u2, "[N] - [mm]\n[Nm] - [deg]");
}

TEST(AxisTitles, ImageEncoderByExtension) {
  const std::vector<std::string> encoders{"image/bmp", "image/jpeg", "image/gif", "image/tiff",
                                          "image/png"};
  struct Case {
    const char* file;
    int index;
  } cases[] = {{"plot.jpeg", -1}, {"PLOT.png", 4}, {"a.JPG", 1}, {"x.tif", 3},
               {"dir.v2/plot", -1}, {"b.bmp", 0}, {"c.gif", 2}};
  for (const Case& c : cases) EXPECT_EQ(FindImageEncoder(c.file, encoders), c.index) << c.file;
  EXPECT_EQ(FindImageEncoder("a.png", {}), -1);
  // This text matches no encoder name, hence the -1 for plot.jpeg above.
  EXPECT_EQ(ImageMimeType("plot.jpeg"), "JPEG");
}

}  // namespace

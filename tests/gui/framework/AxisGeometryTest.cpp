// Axis layouts and the logo box, checked against values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "gui/framework/AxisScale.h"
#include "gui/framework/CompanyLogoBox.h"

namespace {

std::vector<std::string> labels(const AxisLayout& a) {
  std::vector<std::string> out;
  for (const auto& t : a.texts)
    if (!t.title) out.push_back(t.text);
  return out;
}

TEST(LinearAxis, ZeroToTenOnThousandUnits) {
  // q = 2.5 -> step 2, one decimal; ticks every 200 units, minor ticks every 40.
  AxisLayout a = LayoutAxisScale(0, 0, 1000, 0, 0, 10, 0, 270, "Weg", "", 300);
  EXPECT_DOUBLE_EQ(a.step, 2);
  EXPECT_EQ(a.majorTicks, (std::vector<int>{0, 200, 400, 600, 800, 1000}));
  EXPECT_EQ(labels(a), (std::vector<std::string>{"0.0", "2.0", "4.0", "6.0", "8.0", "10.0"}));
  EXPECT_EQ(a.minorTicks.front(), 40);
  EXPECT_EQ(a.minorTicks[1], 80);
  // Minor ticks beyond the axis end are dropped.
  EXPECT_LE(a.minorTicks.back(), 1000);
}

TEST(LinearAxis, UnitOnTheLabelsThatReachTheMaximum) {
  AxisLayout a = LayoutAxisScale(0, 0, 1000, 0, 0, 10, 0, 270, "", "mm", 300);
  auto l = labels(a);
  EXPECT_EQ(l[3], "6.0");
  EXPECT_EQ(l[4], "8.0mm");
  EXPECT_EQ(l[5], "10.0mm");
}

TEST(LinearAxis, StepTable) {
  struct Case {
    double min, max, step;
    int firstMajorTick;
  };
  // firstMajorTick: the distance of the first tick drawn on a 3600-unit axis.
  const Case cases[] = {
      {0, 100, 20, 0},      // q = 25, m = 2.5 -> 2 x 10
      {-180, 180, 45, 0},   // angles: every 45 from -180
      {0, 1, 0.2, 0},       // q = 0.25: k = -1, m = 2.5
      {0, 70, 10, 0},       // q = 17.5: m = 1.75 -> 10, R/10 = 7 -> no doubling
      {0, 90, 20, 0},       // q = 22.5: m = 2.25 -> 20
  };
  for (const Case& c : cases) {
    AxisLayout a = LayoutAxisScale(0, 0, 3600, 0, c.min, c.max, 0, 270, "", "", 300);
    EXPECT_DOUBLE_EQ(a.step, c.step) << c.min << ".." << c.max;
    ASSERT_FALSE(a.majorTicks.empty());
    EXPECT_EQ(a.majorTicks.front(), c.firstMajorTick);
  }
  AxisLayout angles = LayoutAxisScale(0, 0, 3600, 0, -180, 180, 0, 270, "", "", 300);
  EXPECT_EQ(angles.majorTicks, (std::vector<int>{0, 450, 900, 1350, 1800, 2250, 2700, 3150, 3600}));
}

TEST(LinearAxis, EqualLimitsAndHugeSteps) {
  // 5..5 becomes 4.95..5: a range of 0.05, step 0.01.
  AxisLayout a = LayoutAxisScale(0, 0, 1000, 0, 5, 5, 0, 270, "", "", 300);
  EXPECT_NEAR(a.step, 0.01, 1e-12);
  EXPECT_EQ(a.majorTicks.front(), 0);
  EXPECT_EQ(a.majorTicks.back(), 1000);
  // A step above 10000 is written with three significant digits and a two-digit exponent.
  AxisLayout b = LayoutAxisScale(0, 0, 1000, 0, 0, 1e6, 0, 270, "", "", 300);
  EXPECT_DOUBLE_EQ(b.step, 200000);
  EXPECT_EQ(labels(b)[1], "2e+05");
}

TEST(LinearAxis, GridAndFrameWithDistance) {
  // A vertical axis with its labels to the left (180 degrees) and a frame 2000 units away.
  AxisLayout a = LayoutAxisScale(1000, 1000, 1000, 2000, 0, 10, 2000, 180, "Kraft", "", 300);
  // Axis line, opposite frame edge and the two end lines come first.
  EXPECT_EQ(a.lines[0], (AxisLine{1000, 1000, 1000, 2000}));
  EXPECT_EQ(a.lines[1], (AxisLine{3000, 1000, 3000, 2000}));
  EXPECT_EQ(a.lines[2], (AxisLine{800, 1000, 3200, 1000}));
  // The major tick at the minimum runs as a grid line across the plot.
  EXPECT_EQ(a.lines[4], (AxisLine{800, 1000, 3200, 1000}));
  // Labels right-aligned, 250 units outside, half a character above the tick.
  EXPECT_EQ(a.texts[0].align, kAlignRightTop);
  EXPECT_EQ(a.texts[0].x, 750);
  EXPECT_EQ(a.texts[0].y, 1150);
  // Title centred and turned for a vertical axis.
  const AxisText& t = a.texts.back();
  EXPECT_TRUE(t.title);
  EXPECT_EQ(t.angle, 270);
  EXPECT_EQ(t.align, kAlignCentreTop);
  EXPECT_EQ(t.height, 210);
  EXPECT_EQ(t.x, 1000 - 1850);
  EXPECT_EQ(a.finalAlign, kAlignCentreTop);
}

TEST(LogAxis, DecadesAndInnerTicks) {
  AxisLayout a = LayoutAxisScaleDb(0, 0, 3000, 0, 1, 1000, 0, 270, "", 0, 0, 0, 300);
  EXPECT_EQ(a.majorTicks, (std::vector<int>{0, 1000, 2000, 3000}));
  EXPECT_EQ(labels(a), (std::vector<std::string>{"1.0", "10.0", "100.0", "1000.0"}));
  // log10(2) * 1000 = 301.03 -> 301
  EXPECT_EQ(a.minorTicks.front(), 301);
  // With every tick labelled and a frame, the inner ticks get labels too.
  AxisLayout b = LayoutAxisScaleDb(0, 0, 3000, 0, 1, 1000, 1000, 270, "", 0, 0, 1, 300);
  EXPECT_EQ(labels(b).size(), 4u + 3 * 8);
}

TEST(LogAxis, DecadesFollowTheMinimumAndZeroIsRepaired) {
  AxisLayout a = LayoutAxisScaleDb(0, 0, 1000, 0, 3, 30, 1000, 270, "", 0, 0, 0, 300);
  EXPECT_EQ(a.majorTicks, (std::vector<int>{0, 1000}));
  auto l = labels(a);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], "3.0");
  EXPECT_EQ(l[1], "6.0");  // inner ticks labelled: ratio 10 and a frame
  // Without a frame value labels of inner ticks stay off.
  AxisLayout noFrame = LayoutAxisScaleDb(0, 0, 1000, 0, 3, 30, 0, 270, "", 0, 0, 0, 300);
  EXPECT_EQ(labels(noFrame), (std::vector<std::string>{"3.0", "30.0"}));
  // A minimum of 0 becomes 1e-8: ten decades up to 100.
  AxisLayout z = LayoutAxisScaleDb(0, 0, 1000, 0, 0, 100, 0, 270, "", 0, 0, 0, 300);
  EXPECT_EQ(z.majorTicks.size(), 11u);
  EXPECT_EQ(labels(z).front(), "1e-08");
}

TEST(CompanyLogo, ScaledIntoTheBox) {
  CompanyLogoPlacement p;
  ASSERT_TRUE(PlaceCompanyLogo(700, 100, 20000, 28000, true, p));
  EXPECT_FLOAT_EQ(p.scale, 10);
  EXPECT_EQ(p.left, 13000);
  EXPECT_EQ(p.width, 7000);
  EXPECT_EQ(p.height, -1000);
  ASSERT_TRUE(PlaceCompanyLogo(100, 100, 5000, 1000, false, p));
  EXPECT_FLOAT_EQ(p.scale, 13);
  EXPECT_EQ(p.p0y, 1000 + 1300);
  EXPECT_EQ(p.p2x, 5000 - 1300);
  EXPECT_FALSE(PlaceCompanyLogo(0, 10, 0, 0, true, p));
}

}  // namespace

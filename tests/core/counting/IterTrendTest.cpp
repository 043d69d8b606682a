// The trend window's data: ratios to the first step, the largest and current ratio, the colour
// scale of both modes, the drawn channels from and to the profile text, and the curve points.
#include <gtest/gtest.h>

#include "core/counting/IterTrend.h"

namespace {

constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(b) << 16;
}

}  // namespace

TEST(IterTrendData, RatiosToTheFirstStep) {
  CIterTrendData t;
  // Channel 1: 2, 3, 5; channel 2 starts at 0; channel 3 at a negative value.
  t.Init({{2.0, 0.0, -1.0}, {3.0, 4.0, 2.0}, {5.0, 1.0, 3.0}}, {"", "A", "B"}, "1 2 3 ");
  EXPECT_EQ(t.StepCount(), 3);
  EXPECT_DOUBLE_EQ(t.Ratio(1, 1), 1.5);
  EXPECT_DOUBLE_EQ(t.CurrentRatio(1), 2.5);
  EXPECT_DOUBLE_EQ(t.LargestRatio(1), 2.5);
  EXPECT_DOUBLE_EQ(t.CurrentRatio(2), 0.0);
  EXPECT_DOUBLE_EQ(t.LargestRatio(3), 0.0);
  EXPECT_EQ(t.Name(2), "B");
  EXPECT_EQ(t.Name(3), "channel_3");
  EXPECT_EQ(t.CurrentColour(1), rgb(255, 0, 0));  // 2.5: the end of the scale
  EXPECT_EQ(t.CurrentColour(2), 0x0000FFu);       // 0 counts as far too large
}

TEST(IterTrendData, ColourScalesOfBothModes) {
  struct Case {
    int mode;
    double current;
    std::uint32_t colour;
  } cases[] = {
      {1, 1.0, rgb(0, 255, 0)},     {1, 0.5, rgb(255, 170, 0)},  // 0.5 is coloured like 2.0
      {1, 2.0, rgb(255, 170, 0)},   {1, 3.0, 0x0000FFu},
      {1, 1.5, rgb(170, 255, 0)},   {0, 0.375, rgb(255, 255, 0)},
      {0, 0.1, rgb(68, 255, 0)},    {0, 0.8, 0x0000FFu},
  };
  for (const Case& c : cases) {
    CIterTrendData t;
    t.ratioMode = c.mode;
    t.Init({{1.0}, {c.current}}, {}, "1 ");
    EXPECT_EQ(t.CurrentColour(1), c.colour) << c.mode << " " << c.current;
  }
}

TEST(IterTrendData, DrawnChannelsAndCurves) {
  CIterTrendData t;
  t.Init({{1, 1, 1, 1}, {2, 2, 2, 2}}, {}, "2 4 ");
  EXPECT_FALSE(t.IsShown(1));
  EXPECT_TRUE(t.IsShown(2));
  EXPECT_TRUE(t.IsShown(4));
  t.SetShown(4, false);
  EXPECT_EQ(t.ShownText(), "2 ");
  t.Init({{1, 1}, {2, 2}}, {}, "x");  // other characters: channel 1 only
  EXPECT_EQ(t.ShownText(), "1 ");
  // Two steps: one point at x0, one division.
  t.firstX = 3.0;
  EXPECT_EQ(t.Curve(1), (std::vector<std::pair<double, double>>{{3.0, 2.0}}));
  EXPECT_EQ(t.XDivisions(), 1);
  EXPECT_DOUBLE_EQ(t.XMax(), 3.0);
}

// The bands of the gradient progress bar.
#include <gtest/gtest.h>

#include <optional>

#include "gui/dialogs/GradientBar.h"

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;
// Band 0 is narrower than a pixel on a 200-pixel bar; pixel 0 shows band 1.
constexpr std::uint32_t kFirstPixel = 254u | 1u << 16;

// The colour the layout gives pixel x, or nullopt for the background or the empty bar.
std::optional<std::uint32_t> At(const GradientLayout& l, int x) {
  if (l.empty) return std::nullopt;
  for (const GradientBand& b : l.bands)
    if (x >= b.left && x < b.right) return b.colour;
  return std::nullopt;
}

TEST(GradientBar, FillsUpToTheBandThatHoldsTheExtent) {
  // 255 bands over 200 pixels; half of 0..100 reaches pixel 100, which band 128 holds.
  const GradientLayout l = LayoutGradient(0, 100, 50, 200, kRed, kBlue);
  ASSERT_FALSE(l.empty);
  EXPECT_EQ(At(l, 0), kFirstPixel);
  EXPECT_EQ(At(l, 100), std::optional<std::uint32_t>(127u | 128u << 16));
  EXPECT_EQ(l.backgroundFrom, 101);
  EXPECT_EQ(At(l, 101), std::nullopt);
}

TEST(GradientBar, ExtentCountsFromTheLowerBound) {
  struct {
    int lo, hi, pos;
    bool empty;
    int backgroundFrom;  // -1: full
  } cases[] = {
      {0, 100, 0, true, -1},     {0, 100, -5, true, -1},  {0, 100, 100, false, -1},
      {0, 100, 150, false, -1},  {50, 150, 100, false, 101}, {50, 150, 50, true, -1},
      {10, 10, 10, true, -1},    {20, 10, 15, true, -1},
  };
  for (const auto& c : cases) {
    const GradientLayout l = LayoutGradient(c.lo, c.hi, c.pos, 200, kRed, kBlue);
    EXPECT_EQ(l.empty, c.empty) << c.lo << ".." << c.hi << " at " << c.pos;
    if (!c.empty) {
      EXPECT_EQ(l.backgroundFrom, c.backgroundFrom) << c.lo << ".." << c.hi << " at " << c.pos;
      EXPECT_EQ(At(l, 0), kFirstPixel);
    }
  }
  // A full bar ends in the end colour's last band.
  const GradientLayout full = LayoutGradient(0, 100, 100, 200, kRed, kBlue);
  EXPECT_EQ(At(full, 199), std::optional<std::uint32_t>(1u | 254u << 16));
}

TEST(GradientBar, EqualColoursFillTheExtentInThatColour) {
  const GradientLayout l = LayoutGradient(0, 10, 5, 100, kRed, kRed);
  EXPECT_EQ(At(l, 49), kRed);
  EXPECT_EQ(l.backgroundFrom, 50);
  EXPECT_TRUE(LayoutGradient(0, 10, 5, 0, kRed, kBlue).empty);
}

}  // namespace

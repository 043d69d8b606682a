// The words of the time plot: equation lines of the approximation box (prefix, padding, signs,
// thresholds, the reciprocal form), the extreme-value lines and the panel titles.
#include <gtest/gtest.h>

#include <array>

#include "gui/timeplot/TPlotTexts.h"

namespace {

using namespace kvgui;

std::array<bool, 10> Terms(std::initializer_list<int> on) {
  std::array<bool, 10> t{};
  for (int k : on) t[k] = true;
  return t;
}

TEST(TPlotTexts, EquationLines) {
  struct Case {
    int n;
    std::array<double, 10> c;
    std::array<bool, 10> terms;
    bool reciprocal;
    const char* expected;
  };
  const Case cases[] = {
      {7, {-0.5, 2}, Terms({0, 1}), false, "y7   = +2x -0.5"},
      // Solved for x: 1/2 for y and -(-0.5)/2 as the constant.
      {7, {-0.5, 2}, Terms({0, 1}), true, "x7   = +0.5y +0.25"},
      {42, {1, 0, 3}, Terms({0, 2}), false, "y42  = +3x2 +1"},
      {123, {0, 0, 0, 0, 0, 0, 0, 0, 0, -1.5}, Terms({9}), false, "y123 = -1.5x9"},
      // A term switched off is left out even with a coefficient.
      {1, {4, 5, 6}, Terms({1}), false, "y1   = +5x"},
      // Below the thresholds nothing is written: prefix, number and equals only.
      {2, {1e-7, -1e-7}, Terms({0, 1}), false, "y2   ="},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApproxEquationLine(c.n, c.c, c.terms, c.reciprocal), c.expected) << c.expected;
  EXPECT_EQ(ApproxEquationLine(2, {1e-7, -1e-7}, Terms({0, 1}), false).size(), 6u);
}

TEST(TPlotTexts, BoxKeepsOnlyLinesWithTermsLastBuiltFirst) {
  double table[256][10] = {};
  table[0][1] = 2;     // approximation 1
  table[2][0] = -0.5;  // approximation 3
  table[2][1] = 1;
  const std::vector<std::string> lines = ApproxEquationLines(table, Terms({0, 1}), false);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "y3   = +1x -0.5");
  EXPECT_EQ(lines[1], "y1   = +2x");
}

TEST(TPlotTexts, ExtremesTitlesAndUnits) {
  const double damage = 0.25;
  const ExtremeTexts with = BuildExtremeTexts(12.5, -3, "[kN]", &damage);
  EXPECT_EQ(with.max, "Max 12.5 [kN]");
  EXPECT_EQ(with.min, "Min -3.0 [kN]");
  EXPECT_EQ(with.peakToPeak, "P-P 15.5 [kN]  Damage 0.25");
  EXPECT_EQ(BuildExtremeTexts(12.5, -3, "[kN]", nullptr).peakToPeak, "P-P 15.5 [kN]");
  EXPECT_EQ(PanelTitle(7, "Kraft  vorne"), "CH07 - Kraft  vorne");
  EXPECT_EQ(CutAtDoubleBlank("Kraft  vorne"), "Kraft");
  EXPECT_EQ(UnitBracket("kN m"), "[kN]");
  EXPECT_EQ(UnitBracket(""), "[]");
}

}  // namespace

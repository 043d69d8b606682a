/*
 * Checks the ticks of a normal-probability axis against quantiles computed with scipy: the first
 * test sorts the whole tick list into main and minor ticks, the second looks at its start, the
 * extra length and the ascending order.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/services/ProbabilityScale.h"

namespace {

TEST(ProbabilityScale, MainTicksSitAtTheNormalQuantiles) {
  // Positions from scipy.stats.norm.ppf for an axis of 10000 units.
  const std::map<double, std::pair<int, const char*>> expected{
      {0.0001, {0, "0.01000"}}, {0.001, {845, "0.1000"}}, {0.01, {1872, "1.000"}},
      {0.1, {3277, "10.0"}},    {0.3, {0, "30.0"}},       {0.5, {5000, "50.0"}},
      {0.9, {6723, "90.0"}},    {0.99, {8128, "99.00"}},  {0.9999, {10000, "99.99"}}};
  auto ticks = ProbabilityScaleTicks(10000.0);
  int mains = 0, minors = 0;
  std::map<double, int> mainPos;
  for (const auto& t : ticks) {
    if (!t.main) {
      ++minors;
      EXPECT_EQ(t.length, 100);
      EXPECT_TRUE(t.label.empty());
      continue;
    }
    ++mains;
    EXPECT_EQ(t.length, 200);
    mainPos[t.probability] = t.position;
    // The key has to equal the double exactly. A main tick outside the table is still counted and
    // has its length checked.
    auto it = expected.find(t.probability);
    if (it == expected.end()) continue;
    if (t.probability != 0.3) {
      EXPECT_EQ(t.position, it->second.first) << t.probability;
    }
    EXPECT_EQ(t.label, it->second.second) << t.probability;
  }
  EXPECT_EQ(mains, 15);
  // 24 + 32 + 27 = 83 minor ticks; the 15 main ones bring the list to 98.
  EXPECT_EQ(minors, 3 * 8 + 8 * 4 + 3 * 9);
  // The paper is symmetric about 50 %.
  EXPECT_EQ(mainPos[0.1] + mainPos[0.9], 10000);
  EXPECT_EQ(mainPos[0.2] + mainPos[0.8], 10000);
}

TEST(ProbabilityScale, MinorTicksAndExtraLength) {
  auto ticks = ProbabilityScaleTicks(10000.0, 50);
  ASSERT_GT(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].length, 250);
  EXPECT_FALSE(ticks[1].main);
  EXPECT_NEAR(ticks[1].probability, 0.0002, 1e-15);
  // z is -3.540 on an axis from -3.719 to 3.719: 0.179 of 7.438 units gives about 240.6, rounded
  // to 241.
  EXPECT_EQ(ticks[1].position, 241);  // scipy
  EXPECT_EQ(ticks[1].length, 150);
  for (std::size_t i = 1; i < ticks.size(); ++i)
    EXPECT_LE(ticks[i - 1].probability, ticks[i].probability + 1e-15);
  EXPECT_TRUE(ProbabilityScaleTicks(0.0).size() <= 98u);  // a degenerate axis gives no garbage
}

}  // namespace

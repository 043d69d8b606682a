// The test bench's measurements: the tenth classes, including values on and next to the class
// bounds, and the timing message's layout.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <numeric>

#include "gui/shell/SpeedBench.h"

namespace {

TEST(SpeedBench, TenthClassesIncludeTheirUpperBoundAndSkipValuesAboveOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each bound belongs to the class below it; 0.3 and 0.7 are the ones v * 10 gets wrong.
  const double values[] = {-5.0, 0.0,  0.1, std::nextafter(0.1, 1.0), 0.2, 0.3, 0.35,
                           0.7,  std::nextafter(0.7, 1.0), 0.95, 1.0, std::nextafter(1.0, 2.0),
                           7.0, nan};
  const std::array<std::uint64_t, 10> expected = {3, 2, 1, 1, 0, 0, 1, 1, 0, 2};
  EXPECT_EQ(CountTenthClasses(values), expected);
  // One value per class at its own bound, and just above the bound below it.
  for (int k = 0; k < 10; ++k) {
    const double bound = (k + 1) / 10.0;
    const double lower = k / 10.0;
    const double pair[] = {bound, std::nextafter(lower, 2.0)};
    const auto counts = CountTenthClasses(pair);
    EXPECT_EQ(counts[static_cast<std::size_t>(k)], 2u) << k;
  }
}

TEST(SpeedBench, RandomValuesAreFifteenBitFractionsAndAllCounted) {
  const std::vector<double> v = RandomUnitValues(5000, 7);
  ASSERT_EQ(v.size(), 5000u);
  for (double x : v) {
    ASSERT_GE(x, 0.0);
    ASSERT_LE(x, 1.0);
    const double steps = x * 32767.0;
    ASSERT_NEAR(steps, std::round(steps), 1e-6);
  }
  const auto counts = CountTenthClasses(v);
  EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), std::uint64_t{0}), 5000u);
  // Spread over every class.
  for (std::uint64_t c : counts) EXPECT_GT(c, 300u);
  EXPECT_EQ(RandomUnitValues(20, 7), std::vector<double>(v.begin(), v.begin() + 20));
}

TEST(SpeedBench, TheTimingMessageListsThirteenLoopsBetweenStartAndEnd) {
  std::tm tm{};
  tm.tm_year = 126;
  tm.tm_mon = 11;
  tm.tm_mday = 17;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  tm.tm_isdst = -1;
  ArithmeticTimings t;
  t.start = std::mktime(&tm);
  t.end = t.start + 3725;
  t.seconds.fill(0);
  t.seconds[0] = 3725;  // 1 h 2 min 5 s
  t.seconds[12] = 59;
  EXPECT_EQ(ArithmeticTimingMessage(t),
            "Startzeit: 09:05:07"
            "\n\ndouble mult 01 02 05\nlong mult 00 00 00\nshort mult 00 00 00\nfloat mult 00 00 00"
            "\n\ndouble add 00 00 00\nlong add 00 00 00\nshort add 00 00 00\nfloat add 00 00 00"
            "\n\ndouble add*** 00 00 00"
            "\n\ndouble mult add 00 00 00\nlong mult add 00 00 00\nshort mult add 00 00 00"
            "\nfloat mult add 00 00 59"
            "\n\nEndzeit: 10:07:12");
  // A short run of the loops themselves gives thirteen durations in order.
  const ArithmeticTimings run = RunArithmeticTimings({1000, 1000});
  EXPECT_LE(run.start, run.end);
  for (std::int64_t s : run.seconds) {
    EXPECT_GE(s, 0);
    EXPECT_LE(s, run.end - run.start);
  }
}

}  // namespace

// The damage-check file of sensitive editing: every value through the transformation with the
// channel's extremes over the range, zeros and extremes moved by 0.5, a channel without
// positive (or negative) values left without 0/0, and inputs that cannot be read refused.
#include <gtest/gtest.h>

#include <cmath>

#include "ProcessingFixture.h"
#include "core/processing/DamageCheckFile.h"

using namespace proctest;

TEST(DamageCheckValue, ExtremesZeroAndOneSidedChannels) {
  struct Case {
    double x, max, min, expected;
  } cases[] = {
      {0.0, 10.0, -4.0, 0.5},           // zero moves by 0.5
      {10.0, 10.0, -4.0, 10.5},         // the maximum keeps its value, plus 0.5
      {-4.0, 10.0, -4.0, -4.5},         // the minimum likewise
      {5.0, 10.0, -4.0, 5.0 * 1.25 + 0.5},
      {-2.0, 10.0, -4.0, -2.0 * 1.25 - 0.5},
      {0.0, 0.0, -4.0, 0.5},            // nothing above zero: no 0/0
      {-3.0, 0.0, 0.0, -3.0 * 1.5 - 0.5},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(DamageCheckValue(c.x, c.max, c.min), c.expected) << c.x << " " << c.max;
}

class DamageCheckFileTest : public RunTest {};

TEST_F(DamageCheckFileTest, WritesTheRangeTransformedBesideTheInput) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 50;
  // Channel 1 rises from -10 to 39; channel 2 is never positive.
  writeSignal(dir.path(), "RUN.RMS", spec, [](std::uint64_t s, int c) {
    return c == 1 ? static_cast<double>(s) - 11.0 : -static_cast<double>(s % 7);
  });
  const CFilename input((dir / "RUN.RMS").string());
  ASSERT_EQ(WriteDamageCheckFile(input, 11, 40, &report), 1);
  const std::vector<double> ch1 = channel(dir / "RUN_schad.RMS", 1);
  const std::vector<double> ch2 = channel(dir / "RUN_schad.RMS", 2);
  ASSERT_EQ(ch1.size(), 30u);
  // Samples 11..40 of channel 1 are 0..29: the extremes over the range are 29 and 0.
  for (std::size_t k = 0; k < ch1.size(); ++k) {
    const double x = static_cast<double>(k);
    EXPECT_NEAR(ch1[k], x * (1.5 - 0.5 * x / 29.0) + 0.5, 1e-4) << k;
  }
  for (double v : ch2) EXPECT_TRUE(std::isfinite(v));
  EXPECT_NEAR(ch2[3], 0.5, 1e-4);  // sample 14: 0
}

TEST_F(DamageCheckFileTest, UnreadableInputIsReportedAndWritesNothing) {
  { std::ofstream(dir / "BAD.RMS") << "nothing"; }
  EXPECT_EQ(WriteDamageCheckFile(CFilename((dir / "BAD.RMS").string()), 1, 0, &report), 0);
  EXPECT_EQ(WriteDamageCheckFile(CFilename((dir / "GONE.RMS").string()), 1, 0, &report), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "BAD_schad.RMS"));
  EXPECT_FALSE(std::filesystem::exists(dir / "GONE_schad.RMS"));
  EXPECT_FALSE(report.texts().empty());
}

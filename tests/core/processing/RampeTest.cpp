// Ramp insertion: the ramp of one pair against its slope limit, the output of a file (count,
// rate, samples at the pairs' ends) and the refused limit of 0.
#include "core/processing/Rampe.h"

#include "ProcessingFixture.h"

using namespace proctest;

namespace {
using V = std::vector<double>;
}

TEST(RampSegment, HoldsThenRampsWithinTheLimit) {
  struct Case {
    double previous, next, limit;
    int points;
    double rate;
    V expected;
  } cases[] = {
      // Limit high enough: the whole step in one output interval.
      {0, 4, 1600, 3, 400, {0, 0, 0, 0}},
      // 4 units at 100 per second and 400 Hz need 16 intervals: all 4, a straight line.
      {0, 4, 100, 3, 400, {0, 1, 2, 3}},
      // 2 intervals: hold, then ramp.
      {0, 4, 800, 3, 400, {0, 0, 0, 2}},
      {5, 1, 800, 3, 400, {5, 5, 5, 3}},
      {2, 2, 1, 3, 400, {2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    V out(static_cast<std::size_t>(c.points) + 1);
    CRampe::RampSegment(c.previous, c.next, c.limit, c.points, c.rate, out.data());
    EXPECT_EQ(out, c.expected) << c.previous << " -> " << c.next << " at " << c.limit;
  }
}

class RampeTest : public RunTest {};

TEST_F(RampeTest, OutputOfAFile) {
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 4;
  const V a{0, 4, 4, 0}, b{1, 1, 1, 1};
  writeSignal(dir.path(), "A.RMS", spec, [&](std::uint64_t s, int c) { return c == 1 ? a[s - 1] : b[s - 1]; });
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  doc.m_files[0].SampleRate = 100;
  CRampe cmd(doc, report);
  ASSERT_TRUE(cmd.IsReady());
  EXPECT_DOUBLE_EQ(cmd.m_slopeLimits[1], 400.0);  // steepest step 4 per sample at 100 Hz
  EXPECT_DOUBLE_EQ(cmd.m_slopeLimits[2], 0.0);
  EXPECT_FALSE(cmd.AcceptLimits());  // channel 2 has no slope to keep
  cmd.m_slopeLimits[1] = 100;
  cmd.m_slopeLimits[2] = 1;
  EXPECT_TRUE(cmd.AcceptLimits());
  cmd.m_points = 3;
  cmd.ProcessFiles(progress);
  auto out = openOutput(dir / "A_RA.RMS");
  ASSERT_TRUE(out);
  EXPECT_NEAR(out->GetSampleRate(-1), 400.0, 1e-3);
  EXPECT_EQ(channel(dir / "A_RA.RMS", 1), (V{0, 1, 2, 3, 4, 4, 4, 4, 4, 3, 2, 1, 0}));
  EXPECT_EQ(channel(dir / "A_RA.RMS", 2), V(13, 1.0));
}

// Spline resampling: copies at 0 points, straight ramps, flat slopes at extremes, the points of
// variable intervals, the proposed slope limits, the channel order and the output rate.
#include "core/processing/Resample.h"

#include "ProcessingFixture.h"

using namespace proctest;

namespace {

using V = std::vector<double>;

class ResampleTest : public RunTest {
 protected:
  void write(const V& a, const V& b) {
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = a.size();
    writeSignal(dir.path(), "A.RMS", spec, [&](std::uint64_t s, int c) { return c == 1 ? a[s - 1] : b[s - 1]; });
  }
  CKolvarDoc doc() {
    CKolvarDoc d = document(dir.path(), {record("A.RMS", FT_LURAN)});
    d.m_files[0].SampleRate = 100.0;
    return d;
  }
};

}  // namespace

TEST_F(ResampleTest, EndSlopesAndSegments) {
  struct Case {
    double y0, y1, y2, previous, slope;
  } cases[] = {
      {0, 1, 2, 9, 1},    // monotone run: central difference
      {2, 1, 0, 9, -1},
      {0, 2, 1, 9, 0},    // peak
      {1, 0, 2, 9, 0},    // valley
      {1, 1, 1, 9, 0},    // flat
      {1, 1, 3, 9, 9},    // the run starts from a plateau: kept
      {3, 1, 1, 9, 9},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CResample::EndSlope(c.y0, c.y1, c.y2, c.previous), c.slope) << c.y0 << c.y1 << c.y2;
  EXPECT_EQ(CResample::Hermite(2, 5, 7, -3, 0), 2.0);
  EXPECT_EQ(CResample::Hermite(2, 5, 7, -3, 1), 5.0);
  EXPECT_NEAR(CResample::Hermite(0, 1, 1, 1, 0.3), 0.3, 1e-12);  // equal slopes: a line
}

TEST_F(ResampleTest, FixedPointsOnRampsPeaksAndCopies) {
  write({0, 1, 2, 3, 4, 5}, {0, 4, 0, 4, 0, 4});
  {
    CKolvarDoc d = doc();
    CResample cmd(d, report);
    ASSERT_TRUE(cmd.IsReady());
    cmd.m_points = 0;
    ASSERT_TRUE(cmd.ProcessFiles(progress));
    EXPECT_EQ(channel(dir / "A_RS.RMS", 1), (V{0, 1, 2, 3, 4, 5}));
    EXPECT_NEAR(openOutput(dir / "A_RS.RMS")->GetSampleRate(-1), 100.0, 1e-4);
  }
  CKolvarDoc d = doc();
  CResample cmd(d, report);
  cmd.m_points = 3;
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  const V ramp = channel(dir / "A_RS.RMS", 1), zig = channel(dir / "A_RS.RMS", 2);
  ASSERT_EQ(ramp.size(), 24u);
  EXPECT_NEAR(openOutput(dir / "A_RS.RMS")->GetSampleRate(-1), 400.0, 1e-3);
  // Between the first interval (left slope 0) and the last two (the end reads as a plateau)
  // the ramp stays a straight line.
  for (std::size_t t = 4; t < 16; ++t) EXPECT_NEAR(ramp[t], static_cast<double>(t) / 4.0, 1e-6) << t;
  // Every sample of the input is an output sample; between peak and valley the curve stays
  // inside them (slopes 0 at both ends, no overshoot).
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(zig[4 * k], k % 2 ? 4.0 : 0.0);
  for (double v : zig) {
    EXPECT_GE(v, -1e-9);
    EXPECT_LE(v, 4 + 1e-9);
  }
  EXPECT_NEAR(zig[2], CResample::Hermite(0, 4, 0, 0, 0.5), 1e-6);
}

TEST_F(ResampleTest, VariablePointsAndTheProposedLimits) {
  write({0, 1, 1, 3, 3, 3}, {5, 5, 5, 5, 5, 5});
  CKolvarDoc d = doc();
  CResample cmd(d, report);
  // The largest step per channel times the rate.
  EXPECT_DOUBLE_EQ(cmd.m_slopeLimits[1], 200.0);
  EXPECT_DOUBLE_EQ(cmd.m_slopeLimits[2], 0.0);
  cmd.m_variablePoints = 1;
  cmd.m_minPoints = 1;
  cmd.m_slopeLimits[1] = 100.0;  // 1 per sample at 100 Hz
  // step / limit + 0.5: a step of 2 gives 2 points; channel 2 (limit 0, no step) adds none.
  EXPECT_EQ(cmd.PointsFor({0, 2.0, 0.0}, 100.0), 2);
  EXPECT_EQ(cmd.PointsFor({0, 0.0, 0.0}, 100.0), 1);
  EXPECT_EQ(cmd.PointsFor({0, 0.0, 1.0}, 100.0), 1000);  // a step against a limit of 0
  cmd.m_slopeLimits[1] = 0.001;
  EXPECT_EQ(cmd.PointsFor({0, 2.0, 0.0}, 100.0), 1000);
  cmd.m_slopeLimits[1] = 100.0;
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  // Windows (0,1,1) (1,1,3) (1,3,3) (3,3,3) (3,3,3) (3,3,3): steps 1, 2, 2, 0, 0, 0.
  const V y = channel(dir / "A_RS.RMS", 1);
  EXPECT_EQ(y.size(), 2u + 3u + 3u + 2u + 2u + 2u);
  auto out = openOutput(dir / "A_RS.RMS");
  EXPECT_NEAR(out->GetSampleRate(-1), 100.0 * 14.0 / 6.0, 1e-3);
}

TEST_F(ResampleTest, OutputChannelsFollowTheSelection) {
  write({1, 2, 3}, {7, 8, 9});
  CKolvarDoc d = doc();
  d.m_channels = {0, 2};
  CResample cmd(d, report);
  cmd.m_points = 0;
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  auto out = openOutput(dir / "A_RS.RMS");
  EXPECT_EQ(out->GetChannelCount(), 1);
  EXPECT_EQ(out->GetChannelName(1), "Ch2");
  EXPECT_EQ(channel(dir / "A_RS.RMS", 1), (V{7, 8, 9}));
}

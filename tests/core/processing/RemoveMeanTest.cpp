// Mean removal: the four level corrections on hand-checked signals, copied channels, project
// output names and the proposed number of points.
#include "core/processing/RemoveMean.h"

#include "ProcessingFixture.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

using V = std::vector<double>;

// Two-channel float input: channel 1 carries the case's values, while channel 2 is a ramp without
// a zero mean, so a correction applied to it by mistake changes its samples.
class RemoveMeanTest : public RunTest {
 protected:
  void write(const std::string& name, const V& v, double rate = 100.0) {
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = v.size();
    spec.rate = rate;
    // Samples count from 1, so v is read at s - 1 and channel 2 starts at 8 (8, 9, 10, ...).
    writeSignal(dir.path(), name, spec,
                [&](std::uint64_t s, int c) { return c == 1 ? v[s - 1] : 7.0 + static_cast<double>(s); });
  }
};

}  // namespace

TEST_F(RemoveMeanTest, FourCorrections) {
  struct Case {
    const char* what;
    CRemove_Mean::Operation op;
    // The expected values fix how this counts: with 1, the offset is the mean of two samples, (3 +
    // 5) / 2 = 4, whereas the drift line starts at the first sample alone and rises by (9 - 0) /
    // 10 = 0.9 per sample, leaving 0.1 k.
    std::uint64_t points;
    V input, expected;
    const char* output;
  } cases[] = {
      {"mean of a constant", CRemove_Mean::RemoveMean, 1, {4, 4, 4, 4}, {0, 0, 0, 0}, "A_RM.RMS"},
      {"mean", CRemove_Mean::RemoveMean, 1, {1, 2, 3, 6}, {-2, -1, 0, 3}, "A_RM.RMS"},
      {"centre between 2 and 6", CRemove_Mean::Centre, 1, {2, 6, 3, 5}, {-2, 2, -1, 1}, "A_CE.RMS"},
      {"offset of the first two", CRemove_Mean::RemoveOffset, 1, {3, 5, 10, 0}, {-1, 1, 6, -4},
       "A_RO.RMS"},
      {"drift of a ramp, m = 1", CRemove_Mean::RemoveDrift, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
       {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9}, "A_RD.RMS"},
      // m beyond the range is taken as the range: both means are the whole mean.
      {"drift with m beyond the range", CRemove_Mean::RemoveDrift, 50, {1, 3, 5}, {-2, 0, 2},
       "A_RD.RMS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("A.RMS", c.input);
    // Stored before the command is built; only channel 1 is selected, so channel 2 must come
    // through as a copy.
    kv::Profile::user().writeString("Last_used", "Select_RM", "1 ");
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
    CRemove_Mean cmd(doc, report);
    ASSERT_TRUE(cmd.IsReady());
    // The operation decides the suffix of the output name, so it is set before the name is
    // checked.
    cmd.SetOperation(c.op);
    EXPECT_EQ(cmd.OutputName(), c.output);
    cmd.m_points = c.points;
    cmd.Accept();
    cmd.ProcessFiles(progress);
    const V y = channel(dir / c.output, 1);
    ASSERT_EQ(y.size(), c.expected.size());
    // Values such as 0.1 have no exact float form, hence the tolerance; the whole numbers of
    // channel 2 do and are compared exactly.
    for (std::size_t k = 0; k < y.size(); ++k) EXPECT_NEAR(y[k], c.expected[k], 1e-5) << k;
    const V copied = channel(dir / c.output, 2);
    for (std::size_t k = 0; k < copied.size(); ++k) EXPECT_EQ(copied[k], 8.0 + static_cast<double>(k));
  }
}

TEST_F(RemoveMeanTest, ProjectNamesAndProposedPoints) {
  write("P1.RMS", {5, 5, 5}, 200.0);
  write("P2.RMS", {1, 3}, 3.0);
  CKolvarDoc doc = document(dir.path(), {record("P1.RMS", FT_LURAN), record("P2.RMS", FT_LURAN)});
  kv::Profile::user().writeString("Last_used", "Select_RM", "1 2 ");
  CRemove_Mean cmd(doc, report);
  // Half of P1's 200 Hz; the 3 Hz file alone gives 1.5, cut to 1 below.
  EXPECT_EQ(cmd.ProposedPoints(), 100u);
  EXPECT_FALSE(cmd.OutputNameEditable());
  EXPECT_TRUE(cmd.IsSelected(2));
  cmd.Accept();
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Select_RM", ""), "1 2 ");
  // No operation was set: the _RM names and zero means show that mean removal is the default.
  cmd.ProcessFiles(progress);
  EXPECT_EQ(channel(dir / "P1_RM.RMS", 1), (V{0, 0, 0}));
  EXPECT_EQ(channel(dir / "P2_RM.RMS", 1), (V{-1, 1}));
  // Selected this time, so its samples 8 and 9 lose their mean of 8.5.
  EXPECT_EQ(channel(dir / "P2_RM.RMS", 2), (V{-0.5, 0.5}));

  CKolvarDoc slow = document(dir.path(), {record("P2.RMS", FT_LURAN)});
  CRemove_Mean three(slow, report);
  EXPECT_EQ(three.ProposedPoints(), 1u);
}

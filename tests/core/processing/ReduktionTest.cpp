// Data-point reduction: the six rules and the dropping of steps on small hand-checked signals,
// the reduced rate in the output and the document, the refused factors.
#include "core/processing/Reduktion.h"

#include "ProcessingFixture.h"
#include "platform/StringTable.h"

using namespace proctest;

namespace {

class ReduktionTest : public RunTest {
 protected:
  // Channel 1 from the values, channel 2 their negatives; rate 100 Hz.
  void write(const std::vector<double>& v, int dataType = 2, double range = 100.0) {
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = v.size();
    spec.dataType = dataType;
    spec.range = range;
    writeSignal(dir.path(), "A.RMS", spec,
                [&](std::uint64_t s, int c) { return (c == 1 ? 1.0 : -1.0) * v[s - 1]; });
  }
  std::vector<double> run(int factor, int rule, CKolvarDoc* keep = nullptr) {
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
    CReduktion cmd(doc, report);
    EXPECT_TRUE(cmd.IsReady());
    cmd.m_factor = factor;
    cmd.m_rule = rule;
    EXPECT_TRUE(cmd.AcceptFactor());
    cmd.SetOutputName("AR.RMS");
    cmd.ProcessFiles(progress);
    if (keep) keep->m_files = doc.m_files;
    return channel(dir / "AR.RMS", 1);
  }
};

using V = std::vector<double>;

}  // namespace

TEST_F(ReduktionTest, RulesOnHandCheckedSignals) {
  const V ten{3, 1, 4, 1, 5, 9, 2, 6, 5, 3};
  struct Case {
    const char* what;
    V input;
    int factor, rule;
    V expected;
  } cases[] = {
      {"maxima of blocks of 3, step 10 dropped", ten, 3, CReduktion::Maxima, {4, 9, 6}},
      {"minima", ten, 3, CReduktion::Minima, {1, 1, 2}},
      {"extrema in time order", {3, 1, 4, 1, 5, 9, 2, 6}, 2, CReduktion::Extrema, {1, 4, 9, 2}},
      {"every 4th sample from the first", ten, 4, CReduktion::Sample, {3, 5, 5}},
      {"factor -3 drops steps 3, 6, 9", ten, -3, 0, {3, 1, 1, 5, 2, 6, 3}},
      // Values far below the old -65535 start still give their true maxima.
      {"maxima of large negative values", {-1e6, -2e6, -3e6, -4e6}, 2, CReduktion::Maxima,
       {-1e6, -3e6}},
      {"minima of large positive values", {1e6, 2e6, 3e6, 4e6}, 2, CReduktion::Minima, {1e6, 3e6}},
      // A float channel keeps its mean unrounded.
      {"float means", {1, 2, -1, -2}, 2, CReduktion::Means, {1.5, -1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(c.input, 2, 1e7);
    EXPECT_EQ(run(c.factor, c.rule), c.expected);
  }
}

TEST_F(ReduktionTest, IntegerMeansRoundHalfAwayFromZero) {
  // 16-bit storage: the means of whole raw values are rounded to whole raw values, halves away
  // from zero.
  write({3, 4, -3, -4, 9, 10, 7, 7}, 1, 32767.0);
  auto in = openOutput(dir / "A.RMS");
  ASSERT_TRUE(in);
  const double q = in->GetChannelScale(1), off = in->GetChannelOffset(1);
  in.reset();
  const V x = channel(dir / "A.RMS", 1);
  const V means = run(2, CReduktion::Means);
  ASSERT_EQ(means.size(), 4u);
  for (std::size_t j = 0; j < means.size(); ++j) {
    const double ra = std::round((x[2 * j] - off) / q), rb = std::round((x[2 * j + 1] - off) / q);
    const double m = (ra + rb) / 2;
    const double expected = (m >= 0 ? std::floor(m + 0.5) : std::ceil(m - 0.5)) * q + off;
    EXPECT_NEAR(means[j], expected, 1e-6 * std::fabs(q)) << j;
  }
  // At least one block mean is a half: the rounding is really exercised.
  EXPECT_NE(std::round((x[0] - off) / q) + std::round((x[1] - off) / q), 2 * std::round((x[0] - off) / q));
}

TEST_F(ReduktionTest, RandomSamplesStayInTheirBlocks) {
  V v(100);
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i + 1);
  write(v);
  const V y = run(10, CReduktion::RandomSample);
  ASSERT_EQ(y.size(), 10u);
  // Block j starts at 1 + 5 + 10 j and reaches at most 10 further.
  for (std::size_t j = 0; j < y.size(); ++j) {
    EXPECT_GE(y[j], 6.0 + 10.0 * static_cast<double>(j));
    EXPECT_LE(y[j], std::min(100.0, 16.0 + 10.0 * static_cast<double>(j)));
  }
}

TEST_F(ReduktionTest, RateHeaderChannelListAndDocument) {
  write({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  CKolvarDoc doc;
  run(-3, 0, &doc);
  auto out = openOutput(dir / "AR.RMS");
  ASSERT_TRUE(out);
  EXPECT_NEAR(out->GetSampleRate(-1), 100.0 * 2.0 / 3.0, 1e-4);
  EXPECT_EQ(out->GetSampleCount(), 7u);
  EXPECT_NEAR(doc.m_files[0].SampleRate, 100.0 * 2.0 / 3.0, 1e-4);

  // The document's channel list chooses and orders the output channels.
  CKolvarDoc listed = document(dir.path(), {record("A.RMS", FT_LURAN)});
  listed.m_channels = {0, 2};
  CReduktion cmd(listed, report);
  cmd.m_factor = 5;
  cmd.m_rule = CReduktion::Minima;
  cmd.SetOutputName("AL.RMS");
  cmd.ProcessFiles(progress);
  out = openOutput(dir / "AL.RMS");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetChannelCount(), 1);
  EXPECT_EQ(out->GetChannelName(1), "Ch2");
  EXPECT_NEAR(out->GetSampleRate(-1), 20.0, 1e-4);
  EXPECT_EQ(channel(dir / "AL.RMS", 1), (V{-5, -10}));
}

TEST_F(ReduktionTest, FactorsRefusedAndProposed) {
  write({1, 2, 3});
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  CReduktion cmd(doc, report);
  EXPECT_EQ(cmd.ProposedFactor(), 100);
  EXPECT_EQ(cmd.FrequencyText(), "Frequenz: \n100.00Hz");
  for (int f : {0, -1}) {
    cmd.m_factor = f;
    EXPECT_FALSE(cmd.AcceptFactor()) << f;
  }
  ASSERT_EQ(report.requests().size(), 2u);
  EXPECT_EQ(report.requests()[0].text, "Error beim Reduktionsfaktor !!");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  cmd.m_factor = -2;
  EXPECT_TRUE(cmd.AcceptFactor());
  EXPECT_EQ(CReduktion::OutputCount(10, 3, CReduktion::Maxima), 3u);
  EXPECT_EQ(CReduktion::OutputCount(9, 2, CReduktion::Extrema), 4u);
  EXPECT_EQ(CReduktion::OutputCount(10, -3, 0), 7u);
}

// Point insertion: the worked examples of both methods with and without ranges on rows in
// memory, and the run over files (names, rates of each file, the log, a cancel).
#include "core/processing/Einfueg.h"

#include <filesystem>

#include "ProcessingFixture.h"

using namespace proctest;
namespace fs = std::filesystem;

namespace {

using V = std::vector<double>;

// One channel of values in memory; reading past the end gives the last value.
struct Memory {
  explicit Memory(V values) : in(std::move(values)) {}
  V in, out;
  // Rows are indexed by channel number, so channel 1 sits in row[1]. Every read refills this one
  // row: code that needs the previous sample must keep its own copy.
  double row[2] = {0, 0};
  // The callbacks point to this object, so it has to stay in place and outlive the io. Positions
  // count from 1, and the last callback never asks for a cancel.
  InsertionIo io() {
    return {[this](std::uint64_t p) {
              row[1] = in[std::min<std::size_t>(p, in.size()) - 1];
              return static_cast<const double*>(row);
            },
            [this](const double* r) { out.push_back(r[1]); }, [](std::uint64_t) { return false; }};
  }
  std::function<void(const double*)> rewrite() {
    return [this](const double* r) { out.back() = r[1]; };
  }
};

}  // namespace

TEST(InsertionTest, WorkedExamples) {
  bool cancelled = false;
  {
    Memory mem({10, 20, 30});
    auto io = mem.io();
    EXPECT_EQ(InsertMidpoints(io, 1, 1, 3, 1, ExpectedInsertionCount(3, 1, 0), cancelled), 6u);
    EXPECT_EQ(mem.out, (V{10, 15, 20, 25, 30, 30}));
  }
  {
    Memory mem({1, 2, 3, 4, 5, 6});
    auto io = mem.io();
    EXPECT_EQ(ExpectedInsertionCount(6, 2, 0), 9u);
    // A midpoint follows every second sample: 2.5, 4.5 and, with nothing after the last 6, another
    // 6. That makes the expected 9 rows; one more 6 ends the output, so 10 are returned.
    EXPECT_EQ(InsertMidpoints(io, 1, 1, 6, 2, 9, cancelled), 10u);
    EXPECT_EQ(mem.out, (V{1, 2, 2.5, 3, 4, 4.5, 5, 6, 6, 6}));
  }
  {
    Memory mem({0, 4});
    auto io = mem.io();
    // Three points between 0 and 4 lie 1 apart. Past the last sample the next value is again 4, so
    // its three points repeat it: 2 * (1 + 3) = 8 rows.
    EXPECT_EQ(InsertInterpolated(io, 1, 1, 2, 3, ExpectedInsertionCount(2, 3, 1), cancelled), 8u);
    EXPECT_EQ(mem.out, (V{0, 1, 2, 3, 4, 4, 4, 4}));
  }
  EXPECT_FALSE(cancelled);
}

TEST(InsertionTest, RangesDensifyOnlyTheirSamples) {
  bool cancelled = false;
  const V ramp = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  {
    Memory mem(ramp);
    auto io = mem.io();
    // x = 1 inside 3..4: 0 10 | 20 (25) 30 (35) | 40 ... 90, and the last row rewritten.
    EXPECT_EQ(InsertMidpointsInRanges(io, 1, 1, 10, 1, cutRanges({{3, 4}}), cancelled, mem.rewrite()), 12u);
    EXPECT_EQ(mem.out, (V{0, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90}));
  }
  {
    Memory mem(ramp);
    auto io = mem.io();
    // x = 1 inside 2..4: base 10, then 15 20, 25 30; the second range starts before the
    // current position and is entered there, at 5, its first sample the new base.
    EXPECT_EQ(InsertInterpolatedInRanges(io, 1, 1, 10, 1, cutRanges({{2, 4}, {3, 6}}), cancelled, mem.rewrite()), 13u);
    EXPECT_EQ(mem.out, (V{0, 10, 15, 20, 25, 30, 40, 45, 50, 60, 70, 80, 90}));
  }
}

namespace {

class EinfuegRunTest : public RunTest {
 protected:
  void write(const std::string& name, V values, double rate) {
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = values.size();
    spec.rate = rate;
    // Channel 2 holds twice the values of channel 1, so the output shows which input channel was
    // taken.
    writeSignal(dir.path(), name, spec, [&](std::uint64_t s, int c) { return values[s - 1] * c; });
  }
};

}  // namespace

TEST_F(EinfuegRunTest, EachOutputTakesItsOwnRate) {
  write("A.RMS", {0, 4}, 100.0);
  write("B.RMS", {1, 2, 3, 4, 5, 6}, 50.0);
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  doc.m_channels = {0, 2};
  doc.m_files[0].SampleRate = 100.0;
  doc.m_files[1].SampleRate = 50.0;
  CEinfueg cmd(doc, report);
  ASSERT_TRUE(cmd.IsReady());
  EXPECT_EQ(cmd.RateText(), "100.00Hz");
  EXPECT_EQ(cmd.ProjectPattern(), "*E.RMS");
  cmd.m_pointCount = 3;
  cmd.m_method = 1;
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  // The one chosen channel is input channel 2, so 0, 4 is read as 0, 8 and the three points are 2
  // apart.
  EXPECT_EQ(channel(dir / "AE.RMS", 1), (V{0, 2, 4, 6, 8, 8, 8, 8}));
  auto a = openOutput(dir / "AE.RMS"), b = openOutput(dir / "BE.RMS");
  ASSERT_TRUE(a && b);
  // Three points per sample turn one row into four, so 100 Hz becomes 400 and 50 Hz becomes 200,
  // while the document's own record stays at 50.
  EXPECT_NEAR(a->GetSampleRate(-1), 400.0, 1e-4);
  EXPECT_NEAR(b->GetSampleRate(-1), 200.0, 1e-4) << "not the first file's rate";
  EXPECT_EQ(doc.m_files[1].SampleRate, 50.0);
  EXPECT_TRUE(fs::exists(dir / "A.LOG"));
}

TEST_F(EinfuegRunTest, SingleFileWithRangesKeepsTheRate) {
  write("A.RMS", {0, 10, 20, 30, 40, 50, 60, 70, 80, 90}, 100.0);
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  doc.m_channels = {0, 1};
  doc.m_files[0].SampleRate = 100.0;
  CEinfueg cmd(doc, report);
  EXPECT_EQ(cmd.OutputName(), "AE.RMS");
  // Point count and method keep their defaults, which here give one midpoint per sample of the
  // range. Only samples 3 and 4 gain a row, so no single factor fits the file and the rate stays
  // at 100.
  cmd.m_ranges = cutRanges({{3, 4}});
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  EXPECT_EQ(channel(dir / "AE.RMS", 1), (V{0, 10, 20, 25, 30, 35, 40, 50, 60, 70, 80, 90}));
  EXPECT_NEAR(openOutput(dir / "AE.RMS")->GetSampleRate(-1), 100.0, 1e-4);
}

TEST_F(EinfuegRunTest, CancelStopsInTheCurrentFileAndKeepsItsEarlierOutput) {
  V big(300000);
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<double>(i % 1000);
  write("A.RMS", big, 100.0);
  write("B.RMS", big, 100.0);
  // The output of an earlier run: the cancelled one's cut-short output does not replace it.
  write("AE.RMS", V{1, 2, 3}, 100.0);
  const std::string earlier = kvtest::readBytes(dir / "AE.RMS") + kvtest::readBytes(dir / "AE.DTA");
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  doc.m_channels = {0, 1};
  CEinfueg cmd(doc, report);
  // The third poll comes while A is still being processed, and the queued Yes confirms the cancel.
  // B is then never begun, and AE.RMS and AE.DTA must both keep their earlier bytes.
  sink.cancelAtEvent(3);
  report.queueAnswer(kv::MsgAnswer::Yes);
  EXPECT_FALSE(cmd.ProcessFiles(progress));
  EXPECT_EQ(kvtest::readBytes(dir / "AE.RMS") + kvtest::readBytes(dir / "AE.DTA"), earlier);
  EXPECT_EQ(channel(dir / "AE.RMS", 1), (V{1, 2, 3}));
  EXPECT_FALSE(fs::exists(dir / "BE.RMS"));
}

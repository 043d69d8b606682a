// Time shift and increment subtraction on hand-checked signals: the samples at the range ends,
// the shortened output, the refused shifts, the header after a cancel and the increment log.
#include "core/processing/Inkrement.h"
#include "core/processing/ShiftSignal.h"

#include "ProcessingFixture.h"

using namespace proctest;

namespace {

using V = std::vector<double>;

class ShiftIncrementTest : public RunTest {
 protected:
  // Channel c holds 1000 c + s; 16-bit storage, so copies must keep raw values exactly.
  void write(const std::string& name, std::uint64_t samples, int dataType = 1) {
    SignalSpec spec;
    spec.channels = 2;
    spec.samples = samples;
    spec.dataType = dataType;
    spec.range = 32767.0;
    writeSignal(dir.path(), name, spec,
                [](std::uint64_t s, int c) { return 1000.0 * c + static_cast<double>(s); });
  }
};

}  // namespace

TEST_F(ShiftIncrementTest, ShiftsMoveChannelsAndShortenTheOutput) {
  write("A.RMS", 1000);
  const V in1 = channel(dir / "A.RMS", 1), in2 = channel(dir / "A.RMS", 2);
  ASSERT_NE(in1[0], in1[1]);
  struct Case {
    int s1, s2;
    std::uint64_t first, last, steps;
  } cases[] = {{0, 0, 1, 1000, 1000}, {0, 10, 1, 1000, 990}, {3, 0, 101, 200, 97}, {-5, 2, 11, 20, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.s1) + "/" + std::to_string(c.s2));
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN, c.first, c.last)});
    doc.m_files[0].SampleCount = 1000;
    CShiftSignal cmd(doc, report);
    cmd.m_shifts = {0, c.s1, c.s2};
    ASSERT_TRUE(cmd.AcceptShifts());
    ASSERT_TRUE(cmd.ProcessFiles(progress));
    const V y1 = channel(dir / "A_SH.RMS", 1), y2 = channel(dir / "A_SH.RMS", 2);
    ASSERT_EQ(y1.size(), c.steps);
    // Output step o (from 0) of channel i is input sample first + o + shift: the same raw value.
    for (std::uint64_t o : {std::uint64_t{0}, c.steps - 1}) {
      EXPECT_EQ(y1[o], in1[c.first - 1 + o + c.s1]) << o;
      EXPECT_EQ(y2[o], in2[c.first - 1 + o + c.s2]) << o;
    }
    for (std::uint64_t o = 0; o < c.steps; ++o) ASSERT_EQ(y2[o], in2[c.first - 1 + o + c.s2]);
  }
}

// A copied 16-bit sample keeps its raw value whichever way the format stores a value between
// two steps: LURAN truncates toward zero, RPC III rounds to the nearest step.
TEST_F(ShiftIncrementTest, CopiesKeepEveryRawValueInBothIntegerFormats) {
  struct Case {
    int code;
    const char *in, *out;
  } cases[] = {{FT_LURAN, "B.RMS", "B_SH.RMS"}, {FT_RPC, "B.RSP", "B_SH.RSP"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    SignalSpec spec;
    spec.code = c.code;
    spec.channels = 2;
    spec.samples = 1024;  // whole RPC III frames
    spec.dataType = 1;
    spec.range = 32767.0;
    writeSignal(dir.path(), c.in, spec, [](std::uint64_t s, int ch) {
      return (ch == 1 ? 1.0 : -1.0) * (7.0 * static_cast<double>(s) - 1000.0);
    });
    const V in1 = channel(dir / c.in, 1), in2 = channel(dir / c.in, 2);
    ASSERT_EQ(in1.size(), 1024u);
    CKolvarDoc doc = document(dir.path(), {record(c.in, c.code)});
    CShiftSignal cmd(doc, report);
    cmd.m_shifts = {0, 0, 0};
    ASSERT_TRUE(cmd.AcceptShifts());
    ASSERT_TRUE(cmd.ProcessFiles(progress));
    EXPECT_EQ(channel(dir / c.out, 1), in1);
    EXPECT_EQ(channel(dir / c.out, 2), in2);
  }
}

TEST_F(ShiftIncrementTest, ShiftsOutsideTheRangeAreRefused) {
  write("A.RMS", 100);
  struct Case {
    int s1, s2;
    std::uint64_t first;
  } cases[] = {{-1, 0, 1}, {0, 100, 1}, {-11, 0, 11}, {0, 150, 1}};
  for (const Case& c : cases) {
    CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN, c.first, 100)});
    CShiftSignal cmd(doc, report);
    cmd.m_shifts = {0, c.s1, c.s2};
    EXPECT_FALSE(cmd.AcceptShifts()) << c.s1 << " " << c.s2;
  }
}

TEST_F(ShiftIncrementTest, ShiftCancelLeavesAHeaderOfTheWrittenSteps) {
  write("A.RMS", 200000, 2);
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN)});
  CShiftSignal cmd(doc, report);
  cmd.m_shifts = {0, 0, 1};
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  clock.advance(2);
  EXPECT_FALSE(cmd.ProcessFiles(progress));
  const V y = channel(dir / "A_SH.RMS", 2);
  ASSERT_FALSE(y.empty());
  EXPECT_LT(y.size(), 199999u);
  EXPECT_EQ(y.back(), 2001.0 + static_cast<double>(y.size()));
}

TEST_F(ShiftIncrementTest, IncrementOfTheLastTwoSamplesIsSubtracted) {
  // Channel 1 a ramp (d = 1), channel 2 ends with two equal samples (d = 0).
  SignalSpec spec;
  spec.channels = 2;
  spec.samples = 6;
  writeSignal(dir.path(), "B.RMS", spec, [](std::uint64_t s, int c) {
    return c == 1 ? static_cast<double>(s) : (s >= 5 ? 9.0 : static_cast<double>(s * s));
  });
  CKolvarDoc doc = document(dir.path(), {record("B.RMS", FT_LURAN)});
  {
    CInkrement cmd(doc, report);
    ASSERT_TRUE(cmd.IsReady());
    EXPECT_EQ(cmd.OutputName(), "BRM.RMS");  // the name that is written
    cmd.Channels()[1].name = "Weg";
    cmd.ProcessFiles(progress);
  }  // the log is complete when the command ends
  EXPECT_EQ(channel(dir / "BRM.RMS", 1), (V{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(channel(dir / "BRM.RMS", 2), (V{1, 4, 9, 16, 9, 9}));
  EXPECT_EQ(openOutput(dir / "BRM.RMS")->GetChannelName(1), "Weg");
  EXPECT_EQ(kvtest::readBytes(dir / "B.LOG").substr(kvtest::readBytes(dir / "B.LOG").find("REPORT")),
            "REPORT - Inkrement \r\nvon B.RMS\t auf BRM.RMS\t16.12.26 - 09:30:00 "
            "bis 16.12.26 - 09:30:00\r\nKONVERTIERUNG - ENDE\r\n\r\n");
}

TEST_F(ShiftIncrementTest, IncrementCancelKeepsTheWrittenCount) {
  write("C.RMS", 200000, 2);
  CKolvarDoc doc = document(dir.path(), {record("C.RMS", FT_LURAN)});
  CInkrement cmd(doc, report);
  sink.cancelAtEvent(1);
  report.queueAnswer(kv::MsgAnswer::Yes);
  clock.advance(2);
  cmd.ProcessFiles(progress);
  const V y = channel(dir / "CRM.RMS", 1);
  ASSERT_FALSE(y.empty());
  EXPECT_LT(y.size(), 200000u);
  EXPECT_EQ(y.back(), 1000.0 + static_cast<double>(y.size()) - 1.0);
}

// Saving cut ranges: the pieces between marked ranges, the output names, the copied samples
// at range ends, the joints and the refused and cancelled runs.
#include "core/processing/CutFile.h"

#include <filesystem>
#include <fstream>

#include "ProcessingFixture.h"
#include "platform/StringTable.h"

using namespace proctest;
namespace fs = std::filesystem;

namespace {

using V = std::vector<double>;

std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs(const CutList& l) {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
  for (const CCutInfo& r : l) out.emplace_back(r.start, r.end);
  return out;
}

class CutFileTest : public RunTest {
 protected:
  // Channel c holds 1000 c + s in 16 bits, so every copied sample is known exactly.
  std::unique_ptr<CInputfile> input(const std::string& name, std::uint64_t samples, int code = FT_LURAN) {
    SignalSpec spec;
    spec.code = code;
    spec.channels = 3;
    spec.samples = samples;
    spec.dataType = 1;
    spec.range = 32767.0;
    writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) { return 1000.0 * c + static_cast<double>(s); });
    // Expected values come from this read-back and not from the formula, so the stored rounding is
    // on both sides of a comparison. Element 0 of in stays empty because channels count from 1.
    for (int c = 1; c <= 3; ++c) in[c] = channel(dir / name, c);
    return openOutput(dir / name);
  }
  V in[4];  // the input's channels as read back (16-bit steps)
};

}  // namespace

TEST_F(CutFileTest, PiecesBetweenRangesHoldOnlyUnmarkedSamples) {
  using P = std::vector<std::pair<std::uint64_t, std::uint64_t>>;
  // Both ends belong to a range, so 10..20 and 50..60 of 100 samples leave 1..9, 21..49 and
  // 61..100. Ranges at the first or last sample, and neighbours such as 5..20 and 21..30, must not
  // leave an empty piece.
  struct Case {
    CutList marked;
    P pieces;
  } cases[] = {
      {{}, {{1, 100}}},
      {cutRanges({{10, 20}, {50, 60}}), {{1, 9}, {21, 49}, {61, 100}}},
      {cutRanges({{1, 20}, {50, 100}}), {{21, 49}}},
      {cutRanges({{5, 20}, {21, 30}}), {{1, 4}, {31, 100}}},
  };
  auto f = input("A.RMS", 100);
  for (Case& c : cases) {
    CCutFile cut(*f, c.marked, FT_LURAN, nullptr, report);
    // The cutter works on the caller's list, so the pieces appear in c.marked itself. The mode
    // becomes 1 with it, and a second call must not turn the pieces back into the marked ranges.
    cut.ComplementRanges(100);
    EXPECT_EQ(pairs(c.marked), c.pieces);
    EXPECT_EQ(cut.m_cutMode, 1);
    cut.ComplementRanges(100);  // once only
    EXPECT_EQ(pairs(c.marked), c.pieces);
  }
}

TEST_F(CutFileTest, OutputNames) {
  auto f = input("ABC.RSP", 100, FT_RPC);
  CutList list = cutRanges({{1, 10}, {20, 30}});
  CCutFile cut(*f, list, FT_RPC, nullptr, report);
  EXPECT_EQ(cut.m_outputName, "ABCC.RSP");
  EXPECT_EQ(cut.ProposedName("_TAPERC"), "ABC_TAPERC.RSP");
  const std::string folder = dir.path().string() + "/";
  EXPECT_EQ(cut.OutputPaths(), std::vector<CFilename>{CFilename(folder + "ABCC.RSP")});
  cut.m_singleFiles = 1;
  EXPECT_EQ(cut.OutputPaths(), (std::vector<CFilename>{CFilename(folder + "ABCC01.RSP"), CFilename(folder + "ABCC02.RSP")}));
  cut.m_singleFiles = 0;
  cut.m_outputName = "/elsewhere/X";
  EXPECT_EQ(cut.OutputPaths(), std::vector<CFilename>{CFilename("/elsewhere/X.RSP")});
  // Write positions: 1 to begin with, 10 after the first range's 10 samples, 21 after the 11
  // samples of 20..30, and the last end once more.
  EXPECT_EQ(CCutFile::BuildJointList(list), (std::vector<std::uint64_t>{1, 10, 21, 21}));
}

TEST_F(CutFileTest, MarkedRangesIntoOneFileAndIntoSingleFiles) {
  auto f = input("A.RMS", 1000);
  // Element 0 is a filler. The output's channel 1 is input channel 3 and its channel 2 is input
  // channel 1, hence in[3] and in[1] below.
  const std::vector<unsigned> channels{0, 3, 1};
  {
    CutList list = cutRanges({{100, 199}, {1, 10}, {990, 1000}});
    std::sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.start < b.start; });
    CCutFile cut(*f, list, FT_LURAN, &channels, report);
    // Mode 1 writes the listed ranges themselves; at its default the run would write the pieces
    // between them, as in the test of the smoothed joints.
    cut.m_cutMode = 1;
    ASSERT_EQ(cut.WriteCutFiles(progress), 1);
    EXPECT_TRUE(list.empty());
    const V a = channel(dir / "AC.RMS", 1), b = channel(dir / "AC.RMS", 2);
    ASSERT_EQ(a.size(), 121u);
    // Both ends of every range: from counts input samples from 1, at counts output values from 0.
    // Range 100..199 follows the 10 samples of 1..10 and so fills 10..109; 10 + 100 + 11 give the
    // 121 values.
    const std::size_t from[] = {1, 10, 100, 199, 990, 1000}, at[] = {0, 9, 10, 109, 110, 120};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(a[at[i]], in[3][from[i] - 1]) << at[i];
      EXPECT_EQ(b[at[i]], in[1][from[i] - 1]) << at[i];
    }
  }
  {
    CutList list = cutRanges({{5, 6}, {500, 600}});
    CCutFile cut(*f, list, FT_LURAN, nullptr, report);
    cut.m_cutMode = 1;
    cut.m_singleFiles = 1;
    cut.m_transition = 1, cut.m_transitionLength = 100;  // no joints between files
    ASSERT_EQ(cut.WriteCutFiles(progress), 1);
    EXPECT_EQ(channel(dir / "AC01.RMS", 2), (V{in[2][4], in[2][5]}));
    const V second = channel(dir / "AC02.RMS", 3);
    ASSERT_EQ(second.size(), 101u);
    for (std::size_t i = 0; i < second.size(); ++i) ASSERT_EQ(second[i], in[3][499 + i]);
  }
}

TEST_F(CutFileTest, UnmarkedPiecesWithSmoothedJoints) {
  auto f = input("A.RMS", 1000);
  // Pieces 1..399 and 451..1000: one joint at write position 399.
  CutList list = cutRanges({{400, 450}});
  CCutFile cut(*f, list, FT_LURAN, nullptr, report);
  // The window reaches 50 to each side of the joint, here up to 449. After the joint, output
  // position p comes from input p + 51, so 420 must differ from a plain copy of 471. At 399 the
  // mean of 1399 and 1451 is 1425.
  cut.m_transition = 1, cut.m_transitionLength = 100;
  ASSERT_EQ(cut.WriteCutFiles(progress), 1);
  const V y = channel(dir / "AC.RMS", 1);
  ASSERT_EQ(y.size(), 949u);
  const V& x = in[1];
  EXPECT_EQ(y[0], x[0]);
  EXPECT_EQ(y[348 - 1], x[348 - 1]) << "outside the window";
  EXPECT_NEAR(y[399 - 1], 0.5 * (x[399 - 1] + x[451 - 1]), 0.1) << "the joint is the mean";
  EXPECT_NE(y[420 - 1], x[471 - 1]) << "inside the window";
  EXPECT_EQ(y[449 - 1], x[500 - 1]) << "the window's end keeps its value";
  EXPECT_EQ(y[450 - 1], x[501 - 1]);
  EXPECT_EQ(y[948], x[999]);
}

TEST_F(CutFileTest, JointsNearTheEndsAreLeftAlone) {
  auto f = input("A.RMS", 1000);
  // Joints at 50 (too close to the start for a window of 100) and at 900 (too close to the end).
  CutList list = cutRanges({{1, 50}, {101, 950}, {1000, 1000}});
  CCutFile cut(*f, list, FT_LURAN, nullptr, report);
  cut.m_cutMode = 1;
  // The ranges write 50, 850 and 1 samples, which puts the joints at 50 and 900 of 901. Reaching
  // 50 back from the first would begin at position 0, so both stay plain copies.
  cut.m_transition = 1, cut.m_transitionLength = 100;
  ASSERT_EQ(cut.WriteCutFiles(progress), 1);
  const V y = channel(dir / "AC.RMS", 1);
  ASSERT_EQ(y.size(), 901u);
  EXPECT_EQ(y[50 - 1], in[1][50 - 1]);
  EXPECT_EQ(y[51 - 1], in[1][101 - 1]);
  EXPECT_EQ(y[900 - 1], in[1][950 - 1]) << "u + 51 = 951 > 901";
}

TEST_F(CutFileTest, RefusedAndCancelledRunsKeepTheRanges) {
  auto f = input("A.RMS", 200000);
  {
    // A start after its end is refused before any output is created.
    CutList list = cutRanges({{50, 10}});
    CCutFile cut(*f, list, FT_LURAN, nullptr, report);
    cut.m_cutMode = 1;
    EXPECT_EQ(cut.WriteCutFiles(progress), 0);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "AC.RMS"));
  }
  {
    std::ofstream(dir / "AC.RMS") << "keep";
    CutList list = cutRanges({{1, 10}});
    CCutFile cut(*f, list, FT_LURAN, nullptr, report);
    cut.m_cutMode = 1;
    report.queueAnswer(kv::MsgAnswer::No);
    EXPECT_EQ(cut.WriteCutFiles(progress), 0);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(fs::file_size(dir / "AC.RMS"), 4u);
    // With the file gone, no overwrite question can use up the Yes queued in the next block, which
    // is there to confirm the cancel.
    fs::remove(dir / "AC.RMS");
  }
  {
    CutList list = cutRanges({{1, 150000}});
    CCutFile cut(*f, list, FT_LURAN, nullptr, report);
    cut.m_cutMode = 1;
    sink.cancelAtEvent(1);
    report.queueAnswer(kv::MsgAnswer::Yes);
    EXPECT_EQ(cut.WriteCutFiles(progress), 0);
    EXPECT_EQ(list.size(), 1u) << "the ranges stay unsaved";
    const std::size_t written = channel(dir / "AC.RMS", 1).size();
    EXPECT_LT(written, 150000u);
  }
}

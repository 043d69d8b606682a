// Damage-based reduction in the time domain: the windows marked at a threshold, the retained
// damage, the threshold searches, the cut ranges with and without transition, the names and the
// information table, and the reduced file written without the ranges.
#include <gtest/gtest.h>

#include "ProcessingFixture.h"
#include "core/processing/DamageReduction.h"
#include "platform/TextFile.h"

using namespace proctest;

namespace {

// W windows of one channel with damage d(i) for window i (1-based) and a second channel
// without damage.
CWindowDamageReduction reduction(std::size_t W, std::uint64_t L, double (*d)(std::size_t)) {
  std::vector<std::vector<double>> damages(W, std::vector<double>(2, 0.0));
  double total = 0.0;
  for (std::size_t i = 0; i < W; ++i) total += damages[i][0] = d(i + 1);
  return CWindowDamageReduction(std::move(damages), {total, 0.0}, L);
}

}  // namespace

TEST(WindowDamageReduction, MarksByShareOfTheChannelsWithDamage) {
  // Ten windows, damage 1 in windows 1..5 and 3 in 6..10: total 20.
  auto r = reduction(10, 100, [](std::size_t i) { return i <= 5 ? 1.0 : 3.0; });
  EXPECT_EQ(r.CountDeletableWindows(0.0), 0u);  // every window has damage
  EXPECT_EQ(r.CountDeletableWindows(5.0), 5u);  // 1/20 = 5 % is not above 5 %
  EXPECT_DOUBLE_EQ(r.RemainingLength(), 50.0);
  EXPECT_DOUBLE_EQ(r.GetRetainedDamage(), 75.0);  // the channel without damage does not count
  EXPECT_EQ(r.CountDeletableWindows(15.0), 10u);
  EXPECT_DOUBLE_EQ(r.GetRetainedDamage(), 0.0);
}

TEST(WindowDamageReduction, SearchesStopBeforeTheTargetAndReportTheImpossible) {
  auto r = reduction(10, 100, [](std::size_t i) { return i <= 5 ? 1.0 : 3.0; });
  const auto damage = r.SearchForDamage(80.0);
  EXPECT_FALSE(damage.impossible);
  EXPECT_LT(damage.threshold, 5.0);  // one step before the five small windows go
  EXPECT_DOUBLE_EQ(damage.retained, 100.0);
  const auto length = r.SearchForLength(60.0);
  EXPECT_DOUBLE_EQ(length.remaining, 100.0);  // the next step would leave only 50 %
  const auto all = r.SearchForDamage(-1.0);   // never reached: the threshold passes 100 %
  EXPECT_TRUE(all.impossible);
}

TEST(WindowDamageReduction, CutRangesJoinRunsAndKeepTransitions) {
  struct Case {
    std::uint64_t L, g;
    std::vector<std::size_t> marked;  // 1-based windows
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  } cases[] = {
      {2048, 0, {10, 11, 12}, {{18433, 24576}}},
      {2048, 100, {10, 11, 12}, {{18533, 24476}}},
      {2048, 0, {2, 4}, {{2049, 4096}, {6145, 8192}}},
      {1000, 250, {1}, {}},   // 251..750 is no longer than twice the transition
      {2048, 3000, {1}, {}},  // reversed
  };
  for (const Case& c : cases) {
    std::vector<std::vector<double>> damages(1000, std::vector<double>{1.0});
    for (std::size_t i : c.marked) damages[i - 1][0] = 0.0;
    CWindowDamageReduction r(std::move(damages), {1000.0}, c.L);
    r.CountDeletableWindows(0.0);
    const CutList list = r.BuildCutList(c.g);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> got;
    for (const CCutInfo& x : list) got.emplace_back(x.start, x.end);
    EXPECT_EQ(got, c.ranges) << c.L << " " << c.g;
  }
}

TEST(WindowDamageReduction, NamesUseTheFileNamePart) {
  EXPECT_EQ(std::string(ReductionResultName("D:\\data\\run1.RSP", 300)), "D:\\data\\run1_RF.RSP");
  EXPECT_EQ(std::string(ReductionResultName("/d/v1.2/run", 100)), "/d/v1.2/run_RF.RMS");
  EXPECT_EQ(std::string(ReductionInfoName("D:\\data\\run1.RSP")), "D:\\data\\run1.INFO");
  EXPECT_EQ(std::string(ReductionInfoName("/d/v1.2/run")), "/d/v1.2/run.INFO");
  EXPECT_EQ(std::string(ReductionCutFileName("/d/run_RF.RMS")), "/d/run_RF.DEL");
}

class DamageReductionFileTest : public RunTest {};

TEST_F(DamageReductionFileTest, InfoTableAndReducedFile) {
  auto r = reduction(10, 10, [](std::size_t i) { return i <= 5 ? 1.0 : 3.0; });
  CWindowDamageReduction::Step last;
  const CFilename info((dir / "RUN.INFO").string());
  ASSERT_TRUE(r.WriteInfoTable(info, last));
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(info.ToPath(), lines));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Threshold\tFile length\tMin. damage");
  EXPECT_EQ(lines[1], "0.000100\t100.000000\t100.000000");
  EXPECT_EQ(lines.back().substr(lines.back().find('\t')), "\t0.000000\t0.000000");
  EXPECT_DOUBLE_EQ(last.remaining, 0.0);

  SignalSpec spec;
  spec.samples = 100;
  writeSignal(dir.path(), "RUN.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s); });
  r.CountDeletableWindows(5.0);  // windows 1..5: samples 1..50
  const CutList cuts = r.BuildCutList(0);
  const CFilename result = ReductionResultName(CFilename((dir / "RUN.RMS").string()), FT_LURAN);
  ASSERT_EQ(WriteReducedFile(CFilename((dir / "RUN.RMS").string()), cuts, result, 0, progress, report), 1);
  const std::vector<double> v = channel(result.ToPath(), 1);
  ASSERT_EQ(v.size(), 50u);
  EXPECT_EQ(v.front(), 51.0);
  EXPECT_TRUE(std::filesystem::exists(dir / "RUN_RF.DEL"));
}

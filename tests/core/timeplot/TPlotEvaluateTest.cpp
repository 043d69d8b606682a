// What the time plot evaluates of its data: the rainflow damage of a shown range, and the
// event flags of an RPC header as marks.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../plots/PlotFakes.h"
#include "core/timeplot/TPlotDamage.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/timeplot/TPlotEvents.h"
#include "core/general/MainDamageParams.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

// The load history of ASTM E1049-85 (A..I), in thousands so that every cycle lies above the
// endurance limit of the default S-N line.
const std::vector<double> kAstm = {-2, 1, -3, 5, -1, 3, -4, 4, -2};

TEST(TPlotDamage, MinerSumOfTheAstmExample) {
  auto file = plottest::MakeFile(2, kAstm.size(), 1.0, [](int c, std::uint64_t k) { return c * 1000.0 * kAstm[k]; });
  // Counted as one closed loop from the absolute minimum (G): -4 4 -2 1 -3 5 -1 3 -4 closes
  // the ranges 3 (B-A), 7 (D-C on the way), 4 (F-E) and 9 (D-G): amplitudes 1.5, 3.5, 2, 4.5.
  const CMainDamageParams p(nullptr);
  double miner = 0;
  for (double sa : {1500.0, 3500.0, 2000.0, 4500.0}) miner += 1.0 / (p.LC * std::pow(p.ELim / sa, p.k));
  const double d1 = RangeDamage(*file, 1, 1, kAstm.size());
  EXPECT_NEAR(d1, miner, miner * 1e-12);
  // Channel 2 holds twice the load: 2^k times the damage.
  EXPECT_NEAR(RangeDamage(*file, 2, 1, kAstm.size()), miner * std::pow(2.0, p.k), miner * 1e-9);
  // Part of the range: -3 5 -1 3 closes only the range 4 (F-E) inside the loop from -3.
  const double part = RangeDamage(*file, 1, 3, 6);
  EXPECT_GT(part, 0.0);
  EXPECT_LT(part, d1);
  EXPECT_EQ(RangeDamage(*file, 3, 1, kAstm.size()), 0.0);  // no such channel
}

TEST(TPlotDamage, PerCurveOverTheShownRange) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  CTPlotDoc doc(&profile);
  doc.AddOpenFile(plottest::MakeFile(2, kAstm.size(), 1.0, [](int c, std::uint64_t k) { return c * 1000.0 * kAstm[k]; }));
  doc.SetFileNames({"mem"});
  doc.AddFileChannel(1, 2);
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(1, 2);  // the same channel twice: each curve on its own
  ASSERT_TRUE(doc.LoadChannels(0, 1e9));
  const std::vector<double> d = CurveDamages(doc);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_DOUBLE_EQ(d[0], RangeDamage(*doc.GetOpenFile(0), 2, 1, kAstm.size()));
  EXPECT_DOUBLE_EQ(d[1], RangeDamage(*doc.GetOpenFile(0), 1, 1, kAstm.size()));
  EXPECT_EQ(d[0], d[2]);
}

TEST(TPlotEvents, FlagsBecomeMarks) {
  std::map<std::string, std::string> header = {
      {"NUM_TIME_FLAGS", "3"}, {"EVENT_ID.FLAG_1", "1200 3 7"}, {"EVENT_ID.FLAG_2", "4800"}};
  const auto marks = EventFlagMarks([&](const std::string& k) {
    auto it = header.find(k);
    return it == header.end() ? std::string() : it->second;
  });
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].position, 1200u);
  EXPECT_EQ(marks[0].first, "3");
  EXPECT_EQ(marks[0].second, "7");
  EXPECT_EQ(marks[1].position, 4800u);
  EXPECT_EQ(marks[1].first, "#");
  EXPECT_EQ(marks[1].second, "#");
  // A missing key: position 0 and "#" twice.
  EXPECT_EQ(marks[2].position, 0u);
  EXPECT_EQ(marks[2].first, "#");
  EXPECT_TRUE(EventFlagMarks([](const std::string&) { return std::string(); }).empty());
  EXPECT_TRUE(EventFlagMarks([](const std::string& k) { return k == "NUM_TIME_FLAGS" ? "zwei" : ""; }).empty());
}

}  // namespace

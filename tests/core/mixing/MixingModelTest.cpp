// The mixing page's data: repeat limits kept by file, mixed damage and statistics, the divisor,
// dropping files, and the outcomes of a computation.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "core/mixing/MixingModel.h"
#include "support/TempDir.h"

namespace {

using kv::mixing::CMixingModel;
using kv::mixing::MixingOutcome;

std::vector<CInputfileinfo> recordsOf(std::size_t files) {
  std::vector<CInputfileinfo> r(files);
  for (std::size_t i = 0; i < files; ++i) {
    r[i].FileName = "track" + std::to_string(i + 1) + ".rms";
    r[i].SampleRate = 100.0;
    r[i].SampleCount = 60000 * (i + 1);  // 600 s, 1200 s, ...
  }
  return r;
}

struct MixFixture {
  explicit MixFixture(std::size_t files, int channels, std::vector<std::vector<double>> table)
      : damage(std::move(table)), flags(static_cast<std::size_t>(channels), 1),
        model(recordsOf(files), channels) {
    model.SetDamageMatrix(&damage);
    model.SetChannelUseFlags(&flags);
  }
  std::vector<std::vector<double>> damage;
  std::vector<int> flags;
  CMixingModel model;
};

TEST(MixingModel, RepeatLimitsStayWithTheirFiles) {
  MixFixture f(4, 1, {{1}, {2}, {3}, {4}});
  f.model.SetFileList({0, 1});
  f.model.SetRepeatLimits({0, 1}, {3, 7}, {30, 70});
  // A new list in another order, with a new file in front: each file keeps its own limits.
  f.model.SetFileList({3, 1, 0});
  std::vector<unsigned> lo, hi;
  f.model.GetRepeatLimits(lo, hi);
  EXPECT_EQ(lo, (std::vector<unsigned>{0, 7, 3}));
  EXPECT_EQ(hi, (std::vector<unsigned>{999999999u, 70, 30}));
  EXPECT_EQ(f.model.actual, (std::vector<unsigned>{0, 0, 0}));
  EXPECT_NEAR(f.model.Duration(0), 2400.0, 1e-9);
  // Numbers outside the project are dropped.
  f.model.SetFileList({9, 2});
  EXPECT_EQ(f.model.FileList(), (std::vector<unsigned>{2}));
}

TEST(MixingModel, MixedDamageSumsAndStatistics) {
  // Three channels; the second is unchecked.
  MixFixture f(2, 3, {{1e-3, 5e-4, 2e-4}, {2e-4, 1e-4, 8e-4}});
  f.model.SetFileList({0, 1});
  f.model.targets = {0.02, 0.01, 0.01};
  f.model.actual = {10, 5};
  f.flags[1] = 0;
  f.model.ComputeDamage();
  EXPECT_NEAR(f.model.mixed[0], 1e-2 + 1e-3, 1e-15);
  EXPECT_NEAR(f.model.mixed[1], 5e-3 + 5e-4, 1e-15);  // computed though unused
  EXPECT_NEAR(f.model.sums[0], 10 * (1e-3 + 2e-4), 1e-15);
  EXPECT_NEAR(f.model.sums[2], 0.03, 1e-15);           // targets of the used channels
  EXPECT_NEAR(f.model.sums[3], 0.011 + 0.006, 1e-15);  // mixed damage of the used channels
  const double r0 = 0.011 / 0.02, r2 = 0.006 / 0.01;
  EXPECT_NEAR(f.model.minRatio, std::min(r0, r2), 1e-12);
  EXPECT_NEAR(f.model.maxRatio, std::max(r0, r2), 1e-12);
  EXPECT_NEAR(f.model.meanRatio, (r0 + r2) / 2, 1e-12);
  EXPECT_NEAR(f.model.stdDeviation, std::fabs(r0 - r2) / 2, 1e-12);
  const double t = 0.015, m = 0.0085;
  const double l0 = std::log(0.02 * m / (0.011 * t)), l2 = std::log(0.01 * m / (0.006 * t));
  EXPECT_NEAR(f.model.determination, std::sqrt((l0 * l0 + l2 * l2) / 2), 1e-12);
  EXPECT_EQ(f.model.CountUsedChannels(), 2);
  EXPECT_EQ(f.model.RatioText(1), "0.550");
}

TEST(MixingModel, StandardDeviationIsThePopulationOne) {
  // The fixture's last line: ratios and numpy.std(ddof=0) of them.
  std::ifstream in(kvtest::fixturesDir() / "mixing" / "fit_references.txt");
  std::string word;
  std::vector<double> ratios;
  double expected = 0.0;
  while (in >> word)
    if (word == "std") {
      for (int i = 0; i < 4; ++i) {
        double r;
        in >> r;
        ratios.push_back(r);
      }
      in >> expected;
    }
  ASSERT_EQ(ratios.size(), 4u);
  MixFixture f(1, 4, {{1, 1, 1, 1}});
  f.model.targets = {1, 1, 1, 1};
  f.model.actual = {1};
  f.model.ComputeMixedDamage();
  f.model.mixed = ratios;
  EXPECT_NEAR(f.model.ComputeStdDeviation(), expected, 1e-12);
}

TEST(MixingModel, ChannelsWithoutTargetsAreNotRated) {
  MixFixture f(1, 3, {{1e-3, 1e-3, 1e-3}});
  f.model.targets = {0.01, 0.0, -1.0};
  f.model.actual = {5};
  f.model.ComputeDamage();
  // The channels with targets not above 0 are skipped, not divided by.
  EXPECT_NEAR(f.model.minRatio, 0.5, 1e-12);
  EXPECT_NEAR(f.model.maxRatio, 0.5, 1e-12);
  EXPECT_NEAR(f.model.stdDeviation, 0.0, 1e-12);
  EXPECT_EQ(f.model.RatioText(1), "NV");
  EXPECT_EQ(f.model.CountUsedChannels(), 3);
  // No rated channel: no value at all.
  f.model.targets = {0.0, 0.0, 0.0};
  f.model.ComputeDamage();
  EXPECT_TRUE(std::isnan(f.model.stdDeviation));
  EXPECT_TRUE(std::isnan(f.model.meanRatio));
  const auto texts = f.model.ResultTexts();
  EXPECT_EQ(texts[2], "NV");
  EXPECT_EQ(texts[5], "NV");
  EXPECT_EQ(texts[7], "NV");
}

TEST(MixingModel, DivisorRaisesTheFlaggedLimits) {
  MixFixture f(3, 1, {{1}, {1}, {1}});
  f.model.SetFileList({0, 1, 2});
  f.model.SetRepeatLimits({0, 1, 2}, {3, 3, 3}, {50, 8, 8});
  f.model.divisor = 10;
  f.model.SetDivisorFlags({1, 1, 0});
  std::vector<unsigned> lo, hi;
  f.model.GetRepeatLimits(lo, hi);
  EXPECT_EQ(lo, (std::vector<unsigned>{10, 10, 3}));
  EXPECT_EQ(hi, (std::vector<unsigned>{50, 10, 8}));
  for (int bad : {0, -3, 10001}) {
    EXPECT_FALSE(f.model.ApplyDivisor(bad));
    EXPECT_EQ(f.model.divisor, 1);
  }
}

TEST(MixingModel, HidingAndDroppingFiles) {
  MixFixture f(4, 1, {{1e-3}, {1e-3}, {1e-3}, {3e-3}});
  f.model.SetFileList({0, 1, 2, 3});
  f.model.SetRepeatLimits({1}, {4}, {99});
  f.model.targets = {1.0};
  f.model.actual = {2, 0, 2, 1};
  f.model.ComputeMixedDamage();
  // Files 0 and 2 have the same smallest share; the later one goes.
  EXPECT_TRUE(f.model.DropLowestDamageFile());
  EXPECT_EQ(f.model.MaxRepeats(2), 0u);
  EXPECT_EQ(f.model.MaxRepeats(0), 999999999u);
  // Hiding keeps the file with a minimum although it has no repeats.
  f.model.actual = {2, 0, 0, 0};
  f.model.HideUnusedFiles();
  EXPECT_EQ(f.model.FileList(), (std::vector<unsigned>{0, 1}));
  f.model.actual = {0, 0};
  f.model.SetMinRepeats(1, 0);
  f.model.HideUnusedFiles();
  EXPECT_TRUE(f.model.FileList().empty());
  EXPECT_FALSE(f.model.DropLowestDamageFile());
}

TEST(MixingModel, ComputationOutcomes) {
  // Two files, two channels, all reachable: a solution and one record.
  MixFixture f(2, 2, {{1e-3, 2e-4}, {2e-4, 1e-3}});
  f.model.SetFileList({0, 1});
  f.model.targets = {1e-3 * 20 + 2e-4 * 30, 2e-4 * 20 + 1e-3 * 30};
  f.model.minMaxOption = true;
  bool asked = false;
  auto ask = [&] { asked = true; return false; };
  auto coverage = [](const std::vector<int>& set) { return set.size() == 2 && set[0] && set[1] ? 0.75 : 0.0; };
  ASSERT_EQ(f.model.ComputeMixing(ask, coverage), MixingOutcome::Solved);
  EXPECT_FALSE(asked);
  EXPECT_EQ(f.model.actual, (std::vector<unsigned>{20, 30}));
  ASSERT_EQ(f.model.results.size(), 1u);
  EXPECT_EQ(f.model.results[0].RepeatCounts, (std::vector<unsigned>{20, 30}));
  EXPECT_EQ(f.model.results[0].FilesUsed, 2);
  EXPECT_DOUBLE_EQ(f.model.results[0].Coverage, 0.75);
  EXPECT_NEAR(f.model.totalTime, 20 * 600 + 30 * 1200, 1e-9);

  // A used channel with target 0 and no damage: the band is infeasible; declining keeps
  // everything as it was and stores nothing.
  f.damage = {{1e-3, 0.0}, {2e-4, 0.0}};
  f.model.targets = {0.02, 0.0};
  EXPECT_EQ(f.model.ComputeMixing(ask, coverage), MixingOutcome::BandDeclined);
  EXPECT_TRUE(asked);
  EXPECT_EQ(f.model.actual, (std::vector<unsigned>{20, 30}));
  EXPECT_EQ(f.model.results.size(), 1u);
  EXPECT_TRUE(f.model.minMaxOption);
  // Accepting fits again without the band.
  EXPECT_EQ(f.model.ComputeMixing([] { return true; }, coverage), MixingOutcome::Solved);
  EXPECT_FALSE(f.model.minMaxOption);
  EXPECT_EQ(f.model.results.size(), 2u);

  // A window no rounding meets: a failure, the previous results stay.
  f.damage = {{1e-3, 2e-4}, {2e-4, 1e-3}};
  f.model.targets = {1e-3 * 20 + 2e-4 * 30, 2e-4 * 20 + 1e-3 * 30};
  f.model.divisor = 1000;  // every candidate rounds to 0 hours
  f.model.lowerHours = 1;
  const auto before = f.model.actual;
  EXPECT_EQ(f.model.ComputeMixing(ask, coverage), MixingOutcome::NoRoundingFits);
  EXPECT_EQ(f.model.actual, before);
  EXPECT_EQ(f.model.results.size(), 2u);

  // More than half of the channels used with target 0: refused at once.
  f.model.targets = {0.0, 0.0};
  int zero = 0;
  EXPECT_EQ(f.model.ComputeMixing(ask, coverage, &zero), MixingOutcome::TooManyZeroTargets);
  EXPECT_EQ(zero, 2);
}

TEST(MixingModel, TimeWindowIsPutInOrder) {
  MixFixture f(1, 1, {{1e-3}});
  f.model.targets = {0.01};
  f.model.lowerHours = 50;
  f.model.upperHours = 2;
  f.model.minMaxOption = false;
  f.model.ComputeMixing({}, {});
  EXPECT_EQ(f.model.lowerHours, 2);
  EXPECT_EQ(f.model.upperHours, 50);
  f.model.lowerHours = -4;
  f.model.upperHours = 0;
  f.model.ComputeMixing({}, {});
  EXPECT_EQ(f.model.lowerHours, 0);
  EXPECT_EQ(f.model.upperHours, 1000);
}

}  // namespace

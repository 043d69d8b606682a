// The counting run and the damage over time of combined files, against the combinations and a
// rainflow reference computed in the test.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MultiaxialTestSupport.h"
#include "core/counting/MultiaxialCounting.h"
#include "core/general/ChannelCombinations.h"
#include "core/services/OfficeConversions.h"
#include "platform/FileFaults.h"
#include "platform/Format.h"
#include "support/TempDir.h"

namespace {

using namespace mxtest;

// The profile's S-N defaults, which the combined channels' damage records start from.
constexpr double kSd = 1000.0, kNd = 1e7, kK = 5.0;

// A slow wave with a smaller, faster one on top gives the rainflow count nested cycles of
// different sizes. Channel 1 stays within 1050 and channel 2 within 740, so the combinations of a
// file scaled by 1.5 reach at most 1.5 * (1050 + 740) / sqrt 2, about 1899, well inside the
// declared range of +-5000.
double load(std::uint64_t s, int c) {
  const double t = static_cast<double>(s);
  return c == 1 ? 900.0 * std::sin(t * 0.13) + 150.0 * std::sin(t * 1.7)
                : 700.0 * std::cos(t * 0.29) + 40.0 * std::sin(t * 2.3);
}

// Two channels, order 2: (1), (2), (1+2)/sqrt 2, (-1+2)/sqrt 2.
const double kR2 = 1.0 / std::sqrt(2.0);
// Row g - 1 holds the weights of combined channel g on channels 1 and 2. The report is compared
// with them to three decimals, so row 4 must read -0.707 and 0.707.
const std::vector<std::vector<double>> kFour = {{1, 0}, {0, 1}, {kR2, kR2}, {-kR2, kR2}};

// The project is declared before the combination because the combination is built on its files and
// progress; members are destroyed in reverse order, so the combination goes first.
struct MultiRun {
  Project pr;
  std::unique_ptr<Combination> c;

  MultiRun(std::size_t files, double margin) {
    // Each further file is 200 samples longer, starts 37 samples later in the signal and is half
    // the base amplitude larger, so results assigned to the wrong file show up as wrong numbers.
    for (std::size_t k = 0; k < files; ++k)
      pr.addFile(kv::format("f%d.RMS", static_cast<int>(k)), 2, 1000 + 200 * k,
                 [k](std::uint64_t s, int ch) { return load(s + 37 * k, ch) * (1.0 + 0.5 * k); });
    // Channel lists carry a leading 0 that is not a channel: {0, 1, 2} selects channels 1 and 2,
    // and {0} leaves none unselected.
    c = std::make_unique<Combination>(pr, std::vector<int>{0, 1, 2}, std::vector<int>{0}, 2, margin, 0);
  }
  // Combined channel g of file k as the counting reads it.
  Signal combined(std::size_t k, int g) const {
    // Works only between combineAll, which writes the combined file, and a completed
    // damage-over-time run, which removes it.
    return readChannel(pr.path(MakeMultiFileName(pr.p.files[k].FileName)), g);
  }
};

TEST(MultiaxialCounting, EveryCombinationsDamageIsReportedAsItsEquivalentAmplitude) {
  MultiRun run(2, 0.0);
  ASSERT_EQ(run.c->w, 4u);
  // This also fills the range tables mx and mn, which the counting run takes as input.
  ASSERT_TRUE(run.c->combineAll());
  // Combined channels count from 1, so index 0 stays unused.
  std::vector<std::vector<double>> amplitude(2, std::vector<double>(5));
  for (std::size_t k = 0; k < 2; ++k)
    for (int g = 1; g <= 4; ++g)
      amplitude[k][g] = equivalentAmplitude(minerDamage(run.combined(k, g), kSd, kNd, kK), kSd, kNd, kK);

  ASSERT_EQ(run.c->multi->RunMultiaxialCounting("", run.c->listA, 1, run.c->mx, run.c->mn), 1);
  // Several files: the damage file is named after the project document.
  const auto mfa = run.pr.path("project.MFA");
  EXPECT_EQ(std::string(run.c->multi->DamageFilePath()), mfa.string());
  for (const char* rai : {"f0_MULTI.RAI", "f1_MULTI.RAI"}) EXPECT_TRUE(std::filesystem::exists(run.pr.path(rai))) << rai;
  EXPECT_TRUE(std::filesystem::exists(TextWorkbookName(mfa.string()).ToPath()));

  const std::vector<std::string> lines = textLines(mfa);
  const auto data = std::find(lines.begin(), lines.end(), "[begindata]");
  ASSERT_NE(data, lines.end());
  EXPECT_EQ(*(data + 1), "\tCh1\tCh2\tText f0.RMS\tText f1.RMS\t");
  for (int g = 1; g <= 4; ++g) {
    const std::vector<std::string> f = splitTabs(*(data + 1 + g));
    // Six fields from five columns: the line ends in a tab, and splitTabs returns the empty text
    // after it as a last field.
    ASSERT_EQ(f.size(), 6u) << *(data + 1 + g);
    EXPECT_EQ(f[0], kv::format("CH#%d", g));
    EXPECT_EQ(f[1], kv::format("%.3f", kFour[g - 1][0]));
    EXPECT_EQ(f[2], kv::format("%.3f", kFour[g - 1][1]));
    for (std::size_t k = 0; k < 2; ++k) {
      const double a = std::atof(f[3 + k].c_str());
      // Damage grows with the fifth power of the amplitude, so a relative error of 2e-7 here
      // becomes about 1e-6 in the damage, the tolerance used below.
      EXPECT_NEAR(a, amplitude[k][g], 2e-7 * amplitude[k][g]) << "combination " << g << " file " << k;
      // Back to the damage: the amplitude's 200000 cycles on the S-N line.
      const double back = std::pow(a / kSd, kK) * 200000.0 / kNd;
      // With these defaults the way back is (a / 1000)^5 * 0.02: an amplitude of 1000 stands for a
      // damage of 0.02.
      const double d = minerDamage(run.combined(k, g), kSd, kNd, kK);
      EXPECT_NEAR(back, d, 1e-6 * d);
    }
    EXPECT_EQ(f[5], "");
  }
  // The column heading is at +1 and the four combinations at +2 to +5, so the block has to close
  // at +6 with no further row.
  EXPECT_EQ(*(data + 6), "[enddata]");

  // The statistics cover the combined channels of each file.
  const auto minBlock = std::find(lines.begin(), lines.end(), "[min]");
  ASSERT_NE(minBlock, lines.end());
  const Signal c1 = run.combined(1, 2);
  // The value compared is the minimum of combination 2 in the second file, written with five
  // significant digits.
  EXPECT_EQ(splitTabs(*(minBlock + 2))[1], kv::format("%.5g", *std::min_element(c1.begin(), c1.end())));
}

TEST(MultiaxialCounting, OneFileNamesTheDamageFileAfterItAndSwitchesLeaveItOut) {
  {
    MultiRun run(1, 0.0);
    ASSERT_TRUE(run.c->combineAll());
    ASSERT_EQ(run.c->multi->RunMultiaxialCounting("f0.RMS", run.c->listA, 1, run.c->mx, run.c->mn), 1);
    EXPECT_TRUE(std::filesystem::exists(run.pr.path("f0.MFA")));
    const std::vector<std::string> lines = textLines(run.pr.path("f0.MFA"));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[extremratio]"), 0);
  }
  {
    MultiRun run(1, 0.0);
    ASSERT_TRUE(run.c->combineAll());
    // Only the damage report is switched off; the counting still runs and leaves its RAI file.
    run.c->multi->m_damageFile = 0;
    ASSERT_EQ(run.c->multi->RunMultiaxialCounting("", run.c->listA, 1, run.c->mx, run.c->mn), 1);
    EXPECT_TRUE(std::filesystem::exists(run.pr.path("f0_MULTI.RAI")));
    EXPECT_FALSE(std::filesystem::exists(run.pr.path("project.MFA")));
  }
}

TEST(MultiaxialCounting, CancelEndsTheRunBeforeTheNextFileAndWritesNoReport) {
  MultiRun run(2, 0.0);
  ASSERT_TRUE(run.c->combineAll());
  run.pr.report.queueAnswer(kv::MsgAnswer::Yes);
  // The sink has already counted the events of combineAll, so the cancel is set relative to that
  // count and falls on the first event of the counting run. The queued Yes answers the question
  // that follows.
  run.pr.sink.cancelAtEvent(run.pr.sink.eventCalls + 1);
  EXPECT_EQ(run.c->multi->RunMultiaxialCounting("", run.c->listA, 1, run.c->mx, run.c->mn), 0);
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("f1_MULTI.RAI")));
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("project.MFA")));
}

TEST(MultiaxialCounting, AMissingCombinedFileFailsTheRunAndIsLogged) {
  MultiRun run(2, 0.0);
  ASSERT_TRUE(run.c->combineAll());
  // Removed only after combining, so the gap is met by the counting itself: the first file is
  // already counted and keeps its result, but no report is written for an incomplete set.
  std::filesystem::remove(run.pr.path("f1_MULTI.RMS"));
  EXPECT_EQ(run.c->multi->RunMultiaxialCounting("", run.c->listA, 1, run.c->mx, run.c->mn), 0);
  ASSERT_EQ(run.c->multi->SkippedFiles().size(), 1u);
  EXPECT_NE(run.c->multi->SkippedFiles()[0].find("f1_MULTI.RMS"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(run.pr.path("f0_MULTI.RAI")));
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("project.MFA")));
}

// The workbook is the run's last write: when the disk refuses it, the report that went in
// place before it is taken back, so an earlier run's report and workbook stay a pair.
TEST(MultiaxialCounting, AWorkbookTheDiskRefusesLeavesTheEarlierReportAndWorkbook) {
  MultiRun run(2, 0.0);
  ASSERT_TRUE(run.c->combineAll());
  const auto mfa = run.pr.path("project.MFA");
  const std::filesystem::path book = TextWorkbookName(mfa.string()).ToPath();
  // Puts recognisable contents in both places. It is needed before each run, because the
  // successful first run replaces them.
  const auto earlier = [&] {
    kvtest::writeBytes(mfa, "earlier report");
    kvtest::writeBytes(book, "earlier workbook");
  };
  earlier();
  // The first run only measures: its number of writes is the position of the last one, which
  // belongs to the workbook. Counting starts after the test's own writes so that they are not
  // included.
  kv::countFileOperations();
  ASSERT_EQ(run.c->multi->RunMultiaxialCounting("", run.c->listA, 1, run.c->mx, run.c->mn), 1);
  const long writes = kv::fileOperationsSeen(kv::FileOp::Write);
  kv::disarmFileFaults();
  earlier();
  // Drops earlier messages, so the single text expected below comes from the refused run.
  run.pr.report.clear();
  {
    // Fails from the last counted write onwards, when the report is already in place. The inner
    // block ends the fault before the files are read back.
    kv::ScopedFileFault full(kv::FileOp::Write, writes, /*sticky=*/true);
    EXPECT_EQ(run.c->multi->RunMultiaxialCounting("", run.c->listA, 1, run.c->mx, run.c->mn), 0);
    EXPECT_TRUE(kv::fileFaultFired());
  }
  EXPECT_EQ(kvtest::readBytes(mfa), "earlier report");
  EXPECT_EQ(kvtest::readBytes(book), "earlier workbook");
  ASSERT_EQ(run.pr.report.texts().size(), 1u);
  EXPECT_NE(run.pr.report.texts()[0].find(book.filename().string()), std::string::npos) << run.pr.report.texts()[0];
}

// A window of 3 s at 100 Hz over 1000 samples: three windows, samples 901-1000 left out.
TEST(DamageOverTime, WindowsAreCountedWrittenNormalisedAndTheCombinedFilesRemoved) {
  MultiRun run(1, 1.0);
  ASSERT_TRUE(run.c->combineAll());
  std::vector<Signal> windows(5);
  std::vector<double> totals(5, 0.0);
  for (int g = 1; g <= 4; ++g) {
    const Signal y = run.combined(0, g);
    for (int w = 0; w < 3; ++w) {
      // Each window is counted as a history of its own, closed at its own minimum. A cycle that
      // spans a window border is therefore not found, and the total is the sum of the windows, not
      // the damage of the whole signal.
      const Signal part(y.begin() + 300 * w, y.begin() + 300 * (w + 1));
      windows[g].push_back(minerDamage(part, kSd, kNd, kK));
      totals[g] += windows[g].back();
    }
  }
  CDamageReductionRequest seen;
  run.c->multi->m_damageFile = 0;
  // The hook stands in for the reduction step: it records the request, and the text it returns
  // must come back from ReductionResult.
  run.c->multi->m_reduction = [&](const CDamageReductionRequest& r) {
    seen = r;
    return std::string("reduced");
  };
  ASSERT_EQ(run.c->multi->EvaluateDamageOverTime(3.0f), 1);
  EXPECT_EQ(run.c->multi->GetWindowLength(), 300u);
  EXPECT_EQ(run.c->multi->ReductionResult(), "reduced");
  EXPECT_EQ(seen.windowLength, 300u);
  EXPECT_EQ(std::string(seen.sourcePath), run.pr.path("f0.RMS").string());

  auto fat = svctest::openLuran(run.pr.path("f0_FAT.RMS"), svctest::kRead);
  ASSERT_TRUE(fat);
  EXPECT_EQ(fat->GetChannelCount(), 4);
  EXPECT_EQ(fat->GetSampleCount(), 3u);
  // The expected 0.3 equals three samples over the file's full 10 s; one sample per 3 s window
  // would give 0.333.
  EXPECT_NEAR(fat->GetSampleRate(-1), 0.3, 1e-6);
  // Combination 1 is channel 1 alone and keeps its name, while the mixed ones get a numbered name.
  EXPECT_EQ(fat->GetChannelName(1), "Ch1");
  EXPECT_EQ(fat->GetChannelName(3), "Kanal 3");
  auto norm = svctest::openLuran(run.pr.path("f0_FAT_NORM.RMS"), svctest::kRead);
  ASSERT_TRUE(norm);
  EXPECT_EQ(norm->GetSampleCount(), 3u);
  EXPECT_EQ(norm->GetChannelName(4), "Kanal 4");
  for (int g = 1; g <= 4; ++g) {
    const Signal got = readChannel(run.pr.path("f0_FAT.RMS"), g);
    const Signal pct = readChannel(run.pr.path("f0_FAT_NORM.RMS"), g);
    ASSERT_EQ(got.size(), 3u);
    ASSERT_EQ(pct.size(), 3u);
    for (int w = 0; w < 3; ++w) {
      EXPECT_NEAR(got[w], windows[g][w], 1e-6 * windows[g][w]) << g << " " << w;
      // Shares are percentages of the channel's sum over its windows, so the three add up to 100.
      EXPECT_NEAR(pct[w], windows[g][w] / totals[g] * 100.0, 1e-4) << g << " " << w;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("f0_MULTI.RMS")));
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("f0_MULTI.DTA")));
  EXPECT_TRUE(run.pr.report.texts().empty());
}

TEST(DamageOverTime, AChannelWithoutDamageIsNamedAndWrittenAsZero) {
  Project pr;
  // A constant signal has no reversals, hence no cycles and a total damage of 0. At order 1 the
  // combinations are the channels themselves, so combined channel 1 is the flat one.
  pr.addFile("flat.RMS", 2, 400, [](std::uint64_t s, int c) { return c == 1 ? 5.0 : load(s, 2); });
  Combination c(pr, {0, 1, 2}, {0}, 1, 1.0, 0);
  ASSERT_TRUE(c.combineAll());
  // The run still succeeds: a channel without damage is reported, not treated as a failure.
  ASSERT_EQ(c.multi->EvaluateDamageOverTime(1.0f), 1);
  ASSERT_EQ(pr.report.texts().size(), 1u);
  EXPECT_EQ(pr.report.texts()[0], "Kanal 1 keine Schädigung vorhanden!");
  const Signal pct = readChannel(pr.path("flat_FAT_NORM.RMS"), 1);
  ASSERT_EQ(pct.size(), 4u);
  // Dividing by the zero total would give 0/0, so the shares are expected to be plain zeros in all
  // four windows of 100 samples.
  for (double v : pct) EXPECT_EQ(v, 0.0);
}

TEST(DamageOverTime, AWindowUnderOneSampleIsRefused) {
  MultiRun run(1, 1.0);
  ASSERT_TRUE(run.c->combineAll());
  // 0.004 s at 100 Hz is 0.4 of a sample.
  EXPECT_EQ(run.c->multi->EvaluateDamageOverTime(0.004f), 0);
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("f0_FAT.RMS")));
}

TEST(DamageOverTime, CancelLeavesTheFilesAndReturnsZero) {
  MultiRun run(1, 1.0);
  ASSERT_TRUE(run.c->combineAll());
  run.pr.report.queueAnswer(kv::MsgAnswer::Yes);
  run.pr.sink.cancelAtEvent(run.pr.sink.eventCalls + 1);
  EXPECT_EQ(run.c->multi->EvaluateDamageOverTime(3.0f), 0);
  // The combined files are removed only by a run that completes, so they are still here after a
  // cancel.
  EXPECT_TRUE(std::filesystem::exists(run.pr.path("f0_MULTI.RMS")));
  EXPECT_FALSE(std::filesystem::exists(run.pr.path("f0_FAT_NORM.RMS")));
}

// The damage-over-time run widens the class limits by its margin of 1 % of the range: every
// value of every combined signal lies inside its classes, none is clipped into the end class.
TEST(DamageOverTime, ClassLimitsCoverEveryCombinedValue) {
  MultiRun run(1, 1.0);
  ASSERT_TRUE(run.c->combineAll());
  for (int g = 1; g <= 4; ++g) {
    const Signal y = run.combined(0, g);
    // The records count from 0 and combined channels from 1. They are already filled after
    // combineAll; no counting run is needed.
    const CMainClassInfo& ci = run.c->multi->ClassRecords().at(static_cast<std::size_t>(g - 1));
    EXPECT_LE(ci.Lower, *std::min_element(y.begin(), y.end())) << g;
    EXPECT_GE(ci.Upper, *std::max_element(y.begin(), y.end())) << g;
  }
}

}  // namespace

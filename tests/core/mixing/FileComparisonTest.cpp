// The file comparison: the comparison file, marks and scores, table colours and shades, the
// extreme-value coverage and the choice of covering files, and the values by counting.
#include <gtest/gtest.h>

#include <clocale>

#include <cmath>
#include <fstream>

#include "../services/LuranFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/MainDamageParams.h"
#include "core/general/Abort.h"
#include "core/mixing/FileComparison.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;

std::vector<CInputfileinfo> namedRecords(std::vector<std::string> names) {
  std::vector<CInputfileinfo> r(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) r[i].FileName = names[i];
  return r;
}

// Minima and maxima per file (rows) and channel (columns).
CFileComparison withExtremes(const std::vector<std::vector<double>>& lo,
                             const std::vector<std::vector<double>>& hi) {
  std::vector<std::string> names;
  for (std::size_t f = 0; f < lo.size(); ++f) names.push_back("f" + std::to_string(f));
  CFileComparison c(namedRecords(names), static_cast<int>(lo.front().size()));
  for (int f = 0; f < c.F(); ++f) {
    c.counted[f] = true;
    for (int k = 0; k < c.K(); ++k) c.SetExtremes(f, k, lo[f][k], hi[f][k]);
  }
  c.ComputeRelativeCoverage();
  return c;
}

const char* kComparisonText =
    "head\n[beginfile]\nA.rms\t100\tData points\nB.rms                          \t50\n[endfile]\n"
    "[mainaxis]\nFx\t\t1000\t500\t\nFy\t\t200\t400\t\n[endmainaxis]\n"
    "[min]\n-5\t-7\t\n-1\t-2\t\n[endmin]\n[max]\n6\t3\t\n2\t4\t\n[endmax]\n";

TEST(FileComparison, ReadsTheComparisonText) {
  CFileComparison c(namedRecords({"A.rms", "B.rms"}), 2);
  std::vector<CMainDamageParams> params(2);
  params[1].k = 3.0;
  ASSERT_TRUE(c.LoadFromText(kComparisonText, params));
  EXPECT_EQ(c.channelNames, (std::vector<std::string>{"Fx", "Fy"}));
  EXPECT_DOUBLE_EQ(c.Damage()[0][0], params[0].DamageForAmplitude(1000));
  EXPECT_DOUBLE_EQ(c.Damage()[1][1], params[1].DamageForAmplitude(400));
  EXPECT_DOUBLE_EQ(c.Values(kMinimum)[1][0], -7);
  EXPECT_DOUBLE_EQ(c.Values(kMaximum)[1][1], 4);
  EXPECT_DOUBLE_EQ(c.Values(kRange)[0][0], 11);
  EXPECT_DOUBLE_EQ(c.Values(kExtreme)[1][0], 7);
  // Texts that do not belong to the project's files.
  for (const char* other : {"[beginfile]\nB.rms\nA.rms\n[endfile]\n", "[beginfile]\nA.rms\n[endfile]\n",
                            "[beginfile]\nA.rms\nB.rms\n[endfile]\n[mainaxis]\nFx\t1\t2\n[endmainaxis]\n"}) {
    CFileComparison d(namedRecords({"A.rms", "B.rms"}), 2);
    EXPECT_FALSE(d.LoadFromText(other, params)) << other;
  }
}

// The comparison text is read with '.' in a German locale too (the program takes its locale
// from the environment).
TEST(FileComparison, ReadsDecimalPointsInAGermanLocale) {
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale here";
  CFileComparison c(namedRecords({"A.rms", "B.rms"}), 2);
  std::vector<CMainDamageParams> params(2);
  std::string text = kComparisonText;
  text.replace(text.find("[min]\n-5"), 9, "[min]\n-5.5");
  const bool loaded = c.LoadFromText(text, params);
  std::setlocale(LC_NUMERIC, before.c_str());
  ASSERT_TRUE(loaded);
  EXPECT_DOUBLE_EQ(c.Values(kMinimum)[0][0], -5.5);
}

TEST(FileComparison, MarksScoresAndColours) {
  // Channel 0 differs between the files, channel 1 is the same everywhere.
  CFileComparison c = withExtremes({{-10, -1}, {-4, -1}, {-2, -1}}, {{2, 1}, {9, 1}, {5, 1}});
  c.weights = {1, 2, 3, 4, 5};
  c.EvaluateFiles();
  EXPECT_EQ(c.Mark(0, 0), "xxooo");  // largest extreme, smallest minimum
  EXPECT_EQ(c.Mark(1, 0), "ooxox");  // largest maximum and range
  EXPECT_EQ(c.Mark(2, 0), "ooooo");
  EXPECT_EQ(c.Mark(0, 1), "ooooo");  // equal values mark nothing
  EXPECT_DOUBLE_EQ(c.Scores()[0][0], 3);
  EXPECT_DOUBLE_EQ(c.Scores()[1][0], 8);
  c.percentage = 0;
  c.EvaluateFiles();
  EXPECT_EQ(c.Mark(2, 0), "xxxox");  // no damage anywhere: that criterion marks nothing
  EXPECT_EQ(c.Mark(2, 1), "ooooo");
  c.percentage = 100;
  c.EvaluateFiles();
  c.compareMode = kMaxima;
  ComparisonTable t = c.BuildTable();
  EXPECT_EQ(t.texts[1][0], "9.00");
  EXPECT_TRUE(t.coloured[1][0]);
  EXPECT_FALSE(t.coloured[0][0]);
  EXPECT_FALSE(t.coloured[1][1]);
  EXPECT_EQ(t.colourCount[1], 1);
  // Shades: 255 for the smallest total, 105 for the largest.
  EXPECT_EQ(t.shade[1], 105);
  EXPECT_EQ(t.shade[2], 255);
  c.compareMode = kMinima;
  t = c.BuildTable();
  EXPECT_TRUE(t.coloured[0][0]);
  EXPECT_FALSE(t.coloured[1][0]);
}

TEST(FileComparison, EqualTotalsGiveTheLightestShade) {
  CFileComparison c = withExtremes({{-1}, {-1}}, {{1}, {1}});
  c.EvaluateFiles();
  const ComparisonTable t = c.BuildTable();
  EXPECT_EQ(t.shade, (std::vector<int>{255, 255}));
  c.automaticEvaluation = false;
  EXPECT_EQ(c.BuildTable().shade, (std::vector<int>{-1, -1}));
}

TEST(FileComparison, CoverageOfSets) {
  CFileComparison c = withExtremes({{-10, 0}, {-4, 0}, {-2, 0}}, {{2, 0}, {8, 0}, {5, 0}});
  // mid 0 ... overall -10 .. 8; channel 1 has equal extremes and is covered by any file.
  EXPECT_DOUBLE_EQ(c.RelMin()[1][0], 3.0 / 9.0);
  EXPECT_DOUBLE_EQ(c.RelMin()[0][1], 1.0);
  EXPECT_DOUBLE_EQ(c.RelMax()[2][1], 1.0);
  EXPECT_DOUBLE_EQ(c.GetCoverage({1, 1, 0}), 1.0);
  EXPECT_DOUBLE_EQ(c.GetCoverage({0, 1, 0}), 3.0 / 9.0);
  EXPECT_DOUBLE_EQ(c.GetCoverage({0, 0, 0}), 0.0);
  // No channel used: every set covers.
  c.useFlags = {0, 0};
  EXPECT_DOUBLE_EQ(c.GetCoverage({0, 0, 0}), 1.0);
}

// The smallest number of files whose union holds every extreme, by trying every set.
int smallestCover(const CFileComparison& c, double p) {
  int best = c.F() + 1;
  for (unsigned mask = 0; mask < (1u << c.F()); ++mask) {
    std::vector<int> set(static_cast<std::size_t>(c.F()));
    for (int f = 0; f < c.F(); ++f) set[f] = (mask >> f) & 1;
    if (c.GetCoverage(set) >= p) best = std::min(best, __builtin_popcount(mask));
  }
  return best;
}

TEST(FileComparison, ChoiceCoversTheExtremesWithFewFiles) {
  struct Case {
    std::vector<std::vector<double>> lo, hi;
    std::vector<int> necessary;
  };
  const std::vector<Case> cases = {
      // One file holds everything.
      {{{-5, -3}}, {{5, 3}}, {1}},
      // File 0 alone holds channel 0's minimum, file 3 alone channel 1's maximum; the others
      // share the remaining extremes.
      {{{-9, -1}, {-2, -4}, {-2, -4}, {-1, -1}}, {{1, 1}, {5, 2}, {5, 2}, {2, 6}}, {1, 0, 0, 1}},
      // Every extreme held twice: nothing is necessary.
      {{{-9, -4}, {-9, -4}, {-1, -1}}, {{5, 6}, {5, 6}, {1, 1}}, {0, 0, 0}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    CFileComparison c = withExtremes(cases[i].lo, cases[i].hi);
    c.ChooseCoveringFiles();
    EXPECT_EQ(c.necessary, cases[i].necessary);
    EXPECT_DOUBLE_EQ(c.GetCoverage(c.optimal), 1.0);
    int chosen = 0;
    for (int v : c.optimal) chosen += v;
    EXPECT_EQ(chosen, smallestCover(c, 1.0));
    for (int f = 0; f < c.F(); ++f)
      if (c.necessary[f]) EXPECT_TRUE(c.optimal[f]);
  }
}

TEST(FileComparison, EveryChoiceStartsAfresh) {
  CFileComparison c = withExtremes({{-9, -1}, {-1, -8}}, {{1, 1}, {1, 1}});
  c.ChooseCoveringFiles();
  EXPECT_EQ(c.optimal, (std::vector<int>{1, 1}));
  // With channel 1 left out, file 0 alone covers: the earlier best must not keep the old set.
  c.useFlags = {1, 0};
  c.ChooseCoveringFiles();
  EXPECT_EQ(c.optimal, (std::vector<int>{1, 0}));
  EXPECT_DOUBLE_EQ(c.GetCoverage(c.optimal), 1.0);
}

TEST(FileComparison, TickedFilesKeepTheirLimits) {
  CFileComparison c(namedRecords({"a", "b", "c"}), 1);
  c.SetTicked(0, true);
  c.SetTicked(2, true);
  c.SetRepeatLimits({0, 2}, {1, 3}, {10, 30});
  c.SetTicked(1, true);  // between the two: they keep theirs, it starts afresh
  std::vector<unsigned> lo, hi;
  c.GetRepeatLimits(lo, hi);
  EXPECT_EQ(lo, (std::vector<unsigned>{1, 0, 3}));
  EXPECT_EQ(hi, (std::vector<unsigned>{10, 999999999u, 30}));
  c.SetTicked(0, false);
  c.GetRepeatLimits(lo, hi);
  EXPECT_EQ(lo, (std::vector<unsigned>{0, 3}));
  c.necessary = {0, 0, 1};
  bool any = false;
  EXPECT_EQ(c.GetDivisorFlags(any), (std::vector<int>{0, 1}));
  EXPECT_TRUE(any);
}

// A project "Mix.PRJ" in `dir` over LURAN files of two channels at 100 Hz.
void fillProject(CKolvarDoc& doc, const kvtest::TempDir& dir, std::vector<const char*> names,
                 std::uint64_t samples) {
  doc.m_folder = dir.path().string() + "/";
  doc.m_projectPath = (dir / "Mix.PRJ").string();
  for (const char* name : names) {
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.SampleCount = r.EndSample = samples;
    r.SampleRate = 100;
    doc.m_files.push_back(r);
  }
  doc.m_channels = {0, 1, 2};
  doc.m_damageParams.assign(2, CMainDamageParams());
  doc.m_classInfos.resize(2);
}

TEST(FileComparison, CountsFilesIntoTheirOwnSlots) {
  kvtest::TempDir dir;
  // Three files of two channels; the middle one is missing.
  svctest::writeLuran(dir / "one.rms", 2, 400, [](std::uint64_t s, int c) {
    return c * 10.0 * std::sin(0.3 * static_cast<double>(s));
  });
  svctest::writeLuran(dir / "three.rms", 2, 400, [](std::uint64_t s, int c) {
    return c * 40.0 * std::sin(0.2 * static_cast<double>(s)) - 5.0;
  });
  CKolvarDoc doc;
  fillProject(doc, dir, {"one.rms", "two.rms", "three.rms"}, 400);
  const std::uint16_t flags = doc.m_damCalc.Flags;
  CFileComparison c(doc.m_files, 2);
  ASSERT_TRUE(c.LoadComparisonValues(doc, nullptr));
  EXPECT_EQ(c.counted, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(c.uncounted, (std::vector<std::string>{doc.m_folder + "two.rms"}));
  EXPECT_NEAR(c.Values(kMaximum)[0][1], 20.0, 0.5);
  EXPECT_NEAR(c.Values(kMaximum)[2][1], 75.0, 1.0);
  EXPECT_NEAR(c.Values(kMinimum)[2][0], -45.0, 1.0);
  EXPECT_DOUBLE_EQ(c.Values(kMaximum)[1][0], 0.0);
  EXPECT_GT(c.Damage()[2][1], c.Damage()[0][1]);
  // The uncounted file is never marked nor part of a cover.
  EXPECT_EQ(c.Mark(1, 0), "ooooo");
  EXPECT_DOUBLE_EQ(c.RelMax()[1][0], 0.0);
  // The open project is left as it was.
  EXPECT_EQ(doc.m_damCalc.Flags, flags);
  EXPECT_EQ(doc.m_files[0].FileKind, 0);
  // Not every file was counted: no comparison file is left to be read back.
  EXPECT_FALSE(std::filesystem::exists(dir / "Mix.MFA"));
}

TEST(FileComparison, AFailedCountingIsNamedAndACancelledOneKeepsTheValues) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  kvtest::TempDir dir;
  svctest::writeLuran(dir / "one.rms", 2, 400, [](std::uint64_t s, int c) {
    return c * 10.0 * std::sin(0.3 * static_cast<double>(s));
  });
  // One channel only: the project's second channel cannot be counted in it.
  svctest::writeLuran(dir / "narrow.rms", 1, 400, [](std::uint64_t s, int) { return std::sin(0.1 * static_cast<double>(s)); });
  svctest::writeLuran(dir / "three.rms", 2, 400, [](std::uint64_t s, int c) {
    return c * 40.0 * std::sin(0.2 * static_cast<double>(s)) - 5.0;
  });
  CKolvarDoc doc;
  fillProject(doc, dir, {"one.rms", "narrow.rms", "three.rms"}, 400);
  CFileComparison c(doc.m_files, 2);
  ASSERT_TRUE(c.LoadComparisonValues(doc, nullptr));
  EXPECT_FALSE(c.cancelled);
  EXPECT_EQ(c.counted, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(c.uncounted, (std::vector<std::string>{doc.m_folder + "narrow.rms"}));
  EXPECT_EQ(c.Damage()[1], (std::vector<double>{0.0, 0.0}));
  const auto damage = c.Damage();
  const auto maxima = c.Values(kMaximum);
  ASSERT_GT(damage[2][1], 0.0);
  // Counted again and cancelled at once: the values of the counting before stay, whole.
  kv::ScriptedProgressSink sink;
  CAbort cancel(sink, report);
  report.queueAnswer(kv::MsgAnswer::Yes);
  cancel.OnCancel();
  EXPECT_FALSE(c.LoadComparisonValues(doc, &cancel));
  EXPECT_TRUE(c.cancelled);
  EXPECT_EQ(c.Damage(), damage);
  EXPECT_EQ(c.Values(kMaximum), maxima);
  EXPECT_EQ(c.counted, (std::vector<bool>{true, false, true}));
  // No file that can be counted: that is a failure, every file named.
  CKolvarDoc narrow;
  fillProject(narrow, dir, {"narrow.rms", "missing.rms"}, 400);
  CFileComparison none(narrow.m_files, 2);
  EXPECT_FALSE(none.LoadComparisonValues(narrow, nullptr));
  EXPECT_TRUE(none.cancelled);
  EXPECT_EQ(none.uncounted, (std::vector<std::string>{narrow.m_folder + "narrow.rms", narrow.m_folder + "missing.rms"}));
}

TEST(FileComparison, WritesAndReadsBackTheComparisonFile) {
  kvtest::TempDir dir;
  svctest::writeLuran(dir / "one.rms", 2, 300, [](std::uint64_t s, int c) {
    return c * 10.0 * std::sin(0.3 * static_cast<double>(s));
  });
  svctest::writeLuran(dir / "two.rms", 2, 300, [](std::uint64_t s, int c) {
    return (3 - c) * 30.0 * std::cos(0.2 * static_cast<double>(s));
  });
  CKolvarDoc doc;
  fillProject(doc, dir, {"one.rms", "two.rms"}, 300);
  CFileComparison counted(doc.m_files, 2);
  ASSERT_TRUE(counted.LoadComparisonValues(doc, nullptr));
  ASSERT_TRUE(std::filesystem::exists(dir / "Mix.MFA"));
  CFileComparison read(doc.m_files, 2);
  ASSERT_TRUE(read.ReadComparisonFile(dir.path().string() + "/Mix.MFA", CFileComparison::ChannelParams(doc)));
  for (int f = 0; f < 2; ++f)
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(read.Values(kMaximum)[f][k], counted.Values(kMaximum)[f][k], 1e-3);
      EXPECT_NEAR(read.Values(kMinimum)[f][k], counted.Values(kMinimum)[f][k], 1e-3);
      EXPECT_NEAR(read.Damage()[f][k], counted.Damage()[f][k], 1e-6 * counted.Damage()[f][k]);
    }
}

}  // namespace

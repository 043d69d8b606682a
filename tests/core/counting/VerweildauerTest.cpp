#include "core/counting/Verweildauer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numeric>

#include "CountingTestSupport.h"
#include "core/counting/EvaluationSettings.h"
#include "core/counting/FestFile.h"
#include "core/dataio/MemoryFormat.h"
#include "core/general/Abort.h"
#include "core/general/Damage.h"
#include "core/general/MainClassInfo.h"
#include "core/general/ReportFile.h"
#include "office/Workbook.h"
#include "platform/Clock.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A float file whose steps are physical values; it records the count arrays stored into it.
struct TalFile : CMemoryFormat {
  TalFile(int n, std::vector<std::vector<double>> steps, double rate = 1.0)
      : CMemoryFormat(n, std::move(steps), 2) {
    SetSampleRate(rate, -1);
    for (int c = 1; c <= n; ++c) {
      Channel(c)->sampleRate = rate;
      SetChannelName(c, std::string(1, static_cast<char>('A' + c - 1)));
      SetChannelUnit(c, "u" + std::to_string(c));
    }
  }
  void WriteCountMatrix(int c, int column, const double*, const double*,
                        const std::uint64_t* cells) override {
    stored.push_back({c, column, cells});
  }
  struct Stored {
    int c, column;
    const std::uint64_t* cells;
  };
  std::vector<Stored> stored;
};

std::vector<CMainClassInfo> classes(int channels, int n, double lower, double upper) {
  std::vector<CMainClassInfo> v(static_cast<std::size_t>(channels));
  for (auto& ci : v) {
    ci.ClassCount = n;
    ci.Lower = lower;
    ci.Upper = upper;
    ci.ClassWidth = (upper - lower) / n;
  }
  return v;
}

CChannelCombinationLists lists(std::vector<unsigned> a1, std::vector<unsigned> a2 = {0},
                               std::vector<unsigned> a3 = {0}) {
  CChannelCombinationLists l;
  l.Axis[0] = std::move(a1);
  l.Axis[1] = std::move(a2);
  l.Axis[2] = std::move(a3);
  return l;
}

int run(CVerweildauer& v, std::uint64_t first, std::uint64_t last, CAbort* progress = nullptr,
        CReportFile* log = nullptr) {
  CEvaluationArgs a;
  a.First = first;
  a.Last = last;
  a.Progress = progress;
  a.Log = log;
  return v.ProcessChannel(a);
}

const std::uint64_t* counts(CVerweildauer& v, int i) {
  void* p = nullptr;
  v.GetResult(i, p);
  return static_cast<const std::uint64_t*>(p);
}

// Numbers in [0, 1) from a fixed seed.
struct UnitRandom {
  std::uint64_t state;
  double operator()() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

// The one-axis counts of a single-channel series over n classes from L to U, against the
// class index routine sample by sample.
void ExpectCountsOfTheClassIndexRoutine(const std::vector<std::vector<double>>& steps, int n, double L, double U) {
  const double w = (U - L) / n;
  TalFile file(1, steps);
  const auto cls = classes(1, n, L, U);
  const auto l = lists({0, 1});
  CVerweildauer v(n, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(v, 1, steps.size()), 0);
  std::vector<std::uint64_t> expected(n + 1, 0);
  for (const auto& s : steps) ++expected[GetClassIndex(nullptr, n, L + n * w, L, w, s[0])];
  const std::uint64_t* c = counts(v, 1);
  EXPECT_EQ(std::vector<std::uint64_t>(c, c + n + 1), expected);
}

// One period of a sine over the class range: the share of class k is the arc sine of its
// limits over pi; each limit the sampled sine crosses twice moves a count by at most one.
TEST(Verweildauer, SineAgainstTheArcSineLaw) {
  const int N = 100000, n = 10;
  const double A = 5.0;
  std::vector<std::vector<double>> steps(N, std::vector<double>(1));
  for (int j = 0; j < N; ++j) steps[j][0] = A * std::sin(2 * kPi * (j + 0.5) / N);
  TalFile file(1, steps);
  const auto cls = classes(1, n, -A, A);
  const auto l = lists({0, 1});
  CVerweildauer v(n, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(v, 1, N), 0);
  const double w = 2 * A / n;
  const std::uint64_t* c = counts(v, 1);
  for (int k = 0; k <= n; ++k) {
    const double lo = k == 0 ? -A : -A + (k - 0.5) * w;
    const double hi = k == n ? A : -A + (k + 0.5) * w;
    const double share = (std::asin(hi / A) - std::asin(lo / A)) / kPi;
    EXPECT_NEAR(static_cast<double>(c[k]), N * share, 4.0) << "class " << k;
  }
  EXPECT_EQ(std::accumulate(c, c + n + 1, std::uint64_t{0}), static_cast<std::uint64_t>(N));
  EXPECT_NEAR(v.GetMeanValue(1), 0.0, 1e-12);
  EXPECT_NEAR(v.GetRmsValue(1), A / std::sqrt(2.0), 1e-12);
}

// A ramp from the lower to the upper limit spends in every class the share of its length.
TEST(Verweildauer, RampSpendsTheClassLengthInEveryClass) {
  const int N = 10001, n = 8;
  const double L = -4.0, U = 4.0;
  std::vector<std::vector<double>> steps(N, std::vector<double>(1));
  for (int j = 0; j < N; ++j) steps[j][0] = L + (U - L) * j / (N - 1);
  TalFile file(1, steps);
  const auto cls = classes(1, n, L, U);
  const auto l = lists({0, 1});
  CVerweildauer v(n, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(v, 1, N), 0);
  const std::uint64_t* c = counts(v, 1);
  for (int k = 0; k <= n; ++k) {
    const double length = (k == 0 || k == n) ? 0.5 : 1.0;  // classes of width 1
    EXPECT_NEAR(static_cast<double>(c[k]), N * length / (U - L), 1.0) << "class " << k;
  }
  // Mean and RMS of the ramp: 0 and A^2 (N + 1) / (3 (N - 1)) under the root.
  EXPECT_NEAR(v.GetMeanValue(1), 0.0, 1e-12);
  EXPECT_NEAR(v.GetRmsValue(1), std::sqrt(16.0 * (N + 1) / (3.0 * (N - 1))), 1e-12);
}

// Values on and beside every class edge of awkward limits land where the class-index routine
// puts them.
TEST(Verweildauer, ClassesAtTheEdgesAreThoseOfTheClassIndexRoutine) {
  const int n = 37;
  const double L = -3.3, U = 7.1, w = (U - L) / n;
  std::vector<std::vector<double>> steps;
  for (int k = -1; k <= n + 1; ++k) {
    const double edge = L + (k + 0.5) * w;
    for (double v : {edge, std::nextafter(edge, -1e9), std::nextafter(edge, 1e9), L + k * w})
      steps.push_back({v});
  }
  ExpectCountsOfTheClassIndexRoutine(steps, n, L, U);
}

// The counting's class quotient is formed in two ways, by the range's distance from zero in
// class widths: ranges on both sides of that limit, and far from zero, where rounding of the
// limits themselves is largest, every class edge and its neighbours and values between them
// over a few blocks.
TEST(Verweildauer, EdgesOfRangesNearAndFarFromZeroAreThoseOfTheClassIndexRoutine) {
  struct Range {
    int n;
    double lower, upper;
  };
  const Range ranges[] = {
      {64, -10.0, 10.0},
      {20, 1048000.0 - 20.0, 1048000.0},  // just inside the limit of 2^20 class widths
      {20, 1049000.0 - 20.0, 1049000.0},  // just beyond it
      {64, -2.5e7, -2.5e7 + 6.4},
      {50, 1.0e9, 1.0e9 + 0.5},
      {7, 3.0e8, 3.0e8 + 1.0},  // a one-step quotient puts two class edges into the class above
      {7, -1.0e-3, 3.0e-3},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.n << " classes from " << r.lower << " to " << r.upper);
    const double w = (r.upper - r.lower) / r.n;
    std::vector<std::vector<double>> steps;
    UnitRandom next{99};
    while (steps.size() < 20000) {
      const double edge = r.lower + (std::floor(next() * (r.n + 2)) - 0.5) * w;
      for (double v : {edge, std::nextafter(edge, -1e300), std::nextafter(edge, 1e300),
                       edge + w * (next() - 0.5)})
        steps.push_back({v});
    }
    ExpectCountsOfTheClassIndexRoutine(steps, r.n, r.lower, r.upper);
  }
}

// Over several blocks and an odd length, mixed values: random ones, class edges and their
// neighbours, the outer limits and values far outside. Every sample must land in
// the class the class index routine gives it, whichever way the counting loop classes them.
TEST(Verweildauer, LongMixedSeriesMatchesTheClassIndexRoutineSampleBySample) {
  const int n = 64;
  const double L = -123.4, U = 98.7, w = (U - L) / n;
  std::vector<std::vector<double>> steps;
  UnitRandom next{12345};
  for (int k = 0; k < 10007; ++k) {
    const double r = next();
    double v;
    if (r < 0.5) {
      v = L - 5.0 + (U - L + 10.0) * next();
    } else if (r < 0.9) {
      const double edge = L + (std::floor(next() * (n + 2)) - 0.5) * w;
      const double pick = next();
      v = pick < 0.34 ? edge : pick < 0.67 ? std::nextafter(edge, -1e300) : std::nextafter(edge, 1e300);
    } else {
      const double extremes[] = {L, U, L + n * w, 1e6, -1e6, 0.0, -0.0};
      v = extremes[static_cast<int>(next() * 7) % 7];
    }
    steps.push_back({v});
  }
  ExpectCountsOfTheClassIndexRoutine(steps, n, L, U);
}

// A series that stays in a class for runs of every length from 1 to 40 samples, so that runs
// of whole groups of eight begin and end at every place within a group and in every block,
// counted against the class index routine sample by sample.
TEST(Verweildauer, RunsInOneClassOfEveryLengthMatchTheClassIndexRoutine) {
  const int n = 64;
  const double L = -10.0, U = 10.0;
  std::vector<std::vector<double>> steps;
  UnitRandom next{777};
  for (int len = 1; steps.size() < 70000; len = len % 40 + 1) {
    const double v = L - 1.0 + (U - L + 2.0) * next();
    for (int k = 0; k < len; ++k) steps.push_back({v});
  }
  ExpectCountsOfTheClassIndexRoutine(steps, n, L, U);
}

// A signal that stays in a class for many samples is classed by eights at once where they lie
// well inside the class: runs that creep over every class edge in steps of a hundred-
// thousandth of the class width, so that eights begin and end just inside, on and beyond the
// part of a class taken at once, and that part's neighbours, against the class index routine.
TEST(Verweildauer, RunsCreepingOverEveryClassEdgeMatchTheClassIndexRoutine) {
  const int n = 24;
  const double L = -7.7, U = 5.3, w = (U - L) / n;
  std::vector<std::vector<double>> steps;
  for (int k = 0; k <= n + 1; ++k) {
    const double edge = L + (k - 0.5) * w;
    for (int j = -400; j <= 400; ++j) steps.push_back({edge + j * 1e-5 * w});
    // Back down the other way, ending on the edge and its neighbours.
    for (int j = 60; j >= -60; j -= 3) steps.push_back({edge + j * 1e-5 * w});
    for (double v : {edge, std::nextafter(edge, -1e300), std::nextafter(edge, 1e300)})
      for (int r = 0; r < 9; ++r) steps.push_back({v});
  }
  ExpectCountsOfTheClassIndexRoutine(steps, n, L, U);
}

// Classes of width 1 centred on 0, 1, 2; every sample's cell worked out by hand.
TEST(Verweildauer, CellsOfOneTwoAndThreeAxes) {
  TalFile file(3, {{0, 1, 2}, {2, 0, 1}, {1, 1, 1}, {0, 1, 2}, {0.4, 1.6, 0.6}});
  const auto cls = classes(3, 2, 0.0, 2.0);
  struct Case {
    CChannelCombinationLists l;
    int d;
    std::vector<std::pair<std::size_t, std::uint64_t>> cells;
  } cases[] = {
      {lists({0, 1}), 1, {{0, 3}, {1, 1}, {2, 1}}},
      {lists({0, 1}, {0, 2}), 2, {{3, 2}, {2, 1}, {4, 1}, {6, 1}}},
      {lists({0, 1}, {0, 2}, {0, 3}), 3, {{21, 2}, {11, 1}, {13, 1}, {15, 1}}},
  };
  for (const Case& c : cases) {
    CVerweildauer v(2, cls, &file, nullptr, c.l, "", "", "", 0, nullptr);
    ASSERT_EQ(v.GetState(), c.d);
    ASSERT_EQ(v.CellCount(), static_cast<std::size_t>(std::pow(3, c.d)));
    ASSERT_EQ(run(v, 1, 5), 0);
    std::vector<std::uint64_t> expected(v.CellCount(), 0);
    for (const auto& [cell, count] : c.cells) expected[cell] = count;
    const std::uint64_t* got = counts(v, 1);
    EXPECT_EQ(std::vector<std::uint64_t>(got, got + v.CellCount()), expected) << "d " << c.d;
    if (c.d > 1) {
      EXPECT_EQ(v.GetMeanValue(1), 0.0);
      EXPECT_EQ(v.GetRmsValue(1), 0.0);
    } else {
      EXPECT_DOUBLE_EQ(v.GetMeanValue(1), 3.4 / 5);
    }
  }
}

// More combinations than the file has channels: every list position keeps its own sums.
TEST(Verweildauer, MeanAndRmsFollowListPositionsBeyondTheChannelCount) {
  TalFile file(2, {{1, 10}, {3, 20}});
  const auto cls = classes(2, 4, -100.0, 100.0);
  const auto l = lists({0, 2, 1, 2, 1, 1});
  CVerweildauer v(4, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(v, 1, 2), 0);
  const double mean[] = {15, 2, 15, 2, 2};
  const double rms[] = {std::sqrt(250.0), std::sqrt(5.0), std::sqrt(250.0), std::sqrt(5.0),
                        std::sqrt(5.0)};
  for (int i = 1; i <= 5; ++i) {
    EXPECT_DOUBLE_EQ(v.GetMeanValue(i), mean[i - 1]) << i;
    EXPECT_DOUBLE_EQ(v.GetRmsValue(i), rms[i - 1]) << i;
  }
  void* p = nullptr;
  EXPECT_THROW(v.GetResult(6, p), std::invalid_argument);
  EXPECT_THROW(v.GetResult(0, p), std::invalid_argument);
}

TEST(Verweildauer, ValuesOutsideTheRangeGoToTheOuterClassesAndTheLog) {
  kvtest::TempDir dir;
  TalFile file(2, {{5, 1}, {-1, 1}, {1, 9}, {-3, -7}});
  const auto cls = classes(2, 2, 0.0, 2.0);
  const auto l = lists({0, 1}, {0, 2});
  CReportFile log;
  log.OpenLog(CFilename((dir / "a.log").string()), 1);
  CVerweildauer v(2, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(v, 1, 4, nullptr, &log), 0);
  EXPECT_TRUE(log.Close());
  const std::uint64_t* c = counts(v, 1);
  EXPECT_EQ(c[2 + 3 * 1], 1u);  // (5 -> class 2, 1 -> class 1)
  EXPECT_EQ(c[0 + 3 * 1], 1u);
  EXPECT_EQ(c[1 + 3 * 2], 1u);
  EXPECT_EQ(c[0 + 3 * 0], 1u);
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines(dir / "a.log", lines));
  std::vector<std::string> range;
  for (const std::string& s : lines)
    if (s.find("counting (") != std::string::npos) range.push_back(s);
  // Axis 2 is classed first; two lines per value and axis.
  EXPECT_EQ(range, (std::vector<std::string>{
                       "Overflow counting (nValue=5)", "Overflow counting (dValue=5.000000)",
                       "Underflow counting (nValue=-1)", "Underflow counting (dValue=-1.000000)",
                       "Overflow counting (nValue=9)", "Overflow counting (dValue=9.000000)",
                       "Underflow counting (nValue=-7)", "Underflow counting (dValue=-7.000000)",
                       "Underflow counting (nValue=-3)", "Underflow counting (dValue=-3.000000)"}));
}

TEST(Verweildauer, CancelKeepsTheSamplesCountedSoFar) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  const int N = 30000;
  TalFile file(1, std::vector<std::vector<double>>(N, {0.0}));
  const auto cls = classes(1, 10, -1.0, 1.0);
  const auto l = lists({0, 1});
  // One worker stops after the first block; several may finish the blocks they have begun,
  // and the bar then shows what was counted.
  for (unsigned workers : {1u, 4u}) {
    SCOPED_TRACE(workers);
    kv::setWorkerCount(workers);
    CVerweildauer v(10, cls, &file, nullptr, l, "", "", "", 0, nullptr);
    kv::ScriptedProgressSink sink;
    CAbort abort(sink, report);
    report.queueAnswer(kv::MsgAnswer::Yes);
    abort.OnCancel();
    const int result = run(v, 1, N, &abort);
    kv::setWorkerCount(0);
    ASSERT_EQ(result, 1);
    // A channel at the centre of its range: one cell holds every counted sample.
    const std::uint64_t counted = counts(v, 1)[5];
    EXPECT_GT(counted, 0u);
    if (workers == 1) {
      EXPECT_LT(counted, static_cast<std::uint64_t>(N));
    }
    EXPECT_LE(counted, static_cast<std::uint64_t>(N));
    EXPECT_EQ(std::accumulate(counts(v, 1), counts(v, 1) + v.CellCount(), std::uint64_t{0}),
              counted);
    EXPECT_EQ(static_cast<int>(counted * 100 / N), abort.ShownPercent());
  }

  CVerweildauer whole(10, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(whole, 1, N), 0);
  EXPECT_EQ(counts(whole, 1)[5], static_cast<std::uint64_t>(N));
}

TEST(Verweildauer, CountsThatDoNotFitAreRefusedWithAMessage) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  TalFile file(3, {{0, 0, 0}});
  const auto cls = classes(3, 60000, -1.0, 1.0);
  const auto l = lists({0, 1}, {0, 2}, {0, 3});
  CVerweildauer v(60000, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  EXPECT_FALSE(v.IsInitialised());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "zuwenig Speicher um Aktion durchzuführen");
  EXPECT_EQ(report.requests()[0].caption, "Bereichsüberschreitung");
  EXPECT_EQ(run(v, 1, 1), 1);
}

TEST(Verweildauer, BadListsAreInvalidArguments) {
  TalFile file(2, {{0, 0}});
  const auto cls = classes(2, 4, -1.0, 1.0);
  // A channel the file lacks, the placeholder as a channel, an axis list shorter than axis 1,
  // an axis-3 list without an axis-2 list.
  const CChannelCombinationLists bad[] = {lists({0, 3}), lists({0, 0}), lists({0, 1, 2}, {0, 1}),
                                          lists({0, 1}, {0}, {0, 2})};
  for (const auto& l : bad) {
    CVerweildauer v(4, cls, &file, nullptr, l, "", "", "", 0, nullptr);
    EXPECT_THROW(run(v, 1, 1), std::invalid_argument);
  }
}

// ---- FEST datasets -----------------------------------------------------------------------------

class TimeAtLevelFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kv::setClock(&m_clock);
  }
  void TearDown() override { kv::setClock(nullptr); }

  // The lines of the file after its 8-line file header.
  std::vector<std::string> datasets(const CFilename& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(kv::readTextLines(path.ToPath(), lines));
    if (lines.size() < 8) return {};
    return std::vector<std::string>(lines.begin() + 8, lines.end());
  }
  template <typename Write>
  std::vector<std::string> write(int mode, int type, int n, std::uint64_t N, Write w) {
    CFestFile f(CFilename((m_dir / "run.RMS").string()), mode, type, n, "Objekt", "Lauf", N);
    EXPECT_EQ(f.OpenForWrite(), 1);
    f.WriteHeader(".RMS");
    EXPECT_EQ(w(f), 1);
    EXPECT_TRUE(f.Close());
    return datasets(f.GetPath());
  }

  kv::ManualClock m_clock{1772892309};
  kvtest::TempDir m_dir;
  const std::string t1 = "Objekt" + std::string(34, ' ');
  const std::string t2 = "Lauf" + std::string(36, ' ');
};

TEST_F(TimeAtLevelFileTest, Dataset213BothVariants) {
  TalFile file(3, {{0, 0, 0}}, 100.0);
  file.SetChannelName(3, "Kraft");
  file.SetChannelUnit(3, "kN");
  const auto ci = classes(1, 4, -2.0, 2.0)[0];
  const std::vector<std::uint64_t> m = {0, 3, 0, 5, 2};
  const auto fixed = write(0, 501, 4, 10, [&](CFestFile& f) {
    return f.WriteTimeAtLevel(m, file, 3, ci, 0.25, 1.5, nullptr);
  });
  EXPECT_EQ(fixed, (std::vector<std::string>{
                       "    -1", "   213   VERWEILDAUER", t1, t2, "Kraft" + std::string(15, ' '),
                       "kN        ", std::string(10, ' '), "         3         4",
                       "    1.0000    0.0000 0.0100000      0.10",
                       "    0.2500    1.5000   -1.5000    2.0000", "SEKUNDEN",
                       "         0    0.0000    -2.000    -1.500     0.000     0.000",
                       "         1    0.0300    -1.500    -0.500     0.000     0.000",
                       "         2    0.0000    -0.500     0.500     0.000     0.000",
                       "         3    0.0500     0.500     1.500     0.000     0.000",
                       "         4    0.0200     1.500     2.000     0.000     0.000", "    -1"}));

  CEvaluationSettings percent;
  percent.TimeAtLevelOutput = TAL_PERCENT;
  const auto tab = write(1, 501, 4, 10, [&](CFestFile& f) {
    return f.WriteTimeAtLevel(m, file, 3, ci, 0.25, 1.5, &percent);
  });
  EXPECT_EQ(tab, (std::vector<std::string>{
                     "     -1", "    213\t   VERWEILDAUER", " " + t1, " " + t2,
                     " Kraft" + std::string(15, ' '), " kN        ", " " + std::string(10, ' '),
                     "          3\t         4", "     1.0000\t    0.0000\t 0.0100000\t      0.10",
                     " 0.250\t1.500\t-1.500\t2.000",
                     " PROZENT \tKl.Untergr.\tKl.Obergr.\tVerw.dauer",
                     " 0\t-2.000\t-1.500\t\t0.000\t0.000", " 1\t-1.500\t-0.500\t30.000\t0.000\t0.000",
                     " 2\t-0.500\t0.500\t\t0.000\t0.000", " 3\t0.500\t1.500\t50.000\t0.000\t0.000",
                     " 4\t1.500\t2.000\t20.000\t0.000\t0.000", "     -1"}));
}

// The lowest and highest level are the outer limits of the lowest and highest occupied class,
// the top class included.
TEST_F(TimeAtLevelFileTest, Dataset213LevelsReachTheOccupiedClasses) {
  TalFile file(1, {{0}}, 100.0);
  const auto ci = classes(1, 4, -2.0, 2.0)[0];
  struct Case {
    std::vector<std::uint64_t> m;
    const char* stats;
  } cases[] = {
      {{0, 3, 0, 5, 2}, "   -1.5000    2.0000"},
      {{0, 0, 0, 0, 7}, "    1.5000    2.0000"},
      {{7, 0, 0, 0, 0}, "   -2.0000   -1.5000"},
      {{0, 1, 0, 1, 0}, "   -1.5000    1.5000"},
      {{0, 0, 1, 0, 0}, "   -0.5000    0.5000"},
      {{0, 0, 0, 0, 0}, "   -2.0000    2.0000"},
  };
  for (const Case& c : cases) {
    const auto lines = write(0, 501, 4, 10, [&](CFestFile& f) {
      return f.WriteTimeAtLevel(c.m, file, 1, ci, 0.0, 0.0, nullptr);
    });
    ASSERT_GT(lines.size(), 9u);
    EXPECT_EQ(lines[9], std::string("    0.0000    0.0000") + c.stats) << c.m[0] << c.m[4];
  }
}

TEST_F(TimeAtLevelFileTest, LabelAndValueOfEachKind) {
  TalFile file(1, {{0}}, 100.0);
  const auto ci = classes(1, 4, -2.0, 2.0)[0];
  const std::vector<std::uint64_t> m = {0, 3, 0, 5, 2};
  struct Case {
    int kind;
    const char* label;
    const char* row1;
  } cases[] = {
      {1, "PROZENT ", "         1   30.0000    -1.500    -0.500     0.000     0.000"},
      {2, "PUNKTE  ", "         13    -1.500    -0.500     0.000     0.000"},
      {4, "SEKUNDEN", "         1    0.0300    -1.500    -0.500     0.000     0.000"},
      {8, "ÜBERROLL", "         1   30.0000    -1.500    -0.500     0.000     0.000"},
      {0, "SEKUNDEN", "         1    0.0300    -1.500    -0.500     0.000     0.000"},
      {9, "SEKUNDEN", "         1    0.0300    -1.500    -0.500     0.000     0.000"},
  };
  // The file is the same in the English program: its readers know only the format's words.
  for (const bool english : {false, true}) {
    if (english)
      for (const int id : {1627, 1628, 1629, 1630, 1631, 1632}) kv::SetStringOverride(id, "ENGLISH");
    for (const Case& c : cases) {
      CEvaluationSettings s;
      s.TimeAtLevelOutput = static_cast<std::int16_t>(c.kind);
      const auto lines = write(0, 501, 4, 10, [&](CFestFile& f) {
        return f.WriteTimeAtLevel(m, file, 1, ci, 0.0, 0.0, &s);
      });
      ASSERT_GT(lines.size(), 12u);
      EXPECT_EQ(lines[1], "   213   VERWEILDAUER") << english;
      EXPECT_EQ(lines[10], c.label) << c.kind << " english " << english;
      EXPECT_EQ(lines[12], c.row1) << c.kind;
    }
  }
  kv::ClearStringOverrides();
}

TEST_F(TimeAtLevelFileTest, Dataset214BothVariants) {
  TalFile file(2, {{0, 0}}, 10.0);
  auto cls = classes(2, 1, 0.0, 2.0);
  cls[1].Lower = -1.0;
  cls[1].Upper = 1.0;
  const std::vector<std::uint64_t> m = {1, 2, 0, 3};  // c(i, j) at i + 2 j
  CEvaluationSettings samples;
  samples.TimeAtLevelOutput = TAL_SAMPLES;
  const std::string names = "A" + std::string(19, ' ') + " / B" + std::string(19, ' ');
  const std::string units = "u1        " + std::string("           / ") + "u2        ";
  const std::string blanks = std::string(10, ' ') + "           / " + std::string(10, ' ');
  const auto fixed = write(0, 502, 1, 6, [&](CFestFile& f) {
    return f.WriteTimeAtLevel2D(m, file, 1, 2, cls[0], cls[1], &samples);
  });
  EXPECT_EQ(fixed, (std::vector<std::string>{
                       "    -1", "   214   VERWEILDAUER", t1, t2, names, units, blanks,
                       "         1         1", "         2         1", "    0.1000    0.0000",
                       "    0.1000    0.0000", " 0.1000000      0.60", "PUNKTE  ",
                       "         01     0.000     1.000     0.000     0.000", "10",
                       "         15     1.000     2.000     0.000     0.000", "23",
                       "         03   -1.0000    0.0000    0.0000    0.0000",
                       "         13    0.0000    1.0000    0.0000    0.0000", "    -1"}));
  const auto tab = write(1, 502, 1, 6, [&](CFestFile& f) {
    return f.WriteTimeAtLevel2D(m, file, 1, 2, cls[0], cls[1], &samples);
  });
  EXPECT_EQ(tab, (std::vector<std::string>{
                     "     -1", "    214\t   VERWEILDAUER", " " + t1, " " + t2, " " + names,
                     " " + units, " " + blanks, "          1\t         1", "          2\t         1",
                     "     0.1000\t    0.0000", "     0.1000\t    0.0000",
                     "  0.1000000\t      0.60", " PUNKTE  ", " \t\t0\t1", " \t\t1.000\t2.000",
                     " 0\t0.000\t1\t2\t3", " 1\t1.000\t\t3\t3", " \t\t1\t5", "     -1"}));

  // Roll-overs: axis 1 is the speed, class i at L1 + (i + 1/2) w1 = 1 and 3 per minute.
  CEvaluationSettings roll;
  roll.TimeAtLevelOutput = TAL_ROLLOVERS;
  const auto r = write(0, 502, 1, 6, [&](CFestFile& f) {
    return f.WriteTimeAtLevel2D(m, file, 1, 2, cls[0], cls[1], &roll);
  });
  ASSERT_EQ(r.size(), 20u);
  EXPECT_EQ(r[12], "ÜBERROLL");
  EXPECT_EQ(r[15], "         1    0.0250     1.000     2.000     0.000     0.000");
  EXPECT_EQ(r[16], "    0.0100    0.0150");
  EXPECT_EQ(r[18], "         1    0.0150    0.0000    1.0000    0.0000    0.0000");
}

TEST_F(TimeAtLevelFileTest, Dataset215SkipsEmptyPlanes) {
  TalFile file(3, {{0, 0, 0}}, 10.0);
  const auto cls = classes(3, 1, 0.0, 2.0);
  std::vector<std::uint64_t> m(8, 0);
  m[1 + 0 + 0] = 2;  // plane 1, axis-2 class 0, axis-3 class 0
  m[1 + 2 + 4] = 1;  // plane 1, classes 1 and 1
  CEvaluationSettings samples;
  samples.TimeAtLevelOutput = TAL_SAMPLES;
  const std::string names = "A" + std::string(19, ' ') + " / B" + std::string(19, ' ') + " / C" +
                            std::string(19, ' ');
  const std::string units = "u1        " + std::string("           / ") + "u2        " +
                            "           / " + "u3        ";
  const std::string blanks = std::string(10, ' ') + "           / " + std::string(10, ' ') +
                             "           / " + std::string(10, ' ');
  const auto fixed = write(0, 503, 1, 3, [&](CFestFile& f) {
    return f.WriteTimeAtLevel3D(m, file, 1, 2, 3, cls[0], cls[1], cls[2], &samples);
  });
  EXPECT_EQ(fixed,
            (std::vector<std::string>{
                "    -1", "   215   VERWEILDAUER", t1, t2, names, units, blanks,
                "         1         1         0         0", "         2         1         0         0",
                "         3         1         0         0", "    0.1000    0.1000    0.1000",
                " 0.1000000      0.30", "PUNKTE  ",
                "----------         1     1.000     2.000         0     0.000     1.000----------",
                "20",
                "----------         1     1.000     2.000         1     1.000     2.000----------",
                "01", "----------         0     0.000     1.000",
                "----------         1     1.000     2.000", "    -1"}));
  const auto tab = write(1, 503, 1, 3, [&](CFestFile& f) {
    return f.WriteTimeAtLevel3D(m, file, 1, 2, 3, cls[0], cls[1], cls[2], &samples);
  });
  EXPECT_EQ(tab, (std::vector<std::string>{
                     "     -1", "    215\t   VERWEILDAUER", " " + t1, " " + t2, " " + names,
                     " " + units, " " + blanks, "          1\t         1\t         0\t         0",
                     "          2\t         1\t         0\t         0",
                     "          3\t         1\t         0\t         0",
                     "     0.1000\t    0.1000\t    0.1000", "  0.1000000\t      0.30", " PUNKTE  ",
                     " 1\t1.000\t2.000", " \t\t0\t1", " \t\t1.000\t2.000", " 0\t1.000\t2\t\t2",
                     " 1\t2.000\t\t1\t1", " \t\t2\t1", "     -1"}));
}

TEST_F(TimeAtLevelFileTest, WriteResultsByFlags) {
  TalFile file(1, {{0.5}, {0.5}, {-0.5}, {0.5}}, 2.0);
  const auto cls = classes(1, 2, -1.0, 1.0);
  const auto l = lists({0, 1});
  CEvaluationSettings percent;
  percent.TimeAtLevelOutput = TAL_PERCENT;
  CVerweildauer v(2, cls, &file, nullptr, l, "Objekt", "Lauf", "", 0, &percent);
  ASSERT_EQ(run(v, 1, 4), 0);
  const std::string base = (m_dir / "run.RMS").string();
  v.WriteResults(base, 0x01 | 0x80);
  EXPECT_TRUE(std::filesystem::is_empty(m_dir.path()));

  v.WriteResults(base, 0x20 | 0x40);
  const auto fixed = datasets(CFilename((m_dir / "run.FV1").string()));
  const auto tab = datasets(CFilename((m_dir / "run.EV1").string()));
  ASSERT_EQ(fixed.size(), 15u);
  ASSERT_EQ(tab.size(), 15u);
  EXPECT_EQ(fixed[9], "    0.2500    0.5000   -0.5000    1.0000");  // mean and RMS of the run
  EXPECT_EQ(fixed[10], "PROZENT ");
  EXPECT_EQ(fixed[12], "         1   25.0000    -0.500     0.500     0.000     0.000");
  EXPECT_EQ(tab[12], " 1\t-0.500\t0.500\t25.000\t0.000\t0.000");
  // Only the tab-separated file becomes a workbook.
  const auto book = kv::office::Workbook::load(m_dir / "run_EV1.XLSX");
  ASSERT_TRUE(book.has_value());
  ASSERT_EQ(book->sheets().size(), 1u);
  EXPECT_EQ(book->sheets()[0].name(), "run");
  EXPECT_EQ(book->sheets()[0].number(20, 3), 25.0);  // the row of class 1
  EXPECT_FALSE(std::filesystem::exists(m_dir / "run_FV1.XLSX"));
}

TEST_F(TimeAtLevelFileTest, FilesAreTheSameForOneAndForFourWorkers) {
  // Several blocks of three channels; one axis (mean and RMS printed) and two axes.
  const int N = 50003;
  std::vector<std::vector<double>> steps(N, std::vector<double>(3));
  for (int s = 0; s < N; ++s)
    steps[s] = {std::sin(s * 0.01) * 9.0, std::fmod(s * 0.37, 21.0) - 10.5,
                std::cos(s * 0.003) * 4.0 + std::sin(s * 0.11)};
  TalFile file(3, steps, 256.0);
  const auto cls = classes(3, 16, -8.0, 8.0);
  const CChannelCombinationLists combos[2] = {lists({0, 1, 2, 3, 2}), lists({0, 1, 3}, {0, 2, 1})};
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    std::string fest[2];
    for (int k = 0; k < 2; ++k) {
      kv::setWorkerCount(k == 0 ? 1 : 4);
      CVerweildauer v(16, cls, &file, nullptr, combos[c], "Objekt", "Lauf", "", 0, nullptr);
      const int result = run(v, 2, N - 3);
      kv::setWorkerCount(0);
      ASSERT_EQ(result, 0);
      // The same path for both: the header holds it.
      v.WriteResults((m_dir / "run.RMS").string(), 0x20);
      fest[k] = kvtest::readBytes(m_dir / (c == 0 ? "run.FV1" : "run.FV2"));
    }
    EXPECT_GT(fest[0].size(), 500u);
    EXPECT_EQ(fest[0], fest[1]);
  }
}

TEST_F(TimeAtLevelFileTest, WriteFestFileStoresAccumulatedCountsInSeconds) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  TalFile file(1, {{0}}, 2.0);
  TalFile result(1, {{0}}, 2.0);
  result.SetMainPath(CFilename((m_dir / "sum.RAI").string()));
  const auto cls = classes(1, 2, -1.0, 1.0);
  const auto l = lists({0, 1, 1, 1});
  CEvaluationSettings percent;
  percent.TimeAtLevelOutput = TAL_PERCENT;
  CVerweildauer v(2, cls, &file, &result, l, "Objekt", "Lauf", "", 0, &percent);
  const std::vector<std::uint64_t> a = {1, 2, 3}, b = {0, 4, 0}, c = {6, 0, 0};
  const std::vector<const std::uint64_t*> arrays = {a.data(), b.data(), c.data()};
  std::vector<CVerweilInfo> info(4);
  info[1].m_first = 0.125;
  info[1].m_second = 0.5;
  kv::ScriptedProgressSink sink;
  CAbort abort(sink, report);

  // No file flag: no FEST file, but every array is stored.
  EXPECT_EQ(v.WriteFestFile(&abort, nullptr, "", "", 0, arrays, 6, &info), 0);
  EXPECT_FALSE(std::filesystem::exists(m_dir / "sum.FV1"));
  ASSERT_EQ(result.stored.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(result.stored[i].c, i + 1);
    EXPECT_EQ(result.stored[i].cells, arrays[i]);
  }
  EXPECT_EQ(abort.ShownPercent(), 100);  // 100, 133, 166: only the first is drawn

  EXPECT_EQ(v.WriteFestFile(&abort, nullptr, "", "", 0x20, arrays, 6, &info), 0);
  const auto lines = datasets(CFilename((m_dir / "sum.FV1").string()));
  ASSERT_EQ(lines.size(), 3 * 15u);
  EXPECT_EQ(lines[8], "    1.0000    0.0000 0.5000000      3.00");
  EXPECT_EQ(lines[9], "    0.1250    0.5000   -1.0000    1.0000");
  EXPECT_EQ(lines[10], "SEKUNDEN");  // no settings here: seconds
  EXPECT_EQ(lines[11], "         0    0.5000    -1.000    -0.500     0.000     0.000");
}

TEST_F(TimeAtLevelFileTest, UnopenableFileStopsBeforeAnyStore) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  report.queueAnswer(kv::MsgAnswer::Cancel);
  TalFile file(1, {{0}}, 2.0);
  TalFile result(1, {{0}}, 2.0);
  result.SetMainPath(CFilename((m_dir / "none" / "sum.RAI").string()));
  const auto cls = classes(1, 2, -1.0, 1.0);
  const auto l = lists({0, 1});
  CVerweildauer v(2, cls, &file, &result, l, "", "", "", 0, nullptr);
  const std::vector<std::uint64_t> a = {1, 2, 3};
  std::vector<CVerweilInfo> info(2);
  CReportFile log;
  log.OpenLog(CFilename((m_dir / "x.log").string()), 1);
  EXPECT_EQ(v.WriteFestFile(nullptr, &log, "", "", 0x40, {a.data()}, 6, &info), 1);
  EXPECT_TRUE(log.Close());
  EXPECT_TRUE(result.stored.empty());
  EXPECT_NE(kvtest::readBytes(m_dir / "x.log").find("Kollektiv-Datei konnte nicht"),
            std::string::npos);
}

}  // namespace

TEST(Verweildauer, HugeAndInfiniteValuesEndTheRun) {
  // Squares beyond every unit of the sum must not keep the run busy; the values lie outside
  // the classes and count in the end classes.
  const int n = 8;
  std::vector<std::vector<double>> steps = {{1e300}, {-1e300}, {5.0}, {HUGE_VAL}, {-5.0}};
  TalFile file(1, steps);
  const auto cls = classes(1, n, -10.0, 10.0);
  const auto l = lists({0, 1});
  CVerweildauer v(n, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  EXPECT_EQ(run(v, 1, steps.size()), 0);
}


// Values whose squares pass the split sum's unit every few samples: mean and RMS keep the
// bits they have always had (the vector loop takes the squares of a run again when a lane
// passed the unit within it) and agree with a sum in long double.
TEST(Verweildauer, SquaresPastTheUnitKeepTheirBits) {
  const int N = 30'001, n = 16;
  std::vector<std::vector<double>> steps(N, std::vector<double>(1));
  long double sum = 0, squares = 0;
  for (int j = 0; j < N; ++j) {
    const double v = (j % 7 - 3) * 1e15 * (1.0 + j * 1e-6) + (j % 3) * 1e-3;
    steps[j][0] = v;
    sum += v;
    squares += static_cast<long double>(v) * v;
  }
  TalFile file(1, steps);
  const auto cls = classes(1, n, -4e15, 4e15);
  const auto l = lists({0, 1});
  CVerweildauer v(n, cls, &file, nullptr, l, "", "", "", 0, nullptr);
  ASSERT_EQ(run(v, 1, N), 0);
  EXPECT_NEAR(v.GetMeanValue(1), static_cast<double>(sum / N), 1e-9 * 3e15);
  EXPECT_NEAR(v.GetRmsValue(1), static_cast<double>(std::sqrt(squares / N)), 1e-12 * 3e15);
  EXPECT_EQ(v.GetMeanValue(1), -0x1.70ca738c8e275p+36);
  EXPECT_EQ(v.GetRmsValue(1), 0x1.cd93516d0ae23p+50);
  const std::uint64_t* c = counts(v, 1);
  EXPECT_EQ(std::accumulate(c, c + n + 1, std::uint64_t{0}), static_cast<std::uint64_t>(N));
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "RainflowTestSupport.h"
#include "core/counting/DamCalc.h"
#include "core/counting/RainflowCounter.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/general/Damage.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using Signal = std::vector<double>;

CMainDamageParams basquin(double sd, double nd, double k) {
  CMainDamageParams p(nullptr);
  p.ELim = sd;
  p.LC = nd;
  p.k = k;
  p.ks = k;
  p.MeanStress = 0;
  p.ModK = 0;
  p.ELimProc = 10.0;
  return p;
}

// Closed-form damage of one cycle on a Basquin line, Miner elementary.
double basquinDamage(double a, double b, const CMainDamageParams& p) {
  const double sa = std::fabs(a - b) / 2.0;
  return std::pow(sa / p.ELim, p.k) / p.LC;
}

// Class of a value by the half-class rule at both limits.
int classOf(double x, int n, double lower, double upper) {
  const double w = (upper - lower) / n, h = w / 2.0;
  if (x > upper - h) return n;
  if (x < lower + h) return 0;
  return static_cast<int>((x - lower + h) / w);
}

struct Outcome {
  int result = -99;
  int status = 0;
  std::vector<std::vector<std::uint64_t>> matrices;
  std::vector<double> damages;
  std::string log;
  std::vector<std::string> messages;
};

struct RunSetup {
  int n = 12;
  double lower = 0.0, upper = 12.0, hysteresis = 100.0;
  int options = 0;
  bool withLog = false;
  std::uint64_t first = 1, last = 0;  // last 0: the whole signal
  CMainDamageParams damage = basquin(1.0, 1000.0, 3.0);
  bool concurrentReads = false;  // blocks may be read by several workers at once
};

Outcome countOnce(const std::vector<Signal>& channels, const RunSetup& s, std::size_t budget) {
  kvtest::TempDir dir;
  rftest::BlockInput input(channels);
  input.concurrent = s.concurrentReads;
  std::vector<rftest::ResultFile::Range> ranges(channels.size(), {s.lower, s.upper});
  rftest::ResultFile result(s.n, ranges, CFilename((dir / "run.RAI").string()));
  std::vector<CMainClassInfo> classes(channels.size());
  for (CMainClassInfo& c : classes) {
    c.Lower = s.lower;
    c.Upper = s.upper;
    c.ClassCount = s.n;
    c.Hysteresis = s.hysteresis;
  }
  std::vector<CMainDamageParams> damage(channels.size(), s.damage);
  std::vector<unsigned> list{0};
  for (std::size_t c = 1; c <= channels.size(); ++c) list.push_back(static_cast<unsigned>(c));
  CInputfileinfo info;
  CReportFile log;
  const CFilename logPath((dir / "run.log").string());
  if (s.withLog) log.OpenLog(logPath, 1);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  Outcome o;
  o.damages.assign(channels.size(), -1.0);
  {
    CRainflowN rf(static_cast<unsigned>(s.n), &result, &input, &list, &classes, damage, &info,
                  "Test", nullptr, "");
    if (budget != static_cast<std::size_t>(-1)) rf.SetTurningPointBudget(budget);
    CEvaluationArgs a;
    a.First = s.first;
    a.Last = s.last ? s.last : channels[0].size();
    a.OutputFlags = 0;
    a.Log = &log;
    a.Options = s.options;
    a.Damages = o.damages.data();
    o.result = rf.ProcessChannel(a);
    o.status = rf.GetTurningPointStatus();
  }
  EXPECT_EQ(input.valueReads, 0) << "samples are read in blocks only";
  EXPECT_EQ(input.stepReads, 0) << "samples are read in blocks only";
  o.matrices = result.matrices;
  if (s.withLog) {
    EXPECT_TRUE(log.Close());
    o.log = kvtest::readBytes(logPath.ToPath());
  }
  o.messages = report.texts();
  return o;
}

// Counts from the turning points kept in memory, reading the samples again (no memory for
// turning points), and with memory that runs out on the way: all must give the same, to the
// last bit.
Outcome count(const std::vector<Signal>& channels, const RunSetup& s = {}) {
  Outcome kept = countOnce(channels, s, static_cast<std::size_t>(-1));
  const Outcome reread = countOnce(channels, s, 0);
  // Memory for a few points only: what did not fit is read again.
  const Outcome partly = countOnce(channels, s, 40 * channels.size());
  EXPECT_EQ(kept.matrices, partly.matrices);
  EXPECT_EQ(kept.damages, partly.damages);
  EXPECT_EQ(kept.status, partly.status);
  EXPECT_EQ(kept.result, reread.result);
  EXPECT_EQ(kept.status, reread.status);
  EXPECT_EQ(kept.matrices, reread.matrices);
  EXPECT_EQ(kept.damages, reread.damages);
  EXPECT_EQ(kept.messages, reread.messages);
  // The logs differ only in their header times.
  const auto body = [](const std::string& log) {
    const std::size_t at = log.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : log.substr(at);
  };
  EXPECT_EQ(body(kept.log), body(reread.log));
  return kept;
}

// Cycles of a matrix as (from, to) -> count.
std::map<std::pair<int, int>, std::uint64_t> cyclesOf(const std::vector<std::uint64_t>& m, int n) {
  std::map<std::pair<int, int>, std::uint64_t> out;
  for (int t = 0; t <= n; ++t)
    for (int f = 0; f <= n; ++f)
      if (std::uint64_t c = m[f + static_cast<std::size_t>(t) * (n + 1)]) out[{f, t}] = c;
  return out;
}

using Cycles = std::map<std::pair<int, int>, std::uint64_t>;

// ---- The worked examples ------------------------------------------------------------------

TEST(RainflowCounting, WorkedExamplesGiveTheirCycles) {
  struct Case {
    const char* name;
    Signal signal;
    Cycles expected;
  };
  const std::vector<Case> cases = {
      // Rule 23 twice (the second after stepping back), then the final pair.
      {"closed loop", {0, 10, 2, 8, 5, 12}, {{{8, 5}, 1}, {{10, 2}, 1}, {{0, 12}, 1}}},
      // The same loop recorded from another point: counted from its minimum all the same.
      {"rotated loop", {8, 5, 12, 0, 10, 2}, {{{8, 5}, 1}, {{10, 2}, 1}, {{0, 12}, 1}}},
      // One peak in the loop: the first valley found is the start, one cycle min -> max.
      {"single peak", {0, 5, 10, 5}, {{{0, 10}, 1}}},
      {"single peak from the middle", {10, 4, 0, 7}, {{{0, 10}, 1}}},
      // Two equal minima: the second closes the first cycle by rule 12.
      {"two equal minima", {0, 5, 0, 5}, {{{0, 5}, 2}}},
      // Plateaus at a peak and a valley count once.
      {"plateaus", {0, 3, 3, 3, 1, 1, 6, 0}, {{{3, 1}, 1}, {{0, 6}, 1}}},
      // Downward and upward cycles fill opposite triangles.
      {"falling inner cycle", {0, 9, 7, 8, 3, 12}, {{{7, 8}, 1}, {{9, 3}, 1}, {{0, 12}, 1}}},
  };
  for (const Case& c : cases) {
    const Outcome o = count({c.signal});
    ASSERT_EQ(o.result, 0) << c.name;
    ASSERT_EQ(o.matrices.size(), 1u) << c.name;
    EXPECT_EQ(cyclesOf(o.matrices[0], 12), c.expected) << c.name;
  }
}

TEST(RainflowCounting, CycleLogNamesRuleValuesAndTrueClassIndices) {
  RunSetup s;
  s.withLog = true;
  s.options = RF_OPT_CYCLE_LOG;
  const Outcome o = count({{0, 10, 2, 8, 5, 12}}, s);
  ASSERT_EQ(o.result, 0);
  const std::string expected =
      "23.000000\t8.000000\t5.000000\t8.000000\t5.000000\t\r\n"
      "23.000000\t10.000000\t2.000000\t10.000000\t2.000000\t\r\n"
      "12.000000\t0.000000\t12.000000\t0.000000\t12.000000\t\r\n";
  EXPECT_NE(o.log.find(expected), std::string::npos) << o.log;
}

TEST(RainflowCounting, GateDecidesWhatIsCountedNotWhatIsDamaged) {
  const CMainDamageParams p = basquin(1.0, 1000.0, 3.0);
  struct Case {
    const char* name;
    double hysteresis;
    Signal signal;
    Cycles expected;
    std::vector<std::pair<double, double>> damaged;
  };
  const std::vector<Case> cases = {
      // (4, 4.5) is below the gate of one class width.
      {"below gate", 100.0, {0, 10, 4, 4.5}, {{{0, 10}, 1}}, {{4, 4.5}, {0, 10}}},
      // (0.6, 1.4) passes a gate of half a class but both ends fall into class 1.
      {"same class", 50.0, {0, 10, 0.6, 1.4}, {{{0, 10}, 1}}, {{0.6, 1.4}, {0, 10}}},
      {"above gate", 100.0, {0, 10, 3, 6}, {{{3, 6}, 1}, {{0, 10}, 1}}, {{3, 6}, {0, 10}}},
  };
  for (const Case& c : cases) {
    RunSetup s;
    s.hysteresis = c.hysteresis;
    const Outcome o = count({c.signal}, s);
    ASSERT_EQ(o.result, 0) << c.name;
    EXPECT_EQ(cyclesOf(o.matrices[0], 12), c.expected) << c.name;
    double expectedDamage = 0.0;
    for (auto [a, b] : c.damaged) expectedDamage += basquinDamage(a, b, p);
    EXPECT_NEAR(o.damages[0], expectedDamage, 1e-15 * expectedDamage) << c.name;
  }
}

TEST(RainflowCounting, MinimumOnAPlateauEndsTheLoopWithItsCycles) {
  struct Case {
    const char* name;
    Signal signal;
    Cycles expected;
  };
  const std::vector<Case> cases = {
      {"0 0 5", {0, 0, 5}, {{{0, 5}, 1}}},
      {"0 0 5 repeated", {0, 0, 5, 0, 0, 5}, {{{0, 5}, 2}}},
      {"long plateau", {0, 0, 0, 5}, {{{0, 5}, 1}}},
      {"plateau across the end", {0, 7, 2, 9, 0, 0}, {{{7, 2}, 1}, {{0, 9}, 1}}},
  };
  for (const Case& c : cases) {
    const Outcome o = count({c.signal});
    ASSERT_EQ(o.result, 0) << c.name;
    EXPECT_EQ(o.status, 0) << c.name;
    EXPECT_EQ(cyclesOf(o.matrices[0], 12), c.expected) << c.name;
  }
}

TEST(RainflowCounting, SubRangeIsItsOwnClosedLoop) {
  RunSetup s;
  s.first = 3;
  s.last = 8;
  // Positions 3..8 hold the worked loop; the samples around it are not read into it.
  const Outcome o = count({{12, 0, 0, 10, 2, 8, 5, 12, 0, 11}}, s);
  ASSERT_EQ(o.result, 0);
  EXPECT_EQ(cyclesOf(o.matrices[0], 12),
            (Cycles{{{8, 5}, 1}, {{10, 2}, 1}, {{0, 12}, 1}}));
}

// ---- Bad input ------------------------------------------------------------------------------

TEST(RainflowCounting, ConstantChannelFailsItsSearchAndTheNextChannelIsCounted) {
  RunSetup s;
  s.withLog = true;
  s.options = RF_OPT_SEARCH_ERRORS;
  const Outcome o = count({{4, 4, 4, 4}, {0, 10, 2, 8}}, s);
  EXPECT_EQ(o.result, 0);
  ASSERT_EQ(o.matrices.size(), 2u);
  EXPECT_TRUE(cyclesOf(o.matrices[0], 12).empty());
  EXPECT_EQ(cyclesOf(o.matrices[1], 12), (Cycles{{{2, 8}, 1}, {{0, 10}, 1}}));
  EXPECT_NE(o.log.find("\r\nKanal  1: \r\nFehler beim Lesen des aufsteigenden Zyklus !"),
            std::string::npos)
      << o.log;
  EXPECT_EQ(o.damages[0], 0.0);
}

TEST(RainflowCounting, RangeOfOneSampleCountsNothing) {
  RunSetup s;
  s.first = s.last = 2;
  const Outcome o = count({{0, 5, 1}}, s);
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(o.status, -1);
  ASSERT_EQ(o.matrices.size(), 1u);
  EXPECT_TRUE(cyclesOf(o.matrices[0], 12).empty());
}

TEST(RainflowCounting, NonFiniteSamplesFailTheirChannelVisibly) {
  for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    RunSetup s;
    s.withLog = true;
    const Outcome o = count({{0, 10, bad, 8}, {0, 10, 2, 8}}, s);
    EXPECT_EQ(o.result, 1);
    ASSERT_EQ(o.matrices.size(), 2u);
    EXPECT_TRUE(cyclesOf(o.matrices[0], 12).empty());
    EXPECT_EQ(cyclesOf(o.matrices[1], 12), (Cycles{{{2, 8}, 1}, {{0, 10}, 1}}));
    EXPECT_NE(o.log.find("Kanal  1: \r\nUng"), std::string::npos) << o.log;
  }
}

TEST(RainflowCounting, FirstOrLastPositionZeroTouchesNothing) {
  for (auto [first, last] : {std::pair<std::uint64_t, std::uint64_t>{0, 4}, {1, 0}}) {
    kvtest::TempDir dir;
    rftest::BlockInput input({{0, 10, 2, 8}});
    rftest::ResultFile result(12, {{0.0, 12.0}}, CFilename((dir / "r.RAI").string()));
    std::vector<CMainClassInfo> classes(1);
    std::vector<CMainDamageParams> damage(1, basquin(1, 1000, 3));
    std::vector<unsigned> list{0, 1};
    CInputfileinfo info;
    CRainflowN rf(12, &result, &input, &list, &classes, damage, &info, "", nullptr, "");
    rf.m_markerFile = 1;
    CEvaluationArgs a;
    a.First = first;
    a.Last = last;
    a.OutputFlags = RF_OUT_TABLE | RF_OUT_FIXED;
    EXPECT_EQ(rf.ProcessChannel(a), 1);
    EXPECT_EQ(input.blockReads, 0);
    EXPECT_TRUE(result.matrices.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST(RainflowCounting, DecayingOscillationOverflowsTheStack) {
  // Valleys keep rising and peaks keep falling: nothing closes until the stack is full.
  Signal s{-5000.0};
  for (int i = 1; i < 2100; ++i) {
    s.push_back(5000.0 - i);
    s.push_back(-5000.0 + i);
  }
  RunSetup set;
  set.lower = -5000;
  set.upper = 5000;
  const Outcome o = count({s}, set);
  EXPECT_EQ(o.result, 1);
  ASSERT_EQ(o.messages.size(), 1u);
  EXPECT_EQ(o.messages[0], "Die maximale Zyklenanzahl (MAX_CYCLES) wurde überschritten !");
  EXPECT_TRUE(o.matrices.empty());

  // Just below the limit the same signal is counted to its end.
  Signal shorter(s.begin(), s.begin() + 4093);
  const Outcome ok = count({shorter}, set);
  EXPECT_EQ(ok.result, 0);
  EXPECT_TRUE(ok.messages.empty());
}

// ---- Markers and accumulation ---------------------------------------------------------------

TEST(RainflowCounting, PeakMarkersSitAtTheLastSampleOfPlateaus) {
  kvtest::TempDir dir;
  rftest::BlockInput input({{0, 3, 3, 3, 1, 6, 0}});
  rftest::ResultFile result(6, {{0.0, 6.0}}, CFilename((dir / "run.RAI").string()));
  std::vector<CMainClassInfo> classes(1);
  classes[0].Lower = 0;
  classes[0].Upper = 6;
  std::vector<CMainDamageParams> damage(1, basquin(1, 1000, 3));
  std::vector<unsigned> list{0, 1};
  CInputfileinfo info;
  {
    CRainflowN rf(6, &result, &input, &list, &classes, damage, &info, "", nullptr, "");
    rf.m_markerFile = 1;
    CEvaluationArgs a;
    a.First = 1;
    a.Last = 7;
    ASSERT_EQ(rf.ProcessChannel(a), 0);
  }
  const std::string bytes = kvtest::readBytes(dir / "run.PEAK");
  ASSERT_EQ(bytes.size(), 13u);  // last + 6
  // Cycles (3 at 4, 1 at 5) and (0 at 1, 6 at 6).
  const std::string expected("\0\1\0\0\1\1\1\0\0\4\0\0\0", 13);
  EXPECT_EQ(bytes, expected);
}

TEST(RainflowCounting, AccumulationRoundsWeightedCounts) {
  kvtest::TempDir dir;
  rftest::BlockInput input({{0, 10, 2, 8, 0, 10, 2, 8, 0, 10, 2, 8}});
  rftest::ResultFile result(12, {{0.0, 12.0}}, CFilename((dir / "r.RAI").string()));
  std::vector<CMainClassInfo> classes(1);
  classes[0].Lower = 0;
  classes[0].Upper = 12;
  std::vector<CMainDamageParams> damage(1, basquin(1, 1000, 3));
  std::vector<unsigned> list{0, 1};
  CInputfileinfo info;
  std::vector<std::uint64_t> acc(13 * 13, 1);
  std::vector<std::uint64_t>* accs[] = {&acc};
  CRainflowN rf(12, &result, &input, &list, &classes, damage, &info, "", nullptr, "");
  CEvaluationArgs a;
  a.First = 1;
  a.Last = 12;
  a.Accumulation = accs;
  a.Weight = 0.5;
  ASSERT_EQ(rf.ProcessChannel(a), 0);
  // (2 -> 8) and (0 -> 10) three times each: 3 * 0.5 rounds to 2; an empty cell adds nothing.
  EXPECT_EQ(acc[2 + 8 * 13], 1u + 2u);
  EXPECT_EQ(acc[0 + 10 * 13], 1u + 2u);
  EXPECT_EQ(acc[10 + 0 * 13], 1u);
  EXPECT_EQ(acc[5], 1u);
}

// ---- Against a reference counter -------------------------------------------------------------

// Rainflow counting of a repeating history by the three-point rule (ASTM E1049-85, 5.4.4):
// the history is rearranged to start and end at its absolute minimum, reduced to its
// reversals, and every range Y that is not larger than the following range X is counted as a
// full cycle between its two points (earlier point first).
std::vector<std::pair<double, double>> referenceRainflow(const Signal& x) {
  const std::size_t m = static_cast<std::size_t>(std::min_element(x.begin(), x.end()) - x.begin());
  Signal loop(x.begin() + static_cast<std::ptrdiff_t>(m), x.end());
  loop.insert(loop.end(), x.begin(), x.begin() + static_cast<std::ptrdiff_t>(m));
  loop.push_back(x[m]);
  Signal rev{loop[0]};
  for (std::size_t i = 1; i < loop.size(); ++i) {
    if (loop[i] == rev.back()) continue;
    if (rev.size() >= 2 && (loop[i] - rev.back()) * (rev.back() - rev[rev.size() - 2]) > 0)
      rev.back() = loop[i];
    else
      rev.push_back(loop[i]);
  }
  std::vector<std::pair<double, double>> cycles;
  Signal st;
  for (double p : rev) {
    st.push_back(p);
    while (st.size() >= 3) {
      const double X = std::fabs(st[st.size() - 1] - st[st.size() - 2]);
      const double Y = std::fabs(st[st.size() - 2] - st[st.size() - 3]);
      if (X < Y) break;
      cycles.emplace_back(st[st.size() - 3], st[st.size() - 2]);
      st.erase(st.end() - 3, st.end() - 1);
    }
  }
  return cycles;
}

TEST(RainflowCounting, AgreesWithAThreePointReferenceOnRandomSignals) {
  const CMainDamageParams p = basquin(50.0, 1e6, 4.0);
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> step(0.0, 1.0);
    Signal x;
    double v = 0.0;
    const int length = 2000 + 500 * static_cast<int>(seed);
    for (int i = 0; i < length; ++i) {
      // Random walk for even seeds, a noisy two-tone signal for odd ones.
      if (seed % 2 == 0)
        v += step(rng);
      else
        v = 20.0 * std::sin(i * 0.05) + 7.0 * std::sin(i * 0.31) + step(rng);
      x.push_back(v);
    }
    const auto [mn, mx] = std::minmax_element(x.begin(), x.end());
    RunSetup s;
    s.n = 32;
    s.lower = *mn - 1.0;
    s.upper = *mx + 1.0;
    s.hysteresis = 60.0;
    s.damage = p;
    const Outcome o = count({x}, s);
    ASSERT_EQ(o.result, 0) << seed;

    const auto ref = referenceRainflow(x);
    const double w = (s.upper - s.lower) / s.n, gate = w * s.hysteresis / 100.0;
    std::vector<std::uint64_t> matrix((s.n + 1) * (s.n + 1), 0);
    double damage = 0.0;
    for (auto [a, b] : ref) {
      damage += basquinDamage(a, b, p);
      if (std::fabs(a - b) < gate) continue;
      const int f = classOf(a, s.n, s.lower, s.upper), t = classOf(b, s.n, s.lower, s.upper);
      if (f != t) ++matrix[f + static_cast<std::size_t>(t) * (s.n + 1)];
    }
    EXPECT_EQ(o.matrices[0], matrix) << "seed " << seed;
    EXPECT_NEAR(o.damages[0], damage, 1e-12 * damage) << "seed " << seed;

    // The cycle ends themselves, as a multiset, through the per-cycle log.
    RunSetup logged = s;
    logged.hysteresis = 0.0;
    logged.withLog = true;
    logged.options = RF_OPT_CYCLE_LOG;
    const Outcome l = count({x}, logged);
    std::multiset<std::pair<std::string, std::string>> counted, expected;
    std::size_t at = 0;
    for (std::size_t end; (end = l.log.find("\r\n", at)) != std::string::npos; at = end + 2) {
      std::vector<std::string> fields;
      std::size_t f = at;
      for (std::size_t t; (t = l.log.find('\t', f)) < end; f = t + 1)
        fields.push_back(l.log.substr(f, t - f));
      if (fields.size() == 5) counted.insert({fields[1], fields[2]});
    }
    for (auto [a, b] : ref) expected.insert({kv::format("%4f", a), kv::format("%4f", b)});
    EXPECT_GT(counted.size(), 200u);
    EXPECT_EQ(counted, expected) << "seed " << seed;
  }
}

}  // namespace

namespace {

// ---- Transition counting --------------------------------------------------------------------

TEST(TransitionCounting, CountsClassChangesOfEverySampleUpToTheLast) {
  struct Case {
    const char* name;
    Signal signal;
    Cycles expected;
  };
  // One class per unit: 0 is class 0, 1 is class 1.
  const std::vector<Case> cases = {
      {"repeated samples are skipped", {0, 1, 1, 0, 0}, {{{0, 1}, 1}, {{1, 0}, 1}}},
      {"the last sample counts", {0, 1, 0}, {{{0, 1}, 1}, {{1, 0}, 1}}},
      {"two samples", {1, 0}, {{{1, 0}, 1}}},
      {"one sample", {1}, {}},
  };
  for (const Case& c : cases) {
    kvtest::TempDir dir;
    rftest::BlockInput input({c.signal});
    rftest::ResultFile result(1, {{0.0, 1.0}}, CFilename((dir / "r.RAI").string()));
    std::vector<CMainClassInfo> classes(1);
    classes[0].Lower = 0.0;
    classes[0].Upper = 1.0;
    std::vector<CMainDamageParams> damage(1, basquin(1, 1000, 3));
    std::vector<unsigned> list{0, 1};
    CInputfileinfo info;
    CRainflowN rf(1, &result, &input, &list, &classes, damage, &info, "", nullptr, "");
    CEvaluationArgs a;
    a.First = 1;
    a.Last = c.signal.size();
    ASSERT_EQ(rf.CountTransitions(a), 0) << c.name;
    ASSERT_EQ(result.matrices.size(), 1u) << c.name;
    EXPECT_EQ(cyclesOf(result.matrices[0], 1), c.expected) << c.name;
    EXPECT_EQ(input.valueReads + input.stepReads, 0) << c.name;
  }
}

// ---- The object -----------------------------------------------------------------------------

TEST(RainflowObject, FirstObjectOnADamageFileFillsItsChannelsByModeAndRecords) {
  kvtest::TempDir dir;
  rftest::BlockInput input({{0, 10, 2, 8}, {0, 4, 1, 6}, {0, 5, 2, 9}});
  input.SetChannelName(3, "Input three");
  input.SetChannelUnit(3, "kN");
  rftest::ResultFile result(12, {{0.0, 12.0}, {-6.0, 6.0}}, CFilename((dir / "r.RAI").string()));
  result.SetChannelName(2, "Result two");
  std::vector<CMainClassInfo> classes(3);
  for (int i = 0; i < 3; ++i) {
    classes[i].Lower = -1.0 - i;
    classes[i].Upper = 12.0 + i;
  }
  std::vector<CMainDamageParams> damage(3, basquin(1, 1000, 3));
  CDamCalc settings;
  settings.Flags = 0x82;
  CInputfileinfo info;
  info.FileKind = 2;
  info.Factor = 2.0;
  info.SampleRate = 1.0;
  std::vector<CInputfileinfo> records{info, info};
  CInputfileinfo none;
  std::vector<unsigned> list{0, 1, 3};
  {
    CSchadFile fileMode(CFilename((dir / "F").string()), 12, damage, settings, records, "",
                        nullptr);
    CRainflowN a(12, &result, &input, &list, &classes, damage, &info, "Project", &fileMode, "File");
    CRainflowN b(12, &result, &input, &list, &classes, damage, &info, "Other", &fileMode, "File");
    ASSERT_EQ(fileMode.GetClassRanges().size(), 2u);
    EXPECT_EQ(fileMode.GetEvaluationName(), "Project");
    // By list position: the second record takes class record 2 and result channel 2.
    EXPECT_EQ(fileMode.GetClassRanges()[1].Channel, 3);
    EXPECT_EQ(fileMode.GetClassRanges()[1].Lower, -2.0);
    EXPECT_EQ(fileMode.GetClassRanges()[1].Name, "Result two");
  }
  CSchadFile channelMode(CFilename((dir / "C").string()), 12, damage, settings, records, "",
                         nullptr);
  CRainflowN rf(12, &result, &input, &list, &classes, damage, &info, "Project", &channelMode, "");
  ASSERT_EQ(channelMode.GetClassRanges().size(), 2u);
  EXPECT_EQ(channelMode.GetClassRanges()[1].Lower, -3.0);
  EXPECT_EQ(channelMode.GetClassRanges()[1].Name, "Input three");
  EXPECT_EQ(channelMode.GetClassRanges()[1].Unit, "kN");

  // Damage from the time data: each channel's record is its damage sum times the multiplier.
  std::vector<double> damages(2, -1.0);
  CEvaluationArgs args;
  args.First = 1;
  args.Last = 4;
  args.Damages = damages.data();
  ASSERT_EQ(rf.ProcessChannel(args), 0);
  EXPECT_EQ(channelMode.GetKindText(), "Rainflow");
  ASSERT_EQ(channelMode.GetFileDamages().size(), 1u);
  ASSERT_EQ(channelMode.GetFileDamages()[0].size(), 2u);
  const CMainDamageParams& p = damage[0];
  EXPECT_DOUBLE_EQ(damages[0], basquinDamage(2, 8, p) + basquinDamage(0, 10, p));
  EXPECT_DOUBLE_EQ(channelMode.GetFileDamages()[0][0].Damage, 2.0 * damages[0]);
  EXPECT_DOUBLE_EQ(channelMode.GetFileDamages()[0][1].Damage, 2.0 * damages[1]);
  EXPECT_EQ(rf.GetMeanValue(1), 0.0);
  EXPECT_EQ(rf.GetRmsValue(1), 0.0);
  EXPECT_EQ(rf.GetState(), 0);
  void* out = &args;
  rf.GetResult(1, out);
  EXPECT_EQ(out, &args);
}

TEST(RainflowObject, DamageListFromTheMatrixWhenNotFromTheTimeData) {
  kvtest::TempDir dir;
  rftest::BlockInput input({{0, 10, 2, 8}});
  rftest::ResultFile result(12, {{0.0, 12.0}}, CFilename((dir / "r.RAI").string()));
  std::vector<CMainClassInfo> classes(1);
  classes[0].Lower = 0.0;
  classes[0].Upper = 12.0;
  std::vector<CMainDamageParams> damage(1, basquin(1, 1000, 3));
  CDamCalc settings;
  settings.Flags = 0x02;
  CInputfileinfo info;
  info.FileKind = 2;
  info.Factor = 3.0;
  std::vector<CInputfileinfo> records{info};
  CSchadFile file(CFilename((dir / "D").string()), 12, damage, settings, records, "", nullptr);
  std::vector<unsigned> list{0, 1};
  CRainflowN rf(12, &result, &input, &list, &classes, damage, &info, "", &file, "");
  CEvaluationArgs a;
  a.First = 1;
  a.Last = 4;
  ASSERT_EQ(rf.ProcessChannel(a), 0);
  // Cells (2 -> 8) and (0 -> 10) at the class positions + 0.5 of the result file.
  const CMainDamageParams& p = damage[0];
  const double expected = 3.0 * (basquinDamage(8.5, 2.5, p) + basquinDamage(10.5, 0.5, p));
  ASSERT_EQ(file.GetFileDamages().size(), 1u);
  EXPECT_NEAR(file.GetFileDamages()[0][0].Damage, expected, 1e-15 * expected);
}

}  // namespace

namespace {

// ---- Damage of the counter against the damage routine ---------------------------------------

// A counter over positions 1..length with 64 classes from -1000 to 1000 and no gate.
CRainflowCounterSetup wideCounterSetup(std::size_t length, std::uint16_t flags,
                                       const CMainDamageParams& p,
                                       std::vector<std::uint64_t>& matrix) {
  CRainflowCounterSetup s;
  s.First = 1;
  s.Last = length;
  s.ClassCount = 64;
  s.Lower = -1000.0;
  s.Upper = 1000.0;
  s.Width = 2000.0 / 64;
  s.Gate = 0.0;
  s.MinerFlags = flags;
  s.Damage = &p;
  s.Matrix = matrix.data();
  return s;
}

// Integer samples make the logged cycle ends exact, so the damage of every logged cycle, summed
// in the order the counter closed them, must give the counter's sum to the last bit, for every
// Miner rule and for an S-N line with a knee.
TEST(RainflowCounter, DamageSumMatchesTheDamageRoutineBitForBit) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> step(-9, 9);
  std::vector<double> x{-1000.0};
  double v = 0.0;
  for (int i = 0; i < 5000; ++i) x.push_back(v += step(rng));
  CMainDamageParams p = basquin(30.0, 1e6, 5.0);
  p.ks = 9.0;
  for (std::uint16_t flags : {std::uint16_t{0x1}, std::uint16_t{0x2}, std::uint16_t{0x4},
                              std::uint16_t{0x80}}) {
    std::vector<std::uint64_t> matrix(65 * 65, 0);
    std::string log;
    CRainflowCounterSetup s = wideCounterSetup(x.size(), flags, p, matrix);
    s.Log = &log;
    s.LogCycles = true;
    CRainflowCounter k;
    k.Start(s, 1, x[0]);
    for (int round = 0; round < 3 && !k.Done(); ++round) {
      const std::uint64_t at = k.NextPosition();
      k.Feed(x.data() + (at - 1), x.size() - (at - 1), at);
    }
    ASSERT_EQ(k.GetState(), CRainflowCounter::Finished) << flags;
    double expected = 0.0;
    std::size_t cycles = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      double code, a, b;
      if (std::sscanf(line.c_str(), "%lf\t%lf\t%lf", &code, &a, &b) != 3) continue;
      expected += CalcCycleDamage(a, b, flags, p);
      ++cycles;
    }
    EXPECT_GT(cycles, 1000u);
    EXPECT_GT(expected, 0.0) << flags;
    EXPECT_EQ(k.DamageSum(), expected) << "flags " << flags;
  }
}

// A counter may leave the damage of its cycles for later and have other threads convert parts
// of them; the sum must be the one of damaging every cycle as it closes, to the last bit, with
// room for every cycle, with too little room, with a small room settled whenever it is full,
// and converted in uneven parts at any time.
TEST(RainflowCounter, DamageLeftForLaterGivesTheSameSum) {
  std::mt19937_64 rng(17);
  std::uniform_real_distribution<double> value(-100.0, 100.0);
  std::vector<double> x{-900.0};
  for (int i = 0; i < 20000; ++i) x.push_back(value(rng));
  // Cycles of like damage: a sum taken in another order would differ in its last bits.
  CMainDamageParams p = basquin(30.0, 1e6, 2.0);
  p.ks = 3.0;
  auto run = [&](std::size_t room, std::size_t convertEvery, bool settleWhenFull) {
    std::vector<std::uint64_t> matrix(65 * 65, 0);
    std::vector<double> pending(room + 1, -1.0);
    CRainflowCounterSetup s = wideCounterSetup(x.size(), 0x82, p, matrix);
    s.Pending = room ? pending.data() : nullptr;
    s.PendingCapacity = room;
    s.SettleWhenFull = settleWhenFull;
    CRainflowCounter k;
    k.Start(s, 1, x[0]);
    // Fed in pieces; between them a part of what waits is converted, as workers do.
    std::size_t converted = 0;
    for (std::size_t piece = 0; piece < 3 * x.size() / 997 && !k.Done(); ++piece) {
      const std::uint64_t at = k.NextPosition();
      k.Feed(x.data() + (at - 1), std::min<std::size_t>(997, x.size() - (at - 1)), at);
      if (convertEvery && k.PendingCycles() >= converted + convertEvery) {
        k.ConvertPending(converted, converted + convertEvery);
        converted += convertEvery;
        k.MarkConverted(converted);
      }
    }
    EXPECT_EQ(k.GetState(), CRainflowCounter::Finished);
    EXPECT_EQ(pending[room], -1.0) << "written beyond the room";
    if (k.PendingCycles() > converted + 3) {
      k.ConvertPending(converted, converted + 3);
      k.MarkConverted(converted + 3);
    }
    k.SettleDamage();
    EXPECT_EQ(k.PendingCycles(), 0u);
    return std::pair{k.DamageSum(), k.CycleTotal()};
  };
  const auto inline_ = run(0, 0, false);
  EXPECT_GT(inline_.second, 1000u);
  struct Case {
    std::size_t room, convertEvery;
    bool settleWhenFull;
  };
  for (const Case& c : {Case{20000, 0, false}, Case{20000, 250, false}, Case{20000, 1, false},
                        Case{700, 0, false}, Case{700, 64, false}, Case{1, 0, false},
                        Case{64, 0, true}, Case{1, 0, true}}) {
    const auto later = run(c.room, c.convertEvery, c.settleWhenFull);
    EXPECT_EQ(later.first, inline_.first) << "room " << c.room << ", parts " << c.convertEvery;
    EXPECT_EQ(later.second, inline_.second) << "room " << c.room;
  }
}

}  // namespace

namespace {

// Turning points are kept in single precision while every sample is exact in it; a channel
// that turns to values needing double precision after the first block must count exactly as
// when read again from the samples, and alike with a channel of single-precision values.
TEST(RainflowCounting, PointsKeptNarrowThenWideCountAsTheSamples) {
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> step(-7, 7);
  std::normal_distribution<double> noise(0.0, 4.0);
  // A float recording, mostly without plateaus (its points are then found four samples at a
  // time), with a short plateau every thousand samples.
  Signal narrowThenWide, narrow, floats;
  double v = 0.0, w = 0.0;
  for (int i = 0; i < 12000; ++i) {
    v += step(rng);
    w = 0.99 * w + noise(rng);
    narrowThenWide.push_back(i < 9000 ? v : v + 0.1);
    narrow.push_back(v);
    const double f = static_cast<float>(w);
    floats.push_back(i % 997 < 3 ? (floats.empty() ? f : floats.back()) : f);
  }
  RunSetup s;
  s.n = 32;
  s.lower = -400.0;
  s.upper = 400.0;
  s.hysteresis = 0.0;
  s.damage = basquin(5.0, 1e6, 4.0);
  const Outcome o = count({narrowThenWide, narrow, floats}, s);
  ASSERT_EQ(o.result, 0);
  EXPECT_GT(o.damages[0], 0.0);
  EXPECT_NE(o.damages[0], o.damages[1]);
  EXPECT_GT(o.damages[2], 0.0);
}

}  // namespace

namespace {

// ---- The same for any number of workers ------------------------------------------------------

// Every file of a run (fixed-width, tab-separated and XML result files, the log with one line
// per cycle, the marker file) as name -> bytes, with the matrices and damages handed back.
struct RunFiles {
  int result = -99;
  std::map<std::string, std::string> files;
  std::vector<std::vector<std::uint64_t>> matrices;
  std::vector<double> damages, listDamages;
};

// The files name the result file with its folder, so both runs work in the same one.
RunFiles runWithWorkers(const kvtest::TempDir& dir, const std::vector<Signal>& channels,
                        const std::vector<unsigned>& list, unsigned workers, std::size_t budget,
                        bool markers, bool concurrentReads) {
  kv::setWorkerCount(workers);
  const kv::ManualClock fixedTime(1700000000);
  kv::setClock(&fixedTime);
  RunFiles out;
  {
    rftest::BlockInput input(channels);
    input.concurrent = concurrentReads;
    std::vector<rftest::ResultFile::Range> ranges(list.size() - 1, {-300.0, 300.0});
    rftest::ResultFile result(24, ranges, CFilename((dir / "RUN.RAI").string()));
    std::vector<CMainClassInfo> classes(channels.size());
    for (CMainClassInfo& c : classes) {
      c.Lower = -300.0;
      c.Upper = 300.0;
      c.ClassCount = 24;
      c.Hysteresis = 50.0;
    }
    std::vector<CMainDamageParams> damage(channels.size(), basquin(8.0, 1e6, 4.0));
    damage[1] = basquin(20.0, 2e6, 5.0);
    CDamCalc settings;
    settings.Flags = 0x82;
    CInputfileinfo info;
    info.ResultType = 2;
    info.Factor = 1.5;
    info.SampleRate = 100.0;
    std::vector<CInputfileinfo> records{info};
    CSchadFile damageFile(CFilename((dir / "D").string()), 24, damage, settings, records, "",
                          nullptr);
    CReportFile log;
    log.OpenLog(CFilename((dir / "RUN.log").string()), 1);
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scoped(report);
    out.listDamages.assign(list.size() - 1, -1.0);
    {
      CRainflowN rf(24, &result, &input, &list, &classes, damage, &info, "Workers", &damageFile,
                    "");
      if (budget != static_cast<std::size_t>(-1)) rf.SetTurningPointBudget(budget);
      rf.m_markerFile = markers ? 1 : 0;
      CEvaluationArgs a;
      a.First = 1;
      a.Last = channels[0].size();
      a.OutputFlags = RF_OUT_FIXED | RF_OUT_TAB | RF_OUT_XML | RF_OUT_RAINFLOW | RF_OUT_TABLE |
                      RF_OUT_RANGE_COUNT | RF_OUT_STAIRCASE | RF_OUT_LEVEL_CROSSING;
      a.Log = &log;
      a.Options = RF_OPT_CYCLE_LOG | RF_OPT_SEARCH_ERRORS;
      a.Damages = out.listDamages.data();
      out.result = rf.ProcessChannel(a);
    }
    EXPECT_TRUE(log.Close());
    out.matrices = result.matrices;
    for (const auto& d : damageFile.GetFileDamages())
      for (const auto& e : d) out.damages.push_back(e.Damage);
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      out.files[e.path().filename().string()] = kvtest::readBytes(e.path());
    for (const auto& [name, bytes] : out.files) std::filesystem::remove(dir / name);
  }
  kv::setClock(nullptr);
  kv::setWorkerCount(0);
  return out;
}

// Channels are reduced and counted side by side on the worker pool; the files written, the
// matrices and the damage sums must not depend on how many workers there are (fewer or more
// than channels), whether the turning points are kept, read again or partly both, whether
// blocks are read one at a time or several at once, nor on a channel listed twice.
TEST(RainflowCounting, EveryFileIsTheSameForAnyNumberOfWorkers) {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> step(-9, 9);
  std::normal_distribution<double> noise(0.0, 3.0);
  const int length = 300000;  // more blocks of the first pass than it reads ahead
  std::vector<Signal> ch(6);
  double a = 0.0, b = 0.0;
  for (int i = 0; i < length; ++i) {
    a = 0.995 * a + step(rng);
    b = 0.99 * b + noise(rng);
    ch[0].push_back(std::round(a));                              // integers: kept as floats
    ch[1].push_back(b);                                          // needs double precision
    ch[2].push_back(7.0);                                        // constant: no turning point
    ch[3].push_back(100.0 * std::sin(i * 0.002) + (i % 7 == 0 ? 1.0 : 0.0));
    ch[4].push_back(i > 30000 && i < 30100 ? -250.0 : std::round(a / 2.0));  // plateau minimum
    ch[5].push_back(i < 20000 ? std::round(b) : std::round(b) + 0.25);         // narrow, then wide
  }
  const std::vector<unsigned> list{0, 1, 2, 3, 4, 5, 6, 2};
  struct Case {
    std::size_t budget;
    bool markers, concurrentReads;
  };
  constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  for (const Case& c : {Case{kAll, false, false}, Case{kAll, false, true}, Case{0, false, false},
                        Case{20000, false, true}, Case{kAll, true, true}}) {
    kvtest::TempDir dir;
    const RunFiles one = runWithWorkers(dir, ch, list, 1, c.budget, c.markers, c.concurrentReads);
    const RunFiles four = runWithWorkers(dir, ch, list, 4, c.budget, c.markers, c.concurrentReads);
    // More workers than channels: the channels are counted ahead while the range is read.
    const RunFiles eight =
        runWithWorkers(dir, ch, list, 8, c.budget, c.markers, c.concurrentReads);
    const std::string label = "budget " + std::to_string(c.budget) +
                              (c.markers ? ", markers" : "") +
                              (c.concurrentReads ? ", concurrent reads" : "");
    EXPECT_EQ(one.result, 0) << label;
    EXPECT_EQ(four.result, one.result) << label;
    ASSERT_EQ(one.matrices.size(), list.size() - 1) << label;
    EXPECT_EQ(four.matrices, one.matrices) << label;
    EXPECT_EQ(four.damages, one.damages) << label;
    EXPECT_EQ(four.listDamages, one.listDamages) << label;
    EXPECT_GT(one.listDamages[0], 0.0);
    EXPECT_EQ(one.listDamages[6], one.listDamages[1]) << "channel 2 listed twice";
    EXPECT_TRUE(one.files.count("RUN.log")) << label;
    EXPECT_GE(one.files.size(), 4u) << label;
    EXPECT_EQ(one.files.count("RUN.PEAK"), c.markers ? 1u : 0u) << label;
    ASSERT_EQ(four.files.size(), one.files.size()) << label;
    EXPECT_EQ(eight.matrices, one.matrices) << label;
    EXPECT_EQ(eight.damages, one.damages) << label;
    EXPECT_EQ(eight.listDamages, one.listDamages) << label;
    ASSERT_EQ(eight.files.size(), one.files.size()) << label;
    for (const auto& [name, bytes] : one.files) {
      EXPECT_FALSE(bytes.empty()) << name;
      EXPECT_TRUE(four.files.at(name) == bytes) << label << ": " << name << " differs";
      EXPECT_TRUE(eight.files.at(name) == bytes) << label << ": " << name << " differs, 8";
    }
  }
}

// The channel ends are written while later channels are still counted. A channel whose stack
// overflows stops the run there: what was written before it, and nothing after, must be the
// same for any number of workers, wherever it stands in the list (first, among others, last),
// also after a constant channel, whose end comes without a count.
TEST(RainflowCounting, AChannelStoppingTheRunLeavesTheSameFilesForAnyNumberOfWorkers) {
  std::mt19937_64 rng(23);
  std::normal_distribution<double> noise(0.0, 20.0);
  const int length = 4201;
  // Valleys rising and peaks falling: nothing closes until the stack is full.
  Signal overflow{-290.0};
  for (int i = 1; i <= length / 2; ++i) {
    overflow.push_back(290.0 - 0.05 * i);
    overflow.push_back(-290.0 + 0.05 * i);
  }
  const auto walk = [&] {
    Signal w(length);
    double a = 0.0;
    for (double& x : w) x = a = std::clamp(0.98 * a + noise(rng), -280.0, 280.0);
    return w;
  };
  for (std::size_t at : {0u, 2u, 5u}) {
    std::vector<Signal> ch;
    for (std::size_t c = 0; c < 6; ++c) ch.push_back(c == at ? overflow : walk());
    ch[1] = Signal(length, 4.0);  // constant: no turning point
    std::vector<unsigned> list{0};
    for (unsigned c = 1; c <= ch.size(); ++c) list.push_back(c);
    kvtest::TempDir dir;
    constexpr std::size_t kAll = static_cast<std::size_t>(-1);
    const RunFiles one = runWithWorkers(dir, ch, list, 1, kAll, false, true);
    const std::string label = "overflow in channel " + std::to_string(at + 1);
    EXPECT_EQ(one.result, 1) << label;
    EXPECT_EQ(one.matrices.size(), at) << label << ": the channels before it only";
    for (unsigned workers : {3u, 6u}) {
      const RunFiles r = runWithWorkers(dir, ch, list, workers, kAll, false, true);
      const std::string l = label + ", workers " + std::to_string(workers);
      EXPECT_EQ(r.result, one.result) << l;
      EXPECT_EQ(r.matrices, one.matrices) << l;
      EXPECT_EQ(r.damages, one.damages) << l;
      EXPECT_EQ(r.listDamages, one.listDamages) << l;
      ASSERT_EQ(r.files.size(), one.files.size()) << l;
      for (const auto& [name, bytes] : one.files)
        EXPECT_TRUE(r.files.at(name) == bytes) << l << ": " << name << " differs";
    }
  }
}

// The rainflow datasets of the fixed-width and the tab-separated file of one run, in list order:
// the channel each names and its counts, cell i + (n + 1) * j at row i, column j.
struct Dataset212 {
  int channel = 0;
  std::vector<std::uint64_t> cells;
};
std::vector<Dataset212> rainflowDatasets(const std::string& bytes, int classes, bool tab) {
  std::vector<std::string> lines;
  std::istringstream in(bytes);
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  const std::size_t stride = static_cast<std::size_t>(classes) + 1;
  std::vector<Dataset212> out;
  for (std::size_t at = 0; at + 9 + stride <= lines.size(); ++at) {
    std::istringstream label(lines[at]);
    std::string number, name;
    label >> number >> name;
    if (number != "212" || name != "RAINFLOW") continue;
    Dataset212 d;
    d.channel = std::stoi(lines[at + 6]);
    d.cells.assign(stride * stride, 0);
    for (std::size_t r = 0; r < stride; ++r) {
      const std::string& row = lines[at + 8 + r];
      EXPECT_EQ(row.find('\t') != std::string::npos, tab) << row;
      std::vector<std::string> fields;
      if (tab) {
        std::istringstream cols(row);
        for (std::string f; std::getline(cols, f, '\t');) fields.push_back(f);
      } else {
        for (std::size_t c = 0; c + 10 <= row.size(); c += 10) fields.push_back(row.substr(c, 10));
      }
      EXPECT_EQ(fields.size(), 3 + stride) << row;
      for (std::size_t j = 0; j < stride && 3 + j < fields.size(); ++j)
        d.cells[r + stride * j] = std::stoull(fields[3 + j]);
    }
    out.push_back(std::move(d));
  }
  return out;
}

// Each channel's rainflow dataset is formatted by the worker that counted it and written in
// list order by the run's thread: each file must hold, in its own form, the matrix of every
// listed channel in list order, as the result file got it, for fewer and more workers than
// channels and with the points read again.
TEST(RainflowCounting, ResultFilesHoldEveryChannelsMatrixInListOrder) {
  std::mt19937_64 rng(31);
  std::normal_distribution<double> noise(0.0, 25.0);
  std::vector<Signal> ch(3);
  for (Signal& c : ch) {
    double a = 0.0;
    for (int i = 0; i < 40000; ++i) c.push_back(a = std::clamp(0.97 * a + noise(rng), -280.0, 280.0));
  }
  const std::vector<unsigned> list{0, 3, 1, 2, 1};
  constexpr std::size_t kAll = static_cast<std::size_t>(-1);
  for (unsigned workers : {1u, 2u, 8u}) {
    for (std::size_t budget : {kAll, std::size_t{0}}) {
      kvtest::TempDir dir;
      const RunFiles r = runWithWorkers(dir, ch, list, workers, budget, false, true);
      const std::string label =
          std::to_string(workers) + " workers" + (budget == 0 ? ", read again" : "");
      ASSERT_EQ(r.result, 0) << label;
      ASSERT_EQ(r.matrices.size(), list.size() - 1) << label;
      for (const auto& [name, tab] : {std::pair{"RUN.FKO", false}, std::pair{"RUN.EKO", true}}) {
        ASSERT_TRUE(r.files.count(name)) << label << ": " << name;
        const std::vector<Dataset212> sets = rainflowDatasets(r.files.at(name), 24, tab);
        ASSERT_EQ(sets.size(), r.matrices.size()) << label << ": " << name;
        for (std::size_t i = 0; i < sets.size(); ++i) {
          EXPECT_EQ(sets[i].channel, static_cast<int>(list[i + 1])) << label << ": " << name;
          EXPECT_EQ(sets[i].cells, r.matrices[i]) << label << ": " << name << ", entry " << i + 1;
        }
      }
    }
  }
}

}  // namespace

namespace {

// While the range is read, each channel is already counted from the smallest point so far and
// started again at every smaller one; over many blocks that must give what counting from the
// samples gives: minimum early, late, at the very last sample, and on a plateau across a block
// boundary.
TEST(RainflowCounting, CountingAheadOverManyBlocksGivesTheCountFromTheMinimum) {
  std::mt19937_64 rng(21);
  std::uniform_int_distribution<int> step(-5, 5);
  const int length = 600000;  // more blocks of the first pass than it reads ahead
  std::vector<Signal> ch(4);
  double a = 0.0, b = 0.0;
  for (int i = 0; i < length; ++i) {
    a = 0.998 * a + step(rng);
    b = 0.998 * b + step(rng);
    ch[0].push_back(a - (i == 1000 ? 900.0 : 0.0));        // minimum early
    ch[1].push_back(a - i / 2000.0);                        // falling: new minima to the end
    ch[2].push_back(i == length - 1 ? -2000.0 : b);         // minimum at the last sample
    ch[3].push_back(i >= 65530 && i < 65545 ? -2000.0 : b); // plateau across a block boundary
  }
  RunSetup s;
  s.n = 32;
  s.lower = -1000.0;
  s.upper = 1000.0;
  s.hysteresis = 0.0;
  s.damage = basquin(10.0, 1e6, 4.0);
  // Channels are counted ahead where there are more workers than channels; blocks read one at
  // a time and several at once.
  kv::setWorkerCount(8);
  for (bool concurrent : {false, true}) {
    s.concurrentReads = concurrent;
    const Outcome o = count(ch, s);
    ASSERT_EQ(o.result, 0) << concurrent;
    for (std::size_t c = 0; c < ch.size(); ++c) EXPECT_GT(o.damages[c], 0.0) << c;
  }
  kv::setWorkerCount(0);
}

// The extremes of a channel kept as turning points are noted block by block as the points are
// found. Where the smallest or largest value comes again in a later block, at a block's first
// or last sample, or at the first or last sample of the range, the loop must start at the
// first minimum as the search over the samples finds it: the cycle log, in the order the
// cycles close, shows where it started.
TEST(RainflowCounting, ExtremesReachedAgainInLaterBlocksStartTheLoopAtTheFirst) {
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> step(-4, 4);
  const int length = 330000;  // five blocks of the first pass and a part
  const int block = 65536;
  struct Extreme {
    int at;
    double value;
  };
  const std::vector<std::vector<Extreme>> table = {
      {{70000, -900.0}, {200000, -900.0}, {10, 900.0}, {250000, 900.0}},      // in two blocks
      {{0, -900.0}, {length - 1, -900.0}, {block - 1, 900.0}, {block, 900.0}},  // range ends
      {{2 * block - 1, -900.0}, {4 * block, -900.0}, {0, 900.0}, {length - 1, 900.0}},
      {{3 * block, -900.0}, {3 * block + 1, -900.0}, {5 * block - 1, -900.0}},  // plateau, again
  };
  std::vector<Signal> ch(table.size());
  for (std::size_t c = 0; c < table.size(); ++c) {
    double a = 0.0;
    for (int i = 0; i < length; ++i) ch[c].push_back(a = std::round(0.998 * a + step(rng)));
    for (const Extreme& e : table[c]) ch[c][static_cast<std::size_t>(e.at)] = e.value;
  }
  RunSetup s;
  s.n = 32;
  s.lower = -1000.0;
  s.upper = 1000.0;
  s.hysteresis = 0.0;
  s.withLog = true;
  s.options = RF_OPT_CYCLE_LOG;
  for (unsigned workers : {1u, 4u}) {
    kv::setWorkerCount(workers);
    for (bool concurrent : {false, true}) {
      s.concurrentReads = concurrent;
      const Outcome o = count(ch, s);
      EXPECT_EQ(o.result, 0) << workers << " workers, concurrent " << concurrent;
    }
  }
  kv::setWorkerCount(0);
}

}  // namespace

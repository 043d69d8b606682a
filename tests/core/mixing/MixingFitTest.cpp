// The mixing fit against SciPy's solutions of the programme in its slack form
// (make_mixing_references.py), closed forms, a scan of the whole band table, and the rounding
// walk.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/mixing/MixingFit.h"
#include "support/TempDir.h"

namespace {

using kv::mixing::FitStatus;
using kv::mixing::MixingFitInput;

struct Reference {
  std::string name;
  MixingFitInput in;
  double q = 0.0;
  std::vector<double> x;
};

template <class T>
std::vector<T> readRow(std::istream& in, std::size_t count) {
  std::vector<T> v(count);
  for (auto& e : v) {
    double d = 0.0;
    in >> d;
    e = static_cast<T>(d);
  }
  return v;
}

std::vector<Reference> readReferences() {
  std::ifstream f(kvtest::fixturesDir() / "mixing" / "fit_references.txt");
  std::vector<Reference> out;
  std::string word;
  while (f >> word) {
    if (word != "case") {
      std::getline(f, word);
      continue;
    }
    Reference r;
    f >> r.name >> r.in.n >> r.in.c >> r.in.lowerHours >> r.in.upperHours >> r.q;
    r.in.damage = readRow<double>(f, r.in.n * r.in.c);
    r.in.durations = readRow<double>(f, r.in.n);
    r.in.minRepeats = readRow<unsigned>(f, r.in.n);
    r.in.maxRepeats = readRow<unsigned>(f, r.in.n);
    r.in.targets = readRow<double>(f, r.in.c);
    r.in.used = readRow<int>(f, r.in.c);
    r.x = readRow<double>(f, r.in.n);
    out.push_back(std::move(r));
  }
  return out;
}

MixingFitInput oneFile(std::vector<double> damage, std::vector<double> targets, double duration,
                       int lo = 0, int hi = 1000) {
  MixingFitInput in;
  in.n = 1;
  in.c = damage.size();
  in.damage = damage;
  in.targets = targets;
  in.used.assign(in.c, 1);
  in.durations = {duration};
  in.minRepeats = {0};
  in.maxRepeats = {999999999};
  in.lowerHours = lo;
  in.upperHours = hi;
  return in;
}

TEST(MixingFit, MatchesTheSlackFormSolvedBySciPy) {
  const auto refs = readReferences();
  ASSERT_EQ(refs.size(), 5u);
  for (const Reference& r : refs) {
    SCOPED_TRACE(r.name);
    const auto out = kv::mixing::SolveMixing(r.in, r.q);
    ASSERT_EQ(out.status, FitStatus::Solved);
    ASSERT_EQ(out.x.size(), r.in.n);
    for (std::size_t i = 0; i < r.in.n; ++i) EXPECT_NEAR(out.x[i], r.x[i], 1e-4 * std::max(1.0, r.x[i]));
    // The programme's sizes in its slack form.
    EXPECT_EQ(out.variableCount, static_cast<int>(r.in.n + r.in.c));
    EXPECT_EQ(out.rowCount, static_cast<int>(r.in.c + 2 * r.in.n + 2 + (r.q > 0 ? 2 * r.in.c : 0)));
  }
}

TEST(MixingFit, ClosedForms) {
  // One file and channel: x = T / D.
  auto a = kv::mixing::SolveMixing(oneFile({2e-3}, {0.05}, 600), 0.0);
  ASSERT_EQ(a.status, FitStatus::Solved);
  EXPECT_NEAR(a.x[0], 25.0, 1e-6);
  // Two channels: x = (a1 + a2) / (a1^2 + a2^2) with a_k = D_k / T_k.
  auto b = kv::mixing::SolveMixing(oneFile({2e-3, 1e-3}, {0.05, 0.04}, 600), 0.0);
  const double a1 = 2e-3 / 0.05, a2 = 1e-3 / 0.04;
  ASSERT_EQ(b.status, FitStatus::Solved);
  EXPECT_NEAR(b.x[0], (a1 + a2) / (a1 * a1 + a2 * a2), 1e-5);
  // The lower time is active: x = 3600 t_lo / d.
  auto c = kv::mixing::SolveMixing(oneFile({2e-3}, {0.05}, 600, 10, 1000), 0.0);
  ASSERT_EQ(c.status, FitStatus::Solved);
  EXPECT_NEAR(c.x[0], 3600.0 * 10 / 600, 1e-5);
  // So is the upper time.
  auto d = kv::mixing::SolveMixing(oneFile({2e-3}, {0.05}, 3600, 0, 5), 0.0);
  ASSERT_EQ(d.status, FitStatus::Solved);
  EXPECT_NEAR(d.x[0], 5.0, 1e-5);
}

TEST(MixingFit, LimitsAndInfeasibleProgrammes) {
  // Maximum 0 allows 0.01, not 0.
  auto in = oneFile({2e-3}, {0.05}, 1);
  in.maxRepeats = {0};
  auto out = kv::mixing::SolveMixing(in, 0.0);
  ASSERT_EQ(out.status, FitStatus::Solved);
  EXPECT_NEAR(out.x[0], 0.01, 1e-6);
  // Minimum above maximum: no solution, and with the band the band is reported.
  in.minRepeats = {5};
  in.maxRepeats = {3};
  EXPECT_EQ(kv::mixing::SolveMixing(in, 0.0).status, FitStatus::Failed);
  EXPECT_EQ(kv::mixing::SolveMixing(in, 0.5).status, FitStatus::BandInfeasible);
  // A used channel that no file damages can never reach the band.
  auto zero = oneFile({2e-3, 0.0}, {0.05, 0.0}, 600);
  EXPECT_EQ(kv::mixing::SolveMixing(zero, 0.0).status, FitStatus::Solved);
  zero.band = true;
  const auto fit = kv::mixing::FitMixingFactors(zero);
  EXPECT_EQ(fit.status, FitStatus::BandInfeasible);
  EXPECT_TRUE(fit.x.empty());
  // A time window the files cannot meet with their limits.
  auto late = oneFile({2e-3}, {0.05}, 600, 10, 1000);
  late.maxRepeats = {3};
  EXPECT_EQ(kv::mixing::SolveMixing(late, 0.0).status, FitStatus::Failed);
}

// Two files, three channels whose ratios cannot all be 1.
MixingFitInput spreadCase() {
  MixingFitInput in;
  in.n = 2;
  in.c = 3;
  in.damage = {1e-3, 2e-4, 5e-4, 2e-4, 1e-3, 1e-4};
  in.durations = {600, 900};
  in.minRepeats = {0, 0};
  in.maxRepeats = {999999999, 999999999};
  in.targets = {0.05, 0.04, 0.022};
  in.used = {1, 1, 1};
  in.band = true;
  return in;
}

TEST(MixingFit, BandSearchFindsTheNarrowestSolvableEntry) {
  const auto& table = kv::mixing::BandTable();
  EXPECT_DOUBLE_EQ(table[0], 0.10);
  EXPECT_DOUBLE_EQ(table[69], 0.79);
  EXPECT_DOUBLE_EQ(table[70], 0.800);
  EXPECT_NEAR(table[269], 0.999, 1e-12);
  const MixingFitInput in = spreadCase();
  int largest = -1;
  for (int j = 0; j < 270; ++j)
    if (kv::mixing::SolveMixing(in, table[j]).status == FitStatus::Solved) largest = j;
  ASSERT_GT(largest, 0);
  ASSERT_LT(largest, 269);
  const auto fit = kv::mixing::FitMixingFactors(in);
  ASSERT_EQ(fit.status, FitStatus::Solved);
  EXPECT_EQ(fit.bandIndex, largest);
  // Every used ratio lies in the band q .. 1/q of that entry.
  const double q = table[static_cast<std::size_t>(largest)];
  for (std::size_t k = 0; k < in.c; ++k) {
    const double r = (in.Damage(0, k) * fit.x[0] + in.Damage(1, k) * fit.x[1]) / in.targets[k];
    EXPECT_GE(r, q - 1e-6);
    EXPECT_LE(r, 1.0 / q + 1e-6);
  }
  // Targets that the files reach exactly end the search at the last entry.
  MixingFitInput exact = in;
  exact.targets = {1e-3 * 20 + 2e-4 * 30, 2e-4 * 20 + 1e-3 * 30, 5e-4 * 20 + 1e-4 * 30};
  const auto hit = kv::mixing::FitMixingFactors(exact);
  ASSERT_EQ(hit.status, FitStatus::Solved);
  EXPECT_EQ(hit.bandIndex, 269);
  EXPECT_NEAR(hit.x[0], 20.0, 1e-3);
  EXPECT_NEAR(hit.x[1], 30.0, 1e-3);
}

TEST(MixingRounding, CandidatesRoundDownOrToTheNearestMultiple) {
  // One file of one hour: the window in hours admits the candidates it holds. Divisor 5:
  // 7.4 gives 5 and 5, 7.6 gives 5 and 10, 2.0 gives 0.
  struct Case {
    double x;
    int lo, hi;
    bool fits;
    double expected;
  };
  for (const Case& c : {Case{7.4, 0, 1000, true, 5}, Case{7.4, 6, 1000, false, 0},
                        Case{7.6, 0, 7, true, 5}, Case{7.6, 8, 1000, true, 10},
                        Case{2.0, 0, 1000, true, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << " in " << c.lo << ".." << c.hi);
    auto in = oneFile({1.0}, {1.0}, 3600.0, c.lo, c.hi);
    std::vector<double> x{c.x};
    EXPECT_EQ(kv::mixing::RoundRepeatCounts(in, x, 5), c.fits);
    if (c.fits) EXPECT_EQ(x[0], c.expected);
  }
}

TEST(MixingRounding, WalkExaminesEveryCandidateAndKeepsTheBest) {
  for (std::size_t n : {0u, 1u, 3u, 5u}) {
    MixingFitInput in;
    in.n = n;
    in.c = 1;
    in.damage.assign(n, 1.0);
    in.durations.assign(n, 1.0);
    in.minRepeats.assign(n, 0);
    in.maxRepeats.assign(n, 999999999);
    in.targets = {1.0};
    in.used = {1};
    std::vector<double> x(n, 3.3);
    int examined = 0;
    ASSERT_TRUE(kv::mixing::RoundRepeatCounts(in, x, 2, &examined));
    EXPECT_EQ(examined, static_cast<int>(n * (n + 1) / 2 + 1)) << n;
  }
  // One file, target 6.9 and a real count of 7.6 with divisor 5: the candidates are 5
  // (ratio 0.72) and 10 (ratio 1.45, the last one examined); 5 lies nearer to the target.
  auto in = oneFile({1.0}, {6.9}, 1.0);
  std::vector<double> x{7.6};
  ASSERT_TRUE(kv::mixing::RoundRepeatCounts(in, x, 5));
  EXPECT_EQ(x[0], 5.0);
  EXPECT_LT(kv::mixing::RoundingCriterion(in, {5.0}), kv::mixing::RoundingCriterion(in, {10.0}));
  // Target 8.6: 10 is the better one.
  in.targets = {8.6};
  x = {7.6};
  ASSERT_TRUE(kv::mixing::RoundRepeatCounts(in, x, 5));
  EXPECT_EQ(x[0], 10.0);
}

TEST(MixingRounding, NoCandidateInTheWindowLeavesTheCountsAlone) {
  auto in = oneFile({1.0}, {1.0}, 3600.0, 6, 9);
  std::vector<double> x{7.4};
  EXPECT_FALSE(kv::mixing::RoundRepeatCounts(in, x, 5));
  EXPECT_EQ(x[0], 7.4);
}

}  // namespace

// Evaluation rules that a value table does not show: folding, running state, short circuits,
// failure lines, and the flat block form against the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/formula/FlatFormula.h"
#include "core/formula/Formel.h"
#include "core/general/ReportFile.h"
#include "support/TempDir.h"

namespace {

std::unique_ptr<CFormel> build(const std::string& text, CReportFile* log = nullptr) {
  int status = 1;
  auto f = std::make_unique<CFormel>(nullptr, 0, log, (4u << 16) | 4u, "", text, &status, 0, nullptr);
  EXPECT_NE(status, 0) << text;
  return f;
}

TEST(FormulaNodes, FoldingKeepsRunningNodesAndTheRoot) {
  // Folded sub-trees show as shorter flat programs.
  EXPECT_EQ(build("2+3+#1")->Flat()->Size(), 3u);  // (2+3)+#1: constant 5, #1, +
  EXPECT_EQ(build("#1+2+3")->Flat()->Size(), 5u);  // (#1+2)+3 is not folded
  EXPECT_EQ(build("2+3")->Flat()->Size(), 3u);     // the root keeps its sum node
  EXPECT_EQ(build("SIN(0)*#1+IF 1>0 THEN 2 ELSE #2")->Flat()->Size(), 5u);
  // A running sum of a constant still runs.
  std::vector<double> row = {1, 0, 0, 0, 0};
  auto f = build("2*I(5)");
  f->SetValueRow(row.data());
  EXPECT_EQ(f->Flat(), nullptr);
  EXPECT_EQ(f->Evaluate(0), 10);
  EXPECT_EQ(f->Evaluate(0), 20);
  auto d = build("D(5)+1");
  d->SetValueRow(row.data());
  EXPECT_EQ(d->Evaluate(0), 6);  // 5 - 0
  EXPECT_EQ(d->Evaluate(0), 1);
}

TEST(FormulaNodes, ResetRestartsEveryRunningNodeOfTheTree) {
  std::vector<double> row = {1, 2, 0, 0, 0};
  auto f = build("2*I#1+D#1");
  f->SetValueRow(row.data());
  EXPECT_EQ(f->Evaluate(0), 4 + 2);
  EXPECT_EQ(f->Evaluate(0), 8 + 0);
  f->Reset();
  EXPECT_EQ(f->Evaluate(0), 4 + 2);
}

TEST(FormulaNodes, ShortCircuitsLeaveRunningSumsAlone) {
  std::vector<double> row = {1, 1, 0, 0, 0};
  auto f = build("I#1/#2");  // the divisor is 0: the numerator is not evaluated
  f->SetValueRow(row.data());
  EXPECT_EQ(f->Evaluate(0), 0);
  row[2] = 1;
  EXPECT_EQ(f->Evaluate(0), 1);  // the sum starts only now
  auto g = build("IF #2 AND I#1>1 THEN 7 ELSE I#1");
  g->SetValueRow(row.data());
  row[2] = 0;
  EXPECT_EQ(g->Evaluate(0), 1);  // condition false without advancing; ELSE's own sum is 1
  row[2] = 1;
  EXPECT_EQ(g->Evaluate(0), 2);  // the condition's own sum is only 1 now; ELSE's sum is 2
}

TEST(FormulaNodes, NotANumberInConditions) {
  const double nan = std::nan("");
  std::vector<double> row = {1, nan, 0, 0, 0};
  const struct {
    const char* text;
    double v;
  } cases[] = {{"IF #1 THEN 1 ELSE 2", 1},        {"IF #1 AND 1 THEN 1 ELSE 2", 1},
               {"IF 0 OR #1 THEN 1 ELSE 2", 1},   {"IF #1>0 THEN 1 ELSE 2", 2},
               {"IF #1==#1 THEN 1 ELSE 2", 2},    {"IF #1!=#1 THEN 1 ELSE 2", 1},
               {"IF NOT #1 THEN 1 ELSE 2", 2},    {"SGN(#1)", 0}};
  for (const auto& c : cases) {
    auto f = build(c.text);
    f->SetValueRow(row.data());
    EXPECT_EQ(f->Evaluate(0), c.v) << c.text;
    // The block form agrees.
    std::vector<const double*> cols;
    for (double& v : row) cols.push_back(&v);
    double out = 0;
    std::vector<FlatReal> scratch;
    f->Flat()->Run(cols.data(), 1, &out, 0, scratch);
    EXPECT_EQ(out, c.v) << c.text;
  }
}

TEST(FormulaNodes, FailureLinesNameThePoint) {
  kvtest::TempDir dir;
  CReportFile log;
  log.OpenLog(CFilename(dir / "l.log"), 1);
  std::vector<double> row = {2000.9, 0, -1, 0, 0};
  for (const char* t : {"LOG(#1)", "LN(#2)", "#3/#1", "(-4)^0.5"}) {
    auto f = build(t, &log);
    f->SetValueRow(row.data());
    EXPECT_EQ(f->Evaluate(0), 0) << t;
  }
  EXPECT_TRUE(log.Close());
  const std::string text = kvtest::readBytes(dir / "l.log");
  EXPECT_NE(text.find("Failure during log. calc. => Point: 2000 log(0.00000)\r\n"
                      "Failure during log. calc. => Point: 2000 log(-1.00000)\r\n"
                      "Division with zero => point: 2000\r\n"),
            std::string::npos)
      << text;
}

// Random pure formulas: the block form gives the tree's values.
std::string randomFormula(std::mt19937& g, int depth) {
  std::uniform_int_distribution<int> pick(0, depth > 3 ? 2 : 12);
  switch (pick(g)) {
    case 0: return "#" + std::to_string(1 + g() % 4);
    case 1: return std::to_string(g() % 7) + "." + std::to_string(g() % 10);
    case 2: return "#P*0.01";
    case 3: return "(" + randomFormula(g, depth + 1) + ")+" + randomFormula(g, depth + 1);
    case 4: return randomFormula(g, depth + 1) + "-" + randomFormula(g, depth + 1);
    case 5: return randomFormula(g, depth + 1) + "*(" + randomFormula(g, depth + 1) + ")";
    case 6: return "(" + randomFormula(g, depth + 1) + ")/(" + randomFormula(g, depth + 1) + ")";
    // Moderate exponents: far larger values only measure the precision of the sine.
    case 7: return "ABS(" + randomFormula(g, depth + 1) + ")^" + std::to_string(g() % 3) + ".5";
    case 8: return "SIN(" + randomFormula(g, depth + 1) + ")";
    case 9: return "LOG(" + randomFormula(g, depth + 1) + ")";
    case 10:
      // IF stands only at the start of a formula or of a branch.
      if (depth > 0) return "#1";
      return "IF " + randomFormula(g, depth + 1) + ">" + randomFormula(g, depth + 1) + " AND NOT " +
                    randomFormula(g, depth + 1) + "<=1 THEN " + randomFormula(g, depth + 1) + " ELSE " +
                    randomFormula(g, depth + 1);
    case 11: return "ATAN(" + randomFormula(g, depth + 1) + ")";
    default: return "SGN(" + randomFormula(g, depth + 1) + ")";
  }
}

// Fixed seeds, so that a failure shows again on the next run. A random seed now and then draws a
// formula whose tree and block form part by rounding alone: one that cancels to exactly zero
// before LOG or SGN (SIN(1)-SIN(1), x^0.5*x^0.5-x), or the sine of a degree angle near 1e12.
class FormulaNodesSeeded : public testing::TestWithParam<unsigned> {};

TEST_P(FormulaNodesSeeded, BlockFormAgreesWithTheTree) {
  const unsigned seed = GetParam();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 g(seed);
  constexpr std::size_t n = 64;
  std::vector<std::vector<double>> cols(5, std::vector<double>(n));
  for (std::size_t k = 0; k < n; ++k) {
    cols[0][k] = static_cast<double>(k + 1);
    for (int c = 1; c <= 4; ++c) cols[static_cast<std::size_t>(c)][k] = std::uniform_real_distribution<double>(-3, 3)(g);
    cols[2][k] = k % 9 == 0 ? 0.0 : cols[2][k];
  }
  std::vector<const double*> ptrs;
  for (auto& c : cols) ptrs.push_back(c.data());
  std::vector<FlatReal> scratch;
  std::vector<double> out(n), row(5);
  for (int t = 0; t < 500; ++t) {
    const std::string text = randomFormula(g, 0);
    for (int angle : {0, 1}) {
      int status = 1;
      CFormel f(nullptr, angle, nullptr, (4u << 16) | 4u, "", text, &status, 0, nullptr);
      ASSERT_NE(status, 0) << text << f.Error().message;
      ASSERT_NE(f.Flat(), nullptr) << text;
      f.Flat()->Run(ptrs.data(), n, out.data(), angle, scratch);
      f.SetValueRow(row.data());
      // The block form works in double, the tree in extended precision: they agree closely
      // except where a formula cancels (x - x, LOG near 1) or sits on an edge (LOG of almost 0).
      // A wrong rule disagrees at most samples.
      int far = 0;
      for (std::size_t k = 0; k < n; ++k) {
        for (int c = 0; c <= 4; ++c) row[static_cast<std::size_t>(c)] = cols[static_cast<std::size_t>(c)][k];
        const double tree = static_cast<double>(f.Evaluate(angle));
        const bool same = (std::isnan(tree) && std::isnan(out[k])) || out[k] == tree ||
                          std::fabs(out[k] - tree) <= 1e-6 * std::max(1.0, std::fabs(tree));
        if (!same) ++far;
      }
      EXPECT_LE(far, 3) << text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FormulaNodes, FormulaNodesSeeded, testing::Range(1u, 9u));

}  // namespace

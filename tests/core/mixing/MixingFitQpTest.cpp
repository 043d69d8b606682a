// The mixing fit against the programme written out row by row as the page builds it (slack
// variables, equality rows first, then the time, limit and band rows) and solved by SciPy in
// the test: HiGHS decides whether a band entry has a feasible point at all, SLSQP from that
// point gives the optimum. The cases include band entries at which the interior-point solver
// ends with success on a point outside the band.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>

#include "core/general/PythonCheck.h"
#include "core/mixing/MixingFit.h"
#include "support/TempDir.h"

namespace {

using kv::mixing::FitStatus;
using kv::mixing::MixingFitInput;

// The arrays the page hands to the solver: M rows of N coefficients, the first c of them
// equalities, each row "coefficients times variables >= right-hand side"; H N by N.
struct PartProgramme {
  std::size_t m = 0, n = 0, c = 0;
  std::vector<double> a, rhs, h;
};

PartProgramme partProgramme(const MixingFitInput& in, double q) {
  const std::size_t n = in.n, c = in.c, vars = n + c;
  const bool band = q > 0.0;
  PartProgramme p;
  p.n = vars;
  p.c = c;
  p.m = c + 2 * n + 2 + (band ? 2 * c : 0);
  p.a.assign(p.m * vars, 0.0);
  p.rhs.assign(p.m, 0.0);
  p.h.assign(vars * vars, 0.0);
  auto at = [&](std::size_t row, std::size_t col) -> double& { return p.a[row * vars + col]; };
  for (std::size_t k = 0; k < c; ++k) {
    for (std::size_t i = 0; i < n; ++i) at(k, i) = in.targets[k] == 0.0 ? 0.0 : in.Damage(i, k) / in.targets[k];
    at(k, n + k) = 1.0;
    p.rhs[k] = 1.0;
  }
  for (std::size_t i = 0; i < n; ++i) {
    at(c, i) = in.durations[i];
    at(c + 1, i) = -in.durations[i];
    at(c + 2 + i, i) = 1.0;
    p.rhs[c + 2 + i] = in.minRepeats[i];
    at(c + n + 2 + i, i) = -1.0;
    p.rhs[c + n + 2 + i] = in.maxRepeats[i] == 0 ? -0.01 : -static_cast<double>(in.maxRepeats[i]);
  }
  p.rhs[c] = 3600.0 * in.lowerHours;
  p.rhs[c + 1] = -3600.0 * in.upperHours;
  for (std::size_t k = 0; k < c; ++k) {
    if (!in.used[k]) continue;
    p.h[(n + k) * vars + n + k] = 2.0;
    if (!band) continue;
    at(c + 2 * n + 2 + k, n + k) = -1.0;
    p.rhs[c + 2 * n + 2 + k] = q - 1.0;
    at(2 * c + 2 * n + 2 + k, n + k) = 1.0;
    p.rhs[2 * c + 2 * n + 2 + k] = (q - 1.0) / q;
  }
  return p;
}

// Each case is the programme without the band and then one per band entry; the optimum is
// sought only where the test compares it (without the band, and at the two largest band
// entries with a feasible point).
const char* kSolver = R"(
import sys
import numpy as np
from scipy.optimize import linprog, minimize
words = open(sys.argv[1]).read().split()
pos = 0
def take(count):
    global pos
    v = np.array([float(w) for w in words[pos:pos + count]])
    pos += count
    return v
def optimum(a, rhs, h, c, start):
    cons = [{"type": "eq", "fun": lambda v: a[:c] @ v - rhs[:c], "jac": lambda v: a[:c]},
            {"type": "ineq", "fun": lambda v: a[c:] @ v - rhs[c:], "jac": lambda v: a[c:]}]
    r = minimize(lambda v: 0.5 * v @ h @ v, start, jac=lambda v: h @ v, constraints=cons,
                 method="SLSQP", options={"ftol": 1e-14, "maxiter": 1000})
    return float(0.5 * r.x @ h @ r.x)
while pos < len(words):
    count = int(words[pos]); pos += 1
    found = []
    for e in range(count):
        m, n, c = (int(w) for w in words[pos:pos + 3]); pos += 3
        a = take(m * n).reshape(m, n); rhs = take(m); h = take(n * n).reshape(n, n)
        lp = linprog(np.zeros(n), A_ub=-a[c:], b_ub=-rhs[c:], A_eq=a[:c], b_eq=rhs[:c],
                     bounds=[(None, None)] * n, method="highs")
        found.append((lp.status == 0, a, rhs, h, c, lp.x))
    feasible = [e for e in range(1, count) if found[e][0]]
    wanted = set([0] + feasible[-2:])
    for e, (ok, a, rhs, h, c, x) in enumerate(found):
        if not ok:
            print("infeasible")
        elif e in wanted:
            print("feasible", repr(optimum(a, rhs, h, c, x)))
        else:
            print("feasible nan")
)";

struct Answer {
  bool feasible = false;
  double objective = 0.0;
};

std::vector<Answer> solveBySciPy(const std::vector<std::vector<PartProgramme>>& cases) {
  kvtest::TempDir dir;
  const auto path = dir.path() / "programmes.txt";
  {
    std::ofstream f(path);
    f.precision(17);
    for (const auto& programmes : cases) {
      f << programmes.size() << '\n';
      for (const PartProgramme& p : programmes) {
        f << p.m << ' ' << p.n << ' ' << p.c << '\n';
        for (double v : p.a) f << v << ' ';
        f << '\n';
        for (double v : p.rhs) f << v << ' ';
        f << '\n';
        for (double v : p.h) f << v << ' ';
        f << '\n';
      }
    }
  }
  const auto r = kvtest::runPython(kSolver, {path.string()});
  std::vector<Answer> out;
  if (r.status != 0) return out;
  std::istringstream s(r.out);
  std::string word;
  while (s >> word) {
    Answer a;
    a.feasible = word == "feasible";
    if (a.feasible) {
      s >> word;
      a.objective = std::strtod(word.c_str(), nullptr);
    }
    out.push_back(a);
  }
  return out;
}

double objectiveOf(const MixingFitInput& in, const std::vector<double>& x) {
  double sum = 0.0;
  for (std::size_t k = 0; k < in.c; ++k) {
    if (!in.used[k]) continue;
    double ratio = 0.0;
    for (std::size_t i = 0; i < in.n; ++i)
      ratio += (in.targets[k] == 0.0 ? 0.0 : in.Damage(i, k) / in.targets[k]) * x[i];
    sum += (1.0 - ratio) * (1.0 - ratio);
  }
  return sum;
}

// The largest violation of the mixing programme's rows by x with s_k = 1 - a_k'x, relative to the row.
double partViolation(const PartProgramme& p, const std::vector<double>& x, std::size_t listed) {
  std::vector<double> v(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(listed));
  v.resize(p.n, 0.0);
  for (std::size_t k = 0; k < p.c; ++k) {
    double ax = 0.0;
    for (std::size_t i = 0; i < listed; ++i) ax += p.a[k * p.n + i] * v[i];
    v[listed + k] = 1.0 - ax;
  }
  double worst = 0.0;
  for (std::size_t r = p.c; r < p.m; ++r) {
    double lhs = 0.0, mag = 0.0;
    for (std::size_t j = 0; j < p.n; ++j) {
      lhs += p.a[r * p.n + j] * v[j];
      mag += std::fabs(p.a[r * p.n + j] * v[j]);
    }
    worst = std::max(worst, (p.rhs[r] - lhs) / std::max({1.0, std::fabs(p.rhs[r]), mag}));
  }
  return worst;
}

// Cases of a few files and channels drawn from a fixed generator: damages of two decades,
// durations of 5 to 20 minutes, some with minimum repeats, capped maxima and time windows.
std::vector<MixingFitInput> drawnCases() {
  std::mt19937 rng(3);
  auto u = [&rng] { return static_cast<double>(rng()) / 4294967296.0; };
  std::vector<MixingFitInput> out;
  for (int t = 0; t < 12; ++t) {
    MixingFitInput in;
    in.n = 2 + t % 4;
    in.c = 2 + t % 5;
    for (std::size_t i = 0; i < in.n * in.c; ++i) in.damage.push_back(1e-4 * (0.1 + 10.0 * u()));
    for (std::size_t i = 0; i < in.n; ++i) {
      in.durations.push_back(300.0 + 900.0 * u());
      in.minRepeats.push_back(t % 3 == 0 ? 1 : 0);
      in.maxRepeats.push_back(t % 2 ? 999999999u : 50u);
    }
    for (std::size_t k = 0; k < in.c; ++k) {
      in.targets.push_back(0.01 + 0.05 * u());
      in.used.push_back(k == 1 && t % 4 == 3 ? 0 : 1);
    }
    in.lowerHours = t % 5;
    in.upperHours = t % 5 + 10 + (t % 7) * 20;
    in.band = true;
    out.push_back(std::move(in));
  }
  // Five files, two channels, at most ten hours: the solver ends with success on points
  // outside the band at entries 117 to 126 and beyond (found by scanning such cases).
  MixingFitInput ten;
  ten.n = 5;
  ten.c = 2;
  ten.damage = {1.62e-05, 5.87e-05, 0.000914, 0.000159, 0.000204,
                0.000519, 0.000615, 0.000158, 0.000359, 0.000995};
  ten.durations = {1010, 488.2, 1165, 329.4, 611.9};
  ten.minRepeats.assign(5, 0);
  ten.maxRepeats.assign(5, 999999999u);
  ten.targets = {0.0597, 0.038};
  ten.used = {1, 1};
  ten.lowerHours = 0;
  ten.upperHours = 10;
  ten.band = true;
  out.push_back(ten);
  return out;
}

TEST(MixingFitQp, EveryBandEntryAgreesWithTheProgrammeSolvedBySciPy) {
  if (kvtest::runPython("import scipy", {}).status != 0) GTEST_SKIP() << "no SciPy";
  const auto cases = drawnCases();
  const auto& table = kv::mixing::BandTable();
  std::vector<std::vector<PartProgramme>> byCase;
  std::vector<PartProgramme> programmes;
  for (const auto& in : cases) {
    byCase.emplace_back();
    byCase.back().push_back(partProgramme(in, 0.0));
    for (double q : table) byCase.back().push_back(partProgramme(in, q));
    programmes.insert(programmes.end(), byCase.back().begin(), byCase.back().end());
  }
  const auto answers = solveBySciPy(byCase);
  ASSERT_EQ(answers.size(), programmes.size());
  std::size_t at = 0;
  for (std::size_t t = 0; t < cases.size(); ++t) {
    SCOPED_TRACE(testing::Message() << "case " << t);
    const MixingFitInput& in = cases[t];
    // Without the band.
    const auto plain = kv::mixing::SolveMixing(in, 0.0);
    ASSERT_TRUE(answers[at].feasible);
    ASSERT_EQ(plain.status, FitStatus::Solved);
    EXPECT_LE(partViolation(programmes[at], plain.x, in.n), 1e-6);
    EXPECT_NEAR(objectiveOf(in, plain.x), answers[at].objective, 1e-6 + 1e-4 * answers[at].objective);
    ++at;
    // The largest band entry with a feasible point, and the search's answer.
    int largest = -1;
    for (int j = 0; j < 270; ++j)
      if (answers[at + static_cast<std::size_t>(j)].feasible) largest = j;
    const auto fit = kv::mixing::FitMixingFactors(in);
    if (largest < 0) {
      EXPECT_EQ(fit.status, FitStatus::BandInfeasible);
    } else {
      ASSERT_EQ(fit.status, FitStatus::Solved);
      // A solver may miss a point lying on the very edge of the band; it must never take a
      // band entry that has none.
      EXPECT_LE(fit.bandIndex, largest);
      EXPECT_GE(fit.bandIndex, largest - 1);
      const std::size_t j = static_cast<std::size_t>(fit.bandIndex);
      EXPECT_LE(partViolation(programmes[at + j], fit.x, in.n), 1e-6);
      EXPECT_NEAR(objectiveOf(in, fit.x), answers[at + j].objective, 1e-6 + 1e-4 * answers[at + j].objective);
    }
    // No single solve reports a solution at an entry without one.
    for (int j = largest + 1; j < 270; ++j)
      EXPECT_NE(kv::mixing::SolveMixing(in, table[static_cast<std::size_t>(j)]).status, FitStatus::Solved)
          << "entry " << j;
    at += 270;
  }
}

}  // namespace

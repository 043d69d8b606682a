/*
 * Sets up the fit as a quadratic programme over the files' repeat counts, solves it, and rounds
 * the real solution. FitMixingFactors calls SolveMixing once, or repeatedly while it searches
 * BandTable for the tightest band that can be met. RoundRepeatCounts is a separate later step on
 * the resulting x and ranks its candidates with RoundingCriterion. Time limits arrive in hours and
 * are converted to seconds to match the durations.
 */
#include "core/mixing/MixingFit.h"

#include <cmath>
#include <limits>

#include "numeric/QuadraticProgram.h"

namespace kv::mixing {

const std::array<double, 270>& BandTable() {
  // Built once, on first use. The values must ascend, since the search in FitMixingFactors relies
  // on it; entry 69 is 0.79, entry 70 is 0.800 and entry 134 is 0.864.
  static const std::array<double, 270> table = [] {
    std::array<double, 270> t{};
    for (int j = 0; j < 70; ++j) t[j] = 0.10 + 0.01 * j;
    for (int j = 0; j < 200; ++j) t[70 + j] = 0.800 + 0.001 * j;
    return t;
  }();
  return table;
}

namespace {

// A maximum of 0 still leaves the narrow range 0 .. 0.01, but a minimum of 1 beside it crosses the
// limits and is refused in SolveMixing.
double upperOf(unsigned max) { return max == 0 ? 0.01 : static_cast<double>(max); }

// a_k,i: the file's damage relative to the channel's target.
double relative(const MixingFitInput& in, std::size_t i, std::size_t k) {
  const double t = in.targets[k];
  // A zero target gives 0 instead of a division by zero. The channel then adds nothing to the
  // programme, and a band on it cannot be met.
  return t == 0.0 ? 0.0 : in.Damage(i, k) / t;
}

bool consistent(const MixingFitInput& in) {
  return in.damage.size() == in.n * in.c && in.durations.size() == in.n &&
         in.minRepeats.size() == in.n && in.maxRepeats.size() == in.n &&
         in.targets.size() == in.c && in.used.size() == in.c;
}

}  // namespace

MixingFitResult SolveMixing(const MixingFitInput& in, double q) {
  MixingFitResult out;
  // Mismatched array sizes end here as Failed, before any indexing.
  if (!consistent(in)) return out;
  const std::size_t n = in.n, c = in.c;
  const bool band = q > 0.0;
  out.variableCount = static_cast<int>(n + c);
  // Reported sizes, not those handed to the solver: 3 files and 2 channels give 10 rows, or 14
  // with the band. Unused channels are counted too.
  out.rowCount = static_cast<int>(c + 2 * n + 2 + (band ? 2 * c : 0));
  const double tLo = 3600.0 * in.lowerHours, tHi = 3600.0 * in.upperHours;

  // What no solver can meet: limits crossing, a used channel that the band asks to reach
  // without any damage (its ratio stays 0), a time window outside the reachable durations.
  for (std::size_t i = 0; i < n; ++i)
    if (static_cast<double>(in.minRepeats[i]) > upperOf(in.maxRepeats[i])) {
      out.status = band ? FitStatus::BandInfeasible : FitStatus::Failed;
      return out;
    }
  if (tLo > tHi) {
    out.status = band ? FitStatus::BandInfeasible : FitStatus::Failed;
    return out;
  }
  if (band)
    for (std::size_t k = 0; k < c; ++k) {
      if (!in.used[k]) continue;
      bool any = false;
      for (std::size_t i = 0; i < n; ++i) any = any || relative(in, i, k) != 0.0;
      if (!any) {
        out.status = FitStatus::BandInfeasible;
        return out;
      }
    }
  if (n == 0) {
    // Nothing to choose: the empty mix meets the window when the window admits no time.
    if (tLo <= 0.0) {
      out.status = FitStatus::Solved;
    } else {
      out.status = band ? FitStatus::BandInfeasible : FitStatus::Failed;
    }
    return out;
  }

  kv::QuadraticProgram p;
  p.n = n;
  p.h.assign(n * n, 0.0);
  p.b.assign(n, 0.0);
  std::vector<double> a(n);
  for (std::size_t k = 0; k < c; ++k) {
    if (!in.used[k]) continue;
    for (std::size_t i = 0; i < n; ++i) a[i] = relative(in, i, k);
    for (std::size_t i = 0; i < n; ++i) {
      // Expanding (1 - a'x)^2 gives the gradient -2a at zero and the second derivatives 2aa'; the
      // constant 1 does not move the minimum. One file with a = 0.5 gives b = -1 and h = 0.5, so
      // the best count is 2.
      p.b[i] -= 2.0 * a[i];
      for (std::size_t j = 0; j < n; ++j) p.h[i * n + j] += 2.0 * a[i] * a[j];
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    p.lower.push_back(static_cast<double>(in.minRepeats[i]));
    p.upper.push_back(upperOf(in.maxRepeats[i]));
  }
  // Row 0 is the total time. Each row takes n entries in rows and one in each limit list, so the
  // three must be filled together.
  for (std::size_t i = 0; i < n; ++i) p.rows.push_back(in.durations[i]);
  p.rowLower.push_back(tLo);
  p.rowUpper.push_back(tHi);
  if (band)
    for (std::size_t k = 0; k < c; ++k) {
      if (!in.used[k]) continue;
      for (std::size_t i = 0; i < n; ++i) p.rows.push_back(relative(in, i, k));
      p.rowLower.push_back(q);
      // For q = 0.8 the ratio may run from 0.8 to 1.25.
      p.rowUpper.push_back(1.0 / q);
    }
  const kv::QpSolution s = kv::SolveQuadraticProgram(p);
  switch (s.status) {
    case kv::QpStatus::Solved:
      out.status = FitStatus::Solved;
      out.x = s.x;
      break;
    case kv::QpStatus::Infeasible:
      out.status = band ? FitStatus::BandInfeasible : FitStatus::Failed;
      break;
    case kv::QpStatus::Failed:
      out.status = FitStatus::Failed;
      break;
  }
  return out;
}

MixingFitResult FitMixingFactors(const MixingFitInput& in) {
  if (!in.band) return SolveMixing(in, 0.0);
  const auto& table = BandTable();
  int lo = 0, hi = static_cast<int>(table.size()) - 1, j = 134;
  MixingFitResult best, last;
  bool found = false;
  // Bisection works because a tighter band lies inside every wider one. Entry 134 is the middle of
  // 0 .. 269; if it is solved the next try is 202, otherwise 66.
  while (hi >= lo) {
    last = SolveMixing(in, table[static_cast<std::size_t>(j)]);
    if (last.status == FitStatus::Solved) {
      best = last;
      best.bandIndex = j;
      found = true;
      lo = j + 1;
    } else {
      hi = j - 1;
    }
    j = lo + (hi - lo) / 2;
  }
  if (found) return best;
  // With nothing solved, the last try was entry 0, the widest band, and its status is the one
  // reported.
  last.x.clear();
  return last;
}

double RoundingCriterion(const MixingFitInput& in, const std::vector<double>& counts) {
  double below = 0.0, above = 0.0;
  for (std::size_t k = 0; k < in.c; ++k) {
    if (!in.used[k] || !(in.targets[k] > 0.0)) continue;
    double mixed = 0.0;
    for (std::size_t i = 0; i < in.n; ++i) mixed += in.Damage(i, k) * counts[i];
    const double r = mixed / in.targets[k];
    // Both terms stay at or below 0. Ratios 0.8 and 1.25 give -0.2 each, and so a criterion of
    // 0.2.
    below = std::min(below, r - 1.0);
    if (r > 0.0) above = std::min(above, 1.0 / r - 1.0);
  }
  return std::fabs(below + above) / 2.0;
}

bool RoundRepeatCounts(const MixingFitInput& in, std::vector<double>& x, int g, int* examined) {
  const std::size_t n = in.n;
  if (x.size() < n || in.durations.size() != n || g < 1) return false;
  const double lo = 3600.0 * in.lowerHours, hi = 3600.0 * in.upperHours;
  std::vector<double> offset(n, 0.0), candidate(n), kept;
  bool haveKept = false;
  double bestCriterion = 0.0;
  int count = 0;
  auto examine = [&] {
    ++count;
    double time = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      // Offset 0 rounds down and 0.5 rounds to the nearest multiple: with g = 5, a count of 8
      // becomes 5 or 10.
      candidate[i] = g * std::trunc(x[i] / g + offset[i]);
      time += in.durations[i] * candidate[i];
    }
    if (!(lo <= time && time <= hi)) return;
    const double criterion = RoundingCriterion(in, candidate);
    if (haveKept && !(criterion < bestCriterion)) return;
    haveKept = true;
    bestCriterion = criterion;
    kept = candidate;
  };
  // Tries n(n+1)/2 + 1 offset patterns, not all 2^n. For three files, with 1 meaning nearest, they
  // are 000, 100, 010, 101, 110, 111 and 111 again. The order decides which of equal candidates is
  // kept.
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a; b < n; ++b) {
      examine();
      offset[b] = 0.5;
      if (b > a) offset[b - 1] = 0.0;
      if (b == a) offset[n - 1] = 0.0;
    }
    offset[a] = 0.5;
  }
  examine();
  if (examined) *examined = count;
  if (!haveKept) return false;
  for (std::size_t i = 0; i < n; ++i) x[i] = kept[i];
  return true;
}

}  // namespace kv::mixing

// Reconstruction of a cycle table from per-class counts: cycles peeled off level-crossing counts
// with Weibull-distributed ranges, the search for the reconstruction parameters that meet the
// targets, and the construction from dwell times, which removes the time that sine-shaped
// cycles spend in each class.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/counting/LoadCycleData.h"
#include "core/counting/LoadCycleReconstruction.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// W^(1/B) of a unit exponential draw; a shape of 0 or less draws no scatter.
double lcrWeibull(CLcrRandom& random, double shape) {
  // The draw is made before the shape is tested, so the call sequence on the generator is the same
  // with and without scatter.
  const double w = random.Exponential();
  return shape > 0 ? std::pow(w, 1.0 / shape) : 1.0;
}

// Largest count of the classes above each class: above[l] = max(counts[l + 1 .. n]).
void lcrCountsAbove(const std::vector<int>& counts, int n, std::vector<int>& above) {
  // With n + 2 zeroed entries, above[n] is 0 and serves as the start of the downward sweep. Counts
  // {0, 3, 1, 2} with n = 3 give above[2] = 2, above[1] = 2 and above[0] = 3. The counts need n +
  // 1 entries.
  above.assign(static_cast<std::size_t>(n) + 2, 0);
  for (int l = n - 1; l >= 0; --l)
    above[static_cast<std::size_t>(l)] = std::max(above[static_cast<std::size_t>(l) + 1], counts[static_cast<std::size_t>(l) + 1]);
}

constexpr std::int64_t kLcrMaxDwellDraws = 2000000;

// Sum of the class counts, the last empty class before the first filled one and the last filled
// class.
struct LcrCountSpan {
  std::int64_t sum = 0;
  int lowerEnd = 0, upperEnd = 0;
};

// Counts {0, 0, 4, 2, 0} give sum 6, lowerEnd 1 and upperEnd 3, so the span upperEnd - lowerEnd
// equals the two filled classes. If class 0 is filled, lowerEnd stays at 0; without a positive
// count both ends are 0.
LcrCountSpan lcrCountSpan(const std::vector<int>& counts) {
  LcrCountSpan span;
  int first = -1;
  for (std::size_t c = 0; c < counts.size(); ++c) {
    span.sum += counts[c];
    if (counts[c] > 0) {
      if (first < 0) first = static_cast<int>(c);
      span.upperEnd = static_cast<int>(c);
    }
  }
  span.lowerEnd = first > 0 ? first - 1 : 0;
  return span;
}

// Class numbers of the two turning points. The crossing path sets lower one class below the first
// class it takes from; the dwell path sets it to that class itself, so there upper - lower is one
// less than the classes used.
struct LcrCycle {
  int upper;
  int lower;
};

// One row per matrix cell, each cycle entered in a random direction, longest range first.
void lcrFillTable(CLCRDaten& d, const std::vector<LcrCycle>& cycles) {
  // Class numbers run from 0 to classCount, hence one more than classCount per side.
  const std::size_t side = static_cast<std::size_t>(d.classCount) + 1;
  std::vector<int> matrix(side * side, 0);
  for (const LcrCycle& c : cycles) {
    const int r = d.random.Next();
    const int from = r >= 16384 ? c.lower : c.upper;
    const int to = r >= 16384 ? c.upper : c.lower;
    // Cells are stored row by row, and the loop below recovers the pair from the index: with side
    // 5, from 3 to 1 is cell 16, and 16 / 5 = 3, 16 % 5 = 1.
    matrix[static_cast<std::size_t>(from) * side + static_cast<std::size_t>(to)] += 1;
  }
  d.table.clear();
  for (std::size_t i = 0; i < matrix.size(); ++i)
    if (matrix[i] != 0)
      d.table.push_back({static_cast<int>(i / side), static_cast<int>(i % side), matrix[i]});
  // The stable sort keeps rows of equal range in matrix order, so the same cycles and draws give
  // the same table.
  std::stable_sort(d.table.begin(), d.table.end(), [](const CLcrRow& a, const CLcrRow& b) {
    return std::abs(a.from - a.to) > std::abs(b.from - b.to);
  });
}

}  // namespace

// Divides the crossings per class by the scale and rounds them to whole counts, carrying what
// rounding left over into the next class. It reads classValues and rewrites classCounts in full,
// which is why it has to run before each reconstruction: that one uses the counts up. A scale of 0
// counts as 1.
void CLCRDaten::ScaleCrossings(int classes, int /*step*/, double scale) {
  const double div = scale == 0 ? 1.0 : scale;
  const int n = std::max(classes, 0);
  classValues.resize(static_cast<std::size_t>(n) + 1, 0.0);
  classCounts.assign(static_cast<std::size_t>(n) + 1, 0);
  const double g = meanAmplitude;
  double remainder = 0;
  int e = 0;
  for (int h = 0; h <= n; ++h) {
    remainder += classValues[static_cast<std::size_t>(h)];
    const int value = TruncToInt(remainder / div + 0.5);
    const int previous = e;
    e = value;
    // Below the mean amplitude a lone crossing does not break a run of two or more.
    if (h < g && previous >= 2 && value == 1) e = previous;
    classCounts[static_cast<std::size_t>(h)] = std::max(e, 0);
    // When the run rule above kept a higher count, the carry turns negative and later classes pay
    // for it: with div 1, a carry of 1 and a kept count of 2, it becomes -1.
    remainder -= div * e;
    const double den = g - h - 1;
    // The weight enlarges the carry below the mean amplitude and shrinks it above. With g = 10 and
    // h = 0 the factor is (10 / 9)^5, about 1.69. At h = g it is 0, which drops the carry; at h =
    // g - 1 the divisor is 0 and the carry passes unchanged.
    if (den != 0) remainder *= std::pow((g - h) / den, 5);
    if (!std::isfinite(remainder)) remainder = 0;
  }
}

// Peels one cycle per pass off the crossing counts, starting at the lowest filled class, and
// returns a slope-weighted mean range in classes. With a = 0 the passes aim at the full span and
// the start values for the parameter search are derived; otherwise a is the range in classes that
// amplitudeFactor and the scatter act on. The counts are used up afterwards.
int CLCRDaten::ReconstructFromCrossings(int a) {
  const int n = classCount;
  if (n < 1) return 0;
  classCounts.resize(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int>& counts = classCounts;
  const LcrCountSpan span = lcrCountSpan(counts);
  const std::int64_t S = span.sum;
  // From 100000 crossings on, the result is 0 and the table and cycle count keep their former
  // content.
  if (S >= 100000) return 0;
  const int lowerEnd = span.lowerEnd, upperEnd = span.upperEnd;
  const int u = std::abs(upperEnd - lowerEnd);
  // Smallest range that is recorded, as a percentage of the span: u = 20 and a hysteresis of 10
  // give 2.5, so 2 classes. It is at least 1.
  const int gate = std::clamp(TruncToInt(u * hysteresis / 100.0 + 0.5), 1, std::max(u, 1));
  // Seeding with the sum makes a run repeatable: equal counts and parameters give equal cycles.
  random.Seed(static_cast<std::uint32_t>(S));
  std::vector<LcrCycle> cycles;
  std::vector<int> above;
  double total = 0;
  std::int64_t draws = 0;
  int prev = 0;
  int lastRunningMax = 1;
  const double K = amplitudeFactor;
  for (std::int64_t draw = 0; draw < S; ++draw) {
    // Since above falls with l, runningMax equals above[1], the largest count in classes 2 to n at
    // the start of the previous pass. Once that was 0, the peeling ends.
    if (draw > 0 && lastRunningMax == 0) break;
    int f = u;
    // The first pass aims at the full span, as do later ones until maxAmplitudeCount cycles are
    // recorded. After that the width is drawn around a * K: a = 8, K = 1 and a Weibull value of 1
    // give 7 + 1.5 = 8.5, so 8 classes.
    if (draw == 0 || a == 0)
      f = u;
    else if (a == 1)
      f = 1;
    else if (static_cast<int>(cycles.size()) < maxAmplitudeCount)
      f = u;
    else
      f = TruncToInt(lcrWeibull(random, amplitudeScatter) * (std::trunc(a * K) - 1) + 1 + 0.5);
    f = std::clamp(f, 1, n + 1);
    ++draws;
    lcrCountsAbove(counts, n, above);
    int runningMax = 0;
    bool open = false, taken = false;
    int s = 0, low = 0, high = 0;
    // The step to n + 1 acts as an empty class, which closes a cycle still open at class n.
    for (int l = 1; l <= n + 1; ++l) {
      const int e = l <= n ? above[static_cast<std::size_t>(l)] : 0;
      runningMax = std::max(runningMax, e);
      const int dl = l <= n ? counts[static_cast<std::size_t>(l)] : 0;
      if (!open && dl > 0) {
        if (f == 1) {
          counts[static_cast<std::size_t>(l)] -= 1;
          low = l - 1;
          high = l;
          taken = true;
          break;
        }
        open = true;
        s = l - 1;
        prev = dl;
        continue;
      }
      // A cycle ends before a lone crossing that still has larger counts above it, before an empty
      // class, or at the wanted width. With s = 2 and f = 4 it closes at l = 7, having used
      // classes 3 to 6, a range of 4.
      if (open && ((dl == 1 && prev > 1 && e > 1) || (dl == 0 && prev > 0) || (l > s + f && prev > 0))) {
        for (int c = s + 1; c <= l - 1; ++c)
          counts[static_cast<std::size_t>(c)] = std::max(0, counts[static_cast<std::size_t>(c)] - 1);
        low = s;
        high = l - 1;
        taken = true;
        break;
      }
      prev = dl;
    }
    lastRunningMax = runningMax;
    if (taken) {
      const int range = high - low;
      // A cycle below the gate has already used its counts but is not recorded, so small ranges
      // are filtered out without stalling the loop.
      if (range >= gate) {
        cycles.push_back({high, low});
        total += std::pow(static_cast<double>(range) / n, slope) * 1e6;
      }
      prev = 0;
    }
  }
  cycleCount = static_cast<int>(cycles.size());
  lcrFillTable(*this, cycles);
  // Power mean of the ranges with the slope as exponent, so long cycles dominate: n = 10, slope 5
  // and two draws of range 10 and 5 give 10 * 0.5156^0.2 = 8.76, so 8. Passes below the gate count
  // in the divisor.
  const int R = draws > 0 && slope != 0
                    ? TruncToInt(n * std::pow(total / 1e6 / static_cast<double>(draws), 1.0 / slope))
                    : 0;
  // Start values from the full-span run. With u = 20 and R = 12, a cycle is large above 16
  // classes; 10 such among 50 give 5 maximum amplitudes, factor 0.2 and scatter 0.96.
  if (a == 0) {
    const int half = TruncToInt((R + u) / 2.0);
    int large = 0;
    for (const LcrCycle& c : cycles)
      if (c.upper - c.lower > half) ++large;
    // Without a cycle above the half-way range the quotient has no divisor: one amplitude.
    maxAmplitudeCount = large > 0 ? std::max(1, static_cast<int>(cycles.size()) / large) : 1;
    const double uu = u > 0 ? u : 1.0;
    amplitudeFactor = (u - R) * 0.5 / uu;
    amplitudeScatter = 1.6 * R / uu;
  }
  return R;
}

// The arc cosine turns a class border into the phase at which the sine passes it, so end classes
// get more than middle ones. M = 90 over three classes (b = 2) gives 35, 19 and 35; truncation can
// leave the sum below M.
std::vector<int> LcrSineDwellShares(int b, int M) {
  if (b <= 0) return {M};
  std::vector<int> shares(static_cast<std::size_t>(b) + 1);
  const double V = (b + 1) / 2.0;
  for (int c = 0; c <= b; ++c) {
    const double hi = std::acos(std::clamp(1 - (c + 1) / V, -1.0, 1.0));
    const double lo = std::acos(std::clamp(1 - c / V, -1.0, 1.0));
    shares[static_cast<std::size_t>(c)] = TruncToInt((hi - lo) * M / 3.1415);
  }
  return shares;
}

// Peels sine-shaped cycles off the dwell counts. A return of -1 means too many cycles: timeFactor
// and maxAmplitudeCount have been adjusted, the counts are used up and the table is not rebuilt,
// so the caller must run ScaleCrossings and try again.
int CLCRDaten::BuildFromTimeAtLevel(int, kv::UserReport* report) {
  const int n = classCount;
  if (n < 1) return 0;
  classCounts.resize(static_cast<std::size_t>(n) + 1, 0);
  std::vector<int>& counts = classCounts;
  const LcrCountSpan span = lcrCountSpan(counts);
  const std::int64_t S0 = span.sum;
  const int lowerEnd = span.lowerEnd, upperEnd = span.upperEnd;
  const int u = std::abs(upperEnd - lowerEnd);
  // A full-span cycle measures u - 1 here, because its lower end is the first filled class itself.
  // The upper bound keeps such a cycle recordable at a high hysteresis.
  const int gate = std::clamp(TruncToInt(hysteresis * 0.01 * u + 0.5), 1, std::max(1, u - 1));
  random.Seed(static_cast<std::uint32_t>(S0));
  std::int64_t S = S0;
  std::vector<LcrCycle> cycles;
  std::vector<int> above;
  int R = u;
  int prev = 0;
  // Frequencies are handled as whole ten-thousandths: 1.2 becomes 12000.
  const int meanF = TruncToInt(meanFrequency * 1e4);
  // The draws are bounded as well: with a tiny dwell per cycle a large table would otherwise take
  // hours to peel.
  const std::int64_t maxDraws = std::min<std::int64_t>(S0, kLcrMaxDwellDraws);
  for (std::int64_t draw = 0; S > 0 && cycles.size() < 99999 && draw < maxDraws; ++draw) {
    int f = meanF;
    int want = u;
    if (draw > 0 && static_cast<int>(cycles.size()) >= maxAmplitudeCount) {
      const double scaled = std::trunc(frequencyFactor * meanF);
      f = std::min(1000000, TruncToInt(lcrWeibull(random, frequencyScatter) * (scaled - 200) + 200));
      want = R;
      if (amplitudeScatter * scatterActive > 0) {
        // The width falls as the drawn frequency rises: R = 40 and f = 10000 give 40 / 2 / 2 = 10
        // classes at factor 1.
        const int X = TruncToInt(amplitudeFactor * std::trunc(R / 2.0 / (f / 1e4 + 1) + 0.5));
        want = TruncToInt(lcrWeibull(random, amplitudeScatter) * (X - 1) + 1.5);
      }
    }
    // Both values are divisors below, so neither may be 0.
    want = std::max(want, 1);
    f = std::max(f, 1);
    // Dwell consumed by one cycle (at least one count, so every draw takes something away).
    const int M = std::max(1, TruncToInt(dwellScale * 1e4 * std::trunc(timeFactor) / f + 0.5));
    // Average dwell the cycle takes per class: M = 20 over 5 classes gives 4. A class holding no
    // more than this counts as thin when the cycle's end is sought.
    const int t = M / want;
    lcrCountsAbove(counts, n, above);
    bool open = false, acted = false;
    int s = 0;
    for (int l = 1; l <= n + 1; ++l) {
      const int e = l <= n ? above[static_cast<std::size_t>(l)] : 0;
      const int dl = l <= n ? counts[static_cast<std::size_t>(l)] : 0;
      if (!open && dl > 0) {
        if (want == 1) {
          counts[static_cast<std::size_t>(l)] = std::max(0, dl - M);
          S -= M;
          acted = true;
          break;
        }
        open = true;
        s = l;
        prev = dl;
        continue;
      }
      if (open) {
        // An empty class with well-filled ones above it is a gap, not the top of the run. It still
        // ends the cycle, but R keeps its value.
        const bool atEmpty = !(dl <= t && prev > t && e > t) && dl == 0 && prev > 0;
        if ((dl <= t && prev > t && e > t) || atEmpty || (l == s + want && prev > 0)) {
          const int end = l - 1;
          const int b = end - s;
          const std::vector<int> shares = LcrSineDwellShares(b, M);
          for (int c = 0; c <= b; ++c) {
            int& cell = counts[static_cast<std::size_t>(s + c)];
            cell = std::max(0, cell - shares[static_cast<std::size_t>(c)]);
            S -= shares[static_cast<std::size_t>(c)];
          }
          if (b >= gate) cycles.push_back({end, s});
          // R follows the width of the run that is left, so later draws are sized to what the
          // counts can still give.
          if (atEmpty && b > 0) R = b + 1;
          prev = 0;
          acted = true;
          break;
        }
      }
      prev = dl;
    }
    if (!acted && !open) break;  // no dwell left in any class
  }
  // A larger time factor gives each cycle more dwell and so fewer cycles: 40000 cycles at factor
  // 10 lead to 10 * 2 + 1 = 21, and 5 maximum amplitudes shrink to 2. The ratio raises it further
  // when the loop stopped before the dwell was used up.
  if (cycles.size() > 20000) {
    if (report) report->show(kv::LoadString(152), kv::LoadString(153));
    const std::int64_t consumed = S0 - S;
    const double steps = std::max<double>(1.0, std::trunc(static_cast<double>(consumed) / 10000.0));
    const double old = std::trunc(timeFactor);
    const double ratio = static_cast<double>(S0) / (steps * 10000.0);
    timeFactor = std::trunc(timeFactor * (static_cast<double>(cycles.size()) / 20000.0) * std::max(1.0, ratio) + 1);
    if (timeFactor > 0)
      maxAmplitudeCount = std::max(1, TruncToInt(std::round(maxAmplitudeCount * old / timeFactor)));
    return -1;
  }
  cycleCount = static_cast<int>(cycles.size());
  lcrFillTable(*this, cycles);
  return 0;
}

// Grid search in rounds: the number of maximum amplitudes falls from round to round, and within a
// round the factor and, if wanted, the scatter run from 150 to 30 percent of a base value. The
// base of the factor moves to the best one found so far.
CLcrFitResult FitLcrParameters(CLCRDaten& d, const CLcrFitInput& in) {
  const int targets = (in.damageTarget != 0) + (in.irregularityTarget != 0) + (in.cycleTarget != 0);
  // Largest ratio accepted as close enough: a weight of 0.8 allows 1.25, a weight of 0 allows
  // anything. With a weight of 1 the strict test cannot pass for a set target, so the search goes
  // on for the lowest cost.
  double tD = in.damageWeight != 0 ? 1 / in.damageWeight : HUGE_VAL;
  double tI = in.irregularityWeight != 0 ? 1 / in.irregularityWeight : HUGE_VAL;
  double tN = in.cycleWeight != 0 ? 1 / in.cycleWeight : HUGE_VAL;
  if (targets == 1) {
    if (in.damageTarget != 0) tD = 1 / 0.995;
    if (in.irregularityTarget != 0) tI = 1 / 0.995;
    if (in.cycleTarget != 0) tN = 1 / 0.995;
  }
  // Deviation in either direction as a factor of at least 1: target 100 gives 1.25 for a value of
  // 80 and for 125 alike. No target gives 0, a value of 0 gives infinity.
  auto ratio = [](double target, double value) {
    if (target == 0) return 0.0;
    if (value == 0) return HUGE_VAL;
    const double r = target / value;
    return r < 1 && r != 0 ? 1 / r : r;
  };
  const int n0 = std::max(1, in.maxAmplitudes);
  const double a0 = in.amplitudeFactor <= 0 ? 1.0 : in.amplitudeFactor;
  // Ten multiplications by rho take 4 * n0 down to 1. With truncation it goes faster: n0 = 1 tries
  // 3, 2 and 1.
  const double rho = std::pow(1.0 / (4.0 * n0), 0.1);
  CLcrFitResult best{n0, RoundSignificant(a0, 3), RoundSignificant(in.amplitudeScatter, 3)};
  double bestCost = 999999;
  double aBest = a0;
  double N = 4.0 * n0;
  bool stop = false;
  for (int outer = 0; outer < 10 && !stop; ++outer) {
    N = std::trunc(N * rho);
    bool lastOuter = false;
    if (N * 0.9 < 1) {
      N = 1;
      lastOuter = true;
    }
    // The base stays fixed during a round, although aBest may move within it; otherwise the steps
    // would shift while they are being tried.
    const double aRound = aBest;
    for (int p = 150; p >= 30 && !stop; p -= 20) {
      double A = RoundSignificant(p / 100.0 * 1.5 * aRound, 3);
      bool lastMiddle = false;
      if (A < 0.1) {
        A = 0.1;
        lastMiddle = true;
      }
      if (in.progress) in.progress();
      std::vector<double> shapes;
      if (in.scatterOn)
        for (int q = 150; q >= 30; q -= 20) shapes.push_back(RoundSignificant(q / 100.0 * in.amplitudeScatter, 3));
      else
        shapes.push_back(RoundSignificant(in.amplitudeScatter, 3));
      for (const double B : shapes) {
        d.maxAmplitudeCount = static_cast<int>(N);
        d.amplitudeFactor = A;
        d.amplitudeScatter = B;
        d.ScaleCrossings(d.classCount, 1, in.scale);
        d.ReconstructFromCrossings(in.a);
        const double D = d.CalcDamage(in.scale);
        const double I = d.CalcIrregularity(in.method);
        const double Nc = std::trunc(d.cycleCount * (in.scale == 0 ? 1.0 : in.scale));
        const double rD = ratio(in.damageTarget, D), rI = ratio(in.irregularityTarget, I),
                     rN = ratio(in.cycleTarget, Nc);
        // A weight of 0 turns its term into a constant 1 and so has no say in the ranking. An
        // infinite cost is not below the start cost, so without a usable trial the start values
        // remain.
        const double cost = std::pow(std::fabs(rD), in.damageWeight) +
                            std::pow(std::fabs(rI), in.irregularityWeight) +
                            std::pow(std::fabs(rN), in.cycleWeight);
        if (cost < bestCost) {
          bestCost = cost;
          best = {static_cast<int>(N), RoundSignificant(A, 3), RoundSignificant(B, 3)};
          aBest = best.amplitudeFactor;
          if (rI < tI && rD < tD && rN < tN) {
            stop = true;
            break;
          }
        }
      }
      if (lastMiddle) break;
    }
    if (lastOuter) break;
  }
  // The table and counts in d still belong to the last trial, so the caller has to reconstruct
  // once more with these values.
  d.maxAmplitudeCount = best.maxAmplitudes;
  d.amplitudeFactor = best.amplitudeFactor;
  d.amplitudeScatter = best.amplitudeScatter;
  d.inputKind = "DONE";
  return best;
}

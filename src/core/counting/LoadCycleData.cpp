/*
 * Evaluates a table of load cycles, each row a from class, a to class and a count: mean stress
 * transformation, damage sum, irregularity and a rebuilt turning point sequence. The table is
 * shared state, and the order of calls matters. TransformMeanStress rewrites the rows and sets the
 * snEndurance that CalcDamage reads. BuildSequence takes counts out of the table, adds and
 * reorders rows, so results meant for the full table have to be computed before it.
 */
#include "core/counting/LoadCycleData.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

// Cuts to n digits instead of rounding up: 0.01234 with n = 3 has m = -2, k = 4, scaled 123.4, and
// gives 0.0123. Where the cut would change the value by more than a tenth, as 1.9 with n = 1, c
// comes back unchanged.
double RoundSignificant(double c, int n) {
  if (!(c > 1e-27) || !std::isfinite(c)) return c;
  // The decade band (10^m, 10^(m+1)], the top band taking every larger value.
  int m = -27;
  while (m < 6 && c > std::pow(10.0, m + 1)) ++m;
  const int k = n - 1 - m;
  const double scaled = k >= 0 ? c * std::pow(10.0, k) : c / std::pow(10.0, -k);
  if (!(scaled < 2147483647.0)) return c;  // the whole-number step would overflow
  const double whole = std::trunc(scaled);
  const double result = k >= 0 ? whole / std::pow(10.0, k) : whole * std::pow(10.0, -k);
  const double ratio = result / c;
  if (ratio > 1.1 || ratio < 0.9) return c;
  return result;
}

int TruncToInt(double value) {
  // Casting NaN or an out-of-range double to int is undefined in C++, so these cases are settled
  // first.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return INT_MAX;
  if (value <= -2147483648.0) return INT_MIN;
  return static_cast<int>(value);
}

// Inverse of the exponential distribution with mean 1. Subtracting from 1 keeps the logarithm's
// argument above 0 as long as Next() stays below 32768.
double CLcrRandom::Exponential() { return -std::log(1.0 - Next() / 32768.0); }

namespace {

// Amplitude and mean of a row in value units.
struct LcrCycleValues {
  double sa;
  double sm;
};

LcrCycleValues lcrCycleValues(const CLCRDaten& d, const CLcrRow& row) {
  const double v1 = d.ClassValue(row.from);
  const double v2 = d.ClassValue(row.to);
  return {std::fabs(v1 - v2) / 2.0, (v1 + v2) / 2.0};
}

}  // namespace

void CLCRDaten::TransformMeanStress() {
  const double w = classWidth;
  if (!(w > 0)) return;
  const double M = sensitivityM;
  const double Md = sensitivityMd;
  // Pre-pass: the largest amplitude as the transformation lifts it and the largest underflow of
  // the class index that the re-centring would cause.
  double X = 0;
  double R = indexShift;
  const double c0 = classOffset / w;
  for (const CLcrRow& row : table) {
    const auto [sa, sm] = lcrCycleValues(*this, row);
    // X carries the result of the rows before, so h never falls from row to row. If the mean
    // leaves less than a tenth of h, h2 is raised and y held at that tenth, which bounds the
    // factor h2 / y.
    const double h = std::max(X, sa) / 2.0;
    double y = 0, h2 = h;
    if (sm < 0) {
      y = h + Md * sm;
      if (y < 0.1 * h) {
        h2 = 0.1 * h - Md * sm;
        y = 0.1 * h;
      }
    } else {
      y = h - M * sm;
      if (y < 0.1 * h) {
        h2 = 0.1 * h + M * sm;
        y = 0.1 * h;
      }
    }
    X = 2.0 * h2;
    const double a = y > 0 ? sa * h2 / y : 0.0;  // y is 0 only when the row and X have no range
    for (const double idx : {std::trunc(c0 + a / w), std::trunc(c0 - a / w)})
      if (idx < 0) R = std::max(R, -idx);
  }
  if (!enduranceGiven) {
    snEndurance = X / 2.0;
    enduranceInUse = X / 2.0;
  } else {
    snEndurance = enduranceInUse;
  }
  // The shift is twice the largest underflow: with R = 3 the classes move up by 6.
  const double s = 2.0 * R;
  indexShift = std::trunc(2.0 * R);
  const double SD = snEndurance;
  const double c = c0 + s;
  for (CLcrRow& row : table) {
    const auto [sa, sm] = lcrCycleValues(*this, row);
    double sa2 = sa;
    if (sa > 0) {
      const double r = sm / sa;
      // The four pieces meet at r = -1, 1 and 3, so the amplitude does not jump there. With M =
      // 0.3, sa = 100 and sm = 50 give 115.
      if (methodSchuetz) {
        if (r <= -1)
          sa2 = sa * (1 - M);
        else if (r <= 1)
          sa2 = sa + M * sm;
        else if (r <= 3)
          sa2 = (1 + M) / (1 + M / 3) * (sa + (M / 3) * sm);
        else
          sa2 = sa * (1 + M) * (1 + M) / (1 + M / 3);
      } else if (methodModHaigh) {
        if (r <= -1) {
          sa2 = sa * (1 - M);
        } else if (sm < 0) {
          sa2 = sa - Md * sm;
          if (sa2 != 0 && sm / sa2 < 0.9 / Md) sa2 = sa2 * (1 - Md) * (1 - Md) / (1 - M / 10);
        } else {
          sa2 = sa + M * sm;
          if (sa2 != 0 && sm / sa2 > 0.9 / M) sa2 = sa2 * (1 + M) * (1 + M) / (1 + M / 10);
        }
      } else if (methodKolvar) {
        double A = 0;
        if (sm < 0) {
          A = SD + Md * sm;
          if (A < 0.1 * SD) A = 0.1 * SD;
          // With a negative Md a compressive mean raises the limit, and this cap ends the rise: Md
          // = -0.2 allows at most 1.25 SD, so sa shrinks to no less than 0.8 of itself.
          if (1 + Md > 0 && A > SD / (1 + Md)) A = SD / (1 + Md);
        } else {
          A = SD - M * sm;
          if (A < 0.1 * SD) A = 0.1 * SD;
        }
        if (A > 0) sa2 = sa * SD / A;
      }
    }
    const double a = sa2 / w;
    // The row is centred on c and keeps its direction, which BuildSequence needs: c = 10.5 and a =
    // 3.2 turn a falling row into 13 to 7.
    int f = 0, t = 0;
    if (row.from > row.to) {
      f = TruncToInt(c + a);
      t = TruncToInt(c - a);
    } else {
      f = TruncToInt(c - a);
      t = TruncToInt(c + a);
    }
    row.from = std::max(f, 0);
    row.to = std::max(t, 0);
  }
  // Moved only now, since rows not yet rewritten are still numbered by the old offset.
  classOffset += s * w;
}

double CLCRDaten::CalcDamage(double factor) {
  const double f = factor <= 0 ? 1.0 : factor;
  const double w = classWidth;
  double damage = 0;
  if (!table.empty()) {
    // The gate is a percentage of the first row's range, so the row order matters. With 40 classes
    // there and a hysteresis of 5, ranges up to 2 classes are left out.
    const double gate = std::abs(table.front().from - table.front().to) * w * hysteresis / 100.0;
    const double M = sensitivityM, Md = sensitivityMd, SD = snEndurance;
    for (const CLcrRow& row : table) {
      const double range = w * std::abs(row.from - row.to);
      if (!(range > gate)) continue;
      const double sa = range / 2.0;
      // Mean over amplitude; it selects the endurance limit sd for this row.
      const double e = (w * (row.from + row.to) / 2.0 - classOffset) / sa;
      double sd = 0;
      if (e > 0) {
        sd = SD / (1 + M * e);
        if (sd < 0.1 * SD) sd = 0.1 * SD;
      } else {
        const double den = 1 - Md * e;
        sd = den > 0 ? SD / den : SD;
        if (1 + Md > 0 && sd > SD / (1 + Md)) sd = SD / (1 + Md);
      }
      // One slope serves above and below the limit, so small cycles still add damage. With sd =
      // 50, sa = 100 and slope 5, the row endures 0.03125 of kneeCycles.
      const double cycles = std::pow(sd / sa, slope) * kneeCycles;
      if (cycles > 0) damage += row.count / cycles;
    }
  }
  damageSum = RoundSignificant(damage * f, 3);
  return damageSum;
}

double CLCRDaten::CalcIrregularity(int method) {
  if (method == kLcrLoadRatio) return CalcIrregularityByLoadRatio();
  const double w = classWidth;
  double level = 0;
  if (method == kLcrMeanCrossings) {
    double weighted = 0, total = 0;
    for (const CLcrRow& row : table) {
      weighted += static_cast<double>(row.count) * (row.from + row.to) / 2.0;
      total += row.count;
    }
    level = total > 0 ? w * weighted / total - classOffset : 0.0;
  }
  double crossings = 0, reversals = 0;
  for (const CLcrRow& row : table) {
    const double b = w * row.from - classOffset;
    const double d = w * row.to - classOffset;
    // A cycle passes a level inside its range twice and one at its end once, against two
    // reversals. Ten cycles across the level and ten beside it give 20 / 40 = 0.5.
    if ((b < level && level < d) || (d < level && level < b))
      crossings += 2.0 * row.count;
    else if (b == level || d == level)
      crossings += row.count;
    reversals += 2.0 * row.count;
  }
  irregularity = reversals > 0 ? RoundSignificant(crossings / reversals, 3) : 0.0;
  return irregularity;
}

double CLCRDaten::CalcIrregularityByLoadRatio() {
  double saMax = 0;
  for (const CLcrRow& row : table) saMax = std::max(saMax, lcrCycleValues(*this, row).sa);
  double num = 0, den = 0;
  if (saMax > 0) {
    // The first row, the table's largest cycle, takes no part in the sums.
    for (std::size_t r = 1; r < table.size(); ++r) {
      const auto [sa, sm] = lcrCycleValues(*this, table[r]);
      if (std::fabs(sm) + sa <= 0) continue;
      const double weight = std::pow(sa / saMax, slope) * table[r].count;
      // The bracket equals sa / (|sm| + sa): 1 for a mean of 0, 0.5 where the mean is as large as
      // the amplitude.
      num += weight * (0.5 - 0.5 * (std::fabs(sm) - sa) / (std::fabs(sm) + sa));
      den += weight;
    }
  }
  irregularity = den > 0 ? RoundSignificant(num / den, 3) : 0.0;
  return irregularity;
}

int CLCRDaten::BuildSequence(kv::UserReport* report) {
  sequence.clear();
  // 1. Totals, and the lowest and highest class with the last rows that hold them. Rows with no
  //    cycles take no part: they would make a cycle out of nothing in step 2.
  std::int64_t total = 0;
  int range = 0;
  int lo = INT_MAX, hi = INT_MIN, rowLo = -1, rowHi = -1, partnerLo = 0, partnerHi = 0;
  for (std::size_t r = 0; r < table.size(); ++r) {
    const CLcrRow& row = table[r];
    if (row.count <= 0) continue;
    total += row.count;
    range = std::max(range, std::abs(row.from - row.to));
    for (const auto [end, other] : {std::pair{row.from, row.to}, std::pair{row.to, row.from}}) {
      if (end >= hi) {
        hi = end;
        rowHi = static_cast<int>(r);
        partnerHi = other;
      }
      if (end <= lo) {
        lo = end;
        rowLo = static_cast<int>(r);
        partnerLo = other;
      }
    }
  }
  maxAmplitude = 0;
  minAmplitude = 9.9e99;
  if (rowHi < 0) {
    cycleCount = 0;
    minAmplitude = 0;
    return 0;
  }
  // The added half class drops zero ranges even at hysteresis 0. With range 40 and hysteresis 5
  // the gate is 2.5: 2 classes drop out, 3 stay.
  const double gate = hysteresis * 0.01 * range + 0.5;
  std::int64_t placeable = 0;
  for (const CLcrRow& row : table)
    if (row.count > 0 && std::abs(row.from - row.to) >= gate) placeable += row.count;
  // Checked before the table is touched, so a refusal leaves it as it was, with an empty sequence.
  if (placeable > kMaxSequenceCycles) {
    if (report)
      report->show(kv::format(kv::LoadString(39460).c_str(), static_cast<long long>(placeable),
                              static_cast<long long>(kMaxSequenceCycles)),
                   kv::LoadString(35401), kv::MsgIcon::Error);
    cycleCount = 0;
    minAmplitude = 0;
    return -1;
  }
  // 2. The table holds the cycle between the extremes once.
  const bool holdsExtremes = (table[rowHi].from == lo && table[rowHi].to == hi) ||
                             (table[rowHi].from == hi && table[rowHi].to == lo);
  if (!holdsExtremes) {
    // Two single cycles swap partners: 9 to 2 and 1 to 6 become 9 to 1 and 2 to 6. Otherwise one
    // cycle is taken from a row that has more, so the total count stays the same.
    if (table[rowHi].count < 2 && table[rowLo].count < 2) {
      table[rowHi] = {hi, lo, 1};
      table[rowLo] = {partnerHi, partnerLo, 1};
    } else if (table[rowHi].count < 2) {
      table[rowLo].count -= 1;
      table.push_back({lo, hi, 1});
    } else {
      table[rowHi].count -= 1;
      table.push_back({hi, lo, 1});
    }
  }
  // 3. The extremes' row first; its one cycle starts the sequence.
  for (std::size_t r = 0; r < table.size(); ++r) {
    const CLcrRow& row = table[r];
    if (row.count > 0 && std::min(row.from, row.to) == lo && std::max(row.from, row.to) == hi)
      std::swap(table[r], table[0]);
  }
  // This cycle is the start of seq below; left in the row, it would be placed twice.
  table[0].count -= 1;
  std::vector<int> seq{lo, hi, lo};
  // 4. Largest upper class first.
  std::stable_sort(table.begin() + 1, table.end(), [](const CLcrRow& a, const CLcrRow& b) {
    // Without block output this order keeps room: the first slope climbs from lo, and the last
    // falls to lo, each reaching at least the current upper class.
    return std::max(a.from, a.to) > std::max(b.from, b.to);
  });
  // 5. Reproducible for the same table.
  random.Seed(static_cast<std::uint32_t>(table.size()));
  int unplaced = 0;
  std::vector<std::size_t> slopes;
  auto place = [&](const CLcrRow& row) {
    const int f = row.from, t = row.to;
    const int r = std::abs(f - t);
    const double amp = r * classWidth / 2.0;
    // Taken before gate and count are looked at, so the first row sets the maximum even when its
    // only cycle is already used.
    maxAmplitude = std::max(maxAmplitude, amp);
    minAmplitude = std::min(minAmplitude, amp);
    if (r < gate) return;
    for (int k = 0; k < row.count; ++k) {
      // The slopes that can take the cycle: a falling cycle goes into a rising slope that spans
      // it, a rising one into a falling slope.
      slopes.clear();
      const bool falling = f > t;
      for (std::size_t i = 0; i + 1 < seq.size(); ++i) {
        const int a = seq[i], b = seq[i + 1];
        // The cycle must fit between the slope's ends so that rises and falls still alternate: 7
        // to 3 put into 1 to 9 gives 1, 7, 3, 9.
        if (falling ? (a < b && a <= t && b >= f) : (a > b && a >= t && b <= f)) slopes.push_back(i);
      }
      if (slopes.empty()) {
        ++unplaced;
        continue;
      }
      std::size_t at = slopes.back();
      const int rnd = random.Next();
      if (!blockOutput) {
        // The factor 1.001 can push pick up to the number of slopes; the last slope, already in
        // at, is then kept.
        const auto pick = static_cast<std::size_t>(rnd * 1.001 * static_cast<double>(slopes.size()) / 32767.0);
        if (pick < slopes.size()) at = slopes[pick];
      }
      seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(at) + 1, {f, t});
    }
  };
  // 7. Every row's cycles, the first row's remaining ones too.
  if (!blockOutput) {
    for (const CLcrRow& row : table) place(row);
  } else {
    // With every row rising, blocks go only into falling slopes, the largest range first.
    for (CLcrRow& row : table)
      if (row.from > row.to) std::swap(row.from, row.to);
    for (int r = std::max(classCount, range); r >= 1; --r)
      for (const CLcrRow& row : table)
        if (std::abs(row.from - row.to) == r) place(row);
  }
  if (minAmplitude > maxAmplitude) minAmplitude = maxAmplitude;
  sequence = std::move(seq);
  // Each cycle adds two points to the closing one: lo, hi, lo is one cycle.
  cycleCount = static_cast<int>((sequence.size() - 1) / 2);
  return unplaced;
}

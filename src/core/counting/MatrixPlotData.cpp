/*
 * Reads one counting result and derives from it what the plot shows. BuildMatrixPlotData checks
 * the file, reads the counts, has CalcDamageMatrix fill the damage, turns damage into per cent,
 * lists the occupied cells with SortCells and lets OmitCells clear the small ones. Time-at-level
 * types first convert their counts to overrolls, which then drive the damage. The edited counts
 * run alongside: CalcDamageMatrix sets them, OmitCells zeroes cells in them, and
 * EditedCountsToStore turns them back into stored integers, so it needs a completed build.
 */
#include "core/counting/MatrixPlotData.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/dataio/CountMatrix.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Damage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

MatrixValueRange rangeOf(const std::vector<double>& m) {
  MatrixValueRange r;
  double smallest = 1e20;
  bool any = false;
  for (double v : m) {
    r.largest = std::max(r.largest, v);
    if (v > 0.0 && v < smallest) {
      smallest = v;
      any = true;
    }
  }
  r.smallest = any ? smallest : 0.0;
  return r;
}

std::uint64_t storedCount(double v) {
  // Only a fraction of about 0.8 or more rounds up: 2.9 becomes 3, 2.7 becomes 2. Negative values
  // and NaN end as 0.
  const double t = std::trunc(v + 0.2);
  return t > 0.0 ? static_cast<std::uint64_t>(t) : 0u;
}

// The slice `s` of the first axis of a three-axis cube (stored index s + e * (j + e * k), the
// first axis running fastest) as a (n + 1)^2 matrix: the second axis across, the third up.
bool copySlice(const CMatrixPlotData& d, int s, std::vector<double>& out) {
  const std::size_t e = static_cast<std::size_t>(d.n) + 1;
  bool any = false;
  for (std::size_t j = 0; j < e; ++j)
    for (std::size_t k = 0; k < e; ++k) {
      // The signed step turns a stored value with its top bit set into a negative number, which
      // SortCells then does not list as occupied.
      const double v = static_cast<double>(static_cast<std::int64_t>(d.cube[static_cast<std::size_t>(s) + e * (j + e * k)]));
      out[j + k * e] = v;
      if (v != 0.0) any = true;
    }
  return any;
}

}  // namespace

void CMatrixPlotData::Reset(int classes, int matrixType) {
  n = std::max(0, classes);
  type = matrixType;
  const std::size_t cells = Cells();
  for (std::vector<double>* m : {&counts, &damage, &damagePos, &damageNeg, &overroll, &power, &edited})
    m->assign(cells, 0.0);
  cube.assign(matrixType == 503 ? cells * static_cast<std::size_t>(n + 1) : 0u, 0u);
  order.clear();
  usedCells = 0;
  totalCount = damageTotal = damageTotalPos = damageTotalNeg = 0.0;
  countRange = damageRange = overrollRange = powerRange = {};
}

void CMatrixPlotData::ComputeRanges() {
  countRange = rangeOf(counts);
  damageRange = rangeOf(damage);
  overrollRange = rangeOf(overroll);
  powerRange = rangeOf(power);
}

std::vector<int> SortCells(const double* values, std::size_t cells) {
  std::vector<int> order;
  if (!values) return order;
  for (std::size_t k = 0; k < cells; ++k)
    if (values[k] > 0.0) order.push_back(static_cast<int>(k));
  // The comparison needs a strict order; a NaN cannot upset it because it already failed the > 0
  // test above.
  std::stable_sort(order.begin(), order.end(), [values](int a, int b) { return values[a] < values[b]; });
  return order;
}

bool OmitCells(int flags, double omission, int n, double* values, const std::vector<int>& order,
               double* edited) {
  bool omitted = false;
  auto omit = [&](int k) {
    values[k] = 0.0;
    if (edited) edited[k] = 0.0;
  };
  if ((flags & kOmitByDamageShare) && omission > 0.0 && !order.empty()) {
    double sum = 0.0;
    std::size_t added = 0;
    while (added < order.size() && sum < omission) sum += values[order[added++]];
    omitted = added > 0;
    // The last cell added is the one that brought the sum to the limit, and it stays. With shares
    // 1, 2, 3 and 94 and an omission of 5, the sum runs 1, 3, 6, so three cells are added and the
    // first two are cleared. If the sum never reaches the limit, the largest cell still remains.
    for (std::size_t t = 0; t + 1 < added; ++t) omit(order[t]);
  }
  // The 0.1 absorbs rounding in the entered number, so 2.95 means 3 classes; anything below 0.9
  // gives 0 and turns the range method off.
  const int classes = static_cast<int>(std::trunc(omission + 0.1));
  if ((flags & kOmitByRange) && omission > 0.0 && classes != 0) {
    const int e = n + 1;
    for (int k : order) {
      const int r = k / e, c = k % e;
      if (std::abs(r - c) <= classes) {
        omit(k);
        omitted = true;
      }
    }
  }
  return omitted;
}

// Each cell's damage is its value times the damage of a single cycle, left absolute here; the
// caller scales it to per cent. All result matrices are cleared first, so cells the loops skip
// hold 0. For types other than 400 the signed totals are summed as well.
double CalcDamageMatrix(CInputfile& file, int a, int b, int minerRule,
                        std::span<const CMainDamageParams> params, const double* values,
                        CMatrixPlotData& d) {
  const int n = d.n;
  const std::size_t e = static_cast<std::size_t>(n) + 1;
  std::fill(d.damage.begin(), d.damage.end(), 0.0);
  std::fill(d.edited.begin(), d.edited.end(), 0.0);
  std::fill(d.damagePos.begin(), d.damagePos.end(), 0.0);
  std::fill(d.damageNeg.begin(), d.damageNeg.end(), 0.0);
  d.damageTotalPos = d.damageTotalNeg = 0.0;
  const auto flags = static_cast<std::uint16_t>(minerRule);
  double sum = 0.0;
  if (d.type == 400) {
    const bool full = file.Header().fileTypeText.find("RAINFLOW VERSION 2") != std::string::npos;
    auto level = [&](int x) { return file.RawToPhysical(a, x + 0.5, 2); };
    for (int s = 0; s <= n; ++s) {
      // A full matrix is walked in both directions, except for its corner cell (n, n); otherwise
      // only the triangle i <= s is read. With n = 4, column 2 covers rows 0 to 4 when full and 0
      // to 2 when not. Cells outside the walk keep an edited count of 0.
      const int last = full ? (s == n ? n - 1 : n) : s;
      for (int i = 0; i <= last; ++i) {
        const std::size_t k = static_cast<std::size_t>(s) + static_cast<std::size_t>(i) * e;
        d.edited[k] = values[k];
        if (values[k] == 0.0) continue;
        const double damage = values[k] * CalcCycleDamage(level(i), level(s), a, flags, params);
        d.damage[k] = damage;
        sum += damage;
      }
    }
    return sum;
  }
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      const std::size_t k = static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * e;
      // Taken from the counts and not from `values`, which hold overrolls here, because the edited
      // matrix goes back to the file as counts.
      d.edited[k] = d.counts[k];
      if (!(values[k] > 0.0)) continue;
      const double edge = file.GetClassUpperEdge(b, static_cast<unsigned>(i));
      // Each overroll counts as one fully reversed cycle between plus and minus the upper class
      // edge, so the sign of the load does not affect the damage, only which split it goes to. An
      // edge of exactly 0 goes to the negative side.
      const double damage = values[k] * CalcCycleDamage(std::fabs(edge), -std::fabs(edge), b, flags, params);
      d.damage[k] = damage;
      if (edge > 0.0) {
        d.damagePos[k] = damage;
        d.damageTotalPos += damage;
      } else {
        d.damageNeg[k] = damage;
        d.damageTotalNeg += damage;
      }
      sum += damage;
    }
  return sum;
}

bool BuildMatrixPlotData(CInputfile& file, const MatrixBuildSettings& s,
                         std::span<const CMainDamageParams> params, CMatrixPlotData& d,
                         bool& omitted, std::string* error) {
  omitted = false;
  const int n = file.GetClassCount();
  const int type = file.GetMatrixType();
  // Emptied before the checks, so that a refused file leaves no matrices from an earlier build.
  d.Reset(0, type);
  if (n < 1 || n > kMatrixPlotMaxClasses) {
    if (error) *error = kv::format(kv::LoadString(39853).c_str(), n);
    return false;
  }
  if (type != 400 && (type < 501 || type > 503)) {
    if (error) *error = "Kann Datei nicht Öffnen\nFalsches Format?";
    return false;
  }
  d.Reset(n, type);
  const std::size_t cells = d.Cells();
  const int minerRule = s.minerRule == 0 ? 2 : s.minerRule;
  if (type == 400) {
    d.usedCells = file.ReadCountMatrixDouble(s.matrix, 0, 0, 0, d.counts.data(), &d.totalCount);
    d.damageTotal = CalcDamageMatrix(file, s.rowChannel, s.rowChannel, minerRule, params, d.counts.data(), d);
    // Scaling has to come before the sorting and the omission, because OmitCells compares its
    // running sum with a percentage. A total of 0 is left alone, which avoids dividing by it.
    if (d.damageTotal != 0.0)
      for (double& v : d.damage) v = v / d.damageTotal * 100.0;
    // The occupied cells are always listed (the damage table walks them); by damage share
    // they are ordered by damage, otherwise by count.
    const bool byDamage = (s.omissionFlags & kOmitByDamageShare) != 0;
    d.order = SortCells(byDamage ? d.damage.data() : d.counts.data(), cells);
    if (s.omissionFlags & (kOmitByDamageShare | kOmitByRange)) d.usedCells = static_cast<int>(d.order.size());
    omitted = OmitCells(s.omissionFlags, s.omission, n, d.damage.data(), d.order, d.edited.data());
  } else {
    if (type == 503) {
      file.ReadCountMatrix(s.matrix, 0, nullptr, nullptr, d.cube.data());
      // The first occupied slice at or after the requested one, else from the start again.
      int found = -1;
      // With n = 8 and nextClass = 5 the first pass tries slices 5 to 7, the second starts over at
      // 0. A nextClass of n or more goes straight to the second pass.
      for (int pass = 0; pass < 2 && found < 0; ++pass)
        for (int slice = pass == 0 ? std::max(0, s.nextClass) : 0; slice < n && found < 0; ++slice)
          if (copySlice(d, slice, d.counts)) found = slice;
      d.slice = found < 0 ? 0 : found;
      if (found < 0) copySlice(d, 0, d.counts);
      d.usedCells = 0;
      d.totalCount = 0.0;
      for (double v : d.counts)
        if (v > 0.0) {
          ++d.usedCells;
          d.totalCount += v;
        }
    } else {
      d.usedCells = file.ReadCountMatrixDouble(s.matrix, 0, 0, 0, d.counts.data(), &d.totalCount);
    }
    const int a = s.swapAxes ? s.colChannel : s.rowChannel;
    const int b = s.swapAxes ? s.rowChannel : s.colChannel;
    // Must run before CalcDamageMatrix, which takes the overrolls as its cell values.
    ConvertDwellMatrixToRevolutions(a, b, n, d.counts.data(), d.overroll.data(), d.power.data(), &file, n + 1);
    d.damageTotal = CalcDamageMatrix(file, a, b, minerRule, params, d.overroll.data(), d);
    if (d.damageTotal != 0.0)
      for (std::size_t k = 0; k < cells; ++k) {
        // Each side is scaled by its own total, so the positive and the negative shares add up to
        // 100 separately.
        d.damage[k] = d.damage[k] / d.damageTotal * 100.0;
        if (d.damageTotalPos != 0.0) d.damagePos[k] = d.damagePos[k] / d.damageTotalPos * 100.0;
        if (d.damageTotalNeg != 0.0) d.damageNeg[k] = d.damageNeg[k] / d.damageTotalNeg * 100.0;
      }
    if (s.omissionFlags & kOmitByDamageShare) {
      const std::vector<int> pos = SortCells(d.damagePos.data(), cells);
      // The omission limit applies to each sign on its own: with 5, cells are dropped from the
      // positive shares up to 5 per cent, and again from the negative ones. Both calls clear cells
      // in the same edited matrix.
      bool any = OmitCells(s.omissionFlags & kOmitByDamageShare, s.omission, n, d.damagePos.data(), pos, d.edited.data());
      const std::vector<int> neg = SortCells(d.damageNeg.data(), cells);
      // The call stands left of the ||, so the negative side is processed even when the positive
      // side already reported an omission.
      any = OmitCells(s.omissionFlags & kOmitByDamageShare, s.omission, n, d.damageNeg.data(), neg, d.edited.data()) || any;
      omitted = any;
      d.usedCells = 0;
      for (std::size_t k = 0; k < cells; ++k) {
        d.damage[k] = d.damagePos[k] + d.damageNeg[k];
        if (d.damage[k] > 0.0) ++d.usedCells;
      }
      d.order = SortCells(d.damage.data(), cells);
    } else {
      d.order = SortCells(d.counts.data(), cells);
      if (s.omissionFlags & kOmitByRange) {
        d.usedCells = static_cast<int>(d.order.size());
        omitted = OmitCells(s.omissionFlags, s.omission, n, d.damage.data(), d.order, d.edited.data());
      }
    }
  }
  // Comes last, so that cells cleared by the omission no longer determine the smallest positive
  // damage.
  d.ComputeRanges();
  return true;
}

std::vector<std::uint64_t> EditedCountsToStore(const CMatrixPlotData& d) {
  const std::size_t cells = d.Cells();
  if (d.type == 503) {
    // Starting from the whole cube keeps the other slices as read; only the cells of the shown
    // slice are overwritten below.
    std::vector<std::uint64_t> cube = d.cube;
    const std::size_t e = static_cast<std::size_t>(d.n) + 1;
    for (std::size_t j = 0; j < e; ++j)
      for (std::size_t k = 0; k < e; ++k)
        cube[static_cast<std::size_t>(d.slice) + e * (j + e * k)] = storedCount(d.edited[j + k * e]);
    return cube;
  }
  std::vector<std::uint64_t> out(cells, 0u);
  for (std::size_t k = 0; k < cells; ++k) out[k] = storedCount(d.edited[k]);
  // A one-channel time-at-level matrix is stored as its first row only.
  if (d.type == 501) out.resize(static_cast<std::size_t>(d.n) + 1);
  return out;
}

// Count matrix and spectrum operations on the cell layouts described in CountMatrix.h.
#include "core/dataio/CountMatrix.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/general/Damage.h"

namespace {

// Folds from-to count matrices, derives spectra from them, re-classes matrices and turns damage
// into block programs. The two spectrum builders clear the output and bring square input into
// folded form; rangeCount and levelCrossing then read either folded layout through foldedCell and
// fill that output. Revolution spectra come from ConvertDwellMatrixToRevolutions, and
// BuildBlockProgram takes its running sums from CumulateSpectrum. No state is kept between calls,
// and the caller owns the buffers.
std::size_t sq(int n) { return static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1); }

// Adds each square cell to the folded cell of its class pair, so both directions meet in one
// place. The output is cleared first, so the buffers must not overlap. For n = 2, the cells at 2
// and 6 both go to 2 * 2 + 0 = 4.
template <typename T>
void fold(int mode, const T* square, T* folded, int n) {
  if (!folded || n < 0) return;
  std::fill(folded, folded + sq(n), T{});
  if (mode != -1 || !square) return;
  const std::size_t e = static_cast<std::size_t>(n) + 1;
  for (std::size_t r = 0; r < e; ++r)
    for (std::size_t c = 0; c < e; ++c) {
      // The folded layout has only n columns. lo = n implies hi = n, so leaving out this one cell
      // keeps every index inside its row.
      if (r == e - 1 && c == e - 1) continue;
      const std::size_t hi = std::max(r, c), lo = std::min(r, c);
      folded[hi * static_cast<std::size_t>(n) + lo] += square[r * e + c];
    }
}

// Cell (hi, lo) of a folded (layout != 0) or rotated folded (layout 0) matrix.
double foldedCell(const double* m, int n, int layout, int hi, int lo) {
  // Turning by 180 degrees mirrors the index within n * (n + 1) cells. For n = 4, cell (3, 1) is
  // at 13 when folded and at 6 when rotated; the sum 19 is the last index. lo must stay below n.
  if (layout == 0) return m[static_cast<std::size_t>(n - hi) * n + static_cast<std::size_t>(n - 1 - lo)];
  return m[static_cast<std::size_t>(hi) * n + static_cast<std::size_t>(lo)];
}

// Adds each cell to the range hi - lo; for n = 4, cell (3, 1) counts in out[2]. Callers clear out
// first. The diagonal is skipped, so out[0] does not change.
void rangeCount(const double* m, int n, int layout, double* out) {
  for (int f = 0; f <= n; ++f)
    for (int k = 0; k < f && k < n; ++k) out[f - k] += foldedCell(m, n, layout, f, k);
}

void levelCrossing(const double* m, int n, int layout, double* out) {
  const bool positiveOnly = layout != 0;
  auto add = [&](double v) { return positiveOnly && v <= 0.0 ? 0.0 : v; };
  for (int i = 1; i <= n; ++i) {
    // Boundary i lies between classes i - 1 and i. In the lower half the rows start one class
    // earlier: for n = 4, boundary 2 takes rows 1 to 4, boundary 3 only rows 3 and 4.
    const int g = 2 * i > n ? i : i - 1;
    double s = 0.0;
    for (int r = g; r <= n; ++r)
      for (int k = 0; k < i; ++k) s += add(foldedCell(m, n, layout, r, k));
    // The earlier start row brings in the diagonal cell (i - 1, i - 1), whose cycles have no
    // range, so it is taken out again. This condition must stay the exact opposite of the one that
    // chose g.
    if (2 * i <= n) s -= add(foldedCell(m, n, layout, i - 1, i - 1));
    out[i - 1] = s;
  }
}

}  // namespace

void IncrementTransitionCell(int n, std::uint16_t from, std::uint16_t to, std::uint32_t* matrix) {
  if (!matrix || from == to || n < 0 || from > n || to > n) return;
  matrix[static_cast<std::size_t>(from) + static_cast<std::size_t>(to) * (static_cast<std::size_t>(n) + 1)] += 1;
}

void FoldMatrixSymmetric(int mode, const std::uint64_t* square, std::uint64_t* folded, int n) {
  fold(mode, square, folded, n);
}

void FoldMatrixSymmetricDouble(int mode, const double* square, double* folded, int n) {
  fold(mode, square, folded, n);
}

// The sum is taken while copying, before any cumulation, so it is the same for both directions and
// out may be the values array itself. 1, 2, 3 become 1, 3, 6 upward or 6, 5, 3 downward; both
// return 6.
double CumulateSpectrum(int n, const double* values, double* out, bool upward) {
  if (n < 0 || !values || !out) return 0.0;
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    out[i] = values[i];
    sum += values[i];
  }
  if (upward) {
    for (int i = 1; i <= n; ++i) out[i] += out[i - 1];
  } else {
    for (int i = n - 1; i >= 0; --i) out[i] += out[i + 1];
  }
  return sum;
}

int ConvertDwellMatrixToRevolutions(int firstChannel, int secondChannel, int n, const double* dwell,
                                    double* revolutions, double* power, CInputfile* file,
                                    int stride) {
  if (!file || !dwell || !revolutions || n <= 0) return 1;
  const std::size_t row = static_cast<std::size_t>(stride > 0 ? stride : n);
  const double rate = file->GetSampleRate(-1);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const std::size_t at = static_cast<std::size_t>(i) * row + static_cast<std::size_t>(j);
      const double t = dwell[at];
      if (t > 0.0) {
        const double v = std::fabs(file->GetClassUpperEdge(firstChannel, static_cast<unsigned>(j)));
        const double torque = file->GetClassUpperEdge(secondChannel, static_cast<unsigned>(i));
        // The samples become minutes, and the class edge acts as revolutions per minute: 6000
        // samples at 100 per second are 1 minute, which at an edge of 1500 gives 1500 revolutions.
        revolutions[at] = std::fabs(t / (rate * 60.0) * v);
        if (power) power[at] = std::fabs(torque) * v / 9549.296583175612;
      } else {
        revolutions[at] = 0.0;
        if (power) power[at] = 0.0;
      }
    }
  return 1;
}

int BuildSpectrumFromMatrix(int type, int n, int layout, const double* input, double* out,
                            int cumulate, double factor, int firstChannel, int secondChannel,
                            CInputfile* file) {
  if (n < 0 || !input || !out) return 1;
  std::fill(out, out + n + 1, 0.0);
  if (type == SPEC_SCALED) {
    for (int i = 0; i <= n; ++i) out[i] = factor * input[i];
    if (cumulate)
      for (int i = n - 1; i >= 0; --i) out[i] += out[i + 1];
    return 1;
  }
  if (type == SPEC_REVOLUTIONS) {
    if (!file) return 0;
    std::vector<double> revs(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), 0.0);
    ConvertDwellMatrixToRevolutions(firstChannel, secondChannel, n, input, revs.data(), nullptr, file);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) out[i] += revs[static_cast<std::size_t>(i) * n + static_cast<std::size_t>(j)];
    if (cumulate == 1) {
      for (int i = n - 1; i >= 0; --i) out[i] += out[i + 1];
    } else if (cumulate == 2) {
      // z is the first class whose upper edge is not negative. Each side cumulates from its outer
      // end toward zero: with upper edges -2, -1, 0, 1, z is 2, class 2 receives class 3, and
      // class 1 receives class 0.
      int z = 0;
      while (z < n && file->GetClassUpperEdge(secondChannel, static_cast<unsigned>(z)) < 0.0) ++z;
      for (int i = n - 1; i >= z; --i) out[i] += out[i + 1];
      for (int i = 1; i <= z - 1; ++i) out[i] += out[i - 1];
    }
    return 1;
  }
  std::vector<double> folded;
  const double* m = input;
  int mode = layout;
  if (layout == -1) {
    folded.assign(sq(n), 0.0);
    FoldMatrixSymmetricDouble(-1, input, folded.data(), n);
    m = folded.data();
    mode = 1;
  }
  if (n == 0) return 1;
  if (type == SPEC_RANGE || type == SPEC_RANGE_ALT || type == SPEC_RANGE_PLAIN) {
    rangeCount(m, n, mode, out);
    if (cumulate && n > 1 && type != SPEC_RANGE_PLAIN)
      for (int i = n - 1; i >= 1; --i) out[i] += out[i + 1];
  } else if (type == SPEC_LEVEL_CROSSING) {
    levelCrossing(m, n, mode, out);
  }
  return 1;
}

int BuildSpectrumFromMatrix64(int type, int n, int layout, const std::uint64_t* input, double* out,
                              double) {
  if (n < 0 || !input || !out) return 1;
  std::vector<double> folded(sq(n), 0.0);
  if (layout == -1) {
    // Folding runs on the integer counts and the conversion follows, so the two directions are
    // added without rounding.
    std::vector<std::uint64_t> f(sq(n), 0);
    FoldMatrixSymmetric(-1, input, f.data(), n);
    for (std::size_t i = 0; i < f.size(); ++i) folded[i] = static_cast<double>(f[i]);
  } else {
    for (std::size_t i = 0; i < static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n); ++i)
      folded[i] = static_cast<double>(input[i]);
  }
  const int mode = layout == -1 ? 1 : layout;
  std::fill(out, out + n + 1, 0.0);
  if (n == 0) return 1;
  if (type == SPEC_RANGE || type == SPEC_RANGE_ALT || type == SPEC_RANGE_PLAIN)
    rangeCount(folded.data(), n, mode, out);
  else if (type == SPEC_LEVEL_CROSSING)
    levelCrossing(folded.data(), n, mode, out);
  return 1;
}

void DeleteMatrixRowColumn(double* matrix, int rows, int columns, int row, int column) {
  if (!matrix || rows <= 0 || columns <= 0) return;
  const bool dropRow = row >= 0 && row < rows;
  const bool dropColumn = column >= 0 && column < columns;
  // w never overtakes the read position, so no cell is overwritten before it is read. Dropping row
  // 1 and column 1 of a 3 x 3 matrix moves cells 0, 2, 6, 8 to 0..3; the cells behind keep their
  // old values.
  std::size_t w = 0;
  for (int r = 0; r < rows; ++r) {
    if (dropRow && r == row) continue;
    for (int c = 0; c < columns; ++c) {
      if (dropColumn && c == column) continue;
      matrix[w++] = matrix[static_cast<std::size_t>(r) * columns + static_cast<std::size_t>(c)];
    }
  }
}

int BuildBlockProgram(int c, std::uint16_t minerFlags, const double* damage, CInputfile* file,
                      const CMainDamageParams& params, int levels, double* cycles,
                      double* amplitudes) {
  if (!damage || !file || levels <= 0 || !cycles || !amplitudes || c < 1) return 1;
  const std::vector<CMainDamageParams> array(static_cast<std::size_t>(c), params);
  const int n = file->GetClassCount();
  std::vector<double> cum(static_cast<std::size_t>(n) + 1, 0.0);
  const double total = CumulateSpectrum(n, damage, cum.data(), true);
  int first = 0;
  while (first < n && !(cum[static_cast<std::size_t>(first)] > 0.05 * total)) ++first;
  int last = n;
  while (last > 0 && !(damage[last] > 0.0)) --last;
  const int m = levels;
  // Border b[k] is the top class of level k, evenly spaced and rounded. With first = 10, last = 20
  // and 4 levels the borders are 10, 13, 15, 18, 20.
  std::vector<int> b(static_cast<std::size_t>(m) + 1, first);
  for (int k = 1; k <= m; ++k)
    b[static_cast<std::size_t>(k)] = static_cast<int>(static_cast<double>(last - first) / m * k + 0.5) + first;
  b[static_cast<std::size_t>(m)] = last;
  std::vector<double> amp(static_cast<std::size_t>(m) + 1, 0.0), cyc(static_cast<std::size_t>(m) + 1, 0.0);
  // Cycles that cause damage d at amplitude a, on the S-N line through ELim at LC cycles with
  // slope k. ELim 100, a 200, k 5, LC 2000000 and d 0.1 give 0.03125 * 2000000 * 0.1 = 6250.
  auto cycleCount = [&](double a, double d) {
    if (!(a > 0.0)) return 0.0;
    const double v = std::pow(params.ELim / a, params.k) * params.LC * d;
    return std::isfinite(v) ? std::trunc(v) : 0.0;
  };
  for (int k = m; k >= 1; --k) {
    const int bk = std::clamp(b[static_cast<std::size_t>(k)], 0, n);
    amp[static_cast<std::size_t>(k)] = file->RawToPhysical(c, bk, 32);
    double d;
    if (k > 1) {
      d = cum[static_cast<std::size_t>(bk)] - cum[static_cast<std::size_t>(std::clamp(b[static_cast<std::size_t>(k) - 1], 0, n))];
    } else {
      // The lowest level takes all damage below its border class, also that below first. The
      // border class's own share is in no level's difference; the balancing passes below bring it
      // in.
      d = bk >= 1 ? cum[static_cast<std::size_t>(bk) - 1] : 0.0;
    }
    cyc[static_cast<std::size_t>(k)] = cycleCount(amp[static_cast<std::size_t>(k)], d);
  }
  // The level cycles are whole numbers; the damage they miss goes to the lowest level.
  for (int pass = 0; pass < 2; ++pass) {
    // Measured anew in each pass, because the previous pass changed cyc[1].
    double s = 0.0;
    for (int k = 1; k <= m; ++k) {
      const double a = amp[static_cast<std::size_t>(k)];
      if (cyc[static_cast<std::size_t>(k)] != 0.0 && a > 0.0)
        s += cyc[static_cast<std::size_t>(k)] * CalcCycleDamage(a, -a, c, minerFlags, array);
    }
    const double a1 = amp[1];
    if (a1 > 0.0) {
      // The missing damage becomes cycles at the lowest amplitude, with 0.5 added for rounding. If
      // the levels already exceed the total, the term is negative and takes cycles away.
      const double add = std::pow(params.ELim / a1, params.k) * (total - s) * params.LC + 0.5;
      if (std::isfinite(add)) cyc[1] += std::trunc(add);
    }
  }
  for (int k = 1; k <= m; ++k) {
    cycles[k - 1] = cyc[static_cast<std::size_t>(k)];
    amplitudes[k - 1] = amp[static_cast<std::size_t>(k)];
  }
  return 1;
}

void ReduceMatrixClasses(double* matrix, int c, std::span<const CMainDamageParams>, CInputfile* file,
                         int b, double* upper, double* lower) {
  if (!matrix || !file || file->GetMatrixType() != 400) return;
  const int cc = file->GetClassCount();
  // The new matrix is written over the old one, so it may not be larger.
  if (b == cc || b < 1 || b > cc) return;
  const double U = file->RawToPhysical(c, cc, 2), L = file->RawToPhysical(c, 0, 2);
  if (upper) *upper = U;
  if (lower) *lower = L;
  const double w = (U - L) / b;
  if (!(w > 0.0)) return;
  const std::size_t e = static_cast<std::size_t>(cc) + 1, f = static_cast<std::size_t>(b) + 1;
  std::vector<double> result(f * f, 0.0);
  for (std::size_t r = 0; r < e; ++r)
    for (std::size_t q = 0; q < e; ++q) {
      const double count = matrix[r * e + q];
      if (count == 0.0) continue;
      const double vr = file->RawToPhysical(c, static_cast<double>(r), 2);
      const double vq = file->RawToPhysical(c, static_cast<double>(q), 2);
      const std::size_t ir = GetClassIndex(nullptr, static_cast<std::uint16_t>(b), U, L, w, vr);
      const std::size_t iq = GetClassIndex(nullptr, static_cast<std::uint16_t>(b), U, L, w, vq);
      const std::size_t hi = vr >= vq ? ir : iq, lo = vr >= vq ? iq : ir;
      result[hi * f + lo] += count;
    }
  // The result has rows of b + 1 cells and is packed at the front of the old buffer: going from 64
  // to 32 classes uses 1089 of the 4225 cells, and the rest stay zero.
  std::fill(matrix, matrix + e * e, 0.0);
  std::copy(result.begin(), result.end(), matrix);
}

void TransformMatrixToZeroMean(double* matrix, int c, std::span<const CMainDamageParams> params,
                               CInputfile* file, double upper, double lower) {
  if (!matrix || !file || file->GetMatrixType() != 400) return;
  const int cc = file->GetClassCount();
  if (cc < 1) return;
  const double w = (upper - lower) / cc;
  if (!(w > 0.0)) return;
  const bool meanStress = !params.empty() && DamageParamsOf(params, c).MeanStress != 0;
  const std::size_t e = static_cast<std::size_t>(cc) + 1;
  std::vector<double> result(e * e, 0.0);
  for (std::size_t r = 0; r < e; ++r)
    for (std::size_t q = 0; q < e; ++q) {
      const double count = matrix[r * e + q];
      if (count == 0.0) continue;
      const double ev = file->RawToPhysical(c, static_cast<double>(r), 2);
      const double fv = file->RawToPhysical(c, static_cast<double>(q), 2);
      // The sign carries the direction: the ends 80 and 20 give 30, the ends 20 and 80 give -30.
      double a = (ev - fv) / 2.0;
      if (meanStress) {
        const CMainDamageParams& rec = DamageParamsOf(params, c);
        const double limit = GetCorrectedEnduranceLimit(ev, fv, c, params);
        // Scales the amplitude by the ratio of the uncorrected to the corrected endurance limit:
        // 30 with limits 100 and 80 becomes 37.5. A corrected limit of zero leaves it unchanged.
        if (limit != 0.0) a = rec.ELim * a / limit;
      }
      // The cycle keeps its direction: the row end goes to +a, the column end to -a.
      const std::size_t ir = GetClassIndex(nullptr, static_cast<std::uint16_t>(cc), upper, lower, w, a);
      const std::size_t iq = GetClassIndex(nullptr, static_cast<std::uint16_t>(cc), upper, lower, w, -a);
      result[ir * e + iq] += count;
    }
  std::copy(result.begin(), result.end(), matrix);
}

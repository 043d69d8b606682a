/*
 * Turns the count matrix of one channel into drawable curves with class values, damage and axis
 * ranges. DeriveOneDimCurve leads: it has BuildOneDimSpectrum reduce the matrix to n + 1 class
 * values, passes the uncumulated values to CalcOneDimDamage, and only then cumulates or converts
 * them for drawing. The axis ranges follow from the drawn values and from the file's conversion of
 * class indices. SnCurveInfo and BlockProgramInfo fill the same record without a matrix. No state
 * is kept between calls.
 */
#include "core/counting/OneDimCurves.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/CountMatrix.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Damage.h"

double NextDecade(double v) {
  // The negated comparison also catches NaN, which fails every ordered comparison.
  if (!(v > 0.0) || !std::isfinite(v)) return 10.0;
  // 250 has the logarithm 2.4, plus 1 is 3.4, cut to 3, which gives 1000. An exact power moves up
  // as well: 1000 gives 10000.
  return std::pow(10.0, std::trunc(std::log10(v) + 1.0));
}

std::uint32_t DisplayForMatrixType(int type) {
  switch (type) {
    case 501: return kShowTimeAtLevel;
    case 502: return kShowRevolutions;
    case 503: return kShowThreeAxis;
    default: return kShowRangeCounts;
  }
}

namespace {

// These kinds read a full matrix of (n + 1) x (n + 1) cells; the other kinds are built from dwell
// data.
bool IsMatrixKind(std::uint32_t kind) {
  return kind == kShowRangeCounts || kind == kShowLevelCrossings || kind == kShowCumulativeDamage ||
         kind == kShowRangeGoodman;
}

// The mode in which the file turns a class index into the y value of a kind.
int ClassMode(std::uint32_t kind) {
  switch (kind) {
    case kShowLevelCrossings: return 0x100;
    case kShowTimeAtLevel: return 2;
    case kShowRevolutions: return 4;
    default: return 0x20;
  }
}

void SetArgumentAxes(OneDimCurve& c) {
  // The margin is 3 % of the magnitude, so it widens the range on either side of zero: -200
  // becomes -206 and 400 becomes 412.
  c.argAxisMin = c.argMin - std::fabs(c.argMin) * 0.03;
  c.argAxisMax = c.argMax + std::fabs(c.argMax) * 0.03;
  // Both ends meet when minimum and maximum are 0; the range 0 to 1 keeps the axis from having no
  // length.
  if (c.argAxisMin == c.argAxisMax) {
    c.argAxisMin = 0.0;
    c.argAxisMax = 1.0;
  }
  // The logarithmic axis starts at least one decade below the linear minimum: 50 gives 1. Zero and
  // negative minima have no logarithm and are replaced by 0.01 first.
  c.argAxisLogMin = std::pow(10.0, std::trunc(std::log10(std::max(c.argAxisMin, 0.01))) - 1.0);
  c.argAxisLogMax = c.argAxisMax > 0.0 ? NextDecade(c.argAxisMax) : c.argAxisLogMin * 10.0;
}

}  // namespace

OneDimDamage CalcOneDimDamage(const OneDimSettings& s, CInputfile& file, int column, int n,
                              const std::vector<double>& values) {
  OneDimDamage d;
  d.perClass.assign(static_cast<std::size_t>(n) + 1, 0.0);
  // Too few values give a zero damage for every class rather than a read past the end.
  if (values.size() < static_cast<std::size_t>(n) + 1) return d;
  // The display is compared as a whole, not bit by bit: time at level shown together with another
  // kind takes the range spectrum path.
  if (s.display != kShowTimeAtLevel && s.display != kShowRevolutions) {
    d.sum = CalcSpectrumDamage(s.minerMode, s.params, file.GetClassWidth(column, 32), n,
                               values.data(), d.perClass.data(), false, 0.0);
    return d;
  }
  // The cycle damage is asked for under a channel number of at least 1, so the list holds that
  // many entries, all with the same parameters.
  const std::vector<CMainDamageParams> list(static_cast<std::size_t>(std::max(1, column)), s.params);
  for (int i = 0; i <= n; ++i) {
    // Empty classes are skipped, and so is a NaN.
    if (!(values[static_cast<std::size_t>(i)] > 0.0)) continue;
    const double edge = file.GetClassUpperEdge(column, static_cast<unsigned>(i));
    // Each count stands for a full cycle between +a and -a, so an upper edge of -150 is damaged
    // like one of 150, with the amplitude 150.
    const double a = std::fabs(edge);
    const double damage = values[static_cast<std::size_t>(i)] *
                          CalcCycleDamage(a, -a, std::max(1, column), s.minerMode, list);
    d.perClass[static_cast<std::size_t>(i)] = damage;
    (edge > 0.0 ? d.pos : d.neg) += damage;
    // A class whose upper edge is exactly 0 goes to neg, so pos and neg together cover the sum.
    d.sum += damage;
  }
  return d;
}

std::vector<double> BuildOneDimSpectrum(std::uint32_t kind, const ShownCountMatrix& m,
                                        int cumulate, double factor, int rowChannel,
                                        int columnChannel, CInputfile& file) {
  const int n = m.classCount;
  // The result has n + 1 zeros from the start, so each early return below hands back a valid,
  // empty spectrum of the expected length.
  std::vector<double> out(static_cast<std::size_t>(std::max(0, n)) + 1, 0.0);
  if (n < 1) return out;
  const std::size_t e = static_cast<std::size_t>(n) + 1;
  if (IsMatrixKind(kind)) {
    if (m.type != 400 || m.cells.size() < e * e) return out;
    const int type = kind == kShowLevelCrossings ? SPEC_LEVEL_CROSSING : SPEC_RANGE;
    // Level crossings are passed on with cumulation 0 whatever the caller asks for; the range
    // kinds pass the request through.
    BuildSpectrumFromMatrix(type, n, -1, m.cells.data(), out.data(),
                            kind == kShowLevelCrossings ? 0 : cumulate, factor, 0, 0, nullptr);
    return out;
  }
  if (kind == kShowTimeAtLevel) {
    // Time at level needs just one cell per class, so a vector of n + 1 cells is enough here.
    if (m.cells.size() < e) return out;
    BuildSpectrumFromMatrix(SPEC_SCALED, n, -1, m.cells.data(), out.data(), cumulate, factor,
                            rowChannel, columnChannel, &file);
    return out;
  }
  if (kind == kShowRevolutions) {
    // Revolutions need the two-axis dwell matrix of edge n (speed along the columns).
    if (m.edge != n || m.cells.size() < static_cast<std::size_t>(n) * static_cast<std::size_t>(n))
      return out;
    BuildSpectrumFromMatrix(SPEC_REVOLUTIONS, n, -1, m.cells.data(), out.data(), cumulate, factor,
                            rowChannel, columnChannel, &file);
  }
  return out;
}

OneDimCurve DeriveOneDimCurve(std::uint32_t kind, const OneDimSettings& s, const ShownCountMatrix& m,
                              CInputfile& file, int channel, int rowChannel, int columnChannel) {
  OneDimCurve c;
  c.kind = kind;
  c.channel = channel;
  const int n = m.classCount;
  const double rate = file.GetSampleRate(-1);
  // At 200 samples per second the step is 0.005 s. Without a usable rate it is 0, and so is the
  // factor of the dwell kinds below.
  c.step = rate > 0.0 ? 1.0 / rate : 0.0;
  // Class 0 is drawn for time at level only; the other kinds start at class 1.
  c.firstPoint = kind == kShowTimeAtLevel ? 0 : 1;
  c.lastPoint = n;
  const double factor = kind == kShowTimeAtLevel || kind == kShowRevolutions ? c.step : 1.0;
  // The damage must come from the uncumulated counts: cumulated ones would count the same cycles
  // again in several classes.
  const std::vector<double> plain =
      BuildOneDimSpectrum(kind, m, 0, factor, rowChannel, columnChannel, file);
  // Which damage rule applies depends on s.display, not on the kind of this curve.
  const OneDimDamage dmg = CalcOneDimDamage(s, file, columnChannel, n, plain);
  c.damage = dmg.sum;
  c.damagePos = dmg.pos;
  c.damageNeg = dmg.neg;
  c.classDamage = dmg.perClass;
  // The split only matters while cumulation is on: 1 and 1 give mode 2, 1 and 0 give mode 1, and 0
  // and 1 give no cumulation.
  const int cumulate = s.cumulative ? s.cumulative + s.cumulativeSplit : 0;
  if (kind == kShowCumulativeDamage) {
    // Cumulated percentages of the curve's own damage, falling from the smallest range.
    std::vector<double> counts = plain;
    c.values.assign(counts.size(), 0.0);
    // The curve's total damage is the reference for the percentages, so c.damage has to be set
    // before this call.
    CalcSpectrumDamage(s.minerMode, s.params, file.GetClassWidth(columnChannel, 32), n,
                       counts.data(), c.values.data(), true, c.damage);
  } else {
    c.values = cumulate ? BuildOneDimSpectrum(kind, m, cumulate, factor, rowChannel, columnChannel, file)
                        : plain;
  }
  // Value ranges come from the counts (the damage curve is scaled by the document).
  const std::vector<double>& ranged = kind == kShowCumulativeDamage ? plain : c.values;
  for (double v : ranged) {
    c.valueMin = std::min(c.valueMin, v);
    c.valueMax = std::max(c.valueMax, v);
  }
  // valueMin starts at 0 and can only fall, so counts without negative values put the axis start
  // at 0.
  c.valueAxisMin = std::trunc(c.valueMin * 0.97 + 0.5);
  c.valueAxisMax = c.valueMax * 1.03;
  // Counts end on a whole number. Time at level keeps its fraction, since a longest time of 0.4 s
  // would otherwise give an axis end of 0.
  if (!(s.display & kShowTimeAtLevel)) c.valueAxisMax = std::trunc(c.valueAxisMax);
  c.valueAxisLogMin = 0.1;
  c.valueAxisLogMax = NextDecade(c.valueAxisMax);

  const int mode = ClassMode(kind);
  c.argumentChannel = kind == kShowRevolutions ? columnChannel : kind == kShowTimeAtLevel ? columnChannel : rowChannel;
  if (kind == kShowRangeCounts || kind == kShowCumulativeDamage || kind == kShowRangeGoodman) {
    const double w = file.GetClassWidth(rowChannel, 32);
    // The range axis reaches half a class below class 0 and takes in zero in any case.
    c.argMin = std::min(file.RawToPhysical(channel, 0, 0x20) - w * 0.5, 0.0);
    c.argMax = std::max(file.RawToPhysical(channel, n, 0x20), 0.0);
  } else if (kind == kShowLevelCrossings || kind == kShowTimeAtLevel) {
    c.argMin = std::min(file.RawToPhysical(channel, 0, 0x100), c.argMin);
    c.argMax = std::max(file.RawToPhysical(channel, n, 0x100), -999999999.999999);
  } else if (kind == kShowRevolutions) {
    const double d = file.RawToPhysical(columnChannel, 1, 2) - file.RawToPhysical(columnChannel, 0, 2);
    c.argMin = std::min(file.RawToPhysical(columnChannel, 0, 2), c.argMin) - d;
    c.argMax = std::max(file.RawToPhysical(columnChannel, std::max(0, n - 1), 2), -999999999.999999) + d;
  }
  SetArgumentAxes(c);
  c.classValues.resize(static_cast<std::size_t>(n) + 1);
  const int ch = kind == kShowRevolutions || kind == kShowTimeAtLevel ? columnChannel : rowChannel;
  for (int j = 0; j <= n; ++j)
    c.classValues[static_cast<std::size_t>(j)] = file.RawToPhysical(ch, j, mode);
  // Half the distance between classes 1 and 2 makes neighbouring bars touch. With fewer than two
  // classes there is no such distance, and the class width of the file stands in.
  c.halfHeight = n >= 2 ? (file.RawToPhysical(ch, 2, mode) - file.RawToPhysical(ch, 1, mode)) / 2.0
                        : std::fabs(file.GetClassWidth(ch, 32)) / 2.0;
  return c;
}

// The curve's values stay empty, as SnCurvePolyline computes its points from the parameters.
OneDimCurve SnCurveInfo(const CMainDamageParams& params) {
  OneDimCurve c;
  c.kind = kShowSnCurve;
  c.curve = -1;
  c.valueAxisMin = 0.0;
  // The linear axes end at ten times the knee in both directions. For LC = 2e6 that is 2e7, and
  // the logarithmic end is 1e8.
  c.valueAxisMax = 10.0 * params.LC;
  c.valueAxisLogMin = 0.01;
  c.valueAxisLogMax = NextDecade(c.valueAxisMax);
  c.argAxisMin = 0.0;
  c.argAxisMax = 10.0 * params.ELim;
  c.argAxisLogMin = 0.1;
  c.argAxisLogMax = NextDecade(c.argAxisMax);
  c.firstPoint = 1;
  c.lastPoint = 64;
  return c;
}

OneDimCurve BlockProgramInfo(const std::vector<double>& cycles, const std::vector<double>& ranges) {
  OneDimCurve c;
  c.kind = kShowBlockProgram;
  c.curve = -1;
  c.firstPoint = 1;
  c.lastPoint = 64;
  c.values = cycles;
  c.classValues = ranges;
  double maxCycles = 0.0, maxRange = 0.0;
  for (double v : cycles) maxCycles = std::max(maxCycles, v);
  for (double v : ranges) maxRange = std::max(maxRange, v);
  // The maxima are the block program's largest cycle number and range, so that it fits.
  c.valueAxisMin = 0.0;
  c.valueAxisMax = maxCycles * 1.03;
  c.valueAxisLogMin = 0.01;
  c.valueAxisLogMax = NextDecade(maxCycles);
  c.argAxisMin = 0.0;
  // Without a positive range the axis still gets a length of 1.
  c.argAxisMax = maxRange > 0.0 ? maxRange * 1.03 : 1.0;
  c.argAxisLogMin = 0.1;
  c.argAxisLogMax = NextDecade(maxRange);
  // A quarter of the level distance as half height leaves gaps between the boxes: ranges 100 and
  // 80 give 5, so the boxes span 95 to 105 and 75 to 85. With a single range it stays 0.
  if (!cycles.empty() && ranges.size() >= 2)
    c.halfHeight = std::fabs(ranges[1] - ranges[0]) / 4.0;
  return c;
}

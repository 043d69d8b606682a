#pragma once
// The curves of the one-dimensional counting plot, derived from the count matrix of one counted
// channel: range counts, level crossings, time at level, revolutions and the cumulative damage,
// each with its damage and its axis ranges, plus the S-N curve and the five-level block program
// as extra curves. In this plot the value (counts, seconds, damage) lies on the x axis and the
// class values on the y axis.
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/CountMatrixLoad.h"
#include "core/general/MainDamageParams.h"

class CInputfile;

// Display bits of the plot: one curve per set bit and counted channel, the extra curves once.
enum OneDimDisplay : std::uint32_t {
  kShowTimeAtLevel = 0x2,
  kShowRevolutions = 0x4,
  kShowThreeAxis = 0x8,  // a three-axis time-at-level result (shown as revolutions)
  kShowRangeCounts = 0x20,
  kShowLevelCrossings = 0x100,
  kShowSnCurve = 0x400,
  kShowBlockProgram = 0x800,
  kShowCumulativeDamage = 0x1000,
  kShowRangeGoodman = 0x4000,
};

// The per-channel kinds in the order their curves are built and drawn.
inline constexpr std::uint32_t kOneDimKindOrder[] = {kShowRangeCounts, kShowTimeAtLevel,
                                                     kShowRevolutions, kShowCumulativeDamage,
                                                     kShowLevelCrossings};

// Line styles; several may be drawn, in this order.
enum OneDimStyle : int { kStyleLine = 8, kStyleBars = 4, kStyleEnvelope = 2, kStylePoints = 1 };

struct OneDimCurve {
  std::uint32_t kind = 0;       // the display bit, or kShowSnCurve / kShowBlockProgram
  int curve = 0;                // index of the (file, channel) pair; -1 for the extra curves
  int channel = 0;              // counted channel
  int argumentChannel = 0;      // channel whose classes give the y values
  std::vector<double> values;   // what is drawn, index = class 0..n
  std::vector<double> classValues;  // y value of each class
  double halfHeight = 0.0;      // half the bar height (y units)
  int firstPoint = 1, lastPoint = 0;
  double step = 0.0;            // seconds per sample of the file
  double damage = 0.0, damagePos = 0.0, damageNeg = 0.0;
  std::vector<double> classDamage;  // damage of each class (before any cumulation)
  double valueMin = 0, valueMax = 0;
  double valueAxisMin = 0, valueAxisMax = 0, valueAxisLogMin = 0.1, valueAxisLogMax = 10;
  double argMin = -999999999.999999, argMax = 999999999.999999;
  double argAxisMin = 0, argAxisMax = 1, argAxisLogMin = 0.1, argAxisLogMax = 10;
  std::uint32_t colour = 0;
};

// How the curves of a load are derived.
struct OneDimSettings {
  std::uint32_t display = kShowRangeCounts;
  int cumulative = 0;       // cumulate from the top class down
  int cumulativeSplit = 0;  // cumulate toward zero from both ends (time at level)
  std::uint16_t minerMode = 2;
  CMainDamageParams params;
};

// Damage of a class-indexed curve of counted channel `column` (n + 1 values). Time at level and
// revolutions shown alone count each class as cycles of its upper edge's amplitude and split the
// sum by the sign of that edge; every other display sums the range spectrum.
struct OneDimDamage {
  double sum = 0.0, pos = 0.0, neg = 0.0;
  std::vector<double> perClass;
};
OneDimDamage CalcOneDimDamage(const OneDimSettings& s, CInputfile& file, int column, int n,
                              const std::vector<double>& values);

// The spectrum of `kind` from the shown matrix; zeros where the matrix is not of that kind's
// shape (a range count of a dwell vector). cumulate: 0 none, 1 from the top, 2 both ends.
std::vector<double> BuildOneDimSpectrum(std::uint32_t kind, const ShownCountMatrix& m,
                                        int cumulate, double factor, int rowChannel,
                                        int columnChannel, CInputfile& file);

// One curve of `kind` for the matrix of a counted channel, with its damage and axis ranges.
OneDimCurve DeriveOneDimCurve(std::uint32_t kind, const OneDimSettings& s, const ShownCountMatrix& m,
                              CInputfile& file, int channel, int rowChannel, int columnChannel);

// The range records of the extra curves.
OneDimCurve SnCurveInfo(const CMainDamageParams& params);
OneDimCurve BlockProgramInfo(const std::vector<double>& cycles, const std::vector<double>& ranges);

// The display selection a counting result of this matrix type opens with.
std::uint32_t DisplayForMatrixType(int type);

// 10 to the power of the whole part of log10(v) + 1: the decade above v (10 for v <= 0).
double NextDecade(double v);

/*
 * Computes fatigue damage from counted load cycles. Single cycles, a from-to matrix and an
 * amplitude spectrum are each rated against a stress-life line given by endurance limit, knee
 * cycles and slope, with the Miner flags choosing what happens below the limit. Matrix damage is
 * summed from the single-cycle function, which corrects the limit for mean stress; the spectrum
 * uses the uncorrected limit. Parameters are validated before the loops, and bad input is raised
 * as an exception.
 */
#include "core/general/Damage.h"

#include <algorithm>
#include <cmath>

#include "core/general/KOLVARException.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

// Flags without a rule bit mean the elementary rule; other bits pass through unchanged.
std::uint16_t NormalizeMinerFlags(std::uint16_t flags) {
  if ((flags & MINER_RULE_MASK) == 0) flags |= MINER_ELEMENTARY;
  return flags;
}

const char* MinerRuleName(std::uint16_t flags) {
  flags = NormalizeMinerFlags(flags);
  // Elementary wins when several rule bits are set, the same precedence the damage functions use.
  if (flags & MINER_ELEMENTARY) return "Elementar";
  if (flags & MINER_ORIGINAL) return "Original";
  return "Modifiziert";
}

std::uint16_t GetClassIndex(CReportFile* log, std::uint16_t n, double upper, double lower,
                            double width, double x) {
  // NaN fails every comparison below and would reach the integer conversion, so it is rejected
  // first.
  if (std::isnan(x)) throw CKOLVARException(kv::LoadString(64820));
  if (log) {
    if (x > upper) log->WriteText(kv::format("Overflow counting (dValue=%f)\n", x));
    if (x < lower) log->WriteText(kv::format("Underflow counting (dValue=%f)\n", x));
  }
  const double h = width / 2.0;
  if (x > upper - h) return n;
  if (x < lower + h) return 0;
  if (!(width > 0.0))
    throw CKOLVARException(kv::format(kv::LoadString(64825).c_str(), width));
  const double index = (x - lower + h) / width;
  // The bound is tested on the double, before the conversion, because converting a value too large
  // for 16 bits is undefined.
  return index >= n ? n : static_cast<std::uint16_t>(index);
}

void ValidateDamageParams(const CMainDamageParams& r, int channel) {
  // The negated comparison also catches NaN, which v <= 0.0 would let through.
  auto bad = [](double v) { return !(v > 0.0) || !std::isfinite(v); };
  if (bad(r.LC) || bad(r.ELim) || bad(r.k) || bad(r.ks) || !std::isfinite(r.ELimProc) ||
      !std::isfinite(r.TanaTen) || !std::isfinite(r.TanaComp))
    throw CKOLVARException(kv::format(kv::LoadString(39610).c_str(),
        channel, r.LC, r.ELim, r.k, r.ks));
}

const CMainDamageParams& DamageParamsOf(std::span<const CMainDamageParams> params, int c) {
  if (params.empty()) throw CKOLVARException(kv::LoadString(64821));
  // Channel numbers count from 1, so channel 1 reads params[0].
  if (c < 1 || static_cast<std::size_t>(c) > params.size())
    throw CKOLVARException(kv::format(kv::LoadString(64826).c_str(), c,
                                      params.size()));
  return params[static_cast<std::size_t>(c) - 1];
}

double GetCorrectedEnduranceLimit(double a, double b, const CMainDamageParams& r) {
  const double hi = std::max(a, b), lo = std::min(a, b);
  const double Sa = (hi - lo) / 2.0, Sm = (hi + lo) / 2.0;
  double SD;
  switch (r.MeanStress) {
    case 0:
      // Returns the limit exactly as given, so the comparison in CalcCycleDamage sees no change
      // and keeps the slope.
      return r.ELim;
    case 1:
      // With ELim 100, TanaTen 0.3 and a mean stress of 50 the limit drops to 85.
      SD = Sm >= 0.0 ? r.ELim - r.TanaTen * Sm : r.ELim + r.TanaComp * Sm;
      break;
    case 2: {
      // S_m / S_a of a cycle without amplitude: no mean stress gives no ratio at all, any other
      // mean stress an unbounded one.
      const double ratio = Sa != 0.0 ? Sm / Sa : (Sm == 0.0 ? 0.0 : std::copysign(INFINITY, Sm));
      SD = Sm >= 0.0 ? r.ELim / (1.0 + r.TanaTen * ratio) : r.ELim / (1.0 - r.TanaComp * ratio);
      // A zero factor times an infinite ratio is NaN; a zero factor means no influence of mean
      // stress, hence the plain limit.
      if (std::isnan(SD)) SD = r.ELim;
      break;
    }
    default:
      SD = 0.0;
      break;
  }
  // ELimProc bounds the correction on both sides: 40 keeps the result between 0.4 and 1.6 times
  // ELim.
  const double P = r.ELimProc / 100.0;
  SD = std::max(SD, r.ELim * P);
  SD = std::min(SD, r.ELim * (2.0 - P));
  return SD;
}

double GetCorrectedEnduranceLimit(double a, double b, int c,
                                  std::span<const CMainDamageParams> params) {
  return GetCorrectedEnduranceLimit(a, b, DamageParamsOf(params, c));
}

double GetEquivalentCycleAmplitude(double a, double b, int c,
                                   std::span<const CMainDamageParams> params) {
  const CMainDamageParams& r = DamageParamsOf(params, c);
  // The sign is kept: a greater than b gives a negative amplitude.
  const double Sa = (b - a) / 2.0;
  if (r.MeanStress == 0) return Sa;
  return r.ELim * Sa / GetCorrectedEnduranceLimit(a, b, r);
}

// Does not validate r itself; the channel overload and CalcMatrixDamage do so beforehand, the
// latter once for the whole matrix.
double CalcCycleDamage(double a, double b, std::uint16_t minerFlags, const CMainDamageParams& r) {
  if (!std::isfinite(a) || !std::isfinite(b))
    throw CKOLVARException(kv::LoadString(64822));
  const double Sa = std::fabs(a - b) / 2.0;
  if (Sa == 0.0) return 0.0;  // a cycle without amplitude does no damage
  minerFlags = NormalizeMinerFlags(minerFlags);
  const double SDc = GetCorrectedEnduranceLimit(a, b, r);
  const double ND = r.LC, SD = r.ELim;
  double k = r.k;
  if (SDc != SD && r.ModK) {
    // Turn the line about its point at one cycle so that it passes through (N_D, S_D').
    k = std::log(1.0 / ND) / std::log(SDc / (SD * std::pow(ND, 1.0 / r.k)));
  }
  // Above the corrected limit all rules share this line, and the elementary rule extends it below.
  // There the original rule counts nothing and the modified one uses ks.
  if (Sa > SDc || (minerFlags & MINER_ELEMENTARY)) return 1.0 / (ND * SlopePower(SDc / Sa, k));
  if (minerFlags & MINER_ORIGINAL) return 0.0;
  return 1.0 / (ND * SlopePower(SDc / Sa, r.ks));
}

double CalcCycleDamage(double a, double b, int c, std::uint16_t minerFlags,
                       std::span<const CMainDamageParams> params) {
  const CMainDamageParams& r = DamageParamsOf(params, c);
  ValidateDamageParams(r, c);
  return CalcCycleDamage(a, b, minerFlags, r);
}

double CalcMatrixDamage(int c, std::uint16_t minerFlags, std::span<const std::uint64_t> matrix,
                        double* damage, std::span<const CMainDamageParams> params,
                        const CClassScheme& scheme, int rainflowLayout) {
  const CMainDamageParams& r = DamageParamsOf(params, c);
  ValidateDamageParams(r, c);
  const std::size_t n = scheme.classCount;
  if (n == 0) throw CKOLVARException(kv::LoadString(64823));
  if (!(scheme.upper > scheme.lower))
    throw CKOLVARException(kv::format(kv::LoadString(64827).c_str(),
                                      scheme.upper, scheme.lower));
  if (matrix.size() < n * (n + 1))
    throw CKOLVARException(kv::format(kv::LoadString(64828).c_str(), matrix.size(),
                                      n * (n + 1)));
  // Cells that are skipped below are never written, so the caller's n * (n + 1) values are cleared
  // first.
  if (damage) std::fill(damage, damage + n * (n + 1), 0.0);
  minerFlags = NormalizeMinerFlags(minerFlags);
  double sum = 0.0;
  for (std::size_t i = 0; i <= n; ++i) {
    // Layouts below 210 use only the cells with j < i. For n = 3, row 2 reads columns 0 and 1
    // there, but 0 to 2 from layout 210 on.
    const std::size_t end = rainflowLayout >= 210 ? n : std::min(i, n);
    const double from = scheme.Value(static_cast<int>(i));
    for (std::size_t j = 0; j < end; ++j) {
      const std::uint64_t count = matrix[i * n + j];
      if (count == 0) continue;
      const double d =
          static_cast<double>(count) *
          CalcCycleDamage(from, scheme.Value(static_cast<int>(j)), minerFlags, r);
      if (damage) damage[i * n + j] = d;
      sum += d;
    }
  }
  return sum;
}

// Both arrays hold n + 1 entries, and class i stands for the amplitude i * width.
double CalcSpectrumDamage(std::uint16_t minerFlags, const CMainDamageParams& r, double width,
                          int n, const double* counts, double* damages, bool cumulate,
                          double referenceDamage) {
  // There is no channel here; the 1 only fills the error text.
  ValidateDamageParams(r, 1);
  if (n < 0) throw CKOLVARException(kv::LoadString(64824));
  if (damages) std::fill(damages, damages + n + 1, 0.0);
  minerFlags = NormalizeMinerFlags(minerFlags);
  double sum = 0.0;
  for (int i = 0; i <= n; ++i) {
    if (!(counts[i] > 0.0)) continue;
    const double Sa = i * width;
    double N;
    if (Sa > r.ELim || (minerFlags & MINER_ELEMENTARY))
      N = r.LC * SlopePower(r.ELim / Sa, r.k);
    else if (minerFlags & MINER_ORIGINAL)
      continue;
    else
      N = r.LC * SlopePower(r.ELim / Sa, 2.0 * r.k - 1.0);
    const double d = counts[i] / N;  // a class of amplitude 0 has N = inf and no damage
    sum += d;
    if (damages) damages[i] = d;
  }
  // Turns damages into percentages, then sums them from the top class down. Damages 1, 1, 2 in
  // classes 1 to 3 become 25, 25, 50 and finally 100, 75, 50. The returned sum stays absolute.
  if (damages && cumulate && n >= 1) {
    const double base = referenceDamage != 0.0 ? referenceDamage : sum;
    if (base != 0.0)
      for (int i = 1; i <= n; ++i) damages[i] = damages[i] * 100.0 / base;
    for (int i = n - 1; i >= 1; --i) damages[i] += damages[i + 1];
  }
  return sum;
}

double EquivalentAmplitudeFor(const CMainDamageParams& r, double damage, double cycles) {
  // Exactly -1 selects the cycle number stored in the parameters.
  if (cycles == -1.0) cycles = r.DEL;
  return EquivalentAmplitude(r.ELim, r.LC, damage, cycles, r.k);
}

double EquivalentAmplitude(double enduranceLimit, double kneeCycles, double damage, double cycles,
                           double slope) {
  if (!(cycles > 0.0) || !(slope > 0.0))
    throw CKOLVARException(kv::format(kv::LoadString(39611).c_str(),
        cycles, slope));
  // Solves the damage line for amplitude: limit 100, knee 1e6, damage 1, 1000 cycles and slope 3
  // give 1000.
  return enduranceLimit * std::pow(kneeCycles * damage / cycles, 1.0 / slope);
}

#pragma once
// The numerical core of every counting and damage evaluation: the class index of a value and
// the S-N damage of closed load cycles, whole from-to matrices and amplitude spectra, and the
// damage-equivalent amplitudes that invert them.
//
// Class scheme: n classes between the lower limit L and the upper limit U, width
// w = (U - L) / n, indices 0..n; class i is centred on L + i * w.
#include <cmath>
#include <cstdint>
#include <span>

#include "core/general/MainDamageParams.h"

class CReportFile;

// Miner rules for cycles at or below the (corrected) endurance limit. Other bits of a flag word
// belong to the callers and are ignored here. Tested in the order Elementar, Original,
// Modifiziert.
enum : std::uint16_t {
  MINER_ORIGINAL = 0x1,     // "Original": no damage below the limit
  MINER_ELEMENTARY = 0x2,   // "Elementar": the S-N line goes on with slope k
  MINER_MODIFIED = 0x4,     // "Modifiziert": a line through the knee with slope ks
  MINER_RULE_MASK = 0x7,
};

// A flag word without any rule bit counts as "Elementar", the rule the counting itself uses
// when it has no evaluation settings (a cycle below the limit would otherwise have no rule and
// no finite damage).
std::uint16_t NormalizeMinerFlags(std::uint16_t flags);
const char* MinerRuleName(std::uint16_t flags);  // "Elementar", "Original" or "Modifiziert"

// The class index 0..n of value x. With a log file, values beyond the limits write
// "Overflow counting (dValue=%f)" or "Underflow counting (dValue=%f)". Throws CKOLVARException
// for a NaN value or a class width that is not positive.
std::uint16_t GetClassIndex(CReportFile* log, std::uint16_t n, double upper, double lower,
                            double width, double x);

// The parameter record of channel c (1-based) from a per-channel array; throws
// CKOLVARException when the array is empty or c lies outside it, and when the record's S-N
// values cannot give a finite damage (knee cycles, limit or slopes not positive, NaN).
const CMainDamageParams& DamageParamsOf(std::span<const CMainDamageParams> params, int c);
void ValidateDamageParams(const CMainDamageParams& r, int channel);

// r to the power of an S-N slope k: for the whole slopes 1..16 that S-N lines mostly have, by
// products, several times faster than pow, which runs once for every closed cycle of a
// counting (one rounding a product: a relative error below k * 1.2e-16, and the same result on
// every IEEE processor, which pow does not promise); for every other slope std::pow.
inline double SlopePower(double r, double k) {
  if (k >= 1.0 && k <= 16.0 && k == static_cast<double>(static_cast<int>(k))) {
    unsigned e = static_cast<unsigned>(k);
    double result = 1.0, base = r;
    bool first = true;
    while (e) {
      if (e & 1u) {
        result = first ? base : result * base;
        first = false;
      }
      e >>= 1;
      if (e) base *= base;
    }
    return result;
  }
  return std::pow(r, k);
}

// Mean-stress corrected endurance limit S_D' of the cycle a <-> b.
double GetCorrectedEnduranceLimit(double a, double b, int c,
                                  std::span<const CMainDamageParams> params);
double GetCorrectedEnduranceLimit(double a, double b, const CMainDamageParams& r);

// Amplitude of the cycle transformed to the uncorrected limit (signed, (b - a) / 2).
double GetEquivalentCycleAmplitude(double a, double b, int c,
                                   std::span<const CMainDamageParams> params);

// Partial damage 1/N of the closed cycle a <-> b of channel c. Every S-N value comes from the
// channel's own record.
double CalcCycleDamage(double a, double b, int c, std::uint16_t minerFlags,
                       std::span<const CMainDamageParams> params);
double CalcCycleDamage(double a, double b, std::uint16_t minerFlags, const CMainDamageParams& r);

// The class scheme of a counting result: class index i stands for the physical value
// lower + i * (upper - lower) / classCount.
struct CClassScheme {
  std::uint16_t classCount = 0;
  double lower = 0.0;
  double upper = 0.0;
  double Width() const { return (upper - lower) / classCount; }
  double Value(int index) const { return lower + index * Width(); }
};

// Damage sum of a folded from-to matrix (rows i = 0..n of n cells, cell (i, j) at i * n + j).
// With a rainflow layout code of 210 or more every cell of a row counts, otherwise only j < i.
// Each cell's cycle runs between the physical values of its two classes. `damage`, when given,
// receives the damage of every cell (n * (n + 1) values).
double CalcMatrixDamage(int c, std::uint16_t minerFlags, std::span<const std::uint64_t> matrix,
                        double* damage, std::span<const CMainDamageParams> params,
                        const CClassScheme& scheme, int rainflowLayout);

// Damage sum of a one-dimensional amplitude spectrum: class i has amplitude i * w and counts[i]
// cycles (n + 1 classes). No mean-stress correction. With `damages` and `cumulate`, entries
// 1..n become falling cumulated percentages of the reference damage (of the sum when the
// reference is 0).
double CalcSpectrumDamage(std::uint16_t minerFlags, const CMainDamageParams& r, double width,
                          int n, const double* counts, double* damages, bool cumulate,
                          double referenceDamage);

// Damage-equivalent amplitudes: the amplitude that gives damage D in N cycles.
double EquivalentAmplitudeFor(const CMainDamageParams& r, double damage, double cycles = -1.0);
double EquivalentAmplitude(double enduranceLimit, double kneeCycles, double damage, double cycles,
                           double slope);

#pragma once
// The mixing fit: repeat counts of the listed files whose mixed damage comes as close as
// possible, channel by channel, to the target damages, inside a target time window and the
// files' repeat limits; optionally with every used channel's ratio mixed/target held in the
// narrowest band q .. 1/q that still has a solution; then rounded to whole multiples of a
// common divisor.
//
// The programme minimises the sum over the used channels of (1 - a_k'x)^2, a_k,i being file
// i's damage in channel k divided by the channel's target (0 for a target of 0).
#include <array>
#include <cstddef>
#include <vector>

namespace kv::mixing {

// The 270 band values: 0.10 .. 0.79 in steps of 0.01, then 0.800 .. 0.999 in steps of 0.001.
const std::array<double, 270>& BandTable();

struct MixingFitInput {
  std::size_t n = 0;                  // listed files
  std::size_t c = 0;                  // channels
  std::vector<double> damage;         // n * c, row i = listed file i
  std::vector<double> durations;      // n, seconds
  std::vector<unsigned> minRepeats;   // n
  std::vector<unsigned> maxRepeats;   // n; 0 allows at most 0.01
  std::vector<double> targets;        // c
  std::vector<int> used;              // c; a channel takes part when not 0
  int lowerHours = 0;
  int upperHours = 1000;
  bool band = false;                  // hold the ratios in the narrowest band
  double Damage(std::size_t i, std::size_t k) const { return damage[i * c + k]; }
};

enum class FitStatus {
  Solved,
  BandInfeasible,   // no band entry had a solution, the last one being infeasible
  Failed,           // no solution (infeasible without the band, or the solver failed)
};

struct MixingFitResult {
  FitStatus status = FitStatus::Failed;
  std::vector<double> x;        // n real repeat counts when solved
  int bandIndex = -1;           // the band entry of the solution, -1 without the band
  int rowCount = 0;             // the programme's sizes in its slack form: M rows,
  int variableCount = 0;        // N = n + c variables
};

// One solve of the programme, with the band of entry q when q > 0.
MixingFitResult SolveMixing(const MixingFitInput& in, double q);
// The whole fit: one solve without the band, or the binary search over the band table from
// entry 134 keeping the solution of the largest entry solved.
MixingFitResult FitMixingFactors(const MixingFitInput& in);

// How far a set of ratios lies from 1: half the sum of the shortfall of the smallest ratio
// below 1 and of the smallest 1/ratio below 1. Channels not used or with a target not above
// 0 are passed over.
double RoundingCriterion(const MixingFitInput& in, const std::vector<double>& counts);

// Replaces x by whole multiples of g (the candidates of the rounding walk, each file rounded
// down or to the nearest multiple), keeping the fitting candidate of the smallest criterion
// (the first of equal ones). False, x unchanged, when no candidate meets the time window.
// `examined`, when given, receives the number of candidates looked at.
bool RoundRepeatCounts(const MixingFitInput& in, std::vector<double>& x, int g,
                       int* examined = nullptr);

}  // namespace kv::mixing

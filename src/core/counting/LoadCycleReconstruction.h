#pragma once
// The parameter search of the level-crossing reconstruction: number of maximum amplitudes,
// amplitude factor and amplitude scatter are varied (at most 10 x 7 x 7 reconstructions) until
// damage sum, irregularity factor and number of load cycles come close to their targets.
#include <functional>
#include <vector>

#include "core/counting/LoadCycleData.h"

struct CLcrFitInput {
  double damageTarget = 0, irregularityTarget = 0, cycleTarget = 0;  // 0 = no target
  double damageWeight = 1.0, irregularityWeight = 1.0, cycleWeight = 0.5;
  double scale = 1;         // counts are divided by it during the search (sigma)
  bool scatterOn = false;   // the amplitude scatter is varied too
  int maxAmplitudes = 1;    // start values
  double amplitudeFactor = 1;
  double amplitudeScatter = 0;
  int method = 0;           // irregularity method
  int a = 0;                // range factor handed to the reconstruction
  std::function<void()> progress;  // once per amplitude-factor step (at most 70)
};

struct CLcrFitResult {
  int maxAmplitudes = 1;
  double amplitudeFactor = 1;
  double amplitudeScatter = 0;
};

// Leaves the best (or first good enough) values in the record and sets its input kind "DONE".
CLcrFitResult FitLcrParameters(CLCRDaten& d, const CLcrFitInput& in);

// The counts a sine-shaped cycle over b + 1 classes takes from each of them when the whole cycle
// takes M: the share of time a sine wave spends in each class (one class takes all of M).
std::vector<int> LcrSineDwellShares(int b, int M);

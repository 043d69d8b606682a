#pragma once
// The geometry of an axis on normal probability paper, probabilities 0.0001 to 0.9999: where
// its ticks go and what they are labelled. Painting it is the plot views' business.
#include <string>
#include <vector>

struct ProbabilityTick {
  double probability = 0.0;
  int position = 0;      // logical units from the axis start
  int length = 0;        // 200 for main ticks, 100 for minor ones, plus the extra tick length
  bool main = false;
  std::string label;     // main ticks: the percentage with GetDecimalPlaces(10 p) decimals
};

// Logical units per unit of the standard normal quantile for an axis of the given length.
double ProbabilityScaleFactor(double axisLength);

// Ticks inside 0..axisLength in rising order of probability. `extraTickLength` (> 0) is the
// distance of the parallel line some axes draw beside the ticks, which lengthens every tick.
std::vector<ProbabilityTick> ProbabilityScaleTicks(double axisLength, int extraTickLength = 0);

#pragma once
// Load cycle creation ("LCC"): a counted spectrum of one channel (a rainflow from-to table, a
// level-crossing spectrum or a time-at-level table) becomes a synthetic load-time history.
//
// CLCRDaten is the one record the whole computation works on: the cycle table read from the
// file or reconstructed from per-class counts, the mean-stress transformation, the damage and
// irregularity evaluation, and the turning-point sequence from which the result file's samples
// are synthesised (LoadCycleFiles.h). Nothing in it is persistent.
//
// A class index i stands for the value i*w - offset (w the class width). The cycle table and
// the sequence are vectors: a table of any length is held, and the sequence is kept apart from
// the table instead of overwriting it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kv {
class UserReport;
}

// Cuts a value to n significant digits by truncation toward zero (never rounded): for c in the
// decade band (10^m, 10^(m+1)] the result is trunc(c*10^(n-1-m))*10^(m+1-n). Bands run from
// (1e-27, 1e-26] to (1e6, 1e7]; larger values are treated as lying in the top band and keep
// more digits. Zero, negative values and values at or below 1e-27 come back unchanged, and so
// does any value whose cut would move it by more than 10 % (an overflowing step).
double RoundSignificant(double value, int digits);

// Whole part of a double as an int, 0 for NaN and clamped to the int range (the spectrum files
// are outside bytes: a number may be anything).
int TruncToInt(double value);

// The random numbers of the load cycle creation: whole numbers 0..32767 from a Mersenne twister
// seeded by the operation that draws (so the same input gives the same result).
class CLcrRandom {
 public:
  void Seed(std::uint32_t seed) { m_engine.seed(seed); }
  int Next() { return static_cast<int>(m_engine() >> 17); }  // the top 15 bits
  // A unit exponential draw -ln(1 - u) with u = Next()/32768, so u < 1 and the draw is finite.
  double Exponential();

 private:
  std::mt19937 m_engine{0u};
};

struct CLcrRow {
  int from = 0;
  int to = 0;
  int count = 0;  // never negative
};

// The irregularity methods.
enum { kLcrZeroCrossings = 0, kLcrMeanCrossings = 1, kLcrLoadRatio = 2 };

class CLCRDaten {
 public:
  // Switches and the mean-stress transformation.
  int blockOutput = 0;         // "Blockausgabe": cycles placed in ordered blocks
  int writeSamples = 1;        // "Ergebnisdatei erstellen": the result file gets the samples
  int methodSchuetz = 0;       // "Schütz orig. (Haibach 2. Aufl.)"
  int methodModHaigh = 0;      // "Schütz mit mod. Haigh"
  int methodKolvar = 0;        // "Methode KOLVAR-Lab"
  int enduranceGiven = 0;      // the endurance limit in use is taken as entered
  double enduranceInUse = 1000;
  double sensitivityM = 0.2;   // tension
  double sensitivityMd = 0;    // compression (negative for a beneficial effect)
  // Targets of the parameter search and their weights.
  double damageTarget = 0;
  double irregularityTarget = 0;
  double cycleTarget = 0;
  double damageWeight = 1.0;
  double irregularityWeight = 1.0;
  double cycleWeight = 0.5;
  // S-N line.
  double snEndurance = 1000;   // SD
  double kneeCycles = 1e7;     // ND
  double slope = 5;            // k
  // Results.
  double crestFactor = 0;
  double irregularity = 0;
  int irregularityMethod = kLcrZeroCrossings;
  double damageSum = 0;
  // Reachable ranges of the targets.
  double irregularityUpper = 0, irregularityLower = 0;
  double damageUpper = 0, damageLower = 0;
  double frequencyTo = 0, frequencyFrom = 0;  // both non-zero: frequency mode of the synthesis
  int cyclesUpper = 0, cyclesLower = 0;
  // Reconstruction parameters.
  double frequencyScatter = 0;
  double frequencyFactor = 0;
  double timeFactor = 0;       // "Zeitfaktor bzw. Wiederholungsanzahl"
  double dwellScale = 1.0;     // counts per second of time-at-level class counts
  double meanFrequency = 0;
  int scatterActive = 0;
  double amplitudeScatter = 0;  // Weibull shape B of drawn ranges
  double amplitudeFactor = 0;
  int maxAmplitudeCount = 0;    // cycles that get the full range before ranges are drawn
  double maxAmplitude = 0, minAmplitude = 0;
  double meanAmplitude = 0;     // value units; also the class from which crossing counts carry
  int hysteresis = 0;           // per cent of the largest range, 0..99
  int cycleCount = 0;           // cycles of the table (read) or of the built sequence
  std::string inputKind;        // "", "RAI", "LC1", "VWD" or "DONE"
  int classCount = 0;           // n, at most 1023
  double sampleRate = 0;
  double duration = 0;
  double classWidth = 0;
  double classOffset = 0;
  double indexShift = 0;
  // The cycle table (rows with from, to, count) and, for level-crossing and time-at-level input,
  // the per-class real values and the whole counts made of them (index 0..n).
  std::vector<CLcrRow> table;
  std::vector<double> classValues;
  std::vector<int> classCounts;
  // The turning-point sequence built by BuildSequence (class indices).
  std::vector<int> sequence;
  std::string unit, channelName, inputPath, resultName;
  int plotLeft = 0, plotRight = 0, plotTop = 0, plotBottom = 0;

  CLcrRandom random;

  // Value of class index i.
  double ClassValue(double i) const { return i * classWidth - classOffset; }

  // Moves every row of the table to zero mean with the first selected method (Schütz-Haibach,
  // modified Haigh, KOLVAR-Lab); with none selected the amplitudes stay but the cycles are still
  // re-centred. Raises the index shift and moves the class offset by it.
  void TransformMeanStress();
  // Linear damage sum of the table times factor (<= 0 counts as 1), cut to 3 digits; stored.
  double CalcDamage(double factor);
  // Irregularity factor by zero crossings, mean-level crossings or load ratio; stored.
  double CalcIrregularity(int method);
  double CalcIrregularityByLoadRatio();
  // Arranges the table's cycles into one sequence of turning points. Returns the number of
  // cycles that found no place, or -1 when the table holds more cycles than a sequence takes
  // (reported; the sequence stays empty).
  int BuildSequence(kv::UserReport* report = nullptr);

  void SetPlotRect(int left, int right, int top, int bottom) {
    plotLeft = left;
    plotRight = right;
    plotTop = top;
    plotBottom = bottom;
  }

  // Reconstruction from per-class counts (LoadCycleReconstruction.cpp).
  // Whole class counts of classes 0..n from the class values, divided by scale.
  void ScaleCrossings(int classes, int step, double scale);
  // Peels cycles off level-crossing counts; a = 0 also derives start parameters. Returns the
  // equivalent range in classes, 0 when the counts are 100,000 or more (nothing built).
  int ReconstructFromCrossings(int a);
  // Builds the table from time-at-level counts; -1 when the time factor had to be corrected
  // (reported; the caller scales again and repeats), otherwise 0.
  int BuildFromTimeAtLevel(int unused, kv::UserReport* report = nullptr);

  // The most cycles a sequence is built of: a sequence of more turning points would take far
  // too long to arrange and the result file would be unreadably long.
  static constexpr std::int64_t kMaxSequenceCycles = 50000;
};
